/*
 * Starts the program and opens its session against a live PostgreSQL server that demands a
 * password, with the answers to the boxes queued beforehand and the keychain held in memory. The
 * port and the password come from the environment once; without them the tests skip. A test sets
 * up the settings or parameters, queues its answers in the order the boxes will come, opens the
 * session, and then checks what was asked, what was shown and what the keychain holds. An empty
 * queue at the end shows that no expected question was left out.
 */
#include "ArranquePrueba.h"
#include "EntornoPrueba.h"
#include "LlaveroMemoria.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/CtrlConstantesKum.h"
#include "accounting/FunDalVexDao.h"
#include "accounting/FunEmpresaPrueba.h"
#include "core/ClaveServidor.h"
#include "core/Estado.h"
#include "core/FunAbreBase.h"
#include "platform/Registro.h"
#include "shell/Enlaces.h"
#include "shell/FunArranque.h"
#include "shell/FunPrincipal.h"
#include "shell/ModuloMain.h"

#include <QDirIterator>
#include <QTest>
#include <QUuid>

using namespace velmor;
using namespace velmor::prueba;

// A server that asks for a password: the program asks for it, keeps it only in the
// keychain, and a ~/.pgpass keeps working.
class TstClaveServidor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void arranques();
    void abreSesion_data();
    void abreSesion();
    void ficheroDeClaves();
    void rechazos_data();
    void rechazos();

private:
    QString m_clave;
    int m_puerto = 0;
    // Why the server cannot be used, as the text given to QSKIP; empty when the tests can run.
    QString m_ausente;
};

namespace
{

const QString kTitulo = "Password del Servidor de Bases de Datos";

// A file that cannot be opened reads as empty text, the same as an empty file. Trimming drops the
// line end, which would otherwise spoil the conversion of the port to a number.
QString lee(const QString& fichero)
{
    QFile f(fichero);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// The database name ends in the first 12 hex digits of a new UUID, so a test does not meet a
// database left by another. SERVIDORSQL is not written here: a test either answers the question
// for the address or saves that setting itself.
void servidorEnAjustes(int puerto)
{
    const QString d = "Discos", b = "BasesDeVelmor";
    SaveSetting(d, b, "PUERTOSQL", QString::number(puerto));
    SaveSetting(d, b, "USUARIOSQL", "velmor_test");
    SaveSetting(d, b, "BASESQL", "velmor_" + QUuid::createUuid().toString(QUuid::Id128).left(12));
}

// Files under the folder whose bytes hold the text.
QStringList ficherosCon(const QString& carpeta, const QString& texto)
{
    QStringList r;
    // Hidden takes in names that begin with a dot, such as .pgpass. The search reads raw bytes, so
    // binary files are looked through as well as text.
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(texto.toUtf8()))
            r << f.fileName();
    }
    return r;
}

QStringList titulosDeEntradas(const RespuestaGuion& g)
{
    QStringList r;
    for (const Entrada& en : g.entradas())
        r << en.titulo;
    return r;
}

// No box shows the password.
bool ningunaCajaLaMuestra(const RespuestaGuion& g, const QString& clave)
{
    for (const Caja& c : g.cajas())
        if (c.texto.contains(clave) || c.titulo.contains(clave))
            return false;
    return true;
}

} // namespace

// The run's server that asks for a password (the CTest fixture "pgclave").
void TstClaveServidor::initTestCase()
{
    const QDir estado(qEnvironmentVariable("VELMOR_PG_CLAVE_STATE"));
    m_clave = qEnvironmentVariable("VELMOR_PG_CLAVE");
    m_ausente = lee(estado.filePath("absent"));
    // toInt() gives 0 for a missing file or for text that is not a number, and the test below
    // takes 0 as no server.
    m_puerto = lee(estado.filePath("port")).toInt();
    // A reason found in the file "absent" is kept as it stands; the general sentence serves only
    // when there is no reason and the port or the password is missing.
    if (m_ausente.isEmpty() && (m_puerto <= 0 || m_clave.isEmpty()))
        m_ausente = "the test run's password server is not running (VELMOR_PG_CLAVE_STATE)";
}

// QtTest calls this after each test and each data row, also when a failed check has left the test
// early.
void TstClaveServidor::cleanup() { LimpiaArranque(); }

// A first start asks the password once and offers to keep it; the second start takes
// it from the keychain. No file of the workstation or of the data tree holds it.
void TstClaveServidor::arranques()
{
    if (!m_ausente.isEmpty())
        QSKIP(qPrintable(m_ausente));
    EntornoPrueba e;
    LlaveroMemoria llavero;
    Sesion sesion;
    servidorEnAjustes(m_puerto);
    const QString anno = QDate::currentDate().toString("yy");
    PonVisorNotas([](const QString&, const QString&, const QString&) {});
    // These links answer for the choice of company and for the identification of the user, so
    // neither needs a queued answer. The choice must fill in the company, the user and the
    // two-digit year, 2031 giving "31". They capture locals by reference and so serve only while
    // this test runs.
    PonEnlacesSesion({ .eligeEmpresa =
                           [&] {
                          Estado().KeyEmpActiva = "PRUEBA";
                          Estado().KeyUsuActivo = "JEFE";
                          Estado().EjerDeTrabajo = anno;
                          return true;
                      },
        .identificaUsuario = [] { return true; },
        .compruebaConfiguracion = [] { return CompletaContabilidadDePrueba() && CtrlConstantesKum(); } });
    // One whole run of the program, from start to close. State and constants are reset first, so
    // that the second run can know only what the first one left in settings, files and keychain.
    // Visibility is read before the window is destroyed, and the server session is closed last.
    auto ejecuta = [&] {
        ReiniciaEstadoPrueba();
        ReiniciaConstantes();
        CierraDalVexDao();
        Estado().sesion = &sesion;
        Estado().NombrePrograma = "velmor";
        std::unique_ptr<AAA_PrincipalAdo> w = Main();
        const bool ok = w && w->isVisible();
        w.reset();
        CierraSesionDeTrabajo();
        LiberaInstancia();
        sesion.cierra();
        return ok;
    };

    // Six answers for the first start, the last being the server's address; the password and Yes
    // to the offer to keep it come after them. Another order would hand an answer to the wrong
    // box.
    e.cajas().teclea("C").teclea("SQL").teclea("C").teclea("C").teclea("C").teclea("127.0.0.1");
    e.cajas().teclea(m_clave).si();
    QVERIFY(ejecuta());
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(titulosDeEntradas(e.cajas()).count(kTitulo), 1);
    // Checked both ways: the password entry hides what is typed, and no other entry does.
    for (const Entrada& en : e.cajas().entradas())
        QCOMPARE(en.oculta, en.titulo == kTitulo);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, kTitulo);
    QCOMPARE(llavero.claves().value("velmor_test@127.0.0.1:" + QString::number(m_puerto)), m_clave);

    // Nothing is queued for the second run, which must open without a single entry or box.
    e.cajas().limpia();
    QVERIFY(ejecuta());
    QVERIFY(e.cajas().entradas().isEmpty());
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(ficherosCon(e.carpeta(), m_clave), QStringList());
}

void TstClaveServidor::abreSesion_data()
{
    QTest::addColumn<bool>("pgpass");
    QTest::addColumn<QStringList>("tecleos");
    QTest::addColumn<bool>("abre");
    QTest::addColumn<int>("incorrectos");
    // "@clave" stands for the real password and "@CLAVE" for the same in capitals; the test puts
    // them in before queueing.
    const QString bien = "@clave";
    QTest::newRow("~/.pgpass") << true << QStringList() << true << 0;
    QTest::newRow("wrong, then right") << false << QStringList { "mal", bien } << true << 1;
    // This row needs a password with at least one small letter, or its capitals would be the
    // password itself. The refused try counts as one incorrect, and the empty entry then cancels.
    QTest::newRow("in other letter case") << false << QStringList { "@CLAVE", "" } << false << 1;
    QTest::newRow("cancelled") << false << QStringList { "" } << false << 0;
    // The third refusal ends the opening: the test counts three entries and no fourth.
    QTest::newRow("three wrong") << false << QStringList { "a", "b", "c" } << false << 3;
}

// Opening the server session alone: what is asked, what is refused; a password not
// kept is asked again at the next start.
void TstClaveServidor::abreSesion()
{
    if (!m_ausente.isEmpty())
        QSKIP(qPrintable(m_ausente));
    QFETCH(bool, pgpass);
    QFETCH(QStringList, tecleos);
    QFETCH(bool, abre);
    QFETCH(int, incorrectos);
    EntornoPrueba e;
    LlaveroMemoria llavero;
    Sesion sesion;
    ParametrosServidor p;
    p.host = "127.0.0.1";
    p.puerto = m_puerto;
    p.usuario = "velmor_test";
    p.baseDatos = "velmor_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    if (pgpass) {
        QFile f(QDir::home().filePath(".pgpass"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // On Unix, libpq ignores a password file that group or others may read, so the permissions
        // are narrowed. The * in the line matches any database. Leaving the block closes the file,
        // which puts the line on disk before the session is opened.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        f.write(QString("127.0.0.1:%1:*:velmor_test:%2\n").arg(m_puerto).arg(m_clave).toUtf8());
    }
    // A wrong password also needs an OK for the box that refuses it; an empty entry cancels and
    // brings none. The row "mal", "@clave" thus queues "mal", OK, the password and, below, No to
    // keeping it.
    for (QString t : tecleos) {
        t.replace("@clave", m_clave).replace("@CLAVE", m_clave.toUpper());
        e.cajas().teclea(t);
        if (!t.isEmpty() && t != m_clave)
            e.cajas().ok();
    }
    if (abre && !pgpass)
        e.cajas().no(); // not kept
    e.cajas().aceptaAvisos();
    QCOMPARE(AbrePostgresConClave(sesion, p), abre);
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().entradas().size(), int(tecleos.size()));
    QCOMPARE(e.cajas().textos().count("Password Incorrecto"), incorrectos);
    QVERIFY(ningunaCajaLaMuestra(e.cajas(), m_clave));
    // Empty in each row: the password came from the file, was not accepted, or was answered with
    // No.
    QVERIFY(llavero.claves().isEmpty());
    QCOMPARE(sesion.abierta(), abre);
    // Only a typed password that opened the session has a second start to check.
    if (!abre || pgpass)
        return;
    sesion.cierra();
    e.cajas().limpia();
    e.cajas().teclea(m_clave).no();
    QVERIFY(AbrePostgresConClave(sesion, p));
    QCOMPARE(e.cajas().entradas().size(), 1);
}

// The password file's line as the README writes it, the host's name in small letters
// as typed at the first start and the installation's database: the program opens the
// session from it and asks nothing more.
void TstClaveServidor::ficheroDeClaves()
{
    if (!m_ausente.isEmpty())
        QSKIP(qPrintable(m_ausente));
    EntornoPrueba e;
    LlaveroMemoria llavero;
    Sesion sesion;
    servidorEnAjustes(m_puerto);
    // Read back because servidorEnAjustes makes the name up at random.
    const QString base = GetSetting("Discos", "BasesDeVelmor", "BASESQL");
    // The installation's database, made by the administrator beforehand.
    const ParametrosServidor p { .host = "127.0.0.1", .puerto = m_puerto, .usuario = "velmor_test", .clave = m_clave, .baseDatos = base };
    QVERIFY(sesion.abrePostgres(p));
    sesion.cierra();
    const QString fichero = e.carpeta() + "/pgpass";
    {
        // The inner block closes the file, and so writes it out, before the program looks for it.
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // The server's name as the program keeps it.
        f.write(QString("LOCALHOST:%1:%2:velmor_test:%3\n").arg(m_puerto).arg(base, m_clave).toUtf8());
    }
    // PGPASSFILE makes libpq read this file in place of ~/.pgpass. The guard unsets it even when a
    // check leaves the test early, so that later tests do not find it.
    qputenv("PGPASSFILE", fichero.toUtf8());
    const auto sinFichero = qScopeGuard([] { qunsetenv("PGPASSFILE"); });
    ReiniciaEstadoPrueba();
    Estado().sesion = &sesion;
    Estado().MotorDeBase = "SQL";
    e.cajas().teclea("localhost");
    QVERIFY(AbreSesion());
    QCOMPARE(GetSetting("Discos", "BasesDeVelmor", "SERVIDORSQL"), QString("LOCALHOST"));
    // The address is the only thing asked. The zero reads further down show that the keychain was
    // not even consulted.
    QCOMPARE(titulosDeEntradas(e.cajas()), QStringList({ "1ª Instalación Base de Datos de la Aplicación 'TULMAR'" }));
    QVERIFY(e.cajas().cajas().isEmpty());
    QVERIFY(sesion.abierta());
    QCOMPARE(llavero.lecturas, 0);
    sesion.cierra();
}

void TstClaveServidor::rechazos_data()
{
    QTest::addColumn<bool>("cancela");
    QTest::newRow("Cancel on the password box") << true;
    QTest::newRow("the keychain refuses it") << false;
}

// Cancel on the password box is answered with the program's own sentence, not the
// driver's text; a password the keychain cannot keep is used for the session and the
// refusal gives the password file's line that would keep it.
void TstClaveServidor::rechazos()
{
    if (!m_ausente.isEmpty())
        QSKIP(qPrintable(m_ausente));
    QFETCH(bool, cancela);
    EntornoPrueba e;
    LlaveroMemoria llavero;
    llavero.rechaza = true;
    Sesion sesion;
    servidorEnAjustes(m_puerto);
    // With the address saved, the password is the first thing asked.
    SaveSetting("Discos", "BasesDeVelmor", "SERVIDORSQL", "127.0.0.1");
    const QString base = GetSetting("Discos", "BasesDeVelmor", "BASESQL");
    ReiniciaEstadoPrueba();
    Estado().sesion = &sesion;
    Estado().MotorDeBase = "SQL";
    // Cancelling is an empty entry, followed by No to correcting the server's data. In the other
    // case the offer to keep the password gets Yes, and the notice of the keychain's refusal gets
    // OK.
    if (cancela)
        e.cajas().teclea("").no();
    else
        e.cajas().teclea(m_clave).si().ok();
    QCOMPARE(AbreSesion(), !cancela);
    QCOMPARE(e.cajas().pendientes(), 0);
    QStringList titulos;
    for (const Caja& c : e.cajas().cajas())
        titulos << c.titulo;
    QVERIFY(ningunaCajaLaMuestra(e.cajas(), m_clave));
    if (cancela) {
        QCOMPARE(titulos, QStringList({ "¿Corrige los datos del servidor?" }));
        QVERIFY(e.cajas().cajas().at(0).texto.contains(
            "No se ha podido abrir la Base " + base + " en el servidor 127.0.0.1:" + QString::number(m_puerto)));
        return;
    }
    // Both boxes carry the same title, so their order tells them apart: first the offer, then the
    // refusal, read below as number 1.
    QCOMPARE(titulos, QStringList({ kTitulo, kTitulo }));
    const QString aviso = e.cajas().cajas().at(1).texto;
    QVERIFY2(aviso.contains("No se ha podido guardar el Password en el llavero del sistema"), qPrintable(aviso));
    // The line shown stops after the user's colon, where the password would follow, so the notice
    // tells how to write the file without showing the password.
    QVERIFY2(aviso.contains("~/.pgpass") && aviso.contains(QString("«127.0.0.1:%1:%2:velmor_test:»").arg(m_puerto).arg(base)),
        qPrintable(aviso));
    QVERIFY(sesion.abierta());
    sesion.cierra();
}

QTEST_MAIN(TstClaveServidor)
#include "tst_claveservidor.moc"
