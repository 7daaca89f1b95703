/*
 * Checks how a base asked for by drive, folder, code and engine is located, created, opened or
 * refused, and how a working session is opened and outlived. The pure path rules are tested as a
 * table of rows; the other cases open real bases in a test folder, several of them on both SQLite
 * and PostgreSQL. A case usually sets up the environment, then a session, then the global state
 * returned by Estado(), which the opening functions read. Answers to message boxes are queued
 * before the call that shows them, and the boxes shown are counted and read afterwards.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunAbreBase.h"
#include "core/FunConectados.h"
#include "core/FunUbicaciones.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "core/VelmorDao.h"
#include "core/FunPuesto.h"
#include "platform/Registro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// Drive D of the test: a folder of its own.
QString preparaUnidad(EntornoPrueba& e, Sesion& s)
{
    // The reset comes first because it also drops the state's session; set before it, the session
    // would be lost.
    ReiniciaEstadoPrueba();
    Estado().sesion = &s;
    const QString d = e.ruta("unidadD");
    QDir().mkpath(d);
    // This setting maps the letter D to the folder, so a path such as D:\Velmor.Win\Velmor.db ends
    // up as unidadD/Velmor.Win/Velmor.db on disk.
    SaveSetting("Discos", "Unidades", "D", d);
    return d;
}

// Fixes the drive to D so that each test states only what varies. By default the opening is
// shared, names no file and may ask before creating. The result is passed on unchanged, and
// FinDelPrograma escapes to the caller when the opening ends the program.
bool abre(Base& b, const QString& carpeta, const QString& codigo, const QString& motor,
    bool exclusivo = false, const QString& fichero = QString(), bool pregunta = true)
{
    return AbreBaseAdo(b, "D", carpeta, codigo, motor, QString(), exclusivo, fichero, pregunta);
}

} // namespace

class TstAbreBase : public QObject {
    Q_OBJECT
private slots:
    void ubicacion_data();
    void ubicacion();
    // A slot whose _data function calls FilasMotor runs once for each engine row, and VELMOR_MOTOR
    // in its body supplies the row's motor.
    void creaTrasPreguntar_data() { FilasMotor(); }
    void creaTrasPreguntar();
    void noCreaYTermina();
    void carpetaImposible();
    void sinPreguntaCreaCallando_data() { FilasMotor(); }
    void sinPreguntaCreaCallando();
    void motorDesconocido_data() { FilasMotor(); }
    void motorDesconocido();
    void exclusiva();
    void ficheroQueNoEsBase();
    void abreSesion_data() { FilasMotor(); }
    void abreSesion();
    void servidorInalcanzable();
    void velmorDao();
    void baseQueSobreviveASuSesion_data() { FilasMotor(); }
    void baseQueSobreviveASuSesion();
};

void TstAbreBase::ubicacion_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("carpeta");
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("fichero");
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<QString>("esquema");
    QTest::addColumn<QString>("motorFinal");
    const QString r = "D:\\Velmor.Win\\";
    // The values must be streamed in the order the columns were added above, since QTest matches
    // them by position.
    const auto fila = [](const char* nombre, const QString& codigo, const QString& carpeta, const QString& motor,
                          const QString& fichero, const QString& programa, const QString& ruta,
                          const QString& esquema, const QString& motorFinal) {
        QTest::newRow(nombre) << codigo << carpeta << motor << fichero << programa << ruta << esquema
                              << motorFinal;
    };
    // The year is cut from the code: historia2009 gives the file Historia\2009.db and the schema
    // dalvex_2009.
    fila("history year", "historia2009", "DalVex", "A97", "", "velmor", r + "DalVex\\Historia\\2009.db",
        "dalvex_2009", "A97");
    // The code's case does not matter. For a history base, DalVex may stand anywhere in the
    // program's name: KumDalVex07 has it along with 07, so the folder becomes DalVexViejo.
    fila("history of a DalVex 07 program", "HISTORIA2009", "DalVex", "SQL", "", "KumDalVex07",
        r + "DalVexViejo\\Historia\\2009.db", "dalvex_2009", "SQL");
    fila("history of an 07 program without DalVex", "historia2009", "DalVex", "A97", "", "kum07",
        r + "DalVex\\Historia\\2009.db", "dalvex_2009", "A97");
    // The folder argument is ignored for the shared base: Cualquiera appears in neither the path
    // nor the schema.
    fila("shared base", "Velmor", "Cualquiera", "SQL", "", "velmor", r + "Velmor.db", "velmor", "SQL");
    // A file name changes only the file. The schema still follows the active company, so EMP02.db
    // goes with dalvex_emp01.
    fila("accounting with a file name", "DalVex", "DalVex", "A2000", "EMP02", "velmor", r + "DalVex\\EMP02.db",
        "dalvex_emp01", "A2000");
    fila("accounting of the company", "DalVex", "DalVex", "A97", "", "velmor", r + "DalVex\\EMP01.db",
        "dalvex_emp01", "A97");
    // The program's name is compared without regard to case: dalvex07 is enough for the old
    // folder.
    fila("accounting of a DalVex 07 program", "DalVex", "DalVex", "A97", "", "dalvex07",
        r + "DalVexViejo\\EMP01.db", "dalvex_emp01", "A97");
    // Unlike the history rows, the accounting base needs the program's name to begin with DalVex,
    // so the same KumDalVex07 stays in the normal folder here.
    fila("accounting of a program not beginning with DalVex", "DalVex", "DalVex", "A97", "", "KumDalVex07",
        r + "DalVex\\EMP01.db", "dalvex_emp01", "A97");
    // A local base never goes to the server: SQL is turned into A97, while the next row shows that
    // a local engine already given is kept.
    fila("scratch base forced local", "Comodos", "KUM", "SQL", "", "velmor", r + "Filespto\\Comodos.db",
        "comodos", "A97");
    fila("local base keeps A2000", "DeVelmor", "X", "A2000", "", "velmor", r + "DeVelmor.db", "develmor",
        "A2000");
    // The report store carries its folder in the schema, kum_baselist, so stores of different
    // folders do not collide.
    fila("report store", "BaseList", "KUM", "A97", "", "velmor", r + "KUM\\BaseList.db", "kum_baselist", "A97");
    fila("report store of an 07 program", "BaseList", "KUM", "A97", "", "kum07", r + "KUMViejo\\BaseList.db",
        "kum_baselist", "A97");
    fila("temporary list of a DalVex 07 program", "ListaTbq", "DalVex", "SQL", "", "DalVex07",
        r + "DalVexViejo\\ListaTbq.db", "listatbq", "A97");
    // The remaining bases take their file and schema from the active company, not from the code.
    // An 07 in the program's name leaves the folder as it is.
    fila("any other base", "Kum", "KUM", "A97", "", "velmor07", r + "KUM\\EMP01.db", "kum_emp01", "A97");
}

// The "...Viejo" folders follow the program's file name.
void TstAbreBase::ubicacion()
{
    QFETCH(QString, codigo);
    QFETCH(QString, carpeta);
    QFETCH(QString, motor);
    QFETCH(QString, fichero);
    QFETCH(QString, programa);
    QFETCH(QString, ruta);
    QFETCH(QString, esquema);
    QFETCH(QString, motorFinal);
    EntornoPrueba e;
    ReiniciaEstadoPrueba();
    // Company and program are set after the reset and before the call, because the location is
    // worked out from both.
    Estado().KeyEmpActiva = "EMP01";
    Estado().NombrePrograma = programa;
    const UbicacionBase u = DimeUbicacionBase("D", carpeta, codigo, motor, fichero);
    QCOMPARE(u.fichero, ruta);
    // The folder keeps its final backslash: D:\Velmor.Win\DalVex\EMP01.db gives
    // D:\Velmor.Win\DalVex\.
    QCOMPARE(u.carpeta, ruta.left(ruta.lastIndexOf('\\') + 1));
    QCOMPARE(u.esquema, esquema);
    QCOMPARE(u.motor, motorFinal);
}

void TstAbreBase::creaTrasPreguntar()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const QString d = preparaUnidad(e, s.sesion());
    const bool local = motor == Motor::SQLite;
    // Only the file engine asks, so only there is a yes queued; the server branch below checks
    // that no box appeared.
    if (local)
        e.cajas().si();
    Base b;
    QVERIFY(abre(b, "Cualquiera", "Velmor", local ? "A2000" : "SQL"));
    QVERIFY(b.valida());
    QCOMPARE(b.esquema(), QString("velmor"));
    if (local) {
        QCOMPARE(e.cajas().cajas().size(), 1);
        const Caja c = e.cajas().cajas().first();
        QCOMPARE(c.estilo, 52);
        QCOMPARE(c.titulo, QString("¿Desea Crea Base <<D:\\Velmor.Win\\Velmor.db>> ?"));
        QCOMPARE(c.texto,
            QString("\r\n").repeated(6) + "La Base <<D:\\Velmor.Win\\Velmor.db>> no existe.\r\n\r\n"
                + "           ¿Desea crearla?" + QString("\r\n").repeated(4)
                + "S I =  La Crea y Sigue el Programa\r\nNO = Finaliza el programa"
                + QString("\r\n").repeated(5));
        QVERIFY(QFileInfo(d + "/Velmor.Win/Velmor.db").isFile());
    } else {
        // A server base has no file and is never asked about.
        QVERIFY(e.cajas().cajas().isEmpty());
        QVERIFY(!QFileInfo::exists(d + "/Velmor.Win"));
    }
    QVERIFY(CreaTablaSiFalta(b, "Idiomas", { { "Codigo", "text", 4, "" } }, {}));
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Idiomas") + " (Codigo) VALUES (?)", { QString("ES") }));

    // Opened again: no question, the same rows.
    Base otra;
    // The code is in capitals and the engine is A2000 even when the session is on the server, yet
    // the same base must be found.
    QVERIFY(abre(otra, "Cualquiera", "VELMOR", "A2000"));
    QCOMPARE(ValorUnico(otra, "SELECT Codigo FROM " + otra.tabla("Idiomas")).toString(), QString("ES"));
    QCOMPARE(e.cajas().cajas().size(), local ? 1 : 0);
}

void TstAbreBase::noCreaYTermina()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const QString d = preparaUnidad(e, s.sesion());
    e.cajas().no();
    Base b;
    // A no does not return false: it ends the program through the exception, before any folder has
    // been made.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, abre(b, "DalVex", "DalVex", "A97"));
    QVERIFY(!b.valida());
    QVERIFY(!QFileInfo::exists(d + "/Velmor.Win"));
}

void TstAbreBase::carpetaImposible()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    preparaUnidad(e, s.sesion());
    // Must follow preparaUnidad, which saves a valid folder for D. This one is never created, so
    // making directories under it has to fail.
    SaveSetting("Discos", "Unidades", "D", e.ruta("noexiste"));
    // One answer for each box in the order shown: yes to creating the base, then OK to the missing
    // path and OK to the directory error.
    e.cajas().si().ok().ok();
    Base b;
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, abre(b, "DalVex", "DalVex", "A97"));
    QCOMPARE(e.cajas().cajas().size(), 3);
    QCOMPARE(e.cajas().textos().at(1), QString("Ruta << D:\\Velmor.Win >> no encontrada. REVISAR REGEDIT"));
    const Caja c = e.cajas().cajas().at(2);
    QCOMPARE(c.titulo, QString("ERROR AL GENERAR DIRECTORIO"));
    QCOMPARE(c.estilo, 16);
    QCOMPARE(c.texto,
        QString("\r\n").repeated(11) + "Imposible generar Directorio «D:\\Velmor.Win\\DalVex\\»"
            + QString("\r\n").repeated(3) + "El programa finalizará" + QString("\r\n").repeated(7));
}

void TstAbreBase::sinPreguntaCreaCallando()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const QString d = preparaUnidad(e, s.sesion());
    // Set after preparaUnidad, whose reset would undo it; the expected schema dalvex_emp01 and the
    // file EMP01.db come from this key.
    Estado().KeyEmpActiva = "EMP01";
    Base b;
    QVERIFY(abre(b, "DalVex", "DalVex", "A97", false, QString(), false));
    QCOMPARE(b.esquema(), QString("dalvex_emp01"));
    // The comparison works both ways: the file must exist on SQLite and must not exist on
    // PostgreSQL.
    QCOMPARE(QFileInfo(d + "/Velmor.Win/DalVex/EMP01.db").isFile(), motor == Motor::SQLite);
    QVERIFY(e.cajas().cajas().isEmpty());
    QVERIFY(CreaTablaSiFalta(b, "Cuenta", { { "CdCta", "text", 12, "" } }, {}));
}

void TstAbreBase::motorDesconocido()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const QString d = preparaUnidad(e, s.sesion());
    // Missing base: no creation and no message.
    Base b;
    QVERIFY(!abre(b, "KUM", "BaseList", "XYZ", false, QString(), false));
    QVERIFY(!b.valida());
    QVERIFY(e.cajas().cajas().isEmpty());
    QVERIFY(!QFileInfo::exists(d + "/Velmor.Win/KUM/BaseList.db"));
    // Existing base: the error box.
    QVERIFY(abre(b, "KUM", "BaseList", "A97", false, QString(), false));
    e.cajas().ok();
    // Asking is enabled here, but the base already exists, so the single box counted below is the
    // error and not an offer to create it.
    QVERIFY(!abre(b, "KUM", "BaseList", ""));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
}

void TstAbreBase::exclusiva()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    preparaUnidad(e, s.sesion());
    Base b;
    QVERIFY(abre(b, "Cualquiera", "Velmor", "A97", true, QString(), false));
    QVERIFY(CreaTablaSiFalta(b, "Idiomas", { { "Codigo", "text", 4, "" } }, {}));

    // Another workstation cannot open it while this one holds it.
    Sesion otra;
    QVERIFY(otra.abreSqlite(e.ruta("otra.db")));
    // The timeout belongs to this connection and is in milliseconds: SQLite gives up on a held
    // lock after about 50 ms, which keeps the expected refusal quick.
    QSqlQuery(otra.db()).exec("PRAGMA busy_timeout = 50");
    // Opening goes through the state's session, so swapping the pointer is what makes the next
    // call act as the second workstation.
    Estado().sesion = &otra;
    e.cajas().ok();
    Base b2;
    QVERIFY(!abre(b2, "Cualquiera", "Velmor", "A97"));
    QCOMPARE(e.cajas().textos(), QStringList { "La Base esta en uso por otro proceso o usuario" });
    QCOMPARE(e.cajas().cajas().first().estilo, 64);
    // A refused opening must leave nothing attached, or the retry below would start from a
    // half-open base.
    QVERIFY(!otra.estaAdjunta("velmor"));

    // Released when the holder closes.
    s.sesion().cierra();
    // The state still points to otra, so this is the same workstation trying again; finding
    // Idiomas proves it reached the first one's file.
    QVERIFY(abre(b2, "Cualquiera", "Velmor", "A97"));
    QVERIFY(ExisteTabla(b2, "Idiomas"));
}

void TstAbreBase::ficheroQueNoEsBase()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const QString d = preparaUnidad(e, s.sesion());
    QDir().mkpath(d + "/Velmor.Win");
    QFile f(d + "/Velmor.Win/Velmor.db");
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file exists, so no creation is offered, but its bytes lack the header SQLite requires
    // and the opening has to fail with the error box.
    f.write(QByteArray(4096, 'x'));
    f.close();
    e.cajas().ok();
    Base b;
    QVERIFY(!abre(b, "Cualquiera", "Velmor", "A97"));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
    QVERIFY(!s.sesion().estaAdjunta("velmor"));
}

void TstAbreBase::abreSesion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    ReiniciaEstadoPrueba();
    Estado().sesion = &s.sesion();
    if (motor == Motor::PostgreSQL) {
        Estado().MotorDeBase = "SQL";
        SaveSetting("Discos", "BasesDeVelmor", "SERVIDORSQL", s.parametros().host);
        s.servidorEnAjustes();
    } else {
        Estado().MotorDeBase = "A2000";
    }
    QVERIFY(AbreSesion());
    // A session already in the state is opened in place and not replaced, so the pointer must be
    // unchanged.
    QCOMPARE(Estado().sesion, &s.sesion());
    QVERIFY(s.sesion().abierta());
    QCOMPARE(s.sesion().motor(), motor);
    if (motor == Motor::PostgreSQL) {
        QCOMPARE(s.sesion().servidor().baseDatos, s.parametros().baseDatos);
        // Once connected, the session's parameters no longer hold a password.
        QVERIFY(s.sesion().servidor().clave.isEmpty());
    }
    Base b;
    QVERIFY(AbreBaseAdo(b, "D", "KUM", "BaseList", Estado().MotorDeBase, QString(), false, QString(), false));
    QVERIFY(CreaTablaSiFalta(b, "DefineLista2", { { "Lista", "text", 8, "" } }, {}));

    // Without a session of its own the program opens one on the embedded engine. Its
    // main file, beside which a commit across bases keeps its journal, is in the
    // workstation's folder of the data root, never in a temporary folder.
    ReiniciaEstadoPrueba();
    Estado().DiscoVelmor = "D";
    QVERIFY(AbreSesion());
    QVERIFY(Estado().sesion && Estado().sesion->abierta());
    QCOMPARE(Estado().sesion->motor(), Motor::SQLite);
    QVERIFY(Estado().sesion != &s.sesion());
    const QFileInfo principal(Estado().sesion->db().databaseName());
    QCOMPARE(principal.absolutePath(), QFileInfo(RutaLocal("D:\\Velmor.Win\\Puestos\\")).absolutePath());
    Estado().sesion->cierra();
    // The main file has to outlive its session; a temporary SQLite database would vanish on
    // closing.
    QVERIFY(principal.exists());
}

void TstAbreBase::servidorInalcanzable()
{
    EntornoPrueba e;
    Sesion s;
    ReiniciaEstadoPrueba();
    Estado().sesion = &s;
    Estado().MotorDeBase = "SQL";
    SaveSetting("Discos", "BasesDeVelmor", "SERVIDORSQL", "127.0.0.1");
    // Nothing is expected to listen on port 1 of the local machine, so the connection is refused
    // without needing a server.
    SaveSetting("Discos", "BasesDeVelmor", "PUERTOSQL", "1");
    // User and database asked at the first start; the refusal offers to correct them.
    e.cajas().teclea("velmor_test").teclea("velmor").ok().no();
    QVERIFY(!AbreSesion());
    QCOMPARE(e.cajas().entradas().at(0).propuesta, DimeUsuarioWindows().trimmed());
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
    QCOMPARE(e.cajas().textos().at(1), QString("No se ha podido abrir la Base velmor en el servidor 127.0.0.1:1 "
                                               "con el usuario velmor_test\r\n\r\n¿Corrige los datos del servidor?"));
    // The typed user is saved even though the connection failed.
    QCOMPARE(GetSetting("Discos", "BasesDeVelmor", "USUARIOSQL"), QString("velmor_test"));
    QVERIFY(!s.abierta());
}

void TstAbreBase::velmorDao()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    preparaUnidad(e, s.sesion());
    // It fails while the state's ConexionVelmor is not open, and succeeds, even when repeated,
    // once the next call has opened it.
    QVERIFY(!AbreVelmorDao(false));
    QVERIFY(AbreBaseAdo(
        Estado().ConexionVelmor, "D", "Cualquiera", "Velmor", "A97", QString(), false, QString(), false));
    QVERIFY(AbreVelmorDao(false));
    QVERIFY(AbreVelmorDao(false));
    QVERIFY(e.cajas().cajas().isEmpty());
}

// A handle kept after its session ended (the connected users' mark is removed as the
// program closes): it answers "not open", its engine stays known, nothing crashes.
void TstAbreBase::baseQueSobreviveASuSesion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    Base b;
    {
        // Held by pointer in an inner block so that the session is destroyed at the closing brace
        // while b and the environment live on.
        auto s = std::make_unique<SesionPrueba>(e, motor);
        b = s->base("vida");
        QVERIFY(b.valida());
        QCOMPARE(b.sesion(), &s->sesion());
        ReiniciaEstadoPrueba();
        Estado().sesion = &s->sesion();
        Estado().ConexionVelmor = b;
        // The mark is registered while the session lives, so the removal attempted afterwards
        // meets a base that has lost its session and must simply return false.
        QVERIFY(RegistraSesionConectada("PUESTO", "JEFE"));
    }
    QVERIFY(!b.valida());
    QCOMPARE(b.sesion(), static_cast<Sesion*>(nullptr));
    QCOMPARE(b.motor(), motor);
    QVERIFY(!b.db().isValid());
    QVERIFY(!BorraSesionConectada());
    // The state still holds the address of the destroyed session, so it is cleared before another
    // session is made.
    Estado().sesion = nullptr;
    // A new session made where the old one was is not taken for it.
    Sesion otra;
    QVERIFY(b.sesion() != &otra);
}

QTEST_MAIN(TstAbreBase)
#include "tst_abrebase.moc"
