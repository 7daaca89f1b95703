/*
 * Turns typed criteria into SQL conditions with bound values and runs the searches, so that the
 * receipts modules share one treatment of dates, nulls and empty results.
 */
#include "receipts/SqlRecibos.h"

#include "core/FunFechas.h"
#include "core/Mensajes.h"


namespace velmor::recibos
{

const QString MascaraFechaVacia = QStringLiteral("__/__/____");

QString Tabla(const Base& b, const char* t)
{
    return b.tabla(QString::fromLatin1(t));
}

QString Texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

void LimitaFechas(
    QString& sql, QVariantList& v, const QString& campo, const QString& desde, const QString& hasta)
{
    // Each value is appended together with its placeholder, so the order of `v` has to match that
    // of the statement.
    if (const auto f = LeeFecha(desde)) {
        sql += QStringLiteral(" AND ") + campo + QStringLiteral(" >= ?");
        v << *f;
    }
    if (const auto f = LeeFecha(hasta)) {
        sql += QStringLiteral(" AND ") + campo + QStringLiteral(" < ?");
        // With 31/01/2024 typed the bound is below 01/02/2024, which keeps a movement of the 31st
        // at 18:30.
        v << f->addDays(1);
    }
}

bool LeeElegidos(
    const Base& b, const QString& sql, const QVariantList& v, const QString& cosa, fincas::Filas& movtos)
{
    if (!fincas::LeeFilas(b, sql + QStringLiteral(" ORDER BY CdCt, RECNO"), v, movtos)) {
        MuestraErrorProducido();
        return false;
    }
    // An empty result is reported as false too, so callers go on only with rows.
    if (!movtos.filas.isEmpty())
        return true;
    const QString t = QStringLiteral("No existen ") + cosa + QStringLiteral("s con esos criterios");
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("No se ha seleccionado Ningún ") + cosa + u'.'
            + SaltosDeLinea(3) + t + SaltosDeLinea(6),
        vbCritical, t);
    return false;
}

} // namespace velmor::recibos
