#pragma once
// Yearly sums of the sub-accounts: table SubCta + two-digit year, one row per
// account, section and destination (QueKey), with the opening balance SldIni and
// the debits DebFis01..12 and credits HabFis01..12 of the fiscal months.

#include "core/Sesion.h"

#include <QString>

namespace velmor
{

// Table of sums of a fiscal year ("SubCta" + two digits).
QString TablaSubCta(const QString& anno);

// Row key of an account, section and destination: each filled with blanks and cut
// to LongCdCt, LongCdSe and LongCdCt characters.
QString ClaveSubCta(const QString& cuenta, const QString& seccion, const QString& destino);

// Applies the saved movement RECNO of Movtos to the sums (sign +1) or takes it out
// (-1); with a flag other than "S" and the sign +1, a movement of an account that
// may receive none is moved to the prohibited-movements account first. A movement
// of the previous year also carries into SldIni of the current year (into the
// profit-and-loss account for management ledgers). All or nothing: on false
// nothing of it is written, and the caller must roll back the movement too.
[[nodiscard]] bool SumaMovtoEnSubCta(qint32 recno, int signo, const QString& indicador);
[[nodiscard]] bool SumaMovtoEnSubCta(const Base& base, qint32 recno, int signo, const QString& indicador);

} // namespace velmor
