#pragma once
// A named panel frame placed on its window.

#include <QRect>

class QFrame;
class QWidget;

namespace velmor
{

QFrame* MarcoPanel(QWidget* padre, const char* nombre, const QRect& r);

} // namespace velmor
