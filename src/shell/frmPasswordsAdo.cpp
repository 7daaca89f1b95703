/*
 * Asks for a password and reports the outcome as the property ResDeCon on the object in
 * FormLlamante: 1 when accepted, -1 when cancelled. The dialog either checks the typed text
 * against the hash in QuePass or, with m_fijando set, takes a new key typed twice and installs it.
 * acepta serves OK and Return in both modes and branches on that flag. ponClaveInstalacion picks
 * the mode from whether a hash is installed, and cambia moves from checking to setting once the
 * current key has been typed.
 */
#include "shell/frmPasswordsAdo.h"

#include "core/ClavesInstalacion.h"
#include "core/FunClaves.h"
#include "core/FunNifCif.h"
#include "shell/Colocacion.h"
#include "shell/FunVentanas.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTimer>

namespace velmor {

namespace {

QLabel* aviso(QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("QLabel { color: blue; background: rgb(255, 255, 192); font-weight: bold; }"));
    l->hide();
    return l;
}

} // namespace

frmPasswordsAdo::frmPasswordsAdo(QWidget* padre)
    : QDialog(padre)
{
    setObjectName(QStringLiteral("frmPasswordsAdo"));
    setWindowTitle(QStringLiteral("Pasword Acceso al Programa"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_lblPasw = new QLabel(QStringLiteral("Password de Autorización"), this);
    m_lblPasw->setFrameShape(QFrame::Box);
    m_pasw = new QLineEdit(this);
    m_pasw->setToolTip(QStringLiteral("Password de Autorización para cancelar Cuentas de Terceros con Descuadre"));
    m_lblConfirma = new QLabel(QStringLiteral("Repetir la Password"), this);
    m_lblConfirma->setFrameShape(QFrame::Box);
    m_confirma = new QLineEdit(this);
    for (QLineEdit* t : { m_pasw, m_confirma }) {
        t->setEchoMode(QLineEdit::Password);
        t->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
        t->installEventFilter(this);
    }
    m_err1 = aviso(this);
    m_err2 = aviso(this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setToolTip(QStringLiteral("Fin: SELECCIONA LINEA RESALTADA"));
    m_cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancel->setToolTip(QStringLiteral("Anula la Introducción del Password"));
    m_cambia = new QPushButton(QStringLiteral("Cambiar"), this);
    m_cambia->setToolTip(QStringLiteral("Cambia la Password, tecleada la actual"));
    // Return is handled in eventFilter; an auto-default button would let the dialog click it on
    // that key as well.
    for (QPushButton* b : {m_ok, m_cancel, m_cambia})
        b->setAutoDefault(false);
    auto* g = new QGridLayout(this);
    g->addWidget(m_lblPasw, 0, 0);
    g->addWidget(m_pasw, 0, 1);
    g->addWidget(m_lblConfirma, 1, 0);
    g->addWidget(m_confirma, 1, 1);
    g->addWidget(m_err1, 2, 0, 1, 2);
    g->addWidget(m_err2, 3, 0, 1, 2);
    g->addWidget(m_ok, 4, 0);
    g->addWidget(m_cancel, 4, 1);
    g->addWidget(m_cambia, 5, 0, 1, 2);
    connect(m_ok, &QPushButton::clicked, this, &frmPasswordsAdo::acepta);
    connect(m_cancel, &QPushButton::clicked, this, &frmPasswordsAdo::cancela);
    connect(m_cambia, &QPushButton::clicked, this, &frmPasswordsAdo::cambia);
    m_lblConfirma->hide();
    m_confirma->hide();
    m_cambia->hide();
    resize(Pixels(this, 3465), Pixels(this, 2385));
    ColocaFormulario(this, 0);
    // The box starts with ten blanks. It selects its whole content on gaining focus, so the first
    // character typed replaces them; ponModoFija clears them when a new key is to be set.
    m_pasw->setText(QString(10, QLatin1Char(' ')));
}

void frmPasswordsAdo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first showing moves the focus; a later one leaves it where it was.
    if (!m_activado) {
        m_activado = true;
        m_pasw->setFocus();
    }
}

// Call before showing the dialog. An empty hash means that no key is installed, so the dialog
// opens in setting mode; otherwise it checks, and the change button appears for the chief user
// only.
void frmPasswordsAdo::ponClaveInstalacion(const QString& nombre)
{
    m_claveInstalacion = nombre;
    QuePass = HashClaveInstalacion(nombre);
    m_cambia->setVisible(!QuePass.isEmpty() && EsUsuarioJefe());
    // Has to follow the line that shows m_cambia, since setting mode hides that button again.
    ponModoFija(QuePass.isEmpty());
}

// Switches the captions and the second box between the modes. Entering setting mode also empties
// both boxes, so the current key that cambia has just checked is not taken as the first typing of
// the new one.
void frmPasswordsAdo::ponModoFija(bool fijando)
{
    m_fijando = fijando;
    m_lblPasw->setText(fijando ? QStringLiteral("Nueva Password") : QStringLiteral("Password de Autorización"));
    m_lblConfirma->setVisible(fijando);
    m_confirma->setVisible(fijando);
    if (fijando) {
        m_cambia->hide();
        m_pasw->clear();
        m_confirma->clear();
        m_pasw->setFocus();
    }
}

bool frmPasswordsAdo::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_confirma && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            acepta();
            // Consumes the key, which would otherwise go on to the box and the dialog after acepta
            // has already run.
            return true;
        }
    }
    if (o != m_pasw)
        return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        // Kept for Escape, which restores this text.
        m_textoAlEntrar = m_pasw->text();
        m_err1->hide();
        m_err2->hide();
        // Selects again from the event loop, after a mouse click that gave the focus has placed
        // its caret and dropped the first selection.
        QTimer::singleShot(0, m_pasw, &QLineEdit::selectAll);
        m_pasw->selectAll();
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: acepta(); return true;
        case Qt::Key_Escape:
            // The first Escape undoes what was typed since the box gained focus; with nothing to
            // undo, it moves to Cancel. The key is consumed either way, so it does not close the
            // dialog.
            if (m_pasw->text() != m_textoAlEntrar)
                m_pasw->setText(m_textoAlEntrar);
            else
                m_cancel->setFocus();
            return true;
        // Passed straight to the box, without the character filter below.
        case Qt::Key_Backspace: return false;
        default: break;
        }
        const QString t = k->text();
        // Single characters from code 32 up go through FiltraTeclaTexto, and a result of 0 drops
        // the key. Control characters and keys without text skip this test.
        if (t.size() == 1 && t.at(0).unicode() >= 32) {
            int tecla = t.at(0).unicode();
            return FiltraTeclaTexto(tecla) == 0;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Without a FormLlamante the outcome is not recorded, so it must be set before the dialog runs.
void frmPasswordsAdo::ponResultado(int r)
{
    if (FormLlamante)
        FormLlamante->setProperty("ResDeCon", r);
}

void frmPasswordsAdo::acepta()
{
    if (m_fijando) {
        fija();
        return;
    }
    // A wrong password leaves the dialog open and ResDeCon untouched.
    if (VerificaClave(m_pasw->text(), QuePass)) {
        ponResultado(1);
        accept();
        return;
    }
    error(QStringLiteral(" Password Incorrecto"), QStringLiteral("Pídalo a quien proceda"));
}

// The chief user changes the key once the current one is typed.
void frmPasswordsAdo::cambia()
{
    if (!EsUsuarioJefe())
        return;
    if (VerificaClave(m_pasw->text(), QuePass)) {
        ponModoFija(true);
        return;
    }
    // The current key was wrong: acepta repeats the same check, fails in the same way and shows
    // the message.
    acepta();
}

// Each check that fails shows a message and leaves the dialog open for another try. Success is
// recorded before accept, as in acepta.
void frmPasswordsAdo::fija()
{
    const QString nueva = m_pasw->text();
    // Trimming serves only this test: a key with outer blanks is stored with them, and the
    // comparison below is case-sensitive, so "abc" and "Abc" do not match.
    if (nueva.trimmed().isEmpty()) {
        error(QStringLiteral("Indicar la Password"), QStringLiteral("Se teclea dos veces"));
        return;
    }
    if (nueva != m_confirma->text()) {
        error(QStringLiteral("Las dos Passwords no coinciden"), QStringLiteral("Se teclea dos veces"));
        return;
    }
    if (!PonClaveInstalacion(m_claveInstalacion, nueva)) {
        error(QStringLiteral("No se ha podido grabar la Password"), QStringLiteral("Solo la instala el usuario JEFE"));
        return;
    }
    ponResultado(1);
    accept();
}

void frmPasswordsAdo::error(const QString& texto, const QString& detalle)
{
    m_err1->setText(texto);
    m_err2->setText(detalle);
    // The first error shows the labels and moves to OK. A further one, with the labels still up,
    // returns to the password box, whose focus event hides them and selects the text to be
    // replaced.
    if (m_err1->isHidden()) {
        m_err1->show();
        m_err2->show();
        m_ok->setFocus();
    } else {
        m_pasw->setFocus();
    }
}

void frmPasswordsAdo::cancela()
{
    ponResultado(-1);
    reject();
}

void frmPasswordsAdo::done(int r)
{
    GrabaPosicionForm(this);
    QDialog::done(r);
}

bool PideClaveConDialogo(const QString& nombre, const QString& titulo)
{
    frmPasswordsAdo d(QApplication::activeWindow());
    d.ponClaveInstalacion(nombre);
    if (!titulo.isEmpty())
        d.setWindowTitle(titulo);
    // The dialog is its own recipient, so the result can be read after exec returns. A property
    // never set converts to 0 and a cancelled dialog gives -1; both yield false.
    d.FormLlamante = &d;
    d.exec();
    return d.property("ResDeCon").toInt() >= 1;
}

} // namespace velmor
