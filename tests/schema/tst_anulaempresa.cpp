/*
 * Drives the deletion of a company through scripted dialogs: answers are queued in e.cajas(),
 * BorraEmpresa() consumes them, and the tests then read back the boxes shown, the rows left and
 * the database files or schemas left. The walk under test asks for a password, puts one question
 * for each group of rows, then one for the company's own base, which needs the password a second
 * time. Steps already answered with Yes stay done when a later one is refused or fails. Queued
 * answers must follow the order of the boxes exactly, and a pendientes() of 0 proves that the
 * script was used up.
 */
#include "EntornoPrueba.h"
#include "PuestoPrueba.h"
#include "core/ClavesInstalacion.h"
#include "core/FunConectados.h"
#include "core/FunGuia.h"
#include "core/FunTablas.h"
#include "schema/FunAnulaEmpresa.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

using namespace velmor;
using namespace velmor::prueba;

class TstAnulaEmpresa : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each data row, not just once per test function, so
    // no row inherits state from the one before.
    void init() { ReiniciaEstadoPrueba(); }
    void cleanup()
    {
        // cleanup() runs after a failed check too, so a session registered by a test such as
        // baseEnUso does not reach the next one.
        BorraSesionConectada();
        ReiniciaEstadoPrueba();
    }
    void claveDeBorrado();
    void confirmacion_data();
    void confirmacion();
    void nadaBorrado_data();
    void nadaBorrado();
    // A test fed by FilasMotor() runs once for each row it adds; its body begins with
    // VELMOR_MOTOR(), which provides the local variable motor.
    void completo_data() { FilasMotor(); }
    void completo();
    void baseInexistente_data() { FilasMotor(); }
    void baseInexistente();
    void noBorraBase_data() { FilasMotor(); }
    void noBorraBase();
    void baseEnUso_data() { FilasMotor(); }
    void baseEnUso();
    void baseBloqueada_data();
    void baseBloqueada();
    void falloDejaLoHecho_data() { FilasMotor(); }
    void falloDejaLoHecho();
    void fueraDeLaRaiz_data();
    void fueraDeLaRaiz();
};

namespace
{

// The mixed case matters: claveDeBorrado types it in capitals and expects a refusal.
const QString kClave = QStringLiteral("Borrar.Ya");
const QString kSegunda = QStringLiteral("«velmor» para la empresa «ACME»?");

// The company ACME with its rows in the shared base.
void altaAcme()
{
    // QVERIFY leaves the current function with a plain return, so a helper that uses it has to be
    // void, and a failure here marks the test as failed without ending the caller.
    const Base& b = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(b,
        "INSERT INTO " + b.tabla("Nw_Empresas") + " (EM_KeyEmp, EM_MesDIni, EM_CdPais) VALUES (?, 1, 'ES')",
        { "ACME" }));
    QVERIFY(
        Ejecuta(b, "INSERT INTO " + b.tabla("AplicaEmpresa") + " (Aplica, Empresa, EXEName) VALUES (?, ?, ?)",
            { "KUM", "ACME", "velmor" }));
    QVERIFY(PonCosaDeGranGuia("KUM", "ACME", "Ajuste", "1"));
    // Written in small letters on purpose: the tests expect this row to count under KUM and ACME
    // as well, which gives two guide rows for that pair.
    QVERIFY(PonCosaDeGranGuia("kum", "acme", "Otro", "2"));
    // Belongs to another application, so it has to survive the deletion made from KUM.
    QVERIFY(PonCosaDeGranGuia("DALVEX", "ACME", "EjerActu", "09OPEN"));
    QVERIFY(PonClaveInstalacion(kClaveAnulaEmpresa, kClave));
}

// Rows of ACME still present, by table; the guide is split by application to show that only one
// side is emptied. Right after altaAcme() the counts are 1, 2, 1, 1.
struct Cuentas {
    int aplica, guiaKum, guiaDalVex, empresa;
    bool operator==(const Cuentas&) const = default;
};

Cuentas cuentas()
{
    return { CuentaFilas("AplicaEmpresa", "Empresa = 'ACME'"),
        CuentaFilas("GranGuia", "Empresa = 'ACME' AND Aplica = 'KUM'"),
        CuentaFilas("GranGuia", "Empresa = 'ACME' AND Aplica = 'DALVEX'"),
        CuentaFilas("Nw_Empresas", "EM_KeyEmp = 'ACME'") };
}

// State after three Yes answers: only the DALVEX guide row is left.
const Cuentas kSinFilas { 0, 0, 1, 0 };

// The property base of ACME, with a table; the accounting base of ACME beside it.
void creaBases(EntornoPrueba& e, SesionPrueba& s)
{
    if (s.sesion().motor() == Motor::SQLite) {
        QVERIFY(QDir().mkpath(e.ruta("discoD/Velmor.Win/Kum")));
        QVERIFY(QDir().mkpath(e.ruta("discoD/Velmor.Win/DalVex")));
        // Empty files are enough here, because the SQLite tests look only at whether the file
        // exists. Each QFile closes at the end of its turn of the loop, so no handle of the test
        // stays open on the base.
        for (const char* f : { "discoD/Velmor.Win/Kum/ACME.db", "discoD/Velmor.Win/DalVex/ACME.db" }) {
            QFile x(e.ruta(f));
            QVERIFY(x.open(QIODevice::WriteOnly));
        }
        return;
    }
    // Each schema gets a table, so the deletion has to cope with a schema that is not empty.
    for (const char* esquema : { "kum_acme", "dalvex_acme" }) {
        const Base b = s.base(esquema);
        QVERIFY(Ejecuta(b, "CREATE TABLE " + b.tabla("Finca") + " (CdFin text)"));
    }
}

bool existeBase(EntornoPrueba& e, SesionPrueba& s, const QString& fichero, const QString& esquema)
{
    // Only one of the two names is used: the file path under SQLite, the schema name otherwise.
    if (s.sesion().motor() == Motor::SQLite)
        return QFileInfo::exists(e.ruta("discoD/Velmor.Win/" + fichero));
    // The query selects a constant, so a valid value means that the schema was found and an
    // invalid one that no row came back.
    return ValorUnico(Estado().ConexionVelmor,
        "SELECT 1 FROM information_schema.schemata WHERE schema_name = ?", { esquema })
        .isValid();
}

QString nombreBase(Motor m)
{
    // The name as the messages show it. For SQLite it is the D: path, while the test file itself
    // lies under discoD in the test directory; for the other engine it keeps its capitals although
    // the schema is kum_acme.
    return m == Motor::SQLite ? QStringLiteral("D:\\Velmor.Win\\Kum\\ACME.db") : QStringLiteral("Kum_ACME");
}

// Password, then Yes to the three questions on the rows.
void hastaLasFilas(RespuestaGuion& c)
{
    c.aceptaAvisos();
    // One notice comes before the password and three after it; the three Yes answers are for
    // AplicaEmpresa, GranGuia and Nw_Empresas, in that order. Callers append their answers about
    // the base after this call.
    c.ok().teclea(kClave).ok().ok().ok().si().si().si();
}

} // namespace

void TstAnulaEmpresa::claveDeBorrado()
{
    EntornoPrueba e;
    ReiniciaEstadoPrueba();
    QVERIFY(HashClaveInstalacion(kClaveAnulaEmpresa).isEmpty());
    // Only the chief user installs the key; anyone else is told who does.
    Estado().KeyUsuActivo = "ANA";
    QVERIFY(!PonClaveInstalacion(kClaveAnulaEmpresa, kClave));
    // Answers the box that reports the missing key; no password prompt is expected while nothing
    // is installed.
    e.cajas().ok();
    QVERIFY(!PideClaveAnulaEmpresa());
    QCOMPARE(e.cajas().textos(),
        QStringList { "No hay instalada ninguna clave para confirmar la anulación de empresas: la instala el usuario JEFE" });
    e.cajas().limpia();
    Estado().KeyUsuActivo = "JEFE";
    QVERIFY(PonClaveInstalacion(kClaveAnulaEmpresa, kClave));
    QVERIFY(HashClaveInstalacion(kClaveAnulaEmpresa).startsWith("$argon2"));
    // Only the salted hash is written, never the password.
    const QString ini = GetSetting("Velmor", "Instalacion", "PaswAnulaEmpresa");
    QVERIFY(!ini.contains(kClave));
    e.cajas().aceptaAvisos();
    // Compared as typed: capitals and small letters apart.
    e.cajas().teclea(kClave.toUpper()).ok().teclea("otra").ok().teclea(kClave);
    QVERIFY(PideClaveAnulaEmpresa());
    // Password prompts are recorded in entradas(), not in cajas(), so the two boxes here are the
    // two wrong tries.
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().at(1).texto, SaltosDeLinea(6) + " Password Incorrecto" + SaltosDeLinea(5));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Pídalo a quien proceda"));
    QVERIFY(e.cajas().entradas().at(0).oculta);
    QCOMPARE(e.cajas().entradas().at(0).titulo, QString("Pasword Acceso al Programa"));
    // Three wrong tries end it.
    e.cajas().limpia();
    e.cajas().teclea("a").ok().teclea("b").ok().teclea("c");
    QVERIFY(!PideClaveAnulaEmpresa());
    // One box for each wrong try, the third included, and then the function gives up.
    QCOMPARE(e.cajas().textos().size(), 3);
    // A clear value written in the settings is never taken as the password.
    SaveSetting("Velmor", "Instalacion", "PaswAnulaEmpresa", kClave);
    e.cajas().limpia();
    e.cajas().ok();
    QVERIFY(!PideClaveAnulaEmpresa());
    QCOMPARE(e.cajas().textos(),
        QStringList { "No hay instalada ninguna clave para confirmar la anulación de empresas" });
    // No prompt was opened: a stored value that is not a hash counts as no key installed. The text
    // also lacks the hint about JEFE, since JEFE is now the active user.
    QVERIFY(e.cajas().entradas().isEmpty());
}

void TstAnulaEmpresa::confirmacion_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<bool>("sigue");
    // PRUEBA and SYSTEM are refused outright with a critical box, so the only answer is OK and the
    // result is false.
    QTest::newRow("PRUEBA") << "PRUEBA" << int(vbOK) << false;
    QTest::newRow("SYSTEM") << "SYSTEM" << int(vbOK) << false;
    QTest::newRow("ACME, No") << "ACME" << int(vbNo) << false;
    QTest::newRow("ACME, Sí") << "ACME" << int(vbYes) << true;
}

void TstAnulaEmpresa::confirmacion()
{
    QFETCH(QString, clave);
    QFETCH(int, respuesta);
    QFETCH(bool, sigue);
    EntornoPrueba e;
    e.cajas().responde(respuesta);
    QCOMPARE(ConfirmaAnulaEmpresa(clave), sigue);
    const Caja& c = e.cajas().cajas().at(0);
    // vbOK doubles as the mark of the refused keys; the rows that really ask a question answer
    // with Yes or No.
    if (respuesta == vbOK) {
        const QString t = "¡¡¡ Imposible Anular Empresa '" + clave + "' !!!";
        QCOMPARE(c.titulo, t);
        QCOMPARE(c.texto, SaltosDeLinea(4) + t + SaltosDeLinea(3));
        QCOMPARE(c.estilo, int(vbCritical));
    } else {
        QCOMPARE(c.titulo, QString("Permiso para Anular Registro ACME"));
        QCOMPARE(
            c.texto, SaltosDeLinea(4) + "¿Realmente Desea Anular la Empresa «ACME» ?" + SaltosDeLinea(3));
        // The second button, No, is the default, so pressing Enter without reading does not
        // confirm.
        QCOMPARE(c.estilo, vbYesNo + vbExclamation + vbDefaultButton2);
    }
}

void TstAnulaEmpresa::nadaBorrado_data()
{
    QTest::addColumn<QStringList>("guion");
    QTest::addColumn<QString>("ultimo");
    // What each Yes removed before the No stays removed.
    QTest::addColumn<int>("hechos");
    const QString abandono = "Por NO poner clave incorrecta, abandonamos el intento";
    // The answers up to the first question, in the same order as hastaLasFilas().
    const QStringList avisos { "ok", kClave, "ok", "ok", "ok" };
    QTest::newRow("clave cancelada") << QStringList { "ok", "" } << abandono << 0;
    // No OK follows the third password: the third failure ends the attempt with the closing
    // message, before any question on the rows.
    QTest::newRow("tres claves malas") << QStringList { "ok", "x", "ok", "y", "ok", "z" } << abandono << 0;
    QTest::newRow("No a la 1ª") << avisos + QStringList { "no" }
                                << "No se ha borrado el registro «Aplica/Empresa» correspondiente" << 0;
    // One Yes came first, so the AplicaEmpresa row is already gone when the walk stops.
    QTest::newRow("No a la 2ª") << avisos + QStringList { "si", "no" }
                                << "No se ha borrado nada, finaliza sin borrar nada" << 1;
    QTest::newRow("No a la 3ª") << avisos + QStringList { "si", "si", "no" }
                                << "No se ha borrado el registro «Empresa»" << 2;
}

void TstAnulaEmpresa::nadaBorrado()
{
    QFETCH(QStringList, guion);
    QFETCH(QString, ultimo);
    QFETCH(int, hechos);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    altaAcme();
    creaBases(e, s);
    e.cajas().aceptaAvisos();
    // The words si, ok and no press buttons and any other text is typed at a prompt, so a test
    // password must not be one of those three words.
    for (const QString& g : guion) {
        if (g == "si")
            e.cajas().si();
        else if (g == "ok")
            e.cajas().ok();
        else if (g == "no")
            e.cajas().no();
        else
            e.cajas().teclea(g);
    }
    BorraEmpresa("ACME");
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().textos().last(), ultimo);
    QCOMPARE(e.cajas().textos().first(),
        QString("Ante la gravedad de tal decisión, pedimos una clave para confirmar"));
    // With hechos 0 this gives 1, 2, 1, 1; with 1 it gives 0, 2, 1, 1; with 2 it gives 0, 0, 1, 1.
    // The company row stays in each case, because its question is the third.
    const Cuentas quedan { hechos >= 1 ? 0 : 1, hechos >= 2 ? 0 : 2, 1, 1 };
    QCOMPARE(cuentas(), quedan);
    QVERIFY(existeBase(e, s, "Kum/ACME.db", "kum_acme"));
}

void TstAnulaEmpresa::completo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    altaAcme();
    creaBases(e, s);
    hastaLasFilas(e.cajas());
    // Yes to deleting the base, OK to the notice, then the password once more.
    e.cajas().si().ok().teclea(kClave);
    BorraEmpresa("ACME");
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(cuentas(), kSinFilas);
    // Two companies with other keys remain, so the delete was limited to ACME.
    QCOMPARE(CuentaFilas("Nw_Empresas"), 2);
    QVERIFY(!existeBase(e, s, "Kum/ACME.db", "kum_acme"));
    // The accounting base has the same company key but belongs to the other application, so it
    // must stay.
    QVERIFY(existeBase(e, s, "DalVex/ACME.db", "dalvex_acme"));

    const QStringList t = e.cajas().textos();
    QCOMPARE(t.mid(0, 4),
        (QStringList { "Ante la gravedad de tal decisión, pedimos una clave para confirmar",
            "¡¡¡ATENTOS A LAS PREGUNTAS Y A SUS RESPUESTAS!!!",
            "A partir de ahora, se le formularán preguntas y no habrá confirmación",
            "¡¡¡ATENTOS A LAS PREGUNTAS Y A SUS RESPUESTAS!!!" }));
    const QList<Caja>& c = e.cajas().cajas();
    QCOMPARE(c.at(4).titulo, QString("Permiso para borrar Registro «Aplica/Empresa»"));
    QCOMPARE(c.at(4).texto,
        SaltosDeLinea(6) + "¿Desea borrar registro de la «Aplica/Empresa» para la Aplicación"
            + SaltosDeLinea(1) + kSegunda + SaltosDeLinea(2));
    QCOMPARE(c.at(4).estilo, vbYesNo + vbExclamation);
    QCOMPARE(c.at(5).titulo, QString("Permiso para borrar Registros del «GranGuia»"));
    QCOMPARE(c.at(6).texto,
        SaltosDeLinea(6) + "¿Desea borrar registro «Empresa» para TODAS las Aplicaciones?"
            + SaltosDeLinea(2));
    QCOMPARE(c.at(7).titulo, QString("Permiso para borrar «BASE DATOS» de la Empresa «ACME»"));
    QCOMPARE(c.at(7).texto,
        SaltosDeLinea(6) + "¿Desea borrar «BASE DATOS» de la Aplicación" + SaltosDeLinea(1) + kSegunda
            + SaltosDeLinea(2));
    QCOMPARE(
        t.at(8), QString("Ante la gravedad de tal decisión, pedimos nuevamente la clave para confirmar"));
    // Four notices, three questions on rows, one on the base and the notice before the second
    // password make nine; the two password prompts are counted apart.
    QCOMPARE(c.size(), 9);
    QCOMPARE(e.cajas().entradas().size(), 2);
}

void TstAnulaEmpresa::baseInexistente()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    altaAcme();
    hastaLasFilas(e.cajas());
    // creaBases() was not called, so the Yes meets a base that does not exist.
    e.cajas().si();
    BorraEmpresa("ACME");
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(cuentas(), kSinFilas);
    QCOMPARE(e.cajas().textos().last(), "La base «" + nombreBase(motor) + "» NO EXISTE: No se puede borrar");
    // Only the first password was asked for: existence is checked before the second one.
    QCOMPARE(e.cajas().entradas().size(), 1);
}

void TstAnulaEmpresa::noBorraBase()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    altaAcme();
    creaBases(e, s);
    hastaLasFilas(e.cajas());
    e.cajas().no();
    BorraEmpresa("ACME");
    QCOMPARE(cuentas(), kSinFilas);
    QCOMPARE(
        e.cajas().textos().last(), QString("Ha contestado que 'No borra Base Datos de la Empresa «ACME»"));
    QVERIFY(existeBase(e, s, "Kum/ACME.db", "kum_acme"));
}

void TstAnulaEmpresa::baseEnUso()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    altaAcme();
    creaBases(e, s);
    // Another workstation works in ACME.
    Sesion otra;
    if (motor == Motor::SQLite) {
        QVERIFY(otra.abreSqlite(e.ruta("otra.db")));
        QVERIFY(otra.adjunta("velmor", Estado().sesion->ficheroDe("velmor")));
    } else {
        QVERIFY(otra.abrePostgres(s.parametros()));
    }
    {
        // RegistraSesionConectada() takes its connection and company from the global state, so
        // that state is swapped for the other workstation's and put back before BorraEmpresa()
        // runs.
        const EstadoSesion antes = Estado();
        Estado().sesion = &otra;
        Estado().ConexionVelmor = Base(&otra, "velmor");
        Estado().KeyEmpActiva = "ACME";
        QVERIFY(RegistraSesionConectada("PUESTO2", "ANA"));
        Estado() = antes;
    }
    hastaLasFilas(e.cajas());
    // No second password is queued, because a base in use is reported before it would be asked
    // for.
    e.cajas().si();
    BorraEmpresa("ACME");
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(cuentas(), kSinFilas);
    QCOMPARE(
        e.cajas().textos().last(), "La base «" + nombreBase(motor) + "» está en uso y no SE puede borrar");
    QVERIFY(existeBase(e, s, "Kum/ACME.db", "kum_acme"));
}

void TstAnulaEmpresa::baseBloqueada_data()
{
    QTest::addColumn<bool>("escribe");
    QTest::newRow("otro puesto escribe") << true;
    QTest::newRow("otro puesto lee") << false;
}

void TstAnulaEmpresa::baseBloqueada()
{
    QFETCH(bool, escribe);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    altaAcme();
    creaBases(e, s);
    const QString fichero = e.ruta("discoD/Velmor.Win/Kum/ACME.db");
    {
        // Another workstation is in a transaction on the base.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "otro");
        db.setDatabaseName(fichero);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE Finca (CdFin TEXT)"));
        QVERIFY(q.exec("INSERT INTO Finca VALUES ('001')"));
        // A plain BEGIN takes no lock in SQLite; the INSERT or the SELECT that follows does, and
        // the open transaction keeps it.
        QVERIFY(q.exec("BEGIN"));
        if (escribe)
            QVERIFY(q.exec("INSERT INTO Finca VALUES ('002')"));
        else
            QVERIFY(q.exec("SELECT * FROM Finca") && q.next());
        hastaLasFilas(e.cajas());
        e.cajas().si();
        // Writing leaves its journal beside the base: no password is asked.
        if (!escribe)
            e.cajas().ok().teclea(kClave);
        BorraEmpresa("ACME");
        // Closes the SELECT, since an unfinished read would keep its shared lock on the file.
        q.finish();
        QVERIFY(q.exec("COMMIT"));
        db.close();
    }
    QSqlDatabase::removeDatabase("otro");
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().textos().last(),
        QString("La base «D:\\Velmor.Win\\Kum\\ACME.db» está en uso y no SE puede borrar"));
    QVERIFY(QFileInfo::exists(fichero));
    QCOMPARE(cuentas(), kSinFilas);
    // Once the other workstation has finished, the base can go.
    const Base& b = Estado().ConexionVelmor;
    // The first run removed this row. The other tables are not refilled, yet their questions come
    // again, as the full script below is used up.
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Nw_Empresas") + " (EM_KeyEmp) VALUES ('ACME')"));
    e.cajas().limpia();
    hastaLasFilas(e.cajas());
    e.cajas().si().ok().teclea(kClave);
    BorraEmpresa("ACME");
    QCOMPARE(e.cajas().pendientes(), 0);
    QVERIFY(!QFileInfo::exists(fichero));
}

void TstAnulaEmpresa::falloDejaLoHecho()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    altaAcme();
    creaBases(e, s);
    // The company row cannot go: the walk ends there, what went before stays gone.
    const Base& b = Estado().ConexionVelmor;
    // Without the table the third Yes fails, so the script needs no answer about the base.
    QVERIFY(BorraTabla(b, "Nw_Empresas"));
    hastaLasFilas(e.cajas());
    BorraEmpresa("ACME");
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Descripción del Error Producido"));
    // cuentas() cannot serve here, because it also counts rows in Nw_Empresas, which no longer
    // exists.
    QCOMPARE(CuentaFilas("AplicaEmpresa", "Empresa = 'ACME'"), 0);
    QCOMPARE(CuentaFilas("GranGuia", "Empresa = 'ACME' AND Aplica = 'KUM'"), 0);
    QCOMPARE(CuentaFilas("GranGuia", "Empresa = 'ACME' AND Aplica = 'DALVEX'"), 1);
    QVERIFY(existeBase(e, s, "Kum/ACME.db", "kum_acme"));
}

void TstAnulaEmpresa::fueraDeLaRaiz_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("fuera");
    // Joined to the folder and the extension, Kum/../Vel.db would resolve to Velmor.Win/Vel.db,
    // one level above the folder of the application.
    QTest::newRow("sube de carpeta") << "../Vel"
                                     << "discoD/Velmor.Win/Vel.db";
    QTest::newRow("barra invertida") << "..\\Vel"
                                     << "discoD/Velmor.Win/Vel.db";
    // Here the key plus the extension gives the file name "...db", which stays inside Kum; the key
    // is refused all the same.
    QTest::newRow("dos puntos") << ".."
                                << "discoD/Velmor.Win/Kum/...db";
}

void TstAnulaEmpresa::fueraDeLaRaiz()
{
    QFETCH(QString, clave);
    QFETCH(QString, fuera);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    QVERIFY(PonClaveInstalacion(kClaveAnulaEmpresa, kClave));
    const Base& b = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Nw_Empresas") + " (EM_KeyEmp) VALUES (?)", { clave }));
    QVERIFY(QDir().mkpath(e.ruta("discoD/Velmor.Win/Kum")));
    QFile f(e.ruta(fuera));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // An open handle could itself stop a deletion on Windows and hide the result being tested.
    f.close();
    hastaLasFilas(e.cajas());
    // Answers for a full deletion are queued, so the file survives because of its key and not for
    // want of a confirmation.
    e.cajas().si().ok().teclea(kClave);
    BorraEmpresa(clave);
    QVERIFY(e.cajas().textos().last().endsWith("» NO EXISTE: No se puede borrar"));
    QVERIFY(QFileInfo::exists(e.ruta(fuera)));
    // Only the file is out of reach: the company row with the odd key is still deleted.
    QCOMPARE(CuentaFilas("Nw_Empresas", "EM_KeyEmp = ?", { clave }), 0);
}

QTEST_MAIN(TstAnulaEmpresa)
#include "tst_anulaempresa.moc"
