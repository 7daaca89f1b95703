#pragma once
// Builders of the accounting base's tables of entries: concepts, Model 340 keys,
// document counters, entry templates, entry numbers, movements and the yearly sums.
// Each builds its table when missing and adds the default rows whose key is
// missing, in one transaction; false (after the error box) when nothing was built.

#include "core/Sesion.h"
#include "schema/FlsDalVex.h"

namespace velmor
{

bool CreaTablaConcep(const Base& base, const MedidasDalVex& m);
bool CreaTablaConstantesMod340(const Base& base, const MedidasDalVex& m);
bool CreaTablaContarDalVex(const Base& base, const MedidasDalVex& m);
// The deferred-VAT counter "ID" of one client, added when missing.
bool AltaContadorIvaDiferido(const Base& base, const MedidasDalVex& m);
bool CreaTablaAsien(const Base& base, const MedidasDalVex& m);
// An entry-template table of an older layout given the fields and index it lacks.
bool CompletaTablaAsien(const Base& base, const MedidasDalVex& m);
// The deferred-VAT template "ID" of one client: the lines that are missing.
bool AltaAsienIvaDiferido(const Base& base, const MedidasDalVex& m);
bool CreaTablaNumDeAsto(const Base& base);
// The journal movements: their layout, the table built from it, and its field names
// in layout order (what every posting writes from).
DefTablaDalVex DefTablaMovtos(const Base& base, const MedidasDalVex& m);
bool CreaTablaMovtos(const Base& base, const MedidasDalVex& m);
const QStringList& CamposMovtos();
// The sums of the fiscal year anno (two digits): table "SubCta" followed by anno.
bool CreaTablaSubCta(const Base& base, const MedidasDalVex& m, const QString& anno);

} // namespace velmor
