#pragma once
// Ledger-title codes: the chart an installation works with, widening of compact
// codes to the company's title levels and the rewrite of old codes into the 2008
// chart through table Transforma of the accounting base.

#include "core/FunPuesto.h" // EsPlanViejo

#include <QString>
#include <QVariant>

namespace velmor
{

// Widens a compact code (one character per level, then a tail) to the cumulative
// level lengths LongTit1..LongTit4. Null or blank gives "".
QString AmpliaCdTitulo(const QVariant& codigo, int longTit1, int longTit2, int longTit3, int longTit4);

// Rewrites an old ledger-title or account code into the 2008 chart with the row of
// Transforma of its first four characters (on Estado().ConexionDalVex). A code with
// no row, or a table that cannot be read, comes back unchanged. A result longer than
// longCdCt is refused after its messages: the answer is then "" and *rechazado true.
QString TransformaCdPlan08(const QVariant& codigo, int longTit4, int longCdCt, bool* rechazado = nullptr);

// Character that marks rank `cola` (0..35) of an old title under one new title:
// "0", "A".."Z", "1".."9"; a null QChar outside the range.
QChar CaracterCola(int cola);

} // namespace velmor
