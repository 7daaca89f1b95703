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
        if (QSqlDatabase::contains(kNombre)) {
            QSqlDatabase::database(kNombre).close();
            QSqlDatabase::removeDatabase(kNombre);
        }
    }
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
    static inline const QString kNombre = QStringLiteral("observa_sentencias");
    int m_pid = 0;
};

} // namespace

class TstUnViaje : public QObject {
    Q_OBJECT
private slots:
    void sentenciaConValoresVaEntera_data() { FilasMotor(); }
    void sentenciaConValoresVaEntera();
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
    QVERIFY(Ejecuta(b, QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (CdFin, Pts, FeAlta) VALUES (?, ?, ?)"),
                    {QStringLiteral("001"), QVariant::fromValue(Importe::deTexto(QStringLiteral("12.3456")).value()),
                     QDate(2024, 2, 29)},
                    &filas));
    QCOMPARE(filas, 1);
    if (pg)
        QCOMPARE(ultima.texto(), QStringLiteral("INSERT INTO ") + t
                                     + QStringLiteral(" (CdFin, Pts, FeAlta) VALUES ($1, $2, $3)"));

    auto q = Consulta(b, QStringLiteral("SELECT Pts, FeAlta FROM ") + t + QStringLiteral(" WHERE CdFin = ?"),
                      {QStringLiteral("001")});
    QVERIFY(q && q->next());
    QCOMPARE(ImporteDe(q->value(0)).texto(), QStringLiteral("12.3456"));
    QCOMPARE(FechaDe(q->value(1)), QDate(2024, 2, 29));
    if (pg)
        QCOMPARE(ultima.texto(), QStringLiteral("SELECT Pts, FeAlta FROM ") + t + QStringLiteral(" WHERE CdFin = $1"));

    QCOMPARE(ValorUnico(b, QStringLiteral("SELECT COUNT(*) FROM ") + t + QStringLiteral(" WHERE FeAlta < ?"),
                        {QDate(2024, 3, 1)})
                 .toInt(),
             1);
    if (pg)
        QCOMPARE(ultima.texto(), QStringLiteral("SELECT COUNT(*) FROM ") + t + QStringLiteral(" WHERE FeAlta < $1"));

    auto rs = AbreRsDesconectado(b, QStringLiteral("SELECT CdFin, Pts FROM ") + t + QStringLiteral(" WHERE CdFin = ?"),
                                 {QStringLiteral("001")});
    QVERIFY(rs);
    QCOMPARE(rs->numCampos(), 2);
    QVERIFY(rs->tieneCampo(QStringLiteral("pts")));
    QCOMPARE(rs->importe(QStringLiteral("Pts")).texto(), QStringLiteral("12.3456"));
    if (pg)
        QCOMPARE(ultima.texto(), QStringLiteral("SELECT CdFin, Pts FROM ") + t + QStringLiteral(" WHERE CdFin = $1"));
}

QTEST_GUILESS_MAIN(TstUnViaje)
#include "tst_unviaje.moc"
