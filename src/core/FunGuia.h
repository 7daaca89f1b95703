#pragma once
// Short wrappers of the settings store, and the entries of the workstation's profile
// (section "windows", key "device": the default printer).

#include <QString>

namespace velmor {

// Reads a setting; a missing one is created holding the default.
QString DimeCosaDeGranGuia(const QString& aplica, const QString& empresa, const QString& clave,
                           const QString& porDefecto);
// Stores a setting; answers false when it could not be stored.
bool PonCosaDeGranGuia(const QString& aplica, const QString& empresa, const QString& clave, const QString& valor);

// A profile entry; a missing one is written with the default. The default printer
// entry is the system's default printer, as "name,driver,port".
QString LeeWinIni(const QString& seccion, const QString& clave, const QString& porDefecto, bool anuncia);
bool GrabaWinIni(const QString& seccion, const QString& clave, const QString& valor);

} // namespace velmor
