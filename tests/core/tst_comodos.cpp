/*
 * Opens the scratch base of a program and checks where it lives, that each opening empties it, and
 * what happens when a table or the drive cannot be used. prepara has to run before
 * AbreBaseComodos, which takes the session, drive letter and program name from Estado and leaves
 * the opened base there. In SQLite the base is a file attached to the session, in PostgreSQL a
 * schema, so several checks depend on the engine.
 */
#include "ComodosSinCarpeta.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunPuesto.h"
#include "core/FunComodos.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "platform/Registro.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QDir>
#include <QSysInfo>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Starts from a clean state and maps drive D to a folder of the test environment through the
// settings. Nothing is opened yet, so a test can still change the drive or the program name.
void prepara(EntornoPrueba& e, SesionPrueba& s)
{
    ReiniciaEstadoPrueba();
    Estado().sesion = &s.sesion();
    Estado().DiscoComodos = "D";
    // The drive itself exists; the folders under it are created.
    QDir().mkpath(e.ruta("discoD"));
    SaveSetting("Discos", "Unidades", "D", e.ruta("discoD"));
}

// Makes a table with one row in the scratch base that is open at that moment; AbreBaseComodos must
// have succeeded before.
void creaTablaDeTrabajo(const QString& nombre)
{
    const Base b = Estado().BaseComodos;
    QVERIFY(CreaTablaSiFalta(b, nombre, { { "Texto", "text", 20, "" } }, { { nombre, "Texto", false } }));
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla(nombre) + " (Texto) VALUES (?)", { "fila" }));
}

} // namespace

class TstComodos : public QObject
{
    Q_OBJECT
private slots:
    void primerUso_data() { FilasMotor(); }
    void primerUso();
    void ficheroPorUnidadYPrograma_data();
    void ficheroPorUnidadYPrograma();
    void vaciaAlAbrir_data() { FilasMotor(); }
    void vaciaAlAbrir();
    void tablaEnUso_data() { FilasMotor(); }
    void tablaEnUso();
    void unidadInutilizable();
};

void TstComodos::primerUso()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    QVERIFY(AbreBaseComodos());
    QVERIFY(Estado().BaseComodos.valida());
    QVERIFY(TablasDeBase(Estado().BaseComodos).isEmpty());
    // SQLite attaches the file under the fixed name "comodos". The PostgreSQL schema carries host,
    // user and program in its name and is cut at 63, the longest identifier the server keeps.
    if (motor == Motor::SQLite) {
        const QString fichero = e.ruta("discoD/Velmor.Win/FilesPto/KUM/Comodosvelmor.db");
        QVERIFY2(QFileInfo::exists(fichero), qPrintable(fichero));
        QCOMPARE(s.sesion().ficheroDe("comodos"), fichero);
        QCOMPARE(Estado().BaseComodos.esquema(), QString("comodos"));
    } else {
        // One per host, user and program: two users of one host never share it.
        QCOMPARE(Estado().BaseComodos.esquema(),
            ("comodos_" + NombreEsquema(QSysInfo::machineHostName() + "_" + DimeUsuarioWindows() + "_velmor"))
                .left(63));
    }
    // The new base must also be writable, and none of this may raise a box.
    creaTablaDeTrabajo("TBQ_123456");
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstComodos::ficheroPorUnidadYPrograma_data()
{
    QTest::addColumn<QString>("disco");
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QString>("fichero");
    QTest::newRow("mapped drive") << "D"
                                  << "velmor"
                                  << "discoD/Velmor.Win/FilesPto/KUM/Comodosvelmor.db";
    QTest::newRow("drive letter in lower case") << "d"
                                                << "velmor"
                                                << "discoD/Velmor.Win/FilesPto/KUM/Comodosvelmor.db";
    // Letter E has no entry in the settings, since prepara stores only D.
    QTest::newRow("unmapped drive is the home folder") << "E"
                                                       << "velmor"
                                                       << "home/Velmor.Win/FilesPto/KUM/Comodosvelmor.db";
    // The program name goes into the file name with its case kept.
    QTest::newRow("another program") << "D"
                                     << "Velmor07"
                                     << "discoD/Velmor.Win/FilesPto/KUM/ComodosVelmor07.db";
}

void TstComodos::ficheroPorUnidadYPrograma()
{
    QFETCH(QString, disco);
    QFETCH(QString, programa);
    QFETCH(QString, fichero);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    Estado().DiscoComodos = disco;
    Estado().NombrePrograma = programa;
    // The path is already known before the opening; the opening then has to create the file in
    // that very place, missing folders included.
    QCOMPARE(FicheroComodos(), e.ruta(fichero));
    QVERIFY(AbreBaseComodos());
    QVERIFY(QFileInfo::exists(e.ruta(fichero)));
}

void TstComodos::vaciaAlAbrir()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    QVERIFY(AbreBaseComodos());
    creaTablaDeTrabajo("TBQ_1");
    creaTablaDeTrabajo("TBQ_22");
    creaTablaDeTrabajo("Temporal");
    QCOMPARE(TablasDeBase(Estado().BaseComodos).size(), 3);
    // The second opening of the same base drops the three tables together with their rows.
    QVERIFY(AbreBaseComodos());
    QVERIFY(TablasDeBase(Estado().BaseComodos).isEmpty());

    // Another program on the same workstation keeps a scratch base of its own.
    creaTablaDeTrabajo("DelPrimero");
    // Kept by value, because the next openings replace the base held in Estado.
    const Base primera = Estado().BaseComodos;
    Estado().NombrePrograma = "velmor07";
    QVERIFY(AbreBaseComodos());
    QVERIFY(TablasDeBase(Estado().BaseComodos).isEmpty());
    Estado().NombrePrograma = "velmor";
    // Returning to the first program opens its own base again, and that opening is what removes
    // DelPrimero.
    QVERIFY(AbreBaseComodos());
    QVERIFY(TablasDeBase(Estado().BaseComodos).isEmpty());
    if (motor == Motor::PostgreSQL)
        QVERIFY(Estado().BaseComodos.esquema() == primera.esquema());
    QVERIFY(e.cajas().cajas().isEmpty());
}

// A table that cannot be dropped must not stop the opening: it stays for now and goes at a later
// opening, when it is free.
void TstComodos::tablaEnUso()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    QVERIFY(AbreBaseComodos());
    creaTablaDeTrabajo("EnUso");
    creaTablaDeTrabajo("Libre");
    const Base b = Estado().BaseComodos;
    {
        // A statement still reading the table, or a lock held by another connection.
        QSqlQuery lectura(s.sesion().db());
        // The lock needs a connection of its own, since a session is not blocked by locks it holds
        // itself.
        QSqlDatabase otra = s.sesion().conexionAparte();
        QSqlQuery bloqueo(otra);
        if (motor == Motor::SQLite) {
            // With a second row in the table, the SELECT still has one to deliver after next(), so
            // the statement remains active.
            QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("EnUso") + " (Texto) VALUES (?)", { "otra" }));
            lectura.setForwardOnly(true);
            QVERIFY(lectura.exec("SELECT * FROM " + b.tabla("EnUso")));
            QVERIFY(lectura.next());
        } else {
            // Without a limit the DROP would wait for the lock for as long as bloqueo holds it,
            // and bloqueo lets go only after the opening returns.
            QVERIFY(Ejecuta(b, "SET lock_timeout = '200ms'"));
            QVERIFY(bloqueo.exec("BEGIN"));
            // This is the weakest table lock, the one a plain SELECT takes, yet DROP TABLE needs
            // an exclusive lock and conflicts with it.
            QVERIFY(bloqueo.exec("LOCK TABLE " + b.tabla("EnUso") + " IN ACCESS SHARE MODE"));
        }
        QVERIFY(AbreBaseComodos());
        if (motor == Motor::PostgreSQL)
            QVERIFY(bloqueo.exec("ROLLBACK"));
    }
    // The block has ended, so lectura is destroyed and its statement no longer reads; the last
    // opening finds the table free.
    const QStringList quedan = TablasDeBase(Estado().BaseComodos);
    QVERIFY(quedan.contains("EnUso", Qt::CaseInsensitive));
    // SQLite drops nothing while a statement of the connection is reading.
    if (motor == Motor::PostgreSQL)
        QCOMPARE(quedan.size(), 1);
    QVERIFY(e.cajas().cajas().isEmpty());
    // Once free it goes at the next opening.
    QVERIFY(AbreBaseComodos());
    QVERIFY(TablasDeBase(Estado().BaseComodos).isEmpty());
}

void TstComodos::unidadInutilizable()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    ComodosSinCarpeta(e, "D");
    // The error box of each failed step: the folder creator's three levels, the
    // creation of the file and its opening; then the notice.
    e.cajas().aceptaAvisos();
    QVERIFY(!AbreBaseComodos());
    QVERIFY(!Estado().BaseComodos.valida());
    const auto& cajas = e.cajas().cajas();
    // Three folder levels, the creation and the opening make five error boxes; the notice is the
    // sixth and has to come last.
    QCOMPARE(cajas.size(), 6);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(cajas.at(i).titulo, QString("Descripción del Error Producido"));
    const Caja aviso = cajas.last();
    QCOMPARE(aviso.texto, SaltosDeLinea(6) + "Error Apertura Base de Datos 'Comodos'" + SaltosDeLinea(5));
    QCOMPARE(aviso.estilo, 64);
}

QTEST_GUILESS_MAIN(TstComodos)
#include "tst_comodos.moc"
