/*
 * Tests the registry of table versions, the table QueTablas in the control base. preparaControl
 * creates the registry and connects it to Estado(), and AnadeVersion sets the version the program
 * expects of each table. CtrlVersTabla registers a table that has no row yet, or compares the
 * stored version: 0 means current, 1 older on disk, and -1 newer on disk or an error. After an
 * upgrade GrabaVersionTabla records the new version, so that the next check answers 0. A row is
 * identified by application, table and company.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FlsQueTablas.h"
#include "core/FunTablas.h"
#include "core/Recordset.h"
#include "core/Sql.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Connects a fresh Estado() to the test session with EMP01 as the active company. The reset has to
// come first, or it could undo the values set after it.
Base preparaControl(SesionPrueba& s, bool conTabla = true)
{
    ReiniciaEstadoPrueba();
    Estado().sesion = &s.sesion();
    Estado().KeyEmpActiva = "EMP01";
    Base c = s.base(QStringLiteral("develmor"));
    // Without conTabla the base is connected but holds no registry, which is the "sin tabla" case.
    // If creating the table fails the connection is left unset, and tablaNueva checks for that
    // with valida.
    if (!conTabla || CreaTablaQueTablas(c))
        Estado().ConexionControl = c;
    return c;
}

std::unique_ptr<RsLectura> registro(const Base& c)
{
    return AbreRecordsetLectura(c, "SELECT * FROM " + c.tabla("QueTablas") + " ORDER BY RECNO");
}

// Writes a row without going through CtrlVersTabla, so that a test can plant any version. The
// version is a QVariant because one case needs a null.
void anadeFila(const Base& c, const QString& aplica, const QString& tabla, const QString& empresa,
    const QVariant& version)
{
    QVERIFY(Ejecuta(c,
        "INSERT INTO " + c.tabla("QueTablas")
            + " (QT_Aplica, QT_Tabla, QT_KeyEm, QT_Version) "
              "VALUES (?, ?, ?, ?)",
        { aplica, tabla, empresa, version }));
}

// One row per engine and case: "engine/case".
template <typename F> void porMotor(F casos)
{
    // casos gets the engine's name for the row title and the engine as an int, the type of the
    // motorPrueba column.
    for (const auto& [nombre, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        casos(nombre, int(m));
}

// Text of the box for a table newer than the program: esperada is the version the program knows,
// guardada the one in the registry.
QString pendiente(const QString& tabla, const QString& esperada, const QString& guardada)
{
    return SaltosDeLinea(4) + "SE INTENTA ABRIR TABLA " + tabla + SaltosDeLinea(4)
        + "DEBE PONERSE EN CONTACTO CON Velmor, S.L." + SaltosDeLinea(1) + "PARA ACTUALIZAR <KUM>"
        + SaltosDeLinea(5) + "KUM TRABAJA CON VERSION " + esperada + " Y SU" + SaltosDeLinea(1)
        + "TABLA ACTUAL ES DE LA VERSION " + guardada + SaltosDeLinea(4);
}

} // namespace

class TstQueTablas : public QObject
{
    Q_OBJECT
private slots:
    void tablaNueva_data() { FilasMotor(); }
    void tablaNueva();
    void clavePorGrupo_data();
    void clavePorGrupo();
    void comparaVersiones_data();
    void comparaVersiones();
    void noDeLaAplicacion_data() { FilasMotor(); }
    void noDeLaAplicacion();
    void subcuentasYPrimeraEntrada();
    void registroIlegible_data();
    void registroIlegible();
    void grabaVersion_data() { FilasMotor(); }
    void grabaVersion();
};

void TstQueTablas::tablaNueva()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base c = preparaControl(s);
    QVERIFY(Estado().ConexionControl.valida());
    QCOMPARE(TamanoCampo(c, "QueTablas", "QT_Aplica"), 32);
    QCOMPARE(TamanoCampo(c, "QueTablas", "QT_Tabla"), 32);
    QCOMPARE(TamanoCampo(c, "QueTablas", "QT_KeyEm"), 6);
    QCOMPARE(TamanoCampo(c, "QueTablas", "QT_Version"), 6);
    // This row is in capitals and the one refused below is in lower case, so the unique index must
    // compare without regard to case.
    anadeFila(c, "KUM", "FINCA", "EMP01", "200001");
    // The unique index "Tabla" refuses a second row of the same key.
    QVERIFY(!Ejecuta(c,
        "INSERT INTO " + c.tabla("QueTablas") + " (QT_Aplica, QT_Tabla, QT_KeyEm) VALUES (?, ?, ?)",
        { "kum", "finca", "emp01" }));
    // Creating the table again must succeed and keep its contents; the row added above is still
    // there.
    QVERIFY(CreaTablaQueTablas(c));
    QCOMPARE(registro(c)->RecordCount(), 1);
}

// Each row gives the arguments of the call and the key that must be stored. With application and
// company left empty the function chooses them: TODAS for both on tables common to all, DALVEX and
// the active company for accounting tables, KUM and the active company for the others.
void TstQueTablas::clavePorGrupo_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("aplica");
    QTest::addColumn<QString>("empresa");
    QTest::addColumn<QString>("qtAplica");
    QTest::addColumn<QString>("qtTabla");
    QTest::addColumn<QString>("qtEmpresa");
    porMotor([](const char* m, int motor) {
        QTest::addRow("%s/shared table in lower case with blanks", m) << motor << " idiomas  "
                                                                      << ""
                                                                      << ""
                                                                      << "TODAS"
                                                                      << "IDIOMAS"
                                                                      << "TODAS";
        QTest::addRow("%s/registry itself", m) << motor << "QueTablas"
                                               << ""
                                               << ""
                                               << "TODAS"
                                               << "QUETABLAS"
                                               << "TODAS";
        QTest::addRow("%s/accounting table", m) << motor << "Movtos"
                                                << ""
                                                << ""
                                                << "DALVEX"
                                                << "MOVTOS"
                                                << "EMP01";
        QTest::addRow("%s/yearly sub-accounts", m) << motor << "SubCta09"
                                                   << ""
                                                   << ""
                                                   << "DALVEX"
                                                   << "SUBCTA09"
                                                   << "EMP01";
        QTest::addRow("%s/property table", m) << motor << "Finca"
                                              << ""
                                              << ""
                                              << "KUM"
                                              << "FINCA"
                                              << "EMP01";
        QTest::addRow("%s/shared but not of every application", m) << motor << "AplicaEmpresa"
                                                                   << ""
                                                                   << ""
                                                                   << "KUM"
                                                                   << "APLICAEMPRESA"
                                                                   << "EMP01";
        // Only the company is given, and it replaces EMP01; the application is still worked out
        // from the table.
        QTest::addRow("%s/company given", m) << motor << "DefineLista2"
                                             << ""
                                             << "TODAS"
                                             << "KUM"
                                             << "DEFINELISTA2"
                                             << "TODAS";
        // A given application is stored with its own case, Kum2, while the table name still goes
        // to capitals.
        QTest::addRow("%s/application given, kept as given", m) << motor << "Finca"
                                                                << "Kum2"
                                                                << ""
                                                                << "Kum2"
                                                                << "FINCA"
                                                                << "EMP01";
    });
}

void TstQueTablas::clavePorGrupo()
{
    VELMOR_MOTOR();
    QFETCH(QString, tabla);
    QFETCH(QString, aplica);
    QFETCH(QString, empresa);
    QFETCH(QString, qtAplica);
    QFETCH(QString, qtTabla);
    QFETCH(QString, qtEmpresa);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base c = preparaControl(s);
    // The SubCta09 case needs 09 to be the current year, since the version of a sub-account table
    // is looked up through the open years.
    Estado().AnnoEjerActu = "09";
    // The version is listed under the clean name, while the call below gets the name with its
    // blanks; CtrlVersTabla has to trim it to find the entry.
    Estado().AnadeVersion("200205", tabla.trimmed());
    // A table seen for the first time is registered as current.
    QCOMPARE(CtrlVersTabla(tabla, aplica, empresa), 0);
    // The second call finds the row made by the first. The answer is the same, and the count below
    // shows that no second row was added.
    QCOMPARE(CtrlVersTabla(tabla, aplica, empresa), 0);
    auto rs = registro(c);
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->texto("QT_Aplica"), qtAplica);
    QCOMPARE(rs->texto("QT_Tabla"), qtTabla);
    QCOMPARE(rs->texto("QT_KeyEm"), qtEmpresa);
    QCOMPARE(rs->texto("QT_Version"), QString("200205"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstQueTablas::comparaVersiones_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("esperada");
    QTest::addColumn<QString>("guardada");
    QTest::addColumn<int>("respuesta");
    porMotor([](const char* m, int motor) {
        QTest::addRow("%s/equal", m) << motor << "200502"
                                     << "200502" << 0;
        QTest::addRow("%s/older on disk", m) << motor << "200502"
                                             << "200001" << 1;
        QTest::addRow("%s/newer on disk", m) << motor << "200001"
                                             << "200502" << -1;
        // Versions are compared as text: "9" sorts after "200001" because its first character is
        // higher, so it counts as newer although the number is smaller.
        QTest::addRow("%s/compared as text", m) << motor << "200001"
                                                << "9" << -1;
    });
}

void TstQueTablas::comparaVersiones()
{
    VELMOR_MOTOR();
    QFETCH(QString, esperada);
    QFETCH(QString, guardada);
    QFETCH(int, respuesta);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base c = preparaControl(s);
    Estado().AnadeVersion(esperada, "Idiomas");
    anadeFila(c, "TODAS", "IDIOMAS", "TODAS", guardada);
    // Only the -1 answer shows a box, so only then is a reply queued.
    if (respuesta < 0)
        e.cajas().ok();
    QCOMPARE(CtrlVersTabla("Idiomas"), respuesta);
    if (respuesta < 0) {
        QCOMPARE(e.cajas().cajas().size(), 1);
        const Caja caja = e.cajas().cajas().first();
        QCOMPARE(caja.titulo, QString("PENDIENTE ACTUALIZAR KUM"));
        QCOMPARE(caja.estilo, 64);
        QCOMPARE(caja.texto, pendiente("IDIOMAS", esperada, guardada));
    } else {
        QVERIFY(e.cajas().cajas().isEmpty());
    }
    // The check never changes a stored version.
    auto rs = registro(c);
    QCOMPARE(rs->RecordCount(), 1);
    // Even when the answer is 1 the old version stays in the row; recording the new one is left to
    // GrabaVersionTabla, once the upgrade is done.
    QCOMPARE(rs->texto("QT_Version"), guardada);
}

void TstQueTablas::noDeLaAplicacion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base c = preparaControl(s);
    // Finca is the only table the program knows here, so any other name is outside the
    // application.
    Estado().AnadeVersion("200001", "Finca");
    e.cajas().ok();
    // A table that is not in the program's list gives -1 and a box, and must not be registered.
    // The name is trimmed and put in capitals for the message.
    QCOMPARE(CtrlVersTabla(" Recibos "), -1);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja caja = e.cajas().cajas().first();
    QCOMPARE(caja.titulo, QString("ERROR DE PROGRAMACION"));
    QCOMPARE(caja.estilo, 64);
    QCOMPARE(caja.texto,
        SaltosDeLinea(4) + "Se pide Abrir la Tabla RECIBOS" + SaltosDeLinea(2)
            + "pero esa Tabla no pertenece a las" + SaltosDeLinea(1) + "programadas para la aplicacion"
            + SaltosDeLinea(2) + "             KUM" + SaltosDeLinea(3));
    QCOMPARE(registro(c)->RecordCount(), 0);
}

void TstQueTablas::subcuentasYPrimeraEntrada()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base c = preparaControl(s);
    Estado().AnnoEjerAnte = "08";
    Estado().AnnoEjerActu = "09";
    Estado().AnadeVersion("200108", "SubCta08");
    Estado().AnadeVersion("200109", "SubCta09");
    // 05 is neither the previous year nor the current one, so this entry must not be used:
    // SubCta05 is registered with 200109, the version of SubCta09.
    Estado().AnadeVersion("200105", "SubCta05");
    Estado().AnadeVersion("200001", "Idiomas");
    Estado().AnadeVersion("200505", "IDIOMAS");
    // None of these tables has a row yet, so each is registered and answers 0. SubCta99 has no
    // entry of its own and is accepted as a sub-account table.
    for (const char* t : { "SUBCTA08", "SubCta09", "subcta05", "SubCta99", "Idiomas" })
        QCOMPARE(CtrlVersTabla(t), 0);
    QHash<QString, QString> versiones;
    for (auto rs = registro(c); !rs->EOF_(); rs->MoveNext())
        versiones.insert(rs->texto("QT_Tabla"), rs->texto("QT_Version"));
    QCOMPARE(versiones.value("SUBCTA08"), QString("200108"));
    QCOMPARE(versiones.value("SUBCTA09"), QString("200109"));
    // A year that is not open is held to the current year's version.
    QCOMPARE(versiones.value("SUBCTA05"), QString("200109"));
    QCOMPARE(versiones.value("SUBCTA99"), QString("200109"));
    // Of two entries for one table the first decides.
    QCOMPARE(versiones.value("IDIOMAS"), QString("200001"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

// Two cases cannot read the registry, either because the table is missing or because the control
// base is not connected, and they give -1. The other two find a row with an empty or null version
// and give 1.
void TstQueTablas::registroIlegible_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("respuesta");
    porMotor([](const char* m, int motor) {
        QTest::addRow("%s/no registry table", m) << motor << "sin tabla" << -1;
        QTest::addRow("%s/empty version", m) << motor << "vacia" << 1;
        QTest::addRow("%s/null version", m) << motor << "nula" << 1;
        QTest::addRow("%s/control base closed", m) << motor << "sin base" << -1;
    });
}

// A registry that cannot be read is an error, never a reason to upgrade; a row read
// whose version is empty is older than the program, with no box, and stays as it is.
void TstQueTablas::registroIlegible()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    QFETCH(int, respuesta);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base c = preparaControl(s, caso != "sin tabla");
    if (caso == "vacia")
        anadeFila(c, "KUM", "FINCA", "EMP01", "");
    else if (caso == "nula")
        anadeFila(c, "KUM", "FINCA", "EMP01", QVariant());
    else if (caso == "sin base")
        Estado().ConexionControl = Base();
    Estado().AnadeVersion("200502", "Finca");
    // Replies are made ready for all four cases; the two that answer 1 then check that no box
    // appeared.
    e.cajas().aceptaAvisos();
    QCOMPARE(CtrlVersTabla("Finca"), respuesta);
    if (respuesta == 1) {
        QVERIFY(e.cajas().cajas().isEmpty());
        auto rs = registro(c);
        QCOMPARE(rs->RecordCount(), 1);
        // Qt treats a null and an empty QString as equal, so this one check serves both the empty
        // and the null version.
        QCOMPARE(rs->texto("QT_Version"), QString());
        return;
    }
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
}

void TstQueTablas::grabaVersion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base c = preparaControl(s);
    Estado().AnadeVersion("200001", "Finca");
    Estado().AnadeVersion("200001", "Idiomas");
    QCOMPARE(CtrlVersTabla("Finca"), 0);
    QCOMPARE(CtrlVersTabla("Idiomas"), 0);
    // A newer program: older on disk, upgraded, recorded.
    Estado().ArrAplicaVersiones[2] = "200502";
    QCOMPARE(CtrlVersTabla("Finca"), 1);
    // Starts with the opposite of the expected value, so the check proves that the function writes
    // it. The later call does the same the other way round, going in as false and coming out as
    // true.
    bool sinFila = true;
    // The blank and the lower case must still lead to the row FINCA, and the empty application and
    // company are filled in as in CtrlVersTabla, with KUM and EMP01.
    QVERIFY(GrabaVersionTabla(" finca", "200502", "", "", &sinFila));
    QVERIFY(!sinFila);
    QCOMPARE(CtrlVersTabla("Finca"), 0);
    // Only that table's row changes.
    QHash<QString, QString> versiones;
    for (auto rs = registro(c); !rs->EOF_(); rs->MoveNext())
        versiones.insert(rs->texto("QT_Tabla"), rs->texto("QT_Version"));
    QCOMPARE(versiones.value("FINCA"), QString("200502"));
    QCOMPARE(versiones.value("IDIOMAS"), QString("200001"));
    // Another company has no row yet: the caller is told, without a box.
    Estado().KeyEmpActiva = "EMP02";
    QVERIFY(!GrabaVersionTabla("Finca", "200502", "", "", &sinFila));
    // This flag lets the caller tell a missing row from a failed write, since both can return
    // false.
    QVERIFY(sinFila);
    QVERIFY(e.cajas().cajas().isEmpty());
}

QTEST_GUILESS_MAIN(TstQueTablas)
#include "tst_quetablas.moc"
