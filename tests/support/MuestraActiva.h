#pragma once
// A window shown and made active before a test drives it.

#include <QTest>
#include <QWidget>

namespace velmor::prueba {

// The window shown and made active; false when it never becomes so.
inline bool MuestraActiva(QWidget& w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// The same in a test that goes on: one that never becomes active fails the test.
inline void Activa(QWidget& w)
{
    QVERIFY(MuestraActiva(w));
}

} // namespace velmor::prueba
