#pragma once
// Keeping a window where it can be reached on the screen.

#include <QRect>

class QWidget;

namespace velmor
{

// Where a window's frame goes so that it lies inside the available area: moved in as
// far as needed, never past the area's top-left corner when it is larger.
QRect DentroDePantalla(const QRect& marco, const QRect& disponible);

// Keeps a window's place, also off the screen. A window larger than its screen's
// available area is shrunk to it, or, when its content needs more room, shows that
// content in a scroll area (tab order kept); one at its default place is then kept
// inside the area. The window opens at least at its content's size, and its height
// follows its content when that grows or shrinks while shown, in a scroll area too;
// its size within the area's, unless it was stored.
void MantenDentroDePantalla(QWidget* ventana);
// For a window that sizes itself and scrolls its own sheet: it is still kept inside
// the screen, but its content is never moved into a scroll area.
void SinDesplazamiento(QWidget* ventana);
// For a window given the size stored at its last close: it opens at that size, not
// at its content's, also when it is larger than the screen.
void TamanoGuardado(QWidget* ventana);
// Whether the window was placed at its default place, worked out from the screen's
// size, rather than at a stored one.
void LugarPorDefecto(QWidget* ventana, bool porDefecto);

} // namespace velmor
