#pragma once
// A window opened from its menu item with a script run on it, and Escape pressed on
// each control of a window as the user would.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace velmor::prueba {

// Triggers the menu item; once its modal window V is active the script runs on it, and
// the window is closed after it when the script left it open. False when none showed.
template <class V>
bool EnVentanaDelMenu(QAction* a, const std::function<void(V&)>& guion)
{
    bool vista = false;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            auto* v = qobject_cast<V*>(t);
            if (!v || !v->isVisible() || vista)
                continue;
            vista = true;
            reloj.stop();
            if (QTest::qWaitForWindowActive(v))
                guion(*v);
            if (v->isVisible())
                v->QDialog::done(QDialog::Rejected);
        }
    });
    reloj.start(5);
    a->trigger();
    return vista;
}

// The kind of control a user can put the focus on, or empty.
inline QString ClaseDeControl(const QWidget* c)
{
    for (const char* clase : { "QCheckBox", "QRadioButton", "QPushButton", "QComboBox", "QTableWidget",
             "QListWidget", "QTreeView", "QListView", "QLineEdit", "QPlainTextEdit", "QTextEdit" })
        if (c->inherits(clase))
            return QString::fromLatin1(clase);
    return {};
}

// Escape, twice, on every visible and enabled control of w that takes the focus (a
// field's first Escape sends the focus on to a button). The window must stay open and
// its state (estado) as it was: the answer names the first control after which it did
// not, empty when none. clases gets the kinds of control tried.
inline QString EscapeEnCadaControl(QDialog& w, const std::function<QString()>& estado, QStringList* clases = nullptr)
{
    const QString antes = estado();
    for (QWidget* c : w.findChildren<QWidget*>()) {
        const QString clase = ClaseDeControl(c);
        if (clase.isEmpty() || !c->isVisible() || !c->isEnabled() || c->focusPolicy() == Qt::NoFocus)
            continue;
        if (auto* l = qobject_cast<QLineEdit*>(c); l && l->isReadOnly())
            continue;
        c->setFocus();
        if (!c->hasFocus())
            continue;
        if (clases && !clases->contains(clase))
            *clases << clase;
        for (int i = 0; i < 2 && w.isVisible(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        if (!w.isVisible() || estado() != antes)
            return c->objectName().isEmpty() ? clase : c->objectName();
    }
    return {};
}

// The window V from its menu item, brought to its state by hasta; then Escape on every
// control, and again on the page pagina of its tabs "sstDatos" (opened by its tab) when
// given. Fails naming the control after which the window closed or left its state
// (modo begins with estado), and each kind of control of clases not tried.
template <class V>
void EscapeEnVentanaDelMenu(QAction* a, const QString& estado, const std::function<void(V&)>& hasta,
    const std::function<QString(const V&)>& modo, const QStringList& clases, int pagina = -1)
{
    QString fallo;
    QStringList probadas;
    bool siguioAbierta = false;
    QVERIFY(EnVentanaDelMenu<V>(a, [&](V& w) {
        hasta(w);
        if (!modo(w).startsWith(estado))
            return;
        fallo = EscapeEnCadaControl(w, [&] { return modo(w); }, &probadas);
        if (auto* tabs = w.template findChild<QTabWidget*>("sstDatos"); fallo.isEmpty() && pagina >= 0 && tabs) {
            QTabBar* b = tabs->tabBar();
            QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(pagina).center());
            QCOMPARE(tabs->currentIndex(), pagina);
            fallo = EscapeEnCadaControl(w, [&] { return modo(w); }, &probadas);
        }
        siguioAbierta = w.isVisible();
    }));
    QVERIFY2(fallo.isEmpty(), qPrintable("Escape on " + fallo + " closed the window or left its state"));
    QVERIFY(siguioAbierta);
    for (const QString& c : clases)
        QVERIFY2(probadas.contains(c), qPrintable(c + " not tried: " + probadas.join(' ')));
}

} // namespace velmor::prueba
