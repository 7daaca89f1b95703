/*
 * Checks the sign-in done by AceptaCamEmpre: the tests fill a DatosCamEmpre as the dialog would,
 * choose company and user through Estado(), and compare the outcome, the focus and the message
 * boxes shown. Answers to boxes and password prompts are queued beforehand in e.cajas(), so the
 * queue has to match the order in which the sign-in asks. When SYSTEM or JEFE has no password,
 * JEFE sets one on the way, while a refusal leaves the session unopened.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "VelmorPrueba.h"
#include "accounting/FunCamEmpre.h"
#include "core/Estado.h"
#include "core/FunClaves.h"
#include "core/Sql.h"
#include "platform/Registro.h"

#include <QTest>
#include <functional>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Passed to AceptaCamEmpre as today's date, so the results do not depend on the day the tests run.
const QDate kHoy(2009, 6, 15);
// Style of the wrong-password question: Yes and No, with No as the default button.
constexpr int kSiNo = vbYesNo + vbQuestion + vbDefaultButton2;

// Company PRUEBA without password, the chief user with password "CLAVE1".
bool prepara(EntornoPrueba& e, SesionPrueba& s)
{
    if (!AbreVelmorPrueba(e, s) || !PonUsuario("JEFE", QString(), "CLAVE1"))
        return false;
    // The sign-in reads company and user from Estado(), not from DatosCamEmpre, which only tells
    // whether something is selected; tests switch them by setting these keys.
    Estado().KeyEmpActiva = "PRUEBA";
    Estado().KeyUsuActivo = "JEFE";
    return true;
}

QString sesion(const QString& clave) { return GetSetting("KUM", "UlSesion", clave); }

// Table and column names go straight into the SQL, so callers pass literals; only the key is
// bound. A NULL password comes back as an empty string.
QString pasw(const QString& tabla, const QString& campo, const QString& clave, const QString& campoClave)
{
    const Base b = Estado().ConexionVelmor;
    return ValorUnico(b, "SELECT " + campo + " FROM " + b.tabla(tabla) + " WHERE " + campoClave + " = ?", { clave })
        .toString();
}

// paswUsu is the password prepara() gives JEFE. The company password stays empty, so tests with a
// protected company must fill paswEmp.
DatosCamEmpre datos(const QString& anno)
{
    DatosCamEmpre d;
    d.hayEmpresa = true;
    d.hayUsuario = true;
    d.paswUsu = "CLAVE1";
    d.ndEjer = anno;
    return d;
}

QString cajaClave(const QString& queFalla)
{
    return SaltosDeLinea(5) + queFalla + SaltosDeLinea(2) + "¿Desea intentarlo nuevamente?" + SaltosDeLinea(5);
}

// A failing QCOMPARE returns from this helper only: the failure is recorded, but the calling test
// goes on with its next line.
void esCaja(const Caja& c, const QString& texto, const QString& titulo, int estilo)
{
    QCOMPARE(c.texto, texto);
    QCOMPARE(c.titulo, titulo);
    QCOMPARE(c.estilo, estilo);
}

} // namespace

// Signing in: the checks of "Aceptar" before the year rules, the passwords, the
// tries without limit and the chief user's first password.
class TstIdentificacion : public QObject
{
    Q_OBJECT
private slots:
    void comprobaciones_data() { FilasMotor(); }
    void comprobaciones();
    void sinLimiteDeIntentos_data();
    void sinLimiteDeIntentos();
    void claveCorrecta_data();
    void claveCorrecta();
    void primeraClaveDelJefe_data() { FilasMotor(); }
    void primeraClaveDelJefe();
    void claveTecleadaSinPassword_data();
    void claveTecleadaSinPassword();
    void systemSinClave_data() { FilasMotor(); }
    void systemSinClave();
};

// The checks of "Aceptar" in their order, each with its message and focus, and
// nothing stored.
void TstIdentificacion::comprobaciones()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(PonPaswEmpresa("PRUEBA", "ABC"));
    e.cajas().aceptaAvisos();
    struct Paso {
        // Breaks one thing, either in the dialog data or in Estado(), so that the step's own check
        // is the one that answers.
        std::function<void(DatosCamEmpre&)> cambia;
        QString mensaje;
        int estilo;
        FocoCamEmpre foco;
    };
    const Paso pasos[] = {
        { [](DatosCamEmpre& d) { d.hayEmpresa = false; }, "Seleccionar Empresa de Trabajo", vbInformation,
            FocoCamEmpre::Empresas },
        { [](DatosCamEmpre& d) { d.hayUsuario = false; }, "Se debe seleccionar un Usuario", vbInformation,
            FocoCamEmpre::Usuarios },
        { [](DatosCamEmpre&) { Estado().KeyEmpActiva = "NOHAY"; }, "No existe la Empresa, ¡¡¡ HA DESAPARECIDO !!!",
            vbInformation, FocoCamEmpre::Empresas },
        { [](DatosCamEmpre& d) { d.ndEjer = " 9"; }, "ERROR: Ejercicio Trabajo con Espacios", vbInformation,
            FocoCamEmpre::NdEjer },
        { [](DatosCamEmpre& d) { d.ndEjer = "9"; }, "ERROR: El Ejercicio de Trabajo debe tener 2 posiciones",
            vbInformation, FocoCamEmpre::NdEjer },
        { [](DatosCamEmpre&) { Estado().KeyUsuActivo = "NADIE"; }, "No existe el Usuario, ¡¡¡ HA DESAPARECIDO !!!",
            vbCritical, FocoCamEmpre::Usuarios },
    };
    for (const Paso& p : pasos) {
        e.cajas().limpia();
        // Two steps replace these keys in the shared state, so both are set again before the next
        // step.
        Estado().KeyEmpActiva = "PRUEBA";
        Estado().KeyUsuActivo = "JEFE";
        DatosCamEmpre d = datos("42");
        d.paswEmp = "abc";
        p.cambia(d);
        // d is passed by reference and may be changed: the step with " 9" is refused for its
        // space, yet leaves "9" in d.ndEjer, which the next step shows is refused for its length.
        const RespuestaCamEmpre r = AceptaCamEmpre(d, kHoy);
        QCOMPARE(r.fin, FinCamEmpre::SigueAbierta);
        QCOMPARE(r.foco, p.foco);
        QCOMPARE(e.cajas().cajas().size(), 1);
        esCaja(e.cajas().cajas().at(0), SaltosDeLinea(6) + p.mensaje + SaltosDeLinea(5), p.mensaje, p.estilo);
        if (p.mensaje.contains("Espacios"))
            QCOMPARE(d.ndEjer, QString("9"));
    }

    // Wrong passwords: Yes to the question goes back to the password, No to the list.
    const struct {
        bool empresa;
        int respuesta;
        FocoCamEmpre foco;
    } claves[] = { { true, vbYes, FocoCamEmpre::PaswEmp }, { true, vbNo, FocoCamEmpre::Empresas },
        { false, vbYes, FocoCamEmpre::PaswUsu }, { false, vbNo, FocoCamEmpre::Usuarios } };
    Estado().KeyEmpActiva = "PRUEBA";
    Estado().KeyUsuActivo = "JEFE";
    for (const auto& c : claves) {
        e.cajas().limpia();
        e.cajas().responde(c.respuesta);
        DatosCamEmpre d = datos("42");
        // Only one password is wrong in each row, so the box can only be about that one: the
        // company's stored ABC refuses ABD but takes abc in the user rows.
        d.paswEmp = c.empresa ? "ABD" : "abc";
        if (!c.empresa)
            d.paswUsu = "CLAVE2";
        const RespuestaCamEmpre r = AceptaCamEmpre(d, kHoy);
        QCOMPARE(r.fin, FinCamEmpre::SigueAbierta);
        QCOMPARE(r.foco, c.foco);
        esCaja(e.cajas().cajas().at(0),
            cajaClave(c.empresa ? "Password de la Empresa no es correcto" : "Password del Usuario no es correcto"),
            "Error en el Password Indicado", kSiNo);
    }
    // All the attempts above were refused, so neither the working year nor the UlSesion settings
    // may have been written.
    QVERIFY(Estado().EjerDeTrabajo.isEmpty());
    QVERIFY(sesion("ndEjer").isEmpty());
    QVERIFY(sesion("KeyEmp").isEmpty());
}

void TstIdentificacion::sinLimiteDeIntentos_data()
{
    QTest::addColumn<bool>("empresa");
    QTest::newRow("company") << true;
    QTest::newRow("user") << false;
}

// A wrong password asks again as often as it is typed; the dialog never closes for it,
// and the right one then opens the session.
void TstIdentificacion::sinLimiteDeIntentos()
{
    QFETCH(bool, empresa);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(PonPaswEmpresa("SYSTEM", "ABC"));
    Estado().KeyEmpActiva = "SYSTEM";
    const QString falla = empresa ? "Password de la Empresa no es correcto" : "Password del Usuario no es correcto";
    DatosCamEmpre d = datos("08");
    d.paswEmp = "ABC";
    for (int i = 0; i < 5; ++i) {
        e.cajas().limpia();
        // Each round answers Yes, which sends the user back to the same password box; five rounds
        // in a row must end alike. The other password stays right, so only the one under test can
        // fail.
        e.cajas().si();
        (empresa ? d.paswEmp : d.paswUsu) = "MAL";
        const RespuestaCamEmpre r = AceptaCamEmpre(d, kHoy);
        QCOMPARE(r.fin, FinCamEmpre::SigueAbierta);
        QCOMPARE(r.foco, empresa ? FocoCamEmpre::PaswEmp : FocoCamEmpre::PaswUsu);
        QCOMPARE(e.cajas().cajas().size(), 1);
        esCaja(e.cajas().cajas().at(0), cajaClave(falla), "Error en el Password Indicado", kSiNo);
    }
    QVERIFY(Estado().EjerDeTrabajo.isEmpty());
    QVERIFY(sesion("ndEjer").isEmpty());
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    d.paswEmp = "ABC";
    d.paswUsu = "CLAVE1";
    QCOMPARE(AceptaCamEmpre(d, kHoy).fin, FinCamEmpre::Aceptada);
    QCOMPARE(Estado().EjerDeTrabajo, QString("08"));
}

void TstIdentificacion::claveCorrecta_data()
{
    QTest::addColumn<QString>("guardada");
    QTest::addColumn<QString>("tecleada");
    QTest::addColumn<bool>("pasa");
    // HashClave is given the password in capitals; the rows below show that typed small letters
    // still match, so the typed text is compared in capitals.
    const QString hash = HashClave("ABC1");
    QTest::newRow("nothing stored, empty box") << QString() << QString() << true;
    QTest::newRow("blank stored, empty box") << QString("  ") << QString() << true;
    QTest::newRow("nothing stored, a letter") << QString() << QString("A") << false;
    QTest::newRow("typed as set") << hash << QString("ABC1") << true;
    QTest::newRow("typed in small letters") << hash << QString("abc1") << true;
    QTest::newRow("mixed case") << hash << QString("aBc1") << true;
    QTest::newRow("eight characters") << HashClave("ABCD1234") << QString("abcd1234") << true;
    QTest::newRow("another password") << hash << QString("ABC2") << false;
    QTest::newRow("empty box against a password") << hash << QString() << false;
    // A stored text that is no hash fails even when it equals what was typed.
    QTest::newRow("a password kept in clear never matches") << QString("ABC1") << QString("ABC1") << false;
}

void TstIdentificacion::claveCorrecta()
{
    QFETCH(QString, guardada);
    QFETCH(QString, tecleada);
    QFETCH(bool, pasa);
    QCOMPARE(ClaveCorrecta(tecleada, guardada), pasa);
}

// The chief user without password sets one, typed twice, before the session opens.
void TstIdentificacion::primeraClaveDelJefe()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // prepara() gave JEFE a password; NULL takes it away, which is the state this test is about.
    QVERIFY(Ejecuta(Estado().ConexionVelmor,
        "UPDATE " + Estado().ConexionVelmor.tabla("Usuarios") + " SET USU_Pasw = NULL WHERE USU_KeyUsu = 'JEFE'"));
    QVERIFY(PonPaswEmpresa("SYSTEM", "SYS1"));
    Estado().KeyEmpActiva = "SYSTEM";
    e.cajas().aceptaAvisos();
    // tecleos are the texts typed in turn. A text that is empty, too long or holds other
    // characters is refused at the first prompt, so those rows queue one; only the last row gets
    // as far as the second, where Nueva1 and NUEVA2 differ by more than case.
    const struct {
        QStringList tecleos;
        QString mensaje;
    } fallos[] = {
        { { "" }, "Sin Password, el usuario «JEFE» no puede acceder" },
        { { "ab 1" }, "El Password debe tener de 1 a 8 letras (A-Z) o cifras (0-9)" },
        { { "AB-1" }, "El Password debe tener de 1 a 8 letras (A-Z) o cifras (0-9)" },
        { { QString(9, 'a') }, "El Password debe tener de 1 a 8 letras (A-Z) o cifras (0-9)" },
        { { "Nueva1", "NUEVA2" }, "Los dos Password indicados NO son iguales" },
    };
    for (const auto& f : fallos) {
        e.cajas().limpia();
        for (const QString& t : f.tecleos)
            e.cajas().teclea(t);
        DatosCamEmpre d = datos("42");
        d.paswEmp = "SYS1";
        d.paswUsu.clear();
        const RespuestaCamEmpre r = AceptaCamEmpre(d, kHoy);
        QCOMPARE(r.fin, FinCamEmpre::SigueAbierta);
        QCOMPARE(r.foco, FocoCamEmpre::PaswUsu);
        QCOMPARE(e.cajas().textos(), QStringList({ f.mensaje }));
        QVERIFY(PaswUsuario("JEFE").isEmpty());
    }
    QVERIFY(Estado().EjerDeTrabajo.isEmpty());

    e.cajas().limpia();
    // The two typings differ only in case and count as equal; the hash is checked below against
    // the text in capitals.
    e.cajas().teclea("Nueva1").teclea("NUEVA1");
    DatosCamEmpre d = datos("42");
    d.paswEmp = "SYS1";
    d.paswUsu.clear();
    QCOMPARE(AceptaCamEmpre(d, kHoy).fin, FinCamEmpre::Aceptada);
    QCOMPARE(e.cajas().entradas().size(), 2);
    QVERIFY(e.cajas().entradas().at(0).oculta && e.cajas().entradas().at(1).oculta);
    QCOMPARE(e.cajas().entradas().at(0).titulo, QString("Nuevo Password del Usuario"));
    const QString hash = PaswUsuario("JEFE");
    QVERIFY(hash.startsWith("$argon2"));
    QVERIFY(VerificaClave("NUEVA1", hash));
    QVERIFY(Estado().UsuarioIdentificado);

    // From now on the password is asked like any other.
    e.cajas().limpia();
    // Answers No to the wrong-password question, so the focus goes to the user list; an empty box
    // no longer leads to the prompts for a new password.
    e.cajas().no();
    DatosCamEmpre otra = datos("42");
    otra.paswEmp = "SYS1";
    otra.paswUsu.clear();
    QCOMPARE(AceptaCamEmpre(otra, kHoy).foco, FocoCamEmpre::Usuarios);
    QCOMPARE(e.cajas().entradas().size(), 0);

    // Another user without password signs in with the empty box.
    QVERIFY(PonUsuario("ANA", "Ana", QString()));
    // ANA has no password either, but only JEFE is made to set one: no box and no prompt may
    // appear.
    Estado().KeyUsuActivo = "ANA";
    e.cajas().limpia();
    DatosCamEmpre ana = datos("42");
    ana.paswEmp = "SYS1";
    ana.paswUsu.clear();
    QCOMPARE(AceptaCamEmpre(ana, kHoy).fin, FinCamEmpre::Aceptada);
    QVERIFY(e.cajas().cajas().isEmpty() && e.cajas().entradas().isEmpty());
}

void TstIdentificacion::claveTecleadaSinPassword_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("repetida"); // what is typed to confirm; none asked when empty
    QTest::addColumn<QString>("mensaje"); // the refusal, empty when the session opens
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const char* nm = m == Motor::SQLite ? "sqlite" : "postgres";
        // The text typed at the sign-in is NUEVA1 in all rows, so repetida decides whether the
        // confirmation matches.
        QTest::addRow("%s chief confirms", nm) << int(m) << "JEFE" << "NUEVA1" << "";
        QTest::addRow("%s chief mistypes the confirmation", nm)
            << int(m) << "JEFE" << "NUEVA2" << "Los dos Password indicados NO son iguales";
        QTest::addRow("%s another user", nm) << int(m) << "ANA" << "" << "Password del Usuario no es correcto";
    }
}

// A user without a password who types one at the sign-in: the chief user is taken to
// setting it, the typed text asked again; for any other user it is a wrong password.
void TstIdentificacion::claveTecleadaSinPassword()
{
    VELMOR_MOTOR();
    QFETCH(QString, usuario);
    QFETCH(QString, repetida);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(PonUsuario("ANA", "Ana", QString()));
    QVERIFY(Ejecuta(Estado().ConexionVelmor,
        "UPDATE " + Estado().ConexionVelmor.tabla("Usuarios") + " SET USU_Pasw = NULL WHERE USU_KeyUsu = 'JEFE'"));
    QVERIFY(PonPaswEmpresa("SYSTEM", "SYS1"));
    Estado().KeyEmpActiva = "SYSTEM";
    Estado().KeyUsuActivo = usuario;
    // A refusal is repeated four times to show that it stores nothing that would change the next
    // attempt. Success runs once, because JEFE has a password afterwards.
    const int intentos = mensaje.isEmpty() ? 1 : 4;
    for (int i = 0; i < intentos; ++i) {
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        // JEFE gets a text prompt, so a text is queued; ANA gets the wrong-password question, so
        // the answer is Yes.
        if (!repetida.isEmpty())
            e.cajas().teclea(repetida);
        else
            e.cajas().si();
        DatosCamEmpre d = datos("42");
        d.paswEmp = "SYS1";
        d.paswUsu = "NUEVA1";
        const RespuestaCamEmpre r = AceptaCamEmpre(d, kHoy);
        // Zero means that the sign-in used up the queued answer; one left over would mean a prompt
        // that did not come.
        QCOMPARE(e.cajas().pendientes(), 0);
        // One prompt instead of two: the password typed at the sign-in already counts as the first
        // typing.
        QCOMPARE(e.cajas().entradas().size(), repetida.isEmpty() ? 0 : 1);
        if (!repetida.isEmpty()) {
            QCOMPARE(e.cajas().entradas().at(0).titulo, QString("Nuevo Password del Usuario"));
            QVERIFY(e.cajas().entradas().at(0).texto.contains(
                "El usuario «JEFE» aún no tiene Password: el indicado será su nuevo Password."));
        }
        if (mensaje.isEmpty()) {
            QCOMPARE(r.fin, FinCamEmpre::Aceptada);
            QVERIFY(e.cajas().textos().isEmpty());
            QVERIFY(VerificaClave("NUEVA1", PaswUsuario(usuario)));
            QVERIFY(Estado().UsuarioIdentificado);
            continue;
        }
        QCOMPARE(r.fin, FinCamEmpre::SigueAbierta);
        QCOMPARE(r.foco, FocoCamEmpre::PaswUsu);
        QCOMPARE(e.cajas().cajas().size(), 1);
        // ANA's refusal is a Yes/No question with its own title, JEFE's a plain notice, so only
        // its text is compared.
        if (repetida.isEmpty())
            esCaja(e.cajas().cajas().at(0), cajaClave(mensaje), "Error en el Password Indicado", kSiNo);
        else
            QCOMPARE(e.cajas().textos(), QStringList { mensaje });
        QVERIFY(PaswUsuario(usuario).isEmpty());
    }
}

// "SYSTEM" with no password set at installation: only the chief user opens it, and
// only after setting its password; nothing opens with an empty one.
void TstIdentificacion::systemSinClave()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // Reads the table again at each call, so the same lambda shows the password before and after
    // it is set.
    const auto paswSystem = [] { return pasw("Nw_Empresas", "EM_Pasw", "SYSTEM", "EM_KeyEmp"); };
    QCOMPARE(paswSystem(), QString());
    Estado().KeyEmpActiva = "SYSTEM";
    const QString aviso = "La Empresa «SYSTEM» aún no tiene Password: la indica el usuario «JEFE»";

    QVERIFY(PonUsuario("ANA", "Ana", "ANA1"));
    Estado().KeyUsuActivo = "ANA";
    e.cajas().aceptaAvisos();
    DatosCamEmpre ana = datos("42");
    // ANA's own password is right, typed in small letters, so the refusal is due to the company
    // alone.
    ana.paswUsu = "ana1";
    RespuestaCamEmpre r = AceptaCamEmpre(ana, kHoy);
    QCOMPARE(r.fin, FinCamEmpre::SigueAbierta);
    QCOMPARE(r.foco, FocoCamEmpre::Empresas);
    QCOMPARE(e.cajas().textos(), QStringList { aviso });
    QVERIFY(e.cajas().entradas().isEmpty());

    // The chief user is asked for it; leaving it empty opens nothing.
    Estado().KeyUsuActivo = "JEFE";
    e.cajas().limpia();
    // One empty text is enough: the sign-in stops at the first prompt and leaves the company
    // without a password.
    e.cajas().teclea("");
    DatosCamEmpre d = datos("42");
    r = AceptaCamEmpre(d, kHoy);
    QCOMPARE(r.fin, FinCamEmpre::SigueAbierta);
    QCOMPARE(r.foco, FocoCamEmpre::PaswEmp);
    QCOMPARE(e.cajas().textos(), QStringList { "Sin Password, la Empresa «SYSTEM» no se abre" });
    QCOMPARE(e.cajas().entradas().at(0).titulo, QString("Nuevo Password de la Empresa"));
    QVERIFY(e.cajas().entradas().at(0).oculta);
    QVERIFY(Estado().EjerDeTrabajo.isEmpty() && !Estado().UsuarioIdentificado);
    QCOMPARE(paswSystem(), QString());

    e.cajas().limpia();
    // Eight characters, the upper limit, typed with different case. d still has an empty paswEmp,
    // so the prompts come up again.
    e.cajas().teclea("Abc12345").teclea("ABC12345");
    QCOMPARE(AceptaCamEmpre(d, kHoy).fin, FinCamEmpre::Aceptada);
    QVERIFY(VerificaClave("ABC12345", paswSystem()));

    // From now on it is asked like any other, in capitals.
    e.cajas().limpia();
    e.cajas().no();
    d = datos("42");
    // Differs from ABC12345 in the last character only. Now that a password is stored, a wrong one
    // brings the question, and No leads back to the company list.
    d.paswEmp = "ABC12346";
    QCOMPARE(AceptaCamEmpre(d, kHoy).foco, FocoCamEmpre::Empresas);
    QVERIFY(e.cajas().entradas().isEmpty());
    d = datos("42");
    d.paswEmp = "abc12345";
    QCOMPARE(AceptaCamEmpre(d, kHoy).fin, FinCamEmpre::Aceptada);
}

QTEST_MAIN(TstIdentificacion)
#include "tst_identificacion.moc"
