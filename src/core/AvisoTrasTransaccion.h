#pragma once
// Boxes said while a transaction of the session may be open: kept until the outermost
// one has ended (committed or rolled back) and shown then, in the order said, so that
// no box keeps the bases locked while it waits for the user. Shown at once when no
// transaction is open. Only boxes that ask nothing (OK only) wait.

#include "core/Mensajes.h"

#include <optional>

namespace velmor
{

class Sesion;

void AvisaFueraDeTransaccion(Sesion* sesion, const Caja& caja);
// MuestraMensaje, MuestraCaja and MuestraErrorProducido (the pending error as it is
// now), kept in the same way.
void MensajeFueraDeTransaccion(
    Sesion* sesion, const QString& texto, int estilo = 0, const QString& titulo = QString());
void CajaFueraDeTransaccion(Sesion* sesion, const QString& texto, int estilo, const QString& titulo);
void ErrorFueraDeTransaccion(Sesion* sesion);

// The box MuestraMensaje shows.
Caja CajaDeMensaje(const QString& texto, int estilo = 0, const QString& titulo = QString());
// The box MuestraErrorProducido shows for the pending error; none for a run the user
// cancelled.
std::optional<Caja> CajaDeErrorProducido();

// Called by the transactions once one has ended: shows the boxes kept, when none is
// open any more.
void MuestraAvisosTrasTransaccion(Sesion* sesion);

} // namespace velmor
