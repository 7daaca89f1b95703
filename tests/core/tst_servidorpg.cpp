/*
 * Checks that a PostgreSQL database made for the test can be reached through Qt's QPSQL driver: a
 * table is created, a row goes in through bound values, and its text is read back by key.
 */
#include "ServidorPg.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace velmor::prueba;

class TstServidorPg : public QObject {
    Q_OBJECT
private slots:
    void creaTablaYLeeFila();
};

void TstServidorPg::creaTablaYLeeFila()
{
    VELMOR_REQUIERE_PG();
    BasePgPrueba base;
    QVERIFY(base.valida());
    {
        // The inner block ends the life of db and q before removeDatabase, since Qt warns about a
        // connection removed while objects still use it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("t"));
        db.setHostName(ServidorPg::host());
        db.setPort(ServidorPg::puerto());
        db.setUserName(ServidorPg::usuario());
        db.setDatabaseName(base.nombre());
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE prueba (id integer PRIMARY KEY, nombre text)")));
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO prueba VALUES (?, ?)")));
        q.addBindValue(1);
        // The ñ shows that text beyond ASCII survives both ways.
        q.addBindValue(QStringLiteral("Año"));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("SELECT nombre FROM prueba WHERE id = 1")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Año"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("t"));
}

QTEST_GUILESS_MAIN(TstServidorPg)
#include "tst_servidorpg.moc"
