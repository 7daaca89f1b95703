#pragma once
// Tables of a settlement base (one per company and fiscal year): general data of each
// settlement, owners' results, lines, copies of the columns and parts used, the
// movements of a pre-settlement and the receipts chosen for a remittance.

#include "schema/FlsKum.h"

namespace velmor {

DefTabla DefineTablaCabPuerta(const LongitudesKum& l = {});
DefTabla DefineTablaDtsGrals(const LongitudesKum& l = {});
DefTabla DefineTablaHistoParteProp();
DefTabla DefineTablaHistoTxDeCol();
DefTabla DefineTablaLinLiquid(const LongitudesKum& l = {});
DefTabla DefineTablaMvPreLiq(const LongitudesKum& l = {});
DefTabla DefineTablaPreRbos();

// Each creates its table in the settlement base when no table has its name.
bool CreaTablaCabPuerta(const Base& base, const LongitudesKum& l = {});
bool CreaTablaDtsGrals(const Base& base, const LongitudesKum& l = {});
bool CreaTablaHistoParteProp(const Base& base);
bool CreaTablaHistoTxDeCol(const Base& base);
bool CreaTablaLinLiquid(const Base& base, const LongitudesKum& l = {});
bool CreaTablaMvPreLiq(const Base& base, const LongitudesKum& l = {});
bool CreaTablaPreRbos(const Base& base);

// The owners' mail addresses that the settlement calculation copies into CabPuerta.
QList<CampoDef> CamposMailCabPuerta();

} // namespace velmor
