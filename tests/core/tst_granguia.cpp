/*
 * Checks the store of settings kept in table GranGuia, where application, company and key name one
 * value. CosaDeGranGuiaAdo works in two modes: "G" reads a setting and creates it with the given
 * default when it is missing, "P" writes it. The tests prepare a base through preparaVelmor, call
 * the function, and then look at the answer, the ok flag, the message boxes raised and the rows
 * left in the table. The last ones open a second session as another workstation, to show what
 * happens when both meet on the same row or base.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunTablas.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// The state is reset first, because the session and the connection set here would otherwise be
// lost. The connection is set when the table could be created; tablaNueva checks that it is valid.
// Estado() keeps a pointer to the session, so s must outlive the calls that use it.
Base preparaVelmor(SesionPrueba& s)
{
    ReiniciaEstadoPrueba();
    Estado().sesion = &s.sesion();
    Base b = s.base(QStringLiteral("velmor"));
    if (CreaTablaGranGuia(b))
        Estado().ConexionVelmor = b;
    return b;
}

// Runs a new query per call, so a test must call it again to see later changes. Ordering by RECNO
// puts the newest row last, which leeCreaYConserva relies on with MoveLast().
std::unique_ptr<RsLectura> filas(const Base& b)
{
    return AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("GranGuia") + " ORDER BY RECNO");
}

// Builds the whole text of a box, blank lines included, since parametros() compares it in full.
QString marco(const QString& texto)
{
    return SaltosDeLinea(6) + texto + SaltosDeLinea(5);
}

} // namespace

// Tests fed by FilasMotor() run per database engine. The two about a busy base and a simultaneous
// creation are tied to one engine, as their locking differs.
class TstGranGuia : public QObject
{
    Q_OBJECT
private slots:
    void tablaNueva_data() { FilasMotor(); }
    void tablaNueva();
    void leeCreaYConserva_data() { FilasMotor(); }
    void leeCreaYConserva();
    void escribe_data() { FilasMotor(); }
    void escribe();
    void valorNulo_data() { FilasMotor(); }
    void valorNulo();
    void parametros_data();
    void parametros();
    void grabacionFallida_data();
    void grabacionFallida();
    void sinBase();
    void lecturaSinEspera_data() { FilasMotor(); }
    void lecturaSinEspera();
    void lecturaConBaseOcupada();
    void creacionSimultanea_data();
    void creacionSimultanea();
};

void TstGranGuia::tablaNueva()
{
    // Declares motor, the engine of the current row, which SesionPrueba needs below.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = preparaVelmor(s);
    QVERIFY(Estado().ConexionVelmor.valida());
    const QList<QPair<QString, int>> campos = { { "Aplica", 32 }, { "Empresa", 32 }, { "Clave", 100 },
        { "Cosa", 64 }, { "Grupo", 16 }, { "Modificable", 1 } };
    for (const auto& [campo, tamano] : campos)
        QCOMPARE(TamanoCampo(b, "GranGuia", campo), tamano);
    QCOMPARE(filas(b)->RecordCount(), 0);
    // The unique index allows one row per application, company and key.
    const QString ins = "INSERT INTO " + b.tabla("GranGuia") + " (Aplica, Empresa, Clave) VALUES (?, ?, ?)";
    // The two keys differ in the case of one letter, and the second insert must fail: the index
    // itself ignores case, on both engines.
    QVERIFY(Ejecuta(b, ins, { "KUM", "PRUEBA", "Clave" }));
    QVERIFY(!Ejecuta(b, ins, { "KUM", "PRUEBA", "clave" }));
    // A second call leaves the table and its rows alone.
    QVERIFY(CreaTablaGranGuia(b));
    QCOMPARE(filas(b)->RecordCount(), 1);
}

void TstGranGuia::leeCreaYConserva()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = preparaVelmor(s);
    bool ok = false;
    // The table is empty, so the default is both answered and stored. Empty application and
    // company stand for the current ones, KUM and PRUEBA, as the row shows.
    QCOMPARE(CosaDeGranGuiaAdo("G", "Mayor Propietario", "S", "", "", &ok), QString("S"));
    QVERIFY(ok);
    auto rs = filas(b);
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->texto("Aplica"), QString("KUM"));
    QCOMPARE(rs->texto("Empresa"), QString("PRUEBA"));
    QCOMPARE(rs->texto("Clave"), QString("Mayor Propietario"));
    QCOMPARE(rs->texto("Cosa"), QString("S"));
    // A setting created by a read leaves these two fields null, not empty or zero.
    QVERIFY(rs->valor("Grupo").isNull());
    QVERIFY(rs->valor("Modificable").isNull());

    // Another default, the key in other letters, application and company in lower case.
    QCOMPARE(CosaDeGranGuiaAdo("G", "Mayor Propietario", "N"), QString("S"));
    // The stored S wins over the default N although the mode, key, application and company all
    // come in another case.
    QCOMPARE(CosaDeGranGuiaAdo("g", "MAYOR PROPIETARIO", "N", "kum", "prueba", &ok), QString("S"));
    QVERIFY(ok);
    rs = filas(b);
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->texto("Clave"), QString("Mayor Propietario"));

    // The same key under another company or application is another setting.
    Estado().KeyEmpActiva = "EMP01";
    // The active company changed, so the empty argument now names EMP01 and a second row is
    // created.
    QCOMPARE(CosaDeGranGuiaAdo("G", "Mayor Propietario", "N"), QString("N"));
    QCOMPARE(CosaDeGranGuiaAdo("G", "Mayor Propietario", "X", "dalvex", "cualquiera"), QString("X"));
    rs = filas(b);
    QCOMPARE(rs->RecordCount(), 3);
    rs->MoveLast();
    // Application and company are stored in capitals, while the key keeps the letters it was
    // created with.
    QCOMPARE(rs->texto("Aplica"), QString("DALVEX"));
    QCOMPARE(rs->texto("Empresa"), QString("CUALQUIERA"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstGranGuia::escribe()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = preparaVelmor(s);
    bool ok = false;
    QCOMPARE(CosaDeGranGuiaAdo("P", "Porcentaje de IVA", "21", "", "", &ok), QString("21"));
    QVERIFY(ok);
    // The write finds the row whatever the case of the key and replaces its value. One row
    // remains, still with the first spelling of the key.
    QCOMPARE(CosaDeGranGuiaAdo("p", "porcentaje de iva", "16", "", "", &ok), QString("16"));
    QVERIFY(ok);
    QCOMPARE(CosaDeGranGuiaAdo("G", "Porcentaje de IVA", "0"), QString("16"));
    auto rs = filas(b);
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->texto("Clave"), QString("Porcentaje de IVA"));

    // Quotes of either kind are part of the key.
    const QString clave = "Cuenta «Caja» d'Alacant; DROP TABLE GranGuia";
    QCOMPARE(CosaDeGranGuiaAdo("P", clave, "570000000001", "", "", &ok), QString("570000000001"));
    QVERIFY(ok);
    QCOMPARE(CosaDeGranGuiaAdo("G", clave, "x"), QString("570000000001"));
    // A doubled quote is a different key from a single one. If the text were unescaped on the way,
    // this read would answer 570000000001 instead of its default. It adds the third row.
    QCOMPARE(
        CosaDeGranGuiaAdo("G", "Cuenta «Caja» d''Alacant; DROP TABLE GranGuia", "otra"), QString("otra"));
    QCOMPARE(filas(b)->RecordCount(), 3);
    QVERIFY(e.cajas().cajas().isEmpty());
}

// A row with a null value counts as an existing setting: the answer is empty, the default D is not
// used, and the null stays in the table.
void TstGranGuia::valorNulo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = preparaVelmor(s);
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("GranGuia") + " (Aplica, Empresa, Clave) VALUES (?, ?, ?)",
        { "KUM", "PRUEBA", "Sin Valor" }));
    bool ok = false;
    QCOMPARE(CosaDeGranGuiaAdo("G", "Sin Valor", "D", "", "", &ok), QString(""));
    QVERIFY(ok);
    auto rs = filas(b);
    QCOMPARE(rs->RecordCount(), 1);
    QVERIFY(rs->valor("Cosa").isNull());
}

void TstGranGuia::parametros_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("linea");
    // The mode must be exactly one of the two letters, in either case. It is not trimmed, so " g"
    // is refused as well.
    const QString modoMal = "Indicar si debe Leer(G) o Grabar(P)";
    QTest::newRow("other letter") << "X"
                                  << "Clave" << modoMal;
    QTest::newRow("blank before the letter") << " g"
                                             << "Clave" << modoMal;
    QTest::newRow("two letters") << "GP"
                                 << "Clave" << modoMal;
    QTest::newRow("empty mode") << ""
                                << "Clave" << modoMal;
    QTest::newRow("empty key, read") << "G"
                                     << ""
                                     << "No se ha indicado Clave del Guia";
    QTest::newRow("empty key, write") << "p"
                                      << ""
                                      << "No se ha indicado Clave del Guia";
}

void TstGranGuia::parametros()
{
    QFETCH(QString, modo);
    QFETCH(QString, clave);
    QFETCH(QString, linea);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base b = preparaVelmor(s);
    // The answer to the box is queued before the call that raises it.
    e.cajas().ok();
    // Starts as true so that the check below proves the call cleared it.
    bool ok = true;
    // A wrong parameter answers an empty string and not the value passed, and leaves the table
    // untouched.
    QCOMPARE(CosaDeGranGuiaAdo(modo, clave, "valor", "", "", &ok), QString());
    QVERIFY(!ok);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, QString("Error Parámetro Función CosaDeGranGuiaAdo"));
    QCOMPARE(c.estilo, 48);
    QCOMPARE(c.texto, marco("Error Parámetro Función CosaDeGranGuiaAdo" + SaltosDeLinea(2) + linea));
    QCOMPARE(filas(b)->RecordCount(), 0);
}

void TstGranGuia::grabacionFallida_data()
{
    // Fills the engine column by hand, because the cases are the product of two engines and two
    // modes.
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("modo");
    for (const auto& [nombre, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/read", nombre) << int(m) << "G";
        QTest::addRow("%s/write", nombre) << int(m) << "P";
    }
}

void TstGranGuia::grabacionFallida()
{
    VELMOR_MOTOR();
    QFETCH(QString, modo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = preparaVelmor(s);
    // A value longer than the field is refused: the caller gets its value and is told.
    const QString largo(65, QLatin1Char('9'));
    e.cajas().ok();
    bool ok = true;
    // The value has 65 characters, one more than Cosa holds. The read fails too, because it has to
    // insert its default, and both modes still answer the value they were given.
    QCOMPARE(CosaDeGranGuiaAdo(modo, "Texto Largo", largo, "", "", &ok), largo);
    QVERIFY(!ok);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
    // The box must name the field at fault; the case is ignored because engines may write the name
    // differently.
    QVERIFY(e.cajas().cajas().first().texto.contains("Cosa", Qt::CaseInsensitive));
    QCOMPARE(filas(b)->RecordCount(), 0);
    // The store is usable afterwards.
    QCOMPARE(CosaDeGranGuiaAdo(modo, "Texto Largo", "corto", "", "", &ok), QString("corto"));
    QVERIFY(ok);
    QCOMPARE(filas(b)->RecordCount(), 1);
}

// Without a connection the two modes differ: a read answers an empty string, not its default D,
// while a write hands back its value. Both clear ok and raise a box, hence the two queued answers.
void TstGranGuia::sinBase()
{
    EntornoPrueba e;
    ReiniciaEstadoPrueba();
    e.cajas().ok().ok();
    bool ok = true;
    QCOMPARE(CosaDeGranGuiaAdo("G", "Clave", "D", "", "", &ok), QString());
    QVERIFY(!ok);
    QCOMPARE(CosaDeGranGuiaAdo("P", "Clave", "V", "", "", &ok), QString("V"));
    QVERIFY(!ok);
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
}

void TstGranGuia::creacionSimultanea_data()
{
    // respuesta is what the caller gets and guardado what the table holds afterwards; they differ
    // for a read that loses the race.
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<QString>("guardado");
    QTest::newRow("read answers its own default") << "G"
                                                  << "mio"
                                                  << "suyo";
    QTest::newRow("write stores its value") << "P"
                                            << "mio"
                                            << "mio";
}

// Another workstation creates the same setting while this one is creating it: the
// unique index refuses the second row, without a box; a read keeps the other's row and
// answers its own default, a write goes over it.
void TstGranGuia::creacionSimultanea()
{
    VELMOR_REQUIERE_PG();
    QFETCH(QString, modo);
    QFETCH(QString, respuesta);
    QFETCH(QString, guardado);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::PostgreSQL);
    Base b = preparaVelmor(s);
    const ParametrosServidor p = s.parametros();
    // Progress of the other thread: 0 while it starts, -1 if it could not connect, 1 once its row
    // is inserted but not committed, 2 after the commit.
    std::atomic<int> paso { 0 };
    bool ok = false;
    QString r;
    {
        // The jthread joins at the end of this block, also when a check fails and returns early.
        // That is why paso, ok and r are declared outside it.
        std::jthread otro([&] {
            Sesion otra;
            if (!otra.abrePostgres(p) || !otra.adjunta("velmor")) {
                paso = -1;
                return;
            }
            Base ob(&otra, "velmor");
            Transaccion t(&otra);
            Ejecuta(ob,
                "INSERT INTO " + ob.tabla("GranGuia") + " (Aplica, Empresa, Clave, Cosa) VALUES (?, ?, ?, ?)",
                { "KUM", "PRUEBA", "Simultanea", "suyo" });
            // Set after the insert and before the commit: from here the same key inserted by the
            // first session has to wait for this transaction.
            paso = 1;
            // Commits once the first workstation waits on the row.
            QElapsedTimer reloj;
            reloj.start();
            // Looks for a session of this database waiting on a lock, which is the sign that the
            // main thread has reached its insert. After 30 s it commits anyway, so the test cannot
            // hang.
            while (reloj.elapsed() < 30000
                && ValorUnico(ob,
                       "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                       "AND wait_event_type = 'Lock'")
                        .toInt()
                    == 0)
                QThread::msleep(2);
            t.confirma();
            paso = 2;
        });
        // The main thread must not call the function before the other row is in place, or it would
        // create the setting unopposed. The next check tells a failed connection (-1) from a ready
        // one.
        QTRY_VERIFY_WITH_TIMEOUT(paso != 0, 30000);
        QCOMPARE(paso.load(), 1);
        // Blocks inside the insert until the other thread commits, and then meets the duplicate.
        r = CosaDeGranGuiaAdo(modo, "Simultanea", "mio", "", "", &ok);
    }
    QCOMPARE(paso.load(), 2);
    QCOMPARE(r, respuesta);
    QVERIFY(ok);
    QVERIFY(e.cajas().cajas().isEmpty());
    auto rs = filas(b);
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->texto("Cosa"), guardado);
}

// Another workstation holds a posting open on the shared base (its write lock, and
// the setting's row locked): reading settings answers the stored value at once.
void TstGranGuia::lecturaSinEspera()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = preparaVelmor(s);
    bool ok = false;
    // The setting is stored beforehand, so the reads below have a row to find and nothing to
    // create.
    CosaDeGranGuiaAdo("P", "Clave1", "valor1", "KUM", "PRUEBA", &ok);
    QVERIFY(ok);
    Sesion otra;
    // On SQLite the second session attaches the same file; on PostgreSQL it connects with the same
    // parameters.
    if (motor == Motor::SQLite)
        QVERIFY(otra.abreSqlite(e.ruta("otra.db")) && otra.adjunta("velmor", s.sesion().ficheroDe("velmor")));
    else
        QVERIFY(otra.abrePostgres(s.parametros()) && otra.adjunta("velmor"));
    const Base ob(&otra, "velmor");
    {
        // The recordset lives until the end of the block, so the edit stays pending while the
        // reads run.
        auto rs = AbreRecordsetEditable(ob, "GranGuia", "Aplica = ? AND Empresa = ? AND Clave = ?",
            { "KUM", "PRUEBA", "Clave1" });
        QVERIFY(rs && rs->RecordCount() == 1);
        rs->setValor("Cosa", "sin grabar");
        QVERIFY(rs->Update());
        QElapsedTimer reloj;
        reloj.start();
        for (int i = 0; i < 200; ++i) {
            // Answering valor1 and not "sin grabar" shows that the pending change is not seen. A
            // single lock wait among the 200 reads would exceed the limit checked below.
            QCOMPARE(CosaDeGranGuiaAdo("G", "Clave1", "otro", "KUM", "PRUEBA", &ok), QString("valor1"));
            QVERIFY(ok);
        }
        // Far below the lock waits (30 s on SQLite, 60 s on PostgreSQL).
        QVERIFY(reloj.elapsed() < 10000);
    }
    QVERIFY(e.cajas().cajas().isEmpty());
}

// A window's first read of a setting while another workstation holds the bases: the
// default answers at once, nothing is written and nothing asked; the row comes with
// the first read once the bases are free.
void TstGranGuia::lecturaConBaseOcupada()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    // The table has to be created before the other session takes its lock.
    Base b = preparaVelmor(s);
    Sesion otra;
    QVERIFY(otra.abreSqlite(e.ruta("otra.db")) && otra.adjunta("velmor", s.sesion().ficheroDe("velmor")));
    bool ok = false;
    {
        // Nothing confirms this transaction; the end of the block closes it and frees the base.
        Transaccion suya(&otra);
        QVERIFY(suya.activa());
        // The error is cleared first so that the check after the call shows that the skipped write
        // left none behind.
        LimpiaErr();
        QElapsedTimer reloj;
        reloj.start();
        QCOMPARE(CosaDeGranGuiaAdo("G", "Nueva", "defecto", "", "", &ok), QString("defecto"));
        QVERIFY(ok);
        QVERIFY(reloj.elapsed() < 10000);
        // No transaction may stay open in the reader's own session after giving up the write.
        QCOMPARE(s.sesion().profundidad(), 0);
        QCOMPARE(Err().numero, 0);
    }
    QCOMPARE(filas(b)->RecordCount(), 0);
    // The default answered while the base was busy was not stored, so this read creates the row
    // with its own, "otro". The next one finds it and ignores "tercero".
    QCOMPARE(CosaDeGranGuiaAdo("G", "Nueva", "otro", "", "", &ok), QString("otro"));
    QVERIFY(ok);
    QCOMPARE(CosaDeGranGuiaAdo("G", "Nueva", "tercero", "", "", &ok), QString("otro"));
    QCOMPARE(filas(b)->RecordCount(), 1);
    QVERIFY(e.cajas().cajas().isEmpty());
}

QTEST_GUILESS_MAIN(TstGranGuia)
#include "tst_granguia.moc"
