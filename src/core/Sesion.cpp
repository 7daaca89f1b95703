#include "core/Sesion.h"

#include "core/ErroresBd.h"
#include "core/Sql.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace velmor {

namespace {

bool ejecutaEn(QSqlDatabase db, const QString& sql, const QVariantList& valores = {})
{
    return EjecutaEn(db, Motor::SQLite, sql, valores);
}

} // namespace

QString NombreEsquema(const QString& catalogo)
{
    QString r;
    for (QChar c : catalogo.toLower())
        r += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QLatin1Char('_');
    return r;
}

Sesion::Sesion()
    : m_nombre(QStringLiteral("velmor-") + QUuid::createUuid().toString(QUuid::Id128))
{
}

Sesion::~Sesion() { cierra(); }

bool Sesion::configuraSqlite(QSqlDatabase& db)
{
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!db.open()) {
        PonErrDeSql(db.lastError());
        return false;
    }
    return ejecutaEn(db, QStringLiteral("PRAGMA journal_mode=DELETE"))
           && ejecutaEn(db, QStringLiteral("PRAGMA foreign_keys=OFF"));
}

bool Sesion::abreSqlite(const QString& ficheroPrincipal)
{
    cierra();
    m_motor = Motor::SQLite;
    m_principal = ficheroPrincipal;
    m_principalTemporal = ficheroPrincipal.isEmpty();
    if (m_principalTemporal)
        m_principal = QDir::temp().filePath(m_nombre + QStringLiteral(".db"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombre);
    db.setDatabaseName(m_principal);
    if (!configuraSqlite(db)) {
        cierra();
        return false;
    }
    return true;
}

bool Sesion::abrePostgres(const ParametrosServidor& p)
{
    cierra();
    m_motor = Motor::PostgreSQL;
    m_servidor = p;
    auto prepara = [&](const QString& nombre, const QString& base) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
        db.setHostName(p.host);
        db.setPort(p.puerto);
        db.setUserName(p.usuario);
        db.setPassword(p.clave);
        db.setDatabaseName(base);
        return db;
    };
    {
        // The installation's database is created the first time.
        const QString admin = m_nombre + QStringLiteral("-admin");
        bool ok = false;
        {
            QSqlDatabase a = prepara(admin, QStringLiteral("postgres"));
            if (a.open()) {
                QSqlQuery q(a);
                q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
                q.addBindValue(p.baseDatos);
                ok = q.exec();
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
    }
    QSqlDatabase db = prepara(m_nombre, p.baseDatos);
    if (!db.open()) {
        PonErrDeSql(db.lastError());
        cierra();
        return false;
    }
    if (!ejecutaEn(db, QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"))
        || !ejecutaEn(db, QStringLiteral("SET lock_timeout = '60s'"))) {
        cierra();
        return false;
    }
    return true;
}

void Sesion::cierra()
{
    for (const QString& n : {m_nombreAparte, m_nombre}) {
        if (n.isEmpty() || !QSqlDatabase::contains(n))
            continue;
        {
            QSqlDatabase db = QSqlDatabase::database(n, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(n);
    }
    m_nombreAparte.clear();
    if (m_principalTemporal && !m_principal.isEmpty()) {
        QFile::remove(m_principal);
        QFile::remove(m_principal + QStringLiteral("-journal"));
    }
    m_principal.clear();
    m_adjuntas.clear();
    m_profundidad = 0;
}

bool Sesion::abierta() const
{
    return QSqlDatabase::contains(m_nombre) && QSqlDatabase::database(m_nombre, false).isOpen();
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
    if (esquema.isEmpty() || NombreEsquema(esquema) != esquema)
        return false;
    if (m_motor == Motor::PostgreSQL) {
        if (!ejecutaEn(db(), QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + esquema))
            return false;
        if (!estaAdjunta(esquema))
            m_adjuntas.append({esquema, QString()});
        return true;
    }
    const QString actual = ficheroDe(esquema);
    if (!actual.isEmpty()) {
        if (QFileInfo(actual).absoluteFilePath() == QFileInfo(ficheroLocal).absoluteFilePath())
            return true;
        separa(esquema);
    }
    QVariantList v{ficheroLocal};
    if (!ejecutaEn(db(), QStringLiteral("ATTACH DATABASE ? AS ") + esquema, v))
        return false;
    ejecutaEn(db(), QStringLiteral("PRAGMA ") + esquema + QStringLiteral(".journal_mode=DELETE"));
    m_adjuntas.append({esquema, ficheroLocal});
    if (!m_nombreAparte.isEmpty())
        ejecutaEn(QSqlDatabase::database(m_nombreAparte, false), QStringLiteral("ATTACH DATABASE ? AS ") + esquema, v);
    return true;
}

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
        return;
    }
}

QSqlDatabase Sesion::conexionAparte()
{
    if (!m_nombreAparte.isEmpty())
        return QSqlDatabase::database(m_nombreAparte, false);
    const QString n = m_nombre + QStringLiteral("-aparte");
    QSqlDatabase db = QSqlDatabase::cloneDatabase(m_nombre, n);
    if (m_motor == Motor::SQLite) {
        if (!configuraSqlite(db))
            return db;
        for (const auto& a : m_adjuntas)
            ejecutaEn(db, QStringLiteral("ATTACH DATABASE ? AS ") + a.first, {a.second});
    } else if (!db.open()) {
        PonErrDeSql(db.lastError());
        return db;
    } else {
        ejecutaEn(db, QStringLiteral("SET lock_timeout = '60s'"));
    }
    m_nombreAparte = n;
    return db;
}

} // namespace velmor
