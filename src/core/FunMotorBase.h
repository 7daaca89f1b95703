#pragma once
// The installation's database engine, the engine of each base and the drive of the
// workstation's scratch base.

#include "core/Sesion.h"

#include <QString>
#include <functional>

namespace velmor {

// One read ("G") or write ("P") of the settings store: mode, key, value (the default
// when reading), application, company; answers the value read or written.
using CosaDeGuia = std::function<QString(const QString& modo, const QString& clave, const QString& valor,
                                         const QString& aplica, const QString& empresa)>;

// The installation's engine ("A97", "A2000" or "SQL"), asked once per workstation.
// Cancel ends the program.
QString PideMotorBases();

// Engine of a base. The listed bases keep a row of their own in the settings store
// (created, or written with mode "P", through the store access given); every base
// answers the installation's engine, since one connection holds them all.
QString DimeMotorBase(const QString& base, const QString& modo, const CosaDeGuia& guia);
QString DimeMotorBase(const QString& base, const QString& modo);

// Key of the per-base engine row of a base name.
QString ClaveMotorBase(const QString& base);

// Engine behind an engine code: both Jet codes are the embedded engine, "SQL" the server.
Motor MotorDelCodigo(const QString& codigo);

// Drive letter of the workstation's scratch base, asked once per workstation.
QString DimeDiscoComodos();

} // namespace velmor
