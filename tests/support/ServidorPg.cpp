/*
 * Reaches the PostgreSQL test server through the files of the folder in VELMOR_PG_STATE, read anew
 * at each call, so changing that variable switches every later caller to another server.
 * Administrative statements go through one maintenance connection per thread. BasePgPrueba uses
 * them to create and drop a test's database, and ServidorPgPropio points the variable at its own
 * folder for as long as it lives.
 */
#include "ServidorPg.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <functional>

namespace velmor::prueba {

namespace {

// An unset variable, an absent file and an empty file all give an empty text, which callers take
// as "not there".
QString leeEstado(const QString& fichero)
{
    const QString dir = qEnvironmentVariable("VELMOR_PG_STATE");
    QFile f(QDir(dir).filePath(fichero));
    if (dir.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

// Named after the thread because a QSqlDatabase connection may only be used from the thread that
// made it.
QString conexionAdmin()
{
    return QStringLiteral("pgadmin-%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

// Runs `trabajo` on this thread's connection to the server's maintenance database, opened
// at its first use and kept: a test makes and drops several databases.
bool enPostgres(const std::function<bool(QSqlDatabase&)>& trabajo)
{
    const QString con = conexionAdmin();
    // The false keeps database() from opening the connection by itself; it is opened below with
    // the current host and port.
    QSqlDatabase db = QSqlDatabase::contains(con) ? QSqlDatabase::database(con, false)
                                                  : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), con);
    // `trabajo` can run twice, the second time from its first statement on a fresh connection.
    for (int intento = 0; intento < 2; ++intento) {
        if (!db.isOpen()) {
            db.setHostName(ServidorPg::host());
            db.setPort(ServidorPg::puerto());
            db.setUserName(ServidorPg::usuario());
            db.setDatabaseName(QStringLiteral("postgres"));
            if (!db.open()) {
                qWarning("%s", qPrintable(db.lastError().text()));
                return false;
            }
        }
        if (trabajo(db))
            return true;
        // A connection the server closed meanwhile is opened again once.
        QSqlQuery viva(db);
        // A connection that still answers means the work itself failed, or found nothing, so
        // repeating it is pointless.
        if (viva.exec(QStringLiteral("SELECT 1")))
            return false;
        db.close();
    }
    return false;
}

} // namespace

bool ServidorPg::disponible() { return puerto() > 0; }

QString ServidorPg::motivo()
{
    const QString ausente = leeEstado(QStringLiteral("absent"));
    if (!ausente.isEmpty())
        return ausente;
    return QStringLiteral("the PostgreSQL test server is not running (VELMOR_PG_STATE)");
}

// A missing or unreadable port becomes 0, which disponible() takes as no server.
int ServidorPg::puerto() { return leeEstado(QStringLiteral("port")).toInt(); }

bool ServidorPg::ejecuta(const QStringList& sentencias, bool callada)
{
    return enPostgres([&](QSqlDatabase& db) {
        QSqlQuery q(db);
        for (const QString& sql : sentencias)
            if (!q.exec(sql)) {
                if (!callada)
                    qWarning("%s", qPrintable(q.lastError().text()));
                return false;
            }
        return true;
    });
}

bool ServidorPg::existeBase(const QString& nombre)
{
    // False also when the server can't be reached.
    return enPostgres([&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
        q.addBindValue(nombre);
        return q.exec() && q.next();
    });
}

ServidorPgPropio::ServidorPgPropio()
    : m_anterior(qgetenv("VELMOR_PG_STATE"))
{
    // Set before the start, so that everything from here on looks for the server in this folder.
    qputenv("VELMOR_PG_STATE", QFile::encodeName(m_estado.path()));
    if (!orden("start"))
        qWarning("the test's own PostgreSQL server did not start");
}

ServidorPgPropio::~ServidorPgPropio()
{
    // This thread's maintenance connection was to this server.
    if (QSqlDatabase::contains(conexionAdmin())) {
        // The connection name depends only on the thread, so left open it would be reused for the
        // server that comes back into force below.
        QSqlDatabase::database(conexionAdmin(), false).close();
        QSqlDatabase::removeDatabase(conexionAdmin());
    }
    // m_estado is destroyed after this body, so its folder still exists for the stop.
    orden("stop");
    // A variable that was unset comes back empty, which leeEstado treats alike.
    qputenv("VELMOR_PG_STATE", m_anterior);
}

bool ServidorPgPropio::orden(const char* orden)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(VELMOR_PGFIXTURE), { QString::fromLatin1(orden), m_estado.path() });
    // Waits up to two minutes; a timeout, a crash or a nonzero exit code counts as failure.
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool ServidorPgPropio::detiene() { return ServidorPg::disponible() && orden("pause"); }

bool ServidorPgPropio::arranca() { return ServidorPg::disponible() && orden("resume"); }

BasePgPrueba::BasePgPrueba(AlUsarla)
{
    // Id128 gives 32 hexadecimal digits without braces or hyphens, so the name can stand unquoted
    // in SQL. Without a server it stays empty and valida() is false.
    if (ServidorPg::disponible())
        m_nombre = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128);
}

BasePgPrueba::BasePgPrueba()
    : BasePgPrueba(AlUsarla {})
{
    // A failed creation clears the name, so valida() tells the test.
    if (valida() && !crea())
        m_nombre.clear();
}

bool BasePgPrueba::crea(const QString& plantilla, bool callada)
{
    // FORCE ends sessions still connected, which would otherwise block the drop. If the drop
    // fails, m_creada stays true and the destructor tries again.
    if (m_creada
        && !ServidorPg::ejecuta({ QStringLiteral("DROP DATABASE IF EXISTS ") + m_nombre + QStringLiteral(" WITH (FORCE)") }))
        return false;
    // For a template p this sends "CREATE DATABASE t_... TEMPLATE p STRATEGY FILE_COPY". On
    // failure the name is kept, so crea() may be called again.
    m_creada = ServidorPg::ejecuta({ QStringLiteral("CREATE DATABASE ") + m_nombre
            + (plantilla.isEmpty() ? QString() : QStringLiteral(" TEMPLATE ") + plantilla) + kCopiaDeFicheros },
        callada);
    return m_creada;
}

BasePgPrueba::~BasePgPrueba()
{
    if (m_creada)
        ServidorPg::ejecuta({ QStringLiteral("DROP DATABASE IF EXISTS ") + m_nombre + QStringLiteral(" WITH (FORCE)") });
}

} // namespace velmor::prueba
