// Command buttons of the property window.

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunAutoriza.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "properties/FunMayoresFinca.h"
#include "properties/frmFinca.h"
#include "shell/FunVentanas.h"
#include "shell/RotuloCaja.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace velmor
{

// A property can be added only once its ledger account exists. If the account is missing, the
// account window or a message follows and editing does not start; New has to be chosen again. A
// failed read ends here without entering editing.
void frmFinca::nuevo()
{
    const auto cuenta = LeeCuentaFinca(txtCdCt->text());
    if (!cuenta)
        return;
    if (!cuenta->existe) {
        if (abreCuenta)
            mantenimientoCuentas();
        else
            MuestraMensaje(QStringLiteral("Antes de dar de Alta la Finca debe existir su Cuenta Contable ")
                    + txtCdCt->text(),
                vbInformation);
        return;
    }
    HabilitaEdicion();
}

void frmFinca::modifica()
{
    HabilitaEdicion();
    // Delete is offered for a stored property only; HabilitaEdicion leaves it as it was, which is
    // disabled for a new one.
    cmdAnula->setEnabled(true);
}

// Checks first and, on a refusal, leads to the page at fault with the input kept. Only a finished
// save, or a record found added or changed elsewhere, returns to code entry.
void frmFinca::graba()
{
    const FalloFinca fallo
        = ValidaRegistroFinca(pantalla(), cuentaEnPantalla(), [this](const QString& t) { lblTxCt->setText(t); });
    switch (fallo) {
    case FalloFinca::Ninguno:
        break;
    case FalloFinca::Codigo:
    case FalloFinca::Banco:
        return;
    case FalloFinca::Contable:
        // Choosing the page already shown emits no currentChanged, so the focus is then set by
        // hand.
        if (sstDatos->currentIndex() != 0)
            sstDatos->setCurrentIndex(0);
        else
            txtCdSe->setFocus();
        return;
    case FalloFinca::Economico:
        txtFaseLiq->setEnabled(false);
        if (sstDatos->currentIndex() == 1)
            txtNumero[0]->setFocus();
        else
            sstDatos->setCurrentIndex(1);
        return;
    case FalloFinca::Servicios:
        sstDatos->setCurrentIndex(2);
        return;
    }
    const GrabacionFinca g = GrabaFinca(
        pantalla(), txtCdCt->text(), EsperaSemaforo, [this](const QString& campo) { return rotuloCampo(campo); });
    // The window stays in editing with its input, so the user can correct it or try again.
    if (g == GrabacionFinca::Fallida || g == GrabacionFinca::Rechazada)
        return;
    vuelveACodigo();
    // A property another workstation added or changed is shown as stored (a deleted one
    // as code entry for New).
    if (g == GrabacionFinca::YaExiste || g == GrabacionFinca::Movida)
        cambioCodigo();
}

// Deletes nothing: after a yes it refers the user to the separate program and returns to code
// entry, which drops unsaved edits.
void frmFinca::anula()
{
    const int r = MuestraCaja(
        SaltosDeLinea(4) + QStringLiteral("¿Realmente Desea Anular el Registro?") + SaltosDeLinea(3),
        vbYesNo + vbExclamation + vbDefaultButton2,
        QStringLiteral("Permiso para Anular Registro ") + txtCdFin->text());
    if (r != vbYes)
        return;
    const QStringList lineas { QStringLiteral("Para anular una finca, debe usarse"),
        QStringLiteral("un programa especial que realice"),
        QStringLiteral("los controles necesarios antes de"),
        QStringLiteral("proceder realmente a su anulación.") };
    MuestraCaja(SaltosDeLinea(6) + lineas.join(SaltosDeLinea(2)) + SaltosDeLinea(5), vbOKOnly + vbInformation,
        QStringLiteral("UTILIZAR PROGRAMA ADECUADO PARA ANULAR FINCAS"));
    vuelveACodigo();
}

// No by default: Enter keeps the edits.
bool frmFinca::pierdeCambios()
{
    // With the save button off there is nothing to lose, and the answer is yes without asking.
    return !cmdGraba->isEnabled()
        || MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea perder las Modificaciones ")
                   + QStringLiteral("Realizadas en el Registro?") + SaltosDeLinea(3),
               vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Permiso para Anular Trabajo"))
        == vbYes;
}

void frmFinca::deshaz()
{
    if (pierdeCambios())
        vuelveACodigo();
}

void frmFinca::busca()
{
    if (m_busca.isEmpty())
        return;
    const bool finca = m_busca == QLatin1String("CdFin");
    const PeticionBusca p = PeticionFincaOSeccion(finca);
    QLineEdit* caja = finca ? txtCdFin : txtCdSe;
    // Without a search dialog the choice is 0, meaning none, and the box then keeps its text.
    if (const auto codigo = CodigoElegido(p, buscador ? buscador(p) : 0, finca))
        caja->setText(*codigo);
    // Back from the dialog the box is entered again.
    PonFocoYEntra(caja, [this, caja] { entra(caja); });
}

// Works in both modes: during editing it returns to the section box, otherwise to code entry.
void frmFinca::mantenimientoCuentas()
{
    if (!VerSiLanza(QStringLiteral("Cuenta")))
        return;
    // Taken before the look-ups below, since they mark the record as modified though the user
    // typed nothing.
    const bool modificado = cmdGraba->isEnabled();
    if (abreCuenta)
        abreCuenta(txtCdCt->text());
    QApplication::processEvents();
    // The code in the box is unchanged, so no signal comes and the account has to be read again by
    // hand. The same holds for the tax id, whose fiscal data may have been edited meanwhile.
    cambioCuenta();
    QApplication::processEvents();
    cambioNif(2);
    QApplication::processEvents();
    if (frameCuenta->isEnabled())
        PonFocoYEntra(txtCdSe, [this] { entra(txtCdSe); });
    else
        vuelveACodigo();
    QApplication::processEvents();
    QApplication::processEvents();
    // Comes after the pending events, because entering the box again can still enable or disable
    // the button.
    cmdGraba->setEnabled(modificado);
}

// Answers null for a field without a box here; rotuloCampo relies on that to fall back to the
// field's own name.
QWidget* frmFinca::cajaDeCampo(const QString& campo) const
{
    const std::pair<const char*, QWidget*> cajas[] = { { "Sufijo", txtNumero[0] }, { "SeConFin", txtCdSe },
        { "NdPropi", txtNumero[1] }, { "ToHonor", txtNumero[2] }, { "PeriLiq", txtPeriLiq }, { "FeIniLiq", txtFechas[9] },
        { "FeFinLiq", txtFechas[10] }, { "FeFraHono", txtFechas[11] }, { "FaseLiq", txtFaseLiq },
        { "TxProvFon", txtProvFon }, { "TxResLegal", txtResLegal }, { "Observa", txtObserva } };
    for (const auto& [nombre, caja] : cajas)
        if (campo == QLatin1String(nombre))
            return caja;
    for (int i = 1; i <= 8; ++i) {
        // The number has two digits: box 3 answers to Presi03, Servi03 and VtoSrv03.
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        if (campo == QStringLiteral("Presi") + n)
            return txtPresi[i];
        if (campo == QStringLiteral("Servi") + n)
            return txtServi[i];
        if (campo == QStringLiteral("VtoSrv") + n)
            return txtFechas[i];
    }
    return nullptr;
}

// Tries the caption of the box, then the title of the page that contains it, and last the field
// name, so a refusal always has something to name.
QString frmFinca::rotuloCampo(const QString& campo) const
{
    QWidget* caja = cajaDeCampo(campo);
    if (!caja)
        return campo;
    if (const QString r = RotuloDeCaja(caja); !r.isEmpty())
        return r;
    for (int p = 0; p < sstDatos->count(); ++p)
        if (sstDatos->widget(p)->isAncestorOf(caja))
            return sstDatos->tabText(p).trimmed();
    return campo;
}

} // namespace velmor
