#include "shell/frmPasswordsAdo.h"

#include "core/FunClaves.h"
#include "core/FunNifCif.h"
#include "shell/Colocacion.h"
#include "shell/FunVentanas.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    auto* lbl = new QLabel(QStringLiteral("Password de Autorización"), this);
    lbl->setFrameShape(QFrame::Box);
    m_pasw = new QLineEdit(this);
    m_pasw->setEchoMode(QLineEdit::Password);
    m_pasw->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    m_pasw->setToolTip(QStringLiteral("Password de Autorización para cancelar Cuentas de Terceros con Descuadre"));
    m_pasw->installEventFilter(this);
    m_err1 = aviso(this);
    m_err2 = aviso(this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setToolTip(QStringLiteral("Fin: SELECCIONA LINEA RESALTADA"));
    m_cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancel->setToolTip(QStringLiteral("Anula la Introducción del Password"));
    for (QPushButton* b : {m_ok, m_cancel})
        b->setAutoDefault(false);
    auto* g = new QGridLayout(this);
    g->addWidget(lbl, 0, 0);
    g->addWidget(m_pasw, 0, 1);
    g->addWidget(m_err1, 1, 0, 1, 2);
    g->addWidget(m_err2, 2, 0, 1, 2);
    g->addWidget(m_ok, 3, 0);
    g->addWidget(m_cancel, 3, 1);
    connect(m_ok, &QPushButton::clicked, this, &frmPasswordsAdo::acepta);
    connect(m_cancel, &QPushButton::clicked, this, &frmPasswordsAdo::cancela);
    resize(Pixels(this, 3465), Pixels(this, 2385));
    ColocaFormulario(this, 0);
    m_pasw->setText(QString(10, QLatin1Char(' ')));
}

void frmPasswordsAdo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_activado) {
        m_activado = true;
        m_pasw->setFocus();
    }
}

bool frmPasswordsAdo::eventFilter(QObject* o, QEvent* e)
{
    if (o != m_pasw)
        return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        m_textoAlEntrar = m_pasw->text();
        m_err1->hide();
        m_err2->hide();
        QTimer::singleShot(0, m_pasw, &QLineEdit::selectAll);
        m_pasw->selectAll();
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: acepta(); return true;
        case Qt::Key_Escape:
            if (m_pasw->text() != m_textoAlEntrar)
                m_pasw->setText(m_textoAlEntrar);
            else
                m_cancel->setFocus();
            return true;
        case Qt::Key_Backspace: return false;
        default: break;
        }
        const QString t = k->text();
        if (t.size() == 1 && t.at(0).unicode() >= 32) {
            int tecla = t.at(0).unicode();
            return FiltraTeclaTexto(tecla) == 0;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmPasswordsAdo::ponResultado(int r)
{
    if (FormLlamante)
        FormLlamante->setProperty("ResDeCon", r);
}

void frmPasswordsAdo::acepta()
{
    if (VerificaClave(m_pasw->text(), QuePass)) {
        ponResultado(1);
        accept();
        return;
    }
    if (++m_fallos >= kIntentos) {
        ponResultado(-1);
        reject();
        return;
    }
    m_err1->setText(QStringLiteral(" Password Incorrecto"));
    m_err2->setText(QStringLiteral("Pídalo a quien proceda"));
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

} // namespace velmor
