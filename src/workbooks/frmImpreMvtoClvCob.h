#pragma once
// Movements of a property's owner accounts by collection key, written to a workbook.

#include "workbooks/FunMvtoClvCob.h"
#include "workbooks/VentanaHojaPropi.h"

#include <QLineEdit>

class QCheckBox;
class QRadioButton;

namespace velmor
{

class frmImpreMvtoClvCob : public VentanaHojaPropi
{
    Q_OBJECT
public:
    explicit frmImpreMvtoClvCob(QWidget* parent = nullptr);
    ~frmImpreMvtoClvCob() override;

    QLineEdit* txtClvCob = nullptr;
    QLabel* lblClvCob = nullptr;
    QCheckBox* chkEstado[2] = {};
    QCheckBox* chkSentido[2] = {};
    QLineEdit* txtFecha[3] = {}; // (1) from, (2) to
    QRadioButton* opcOrden[3] = {};

    PeticionMvtoClvCob peticion() const;
    const QString& tablaComodo() const { return m_tabla; }

protected:
    QWidget* siguienteTrasCodigo() override { return txtClvCob; }
    FinHojaExcel genera(const AvisosHojaExcel& avisos) override;
    bool cierraTrasGrabar() const override { return true; }
    void cmdGraba_Click() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void cambiaClvCob();
    QList<QSqlRecord> m_movtos;
    QString m_tabla;
};

} // namespace velmor
