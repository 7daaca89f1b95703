#include "schema/CatalogoApertura.h"

#include "core/ConsultaBusca.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QHash>
#include <QSet>

namespace velmor {

namespace {

struct Catalogo {
    int vivos = 0;
    bool leido = false;
    QHash<QString, QSet<QString>> tablas; // table -> its columns
    QSet<QString> indices;
};

QHash<QString, Catalogo>& catalogos()
{
    static QHash<QString, Catalogo> c;
    return c;
}

QString claveDe(const Base& base)
{
    return QString::number(quintptr(base.sesion()), 16) + QLatin1Char('|') + base.esquema();
}

// Names as the engine compares them: SQLite ignores case; PostgreSQL folds unquoted
// names to lower case.
QString nombre(const QString& n) { return n.trimmed().toLower(); }

bool lee(const Base& base, Catalogo& c)
{
    c.tablas.clear();
    c.indices.clear();
    std::optional<QSqlQuery> q;
    if (base.motor() == Motor::SQLite)
        q = Consulta(base,
            QStringLiteral("SELECT m.type, m.name, p.name FROM ") + base.esquema()
                + QStringLiteral(".sqlite_master m LEFT JOIN pragma_table_info(m.name, ?) p ON m.type = 'table' "
                                 "WHERE m.type IN ('table', 'index')"),
            { base.esquema() });
    else
        q = Consulta(base,
            QStringLiteral("SELECT CASE WHEN c.relkind = 'i' THEN 'index' ELSE 'table' END, c.relname, a.attname "
                           "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                           "LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND c.relkind <> 'i' "
                           "AND a.attnum > 0 AND NOT a.attisdropped "
                           "WHERE n.nspname = ? AND c.relkind IN ('r', 'p', 'i')"),
            { base.esquema() });
    if (!q)
        return false;
    while (q->next()) {
        const QString n = base.motor() == Motor::SQLite ? nombre(q->value(1).toString()) : q->value(1).toString();
        if (q->value(0).toString() == QLatin1String("index")) {
            c.indices.insert(n);
            continue;
        }
        QSet<QString>& columnas = c.tablas[n];
        if (!q->value(2).isNull())
            columnas.insert(base.motor() == Motor::SQLite ? nombre(q->value(2).toString()) : q->value(2).toString());
    }
    c.leido = true;
    return true;
}

// The catalogue of the base while an opening of it runs, read when needed; null
// outside an opening or when it cannot be read (the checks then ask the engine).
Catalogo* vigente(const Base& base)
{
    if (!base.valida())
        return nullptr;
    auto it = catalogos().find(claveDe(base));
    if (it == catalogos().end())
        return nullptr;
    if (!it->leido && !lee(base, *it))
        return nullptr;
    return &*it;
}

} // namespace

CatalogoApertura::CatalogoApertura(const Base& base)
{
    if (!base.valida())
        return;
    m_clave = claveDe(base);
    ++catalogos()[m_clave].vivos;
}

CatalogoApertura::~CatalogoApertura()
{
    if (m_clave.isEmpty())
        return;
    auto it = catalogos().find(m_clave);
    if (it != catalogos().end() && --it->vivos <= 0)
        catalogos().erase(it);
}

bool HayTabla(const Base& base, const QString& tabla)
{
    if (const Catalogo* c = vigente(base))
        return c->tablas.contains(nombre(tabla));
    return ExisteTabla(base, tabla);
}

bool HayCampo(const Base& base, const QString& tabla, const QString& campo)
{
    if (const Catalogo* c = vigente(base)) {
        const auto it = c->tablas.constFind(nombre(tabla));
        return it != c->tablas.constEnd() && it->contains(nombre(campo));
    }
    return ExisteCampo(base, tabla, campo);
}

bool HayIndice(const Base& base, const QString& nombreMotor)
{
    if (const Catalogo* c = vigente(base))
        return c->indices.contains(nombre(nombreMotor));
    if (base.motor() == Motor::SQLite)
        return ValorUnico(base,
            QStringLiteral("SELECT 1 FROM ") + base.esquema()
                + QStringLiteral(".sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
            { nombreMotor })
            .isValid();
    return ValorUnico(base, QStringLiteral("SELECT 1 FROM pg_catalog.pg_indexes WHERE schemaname = ? AND indexname = ?"),
        { base.esquema(), nombre(nombreMotor) })
        .isValid();
}

void CatalogoCambiado(const Base& base)
{
    auto it = catalogos().find(claveDe(base));
    if (it != catalogos().end())
        it->leido = false;
}

bool HayTablaOCrea(const Base& base, const QString& tabla, const std::function<bool()>& crea)
{
    if (HayTabla(base, tabla))
        return true;
    const bool hecha = crea();
    CatalogoCambiado(base);
    return hecha;
}

bool AnadeCampoSiNoHay(const Base& base, const QString& tabla, const QString& campo, const QString& tipo,
    bool anuncia, int tamano, const QString& defecto)
{
    if (HayCampo(base, tabla, campo))
        return true;
    const bool hecho = AnadeCampoSiFalta(base, tabla, campo, tipo, anuncia, tamano, defecto);
    CatalogoCambiado(base);
    return hecho;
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

bool QuitaCampo(const Base& base, const QString& tabla, const QString& campo)
{
    const bool hecho = BorraCampo(base, tabla, campo);
    CatalogoCambiado(base);
    return hecho;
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
        if (!HayCampo(base, tabla, campo) || HayIndice(base, indice))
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
