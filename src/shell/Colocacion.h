#pragma once
// Twips and pixels, and the place and size of the windows kept in the workstation
// settings (one section per window, named after the window's object name).

#include "core/FunColoca.h"

class QWidget;

namespace velmor {

int Pixels(const QWidget* w, int twips);
int Twips(const QWidget* w, int pixels);
// The window's place and size in twips, and the screen's size.
LugarTwips LugarDe(const QWidget* w);
void PonLugar(QWidget* w, const LugarTwips& lugar);
int AnchoPantallaTwips(const QWidget* w);
int AltoPantallaTwips(const QWidget* w);
bool MinimizadaOMaximizada(const QWidget* w);

// Centres the window, or puts it where it was last left for this layout version.
void ColocaFormulario(QWidget* w, int version);
// Place and size as last left for this layout version; the design size centred at first.
void ColocaFormularioConTamano(QWidget* w, int version);
// Stores the place (or the place and size) of a visible window that is neither
// minimised nor maximised.
void GrabaPosicionForm(QWidget* w);
void GrabaPosicionYTamanoForm(QWidget* w);

} // namespace velmor
