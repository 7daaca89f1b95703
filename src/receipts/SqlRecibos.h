#pragma once
// Statement pieces shared by the receipts modules.

#include "core/Sesion.h"
#include "properties/SqlFincas.h"

#include <QString>
#include <QVariant>
#include <QVariantList>


namespace velmor::recibos
{

// A table of the base by the program's own name.
QString Tabla(const Base& b, const char* t);

// A value as text, empty for Null.
QString Texto(const QVariant& v);

// The date field left as its empty mask in the criteria.
extern const QString MascaraFechaVacia;

// Adds to `sql` (which already holds a condition) the bounds of `campo` between two
// typed dates; one that is not a date leaves its side open. Dates may carry a time:
// a last day runs to the next one.
void LimitaFechas(
    QString& sql, QVariantList& v, const QString& campo, const QString& desde, const QString& hasta);

// The movements a search chooses (`sql` with its conditions), in account and Recno
// order. False after the error box, or after the box that says none was chosen;
// `cosa` names them: "Movimiento", "Recibo".
bool LeeElegidos(
    const Base& b, const QString& sql, const QVariantList& v, const QString& cosa, fincas::Filas& movtos);

} // namespace velmor::recibos
