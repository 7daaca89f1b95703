// The permissions window's user panel: the user of the current column, adding, changing
// and deleting users, and the keys of the panel's boxes.

#include "core/FunNifCif.h"
#include "shell/FunVentanas.h"
#include "core/Mensajes.h"
#include "users/FunUsuarios.h"
#include "users/frmAutoUsu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace velmor
{

// Fills the panel and the button tips from the user in the current column's heading. The guards
// leave m_sigueColumna as it was, so a call that comes too early doesn't lose the pending refresh;
// it is cleared once the selection has caught up.
void frmAutoUsu::sigueColumna()
{
    const int c = Flex1->currentColumn();
    if (m_editandoUsu || !Flex1->isVisible() || c < kColJefe || !Flex1->horizontalHeaderItem(c))
        return;
    // Each selected range must lie wholly in the current column. An empty selection passes.
    for (const QTableWidgetSelectionRange& z : Flex1->selectedRanges())
        if (z.leftColumn() != c || z.rightColumn() != c)
            return;
    m_sigueColumna = false;
    const QString t = Flex1->horizontalHeaderItem(c)->text();
    bool ok = false;
    const auto nombre = NombreUsuario(t, &ok);
    if (!ok) {
        MuestraErrorProducido();
        return;
    }
    if (!nombre) {
        MuestraMensaje(
            QStringLiteral("El usuario «") + t + QStringLiteral("» ¡¡¡HA DESAPARECIDO!!!"), vbExclamation);
        txtKeyUsu->setText(QStringLiteral("NOEXISTE"));
        txtTxUsu->clear();
    } else {
        txtKeyUsu->setText(t);
        txtTxUsu->setText(*nombre);
    }
    txtPasw->clear();
    cmdAnula->setToolTip(QStringLiteral("Anula Usuario «") + t + QStringLiteral("» "));
    cmdMod->setToolTip(QStringLiteral("Modifica Usuario «") + t + QStringLiteral("» "));
    cmdNew->setToolTip(QStringLiteral("Nuevo Usuario, diferente a «") + t + QStringLiteral("» "));
    cmdGraba->setToolTip(QStringLiteral("Graba las modificaciones realizadas en las autorizaciones"));
    cmdCopiar->setToolTip(QStringLiteral("Copia Autorizaciones del Usuario «") + t + QStringLiteral("» "));
    // Zero means that no column is copied, since user columns start at kColJefe (4). The upper
    // bound covers a grid that has shrunk since the copy.
    if (ColCopiada >= kColJefe && ColCopiada < Flex1->columnCount())
        cmdPegar->setToolTip(QStringLiteral("Pega Autorizaciones del Usuario «")
            + Flex1->horizontalHeaderItem(ColCopiada)->text() + QStringLiteral("» "));
}

// Locks the grid, the company and the options so that the current column can't change under the
// edit. cmdGrabaUsu starts disabled and doubles as the mark of unsaved typing: eventFilter enables
// it on an accepted key, and cmdUndoUsu_Click reads it to decide whether to ask.
void frmAutoUsu::editaUsuario(bool nuevo)
{
    m_editandoUsu = true;
    m_usuNuevo = nuevo;
    m_claveEditada = false;
    SSPanel1->setEnabled(true);
    Flex1->setEnabled(false);
    cmbEmpre->setEnabled(false);
    for (QWidget* w : { static_cast<QWidget*>(opcOrden[0]), static_cast<QWidget*>(opcOrden[1]),
             static_cast<QWidget*>(chkEnsePass) })
        w->setEnabled(false);
    // The code identifies the user to GrabaUsuario, so it can be typed for a new user but not
    // changed for an existing one.
    txtKeyUsu->setEnabled(nuevo);
    if (nuevo) {
        txtKeyUsu->clear();
        txtTxUsu->clear();
    }
    txtPasw->clear();
    txtPasw->show();
    cmdUndoUsu->setEnabled(true);
    cmdGrabaUsu->setEnabled(false);
    (nuevo ? txtKeyUsu : txtTxUsu)->setFocus();
}

void frmAutoUsu::cmdNew_Click()
{
    editaUsuario(true);
}

void frmAutoUsu::cmdMod_Click()
{
    if (Flex1->currentColumn() < kColJefe)
        return;
    editaUsuario(false);
}

// Returns the panel to showing the current column. m_editandoUsu has to be cleared before the
// final sigueColumna, which returns at once while an edit is open.
void frmAutoUsu::modoConsulta()
{
    m_editandoUsu = false;
    txtPasw->clear();
    txtPasw->hide();
    SSPanel1->setEnabled(false);
    Flex1->setEnabled(true);
    // The company stays locked while the grid holds unsaved permissions.
    cmbEmpre->setEnabled(!conCambios());
    for (QWidget* w : { static_cast<QWidget*>(opcOrden[0]), static_cast<QWidget*>(opcOrden[1]),
             static_cast<QWidget*>(chkEnsePass) })
        w->setEnabled(true);
    Flex1->setFocus();
    sigueColumna();
}

void frmAutoUsu::cmdGrabaUsu_Click()
{
    const QString clave = txtKeyUsu->text();
    if (clave.trimmed().isEmpty()) {
        MuestraMensaje(QStringLiteral("Indicar Código o Clave del Nuevo Usuario"), vbInformation);
        txtKeyUsu->setFocus();
        return;
    }
    if (txtTxUsu->text().trimmed().isEmpty()) {
        MuestraMensaje(QStringLiteral("Indicar Nombre del Usuario"), vbInformation);
        txtTxUsu->setFocus();
        return;
    }
    // editaUsuario empties the password box, so a blank box in a change says nothing about the
    // stored password. It is passed on for a new user or after typing in the box; otherwise
    // GrabaUsuario receives no value.
    const std::optional<QString> pasw
        = m_usuNuevo || m_claveEditada ? std::optional<QString>(txtPasw->text()) : std::nullopt;
    switch (GrabaUsuario(m_usuNuevo, clave, txtTxUsu->text(), pasw)) {
    case ResultadoUsuario::YaExiste:
        MuestraMensaje(QStringLiteral("Ya existe ese Usuario. Debe ser uno NUEVO"), vbInformation);
        txtKeyUsu->setFocus();
        return;
    case ResultadoUsuario::Desaparecido:
        MuestraMensaje(
            QStringLiteral("El usuario « ") + clave + QStringLiteral(" »  ---> ¡¡¡HA DESAPARECIDO!!!"),
            vbInformation);
        cmdUndoUsu_Click();
        return;
    case ResultadoUsuario::Fallo:
        MuestraErrorProducido();
        return;
    case ResultadoUsuario::Grabado:
        break;
    }
    // The edit flag is dropped before the column is added, so sigueColumna is no longer held back
    // while the grid changes.
    const bool nuevo = m_usuNuevo;
    m_editandoUsu = false;
    if (nuevo)
        anadeColumnaUsuario(clave);
    modoConsulta();
}

// An enabled cmdGrabaUsu means something was typed. Answering no keeps the edit open with its
// texts.
void frmAutoUsu::cmdUndoUsu_Click()
{
    if (cmdGrabaUsu->isEnabled()
        && !PreguntaSiNo({ QStringLiteral("¿Desea Perder las modificaciones del Usuario?") }))
        return;
    modoConsulta();
}

void frmAutoUsu::cmdAnula_Click()
{
    const int c = Flex1->currentColumn();
    if (c < kColJefe)
        return;
    if (c == kColJefe) {
        MuestraMensaje(QStringLiteral("El Usuario «JEFE»   ¡¡¡NO PUEDE ANULARSE!!!"), vbExclamation);
        return;
    }
    const QString t = Flex1->horizontalHeaderItem(c)->text();
    if (!PreguntaSiNo({ QStringLiteral("¿Realmente DESEA Anular el Usuario «") + t
            + QStringLiteral("» y TODAS sus Autorizaciones?") })) {
        Flex1->setEnabled(true);
    } else {
        if (!AnulaUsuario(t)) {
            MuestraErrorProducido();
        } else {
            // The row is read before the column goes, because removing it can move the current
            // cell.
            const int r = Flex1->currentRow();
            // The copied column keeps pointing at its user.
            if (ColCopiada == c)
                ColCopiada = 0;
            else if (ColCopiada > c)
                --ColCopiada;
            // With columns 0 to 6, deleting 5 leaves the former 6 current at position 5, while
            // deleting 6 falls back to 5. A copied column 6 becomes 5 when column 5 is deleted.
            Flex1->removeColumn(c);
            ajustaAnchoRejilla();
            if (Flex1->rowCount() > 0)
                Flex1->setCurrentCell(qMax(0, r), qMin(c, Flex1->columnCount() - 1));
        }
    }
    Flex1->setFocus();
}

// Handles keys, focus and the right button for the grid and the text boxes. Returning true
// swallows the event, so the widget doesn't see it.
bool frmAutoUsu::eventFilter(QObject* o, QEvent* e)
{
    if (o == Flex1 && e->type() == QEvent::FocusOut) {
        if (EntradaPropia(e))
            guardaAnchos();
        return QDialog::eventFilter(o, e);
    }
    if (o == Flex1->viewport() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)
        && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        // The right button keeps the current cell and the selection: the pop-up works on them.
        Flex1->setFocus(Qt::MouseFocusReason);
        return true;
    }
    auto* t = qobject_cast<QLineEdit*>(o);
    if (t && e->type() == QEvent::FocusIn) {
        // This text is what Escape restores later.
        m_alEntrar[t] = t->text();
        if (t == txtPasw)
            m_claveAlEntrar = m_claveEditada;
        // The selection waits for the next turn of the event loop; otherwise the mouse press that
        // gave the focus would place the cursor afterwards and undo it.
        if (t != txtKeyUsu)
            QTimer::singleShot(0, t, &QLineEdit::selectAll);
        return QDialog::eventFilter(o, e);
    }
    if (e->type() != QEvent::KeyPress || !t)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // In the name and password boxes a first Escape restores the text and a second moves to
    // cmdUndoUsu. The code box keeps its typing and moves on to the save button when that is
    // enabled.
    if (k->key() == Qt::Key_Escape) {
        if (t != txtKeyUsu && t->text() != m_alEntrar.value(t)) {
            // Typing taken back: the password too, as it stood.
            t->setText(m_alEntrar.value(t));
            t->selectAll();
            if (t == txtPasw)
                m_claveEditada = m_claveAlEntrar;
        } else if (t == txtKeyUsu && cmdGrabaUsu->isEnabled()) {
            cmdGrabaUsu->setFocus();
        } else {
            cmdUndoUsu->setFocus();
        }
        return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (t == txtKeyUsu)
            txtTxUsu->setFocus();
        else if (t == txtTxUsu)
            txtPasw->setFocus();
        else
            (cmdGrabaUsu->isEnabled() ? cmdGrabaUsu : cmdUndoUsu)->setFocus();
        return true;
    }
    // Keys without a printable character, such as arrows and Backspace, and Ctrl or Alt
    // combinations go on to the box itself.
    const QString s = k->text();
    if (s.isEmpty() || !s.at(0).isPrint() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    int tecla = s.at(0).unicode();
    // Accepted characters are inserted here in upper case, the password's included, replacing any
    // selected text. The key is swallowed even when the filter gives 0, so a rejected character
    // doesn't reach the box.
    if (FiltraTeclaTexto(tecla) != 0) {
        t->insert(QString(QChar(tecla)).toUpper());
        if (t == txtPasw)
            m_claveEditada = true;
        cmdGrabaUsu->setEnabled(true);
    }
    return true;
}

} // namespace velmor
