#pragma once
// The pointer entering a widget. The window may stand partly off the small offscreen
// screen, so the entry is sent to the widget rather than moved to by the pointer.

#include <QApplication>
#include <QEnterEvent>
#include <QWidget>

namespace velmor::prueba {

inline void PasaRaton(QWidget* w)
{
    const QPointF dentro(w->width() / 2.0, w->height() / 2.0);
    QEnterEvent entra(dentro, dentro, w->mapToGlobal(dentro));
    QApplication::sendEvent(w, &entra);
}

} // namespace velmor::prueba
