#pragma once
// Place and size of the windows, in twips, kept in the workstation settings under
// the application code, one section per window.

#include <QString>

namespace velmor {

struct LugarTwips {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    bool operator==(const LugarTwips&) const = default;
};

// Height a window needs beyond its content (title bar and borders), setting
// "AltoBandaAzulPantalla" of application "Velmor", section "Cualquiera" (450 when
// missing, and then stored).
int DimeAltoBandaAzul();

// Centred place of a size on a screen; a side larger than the screen starts at 0.
LugarTwips Centrado(int ancho, int alto, int anchoPantalla, int altoPantalla);

// The place of a window of the given size: centred, or as stored for this layout
// version (a new version stores the centred place first).
LugarTwips ColocaFormularioTwips(const QString& seccion, int version, int ancho, int alto, int anchoPantalla,
                                 int altoPantalla);
// Place and size: the design size centred, or as stored for this layout version (a
// new version replaces what was stored by the design).
LugarTwips ColocaFormularioConTamanoTwips(const QString& seccion, int version, int ancho, int alto,
                                          int anchoPantalla, int altoPantalla);
// Stores TOP and LEFT; or WIDTH, HEIGHT, TOP and LEFT.
void GrabaPosicionTwips(const QString& seccion, const LugarTwips& lugar);
void GrabaPosicionYTamanoTwips(const QString& seccion, const LugarTwips& lugar);

} // namespace velmor
