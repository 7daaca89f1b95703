// Events of the property window's boxes: focus, keys, formatting, hints.

#include "accounting/ConstantesDalVex.h"
#include "shell/FunVentanas.h"
#include "core/Mensajes.h"
#include "core/FunFechas.h"
#include "shell/CampoFecha.h"
#include "core/FunTeclas.h"
#include "properties/frmFinca.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace velmor
{

namespace
{

// Property in which each box keeps the text it had on entry. Escape restores it, and cambioFecha
// reads it under the same name.
const char* const kTag = "Tag";

// Focus moves caused by another window are no entry or exit of a box.
bool todoSeleccionado(const QLineEdit* c)
{
    // A selection is part of the text, so equal sizes mean all of it. An empty box counts as fully
    // selected.
    return c->selectedText().size() == c->text().size();
}

// Both bounds are included and the answer is the array position itself: the third service box,
// sought from 1 to 8, gives 3. An object not found gives -1.
int indice(QLineEdit* const* cajas, int desde, int hasta, const QObject* o)
{
    for (int i = desde; i <= hasta; ++i)
        if (cajas[i] == o)
            return i;
    return -1;
}

// Keeps the save button as it was while a box is only reformatted.
class GuardaEstado
{
public:
    // Must be created before the text is written, since the handlers that enable the button run
    // inside setText.
    explicit GuardaEstado(QPushButton* b)
        : m_b(b)
        , m_estado(b->isEnabled())
    {
    }
    ~GuardaEstado() { m_b->setEnabled(m_estado); }

private:
    QPushButton* m_b;
    bool m_estado;
};

} // namespace

// Answering true uses the event up. Focus and mouse events go on to the box after their handling,
// while a key goes on only if tecla leaves it.
bool frmFinca::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::FocusIn:
        // Label and buttons are kept out because entra treats whatever is not the notes box as a
        // QLineEdit.
        if (EntradaPropia(e) && o != lblFaseLiq && !qobject_cast<QPushButton*>(o))
            entra(static_cast<QWidget*>(o));
        break;
    case QEvent::FocusOut:
        if (EntradaPropia(e) && !qobject_cast<QPushButton*>(o))
            sale(static_cast<QWidget*>(o));
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Used up even while searching is disabled, so that F4 does not travel on to the box or to
        // keyPressEvent.
        if (k->key() == Qt::Key_F4) {
            if (cmdBusca->isEnabled())
                busca();
            return true;
        }
        if (qobject_cast<QPushButton*>(o))
            break;
        return tecla(static_cast<QWidget*>(o), k);
    }
    case QEvent::MouseMove:
        if (o == txtPeriLiq)
            pistaPeriodo();
        break;
    case QEvent::MouseButtonPress:
        if (o == lblFaseLiq)
            abreFase();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

// Called after any reformatting, so Escape brings back the formatted text and not the one before
// it.
void frmFinca::seleccionaYRecuerda(QLineEdit* c)
{
    c->setProperty(kTag, c->text());
    c->selectAll();
    // Again once a mouse click has placed the caret.
    QMetaObject::invokeMethod(c, &QLineEdit::selectAll, Qt::QueuedConnection);
}

// Puts the window in code entry, whatever mode it was in. All record buttons go off first and
// cambioCodigo then enables New or Modify, so the order matters.
void frmFinca::entraCodigo()
{
    m_busca = QStringLiteral("CdFin");
    cmdBusca->setEnabled(true);
    cmdSalir->setEnabled(true);
    for (QPushButton* b : { cmdNew, cmdMod, cmdUndo, cmdGraba, cmdAnula })
        b->setEnabled(false);
    frameCuenta->setEnabled(false);
    seleccionaYRecuerda(txtCdFin);
    cambioCodigo();
    // The account frame is already disabled here, so the page change does not take the focus away
    // from the code.
    sstDatos->setCurrentIndex(0);
    sstDatos->setEnabled(false);
}

// Only the code and the section can be searched; entering another box clears the search target and
// disables the button.
void frmFinca::entra(QWidget* w)
{
    if (w == txtCdFin) {
        entraCodigo();
        return;
    }
    if (w == txtCdSe) {
        m_busca = QStringLiteral("CdSec");
        cmdBusca->setEnabled(true);
        seleccionaYRecuerda(txtCdSe);
        cambioSeccion();
        return;
    }
    m_busca.clear();
    cmdBusca->setEnabled(false);
    if (w == txtObserva) {
        txtObserva->moveCursor(QTextCursor::End);
        // The notes are remembered but not selected, so that a key pressed on entry adds to them
        // instead of replacing them.
        txtObserva->setProperty(kTag, txtObserva->toPlainText());
        return;
    }
    auto* c = static_cast<QLineEdit*>(w);
    if (const int n = indice(txtNumero, 0, 2, c); n >= 0) {
        // Changing the format on entry is not an edit, so the save button gets its former state
        // back.
        GuardaEstado g(cmdGraba);
        formateaNumero(n, true);
    } else if (const int f = indice(txtFechas, 1, 11, c); f >= 0) {
        GuardaEstado g(cmdGraba);
        c->setText(FormateaFechaCorta(c->text()));
        c->setToolTip(f == 9 ? QStringLiteral("Indicar Fecha Inicio de la Ultima Liquidacion")
                : f == 10    ? QStringLiteral("Indicar Fecha Final de la Ultima Liquidacion")
                : f == 11    ? QStringLiteral("Indicar Fecha Factura de la Ultima Liquidacion")
                          : QStringLiteral("Indicar Fecha Vencimiento del Servicio ") + QString::number(f));
    }
    seleccionaYRecuerda(c);
}

// The notes box fails the cast and is left as typed. Numbers and dates are normalised without
// counting as a change.
void frmFinca::sale(QWidget* w)
{
    auto* c = qobject_cast<QLineEdit*>(w);
    if (!c)
        return;
    if (const int n = indice(txtNumero, 0, 2, c); n >= 0) {
        GuardaEstado g(cmdGraba);
        formateaNumero(n, false);
    } else if (indice(txtFechas, 1, 11, c) >= 0) {
        GuardaEstado g(cmdGraba);
        c->setText(ValidaFechaTecleada(c->text()));
    }
}

// Box 0 becomes a whole number padded to three digits, box 1 a plain whole number and box 2 an
// amount, plain while edited and formatted once left. Without a readable value the first two
// become 000 and 0.
void frmFinca::formateaNumero(int n, bool entrando)
{
    QLineEdit* c = txtNumero[n];
    const auto valor = n <= 1 ? LeeImporte(c->text(), 0) : LeeImporte(c->text());
    // Amounts count in ten-thousandths: 7 is held as 70000, the division gives 7 again, and box 0
    // shows 007.
    const qint64 entero = valor ? valor->diezmilesimas() / 10000 : 0;
    QString t;
    if (n == 0)
        t = valor ? QString::number(entero).rightJustified(3, u'0') : QStringLiteral("000");
    else if (n == 1)
        t = valor ? QString::number(entero) : QStringLiteral("0");
    else if (!valor && !SinCifras(c->text()))
        return; // a fee that does not read stays for the save to refuse
    else if (entrando)
        t = valor ? NumeroPlano(*valor) : FormateaImporte(Importe());
    else
        t = FormateaImporte(valor.value_or(Importe()));
    c->setText(t);
}

// True means the key is used up, false leaves it to the box. Date boxes come first and take every
// key except Enter, so Escape and Backspace there go to teclaFecha.
bool frmFinca::tecla(QWidget* w, QKeyEvent* k)
{
    const int key = k->key();
    if (auto* c = qobject_cast<QLineEdit*>(w);
        c && indice(txtFechas, 1, 11, c) >= 0 && key != Qt::Key_Return && key != Qt::Key_Enter)
        return teclaFecha(indice(txtFechas, 1, 11, c), k);
    if (key == Qt::Key_Backspace)
        return false;
    if (key == Qt::Key_Escape) {
        escape(w);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // In the notes Enter makes a new line instead of moving on.
        if (w == txtObserva)
            return false;
        enter(w);
        return true;
    }
    const QString texto = k->text();
    // Arrows, Tab and control combinations carry no printable text and keep their normal effect.
    if (texto.isEmpty() || !texto.at(0).isPrint())
        return false;
    if (w == txtObserva) {
        txtObserva->insertPlainText(texto.toUpper());
        return true;
    }
    auto* c = static_cast<QLineEdit*>(w);
    const QChar ch = texto.at(0);
    if (c == txtCdFin) {
        // Property codes are digits.
        if (ch < u'0' || ch > u'9')
            return true;
        return teclaTexto(c, k, c->maxLength());
    }
    if (const int n = indice(txtNumero, 0, 2, c); n >= 0) {
        // The filter answers the character to insert, or 0 for none. It is told whether all the
        // text is selected, because the insertion then replaces it.
        const int r = n == 2 ? FiltraTeclaImporte(ch.unicode(), c->text(), Constantes().NdDeciMonedaBase,
                                   todoSeleccionado(c), true, TopeNumeroDe(c))
                             : FiltraTeclaEntero(ch.unicode(), c->text(), todoSeleccionado(c), true);
        if (r != 0)
            c->insert(QString(QChar(r)));
        return true;
    }
    if (c == txtPeriLiq) {
        // Holds a single letter: a second one is refused unless the first is selected and so
        // replaced.
        if (c->text().size() == 1 && !todoSeleccionado(c))
            return true;
        const QString letra = QString(ch).toUpper();
        if (QStringLiteral("MBTCSA").contains(letra))
            c->insert(letra);
        return true;
    }
    return teclaTexto(c, k, c->maxLength());
}

bool frmFinca::teclaTexto(QLineEdit* c, QKeyEvent* k, int tope)
{
    // A full box refuses more text, except when all of it is selected, since the insertion then
    // replaces it.
    if (!c->text().isEmpty() && !todoSeleccionado(c) && c->text().size() >= tope)
        return true;
    c->insert(k->text().toUpper());
    return true;
}

bool frmFinca::teclaFecha(int n, QKeyEvent* k)
{
    return TeclaFechaDeVentana(txtFechas[n], k, txtFechas[n]->property(kTag).toString());
}

// Works in two steps: the first Escape restores the text from entry and enters the box again, and
// the next one, with nothing to restore, moves to a button. That is Exit from the code box, as
// Undo is disabled there.
void frmFinca::escape(QWidget* w)
{
    if (w == txtObserva) {
        const QString antes = txtObserva->property(kTag).toString();
        if (txtObserva->toPlainText() != antes) {
            txtObserva->setPlainText(antes);
            entra(txtObserva);
        } else {
            cmdUndo->setFocus();
        }
        return;
    }
    auto* c = static_cast<QLineEdit*>(w);
    const QString antes = c->property(kTag).toString();
    if (c->text() != antes) {
        c->setText(antes);
        entra(c);
        return;
    }
    if (c == txtCdFin)
        cmdSalir->setFocus();
    else
        cmdUndo->setFocus();
}

// Leads through the boxes in working order and over to the next page, where cambioPagina sets the
// focus. A box that must be filled keeps the focus while empty.
void frmFinca::enter(QWidget* w)
{
    auto* c = static_cast<QLineEdit*>(w);
    if (c == txtCdFin) {
        if (c->text().isEmpty())
            return;
        // The look-up never leaves both buttons enabled, so their state tells whether the code is
        // new or stored.
        if (cmdNew->isEnabled())
            nuevo();
        else if (cmdMod->isEnabled())
            modifica();
        return;
    }
    if (c == txtCdSe) {
        if (!c->text().isEmpty())
            sstDatos->setCurrentIndex(1);
        return;
    }
    if (c == txtNumero[0])
        txtNumero[1]->setFocus();
    else if (c == txtNumero[1])
        txtPeriLiq->setFocus();
    else if (c == txtNumero[2])
        txtFechas[9]->setFocus();
    else if (c == txtPeriLiq) {
        if (!c->text().isEmpty())
            txtNumero[2]->setFocus();
    } else if (const int f = indice(txtFechas, 1, 11, c); f >= 0) {
        const QString t = c->text();
        // An empty text or a bare mask counts as no date and moves on; a date that does not read
        // holds the focus.
        if (!t.isEmpty() && t != MascaraFecha() && t != QLatin1String("__/__/__") && !EsFecha(t))
            return;
        if (f == 9)
            txtFechas[10]->setFocus();
        else if (f == 10)
            txtFechas[11]->setFocus();
        else if (f == 11)
            txtProvFon->setFocus();
        else
            txtServi[f]->setFocus();
    } else if (c == txtFaseLiq) {
        txtProvFon->setFocus();
    } else if (c == txtProvFon) {
        txtResLegal->setFocus();
    } else if (c == txtResLegal) {
        sstDatos->setCurrentIndex(2);
    } else if (const int s = indice(txtServi, 1, 8, c); s >= 0) {
        // Goes from date to service and on to the next date: service 3 leads to date 4, and
        // service 8 to the following page.
        if (s < 8)
            txtFechas[s + 1]->setFocus();
        else
            sstDatos->setCurrentIndex(3);
    } else if (const int p = indice(txtPresi, 1, 8, c); p >= 0) {
        if (p < 8)
            txtPresi[p + 1]->setFocus();
        else
            sstDatos->setCurrentIndex(4);
    }
}

void frmFinca::pistaPeriodo()
{
    static const QList<std::pair<QString, QString>> pistas { { "M", "Liquidación Mensual" },
        { "B", "Liquidación Bimensual" }, { "T", "Liquidación Trimestral" },
        { "C", "Liquidación Cuatrimestral" }, { "S", "Liquidación Semestral" },
        { "A", "Liquidación Anual" } };
    // The comparison is exact, which suffices because typed letters are turned to capitals.
    for (const auto& [letra, pista] : pistas)
        if (txtPeriLiq->text() == letra) {
            txtPeriLiq->setToolTip(pista);
            return;
        }
    txtPeriLiq->setToolTip(QStringLiteral("Indicar Periodo de Liquidación"));
}

// Enabling comes first, as a disabled box takes no focus. Returning to the page locks it again.
void frmFinca::abreFase()
{
    txtFaseLiq->setEnabled(true);
    txtFaseLiq->setFocus();
}

} // namespace velmor
