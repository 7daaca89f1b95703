/*
 * Drives the grid-layout window frmConfFlexAdo with simulated keys and clicks and checks what it
 * shows, asks, previews and saves. Editor is the common fixture: its constructor stores one
 * template layout, abre picks that layout from the drop-down list, and the short accessors then
 * read or type into the editing grid. Message boxes do not wait for a person: a test queues the
 * answers before the step that raises the box. Edits go from the cell to the preview and only then
 * to Save, so tests that save press the buttons in that order.
 */
#include "EntornoPrueba.h"
#include "core/Estado.h"
#include "core/FunConfFlex.h"
#include "platform/Registro.h"
#include "shell/Colocacion.h"
#include "shell/frmConfFlexAdo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// Four columns, given as program number, heading and width. In a heading the first character is
// the alignment and a closing bar separates it from the next column, so the last one, Concepto,
// has none. anade fills from fila(1) on, so Importe is fila(3) and grid row 2: grid row r stands
// for fila(r + 1).
ArrayDtsCol plantilla()
{
    ArrayDtsCol a;
    a.fila(-1) = {"000", "", ""};
    a.fila(0) = {"001", "FlexPlantilla", ""};
    a.anade("100", ">Recno|", "0000");
    a.anade("101", "^Texto|", "0300");
    a.anade("104", ">Importe|", "1200");
    a.anade("105", "<Concepto", "2500");
    return a;
}

// The list drops down as it takes the focus; Down and Enter in the open popup choose its first entry.
void eligePrimera(QComboBox* lista)
{
    // Keys sent before the popup is up would not reach it, hence the wait.
    QTRY_VERIFY(lista->view()->isVisible());
    QTest::keyClick(lista->view(), Qt::Key_Down);
    QTest::keyClick(lista->view(), Qt::Key_Return);
    QVERIFY(!lista->view()->isVisible());
}

// The environment is declared before the window, so the window is destroyed first, while the
// environment it ran in still stands.
struct Editor {
    EntornoPrueba e;
    std::unique_ptr<frmConfFlexAdo> w;
    Editor()
    {
        ReiniciaEstadoPrueba();
        ArrayDtsCol a = plantilla();
        // With nothing stored yet, this call stores the template, which gives the window its
        // single entry. The same call can also overwrite the array with a stored layout, as the
        // end of reordenaVeYGraba shows.
        GetPutArrayFlexGrid("G", a);
    }
    // Shows the window and leaves it ready for typing: choosing the entry loads the layout, and
    // the focus reaching the grid is the sign that this is done. It requires exactly one stored
    // layout, so tests with another setup build the window themselves.
    void abre()
    {
        w = std::make_unique<frmConfFlexAdo>();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(w->cmbNombresDeFlex()->count(), 1);
        eligePrimera(w->cmbNombresDeFlex());
        QTRY_VERIFY(w->FlexDelForm()->hasFocus());
    }
    QTableWidget* g() const { return w->FlexDelForm(); }
    QString celda(int r, int c) const { return g()->item(r, c)->text(); }
    void teclea(const QString& t) { QTest::keyClicks(g(), t); }
    void tecla(Qt::Key k) { QTest::keyClick(g(), k); }
    QString guardado(const QString& clave) const
    {
        return GetSetting(Estado().CodigoAplicacion(), "PRUEBA_FlexPlantilla", clave);
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. No fields are kept here: each test builds its own environment.
class TstFrmConfFlex : public QObject {
    Q_OBJECT
private slots:
    void sinFlex();
    void cargaLaDisposicion();
    void reordenaVeYGraba();
    void posicionRepetida();
    void anchoProhibido();
    void deshacer();
    void noUtilizado();
    void escapeHastaDeshacer();
    void mismaLetra();
    void enterDejaLaCeldaNormalizada_data();
    void enterDejaLaCeldaNormalizada();
    void clicEnUnBotonDejaLaCelda();
    void celdasAlineadasComoElFormato();
    void marcoDeLaLista();
};

// No Editor here, because its constructor would store a layout. The answer is queued before show,
// and the closing is awaited because the window shuts itself after the box.
void TstFrmConfFlex::sinFlex()
{
    EntornoPrueba e;
    ReiniciaEstadoPrueba();
    e.cajas().ok();
    frmConfFlexAdo w;
    w.show();
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(e.cajas().cajas().value(0).titulo, QString("En este PC, no se ha iniciado el trabajo con ningun Flex"));
    QCOMPARE(e.cajas().cajas().value(0).texto,
             SaltosDeLinea(5) + "En este puesto aún no se ha empezado" + SaltosDeLinea(2)
                 + "a trabajar con ningun Flex, por lo" + SaltosDeLinea(2) + "tanto, no hay Flex que modificar."
                 + SaltosDeLinea(4));
}

// Importe is the row followed: its stored heading ">Importe|" is taken apart into the title
// Importe and the letter D for the leading sign, its width stays 1200, and its place, counted from
// 0, is shown as 002.
void TstFrmConfFlex::cargaLaDisposicion()
{
    Editor ed;
    ed.abre();
    QCOMPARE(ed.w->windowTitle(), QString("Modificación del MsFlexGrid --> PRUEBA_FLEXPLANTILLA"));
    QCOMPARE(ed.w->NombreFlex(), QString("FLEXPLANTILLA"));
    QCOMPARE(ed.g()->rowCount(), 4);
    QCOMPARE(ed.celda(2, cfOrdenPgm), QString("104"));
    QCOMPARE(ed.celda(2, cfOrdenPanta), QString("002"));
    QCOMPARE(ed.celda(2, cfTitulo), QString("Importe"));
    QCOMPARE(ed.celda(2, cfAncho), QString("1200"));
    QCOMPARE(ed.celda(2, cfAjuste), QString("D"));
    QCOMPARE(ed.celda(0, cfMarca), QString("OLD"));
    QCOMPARE(ed.g()->currentRow(), 0);
    QCOMPARE(ed.g()->currentColumn(), int(cfOrdenPanta));
    // The preview shows the layout as the grid windows do.
    QCOMPARE(ed.w->FlexExterno()->columnCount(), 4);
    QCOMPARE(ed.w->FlexExterno()->horizontalHeaderItem(3)->text(), QString("Concepto"));
    QCOMPARE(ed.w->FlexExterno()->item(0, 2)->text(), QString("104"));
    QVERIFY(ed.w->cmdSalir()->isEnabled());
    QVERIFY(!ed.w->cmdGraba()->isEnabled());
    QVERIFY(!ed.w->cmdUndo()->isEnabled());
    QVERIFY(!ed.w->cmdVerFlex()->isEnabled());
}

// The full path from edit to storage. Importe and Concepto start at 002 and 003 and swap places;
// the sorting happens at the preview, so until then both stay on their grid rows and are addressed
// as rows 2 and 3.
void TstFrmConfFlex::reordenaVeYGraba()
{
    Editor ed;
    ed.abre();
    // Row 3 (Importe) to the last place, row 4 (Concepto) before it, renamed and right-aligned.
    ed.g()->setCurrentCell(2, cfOrdenPanta);
    ed.teclea("3");
    // The text stays as typed while the cell is current; leaving it below turns it into 003.
    QCOMPARE(ed.celda(2, cfOrdenPanta), QString("3"));
    QCOMPARE(ed.celda(2, cfMarca), QString("MOD"));
    QVERIFY(!ed.w->cmdSalir()->isEnabled());
    QVERIFY(ed.w->cmdVerFlex()->isEnabled());
    QVERIFY(ed.w->FlexExterno()->isHidden());
    ed.g()->setCurrentCell(3, cfOrdenPanta);
    QCOMPARE(ed.celda(2, cfOrdenPanta), QString("003"));
    ed.teclea("2");
    ed.tecla(Qt::Key_Right);
    ed.teclea("concepto largo");
    QCOMPARE(ed.celda(3, cfTitulo), QString("Concepto largo"));
    ed.tecla(Qt::Key_Right);
    ed.teclea("3");
    // Moving within the row checks the cell left: width 3 asks, and Yes keeps it.
    ed.e.cajas().si();
    ed.tecla(Qt::Key_Right);
    QCOMPARE(ed.e.cajas().pendientes(), 0);
    QCOMPARE(ed.celda(3, cfAncho), QString("0003"));
    ed.teclea("d");
    // Moving to another row checks every cell of the row left.
    ed.e.cajas().si();
    // The width is still 3, so leaving the row asks a second time about a value already accepted.
    ed.g()->setCurrentCell(1, cfAncho);
    QCOMPARE(ed.e.cajas().pendientes(), 0);
    QCOMPARE(ed.e.cajas().cajas().size(), 2);
    ed.g()->setCurrentCell(3, cfAncho);
    ed.teclea("0900");
    ed.w->cmdVerFlex()->click();
    QCOMPARE(ed.e.cajas().cajas().size(), 2);
    // The new order, positions renumbered, markers carried over.
    QCOMPARE(ed.celda(2, cfOrdenPgm), QString("105"));
    QCOMPARE(ed.celda(3, cfOrdenPgm), QString("104"));
    QCOMPARE(ed.celda(3, cfOrdenPanta), QString("003"));
    QCOMPARE(ed.celda(2, cfMarca), QString("MOD"));
    QCOMPARE(ed.celda(0, cfMarca), QString("OLD"));
    QCOMPARE(ed.w->FlexExterno()->horizontalHeaderItem(2)->text(), QString("Concepto largo"));
    QVERIFY(ed.w->cmdGraba()->isEnabled());
    QVERIFY(!ed.w->cmdVerFlex()->isEnabled());
    ed.w->cmdGraba()->click();
    QVERIFY(!ed.w->isVisible());
    QCOMPARE(ed.guardado("COLPGM002"), QString("105"));
    // The letter d became the leading sign, and the bar appears because Concepto is no longer
    // last; Importe, now last, loses its bar.
    QCOMPARE(ed.guardado("TITULO002"), QString(">Concepto largo|"));
    QCOMPARE(ed.guardado("ANCHO002"), QString("0900"));
    QCOMPARE(ed.guardado("TITULO003"), QString(">Importe"));
    QCOMPARE(ed.guardado("VERSION"), QString("000"));
    // The owning window takes it the next time.
    ArrayDtsCol a = plantilla();
    // Starting again from the template proves that the stored layout wins: the call replaces
    // fila(3), Importe in the template, with the renamed Concepto.
    GetPutArrayFlexGrid("G", a);
    QCOMPARE(a.fila(3).e2, QString(">Concepto largo|"));
}

// Row 3 takes position 2 while row 2 keeps it, so the positions read 0, 1, 2, 2. The preview
// refuses such a set, leaves row 3 where it was and keeps Save disabled.
void TstFrmConfFlex::posicionRepetida()
{
    Editor ed;
    ed.abre();
    ed.g()->setCurrentCell(3, cfOrdenPanta);
    ed.teclea("2");
    ed.e.cajas().ok();
    ed.w->cmdVerFlex()->click();
    QCOMPARE(ed.e.cajas().textos(), QStringList{"Existe/n Columna/s MAL Ordenada/s"});
    QCOMPARE(ed.g()->currentRow(), 3); // the first position no row holds is 3
    QVERIFY(!ed.w->cmdGraba()->isEnabled());
    QCOMPARE(ed.celda(3, cfOrdenPgm), QString("105"));
}

// A width of 50 raises the question and No refuses it: the row is marked ERR and the cursor stays
// in the cell despite the arrow key. The four digits are filled in even so.
void TstFrmConfFlex::anchoProhibido()
{
    Editor ed;
    ed.abre();
    ed.g()->setCurrentCell(2, cfAncho);
    ed.teclea("50");
    ed.e.cajas().no();
    ed.tecla(Qt::Key_Right);
    QCOMPARE(ed.e.cajas().textos().value(0).left(12), QString("Anchos entre"));
    QCOMPARE(ed.celda(2, cfMarca), QString("ERR"));
    QCOMPARE(ed.g()->currentColumn(), int(cfAncho));
    QCOMPARE(ed.celda(2, cfAncho), QString("0050"));
}

// Two answers are queued at once because Undo is pressed twice: the No keeps the window open, the
// Yes closes it without saving.
void TstFrmConfFlex::deshacer()
{
    Editor ed;
    ed.abre();
    ed.g()->setCurrentCell(1, cfTitulo);
    ed.teclea("x");
    ed.e.cajas().no().si();
    ed.w->cmdUndo()->click();
    QVERIFY(ed.w->isVisible());
    const Caja c = ed.e.cajas().cajas().value(0);
    QCOMPARE(c.titulo, QString("Permiso para Anular Trabajo Realizado"));
    QCOMPARE(c.texto, SaltosDeLinea(4) + "¿Desea perder las Modificaciones Realizadas en el Flex FLEXPLANTILLA?"
                          + SaltosDeLinea(3));
    ed.w->cmdUndo()->click();
    QVERIFY(!ed.w->isVisible());
    QCOMPARE(ed.guardado("TITULO001"), QString("^Texto|"));
}

// DEFINIDO is set to NO after the Editor has stored the layout, so the entry is still listed but
// choosing it brings a box and closes the window. abre cannot be used, since it waits for the grid
// to take the focus.
void TstFrmConfFlex::noUtilizado()
{
    Editor ed;
    SaveSetting(Estado().CodigoAplicacion(), "PRUEBA_FlexPlantilla", "DEFINIDO", "NO");
    ed.e.cajas().ok();
    ed.w = std::make_unique<frmConfFlexAdo>();
    ed.w->show();
    ed.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(ed.w.get()));
    // A click on the entry in the dropped list chooses it as Enter does.
    QComboBox* lista = ed.w->cmbNombresDeFlex();
    QTRY_VERIFY(lista->view()->isVisible());
    QTest::mouseClick(lista->view()->viewport(), Qt::LeftButton, {},
                      lista->view()->visualRect(lista->model()->index(0, 0)).center());
    QTRY_VERIFY(!ed.w->isVisible());
    QCOMPARE(ed.e.cajas().cajas().value(0).titulo, QString("Imposible Modificar un FlexGrid no Utilizado"));
}

// Esc in a changed cell gives its text back, again sends the focus to Undo, and on Undo
// leaves the window open: the changes go only through Undo's question.
void TstFrmConfFlex::escapeHastaDeshacer()
{
    Editor ed;
    ed.abre();
    ed.g()->setCurrentCell(1, cfTitulo);
    ed.teclea("x");
    ed.tecla(Qt::Key_Escape);
    ed.tecla(Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), ed.w->cmdUndo());
    QTest::keyClick(ed.w->cmdUndo(), Qt::Key_Escape);
    QVERIFY(ed.w->isVisible());
    QVERIFY(ed.e.cajas().cajas().isEmpty());
    // The first Esc was to restore the text, but the window still counts as changed, so Undo asks
    // before it closes.
    ed.e.cajas().si();
    ed.w->cmdUndo()->click();
    QCOMPARE(ed.e.cajas().cajas().value(0).titulo, QString("Permiso para Anular Trabajo Realizado"));
    QVERIFY(!ed.w->isVisible());
}

// Typing the letter a cell already holds changes nothing: the row stays untouched and
// the buttons as they were; another letter changes the row.
void TstFrmConfFlex::mismaLetra()
{
    Editor ed;
    ed.abre();
    ed.g()->setCurrentCell(2, cfAjuste);
    ed.teclea("d");
    QCOMPARE(ed.celda(2, cfAjuste), QString("D"));
    QCOMPARE(ed.celda(2, cfMarca), QString("OLD"));
    QVERIFY(ed.w->cmdSalir()->isEnabled());
    QVERIFY(!ed.w->cmdUndo()->isEnabled());
    QVERIFY(!ed.w->cmdVerFlex()->isEnabled());
    QVERIFY(ed.w->FlexExterno()->isVisible());
    ed.teclea("i");
    QCOMPARE(ed.celda(2, cfAjuste), QString("I"));
    QCOMPARE(ed.celda(2, cfMarca), QString("MOD"));
    QVERIFY(!ed.w->cmdSalir()->isEnabled());
    QVERIFY(ed.w->cmdVerFlex()->isEnabled());
    QVERIFY(ed.e.cajas().cajas().isEmpty());
}

// Enter moves on and the cell left takes its digits; an emptied width is "0000" and
// goes so to the preview.
void TstFrmConfFlex::enterDejaLaCeldaNormalizada_data()
{
    // fila and columna are the grid cell; visto is the text expected once it has been left. An
    // empty tecleado means that the cell is cleared with Delete.
    QTest::addColumn<int>("fila");
    QTest::addColumn<int>("columna");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("visto");
    QTest::newRow("width") << 2 << int(cfAncho) << "150" << "0150";
    QTest::newRow("width emptied") << 2 << int(cfAncho) << "" << "0000";
    // Row 3 already stands at 003, so typing 3 keeps the positions free of duplicates.
    QTest::newRow("position") << 3 << int(cfOrdenPanta) << "3" << "003";
}

void TstFrmConfFlex::enterDejaLaCeldaNormalizada()
{
    QFETCH(int, fila);
    QFETCH(int, columna);
    QFETCH(QString, tecleado);
    QFETCH(QString, visto);
    Editor ed;
    ed.abre();
    ed.g()->setCurrentCell(fila, columna);
    if (tecleado.isEmpty())
        ed.tecla(Qt::Key_Delete);
    else
        ed.teclea(tecleado);
    ed.tecla(Qt::Key_Return);
    QCOMPARE(ed.g()->currentColumn(), columna + 1);
    QCOMPARE(ed.celda(fila, columna), visto);
    QVERIFY(ed.e.cajas().cajas().isEmpty());
    QTest::mouseClick(ed.w->cmdVerFlex(), Qt::LeftButton);
    // Grid rows count from 0 and the layout's columns from 1: row 2 is fila(3), whose e3 is the
    // width.
    const FilaDtsCol& f = ed.w->disposicion().fila(fila + 1);
    QCOMPARE(columna == cfAncho ? f.e3 : ed.celda(fila, cfOrdenPanta), visto);
}

// A click on Preview leaves the cell typed: the width goes to the preview and is saved
// with four digits.
void TstFrmConfFlex::clicEnUnBotonDejaLaCelda()
{
    Editor ed;
    ed.abre();
    ed.g()->setCurrentCell(2, cfAncho);
    ed.teclea("150");
    QTest::mouseClick(ed.w->cmdVerFlex(), Qt::LeftButton);
    QVERIFY(ed.w->cmdGraba()->isEnabled());
    QCOMPARE(ed.celda(2, cfAncho), QString("0150"));
    QCOMPARE(ed.w->disposicion().fila(3).e3, QString("0150"));
    QTest::mouseClick(ed.w->cmdGraba(), Qt::LeftButton);
    QVERIFY(!ed.w->isVisible());
    QCOMPARE(ed.guardado("ANCHO002"), QString("0150"));
}

// "^OrdenPgm|^|^OrdenPanta|<Titulo de la Columna|^Ancho|^Ajuste": the cells are aligned so.
void TstFrmConfFlex::celdasAlineadasComoElFormato()
{
    Editor ed;
    ed.abre();
    for (int r = 0; r < ed.g()->rowCount(); ++r)
        for (int c = cfOrdenPgm; c < cfColumnas; ++c)
            QCOMPARE(Qt::Alignment(ed.g()->item(r, c)->textAlignment()) & Qt::AlignHorizontal_Mask,
                     c == cfTitulo ? Qt::AlignLeft : Qt::AlignHCenter);
}

// The frame of the list: at 2000, 500, 2000 high, as wide as the widest name plus 850 and 800.
void TstFrmConfFlex::marcoDeLaLista()
{
    // A second, longer name is stored beside the template's, so the width has to follow the widest
    // entry. abre demands a single entry and is not used; only geometry is read, so an exposed
    // window is enough.
    Editor ed;
    ArrayDtsCol otra = plantilla();
    otra.fila(0).e2 = QStringLiteral("FlexDeNombreMasLargo");
    GetPutArrayFlexGrid("G", otra);
    ed.w = std::make_unique<frmConfFlexAdo>();
    ed.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(ed.w.get()));
    QWidget* w = ed.w.get();
    auto* marco = ed.w->findChild<QGroupBox*>();
    QVERIFY(marco);
    const int texto = Twips(w, w->fontMetrics().horizontalAdvance("PRUEBA_FLEXDENOMBREMASLARGO"));
    QCOMPARE(marco->pos(), QPoint(Pixels(w, 2000), Pixels(w, 500)));
    QCOMPARE(marco->height(), Pixels(w, 2000));
    // The width has been through twips and back, so one pixel of rounding is allowed.
    QVERIFY2(qAbs(marco->width() - Pixels(w, texto + 850 + 800)) <= 1, qPrintable(QString::number(marco->width())));
    QComboBox* lista = ed.w->cmbNombresDeFlex();
    QCOMPARE(lista->pos(), QPoint(Pixels(w, 400), Pixels(w, 300)));
    QVERIFY(qAbs(lista->width() - Pixels(w, texto + 850)) <= 1);
}

QTEST_MAIN(TstFrmConfFlex)
#include "tst_frmconfflex.moc"
