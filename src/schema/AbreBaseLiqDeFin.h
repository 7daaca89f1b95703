#pragma once
// Opening of the settlement base of one fiscal year of the working company, with its
// tables checked and created; several years may be open on the session at once.

#include "schema/FlsLiqDeFin.h"

#include <QString>

namespace velmor {

// Opens (creating it when missing) the settlement base of the two-digit year yy and
// makes it the one in use (DaoBaseLiqDeFin). A base of the year already open is taken
// as it is. A file in the former layout is only reported.
bool AbreBaseLiqDeFin(const QString& yy, bool exclusivo, const LongitudesKum& longitudes = {});

// The settlement base of a year open on the session; an invalid handle otherwise.
Base BaseLiqDeFin(const QString& yy);

// Closes the settlement base in use and clears its handle.
void CierraBaseLiqDeFin();

// The table steps, in their order of use, on the base in use.
bool OpCabPuerta(const LongitudesKum& longitudes = {});
bool OpDtsGrals(const LongitudesKum& longitudes = {});
bool OpLinLiquid(const LongitudesKum& longitudes = {});
bool OpMvPreLiq(const LongitudesKum& longitudes = {});
bool OpPreRbos();
bool OpHistoParteProp();
bool OpHistoTxDeCol();

} // namespace velmor
