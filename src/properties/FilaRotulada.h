#pragma once
// A row of a window's grid layout: its label in column 0 and the widget after it.

#include <QGridLayout>
#include <QLabel>

namespace velmor
{

inline void FilaRotulada(QGridLayout* g, int fila, const QString& rotulo, QWidget* w, int ancho = 1)
{
    auto* l = new QLabel(rotulo, g->parentWidget());
    l->setBuddy(w);
    g->addWidget(l, fila, 0);
    g->addWidget(w, fila, 1, 1, ancho);
}

} // namespace velmor
