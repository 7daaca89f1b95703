#pragma once
// The entries of a receipts posting written as a set: their movements added in a
// few statements, each entry checked balanced, and all of them counted into the
// yearly sums at once.

#include "accounting/FunContadores.h"
#include "accounting/FunSumaMovto.h"
#include "core/Sesion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace velmor
{

// One new movement: its values in the order of the posting's fields, its line
// number in the entry, and what the sums take from it (the Recno is filled once
// written).
struct MovtoAsiento {
    qint32 ordAsto = 0;
    QVariantList valores;
    LineaSumaMovto suma;
};

// One entry: its number, how a refusal names it, its movements in writing order.
struct AsientoRecibos {
    qint32 ndAs = 0;
    QString nombre;
    QList<MovtoAsiento> movtos;
};

// Writes the entries, all dated `chafe`, into Movtos of `dalvex`
// (`campos` name the values of each movement), checks each entry that has movements
// balanced and counts them all into the sums. False with the refusal in `rechazo`
// (an entry out of balance), with `avisado` set when the user has already been told,
// or with the pending error; the caller then rolls back.
bool EscribeAsientos(const Base& dalvex, const QString& origen, const QDate& chafe,
    const QStringList& campos, QList<AsientoRecibos>& asientos, const ConstantesSumaMovto& sumas,
    QString& rechazo, bool& avisado);

// The numbers of one entry: entry number, document number and, when asked for,
// cancellation number.
struct NumerosAsiento {
    NumeroContador as;
    NumeroContador doc;
    NumeroContador nc;
};

// The counter that gave no number, and what it answered.
struct FalloNumeracion {
    QString contador;
    NumeroContador numero;
};

// The numbers of `cuantos` entries dated `fecha`, drawn together (one draw per
// counter): entry i takes the i-th of each counter, as if they had been drawn entry
// after entry. Nothing, with `fallo` filled, when a counter gives none.
std::optional<QList<NumerosAsiento>> NumerosDeAsientos(const Base& dalvex, const QString& cdCnt, const QDate& fecha,
    int cuantos, bool conCancelacion, FalloNumeracion& fallo);

} // namespace velmor
