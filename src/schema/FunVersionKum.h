#pragma once
// Steps of the upgrade cycle of the tables of the property and settlement bases:
// their registry rows belong to the application and the working company.

#include <QString>
#include <functional>
#include <optional>

namespace velmor {

// Version held by the registry row of the table (name in capitals); without a row,
// the missing-row box and nothing.
std::optional<QString> VersionRegistradaKum(const QString& tabla);

// The backup question before an upgrade; No ends the program, writing nothing.
void PreguntaCopiaKum(const QString& tabla, const QString& version);

// The notice of a table now at a version.
void AvisoVersionCambiadaKum(const QString& tabla, const QString& version);

// One upgrade step: the table changes and the new version commit together or not at
// all. False after the error box.
bool PasoVersionKum(const QString& tabla, const QString& hasta, const std::function<bool()>& cambios = {});

// The version the program expects for the table.
QString VersionProgramaKum(const QString& tabla);

// An older table whose layout needs no change: the backup question, then recorded at
// the program's version, with the notice. False after the error box.
bool ActualizaSinCambiosKum(const QString& tabla);

} // namespace velmor
