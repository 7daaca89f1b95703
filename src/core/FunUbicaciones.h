#pragma once
// Where the bases live: the data root, the drive letter of each base (asked once per
// workstation), the database server's name, and the folder creator.
// Paths keep their Windows form ("D:\Velmor.Win\DalVex\"); RutaLocal gives the real folder.

#include "core/Sesion.h"

#include <QString>
#include <optional>

namespace velmor {

// Always ":\Velmor.Win\"; it follows a drive letter.
QString DimePathRaizDatos();

// Drive letter of a base, asked the first time and kept in the workstation settings.
// A refused or invalid answer ends the program.
QString PideDiscoDeBase(const QString& claveBase, const QString& discoPropuesto, bool discoDeRed);

// Drive letter of the shared base.
QString DimeDiscoVelmor();

// The shared base has no database password.
QString DimePaswVelmor();

// Name of the database server, asked the first time; a refusal ends the program.
QString PideServidorSql();
// The server's name, port, user and database name: each asked when its workstation
// setting is missing ("SERVIDORSQL", "PUERTOSQL", "USUARIOSQL", "BASESQL"), or all of
// them again with their values proposed when `corrige`, and kept. Cancel stops the
// program at the first start; when correcting it answers nothing.
std::optional<ParametrosServidor> PideParametrosServidor(bool corrige);

// Creates the folder and every missing level above it; true when it exists at the end.
bool CREADIR(const QString& ruta);

// The real folder of a Windows-style path: the drive letter maps to a folder through
// the settings ("Discos", "Unidades", letter), the home folder when unmapped.
QString RutaLocal(const QString& rutaWindows);

// True when a component of the path is "..", which would leave the data tree.
bool SubeDeCarpeta(const QString& ruta);

} // namespace velmor
