/*
 * Runs the main window's cycle without a real window: Carga settles the company and year, Activa
 * opens the company's bases stage by stage, and CambiaSesion and Descarga change or end the
 * session. VistaPrueba records what the cycle asks of the window, and Dialogos answers for the
 * session dialog, the sign-in and the configuration check. The tests steer the cycle through the
 * global session state, the saved settings, the GranGuia entries and the session hooks. Answers to
 * message boxes have to be queued before the call that shows them. As that state outlives a test,
 * FinEjecucion and cleanup() undo it.
 */
#include "EntornoPrueba.h"
#include "PuestoPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunDalVexDao.h"
#include "core/FunAbreBase.h"
#include "core/FunConectados.h"
#include "core/FunGuia.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "platform/Registro.h"
#include "schema/AbreBaseLiqDeFin.h"
#include "schema/FlsDalVexTitulos.h"
#include "shell/FunArranque.h"
#include "shell/FunPrincipal.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace velmor;
using namespace velmor::prueba;

class TstCicloPrincipal : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void cargaSystem();
    void cargaEjercicio_data();
    void cargaEjercicio();
    void contabilidadNoIniciada();
    // FilasMotor supplies a row for each engine, and VELMOR_MOTOR() in the test body makes the
    // row's engine available as motor.
    void cadenaEmpresa_data() { FilasMotor(); }
    void cadenaEmpresa();
    void falloContabilidad_data() { FilasMotor(); }
    void falloContabilidad();
    void falloConfiguracion();
    void falloBaseList();
    void falloListaTbq_data();
    void falloListaTbq();
    void discosListaTbq();
    void conversionDejada_data();
    void conversionDejada();
    void activacionDentroDeLaCadena();
    void activacionInesperada_data();
    void activacionInesperada();
    void descarga();
    void cambiaSesion();
};

namespace
{

// Each call adds one word, so a single list comparison checks which parts were painted, in what
// order and how often. Tests use mid() to look at the steps added since an earlier point.
struct VistaPrueba : VistaPrincipal {
    QStringList pasos;
    void PintaFondoPrincipal() override { pasos << "fondo"; }
    void PonLogoEmpresa() override { pasos << "logo"; }
    void RellenaCabeceraPrincipal() override { pasos << "cabecera"; }
    void CierraVentana() override { pasos << "cierra"; }
};

// The session dialog, the sign-in and the configuration check of a test.
struct Dialogos {
    int eligen = 0;
    int firmas = 0;
    int controles = 0;
    QString ejercicioAlElegir; // the working year when the dialog opened
    QString empresa = "PRUEBA";
    QString elegido; // empty: the dialog is left without a session
    bool configuracion = true;
    std::function<void()> durante; // runs inside the configuration check

    // The hooks capture this object by pointer, so it must outlive every call to them. Because
    // they read its fields when called, a test can change elegido or durante after installing
    // them.
    void instala()
    {
        PonEnlacesSesion({ .eligeEmpresa =
                               [this] {
                              ++eligen;
                              // Recorded before the next lines overwrite the state, since the
                              // value of interest is the year the cycle left there when it opened
                              // the dialog.
                              ejercicioAlElegir = Estado().EjerDeTrabajo;
                              Estado().KeyEmpActiva = empresa;
                              // An empty choice also empties the working year and returns false,
                              // which is how a dialog left without a session looks to the cycle.
                              Estado().EjerDeTrabajo = elegido;
                              return !elegido.isEmpty();
                          },
            .identificaUsuario = [this] { return ++firmas, true; },
            .compruebaConfiguracion =
                [this] {
                    ++controles;
                    // Runs while the chain is still waiting for the answer, which lets a test call
                    // back into the cycle in the middle of an opening.
                    if (durante)
                        durante();
                    return configuracion;
                } });
    }
};

// The shared base open on drive D, every drive of the workstation D.
bool puesto(EntornoPrueba& e, SesionPrueba& s)
{
    const bool ok = AbrePuesto(e, s);
    Estado().DiscoDalVex = "D";
    Estado().DiscoComodos = "D";
    ReiniciaConstantes();
    return ok;
}

// A year entry is the two digits of the year followed by its state, as in 24OPEN or 23CLOSE. The
// entries belong to PRUEBA and live in the shared base, so puesto() has to come first.
void iniciaContabilidad(
    const QString& iniciada = "SI", const QString& actu = "24OPEN", const QString& ante = "23OPEN")
{
    PonCosaDeGranGuia("DALVEX", "PRUEBA", "Iniciada", iniciada);
    PonCosaDeGranGuia("DALVEX", "PRUEBA", "EjerActu", actu);
    PonCosaDeGranGuia("DALVEX", "PRUEBA", "EjerAnte", ante);
}

// A session of PRUEBA in 24 kept from the last start, its accounting initiated.
void sesionPrueba()
{
    iniciaContabilidad();
    Estado().KeyEmpActiva = "PRUEBA";
    Estado().EjerDeTrabajo = "24";
}

// The company's bases opened by a first activation (the accounting base is created).
bool abreEmpresa(EntornoPrueba& e, CicloPrincipal& c)
{
    c.Carga();
    // On SQLite the first activation asks whether to create the accounting base, so a yes is
    // queued. The other engine does not ask, and an unused answer would make the pendientes()
    // check below fail.
    if (Estado().sesion->motor() == Motor::SQLite)
        e.cajas().si();
    c.Activa();
    return c.situacion() == CicloPrincipal::Situacion::Lista && e.cajas().pendientes() == 0;
}

// Reads the table directly for the company active at the time of the call, so KeyEmpActiva must
// still hold the company whose entry is wanted. A missing row gives an empty string.
QString cosa(const QString& aplica, const QString& clave)
{
    const Base& b = Estado().ConexionVelmor;
    return ValorUnico(b,
        "SELECT Cosa FROM " + b.tabla("GranGuia") + " WHERE Aplica = ? AND Empresa = ? AND Clave = ?",
        { aplica, Estado().KeyEmpActiva, clave })
        .toString();
}

// Declared after the environment and the session, so it is destroyed before them and closes the
// bases while both still exist. Being a destructor, it also runs when a failed check leaves the
// test early.
struct FinEjecucion {
    ~FinEjecucion()
    {
        CierraSesionDeTrabajo();
        ReiniciaEstadoPrueba();
    }
};

} // namespace

// Runs after the test's locals are gone. The session pointer is dropped because its owner no
// longer exists, and the empty hooks replace lambdas that point to a destroyed Dialogos.
void TstCicloPrincipal::cleanup()
{
    Estado().sesion = nullptr;
    ReiniciaEstadoPrueba();
    CierraDalVexDao();
    PonEnlacesSesion({});
}

// The test names no company and the cycle ends on SYSTEM, which has no accounting: the user signs
// in, but there is no session dialog, no configuration check and no accounting base.
void TstCicloPrincipal::cargaSystem()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    QVERIFY(puesto(e, s));
    Dialogos d;
    d.instala();
    Estado().EjerDeTrabajo = "05";
    VistaPrueba v;
    CicloPrincipal c(v);
    c.Carga(QDate(2009, 3, 5));
    // The year comes from the date given to Carga, 2009, and replaces the 05 left in the state.
    QCOMPARE(Estado().EjerDeTrabajo, QString("09"));
    QCOMPARE(d.firmas, 1);
    QCOMPARE(d.eligen, 0);
    QCOMPARE(c.etapa(), EtapaActivacion::Load);
    QCOMPARE(SesionesConectadas()->size(), 1);

    c.Activa();
    QCOMPARE(v.pasos, QStringList({ "fondo", "logo", "cabecera" }));
    QCOMPARE(c.situacion(), CicloPrincipal::Situacion::Lista);
    QCOMPARE(c.KeyEmpCicloAnt, QString("SYSTEM"));
    QCOMPARE(d.controles, 0);
    QVERIFY(!Estado().ConexionDalVex.valida());
    QCOMPARE(CuentaFilas("GranGuia", "Clave = 'Iniciada'"), 0);
    QVERIFY(e.cajas().cajas().isEmpty());

    // Back from another window: the header only.
    c.Activa();
    QCOMPARE(v.pasos, QStringList({ "fondo", "logo", "cabecera", "cabecera" }));
}

// A saved year is kept when it is one of the two years of the accounting and the Iniciada entry
// starts with SI. Text after the SI does no harm, and a closed previous year is still accepted.
// For example, 08 against 10OPEN and 09OPEN matches neither, so the dialog opens.
void TstCicloPrincipal::cargaEjercicio_data()
{
    QTest::addColumn<QString>("iniciada");
    QTest::addColumn<QString>("actu");
    QTest::addColumn<QString>("ante");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("esperado"); // empty: the session dialog opens
    QTest::newRow("año actual") << "SI"
                                << "24OPEN"
                                << "23OPEN"
                                << "24"
                                << "24";
    QTest::newRow("año anterior cerrado") << "SI, el 01/01/2024"
                                          << "24OPEN"
                                          << "23CLOSE"
                                          << "23"
                                          << "23";
    QTest::newRow("año fuera de la contabilidad") << "SI"
                                                  << "10OPEN"
                                                  << "09OPEN"
                                                  << "08"
                                                  << "";
    QTest::newRow("sin año") << "SI"
                             << "24OPEN"
                             << "23OPEN"
                             << ""
                             << "";
    // The year itself would match; it is the unknown Iniciada value that sends the user to the
    // dialog. A value of NO ends the program instead, as contabilidadNoIniciada() shows.
    QTest::newRow("ni SI ni NO") << "XX"
                                 << "24OPEN"
                                 << "23OPEN"
                                 << "24"
                                 << "";
}

void TstCicloPrincipal::cargaEjercicio()
{
    QFETCH(QString, iniciada);
    QFETCH(QString, actu);
    QFETCH(QString, ante);
    QFETCH(QString, guardado);
    QFETCH(QString, esperado);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    QVERIFY(puesto(e, s));
    iniciaContabilidad(iniciada, actu, ante);
    Estado().KeyEmpActiva = "PRUEBA";
    Estado().EjerDeTrabajo = guardado;
    Dialogos d;
    d.instala();
    VistaPrueba v;
    CicloPrincipal c(v);
    c.Carga();
    if (!esperado.isEmpty()) {
        QCOMPARE(Estado().EjerDeTrabajo, esperado);
        QCOMPARE(d.firmas, 1);
        QCOMPARE(d.eligen, 0);
        QVERIFY(c.formularioValido());
        return;
    }
    // The dialog opens without a working year and is left without a session.
    QCOMPARE(d.eligen, 1);
    QCOMPARE(d.firmas, 0);
    // The rejected year is cleared before the dialog opens, so the dialog does not start from a
    // year that cannot be used.
    QCOMPARE(d.ejercicioAlElegir, QString());
    QVERIFY(!c.formularioValido());
    // Carga does not close the window itself; it marks the form as not valid, and the first
    // activation closes it without painting anything.
    c.Activa();
    QCOMPARE(v.pasos, QStringList({ "cierra" }));
    QCOMPARE(c.situacion(), CicloPrincipal::Situacion::Cerrada);
    QVERIFY(e.cajas().cajas().isEmpty());
    QVERIFY(!Estado().ConexionVelmor.valida());
}

// Covers both moments at which the accounting is found not initiated: at the loading and, when the
// entry changes in between, at the activation. Each shows its own box and ends the program with
// the FinDelPrograma exception.
void TstCicloPrincipal::contabilidadNoIniciada()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    QVERIFY(puesto(e, s));
    Estado().KeyEmpActiva = "PRUEBA";
    Estado().EjerDeTrabajo = "24";
    SaveSetting("KUM", "UlSesion", "NdEjer", "24");
    Dialogos d;
    d.instala();
    VistaPrueba v;
    CicloPrincipal c(v);
    e.cajas().ok();
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, c.Carga());
    QCOMPARE(e.cajas().textos(), QStringList { "Para iniciar la Aplicación, INICIAR ANTES LA CONTABILIDAD" });
    QCOMPARE(e.cajas().cajas().first().estilo, 64);
    // The default "?" separates two outcomes: an empty result means the setting exists and was
    // emptied, while a removed setting would return the question mark.
    QCOMPARE(GetSetting("KUM", "UlSesion", "NdEjer", "?"), QString());
    // The test wrote no such entry, so it is Carga that records the company as not initiated.
    QCOMPARE(cosa("DALVEX", "Iniciada"), QString("NO"));
    QCOMPARE(d.eligen + d.firmas, 0);

    // Initiated at loading, no longer at the activation.
    iniciaContabilidad();
    VistaPrueba v2;
    CicloPrincipal c2(v2);
    c2.Carga();
    QVERIFY(PonCosaDeGranGuia("DALVEX", "PRUEBA", "Iniciada", "NO, ya no"));
    // Drops the first cycle's box, so that the comparison below sees the second one alone.
    e.cajas().limpia();
    e.cajas().ok();
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, c2.Activa());
    QCOMPARE(e.cajas().textos(), QStringList { "Fin Aplicación por no estar iniciada SU CONTABILIDAD" });
    QCOMPARE(e.cajas().cajas().first().estilo, 64);
}

// Follows one cycle through four activations: the first opening, a plain return, a forced rerun
// for the same company and a change of company. The saved steps and counters tell which of them
// ran the chain.
void TstCicloPrincipal::cadenaEmpresa()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const FinEjecucion fin;
    QVERIFY(puesto(e, s));
    sesionPrueba();
    Dialogos d;
    d.instala();
    VistaPrueba v;
    CicloPrincipal c(v);
    QVERIFY(abreEmpresa(e, c));
    QCOMPARE(v.pasos, QStringList({ "fondo", "logo", "cabecera" }));
    QCOMPARE(c.etapa(), EtapaActivacion::Load);
    QCOMPARE(c.KeyEmpCicloAnt, QString("PRUEBA"));
    QCOMPARE(d.controles, 1);
    const EstadoSesion& est = Estado();
    QCOMPARE(est.AnnoEjerActu, QString("24"));
    // The working year is 24, yet the table of the previous year, 23, has to be there too.
    QVERIFY(ExisteTabla(est.ConexionDalVex, "SubCta23"));
    QCOMPARE(DalVexDao().completos, motor == Motor::SQLite); // the server has no record-level handles
    QVERIFY(ExisteTabla(est.DaoBaseKum, "Propi"));
    QVERIFY(ExisteTabla(BaseLiqDeFin("24"), "CabPuerta"));
    QCOMPARE(Constantes().LongTxTi, 60);
    QCOMPARE(est.ArrAplicaVersiones.mid(0, 2), QStringList({ "200101", "KUM" }));
    QVERIFY(est.ArrAplicaVersiones.contains("ConstantesMod340"));
    // Kept to be compared after the rerun: the date and time of the first opening must not be
    // written again.
    const QString iniciada = cosa("KUM", "Iniciada");
    QVERIFY2(QRegularExpression("^SI, en el Dia y Hora Sgtes --> \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$")
                 .match(iniciada)
                 .hasMatch(),
        qPrintable(iniciada));

    // Back from another window: the header only, the bases as they are.
    c.Activa();
    QCOMPARE(v.pasos.mid(3), QStringList({ "cabecera" }));
    QCOMPARE(d.controles, 1);

    // Emptied by a caller: the chain runs again for the same company.
    c.KeyEmpCicloAnt.clear();
    // KeyEmpCicloAnt holds the company whose bases are open. While it equals the active company,
    // Activa refreshes the header and nothing else; once emptied, the whole chain runs, though the
    // background is not painted again.
    c.Activa();
    QCOMPARE(v.pasos.mid(4), QStringList({ "logo", "cabecera" }));
    QCOMPARE(d.controles, 2);
    QCOMPARE(DalVexDao().completos, motor == Motor::SQLite);
    QCOMPARE(cosa("KUM", "Iniciada"), iniciada);

    // Another company: the previous company's bases are closed, the shared ones stay.
    QDir().mkpath(e.ruta("discoD/Velmor.Win/FilesPto"));
    // A leftover file planted in the workstation's folder; the change of company has to delete it.
    QFile sobrante(e.ruta("discoD/Velmor.Win/FilesPto/Comodos.Mdb"));
    QVERIFY(sobrante.open(QIODevice::WriteOnly));
    sobrante.close();
    Estado().KeyEmpActiva = "SYSTEM";
    c.Activa();
    QVERIFY(!est.ConexionDalVex.valida());
    QVERIFY(!s.sesion().estaAdjunta("dalvex_prueba"));
    QVERIFY(!est.DaoBaseKum.valida());
    QVERIFY(!BaseLiqDeFin("24").valida());
    QVERIFY(!DalVexDao().completos);
    QVERIFY(est.ConexionVelmor.valida());
    QVERIFY(est.ConexionControl.valida());
    QVERIFY(!QFile::exists(sobrante.fileName()));
    QCOMPARE(c.KeyEmpCicloAnt, QString("SYSTEM"));
    // The names added for PRUEBA's bases are gone and the two leading entries remain, so the list
    // is rebuilt at each change instead of growing.
    QCOMPARE(est.ArrAplicaVersiones, QStringList({ "200101", "KUM" }));
}

// Opens the company normally first, then makes one accounting table unacceptable and forces the
// chain to run again, so the failure occurs in a cycle that was already working.
void TstCicloPrincipal::falloContabilidad()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const FinEjecucion fin;
    QVERIFY(puesto(e, s));
    sesionPrueba();
    Dialogos d;
    d.instala();
    VistaPrueba v;
    CicloPrincipal c(v);
    QVERIFY(abreEmpresa(e, c));
    // A table of the accounting newer than the program: its step fails.
    const Base& ctl = Estado().ConexionControl;
    QVERIFY(Ejecuta(ctl,
        "UPDATE " + ctl.tabla("QueTablas")
            + " SET QT_Version = '209912' WHERE QT_Aplica = 'DALVEX' AND QT_Tabla = 'CUENTA'"));
    SaveSetting("KUM", "UlSesion", "NdEjer", "24");
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    c.KeyEmpCicloAnt.clear();
    c.Activa();
    QCOMPARE(e.cajas().textos().last(), QString("Imposible abrir Conexión << DalVex\\PRUEBA >>"));
    QCOMPARE(e.cajas().cajas().last().estilo, 16);
    // A base that cannot be opened replaces the saved year with "@@". The setting holds 24
    // beforehand, so the change is visible.
    QCOMPARE(GetSetting("KUM", "UlSesion", "NdEjer"), QString("@@"));
    QCOMPARE(c.situacion(), CicloPrincipal::Situacion::Cerrada);
    // The stage is left at the step that failed, which tells where the chain stopped; after a
    // complete chain it is back at Load.
    QCOMPARE(c.etapa(), EtapaActivacion::DalVexAdo);
    QCOMPARE(v.pasos.last(), QString("cierra"));
    QCOMPARE(Estado().EjerDeTrabajo, QString());
    QVERIFY(!Estado().ConexionVelmor.valida());
    // Closing after a failure must not ask the user to confirm, so the question that Descarga
    // shows may not appear among the boxes.
    for (const Caja& caja : e.cajas().cajas())
        QVERIFY(caja.titulo != "SE DISPONE A FINALIZAR LA APLICACION");

    // Closed for good: later activations do nothing.
    c.Activa();
    QCOMPARE(v.pasos.count("cierra"), 1);
}

// A refused configuration check closes the window like a base that fails to open, but shows no box
// of its own and leaves the saved year at 24 instead of "@@".
void TstCicloPrincipal::falloConfiguracion()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    QVERIFY(puesto(e, s));
    sesionPrueba();
    SaveSetting("KUM", "UlSesion", "NdEjer", "24");
    Dialogos d;
    d.configuracion = false;
    d.instala();
    VistaPrueba v;
    CicloPrincipal c(v);
    c.Carga();
    e.cajas().si();
    c.Activa();
    QCOMPARE(e.cajas().cajas().size(), 1); // only the creation of the accounting base
    QCOMPARE(c.situacion(), CicloPrincipal::Situacion::Cerrada);
    QCOMPARE(c.etapa(), EtapaActivacion::KUM);
    // The logo and header are missing because they are painted after the chain succeeds.
    QCOMPARE(v.pasos, QStringList({ "fondo", "cierra" }));
    QCOMPARE(GetSetting("KUM", "UlSesion", "NdEjer"), QString("24"));
    QCOMPARE(Estado().EjerDeTrabajo, QString());
}

// The column-report store refused: the box, the year of the last session "@@" and the
// window closed before the layout base.
void TstCicloPrincipal::falloBaseList()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    QVERIFY(puesto(e, s));
    sesionPrueba();
    SaveSetting("KUM", "UlSesion", "NdEjer", "24");
    Dialogos d;
    d.instala();
    // Starts from the hooks that Dialogos has just installed and replaces two of them, so the
    // sign-in and the configuration check still answer.
    EnlacesSesion enlaces = EnlacesDeSesion();
    int listas = 0;
    enlaces.abreBaseList = [] { return false; };
    enlaces.abreListaTbq = [&listas](const QString&) { return ++listas > 0; };
    PonEnlacesSesion(enlaces);
    VistaPrueba v;
    CicloPrincipal c(v);
    c.Carga();
    // Carga has already opened the layout base once. With the count back at zero, the final check
    // on listas concerns the chain alone.
    listas = 0;
    // Queued in the order the boxes appear: first the question about creating the accounting base,
    // then the failure notice.
    e.cajas().si().ok();
    c.Activa();
    QCOMPARE(e.cajas().textos().last(), QString("Imposible abrir base << BaseList >>"));
    QCOMPARE(c.situacion(), CicloPrincipal::Situacion::Cerrada);
    QCOMPARE(c.etapa(), EtapaActivacion::BaseList);
    QCOMPARE(listas, 0);
    QCOMPARE(GetSetting("KUM", "UlSesion", "NdEjer"), QString("@@"));
    QCOMPARE(Estado().EjerDeTrabajo, QString());
}

void TstCicloPrincipal::falloListaTbq_data()
{
    QTest::addColumn<bool>("alCargar");
    QTest::newRow("at load") << true;
    QTest::newRow("in the chain") << false;
}

// The layout base refused, at the load or in the chain: its box, the year of the last
// session "@@", no working year and the window closed at the activation.
void TstCicloPrincipal::falloListaTbq()
{
    QFETCH(bool, alCargar);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    QVERIFY(puesto(e, s));
    sesionPrueba();
    SaveSetting("KUM", "UlSesion", "NdEjer", "24");
    Dialogos d;
    d.instala();
    EnlacesSesion enlaces = EnlacesDeSesion();
    int listas = 0;
    // Refuses one chosen call. For a failure at the load, the first call gives 1 > 1, false. For
    // one in the chain, the first gives 1 > 0 and 1 < 2, true, and the second fails on 2 < 2.
    enlaces.abreListaTbq
        = [&listas, alCargar](const QString&) { return ++listas > (alCargar ? 1 : 0) && listas < 2; };
    PonEnlacesSesion(enlaces);
    VistaPrueba v;
    CicloPrincipal c(v);
    e.cajas().aceptaAvisos();
    c.Carga();
    QCOMPARE(listas, 1);
    if (alCargar) {
        QCOMPARE(e.cajas().textos().last(), QString("Imposible abrir base << ListaTBQ >>"));
        QCOMPARE(e.cajas().cajas().last().estilo, int(vbCritical));
        QCOMPARE(GetSetting("KUM", "UlSesion", "NdEjer"), QString("@@"));
        QCOMPARE(Estado().EjerDeTrabajo, QString());
    } else {
        // When the load succeeds the chain goes on to create the accounting base, a question that
        // needs a yes. After a failed load that question must not come up.
        e.cajas().si();
    }
    c.Activa();
    QCOMPARE(e.cajas().textos().filter("ListaTBQ"), QStringList { "Imposible abrir base << ListaTBQ >>" });
    QCOMPARE(c.situacion(), CicloPrincipal::Situacion::Cerrada);
    // After a refusal at the load, the activation closes the window without trying the layout base
    // again, so the count stays at 1.
    QCOMPARE(listas, alCargar ? 1 : 2);
    if (!alCargar)
        QCOMPARE(c.etapa(), EtapaActivacion::ListaTBQ);
    QCOMPARE(GetSetting("KUM", "UlSesion", "NdEjer"), QString("@@"));
    QCOMPARE(Estado().EjerDeTrabajo, QString());
}

// The layout base is opened on the accounting drive at the loading and on the property
// drive in the chain; an installation whose layout base is only on the property drive
// opens that one at the loading.
void TstCicloPrincipal::discosListaTbq()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    QVERIFY(puesto(e, s));
    QVERIFY(QDir().mkpath(e.ruta("discoK")));
    // Maps drive letter K to a folder of the test environment, which makes the property drive
    // differ from the accounting drive, D.
    SaveSetting("Discos", "Unidades", "K", e.ruta("discoK"));
    Estado().DiscoKum = "K";
    sesionPrueba();
    Dialogos d;
    d.instala();
    EnlacesSesion enlaces = EnlacesDeSesion();
    QStringList discos;
    enlaces.abreListaTbq = [&discos](const QString& disco) {
        discos << disco;
        return true;
    };
    PonEnlacesSesion(enlaces);
    {
        // The inner block destroys the first cycle before the second one is loaded; the session
        // state and the hooks carry over.
        VistaPrueba v;
        CicloPrincipal c(v);
        QVERIFY(abreEmpresa(e, c));
    }
    QCOMPARE(discos, QStringList({ "D", "K" }));

    const EstadoSesion& est = Estado();
    const QString enKum = RutaLocal(DimeUbicacionBase("K", "KUM", "ListaTbq", est.MotorDeBase).fichero);
    QVERIFY(enKum.startsWith(e.ruta("discoK")));
    QVERIFY(QDir().mkpath(QFileInfo(enKum).path()));
    // The file stays empty because its presence is what matters: the hook does not read it, and
    // the next Carga now asks for K instead of D.
    QFile f(enKum);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    discos.clear();
    VistaPrueba v;
    CicloPrincipal c(v);
    c.Carga();
    QCOMPARE(discos, QStringList({ "K" }));
}

void TstCicloPrincipal::conversionDejada_data()
{
    QTest::addColumn<QString>("elegido");
    QTest::newRow("chosen again") << "24";
    QTest::newRow("choice left") << "";
}

// The 2008 chart conversion of a new accounting left with Salir: its box, then the
// company and year are chosen again and the conversion comes back; nothing says the
// base cannot be opened.
void TstCicloPrincipal::conversionDejada()
{
    QFETCH(QString, elegido);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    QVERIFY(puesto(e, s));
    sesionPrueba();
    Dialogos d;
    d.elegido = elegido;
    d.instala();
    int conversiones = 0;
    // Leaves the conversion the first time and completes it from the second on. The setter returns
    // the previous generator, which the scope guard puts back on every exit, including the early
    // return below.
    const FnGeneraTitulosPlan08 antes
        = PonGeneraTitulosPlan08([&conversiones] { return ++conversiones > 1; });
    const auto repone = qScopeGuard([&antes] { PonGeneraTitulosPlan08(antes); });
    VistaPrueba v;
    CicloPrincipal c(v);
    c.Carga();
    e.cajas().aceptaAvisos();
    e.cajas().si(); // the accounting base is created
    c.Activa();
    QCOMPARE(e.cajas().textos().filter("Imposible"), QStringList());
    QCOMPARE(e.cajas().textos().filter("No se ha generado la tabla de Títulos").size(), 1);
    // Leaving the conversion opens the session dialog once, whatever is then chosen there. With 24
    // the chain starts over and the conversion runs a second time; with an empty choice the window
    // closes.
    QCOMPARE(d.eligen, 1);
    if (elegido.isEmpty()) {
        QCOMPARE(conversiones, 1);
        QCOMPARE(c.situacion(), CicloPrincipal::Situacion::Cerrada);
        QCOMPARE(v.pasos, QStringList({ "fondo", "cierra" }));
        return;
    }
    QCOMPARE(conversiones, 2);
    QCOMPARE(c.situacion(), CicloPrincipal::Situacion::Lista);
    // The background was painted before the conversion was left and is not repeated; the logo and
    // header come once, after the second attempt succeeds.
    QCOMPARE(v.pasos, QStringList({ "fondo", "logo", "cabecera" }));
    QVERIFY(ExisteTabla(Estado().ConexionDalVex, "Titulo"));
}

void TstCicloPrincipal::activacionDentroDeLaCadena()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    QVERIFY(puesto(e, s));
    sesionPrueba();
    VistaPrueba v;
    CicloPrincipal c(v);
    Dialogos d;
    // A window shown by the check closes and the main window is activated again.
    CicloPrincipal::Situacion dentro {};
    d.durante = [&] {
        dentro = c.situacion();
        c.Activa();
    };
    d.instala();
    QVERIFY(abreEmpresa(e, c));
    // Proves that the nested activation really happened during the opening. It is ignored: one
    // check, one header, and no box besides the question about creating the accounting base.
    QCOMPARE(dentro, CicloPrincipal::Situacion::Abriendo);
    QCOMPARE(v.pasos, QStringList({ "fondo", "logo", "cabecera" }));
    QCOMPARE(d.controles, 1);
    QVERIFY(e.cajas().cajas().size() == 1);
}

void TstCicloPrincipal::activacionInesperada_data()
{
    QTest::addColumn<int>("etapa");
    QTest::newRow("column-report store") << int(EtapaActivacion::BaseList);
    QTest::newRow("layout base") << int(EtapaActivacion::ListaTBQ);
}

// A window shown by the column-report store's or the layout base's opener closes and the
// main window is activated again: the plain box, once (its own closing shows no other);
// the chain goes on and opens each base once.
void TstCicloPrincipal::activacionInesperada()
{
    QFETCH(int, etapa);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    QVERIFY(puesto(e, s));
    sesionPrueba();
    VistaPrueba v;
    CicloPrincipal c(v);
    Dialogos d;
    d.instala();
    const QString aviso = "¿Quien ha Activado el Form Principal?";
    int almacenes = 0;
    int listas = 0;
    // Activates the window again from inside an opener. The stage limits it to the base named in
    // the data row, and the situation to a running chain, because Carga calls the layout opener as
    // well.
    const auto reactiva = [&] {
        if (c.etapa() == EtapaActivacion(etapa) && c.situacion() == CicloPrincipal::Situacion::Abriendo)
            c.Activa();
    };
    EnlacesSesion enlaces = EnlacesDeSesion();
    enlaces.abreBaseList = [&] { return ++almacenes, reactiva(), true; };
    enlaces.abreListaTbq = [&](const QString&) { return ++listas, reactiva(), true; };
    PonEnlacesSesion(enlaces);
    e.cajas().aceptaAvisos();
    // Activates the window once more while the notice is on screen, as happens when a box closes.
    // Without protection in the cycle this would show the same notice again and again.
    e.cajas().alMostrar = [&](const Caja& caja) {
        if (caja.texto == aviso)
            c.Activa();
    };
    QVERIFY(abreEmpresa(e, c));
    // Exactly one notice is expected even though Activa was called twice during the opening, once
    // by the opener and once by the box.
    QCOMPARE(e.cajas().textos().filter(aviso), QStringList { aviso });
    const Caja caja = e.cajas().cajas().last();
    QCOMPARE(caja.texto, aviso);
    QCOMPARE(caja.estilo, int(vbOKOnly));
    QCOMPARE(caja.titulo, TituloAplicacion());
    QCOMPARE(almacenes, 1);
    QCOMPARE(listas, 2); // at the loading and in the chain
    QCOMPARE(d.controles, 1);
    QCOMPARE(v.pasos, QStringList({ "fondo", "logo", "cabecera" }));
    QCOMPARE(c.etapa(), EtapaActivacion::Load);
}

void TstCicloPrincipal::descarga()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    QVERIFY(puesto(e, s));
    Dialogos d;
    d.instala();
    VistaPrueba v;
    CicloPrincipal c(v);
    c.Carga();
    c.Activa();
    QCOMPARE(SesionesConectadas()->size(), 1);

    e.cajas().no();
    // A no returns false and leaves everything in place: the shared base is still open and the
    // cycle still ready for use.
    QVERIFY(!c.Descarga());
    const Caja pregunta = e.cajas().cajas().last();
    QCOMPARE(pregunta.titulo, QString("SE DISPONE A FINALIZAR LA APLICACION"));
    QCOMPARE(pregunta.texto, SaltosDeLinea(3) + "¿Desea finalizar la Aplicación KUM?" + SaltosDeLinea(3));
    QCOMPARE(pregunta.estilo, 4 + 32 + 256);
    QVERIFY(Estado().ConexionVelmor.valida());
    QCOMPARE(c.situacion(), CicloPrincipal::Situacion::Lista);

    // Yes: the connected mark goes, then every base.
    e.cajas().si();
    QVERIFY(c.Descarga());
    QVERIFY(!Estado().ConexionVelmor.valida());
    QVERIFY(!s.sesion().abierta());
    QCOMPARE(c.situacion(), CicloPrincipal::Situacion::Cerrada);
    // Unloading a closed cycle succeeds without asking again, so the total stays at two boxes, the
    // no and the yes.
    QVERIFY(c.Descarga());
    QCOMPARE(e.cajas().cajas().size(), 2);
}

// Uses SYSTEM throughout, so no accounting base is created and no box is expected at any point.
void TstCicloPrincipal::cambiaSesion()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    QVERIFY(puesto(e, s));
    Dialogos d;
    d.empresa = "SYSTEM";
    d.elegido = "24";
    d.instala();
    VistaPrueba v;
    CicloPrincipal c(v);
    c.Carga();
    c.Activa();
    QCOMPARE(v.pasos, QStringList({ "fondo", "logo", "cabecera" }));

    // A session chosen: the next activation runs the chain again.
    QVERIFY(c.CambiaSesion());
    QCOMPARE(d.eligen, 1);
    // The same company is chosen again, so comparing companies would not rerun anything; emptying
    // this key is what makes the next activation run the chain.
    QCOMPARE(c.KeyEmpCicloAnt, QString());
    c.Activa();
    QCOMPARE(v.pasos.mid(3), QStringList({ "logo", "cabecera" }));

    // Left without a session: the window closes without asking.
    d.elegido.clear();
    // Unlike a failed Carga, which waits for the next activation, leaving the dialog here closes
    // the window within the call.
    QVERIFY(!c.CambiaSesion());
    QCOMPARE(v.pasos.last(), QString("cierra"));
    QCOMPARE(c.situacion(), CicloPrincipal::Situacion::Cerrada);
    QVERIFY(e.cajas().cajas().isEmpty());
}

QTEST_MAIN(TstCicloPrincipal)
#include "tst_cicloprincipal.moc"
