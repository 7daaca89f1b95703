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
    // The concept window: the same entries less the key and the order.
    frmImpreMvtoClvCob(const QString& nombre, const QString& titulo, bool conClave, QWidget* parent);
    QWidget* siguienteTrasCodigo() override;
    FinHojaExcel genera(const AvisosHojaExcel& avisos) override;
    bool cierraTrasGrabar() const override { return true; }
    void cmdGraba_Click() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void cambiaClvCob();
    // Gives the hourglass back when held; answers fin.
    FinHojaExcel quitaReloj(FinHojaExcel fin);
    bool m_reloj = false;
    bool m_conClave = true;
    QList<QSqlRecord> m_movtos;
    QString m_tabla;
};

// Movements of a property's own account by concept, written to a workbook.
class frmImpreMvtoCdCo : public frmImpreMvtoClvCob
{
    Q_OBJECT
public:
    explicit frmImpreMvtoCdCo(QWidget* parent = nullptr);
    QPushButton* cmdSigue = nullptr; // the run button
};

} // namespace velmor
