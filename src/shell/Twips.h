#pragma once
// Twips (1/1440 inch) of a window's design, in pixels of its screen.

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace velmor
{

inline int TwipsAPixeles(const QWidget* w, double twips, bool vertical = false)
{
    const QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const double ppp = s ? (vertical ? s->logicalDotsPerInchY() : s->logicalDotsPerInchX()) : 96.0;
    return int(std::lround(twips * ppp / 1440.0));
}

// A rectangle given as left, top, width and height in twips.
inline QRect RectTwips(const QWidget* w, double izq, double arriba, double ancho, double alto)
{
    return { TwipsAPixeles(w, izq), TwipsAPixeles(w, arriba, true), TwipsAPixeles(w, ancho),
        TwipsAPixeles(w, alto, true) };
}

} // namespace velmor
