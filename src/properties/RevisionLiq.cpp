/*
 * Guards a property's settlement against two workstations writing over each other. A revision is
 * read beforehand, and a save exchanges it for a fresh one only if the row still holds the value
 * read. Fresh values come from one counter row, singly for a save or as a block for long work.
 * SubeRevisionLiq relies on the caller's transaction, while ReservaRevisionesLiq opens and
 * confirms its own.
 */
#include "properties/RevisionLiq.h"

#include "core/Estado.h"
#include "core/Sql.h"
#include "core/Mensajes.h"
#include "core/Transaccion.h"
#include "properties/SqlFincas.h"
#include "schema/FlsKum.h"

namespace velmor
{

QString TextoRevisionLiqCambiada(const QString& cdFin)
{
    return QStringLiteral("Otro puesto ha grabado o contabilizado la Finca ") + cdFin
        + QStringLiteral(" desde que se abrió esta ventana. No se graba nada: vuelva a abrir la ventana");
}

std::optional<qint64> LeeRevisionLiq(const QString& cdFin, bool& ok)
{
    const Base& kum = Estado().DaoBaseKum;
    std::optional<QVariantList> fila;
    ok = fincas::PrimeraFila(kum,
        QStringLiteral("SELECT RevLiq FROM ") + kum.tabla(QStringLiteral("Finca")) + QStringLiteral(" WHERE CdFin = ?"),
        { cdFin }, fila);
    // A missing property leaves ok true, which tells it from a failed read. A null revision reads
    // as 0.
    if (!ok || !fila)
        return std::nullopt;
    return fila->value(0).toLongLong();
}

namespace
{

// Moves the counter on by n above `sobre`: the last value drawn.
std::optional<qint64> tomaRevisiones(qint64 sobre, qint64 n)
{
    const Base& kum = Estado().DaoBaseKum;
    // With the counter at 40 and n 1, a `sobre` of 55 gives 56 and one of 12 gives 41. Choosing
    // the larger value and adding to it in one statement leaves no gap in which two workstations
    // could draw the same number.
    auto q = Consulta(kum,
        QStringLiteral("UPDATE ") + kum.tabla(TablaContadorRevLiq())
            + QStringLiteral(" SET UltRevLiq = ? + CASE WHEN UltRevLiq >= ? THEN UltRevLiq ELSE ? END"
                             " WHERE Codigo = ? RETURNING UltRevLiq"),
        { n, sobre, sobre, CodigoContadorRevLiq() });
    if (!q)
        return std::nullopt;
    if (!q->next()) {
        PonErr(E_FAIL_, QStringLiteral("NuevaRevisionLiq"),
            QStringLiteral("Falta el contador de revisiones de la base de Fincas"));
        return std::nullopt;
    }
    const qint64 valor = q->value(0).toLongLong();
    // RETURNING leaves a result open, so it is ended before the caller writes on or confirms.
    q->finish();
    return valor;
}

} // namespace

std::optional<qint64> NuevaRevisionLiq(qint64 sobre)
{
    return tomaRevisiones(sobre, 1);
}

std::optional<qint64> ReservaRevisionesLiq(qint64 n)
{
    Transaccion t(Estado().DaoBaseKum.sesion());
    if (!t.activa())
        return std::nullopt;
    const auto ultima = tomaRevisiones(0, n);
    if (!ultima || !t.confirma())
        return std::nullopt;
    // The counter answers the end of the block: from 40 with n 10 it gives 50, so the block is 41
    // to 50 and 41 is returned.
    return *ultima - n + 1;
}

bool SubeRevisionLiq(const QString& cdFin, qint64 leida, QString& rechazo)
{
    const Base& kum = Estado().DaoBaseKum;
    const auto nueva = NuevaRevisionLiq(leida);
    if (!nueva)
        return false;
    int cambiadas = 0;
    // Check and write are one statement, so nobody can raise the revision between them; no row
    // changed means that it moved on or the property is gone.
    if (!Ejecuta(kum,
            QStringLiteral("UPDATE ") + kum.tabla(QStringLiteral("Finca"))
                + QStringLiteral(" SET RevLiq = ? WHERE CdFin = ? AND RevLiq = ?"),
            { *nueva, cdFin, leida }, &cambiadas))
        return false;
    if (cambiadas == 1)
        return true;
    rechazo = TextoRevisionLiqCambiada(cdFin);
    return false;
}

} // namespace velmor
