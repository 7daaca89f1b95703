#pragma once
// The check the accounting routines make before touching their base.

#include "core/Sesion.h"

#include <QString>

namespace velmor
{

// True when `base` is open; else the error box (error 91, from `origen`) and false.
bool BaseContaAbierta(const Base& base, const QString& origen);
// The same with the error left pending for the caller, no box shown.
bool BaseContaLista(const Base& base, const QString& origen);

} // namespace velmor
