#pragma once
// Layout checks and changes of the openings, on the catalogue the openings keep (see
// CatalogoApertura in core/FunTablas.h).

#include "core/FunTablas.h"
#include "core/Sesion.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace velmor {

// The table exists, or crea() has just made it.
bool HayTablaOCrea(const Base& base, const QString& tabla, const std::function<bool()>& crea);
// Layout changes in one transaction. A transaction that does not begin or does not
// commit shows the pending error; a change that fails has shown its own.
bool CambiaEnTransaccion(const Base& base, const std::function<bool()>& cambios);

// The search's text columns of a table: the columns whose "begins with" filter has an
// index on the server (empty for any other table).
QStringList CamposBuscaMinusculas(const QString& tabla);
// On PostgreSQL, the indexes of the small-letter form of those columns
// (text_pattern_ops, so that a prefix LIKE can use them), each made when missing;
// nothing on SQLite. False with the error pending.
bool IndicesBuscaMinusculas(const Base& base, const QString& tabla);

} // namespace velmor
