/*
 * Manages a program's database session on SQLite or PostgreSQL: a main connection, an optional
 * second one, and the schemas attached to them. Each open session holds a token, a locked file on
 * SQLite or an advisory lock on PostgreSQL, by which other sessions can tell whether it still
 * runs. Settings and schemas are remembered so that a reopened PostgreSQL connection can be
 * brought back to the same state. When a connection is lost, perdidaPor finds the session,
 * anotaPerdida records the loss, and atiendePerdida tells the user and reopens once no transaction
 * is in progress. Closing undoes all this and leaves the object ready to open again.
 */
#include "core/Sesion.h"

#include "core/DirectoPg.h"
#include "core/ErroresBd.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "platform/Permisos.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace velmor {

namespace {

bool ejecutaEn(QSqlDatabase db, const QString& sql, const QVariantList& valores = {})
{
    return EjecutaEn(db, Motor::SQLite, sql, valores);
}

// Advisory-lock class of the sessions' tokens on the server ("VELV").
constexpr int kClaseTestigo = 0x56454C56;

// An exclusive lock of the whole file held by this open file description: it is
// released when the descriptor is closed or the process dies.
bool bloqueaFichero(int fd)
{
    // Zeroed fields matter: start 0 with length 0 covers the whole file however long it grows, and
    // this kind of lock requires l_pid to be 0.
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    // Does not wait: a lock held elsewhere fails at once. Since the lock belongs to the open file
    // description, a second open of the same file conflicts even within one process, so two
    // sessions of one program see each other correctly.
    return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

// Every session of the process; kept to the end, for a session destroyed last.
QList<Sesion*>& sesiones()
{
    static auto* s = new QList<Sesion*>;
    return *s;
}

const QString kTituloPerdida = QStringLiteral("Conexión con el servidor perdida");

} // namespace

// Lower-cases the name and turns whatever is not an ASCII letter or digit into an underscore: "Año
// 2024" gives "a_o_2024". Applying it to its own result changes nothing, which adjunta uses to
// recognise a valid schema name. Different names can meet in one schema, as "a-b" and "a b" do.
QString NombreEsquema(const QString& catalogo)
{
    QString r;
    for (QChar c : catalogo.toLower())
        r += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QLatin1Char('_');
    return r;
}

// The random part gives each session its own connection name, so several can coexist in Qt's
// process-wide registry of connections.
Sesion::Sesion()
    : m_nombre(QStringLiteral("velmor-") + QUuid::createUuid().toString(QUuid::Id128))
    , m_enlace(std::make_shared<Sesion* const>(this))
{
    sesiones().append(this);
}

Sesion::~Sesion()
{
    m_enlace.reset();
    cierra();
    sesiones().removeOne(this);
}

bool Sesion::configuraSqlite(QSqlDatabase& db)
{
    // Qt reads the connect options when opening, so they must be set before open. Both SQLite
    // connections of a session pass through here, because foreign_keys and the busy timeout belong
    // to a connection and not to the file.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(EsperaOcupadaMs));
    if (!db.open()) {
        PonErrDeSql(db.lastError());
        return false;
    }
    return ejecutaEn(db, QStringLiteral("PRAGMA journal_mode=DELETE"))
           && ejecutaEn(db, QStringLiteral("PRAGMA foreign_keys=OFF"));
}

bool Sesion::abreSqlite(const QString& ficheroPrincipal)
{
    // Closing comes first because the connection name is reused, and the old token's file is
    // located through the old m_principal.
    cierra();
    m_motor = Motor::SQLite;
    m_principal = QFileInfo(ficheroPrincipal).absoluteFilePath();
    CreaFicheroPrivado(m_principal);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombre);
    db.setDatabaseName(m_principal);
    // The checks stop at the first failure, and the token comes last, so a session that could not
    // open never shows itself as alive. Only the empty path needs an error set here; the other two
    // steps fill in their own.
    if (ficheroPrincipal.isEmpty() || !configuraSqlite(db) || !tomaTestigo()) {
        if (ficheroPrincipal.isEmpty())
            PonErr(E_FAIL_, QStringLiteral("Sesion"), QStringLiteral("Falta el fichero principal de la sesión"));
        cierra();
        return false;
    }
    return true;
}

QString Sesion::ficheroTestigo(const QString& testigo) const
{
    // The token file sits beside the main file, so sessions that opened the same main file look in
    // the same folder.
    return QFileInfo(m_principal).absolutePath() + QLatin1Char('/') + testigo + QStringLiteral(".vivo");
}

bool Sesion::tomaTestigo()
{
    if (m_motor == Motor::PostgreSQL) {
        // A key that no running session holds; a reopened connection takes its own key
        // again, so that the session's marks stay alive.
        for (int intento = 0; intento < 16; ++intento) {
            // The range starts at 1 because viva rejects key 0. The first try reuses a token the
            // session already has; if it is taken, the next tries draw random keys.
            const QString k = intento == 0 && !m_testigo.isEmpty()
                ? m_testigo
                : QString::number(QRandomGenerator::system()->bounded(1, INT_MAX));
            // Answers at once with true or false instead of waiting. The lock belongs to the
            // server session, not to a transaction, so commits and rollbacks do not release it.
            auto q = ConsultaEn(db(), m_motor,
                QStringLiteral("SELECT pg_try_advisory_lock(CAST(? AS integer), CAST(? AS integer))"), {kClaseTestigo, k});
            if (!q)
                return false;
            if (!q->next()) {
                PonErrDeSql(q->lastError());
                return false;
            }
            if (q->value(0).toBool()) {
                m_testigo = k;
                return true;
            }
        }
        // Reached only when all 16 keys tried were held by others.
        PonErr(E_FAIL_, QStringLiteral("Sesion"), QStringLiteral("No se ha podido marcar la sesión como viva"));
        return false;
    }
    // Made and locked under a provisional name, so that nobody sees it unlocked.
    const QString t = QUuid::createUuid().toString(QUuid::Id128);
    const QByteArray definitivo = QFile::encodeName(ficheroTestigo(t));
    const QByteArray provisional = definitivo + ".nuevo";
    // O_CLOEXEC keeps the descriptor out of programs started from this one. An inherited copy
    // would share the lock and make the session look alive after its death.
    const int fd = ::open(provisional.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Renaming does not touch the open file, so the lock taken under the provisional name carries
    // over to the final one. The descriptor is kept open, since closing it would release the lock.
    if (fd >= 0 && bloqueaFichero(fd) && ::rename(provisional.constData(), definitivo.constData()) == 0) {
        m_fdTestigo = fd;
        m_testigo = t;
        return true;
    }
    // Read before unlink and close, which may overwrite errno.
    const QString causa = QString::fromLocal8Bit(std::strerror(errno));
    if (fd >= 0) {
        ::unlink(provisional.constData());
        ::close(fd);
    }
    PonErr(E_FAIL_, QStringLiteral("Sesion"),
        QStringLiteral("No se puede crear el fichero de la sesión en ") + QFileInfo(m_principal).absolutePath()
            + QStringLiteral(": ") + causa);
    return false;
}

void Sesion::sueltaTestigo()
{
    // Freed now: the server frees it only when the backend ends, a moment after the close.
    if (m_motor == Motor::PostgreSQL && !m_testigo.isEmpty() && abierta()) {
        // A failure here leaves the pending error as it was.
        const ErrorProducido antes = Err();
        if (!ConsultaEn(db(), m_motor,
                QStringLiteral("SELECT pg_advisory_unlock(CAST(? AS integer), CAST(? AS integer))"),
                {kClaseTestigo, m_testigo}))
            PonErr(antes.numero, antes.origen, antes.descripcion);
    }
    // The file is removed while still locked, so viva in another session does not find it unlocked
    // under its name.
    if (m_fdTestigo >= 0) {
        ::unlink(QFile::encodeName(ficheroTestigo(m_testigo)).constData());
        ::close(m_fdTestigo);
        m_fdTestigo = -1;
    }
    // An empty token makes perdidaPor pass over this session and makes the next tomaTestigo draw a
    // new key.
    m_testigo.clear();
}

// Tells whether the session that owns a token still runs. Doubtful cases count as alive, so that a
// running session is not taken for a dead one. On SQLite a token file found unlocked is also
// deleted.
bool Sesion::viva(const QString& testigo)
{
    if (testigo.isEmpty())
        return false;
    if (testigo == m_testigo)
        return true;
    if (m_motor == Motor::PostgreSQL) {
        bool numero = false;
        const uint k = testigo.toUInt(&numero);
        // Server tokens are decimal numbers from 1 up. A token in the 32-digit form used with
        // SQLite does not fit a uint, so it is answered as dead without a query.
        if (!numero || k == 0 || k > uint(INT_MAX))
            return false;
        QSqlQuery q(db());
        // In pg_locks, objsubid 2 marks advisory locks taken with two integer keys; classid holds
        // the first and objid the second. Such locks are local to a database, hence the last
        // condition.
        q.prepare(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted"
                                 " AND objsubid = 2 AND CAST(classid AS text) = ? AND CAST(objid AS text) = ?"
                                 " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"));
        q.addBindValue(QString::number(kClaseTestigo));
        q.addBindValue(QString::number(k));
        // A query that fails proves nothing, so the session counts as alive.
        if (!q.exec() || !q.next())
            return true;
        return q.value(0).toInt() > 0;
    }
    // The token becomes part of a path that may be unlinked below, so only the form tomaTestigo
    // makes, 32 lower-case hexadecimal digits, goes any further.
    static const QRegularExpression forma(QStringLiteral("^[0-9a-f]{32}$"));
    if (!forma.match(testigo).hasMatch())
        return false;
    const QByteArray fichero = QFile::encodeName(ficheroTestigo(testigo));
    // Without O_CREAT, asking about a session that has gone does not create its file.
    const int fd = ::open(fichero.constData(), O_RDWR | O_CLOEXEC);
    // Only a missing file means a dead session. Another error, such as no permission on a file
    // owned by another user, counts as alive.
    if (fd < 0)
        return errno != ENOENT;
    // Held by its session, or not lockable here: alive either way.
    const bool libre = bloqueaFichero(fd);
    if (libre)
        ::unlink(fichero.constData()); // the dead session's file goes
    ::close(fd);
    return !libre;
}

bool Sesion::abrePostgres(const ParametrosServidor& p)
{
    cierra();
    m_motor = Motor::PostgreSQL;
    m_servidor = p;
    // Registers a connection with the server's data but does not open it; only the name and the
    // database differ between the uses below.
    auto prepara = [&](const QString& nombre, const QString& base) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
        db.setHostName(p.host);
        db.setPort(p.puerto);
        db.setUserName(p.usuario);
        db.setPassword(p.clave);
        db.setDatabaseName(base);
        // The server's notices ("already exists, skipping") are not the user's; its
        // warnings and errors still come.
        db.setConnectOptions(QStringLiteral("options='-c client_min_messages=warning'"));
        return db;
    };
    // The installation's database first, so that a password file line naming it
    // serves the session; the server's "postgres" database only to create it.
    if (QSqlDatabase db = prepara(m_nombre, p.baseDatos); !db.open()) {
        // The handle is emptied first because Qt requires that no QSqlDatabase still refers to a
        // connection being removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nombre);
        const QString admin = m_nombre + QStringLiteral("-admin");
        bool ok = false;
        {
            // The inner block ends the life of the query and the handle before the administrative
            // connection is removed.
            QSqlDatabase a = prepara(admin, QStringLiteral("postgres"));
            if (a.open()) {
                QSqlQuery q(a);
                q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
                q.addBindValue(p.baseDatos);
                ok = q.exec();
                // A database that already exists leaves ok true: the first open failed for some
                // other reason, and the second attempt below reports it. CREATE DATABASE takes no
                // bound values, so the name goes in quoted, without any quotes of its own.
                if (ok && !q.next())
                    ok = ejecutaEn(a, QStringLiteral("CREATE DATABASE \"%1\"").arg(QString(p.baseDatos).remove(QLatin1Char('"'))));
                else if (!ok)
                    PonErrDeSql(q.lastError());
            } else {
                PonErrDeSql(a.lastError());
            }
        }
        QSqlDatabase::removeDatabase(admin);
        if (!ok)
            return false;
        db = prepara(m_nombre, p.baseDatos);
        if (!db.open()) {
            PonErrDeSql(db.lastError());
            cierra();
            return false;
        }
    }
    if (!preparaPostgres(db(), true)) {
        cierra();
        return false;
    }
    return true;
}

// Brings a freshly opened connection to the state the session expects, both on the first opening
// and after a loss. On the first opening the lists of settings and schemas are empty, because
// abrePostgres starts by closing. The second connection gets only the lock timeout.
bool Sesion::preparaPostgres(QSqlDatabase db, bool principal)
{
    if (principal && !ejecutaEn(db, QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext")))
        return false;
    // A wait for another session's lock ends in an error after a minute instead of lasting
    // indefinitely.
    if (!ejecutaEn(db, QStringLiteral("SET lock_timeout = '60s'")))
        return false;
    if (!principal)
        return true;
    if (!tomaTestigo())
        return false;
    // Values given with set_config vanish with the server session, so they are applied again here.
    // The false argument makes them last beyond the current transaction.
    for (const auto& a : m_ajustes)
        if (!ConsultaEn(db, m_motor, QStringLiteral("SELECT set_config(?, ?, false)"), {a.first, a.second}))
            return false;
    for (const auto& a : m_adjuntas)
        if (!ejecutaEn(db, QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + a.first))
            return false;
    return true;
}

bool Sesion::ponAjuste(const QString& nombre, const QString& valor)
{
    // The server is asked first, so a refused setting is not remembered and cannot make a later
    // reopening fail.
    if (!ConsultaEn(db(), m_motor, QStringLiteral("SELECT set_config(?, ?, false)"), {nombre, valor}))
        return false;
    // A repeated name replaces its value, so a reopening applies the latest one just once.
    for (auto& a : m_ajustes)
        if (a.first == nombre) {
            a.second = valor;
            return true;
        }
    m_ajustes.append({nombre, valor});
    return true;
}

bool Sesion::reabrePostgres()
{
    // The main connection goes first, and the second takes part only if conexionAparte created it.
    // Any failure ends the attempt; the next one closes and opens both again.
    for (const QString& n : {m_nombre, m_nombreAparte}) {
        if (n.isEmpty())
            continue;
        QSqlDatabase db = QSqlDatabase::database(n, false);
        db.close();
        if (!db.open()) {
            PonErrDeSql(db.lastError());
            return false;
        }
        if (!preparaPostgres(db, n == m_nombre))
            return false;
    }
    return true;
}

Sesion* Sesion::perdidaPor(const QSqlError& e)
{
    // A statement the server refuses has its SQLSTATE; a lost connection none, or one
    // of class 08 or an administrator's shutdown.
    const QString c = e.nativeErrorCode();
    // For example, "23505" (duplicate key) ends here as an ordinary refusal, while "08006",
    // "57P01" and an empty code go on to the check of the connections.
    if (!c.isEmpty() && !c.startsWith(QLatin1String("08")) && !c.startsWith(QLatin1String("57P0")))
        return nullptr;
    for (Sesion* s : sesiones()) {
        // Only a session that had opened: its token is taken last.
        if (s->m_motor != Motor::PostgreSQL || s->m_testigo.isEmpty() || !QSqlDatabase::contains(s->m_nombre))
            continue;
        if (s->m_perdida || ConexionPgRota(s->db())
            || (!s->m_nombreAparte.isEmpty() && ConexionPgRota(QSqlDatabase::database(s->m_nombreAparte, false))))
            return s;
    }
    return nullptr;
}

void Sesion::anotaPerdida(const QSqlError& e)
{
    // Only the first failure of a loss records the text and resets the flags. Later ones would
    // otherwise replace the original cause and make the message appear again.
    if (!m_perdida) {
        m_perdida = true;
        m_perdidaDicha = false;
        m_perdidaEnVuelo = false;
        m_textoDriver = (e.databaseText().isEmpty() ? e.driverText() : e.databaseText()).trimmed();
        if (m_textoDriver.isEmpty())
            m_textoDriver = TextoConexionPg(db());
    }
    // Outside the block above, since a loss noted earlier may also be met by work inside a
    // transaction.
    if (m_profundidad > 0)
        m_perdidaEnVuelo = true;
    PonErr(ErrConexionPerdida, QStringLiteral("Base de datos"), textoPerdida());
}

QString Sesion::textoPerdida() const
{
    const QString t = QStringLiteral("Se ha perdido la conexión con el servidor «") + m_servidor.host + u':'
        + QString::number(m_servidor.puerto) + QStringLiteral("»");
    return m_textoDriver.isEmpty() ? t + u'.' : t + QStringLiteral(": ") + m_textoDriver;
}

bool Sesion::atiendePerdida()
{
    // m_recuperando stops re-entry: a statement that fails during the reopening, or runs while a
    // box is shown, must not start a second recovery.
    if (!m_perdida || m_recuperando || m_abandonada)
        return false;
    m_recuperando = true;
    // The destructor lowers the flag on whichever path leaves the function.
    const struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{m_recuperando};
    // In a transaction the work goes on failing until it has ended: opened afterwards.
    const bool libre = m_profundidad == 0 && m_sinTransaccion == 0;
    // Reopening is tried before anything is shown, so after a brief cut the user gets a single box
    // saying that the connection is back.
    bool abierta = libre && reabrePostgres();
    const QString dos = SaltosDeLinea(2);
    QString perdida;
    if (!m_perdidaDicha) {
        m_perdidaDicha = true;
        perdida = textoPerdida() + dos;
        if (m_perdidaEnVuelo)
            perdida += QStringLiteral("Lo que se estaba grabando se ha deshecho: no se ha grabado nada. Repítalo.") + dos;
        // Inside a transaction the loss is announced without reopening. m_perdidaDicha is already
        // set, so the call that comes after the transaction ends does not announce it again.
        if (!libre || abierta) {
            MuestraCaja(Enmarca(perdida + (abierta ? QStringLiteral("La conexión se ha vuelto a abrir.") : QString()), 3, 3),
                vbOKOnly + vbExclamation, kTituloPerdida);
            perdida.clear();
        }
    }
    // The first question still says what was lost.
    for (; libre && !abierta; perdida.clear()) {
        const QString pregunta = QStringLiteral("El servidor «") + m_servidor.host + u':'
            + QString::number(m_servidor.puerto) + QStringLiteral("» no responde.") + dos
            + QStringLiteral("Aceptar = Volver a intentarlo.") + SaltosDeLinea(1)
            + QStringLiteral("Cancelar = Finalizar el programa.");
        if (MuestraCaja(Enmarca(perdida + pregunta, 3, 3), vbOKCancel + vbExclamation, kTituloPerdida) != vbOK) {
            // Set before ending the program, so that work done during the shutdown returns at the
            // first test of this function instead of asking again.
            m_abandonada = true;
            TerminaPrograma();
        }
        abierta = reabrePostgres();
    }
    // The loss stays noted until a reopening succeeds, so a later call tries again.
    if (abierta) {
        m_perdida = false;
        m_perdidaEnVuelo = false;
    }
    return abierta;
}

void AtiendeConexionPerdida()
{
    for (Sesion* s : sesiones())
        if (s->perdida())
            s->atiendePerdida();
}

// True means that the session owning this connection, main or second, is open again. An unknown
// connection, or one whose session has no noted loss, gives false.
bool ReabiertaTrasPerdida(const QSqlDatabase& db)
{
    const QString n = db.connectionName();
    for (Sesion* s : sesiones())
        if (s->m_perdida && (n == s->m_nombre || n == s->m_nombreAparte))
            return s->atiendePerdida();
    return false;
}

void Sesion::cierra()
{
    // A lost connection is not opened again to be closed.
    m_recuperando = true;
    // Must come before the connections close and m_principal is cleared: the server lock is
    // released through the main connection, and the token file's path is built from m_principal.
    sueltaTestigo();
    for (const QString& n : {m_nombreAparte, m_nombre}) {
        if (n.isEmpty() || !QSqlDatabase::contains(n))
            continue;
        {
            // The block ends the handle's life before removeDatabase, and the false argument looks
            // the connection up without opening it.
            QSqlDatabase db = QSqlDatabase::database(n, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(n);
    }
    m_nombreAparte.clear();
    m_principal.clear();
    m_adjuntas.clear();
    m_profundidad = 0;
    m_sinTransaccion = 0;
    m_ajustes.clear();
    m_perdida = m_perdidaDicha = m_perdidaEnVuelo = m_abandonada = false;
    m_recuperando = false;
}

bool Sesion::abierta() const
{
    // A lost connection (the driver counts it as closed) still belongs to the session.
    if (!QSqlDatabase::contains(m_nombre))
        return false;
    const QSqlDatabase db = QSqlDatabase::database(m_nombre, false);
    return db.isOpen() || m_perdida || (m_motor == Motor::PostgreSQL && ConexionPgRota(db));
}

QSqlDatabase Sesion::db() const { return QSqlDatabase::database(m_nombre, false); }

bool Sesion::estaAdjunta(const QString& esquema) const
{
    for (const auto& a : m_adjuntas)
        if (a.first == esquema)
            return true;
    return false;
}

QString Sesion::ficheroDe(const QString& esquema) const
{
    for (const auto& a : m_adjuntas)
        if (a.first == esquema)
            return a.second;
    return {};
}

bool Sesion::adjunta(const QString& esquema, const QString& ficheroLocal)
{
    // Schema names cannot be bound as values and are joined to the SQL text, so only a name that
    // NombreEsquema would leave unchanged is accepted.
    if (esquema.isEmpty() || NombreEsquema(esquema) != esquema)
        return false;
    if (m_motor == Motor::PostgreSQL) {
        if (!ejecutaEn(db(), QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + esquema))
            return false;
        // Recorded once, without a file, so that preparaPostgres can create the schema again on a
        // reopened connection.
        if (!estaAdjunta(esquema))
            m_adjuntas.append({esquema, QString()});
        return true;
    }
    const QString actual = ficheroDe(esquema);
    if (!actual.isEmpty()) {
        // Compared as absolute paths, so a relative and a full path to one file count as the same
        // and nothing is done. A different file under the same schema name needs the old one
        // detached first.
        if (QFileInfo(actual).absoluteFilePath() == QFileInfo(ficheroLocal).absoluteFilePath())
            return true;
        separa(esquema);
    }
    // A new base is made private before the engine creates it; its journals follow it.
    if (!ficheroLocal.isEmpty())
        CreaFicheroPrivado(ficheroLocal);
    QVariantList v{ficheroLocal};
    if (!ejecutaEn(db(), QStringLiteral("ATTACH DATABASE ? AS ") + esquema, v))
        return false;
    ejecutaEn(db(), QStringLiteral("PRAGMA ") + esquema + QStringLiteral(".journal_mode=DELETE"));
    m_adjuntas.append({esquema, ficheroLocal});
    // SQLite attachments belong to a single connection, so the second one, if it exists, needs its
    // own.
    if (!m_nombreAparte.isEmpty())
        ejecutaEn(QSqlDatabase::database(m_nombreAparte, false), QStringLiteral("ATTACH DATABASE ? AS ") + esquema, v);
    return true;
}

// On PostgreSQL this only forgets the schema, which stays on the server with its contents. An
// unknown schema is ignored.
void Sesion::separa(const QString& esquema)
{
    for (qsizetype i = 0; i < m_adjuntas.size(); ++i) {
        if (m_adjuntas[i].first != esquema)
            continue;
        if (m_motor == Motor::SQLite) {
            ejecutaEn(db(), QStringLiteral("DETACH DATABASE ") + esquema);
            if (!m_nombreAparte.isEmpty())
                ejecutaEn(QSqlDatabase::database(m_nombreAparte, false), QStringLiteral("DETACH DATABASE ") + esquema);
        }
        m_adjuntas.removeAt(i);
        // Leaves at once, because the removal has shifted the entries the loop was counting.
        return;
    }
}

// Gives a second connection with transactions of its own, so work done there is not tied to the
// main connection's commit or rollback. It is created on first use and returned again afterwards.
QSqlDatabase Sesion::conexionAparte()
{
    if (!m_nombreAparte.isEmpty())
        return QSqlDatabase::database(m_nombreAparte, false);
    const QString n = m_nombre + QStringLiteral("-aparte");
    QSqlDatabase db = QSqlDatabase::cloneDatabase(m_nombre, n);
    if (m_motor == Motor::SQLite) {
        if (!configuraSqlite(db))
            return db;
        // Catches up with the schemas attached so far; adjunta and separa keep both connections in
        // step from then on.
        for (const auto& a : m_adjuntas)
            ejecutaEn(db, QStringLiteral("ATTACH DATABASE ? AS ") + a.first, {a.second});
    } else if (!db.open()) {
        PonErrDeSql(db.lastError());
        return db;
    } else {
        preparaPostgres(db, false);
    }
    // Noted only after a successful opening. A failed attempt returns a connection that is not
    // ready, with the error pending, and the next call starts afresh.
    m_nombreAparte = n;
    return db;
}

} // namespace velmor
