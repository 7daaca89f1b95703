/*
 * Installs one application-wide event filter that makes Enter click a focused push button which Qt
 * would leave alone.
 */
#include "shell/EnterEnBotones.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace velmor {

namespace {

// A button Qt does not click on Enter (no dialog default) is clicked here.
class EnterEnBoton : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        // Enter on the keypad carries KeypadModifier, so that one is ignored; other modifiers let
        // the key through.
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || (k->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* b = qobject_cast<QPushButton*>(o);
        // Default and autoDefault buttons are left to Qt's own Enter handling.
        if (!b || b->autoDefault() || b->isDefault() || !b->isEnabled())
            return false;
        b->click();
        return true;
    }
};

} // namespace

void EnterPulsaBotones()
{
    static EnterEnBoton* filtro = nullptr;
    if (filtro || !qApp)
        return;
    filtro = new EnterEnBoton;
    filtro->setParent(qApp);
    qApp->installEventFilter(filtro);
}

} // namespace velmor
