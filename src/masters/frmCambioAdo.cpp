/*
 * Edits exchange rates keyed by a pair of currency codes. A change in either code clears the
 * amounts and shows that currency's name; once both codes are filled the base class looks the pair
 * up. Before editing, antesDeEditar checks the codes, and before saving, DatosCorrectos checks the
 * amounts. Code boxes count from 1 and the arrays of amounts and names from 0, so code i goes with
 * index i - 1.
 */
#include "masters/frmCambioAdo.h"

#include "core/Mensajes.h"
#include "masters/CajasFicha.h"
#include "masters/FunFicherosGenerales.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmor
{

frmCambioAdo::frmCambioAdo(QWidget* parent)
    : MantenimientoMaestro(
        QStringLiteral("frmCambioAdo"), QStringLiteral("Mantenimiento Fichero CAMBIO"), parent)
{
    disena(6000, 1150, 1200);
    cmdNew->setToolTip(QStringLiteral("Inicia  Alta de un NUEVO Registro"));
    Etiqueta(frameCodigo, QStringLiteral("Indicar Divisas:"), sitio(200, 330, 1500, 285));
    Etiqueta(frameCodigo, QStringLiteral("De"), sitio(1800, 330, 400, 285));
    // The order of the two anadeCodigo calls fixes the numbering: this box is read as texto(1),
    // the next one as texto(2).
    anadeCodigo(sitio(2250, 300, 900, 315), 4);
    Etiqueta(frameCodigo, QStringLiteral("A"), sitio(1800, 730, 400, 285));
    anadeCodigo(sitio(2250, 700, 900, 315), 4);
    for (int i = 0; i < 2; ++i) {
        const int y = i == 0 ? 300 : 760;
        txtNdDiv[i] = new QLineEdit(frameDatos1);
        txtNdDiv[i]->setObjectName(QStringLiteral("txtNdDiv_%1").arg(i));
        txtNdDiv[i]->setGeometry(sitio(200, y, 1400, 315));
        txtNdDiv[i]->setAlignment(Qt::AlignRight);
        // Drawn under the code boxes "De" and "A", with no caption of its own.
        txtNdDiv[i]->setAccessibleName(i == 0 ? QStringLiteral("Importe De") : QStringLiteral("Importe A"));
        txtTxDiv[i] = new QLineEdit(frameDatos1);
        txtTxDiv[i]->setObjectName(QStringLiteral("txtTxDiv_%1").arg(i));
        txtTxDiv[i]->setGeometry(sitio(1700, y, 3400, 315));
        txtTxDiv[i]->setReadOnly(true);
        txtTxDiv[i]->setFocusPolicy(Qt::NoFocus);
    }
    Etiqueta(frameDatos1, QStringLiteral("Son"), sitio(5200, 330, 600, 285));
    anadeValor(txtNdDiv[0]);
    anadeValor(txtNdDiv[1]);
    carga(0);
    rellena(txtTxDiv[0], QString());
    rellena(txtTxDiv[1], QString());
}

FichaTabla frmCambioAdo::ficha() const { return FichaCambio(); }

QList<Dependencia> frmCambioAdo::dependencias() const { return DependenciasCambio(texto(1), texto(2)); }

QWidget* frmCambioAdo::cajaDeCampo(const QString& campo) const
{
    if (campo == QLatin1String("CAM_ndIni"))
        return txtNdDiv[0];
    if (campo == QLatin1String("CAM_ndFin"))
        return txtNdDiv[1];
    return MantenimientoFichero::cajaDeCampo(campo);
}

QString frmCambioAdo::textoClave() const
{
    return QStringLiteral(" <") + texto(1) + QLatin1Char(' ') + texto(2) + QStringLiteral("> ");
}

QString frmCambioAdo::tituloAnula() const { return QStringLiteral("Permiso para Anular Registro") + textoClave(); }

QString frmCambioAdo::textoDesaparecido() const
{
    return QStringLiteral("Registro") + textoClave() + QStringLiteral("Desaparecido");
}

QVariantList frmCambioAdo::valoresAGrabar() const
{
    // Text that gives no number is returned as 0, so the list always has two numbers.
    return { NumeroConComa(txtNdDiv[0]->text()).value_or(0), NumeroConComa(txtNdDiv[1]->text()).value_or(0) };
}

void frmCambioAdo::muestraValores(const std::optional<QVariantList>& v)
{
    // A null field shows as an empty box, not as a zero.
    for (int i = 0; i < 2; ++i)
        txtNdDiv[i]->setText(v && !v->value(i).isNull() ? TextoConComa(v->value(i).toDouble()) : QString());
}

// The amounts belong to the pair, so a change in one code empties both. The base look-up gets the
// last code's number whichever box changed, because the key is complete only with both.
void frmCambioAdo::buscaCodigo(int i)
{
    txtNdDiv[0]->clear();
    txtNdDiv[1]->clear();
    txtTxDiv[i - 1]->setText(NombreDivisa(texto(i)));
    if (texto(1).isEmpty() || texto(2).isEmpty())
        return; // the cycle disables New and Modify
    MantenimientoFichero::buscaCodigo(numCodigos());
}

bool frmCambioAdo::antesDeEditar(bool)
{
    // Equal codes are allowed only after a Yes, and No is the default button. Different codes skip
    // the question, since && stops at the first test.
    if (texto(1) == texto(2)
        && MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Divisa Inicial igual a Divisa Final") + SaltosDeLinea(4)
                   + QStringLiteral("              ¿CORRECTO?") + SaltosDeLinea(4),
               vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("CODIGOS INICIAL Y FINAL SON IGUALES"))
            != vbYes) {
        ponFoco(txtCodRgtro(1));
        return false;
    }
    // The first code without a currency stops the edit and takes the focus, so with two bad codes
    // the initial one is reported first.
    for (int i = 1; i <= 2; ++i)
        if (!HayDivisa(texto(i))) {
            MuestraCaja(CajaDivisaInexistente(i));
            ponFoco(txtCodRgtro(i));
            return false;
        }
    return true;
}

void frmCambioAdo::enterEnCodigo(int i)
{
    // From the first box Enter goes to the second; from the second it goes back while the first is
    // empty. With both filled it starts New or Modify, whichever is enabled.
    if (i == 1 || texto(1).isEmpty()) {
        ponFoco(txtCodRgtro(i == 1 ? 2 : 1));
        return;
    }
    if (cmdNew->isEnabled())
        cmdNew_Click();
    else if (cmdMod->isEnabled())
        cmdMod_Click();
}

bool frmCambioAdo::DatosCorrectos()
{
    const auto a = ControlaCambio(texto(1), texto(2), txtNdDiv[0]->text(), txtNdDiv[1]->text());
    if (!a)
        return true;
    MuestraAviso(*a);
    // `foco` counts from 1: a 2 puts the focus on txtNdDiv[1], the final amount.
    ponFoco(txtNdDiv[a->foco - 1]);
    return false;
}

QString frmCambioAdo::tecla(QWidget* caja, const QString& texto)
{
    // A key replaces the selected text, so the position passed is where the selection starts. In
    // "12,5" with "2,5" selected, the filter gets position 1 and length 3.
    if (auto* t = qobject_cast<QLineEdit*>(caja); t == txtNdDiv[0] || t == txtNdDiv[1])
        return TeclaCambio(texto, t->text(), t->hasSelectedText() ? t->selectionStart() : t->cursorPosition(),
            int(t->selectedText().size()));
    return texto.toUpper();
}

// Any change of an amount counts.
void frmCambioAdo::cambioValor(QWidget*) { MarcaCambios(); }

PeticionBusca frmCambioAdo::peticionCodigo(int) const
{
    return PeticionGeneral(QStringLiteral("Divisas"), QStringLiteral("Recno, DIV_CdDiv, DIV_TxDiv, DIV_Deci"),
        QStringLiteral("DIV_CdDiv"));
}

void frmCambioAdo::ponCodigoElegido(int i, qint64 recno)
{
    if (const auto r = LeeCamposPorRecno(ficha().base, QStringLiteral("Divisas"), { QStringLiteral("DIV_CdDiv") }, recno))
        txtCodRgtro(i)->setText(r->value(0).toString());
}

} // namespace velmor
