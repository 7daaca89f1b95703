#pragma once
// The entries of a receipts posting: their numbers drawn together, and the entries
// written as one set by the writer of entries.

#include "accounting/FunContadores.h"
#include "accounting/FunEscribeAsiento.h"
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
