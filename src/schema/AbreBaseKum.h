#pragma once
// Opening of the working company's property base with its tables checked, upgraded
// or created, then of the settlement base of the working fiscal year.

#include "schema/FlsKum.h"

#include <QString>

namespace velmor {

// Drive of the property and settlement bases, asked once per workstation.
QString DimeDiscoKum();

// Opens the property base of KeyEmpActiva on DiscoKum (exclusive when told), brings
// every table to the program's layout, then opens the settlement base of
// EjerDeTrabajo. The widths are those of the company's accounting settings.
bool AbreBaseKum(bool exclusivo, const LongitudesKum& longitudes = {});

// Closes the property base and the company's settlement bases.
void CierraBaseKum();

// The table openers, in their order of use: each checks its table's version
// (upgrading an older table after the backup question), creates the table when it is
// missing and answers whether it can be read.
bool OpConcpto(const LongitudesKum& longitudes = {});
bool OpFinca(const LongitudesKum& longitudes = {});
bool OpEnviosMail(const LongitudesKum& longitudes = {});
bool OpPropi();
bool OpTxDeCol();
bool OpParteProp();

} // namespace velmor
