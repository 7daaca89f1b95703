#pragma once
// Short wrappers of the settings store.

#include <QString>

namespace velmor {

// Reads a setting; a missing one is created holding the default.
QString DimeCosaDeGranGuia(const QString& aplica, const QString& empresa, const QString& clave,
                           const QString& porDefecto);
// Stores a setting; answers false when it could not be stored.
bool PonCosaDeGranGuia(const QString& aplica, const QString& empresa, const QString& clave, const QString& valor);

} // namespace velmor
