/*
 * Checks AbreDalVexDao, which opens the accounting tables for two year suffixes, and the shared
 * handle set that DalVexDao() gives back. A test creates its own base, builds the tables, perhaps
 * removes a table or an index, calls the opener and then looks at the handles. On SQLite the
 * answer depends on what exists; on PostgreSQL it is true with the handles left closed. The
 * handles outlive a test, so they are closed before the next one starts.
 */
#include "EntornoPrueba.h"
#include "FixturaDalVex.h"
#include "SesionPrueba.h"
#include "accounting/FunDalVexDao.h"
#include "core/Estado.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstDalVexDao : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and data row. A repeated call for the same
    // company reuses the open handles, so leftovers would let the next row pass without opening
    // anything.
    void init() { CierraDalVexDao(); }
    void abreTodas_data() { FilasMotor(); }
    void abreTodas();
    void faltaAlgo_data();
    void faltaAlgo();
    void semaforoSinCodigo();
};

void TstDalVexDao::abreTodas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    ReiniciaEstadoPrueba();
    if (motor == Motor::PostgreSQL) {
        // The server has no record-level handles: true at once, whatever is missing.
        const Base b = AbreDalVexPrueba(s);
        QVERIFY(AbreDalVexDao(false, "07", "08"));
        QVERIFY(CreaTodas(b, "07", "08"));
        QVERIFY(BorraTabla(b, "SubCta07"));
        QVERIFY(AbreDalVexDao(false, "07", "08"));
        const HandlesDalVex& h = DalVexDao();
        QVERIFY(!h.BaseDalVexDao.valida());
        for (const TablaDalVex* t : { &h.RsSubCtaAnte, &h.RsSubCtaActu, &h.RsSemaDalVex, &h.RsAsien, &h.RsConcep,
                 &h.RsCuenta, &h.RsMovtos, &h.RsOperati, &h.RsRldMayor, &h.RsSecion, &h.RsTipVto, &h.RsTextoClaves,
                 &h.RsContarDalVex, &h.RsTitulo })
            QVERIFY(!t->abierta());
        QVERIFY(e.cajas().cajas().isEmpty());
        return;
    }
    QVERIFY(!AbreDalVexDao(false, "07", "08")); // no accounting base yet
    const Base b = AbreDalVexPrueba(s);
    QVERIFY(CreaTodas(b, "07", "08"));
    QVERIFY(AbreDalVexDao(false, "07", "08"));
    const HandlesDalVex& h = DalVexDao();
    QCOMPARE(h.BaseDalVexDao.esquema(), b.esquema());
    // The first suffix goes to the Ante handle and the second to the Actu one: "07" gives table
    // SubCta07 and "08" gives index SUBCTA08.
    QCOMPARE(h.RsSubCtaAnte.tabla, QString("SubCta07"));
    QCOMPARE(h.RsSubCtaActu.indice, QString("SUBCTA08"));
    QCOMPARE(h.RsSemaDalVex.indice, QString("Codigo"));
    QCOMPARE(h.RsMovtos.indice, QString("Recno"));
    QCOMPARE(h.RsTitulo.indice, QString("TITULO"));
    for (const TablaDalVex* t : { &h.RsSubCtaAnte, &h.RsSubCtaActu, &h.RsSemaDalVex, &h.RsAsien, &h.RsConcep,
             &h.RsCuenta, &h.RsMovtos, &h.RsOperati, &h.RsRldMayor, &h.RsSecion, &h.RsTipVto, &h.RsTextoClaves,
             &h.RsContarDalVex, &h.RsTitulo })
        QVERIFY2(t->abierta(), qPrintable(t->tabla));
    // The semaphore works on the handle's base.
    QVERIFY(SemaforoDao("P", h.RsSemaDalVex.base));
    QVERIFY(SemaforoDao("Q", h.RsSemaDalVex.base));

    // A second call for the same company opens nothing again, even with a table gone.
    QVERIFY(BorraTabla(b, "Titulo"));
    QVERIFY(AbreDalVexDao(false, "07", "08"));
    // Another company opens everything anew.
    Estado().KeyEmpActiva = "OTRA";
    // The arguments are unchanged, so only the company key forces the new opening; it fails
    // because Titulo was dropped above, and the old RsTitulo handle is gone too.
    QVERIFY(!AbreDalVexDao(false, "07", "08"));
    QVERIFY(!DalVexDao().RsTitulo.abierta());
    QVERIFY(e.cajas().cajas().isEmpty());
}

// semaforoAbierto marks how far the opening got: a fault in either SubCta table stops it before
// the semaphore handle, one in Movtos, Titulo or ContarDalVex after it.
void TstDalVexDao::faltaAlgo_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("indice"); // "" drops the table
    QTest::addColumn<bool>("semaforoAbierto");
    // The server opens nothing (abreTodas).
    const int m = int(Motor::SQLite);
    QTest::newRow("SubCta07") << m << "SubCta07" << "" << false;
    QTest::newRow("SubCta08") << m << "SubCta08" << "" << false;
    QTest::newRow("indice SubCta08") << m << "SubCta08" << "SUBCTA08" << false;
    QTest::newRow("Movtos") << m << "Movtos" << "" << true;
    QTest::newRow("indice Titulo") << m << "Titulo" << "Titulo" << true;
    QTest::newRow("indice Contar") << m << "ContarDalVex" << "Contar" << true;
}

void TstDalVexDao::faltaAlgo()
{
    VELMOR_MOTOR();
    QFETCH(QString, tabla);
    QFETCH(QString, indice);
    QFETCH(bool, semaforoAbierto);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    ReiniciaEstadoPrueba();
    const Base b = AbreDalVexPrueba(s);
    QVERIFY(CreaTodas(b, "07", "08"));
    QVERIFY(indice.isEmpty() ? BorraTabla(b, tabla) : BorraIndice(b, tabla, indice));
    QVERIFY(!AbreDalVexDao(false, "07", "08"));
    // Handles opened before the failure stay.
    QCOMPARE(DalVexDao().RsSemaDalVex.abierta(), semaforoAbierto);
    QVERIFY(!DalVexDao().RsTitulo.abierta());
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstDalVexDao::semaforoSinCodigo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    ReiniciaEstadoPrueba();
    const Base b = AbreDalVexPrueba(s);
    QVERIFY(CreaTodas(b, "07", "08"));
    // Unlike the indexes in faltaAlgo_data, this one may be absent: the opening succeeds and the
    // handle works on Recno instead of Codigo.
    QVERIFY(BorraIndice(b, "SemaDalVex", "Codigo"));
    QVERIFY(AbreDalVexDao(false, "07", "08"));
    QCOMPARE(DalVexDao().RsSemaDalVex.indice, QString("Recno"));
}

QTEST_MAIN(TstDalVexDao)
#include "tst_dalvexdao.moc"
