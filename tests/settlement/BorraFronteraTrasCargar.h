/*
 * Simulates a concurrent delete at a fixed point of a SQLite session's work. The constructor opens
 * a second connection to the file behind the layout base and hangs a trace on the session's own
 * connection; the trace counts reads of the model and deletes the row through the second
 * connection. Create it before the code under test runs and check borrada afterwards.
 */
#pragma once

#include "core/Estado.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>

namespace velmor::prueba
{

// Another workstation deletes the frontier row of a listing's model 00 once the model
// has been loaded: just before the session's second read of the model's rows.
class BorraFronteraTrasCargar
{
public:
    explicit BorraFronteraTrasCargar(const QString& listado)
        : m_listado(listado.toUpper())
    {
        const Base& b = Estado().BaseListaTbq;
        QSqlQuery q(b.db());
        // Finds the file behind the attached schema, so that the second connection opens the same
        // data.
        q.prepare("SELECT file FROM pragma_database_list WHERE name = ?");
        q.addBindValue(b.esquema());
        q.exec();
        q.next();
        QSqlDatabase otro = QSqlDatabase::addDatabase("QSQLITE", kNombre);
        otro.setDatabaseName(q.value(0).toString());
        otro.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
        otro.open();
        m_sqlite = *static_cast<sqlite3* const*>(b.db().driver()->handle().constData());
        sqlite3_trace_v2(m_sqlite, SQLITE_TRACE_STMT, &BorraFronteraTrasCargar::traza, this);
    }
    ~BorraFronteraTrasCargar()
    {
        // The trace holds a pointer to this object, so it is taken off before the object goes.
        // Copying is barred for the same reason.
        sqlite3_trace_v2(m_sqlite, 0, nullptr, nullptr);
        QSqlDatabase::removeDatabase(kNombre);
    }
    BorraFronteraTrasCargar(const BorraFronteraTrasCargar&) = delete;
    BorraFronteraTrasCargar& operator=(const BorraFronteraTrasCargar&) = delete;
    // True only if the delete ran and removed exactly one row.
    bool borrada = false;

private:
    static constexpr const char* kNombre = "otro_puesto";
    static int traza(unsigned, void* yo, void*, void* x)
    {
        auto* b = static_cast<BorraFronteraTrasCargar*>(yo);
        const QString sql = QString::fromUtf8(static_cast<const char*>(x));
        // The trace receives the SQL with its placeholders unexpanded, hence ":1". The counter
        // rises only for matching statements, and the delete runs once, at the second.
        if (sql.contains("DefineLista2", Qt::CaseInsensitive) && sql.endsWith("QueModelo = :1 ORDER BY Cola")
            && ++b->m_lecturas == 2) {
            QSqlQuery borra(QSqlDatabase::database(kNombre));
            borra.prepare("DELETE FROM DefineLista2 WHERE UPPER(QueListado) = ? AND QueModelo = '00' AND Cola = 0");
            borra.addBindValue(b->m_listado);
            b->borrada = borra.exec() && borra.numRowsAffected() == 1;
        }
        return 0;
    }
    QString m_listado;
    sqlite3* m_sqlite = nullptr;
    int m_lecturas = 0;
};

} // namespace velmor::prueba
