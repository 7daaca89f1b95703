#include "schema/Siembra.h"

#include "core/ErroresBd.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

#include <QSqlError>

namespace velmor {

Sembrador::Sembrador(const Base& base, const QString& tabla, const QStringList& campos, const QStringList& camposClave)
    : m_base(base)
    , m_busca(base.db())
    , m_inserta(base.db())
    , m_transaccion(base.sesion())
{
    if (!m_transaccion.activa())
        return;
    QStringList condicion;
    for (const QString& c : camposClave) {
        const int i = int(campos.indexOf(c));
        if (i < 0) {
            PonErr(E_FAIL_, QStringLiteral("Velmor"),
                   QStringLiteral("Campo clave ") + c + QStringLiteral(" sin valor"));
            return;
        }
        m_clave << i;
        condicion << c + QStringLiteral(" = ?");
    }
    const QString t = base.tabla(tabla);
    m_busca.setForwardOnly(true);
    if (!m_busca.prepare(QStringLiteral("SELECT 1 FROM ") + t + QStringLiteral(" WHERE ")
                         + condicion.join(QStringLiteral(" AND ")))) {
        PonErrDeSql(m_busca.lastError());
        return;
    }
    if (!m_inserta.prepare(QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (") + campos.join(QLatin1Char(','))
                           + QStringLiteral(") VALUES (")
                           + QStringList(campos.size(), QStringLiteral("?")).join(QLatin1Char(','))
                           + QLatin1Char(')'))) {
        PonErrDeSql(m_inserta.lastError());
        return;
    }
    m_listo = true;
}

std::optional<bool> Sembrador::existe(const QVariantList& fila)
{
    if (!m_listo)
        return std::nullopt;
    for (int i = 0; i < m_clave.size(); ++i)
        m_busca.bindValue(i, ValorParaMotor(m_base.motor(), fila.value(m_clave[i])));
    if (!m_busca.exec()) {
        PonErrDeSql(m_busca.lastError());
        return std::nullopt;
    }
    const bool hay = m_busca.next();
    m_busca.finish();
    return hay;
}

bool Sembrador::inserta(const QVariantList& fila)
{
    if (!m_listo)
        return false;
    for (int i = 0; i < fila.size(); ++i)
        m_inserta.bindValue(i, ValorParaMotor(m_base.motor(), fila[i]));
    if (!m_inserta.exec()) {
        PonErrDeSql(m_inserta.lastError());
        return false;
    }
    m_inserta.finish();
    return true;
}

bool Sembrador::siembra(const QVariantList& fila)
{
    const auto hay = existe(fila);
    if (!hay)
        return false;
    return *hay || inserta(fila);
}

bool Sembrador::confirma()
{
    if (!m_listo)
        return false;
    m_busca.finish();
    m_inserta.finish();
    return m_transaccion.confirma();
}

} // namespace velmor
