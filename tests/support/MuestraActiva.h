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

} // namespace velmor::prueba
