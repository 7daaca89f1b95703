/*
 * Checks the step that opens a working session: listing companies and users, proposing a year,
 * then accepting or cancelling. prepara opens the bases and sets the active company and user,
 * ponGuia stores the years and flags a case needs, and datos fills in what the user would enter.
 * Box answers are queued before AceptaCamEmpre runs with a fixed date. The tests then compare its
 * result with four places it can leave traces: GranGuia, Estado(), the saved settings under
 * UlSesion and the boxes shown.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "VelmorPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunCamEmpre.h"
#include "core/Estado.h"
#include "core/FunGuia.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "core/FunPuesto.h"
#include "platform/Registro.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// A fixed date keeps the expected values stable: 09 is the current year, 08 the previous one, and
// the last day is saved as 15/06/2009.
const QDate kHoy(2009, 6, 15);
const QString kPregunta = "CONTESTAR A LA PREGUNTA";
// The second button, No, is the default one, and esCaja compares this sum exactly.
constexpr int kSiNo = vbYesNo + vbQuestion + vbDefaultButton2;

// Company PRUEBA without password, the chief user with password "CLAVE1".
bool prepara(EntornoPrueba& e, SesionPrueba& s)
{
    // The bases have to be open before the user can be stored. The password must stay the same as
    // the one in datos.
    if (!AbreVelmorPrueba(e, s) || !PonUsuario("JEFE", QString(), "CLAVE1"))
        return false;
    // datos says just that a company and a user were chosen. Which ones they are comes from these
    // two fields.
    Estado().KeyEmpActiva = "PRUEBA";
    Estado().KeyUsuActivo = "JEFE";
    return true;
}

// QVERIFY returns from this helper and not from its caller, so a failed store marks the test as
// failed while the test runs on.
void ponGuia(const QString& aplica, const QString& clave, const QString& valor, const QString& empresa = "PRUEBA")
{
    QVERIFY(PonCosaDeGranGuia(aplica, empresa, clave, valor));
}

// Reads the row by SQL, so that looking does not create it, which matters where a test expects no
// row. The application is put in upper case to match the stored form, and a missing row comes out
// as an empty string.
QString guia(const QString& aplica, const QString& clave, const QString& empresa = "PRUEBA")
{
    const Base b = Estado().ConexionVelmor;
    return ValorUnico(b, "SELECT Cosa FROM " + b.tabla("GranGuia") + " WHERE Aplica = ? AND Empresa = ? AND Clave = ?",
        { aplica.toUpper(), empresa, clave })
        .toString();
}

QString sesion(const QString& clave) { return GetSetting("KUM", "UlSesion", clave); }

// Leaves paswEmp unset, which suits PRUEBA; a company with a password needs it filled in by the
// test. Callers keep the result in a variable because AceptaCamEmpre can change it:
// ejercicioNoIniciada passes noIniciada as false and finds it true afterwards.
DatosCamEmpre datos(const QString& anno, bool noIniciada = false)
{
    DatosCamEmpre d;
    d.hayEmpresa = true;
    d.hayUsuario = true;
    d.paswUsu = "CLAVE1";
    d.ndEjer = anno;
    d.noIniciada = noIniciada;
    return d;
}

// A program of the 1990 chart.
void ponPlanViejo() { Estado().NombrePrograma = "velmor07"; }

// Rows for each engine and each case.
void filasPorMotor(const QStringList& casos)
{
    // Crosses the two engines with the cases given, so five names make ten rows, such as
    // "sqlite/07 refused". caso is the position in the list, and the tests branch on that number,
    // so reordering the names changes what they mean.
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("caso");
    for (const auto& [nombre, motor] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (int i = 0; i < casos.size(); ++i)
            QTest::addRow("%s/%s", nombre, qPrintable(casos.at(i))) << int(motor) << i;
}

// These helpers rebuild the box texts with their blank lines, since esCaja compares them exactly.
// p is the previous year and c the current one, 08 and 09 for kHoy.
QString cajaG(const QString& p, const QString& c)
{
    return SaltosDeLinea(4) + "Trabajar solo con los ejercicios " + p + " y " + c + SaltosDeLinea(5);
}

// Asked when the year entered as previous is really the current one, as with 09.
QString cajaD(const QString& c)
{
    return SaltosDeLinea(3) + "El ejercicio indicado no se corresponde" + SaltosDeLinea(1)
        + "con el Ejercico/Año anterior, pero" + SaltosDeLinea(1) + "si con el Ejercicio/Año actual" + SaltosDeLinea(3)
        + "EL EJERCICIO < " + c + " > ES EL ANTERIOR" + SaltosDeLinea(5) + "          ¿CORRECTO?" + SaltosDeLinea(3);
}

// Asked when the year entered is neither the previous nor the current one, as with 05 or 99.
QString cajaE(const QString& p, const QString& c)
{
    return SaltosDeLinea(3) + "El ejercicio indicado como" + SaltosDeLinea(1) + "anterior, no es " + p + " ni " + c
        + SaltosDeLinea(3) + "    ¿ES CORRECTO?" + SaltosDeLinea(3);
}

// The second question, shown after a yes to cajaE. It names the year that was entered, not the one
// expected.
QString cajaF(const QString& y)
{
    return SaltosDeLinea(3) + "EL EJERCICIO < " + y + " > ES EL ANTERIOR" + SaltosDeLinea(5) + "          ¿CORRECTO?"
        + SaltosDeLinea(3);
}

// Stops at the first part that differs. The failure is recorded for the test, but the caller goes
// on.
void esCaja(const Caja& c, const QString& texto, const QString& titulo, int estilo)
{
    QCOMPARE(c.texto, texto);
    QCOMPARE(c.titulo, titulo);
    QCOMPARE(c.estilo, estilo);
}

} // namespace

// Slots fed by FilasMotor repeat per engine, and those fed by filasPorMotor per engine and case.
// tablasAntiguas and cancela have no data and run once on SQLite.
class TstCamEmpre : public QObject
{
    Q_OBJECT
private slots:
    void listas_data() { FilasMotor(); }
    void listas();
    void tablasAntiguas();
    void ejercicioPropuesto_data() { FilasMotor(); }
    void ejercicioPropuesto();
    void ejercicioIniciada_data();
    void ejercicioIniciada();
    void ejercicioNoIniciada_data();
    void ejercicioNoIniciada();
    void controlContable_data();
    void controlContable();
    void empresaSystem_data() { FilasMotor(); }
    void empresaSystem();
    void cancela();
};

void TstCamEmpre::listas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(PonUsuario("ANA", "Ana Gil ", "X"));
    QVERIFY(AltaEmpresa("OTRA", "B1", "OTRA EMPRESA"));
    // No company of this program yet: every company with a main address.
    QCOMPARE(EntradasEmpresas().size(), 3);
    // Links the program to PRUEBA and SYSTEM. From then on the list is limited to linked
    // companies, so OTRA, one of the three counted above, drops out.
    ActualizaTablasEmpresas();
    const Base b = Estado().ConexionVelmor;
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("AplicaEmpresa") + " WHERE Aplica = ? AND EXEName = ?",
                 { "KUM", "velmor" })
                 .toInt(),
        2);
    QCOMPARE(EntradasEmpresas(),
        QStringList({ "PRUEBA      EMPRESA DE PRUEBAS", "SYSTEM      CUENTA DEL SISTEMA" }));
    // A second run adds nothing.
    ActualizaTablasEmpresas();
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("AplicaEmpresa")).toInt(), 2);
    // An entry is the key padded to 12 columns followed by the name: "ANA" gets nine spaces and
    // "JEFE" eight. The trailing space stored in "Ana Gil " is trimmed.
    QCOMPARE(EntradasUsuarios(), QStringList({ "ANA         Ana Gil", "JEFE        USUARIO JEFE" }));
    QCOMPARE(ClaveEmpresaDeEntrada("PRUEBA      EMPRESA DE PRUEBAS"), QString("PRUEBA"));
    QCOMPARE(NombreEmpresaDeEntrada("PRUEBA      EMPRESA DE PRUEBAS"), QString("EMPRESA DE PRUEBAS"));
    QCOMPARE(ClaveUsuarioDeEntrada("ANA         Ana Gil"), QString("ANA"));
    // Both parts are trimmed, but just the key is put in upper case.
    QCOMPARE(EntradaLista(" abc ", " Nombre "), QString("ABC         Nombre"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

// An older shared base: the obsolete column goes, the program column and its index
// come.
void TstCamEmpre::tablasAntiguas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    const Base b = Estado().ConexionVelmor;
    // From here the base is taken back to its older shape: the obsolete column and its setting are
    // added, then the index is dropped before the column, as SQLite refuses to drop an indexed
    // column.
    QVERIFY(AnadeCampo(b, "Nw_Empresas", "GrupoEmpresas", "text", "8"));
    SaveSetting("Discos", "BasesDeVelmor", "GrupoEmpresas", "G1");
    QVERIFY(BorraIndice(b, "AplicaEmpresa", "AplicaEmpresa"));
    QVERIFY(BorraCampo(b, "AplicaEmpresa", "EXEName"));
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("AplicaEmpresa") + " (Aplica, Empresa) VALUES ('KUM', 'PRUEBA')"));
    ActualizaTablasEmpresas();
    QVERIFY(e.cajas().cajas().isEmpty());
    QVERIFY(!ExisteCampo(b, "Nw_Empresas", "GrupoEmpresas"));
    QVERIFY(GetSetting("Discos", "BasesDeVelmor", "GrupoEmpresas").isEmpty());
    QVERIFY(ExisteCampo(b, "AplicaEmpresa", "EXEName"));
    QCOMPARE(TamanoCampo(b, "AplicaEmpresa", "EXEName"), 32);
    // The old row without a program stays beside the two that the update adds for PRUEBA and
    // SYSTEM.
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("AplicaEmpresa")).toInt(), 3);
    // The unique index is back.
    QVERIFY(!Ejecuta(b, "INSERT INTO " + b.tabla("AplicaEmpresa")
            + " (Aplica, Empresa, EXEName) VALUES ('KUM', 'PRUEBA', 'velmor')"));
}

void TstCamEmpre::ejercicioPropuesto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // The value is a two-digit year followed by its state, OPEN or CLOSE.
    ponGuia("DalVex", "EjerAnte", "08CLOSE");
    ponGuia("DalVex", "EjerActu", "09OPEN");
    // While the application is not initiated the previous year is proposed. Once Iniciada is "SI",
    // the next read gives the current year, 09.
    QCOMPARE(EjercicioAlCargar(kHoy), QString("08"));
    ponGuia("KUM", "Iniciada", "SI");
    QCOMPARE(EjercicioAlCargar(kHoy), QString("09"));
    Estado().KeyEmpActiva = "SYSTEM";
    // SYSTEM has no years stored, so the proposal comes from the date: 2009 gives 09 and 1 January
    // 2010 gives 10.
    QCOMPARE(EjercicioAlCargar(kHoy), QString("09"));
    QCOMPARE(EjercicioAlCargar(QDate(2010, 1, 1)), QString("10"));
    // Proposing a year must not leave an Iniciada row behind.
    QVERIFY(guia("KUM", "Iniciada", "SYSTEM").isEmpty());

    // A fiscal year that begins in July: before it, the previous year is proposed.
    QVERIFY(AltaEmpresa("JULIO", "B2", "JULIO S.L.", 7));
    Estado().KeyEmpActiva = "JULIO";
    ponGuia("DalVex", "EjerAnte", "08OPEN", "JULIO");
    ponGuia("DalVex", "EjerActu", "09OPEN", "JULIO");
    // The two dates stand on either side of 01/07/2009, the start of the current year: 30 June
    // still belongs to 08 and 1 July to 09.
    QCOMPARE(EjercicioDeEmpresaIniciada(QDate(2009, 6, 30)), QString("08"));
    QCOMPARE(Constantes().FechaIniEjerActu, QString("01/07/2009"));
    QCOMPARE(EjercicioDeEmpresaIniciada(QDate(2009, 7, 1)), QString("09"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstCamEmpre::ejercicioIniciada_data()
{
    filasPorMotor({ "07 refused", "08 closed", "09 taken", "07 in a 07 program", "08 in a 07 program" });
}

// An initiated company whose accounting has 08 closed and 09 open.
void TstCamEmpre::ejercicioIniciada()
{
    VELMOR_MOTOR();
    QFETCH(int, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    ponGuia("KUM", "Iniciada", "SI");
    ponGuia("DalVex", "EjerAnte", "08CLOSE");
    ponGuia("DalVex", "EjerActu", "09OPEN");
    if (caso >= 3)
        ponPlanViejo();
    // With 08 closed and 09 open, 07 falls outside the pair and 08 is refused as closed, while 09
    // is taken. Under the program velmor07 both 07 and 08 are accepted.
    const QString anno = QStringList { "07", "08", "09", "07", "08" }.at(caso);
    e.cajas().aceptaAvisos();
    DatosCamEmpre d = datos(anno);
    const RespuestaCamEmpre r = AceptaCamEmpre(d, kHoy);
    if (caso < 2) {
        QCOMPARE(r.fin, FinCamEmpre::SigueAbierta);
        QCOMPARE(r.foco, FocoCamEmpre::NdEjer);
        QCOMPARE(e.cajas().cajas().size(), 1);
        if (caso == 0)
            esCaja(e.cajas().cajas().at(0), cajaG("08", "09"), "Error en Ejercicio" + QString(40, ' '), vbInformation);
        else
            esCaja(e.cajas().cajas().at(0), SaltosDeLinea(4) + "El Ejercicio Anterior YA está Cerrado" + SaltosDeLinea(4),
                "Error en Ejercicio", vbInformation);
        // A refusal leaves the form open on the year field and must not start or save a session.
        QVERIFY(Estado().EjerDeTrabajo.isEmpty());
        QVERIFY(sesion("ndEjer").isEmpty());
        return;
    }
    QCOMPARE(r.fin, FinCamEmpre::Aceptada);
    // The previous year as the current one: taken without a box.
    QVERIFY2(e.cajas().cajas().isEmpty(), qPrintable(e.cajas().textos().join('\n')));
    QCOMPARE(Estado().EjerDeTrabajo, anno);
    QVERIFY(Estado().UsuarioIdentificado);
    QCOMPARE(sesion("KeyEmp"), QString("PRUEBA"));
    QCOMPARE(sesion("KeyUsu"), QString("JEFE"));
    QCOMPARE(sesion("NdEjer"), anno);
    QCOMPARE(sesion("UltimoDia"), QString("15/06/2009"));
    // The notice about constants belongs to the first session of a company, so one already
    // initiated does not get it.
    QVERIFY(!MuestraAvisoConstantes());
}

void TstCamEmpre::ejercicioNoIniciada_data()
{
    filasPorMotor({ "08 at once", "09 yes", "09 no", "05 yes yes", "05 yes no", "05 no", "99 gives 00" });
}

// A company where the application is not initiated, in the accounting's own
// program, which stores the two years it is given.
void TstCamEmpre::ejercicioNoIniciada()
{
    VELMOR_MOTOR();
    QFETCH(int, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // Set after prepara, and before AceptaCamEmpre, which works by the program's name.
    Estado().NombrePrograma = "KumDalVex";
    // respuestas holds the answers in the order the boxes appear, and its length is also the
    // number of boxes expected.
    struct Caso {
        const char* anno;
        QList<int> respuestas;
        const char* ante; // empty: refused
        const char* actu;
    };
    // The year entered is stored as the previous one and the next as current. 08 fits kHoy and
    // needs no question, 09 needs one yes and gives 09 and 10, and 05 needs two. 99 shows the
    // wrap, its next year being 00.
    const Caso casos[] = {
        { "08", {}, "08OPEN", "09OPEN" },
        { "09", { vbYes }, "09OPEN", "10OPEN" },
        { "09", { vbNo }, "", "" },
        { "05", { vbYes, vbYes }, "05OPEN", "06OPEN" },
        { "05", { vbYes, vbNo }, "", "" },
        { "05", { vbNo }, "", "" },
        { "99", { vbYes, vbYes }, "99OPEN", "00OPEN" },
    };
    const Caso& c = casos[caso];
    for (int r : c.respuestas)
        e.cajas().responde(r);
    DatosCamEmpre d = datos(c.anno);
    const RespuestaCamEmpre r = AceptaCamEmpre(d, kHoy);
    QVERIFY(d.noIniciada);
    // Together with the size check below, this proves that the expected questions were asked, with
    // no answer left over and no extra box.
    QCOMPARE(e.cajas().pendientes(), 0);
    const QList<Caja>& cajas = e.cajas().cajas();
    QCOMPARE(cajas.size(), c.respuestas.size());
    if (QString(c.anno) == "09")
        esCaja(cajas.at(0), cajaD("09"), kPregunta, kSiNo);
    if (cajas.size() >= 1 && QString(c.anno) != "09")
        esCaja(cajas.at(0), cajaE("08", "09"), kPregunta, kSiNo);
    if (cajas.size() == 2)
        esCaja(cajas.at(1), cajaF(c.anno), kPregunta, kSiNo);
    if (QString(c.ante).isEmpty()) {
        QCOMPARE(r.fin, FinCamEmpre::SigueAbierta);
        QCOMPARE(r.foco, FocoCamEmpre::NdEjer);
        // A No at either question must leave the accounting years unwritten.
        QVERIFY(guia("DalVex", "EjerAnte").isEmpty());
        QVERIFY(Estado().EjerDeTrabajo.isEmpty());
        return;
    }
    QCOMPARE(r.fin, FinCamEmpre::Aceptada);
    QCOMPARE(guia("DalVex", "EjerAnte"), QString(c.ante));
    QCOMPARE(guia("DalVex", "EjerActu"), QString(c.actu));
    // The first session works in the current year of the pair.
    QCOMPARE(Estado().EjerDeTrabajo, QString(c.actu).left(2));
    QCOMPARE(sesion("ndEjer"), QString(c.actu).left(2));
    QVERIFY(MuestraAvisoConstantes());
}

void TstCamEmpre::controlContable_data()
{
    filasPorMotor({ "same years", "previous differs", "current differs", "accounting not initiated",
        "accounting not initiated, 07 program" });
}

// A company where the application is not initiated, checked against its
// accounting's years.
void TstCamEmpre::controlContable()
{
    VELMOR_MOTOR();
    QFETCH(int, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // The first three cases give the accounting years of its own, 08 with 09, or 08 with 10 in the
    // third. The last two leave it not initiated.
    if (caso < 3) {
        ponGuia("DalVex", "Iniciada", "SI");
        ponGuia("DalVex", "EjerAnte", "08OPEN");
        ponGuia("DalVex", "EjerActu", caso == 2 ? "10OPEN" : "09OPEN");
    }
    if (caso == 4)
        ponPlanViejo();
    // Another company is saved first, so that finding PRUEBA at the end proves this attempt
    // replaced it.
    SaveSetting("KUM", "UlSesion", "KeyEmp", "SYSTEM");
    QString anno = "08";
    // 07 is neither 08 nor 09, so both questions come up and are answered yes. The pair becomes 07
    // and 08, and its first year differs from the accounting's 08. In the next case 08 gives 08
    // and 09, and it is the second year that differs from 10.
    if (caso == 1) {
        anno = "07";
        e.cajas().si().si();
    }
    e.cajas().aceptaAvisos();
    DatosCamEmpre d = datos(anno);
    const RespuestaCamEmpre r = AceptaCamEmpre(d, kHoy);
    QCOMPARE(e.cajas().pendientes(), 0);
    if (caso == 0) {
        QCOMPARE(r.fin, FinCamEmpre::Aceptada);
        QVERIFY(e.cajas().cajas().isEmpty());
        QCOMPARE(sesion("ndEjer"), QString("09"));
        QCOMPARE(Estado().EjerDeTrabajo, QString("09"));
        QVERIFY(MuestraAvisoConstantes());
        return;
    }
    // Indexed by case; the first text is a filler, as that case has returned by now. The
    // accounting program named in the last two depends on the running one: DalVex08 for velmor,
    // DalVex for velmor07.
    const QStringList mensajes = { "", "Ejercicio Anterior Indicado, es « DIFERENTE » en Contabilidad",
        "Ejercicio Actual Indicado, es « DIFERENTE » en Contabilidad",
        "Antes de iniciar « velmor », iniciar DalVex08 con la empresa PRUEBA",
        "Antes de iniciar « velmor07 », iniciar DalVex con la empresa PRUEBA" };
    QCOMPARE(r.fin, FinCamEmpre::SinSesion);
    // The last box is taken because in the second case the two questions come before the notice.
    QCOMPARE(e.cajas().textos().last(), mensajes.at(caso));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbInformation));
    QVERIFY(Estado().EjerDeTrabajo.isEmpty());
    QVERIFY(!Estado().UsuarioIdentificado);
    // Unlike a refused year, this ending does write the settings: company, user and day are saved,
    // but the year becomes "@@", as after a cancel.
    QCOMPARE(sesion("ndEjer"), QString("@@"));
    QCOMPARE(sesion("KeyEmp"), QString("PRUEBA"));
    QCOMPARE(sesion("KeyUsu"), QString("JEFE"));
    QCOMPARE(sesion("UltimoDia"), QString("15/06/2009"));
    QVERIFY(!MuestraAvisoConstantes());
}

// No year rule and no accounting check for the system company; the year must still
// be two digits.
void TstCamEmpre::empresaSystem()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // The system company gets a password here, so the data below must carry it in paswEmp or the
    // year check would not be what is tested.
    QVERIFY(PonPaswEmpresa("SYSTEM", "SYS1"));
    Estado().KeyEmpActiva = "SYSTEM";
    DatosCamEmpre d = datos("42");
    d.paswEmp = "SYS1";
    // 42 is far from both 08 and 09, yet it is taken without a question.
    QCOMPARE(AceptaCamEmpre(d, kHoy).fin, FinCamEmpre::Aceptada);
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(Estado().EjerDeTrabajo, QString("42"));
    QVERIFY(!MuestraAvisoConstantes());
    QVERIFY(guia("KUM", "Iniciada", "SYSTEM").isEmpty());
    QVERIFY(guia("DalVex", "Iniciada", "SYSTEM").isEmpty());

    // Both texts are two characters long, so a check of length alone would let them through; the
    // two characters have to be digits.
    for (const QString& anno : { QString("-1"), QString("9.") }) {
        // Clears the boxes of the previous round, so that the list compared below holds just this
        // one. The automatic acceptance is then set again.
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        DatosCamEmpre m = datos(anno);
        m.paswEmp = "SYS1";
        const RespuestaCamEmpre r = AceptaCamEmpre(m, kHoy);
        QCOMPARE(r.fin, FinCamEmpre::SigueAbierta);
        QCOMPARE(r.foco, FocoCamEmpre::NdEjer);
        QCOMPARE(e.cajas().textos(), QStringList({ "ERROR: El Ejercicio de Trabajo debe tener 2 cifras" }));
    }
}

void TstCamEmpre::cancela()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    Estado().EjerDeTrabajo = "09";
    // The first call is answered No, returning false with the year untouched. The second is
    // answered Yes, which clears the year and saves "@@" in its place.
    e.cajas().no().si();
    QVERIFY(!CancelaCamEmpre());
    QCOMPARE(Estado().EjerDeTrabajo, QString("09"));
    QVERIFY(CancelaCamEmpre());
    QVERIFY(Estado().EjerDeTrabajo.isEmpty());
    QCOMPARE(sesion("ndEjer"), QString("@@"));
    // This question carries the information icon, so kSiNo does not fit here.
    esCaja(e.cajas().cajas().at(0), SaltosDeLinea(6) + "¿Desea Finalizar la Aplicación?" + SaltosDeLinea(5), kPregunta,
        vbYesNo + vbInformation + vbDefaultButton2);
}

QTEST_MAIN(TstCamEmpre)
#include "tst_camempre.moc"
