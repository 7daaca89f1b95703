#pragma once
// Settlement balance of a property in a workbook: the request on four tabs, its
// checks, the period's movements counted and confirmed, the workbook, and the posting
// of the settlement after it when asked.

#include "workbooks/FunBalLiqExc.h"
#include "shell/Enlaces.h"
#include "workbooks/VentanaHojaExcel.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace velmor
{

class frmBalLiqExc : public VentanaHojaExcel
{
    Q_OBJECT
public:
    explicit frmBalLiqExc(QWidget* parent = nullptr);

    QTabWidget* sstDatos = nullptr;
    QLineEdit* txtCodigo[5] = {};
    QLabel* lblTxCodigo[5] = {};
    QLineEdit* txtFecha[2] = {};
    QCheckBox* chkConta = nullptr;
    QCheckBox* chkEstado[4] = {};
    QCheckBox* chkSentido[4] = {};
    QLineEdit* txtExcel[10] = {};
    QPushButton* cmdSigue = nullptr;

    // The code searches (F4): the Recno chosen, 0 for none.
    Buscador buscador = LanzaBuscaRecno;
    // The posting of the settlement, opened modally after the workbook.
    std::function<void(QWidget*)> abreApundter;

    void CambiaModo(const QString& modo) override;
    PeticionBalLiq peticion() const;
    FinHojaExcel ultimoFin() const { return m_fin; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void creaControles();
    void cambiaCodigo(int i);
    void entraCodigo(int i);
    void entraExcel(int i);
    void sigueDeCaja(QCheckBox* c);
    void cmdSigue_Click();
    void cmdBusca_Click();
    bool rechaza(const std::optional<FalloBalLiq>& f);

    FinHojaExcel m_fin = FinHojaExcel::Terminada;
};

} // namespace velmor
