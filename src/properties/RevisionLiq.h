#pragma once
// The revision of a property's settlement cycle (Finca.RevLiq): every write of the
// cycle raises it in its own transaction; each window of the cycle records it at
// Continue, and its save or posting goes on only while it still stands.

#include <QString>
#include <optional>

namespace velmor
{

// The refusal of a save or posting whose property moved on since its window was opened.
QString TextoRevisionLiqCambiada(const QString& cdFin);

// The property's revision, a plain read; nothing when it is gone or the read failed
// (error pending, ok false).
std::optional<qint64> LeeRevisionLiq(const QString& cdFin, bool& ok);

// Inside the caller's transaction (under the semaphore): draws a revision value
// from the company's counter, above `sobre` (the property's own) and above any value
// ever drawn, so that no property code is given one twice, not after a deletion nor
// a duplication. Every write of a revision takes its value from here. Nothing with
// the error pending when the statement failed or the counter is missing.
std::optional<qint64> NuevaRevisionLiq(qint64 sobre = 0);

// Outside any transaction, in a short one of its own: n values drawn at once for work
// whose long transaction must not hold the counter (the import of properties), the
// first of them answered. Nothing with the error pending on a failure.
std::optional<qint64> ReservaRevisionesLiq(qint64 n);

// Under the semaphore, inside the caller's transaction: gives the property a new
// revision (NuevaRevisionLiq) when it still is `leida`. False otherwise: with the refusal in
// `rechazo` (nothing written) when another workstation raised it or the property is
// gone, with the error pending when the statement failed.
bool SubeRevisionLiq(const QString& cdFin, qint64 leida, QString& rechazo);

} // namespace velmor
