#pragma once
// Builders of the shared base's countries, provinces and the tax office's codes of
// countries and territories.

#include "core/Sesion.h"

namespace velmor {

// Creates Paises when missing, with Spain.
bool CreaTablaPaises(const Base& base);
// Creates Provincias when missing, with province "46" of Spain.
bool CreaTablaProvincias(const Base& base);
// Creates TBLPAISESHP and fills it when the table is missing; an existing table is
// left as it is.
bool CreaTablaTBLPaisesHP(const Base& base);
// Adds the tax office's country codes that TBLPAISESHP lacks.
bool GrabaTblPaisesHP(const Base& base);

} // namespace velmor
