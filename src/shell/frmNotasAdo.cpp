/*
 * Edits or displays a long text in one window that fills itself when first shown and saves itself
 * when it ends. The caller sets the public fields before showing, since the first showEvent reads
 * them to find the settings section, the mode and the source box. In editing mode the text travels
 * from QueTxt to m_notas there, and back again in done; QueTxt must therefore outlive the window's
 * closing.
 */
#include "shell/frmNotasAdo.h"

#include "core/Estado.h"
#include "platform/Registro.h"
#include "shell/Colocacion.h"
#include "shell/FunVentanas.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace velmor {

frmNotasAdo::frmNotasAdo(QWidget* padre)
    : QDialog(padre)
{
    setObjectName(QStringLiteral("frmNotasAdo"));
    setWindowTitle(QStringLiteral("Trabajos a realizar:"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    m_notas = new QPlainTextEdit(this);
    m_notas->setObjectName(QStringLiteral("txtNotas"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.6);
    m_notas->setFont(f);
    m_notas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_notas->installEventFilter(this);
    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->addWidget(m_notas);
    resize(Pixels(this, 7335), Pixels(this, 4245));
}

void frmNotasAdo::showEvent(QShowEvent* e)
{
    if (!m_cargado) {
        m_cargado = true;
        setObjectName(seccion()); // the settings section of this caller
        // Size and place this caller left; the design ones the first time.
        const QString aplica = Estado().CodigoAplicacion();
        // Settings hold twips. A missing or non-numeric value leaves ok false, and the current
        // pixel value stays.
        auto lee = [&](const char* clave, int actual) {
            bool ok = false;
            const int v = GetSetting(aplica, seccion(), QLatin1String(clave)).trimmed().toInt(&ok);
            return ok ? Pixels(this, v) : actual;
        };
        const int w = lee("WIDTH", width());
        const int h = lee("HEIGHT", height());
        const int y = lee("TOP", this->y());
        const int x = lee("LEFT", this->x());
        // Never smaller than two thirds of the screen.
        if (const QScreen* s = screen())
            setMinimumSize(int(s->geometry().width() / 1.5), int(s->geometry().height() / 1.5));
        // Comes after the minimum, which raises a smaller stored size: on a 1920 x 1080 screen
        // nothing below 1280 x 720 is applied.
        resize(w, h);
        move(x, y);
        // A read-only window keeps the text already put in m_notas; only editing mode loads it
        // from QueTxt.
        m_notas->setReadOnly(TextoNotasFijo);
        if (!TextoNotasFijo && QueTxt)
            m_notas->setPlainText(QueTxt->text());
    }
    QDialog::showEvent(e);
    m_notas->setFocus();
}

bool frmNotasAdo::eventFilter(QObject* o, QEvent* e)
{
    // Read-only, every key is dropped.
    if (o == m_notas && TextoNotasFijo && (e->type() == QEvent::KeyPress || e->type() == QEvent::InputMethod))
        return true;
    return QDialog::eventFilter(o, e);
}

void frmNotasAdo::keyPressEvent(QKeyEvent* e)
{
    // Escape does not close the window: its close box does.
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

void frmNotasAdo::done(int r)
{
    // The text and the place are saved once, before QDialog::done ends the dialog, so a repeated
    // call cannot overwrite the caller's box again.
    if (!m_descargado) {
        m_descargado = true;
        if (!TextoNotasFijo && QueTxt)
            QueTxt->setText(m_notas->toPlainText());
        GrabaPosicionYTamanoForm(this);
    }
    QDialog::done(r);
}

} // namespace velmor
