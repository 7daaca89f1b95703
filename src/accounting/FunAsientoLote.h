#pragma once
// The entry of a settlement or a balance settlement: its lines, written by the one
// writer of entries; the movements it cancels change state in one update.

#include "accounting/FunEscribeAsiento.h"
#include "accounting/FunSumaMovto.h"
#include "core/Importe.h"
#include "core/Sesion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace velmor
{

// A line of a new entry: the fields that differ from line to line.
struct LineaAsiento {
    QString cdCt;
    QString cSiCan;
    QVariant efCan;
    QVariant vto;
    QString tipVto;
    QString cdSe;
    QString txCo;
    Importe pts;
    QString doh;
    qint32 ndCancel = 0;
};

// What every line of the entry shares; the date is Chafe and EfDo.
struct CabeceraAsiento {
    QString cdDo;
    qint32 ndAs = 0;
    QDate fecha;
    QString cdAs;
    // The rounding line among the lines (-1: none) and the amounts rounded to make it.
    int lineaRedondeo = -1;
    qint64 redondeados = 0;
};

// The movement of line `l`, the `orden`-th of the entry.
MovtoNuevo MovtoDeLinea(const LineaAsiento& l, const CabeceraAsiento& cab, int orden);

// Writes the lines in their order (OrdAsto 1, 2, ...) through EscribeAsientos, the
// entry named `nombre` in a refusal; answers as EscribeAsientos does.
bool GrabaAsiento(const Base& dalvex, const CabeceraAsiento& cab, const QList<LineaAsiento>& lineas,
    const ConstantesSumaMovto& sumas, const QString& nombre, QString& rechazo, bool& avisado);

// The state a movement must be in to be cancelled.
enum class EstadoACancelar { Pendiente, NoCancelado };

// Cancels the movements `recnos` (CSiCan 'C', EfCan and NdCancel `ndCancel`, a number
// no other cancellation has), each only in the state expected. Answers 0 when every
// one changed, else the first that did not; nothing after a database failure (pending).
std::optional<qint32> CancelaMovtos(
    const Base& dalvex, const QList<qint32>& recnos, const QDate& efCan, qint32 ndCancel, EstadoACancelar estado);

} // namespace velmor
