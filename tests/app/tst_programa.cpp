#include "CaminoPrograma.h"
#include "ComunidadPrueba.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "TextosRecortados.h"
#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunCuentas.h"
#include "accounting/FunDalVexDao.h"
#include "app/Programa.h"
#include "core/ClavesInstalacion.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/FunGuia.h"
#include "core/FunPuesto.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "core/Sql.h"
#include "properties/FunMayoresFinca.h"
#include "FixturaFincas.h"
#include "platform/Registro.h"
#include "layouts/FunListaTbq.h"
#include "layouts/ModelosBase.h"
#include "ledger/Plan08_GnTitulosTransforma.h"
#include "schema/FlsDalVexTitulos.h"
#include "shell/Enlaces.h"
#include "shell/FunArranque.h"
#include "shell/FunPrincipal.h"
#include "shell/MenuPrincipal.h"
#include "shell/ModuloMain.h"
#include "shell/frmAcercaDeAdo.h"
#include "shell/frmCamEmpreAdo.h"
#include "shell/frmReserAplica.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

// The program as a user starts it: the real wiring, a first start, then every enabled
// item of the menu and of the reserved-programs panel opened and closed.
class TstPrograma : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void ganchos();
    void dialogosDeQtEnEspanol();
    void menuCompleto_data() { FilasMotor(); }
    void menuCompleto();
    void planViejo_data() { FilasMotor(); }
    void planViejo();
    void listaTbqIlegible_data();
    void listaTbqIlegible();
    void modeloBaseFallido_data();
    void modeloBaseFallido();
    void usuariosEnSystem_data() { FilasMotor(); }
    void usuariosEnSystem();
    void historiaDesdeAcercaDe();
    void tituloDeReservados();
    void configuracionDeEmpresaPrueba_data() { FilasMotor(); }
    void configuracionDeEmpresaPrueba();
};

namespace
{

// The windows this program has: each enabled menu item opens one of them.
const QStringList kVentanasMenu = { "frmFraHonor", "frmImpreFraHono", "frmModHonor", "frmPreliq", "frmImprePreLiq", "frmLiquid", "frmImpreLiquid", "frmContaLiq", "frmFinca", "frmDuplicaFinca", "frmAnulaFinca", "frmPropi", "frmConcpto",
    "frmContarAdo", "frmCuentaAdo",
    "frmCoefPorCol", "frmEmpresasAdo", "frmReserAplica", "FrmUsuConectados", "frmAcercaDeAdo", "frmCamEmpreAdo",
    "frmConfImpreAdo", "frmIdentifAdo", "frmIdiomasAdo", "frmPaisesAdo", "frmDivisasAdo", "frmCambioAdo",
    "frmSelecRbosBanco", "frmConfecDkBanco", "frmImpreRbosPapel", "frmRboDvBanco", "frmMandaMails",
    "frmProvinciasAdo", "frmMunicipiosAdo", "AyudaParticularxPuesto", "frmDatNifAdo", "frmAutoUsu",
    "frmAutoPas", "frmSecionAdo", "frmTipVtoAdo", "frmConcepAdo", "frmTextoClavesAdo", "frmOperatiAdo",
    "frmTituloAdo", "frmRldMayorAdo", "frmAsienAdo", "frmImpreJuntaPropi", "frmImpreCtrlProFin", "frmImpreDtsPropi", "frmBalLiqExc", "frmBalLiqLis", "frmImpreMvtoClvCob", "frmImpreMvtoCdCo", "frmApundterAdo" };
const QStringList kHerramientasPanel = { "frmImportaMS2", "frmConfFlexAdo", "frmConfigListaAdo", "frmConfigDoctosAdo" };

// A user who converts the chart: gives the permission to save, declines the rest.
class ConvierteConPermiso : public Responder
{
public:
    QStringList textos;
    int muestra(const Caja& c) override
    {
        textos << c.texto.trimmed();
        if ((c.estilo & 7) == vbYesNo)
            return c.texto.contains(QStringLiteral("¿Da permiso para Grabar")) ? vbYes : vbNo;
        return vbOK;
    }
    QString pide(const Entrada& en) override
    {
        textos << en.texto.trimmed();
        return {};
    }
};

// Closes every modal window as it opens and records its class; the reserved-programs
// panel is opened with its keys and each enabled tool is clicked first; the 2008 chart
// conversion of a company's first accounting opening loads the chart workbook proposed.
class Cerrador : public QObject
{
public:
    QStringList conversion; // the boxes of the chart conversion
    QStringList vistas;
    QStringList herramientas;
    QStringList sinCerrar; // windows that did not close when asked
    QStringList recortados; // texts that do not fit, in the windows as they open and at work
    bool enTrabajo = false; // each window is also put to work before it is closed
    const QStringList* avisos = nullptr; // the boxes shown, to tell a tool refused with its reason

    Cerrador()
    {
        m_reloj.setInterval(5);
        connect(&m_reloj, &QTimer::timeout, this, &Cerrador::mira);
        m_reloj.start();
    }

private:
    // Every modal window. Offscreen, the active one is not always reported, and a window
    // closed while it was still being shown stays in its loop hidden: it is shown and
    // closed again.
    void mira()
    {
        for (QWidget* m : QApplication::topLevelWidgets()) {
            if (!m->isModal())
                continue;
            if (m->isVisible()) {
                atiende(m);
            } else if (m->property("velmorVisto").toBool()) {
                m->show();
                m->close();
            }
        }
    }

    void atiende(QWidget* m)
    {
        auto* panel = qobject_cast<frmReserAplica*>(m);
        if (m->property("velmorVisto").toBool()) {
            // A window that keeps refusing to close is ended, and told, so the test never hangs.
            const int intentos = m->property("velmorIntentos").toInt() + 1;
            m->setProperty("velmorIntentos", intentos);
            if (auto* d = qobject_cast<QDialog*>(m); d && !panel && intentos >= 400) {
                sinCerrar << QString::fromLatin1(m->metaObject()->className());
                d->QDialog::done(QDialog::Rejected);
            }
            return;
        }
        m->setProperty("velmorVisto", true);
        vistas << QString::fromLatin1(m->metaObject()->className());
        recortados << TextosRecortados(m);
        if (auto* plan = qobject_cast<Plan08_GnTitulosTransforma*>(m)) {
            convierte(plan);
            return;
        }
        if (!panel && enTrabajo) {
            // Put to work in the window's own loop, so that what it opens is closed too.
            QTimer::singleShot(0, m, [this, m] {
                trabaja(m);
                m->close();
            });
            return;
        }
        if (!panel) {
            m->close();
            return;
        }
        panel->txtPasw[0]->setText("PRUEBA");
        panel->txtPasw[1]->setText("PRUEBA");
        QTimer::singleShot(0, panel, [this, panel] {
            for (QPushButton* b : panel->cmdProgs)
                if (b->isEnabled()) {
                    const qsizetype antes = vistas.size();
                    const qsizetype cajas = avisos ? avisos->size() : 0;
                    b->click();
                    if (vistas.size() > antes)
                        herramientas << vistas.last();
                    else if (avisos && avisos->size() > cajas)
                        herramientas << "rehusada: " + avisos->last().simplified();
                    else
                        herramientas << "(nada) " + b->objectName();
                }
            panel->close();
        });
    }

    // A user at work: the property's code typed into the field that has the focus and
    // Enter, then a key typed into each grid with rows, on its first data cell. The
    // window is checked again as it then stands.
    void trabaja(QWidget* m)
    {
        auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (campo && m->isAncestorOf(campo) && campo->isEnabled() && !campo->isReadOnly()) {
            campo->selectAll();
            QTest::keyClicks(campo, QStringLiteral("001"));
            QTest::keyClick(campo, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        if (!m->isVisible())
            return;
        for (QTableWidget* g : m->findChildren<QTableWidget*>()) {
            if (!g->isVisibleTo(m) || !g->isEnabled() || g->rowCount() == 0 || g->focusPolicy() == Qt::NoFocus)
                continue;
            const int fijas = g->property("ColsFijas").toInt();
            int c = fijas;
            while (c < g->columnCount() && (g->isColumnHidden(c) || g->columnWidth(c) == 0))
                ++c;
            if (c >= g->columnCount())
                continue;
            g->setFocus();
            g->setCurrentCell(0, c);
            QTest::keyClicks(g, QStringLiteral("1"));
            QCoreApplication::processEvents();
            if (!m->isVisible())
                return;
        }
        for (const QString& t : TextosRecortados(m))
            recortados << t + QStringLiteral(" (en trabajo)");
    }

    // The workbook the window proposes is chosen, read and saved; a conversion that does
    // not end is closed so the start goes on and the test tells.
    void convierte(Plan08_GnTitulosTransforma* w)
    {
        ConvierteConPermiso usuario;
        Responder* antes = PonResponder(&usuario);
        w->eligeFichero(QStringLiteral("NuevoPlan08.xlsx"));
        w->cmdSigue->click();
        w->cmdGraba->click();
        PonResponder(antes);
        conversion << usuario.textos;
        if (w->isVisible())
            w->close();
    }

    QTimer m_reloj;
};

// A user who answers No, or Cancel, to every question and reads every notice.
class RespondeNo : public Responder
{
public:
    QStringList textos;
    int muestra(const Caja& c) override
    {
        textos << c.texto.trimmed();
        // The deletion window opens only for sections that balance.
        if (c.texto.contains(QStringLiteral("¿ESTAN CUADRADAS?")))
            return vbYes;
        switch (c.estilo & 7) {
        case vbOKOnly: return vbOK;
        case vbYesNo: return vbNo;
        default: return vbCancel;
        }
    }
    QString pide(const Entrada& en) override
    {
        textos << en.texto.trimmed();
        return {};
    }
};

// Ends the run before the test's session and folder go away.
struct FinEjecucion {
    ~FinEjecucion()
    {
        CierraSesionDeTrabajo();
        LiberaInstancia();
    }
};

// A new installation started as its first user starts it, its modal windows driven
// by c from the start on.
struct ProgramaNuevo {
    explicit ProgramaNuevo(Motor motor)
        : s(e, motor)
        , w(ArrancaInstalacionNueva(e, s, motor))
    {
    }
    EntornoPrueba e;
    SesionPrueba s;
    const FinEjecucion fin;
    ConductorVentanas c;
    std::unique_ptr<AAA_PrincipalAdo> w;
};

// True when a hook is set; it is put back as it was.
template <typename Pon>
bool instalado(Pon pon)
{
    auto gancho = pon({});
    const bool hay = bool(gancho);
    pon(gancho);
    return hay;
}

// The working company with a property of two owners, its accounts and movements of the
// year, so that the windows at work show data.
void siembraDatos()
{
    const MayoresFinca& m = Mayores();
    const QString nombre = QStringLiteral("COMUNIDAD PROPIETARIOS CALLE MAYOR 1");
    const auto fallo = [] { return qPrintable(Err().descripcion); };
    QVERIFY2(AltaFinca(QStringLiteral("001"), { { "NdCols", 2 }, { "PeriLiq", "T" }, { "SeConFin", "001" } }), fallo());
    QVERIFY2(AltaColumna("001", 1, "GASTOS GENERALES", "100") && AltaColumna("001", 2, "ASCENSOR", "100"), fallo());
    for (const QString& mayor : { m.MayorFinca, m.MayorClientes, m.MayorBancoFinca, m.MayorDeposito, m.MayorDescuadres,
             m.MayorProvisionFondos, m.MayorReservaLegal })
        QVERIFY2(AltaCuentaFinca(CodigoCuentaFinca(mayor, QStringLiteral("001")), nombre), fallo());
    const Base d = Estado().ConexionDalVex;
    const QDate dia(QDate::currentDate().year(), 1, 15);
    int nd = 0;
    for (const QString& cdPro : { QStringLiteral("001"), QStringLiteral("002") }) {
        const QString cuenta = CodigoCuentaPropietario("001", cdPro);
        QVERIFY2(AltaPropietario("001", cdPro, "PROPIETARIO DE LA PUERTA " + cdPro), fallo());
        QVERIFY2(AltaParte("001", cdPro, 1, "50") && AltaParte("001", cdPro, 2, "50"), fallo());
        QVERIFY2(AltaCuentaFinca(cuenta, "PROPIETARIO DE LA PUERTA " + cdPro), fallo());
        for (const char* doh : { "D", "H" })
            QVERIFY2(Ejecuta(d,
                         "INSERT INTO " + d.tabla("Movtos")
                             + " (CdCt, CdSe, Chafe, Pts, DoH, CdDo, TxCo, NdAs, CSiCan, OrdAsto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'P', 1)",
                         { cuenta, "000", ValorParaMotor(d.motor(), dia), 1234567.89, QString::fromLatin1(doh),
                             "DOC" + cdPro + "X", "CUOTA COMUNIDAD 1T", ++nd }),
                fallo());
    }
}

} // namespace

void TstPrograma::cleanup()
{
    Estado().sesion = nullptr;
    ReiniciaEstadoPrueba();
    CierraDalVexDao();
    LiberaInstancia();
    PonEnlacesSesion({});
    ReiniciaEstadoPrueba();
}

// Qt's own dialogs and buttons speak Spanish once the program is wired.
void TstPrograma::dialogosDeQtEnEspanol()
{
    InstalaPrograma();
    QDialogButtonBox botones(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    QCOMPARE(botones.button(QDialogButtonBox::Cancel)->text().remove('&'), QString("Cancelar"));
    QCOMPARE(botones.button(QDialogButtonBox::Open)->text().remove('&'), QString("Abrir"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:").remove('&'), QString("Nombre de fichero:"));
}

// Every hook the modules declare is set by the program's wiring.
void TstPrograma::ganchos()
{
    EntornoPrueba e;
    InstalaPrograma();
    PonResponder(&e.cajas());
    const auto puntero = PonPunteroEspera(nullptr);
    PonPunteroEspera(puntero);
    QVERIFY(puntero);
    puntero(true);
    QVERIFY(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    puntero(false);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(instalado(PonVentanaNotas));
    QVERIFY(instalado(PonGrabaTitulosTxt));
    QVERIFY(instalado(PonPideClaveInstalacion));
    QVERIFY(instalado(PonBuscador));
    QVERIFY(instalado(PonMostradorBusca));
    const EnlacesSesion enlaces = EnlacesDeSesion();
    QVERIFY(enlaces.eligeEmpresa && enlaces.identificaUsuario && enlaces.compruebaConfiguracion);
    QVERIFY(enlaces.abreBaseList && enlaces.abreBaselistDao);
    // Windows of other folders, opened by name.
    for (const char* v : { "frmFinca", "frmDuplicaFinca", "frmAnulaFinca", "frmPropi", "frmConfFlexAdo", "frmConcpto",
             "frmCoefPorCol", "frmConfImpreAdo", "AyudaParticularxPuesto", "frmApundterAdo" })
        QVERIFY2(ExisteAbridorVentana(v), v);
}

void TstPrograma::menuCompleto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const FinEjecucion fin;
    Cerrador cerrador;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, motor);
    QVERIFY(w && w->isVisible());
    QCOMPARE(e.cajas().pendientes(), 0);
    // The change history of the first start shows in the notes window; then the company's
    // first accounting opening loads the 2008 chart from the workbook that comes with the
    // program.
    QCOMPARE(cerrador.vistas, QStringList({ "velmor::frmNotasAdo", "velmor::Plan08_GnTitulosTransforma" }));
    QVERIFY(!cerrador.conversion.isEmpty());
    QCOMPARE(cerrador.conversion.last(), QString("Fin del proceso sin detectar errores"));
    const Base& d = Estado().ConexionDalVex;
    QVERIFY(ValorUnico(d, "SELECT COUNT(*) FROM " + d.tabla("Titulo")).toInt() > 1000);
    QCOMPARE(ValorUnico(d, "SELECT TxTi FROM " + d.tabla("Titulo") + " WHERE CdTi = ?", { "4302" }).toString(),
        QString("PROPIETARIOS"));
    QCOMPARE(VlrIniGeneradosTitulos08("G"), QString("S"));
    // The layout base is open with its tables.
    QVERIFY(ExisteTabla(Estado().BaseListaTbq, "DefineLista2"));
    QVERIFY(ExisteTabla(Estado().BaseListaTbq, "VersionLista"));
    // The column-report store is open with its tables and the financial report model.
    QVERIFY(ExisteTabla(Estado().ConexionBaseList, "TBLRCOLORS"));
    QVERIFY(ExisteTabla(Estado().ConexionBaseList, "TblIFlineas"));
    // The base models were written at the main window's load, before the accounting
    // constants; the settlement lists' amounts take the company's base currency (EURO).
    const Base& l = Estado().BaseListaTbq;
    QCOMPARE(ValorUnico(l, "SELECT COUNT(*) FROM " + l.tabla("DEFINELISTA2")).toInt(), 1137);
    QCOMPARE(ValorUnico(l,
                 "SELECT COUNT(*) FROM " + l.tabla("DEFINELISTA2")
                     + " WHERE QueListado LIKE 'LIQUID%' AND Cola BETWEEN 702 AND 709 AND NdDeci = 2")
                 .toInt(),
        24);

    // Every window opened with data in the company, put to work and closed by a user who
    // declines every question.
    siembraDatos();
    if (QTest::currentTestFailed())
        return;
    cerrador.enTrabajo = true;
    RespondeNo usuario;
    Responder* guion = PonResponder(&usuario);
    cerrador.avisos = &usuario.textos;
    QStringList habilitadas;
    QStringList rehusadas;
    for (const ElementoMenu& el : MenuPrincipal()) {
        if (el.clase != ClaseElemento::Orden || el.oculto || !EsPrograma(el))
            continue;
        QAction* a = w->accion(el.nombreCompleto());
        QVERIFY2(a, qPrintable(el.nombreCompleto()));
        if (!a->isEnabled() || el.ventana == "frmCamEmpreAdo")
            continue;
        habilitadas << el.ventana;
        const qsizetype antes = cerrador.vistas.size();
        const qsizetype avisos = usuario.textos.size();
        a->trigger();
        if (cerrador.vistas.size() == antes) {
            // Refused with its reason, never silently.
            QVERIFY2(usuario.textos.size() > avisos, qPrintable("nothing opened: " + el.nombreCompleto()));
            rehusadas << el.ventana + ": " + usuario.textos.last();
            continue;
        }
        const QString clase = cerrador.vistas.at(antes);
        QVERIFY2(clase.startsWith("velmor::"), qPrintable(el.nombreCompleto() + " opened " + clase));
        QVERIFY(w->isVisible());
    }
    habilitadas.removeDuplicates();
    habilitadas << "frmCamEmpreAdo";
    habilitadas.sort();
    QStringList esperadas = kVentanasMenu;
    esperadas.sort();
    QCOMPARE(habilitadas, esperadas);
    // Company maintenance and the permissions belong to the system company; the third
    // list of connected users has no base here.
    QCOMPARE(rehusadas,
        QStringList({ "frmEmpresasAdo: Ejecutar desde la Empresa «SYSTEM» y solo el usuario «JEFE»",
            "frmAutoUsu: Ejecutar desde la Empresa «SYSTEM» y solo el usuario «JEFE»",
            "frmAutoPas: Ejecutar desde la Empresa «SYSTEM» y solo el usuario «JEFE»",
            "FrmUsuConectados: La aplicación «KUM» no está preparada para SQL" }));
    QCOMPARE(cerrador.sinCerrar, QStringList());
    // The search dialog and the session dialog, besides the menu's windows.
    PeticionBusca p;
    p.conexion = Estado().ConexionDalVex;
    p.tabla = "Cuenta";
    p.campos = "Recno, CdCt, TxCt, CtaSgte, Nif";
    p.campoOrden = "CdCt";
    LanzaBuscaRecno(p);
    {
        frmCamEmpreAdo d(w.get());
        d.findChild<QLabel*>("lblNdEjer")->show(); // the notice of a company not yet initiated
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        cerrador.recortados << TextosRecortados(&d);
    }
    for (const QString& r : cerrador.recortados)
        qInfo().noquote() << "cut:" << r;
    QVERIFY2(cerrador.recortados.isEmpty(), qPrintable(cerrador.recortados.join('\n')));
    QCOMPARE(cerrador.herramientas.size(), kHerramientasPanel.size());
    // A tool opens its window, or stops with its reason (the import, when its first-use
    // question about the drive is declined).
    for (const QString& h : cerrador.herramientas)
        QVERIFY2(h.startsWith("velmor::") || h.startsWith("rehusada: "), qPrintable(h));

    PonResponder(guion);
    e.cajas().si();
    QVERIFY(w->close());
}

// An installation on the 1990 chart: the company's ledger titles come from the chart
// file the program writes itself at the first opening.
void TstPrograma::planViejo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    Estado().NombrePrograma = "velmor07";
    const FinEjecucion fin;
    Cerrador cerrador;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, motor);
    QVERIFY(w && w->isVisible());
    const Base& b = Estado().ConexionDalVex;
    QVERIFY(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Titulo")).toInt() >= 981);
    QCOMPARE(ValorUnico(b, "SELECT TxTi FROM " + b.tabla("Titulo") + " WHERE CdTi = ?", { "1000" }).toString(),
        QString("CAPITAL ORDINARIO"));
    e.cajas().si();
    QVERIFY(w->close());
}

void TstPrograma::listaTbqIlegible_data()
{
    QTest::addColumn<bool>("carpeta");
    QTest::newRow("not a database") << false;
    QTest::newRow("a folder in its place") << true;
}

// A layout base that cannot be read ends the start with its two messages, and the main
// window's own, with no error box before them.
void TstPrograma::listaTbqIlegible()
{
    QFETCH(bool, carpeta);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    Cerrador cerrador;
    const QString lista = RutaLocal("C:\\Velmor.Win\\KUM\\ListaTbq.db");
    QVERIFY(QDir().mkpath(carpeta ? lista : QFileInfo(lista).absolutePath()));
    if (!carpeta) {
        QFile f(lista);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    PreparaInstalacionNueva(e, s, Motor::SQLite);
    e.cajas().teclea("C").teclea("A2000").teclea("C").teclea("C").teclea("C").si();
    std::unique_ptr<AAA_PrincipalAdo> w = Main();
    QTRY_VERIFY(!w || !w->isVisible());
    const QStringList textos = e.cajas().textos();
    const qsizetype i = textos.indexOf("Error Apertura Base << ListaTbq >>");
    QVERIFY2(i > 0, qPrintable(textos.join('|')));
    QCOMPARE(textos.mid(i), (QStringList { "Error Apertura Base << ListaTbq >>",
                                "Proceda a su Reparación y/o Compactación", "Imposible abrir base << ListaTBQ >>" }));
    QCOMPARE(e.cajas().cajas().at(e.cajas().cajas().size() - 2).estilo, int(vbCritical));
    for (const Caja& c : e.cajas().cajas())
        QVERIFY2(c.titulo != "Descripción del Error Producido", qPrintable(c.texto));
}

void TstPrograma::modeloBaseFallido_data()
{
    QTest::addColumn<bool>("alActivar");
    QTest::newRow("at the load") << false;
    QTest::newRow("left for the activation") << true;
}

// A base model that cannot be written, at the main window's load or, left for later
// there, at its activation once the accounting constants are loaded: the run-time error
// box, then the main window's own, and the start ends.
void TstPrograma::modeloBaseFallido()
{
    QFETCH(bool, alActivar);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    const FinEjecucion fin;
    Cerrador cerrador;
    PreparaInstalacionNueva(e, s, Motor::SQLite);
    PonSembradoresModelos({ { "FraHonor", [] { return GeneraModeloFraHonor("FraHonor", "00", 16838); } },
        { "RelGtos",
            [] {
                PonErr(E_FAIL_, "prueba", "Fallo a mitad del modelo");
                return false;
            },
            [alActivar] { return !alActivar || Constantes().NdDeciMonedaBase > 0; } } });
    // The bases are created as they are asked for; the accounting's at the activation.
    e.cajas().teclea("C").teclea("A2000").teclea("C").teclea("C").teclea("C").si().si();
    if (alActivar)
        e.cajas().si();
    std::unique_ptr<AAA_PrincipalAdo> w = Main();
    QTRY_VERIFY(!w || !w->isVisible());
    const QList<Caja> cajas = e.cajas().cajas();
    QVERIFY(cajas.size() >= 2);
    const Caja& error = cajas.at(cajas.size() - 2);
    QCOMPARE(error.titulo, QString("Descripción del Error Producido"));
    QVERIFY2(error.texto.contains("Fallo a mitad del modelo"), qPrintable(error.texto));
    QCOMPARE(e.cajas().textos().last(), QString("Imposible abrir base << ListaTBQ >>"));
    QCOMPARE(e.cajas().textos().filter("Fallo a mitad del modelo").size(), 1);
    QCOMPARE(e.cajas().pendientes(), 0);
}

// The chief user signed in on the system company opens both permission windows from
// their menu items.
void TstPrograma::usuariosEnSystem()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const FinEjecucion fin;
    Cerrador cerrador;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, motor, "SYSTEM");
    QVERIFY(w && w->isVisible());
    QCOMPARE(Estado().KeyEmpActiva, QString("SYSTEM"));
    cerrador.enTrabajo = true;
    RespondeNo usuario;
    Responder* guion = PonResponder(&usuario);
    const qsizetype antes = cerrador.vistas.size();
    for (const char* item : { "mnuAutoUsu", "mnuAutoPas" }) {
        QAction* a = w->accion(item);
        QVERIFY2(a && a->isEnabled(), item);
        a->trigger();
    }
    QCOMPARE(cerrador.vistas.mid(antes), QStringList({ "velmor::frmAutoUsu", "velmor::frmAutoPas" }));
    QCOMPARE(usuario.textos, QStringList());
    QCOMPARE(cerrador.sinCerrar, QStringList());
    QVERIFY2(cerrador.recortados.isEmpty(), qPrintable(cerrador.recortados.join('\n')));
    PonResponder(guion);
    e.cajas().si();
    QVERIFY(w->close());
}

// The history shown from the About box in the session of a new installation, whose
// accounting keeps ledger titles of 4 characters: entry 0059 ends with 10.
void TstPrograma::historiaDesdeAcercaDe()
{
    ProgramaNuevo p(Motor::SQLite);
    QVERIFY(p.w && p.w->isVisible());
    QString texto;
    PonVisorNotas([&texto](const QString&, const QString&, const QString& x) { texto = x; });
    p.c.conductores.insert("velmor::frmAcercaDeAdo", [](QWidget* m) {
        auto* a = static_cast<frmAcercaDeAdo*>(m);
        QTest::mouseClick(a->Command1, Qt::LeftButton);
        a->close();
    });
    QAction* a = p.w->accion("mnuAcercaDe");
    QVERIFY(a && a->isEnabled());
    a->trigger();
    PonVisorNotas({});
    QCOMPARE(p.c.vistas.last(), QString("velmor::frmAcercaDeAdo"));
    const qsizetype i = texto.indexOf("(Versión 0059)");
    const qsizetype j = texto.indexOf("(Versión 0058)");
    QVERIFY(i > 0 && j > i);
    QVERIFY2(texto.mid(i, j - i).contains(" es 10.\r\n"), qPrintable(texto.mid(i, j - i)));
    p.e.cajas().si();
    QVERIFY(p.w->close());
}

// The reserved-programs panel opened from the menu names the working company.
void TstPrograma::tituloDeReservados()
{
    ProgramaNuevo p(Motor::SQLite);
    QVERIFY(p.w && p.w->isVisible());
    QString titulo;
    p.c.conductores.insert("velmor::frmReserAplica", [&titulo](QWidget* m) {
        titulo = m->windowTitle();
        m->close();
    });
    QAction* a = p.w->accion("mnuReserAplica");
    QVERIFY(a && a->isEnabled());
    a->trigger();
    QCOMPARE(titulo, QString("Habilita los Elementos Reservados a 'PRUEBA'"));
    p.e.cajas().si();
    QVERIFY(p.w->close());
}

// The test company's first session adds to its accounting the ledger titles and the
// fee accounts the configuration asks for; the checks after it only read: a root that
// is no title, and then a fee account gone, stop the check as the program runs it.
void TstPrograma::configuracionDeEmpresaPrueba()
{
    VELMOR_MOTOR();
    ProgramaNuevo p(motor);
    QVERIFY(p.w && p.w->isVisible());
    const Base& d = dalvex();
    const auto cuenta = [&d](const QString& cd) {
        return valor("SELECT TxCt FROM " + d.tabla("Cuenta") + " WHERE CdCt = ?", { cd });
    };
    QCOMPARE(cuenta("7050001"), QString("HONORARIOS DE ADMINISTRACION"));
    QCOMPARE(cuenta("4770001"), QString("IVA REPERCUTIDO HONORARIOS"));
    const auto comprueba = [&p] {
        p.e.cajas().limpia();
        p.e.cajas().ok();
        return EnlacesDeSesion().compruebaConfiguracion();
    };
    QVERIFY(PonCosaDeGranGuia("KUM", "PRUEBA", "Mayor de Descuadres", "6999"));
    QVERIFY(!comprueba());
    QCOMPARE(p.e.cajas().textos(), QStringList { "El Mayor Descuadres Finca 6999 NO Existe" });
    QCOMPARE(valor("SELECT COUNT(*) FROM " + d.tabla("Titulo") + " WHERE CdTi = ?", { "6999" }), QString("0"));

    QVERIFY(PonCosaDeGranGuia("KUM", "PRUEBA", "Mayor de Descuadres", "5550"));
    QVERIFY(Ejecuta(d, "DELETE FROM " + d.tabla("Cuenta") + " WHERE CdCt = ?", { "7050001" }));
    QVERIFY(!comprueba());
    QCOMPARE(p.e.cajas().textos(), QStringList { "Cuenta de Ventas 7050001 NO Existe" });
    QCOMPARE(cuenta("7050001"), QString());
    p.e.cajas().limpia();
    p.e.cajas().si();
    QVERIFY(p.w->close());
}

QTEST_MAIN(TstPrograma)
#include "tst_programa.moc"
