#pragma once
// Twips and pixels of a window, and its place and size in twips.

#include "core/FunBuscaDisposicion.h"

class QWidget;

namespace velmor {

int Pixels(const QWidget* w, int twips);
int Twips(const QWidget* w, int pixels);
LugarTwips LugarDe(const QWidget* w);
void PonLugar(QWidget* w, const LugarTwips& lugar);
// The screen's size in twips.
int AnchoPantallaTwips(const QWidget* w);
int AltoPantallaTwips(const QWidget* w);
bool MinimizadaOMaximizada(const QWidget* w);

} // namespace velmor
