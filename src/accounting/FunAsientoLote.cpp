/*
 * Turns the lines of one settlement entry into complete movement rows and hands them to
 * EscribeAsientos as a single entry. Separately, it marks existing movements as cancelled with one
 * UPDATE and reads them back only when the number of rows changed differs from the number asked
 * for. Neither path opens or ends a transaction here.
 */
#include "accounting/FunAsientoLote.h"

#include "accounting/FunCuadreAsiento.h"
#include "core/ErroresBd.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace velmor
{

namespace
{

const QString kVacio = QStringLiteral("");

} // namespace

MovtoNuevo MovtoDeLinea(const LineaAsiento& l, const CabeceraAsiento& cab, int orden)
{
    // Built once and paired with the values below by position alone, so a field added, dropped or
    // moved in one list needs the same change in the other. What the line and the header do not
    // carry goes in as blank or zero.
    static const CamposMovto campos { QStringLiteral("CdCt"), QStringLiteral("CSiCan"), QStringLiteral("CdDo"),
        QStringLiteral("EfDo"), QStringLiteral("EfCan"), QStringLiteral("Vto"), QStringLiteral("TipVto"),
        QStringLiteral("CdSe"), QStringLiteral("Dstn"), QStringLiteral("CdCo"), QStringLiteral("CdAs"),
        QStringLiteral("TxCo"), QStringLiteral("Pts"), QStringLiteral("DoH"), QStringLiteral("TipoMvto"),
        QStringLiteral("OrdAsto"), QStringLiteral("QueImpto"), QStringLiteral("SuRefer"), QStringLiteral("CdPais"),
        QStringLiteral("Nif"), QStringLiteral("CdTer"), QStringLiteral("TxTer"), QStringLiteral("IdentInmov"),
        QStringLiteral("TipoDoc"), QStringLiteral("EstaHecho"), QStringLiteral("NewDoc"), QStringLiteral("Base"),
        QStringLiteral("Tpc1"), QStringLiteral("Tpc2"), QStringLiteral("NdCancel") };
    static const QVariant vacio(kVacio);
    static const QVariant cero = QVariant::fromValue(Importe());
    return MovtoNuevo(campos,
        { l.cdCt, l.cSiCan, cab.cdDo, cab.fecha, l.efCan, l.vto, l.tipVto, l.cdSe, vacio, vacio, cab.cdAs, l.txCo,
            QVariant::fromValue(l.pts), l.doh, QStringLiteral("M"), orden, vacio, vacio, vacio, vacio, vacio, vacio,
            vacio, vacio, vacio, vacio, cero, 0.0, 0.0, l.ndCancel });
}

bool GrabaAsiento(const Base& dalvex, const CabeceraAsiento& cab, const QList<LineaAsiento>& lineas,
    const ConstantesSumaMovto& sumas, const QString& nombre, QString& rechazo, bool& avisado)
{
    AsientoNuevo a { cab.ndAs, cab.fecha, nombre, {}, cab.lineaRedondeo, cab.redondeados, {} };
    a.movtos.reserve(lineas.size());
    int orden = 0;
    // Exactly one movement per line, in the same order, so the position in cab.lineaRedondeo still
    // fits a.movtos.
    for (const LineaAsiento& l : lineas)
        a.movtos << MovtoDeLinea(l, cab, ++orden);
    QList<AsientoNuevo> asientos { a };
    return EscribeAsientos(dalvex, asientos, sumas, rechazo, avisado);
}

std::optional<qint32> CancelaMovtos(
    const Base& dalvex, const QList<qint32>& recnos, const QDate& efCan, qint32 ndCancel, EstadoACancelar estado)
{
    // Repeated numbers are dropped because a row changes once however often it is named: 5, 7, 5
    // must count as two for the comparison with `cambiadas`.
    QVariantList lista;
    QSet<qint32> distintos;
    for (const qint32 r : recnos)
        if (!distintos.contains(r)) {
            distintos.insert(r);
            lista << r;
        }
    const QString movtos = dalvex.tabla(QStringLiteral("Movtos"));
    // The NULL test is needed because in SQL a NULL is not "<> 'C'"; the parentheses keep the OR
    // from escaping the RECNO condition added after it.
    const QString esperado = estado == EstadoACancelar::Pendiente ? QStringLiteral("CSiCan = 'P'")
                                                                  : QStringLiteral("(CSiCan IS NULL OR CSiCan <> 'C')");
    int cambiadas = 0;
    if (!EjecutaEnLista(dalvex,
            QStringLiteral("UPDATE ") + movtos + QStringLiteral(" SET CSiCan = 'C', EfCan = ?, NdCancel = ? WHERE ")
                + esperado + QStringLiteral(" AND RECNO IN ("),
            {}, { efCan, ndCancel }, lista, {}, &cambiadas))
        return std::nullopt;
    if (cambiadas == lista.size())
        return 0;
    // Which one was not in the state expected: those changed carry the new number.
    QSet<qint32> hechos;
    if (!EjecutaEnLista(dalvex,
            QStringLiteral("SELECT RECNO FROM ") + movtos + QStringLiteral(" WHERE NdCancel = ? AND RECNO IN ("), {},
            { ndCancel }, lista, [&hechos](const QSqlQuery& q) { hechos.insert(q.value(0).toInt()); }))
        return std::nullopt;
    // Goes in the caller's order: with 5 and 7 asked for and only 5 changed, the answer is 7.
    // Nothing here undoes the change to 5.
    for (const QVariant& r : lista)
        if (!hechos.contains(r.toInt()))
            return r.toInt();
    // All the rows carry the number although the count differed, so no movement can be named and
    // the call ends as a failure.
    PonErr(E_FAIL_, QStringLiteral("CancelaMovtos"), QStringLiteral("Cancelaciones sin cuadrar"));
    return std::nullopt;
}

} // namespace velmor
