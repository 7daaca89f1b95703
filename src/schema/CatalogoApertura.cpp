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
    MuestraErrorProducido();
    return false;
}

QStringList CamposBuscaPlegados(const QString& tabla)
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

bool IndicesBuscaPlegados(const Base& base, const QString& tabla)
{
    if (base.motor() != Motor::PostgreSQL)
        return true;
    for (const QString& campo : CamposBuscaPlegados(tabla)) {
        const QString indice = nombre(NombreIndiceMotor(tabla, QStringLiteral("Busca") + campo));
        if (!ExisteCampo(base, tabla, campo) || ExisteIndice(base, indice))
            continue;
        if (!Ejecuta(base,
                QStringLiteral("CREATE INDEX IF NOT EXISTS ") + indice + QStringLiteral(" ON ") + base.tabla(tabla)
                    + QStringLiteral(" ((") + PliegaSql(base, campo) + QStringLiteral(") text_pattern_ops)")))
            return false;
        CatalogoCambiado(base);
    }
    return true;
}

} // namespace velmor
