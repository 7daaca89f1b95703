#include "ServidorPg.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace velmor::prueba {

namespace {

QString leeEstado(const QString& fichero)
{
    const QString dir = qEnvironmentVariable("VELMOR_PG_STATE");
    QFile f(QDir(dir).filePath(fichero));
    if (dir.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

bool ejecutaEnPostgres(const QString& sql)
{
    const QString con = QStringLiteral("pgadmin-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), con);
        db.setHostName(ServidorPg::host());
        db.setPort(ServidorPg::puerto());
        db.setUserName(ServidorPg::usuario());
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok)
                qWarning("%s", qPrintable(q.lastError().text()));
        } else {
            qWarning("%s", qPrintable(db.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(con);
    return ok;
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

int ServidorPg::puerto() { return leeEstado(QStringLiteral("port")).toInt(); }

BasePgPrueba::BasePgPrueba()
{
    if (!ServidorPg::disponible())
        return;
    const QString n = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128);
    if (ejecutaEnPostgres(QStringLiteral("CREATE DATABASE ") + n))
        m_nombre = n;
}

BasePgPrueba::~BasePgPrueba()
{
    if (!m_nombre.isEmpty())
        ejecutaEnPostgres(QStringLiteral("DROP DATABASE IF EXISTS ") + m_nombre + QStringLiteral(" WITH (FORCE)"));
}

} // namespace velmor::prueba
