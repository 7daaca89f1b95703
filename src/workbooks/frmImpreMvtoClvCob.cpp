/*
 * Asks for a property, states, sides and dates of movements, and lists the matching movements in a
 * workbook. One class serves two windows, and m_conClave selects the checks, searches and builders
 * of each. cmdGraba_Click validates, reads the movements into m_movtos, asks for confirmation and
 * changes to mode "G"; genera turns those movements into the work table m_tabla, adds the totals
 * and writes the sheet from it. The table is dropped when the window closes or is destroyed, and
 * m_reloj remembers whether the wait pointer is on, so that it is taken off once.
 */
#include "workbooks/frmImpreMvtoClvCob.h"

#include "core/Estado.h"
#include "core/FunSemaforo.h"
#include "workbooks/FunMvtoCdCo.h"
#include "core/FunFechas.h"
#include "core/Sql.h"
#include "core/Mensajes.h"
#include "layouts/VentanaImpresion.h"
#include "shell/CampoFecha.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

// The second button, No, is the default, so a hasty Return does not start the workbook.
constexpr int kPreguntaLineas = vbYesNo + vbQuestion + vbDefaultButton2;

// Moves each widget into the new box, which then owns it; this is why the check boxes and order
// buttons can be created without a parent.
QGroupBox* marco(QWidget* padre, const QString& titulo, QList<QWidget*> hijos)
{
    auto* g = new QGroupBox(titulo, padre);
    auto* l = new QVBoxLayout(g);
    for (QWidget* w : hijos) {
        w->setParent(g);
        l->addWidget(w);
    }
    return g;
}

} // namespace

frmImpreMvtoClvCob::frmImpreMvtoClvCob(QWidget* parent)
    : frmImpreMvtoClvCob(QStringLiteral("frmImpreMvtoClvCob"), QStringLiteral("Movimientos por Clave de Cobro"), true, parent)
{
}

frmImpreMvtoCdCo::frmImpreMvtoCdCo(QWidget* parent)
    : frmImpreMvtoClvCob(QStringLiteral("frmImpreMvtoCdCo"), QStringLiteral("Movimientos por Código de Concepto"), false, parent)
{
    // A second name for the same button, not a new one: whatever uses cmdGraba keeps working, and
    // only the object name changes.
    cmdSigue = cmdGraba;
    cmdSigue->setObjectName(QStringLiteral("cmdSigue"));
}

// Without a key the key field is hidden and cannot take the focus, so the path goes straight to
// the first state box.
QWidget* frmImpreMvtoClvCob::siguienteTrasCodigo()
{
    return m_conClave ? static_cast<QWidget*>(txtClvCob) : chkEstado[0];
}

frmImpreMvtoClvCob::frmImpreMvtoClvCob(const QString& nombre, const QString& titulo, bool conClave, QWidget* parent)
    : VentanaHojaPropi(nombre, titulo, 3, parent)
    , m_conClave(conClave)
{
    // The run's work table lives in the workstation's scratch base.
    m_cierraAlActivar = !AbreComodosListado();
    cmdGraba->setToolTip(QStringLiteral("Continua el Programa con los Datos Solicitados"));
    lblDeLaFinca->setToolTip(txtCdFin->toolTip());
    lblTxFin->setToolTip(txtCdFin->toolTip());
    QWidget* m = frameInicial;
    auto* filaClave = new QHBoxLayout;
    filaClave->addWidget(new QLabel(QStringLiteral(" ClaveCobro"), m));
    txtClvCob = new QLineEdit(m);
    txtClvCob->setObjectName(QStringLiteral("txtClvCob"));
    txtClvCob->setMaxLength(2);
    txtClvCob->setFixedWidth(txtClvCob->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    lblClvCob = new QLabel(m);
    lblClvCob->setObjectName(QStringLiteral("lblClvCob"));
    filaClave->addWidget(txtClvCob);
    filaClave->addWidget(lblClvCob, 1);
    zonaOpciones()->addLayout(filaClave);

    auto* fila = new QHBoxLayout;
    const QStringList estados { "Pendiente", "Cancelado" };
    const QStringList sentidos { "Debe", "Haber" };
    for (int i = 0; i < 2; ++i) {
        chkEstado[i] = new QCheckBox(estados.at(i));
        chkEstado[i]->setObjectName(QStringLiteral("chkEstado%1").arg(i));
        chkSentido[i] = new QCheckBox(sentidos.at(i));
        chkSentido[i]->setObjectName(QStringLiteral("chkSentido%1").arg(i));
    }
    fila->addWidget(marco(m, QStringLiteral(" Estado Movtos"), { chkEstado[0], chkEstado[1] }));
    fila->addWidget(marco(m, QStringLiteral(" Sentido Movtos "), { chkSentido[0], chkSentido[1] }));
    auto* fechas = new QGroupBox(QStringLiteral(" Fecha Movtos  "), m);
    auto* lf = new QVBoxLayout(fechas);
    // Slot 1 is the from date and slot 2 the to date, the same indexes that peticion and the event
    // filter use.
    for (int i = 1; i <= 2; ++i) {
        auto* f = new QHBoxLayout;
        f->addWidget(new QLabel(i == 1 ? QStringLiteral("Desde") : QStringLiteral("Hasta"), fechas));
        txtFecha[i] = new QLineEdit(fechas);
        txtFecha[i]->setObjectName(QStringLiteral("txtFecha%1").arg(i));
        txtFecha[i]->installEventFilter(this);
        auto* campo = new CampoDeFecha(txtFecha[i]);
        campo->escapeSelecciona = false;
        // Return on the from date leads to the to date. On the to date it moves to the button only
        // in the window without a key, where the order box is hidden.
        campo->alEnter = [this, i] {
            if (i == 1)
                txtFecha[2]->setFocus();
            else if (!m_conClave)
                cmdGraba->setFocus();
        };
        campo->alEscape = [this] { cmdSalir->setFocus(); };
        f->addWidget(txtFecha[i]);
        lf->addLayout(f);
    }
    fila->addWidget(fechas);
    const QStringList ordenes { "Clave Cobro", "Código Puerta", "Nombre Propietario" };
    auto* grupo = new QButtonGroup(this);
    QList<QWidget*> opciones;
    for (int i = 0; i < 3; ++i) {
        opcOrden[i] = new QRadioButton(ordenes.at(i));
        opcOrden[i]->setObjectName(QStringLiteral("opcOrden%1").arg(i));
        grupo->addButton(opcOrden[i]);
        opcOrden[i]->installEventFilter(this);
        opciones << opcOrden[i];
        connect(opcOrden[i], &QRadioButton::clicked, this, [this] { cmdGraba->setFocus(); });
    }
    auto* frameOrden = marco(m, QStringLiteral(" Ordenar por ... "), opciones);
    frameOrden->setObjectName(QStringLiteral("frameOrden"));
    fila->addWidget(frameOrden);
    zonaOpciones()->addLayout(fila);
    if (!conClave) {
        // The key row and the order box are created in both windows and merely hidden here, so the
        // code that reads or filters them needs no null checks. A layout cannot be hidden as such,
        // hence the loop over the widgets in the row.
        frameOrden->hide();
        for (int i = 0; i < filaClave->count(); ++i)
            if (QWidget* w = filaClave->itemAt(i)->widget())
                w->hide();
    }
    // The window opens on pending debit movements. setChecked does not emit clicked, so these
    // presets never move the focus.
    chkEstado[0]->setChecked(true);
    chkSentido[0]->setChecked(true);
    // Any key in a box moves on to the next one; a click on a state box moves to
    // "Debe", on a side box to the from date.
    for (int i = 0; i < 2; ++i) {
        chkEstado[i]->installEventFilter(this);
        chkSentido[i]->installEventFilter(this);
        connect(chkEstado[i], &QCheckBox::clicked, this, [this] {
            if (chkSentido[0]->isEnabled())
                chkSentido[0]->setFocus();
        });
        connect(chkSentido[i], &QCheckBox::clicked, this, [this] {
            if (txtFecha[1]->isEnabled())
                txtFecha[1]->setFocus();
        });
    }

    txtClvCob->installEventFilter(this);
    connect(txtClvCob, &QLineEdit::textChanged, this, [this] { cambiaClvCob(); });
    // Nothing has been typed yet, so no signal has filled the label; this call shows the text for
    // an empty key.
    cambiaClvCob();
}

frmImpreMvtoClvCob::~frmImpreMvtoClvCob()
{
    // Repeats the cleanup of closeEvent for a window deleted without being closed. After a normal
    // close m_reloj is already false and the pointer is left alone.
    quitaReloj(FinHojaExcel::Terminada);
    BorraComodo(m_tabla);
}

void frmImpreMvtoClvCob::closeEvent(QCloseEvent* e)
{
    // A run stopped before its writer left the hourglass on the window: it goes with it.
    quitaReloj(FinHojaExcel::Terminada);
    BorraComodo(m_tabla);
    VentanaHojaPropi::closeEvent(e);
}

// Looks at the first letter only: "P" and "P1" both read Porteria, and an unlisted initial reads
// Desconocida. This only informs; the key is accepted or refused by CompruebaMvtoClvCob. The
// comparison is with capitals, which is what the event filter makes of typed letters.
void frmImpreMvtoClvCob::cambiaClvCob()
{
    const QString t = txtClvCob->text();
    QString nombre = QStringLiteral("Desconocida");
    if (t.isEmpty())
        nombre = QStringLiteral("Vacio = Todas");
    else if (t.startsWith(u'P'))
        nombre = QStringLiteral("Porteria");
    else if (t.startsWith(u'B'))
        nombre = QStringLiteral("Banco");
    else if (t.startsWith(u'A'))
        nombre = QStringLiteral("Abogado");
    else if (t.startsWith(u'D'))
        nombre = QStringLiteral("Despacho");
    lblClvCob->setText(QStringLiteral("Indicar Clave de Cobro: ") + nombre);
}

bool frmImpreMvtoClvCob::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtClvCob) {
        if (e->type() == QEvent::FocusIn) {
            entraCampo(txtClvCob, QStringLiteral("Indicar clave de Cobro, Vacio = Todas"), false);
            cmdBusca->setEnabled(false);
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                chkEstado[0]->setFocus();
                return true;
            }
            // Escape is the one key passed to teclaCodigo from this field, with no next control
            // given.
            if (k->key() == Qt::Key_Escape)
                return teclaCodigo(txtClvCob, k, nullptr);
            const QString t = k->text();
            // Only a single printable character that changes when capitalised is taken over: "p"
            // is inserted as "P", while "3" goes on as usual. insert replaces the selection and
            // respects the limit of two characters, and returning true keeps the original letter
            // from being added as well.
            if (k->key() != Qt::Key_Backspace && t.size() == 1 && t.at(0).isPrint() && t != t.toUpper()) {
                // Letters typed become capitals.
                txtClvCob->insert(t.toUpper());
                return true;
            }
        }
    }
    for (int i = 1; i <= 2; ++i) {
        // Coming back from another window gives the focus with ActiveWindowFocusReason, which does
        // not count as entering the date again.
        if (o == txtFecha[i] && e->type() == QEvent::FocusIn
            && static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason) {
            entraCampo(txtFecha[i],
                i == 1 ? QStringLiteral("Indicar Fecha DESDE de los Movimientos a incluir")
                       : QStringLiteral("Indicar Fecha HASTA de los Movimientos a incluir"),
                false);
            cmdBusca->setEnabled(false);
        }
    }
    for (QRadioButton* r : opcOrden)
        if (o == r && e->type() == QEvent::FocusIn) {
            cmdBusca->setEnabled(false);
            cmdBusca->setProperty("busca", QString());
        }
    // Order in which the keys walk through the boxes: both states, both sides and then the from
    // date.
    QCheckBox* const cadena[] = { chkEstado[0], chkEstado[1], chkSentido[0], chkSentido[1] };
    for (int i = 0; i < 4; ++i) {
        if (o != cadena[i])
            continue;
        if (e->type() == QEvent::FocusIn) {
            cmdBusca->setEnabled(false);
            cmdBusca->setProperty("busca", QString());
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const QString t = k->text();
            // Return, Enter, Escape and printable characters move on. Space is printable, so it
            // advances instead of toggling the box. Tab and the arrows do not qualify and keep
            // their usual behaviour.
            const bool caracter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape
                || (!t.isEmpty() && t.at(0).isPrint());
            // Combinations with Ctrl or Alt are not swallowed; they leave the loop unhandled and
            // reach the base filter.
            if (!caracter || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                continue;
            QWidget* siguiente = i < 3 ? static_cast<QWidget*>(cadena[i + 1]) : txtFecha[1];
            // With the next control disabled the focus stays where it is, but the key is still
            // consumed.
            if (siguiente->isEnabled())
                siguiente->setFocus();
            return true;
        }
    }
    return VentanaHojaPropi::eventFilter(o, e);
}

// Snapshot of the controls, taken both for the search and for the sheet. Dates travel as typed
// text. No order is preset, so p.orden keeps the value the request starts with until one is
// chosen, as it does in the window without a key.
PeticionMvtoClvCob frmImpreMvtoClvCob::peticion() const
{
    PeticionMvtoClvCob p;
    p.cdFin = codigo();
    p.txFin = lblTxFin->text();
    p.clvCob = txtClvCob->text();
    for (int i = 0; i < 2; ++i) {
        p.estado[i] = chkEstado[i]->isChecked();
        p.sentido[i] = chkSentido[i]->isChecked();
    }
    p.desde = txtFecha[1]->text();
    p.hasta = txtFecha[2]->text();
    for (int i = 0; i < 3; ++i)
        if (opcOrden[i]->isChecked())
            p.orden = i;
    return p;
}

void frmImpreMvtoClvCob::cmdGraba_Click()
{
    const PeticionMvtoClvCob p = peticion();
    // The failure names the control at fault, and the focus goes to the first box of a pair. A
    // name not listed below gets the message only. Nothing has been searched at this point.
    if (const auto f = m_conClave ? CompruebaMvtoClvCob(p) : CompruebaMvtoCdCo(p)) {
        MuestraMensaje(f->mensaje, vbInformation);
        if (f->campo == QLatin1String("txtCdFin"))
            txtCdFin->setFocus();
        else if (f->campo == QLatin1String("txtClvCob"))
            txtClvCob->setFocus();
        else if (f->campo == QLatin1String("chkEstado"))
            chkEstado[0]->setFocus();
        else if (f->campo == QLatin1String("chkSentido"))
            chkSentido[0]->setFocus();
        return;
    }
    PunteroEspera(true);
    lblNormas->setText(m_conClave ? QStringLiteral("Busca los Datos Solicitados")
                                  : QStringLiteral("Busca los Movimientos Solicitados"));
    const bool leidos = m_conClave ? BuscaMovtosClvCob(p, m_movtos) : BuscaMovtosCdCo(p, m_movtos);
    // Restored before the result is looked at, so the error and the messages below appear with the
    // normal pointer.
    PunteroEspera(false);
    if (!leidos) {
        MuestraErrorProducido();
        return;
    }
    // A search that succeeds with no movements is not an error: it gets its own message and no
    // question.
    if (m_movtos.isEmpty()) {
        MuestraMensaje(QStringLiteral("No se ha seleccionado Ningún Movimiento"), vbInformation);
        return;
    }
    const QString pregunta
        = QStringLiteral("¿Confecciona Hoja Excel con ") + QString::number(m_movtos.size()) + QStringLiteral(" Lineas?");
    lblNormas->setText(pregunta);
    // Any answer but Yes ends here; m_movtos stays filled, but the next press searches again
    // before asking.
    if (MuestraCaja(SaltosDeLinea(6) + pregunta + SaltosDeLinea(6), kPreguntaLineas, pregunta) == vbYes)
        CambiaModo(QStringLiteral("G"));
}

FinHojaExcel frmImpreMvtoClvCob::genera(const AvisosHojaExcel& avisos)
{
    // Read again from the controls, whereas m_movtos comes from the confirmed search. The two
    // match only while the controls stay unchanged in between.
    const PeticionMvtoClvCob p = peticion();
    // The hourglass from the work table on: only the writer sets it back, on every way out.
    if (!m_reloj) {
        // A run that failed earlier leaves the flag set with the pointer still on. Skipping the
        // second request keeps one switch-on for the single switch-off in quitaReloj.
        m_reloj = true;
        PunteroEspera(true);
    }
    lblNormas->setText(QStringLiteral("Genera Comodo con los Movimientos Encontrados"));
    if (!m_conClave) {
        // The totals are worked out from the table, so they are attempted only once it has been
        // generated.
        if (!GeneraComodoCdCo(p, m_movtos, m_tabla) || !GeneraTotalesCdCo(p, m_tabla))
            return FinHojaExcel::Fallida;
        // The argument is evaluated first: the sheet is written with the wait pointer on, and only
        // then is it taken off.
        return quitaReloj(GeneraHojaMvtoCdCo(p, m_tabla, avisos));
    }
    if (!GeneraComodoClvCob(p, m_movtos, m_tabla))
        return FinHojaExcel::Fallida;
    // Every movement left out by the key filter: nothing to write.
    if (ValorUnico(Estado().BaseComodos, QStringLiteral("SELECT COUNT(*) FROM ") + Estado().BaseComodos.tabla(m_tabla)).toInt() == 0) {
        // Can happen after a confirmed question: with 12 movements found and none passing the key
        // filter, the table has 0 rows. The run ends as Terminada because an empty result is not a
        // failure.
        MuestraMensaje(QStringLiteral("No se ha seleccionado Ningún Movimiento"), vbInformation);
        return FinHojaExcel::Terminada;
    }
    // Comes after the row count, so totals are never requested for an empty table.
    if (!GeneraTotalesClvCob(p, m_tabla))
        return FinHojaExcel::Fallida;
    return quitaReloj(GeneraHojaMvtoClvCob(p, m_tabla, avisos));
}

// Hands back the result it receives, so it can wrap a return expression. The flag makes repeated
// calls harmless: only the first one after a switch-on touches the pointer.
FinHojaExcel frmImpreMvtoClvCob::quitaReloj(FinHojaExcel fin)
{
    if (m_reloj) {
        m_reloj = false;
        PunteroEspera(false);
    }
    return fin;
}

} // namespace velmor
