#pragma once
// A row of a window's grid layout: its label in column 0 and the widget after it.

#include <QGridLayout>
#include <QLabel>

namespace velmor
{

inline void FilaRotulada(QGridLayout* g, int fila, const QString& rotulo, QWidget* w, int ancho = 1)
{
    g->addWidget(new QLabel(rotulo, g->parentWidget()), fila, 0);
    g->addWidget(w, fila, 1, 1, ancho);
}

} // namespace velmor
