#pragma once
// The settings store of the whole system: table GranGuia of the shared base, one
// text value per application, company and key.

#include "core/Sesion.h"

#include <QString>
#include <optional>

namespace velmor
{

// Creates GranGuia when it is missing (no seed rows).
bool CreaTablaGranGuia(const Base& base);

// Reads ("G") or writes ("P") one setting on ConexionVelmor. With "G" a missing
// setting is created with the given default, except in a run (Tanda) outside its
// transaction, where the default is answered and nothing written. An empty application is the program's
// application code and an empty company the working company. ok (when given) is
// false when the value could not be read or stored; the answer is still the one
// the caller relies on (the default or the written value).
QString CosaDeGranGuiaAdo(const QString& modo, const QString& clave, const QString& valor,
    const QString& aplica = QString(), const QString& empresa = QString(), bool* ok = nullptr);

// The value of one setting as stored, read without creating it: nothing when its row is
// missing or could not be read (ok false then, the error pending).
std::optional<QString> CosaGuardadaDeGranGuia(
    const QString& aplica, const QString& empresa, const QString& clave, bool* ok = nullptr);

} // namespace velmor
