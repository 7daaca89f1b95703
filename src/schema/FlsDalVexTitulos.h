#pragma once
// Ledger titles of the accounting base: the entry rules per kind of title (Operati),
// the titles table and its load from the built-in chart file Titulos.Txt.

#include "core/Sesion.h"
#include "schema/FlsDalVex.h"

#include <QVariantList>
#include <functional>

namespace velmor
{

// Default ask-for flags of a title's kind: PideNif, PideDtsBco, PideAnexBco and
// PideAmorti as "S" or "N"; "XXXX" for a kind not provided. Exact comparisons.
QString DimePidesPorDefecto(const QString& actPas, const QString& terBan);
// Default entry rules of a kind: OperCdSe, OperDstn, OperCdCo, OperTxCo, OperCdDo,
// OperVto, a null value for a rule not set.
QVariantList ReglasOperatiPorDefecto(
    const QString& actPas, const QString& terBan, int comoCdSe, int comoDstn);
// Adds the Operati row of a kind with its default rules when it is missing; false with
// the pending error filled, shown by the caller.
bool AltaOperatiPorDefecto(
    const Base& base, const QString& actPas, const QString& terBan, int comoCdSe, int comoDstn);
bool CreaTablaOperati(const Base& base, const MedidasDalVex& m);

// Builds Titulo and gives a new table its chart: in the old-chart build the titles
// of m.ficheroTitulos, loaded with the table in one transaction; otherwise, with
// cargaPlan, the 2008 chart conversion (the table is dropped when it does not
// generate the titles).
bool CreaTablaTitulo(const Base& base, const MedidasDalVex& m, bool cargaPlan);
// Adds the titles of a Titulos.Txt whose code is missing: false after its message when
// the file is missing or unreadable, or holds a kind of title with no entry rules or
// no default flags (the load stops there, the titles before it stored).
bool CargaTitulosDeTxt(const Base& base, const MedidasDalVex& m, const QString& fichero);

// What the layers above lend the titles builder: the writer of the built-in chart
// file (called when the file is missing) and the 2008 chart conversion window
// (answers true when it generated the titles). Each answers the previous one.
using FnGrabaTitulosTxt = std::function<void(const QString& fichero)>;
using FnGeneraTitulosPlan08 = std::function<bool()>;
FnGrabaTitulosTxt PonGrabaTitulosTxt(FnGrabaTitulosTxt f);
FnGeneraTitulosPlan08 PonGeneraTitulosPlan08(FnGeneraTitulosPlan08 f);
// Whether the last building of Titulo failed because the user left the conversion
// window without saving (the base itself is sound).
bool ConversionPlan08Dejada();

} // namespace velmor
