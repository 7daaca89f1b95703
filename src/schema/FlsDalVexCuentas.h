#pragma once
// Builders of the accounting base's tables of accounts and their companions:
// accounts, related ledgers, sections, due-date kinds, key captions, title
// transformation, per-title keys, transport prices and document print models.
// Each builds its table when missing and adds the default rows whose key is
// missing, in one transaction; false (after the error box) when nothing was built.

#include "core/Sesion.h"
#include "schema/FlsDalVex.h"

namespace velmor
{

bool CreaTablaCuenta(const Base& base, const MedidasDalVex& m);
// The deferred-VAT account of one client, added when missing.
bool AltaCuentaIvaDiferido(const Base& base, const MedidasDalVex& m);
bool CreaTablaRldMayor(const Base& base, const MedidasDalVex& m);
// The relation of ledger 4380 to 4300 of one client, added when that pair is missing.
bool AltaRldMayor4380(const Base& base);
// The office's section, where fee invoices are posted.
inline constexpr char SeccionDespachoDefecto[] = "000";
bool CreaTablaSecion(const Base& base, const MedidasDalVex& m);
bool CreaTablaTipVto(const Base& base);
bool CreaTablaTextoClaves(const Base& base);
bool CreaTablaTransforma(const Base& base, const MedidasDalVex& m);
bool CreaTablaTxPorTi(const Base& base, const MedidasDalVex& m);
bool CreaTablaTxPorClv(const Base& base, const MedidasDalVex& m);
bool CreaTablaPreciosTransporte(const Base& base, const MedidasDalVex& m);
bool CreaTablaModImpreDalVex(const Base& base);

} // namespace velmor
