#pragma once
// The one writer of journal entries: every posting works out its lines and hands
// them here, inside its own transaction. The entries' movements go into Movtos in a
// few statements, their accounts checked to exist, each entry checked balanced as
// stored, and all of them counted into the yearly sums.

#include "accounting/FunSumaMovto.h"
#include "core/Importe.h"
#include "core/Sesion.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace velmor
{

// One new movement: the value of each field of Movtos it sets, by field name; a
// field not set is left Null. CdCt, DoH and Pts are required; NdAs and Chafe come
// from the entry; OrdAsto, when not set, is the movement's place in its entry (from 1).
using MovtoNuevo = QHash<QString, QVariant>;

// One new entry.
struct AsientoNuevo {
    qint32 ndAs = 0;
    QDate chafe;
    QString nombre; // how a refusal names it after "Asiento ", e.g. "Nº 12 del 31/03/2024" (NombreAsiento)
    QList<MovtoNuevo> movtos;
    // The rounding line the caller added, by its place in `movtos` (-1: none), and how
    // many amounts were rounded to the base currency's decimals to make it.
    int lineaRedondeo = -1;
    qint64 redondeados = 0;
    // Filled once written: the Recno of each movement, in the order of `movtos`.
    QList<qint32> recnos;
};

enum class FinAsiento {
    Hecho,
    Rechazado, // `rechazo` says why and what to mend: an unknown account, out of balance, a rounding too large
    Avisado,   // the sums already told the user
    ErrorBd,   // the error is pending (also: called outside a transaction)
};

// Writes `asientos` on `dalvex` inside the caller's transaction, which it neither
// begins nor ends; refused, writing nothing, when no transaction is open. An entry
// without movements is skipped. On anything but Hecho the caller rolls back.
FinAsiento EscribeAsientos(const Base& dalvex, QList<AsientoNuevo>& asientos, const ConstantesSumaMovto& sumas,
    QString& rechazo);

// Whether a rounding line of `linea` can come from `redondeados` amounts each rounded
// to `decimales` (at most half a unit of the last decimal each).
bool RedondeoPosible(const Importe& linea, qint64 redondeados, int decimales);

} // namespace velmor
