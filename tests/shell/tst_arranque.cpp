/*
 * Exercises FunInicial, the program's start, on a throwaway workstation. A typical test builds an
 * environment and a session, resets the global state with puesto, seeds settings or files under
 * the test's home folder, runs the start and checks Estado, the settings, the stored versions and
 * the message boxes. Several starts in one test stand for successive runs, so finDeEjecucion
 * closes one before puesto prepares the next. Box answers are set before the start, because it
 * asks from inside the call. A few tests call a single step directly, such as EjercicioDelDia or
 * AbreBasesComunes.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "accounting/FunDalVexDao.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "shell/Enlaces.h"
#include "shell/FunArranque.h"
#include "shell/FunPrincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstArranque : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ejercicioDelDia_data();
    void ejercicioDelDia();
    void sesionAnterior();
    void sesionPorDefecto();
    void sinMotor();
    void nombrePrograma_data();
    void nombrePrograma();
    void segundaInstancia();
    void sobrantes();
    void versionEHistoria();
    void carpetaPrograma();
    void basesInalcanzables_data();
    void basesInalcanzables();
    void carpetaDeControlImposible();
    void copiaDeSeguridad_data() { FilasMotor(); }
    void copiaDeSeguridad();
    void tablaMasNueva_data() { FilasMotor(); }
    void tablaMasNueva();
    void discoBroVen_data();
    void discoBroVen();
    void esquemasDelServidor();
    void baseDanada();
    void baseVacia();
};

namespace
{

// Fixed so that the day stored as 05/03/2009 in the settings counts as today; its one-digit day
// and month also let the tests tell padded text from unpadded.
const QDate kHoy(2009, 3, 5);

// A workstation whose drives are all C, the test's home folder.
// The workstation as the program starts it: nobody signed in yet.
void puesto(SesionPrueba& s)
{
    // Must come first: it wipes what an earlier start left in the global state, and the session,
    // engine and drives are then set on the clean state.
    ReiniciaEstado();
    EstadoSesion& e = Estado();
    e.sesion = &s.sesion();
    // The engine setting for SQLite. Tests on the server overwrite it with SQL, and have to do so
    // after each call of puesto, which puts this value back.
    e.MotorDeBase = "A2000";
    for (QString* d : { &e.DiscoComodos, &e.DiscoVelmor, &e.DiscoDalVex, &e.DiscoKum })
        *d = "C";
}

// An empty file name gives the work folder itself, which is how segundaInstancia creates it.
QString trabajo(const EntornoPrueba& e, const QString& fichero)
{
    return e.ruta("home/Velmor.Win/FilesPto/KUM/" + fichero);
}

// FunInicial of a workstation whose shared base is created now.
bool primerInicio(EntornoPrueba& e, const QDate& hoy = kHoy)
{
    // Creating a missing base asks for permission within FunInicial, so Yes is set beforehand;
    // baseVacia shows that a No there ends the program.
    e.cajas().si();
    return FunInicial(hoy);
}

// Reads through the control connection of the current start, so it has to be called before
// finDeEjecucion.
QString versionGuardada()
{
    const Base& c = Estado().ConexionControl;
    return ValorUnico(c,
        "SELECT QT_Version FROM " + c.tabla("QueTablas")
            + " WHERE QT_Aplica = ? AND QT_Tabla = ? AND QT_KeyEm = ?",
        { "KUM", "VERSIONPGM", "TODAS" })
        .toString();
}

// What the program does when a run ends.
void finDeEjecucion()
{
    // The session is closed while the instance lock is still held, so that another start cannot
    // take the lock halfway through the closing.
    CierraSesionDeTrabajo();
    LiberaInstancia();
}

// Ends the run before the test's session and folder go away.
struct FinEjecucion {
    // Locals are destroyed in reverse order, so a FinEjecucion must be declared after the
    // environment and the session to run while both still exist. Being a destructor, it also runs
    // when a failed check returns early from the test.
    ~FinEjecucion()
    {
        finDeEjecucion();
        ReiniciaEstadoPrueba();
    }
};

// An installation made by a first start on this workstation, one of whose registry rows
// (fila) then holds another version; its later runs connect from the workstation's
// settings, as a user's would.
void instalacionConVersion(EntornoPrueba& e, SesionPrueba& s, const QString& motorDeBase, const QString& fila,
    const QString& version)
{
    // Takes a whole first start to make real tables, then alters one registry row; the caller's
    // next start is the one under test.
    puesto(s);
    Estado().MotorDeBase = motorDeBase;
    QVERIFY(primerInicio(e));
    const Base& c = Estado().ConexionControl;
    // The condition is glued to the statement as it stands, so fila has to begin with a blank and
    // its own WHERE. The value travels as a parameter.
    QVERIFY(Ejecuta(c, "UPDATE " + c.tabla("QueTablas") + " SET QT_Version = ?" + fila, { version }));
    // Stores kHoy as the last day accepted, so that copiaDeSeguridad can see a refused upgrade
    // replace it with 0:0.
    SaveSetting("KUM", "UlSesion", "UltimoDia", "05/03/2009");
    if (motorDeBase == "SQL") {
        const ParametrosServidor p = s.parametros();
        SaveSetting("Discos", "BasesDeVelmor", "SERVIDORSQL", p.host);
        SaveSetting("Discos", "BasesDeVelmor", "PUERTOSQL", QString::number(p.puerto));
        SaveSetting("Discos", "BasesDeVelmor", "USUARIOSQL", p.usuario);
        SaveSetting("Discos", "BasesDeVelmor", "BASESQL", p.baseDatos);
    }
    // Leaves no open run behind: the caller begins again with puesto, and the row changed above is
    // met by a new start.
    finDeEjecucion();
}

} // namespace

void TstArranque::init()
{
    // The change history of a first start is shown in a window that would wait.
    PonVisorNotas([](const QString&, const QString&, const QString&) {});
}

void TstArranque::cleanup()
{
    // The test's session is gone: its handles are dropped, not closed.
    Estado().sesion = nullptr;
    ReiniciaEstadoPrueba();
    CierraDalVexDao();
    LiberaInstancia();
    // versionEHistoria installs a viewer that holds references to its own local variables; it must
    // not stay in place once that test has returned.
    PonVisorNotas({});
    ReiniciaEstadoPrueba();
}

void TstArranque::ejercicioDelDia_data()
{
    QTest::addColumn<QString>("ndEjer");
    QTest::addColumn<QString>("ultimoDia");
    QTest::addColumn<QString>("esperado");
    // Whether the stored day is expected to be read at all, since EjercicioDelDia receives it as a
    // function and not as a value.
    QTest::addColumn<bool>("leeDia");
    // The one row that keeps the year: 09 is stored and the last day, 05/03/2009, is kHoy.
    QTest::newRow("aceptada hoy") << "09"
                                  << "05/03/2009"
                                  << "09" << true;
    QTest::newRow("aceptada ayer") << "09"
                                   << "04/03/2009"
                                   << "" << true;
    // The @@ value settles the answer without looking at the day, even though that day would
    // match.
    QTest::newRow("sin ejercicio") << "@@"
                                   << "05/03/2009"
                                   << "" << false;
    // Unlike @@, an empty year still has the day read; the day matches and the result is empty all
    // the same.
    QTest::newRow("ejercicio vacio") << ""
                                     << "05/03/2009"
                                     << "" << true;
    // 0:0 is what a start leaves as the last day when the user answers No to the backup question,
    // so the year is asked again afterwards.
    QTest::newRow("mejora rehusada") << "09"
                                     << "0:0"
                                     << "" << true;
    // The same date as kHoy written without zeros is not accepted: the stored text has to be in
    // the dd/MM/yyyy form.
    QTest::newRow("fecha sin ceros") << "09"
                                     << "5/3/2009"
                                     << "" << true;
}

void TstArranque::ejercicioDelDia()
{
    QFETCH(QString, ndEjer);
    QFETCH(QString, ultimoDia);
    QFETCH(QString, esperado);
    QFETCH(bool, leeDia);
    bool leido = false;
    // The function passed in raises the flag through the comma operator and then returns the day,
    // so leido tells whether it was called.
    QCOMPARE(EjercicioDelDia(
                 ndEjer, [&] { return leido = true, ultimoDia; }, kHoy),
        esperado);
    QCOMPARE(leido, leeDia);
}

void TstArranque::sesionAnterior()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    puesto(s);
    // Value names are matched without regard to case.
    SaveSetting("Kum", "UlSesion", "KeyEmp", "SYSTEM");
    SaveSetting("KUM", "UlSesion", "ndEjer", "09");
    SaveSetting("KUM", "UlSesion", "KeyUsu", "PEPE");
    SaveSetting("KUM", "UlSesion", "UltimoDia", "05/03/2009");
    QVERIFY(primerInicio(e));
    QCOMPARE(Estado().KeyEmpActiva, QString("SYSTEM"));
    QCOMPARE(Estado().KeyUsuActivo, QString("PEPE"));
    QCOMPARE(Estado().EjerDeTrabajo, QString("09"));
    QVERIFY(Estado().ConexionVelmor.valida());

    // First start of the next day: company and user kept, the year asked again.
    finDeEjecucion();
    puesto(s);
    // The bases exist by now, so FunInicial is called directly with no Yes prepared. With
    // 06/03/2009 as today the stored 05/03/2009 no longer matches and the year comes back empty.
    QVERIFY(FunInicial(kHoy.addDays(1)));
    QCOMPARE(Estado().KeyEmpActiva, QString("SYSTEM"));
    QCOMPARE(Estado().EjerDeTrabajo, QString());
}

void TstArranque::sesionPorDefecto()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    puesto(s);
    // Checked empty before the start, so the company and user found afterwards can only have been
    // put there by FunInicial.
    QCOMPARE(Estado().KeyEmpActiva, QString());
    QCOMPARE(Estado().KeyUsuActivo, QString());
    QVERIFY(primerInicio(e));
    QCOMPARE(Estado().KeyEmpActiva, QString("PRUEBA"));
    QCOMPARE(Estado().KeyUsuActivo, QString("Jefe"));
    QCOMPARE(Estado().EjerDeTrabajo, QString());
}

void TstArranque::sinMotor()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    puesto(s);
    // Has to follow puesto, which sets an engine.
    Estado().MotorDeBase.clear();
    e.cajas().ok();
    QVERIFY(!FunInicial(kHoy));
    QCOMPARE(e.cajas().textos(), QStringList { "Antes de llamar a FunInicial, indicar Motor Bases" });
    QCOMPARE(e.cajas().cajas().first().estilo, 48);
    // The refusal comes before the instance lock is taken, so no lock file is left.
    QVERIFY(!QFile::exists(FicheroInstancia()));
}

void TstArranque::nombrePrograma_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("arranca");
    QTest::newRow("32 letras") << QString(32, 'k') << true;
    QTest::newRow("33 letras") << QString(33, 'k') << false;
    // 35 characters in all, but 32 once the blanks at both ends are dropped: the limit applies to
    // the trimmed name.
    QTest::newRow("32 letras entre blancos") << "  " + QString(32, 'k') + " " << true;
}

void TstArranque::nombrePrograma()
{
    QFETCH(QString, nombre);
    QFETCH(bool, arranca);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    puesto(s);
    Estado().NombrePrograma = nombre;
    if (arranca) {
        QVERIFY(primerInicio(e));
        QVERIFY(Estado().ConexionVelmor.valida());
        return;
    }
    e.cajas().ok();
    QVERIFY(!FunInicial(kHoy));
    QCOMPARE(
        e.cajas().textos(), QStringList { "Error: Aplicación con nombre muy largo, tiene más de 32 letras" });
    QVERIFY(!Estado().ConexionVelmor.valida());
}

void TstArranque::segundaInstancia()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    puesto(s);
    QDir().mkpath(trabajo(e, ""));
    // A normal start deletes this work file, as sobrantes shows, so finding it afterwards proves
    // that the refused start stopped before its cleaning.
    QFile f(trabajo(e, "Comodos.Mdb"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    SaveSetting("KUM", "UlSesion", "KeyEmp", "SYSTEM");

    // The instance already running holds the lock.
    QLockFile otra(FicheroInstancia());
    // A second QLockFile on the same path conflicts even within one process, which lets the test
    // play both instances. The zero timeout makes the attempt return at once.
    QVERIFY(otra.tryLock(0));
    e.cajas().ok();
    QVERIFY(!FunInicial(kHoy));
    QCOMPARE(e.cajas().textos(), QStringList { "No llamar 2 veces «velmor» YA esta ejecutandose." });
    QCOMPARE(e.cajas().cajas().first().estilo, 48);
    // Refused before touching the work files, the session or any base.
    QVERIFY(QFile::exists(trabajo(e, "Comodos.Mdb")));
    QCOMPARE(Estado().KeyEmpActiva, QString());
    QVERIFY(!Estado().ConexionVelmor.valida());
    // The refused start must leave the other instance's lock alone.
    QVERIFY(otra.isLocked());

    // Once it ends, the program starts and holds the lock in its turn.
    otra.unlock();
    e.cajas().limpia();
    QVERIFY(primerInicio(e));
    QCOMPARE(Estado().KeyEmpActiva, QString("SYSTEM"));
    QLockFile tercera(FicheroInstancia());
    // The lock is now held by the started program, so this attempt fails; after LiberaInstancia
    // the same object gets it.
    QVERIFY(!tercera.tryLock(0));
    LiberaInstancia();
    QVERIFY(tercera.tryLock(0));
}

void TstArranque::sobrantes()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    puesto(s);
    QDir().mkpath(trabajo(e, "ComodosADO.Mdb")); // a folder: it cannot be removed
    for (const char* n : { "Comodos.Mdb", "Otro.Mdb" }) {
        QFile f(trabajo(e, n));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The start succeeds although one leftover cannot be removed. Leftovers go by name: Otro.Mdb,
    // in the same folder, stays.
    QVERIFY(primerInicio(e));
    QVERIFY(!QFile::exists(trabajo(e, "Comodos.Mdb")));
    QVERIFY(QFileInfo(trabajo(e, "ComodosADO.Mdb")).isDir());
    QVERIFY(QFile::exists(trabajo(e, "Otro.Mdb")));
}

void TstArranque::versionEHistoria()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    int historias = 0;
    QString titulo;
    // Replaces the silent viewer set by init and counts the times the history is shown, keeping
    // the last title.
    PonVisorNotas([&](const QString&, const QString& t, const QString&) {
        ++historias;
        titulo = t;
    });
    puesto(s);
    QVERIFY(primerInicio(e));
    QCOMPARE(historias, 1);
    QCOMPARE(titulo, QString("Historia de la Aplicación hasta llegar a la Versión: 2009.3.90"));
    QCOMPARE(versionGuardada(), QString("000090"));

    // The next start of the same version shows nothing.
    finDeEjecucion();
    puesto(s);
    QVERIFY(FunInicial(kHoy));
    QCOMPARE(historias, 1);

    // After a newer program ran, this one shows it again: only the difference counts.
    const Base& c = Estado().ConexionControl;
    // 000091 is above the program's own 000090. The start still shows the history and writes
    // 000090 back, so the comparison is for difference, not for an older version.
    QVERIFY(Ejecuta(c, "UPDATE " + c.tabla("QueTablas") + " SET QT_Version = '000091' WHERE QT_Tabla = ?",
        { "VERSIONPGM" }));
    finDeEjecucion();
    puesto(s);
    QVERIFY(FunInicial(kHoy));
    QCOMPARE(historias, 2);
    QCOMPARE(versionGuardada(), QString("000090"));
}

void TstArranque::carpetaPrograma()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    puesto(s);
    const QString carpeta = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    // Another folder is stored first, to show that the start overwrites an existing value and does
    // not merely fill a missing one.
    SaveSetting("Velmor", "PathDeLasAplicaciones", "velmor", "C:\\Antes");
    QVERIFY(primerInicio(e));
    QCOMPARE(GetSetting("Velmor", "PathDeLasAplicaciones", "velmor"), carpeta);
}

void TstArranque::basesInalcanzables_data()
{
    QTest::addColumn<bool>("carpeta");
    QTest::addColumn<QStringList>("textos");
    QTest::newRow("a folder in its place")
        << true << QStringList { "No existe Base «C:\\Velmor.Win\\DeVelmor.db»", "Compruebe «Regedit» llamando a Velmor, S.L." };
    QTest::newRow("not a database")
        << false << QStringList { "Error Apertura Base << DeVelmor >>", "Proceda a su Reparación y/o Compactación" };
}

// The control base's file cannot be opened: its two messages alone.
void TstArranque::basesInalcanzables()
{
    QFETCH(bool, carpeta);
    QFETCH(QStringList, textos);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    puesto(s);
    const QString control = e.ruta("home/Velmor.Win/DeVelmor.db");
    // Either makes a folder with the base's own name, or just the parent folder so that a file can
    // be written there below.
    QVERIFY(QDir().mkpath(carpeta ? control : QFileInfo(control).absolutePath()));
    if (!carpeta) {
        QFile f(control);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4096 bytes of x lack the header that opens an SQLite file, so the file exists but cannot
        // be opened as a base.
        f.write(QByteArray(4096, 'x'));
    }
    e.cajas().aceptaAvisos();
    QVERIFY(!FunInicial(kHoy));
    QCOMPARE(e.cajas().textos(), textos);
    QVERIFY(!Estado().ConexionVelmor.valida());
    // The program's folder is recorded even when the start fails on the control base.
    QCOMPARE(GetSetting("Velmor", "PathDeLasAplicaciones", "velmor"),
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

// The control base's folder cannot be made (a file stands where the data root should
// be): the start stops with the control base's two messages naming its path, before
// the session's own file on the same drive is tried.
void TstArranque::carpetaDeControlImposible()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    puesto(s);
    // With no session given, AbreBasesComunes would have to make its own; the last check sees that
    // none was left after the failure.
    Estado().sesion = nullptr;
    QDir().mkpath(e.ruta("home"));
    QFile estorbo(e.ruta("home/Velmor.Win"));
    // A plain file takes the name of the data folder, so the folder cannot be created under it.
    QVERIFY(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    e.cajas().aceptaAvisos();
    QVERIFY(!AbreBasesComunes());
    QCOMPARE(e.cajas().textos(),
        (QStringList { "No existe Base «C:\\Velmor.Win\\DeVelmor.db»", "Compruebe «Regedit» llamando a Velmor, S.L." }));
    for (const Caja& c : e.cajas().cajas())
        QCOMPARE(c.estilo, int(vbInformation));
    QVERIFY(!Estado().sesion);
}

// A shared table registered older than the program: the start asks for a backup; No
// ends the program with nothing changed and the next start asking for the session,
// Yes goes on.
void TstArranque::copiaDeSeguridad()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const FinEjecucion fin;
    const QString motorDeBase = motor == Motor::PostgreSQL ? "SQL" : "A2000";
    // Picks a single registry row, and is appended both to the UPDATE that ages it and to the
    // SELECT that reads it back.
    const QString fila = " WHERE QT_Aplica = 'TODAS' AND QT_Tabla = 'IDENTIF' AND QT_KeyEm = 'TODAS'";
    instalacionConVersion(e, s, motorDeBase, fila, "200001");

    puesto(s);
    Estado().MotorDeBase = motorDeBase;
    e.cajas().limpia();
    e.cajas().no();
    // A No leaves FunInicial by the FinDelPrograma exception, not by returning false as the
    // refusal in tablaMasNueva does.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, FunInicial(kHoy));
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja& pregunta = e.cajas().cajas().first();
    QCOMPARE(pregunta.titulo, QString("CAMBIO VERSION Identif: desde 200001"));
    QCOMPARE(pregunta.estilo, int(vbYesNo + vbExclamation + vbDefaultButton2));
    QCOMPARE(pregunta.texto,
        SaltosDeLinea(7) + "La tabla Identif esta anticuada, tiene la version 200001" + SaltosDeLinea(1)
            + "Si dispone de copia de seguridad, pulse 'SI' y se efectuarán los cambios." + SaltosDeLinea(1)
            + "Pulse 'NO' para detener el programa y realizar dicha copia de seguridad." + SaltosDeLinea(6));
    QCOMPARE(GetSetting("KUM", "UlSesion", "UltimoDia"), QString("0:0"));
    const QString leeVersion = "SELECT QT_Version FROM " + Estado().ConexionControl.tabla("QueTablas") + fila;
    // The control connection is still open after the exception, so the row can be read here,
    // before finDeEjecucion. It still holds 200001: nothing was upgraded.
    QCOMPARE(ValorUnico(Estado().ConexionControl, leeVersion).toString(), QString("200001"));
    finDeEjecucion();

    puesto(s);
    Estado().MotorDeBase = motorDeBase;
    e.cajas().limpia();
    e.cajas().si().aceptaAvisos();
    QVERIFY(FunInicial(kHoy));
    QCOMPARE(e.cajas().textos().last(), QString("La Tabla Identif se ha Actualizado a la Versión 200101"));
    QVERIFY(Estado().ConexionVelmor.valida());
    // The No of the earlier start left 0:0 as the last day, which does not match today, so no year
    // is carried over.
    QCOMPARE(Estado().EjerDeTrabajo, QString());
}

// A shared table registered newer than the program: the start tells so and stops, the
// registry row untouched.
void TstArranque::tablaMasNueva()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const FinEjecucion fin;
    const QString motorDeBase = motor == Motor::PostgreSQL ? "SQL" : "A2000";
    const QString fila = " WHERE QT_Aplica = 'TODAS' AND QT_Tabla = 'IDENTIF' AND QT_KeyEm = 'TODAS'";
    instalacionConVersion(e, s, motorDeBase, fila, "209912");

    puesto(s);
    Estado().MotorDeBase = motorDeBase;
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    // 209912 is above the 200101 that the program works with, so there is no question to answer:
    // one notice is shown and the start returns false.
    QVERIFY(!FunInicial(kHoy));
    QVERIFY(!e.cajas().cajas().isEmpty());
    const Caja& aviso = e.cajas().cajas().first();
    QCOMPARE(aviso.titulo, QString("PENDIENTE ACTUALIZAR KUM"));
    QCOMPARE(aviso.texto,
        SaltosDeLinea(4) + "SE INTENTA ABRIR TABLA IDENTIF" + SaltosDeLinea(4) + "DEBE PONERSE EN CONTACTO CON Velmor, S.L."
            + SaltosDeLinea(1) + "PARA ACTUALIZAR <KUM>" + SaltosDeLinea(5) + "KUM TRABAJA CON VERSION 200101 Y SU"
            + SaltosDeLinea(1) + "TABLA ACTUAL ES DE LA VERSION 209912" + SaltosDeLinea(4));
    QCOMPARE(aviso.estilo, int(vbInformation));
    QCOMPARE(e.cajas().cajas().size(), 1);
    const QString leeVersion = "SELECT QT_Version FROM " + Estado().ConexionControl.tabla("QueTablas") + fila;
    QCOMPARE(ValorUnico(Estado().ConexionControl, leeVersion).toString(), QString("209912"));
}

void TstArranque::discoBroVen_data()
{
    QTest::addColumn<QString>("broVen");
    QTest::addColumn<QString>("queda");
    QTest::newRow("vacio") << "" << "F";
    QTest::newRow("guardado") << "G" << "G";
}

void TstArranque::discoBroVen()
{
    QFETCH(QString, broVen);
    QFETCH(QString, queda);
    EntornoPrueba e;
    SaveSetting("Discos", "BasesDeVelmor", "DalVex", "F");
    if (!broVen.isEmpty())
        SaveSetting("Discos", "BasesDeVelmor", "BroVen", broVen);
    // The answer is the DalVex drive in both rows. The call's side effect is what differs: an
    // empty BroVen setting takes the same F, while a stored G is kept.
    QCOMPARE(DimeDiscoBaseDalVex(), QString("F"));
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(GetSetting("Discos", "BasesDeVelmor", "BroVen"), queda);
    QCOMPARE(GetSetting("Discos", "BasesDeVelmor", "DalVex"), QString("F"));
}

// A first start on the server makes the schemas of its bases, none named after a file.
void TstArranque::esquemasDelServidor()
{
    VELMOR_REQUIERE_PG();
    EntornoPrueba e;
    SesionPrueba s(e, Motor::PostgreSQL);
    const FinEjecucion fin;
    puesto(s);
    Estado().MotorDeBase = "SQL";
    QVERIFY(primerInicio(e));
    auto q = Consulta(Estado().ConexionControl, "SELECT schema_name FROM information_schema.schemata");
    QVERIFY(q);
    QStringList esquemas;
    while (q->next())
        esquemas << q->value(0).toString();
    QVERIFY(esquemas.contains("develmor"));
    // A schema named after a file such as Velmor.db would end in _db. The loop covers the schemas
    // the query returns, not only those this start created.
    for (const QString& n : esquemas)
        QVERIFY2(!n.endsWith("_db"), qPrintable(n));
}

// A shared base with a damaged page: the start refuses it with the error box naming the
// file, and writes nothing into it.
void TstArranque::baseDanada()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    puesto(s);
    QVERIFY(primerInicio(e));
    finDeEjecucion();
    const QString fichero = e.ruta("home/Velmor.Win/Velmor.db");
    QByteArray bytes = ContenidoFichero(fichero);
    // An SQLite header keeps the page size in bytes 16 and 17, high byte first: 0x10 and 0x00 give
    // 4096.
    const int pagina = (quint8(bytes[16]) << 8) | quint8(bytes[17]);
    QVERIFY(bytes.size() >= 4 * pagina);
    // Overwrites the third page only; with 4096-byte pages that is bytes 8192 to 12287. The first
    // page keeps its header, so the file still looks like a base and the damage shows when its
    // content is read.
    bytes.replace(2 * pagina, pagina, QByteArray(pagina, '\xA5'));
    {
        // The inner block closes the file, and so flushes it, before the next start opens it.
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }

    puesto(s);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, FunInicial(kHoy));
    // Two boxes are expected: the error that names the file, then the notice that the program
    // ends.
    QCOMPARE(e.cajas().cajas().size(), 2);
    const Caja error = e.cajas().cajas().first();
    QCOMPARE(error.titulo, QString("Descripción del Error Producido"));
    QVERIFY2(error.texto.contains("Descripción < La Base «C:\\Velmor.Win\\Velmor.db» no se puede leer: "),
        qPrintable(error.texto));
    QCOMPARE(error.estilo, int(vbCritical));
    QCOMPARE(e.cajas().textos().last(), QString("Fin del Programa por Error Indicado"));
    QVERIFY(!Estado().ConexionVelmor.valida());
    // The run is ended before the bytes are compared, so that a write made while closing would be
    // noticed too.
    finDeEjecucion();
    QCOMPARE(ContenidoFichero(fichero), bytes);
}

// An empty shared base is a missing one: the start asks to create it and No ends the
// program with the file as it was.
void TstArranque::baseVacia()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    puesto(s);
    QVERIFY(primerInicio(e));
    finDeEjecucion();
    const QString fichero = e.ruta("home/Velmor.Win/Velmor.db");
    // The file stays in place with zero length, so the test covers an empty base and not an absent
    // one.
    QVERIFY(QFile::resize(fichero, 0));

    puesto(s);
    e.cajas().limpia();
    e.cajas().no();
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, FunInicial(kHoy));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("¿Desea Crea Base <<C:\\Velmor.Win\\Velmor.db>> ?"));
    // Still zero bytes: after the No, no table or header was written into the file.
    QCOMPARE(QFileInfo(fichero).size(), 0);
}

QTEST_MAIN(TstArranque)
#include "tst_arranque.moc"
