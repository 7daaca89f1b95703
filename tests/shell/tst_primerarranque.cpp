#include "ArranquePrueba.h"
#include "CarpetaSinEscritura.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/CtrlConstantesKum.h"
#include "accounting/FunEmpresaPrueba.h"
#include "accounting/FunDalVexDao.h"
#include "core/Estado.h"
#include "core/FunAbreBase.h"
#include "core/FunConectados.h"
#include "core/FunGuia.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "shell/Enlaces.h"
#include "shell/FunArranque.h"
#include "shell/FunPrincipal.h"
#include "shell/ModuloMain.h"

#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstPrimerArranque : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void primerArranque_data() { FilasMotor(); }
    void primerArranque();
    void carpetaSinEscritura_data();
    void carpetaSinEscritura();
    void respuestaRehusada_data();
    void respuestaRehusada();
};

namespace
{

struct Cuentas {
    int historias = 0;
    int dialogos = 0;
    int firmas = 0;
    int controles = 0;
};

// A new run of the program on the same workstation and files.
void nuevaEjecucion(SesionPrueba& s)
{
    ReiniciaEstadoPrueba();
    ReiniciaConstantes();
    CierraDalVexDao();
    Estado().sesion = &s.sesion();
    Estado().NombrePrograma = QStringLiteral("velmor");
}

// What the program does when a run ends.
void finDeEjecucion()
{
    CierraSesionDeTrabajo();
    LiberaInstancia();
}

// Ends the run before the test's session and folder go away.
struct FinEjecucion {
    ~FinEjecucion()
    {
        finDeEjecucion();
        ReiniciaEstadoPrueba();
    }
};

QString version()
{
    const Base& c = Estado().ConexionControl;
    return ValorUnico(c,
        "SELECT QT_Version FROM " + c.tabla("QueTablas")
            + " WHERE QT_Aplica = 'KUM' AND QT_Tabla = 'VERSIONPGM' AND QT_KeyEm = 'TODAS'")
        .toString();
}

} // namespace

void TstPrimerArranque::cleanup()
{
    LimpiaArranque();
    ReiniciaEstadoPrueba();
}

void TstPrimerArranque::primerArranque()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const FinEjecucion fin;
    const bool pg = motor == Motor::PostgreSQL;
    Cuentas n;
    PonVisorNotas([&n](const QString&, const QString&, const QString&) { ++n.historias; });
    const QString anno = QDate::currentDate().toString("yy");
    PonEnlacesSesion({ .eligeEmpresa =
                           [&] {
                          ++n.dialogos;
                          Estado().KeyEmpActiva = "PRUEBA";
                          Estado().KeyUsuActivo = "JEFE";
                          Estado().EjerDeTrabajo = anno;
                          return true;
                      },
        .identificaUsuario = [&] { return ++n.firmas, true; },
        // The real configuration check: the test company passes it on a new installation.
        .compruebaConfiguracion =
            [&] { return ++n.controles, CompletaContabilidadDePrueba() && CtrlConstantesKum(); } });

    // First run on a new workstation: every drive proposed is accepted, the engine
    // chosen, the shared base created; the test company comes with its accounting
    // initiated, the session dialog chooses it and its bases are opened in order.
    nuevaEjecucion(s);
    e.cajas().teclea("C").teclea(pg ? "SQL" : "A2000").teclea("C").teclea("C").teclea("C");
    // With the server, its name, port, user and database are asked; a wrong port is
    // refused and corrected.
    const ParametrosServidor p = s.parametros();
    const QString puerto = QString::number(p.puerto);
    if (pg)
        s.sesion().cierra(); // the program opens it from what it asks
    if (pg)
        e.cajas()
            .teclea(ServidorPg::host())
            .teclea("1")
            .teclea(p.usuario)
            .teclea(p.baseDatos)
            .ok()
            .si()
            .teclea(ServidorPg::host())
            .teclea(puerto)
            .teclea(p.usuario)
            .teclea(p.baseDatos);
    else
        e.cajas().si().si(); // create the shared base, then the accounting base
    std::unique_ptr<AAA_PrincipalAdo> w = Main();
    QVERIFY(w);
    QCOMPARE(e.cajas().pendientes(), 0);
    QStringList titulos;
    for (const Entrada& en : e.cajas().entradas())
        titulos << en.titulo;
    QStringList esperados = { "1ª Utilización de la Base << FlsComodos >>",
        "Primera instalación de una Aplicación de VELMOR, S.L.", "1ª Utilización de la Base << Velmor >>",
        "1ª Utilización de la Base << DalVex >>", "1ª Utilización de la Base << Kum >>" };
    QCOMPARE(titulos.mid(0, 5), esperados);
    QCOMPARE(e.cajas().entradas().at(0).propuesta, QString("C"));
    QCOMPARE(e.cajas().entradas().at(1).propuesta, QString("A2000"));
    QCOMPARE(GetSetting("DISCOS", "MOTORBASE", "MOTORBASE"), QString(pg ? "SQL" : "A2000"));
    QCOMPARE(Estado().DiscoKum, QString("C"));
    QCOMPARE(QFileInfo::exists(e.ruta("home/Velmor.Win/Velmor.db")), !pg);
    if (!pg)
        QCOMPARE(e.cajas().cajas().at(1).titulo,
            QString("¿Desea Crea Base <<C:\\Velmor.Win\\DalVex\\PRUEBA.db>> ?"));
    QCOMPARE(e.cajas().cajas().size(), 2);
    if (pg) {
        QCOMPARE(e.cajas().cajas().at(1).titulo, QString("¿Corrige los datos del servidor?"));
        QCOMPARE(e.cajas().entradas().at(10).propuesta, QString("1"));
        QCOMPARE(GetSetting("Discos", "BasesDeVelmor", "PUERTOSQL"), puerto);
    }
    QCOMPARE(n.historias, 1);
    QCOMPARE(version(), QString("000090"));
    QCOMPARE(n.dialogos, 1);
    QCOMPARE(n.firmas, 0);
    QCOMPARE(n.controles, 1);
    QCOMPARE(DimeCosaDeGranGuia("DALVEX", "PRUEBA", "Iniciada", "NO"), QString("SI"));
    QCOMPARE(DimeCosaDeGranGuia("DALVEX", "PRUEBA", "EjerActu", ""), anno + "OPEN");
    QVERIFY(w->isVisible());
    QCOMPARE(w->ciclo().situacion(), CicloPrincipal::Situacion::Lista);
    QCOMPARE(w->ciclo().KeyEmpCicloAnt, QString("PRUEBA"));

    const EstadoSesion& est = Estado();
    QVERIFY(ExisteTabla(est.ConexionDalVex, "Titulo"));
    QVERIFY(ExisteTabla(est.ConexionDalVex, "SubCta" + anno));
    QCOMPARE(DalVexDao().completos, !pg); // the server has no record-level handles
    QVERIFY(ExisteTabla(est.DaoBaseKum, "Finca"));
    QVERIFY(est.DaoBaseLiqDeFin.valida());
    if (!pg) {
        QVERIFY(QFileInfo::exists(e.ruta("home/Velmor.Win/DalVex/PRUEBA.db")));
        QVERIFY(QFileInfo::exists(e.ruta("home/Velmor.Win/Kum/PRUEBA.db")));
    }
    QVERIFY(
        DimeCosaDeGranGuia("KUM", "PRUEBA", "Iniciada", "NO").startsWith("SI, en el Dia y Hora Sgtes --> "));
    const auto conectadas = SesionesConectadas();
    QVERIFY(conectadas && !conectadas->isEmpty());
    QCOMPARE(conectadas->first().usuario, QString("JEFE"));

    QVERIFY(w->sspEntrada->isVisible());
    QCOMPARE(w->sspEntrada->caption(), QString("velmor, Versión 2009.03.0090"));
    QCOMPARE(w->lblTxEmp->text(), QString("PRUEBA: EMPRESA DE PRUEBAS"));
    QCOMPARE(w->lblTxUsu->text(), QString("USUARIO JEFE"));
    QCOMPARE(w->lblTxNdEjer->text(), " " + anno + " ");
    QVERIFY(w->lblTelefono->text().startsWith("Tfno.: "));
    QVERIFY(QRegularExpression("^\\d\\d \\w+ \\d{4}  \\d\\d:\\d\\d:\\d\\d$")
                .match(w->lblTxHora->text())
                .hasMatch());
    QCOMPARE(est.TxAbr1EmpActiva, QString("PRUEBA"));

    // Closing asks, then closes every base.
    e.cajas().si();
    QVERIFY(w->close());
    QCOMPARE(e.cajas().cajas().last().titulo, QString("SE DISPONE A FINALIZAR LA APLICACION"));
    QVERIFY(!Estado().ConexionVelmor.valida());
    QVERIFY(!Estado().ConexionDalVex.valida());
    w.reset();
    finDeEjecucion();

    // A second start the same day asks no location again and signs the user in.
    nuevaEjecucion(s);
    e.cajas().limpia();
    std::unique_ptr<AAA_PrincipalAdo> otra = Main();
    QVERIFY(otra && otra->isVisible());
    QVERIFY(e.cajas().entradas().isEmpty());
    QCOMPARE(n.firmas + n.dialogos, 2);
    QCOMPARE(n.historias, 1);
}

void TstPrimerArranque::carpetaSinEscritura_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("data folder takes no file") << "carpeta";
    QTest::newRow("control base there, folder takes no file") << "base";
    QTest::newRow("Puestos is a file") << "puestos";
}

// The data folder is there but the bases cannot be made in it: the first start ends on
// the control base's two messages, naming the base that cannot be made there.
void TstPrimerArranque::carpetaSinEscritura()
{
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    PonEnlacesSesion({ .eligeEmpresa = [] { return false; } });
    nuevaEjecucion(s);
    // The program opens its own session, with its main file in the data folder.
    Estado().sesion = nullptr;
    const QString raiz = e.ruta("home/Velmor.Win");
    QVERIFY(QDir().mkpath(raiz));
    if (caso == "base") {
        QFile f(raiz + "/DeVelmor.db");
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    if (caso == "puestos") {
        QFile f(raiz + "/Puestos");
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    std::optional<CarpetaSinEscritura> cerrada;
    if (caso != "puestos") {
        cerrada.emplace(raiz);
        QVERIFY(cerrada->cerrada());
    }
    e.cajas().teclea("C").teclea("A2000").teclea("C").teclea("C").teclea("C").aceptaAvisos();
    QVERIFY(!Main());
    cerrada.reset();
    QStringList esperados;
    if (caso == "base")
        esperados = { "Error Apertura Base << DeVelmor >>", "Proceda a su Reparación y/o Compactación" };
    else
        esperados = { "No existe Base «"
                + (caso == "carpeta" ? QString("C:\\Velmor.Win\\DeVelmor.db") : RutaPrincipalSesion()) + "»",
            "Compruebe «Regedit» llamando a Velmor, S.L." };
    QCOMPARE(e.cajas().textos(), esperados);
    if (caso == "puestos")
        QVERIFY(RutaPrincipalSesion().startsWith("C:\\Velmor.Win\\Puestos\\"));
    QVERIFY(!QFileInfo::exists(raiz + "/Velmor.db"));
}

void TstPrimerArranque::respuestaRehusada_data()
{
    QTest::addColumn<QStringList>("tecleado"); // the answers in the order asked, "OK"/"NO" a box's
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<QStringList>("guardados"); // scratch drive, engine, shared base's drive
    const QString error = "Se detiene programa por ERROR";
    QTest::newRow("scratch drive cancelled")
        << QStringList { "" } << QStringList { "Se detiene programa a petición suya. NO SE HA GRABADO NADA" }
        << QStringList { "", "", "" };
    QTest::newRow("another engine, then cancel")
        << QStringList { "C", "Access", "OK", "" }
        << QStringList { "Solo son Validos 'A97', 'A2000' o 'SQL'",
               "Se detiene el programa a peticion suya.\r\n\r\nNO SE HA GRABADO NADA." }
        << QStringList { "C", "", "" };
    QTest::newRow("a drive and its colon")
        << QStringList { "C", "a97", "D:" } << QStringList { error, "La unidad de Disco debe ser Solo 1 Letra" }
        << QStringList { "C", "A97", "" };
    QTest::newRow("drive before C")
        << QStringList { "C", "A2000", "b" } << QStringList { error, "Unidad de Disco: Desde 'C' hasta 'Z'" }
        << QStringList { "C", "A2000", "" };
    QTest::newRow("shared base not created")
        << QStringList { "C", "A2000", "C", "C", "C", "NO" } << QStringList { "¿Desea Crea Base <<C:\\Velmor.Win\\Velmor.db>> ?" }
        << QStringList { "C", "A2000", "C" };
}

// A first start whose question is refused stops there, storing nothing of that answer,
// so the next start asks again.
void TstPrimerArranque::respuestaRehusada()
{
    QFETCH(QStringList, tecleado);
    QFETCH(QStringList, textos);
    QFETCH(QStringList, guardados);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    PonEnlacesSesion({ .eligeEmpresa = [] { return false; } });
    nuevaEjecucion(s);
    Estado().sesion = nullptr;
    for (const QString& t : tecleado)
        t == "OK" ? e.cajas().ok() : t == "NO" ? e.cajas().no() : e.cajas().teclea(t);
    e.cajas().aceptaAvisos();
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, Main());
    QCOMPARE(e.cajas().pendientes(), 0);
    QStringList vistos = e.cajas().textos();
    for (int i = 0; i < vistos.size(); ++i)
        if (e.cajas().cajas().at(i).estilo == int(vbYesNo + vbExclamation)) // a question: its title
            vistos[i] = e.cajas().cajas().at(i).titulo;
    QCOMPARE(vistos, textos);
    QCOMPARE(GetSetting("Discos", "BasesDeVelmor", "FlsComodos"), guardados.at(0));
    QCOMPARE(GetSetting("DISCOS", "MOTORBASE", "MOTORBASE"), guardados.at(1));
    QCOMPARE(GetSetting("Discos", "BasesDeVelmor", "Velmor"), guardados.at(2));
    // The control base is made once the shared base's drive is known; the shared base
    // only with the user's Yes.
    QCOMPARE(QFileInfo::exists(e.ruta("home/Velmor.Win/DeVelmor.db")), !guardados.at(2).isEmpty());
    QVERIFY(!QFileInfo::exists(e.ruta("home/Velmor.Win/Velmor.db")));
}

QTEST_MAIN(TstPrimerArranque)
#include "tst_primerarranque.moc"
