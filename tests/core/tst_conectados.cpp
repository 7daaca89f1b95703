/*
 * Signs sessions in and out of the shared "velmor" base and checks who is listed as connected,
 * seen from a second workstation, a second sign-in and a second process. RegistraSesionConectada
 * and BorraSesionConectada work on the session, base and company held in Estado, so each test sets
 * these first through usaSesion. The executable has two roles: started with "--hijo" it signs in
 * as another run of the same user and reports to its parent. The last tests cover the cleaning and
 * display of the listed values.
 */
#include "EntornoPrueba.h"
#include "MultiProceso.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunConectados.h"
#include "core/Sql.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstConectados : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    // Runs after a failed test too, so a sign-in left behind does not reach the next one.
    void cleanup()
    {
        BorraSesionConectada();
        ReiniciaEstadoPrueba();
    }
    void dosPuestos_data() { FilasMotor(); }
    void dosPuestos();
    void registrarDeNuevo_data() { FilasMotor(); }
    void registrarDeNuevo();
    void mismoUsuarioDosVeces();
    void limpiaTexto_data();
    void limpiaTexto();
    void celdas();
};

namespace
{

// A second workstation on the same shared base.
struct OtroPuesto {
    Sesion sesion;
    OtroPuesto(SesionPrueba& s, EntornoPrueba& e)
    {
        // The second workstation has a connection of its own but shares the data: in SQLite it
        // attaches the same velmor.db to another main file, in PostgreSQL it connects with the
        // same parameters.
        if (s.sesion().motor() == Motor::SQLite) {
            sesion.abreSqlite(e.ruta("otro.db"));
            sesion.adjunta("velmor", e.ruta("velmor.db"));
        } else {
            sesion.abrePostgres(s.parametros());
            sesion.adjunta("velmor");
        }
    }
    // Signs in as this workstation, then gives the state back.
    void registra(const QString& puesto, const QString& usuario, const QString& empresa)
    {
        // The sign-in takes its session and company from the global state, so the state is lent to
        // this workstation for the call and then put back.
        const EstadoSesion antes = Estado();
        Estado().sesion = &sesion;
        Estado().ConexionVelmor = Base(&sesion, "velmor");
        Estado().KeyEmpActiva = empresa;
        QVERIFY(RegistraSesionConectada(puesto, usuario));
        Estado() = antes;
    }
};

void usaSesion(SesionPrueba& s, const QString& empresa)
{
    Estado().sesion = &s.sesion();
    Estado().ConexionVelmor = s.base("velmor");
    Estado().KeyEmpActiva = empresa;
}

// Gives "workstation/user" entries, sorted so that the order of the rows does not matter.
QStringList puestos(const Base& b)
{
    QStringList r;
    const auto filas = LeeUsuariosConectados(b);
    // A failed read gets an entry of its own, so it cannot pass for an empty list.
    if (!filas)
        return { "<error>" };
    for (const QVariantList& f : *filas)
        r << f.at(0).toString() + "/" + f.at(1).toString();
    r.sort();
    return r;
}

// The child: a second run of the same user on the same workstation, from sign-in to
// exit; answers how many sessions it saw connected.
int hijo(QStringList a)
{
    Sesion sesion;
    // The child has its own database file, and the shared velmor.db lies in the same folder.
    const QDir carpeta = QFileInfo(a.value(1)).dir();
    // Each step that fails returns a different code, from 2 to 5, so the exit code seen by the
    // parent tells where the child stopped.
    if (!AbreSesionDeArgumentos(sesion, a) || !sesion.adjunta("velmor", carpeta.filePath("velmor.db")))
        return 2;
    Estado().sesion = &sesion;
    Estado().ConexionVelmor = Base(&sesion, "velmor");
    Estado().KeyEmpActiva = "ACME";
    if (!EsperaBarrera())
        return 3;
    if (!RegistraSesionConectada("PC1", "JEFE"))
        return 4;
    // Counted between the child's own sign-in and sign-out, while the parent is still signed in:
    // the answer expected is 2.
    const auto vistas = SesionesConectadas();
    Responde(vistas ? QString::number(vistas->size()) : "<error>");
    if (!BorraSesionConectada())
        return 5;
    return RespondeFin("fin", {});
}

} // namespace

void TstConectados::dosPuestos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    usaSesion(s, "ACME");
    QVERIFY(LeeUsuariosConectados(Estado().ConexionVelmor)->isEmpty());
    OtroPuesto otro(s, e);
    // A company other than ACME, which lets the accounting base tell the two sessions apart
    // further down.
    otro.registra("PUESTO2", "ANA", "SYSTEM");
    QVERIFY(RegistraSesionConectada("PC-OFICINA 2", "JEFE"));

    QCOMPARE(puestos(Estado().ConexionVelmor), (QStringList { "PC-OFICINA 2/JEFE", "PUESTO2/ANA" }));
    const auto filas = LeeUsuariosConectados(Estado().ConexionVelmor);
    for (const QVariantList& f : *filas) {
        QCOMPARE(f.size(), 4);
        QCOMPARE(f.at(2), QVariant(true));
        QVERIFY(f.at(3).isNull());
    }
    // The accounting base lists only the sessions of the working company.
    const Base contabilidad = s.base("dalvex_acme");
    QCOMPARE(puestos(contabilidad), QStringList { "PC-OFICINA 2/JEFE" });
    // The company is looked up at each reading: the same base object now lists the other session.
    Estado().KeyEmpActiva = "SYSTEM";
    QCOMPARE(puestos(contabilidad), QStringList { "PUESTO2/ANA" });

    const auto sesiones = SesionesConectadas();
    QVERIFY(sesiones);
    // This list is not limited to the working company; both sessions count although SYSTEM is
    // active.
    QCOMPARE(sesiones->size(), 2);

    // Leaving removes this workstation only.
    QVERIFY(BorraSesionConectada());
    QCOMPARE(puestos(Estado().ConexionVelmor), QStringList { "PUESTO2/ANA" });
    // A session that closes or dies without signing out leaves the list.
    otro.sesion.cierra();
    // The end of a connection may take a moment to be noticed, so the check is repeated until it
    // holds or its time runs out.
    QTRY_COMPARE(puestos(Estado().ConexionVelmor), QStringList {});
    // For SQLite the table itself is counted too: the row of the closed session must be deleted,
    // not merely left out of the list.
    if (motor == Motor::SQLite)
        QCOMPARE(ValorUnico(Estado().ConexionVelmor, "SELECT COUNT(*) FROM velmor.SesionesConectadas").toInt(), 0);
}

void TstConectados::registrarDeNuevo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    usaSesion(s, "ACME");
    QVERIFY(RegistraSesionConectada("PC1", "JEFE"));
    // Signing in again with the same data leaves one row, not two.
    QVERIFY(RegistraSesionConectada("PC1", "JEFE"));
    QCOMPARE(puestos(Estado().ConexionVelmor), QStringList { "PC1/JEFE" });
    // A new sign-in replaces the previous one of this workstation.
    Estado().KeyEmpActiva = "PRUEBA";
    QVERIFY(RegistraSesionConectada("PC1", "ANA"));
    QCOMPARE(puestos(Estado().ConexionVelmor), QStringList { "PC1/ANA" });
    QCOMPARE(SesionesConectadas()->at(0).empresa, QString("PRUEBA"));
    // A long workstation name still leaves the user and the company readable.
    QVERIFY(RegistraSesionConectada(QString(80, 'W'), "USUARIO8"));
    const auto s2 = SesionesConectadas();
    QCOMPARE(s2->size(), 1);
    QCOMPARE(s2->at(0).usuario, QString("USUARIO8"));
    QCOMPARE(s2->at(0).empresa, QString("PRUEBA"));
    // Only the start of the 80 characters is compared, because the name may be shortened to leave
    // room for user and company.
    QVERIFY(s2->at(0).puesto.startsWith("WWWW"));
    QVERIFY(BorraSesionConectada());
    QVERIFY(SesionesConectadas()->isEmpty());
}

void TstConectados::limpiaTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("limpio");
    QTest::newRow("guion y blanco") << "PC-OFICINA 2"
                                    << "PCOFICINA2";
    QTest::newRow("relleno") << QString("ADMIN   ") + QChar(0) + QChar(0) << "ADMIN";
    // The accented letters and the point go, and nothing is put in their place: of "Añón.pc" there
    // remain A, n, p and c.
    QTest::newRow("acentos y punto") << "Añón.pc"
                                     << "Anpc";
    // The characters kept form one run of the ASCII table, from 0 to z, and these signs lie inside
    // it. In the next row the slash comes just before 0 and the braces, bar and tilde just after
    // z.
    QTest::newRow("signos entre cifras y letras") << "a:b;c<=>?@[\\]^_`z"
                                                  << "a:b;c<=>?@[\\]^_`z";
    QTest::newRow("fuera del tramo") << "{x}|~/"
                                     << "x";
}

void TstConectados::limpiaTexto()
{
    QFETCH(QString, texto);
    QFETCH(QString, limpio);
    QCOMPARE(LimpiaTextoUsuario(texto), limpio);
}

void TstConectados::celdas()
{
    // The names are cleaned on the way to the cells, so "PC-1" loses its hyphen, and a true value
    // becomes a Spanish word.
    QCOMPARE(CeldasUsuarioConectado({ "PC-1", "JEFE", true, QVariant() }).mid(0, 3),
        (QStringList { "PC1", "JEFE", "Verdadero" }));
    // A null in the fourth place has to read as empty, unlike the false value below, which gets a
    // word.
    QCOMPARE(CeldasUsuarioConectado({ "PC-1", "JEFE", true, QVariant() }).value(3), QString());
    QCOMPARE(CeldasUsuarioConectado({ "PC", "U", false, true }).mid(0, 4),
        (QStringList { "PC", "U", "Falso", "Verdadero" }));
}

// Two runs of one user on one workstation: each keeps its own row, and the one that
// ends takes only its own.
void TstConectados::mismoUsuarioDosVeces()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    usaSesion(s, "ACME");
    QVERIFY(RegistraSesionConectada("PC1", "JEFE"));
    // The parent is already signed in when the child starts, and it stays so until the child has
    // ended.
    const auto r = LanzaHijos(1, QStringList { "--hijo" } + ArgumentosSesion(s, e.ruta("hijo.db")), 30000);
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.first().codigo, 0);
    // The child saw two rows with the same workstation and user, so the second sign-in did not
    // replace the first.
    QCOMPARE(r.first().lineas, (QStringList { "2", "fin" }));
    // The child's sign-out has removed its own row and left the parent's, although both carry the
    // same names.
    QCOMPARE(puestos(Estado().ConexionVelmor), QStringList { "PC1/JEFE" });
    QVERIFY(BorraSesionConectada());
    QCOMPARE(puestos(Estado().ConexionVelmor), QStringList {});
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    // The child role is settled before qExec, which would otherwise read "--hijo" as an option of
    // the test runner. mid(2) drops the program name and the flag.
    if (a.value(1) == "--hijo")
        return hijo(a.mid(2));
    TstConectados t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_conectados.moc"
