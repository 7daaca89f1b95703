/*
 * Maintains the kinds of due date with a code, a description and a class picked from a fixed list.
 * The base class runs the record cycle and calls the overrides here to show, check and collect the
 * two values. The class list is the special part: it is filled at the first show, opens when
 * entered, obeys a few keys only, and its change is marked when the focus leaves it, by comparison
 * with m_claseAlEntrar.
 */
#include "ledger/frmTipVtoAdo.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Mensajes.h"
#include "ledger/FunFicherosConta.h"
#include "masters/CajasFicha.h"
#include "shell/FunVentanas.h"
#include "shell/ListaDesplegada.h"
#include "shell/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmor
{

frmTipVtoAdo::frmTipVtoAdo(QWidget* parent)
    : MantenimientoMaestro(QStringLiteral("frmTipVtoAdo"), QStringLiteral("Mantenimiento TIPVTO"), parent)
{
    disena(5600, 750, 1200);
    frameCodigo->setTitle(QStringLiteral(" Codigo Tipo Vencimiento "));
    const int lg = qMax(1, int(Constantes().LongCdAs));
    // The box is one letter wider than the longest code it accepts.
    anadeCodigo(sitio(240, 300, 900, 315), lg)->setFixedWidth(anchoLetras(lg + 1, QLatin1Char('W')));
    txtTxTv = anadeCajaValor(QStringLiteral("Descripción"), sitio(120, 330, 1700, 285), "txtTxTv",
        sitio(1860, 300, 3540, 315), 30);
    Etiqueta(frameDatos1, QStringLiteral("Clase Vencimiento"), sitio(120, 750, 1700, 285));
    cmbClaseVtos = new QComboBox(frameDatos1);
    cmbClaseVtos->setObjectName(QStringLiteral("cmbClaseVtos"));
    cmbClaseVtos->setToolTip(QStringLiteral("Lista de las posibles Clases de Vencimientos"));
    cmbClaseVtos->setGeometry(sitio(1860, 720, 2400, 315));
    anadeValor(cmbClaseVtos);
    // A pick moves on; a choice the window sets itself is no pick.
    connect(cmbClaseVtos, &QComboBox::activated, this, [this] {
        // Goes to Graba if there is something to save, otherwise to Undo.
        if (!CargandoDatos && cmbClaseVtos->isEnabled())
            ponFoco(cmdGraba->isEnabled() ? cmdGraba : cmdUndo);
    });
    ajustaAValores(txtTxTv, anchoLetras(30, QLatin1Char('W')));
    cmdSalir->setToolTip(QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    carga(1);
    txtCodRgtro(1)->setMaxLength(lg);
}

void frmTipVtoAdo::showEvent(QShowEvent* e)
{
    // Filled once, under CargandoDatos so that the handlers stay quiet. Adding items to an empty
    // combo box selects the first, hence the reset to no choice.
    if (PrimeraActivacion && cmbClaseVtos->count() == 0) {
        CargandoDatos = true;
        cmbClaseVtos->addItems(Constantes().ClasesVencimiento);
        cmbClaseVtos->setCurrentIndex(-1);
        CargandoDatos = false;
    }
    MantenimientoFichero::showEvent(e);
}

FichaTabla frmTipVtoAdo::ficha() const { return FichaTipVto(); }

QWidget* frmTipVtoAdo::cajaDeCampo(const QString& campo) const
{
    if (campo == QLatin1String("TxTipVto"))
        return txtTxTv;
    if (campo == QLatin1String("ClaseVencimiento"))
        return cmbClaseVtos;
    return MantenimientoFichero::cajaDeCampo(campo);
}

QVariantList frmTipVtoAdo::valoresAGrabar() const
{
    // Description first, class second: muestraValores reads them back by the same positions. No
    // choice is stored as an empty text.
    return { txtTxTv->text(), cmbClaseVtos->currentIndex() >= 0 ? cmbClaseVtos->currentText() : QString() };
}

void frmTipVtoAdo::muestraValores(const std::optional<QVariantList>& v)
{
    // The previous value is restored instead of false, as the call may come while a load is
    // already under way.
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    txtTxTv->setText(v ? v->value(0).toString() : QString());
    cmbClaseVtos->setCurrentIndex(-1);
    // A stored class that is not in the list gives -1 from findText and shows as no choice.
    if (v && !v->value(1).toString().isEmpty())
        cmbClaseVtos->setCurrentIndex(cmbClaseVtos->findText(v->value(1).toString(), Qt::MatchExactly));
    CargandoDatos = antes;
}

bool frmTipVtoAdo::DatosCorrectos()
{
    const QString clase = cmbClaseVtos->currentIndex() >= 0 ? cmbClaseVtos->currentText() : QString();
    // The check returns a notice only when something is wrong; its foco of 2 points to the class,
    // other values to the description.
    if (const auto a = ControlaTipVto(txtTxTv->text(), clase)) {
        MuestraAviso(*a);
        ponFoco(a->foco == 2 ? static_cast<QWidget*>(cmbClaseVtos) : txtTxTv);
        return false;
    }
    return true;
}

QString frmTipVtoAdo::tecla(QWidget* caja, const QString& texto)
{
    if (caja == txtTxTv)
        return PrimeraMayuscula(txtTxTv->text(), texto);
    return MantenimientoFichero::tecla(caja, texto);
}

// The class list moves only with the arrows; Delete clears the choice.
bool frmTipVtoAdo::teclaPrevia(QWidget* caja, QKeyEvent* k)
{
    if (caja != cmbClaseVtos)
        return false;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A pick in the dropped list has moved on already.
        if (cmbClaseVtos->hasFocus())
            ponFoco(cmdGraba->isEnabled() ? cmdGraba : cmdUndo);
        return true;
    // Not consumed, so the base class still gets to handle Escape.
    case Qt::Key_Escape:
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The bounds stop the move at both ends. With no choice (-1), Down gives 0, and Up gives
        // -2, which is raised to 0 as well.
        cmbClaseVtos->setCurrentIndex(qBound(
            0, cmbClaseVtos->currentIndex() + (k->key() == Qt::Key_Down ? 1 : -1), cmbClaseVtos->count() - 1));
        if (k->key() == Qt::Key_Down)
            DespliegaLista(cmbClaseVtos);
        return true;
    case Qt::Key_Delete:
        cmbClaseVtos->setCurrentIndex(-1);
        return true;
    default:
        // Other keys are swallowed, or the combo box would jump to an item by its initial letter.
        return true;
    }
}

void frmTipVtoAdo::entraValor(QWidget* caja)
{
    // Noted before the list drops down, so that it holds the choice from before the user's pick.
    if (caja == cmbClaseVtos)
        m_claseAlEntrar = cmbClaseVtos->currentIndex();
    MantenimientoFichero::entraValor(caja);
    if (caja == cmbClaseVtos)
        DespliegaLista(cmbClaseVtos);
}

bool frmTipVtoAdo::eventFilter(QObject* o, QEvent* e)
{
    // Its own drop-down list, or another window, taking the focus and giving it back.
    if (o == cmbClaseVtos && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && !EntradaPropia(e))
        return false;
    // Changes made with arrows, Delete or a pick are judged together here: going away from a class
    // and back to it marks nothing.
    if (o == cmbClaseVtos && e->type() == QEvent::FocusOut && !CargandoDatos
        && cmbClaseVtos->currentIndex() != m_claseAlEntrar && frameDatos1->isEnabled())
        MarcaCambios();
    return MantenimientoFichero::eventFilter(o, e);
}

// With the message box's own framing.
void frmTipVtoAdo::avisaDesaparecido()
{
    const QString t = textoDesaparecido();
    MuestraMensaje(t, vbCritical, t);
}

QString frmTipVtoAdo::camposBusca() const { return QStringLiteral("Recno, TipVto, TxTipVto, ClaseVencimiento"); }

} // namespace velmor
