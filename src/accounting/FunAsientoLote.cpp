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
    return { { QStringLiteral("CdCt"), l.cdCt }, { QStringLiteral("CSiCan"), l.cSiCan },
        { QStringLiteral("CdDo"), cab.cdDo }, { QStringLiteral("EfDo"), cab.fecha }, { QStringLiteral("EfCan"), l.efCan },
        { QStringLiteral("Vto"), l.vto }, { QStringLiteral("TipVto"), l.tipVto }, { QStringLiteral("CdSe"), l.cdSe },
        { QStringLiteral("Dstn"), kVacio }, { QStringLiteral("CdCo"), kVacio }, { QStringLiteral("CdAs"), cab.cdAs },
        { QStringLiteral("TxCo"), l.txCo }, { QStringLiteral("Pts"), QVariant::fromValue(l.pts) },
        { QStringLiteral("DoH"), l.doh }, { QStringLiteral("TipoMvto"), QStringLiteral("M") },
        { QStringLiteral("OrdAsto"), orden }, { QStringLiteral("QueImpto"), kVacio },
        { QStringLiteral("SuRefer"), kVacio }, { QStringLiteral("CdPais"), kVacio }, { QStringLiteral("Nif"), kVacio },
        { QStringLiteral("CdTer"), kVacio }, { QStringLiteral("TxTer"), kVacio },
        { QStringLiteral("IdentInmov"), kVacio }, { QStringLiteral("TipoDoc"), kVacio },
        { QStringLiteral("EstaHecho"), kVacio }, { QStringLiteral("NewDoc"), kVacio },
        { QStringLiteral("Base"), QVariant::fromValue(Importe()) }, { QStringLiteral("Tpc1"), 0.0 },
        { QStringLiteral("Tpc2"), 0.0 }, { QStringLiteral("NdCancel"), l.ndCancel } };
}

FinAsiento GrabaAsiento(const Base& dalvex, const CabeceraAsiento& cab, const QList<LineaAsiento>& lineas,
    const ConstantesSumaMovto& sumas, const QString& nombre, QString& mensaje)
{
    AsientoNuevo a { cab.ndAs, cab.fecha, nombre, {}, cab.lineaRedondeo, cab.redondeados, {} };
    a.movtos.reserve(lineas.size());
    int orden = 0;
    for (const LineaAsiento& l : lineas)
        a.movtos << MovtoDeLinea(l, cab, ++orden);
    QList<AsientoNuevo> asientos { a };
    return EscribeAsientos(dalvex, asientos, sumas, mensaje);
}

std::optional<qint32> CancelaMovtos(
    const Base& dalvex, const QList<qint32>& recnos, const QDate& efCan, qint32 ndCancel, EstadoACancelar estado)
{
    QVariantList lista;
    QSet<qint32> distintos;
    for (const qint32 r : recnos)
        if (!distintos.contains(r)) {
            distintos.insert(r);
            lista << r;
        }
    const QString movtos = dalvex.tabla(QStringLiteral("Movtos"));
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
    for (const QVariant& r : lista)
        if (!hechos.contains(r.toInt()))
            return r.toInt();
    PonErr(E_FAIL_, QStringLiteral("CancelaMovtos"), QStringLiteral("Cancelaciones sin cuadrar"));
    return std::nullopt;
}

} // namespace velmor
