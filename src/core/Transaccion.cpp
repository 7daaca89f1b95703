#include "core/Transaccion.h"

#include "core/ErroresBd.h"
#include "core/Sesion.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velmor {

namespace {

bool ejecuta(Sesion* s, const QString& sql)
{
    QSqlQuery q(s->db());
    if (q.exec(sql))
        return true;
    PonErrDeSql(q.lastError());
    return false;
}

QString puntoDe(int nivel) { return QStringLiteral("sp%1").arg(nivel); }

} // namespace

Transaccion::Transaccion(Sesion* sesion)
    : m_sesion(sesion)
{
    if (!m_sesion || !m_sesion->abierta())
        return;
    m_nivel = m_sesion->m_profundidad + 1;
    QString sql;
    if (m_nivel > 1)
        sql = QStringLiteral("SAVEPOINT ") + puntoDe(m_nivel);
    else
        sql = m_sesion->motor() == Motor::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    m_activa = ejecuta(m_sesion, sql);
    if (m_activa)
        m_sesion->m_profundidad = m_nivel;
}

Transaccion::~Transaccion() { deshace(); }

bool Transaccion::confirma()
{
    if (!m_activa)
        return false;
    const QString sql = m_nivel > 1 ? QStringLiteral("RELEASE SAVEPOINT ") + puntoDe(m_nivel) : QStringLiteral("COMMIT");
    if (!ejecuta(m_sesion, sql)) {
        deshace();
        return false;
    }
    m_activa = false;
    m_sesion->m_profundidad = m_nivel - 1;
    return true;
}

void Transaccion::deshace()
{
    if (!m_activa)
        return;
    m_activa = false;
    if (m_nivel > 1) {
        ejecuta(m_sesion, QStringLiteral("ROLLBACK TO SAVEPOINT ") + puntoDe(m_nivel));
        ejecuta(m_sesion, QStringLiteral("RELEASE SAVEPOINT ") + puntoDe(m_nivel));
    } else {
        ejecuta(m_sesion, QStringLiteral("ROLLBACK"));
    }
    m_sesion->m_profundidad = m_nivel - 1;
}

} // namespace velmor
