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

const QDate kHoy(2009, 6, 15);
constexpr int kSiNo = vbYesNo + vbQuestion + vbDefaultButton2;

// Company PRUEBA without password, the chief user with password "CLAVE1".
bool prepara(EntornoPrueba& e, SesionPrueba& s)
{
    if (!AbreVelmorPrueba(e, s) || !PonUsuario("JEFE", QString(), "CLAVE1"))
        return false;
    Estado().KeyEmpActiva = "PRUEBA";
    Estado().KeyUsuActivo = "JEFE";
    return true;
}

QString sesion(const QString& clave) { return GetSetting("KUM", "UlSesion", clave); }

DatosCamEmpre datos(const QString& anno)
{
    DatosCamEmpre d;
    d.hayEmpresa = true;
    d.hayUsuario = true;
    d.paswUsu = "clave1";
    d.ndEjer = anno;
    return d;
}

QString cajaClave(const QString& queFalla)
{
    return SaltosDeLinea(5) + queFalla + SaltosDeLinea(2) + "¿Desea intentarlo nuevamente?" + SaltosDeLinea(5);
}

void esCaja(const Caja& c, const QString& texto, const QString& titulo, int estilo)
{
    QCOMPARE(c.texto, texto);
    QCOMPARE(c.titulo, titulo);
    QCOMPARE(c.estilo, estilo);
}

} // namespace

// Signing in: the checks of "Aceptar" before the year rules, the passwords, the
// limit of tries and the chief user's first password.
class TstIdentificacion : public QObject
{
    Q_OBJECT
private slots:
    void comprobaciones_data() { FilasMotor(); }
    void comprobaciones();
    void tresIntentos_data();
    void tresIntentos();
    void claveCorrecta_data();
    void claveCorrecta();
    void primeraClaveDelJefe_data() { FilasMotor(); }
    void primeraClaveDelJefe();
};

// The checks of "Aceptar" in their order, each with its message and focus, and
// nothing stored.
void TstIdentificacion::comprobaciones()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(PonPaswEmpresa("PRUEBA", "abc"));
    e.cajas().aceptaAvisos();
    struct Paso {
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
        Estado().KeyEmpActiva = "PRUEBA";
        Estado().KeyUsuActivo = "JEFE";
        DatosCamEmpre d = datos("42");
        d.paswEmp = "ABC";
        p.cambia(d);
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
    QVERIFY(Estado().EjerDeTrabajo.isEmpty());
    QVERIFY(sesion("ndEjer").isEmpty());
    QVERIFY(sesion("KeyEmp").isEmpty());
}

void TstIdentificacion::tresIntentos_data()
{
    QTest::addColumn<bool>("empresa");
    QTest::newRow("company") << true;
    QTest::newRow("user") << false;
}

// The third wrong password closes the dialog without a session.
void TstIdentificacion::tresIntentos()
{
    QFETCH(bool, empresa);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(PonPaswEmpresa("PRUEBA", "ABC"));
    e.cajas().si().si().ok();
    DatosCamEmpre d = datos("42");
    d.paswEmp = "ABC";
    for (int i = 0; i < 3; ++i) {
        (empresa ? d.paswEmp : d.paswUsu) = "MAL";
        const RespuestaCamEmpre r = AceptaCamEmpre(d, kHoy);
        QCOMPARE(r.fin, i < 2 ? FinCamEmpre::SigueAbierta : FinCamEmpre::SinSesion);
    }
    QCOMPARE(e.cajas().pendientes(), 0);
    esCaja(e.cajas().cajas().at(2),
        SaltosDeLinea(6) + "Anulado el acceso a la Aplicación," + SaltosDeLinea(1)
            + "por error en el password tras 3 intentos." + SaltosDeLinea(5),
        "PASSWORD INCORRECTO", vbCritical);
    QCOMPARE(sesion("ndEjer"), QString("@@"));
    QVERIFY(Estado().EjerDeTrabajo.isEmpty());
    QVERIFY(!Estado().UsuarioIdentificado);
}

void TstIdentificacion::claveCorrecta_data()
{
    QTest::addColumn<QString>("guardada");
    QTest::addColumn<QString>("tecleada");
    QTest::addColumn<bool>("pasa");
    const QString hash = HashClave("ABC1");
    QTest::newRow("nothing stored, empty box") << QString() << QString() << true;
    QTest::newRow("blank stored, empty box") << QString("  ") << QString() << true;
    QTest::newRow("nothing stored, a letter") << QString() << QString("A") << false;
    QTest::newRow("typed in capitals") << hash << QString("ABC1") << true;
    QTest::newRow("typed in small letters") << hash << QString("abc1") << true;
    QTest::newRow("another password") << hash << QString("ABC2") << false;
    QTest::newRow("empty box against a password") << hash << QString() << false;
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
    QVERIFY(Ejecuta(Estado().ConexionVelmor,
        "UPDATE " + Estado().ConexionVelmor.tabla("Usuarios") + " SET USU_Pasw = NULL WHERE USU_KeyUsu = 'JEFE'"));
    Estado().KeyEmpActiva = "SYSTEM";
    e.cajas().aceptaAvisos();
    const struct {
        QStringList tecleos;
        QString mensaje;
    } fallos[] = {
        { { "" }, "Sin Password, el usuario «JEFE» no puede acceder" },
        { { "ab-1" }, "El Password debe tener de 1 a 8 letras (A-Z) o cifras (0-9)" },
        { { "abcdefghi" }, "El Password debe tener de 1 a 8 letras (A-Z) o cifras (0-9)" },
        { { "nueva1", "nueva2" }, "Los dos Password indicados NO son iguales" },
    };
    for (const auto& f : fallos) {
        e.cajas().limpia();
        for (const QString& t : f.tecleos)
            e.cajas().teclea(t);
        DatosCamEmpre d = datos("42");
        d.paswUsu.clear();
        const RespuestaCamEmpre r = AceptaCamEmpre(d, kHoy);
        QCOMPARE(r.fin, FinCamEmpre::SigueAbierta);
        QCOMPARE(r.foco, FocoCamEmpre::PaswUsu);
        QCOMPARE(e.cajas().textos(), QStringList({ f.mensaje }));
        QVERIFY(PaswUsuario("JEFE").isEmpty());
    }
    QVERIFY(Estado().EjerDeTrabajo.isEmpty());

    e.cajas().limpia();
    e.cajas().teclea("nueva1").teclea("NUEVA1");
    DatosCamEmpre d = datos("42");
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
    e.cajas().no();
    DatosCamEmpre otra = datos("42");
    otra.paswUsu.clear();
    QCOMPARE(AceptaCamEmpre(otra, kHoy).foco, FocoCamEmpre::Usuarios);
    QCOMPARE(e.cajas().entradas().size(), 0);

    // Another user without password signs in with the empty box.
    QVERIFY(PonUsuario("ANA", "Ana", QString()));
    Estado().KeyUsuActivo = "ANA";
    e.cajas().limpia();
    DatosCamEmpre ana = datos("42");
    ana.paswUsu.clear();
    QCOMPARE(AceptaCamEmpre(ana, kHoy).fin, FinCamEmpre::Aceptada);
    QVERIFY(e.cajas().cajas().isEmpty() && e.cajas().entradas().isEmpty());
}

QTEST_MAIN(TstIdentificacion)
#include "tst_identificacion.moc"
