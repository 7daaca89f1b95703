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
    void init() { CierraDalVexDao(); }
    void abreTodas_data() { FilasMotor(); }
    void abreTodas();
    void faltaAlgo_data();
    void faltaAlgo();
    void semaforoSinCodigo_data() { FilasMotor(); }
    void semaforoSinCodigo();
};

void TstDalVexDao::abreTodas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    ReiniciaEstadoPrueba();
    QVERIFY(!AbreDalVexDao(false, "07", "08")); // no accounting base yet
    const Base b = AbreDalVexPrueba(s);
    QVERIFY(CreaTodas(b, "07", "08"));
    QVERIFY(AbreDalVexDao(false, "07", "08"));
    const HandlesDalVex& h = DalVexDao();
    QCOMPARE(h.BaseDalVexDao.esquema(), b.esquema());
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
    QVERIFY(!AbreDalVexDao(false, "07", "08"));
    QVERIFY(!DalVexDao().RsTitulo.abierta());
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstDalVexDao::faltaAlgo_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("indice"); // "" drops the table
    QTest::addColumn<bool>("semaforoAbierto");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/SubCta07", nombre) << int(m) << "SubCta07" << "" << false;
        QTest::addRow("%s/SubCta08", nombre) << int(m) << "SubCta08" << "" << false;
        QTest::addRow("%s/indice SubCta08", nombre) << int(m) << "SubCta08" << "SUBCTA08" << false;
        QTest::addRow("%s/Movtos", nombre) << int(m) << "Movtos" << "" << true;
        QTest::addRow("%s/indice Titulo", nombre) << int(m) << "Titulo" << "Titulo" << true;
        QTest::addRow("%s/indice Contar", nombre) << int(m) << "ContarDalVex" << "Contar" << true;
    }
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
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    ReiniciaEstadoPrueba();
    const Base b = AbreDalVexPrueba(s);
    QVERIFY(CreaTodas(b, "07", "08"));
    QVERIFY(BorraIndice(b, "SemaDalVex", "Codigo"));
    QVERIFY(AbreDalVexDao(false, "07", "08"));
    QCOMPARE(DalVexDao().RsSemaDalVex.indice, QString("Recno"));
}

QTEST_MAIN(TstDalVexDao)
#include "tst_dalvexdao.moc"
