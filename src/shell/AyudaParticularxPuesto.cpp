/*
 * Edits one note at a time and saves it against the copy last read, so another workstation's
 * change is not overwritten unseen. Choosing a kind or editing the name reads the stored note into
 * m_leida; typing enables the save button and locks the kind; graba then passes both the new text
 * and m_leida to GrabaAyuda. An enabled save button stands for unsaved work, and both deshace and
 * closeEvent decide by it. The notes table is opened in the constructor, and if that fails the
 * dialog dismisses itself on its first showing.
 */
#include "shell/AyudaParticularxPuesto.h"

#include "core/Estado.h"
#include "core/FunAyudaPuesto.h"
#include "core/FunNifCif.h"
#include "core/Mensajes.h"
#include "shell/Colocacion.h"
#include "shell/FunVentanas.h"
#include "shell/MantenimientoFichero.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace velmor {

namespace {

QLabel* etiqueta(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

AyudaParticularxPuesto::AyudaParticularxPuesto(QWidget* padre)
    : QDialog(padre)
{
    setObjectName(QStringLiteral("AyudaParticularxPuesto"));
    setWindowTitle(QStringLiteral("AYUDA PERSONAL"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    m_usuario = etiqueta(QString(), this);
    m_tipo = new QComboBox(this);
    m_puesto = new QLineEdit(this);
    m_puesto->setMaxLength(16);
    m_nota = new QPlainTextEdit(this);
    m_nota->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_graba = BotonDibujo(this, style()->standardIcon(QStyle::SP_DialogSaveButton),
                          QStringLiteral("Graba los datos del Aisento Nuevo y/o Modificado"));
    m_undo = BotonDibujo(this, style()->standardIcon(QStyle::SP_DialogCancelButton),
                         QStringLiteral("Anula Modificaciones y/o Digitaciones"));
    auto* g = new QGridLayout(this);
    g->addWidget(etiqueta(QStringLiteral(" Usuario Conectado"), this), 0, 0);
    g->addWidget(m_usuario, 0, 1);
    g->addWidget(m_tipo, 0, 2, 1, 2);
    g->addWidget(etiqueta(QStringLiteral(" Nombre Puesto, Ayuda, Clave o Usuario"), this), 1, 0, 1, 2);
    g->addWidget(m_puesto, 1, 2);
    g->addWidget(m_graba, 1, 3);
    g->addWidget(m_undo, 1, 4);
    g->addWidget(m_nota, 2, 0, 1, 5);
    // These three fields get their focus and key behaviour from eventFilter rather than from
    // subclasses.
    for (QObject* o : {static_cast<QObject*>(m_tipo), static_cast<QObject*>(m_puesto), static_cast<QObject*>(m_nota)})
        o->installEventFilter(this);

    resize(Pixels(this, 6780), Pixels(this, 3510));
    // The starting size is also the smallest one the user can shrink the window to.
    setMinimumSize(size());
    // On failure the fields stay empty and showEvent dismisses the dialog.
    m_abierta = OpenAyudaxPuesto();
    if (m_abierta) {
        ColocaFormularioConTamano(this, 2);
        const QString usuario = Estado().KeyUsuActivo;
        m_usuario->setText(usuario);
        m_rellenando = true;
        m_puesto->setText(NombreDeLaAyuda(usuario));
        m_tipo->addItems({QStringLiteral("1.- Mis Notas sobre la Aplicacion"),
                          QStringLiteral("2.- Mis Notas sobre los Listados"), QStringLiteral("3.- Otros Comentarios")});
        // Nothing chosen until the user picks a kind, which reads its note.
        m_tipo->setCurrentIndex(-1);
        m_rellenando = false;
    }

    // activated fires only on a choice by the user, even of the same kind again, and not when the
    // code sets the index.
    connect(m_tipo, &QComboBox::activated, this, [this] { leeNota(); });
    connect(m_nota, &QPlainTextEdit::textChanged, this, [this] {
        if (m_rellenando)
            return;
        m_graba->setEnabled(true);
        m_undo->setEnabled(true);
        // The kind stays locked until the text is saved or read again, so a switch cannot replace
        // unsaved typing.
        m_tipo->setEnabled(false);
    });
    // Runs at each change of the name, so the note shown follows the name as it is typed.
    connect(m_puesto, &QLineEdit::textChanged, this, [this] {
        if (!m_rellenando)
            cambiaPuesto();
    });
    connect(m_graba, &QToolButton::clicked, this, &AyudaParticularxPuesto::graba);
    connect(m_undo, &QToolButton::clicked, this, &AyudaParticularxPuesto::deshace);
}

// The namespace is needed: the member has the same name and would otherwise be found first and
// call itself.
bool AyudaParticularxPuesto::OpenAyudaxPuesto() { return velmor::OpenAyudaxPuesto(Estado().ConexionBaseList); }

// The kind is stored as the first character of its caption, so "2.- Mis Notas sobre los Listados"
// gives "2". Changing the start of a caption would lose its saved notes.
QString AyudaParticularxPuesto::tipo() const
{
    // A text field holds the empty string, never Null, also before a kind is chosen.
    const QString t = m_tipo->currentText().left(1);
    return t.isNull() ? QStringLiteral("") : t;
}

void AyudaParticularxPuesto::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The set-up belongs to the first showing; later show events must not reset the buttons.
    if (m_activada)
        return;
    m_activada = true;
    if (!m_abierta) {
        // Dismissal waits for the event loop because the dialog is still being shown at this
        // point.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // Nothing can be saved yet, while Undo is enabled because it also serves as the way out.
    m_graba->setEnabled(false);
    m_undo->setEnabled(true);
    m_tipo->setEnabled(true);
    m_tipo->setFocus();
    // The list opens from the event loop, once the show event is over.
    QTimer::singleShot(0, m_tipo, &QComboBox::showPopup);
}

// Puts a stored note on screen without the textChanged handler taking it for typing and enabling
// the save button.
void AyudaParticularxPuesto::ponTexto(const QString& texto)
{
    m_rellenando = true;
    m_nota->setPlainText(texto);
    m_rellenando = false;
}

// Reads the note for the current name and kind and sets the buttons to match. When there is none,
// the text on screen stays: going from a filled kind 1 to an empty kind 3 leaves the text of kind
// 1, ready to be saved as kind 3.
void AyudaParticularxPuesto::leeNota()
{
    const auto nota = LeeAyuda(Estado().ConexionBaseList, Estado().KeyUsuActivo, m_puesto->text(), tipo());
    // Kept even when nothing was found, since an empty m_leida tells GrabaAyuda that no note was
    // there.
    m_leida = nota;
    m_tipo->setEnabled(true);
    if (nota) {
        ponTexto(*nota);
        m_graba->setEnabled(false);
        m_undo->setEnabled(true);
    } else {
        const bool vacia = m_nota->toPlainText().isEmpty();
        m_graba->setEnabled(!vacia);
        m_undo->setEnabled(vacia);
    }
    m_nota->setFocus();
}

// Like leeNota, but for a name being edited: the focus stays in the name field, and a name without
// a note enables saving and locks the kind, even with no text.
void AyudaParticularxPuesto::cambiaPuesto()
{
    const auto nota = LeeAyuda(Estado().ConexionBaseList, Estado().KeyUsuActivo, m_puesto->text(), tipo());
    m_leida = nota;
    if (nota) {
        ponTexto(*nota);
        m_graba->setEnabled(false);
        m_undo->setEnabled(false);
        m_tipo->setEnabled(true);
    } else {
        m_graba->setEnabled(true);
        m_undo->setEnabled(true);
        m_tipo->setEnabled(false);
    }
}

// Settles a changed name when its field is left. Nothing is asked when the name is empty, equals
// the saved one or a question is already up.
void AyudaParticularxPuesto::dejaPuesto()
{
    const QString nuevo = m_puesto->text();
    const QString guardado = NombreDeLaAyuda(Estado().KeyUsuActivo);
    if (nuevo.isEmpty() || nuevo == guardado || m_preguntando)
        return;
    // Set while the questions are up, so another focus loss of the field does not ask again.
    m_preguntando = true;
    const bool cambia = PreguntaSiNo({QStringLiteral("¡ HA CAMBIADO EL NOMBRE DE LA AYUDA !"),
                                      QStringLiteral("ATENCIÓN, ATENCIÓN, ATENCIÓN ..."), QString(),
                                      QStringLiteral("Ha cambiado el Nombre de la Ayuda"), QString(), QString(),
                                      QStringLiteral("ATENCIÓN, ATENCIÓN, ATENCIÓN"), QString(), QString(), QString(),
                                      QString(), QString(), QString(), QStringLiteral("¿DESEA Cambiar el Nombre?"),
                                      QString(), QStringLiteral("Contestar 'SI' para cambiarlo")});
    if (!cambia) {
        // Putting the old name back emits textChanged, so cambiaPuesto reads the note of that name
        // again.
        m_puesto->setText(guardado);
        m_preguntando = false;
        return;
    }
    // The new name is saved before copying is offered, so declining the copy does not undo the
    // change of name.
    GuardaNombreDeLaAyuda(nuevo);
    const Base& base = Estado().ConexionBaseList;
    const QString usuario = Estado().KeyUsuActivo;
    if (NumeroDeAyudas(base, usuario, guardado) > 0
        && PreguntaSiNo({QStringLiteral("¿Copia TODAS las ayudas de ") + guardado})) {
        // Notes are copied only to a name that has none, so two sets are never mixed.
        if (NumeroDeAyudas(base, usuario, nuevo) > 0)
            MuestraMensaje(QStringLiteral("El Usuario/Puesto «") + nuevo + QStringLiteral("» ya tiene sus ayudas"),
                           vbExclamation);
        else if (CopiaAyudas(base, usuario, guardado, nuevo))
            // The note of this kind under the new name is now the copy.
            m_leida = LeeAyuda(base, usuario, nuevo, tipo());
    }
    m_preguntando = false;
}

// Saves the text on screen. Only a successful save makes that text the new base for comparison; a
// refusal reads the stored note again.
void AyudaParticularxPuesto::graba()
{
    if (m_puesto->text().isEmpty()) {
        MuestraMensaje(QStringLiteral("Indicar Nombre o Clave de la Ayuda"), vbInformation);
        return;
    }
    const QString texto = m_nota->toPlainText();
    const ResultadoAyuda r = GrabaAyuda(
        Estado().ConexionBaseList, Estado().KeyUsuActivo, m_puesto->text(), tipo(), texto, m_leida);
    // The text and the enabled save button stay as they were, so the user can try again.
    if (r == ResultadoAyuda::Fallo)
        return;
    if (r != ResultadoAyuda::Grabada) {
        // Refused: the note is shown as it now stands.
        QString hecho = QStringLiteral("cambiado");
        QString titulo = QStringLiteral("Registro Cambiado por otro Puesto");
        QString remedio
            = QStringLiteral("Se muestra la nota como está ahora: repita su cambio si sigue siendo válido");
        // The texts above suit a note changed elsewhere; the other two refusals replace what
        // differs.
        if (r == ResultadoAyuda::YaExiste) {
            hecho = QStringLiteral("grabado");
            titulo = QStringLiteral("Registro ya Existente");
        } else if (r == ResultadoAyuda::Borrada) {
            hecho = QStringLiteral("borrado");
            titulo = QStringLiteral("Registro Anulado por otro Puesto");
            remedio = QStringLiteral("Para grabarla de nuevo, pulse Grabar");
        }
        MuestraCaja(EnMarco(QStringLiteral("Otro puesto ha ") + hecho + QStringLiteral(" la nota «")
                        + m_tipo->currentText() + QStringLiteral("» de ") + m_puesto->text()
                        + QStringLiteral(" mientras tanto: NO SE HA GRABADO.") + SaltosDeLinea(2) + remedio),
            vbExclamation, titulo);
        // Renews m_leida, so the next attempt is compared with the present note. If the note was
        // deleted, nothing is read, a text on screen stays and saving remains enabled, which is
        // why the message can tell the user to press Grabar.
        leeNota();
        return;
    }
    // Without this a second save would be compared with the text before the first one and be
    // refused.
    m_leida = texto;
    m_tipo->setEnabled(true);
    m_undo->setEnabled(true);
    m_graba->setEnabled(false);
    m_tipo->setFocus();
}

// Serves two purposes: with unsaved work it offers to drop it and read the note again, otherwise
// it offers to leave. Answering no to leaving also reads the note again.
void AyudaParticularxPuesto::deshace()
{
    if (m_graba->isEnabled()) {
        if (PreguntaSiNo({QStringLiteral("¿Desea perder el trabajo SIN GRABAR?")}))
            leeNota();
        return;
    }
    if (PreguntaSiNo({QStringLiteral("¿Desea finalizar este formulario?")}))
        close();
    else
        leeNota();
}

// Asks only when the save button shows unsaved work. If the table could not be opened the window
// was never placed, so its position is not stored.
void AyudaParticularxPuesto::closeEvent(QCloseEvent* e)
{
    if (m_abierta && m_graba->isEnabled() && !PreguntaSiNo({QStringLiteral("¿Desea finalizar SIN GRABAR?")})) {
        e->ignore();
        return;
    }
    if (m_abierta)
        GrabaPosicionYTamanoForm(this);
    QDialog::closeEvent(e);
}

void AyudaParticularxPuesto::keyPressEvent(QKeyEvent* e)
{
    // Esc never closes the window: leaving goes through Undo or the close box.
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

// Handles one key for the name or the note and returns true when the field must not see it.
// alEntrar is the text the field held when it got the focus.
bool AyudaParticularxPuesto::teclaTexto(QObject* o, QKeyEvent* k, const QString& alEntrar)
{
    const bool esNota = o == m_nota;
    const QString actual = esNota ? m_nota->toPlainText() : m_puesto->text();
    switch (k->key()) {
    case Qt::Key_Backspace: return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter breaks the line in the note; in the name it moves on to the note, and the lost
        // focus then runs dejaPuesto.
        if (esNota)
            return false;
        m_nota->setFocus();
        return true;
    case Qt::Key_Escape:
        // The first Esc brings back the text from when the field was entered; a second one finds
        // nothing changed and moves to Undo if it is enabled.
        if (actual != alEntrar) {
            if (esNota) {
                m_nota->setPlainText(alEntrar);
                m_nota->selectAll();
            } else {
                m_puesto->setText(alEntrar);
                m_puesto->selectAll();
            }
        } else if (m_undo->isEnabled()) {
            m_undo->setFocus();
        }
        return true;
    default: break;
    }
    const QString t = k->text();
    // Arrows, function keys and Ctrl combinations give no text or a control character, so the
    // field handles them itself.
    if (t.size() != 1 || t.at(0).unicode() < 32)
        return false;
    int tecla = t.at(0).unicode();
    // A filtered key is swallowed, not passed on.
    if (FiltraTeclaTexto(tecla) == 0)
        return true;
    // Kept as a string because one letter can give two capitals, as "ß" gives "SS".
    const QString mayuscula = QString(QChar(tecla)).toUpper();
    if (esNota)
        m_nota->insertPlainText(mayuscula);
    else
        m_puesto->insert(mayuscula);
    return true;
}

// Only keys that teclaTexto has handled are stopped here; focus events always go on to their
// field.
bool AyudaParticularxPuesto::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_tipo && e->type() == QEvent::FocusIn) {
        // The window coming back or the list closing do not open it again.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            m_tipo->showPopup();
    } else if (o == m_nota) {
        if (e->type() == QEvent::FocusIn) {
            // Remembered on entry, as the text Esc goes back to.
            m_notaAlEntrar = m_nota->toPlainText();
            m_nota->selectAll();
        } else if (e->type() == QEvent::KeyPress) {
            return teclaTexto(o, static_cast<QKeyEvent*>(e), m_notaAlEntrar);
        }
    } else if (o == m_puesto) {
        if (e->type() == QEvent::FocusIn) {
            m_puestoAlEntrar = m_puesto->text();
            // Selecting waits for the event loop, because a mouse click that gives the focus would
            // clear a selection made now.
            QTimer::singleShot(0, m_puesto, &QLineEdit::selectAll);
        } else if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            // Opening a pop-up or switching windows does not count as leaving the name.
            if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason)
                dejaPuesto();
        } else if (e->type() == QEvent::KeyPress) {
            return teclaTexto(o, static_cast<QKeyEvent*>(e), m_puestoAlEntrar);
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace velmor
