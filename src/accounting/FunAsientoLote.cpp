#include "accounting/FunAsientoLote.h"

#include "accounting/FunCuadreAsiento.h"
#include "core/ErroresBd.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace velmor
{

namespace
{

const QString kVacio = QStringLiteral("");
const QString kOrigen = QStringLiteral("GrabaAsiento");

const QStringList kCamposMovto { QStringLiteral("CdCt"), QStringLiteral("CSiCan"), QStringLiteral("CdDo"),
    QStringLiteral("NdAs"), QStringLiteral("Chafe"), QStringLiteral("EfDo"), QStringLiteral("EfCan"),
    QStringLiteral("Vto"), QStringLiteral("TipVto"), QStringLiteral("CdSe"), QStringLiteral("Dstn"),
    QStringLiteral("CdCo"), QStringLiteral("CdAs"), QStringLiteral("TxCo"), QStringLiteral("Pts"),
    QStringLiteral("DoH"), QStringLiteral("TipoMvto"), QStringLiteral("OrdAsto"), QStringLiteral("QueImpto"),
    QStringLiteral("SuRefer"), QStringLiteral("CdPais"), QStringLiteral("Nif"), QStringLiteral("CdTer"),
    QStringLiteral("TxTer"), QStringLiteral("IdentInmov"), QStringLiteral("TipoDoc"), QStringLiteral("EstaHecho"),
    QStringLiteral("NewDoc"), QStringLiteral("Base"), QStringLiteral("Tpc1"), QStringLiteral("Tpc2"),
    QStringLiteral("NdCancel") };

} // namespace


FinAsiento GrabaAsiento(const Base& dalvex, const CabeceraAsiento& cab, const QList<LineaAsiento>& lineas,
    const ConstantesSumaMovto& sumas, const QString& nombre, QString& mensaje)
{
    QList<QVariantList> filas;
    filas.reserve(lineas.size());
    int orden = 0;
    for (const LineaAsiento& l : lineas)
        filas.append({ l.cdCt, l.cSiCan, cab.cdDo, cab.ndAs, cab.fecha, cab.fecha, l.efCan, l.vto, l.tipVto, l.cdSe,
            kVacio, kVacio, cab.cdAs, l.txCo, QVariant::fromValue(l.pts), l.doh, QStringLiteral("M"), ++orden, kVacio,
            kVacio, kVacio, kVacio, kVacio, kVacio, kVacio, kVacio, kVacio, kVacio, QVariant::fromValue(Importe()), 0.0,
            0.0, l.ndCancel });
    // Each new line's Recno from the insert itself; its side and amount read back as
    // stored, for the balance check.
    QList<QVariantList> devueltas;
    if (!InsertaFilasDevolviendo(dalvex, QStringLiteral("Movtos"), kCamposMovto, filas,
            { QStringLiteral("OrdAsto"), QStringLiteral("RECNO") }, devueltas))
        return FinAsiento::ErrorBd;
    std::sort(devueltas.begin(), devueltas.end(),
        [](const QVariantList& a, const QVariantList& b) { return a.at(0).toInt() < b.at(0).toInt(); });
    QList<LineaSumaMovto> nuevas;
    QVariantList recnos;
    for (const QVariantList& d : devueltas) {
        const qsizetype i = nuevas.size();
        if (i >= lineas.size() || d.at(0).toInt() != i + 1 || d.at(1).toInt() == 0) {
            PonErr(E_FAIL_, kOrigen, QStringLiteral("Movimiento sin Recno"));
            return FinAsiento::ErrorBd;
        }
        const LineaAsiento& l = lineas.at(i);
        nuevas.append({ d.at(1).toInt(), l.cdCt, l.cdSe, kVacio, l.pts, l.doh });
        recnos << d.at(1);
    }
    QList<LadoImporte> leidas;
    if (!EjecutaEnLista(dalvex,
            QStringLiteral("SELECT DoH, Pts FROM ") + dalvex.tabla(QStringLiteral("Movtos")) + QStringLiteral(" WHERE RECNO IN ("),
            {}, {}, recnos, [&leidas](const QSqlQuery& q) { leidas.append({ q.value(0).toString(), ImporteDe(q.value(1)) }); }))
        return FinAsiento::ErrorBd;
    if (nuevas.size() != lineas.size()) {
        PonErr(E_FAIL_, kOrigen, QStringLiteral("Movimiento sin Recno"));
        return FinAsiento::ErrorBd;
    }
    if (CuadreDeLineas(leidas, lineas.size(), nombre, mensaje) != Cuadre::Cuadrado)
        return FinAsiento::Descuadrado;
    // Every line has the entry's date: the sums in one go.
    return SumaMovtosDeFecha(cab.fecha, nuevas, sumas) ? FinAsiento::Hecho : FinAsiento::Avisado;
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
