#include "TextosRecortados.h"
#include "MuestraActiva.h"
#include "PruebaPreliq.h"
#include "VentanaDelMenu.h"
#include "core/FunComodos.h"
#include "core/FunTablas.h"
#include "layouts/FunListaTbq.h"
#include "layouts/ModelosBase.h"
#include "properties/RevisionLiq.h"
#include "settlement/VentanasLiquidacion.h"
#include "settlement/frmImprePreLiq.h"
#include "settlement/frmPreliq.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/Colocacion.h"
#include "shell/FlexGrid.h"
#include "shell/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include <numeric>

using namespace velmor;
using namespace velmor::prueba;

// The pre-settlement window: opened from the menu, its fields, the grid typed in place
// and its stored layout.
class TstPreliqVentana : public QObject
{
    Q_OBJECT
private slots:
    // The window alone: no print window follows a save (the menu test installs it).
    void init() { PonLanzadorImprePreLiq({}); }
    void ventana_data() { FilasMotor(); }
    void ventana();
    void desdeMenu_data() { FilasMotor(); }
    void desdeMenu();
    void tecleoEnGrupo_data() { FilasMotor(); }
    void tecleoEnGrupo();
    void lineasEspeciales_data() { FilasMotor(); }
    void lineasEspeciales();
    void marcaEnColumnaFija_data() { FilasMotor(); }
    void marcaEnColumnaFija();
    void sinUnion_data() { FilasMotor(); }
    void sinUnion();
    void disposicionYRechazo_data() { FilasMotor(); }
    void disposicionYRechazo();
    void campos_data() { FilasMotor(); }
    void campos();
    void legibleEnEdicion();
    void columnaYPropietarioALaVista();
    void anchosDelDiseno();
    void rejillaCasiTanAncha();
    void enterYPreguntas_data() { FilasMotor(); }
    void enterYPreguntas();
    void textoAlLimite_data() { FilasMotor(); }
    void textoAlLimite();
    void grabaEnmarcado_data() { FilasMotor(); }
    void grabaEnmarcado();
    void faseYLiquidacionExistente_data();
    void faseYLiquidacionExistente();
    void comprobacionesYCargaDesdeMenu_data() { FilasMotor(); }
    void comprobacionesYCargaDesdeMenu();
    void movimientoBorradoYRecarga_data() { FilasMotor(); }
    void movimientoBorradoYRecarga();
    void extraordinariaSobreCabecera_data() { FilasMotor(); }
    void extraordinariaSobreCabecera();
    void preparacionQuitadaAlContinuar_data() { FilasMotor(); }
    void preparacionQuitadaAlContinuar();
    void grabadaQuitadaYDeshecha_data() { FilasMotor(); }
    void grabadaQuitadaYDeshecha();
};

namespace
{

// Three lines of concept "01", an owner's private expense and the fee line of the invoice.
bool movtosDeRejilla()
{
    return movto("012", "01", "AGUA", "10", "D") > 0 && movto("012", "01", "AGUA 2", "20", "D") > 0
        && movto("012", "01", "AGUA 3", "30", "D") > 0 && movto("012", "GP", "005 LLAVES", "5", "D") > 0;
}

// The window shown and active, Continue run for property 012 on the invoice date (the
// date more than ten days before today confirmed).
bool cargaVentana(EntornoPrueba& e, frmPreliq& w, bool unir = true)
{
    if (!MuestraActiva(w))
        return false;
    w.txtCdFin->setText("012");
    w.chkUnion->setChecked(unir);
    e.cajas().si();
    e.cajas().aceptaAvisos();
    const bool ok = w.sigue() && QApplication::focusWidget() == w.Flex1;
    e.cajas().limpia();
    return ok;
}

QString celda(const frmPreliq& w, int fila, int col)
{
    return w.Flex1->item(fila, col)->text();
}

QStringList columna(const frmPreliq& w, int col)
{
    QStringList l;
    for (int r = 0; r < w.Flex1->rowCount(); ++r)
        l << celda(w, r, col);
    return l;
}

void teclea(frmPreliq& w, const QString& texto)
{
    QTest::keyClicks(w.Flex1, texto);
}

void pulsa(frmPreliq& w, Qt::Key k)
{
    QTest::keyClick(w.Flex1, k);
}

// A double click on a line of the grid, as the user gives it: a click, then the double click.
void dobleClic(frmPreliq& w, int fila)
{
    const QPoint p = w.Flex1->visualItemRect(w.Flex1->item(fila, ColTxCoKumPreliq)).center();
    QTest::mouseClick(w.Flex1->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(w.Flex1->viewport(), Qt::LeftButton, {}, p);
}

} // namespace

// The ordinary pre-settlement through the window: the earlier preparation dropped,
// rows 1, 3 and 4 stored.
void TstPreliqVentana::ventana()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movto("012", "01", "AGUA", "10", "D") > 0);
    QVERIFY(movto("012", "01", "AGUA 2", "20", "D") > 0);
    QVERIFY(movto("012", "GP", "005 LLAVES", "5", "D") > 0);
    const Base liq = Estado().DaoBaseLiqDeFin;
    QVERIFY(Ejecuta(liq, "INSERT INTO " + liq.tabla("MvPreLiq") + " (RcnoMvto, CdFin, CdPro, NdLiq, Cola) VALUES (1, '012', '000', 'LQ000000', 1)"));
    frmPreliq w;
    QCOMPARE(w.windowTitle(), QString("Confección de Preliquidaciones"));
    QCOMPARE(w.txtCdCnt->text(), QString("LQ"));
    w.txtCdFin->setText("012");
    QCOMPARE(w.txtFecha[2]->text(), QString("31/03/2024"));
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    e.cajas().aceptaAvisos();
    w.txtTipLiq->setText("E");
    e.cajas().si();
    QVERIFY(!w.sigue());
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Fecha Fuera de los Límites establecidos por Velmor"));
    QCOMPARE(e.cajas().textos().last(), QString("La 'Fase de Liquidación' de la Finca NO es 'CONTALIQ'"));
    w.txtTipLiq->setText("O");
    e.cajas().si().si();
    QVERIFY(w.sigue());
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Hay 1 Lineas Preparadas Anteriormente"));
    QCOMPARE(CuentaLineasPreparadas("012"), 0);
    QCOMPARE(w.estado(), QString("G"));
    QCOMPARE(w.Flex1->rowCount(), 4);
    QCOMPARE(w.Flex1->item(1, 3)->text(), QString("1"));
    w.cambiaMarca(2);
    QCOMPARE(w.Flex1->item(1, 1)->text(), QString());
    e.cajas().si();
    QVERIFY(w.graba());
    QCOMPARE(e.cajas().textos().last(), QString("Permiso para grabar la PreLiquidación"));
    QCOMPARE(w.estado(), QString("P"));
    QCOMPARE(Filas(liq, "MvPreLiq", { "Cola", "UnirMvtos", "NdLiq" }),
        (QStringList { "1|S|LQ000001", "3|S|LQ000001", "4|S|LQ000001" }));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }, "CdFin = '012'"), QStringList { "PRELIQ" });
}

// The menu item asks for the permission; granted, the window prepares the ordinary
// pre-settlement typed in it.
void TstPreliqVentana::desdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movtosDeRejilla());
    InstalaVentanasLiquidacion();
    AAA_PrincipalAdo principal;
    QAction* a = principal.accion("mnuPreliq");
    QVERIFY(a && a->isEnabled());
    QCOMPARE(a->text(), QString("&Preliq (PreLiquidación de Fincas)"));
    QStringList vistas;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<frmPreliq*>(v); w && w->isVisible()) {
                vistas << w->windowTitle();
                w->reject();
            }
    });
    reloj.start(0);
    Estado().KeyUsuActivo = "PEPE";
    e.cajas().ok();
    a->trigger();
    QCOMPARE(e.cajas().textos(), QStringList { "Ese programa NO puede ser utilizado sin autorización" });
    QVERIFY(vistas.isEmpty());
    reloj.stop();

    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v,
        "INSERT INTO " + v.tabla("Autoriza")
            + " (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw) VALUES (?, ?, 'PEPE', 'Preliq', '')",
        { Estado().CodigoAplicacion(), Estado().KeyEmpActiva }));
    e.cajas().limpia();
    QStringList rejilla, lineasGrabadas, fase;
    bool grabada = false;
    QTimer::singleShot(0, [&] {
        frmPreliq* w = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmPreliq*>(t); p && p->isVisible())
                w = p;
        if (!w)
            return;
        vistas << w->windowTitle();
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w);
        QTest::keyClicks(w->txtCdFin, "012");
        QTest::keyClick(w->txtCdFin, Qt::Key_Return);
        e.cajas().si();
        e.cajas().aceptaAvisos();
        QTest::mouseClick(w->cmdSigue, Qt::LeftButton);
        if (w->estado() == "G") {
            rejilla = columna(*w, ColCoPreliq);
            // Row 2 omitted by a double click on it.
            dobleClic(*w, 1);
            e.cajas().si();
            grabada = w->graba();
            lineasGrabadas = Filas(Estado().DaoBaseLiqDeFin, "MvPreLiq", { "Cola", "UnirMvtos" });
            fase = Filas(Kum(), "Finca", { "FaseLiq" }, "CdFin = '012'");
        }
        w->cmdUndo->click();
        w->cmdSalir->click();
    });
    a->trigger();
    QCOMPARE(vistas, QStringList { "Confección de Preliquidaciones" });
    QCOMPARE(rejilla, (QStringList { "01", "01", "01", "GP", "HO" }));
    QVERIFY(grabada);
    QCOMPARE(lineasGrabadas, (QStringList { "1|S", "3|S", "4|S", "5|S" }));
    QCOMPARE(fase, QStringList { "PRELIQ" });
}

// Join mode: the head of concept "01" carries its group, the joined lines take no key.
void TstPreliqVentana::tecleoEnGrupo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movtosDeRejilla());
    frmPreliq w;
    QVERIFY(cargaVentana(e, w));
    QCOMPARE(w.Flex1->currentRow(), 0);
    QCOMPARE(w.Flex1->currentColumn(), int(ColTxCoKumPreliq));
    QCOMPARE(w.lblNormas->text(), QString("Descripción del Gasto a imprimir en la Liquidación"));
    QVERIFY(w.primeraTecla());

    // The first key replaces the text, the next ones are appended, upper-cased.
    teclea(w, "ab");
    QCOMPARE(columna(w, ColTxCoKumPreliq).mid(0, 3), (QStringList { "AB", "AB", "AB" }));
    QCOMPARE(w.TxtCelda->text(), QString("AB"));
    // Escape brings the text on entry back to the whole group.
    pulsa(w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QCOMPARE(columna(w, ColTxCoKumPreliq).mid(0, 3), QStringList(3, "AGUA COMUNIDAD"));
    // Enter opens the cell with its text kept.
    pulsa(w, Qt::Key_Return);
    teclea(w, "s");
    QCOMPARE(celda(w, 0, ColTxCoKumPreliq), QString("AGUA COMUNIDADS"));
    pulsa(w, Qt::Key_Return);
    QCOMPARE(w.Flex1->currentColumn(), int(ColColPreliq));
    QCOMPARE(w.lblNormas->text(), QString("Código Columna Reparto Gasto. 0 si es Gasto Particular"));

    // Digits only, three at most.
    teclea(w, "7a123");
    QCOMPARE(columna(w, ColColPreliq).mid(0, 3), QStringList(3, "712"));
    pulsa(w, Qt::Key_Backspace);
    pulsa(w, Qt::Key_Backspace);
    QCOMPARE(celda(w, 0, ColColPreliq), QString("7"));
    // Leaving the line writes "000" codes.
    pulsa(w, Qt::Key_Down);
    QCOMPARE(w.Flex1->currentRow(), 1);
    QCOMPARE(celda(w, 0, ColColPreliq), QString("007"));
    QCOMPARE(celda(w, 1, ColColPreliq), QString("7"));
    // A joined line: no character, no Delete, no cursor key.
    teclea(w, "5");
    pulsa(w, Qt::Key_Delete);
    pulsa(w, Qt::Key_Down);
    QCOMPARE(w.Flex1->currentRow(), 1);
    QCOMPARE(celda(w, 1, ColColPreliq), QString("7"));

    // The last cell of the last line: Enter opens it, the next Enter leaves it there.
    w.Flex1->setCurrentCell(4, ColCdProPreliq);
    pulsa(w, Qt::Key_Return);
    QVERIFY(!w.primeraTecla());
    pulsa(w, Qt::Key_Return);
    QCOMPARE(w.Flex1->currentRow(), 4);
    QCOMPARE(w.Flex1->currentColumn(), int(ColCdProPreliq));
    // The fixed columns take no cursor.
    w.Flex1->setCurrentCell(2, ColCoPreliq);
    QCOMPARE(w.Flex1->currentColumn(), int(ColTxCoKumPreliq));
}

// The private expense, the fee line and omitted lines.
void TstPreliqVentana::lineasEspeciales()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movtosDeRejilla());
    frmPreliq w;
    QVERIFY(cargaVentana(e, w));

    // Private expense: its column stays, text and owner can be typed.
    w.Flex1->setCurrentCell(3, ColColPreliq);
    pulsa(w, Qt::Key_Delete);
    teclea(w, "5");
    pulsa(w, Qt::Key_Left);
    QCOMPARE(w.Flex1->currentColumn(), int(ColColPreliq));
    QCOMPARE(celda(w, 3, ColColPreliq), QString("0"));
    w.Flex1->setCurrentCell(3, ColCdProPreliq);
    pulsa(w, Qt::Key_Delete);
    teclea(w, "12");
    pulsa(w, Qt::Key_Left);
    QCOMPARE(w.Flex1->currentColumn(), int(ColColPreliq));
    QCOMPARE(celda(w, 3, ColCdProPreliq), QString("012"));
    QCOMPARE(celda(w, 3, ColColPreliq), QString("000"));

    // Fee line: no character and no Delete; a double click still omits it.
    w.Flex1->setCurrentCell(4, ColTxCoKumPreliq);
    teclea(w, "x");
    pulsa(w, Qt::Key_Delete);
    QCOMPARE(celda(w, 4, ColTxCoKumPreliq), QString("HONORARIOS"));
    dobleClic(w, 4);
    QCOMPARE(celda(w, 4, ColMarcaPreliq), QString());
    QCOMPARE(w.Flex1->item(4, ColColPreliq)->background().color(), w.txtClrAnu->palette().color(QPalette::Base));

    // An omitted head takes no character and copies nothing; Delete still empties it.
    w.cambiaMarca(1);
    w.Flex1->setCurrentCell(0, ColTxCoKumPreliq);
    teclea(w, "q");
    QCOMPARE(celda(w, 0, ColTxCoKumPreliq), QString("AGUA COMUNIDAD"));
    pulsa(w, Qt::Key_Delete);
    QCOMPARE(celda(w, 0, ColTxCoKumPreliq), QString());
    QCOMPARE(celda(w, 1, ColTxCoKumPreliq), QString("AGUA COMUNIDAD"));
    QCOMPARE(w.Flex1->item(1, ColTxCoKumPreliq)->background().color(),
        w.txtClrActual->palette().color(QPalette::Base));
    QCOMPARE(w.Flex1->item(3, ColTxCoKumPreliq)->background().color(),
        w.txtClrNormal->palette().color(QPalette::Base));
}

// The include marker is a fixed column: a click there takes the first movable cell of
// its line; a double click there still omits the line.
void TstPreliqVentana::marcaEnColumnaFija()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movtosDeRejilla());
    frmPreliq w;
    QVERIFY(cargaVentana(e, w));
    const QString marca = celda(w, 2, ColMarcaPreliq);
    QVERIFY(!marca.isEmpty());
    const QPoint p = w.Flex1->visualItemRect(w.Flex1->item(2, ColMarcaPreliq)).center();
    QTest::mouseClick(w.Flex1->viewport(), Qt::LeftButton, {}, p);
    QCOMPARE(w.Flex1->currentRow(), 2);
    QCOMPARE(w.Flex1->currentColumn(), int(ColTxCoKumPreliq));
    QTest::mouseDClick(w.Flex1->viewport(), Qt::LeftButton, {}, p);
    QCOMPARE(celda(w, 2, ColMarcaPreliq), QString());
    QCOMPARE(w.Flex1->currentColumn(), int(ColTxCoKumPreliq));
}

// Join mode off: every line is typed by itself.
void TstPreliqVentana::sinUnion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movtosDeRejilla());
    frmPreliq w;
    QVERIFY(cargaVentana(e, w, false));
    w.Flex1->setCurrentCell(1, ColTxCoKumPreliq);
    teclea(w, "b");
    pulsa(w, Qt::Key_Down);
    teclea(w, "c");
    QCOMPARE(columna(w, ColTxCoKumPreliq).mid(0, 3), (QStringList { "AGUA COMUNIDAD", "B", "C" }));
    QCOMPARE(w.Flex1->item(1, ColTxCoKumPreliq)->background().color(),
        w.txtClrNormal->palette().color(QPalette::Base));
}

// The stored layout with the widths the user leaves, and a save refused on a cell
// that then stands open for editing.
void TstPreliqVentana::disposicionYRechazo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movtosDeRejilla());
    {
        frmPreliq w;
        QCOMPARE(w.columnas().fila(-1).e1, QString("003"));
        QCOMPARE(w.columnas().fila(0).e2, QString("FlexPreliq"));
        QCOMPARE(w.Flex1->columnCount(), int(ColumnasPreliq));
        QVERIFY(w.Flex1->isColumnHidden(ColRecnoPreliq));
        QCOMPARE(w.Flex1->horizontalHeaderItem(ColTxCoKumPreliq)->text(), QString("TxCoKum"));
        QVERIFY(cargaVentana(e, w));
        // Save refused: the cursor on the column to mend, open with its text.
        w.Flex1->setCurrentCell(0, ColColPreliq);
        teclea(w, "9");
        w.Flex1->setCurrentCell(3, ColTxCoKumPreliq);
        e.cajas().aceptaAvisos();
        QVERIFY(!w.graba());
        QCOMPARE(e.cajas().textos(), QStringList { "No existe Columna de Reparto con el Código Indicado" });
        QCOMPARE(w.Flex1->currentRow(), 0);
        QCOMPARE(w.Flex1->currentColumn(), int(ColColPreliq));
        QCOMPARE(w.TxtCelda->text(), QString("009"));
        QVERIFY(!w.primeraTecla());
        QCOMPARE(w.estado(), QString("G"));
        // A column narrowed to nothing is kept 100 twips wide.
        w.Flex1->setColumnWidth(5, 0);
        w.cmdUndo->setFocus();
        QCOMPARE(w.Flex1->columnWidth(5), TwipsAPixeles(w.Flex1, 100));
    }
    ArrayDtsCol a;
    DefineColumnasFlexPreliq(a, "G");
    QCOMPARE(a.fila(6).e3, QString("0100"));
    QCOMPARE(a.fila(10).e3, QString("3705"));
}

// The parameter fields: what a property code fills, the key filters, the labels and
// the date limits of Continue.
void TstPreliqVentana::campos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(AltaFinca("014", { { "FaseLiq", "CONTALIQ" } }));
    frmPreliq w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código Finca a la que efectuar PreLiquidación"));
    QCOMPARE(w.lblTxFin->text(), QString("Indicar Código Finca"));
    QCOMPARE(w.txtCdCnt->text(), QString("LQ"));
    QCOMPARE(w.lblNdCols->text(), QString("X"));
    QTest::keyClicks(w.txtCdFin, "0a124");
    QCOMPARE(w.txtCdFin->text(), QString("012"));
    QCOMPARE(w.txtFecha[1]->text(), QString("31/03/2024"));
    QCOMPARE(w.txtFecha[2]->text(), QString("31/03/2024"));
    QCOMPARE(w.lblTxFin->text(), QString("CUENTA 4202012"));
    QCOMPARE(w.lblPeriliq->text(), QString("Liquidación Ordinaria"));
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtFecha[1]);
    // Escape on an unchanged date goes to Exit while Undo is disabled.
    QTest::keyClick(w.txtFecha[1], Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), w.cmdSalir);
    QVERIFY(w.isVisible());

    w.txtTipLiq->setFocus();
    QTest::keyClick(w.txtTipLiq, Qt::Key_Backspace);
    QCOMPARE(w.lblPeriliq->text(), QString("Liquidaciones: Solo O, E y D"));
    QTest::keyClicks(w.txtTipLiq, "xe");
    QCOMPARE(w.txtTipLiq->text(), QString("E"));
    // A changed code field takes its value on entry back.
    QTest::keyClick(w.txtTipLiq, Qt::Key_Escape);
    QCOMPARE(w.txtTipLiq->text(), QString("O"));

    w.txtCdFin->setText("014");
    QCOMPARE(w.lblTxFin->text(), QString("Cuenta Finca Inexistente"));
    QCOMPARE(w.txtFecha[2]->text(), QString("31/03/2024"));

    // A settlement date after the working year is refused by the date limits.
    w.txtCdFin->setText("013");
    w.txtTipLiq->setText("E");
    w.txtFecha[1]->setText("15/06/2025");
    w.txtFecha[2]->setText("15/06/2025");
    e.cajas().aceptaAvisos();
    QVERIFY(!w.sigue());
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Función 'FechaDentroLimites'"));
    QCOMPARE(w.lblNormas->text(), QString());
    QCOMPARE(QApplication::focusWidget(), w.txtFecha[2]);
    QCOMPARE(w.estado(), QString("P"));
}

// While a cell is being typed the grid shows its lines, and the buffer and the legend
// show whole (the grid's cells keep its layout's widths).
void TstPreliqVentana::legibleEnEdicion()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movtosDeRejilla());
    frmPreliq w;
    QVERIFY(cargaVentana(e, w));
    teclea(w, "ab");
    QCoreApplication::processEvents();
    const QStringList cortados = TextosRecortados(&w);
    QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join('\n')));
    QVERIFY2(w.Flex1->viewport()->height() >= 11 * w.Flex1->rowHeight(0),
        qPrintable(QString::number(w.Flex1->viewport()->height())));
    pulsa(w, Qt::Key_Escape);
}

// At the size the window opens with, the column and owner cells of a line stand
// inside the grid, whatever the width of the expense texts: no scrolling shows them.
void TstPreliqVentana::columnaYPropietarioALaVista()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movtosDeRejilla());
    QVERIFY(movto("012", "01", "LIMPIEZA ESCALERA 12", "40", "D") > 0);
    frmPreliq w;
    QVERIFY(cargaVentana(e, w));
    QCoreApplication::processEvents();
    const QRect vista = w.Flex1->viewport()->rect();
    QCOMPARE(w.Flex1->horizontalScrollBar()->value(), 0);
    for (int f = 0; f < w.Flex1->rowCount(); ++f)
        for (const int c : { ColTxCoKumPreliq, ColColPreliq, ColCdProPreliq }) {
            const QRect r = w.Flex1->visualItemRect(w.Flex1->item(f, c));
            QVERIFY2(vista.contains(r), qPrintable(QString("fila %1 col %2: %3,%4 %5x%6 en %7 de ancho")
                                                      .arg(f).arg(c).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(vista.width())));
        }
    // The column is typed on the line where it is seen: Enter, Enter reach it.
    pulsa(w, Qt::Key_Return);
    pulsa(w, Qt::Key_Return);
    QCOMPARE(w.Flex1->currentColumn(), int(ColColPreliq));
    teclea(w, "2");
    pulsa(w, Qt::Key_Down);
    QCOMPARE(celda(w, 0, ColColPreliq), QString("002"));
    QVERIFY(vista.contains(w.Flex1->visualItemRect(w.Flex1->item(0, ColColPreliq))));
}

// The fill leaves every column as wide as the layout says, a text wider than its column
// included, and the grid as wide as the layout, centred in the window and shifted 100
// twips to the left; a drag stores the dragged column only, and the next opening shows it.
void TstPreliqVentana::anchosDelDiseno()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movto("012", "01", "LIMPIEZA ESCALERA 12", "1234.5", "D") > 0);
    QList<int> diseno { 0, 300, 0, 0, 285, 1470, 975, 300, 885, 3705, 540, 600 };
    ArrayDtsCol a;
    {
        frmPreliq w;
        QVERIFY(cargaVentana(e, w));
        QList<int> anchos;
        for (int c = 0; c < w.Flex1->columnCount(); ++c)
            anchos << AnchoColumnaTwips(w.Flex1, c);
        QCOMPARE(anchos, diseno);
        const int txCoCon = 5;
        QVERIFY(w.Flex1->fontMetrics().horizontalAdvance(celda(w, 0, txCoCon)) > w.Flex1->columnWidth(txCoCon));
        QCoreApplication::processEvents();
        QCOMPARE(w.Flex1->width(), TwipsAPixeles(w.Flex1, 300 + std::accumulate(diseno.cbegin(), diseno.cend(), 0)));
        // Centred in the window, then 100 twips to the left.
        const int ventana = Twips(&w, w.width());
        const int rejilla = 300 + std::accumulate(diseno.cbegin(), diseno.cend(), 0);
        QVERIFY(ventana > rejilla + 200);
        const int izquierda = Pixels(&w, (ventana - rejilla) / 2 - 100);
        QVERIFY2(qAbs(w.Flex1->x() - izquierda) <= 1, qPrintable(QString("%1 %2").arg(w.Flex1->x()).arg(izquierda)));
        w.Flex1->setColumnWidth(ColCdProPreliq, TwipsAPixeles(w.Flex1, 900));
        diseno[ColCdProPreliq] = AnchoColumnaTwips(w.Flex1, ColCdProPreliq);
        w.cmdUndo->setFocus();
        DefineColumnasFlexPreliq(a, "G");
    }
    QList<int> guardados;
    for (int k = 1; k <= a.ultima(); ++k)
        guardados << a.fila(k).e3.toInt();
    QCOMPARE(guardados, diseno);
    frmPreliq otra;
    QList<int> reabierta;
    for (int c = 0; c < otra.Flex1->columnCount(); ++c)
        reabierta << AnchoColumnaTwips(otra.Flex1, c);
    QCOMPARE(reabierta, diseno);
}

// A grid not 200 twips narrower than the window takes the window's width less 150.
void TstPreliqVentana::rejillaCasiTanAncha()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movto("012", "01", "AGUA", "10", "D") > 0);
    ArrayDtsCol a;
    DefineColumnasFlexPreliq(a, "G");
    a.fila(10).e3 = "6200";
    GetPutArrayFlexGrid("P", a);
    frmPreliq w;
    QVERIFY(cargaVentana(e, w));
    QCoreApplication::processEvents();
    const int ventana = Twips(&w, w.width());
    QVERIFY2(ventana <= 11855 + 200, qPrintable(QString::number(ventana)));
    QVERIFY2(qAbs(w.Flex1->width() - Pixels(&w, ventana - 150)) <= 1, qPrintable(QString::number(w.Flex1->width())));
    QVERIFY(w.Flex1->geometry().right() < w.width());
}

// The Enter order of the entry fields, the notices and questions of Continue as
// they are framed, and the buttons of both states.
void TstPreliqVentana::enterYPreguntas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movto("012", "01", "AGUA", "10", "D") > 0);
    const Base liq = Estado().DaoBaseLiqDeFin;
    QVERIFY(Ejecuta(liq, "INSERT INTO " + liq.tabla("MvPreLiq")
            + " (RcnoMvto, CdFin, CdPro, NdLiq, Cola) VALUES (1, '012', '000', 'LQ000000', 1)"));
    QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("DtsGrals") + " SET NdLiq = 'LQ000009' WHERE CdFin = '012' AND TipoLiq = 'O'"));
    frmPreliq w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);
    QVERIFY(w.cmdSigue->isEnabled() && w.cmdSalir->isEnabled() && !w.cmdGraba->isEnabled() && !w.cmdUndo->isEnabled());
    QTest::keyClicks(w.txtCdFin, "012");
    QVERIFY(w.cmdBusca->isEnabled());

    struct Paso {
        QWidget* desde;
        QWidget* hacia;
        QString normas;
        bool busca;
    };
    const QList<Paso> pasos {
        { w.txtCdFin, w.txtFecha[1], "Indicar Fecha HASTA de los Movimientos a incluir", false },
        { w.txtFecha[1], w.txtFecha[2], "Indicar Fecha del Asiento de Liquidación", false },
        { w.txtFecha[2], w.txtCdCnt, "Indicar Serie o Contador de las Facturas", true },
        { w.txtCdCnt, w.txtTipLiq, "Indicar Liquidación que efectuará la PreLiquidación", false },
        { w.txtTipLiq, w.chkIncluOmi, {}, false },
        { w.chkIncluOmi, w.cmdSigue, {}, false },
        { w.chkUnion, w.txtFecha[2], "Indicar Fecha del Asiento de Liquidación", false },
    };
    for (const Paso& p : pasos) {
        p.desde->setFocus();
        QTest::keyClick(p.desde, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), p.hacia);
        if (!p.normas.isEmpty()) {
            QCOMPARE(w.lblNormas->text(), p.normas);
            QCOMPARE(w.cmdBusca->isEnabled(), p.busca);
        }
    }
    QVERIFY(w.chkIncluOmi->isChecked() && w.chkUnion->isChecked());

    // Notices: information, the text as title, six breaks each side. Each Continue
    // first asks about the date outside the usual limits.
    auto guion = [&]() -> RespuestaGuion& {
        e.cajas().limpia();
        return e.cajas().si();
    };
    auto continua = [&](int cajas) {
        QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
        QCOMPARE(e.cajas().cajas().size(), cajas);
        QCOMPARE(e.cajas().pendientes(), 0);
    };
    auto aviso = [&](const QString& texto, QWidget* foco) {
        guion().ok();
        continua(2);
        const Caja c = e.cajas().cajas().last();
        QCOMPARE(c.texto, SaltosDeLinea(6) + texto + SaltosDeLinea(6));
        QCOMPARE(c.titulo, texto);
        QCOMPARE(c.estilo, int(vbInformation));
        QCOMPARE(QApplication::focusWidget(), foco);
        QCOMPARE(w.estado(), QString("P"));
    };
    w.txtTipLiq->setText("X");
    aviso("Solo Liquidaciones 'O'rdinarias, 'E'xtraordinarias y de 'D'eposito", w.txtTipLiq);
    w.txtTipLiq->setText("O");
    w.txtFecha[1]->setText("29/02/2024");
    w.txtFecha[2]->setText("29/02/2024");
    aviso("'Fecha Facturación Honorarios' diferente a 'Fecha de Liquidación'", w.txtCdFin);
    w.txtFecha[1]->setText("31/03/2024");
    w.txtFecha[2]->setText("31/03/2024");

    // The settlement already numbered: No (the default) stops at the property.
    const QString ya = "Ya existe Liquidación Ordinaria con fecha 31/03/2024";
    guion().no();
    continua(2);
    const Caja pregunta = e.cajas().cajas().last();
    QCOMPARE(pregunta.texto, SaltosDeLinea(6) + ya + SaltosDeLinea(5) + "¿Desea Anular la Anterior?" + SaltosDeLinea(6));
    QCOMPARE(pregunta.titulo, ya);
    QCOMPARE(pregunta.estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(w.estado(), QString("P"));

    // Earlier lines: Yes is the default; No gives the notice with four breaks after.
    const QString hay = "Hay 1 Lineas Preparadas Anteriormente";
    guion().si().no().ok();
    continua(4);
    QCOMPARE(e.cajas().cajas().at(2).texto,
        SaltosDeLinea(6) + hay + SaltosDeLinea(5) + "Antes de Seguir, ¿Quita esa Preparacion?" + SaltosDeLinea(6));
    QCOMPARE(e.cajas().cajas().at(2).titulo, hay);
    QCOMPARE(e.cajas().cajas().at(2).estilo, int(vbYesNo + vbQuestion));
    QCOMPARE(e.cajas().cajas().at(3).texto, SaltosDeLinea(6) + hay + SaltosDeLinea(4));
    QCOMPARE(e.cajas().cajas().at(3).estilo, int(vbInformation));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(w.estado(), QString("P"));
    QCOMPARE(CuentaLineasPreparadas("012"), 1);

    // Editing state, and Undo back to entry with both options ticked again.
    w.chkUnion->setChecked(false);
    w.chkIncluOmi->setChecked(false);
    guion().si().si();
    e.cajas().aceptaAvisos();
    continua(3);
    QCOMPARE(w.estado(), QString("G"));
    // "Incluir Movimientos" off: every line starts omitted.
    QCOMPARE(w.Flex1->rowCount(), 2);
    for (int r = 0; r < w.Flex1->rowCount(); ++r) {
        QCOMPARE(celda(w, r, ColMarcaPreliq), QString());
        QCOMPARE(w.Flex1->item(r, ColTxCoKumPreliq)->background().color(), w.txtClrAnu->palette().color(QPalette::Base));
    }
    QVERIFY(!w.sspDatos->isEnabled());
    QVERIFY(!w.cmdSigue->isEnabled() && !w.cmdSalir->isEnabled() && w.cmdGraba->isEnabled() && w.cmdUndo->isEnabled());
    QVERIFY(!w.cmdBusca->isEnabled());
    w.cmdUndo->click();
    QCOMPARE(w.estado(), QString("P"));
    QVERIFY(w.sspDatos->isEnabled());
    QVERIFY(w.chkIncluOmi->isChecked() && w.chkUnion->isChecked());
    QVERIFY(w.cmdSigue->isEnabled() && w.cmdSalir->isEnabled() && !w.cmdGraba->isEnabled() && !w.cmdUndo->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);
    // Removed by Yes at Continue, not brought back by Undo.
    QCOMPARE(CuentaLineasPreparadas("012"), 0);
    QCOMPARE(Filas(liq, "DtsGrals", { "NdLiq" }, "CdFin = '012' AND TipoLiq = 'O'"), QStringList { "" });
}

// A printed text as long as its field takes no first key until Delete empties it.
void TstPreliqVentana::textoAlLimite()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movtosDeRejilla());
    frmPreliq w;
    QVERIFY(cargaVentana(e, w));
    const int largo = TamanoCampo(Estado().DaoBaseKum, "Concpto", "TxCoKUM");
    QVERIFY(largo > 0);
    const QString lleno(largo, u'Z');
    w.Flex1->item(3, ColTxCoKumPreliq)->setText(lleno);
    w.Flex1->setCurrentCell(3, ColTxCoKumPreliq);
    QCOMPARE(w.TxtCelda->text(), lleno);
    teclea(w, "q");
    QCOMPARE(celda(w, 3, ColTxCoKumPreliq), lleno);
    pulsa(w, Qt::Key_Delete);
    QCOMPARE(celda(w, 3, ColTxCoKumPreliq), QString());
    teclea(w, "q");
    QCOMPARE(celda(w, 3, ColTxCoKumPreliq), QString("Q"));
    // Escape brings back the full text the cell had on entry.
    pulsa(w, Qt::Key_Escape);
    QCOMPARE(celda(w, 3, ColTxCoKumPreliq), lleno);
    // One short of the size takes one more character after Enter, then no more.
    w.Flex1->item(3, ColTxCoKumPreliq)->setText(lleno.left(largo - 1));
    w.Flex1->setCurrentCell(3, ColCdProPreliq);
    w.Flex1->setCurrentCell(3, ColTxCoKumPreliq);
    pulsa(w, Qt::Key_Return);
    teclea(w, "ab");
    QCOMPARE(celda(w, 3, ColTxCoKumPreliq), lleno.left(largo - 1) + "A");
}

// Save in the window: the refusal's box and cell, and No to the permission question
// storing nothing and leaving the cursor where it was.
void TstPreliqVentana::grabaEnmarcado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movtosDeRejilla());
    frmPreliq w;
    QVERIFY(cargaVentana(e, w));
    w.Flex1->setCurrentCell(3, ColTxCoKumPreliq);
    pulsa(w, Qt::Key_Delete);
    QCOMPARE(celda(w, 3, ColTxCoKumPreliq), QString());
    w.Flex1->setCurrentCell(0, ColCdProPreliq);
    e.cajas().ok();
    QVERIFY(!w.graba());
    const QString falta = "Indicar concepto a imprimir en la liquidación";
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().texto, SaltosDeLinea(6) + falta + SaltosDeLinea(4));
    QCOMPARE(e.cajas().cajas().first().titulo, falta);
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbInformation));
    QCOMPARE(w.Flex1->currentRow(), 3);
    QCOMPARE(w.Flex1->currentColumn(), int(ColTxCoKumPreliq));
    QCOMPARE(QApplication::focusWidget(), w.Flex1);
    QVERIFY(!w.primeraTecla());
    // The cell is open: what is typed is appended to its (empty) text.
    teclea(w, "ll");
    QCOMPARE(celda(w, 3, ColTxCoKumPreliq), QString("LL"));

    e.cajas().limpia();
    e.cajas().no();
    QVERIFY(!w.graba());
    const QString permiso = "Permiso para grabar la PreLiquidación";
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().texto, SaltosDeLinea(6) + permiso + SaltosDeLinea(5));
    QCOMPARE(e.cajas().cajas().first().titulo, permiso);
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    QCOMPARE(w.estado(), QString("G"));
    QCOMPARE(w.Flex1->currentRow(), 3);
    QCOMPARE(w.Flex1->currentColumn(), int(ColTxCoKumPreliq));
    QCOMPARE(CuentaLineasPreparadas("012"), 0);
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }, "CdFin = '012'"), QStringList { "FRAHONOR" });
}

void TstPreliqVentana::faseYLiquidacionExistente_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("cdFin");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("faseNula");
    QTest::addColumn<QString>("titulo");
    for (const auto& [m, motor] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s fase nula", m) << int(motor) << "012" << "O" << true << "La 'Fase de Liquidación' de la Finca tiene valor NULO";
        QTest::addRow("%s extraordinaria", m) << int(motor) << "013" << "E" << false << "Ya existe Liquidación Extraordinaria con fecha 31/03/2024";
        QTest::addRow("%s deposito", m) << int(motor) << "013" << "D" << false << "Ya existe Liquidación de Deposito con fecha 31/03/2024";
    }
}

// Continue on a property without a phase, and on a numbered extraordinary or
// deposit settlement of the same date (answered No).
void TstPreliqVentana::faseYLiquidacionExistente()
{
    VELMOR_MOTOR();
    QFETCH(QString, cdFin);
    QFETCH(QString, tipo);
    QFETCH(bool, faseNula);
    QFETCH(QString, titulo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    const Base k = Kum();
    const Base liq = Estado().DaoBaseLiqDeFin;
    if (faseNula)
        QVERIFY(Ejecuta(k, "UPDATE " + k.tabla("Finca") + " SET FaseLiq = NULL WHERE CdFin = ?", { cdFin }));
    else
        QVERIFY(Ejecuta(liq, "INSERT INTO " + liq.tabla("DtsGrals") + " (CdFin, TipoLiq, FeLiq, NdLiq) VALUES (?, ?, ?, 'LQ000004')",
            { cdFin, tipo, kFecha }));
    frmPreliq w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.txtCdFin->setText(cdFin);
    w.txtFecha[1]->setText("31/03/2024");
    w.txtFecha[2]->setText("31/03/2024");
    w.txtTipLiq->setText(tipo);
    e.cajas().si();
    e.cajas().responde(faseNula ? vbOK : vbNo);
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().cajas().last().titulo, titulo);
    QVERIFY(e.cajas().cajas().last().texto.startsWith(SaltosDeLinea(6) + titulo + SaltosDeLinea(faseNula ? 6 : 5)));
    QCOMPARE(w.estado(), QString("P"));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);
}

// From the menu: each check of Continue typed wrong in turn (its box, the field that
// gets the focus, the hint line left with the refusal), then the movements loaded,
// one line omitted, the save, the print window it opens and the rows stored.
void TstPreliqVentana::comprobacionesYCargaDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(AltaFinca("014", { { "FaseLiq", "FRAHONOR" } }));
    const qint32 agua = movto("012", "01", "AGUA", "10", "D", QDate(2024, 3, 15), QDate(2024, 3, 20));
    const qint32 agua2 = movto("012", "01", "AGUA 2", "1234.5", "D");
    const qint32 agua3 = movto("012", "01", "AGUA 3", "100", "H");
    const qint32 llaves = movto("012", "GP", "005 LLAVES", "5", "D");
    QVERIFY(agua > 0 && agua2 > 0 && agua3 > 0 && llaves > 0);
    QVERIFY(movto("012", "01", "POSTERIOR", "7", "D", QDate(2024, 4, 1)) > 0);
    const Base d = DalVex();
    const qint32 ho = ValorUnico(d, "SELECT RECNO FROM " + d.tabla("Movtos") + " WHERE CdCo = 'HO' AND CdCt = '4202012'").toInt();
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex") + " SET CtrlDia = 'S', UDiaAnte = ?, UDiaActu = ? WHERE CdCnt = 'LQ'",
        { QDate(2024, 4, 30), QDate(2024, 4, 30) }));
    // The workstation's bases the print window opens with.
    Estado().DiscoDalVex = "D";
    Estado().DiscoComodos = "D";
    PonSembradoresModelos({});
    QVERIFY(CreaBaseListPrueba() && AbreBaseListaTbq("D", false) && AbreBaseComodos());
    InstalaVentanasLiquidacion();
    AAA_PrincipalAdo principal;
    QAction* a = principal.accion("mnuPreliq");
    QVERIFY(a);

    // The print window the save opens: what it was handed, then closed.
    QStringList impresion;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frmImprePreLiq*>(t); v && v->isVisible()) {
                // Closed once its first activation has put the focus on the listing.
                const int vueltas = v->property("vueltas").toInt() + 1;
                v->setProperty("vueltas", vueltas);
                if (v->focusWidget() != v->cmdCasiLista && vueltas < 200)
                    continue;
                impresion << (v->LlamadoDePreliq ? "llamado" : "suelto") << v->txtCdFin->text() << v->txtTipLiq->text()
                                << v->txtFeDoc->text() << (vueltas < 200 ? "foco" : "sin foco");
                v->close();
            }
    });
    reloj.start(10);

    struct Rechazo {
        QString texto;
        QWidget* foco;
    };
    QList<Rechazo> vistos, esperados;
    QStringList normas, normasEsperadas, rejilla, lineasGrabadas, cabecera, fase, contador;
    QString fallo;
    bool grabada = false;
    QVERIFY(EnVentanaDelMenu<frmPreliq>(a, [&](frmPreliq& w) {
        const auto tecleaEn = [&](QLineEdit* c, const QString& texto) {
            c->setFocus();
            c->selectAll();
            QTest::keyClicks(c, texto);
        };
        // Continue refused by a notice: its text, the focus and the hint line, also
        // once the window is active again after the box.
        const auto refusa = [&](const QString& texto, QLineEdit* foco, int preguntas) {
            e.cajas().limpia();
            for (int i = 0; i < preguntas; ++i)
                e.cajas().si();
            e.cajas().ok();
            QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
            const Caja c = e.cajas().cajas().isEmpty() ? Caja() : e.cajas().cajas().last();
            if (c.texto != SaltosDeLinea(6) + texto + SaltosDeLinea(6) || c.titulo != texto || c.estilo != int(vbInformation))
                fallo += "box of " + texto + ": " + c.titulo + "\n";
            vistos << Rechazo { c.titulo, QApplication::focusWidget() };
            esperados << Rechazo { texto, foco };
            QFocusEvent activa(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(foco, &activa);
            normas << w.lblNormas->text();
            normasEsperadas << texto;
        };
        refusa("Indicar el Código de la Finca", w.txtCdFin, 0);
        tecleaEn(w.txtCdFin, "099");
        refusa("Finca INEXISTENTE", w.txtCdFin, 0);
        tecleaEn(w.txtCdFin, "014");
        refusa("Cuenta Finca INEXISTENTE", w.txtCdFin, 0);
        tecleaEn(w.txtCdFin, "012");
        tecleaEn(w.txtFecha[1], "3");
        refusa("La Fecha indicada, NO ES una Fecha Logica", w.txtFecha[1], 0);
        tecleaEn(w.txtFecha[1], "30042024");
        refusa("No incluir Movtos Posteriores a la Fecha de Liquidación", w.txtFecha[1], 0);
        tecleaEn(w.txtFecha[1], "31032024");
        tecleaEn(w.txtFecha[2], "30032024");
        tecleaEn(w.txtFecha[1], "15032024");
        refusa("La Fecha Indicada no corresponde a un Fin de Mes", w.txtFecha[2], 0);
        tecleaEn(w.txtFecha[2], "31032024");
        tecleaEn(w.txtFecha[1], "31032024");
        tecleaEn(w.txtCdCnt, "xx");
        refusa("El Asiento utilizado no está en Constantes", w.txtCdCnt, 1);
        if (w.lblTxCnt->text() != "El Asiento utilizado no está en Constantes")
            fallo += "lblTxCnt " + w.lblTxCnt->text() + "\n";
        tecleaEn(w.txtCdCnt, "lq");
        refusa("La última Liquidación se hizo el 30/04/2024", w.txtCdCnt, 1);
        // The date outside the usual limits not confirmed: no notice, the hint line empty.
        e.cajas().limpia();
        e.cajas().no();
        e.cajas().aceptaAvisos();
        QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
        QFocusEvent activa(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(w.txtFecha[2], &activa);
        vistos << Rechazo { w.lblNormas->text(), QApplication::focusWidget() };
        esperados << Rechazo { QString(), w.txtFecha[2] };
        // A field entered afterwards shows its own hint again.
        w.txtCdCnt->setFocus();
        normas << w.lblNormas->text();
        normasEsperadas << "Indicar Serie o Contador de las Facturas";

        QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex") + " SET CtrlDia = 'N' WHERE CdCnt = 'LQ'"));
        e.cajas().limpia();
        e.cajas().si();
        e.cajas().aceptaAvisos();
        QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
        if (w.estado() != "G" || QApplication::focusWidget() != w.Flex1) {
            fallo += "not loaded: " + e.cajas().textos().join(" / ");
            return;
        }
        for (int r = 0; r < w.Flex1->rowCount(); ++r) {
            QStringList f;
            for (int c = 1; c < ColumnasPreliq; ++c)
                f << celda(w, r, c);
            const QColor fondo = w.Flex1->item(r, ColTxCoKumPreliq)->background().color();
            f << (fondo == w.txtClrActual->palette().color(QPalette::Base)  ? "Actual"
                     : fondo == w.txtClrNormal->palette().color(QPalette::Base) ? "Normal"
                                                                              : "otro");
            rejilla << f.join('|');
        }
        if (w.Flex1->currentRow() != 0 || w.Flex1->currentColumn() != ColTxCoKumPreliq)
            fallo += "current cell\n";
        // The second line of the concept omitted; the save allowed.
        dobleClic(w, 1);
        e.cajas().limpia();
        e.cajas().si();
        QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
        grabada = w.estado() == "P" && e.cajas().textos() == QStringList { "Permiso para grabar la PreLiquidación" };
        if (!grabada)
            fallo += "save: " + w.estado() + " " + e.cajas().textos().join(" / ");
        lineasGrabadas = Filas(Estado().DaoBaseLiqDeFin, "MvPreLiq",
            { "Cola", "RcnoMvto", "CdFin", "CdPro", "NdLiq", "TxCoKUM", "NdColumna", "UnirMvtos" });
        cabecera = Filas(Estado().DaoBaseLiqDeFin, "DtsGrals", { "TipoLiq", "NdLiq", "TxPeriLiq", "FeIniLiq", "FeFinLiq" },
            "CdFin = '012'");
        fase = Filas(Kum(), "Finca", { "FaseLiq", "FeIniLiq", "FeFinLiq" }, "CdFin = '012'");
        contador = Filas(d, "ContarDalVex", { "CntActu" }, "CdCnt = 'LQ'");
    }));
    reloj.stop();
    QCOMPARE(fallo, QString());
    QCOMPARE(vistos.size(), esperados.size());
    for (int i = 0; i < vistos.size(); ++i) {
        QCOMPARE(vistos.at(i).texto, esperados.at(i).texto);
        QVERIFY2(vistos.at(i).foco == esperados.at(i).foco, qPrintable(esperados.at(i).texto));
    }
    QCOMPARE(normas, normasEsperadas);

    const auto r = [](qint32 n) { return QString::number(n); };
    QCOMPARE(rejilla,
        (QStringList { kCarita + "|" + r(agua) + "|0|01|AGUA|20/03/2024|  |10,00 |AGUA COMUNIDAD|1|000|Normal",
            kCarita + "|" + r(agua2) + "|1|01|AGUA 2|__/__/____|  |1.234,50 |AGUA COMUNIDAD|1|000|Actual",
            kCarita + "|" + r(agua3) + "|2|01|AGUA 3|__/__/____|  |100,00-|AGUA COMUNIDAD|1|000|Actual",
            kCarita + "|" + r(llaves) + "|0|GP|LLAVES|__/__/____|  |5,00 |005 LLAVES|0|005|Normal",
            kCarita + "|" + r(ho) + "|0|HO|HONORARIOS|31/03/2024|L|363,00 |HONORARIOS|0|000|Normal" }));
    QVERIFY(grabada);
    QCOMPARE(impresion, (QStringList { "llamado", "012", "O", "31/03/2024", "foco" }));
    QCOMPARE(lineasGrabadas,
        (QStringList { "1|" + r(agua) + "|012|000|LQ000001|AGUA COMUNIDAD|1|S",
            "3|" + r(agua3) + "|012|000|LQ000001|AGUA COMUNIDAD|1|S", "4|" + r(llaves) + "|012|005|LQ000001|005 LLAVES|0|S",
            "5|" + r(ho) + "|012|000|LQ000001|HONORARIOS|0|S" }));
    QCOMPARE(cabecera, QStringList { "O|LQ000001|Liquidación Trimestral|01/01/2024|31/03/2024" });
    QCOMPARE(fase, QStringList { "PRELIQ|01/01/2024|31/03/2024" });
    QCOMPARE(contador, QStringList { "1" });
    QCOMPARE(VlrIniCntLiquid("G"), QString("LQ"));
}

// A movement of the grid removed meanwhile: Save refuses naming it and the remedy;
// Undo and Continue load the movements again, and the save goes through.
void TstPreliqVentana::movimientoBorradoYRecarga()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movtosDeRejilla());
    frmPreliq w;
    QVERIFY(cargaVentana(e, w));
    const QString recno = celda(w, 0, ColRecnoPreliq);
    const Base d = DalVex();
    QVERIFY(Ejecuta(d, "DELETE FROM " + d.tabla("Movtos") + " WHERE RECNO = ?", { recno.toInt() }));
    const QStringList antes = todo();
    e.cajas().si();
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(),
        (QStringList { "Permiso para grabar la PreLiquidación",
            "Desaparecido el Movimiento " + recno
                + " de la línea 1 AGUA COMUNIDAD: pulse Deshacer y de nuevo Continuar, que carga los Movimientos pendientes" }));
    QCOMPARE(w.estado(), QString("G"));
    QCOMPARE(w.Flex1->rowCount(), 5);
    QVERIFY(w.isEnabled());
    QCOMPARE(todo(), antes);

    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    e.cajas().limpia();
    e.cajas().si();
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(w.estado(), QString("G"));
    QCOMPARE(columna(w, ColCoPreliq), (QStringList { "01", "01", "GP", "HO" }));
    QVERIFY(!columna(w, ColRecnoPreliq).contains(recno));
    e.cajas().limpia();
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "Permiso para grabar la PreLiquidación" });
    QCOMPARE(w.estado(), QString("P"));
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "MvPreLiq", { "Cola" }), (QStringList { "1", "2", "3", "4" }));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }, "CdFin = '012'"), QStringList { "PRELIQ" });
}

// Type "E" on a date whose header exists without a number: Continue asks nothing, the
// save asks to overwrite it (Yes the default); No stores nothing but the default
// counter and says why, Yes rewrites the header in place, keeping its column texts
// and totals.
void TstPreliqVentana::extraordinariaSobreCabecera()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(AltaColumna("013", 1, "GENERAL", "1000") && AltaConcepto("013", "01", "AGUA TRECE", 1));
    QVERIFY(movto("013", "01", "AGUA", "10", "D") > 0);
    const QDate fecha(2024, 6, 15);
    const Base liq = Estado().DaoBaseLiqDeFin;
    QVERIFY(Ejecuta(liq, "INSERT INTO " + liq.tabla("DtsGrals")
            + " (CdFin, TipoLiq, FeLiq, NdLiq, NdFra, TxCol01, ToCol01) VALUES ('013', 'E', ?, '', 'F9', 'PORTAL', ?)",
        { fecha, QVariant::fromValue(*Importe::deTexto("12.5")) }));
    frmPreliq w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClicks(w.txtCdFin, "013");
    for (QLineEdit* c : { w.txtFecha[1], w.txtFecha[2] }) {
        c->setFocus();
        QTest::keyClicks(c, "15062024");
    }
    w.txtTipLiq->setFocus();
    QTest::keyClicks(w.txtTipLiq, "e");
    e.cajas().si();
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(w.estado(), QString("G"));

    const QString razon = "Con fecha 15/06/2024 ya existe Liquidación 'E'";
    const QStringList antes = todo();
    // The window's counter becomes the default even when the header is kept.
    QCOMPARE(w.txtCdCnt->text(), QString("LQ"));
    VlrIniCntLiquid("P", "XX");
    e.cajas().limpia();
    e.cajas().si().no();
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 3);
    const Caja pregunta = e.cajas().cajas().at(1);
    QCOMPARE(pregunta.titulo, razon);
    QCOMPARE(pregunta.texto, SaltosDeLinea(5) + razon + SaltosDeLinea(3) + "¿Borra el Registro Anterior?" + SaltosDeLinea(4));
    QCOMPARE(pregunta.estilo, int(vbYesNo + vbQuestion));
    QCOMPARE(e.cajas().textos().last(), razon);
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbInformation));
    QCOMPARE(w.estado(), QString("G"));
    QCOMPARE(todo(), antes);
    QCOMPARE(VlrIniCntLiquid("G"), QString("LQ"));

    e.cajas().limpia();
    e.cajas().si().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(w.estado(), QString("P"));
    QCOMPARE(Filas(liq, "DtsGrals",
                 { "NdLiq", "NdFra", "NdVvdas", "TxPeriLiq", "FeIniLiq", "FeFinLiq", "TxCol01", "ToCol01 * 1.0", "KUM_Nif" },
                 "CdFin = '013'"),
        QStringList { "LQ000001||0|Extraordinaria del 15/06/2024|01/06/2024|15/06/2024|PORTAL|12.5000|S0000001H" });
    QCOMPARE(Filas(liq, "MvPreLiq", { "Cola", "NdLiq", "TxCoKUM", "NdColumna" }), QStringList { "1|LQ000001|AGUA TRECE|1" });
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq", "FeIniLiq", "FeFinLiq" }, "CdFin = '013'"),
        QStringList { "PRELIQ|01/06/2024|15/06/2024" });
}

namespace
{

// Property 012 typed into the window and Continue pressed.
void continua(frmPreliq& w)
{
    w.txtCdFin->setFocus();
    w.txtCdFin->selectAll();
    QTest::keyClicks(w.txtCdFin, "012");
    w.cmdSigue->click();
}

qint64 revision012()
{
    bool ok = false;
    return LeeRevisionLiq("012", ok).value_or(-1);
}

} // namespace

// Yes to "Antes de Seguir, ¿Quita esa Preparacion?" deletes every line of the property
// and empties the key's number at once; Undo then stores nothing and they stay deleted.
void TstPreliqVentana::preparacionQuitadaAlContinuar()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movto("012", "01", "AGUA", "10", "D") > 0);
    const Base liq = Estado().DaoBaseLiqDeFin;
    // Lines of another key and of another property.
    QVERIFY(Ejecuta(liq, "INSERT INTO " + liq.tabla("MvPreLiq")
            + " (RcnoMvto, CdFin, CdPro, NdLiq, Cola) VALUES (1, '012', '000', 'LQ000000', 1), (2, '013', '000', 'LQ000000', 1)"));
    QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("DtsGrals") + " SET NdLiq = 'LQ000009' WHERE CdFin = '012' AND TipoLiq = 'O'"));
    const qint64 revision = revision012();
    frmPreliq w;
    QVERIFY(MuestraActiva(w));
    // The date out of the limits, the key's settlement, the lines.
    e.cajas().si().si().si();
    e.cajas().aceptaAvisos();
    continua(w);
    QCOMPARE(w.estado(), QString("G"));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Hay 1 Lineas Preparadas Anteriormente"));
    QCOMPARE(CuentaLineasPreparadas("012"), 0);
    QCOMPARE(CuentaLineasPreparadas("013"), 1);
    QCOMPARE(NdLiqExistente("012", "O", QDate(2024, 3, 31)), QString());
    QVERIFY(revision012() > revision);
    w.cmdUndo->click();
    QCOMPARE(w.estado(), QString("P"));
    QCOMPARE(CuentaLineasPreparadas("012"), 0);
    // Continue again: only the date asked about, and the save stores the lines.
    e.cajas().limpia();
    e.cajas().si();
    e.cajas().aceptaAvisos();
    continua(w);
    QCOMPARE(w.estado(), QString("G"));
    QCOMPARE(e.cajas().cajas().size(), 1);
    e.cajas().si();
    QVERIFY(w.graba());
    QCOMPARE(Filas(liq, "MvPreLiq", { "Cola", "NdLiq" }, "CdFin = '012'"), (QStringList { "1|LQ000001", "2|LQ000001" }));
}

// A saved pre-settlement opened again: Yes removes its lines at Continue and the grid
// shows its choices; after Undo the key is prepared afresh, never refused by its phase.
void TstPreliqVentana::grabadaQuitadaYDeshecha()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movto("012", "01", "AGUA", "10", "D") > 0);
    QVERIFY(movto("012", "GP", "005 LLAVES", "5", "D") > 0);
    frmPreliq w;
    QVERIFY(MuestraActiva(w));
    e.cajas().si();
    e.cajas().aceptaAvisos();
    continua(w);
    QCOMPARE(w.estado(), QString("G"));
    QCOMPARE(w.Flex1->rowCount(), 3);
    w.cambiaMarca(2);
    e.cajas().si();
    QVERIFY(w.graba());
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }, "CdFin = '012'"), QStringList { "PRELIQ" });
    QCOMPARE(CuentaLineasPreparadas("012"), 2);

    e.cajas().limpia();
    e.cajas().si().si().si();
    e.cajas().aceptaAvisos();
    continua(w);
    QCOMPARE(w.estado(), QString("G"));
    QStringList titulos;
    for (const Caja& c : e.cajas().cajas())
        titulos << c.titulo;
    QCOMPARE(titulos.mid(1),
        (QStringList { "Ya existe Liquidación Ordinaria con fecha 31/03/2024", "Hay 2 Lineas Preparadas Anteriormente" }));
    QCOMPARE(CuentaLineasPreparadas("012"), 0);
    QCOMPARE(w.Flex1->item(1, 1)->text(), QString());
    QVERIFY(!w.Flex1->item(0, 1)->text().isEmpty());
    w.cmdUndo->click();

    e.cajas().limpia();
    e.cajas().si();
    e.cajas().aceptaAvisos();
    continua(w);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(w.estado(), QString("G"));
    e.cajas().si();
    QVERIFY(w.graba());
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "MvPreLiq", { "Cola", "NdLiq" }, "CdFin = '012'"),
        (QStringList { "1|LQ000002", "2|LQ000002", "3|LQ000002" }));
}

QTEST_MAIN(TstPreliqVentana)
#include "tst_preliqventana.moc"
