#pragma once
// Builders of the shared base's towns and town zones, and the built-in towns of
// province 46 of Spain.

#include "core/Sesion.h"

#include <QStringList>

namespace velmor {

bool CreaTablaMunicipios(const Base& base);
bool CreaTablaTblZonas(const Base& base);

// The built-in towns of province 46: each entry a five-digit postal code followed
// at once by the town's name.
QStringList MunicipiosProvincia46();
// Writes the entries as towns of province "46" of "ES" when that province has no
// town; an entry already present is shown and skipped. Always true.
bool GeneraMunicipiosProvincia46(const Base& base, const QStringList& entradas = MunicipiosProvincia46());

} // namespace velmor
