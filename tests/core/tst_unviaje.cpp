/*
 * Checks how statements with values travel to the database, on SQLite and PostgreSQL. The first
 * test runs each kind of call, reads its result back and, on PostgreSQL, compares the text the
 * server last received with the one expected. The second inserts lists of different lengths with
 * InsertaFilas, first as new rows and then as an upsert over the same keys. UltimaSentencia serves
 * the first test: it watches the session's connection from another one.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Recordset.h"
#include "core/Sql.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// The last statement the server received from the session's connection, read from
// a second connection; empty on SQLite.
class UltimaSentencia {
public:
    // The process number has to be asked through base itself, since pg_backend_pid answers for the
    // connection that runs it. The clone has the same settings but gets its own server process, so
    // reading through it does not replace the text being watched. On SQLite m_pid stays 0 and no
    // second connection is made.
    explicit UltimaSentencia(const Base& base)
    {
        if (base.motor() != Motor::PostgreSQL)
            return;
        m_pid = ValorUnico(base, QStringLiteral("SELECT pg_backend_pid()")).toInt();
        QSqlDatabase otra = QSqlDatabase::cloneDatabase(base.db(), kNombre);
        otra.open();
    }
    ~UltimaSentencia()
    {
        // False on SQLite, where the constructor left before making the connection.
        if (QSqlDatabase::contains(kNombre)) {
            QSqlDatabase::database(kNombre).close();
            QSqlDatabase::removeDatabase(kNombre);
        }
    }
    // The query column of pg_stat_activity keeps a connection's latest statement even when it is
    // idle, so this can be read after the call under test has returned. A failed reading gives a
    // text with the error, which then shows in the failed comparison.
    QString texto() const
    {
        if (!m_pid)
            return {};
        QSqlQuery q(QSqlDatabase::database(kNombre));
        q.prepare(QStringLiteral("SELECT query FROM pg_stat_activity WHERE pid = ?"));
        q.addBindValue(m_pid);
        if (!q.exec() || !q.next())
            return QStringLiteral("(sin lectura: %1)").arg(q.lastError().text());
        return q.value(0).toString();
    }

private:
    // The connection name is shared by the whole class, so two objects alive at once would use,
    // and close, the same connection.
    static inline const QString kNombre = QStringLiteral("observa_sentencias");
    int m_pid = 0;
};

} // namespace

class TstUnViaje : public QObject {
    Q_OBJECT
private slots:
    void sentenciaConValoresVaEntera_data() { FilasMotor(); }
    void sentenciaConValoresVaEntera();
    void filasEnPocasSentencias_data();
    void filasEnPocasSentencias();
};

// Each statement with values reaches the server as itself, in one message: no
// separate prepare, execute and release, and a read set takes its fields from the
// result without asking the catalogue.
void TstUnViaje::sentenciaConValoresVaEntera()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    Base b = s.base(QStringLiteral("kum_prueba"));
    const QString t = b.tabla(QStringLiteral("Cuota"));
    QVERIFY(Ejecuta(b, QStringLiteral("CREATE TABLE ") + t
                           + QStringLiteral(" (CdFin TEXT PRIMARY KEY, Pts NUMERIC(19,4), FeAlta DATE)")));
    UltimaSentencia ultima(b);
    const bool pg = motor == Motor::PostgreSQL;

    int filas = 0;
    // The amount uses all four decimals of the column and the date is a leap day, so a rounding or
    // a wrong conversion would show when they are read back.
    QVERIFY(Ejecuta(b, QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (CdFin, Pts, FeAlta) VALUES (?, ?, ?)"),
                    {QStringLiteral("001"), QVariant::fromValue(Importe::deTexto(QStringLiteral("12.3456")).value()),
                     QDate(2024, 2, 29)},
                    &filas));
    QCOMPARE(filas, 1);
    // The text arrives with $1, $2 and $3 in place of the question marks. A separate prepare and
    // release would leave another statement as the last one.
    if (pg)
        QCOMPARE(ultima.texto(), QStringLiteral("INSERT INTO ") + t
                                     + QStringLiteral(" (CdFin, Pts, FeAlta) VALUES ($1, $2, $3)"));

    auto q = Consulta(b, QStringLiteral("SELECT Pts, FeAlta FROM ") + t + QStringLiteral(" WHERE CdFin = ?"),
                      {QStringLiteral("001")});
    QVERIFY(q && q->next());
    QCOMPARE(ImporteDe(q->value(0)).texto(), QStringLiteral("12.3456"));
    QCOMPARE(FechaDe(q->value(1)), QDate(2024, 2, 29));
    // Compared after the row and its values were read, so fetching them sent nothing more to the
    // server.
    if (pg)
        QCOMPARE(ultima.texto(), QStringLiteral("SELECT Pts, FeAlta FROM ") + t + QStringLiteral(" WHERE CdFin = $1"));

    QCOMPARE(ValorUnico(b, QStringLiteral("SELECT COUNT(*) FROM ") + t + QStringLiteral(" WHERE FeAlta < ?"),
                        {QDate(2024, 3, 1)})
                 .toInt(),
             1);
    if (pg)
        QCOMPARE(ultima.texto(), QStringLiteral("SELECT COUNT(*) FROM ") + t + QStringLiteral(" WHERE FeAlta < $1"));

    // A null text is stored as Null and an empty one as empty, on both engines alike.
    QVERIFY(Ejecuta(b, QStringLiteral("CREATE TABLE ") + b.tabla(QStringLiteral("Textos"))
                           + QStringLiteral(" (Cd TEXT PRIMARY KEY, Tx TEXT)")));
    // QString() is null, while the literal "" of the next insert is empty but not null; the two
    // must stay apart when bound.
    QVERIFY(Ejecuta(b, QStringLiteral("INSERT INTO ") + b.tabla(QStringLiteral("Textos")) + QStringLiteral(" VALUES (?, ?)"),
                    {QStringLiteral("nulo"), QString()}));
    QVERIFY(Ejecuta(b, QStringLiteral("INSERT INTO ") + b.tabla(QStringLiteral("Textos")) + QStringLiteral(" VALUES (?, ?)"),
                    {QStringLiteral("vacio"), QStringLiteral("")}));
    // Had the null been stored as empty text, this query would find no row. Had the empty text
    // been stored as Null, the next one would find none, because Tx = '' is not true for Null.
    QCOMPARE(ValorUnico(b, QStringLiteral("SELECT Cd FROM ") + b.tabla(QStringLiteral("Textos"))
                               + QStringLiteral(" WHERE Tx IS NULL")).toString(),
             QStringLiteral("nulo"));
    QCOMPARE(ValorUnico(b, QStringLiteral("SELECT Cd FROM ") + b.tabla(QStringLiteral("Textos"))
                               + QStringLiteral(" WHERE Tx = ?"), {QStringLiteral("")}).toString(),
             QStringLiteral("vacio"));

    auto rs = AbreRsDesconectado(b, QStringLiteral("SELECT CdFin, Pts FROM ") + t + QStringLiteral(" WHERE CdFin = ?"),
                                 {QStringLiteral("001")});
    QVERIFY(rs);
    QCOMPARE(rs->numCampos(), 2);
    // The field was selected as "Pts": names are found whatever their letter case.
    QVERIFY(rs->tieneCampo(QStringLiteral("pts")));
    QCOMPARE(rs->importe(QStringLiteral("Pts")).texto(), QStringLiteral("12.3456"));
    // Comes after the field count, the search by name and the amount, so none of these sent a
    // statement of its own.
    if (pg)
        QCOMPARE(ultima.texto(), QStringLiteral("SELECT CdFin, Pts FROM ") + t + QStringLiteral(" WHERE CdFin = $1"));
}

void TstUnViaje::filasEnPocasSentencias_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("n");
    // Two engines by four sizes make eight rows, named like "sqlite_101".
    for (const auto& [nombre, motor] : {std::pair{"sqlite", Motor::SQLite}, std::pair{"postgres", Motor::PostgreSQL}})
        for (int n : {1, 100, 101, 10001}) // one, a whole statement on SQLite, one more, many on the server
            QTest::addRow("%s_%d", nombre, n) << int(motor) << n;
}

// Many rows go in a few statements, every value where it belongs, and a clause
// added to each statement (an upsert) applies to every row.
void TstUnViaje::filasEnPocasSentencias()
{
    VELMOR_MOTOR();
    QFETCH(int, n);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    Base b = s.base(QStringLiteral("kum_prueba"));
    const QString t = b.tabla(QStringLiteral("Cuota"));
    QVERIFY(Ejecuta(b, QStringLiteral("CREATE TABLE ") + t
                           + QStringLiteral(" (CdFin TEXT PRIMARY KEY, Pts NUMERIC(19,4), FeAlta DATE)")));
    QList<QVariantList> filas;
    // Each value follows from i, so any row can be checked without a list. The key has five
    // digits, enough for the largest i, 10000. Dates go round the 366 days of 2024: i = 10000
    // gives 10000 % 366 = 118, which is 28 April.
    for (int i = 0; i < n; ++i)
        filas << QVariantList{QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
                              QVariant::fromValue(Importe::deTexto(QStringLiteral("%1.0001").arg(i)).value()),
                              QDate(2024, 1, 1).addDays(i % 366)};
    const QStringList campos{QStringLiteral("CdFin"), QStringLiteral("Pts"), QStringLiteral("FeAlta")};
    int hechas = 0;
    QVERIFY(InsertaFilas(b, QStringLiteral("Cuota"), campos, filas, {}, &hechas));
    // The count is the total for the call, not that of its last statement.
    QCOMPARE(hechas, n);
    QCOMPARE(ValorUnico(b, QStringLiteral("SELECT COUNT(*) FROM ") + t).toInt(), n);
    // The last row is the one to look at: with 101 rows on SQLite it travels alone in the second
    // statement, where a shifted value would show.
    const QString ultima = QStringLiteral("%1").arg(n - 1, 5, 10, QLatin1Char('0'));
    auto q = Consulta(b, QStringLiteral("SELECT Pts, FeAlta FROM ") + t + QStringLiteral(" WHERE CdFin = ?"), {ultima});
    QVERIFY(q && q->next());
    QCOMPARE(ImporteDe(q->value(0)).texto(), QStringLiteral("%1.0001").arg(n - 1));
    QCOMPARE(FechaDe(q->value(1)), QDate(2024, 1, 1).addDays((n - 1) % 366));

    // The same rows again, added to what is there.
    QVERIFY(InsertaFilas(b, QStringLiteral("Cuota"), campos, filas,
                         QStringLiteral(" ON CONFLICT (CdFin) DO UPDATE SET Pts = ") + t
                             + QStringLiteral(".Pts + excluded.Pts"),
                         &hechas));
    // An updated row counts as done too. The variable still held n from the first call, so getting
    // n and not 2n shows that the count starts afresh.
    QCOMPARE(hechas, n);
    QCOMPARE(ValorUnico(b, QStringLiteral("SELECT COUNT(*) FROM ") + t).toInt(), n);
    auto d = Consulta(b, QStringLiteral("SELECT Pts FROM ") + t + QStringLiteral(" WHERE CdFin = ?"), {ultima});
    QVERIFY(d && d->next());
    // Each amount was added to itself once: for n = 101 the last row goes from 100.0001 to
    // 200.0002. A clause missing from the second statement would have failed on the repeated key.
    QCOMPARE(ImporteDe(d->value(0)).texto(), QStringLiteral("%1.0002").arg(2 * (n - 1)));
}

QTEST_GUILESS_MAIN(TstUnViaje)
#include "tst_unviaje.moc"
