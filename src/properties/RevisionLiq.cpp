#include "properties/RevisionLiq.h"

#include "core/Estado.h"
#include "core/Sql.h"
#include "properties/SqlFincas.h"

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
    if (!ok || !fila)
        return std::nullopt;
    return fila->value(0).toLongLong();
}

bool SubeRevisionLiq(const QString& cdFin, qint64 leida, QString& rechazo)
{
    const Base& kum = Estado().DaoBaseKum;
    int cambiadas = 0;
    if (!Ejecuta(kum,
            QStringLiteral("UPDATE ") + kum.tabla(QStringLiteral("Finca"))
                + QStringLiteral(" SET RevLiq = RevLiq + 1 WHERE CdFin = ? AND RevLiq = ?"),
            { cdFin, leida }, &cambiadas))
        return false;
    if (cambiadas == 1)
        return true;
    rechazo = TextoRevisionLiqCambiada(cdFin);
    return false;
}

} // namespace velmor
