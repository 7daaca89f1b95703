#pragma once
// Statement of one sub-account over a period: the opening balance from the year's
// sums, the movements with their running balance and the closing balance.

#include "ledger/VentanaConsulta.h"

class QFrame;

namespace velmor
{

class YfkCTextAdo : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit YfkCTextAdo(QWidget* parent = nullptr);

    QFrame* PanelCTAS = nullptr;
    QLineEdit* mayini = nullptr;
    QLineEdit* subctaini = nullptr;
    QPushButton* CmdK = nullptr;
    QPushButton* SSCommand1 = nullptr;
    QFrame* Picture1 = nullptr;
    QLineEdit* fechai = nullptr;
    QLineEdit* fechaf = nullptr;
    QPushButton* Meteengrid = nullptr;
    QPushButton* Cerrar = nullptr;
    QPushButton* Seleccionar = nullptr;

    QString CuentaInicial;
    QString CuentaElegida;
    bool CerrarAlActivar = false;
    Importe SaldoInicial;
    Importe SumaMovimientos;
    SeleccionMovtos Seleccion;

    // The statement by the year rule; false when the account has no sums rows.
    bool Extracto(QString codigo, const QDate& desde, const QDate& hasta);
    void activa() override;
    void aceptaCuenta();
    void recalcula();
    void listar();
    void enterMayini();
    void enterSubctaini();
    void salir();

protected:
    void enterEn(QLineEdit* caja) override;
    void dejaCaja(QLineEdit* caja) override;
    void entraCaja(QLineEdit* caja) override;

private:
    QString m_fechaAlEntrar;
    QString m_tagK;
};

} // namespace velmor
