#pragma once
// Times of a benchmark and of its raw baseline: the same reads and writes written
// straight on the SQLite C API. The benchmark's last line compares both medians.

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace medida
{

// "--pequeno": the run the test suite makes of every benchmark, a few rows and runs,
// enough to show that it still runs to its ratio line.
inline bool& EsPequeno()
{
    static bool pequeno = false;
    return pequeno;
}
inline void LeeTamano(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--pequeno")
            EsPequeno() = true;
}
// The size of the measured run, or of the small one.
inline int Tamano(int medido, int pequeno) { return EsPequeno() ? pequeno : medido; }

// Times of the runs of one operation, in milliseconds.
class Tiempos
{
public:
    void anota(const QElapsedTimer& t) { m_ms.push_back(t.nsecsElapsed() / 1e6); }
    void anota(double ms) { m_ms.push_back(ms); }
    template <class F> void mide(F&& f)
    {
        QElapsedTimer t;
        t.start();
        f();
        anota(t);
    }
    double minimo() const { return ordenados().front(); }
    double maximo() const { return ordenados().back(); }
    double mediana() const { return ordenados()[m_ms.size() / 2]; }
    double media() const { return std::accumulate(m_ms.begin(), m_ms.end(), 0.0) / m_ms.size(); }
    const std::vector<double>& todos() const { return m_ms; }

private:
    std::vector<double> ordenados() const
    {
        std::vector<double> o = m_ms;
        std::sort(o.begin(), o.end());
        return o.empty() ? std::vector<double> { 0.0 } : o;
    }
    std::vector<double> m_ms;
};

// Prints "<name>: ratio R (goal G)" as the last line; false when R exceeds G.
inline bool ImprimeRatio(const char* nombre, double programa, double crudo, double meta)
{
    const double r = programa / crudo;
    std::printf("medians: program %.3f ms, raw baseline (SQLite C API) %.3f ms\n", programa, crudo);
    std::printf("%s: ratio %.2f (goal %g)\n", nombre, r, meta);
    std::fflush(stdout);
    return r <= meta;
}

// One statement, prepared once and run as often as needed.
class Sentencia
{
public:
    Sentencia(sqlite3* db, const std::string& sql)
        : m_db(db)
    {
        if (sqlite3_prepare_v3(db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_st, nullptr)
            != SQLITE_OK)
            std::fprintf(stderr, "raw: %s\n  in %s\n", sqlite3_errmsg(db), sql.c_str());
    }
    ~Sentencia() { sqlite3_finalize(m_st); }
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    bool valida() const { return m_st != nullptr; }
    sqlite3_stmt* st() const { return m_st; }

    // Values from position 1, each call resetting the statement first.
    Sentencia& con(std::initializer_list<std::string> textos)
    {
        sqlite3_reset(m_st);
        int i = 0;
        for (const std::string& t : textos)
            sqlite3_bind_text(m_st, ++i, t.data(), int(t.size()), SQLITE_TRANSIENT);
        return *this;
    }
    void texto(int i, const std::string& t)
    {
        sqlite3_bind_text(m_st, i, t.data(), int(t.size()), SQLITE_TRANSIENT);
    }
    void entero(int i, sqlite3_int64 v) { sqlite3_bind_int64(m_st, i, v); }
    void real(int i, double v) { sqlite3_bind_double(m_st, i, v); }
    void nulo(int i) { sqlite3_bind_null(m_st, i); }

    // True on each row; false at the end or on an error (see error()).
    bool fila()
    {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            apunta();
        return false;
    }
    // Runs a statement that returns no rows; false on an error.
    bool corre()
    {
        while (fila()) { }
        const bool bien = m_error.empty();
        sqlite3_reset(m_st);
        return bien;
    }
    void reinicia() { sqlite3_reset(m_st); }

    std::string textoDe(int col) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, col));
        return p ? std::string(p, size_t(sqlite3_column_bytes(m_st, col))) : std::string();
    }
    sqlite3_int64 enteroDe(int col) const { return sqlite3_column_int64(m_st, col); }
    double realDe(int col) const { return sqlite3_column_double(m_st, col); }
    bool nuloEn(int col) const { return sqlite3_column_type(m_st, col) == SQLITE_NULL; }

    const std::string& error() const { return m_error; }

private:
    void apunta()
    {
        if (m_error.empty())
            m_error = sqlite3_errmsg(m_db);
    }
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
    std::string m_error;
};

// A connection set up as the program's session: the same pragmas and the same
// bases attached under the same names.
class Conexion
{
public:
    explicit Conexion(const std::string& principal)
    {
        if (sqlite3_open_v2(principal.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK) {
            falla("open");
            return;
        }
        sqlite3_busy_timeout(m_db, 30000);
        m_bien = ejecuta("PRAGMA journal_mode=DELETE") && ejecuta("PRAGMA foreign_keys=OFF");
    }
    ~Conexion() { sqlite3_close_v2(m_db); }
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    bool valida() const { return m_bien; }
    sqlite3* db() const { return m_db; }

    // A statement without values (transaction control, pragmas).
    bool ejecuta(const char* sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        falla(sql);
        return false;
    }
    bool adjunta(const std::string& fichero, const std::string& esquema)
    {
        Sentencia a(m_db, "ATTACH DATABASE ? AS " + esquema);
        a.con({ fichero });
        if (!a.corre()) {
            falla(a.error().c_str());
            return false;
        }
        return ejecuta(("PRAGMA " + esquema + ".journal_mode=DELETE").c_str());
    }
    // Every base attached to the program's connection, under its name.
    bool adjuntaLasDe(const QSqlDatabase& programa)
    {
        QSqlQuery q(programa);
        if (!q.exec(QStringLiteral("PRAGMA database_list")))
            return false;
        while (q.next())
            if (q.value(1).toString() != QLatin1String("main")
                && q.value(1).toString() != QLatin1String("temp")
                && !adjunta(q.value(2).toString().toStdString(), q.value(1).toString().toStdString()))
                return false;
        return true;
    }

private:
    void falla(const char* que)
    {
        std::fprintf(stderr, "raw: %s: %s\n", que, m_db ? sqlite3_errmsg(m_db) : "no connection");
        m_bien = false;
    }
    sqlite3* m_db = nullptr;
    bool m_bien = false;
};

} // namespace medida
