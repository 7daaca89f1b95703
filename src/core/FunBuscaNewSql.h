#pragma once
// The select of the data look-up grid: the request of YfkSql (fixed filter, start
// value of the key) narrowed by the beginning of a value of any column, ordered by
// that column; and the text of its cells.

#include "core/ConsultaBusca.h"
#include "core/FunBusca.h"

namespace velmor {

// The first date of a DATE key whose start value is not a date.
inline const QDate kPrimeraFechaNewSql(1945, 1, 1);

// The select for the request; with a column, only the rows whose value in it begins
// with the text, ordered by it. False (with the pending error filled) when the
// request names something that is not a plain name.
bool MontaSelectNewSql(const TipoYfkSql& y, const QString& columna, const QString& texto, ConsultaBusca& c);

// Text of a value in the look-up grid; amounts through `importe` when given.
QString TextoLineaNewSql(const ColumnaBusca& c, const QVariant& v, const FormatoImporteBusca& importe = {});

} // namespace velmor
