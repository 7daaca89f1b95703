/*
 * Changes the layout of a base at opening and reports table and index changes to the catalogue, so
 * that later existence checks do not rest on the old layout. HayTablaOCrea runs a builder only for
 * an absent table, CambiaEnTransaccion groups changes, and IndicesBuscaMinusculas goes through the
 * columns CamposBuscaMinusculas names, dropping a superseded index before making the current one.
 */
#include "schema/CatalogoApertura.h"

#include "core/ConsultaBusca.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

namespace velmor {

namespace {

QString nombre(const QString& n) { return n.trimmed().toLower(); }

} // namespace

bool HayTablaOCrea(const Base& base, const QString& tabla, const std::function<bool()>& crea)
{
    if (ExisteTabla(base, tabla))
        return true;
    const bool hecha = crea();
    // Told even when crea() fails, since it may have changed part of the layout before failing.
    CatalogoCambiado(base);
    return hecha;
}

bool CambiaEnTransaccion(const Base& base, const std::function<bool()>& cambios)
{
    {
        Transaccion t(base.sesion());
        if (t.activa()) {
            if (!cambios())
                return false;
            if (t.confirma())
                return true;
        }
    }
    // Reached only when the transaction did not begin or did not commit. By now t has ended with
    // its block, so the box does not wait inside it.
    MuestraErrorProducido();
    return false;
}

QStringList CamposBuscaMinusculas(const QString& tabla)
{
    const QString t = nombre(tabla);
    if (t == QLatin1String("cuenta"))
        return { QStringLiteral("TxCt") };
    if (t == QLatin1String("titulo"))
        return { QStringLiteral("TxTi") };
    if (t == QLatin1String("propi"))
        return { QStringLiteral("TxPropi") };
    return {};
}

bool IndicesBuscaMinusculas(const Base& base, const QString& tabla)
{
    if (base.motor() != Motor::PostgreSQL)
        return true;
    for (const QString& campo : CamposBuscaMinusculas(tabla)) {
        if (!ExisteCampo(base, tabla, campo))
            continue;
        // An older base indexed the form without accents, which no search reads.
        const QString viejo = nombre(NombreIndiceMotor(tabla, QStringLiteral("Busca") + campo));
        if (ExisteIndice(base, viejo)) {
            if (!Ejecuta(base, QStringLiteral("DROP INDEX IF EXISTS ") + base.esquema() + u'.' + viejo))
                return false;
            CatalogoCambiado(base);
        }
        const QString indice = nombre(NombreIndiceMotor(tabla, QStringLiteral("Minus") + campo));
        if (ExisteIndice(base, indice))
            continue;
        // PostgreSQL uses an index on an expression only for queries that repeat that expression,
        // so it comes from MinusculasSql.
        if (!Ejecuta(base,
                QStringLiteral("CREATE INDEX IF NOT EXISTS ") + indice + QStringLiteral(" ON ") + base.tabla(tabla)
                    + QStringLiteral(" ((") + MinusculasSql(base, campo) + QStringLiteral(") text_pattern_ops)")))
            return false;
        CatalogoCambiado(base);
    }
    return true;
}

} // namespace velmor
