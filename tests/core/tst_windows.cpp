/*
 * Checks how the program finds its Windows folder and how it ends. The folder tests feed
 * CompruebaDirWindows good and bad paths and expect either the same path back or one critical box
 * followed by the FinDelPrograma exception. The closing test puts three attached bases into the
 * shared Estado, leaves a transaction open, calls CierraBasesYTermina and then reads the data
 * through a second session. ReiniciaEstadoPrueba runs before each test because Estado is shared
 * between them.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/FunWindows.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstWindows : public QObject {
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void carpetaValida_data();
    void carpetaValida();
    void carpetaInservible_data();
    void carpetaInservible();
    void carpetaDelSistema();
    void cierraBases_data() { FilasMotor(); }
    void cierraBases();
};

void TstWindows::carpetaValida_data()
{
    QTest::addColumn<QString>("ruta");
    QTest::newRow("drive D") << "D:\\WINDOWS";
    QTest::newRow("drive C, lower case") << "c:\\winnt";
}

// A good path comes back exactly as given, so the lower case of c:\winnt must survive, and no box
// may appear.
void TstWindows::carpetaValida()
{
    QFETCH(QString, ruta);
    EntornoPrueba e;
    QCOMPARE(CompruebaDirWindows(ruta), ruta);
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstWindows::carpetaInservible_data()
{
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("none") << "" << "¿Donde esta el directorio de WINDOWS?"
                          << SaltosDeLinea(4) + "Perdido el directorio Windows" + SaltosDeLinea(1)
                                 + ", o no se encuentra." + SaltosDeLinea(5) + "CANCELO EL PROGRAMA";
    QTest::newRow("no drive") << "\\WINDOWS" << "¿Porque esta mal el directorio WINDOWS?"
                              << SaltosDeLinea(4) + "No encuentro ':' en el directorio Windows" + SaltosDeLinea(5)
                                     + "CANCELO EL PROGRAMA";
}

// The refusal ends in an exception, so the box is read afterwards from the recorded list; exactly
// one is expected, with line breaks included in the comparison.
void TstWindows::carpetaInservible()
{
    QFETCH(QString, ruta);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    EntornoPrueba e;
    e.cajas().ok();
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, CompruebaDirWindows(ruta));
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, titulo);
    QCOMPARE(c.texto, texto);
    QCOMPARE(c.estilo, int(vbCritical));
}

void TstWindows::carpetaDelSistema()
{
    EntornoPrueba e;
    QCOMPARE(DimeDirWindows(), QString("C:\\WINDOWS"));
}

void TstWindows::cierraBases()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    Estado().sesion = &s.sesion();
    Estado().ConexionVelmor = s.base("velmor");
    Estado().ConexionDalVex = s.base("dalvex_emp01");
    Estado().BaseComodos = s.base("comodos");
    // A copy taken for the statements below; the members of Estado themselves are checked after
    // the closing.
    const Base dalvex = Estado().ConexionDalVex;
    QVERIFY(CreaTablaSiFalta(dalvex, "Asien", {{"Importe", "currency", 0, ""}}, {}));
    QVERIFY(Ejecuta(dalvex, "INSERT INTO " + dalvex.tabla("Asien") + " (Importe) VALUES (1)"));
    // Work in progress when the program ends is not kept.
    auto pendiente = std::make_unique<Transaccion>(&s.sesion());
    QVERIFY(Ejecuta(dalvex, "INSERT INTO " + dalvex.tabla("Asien") + " (Importe) VALUES (2)"));

    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, CierraBasesYTermina());
    QVERIFY(!s.sesion().abierta());
    // Pointers, so that the loop looks at the bases held in Estado and not at copies.
    for (const Base* b : {&Estado().ConexionVelmor, &Estado().ConexionDalVex, &Estado().BaseComodos})
        QVERIFY(!b->valida());
    QVERIFY(e.cajas().cajas().isEmpty());
    // The transaction object outlives its session here, so its destruction must cope with a
    // session already closed.
    pendiente.reset();

    // A new session sees what was really stored: the sum is 1, while 3 would mean the pending row
    // of 2 had been kept.
    Sesion otra;
    if (motor == Motor::SQLite)
        QVERIFY(otra.abreSqlite(e.ruta("otra.db")) && otra.adjunta("dalvex_emp01", e.ruta("dalvex_emp01.db")));
    else
        QVERIFY(otra.abrePostgres(s.parametros()) && otra.adjunta("dalvex_emp01"));
    const Base b(&otra, "dalvex_emp01");
    QCOMPARE(ValorUnico(b, "SELECT SUM(Importe) FROM " + b.tabla("Asien")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TstWindows)
#include "tst_windows.moc"
