#pragma once
// Opening and creating the bases on the session connection, and opening the session.
// Embedded engine: a base is the file of its Windows location with extension ".db",
// attached under its schema. Server engine: a schema in the installation's database.

#include "core/Sesion.h"

#include <QString>

namespace velmor {

struct UbicacionBase {
    QString carpeta; // Windows-style folder of the file, ending in "\"
    QString fichero; // Windows-style path of the file
    QString catalogo; // server catalogue; empty for bases never kept on the server
    QString esquema; // schema of the base on the session
    QString motor; // the engine after the forcing of scratch and local bases
};

// Location of a base by drive, folder, base code, engine and file name.
UbicacionBase DimeUbicacionBase(const QString& disco, const QString& carpeta, const QString& codigoBase,
    const QString& motor, const QString& fichero = QString());

// Opens the base into the connection (a handle on Estado().sesion); asks before
// creating a missing file when told to. The session's engine decides where the base
// lives; the engine given only chooses the location.
bool AbreBaseAdo(Base& conexion, const QString& disco, const QString& carpeta, const QString& codigoBase,
    const QString& motor, const QString& password, bool exclusivo, const QString& fichero,
    bool preguntaCrear);

// AbreBaseAdo without boxes, creating a missing base: false with the error pending.
bool AbreBaseCallada(Base& conexion, const QString& disco, const QString& carpeta, const QString& codigoBase,
    const QString& motor, bool exclusivo);

// Creates an empty base: the file at the Windows path in nombre (embedded engine) or
// the schema of the catalogue in nombre (server engine). The sizes have no meaning on
// these engines.
bool CreaBaseDeDatos(const QString& motor, const QString& carpeta, const QString& nombre,
    const QString& tamanoMaximo = QString(), const QString& crecimiento = QString(),
    const QString& tamanoInicial = QString());

// CreaBaseDeDatos without boxes: its folder made when missing; false with the error
// pending.
bool CreaBaseCallada(const QString& motor, const QString& carpeta, const QString& nombre);
// Whether the base's file (embedded engine) or schema (server engine) is there.
bool ExisteBaseDeDatos(const UbicacionBase& u);

// Attaches the file of a base that is there (embedded engine), checked whole the first
// time before anything is written into it: an empty or damaged file is left as it is,
// unattached, with the error pending.
bool AdjuntaBaseLegible(Sesion& s, const QString& esquema, const QString& fichero);

// Keeps the base's file for this workstation alone until the session closes.
bool PonModoExclusivo(const Base& base);

// The main file of the workstation's SQLite session, in its folder of the shared
// data root: a commit across bases keeps its journal beside it, so it must outlive
// a crash and be found by every workstation.
QString FicheroPrincipalSesion();
// Its Windows-style path, as messages name it.
QString RutaPrincipalSesion();

// Opens the session connection: the server engine when MotorDeBase is "SQL",
// otherwise the embedded engine. False after the error box.
bool AbreSesion();

} // namespace velmor
