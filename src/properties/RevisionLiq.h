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

// Under the semaphore, inside the caller's transaction: raises the property's
// revision by one when it still is `leida`. False otherwise: with the refusal in
// `rechazo` (nothing written) when another workstation raised it or the property is
// gone, with the error pending when the statement failed.
bool SubeRevisionLiq(const QString& cdFin, qint64 leida, QString& rechazo);

} // namespace velmor
