/*
 * Holds the behaviour shared by the inquiries on a single account: moving between the account
 * boxes, closing after a failed computation, and preparing the listing's period and header. The
 * box that last took the focus is remembered in m_tagK, which decides what the search button does.
 * The derived window supplies enterSubctaini, and a Lista callback, if set, does the listing.
 */
#include "ledger/ConsultaCuenta.h"

#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/Sql.h"
#include "reports/FunAyudasListado.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace velmor
{

void ConsultaCuenta::conectaPaneles()
{
    connect(CmdK, &QPushButton::clicked, this, [this] {
        if (m_tagK == QLatin1String("TITU"))
            enterMayini();
        else if (m_tagK == QLatin1String("SCTA"))
            enterSubctaini();
    });
    connect(Cerrar, &QPushButton::clicked, Picture1, &QWidget::hide);
    conectaMasCuentas(PanelCTAS, mayini);
}

void ConsultaCuenta::activa()
{
    if (CerrarAlActivar) {
        reactiva();
        return;
    }
    DatosConsulta().CodigoConsulta = CuentaInicial;
    if (CuentaInicial.isEmpty())
        mayini->setFocus();
}

// Later activations only close the window after a failed computation.
void ConsultaCuenta::reactiva()
{
    // Put off to the event loop, so the window is not closed from inside its own activation.
    if (CerrarAlActivar)
        QTimer::singleShot(0, this, &QDialog::reject);
}

void ConsultaCuenta::enterMayini()
{
    if (MayorConsultaValido(mayini))
        subctaini->setFocus();
}

void ConsultaCuenta::entraCaja(QLineEdit* caja)
{
    if (caja == mayini)
        m_tagK = QStringLiteral("TITU");
    else if (caja == subctaini)
        m_tagK = QStringLiteral("SCTA");
    else
        return;
    caretAlPrincipio(caja);
}

void ConsultaCuenta::ponTituloSaldo()
{
    RejaFL2->item(0, 0)->setText(QStringLiteral("        Saldo de la cuenta --> ") + PandocuTX->text());
}

void ConsultaCuenta::listaCuenta(ContextoListado& c)
{
    // A date that cannot be read leaves the shared listing date as it was, and the listing uses
    // that earlier value.
    if (const std::optional<QDate> d = LeeFecha(fechai->displayText()))
        FechaDesdeListado() = *d;
    if (const std::optional<QDate> d = LeeFecha(fechaf->displayText()))
        FechaHastaListado() = *d;
    c.FechaDesdeListado = FechaDesdeListado();
    c.FechaHastaListado = FechaHastaListado();
    // The two boxes are simply joined: "430" and "00012" look up account "43000012".
    const QString codigo = mayini->text() + subctaini->text();
    const Base& b = Estado().ConexionDalVex;
    const QVariant tx = ValorUnico(b,
        QStringLiteral("SELECT TxCt FROM ") + b.tabla(QStringLiteral("Cuenta"))
            + QStringLiteral(" WHERE CdCt = ?"),
        { codigo });
    c.CabeceraListado = tx.isValid() ? codigo + QLatin1Char(' ') + tx.toString()
                                     : QStringLiteral("Detalle del Movimiento de la Cuenta  ---> ") + codigo;
    if (Lista)
        Lista(c);
}

void ConsultaCuenta::salir()
{
    sale(CuentaInicial);
}

} // namespace velmor
