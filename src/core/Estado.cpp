/*
 * Keeps one session state, reset in place so references stay valid.
 */
#include "core/Estado.h"

namespace velmor {

namespace {
EstadoSesion g_estado;
}

EstadoSesion& Estado() { return g_estado; }

void ReiniciaEstado() { g_estado = EstadoSesion(); }

} // namespace velmor
