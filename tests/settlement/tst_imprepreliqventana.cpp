/*
 * Drives the pre-settlement print window through its real widgets and checks texts, focus, warning
 * boxes, preview calls and printed output. A test builds an environment and a session, lets
 * prepara fill the base, usually adds lines with linea, and then moves the window from its entry
 * state "P" to its model choice "M". Printing goes through replaceable hooks for the PDF name, the
 * preview and the launch; these are process-wide, so a test keeps the previous hook and puts it
 * back. Answers to message boxes are arranged before the action that raises them, because the
 * action does not return until its box is closed.
 */
#include "BorraFronteraTrasCargar.h"
#include "CajaQueActiva.h"
#include "PruebaImprePreLiq.h"
#include "layouts/DestinoImpresion.h"
#include "settlement/VentanasLiquidacion.h"
#include "settlement/frmImprePreLiq.h"
#include "settlement/frmVisuImprePreLiq.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// The window on property 012's ordinary pre-settlement, typed from its fields, in the
// model choice for the kind of listing `tipo`.
void hastaElModelo(frmImprePreLiq& w, int tipo)
{
    // A failed check in here returns only from this helper, not from the test that called it.
    // Callers that go on working with the window therefore ask QTest::currentTestFailed()
    // afterwards.
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.opcTipoListado[tipo]->click();
    w.txtCdFin->setFocus();
    QTest::keyClicks(w.txtCdFin, "012");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QTest::keyClicks(w.txtTipLiq, "o");
    QTest::keyClick(w.txtTipLiq, Qt::Key_Return);
    // Only digits are typed; the field supplies the slashes, so 31032024 becomes 31/03/2024.
    QTest::keyClicks(w.txtFeDoc, "31032024");
    QCOMPARE(w.txtFeDoc->text(), QString("31/03/2024"));
    w.cmdCasiLista->click();
    QCOMPARE(w.ModoPantalla(), QString("M"));
}

} // namespace

// The print window of pre-settlements: from the menu, from a saved pre-settlement,
// a run stopped, and a run shown in its preview.
class TstImprePreLiqVentana : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a _data slot before the test of the same name and runs the test once per row.
    // The tests fed by FilasMotor take their row through VELMOR_MOTOR, which provides the motor
    // handed to the session.
    void ventanaParadaYLista_data() { FilasMotor(); }
    void ventanaParadaYLista();
    void desdePreliq_data() { FilasMotor(); }
    void desdePreliq();
    void desdeMenu_data() { FilasMotor(); }
    void desdeMenu();
    void teclas_data() { FilasMotor(); }
    void teclas();
    void fronteraDesaparecida_data();
    void fronteraDesaparecida();
    void barraDeProgreso_data();
    void barraDeProgreso();
    void sinMovimientosPreparados_data() { FilasMotor(); }
    void sinMovimientosPreparados();
    void listaDeModelosDesplegada();
};

// The window: a stop confirmed during the run prints nothing, then a full run shows
// its preview, printed into a PDF.
void TstImprePreLiqVentana::ventanaParadaYLista()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(linea(1, "01", "AGUA", 1, "10.00"));
    QVERIFY(linea(2, "HO", "HONORARIOS", 0, "121.00"));
    // The directory is deleted with this object, so it is declared at test level: the PDF is still
    // read after the window is gone.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("ventana.pdf");
    // Without a printer the print proposes a name of its own: listing, model and key.
    const bool sinImpresora = !HayImpresoraInstalada();
    QString propuesto;
    // The hook records the proposed name but answers with the test's own path, so no file dialog
    // is needed and the proposal can still be checked at the end.
    const PideFicheroPdf antesPdf = PonPideFicheroPdf([&](const QString& p, QWidget*) {
        propuesto = p;
        return pdf;
    });
    // With a printer installed no name is asked for, so the output is redirected beforehand. Both
    // cases end in the same file.
    if (!sinImpresora)
        ImpresoraPrograma().setOutputFileName(pdf);
    int vistas = 0;
    QString abierta;
    // The replacement opener runs inside ListaModelo. It builds the preview without showing it,
    // hands over the listing and the model, and prints at once. A failed check in the lambda
    // leaves only the lambda, but still marks the test as failed.
    const AbridorVistaImprePreLiq antes = PonAbridorVistaImprePreLiq(
        [&](const DocumentoTwips& doc, const QString& l, const QString& m) {
            ++vistas;
            abierta = l + "/" + m;
            frmVisuImprePreLiq w(doc);
            w.QueListado = l;
            w.QueModelo = m;
            QVERIFY(w.activa());
            QVERIFY(w.imprime());
        });
    {
        // The inner block destroys the window before the hooks are put back.
        frmImprePreLiq w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.ModoPantalla(), QString("P"));
        QCOMPARE(w.lblNdCols->text(), QString("X"));
        // The letter is dropped, so 0a12 leaves 012. That code is found, and the column label goes
        // from X to 2.
        QTest::keyClicks(w.txtCdFin, "0a12");
        QCOMPARE(w.txtCdFin->text(), QString("012"));
        QCOMPARE(w.lblNdCols->text(), QString("2"));
        QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD DOCE"));
        QTest::keyClicks(w.txtTipLiq, "o");
        QCOMPARE(w.txtTipLiq->text(), QString("O"));
        QCOMPARE(w.lblTipLiq->text(), QString("Liquidación Ordinaria"));
        w.txtFeDoc->setText("31/03/2024");
        e.cajas().aceptaAvisos();
        // With no kind of listing chosen, CasiLista refuses and says so; the choice of the first
        // option right after is the only change needed for it to succeed.
        QVERIFY(!w.CasiLista());
        QCOMPARE(e.cajas().textos().last(), QString("Indicar Tipo Listado a Imprimir (Columnas o Relación)"));
        w.opcTipoListado[0]->setChecked(true);
        QVERIFY(w.CasiLista());
        QCOMPARE(w.ModoPantalla(), QString("M"));
        QCOMPARE(w.ListadoElegido(), QString("PreLiq4C"));
        QCOMPARE(w.cmbModelo->currentText(), QString("00"));
        QCOMPARE(w.cmdListarModelo->text(), QString("Listar Modelo 00"));
        // 00 is already the default model, so pressing the button only brings up the notice.
        w.cmdPredetermina->click();
        QCOMPARE(e.cajas().textos().last(), QString("¡¡ Ese Modelo ya es el Modelo Predeterminado !!"));

        // Stop pressed at the first yield and confirmed: nothing reaches the printer.
        e.cajas().si();
        // The zero timer fires when the run first lets events through. A direct click here would
        // come before the run had started and would stop nothing.
        QTimer::singleShot(0, w.cmdStop, &QPushButton::click);
        QVERIFY(!w.ListaModelo());
        QCOMPARE(e.cajas().textos().last(), QString("¿Seguro que desea interrumpir la Generación del Listado?"));
        QCOMPARE(vistas, 0);
        // The file is absent only because nothing has been printed yet; this check has to come
        // before the full run that creates it.
        QVERIFY(!QFileInfo::exists(pdf));
        QCOMPARE(w.ModoPantalla(), QString("P"));

        // Again, to the end.
        QVERIFY(w.CasiLista());
        // The stop put the window back in "P" but kept its fields, so CasiLista is enough to reach
        // the models again without retyping.
        QVERIFY(w.ListaModelo());
        QCOMPARE(vistas, 1);
        QCOMPARE(abierta, QString("PreLiq4C/00"));
        QCOMPARE(w.ModoPantalla(), QString("P"));
        QCOMPARE(w.txtCdFin->text(), QString("012"));

        // The property deleted by another workstation before the print: nothing printed.
        QVERIFY(w.CasiLista());
        // The row goes after CasiLista has accepted the property, so it is the run itself that has
        // to notice the loss.
        const Base k = Kum();
        QVERIFY(Ejecuta(k, "DELETE FROM " + k.tabla("Finca") + " WHERE CdFin = '012'", {}));
        QVERIFY(!w.ListaModelo());
        // Still 1, from the complete run before; the failed one opened no preview.
        QCOMPARE(vistas, 1);
        const Caja falta = e.cajas().cajas().last();
        QCOMPARE(falta.titulo, QString("Desaparecida Finca 012"));
        QCOMPARE(falta.estilo, int(vbExclamation));
        QCOMPARE(falta.texto, SaltosDeLinea(5) + "Desaparecida Finca 012" + SaltosDeLinea(4));
        QCOMPARE(w.ModoPantalla(), QString("P"));
        w.cmdSalir->click();
    }
    // Both hooks refer to local variables of this test, so they must not stay installed after it
    // returns.
    PonAbridorVistaImprePreLiq(antes);
    PonPideFicheroPdf(antesPdf);
    // The name is listing, model and key joined by underscores. The key is property 012, type O
    // and the date turned round: 31/03/2024 gives 20240331, hence 012O20240331.
    if (sinImpresora)
        QCOMPARE(QFileInfo(propuesto).fileName(), QString("PreLiq4C_00_012O20240331.pdf"));
    const QStringList texto = TextoPaginasPdf(pdf);
    // The text is read back from the PDF itself, which proves the print got as far as the file.
    // The words after HONORARIOS are not part of the description given to linea.
    QCOMPARE(texto.size(), 1);
    QVERIFY2(texto.at(0).contains("AGUA") && texto.at(0).contains("HONORARIOS, Iva Incluido."), qPrintable(texto.at(0)));
}

// A pre-settlement just saved opens the window on its key, focus on Continue.
void TstImprePreLiqVentana::desdePreliq()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QStringList vistos;
    QTimer reloj;
    reloj.setInterval(10);
    // The launch returns only once the window is closed, so a timer has to look at the window and
    // close it from inside the launch.
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* v = qobject_cast<frmImprePreLiq*>(w);
            if (!v || !v->isVisible())
                continue;
            // The focus lands once the first activation is over.
            const int vueltas = v->property("vueltas").toInt() + 1;
            // The count is kept as a property of the window, so another window would start from
            // zero. At 10 ms a tick, 200 ticks give the focus about two seconds; after that the
            // window is recorded as "sin foco" and closed, so the test cannot hang.
            v->setProperty("vueltas", vueltas);
            if (v->focusWidget() != v->cmdCasiLista && vueltas < 200)
                continue;
            vistos << (v->LlamadoDePreliq ? "llamado" : "suelto") << v->txtCdFin->text() << v->txtTipLiq->text()
                   << v->txtFeDoc->text() << v->lblNdCols->text() << v->lblTxFin->text()
                   << (v->focusWidget() == v->cmdCasiLista ? "foco" : "sin foco");
            v->close();
        }
    });
    reloj.start();
    // Nothing opens until the program installs the hand-over.
    const LanzadorImprePreLiq antes = PonLanzadorImprePreLiq({});
    // With an empty launcher installed the call simply does nothing, and the list stays empty.
    LanzaImprePreLiq("012", "O", "31/03/2024");
    QCOMPARE(vistos, QStringList());
    PonLanzadorImprePreLiq(AbreImprePreLiqDePreliq);
    LanzaImprePreLiq("012", "O", "31/03/2024");
    QCOMPARE(vistos,
        (QStringList { "llamado", "012", "O", "31/03/2024", "2", "COMUNIDAD DOCE", "foco" }));
    // A user without the permission: nothing opens.
    Estado().KeyUsuActivo = "PEPE";
    e.cajas().aceptaAvisos();
    LanzaImprePreLiq("012", "O", "31/03/2024");
    reloj.stop();
    PonLanzadorImprePreLiq(antes);
    // The seven entries are those of the one window opened earlier; a further opening would have
    // added seven more.
    QCOMPARE(vistos.size(), 7);
    QCOMPARE(e.cajas().textos().last(), QString("Ese programa NO puede ser utilizado sin autorización"));
}

// The menu item asks for the permission; granted, the window opens with its fields empty.
void TstImprePreLiqVentana::desdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    InstalaVentanasLiquidacion();
    AAA_PrincipalAdo principal;
    QAction* a = principal.accion("mnuImprePreliq");
    QVERIFY(a && a->isEnabled());
    QCOMPARE(a->text(), QString("I&mprePreLiq (Impresión de la Preliquidación)"));
    QStringList vistas;
    QTimer reloj;
    // The trigger, like the launch, comes back after the window is closed, so the timer notes what
    // it shows and closes it.
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<frmImprePreLiq*>(v); w && w->isVisible()) {
                vistas << w->windowTitle() << w->txtCdFin->text() << w->txtFeDoc->text() << w->lblNdCols->text();
                w->close();
            }
    });
    reloj.start(10);
    Estado().KeyUsuActivo = "PEPE";
    e.cajas().aceptaAvisos();
    a->trigger();
    QCOMPARE(e.cajas().textos(), QStringList { "Ese programa NO puede ser utilizado sin autorización" });
    QVERIFY(vistas.isEmpty());
    const Base& v = Estado().ConexionVelmor;
    // The row grants ImprePreLiq to PEPE for the active application and company. The same action
    // is triggered again on the same main window, so the permission is evidently looked up at the
    // moment of the trigger.
    QVERIFY(Ejecuta(v,
        "INSERT INTO " + v.tabla("Autoriza")
            + " (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw) VALUES (?, ?, 'PEPE', 'ImprePreLiq', '')",
        { Estado().CodigoAplicacion(), Estado().KeyEmpActiva }));
    a->trigger();
    reloj.stop();
    // Coming from the menu there is no key to fill in: the date shows its bare mask and the column
    // label its X.
    QCOMPARE(vistas, (QStringList { "Impresión de Preliquidaciones", "", "__/__/____", "X" }));
}

// The entry fields as typed: digits in the code, O/E/D upper-cased in the type, Enter
// on to Casi Lista, Escape restoring the code and type, the unchanged date to Exit.
void TstImprePreLiqVentana::teclas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmImprePreLiq w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The focus may arrive a little after the activation, so this check waits for it.
    QTRY_VERIFY(w.txtCdFin->hasFocus());
    QVERIFY(w.cmdBusca->isEnabled());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca"));
    QTest::keyClicks(w.txtCdFin, "0a12");
    QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD DOCE"));
    // Escape puts back what the field held on entry, here nothing, and the labels go back with it.
    // The focus stays in the field.
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QCOMPARE(w.txtCdFin->text(), QString());
    QCOMPARE(w.lblNdCols->text(), QString("X"));
    QCOMPARE(w.lblTxFin->text(), QString("Indicar Código de la Finca"));
    QVERIFY(w.txtCdFin->hasFocus());
    QTest::keyClicks(w.txtCdFin, "012");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QVERIFY(w.txtTipLiq->hasFocus());
    // The search button goes with the property code: enabled while the focus is there, disabled
    // once Return moves on to the type.
    QVERIFY(!w.cmdBusca->isEnabled());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Tipo de Liquidación"));
    // The x is refused and the e is stored as E, so the description that appears is that of the
    // extraordinary settlement.
    QTest::keyClicks(w.txtTipLiq, "xe");
    QCOMPARE(w.txtTipLiq->text(), QString("E"));
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidación Extraordinaria"));
    QTest::keyClick(w.txtTipLiq, Qt::Key_Escape);
    QCOMPARE(w.txtTipLiq->text(), QString());
    QCOMPARE(w.lblTipLiq->text(), QString("Indicar Tipo de Liquidación"));
    QTest::keyClicks(w.txtTipLiq, "d");
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidación de Deposito"));
    QTest::keyClick(w.txtTipLiq, Qt::Key_Return);
    QVERIFY(w.txtFeDoc->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Fecha en la que se realizó la Factura de Honorarios"));
    QTest::keyClick(w.txtFeDoc, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    w.txtFeDoc->setFocus(Qt::TabFocusReason);
    // Return moves on even with the date still blank. No box appears and the mode stays "P",
    // because moving the focus does not validate the entry.
    QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
    QVERIFY(w.cmdCasiLista->hasFocus());
    QCOMPARE(w.ModoPantalla(), QString("P"));
    QVERIFY(e.cajas().textos().isEmpty());
    w.cmdSalir->click();
}

// The model's frontier row gone once the model is loaded: the warning, nothing
// printed, back to the entry state with the hint of the property code, for the
// column form and for the relation.
void TstImprePreLiqVentana::fronteraDesaparecida_data()
{
    // tipo is the index of the option button and listado the name of the listing it leads to; the
    // two must agree, as the warning text is built from the name.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("listado");
    QTest::newRow("columnas") << 0 << "PreLiq4C";
    QTest::newRow("relacion") << 1 << "RelGtos";
}

// Shows that the run copes with a model that changes underneath it. It runs on SQLite alone, since
// its rows vary the kind of listing and not the engine.
void TstImprePreLiqVentana::fronteraDesaparecida()
{
    QFETCH(int, tipo);
    QFETCH(QString, listado);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(linea(1, "01", "AGUA", 1, "10.00"));
    QVERIFY(linea(2, "HO", "HONORARIOS", 0, "121.00"));
    int vistas = 0;
    const AbridorVistaImprePreLiq antes
        = PonAbridorVistaImprePreLiq([&](const DocumentoTwips&, const QString&, const QString&) { ++vistas; });
    frmImprePreLiq w;
    hastaElModelo(w, tipo);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(w.cmbModelo->currentText(), QString("00"));
    {
        // The deleting object lives only in this block, around the print. Its flag is checked at
        // the end of the block, to be sure the row really went during the run.
        BorraFronteraTrasCargar otroPuesto(listado);
        // Boxes from the steps before are cleared so that the count of one below refers to the
        // print alone.
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        // The box takes the activation, as the real one does: until the window has it
        // back, the hint line is the run's.
        CajaQueActiva conActivacion(e.cajas());
        w.cmdListarModelo->click();
        QCOMPARE(w.lblNormas->text(), QString("Confecciona Listado de la Preliquidación"));
        QVERIFY(otroPuesto.borrada);
    }
    PonAbridorVistaImprePreLiq(antes);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja aviso = e.cajas().cajas().first();
    // For the column form this gives "Listado=PreLiq4C Modelo=00: Desaparecido Rgtro Cola 0", used
    // both as the title and, between line breaks, as the text.
    const QString t = "Listado=" + listado + " Modelo=00: Desaparecido Rgtro Cola 0";
    QCOMPARE(aviso.titulo, t);
    QCOMPARE(aviso.texto, SaltosDeLinea(5) + t + SaltosDeLinea(4));
    QCOMPARE(aviso.estilo, int(vbExclamation));
    QCOMPARE(vistas, 0);
    QCOMPARE(w.ModoPantalla(), QString("P"));
    // The hint of the property code comes back only when the window is active again, so it is
    // activated here before the check.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca"));
    // A wait cursor left over from the run would show up here; the abandoned run must remove its
    // own.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    w.cmdSalir->click();
}

// The same four lines are run through both kinds of listing, which must move the bar alike.
void TstImprePreLiqVentana::barraDeProgreso_data()
{
    QTest::addColumn<int>("tipo");
    QTest::newRow("columnas") << 0;
    QTest::newRow("relacion") << 1;
}

// The bar of the run goes with the print lines walked, whether printed or not.
void TstImprePreLiqVentana::barraDeProgreso()
{
    QFETCH(int, tipo);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(linea(1, "01", "AGUA", 1, "10.00"));
    QVERIFY(linea(2, "HO", "HONORARIOS", 0, "121.00"));
    QVERIFY(linea(3, "GP", "PARTICULAR", 0, "5.00"));
    QVERIFY(linea(4, "02", "LUZ", 2, "8.00"));
    int vistas = 0;
    const AbridorVistaImprePreLiq antes
        = PonAbridorVistaImprePreLiq([&](const DocumentoTwips&, const QString&, const QString&) { ++vistas; });
    frmImprePreLiq w;
    hastaElModelo(w, tipo);
    if (QTest::currentTestFailed())
        return;
    QList<int> barra;
    // Connected only after the model choice is reached, so changes made while getting there are
    // not counted.
    QObject::connect(w.HScroll1, &QProgressBar::valueChanged, &w, [&](int v) { barra << v; });
    w.cmdListarModelo->click();
    PonAbridorVistaImprePreLiq(antes);
    QCOMPARE(vistas, 1);
    // Four lines make steps of 100 / 4 = 25. The signal comes only when the value changes, so the
    // leading 0 shows that the bar stood at some other value before the run.
    QCOMPARE(barra, (QList<int> { 0, 25, 50, 75, 100 }));
    w.cmdSalir->click();
}

// Lines whose movements are all gone: the box, no model choice, no work table left.
void TstImprePreLiqVentana::sinMovimientosPreparados()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // The last argument, false, is what leaves these lines without their movements.
    QVERIFY(linea(1, "01", "AGUA", 1, "10.00", "D", "S", false));
    QVERIFY(linea(2, "HO", "HONORARIOS", 0, "121.00", "D", "S", false));
    // Taken before the window exists, to be compared at the end: a work table left behind would
    // make the two lists differ.
    const QStringList tablas = TablasDeBase(Estado().BaseComodos);
    frmImprePreLiq w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The steps of hastaElModelo are repeated by hand, because that helper requires the window to
    // reach "M" and here it must stay in "P".
    w.opcTipoListado[0]->click();
    w.txtCdFin->setFocus();
    QTest::keyClicks(w.txtCdFin, "012");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QTest::keyClicks(w.txtTipLiq, "o");
    QTest::keyClick(w.txtTipLiq, Qt::Key_Return);
    QTest::keyClicks(w.txtFeDoc, "31032024");
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    w.cmdCasiLista->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja aviso = e.cajas().cajas().first();
    const QString t = "No existen Movimientos Preparados para PreLiquidar";
    QCOMPARE(aviso.titulo, t);
    QCOMPARE(aviso.texto, SaltosDeLinea(4) + t + SaltosDeLinea(6));
    QCOMPARE(aviso.estilo, int(vbInformation));
    // The hint is still that of the search, as the window does not return to a field's hint by
    // itself here.
    QCOMPARE(w.lblNormas->text(), QString("Busca Movimientos Previamente PREPARADOS"));
    QCOMPARE(w.ModoPantalla(), QString("P"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(TablasDeBase(Estado().BaseComodos), tablas);
    w.cmdSalir->click();
}

// Continue leads to the model list, dropped down with the default model chosen; each
// time the list takes the focus again it is read again, a model added meanwhile
// included, and drops down.
void TstImprePreLiqVentana::listaDeModelosDesplegada()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(linea(1, "01", "AGUA", 1, "10.00"));
    frmImprePreLiq w;
    // Arranged so that an unexpected box would not block the test; the last check then proves that
    // there was none.
    e.cajas().aceptaAvisos();
    hastaElModelo(w, 0);
    QTRY_VERIFY(w.cmbModelo->view()->isVisible());
    QCOMPARE(w.cmbModelo->currentText(), QString("00"));
    QCOMPARE(w.cmbModelo->count(), 1);
    // While the list is dropped down the key goes to its view, not to the combo. Choosing closes
    // the list and passes the focus to the print button.
    QTest::keyClick(w.cmbModelo->view(), Qt::Key_Return);
    QTRY_VERIFY(!w.cmbModelo->view()->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.cmdListarModelo));

    // The model is added behind the window's back, with the list closed. Taking the focus again
    // raises the count from 1 to 2, while the choice stays on the default 00 and does not jump to
    // the new 01.
    QVERIFY(GeneraModeloPreliq("PRELIQ4C", "01", 2));
    w.cmbModelo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w.cmbModelo->view()->isVisible());
    QCOMPARE(w.cmbModelo->count(), 2);
    QCOMPARE(w.cmbModelo->currentText(), QString("00"));
    QCOMPARE(e.cajas().textos(), QStringList());
}

// Supplies main with the QApplication that the widgets need. The .moc include follows because the
// class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TstImprePreLiqVentana)
#include "tst_imprepreliqventana.moc"
