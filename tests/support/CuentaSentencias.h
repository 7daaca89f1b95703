/*
 * Hooks a trace onto the connection's native handle and turns what it reports into two counts.
 * SQLite calls back as each statement starts, while libpq writes its protocol messages to a
 * temporary file that is read when the trace stops. Asking for a count stops the trace for good,
 * so ask once the measured work is done and while the connection is still open.
 */
#pragma once
// Counts the statements a session connection runs while the object lives (a prepared
// one run again counts again). On PostgreSQL also the round trips: the messages that
// wait for the server's answer.

#include "core/Sesion.h"

#include <QSqlDriver>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>

namespace velmor::prueba {

class CuentaSentencias
{
public:
    explicit CuentaSentencias(const Base& base)
    {
        const QVariant h = base.db().driver()->handle();
        if (base.motor() == Motor::SQLite) {
            // The variant holds the handle itself, so constData gives the address of a pointer,
            // hence the extra dereference.
            m_sqlite = *static_cast<sqlite3* const*>(h.constData());
            sqlite3_trace_v2(m_sqlite, SQLITE_TRACE_STMT, &CuentaSentencias::traza, this);
        } else {
            m_pg = *static_cast<PGconn* const*>(h.constData());
            m_fichero = std::tmpfile();
            PQtrace(m_pg, m_fichero);
            // Without timestamps each line begins with the sender, which para matches as "F\t".
            PQsetTraceFlags(m_pg, PQTRACE_SUPPRESS_TIMESTAMPS);
        }
    }
    ~CuentaSentencias() { para(); }
    CuentaSentencias(const CuentaSentencias&) = delete;
    CuentaSentencias& operator=(const CuentaSentencias&) = delete;

    int cuenta()
    {
        para();
        return m_cuenta;
    }
    int idas()
    {
        para();
        return m_idas;
    }

private:
    static int traza(unsigned, void* yo, void*, void* x)
    {
        // Statements a trigger runs report "--" comments; they are not sent.
        if (std::strncmp(static_cast<const char*>(x), "--", 2) != 0)
            ++static_cast<CuentaSentencias*>(yo)->m_cuenta;
        return 0;
    }
    void para()
    {
        if (m_sqlite) {
            sqlite3_trace_v2(m_sqlite, 0, nullptr, nullptr);
            m_sqlite = nullptr;
        }
        if (m_pg) {
            PQuntrace(m_pg);
            m_pg = nullptr;
            std::rewind(m_fichero);
            char linea[512];
            bool inicio = true;
            while (std::fgets(linea, sizeof linea, m_fichero)) {
                if (inicio && std::strncmp(linea, "F\t", 2) == 0) {
                    // A Query with "PREPARE ..." adds 0 to m_cuenta and 1 to m_idas; a Parse,
                    // Bind, Execute, Sync batch adds 1 to each.
                    const char* tipo = std::strchr(linea + 2, '\t');
                    if (tipo && std::strncmp(tipo, "\tExecute\t", 9) == 0)
                        ++m_cuenta;
                    else if (tipo && std::strncmp(tipo, "\tQuery\t", 7) == 0 && !std::strstr(tipo, "\"PREPARE ")
                        && !std::strstr(tipo, "\"DEALLOCATE "))
                        ++m_cuenta;
                    if (tipo && (std::strncmp(tipo, "\tQuery\t", 7) == 0 || std::strncmp(tipo, "\tSync", 5) == 0))
                        ++m_idas;
                }
                // A line longer than the buffer comes in several pieces; only the first is
                // matched, so SQL text further on is not taken for a message.
                inicio = std::strchr(linea, '\n') != nullptr;
            }
            std::fclose(m_fichero);
            m_fichero = nullptr;
        }
    }

    sqlite3* m_sqlite = nullptr;
    PGconn* m_pg = nullptr;
    std::FILE* m_fichero = nullptr;
    int m_cuenta = 0;
    int m_idas = 0;
};

} // namespace velmor::prueba
