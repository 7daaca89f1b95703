#pragma once
// The one session connection of a workstation and the handles of its bases.
// Embedded engine: base files ATTACHed under fixed aliases to one SQLite connection.
// Server engine: one PostgreSQL database, one schema per base.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <memory>

namespace velmor {

enum class Motor { SQLite, PostgreSQL };

// How long an SQLite statement waits for another workstation's lock.
constexpr int EsperaOcupadaMs = 30000;

struct ParametrosServidor {
    QString host;
    int puerto = 5432;
    QString usuario;
    QString clave;
    QString baseDatos = QStringLiteral("velmor");
};

class Sesion {
public:
    Sesion();
    ~Sesion();
    Sesion(const Sesion&) = delete;
    Sesion& operator=(const Sesion&) = delete;

    // Embedded engine. The main file holds no table, but a commit across attached
    // bases keeps its journal beside it: it must stay where every workstation finds
    // it after a crash. The sessions' liveness files live in its folder.
    bool abreSqlite(const QString& ficheroPrincipal);
    // Server engine; creates the installation's database (with citext) when missing.
    bool abrePostgres(const ParametrosServidor& p);
    void cierra();
    bool abierta() const;

    Motor motor() const { return m_motor; }
    QSqlDatabase db() const;
    const QString& nombreConexion() const { return m_nombre; }
    const ParametrosServidor& servidor() const { return m_servidor; }

    // Makes the base reachable under its schema name: ATTACH of the file (SQLite)
    // or CREATE SCHEMA (PostgreSQL).
    bool adjunta(const QString& esquema, const QString& ficheroLocal = QString());
    bool estaAdjunta(const QString& esquema) const;
    void separa(const QString& esquema);
    // Local file of an attached SQLite base.
    QString ficheroDe(const QString& esquema) const;

    // A second connection to the same bases, for work that commits on its own.
    QSqlDatabase conexionAparte();

    // Transaction nesting depth (see Transaccion).
    int profundidad() const { return m_profundidad; }
    // Whether a user action's run of writes is open (see Tanda).
    bool enTanda() const { return m_tandas > 0; }

    // The token of this session: other sessions of the installation see it alive for
    // as long as this process holds its lock (a locked file beside the main file on
    // SQLite, a session advisory lock on PostgreSQL); the lock dies with the process.
    const QString& testigo() const { return m_testigo; }
    // Whether the session that holds the token still runs. A token of no running
    // session (empty, malformed, its lock free) answers false; when the lock cannot
    // be checked the session is taken as alive.
    bool viva(const QString& testigo);

    // A link that answers null once this session is destroyed: what a base handle
    // holds, so that a handle that outlives its session is seen as not open.
    std::weak_ptr<Sesion* const> enlace() const { return m_enlace; }

    // A setting of the server connection (set_config), kept so that a reopened
    // connection gets it again.
    bool ponAjuste(const QString& nombre, const QString& valor);

    // The server connection lost (a restart, the network) and not yet opened again.
    bool perdida() const { return m_perdida; }
    // Once the connection is lost: tells it, the first time, with the server and the
    // driver's text; with no transaction in flight opens it again, asking to retry or
    // to end the program while the server does not answer. True when it is open again.
    // Nothing while it already runs (a box's activation that reads again).
    bool atiendePerdida();
    // The session whose server connection a driver error says is lost; null for a
    // refused statement.
    static Sesion* perdidaPor(const QSqlError& e);
    // Notes the loss; the pending error names the server and the driver's text.
    void anotaPerdida(const QSqlError& e);

private:
    friend class Transaccion;
    friend class Tanda;
    friend bool EsperaOcupada(Sesion* sesion, const QString& causa);
    friend bool ReabiertaTrasPerdida(const QSqlDatabase& db);
    bool configuraSqlite(QSqlDatabase& db);
    // What the session sets on a server connection: at the opening and at a reopening.
    bool preparaPostgres(QSqlDatabase db, bool principal);
    bool reabrePostgres();
    QString textoPerdida() const;
    bool tomaTestigo();
    void sueltaTestigo();
    QString ficheroTestigo(const QString& testigo) const;
    QString m_nombre;
    QString m_nombreAparte;
    QString m_principal;
    Motor m_motor = Motor::SQLite;
    ParametrosServidor m_servidor;
    QList<QPair<QString, QString>> m_adjuntas;
    int m_profundidad = 0;
    int m_sinTransaccion = 0;
    int m_tandas = 0;
    bool m_tandaCancelada = false;
    QString m_testigo;
    int m_fdTestigo = -1;
    std::shared_ptr<Sesion* const> m_enlace;
    QList<QPair<QString, QString>> m_ajustes;
    bool m_perdida = false;
    bool m_perdidaDicha = false;
    bool m_perdidaEnVuelo = false;
    bool m_recuperando = false;
    bool m_abandonada = false;
    QString m_textoDriver;
};

// For the pending error of a lost server connection: told once, and opened again when
// no transaction is in flight (see Sesion::atiendePerdida).
void AtiendeConexionPerdida();
// After a statement failed at the session's connection: true when the connection had
// been lost and is open again, outside any transaction, so that the statement may be
// run once more.
bool ReabiertaTrasPerdida(const QSqlDatabase& db);

// What the system calls a connection: a base (schema) on the session connection.
class Base {
public:
    Base() = default;
    Base(Sesion* sesion, const QString& esquema)
        : m_enlace(sesion ? sesion->enlace() : std::weak_ptr<Sesion* const>())
        , m_motor(sesion ? sesion->motor() : Motor::SQLite)
        , m_esquema(esquema)
    {
    }
    bool valida() const
    {
        const Sesion* s = sesion();
        return s && !m_esquema.isEmpty() && s->abierta();
    }
    // The session, or null when it has ended since the handle was made.
    Sesion* sesion() const
    {
        const auto s = m_enlace.lock();
        return s ? *s : nullptr;
    }
    Motor motor() const
    {
        const Sesion* s = sesion();
        return s ? s->motor() : m_motor;
    }
    QSqlDatabase db() const
    {
        const Sesion* s = sesion();
        return s ? s->db() : QSqlDatabase();
    }
    const QString& esquema() const { return m_esquema; }
    // Qualified name of one of the base's tables.
    QString tabla(const QString& nombre) const { return m_esquema + QLatin1Char('.') + nombre; }
    void libera() { *this = Base(); }

private:
    std::weak_ptr<Sesion* const> m_enlace;
    Motor m_motor = Motor::SQLite;
    QString m_esquema;
};

// Schema name of a base: lower case, letters, digits and "_" only.
QString NombreEsquema(const QString& catalogo);

} // namespace velmor
