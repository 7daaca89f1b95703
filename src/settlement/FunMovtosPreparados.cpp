/*
 * Gathers the pre-settled lines of one property into two work tables of the scratch base and into
 * a list in memory. BuscaMovimientosPreparados first drops the tables of the earlier result, joins
 * Movtos with MvPreLiq into the first table, reads that back in Cola order, signs and unites the
 * amounts, and writes the outcome to the second table. Everything is built in a local result that
 * replaces the caller's at the very end, so a failed or empty gathering leaves the caller with an
 * emptied one.
 */
#include "settlement/FunMovtosPreparados.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunTablaTemporal.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "properties/SqlFincas.h"

#include <QHash>

namespace velmor
{

namespace
{

// The error is left pending, not shown; telling the user is up to the caller.
bool falla(const QString& descripcion)
{
    PonErr(E_FAIL_, QStringLiteral("BuscaMovimientosPreparados"), descripcion);
    return false;
}

QString nombreLibre(const Base& c)
{
    return DimeNombreTablaTemporal(TablasDeBase(c));
}

// Both statements run on the scratch base's connection but name tables of two other bases. The
// condition 1 = 0 copies the columns of the join without any row.
bool creaTablaUnida(const QString& cdFin, const Base& c, const QString& tabla)
{
    const Base& liq = Estado().DaoBaseLiqDeFin;
    const Base& dalvex = Estado().ConexionDalVex;
    const QString desde = QStringLiteral(" FROM ") + dalvex.tabla(QStringLiteral("Movtos")) + QStringLiteral(" M, ")
        + liq.tabla(QStringLiteral("MvPreLiq")) + QStringLiteral(" P");
    // The table first, empty; then its rows with the property bound.
    return Ejecuta(c,
               QStringLiteral("CREATE TABLE ") + c.tabla(tabla) + QStringLiteral(" AS SELECT M.*, P.*") + desde
                   + QStringLiteral(" WHERE 1 = 0"))
        && Ejecuta(c,
            QStringLiteral("INSERT INTO ") + c.tabla(tabla) + QStringLiteral(" SELECT M.*, P.*") + desde
                + QStringLiteral(" WHERE P.RcnoMvto = M.RECNO AND P.CdFin = ?"),
            { cdFin });
}

bool creaTablaLineas(const Base& c, const QString& tabla)
{
    const ConstantesDalVex& k = Constantes();
    return CreaTablaSiFalta(c, tabla,
        { { QStringLiteral("Cola"), QStringLiteral("smallint"), 0, {} },
            { QStringLiteral("CdCo"), QStringLiteral("text"), k.LongCdCo, {} },
            { QStringLiteral("TxCoKUM"), QStringLiteral("text"), k.LongTxCo, {} },
            { QStringLiteral("NdColumna"), QStringLiteral("smallint"), 0, {} },
            { QStringLiteral("Pts"), QStringLiteral("currency"), 0, {} },
            { QStringLiteral("CdPro"), QStringLiteral("text"), 3, {} } },
        { { QStringLiteral("COMODO02"), QStringLiteral("CdCo"), false } });
}

// The lines are confirmed together: the confirmation is reached once each insert has succeeded.
bool escribeLineas(const Base& c, const QString& tabla, const QList<LineaPreparada>& lineas)
{
    Transaccion t(c.sesion());
    if (!t.activa())
        return false;
    fincas::Preparada ins(c,
        QStringLiteral("INSERT INTO ") + c.tabla(tabla)
            + QStringLiteral(" (Cola, CdCo, TxCoKUM, NdColumna, Pts, CdPro) VALUES (?, ?, ?, ?, ?, ?)"));
    if (!ins.valida())
        return false;
    for (const LineaPreparada& l : lineas)
        if (!ins.ejecuta({ l.cola, l.cdCo, l.txCoKum, l.ndColumna, QVariant::fromValue(l.pts), l.cdPro }))
            return false;
    return t.confirma();
}

} // namespace

// A table that cannot be dropped is not an error for the caller: the pending error is cleared and
// its name forgotten with the rest of the result.
void BorraMovimientosPreparados(MovimientosPreparados& r)
{
    const Base& c = Estado().BaseComodos;
    for (const QString& t : { r.tablaUnida, r.tablaLineas })
        if (!t.isEmpty() && c.valida() && ExisteTabla(c, t) && !BorraTabla(c, t))
            LimpiaErr();
    r = MovimientosPreparados {};
}

FinPreparados BuscaMovimientosPreparados(const QString& cdFin, MovimientosPreparados& r)
{
    BorraMovimientosPreparados(r);
    const Base& c = Estado().BaseComodos;
    if (!c.valida()) {
        falla(QStringLiteral("La base de trabajo del puesto no está abierta"));
        return FinPreparados::Fallo;
    }
    MovimientosPreparados n;
    // The error is saved first because dropping the tables may clear or replace it, and it has to
    // be the one left pending.
    const auto fallo = [&] {
        const ErrorProducido e = Err();
        BorraMovimientosPreparados(n);
        PonErr(e.numero, e.origen, e.descripcion);
        return FinPreparados::Fallo;
    };
    n.tablaUnida = nombreLibre(c);
    // Nothing has been created yet, so there is no table to drop on this way out.
    if (n.tablaUnida.isEmpty()) {
        falla(QStringLiteral("No queda ningún nombre libre de tabla temporal"));
        return FinPreparados::Fallo;
    }
    if (!creaTablaUnida(cdFin, c, n.tablaUnida))
        return fallo();
    fincas::Filas filas;
    if (!fincas::LeeFilas(c,
            QStringLiteral("SELECT Cola, CdCo, DoH, Pts, TxCoKUM, NdColumna, UnirMvtos, CdPro FROM ")
                + c.tabla(n.tablaUnida) + QStringLiteral(" ORDER BY Cola"),
            {}, filas))
        return fallo();
    if (filas.filas.isEmpty()) {
        BorraMovimientosPreparados(n);
        return FinPreparados::SinMovimientos;
    }
    // The first line by Cola decides for the whole gathering; the flag of later lines is not
    // looked at.
    n.unir = filas.filas.first().value(6).toString() == QLatin1String("S");
    // Rows that other lines may join, by code.
    QHash<QString, qsizetype> unibles;
    for (const QVariantList& f : filas.filas) {
        LineaPreparada l;
        l.cola = f.value(0).toInt();
        l.cdCo = f.value(1).isNull() ? QString() : f.value(1).toString().trimmed();
        const Importe pts = ImporteDe(f.value(3));
        // Any mark other than "D" counts as a credit and turns the amount negative.
        l.pts = f.value(2).toString() == QLatin1String("D") ? pts : -pts;
        l.txCoKum = f.value(4).toString();
        l.ndColumna = f.value(5).toInt();
        l.cdPro = f.value(7).toString();
        const bool unible = n.unir && !l.cdCo.isEmpty() && l.cdCo != QLatin1String("HO") && l.ndColumna != 0;
        // For example, a line with code "AG", Cola 1, column 1 and debit 100, followed by another
        // "AG" with Cola 4, column 2 and credit 30, leaves one row with Cola 1, column 1 and
        // amount 70. The row keeps the text and owner of its first line.
        if (unible) {
            const auto it = unibles.constFind(l.cdCo.toUpper());
            if (it != unibles.constEnd()) {
                n.lineas[*it].pts += l.pts;
                continue;
            }
            // The size of the list is the index the line takes in the append below, so this has to
            // come before it.
            unibles.insert(l.cdCo.toUpper(), n.lineas.size());
        }
        n.lineas.append(l);
    }
    // The name is asked for after the first table exists, so the list of tables it is chosen from
    // already includes that one.
    n.tablaLineas = nombreLibre(c);
    if (n.tablaLineas.isEmpty()) {
        falla(QStringLiteral("No queda ningún nombre libre de tabla temporal"));
        return fallo();
    }
    if (!creaTablaLineas(c, n.tablaLineas) || !escribeLineas(c, n.tablaLineas, n.lineas))
        return fallo();
    r = n;
    return FinPreparados::Hecho;
}

} // namespace velmor
