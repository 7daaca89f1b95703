#pragma once
// Texts that a shown window does not show whole, for the window-fit checks.

#include <QStringList>

class QWidget;

namespace velmor::prueba {

// Every label, button or grid cell whose text is wider than its widget or column (but
// the cells of the grids designed with fixed widths), every edit box squeezed below its
// smallest size and every framed data label squeezed shut: "class object «text»:
// needed > available".
QStringList TextosRecortados(QWidget* ventana);

} // namespace velmor::prueba
