/*
 * Drives the main window through its menu, header and stored settings, and checks what opens,
 * which message boxes appear and what is saved. Most tests build an EntornoPrueba and a
 * SesionPrueba, open the post, set user and company in the global Estado(), create the window and
 * trigger an action. Opened windows are recorded, not run: the muestraModal hook and openers
 * registered by name both write into a list the test compares. The colour and font dialogs do run,
 * and a timer answers them from a queue of steps. Openers, session hooks and Estado() outlive the
 * window, so hooks go in before the window is built and are removed after each test.
 */
#include "EntornoPrueba.h"
#include "MuestraActiva.h"
#include "PuestoPrueba.h"
#include "core/FunPuesto.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/Enlaces.h"
#include "shell/FrmUsuConectados.h"
#include "shell/FunCabecera.h"
#include "shell/MenuPrincipal.h"
#include "shell/ModuloMain.h"
#include "shell/Twips.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFontDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QScopeGuard>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

// QtTest calls a slot once for each row that its _data partner adds, with init and cleanup around
// every row, so rows must not depend on one another.
class TstPrincipal : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void cleanup();
    void tablaDelMenu_data();
    void tablaDelMenu();
    void codigosUnicos();
    void menu();
    void permisos_data();
    void permisos();
    void codigoDeCadaPrograma_data();
    void codigoDeCadaPrograma();
    void sinPermiso_data();
    void sinPermiso();
    void soloJefe_data();
    void soloJefe();
    void usuariosConectados();
    void ventanaYaAbierta();
    void salir();
    void aspecto_data();
    void aspecto();
    void nombreNuloDejaElAnterior();
    void arrastre();
    void coloresConSusDialogos();
    void logo();
    void reloj();
};

namespace
{

// The windows the menu showed, by name.
struct Modales {
    // Names in opening order, repeated when a window opens twice. The muestraModal hook, the
    // registered openers and the eligeEmpresa lambdas of the tests all append here, so one
    // comparison covers every route.
    QStringList abiertas;
    // Stays empty until a FrmUsuConectados reaches the hook.
    QString esquema; // base handed to the connected-users view
    // Openers registered by this object, kept so that the destructor can take back exactly those.
    QStringList ajenas;
    ~Modales()
    {
        // The registered openers capture this object. An empty function replaces each one, or a
        // later test could call into a destroyed list.
        for (const QString& v : ajenas)
            PonAbridorVentana(v, {});
    }
    // A window of another folder, opened through its opener while this lives.
    void ajena(const QString& ventana)
    {
        ajenas << ventana;
        PonAbridorVentana(ventana, [this, ventana] { abiertas << ventana; });
    }
    // The returned function notes the dialog and returns without running it, so no modal loop
    // blocks the test. It captures this object, which is why the tests declare Modales before the
    // window that holds the hook: the window is then destroyed first.
    std::function<void(QDialog&)> instala()
    {
        return [this](QDialog& d) {
            abiertas << d.objectName();
            // The schema is read here, while the dialog still exists, and kept as text for
            // comparison afterwards.
            if (auto* u = qobject_cast<FrmUsuConectados*>(&d))
                esquema = u->AdoConexion().esquema();
        };
    }
};

// Adds one permission row for the user and program, always under application KUM and company
// SYSTEM. Repeated calls add up, so a test can first grant a wrong code and then the right one.
void autoriza(const QString& usuario, const QString& programa)
{
    const Base& b = Estado().ConexionVelmor;
    // A failing QVERIFY returns from this helper alone: the test is marked as failed, but its next
    // lines still run.
    QVERIFY(Ejecuta(b,
        "INSERT INTO " + b.tabla("Autoriza")
            + " (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw) VALUES ('KUM', 'SYSTEM', ?, ?, "
              "'')",
        { usuario, programa }));
}

// Fills the header on demand, so a test can change settings or data first and then look at the
// labels. The call goes through the VistaPrincipal base.
void refresca(AAA_PrincipalAdo& w)
{
    static_cast<VistaPrincipal&>(w).RellenaCabeceraPrincipal();
}

QImage imagen()
{
    QImage i(40, 20, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the fill is what makes the saved picture
    // predictable.
    i.fill(Qt::red);
    return i;
}

// Answers each modal colour or font dialog as it shows, in turn: the dialog's starting
// value is kept, and the step chooses or cancels.
struct Dialogos {
    // One step for each expected dialog, used from the front. What remains tells a test how many
    // dialogs are still unanswered, so the tests wait for this list to shrink.
    QList<std::function<void(QDialog&)>> pasos;
    QList<QColor> coloresIniciales;
    QList<QFont> fuentesIniciales;
    // Declared last and so destroyed first: the timer stops before the lists its handler uses are
    // gone.
    QTimer reloj;
    Dialogos()
    {
        // A modal dialog holds its caller inside a nested event loop. The timeouts are still
        // delivered there, which lets this handler answer a dialog while the menu action that
        // opened it waits.
        QObject::connect(&reloj, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A tick that finds no dialog, or one not yet visible, leaves the step in the queue
            // for a later tick.
            if (!d || pasos.isEmpty() || !d->isVisible())
                return;
            // The starting value has to be read before the step runs, because the step may change
            // it. Any other kind of dialog is left alone and uses up no step.
            if (auto* c = qobject_cast<QColorDialog*>(d))
                coloresIniciales << c->currentColor();
            else if (auto* f = qobject_cast<QFontDialog*>(d))
                fuentesIniciales << f->currentFont();
            else
                return;
            // The step leaves the queue before it runs, so a tick that arrives while it is running
            // cannot repeat it.
            pasos.takeFirst()(*d);
        });
        reloj.start(5);
    }
    Dialogos& color(const QColor& c)
    {
        pasos << [c](QDialog& d) {
            // The cast is unchecked, so steps must be queued in the order the dialogs open. For
            // the title and data items that is the font dialog first and the colour dialog second.
            static_cast<QColorDialog&>(d).setCurrentColor(c);
            d.accept();
        };
        return *this;
    }
    Dialogos& fuente(const QFont& f)
    {
        pasos << [f](QDialog& d) {
            // The same order rule applies: this step must meet a font dialog.
            static_cast<QFontDialog&>(d).setCurrentFont(f);
            d.accept();
        };
        return *this;
    }
    Dialogos& acepta()
    {
        // Touches nothing but the base dialog, so this step fits a colour or a font dialog and
        // confirms whatever value it opened with.
        pasos << [](QDialog& d) { d.accept(); };
        return *this;
    }
    Dialogos& escape()
    {
        // Sends the key instead of calling reject(), so the dialog's own handling of Escape is
        // part of the test.
        pasos << [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); };
        return *this;
    }
};

// The item chosen with the keys from the menu the right button opens on the header.
void eligeColores(AAA_PrincipalAdo& w, int bajadas)
{
    QTest::mousePress(w.sspEntrada, Qt::RightButton, {}, QPoint(5, 5));
    // The menu may show only after events have been processed, so wait for it before sending keys.
    QTRY_VERIFY(w.xxxColores->isVisible());
    // No item is highlighted when the menu opens, so the first Down lands on the first item. The
    // callers use 1 for the background, 2 for the title's font and colour, and 3 for those of the
    // data labels.
    for (int i = 0; i < bajadas; ++i)
        QTest::keyClick(w.xxxColores, Qt::Key_Down);
    // Return starts the chosen item and with it the dialogs, so a Dialogos with its steps queued
    // must already exist when this helper is called.
    QTest::keyClick(w.xxxColores, Qt::Key_Return);
}

} // namespace

void TstPrincipal::cleanup()
{
    // Some tests install lambdas that capture their local variables by reference. Those variables
    // are gone by now, so the hooks must be dropped before another test can reach them.
    PonEnlacesSesion({});
    // The menu test registers this opener without a guard of its own. The other tests undo theirs
    // through Modales or a scope guard.
    PonAbridorVentana("frmPropi", {});
    ReiniciaEstadoPrueba();
}

void TstPrincipal::tablaDelMenu_data()
{
    QTest::addColumn<QString>("nombre");
    // -1 marks an item without an index; 0 and up tell apart items that share one name, such as
    // mnuBalanLiqui.
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("rejilla");
    QTest::addColumn<QString>("ventana");
    // The code asked for and the code in the grid can differ in case, here FraHonor against
    // FRAHONOR. That is why codes are compared without regard to case further down.
    QTest::newRow("FraHonor") << "mnuFraHonor" << -1 << "FraHonor"
                              << "FRAHONOR"
                              << "frmFraHonor";
    // The code need not be the item's name without its prefix: here the final r is missing, and
    // mnuProvin below asks for Provincias.
    QTest::newRow("ImpreFraHonor") << "mnuImpreFraHonor" << -1 << "ImpreFraHono"
                                   << "ImpreFraHono"
                                   << "frmImpreFraHono";
    QTest::newRow("ImprePreliq") << "mnuImprePreliq" << -1 << "ImprePreLiq"
                                 << "IMPREPRELIQ"
                                 << "frmImprePreLiq";
    QTest::newRow("BalanLiqui 1") << "mnuBalanLiqui" << 1 << "BalLiqLis"
                                  << "BalLiqLis"
                                  << "frmBalLiqLis";
    QTest::newRow("Provin") << "mnuProvin" << -1 << "Provincias"
                            << "Provincias"
                            << "frmProvinciasAdo";
    QTest::newRow("UsuConectados 2") << "mnuUsuConectados" << 2 << "UsuConectados"
                                     << "UsuConectados"
                                     << "FrmUsuConectados";
    QTest::newRow("SelImprePredeter") << "mnuSelImprePredeter" << -1 << "ConfImpre"
                                      << "ConfImpre"
                                      << "frmConfImpreAdo";
    // Items that open without the check keep the code of their name in the grid.
    QTest::newRow("MiAyuda") << "MnuMiAyuda" << -1 << ""
                             << "MIAYUDA"
                             << "AyudaParticularxPuesto";
    QTest::newRow("AcercaDe") << "mnuAcercaDe" << -1 << ""
                              << "ACERCADE"
                              << "frmAcercaDeAdo";
    QTest::newRow("CamEmpre") << "mnuCamEmpre" << -1 << ""
                              << "CAMEMPRE"
                              << "frmCamEmpreAdo";
    QTest::newRow("AutoUsu") << "mnuAutoUsu" << -1 << ""
                             << "AUTOUSU"
                             << "frmAutoUsu";
    // Leaving is no program: it has a code in the grid but no window, so EsPrograma must say no.
    // The separator below is in the same position.
    QTest::newRow("Salir") << "mnuSalir" << -1 << ""
                           << "SALIR"
                           << "";
    QTest::newRow("separador") << "mnu200102a" << -1 << ""
                               << "200102A"
                               << "";
    QTest::newRow("colores") << "xxxModColor" << 2 << ""
                             << ""
                             << "";
}

void TstPrincipal::tablaDelMenu()
{
    QFETCH(QString, nombre);
    QFETCH(int, indice);
    QFETCH(QString, codigo);
    QFETCH(QString, rejilla);
    QFETCH(QString, ventana);
    const ElementoMenu* el = BuscaElementoMenu(nombre, indice);
    // The pointer must be checked before the comparisons below dereference it.
    QVERIFY(el);
    QCOMPARE(CodigoPrograma(*el), codigo);
    QCOMPARE(CodigoEnRejilla(*el), rejilla);
    QCOMPARE(el->ventana, ventana);
    // An item counts as a program exactly when it names a window, whether or not it has a
    // permission code.
    QCOMPARE(EsPrograma(*el), !ventana.isEmpty());
}

void TstPrincipal::codigosUnicos()
{
    QStringList codigos;
    int programas = 0;
    for (const ElementoMenu& el : MenuPrincipal()) {
        if (!EsPrograma(el))
            continue;
        ++programas;
        // Programs that open without the permission check have an empty code. They are counted
        // above but take no part in the uniqueness check.
        const QString codigo = CodigoPrograma(el);
        // One code for the three connected-users items.
        if (codigo.isEmpty() || (el.nombre == "mnuUsuConectados" && el.indice > 0))
            continue;
        QVERIFY2(!codigos.contains(codigo, Qt::CaseInsensitive), qPrintable(codigo));
        codigos << codigo;
    }
    QCOMPARE(programas, 56);
    // From 56 programs, the two repeated connected-users items and six without a code drop out: 56
    // - 2 - 6 = 48. A new menu entry changes one or both totals.
    QCOMPARE(codigos.size(), 48);
    // Every code the menu asks for is one that the permission grid offers, each once.
    QStringList ofrecidos;
    // Each entry pairs a code with the description shown for it.
    for (const auto& [codigo, descripcion] : ProgramasDelMenu()) {
        QVERIFY2(!ofrecidos.contains(codigo, Qt::CaseInsensitive), qPrintable(codigo));
        ofrecidos << codigo;
    }
    // Checked in one direction: a code that the menu asks for and the grid lacks could not be
    // granted to anyone. The grid may offer more, as the chief's items show.
    for (const QString& c : codigos)
        QVERIFY2(ofrecidos.contains(c, Qt::CaseInsensitive), qPrintable(c));
    // The chief's own items are listed like every other.
    QVERIFY(ofrecidos.contains("AUTOUSU"));
    QVERIFY(ofrecidos.contains("AUTOPAS"));
    // Comparing the pair is exact, so this also fixes the case of the code and the wording of the
    // description.
    QVERIFY(ProgramasDelMenu().contains({ "FRAHONOR", "FraHonor (Facturación de Honorarios)" }));
    QVERIFY(ProgramasDelMenu().contains(
        { "UsuConectados", "UsuConectados(Usuarios Conectados a la Base «Velmor»)" }));
}

void TstPrincipal::menu()
{
    EntornoPrueba e;
    {
        // This window is built with no session hook or frmPropi opener installed and is destroyed
        // with the block. The second window, built after both go in, shows the change in the
        // enabled state.
        AAA_PrincipalAdo w;
        QStringList barra;
        for (QAction* a : w.menuBar()->actions())
            barra << a->text();
        // The texts keep their ampersands, so the keyboard shortcuts and the order of the bar are
        // checked too.
        QCOMPARE(barra,
            QStringList({ "&2 Programas de Trabajo", "&3 MiAyuda", "&4 Otros Listados", "&7 Mantenimientos",
                "&8 Servicios", "&9 Reservados", "&Salir" }));
        // An indexed item is found by its name with the index in parentheses.
        QCOMPARE(
            w.accion("mnuBalanLiqui(1)")->text(), QString("&BalLiqLis  (Balance Liquidación en Listado)"));
        for (const char* n : { "mnuEmpresas", "mnuReserAplica", "mnuUsuConectados(0)", "mnuUsuConectados(2)",
                 "mnuAcercaDe", "mnuSalir", "xxxModColor(3)" })
            QVERIFY2(w.accion(n)->isEnabled(), n);
        // Items whose window is not there yet are present and disabled.
        for (const char* n :
            { "mnuFraHonor", "mnuPropi", "MnuMiAyuda", "mnuAutoUsu", "mnuSelImprePredeter", "mnuCamEmpre" })
            QVERIFY2(w.accion(n) && !w.accion(n)->isEnabled(), n);
        QVERIFY(!w.accion("mnuReserVelmor")->isVisible());
        QCOMPARE(w.xxxColores->actions().size(), 4);
        // The colour menu belongs to the header's right button and must not turn up in the bar.
        QVERIFY(!w.menuBar()->actions().contains(w.xxxColores->menuAction()));
        // The free function has to give the menu of the window that is alive now.
        QCOMPARE(MenuMantenimientos(), w.xxxMantenimientos);
    }
    // A window installed by its folder, and the session dialog, enable their items.
    PonAbridorVentana("frmPropi", [] {});
    // The mere presence of the function enables the item. Nothing here calls it, so its result
    // does not matter.
    PonEnlacesSesion({ .eligeEmpresa = [] { return false; } });
    AAA_PrincipalAdo w;
    QVERIFY(w.accion("mnuPropi")->isEnabled());
    QVERIFY(w.accion("mnuCamEmpre")->isEnabled());
}

void TstPrincipal::permisos_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("concedido");
    QTest::addColumn<QString>("ventana");
    QTest::newRow("ReserAplica") << "mnuReserAplica"
                                 << "ReserAplica"
                                 << "frmReserAplica";
    QTest::newRow("UsuConectados 0") << "mnuUsuConectados(0)"
                                     << "UsuConectados"
                                     << "FrmUsuConectados";
}

void TstPrincipal::permisos()
{
    QFETCH(QString, item);
    QFETCH(QString, concedido);
    QFETCH(QString, ventana);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    // The order matters: the session is built on the environment, and the post is opened on that
    // session. Only then is there a connection for autoriza to write to.
    QVERIFY(AbrePuesto(e, s));
    Estado().EjerDeTrabajo = "24";
    Modales m;
    // The comma expression notes the name and then returns true, as if a company had been chosen.
    // It refers to m, so it is valid only while this test runs.
    PonEnlacesSesion({ .eligeEmpresa = [&] { return m.abiertas << "frmCamEmpreAdo", true; } });
    AAA_PrincipalAdo w;
    w.muestraModal = m.instala();

    // Another user without the permission: refused, nothing opened.
    Estado().KeyUsuActivo = "PEPE";
    autoriza("PEPE", "Finca"); // another program's code grants nothing here
    // The answer is given before the trigger because the box appears inside that call.
    e.cajas().ok();
    w.accion(item)->trigger();
    QCOMPARE(e.cajas().textos(), QStringList { "Ese programa NO puede ser utilizado sin autorización" });
    QVERIFY(m.abiertas.isEmpty());

    // With the permission that the grid grants for the item, the window opens.
    autoriza("PEPE", concedido);
    // Forgets the refusal, so that the check for no boxes covers the second attempt alone.
    e.cajas().limpia();
    // The window is the same one that refused a moment ago, so permissions have to be read at each
    // use and not once at start.
    w.accion(item)->trigger();
    QCOMPARE(m.abiertas, QStringList { ventana });
    QVERIFY(e.cajas().cajas().isEmpty());

    // The chief user is never asked.
    Estado().KeyUsuActivo = "JEFE";
    // JEFE has no row in the permission table, so a second entry in the list shows that the check
    // was skipped.
    w.accion(item)->trigger();
    QCOMPARE(m.abiertas, QStringList({ ventana, ventana }));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstPrincipal::codigoDeCadaPrograma_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("ventana");
    // Item, code that must be granted, and window that must open. Items sharing a name carry their
    // index in parentheses, and the two connected-users rows ask for one common code.
    const char* const filas[][3] = { { "mnuFraHonor", "FraHonor", "frmFraHonor" },
        { "mnuImpreFraHonor", "ImpreFraHono", "frmImpreFraHono" }, { "mnuPreliq", "Preliq", "frmPreliq" },
        { "mnuImprePreliq", "ImprePreLiq", "frmImprePreLiq" }, { "mnuLiquid", "Liquid", "frmLiquid" },
        { "mnuImpreLiquid", "ImpreLiquid", "frmImpreLiquid" }, { "mnuContaLiq", "ContaLiq", "frmContaLiq" },
        { "mnuBalanLiqui(0)", "BalLiqExc", "frmBalLiqExc" }, { "mnuBalanLiqui(1)", "BalLiqLis", "frmBalLiqLis" },
        { "mnuSelecRbosBanco", "SelecRbosBanco", "frmSelecRbosBanco" },
        { "mnuConfecDkBanco", "ConfecDkBanco", "frmConfecDkBanco" },
        { "mnuImpreRbosPapel", "ImpreRbosPapel", "frmImpreRbosPapel" },
        { "mnuRboDvBanco", "RboDvBanco", "frmRboDvBanco" },
        { "mnuImpreDtsPropi", "ImpreDtsPropi", "frmImpreDtsPropi" },
        { "mnuImpreCtrlProFin", "ImpreCtrlProFin", "frmImpreCtrlProFin" },
        { "mnuImpreJuntaPropi", "ImpreJuntaPropi", "frmImpreJuntaPropi" },
        { "mnuImpreMvtoClvCob", "ImpreMvtoClvCob", "frmImpreMvtoClvCob" },
        { "mnuImpreMvtoCdCo", "ImpreMvtoCdCo", "frmImpreMvtoCdCo" }, { "mnuPropi", "Propi", "frmPropi" },
        { "mnuCoefPorCol", "CoefPorCol", "frmCoefPorCol" }, { "mnuConcpto", "Concpto", "frmConcpto" },
        { "mnuFinca", "Finca", "frmFinca" }, { "mnuAnulaFinca", "AnulaFinca", "frmAnulaFinca" },
        { "mnuDuplicaFinca", "DuplicaFinca", "frmDuplicaFinca" }, { "mnuModHonor", "ModHonor", "frmModHonor" },
        { "mnuApundter", "Apundter", "frmApundterAdo" }, { "mnuCuenta", "Cuenta", "frmCuentaAdo" },
        { "mnuSecion", "Secion", "frmSecionAdo" }, { "mnuConcep", "Concep", "frmConcepAdo" },
        { "mnuAsien", "Asien", "frmAsienAdo" }, { "mnuTitulo", "Titulo", "frmTituloAdo" },
        { "mnuRldMayor", "RldMayor", "frmRldMayorAdo" }, { "mnuTextoClaves", "TextoClaves", "frmTextoClavesAdo" },
        { "mnuTipVto", "TipVto", "frmTipVtoAdo" }, { "mnuContar", "Contar", "frmContarAdo" },
        { "mnuOperati", "Operati", "frmOperatiAdo" }, { "mnuDatNif", "DatNif", "frmDatNifAdo" },
        { "mnuIdentif", "Identif", "frmIdentifAdo" }, { "mnuDivisas", "Divisas", "frmDivisasAdo" },
        { "mnuCambio", "Cambio", "frmCambioAdo" }, { "mnuMunicipios", "Municipios", "frmMunicipiosAdo" },
        { "mnuProvin", "Provincias", "frmProvinciasAdo" }, { "mnuPaises", "Paises", "frmPaisesAdo" },
        { "mnuIdiomas", "Idiomas", "frmIdiomasAdo" }, { "mnuEmpresas", "Empresas", "frmEmpresasAdo" },
        { "mnuUsuConectados(0)", "UsuConectados", "FrmUsuConectados" },
        { "mnuUsuConectados(1)", "UsuConectados", "FrmUsuConectados" },
        { "mnuSelImprePredeter", "ConfImpre", "frmConfImpreAdo" },
        { "mnuReserAplica", "ReserAplica", "frmReserAplica" } };
    for (const auto& f : filas)
        QTest::newRow(f[0]) << f[0] << f[1] << f[2];
}

// Each program asks for its own code: refused without it, opened with it alone.
void TstPrincipal::codigoDeCadaPrograma()
{
    QFETCH(QString, item);
    QFETCH(QString, codigo);
    QFETCH(QString, ventana);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    Estado().EjerDeTrabajo = "24";
    Modales m;
    // These three windows arrive as dialogs through muestraModal. The others get an opener that
    // only records, and it must be in place before the window is built, because items without an
    // opener are disabled.
    if (!QStringList { "frmEmpresasAdo", "frmReserAplica", "FrmUsuConectados" }.contains(ventana))
        m.ajena(ventana);
    AAA_PrincipalAdo w;
    w.muestraModal = m.instala();
    Estado().KeyUsuActivo = "PEPE";
    e.cajas().ok();
    w.accion(item)->trigger();
    // Refused although the item is enabled: being enabled says that the window exists, not that
    // this user may open it.
    QCOMPARE(e.cajas().textos(), QStringList { "Ese programa NO puede ser utilizado sin autorización" });
    QVERIFY(m.abiertas.isEmpty());

    autoriza("PEPE", codigo);
    e.cajas().limpia();
    // The companies window is the chief's in the system company: it says so itself.
    const bool soloJefe = ventana == "frmEmpresasAdo";
    if (soloJefe)
        e.cajas().ok();
    w.accion(item)->trigger();
    // For mnuEmpresas the text changes from the refusal to the window's own notice. That shows the
    // permission was accepted, even though nothing reaches the list of opened windows.
    QCOMPARE(e.cajas().textos(),
        soloJefe ? QStringList { "Ejecutar desde la Empresa «SYSTEM» y solo el usuario «JEFE»" } : QStringList());
    QCOMPARE(m.abiertas, soloJefe ? QStringList() : QStringList { ventana });
}

void TstPrincipal::sinPermiso_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("ventana");
    QTest::newRow("MandaMails") << "mnuMandaMails" << "frmMandaMails";
    QTest::newRow("MiAyuda") << "MnuMiAyuda" << "AyudaParticularxPuesto";
    QTest::newRow("AcercaDe") << "mnuAcercaDe" << "frmAcercaDeAdo";
    QTest::newRow("CamEmpre") << "mnuCamEmpre" << "frmCamEmpreAdo";
}

// These items open for a user without any permission row, and ask nothing.
void TstPrincipal::sinPermiso()
{
    QFETCH(QString, item);
    QFETCH(QString, ventana);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    Estado().EjerDeTrabajo = "24";
    Modales m;
    // Changing company goes through this session hook, mail and help go through openers, and the
    // about window goes through muestraModal. All of them end up in m.abiertas.
    PonEnlacesSesion({ .eligeEmpresa = [&] { return m.abiertas << "frmCamEmpreAdo", true; } });
    if (ventana == "frmMandaMails" || ventana == "AyudaParticularxPuesto")
        m.ajena(ventana);
    AAA_PrincipalAdo w;
    w.muestraModal = m.instala();
    Estado().KeyUsuActivo = "PEPE";
    w.accion(item)->trigger();
    QCOMPARE(m.abiertas, QStringList { ventana });
    // No permission row was added and no answer was prepared, so any box here would mean that the
    // item had started to ask.
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstPrincipal::soloJefe_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("ventana");
    QTest::newRow("AutoUsu") << "mnuAutoUsu" << "frmAutoUsu";
    QTest::newRow("AutoPas") << "mnuAutoPas" << "frmAutoPas";
}

// The chief's own items tell anyone else where to run them, whatever permission rows
// say, before any permission is asked.
void TstPrincipal::soloJefe()
{
    QFETCH(QString, item);
    QFETCH(QString, ventana);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    Estado().EjerDeTrabajo = "24";
    QStringList abiertas;
    PonAbridorVentana(ventana, [&] { abiertas << ventana; });
    // The opener refers to local variables, and a failing QCOMPARE returns at once. The guard
    // removes the opener on every way out.
    const auto quita = qScopeGuard([&] { PonAbridorVentana(ventana, {}); });
    AAA_PrincipalAdo w;
    const QString aviso = "Ejecutar desde la Empresa «SYSTEM» y solo el usuario «JEFE»";
    // Three near misses: another user in the right company, the chief in another company, and the
    // chief's name in different case. The last one shows that the user is compared
    // case-sensitively.
    const QList<QPair<QString, QString>> sesiones { { "PEPE", "SYSTEM" }, { "JEFE", "PRUEBA" }, { "Jefe", "SYSTEM" } };
    autoriza("PEPE", CodigoPrograma(*BuscaElementoMenu(item)));
    for (const auto& [usuario, empresa] : sesiones) {
        Estado().KeyUsuActivo = usuario;
        Estado().KeyEmpActiva = empresa;
        // Clearing comes before the new answer, so each turn sees exactly its own box.
        e.cajas().limpia();
        e.cajas().ok();
        w.accion(item)->trigger();
        QCOMPARE(e.cajas().textos(), QStringList { aviso });
        QCOMPARE(e.cajas().cajas().first().estilo, int(vbInformation));
        QVERIFY(abiertas.isEmpty());
    }
    // User and company must both match. Only this pair opens the window, and it does so without a
    // notice.
    Estado().KeyUsuActivo = "JEFE";
    Estado().KeyEmpActiva = "SYSTEM";
    e.cajas().limpia();
    w.accion(item)->trigger();
    QCOMPARE(abiertas, QStringList { ventana });
    QVERIFY(e.cajas().cajas().isEmpty());
}

// A user allowed only the connected users' one code uses the three items.
void TstPrincipal::usuariosConectados()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    Estado().EjerDeTrabajo = "24";
    Estado().KeyUsuActivo = "PEPE";
    autoriza("PEPE", "UsuConectados");
    Modales m;
    AAA_PrincipalAdo w;
    w.muestraModal = m.instala();
    w.accion("mnuUsuConectados(0)")->trigger();
    QCOMPARE(m.abiertas, QStringList { "FrmUsuConectados" });
    // The view has to work on the application's own connection, so the two schemas must be equal.
    QCOMPARE(m.esquema, Estado().ConexionVelmor.esquema());
    // A null override cursor means that a wait cursor set while opening has been restored.
    QVERIFY(!QApplication::overrideCursor());
    w.accion("mnuUsuConectados(1)")->trigger();
    QCOMPARE(m.abiertas, QStringList({ "FrmUsuConectados", "FrmUsuConectados" }));
    QVERIFY(e.cajas().cajas().isEmpty());

    e.cajas().ok();
    w.accion("mnuUsuConectados(2)")->trigger();
    // The third item passes the permission check but ends in a notice, so the count stays at two.
    QCOMPARE(m.abiertas.size(), 2);
    QCOMPARE(e.cajas().textos(), QStringList { "La aplicación «KUM» no está preparada para SQL" });
    // 64 is the value of vbInformation.
    QCOMPARE(e.cajas().cajas().first().estilo, 64);
    // The path that stops with a notice must restore the cursor as well.
    QVERIFY(!QApplication::overrideCursor());
}

void TstPrincipal::ventanaYaAbierta()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    Estado().EjerDeTrabajo = "24";
    AAA_PrincipalAdo w;
    int veces = 0;
    // Inside the panel, its own item is chosen again from the maintenance pop-up.
    w.muestraModal = [&](QDialog&) {
        // Runs while the outer EjecutaMenu is still active. If the inner call opened the window
        // again, it would come back here and recurse without end; it must return quietly and leave
        // the count at 1.
        ++veces;
        w.EjecutaMenu("mnuReserAplica");
    };
    w.EjecutaMenu("mnuReserAplica");
    QCOMPARE(veces, 1);
    QVERIFY(e.cajas().cajas().isEmpty());
    // Once the first call has returned, the item must be free again, so this one opens and the
    // count becomes 2.
    w.EjecutaMenu("mnuReserAplica");
    QCOMPARE(veces, 2);
}

void TstPrincipal::salir()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    Estado().EjerDeTrabajo = "24";
    AAA_PrincipalAdo w;
    // The window must really be shown, since visibility is how the test tells staying from
    // leaving.
    w.show();
    // Answering no must leave everything usable: window visible and connection valid.
    e.cajas().no();
    w.accion("mnuSalir")->trigger();
    QVERIFY(w.isVisible());
    QVERIFY(Estado().ConexionVelmor.valida());
    QCOMPARE(e.cajas().cajas().last().titulo, QString("SE DISPONE A FINALIZAR LA APLICACION"));
    // Answering yes hides the window and closes the connection; both are checked because either
    // could happen without the other.
    e.cajas().si();
    w.accion("mnuSalir")->trigger();
    QVERIFY(!w.isVisible());
    QVERIFY(!Estado().ConexionVelmor.valida());
}

void TstPrincipal::aspecto_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("valor");
    QTest::newRow("nada guardado") << ""
                                   << "";
    // Bold is stored as an upper-case S. N and the lower-case s both turn it off, while an empty
    // value counts as nothing stored and keeps the default bold.
    QTest::newRow("negrita N") << "sspEntrada.Font.Bold"
                               << "N";
    QTest::newRow("negrita s") << "sspEntrada.Font.Bold"
                               << "s";
    QTest::newRow("negrita vacía") << "sspEntrada.Font.Bold"
                                   << "";
    // Colours are stored as one number with red in the lowest byte, so 255 is pure red.
    QTest::newRow("fondo rojo") << "sspEntrada.BackColor"
                                << "255";
    // Text that is not a number keeps the default background and brings up one box.
    QTest::newRow("fondo que no es número") << "sspEntrada.BackColor"
                                            << "rojo";
    QTest::newRow("letra de los datos") << "lblTxEmp.Font.Name"
                                        << "Courier New";
    // Sizes are stored with a decimal comma, so this must be read as 10.5 points.
    QTest::newRow("tamaño de los datos") << "lblTxEmp.Font.Size"
                                         << "10,5";
}

void TstPrincipal::aspecto()
{
    QFETCH(QString, clave);
    QFETCH(QString, valor);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    // The setting has to be written before the header is filled, because that is when it is read.
    // The row with no key leaves the defaults in force.
    if (!clave.isEmpty())
        SaveSetting("velmor", "UlSesion", clave, valor);
    e.cajas().aceptaAvisos();
    AAA_PrincipalAdo w;
    refresca(w);
    // The window is not shown in this test, so isVisible() would be false; isVisibleTo() asks
    // whether the panel would appear along with it.
    QVERIFY(w.sspEntrada->isVisibleTo(&w));
    QCOMPARE(w.sspEntrada->caption(), QString("velmor, Versión 2009.03.0090"));
    QCOMPARE(w.lblTxEmp->text(), QString("SYSTEM: CUENTA DEL SISTEMA"));
    QCOMPARE(w.lblTxEmp->toolTip(), QString("Indica el Nombre de la Empresa con la que se esta trabajando"));

    const QFont panel = w.sspEntrada->font();
    // True for rows about other keys and for the empty value; false for N and s.
    QCOMPARE(panel.bold(), clave != "sspEntrada.Font.Bold" || valor.isEmpty());
    QCOMPARE(panel.family(), QString("Arial"));
    QCOMPARE(panel.pointSizeF(), 12.0);
    QCOMPARE(w.sspEntrada->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(w.sspEntrada->palette().color(QPalette::Window),
        valor == "255" ? QColor(255, 0, 0) : QColor(255, 192, 128));
    QCOMPARE(e.cajas().cajas().size(), valor == "rojo" ? 1 : 0);

    const QFont datos = w.lblTxEmp->font();
    QCOMPARE(datos.family(), valor == "Courier New" ? valor : QString("Arial"));
    // 8.4 points is the default. It is not a whole number, which matters when a font dialog rounds
    // it.
    QCOMPARE(datos.pointSizeF(), valor == "10,5" ? 10.5 : 8.4);
    QVERIFY(datos.bold());
    // The settings under lblTxEmp govern all five data labels, so the other four must follow its
    // font exactly.
    for (QLabel* l : { w.lblTxUsu, w.lblTxNdEjer, w.lblTelefono, w.lblTxHora }) {
        QCOMPARE(l->font(), datos);
        QCOMPARE(l->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    }
    // The labels' places, first line then second.
    QCOMPARE(w.lblTxEmp->y(), w.lblTxNdEjer->y());
    QCOMPARE(w.lblTxUsu->x(), w.lblTxEmp->x());
    QVERIFY(w.lblTxHora->y() > w.lblTxEmp->y());
}

// The company's name turned Null between two refreshes: the error box, and the header
// keeps the name it showed.
void TstPrincipal::nombreNuloDejaElAnterior()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    Estado().EjerDeTrabajo = "24";
    Estado().KeyEmpActiva = "PRUEBA";
    AAA_PrincipalAdo w;
    refresca(w);
    QCOMPARE(w.lblTxEmp->text(), QString("PRUEBA: EMPRESA DE PRUEBAS"));
    const Base& b = Estado().ConexionVelmor;
    // Reaches the name through the company's tax number: Nw_Empresas gives EM_Nif, and the
    // matching DatNif row loses its text.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("DatNif") + " SET DN_TxNif = NULL WHERE CdDir = '000' AND DN_Nif = (SELECT EM_Nif FROM "
            + b.tabla("Nw_Empresas") + " WHERE EM_KeyEmp = 'PRUEBA')"));
    e.cajas().ok();
    refresca(w);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
    // The global state and the label must both keep the old name, or a later refresh could show
    // something different.
    QCOMPARE(Estado().TxEmpActiva, QString("EMPRESA DE PRUEBAS"));
    QCOMPARE(w.lblTxEmp->text(), QString("PRUEBA: EMPRESA DE PRUEBAS"));
}

void TstPrincipal::arrastre()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    AAA_PrincipalAdo w;
    // A fixed size makes the proportions below repeatable.
    w.resize(1000, 700);
    refresca(w);
    static_cast<VistaPrincipal&>(w).PintaFondoPrincipal();
    // No place stored: centred, its bottom at 60 % of the window's outer height; the
    // program's picture from 65 % of it, a fifth of it high and a third of the width wide.
    const QWidget* fondo = w.centralWidget();
    const QRect marco = w.frameGeometry();
    // Makes sure the outer and inner heights really differ. Otherwise the percentages below would
    // hold whichever of the two the code used.
    QVERIFY(marco.height() - fondo->height() > 10);
    // The tolerances of one or two pixels allow for rounding between twips and pixels.
    QVERIFY(qAbs(w.sspEntrada->x() - (marco.width() - w.sspEntrada->width()) / 2) <= 1);
    QVERIFY(qAbs(w.sspEntrada->y() + w.sspEntrada->height() - marco.height() * 0.6) <= 2);
    QVERIFY(qAbs(w.Image1->y() - marco.height() * 0.65) <= 1);
    QVERIFY(qAbs(w.Image1->height() - marco.height() * 0.2) <= 1);
    QVERIFY(qAbs(w.Image1->width() - marco.width() * 0.33) <= 1);
    QCOMPARE(w.Image1->x(), TwipsAPixeles(fondo, 300));

    const QPoint antes = w.sspEntrada->pos();
    QTest::mousePress(w.sspEntrada, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(w.sspEntrada, Qt::LeftButton, {}, QPoint(110, 60));
    // Press at (10, 10) and release at (110, 60), both relative to the panel, so it must move by
    // the difference: 100 across and 50 down.
    QCOMPARE(w.sspEntrada->pos(), antes + QPoint(100, 50));
    const int top = GetSetting("velmor", "UlSesion", "sspEntrada.Top").toInt();
    const int left = GetSetting("velmor", "UlSesion", "sspEntrada.Left").toInt();
    // The place is stored in twips. The third argument selects the vertical resolution, which may
    // differ from the horizontal one.
    QVERIFY(qAbs(TwipsAPixeles(fondo, top, true) - w.sspEntrada->y()) <= 1);
    QVERIFY(qAbs(TwipsAPixeles(fondo, left) - w.sspEntrada->x()) <= 1);

    // The next start leaves the stored place alone and the header puts the panel there.
    AAA_PrincipalAdo otra;
    otra.resize(1000, 700);
    // The background is painted before the header here, the reverse of the first window. Painting
    // must not put the default place over the stored one.
    static_cast<VistaPrincipal&>(otra).PintaFondoPrincipal();
    refresca(otra);
    // One pixel of rounding on each axis gives at most 2.
    QVERIFY((otra.sspEntrada->pos() - w.sspEntrada->pos()).manhattanLength() <= 2);

    // The right button shows the colour menu.
    w.show();
    QTest::mousePress(w.sspEntrada, Qt::RightButton, {}, QPoint(5, 5));
    QTRY_VERIFY(w.xxxColores->isVisible());
    // An open pop-up grabs the mouse and keyboard, so it is closed before the test ends.
    w.xxxColores->hide();
}

// The colour menu from the right button, with the program's own colour and font dialogs.
void TstPrincipal::coloresConSusDialogos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    SustituyeFuentes(); // as the program does at start
    e.cajas().aceptaAvisos();
    AAA_PrincipalAdo w;
    refresca(w);
    QVERIFY(MuestraActiva(w));
    // Title font and background are noted before any choice, to prove later that the data items
    // leave the title alone.
    const QFont titulo = w.sspEntrada->font();
    const QColor fondo = w.sspEntrada->palette().color(QPalette::Window);
    const QList<QLabel*> datos { w.lblTxEmp, w.lblTxUsu, w.lblTxNdEjer, w.lblTelefono, w.lblTxHora };

    // Both dialogs accepted as they open: the labels keep their font and its name.
    {
        Dialogos d;
        d.acepta().acepta();
        eligeColores(w, 3);
        QTRY_VERIFY(d.pasos.isEmpty());
        // If Arial is not installed the dialog shows the family that replaces it, so the expected
        // name is the resolved one from QFontInfo.
        QCOMPARE(d.fuentesIniciales.first().family(), QFontInfo(w.lblTxEmp->font()).family());
        QVERIFY(d.fuentesIniciales.first().bold());
        // The dialog works in whole points and shows 8 for 8.4. Accepting it untouched must not
        // store the rounded size or the replaced family, as the checks below confirm.
        QCOMPARE(d.fuentesIniciales.first().pointSize(), 8);
    }
    QCOMPARE(GetSetting("velmor", "UlSesion", "lblTxEmp.Font.Name"), QString("Arial"));
    QCOMPARE(GetSetting("velmor", "UlSesion", "lblTxEmp.Font.Size"), QString("8,4"));
    QCOMPARE(GetSetting("velmor", "UlSesion", "lblTxEmp.Font.Bold"), QString("S"));
    for (QLabel* l : datos) {
        QCOMPARE(l->font().family(), QString("Arial"));
        QCOMPARE(l->font().pointSizeF(), 8.4);
    }

    // Data font and colour: the colour dialog starts from the labels' colour; the choice
    // shows at once on the five labels.
    QFont mono("Liberation Mono");
    mono.setPointSize(11);
    mono.setItalic(true);
    {
        Dialogos d;
        d.fuente(mono).color(QColor(0, 128, 0));
        eligeColores(w, 3);
        QTRY_VERIFY(d.pasos.isEmpty());
        // Exactly one colour dialog, and it opened with the labels' white.
        QCOMPARE(d.coloresIniciales, QList<QColor> { QColor(255, 255, 255) });
    }
    QCOMPARE(GetSetting("velmor", "UlSesion", "lblTxEmp.Font.Name"), QString("Liberation Mono"));
    QCOMPARE(GetSetting("velmor", "UlSesion", "lblTxEmp.Font.Size"), QString("11"));
    QCOMPARE(GetSetting("velmor", "UlSesion", "lblTxEmp.Font.Italic"), QString("S"));
    // The new font is not bold, so the stored value must change to N and not keep the earlier S.
    QCOMPARE(GetSetting("velmor", "UlSesion", "lblTxEmp.Font.Bold"), QString("N"));
    // Green fills the second byte, so 128 is stored as 128 * 256 = 32768.
    QCOMPARE(GetSetting("velmor", "UlSesion", "lblTxEmp.ForeColor"), QString::number(128 * 256));
    for (QLabel* l : datos) {
        QCOMPARE(l->font().family(), QString("Liberation Mono"));
        QVERIFY(l->font().italic() && !l->font().bold());
        QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    }
    QCOMPARE(w.sspEntrada->font(), titulo);

    // Background: the dialog starts from the panel's colour; Escape then changes nothing.
    {
        Dialogos d;
        // The two steps serve two separate visits to the menu: the first picks a colour, the
        // second backs out.
        d.color(QColor(10, 20, 30)).escape();
        eligeColores(w, 1);
        // Waits until just the Escape step is left, which means that the first dialog has been
        // answered.
        QTRY_VERIFY(d.pasos.size() == 1);
        QCOMPARE(w.sspEntrada->palette().color(QPalette::Window), QColor(10, 20, 30));
        // 10 + 5120 + 1966080 = 1971210, with red, green and blue from the lowest byte up.
        QCOMPARE(GetSetting("velmor", "UlSesion", "sspEntrada.BackColor"), QString::number(10 + 20 * 256 + 30 * 65536));
        eligeColores(w, 1);
        QTRY_VERIFY(d.pasos.isEmpty());
        // The second dialog must open with the colour just chosen, not with the original one.
        QCOMPARE(d.coloresIniciales, QList<QColor>({ fondo, QColor(10, 20, 30) }));
    }
    QCOMPARE(w.sspEntrada->palette().color(QPalette::Window), QColor(10, 20, 30));
    QCOMPARE(GetSetting("velmor", "UlSesion", "sspEntrada.BackColor"), QString::number(10 + 20 * 256 + 30 * 65536));

    // Title font, Escape on the font dialog: no colour is asked, the title stays, the
    // data labels too.
    {
        Dialogos d;
        d.escape();
        eligeColores(w, 2);
        QTRY_VERIFY(d.pasos.isEmpty());
        QCOMPARE(d.fuentesIniciales.size(), 1);
        // Leaving the font dialog has to end the whole action, so no colour dialog may follow.
        QVERIFY(d.coloresIniciales.isEmpty());
    }
    QCOMPARE(w.sspEntrada->font(), titulo);
    QCOMPARE(w.sspEntrada->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(GetSetting("velmor", "UlSesion", "sspEntrada.Font.Bold"), QString("S"));
    QCOMPARE(w.lblTxEmp->font().family(), QString("Liberation Mono"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstPrincipal::logo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    Estado().DiscoDalVex = "D";
    AAA_PrincipalAdo w;
    w.resize(1000, 700);
    auto& vista = static_cast<VistaPrincipal&>(w);
    vista.PintaFondoPrincipal();
    vista.PonLogoEmpresa();
    // Without a logo file the picture stays hidden, and no place is stored for a logo that does
    // not exist.
    QVERIFY(!w.Image2->isVisibleTo(&w));
    QVERIFY(GetSetting("KUM", "SituacionAnagrama", "SYSTEM").isEmpty());

    // A logo of the company: shown, and its default place stored.
    QDir().mkpath(e.ruta("discoD/Velmor.Win/LogosEmp"));
    // The file has no extension, so Qt cannot work out the format from its name and it must be
    // given.
    QVERIFY(imagen().save(e.ruta("discoD/Velmor.Win/LogosEmp/SYSTEM"), "PNG"));
    vista.PonLogoEmpresa();
    QVERIFY(w.Image2->isVisibleTo(&w));
    const QString sitio = GetSetting("KUM", "SituacionAnagrama", "SYSTEM");
    // Four numbers of five digits run together: top, left, width and height in twips.
    QVERIFY(QRegularExpression("^\\d{20}$").match(sitio).hasMatch());
    QCOMPARE(w.Image2->height(), w.Image1->height());
    // Its default left: the screen's width less its own and 500 twips.
    const int pantalla = RedondeoPar(w.screen()->geometry().width() * 1440.0 / TwipsAPixeles(&w, 1440));
    // Screen and central area must differ in width, or the next check could not tell which of them
    // was used.
    QVERIFY(pantalla != RedondeoPar(w.centralWidget()->width() * 1440.0 / TwipsAPixeles(&w, 1440)));
    // Digits 5 to 9 are the left and 10 to 14 the width. On a screen of 28800 twips, a logo 2000
    // wide goes to 28800 - 2000 - 500 = 26300.
    QCOMPARE(sitio.mid(5, 5).toInt(), pantalla - sitio.mid(10, 5).toInt() - 500);

    // A changed place moves it at the next chain.
    SaveSetting("KUM", "SituacionAnagrama", "SYSTEM", "00150003000150000900");
    vista.PonLogoEmpresa();
    const QWidget* f = w.centralWidget();
    QCOMPARE(w.Image2->geometry(), RectTwips(f, 300, 150, 1500, 900));
}

void TstPrincipal::reloj()
{
    EntornoPrueba e;
    // The month's name comes from the default locale, so the regional settings go in before the
    // clock writes its text.
    QVERIFY(PonConfiguracionRegional());
    AAA_PrincipalAdo w;
    QVERIFY(w.Timer1->isActive());
    QCOMPARE(w.Timer1->interval(), 1000);
    // Called directly, so the test need not wait a second for the first tick.
    w.Timer1_Timer();
    // Two-digit day, month name in small letters, four-digit year, three spaces and the time. The
    // letters a to z are enough for the Spanish month names.
    QVERIFY(QRegularExpression("^\\d\\d [a-z]+ \\d{4}   \\d\\d:\\d\\d:\\d\\d$")
                .match(w.lblTxHora->text())
                .hasMatch());
    QVERIFY(w.lblTxHora->text().contains(QLocale().monthName(QDate::currentDate().month())));
}

// Creates the QApplication that the widgets need and runs the slots. The class is declared in a
// .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TstPrincipal)
#include "tst_principal.moc"
