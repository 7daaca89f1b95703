#pragma once
// Builders of the shared base's currencies and fixed exchange rates.

#include "core/Sesion.h"

namespace velmor {

// The euro, the peseta and the currencies the euro replaced.
bool CreaTablaDivisas(const Base& base);
// The fixed rates from "PTAS" and from "EURO" to each other seeded currency.
bool CreaTablaCambio(const Base& base);

} // namespace velmor
