#pragma once
// What the statement and the movements inquiries of one account share: the account
// panel (ledger and sub-account boxes, search and accept buttons), the dates panel,
// the account chosen and the listing's account header and period.

#include "ledger/VentanaConsulta.h"

class QFrame;

namespace velmor
{

class ConsultaCuenta : public VentanaConsulta
{
    Q_OBJECT
public:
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

    void activa() override;
    void reactiva() override;
    void enterMayini();
    virtual void enterSubctaini() = 0;
    void salir();

protected:
    using VentanaConsulta::VentanaConsulta;
    // The search button, "more accounts" and Close of the dates panel wired.
    void conectaPaneles();
    void entraCaja(QLineEdit* caja) override;
    // The totals line names the account shown.
    void ponTituloSaldo();
    // The period typed, the account's header, then the listing.
    void listaCuenta(ContextoListado& c);

private:
    QString m_tagK;
};

} // namespace velmor
