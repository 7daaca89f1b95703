/*
 * Converts between twips, 1440 to the inch, and pixels at a widget's horizontal logical DPI, and
 * reads or sets a window's place through that conversion.
 */
#include "shell/Colocacion.h"

#include <QScreen>
#include <QWidget>

namespace velmor {

namespace {

constexpr double kTwipsPorPulgada = 1440.0;

QSize pantalla(const QWidget* w)
{
    const QScreen* s = w->screen();
    // A widget with no screen is measured against 1024 x 768.
    return s ? s->geometry().size() : QSize(1024, 768);
}

} // namespace

// Rounding can lose twips on the way back: at 96 dpi, 20 twips give 1 pixel, which Twips turns
// into 15.
int Pixels(const QWidget* w, int twips) { return qRound(twips * w->logicalDpiX() / kTwipsPorPulgada); }

int Twips(const QWidget* w, int pixels) { return qRound(pixels * kTwipsPorPulgada / w->logicalDpiX()); }

LugarTwips LugarDe(const QWidget* w)
{
    // The inner area, as PonLugar places it: the window frame never shifts it.
    const QRect g = w->geometry();
    return {Twips(w, g.y()), Twips(w, g.x()), Twips(w, g.width()), Twips(w, g.height())};
}

void PonLugar(QWidget* w, const LugarTwips& l)
{
    w->setGeometry(Pixels(w, l.left), Pixels(w, l.top), Pixels(w, l.width), Pixels(w, l.height));
}

int AnchoPantallaTwips(const QWidget* w) { return Twips(w, pantalla(w).width()); }

int AltoPantallaTwips(const QWidget* w) { return Twips(w, pantalla(w).height()); }

bool MinimizadaOMaximizada(const QWidget* w) { return w->isMinimized() || w->isMaximized(); }

} // namespace velmor
