/*
 * Checks the functions that make a QTableWidget behave as the program's grid: preparing it from a
 * layout, reading widths back in twips, scrolling to the current cell and keeping fixed columns
 * from becoming current. The tests share one small layout, in which column 0 is fixed, column 1
 * hidden and column 2 the first movable one, and the expected positions rest on that. Tests of
 * scrolling, mouse and keyboard show the grid and wait for its window first, since they depend on
 * real geometry and focus.
 */
#include "shell/FlexGrid.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

using namespace velmor;

namespace {

// Rows -1 and 0 describe the grid, and each row added after them is one column. The first
// character of the caption sets the alignment (< left, ^ centre, > right), and the last field is
// the width in twips, where "0000" hides the column. The width in row 0 starts at "0000" and is
// filled in by PreparaFlexGrid.
ArrayDtsCol disposicion()
{
    ArrayDtsCol a;
    a.fila(-1) = {"001", "", ""};
    a.fila(0) = {"001", "FlexRboDvBco", "0000"};
    a.anade("0", "<Código|", "0300");
    a.anade("7", "^Oculta|", "0000");
    a.anade("3", ">Importe", "1000");
    return a;
}

// A twip is 1/1440 of an inch. At 96 dpi, 1000 twips are 66.67 and give 67 pixels, and 300 give
// 20.
int pixels(const QWidget& w, int twips) { return qRound(twips * w.logicalDpiX() / 1440.0); }

} // namespace

class TstFlexGridQt : public QObject {
    Q_OBJECT
private slots:
    void preparaDesdeLaDisposicion();
    void anchoCambiadoPorElUsuario();
    void muestraCeldaActual_data();
    void muestraCeldaActual();
    void celdaFijaNoEsActual_data();
    void celdaFijaNoEsActual();
    void tecladoSinColumnaFija_data();
    void tecladoSinColumnaFija();
};

void TstFlexGridQt::preparaDesdeLaDisposicion()
{
    QTableWidget grid;
    ArrayDtsCol a = disposicion();
    PreparaFlexGrid(&grid, a);
    QCOMPARE(grid.columnCount(), 3);
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.horizontalHeaderItem(0)->text(), QString("Código"));
    QCOMPARE(grid.horizontalHeaderItem(1)->text(), QString("Oculta"));
    QCOMPARE(grid.horizontalHeaderItem(2)->text(), QString("Importe"));
    // The mask leaves out the vertical bits, which may be set in the same value.
    QCOMPARE(Qt::Alignment(grid.horizontalHeaderItem(0)->textAlignment()) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(Qt::Alignment(grid.horizontalHeaderItem(1)->textAlignment()) & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QCOMPARE(Qt::Alignment(grid.horizontalHeaderItem(2)->textAlignment()) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QVERIFY(!grid.isColumnHidden(0));
    QVERIFY(grid.isColumnHidden(1));
    QCOMPARE(grid.columnWidth(2), pixels(grid, 1000));
    // A column narrower than its caption keeps the layout's width.
    QCOMPARE(grid.columnWidth(0), pixels(grid, 300));
    QCOMPARE(a.fila(1).e3, QString("0300"));
    // PreparaFlexGrid writes the total back into the layout: 300 + 0 + 1000 for the columns and
    // 300 more. The grid's own width below follows this figure.
    QCOMPARE(a.fila(0).e3, QString("1600"));
    QCOMPARE(grid.width(), pixels(grid, 1600));
    QCOMPARE(grid.property("ColsFijas").toInt(), 1);
    QCOMPARE(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    QCOMPARE(grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QVERIFY(grid.rowHeight(0) >= pixels(grid, 270));
}

void TstFlexGridQt::anchoCambiadoPorElUsuario()
{
    QTableWidget grid;
    ArrayDtsCol a = disposicion();
    PreparaFlexGrid(&grid, a);
    // A hidden column measures 0, whatever its place in the layout.
    QCOMPARE(AnchoColumnaTwips(&grid, 1), 0);
    // At 96 dpi, 1500 twips are exactly 100 pixels, which must come back as 1500.
    grid.setColumnWidth(2, pixels(grid, 1500));
    QCOMPARE(AnchoColumnaTwips(&grid, 2), 1500);
}

void TstFlexGridQt::muestraCeldaActual_data()
{
    QTest::addColumn<int>("columna");
    QTest::addColumn<bool>("mueve");
    QTest::newRow("cell out of view") << 2 << true;
    QTest::newRow("fixed column") << 0 << false;
}

void TstFlexGridQt::muestraCeldaActual()
{
    QFETCH(int, columna);
    QFETCH(bool, mueve);
    QTableWidget grid;
    ArrayDtsCol a = disposicion();
    // Six more columns of 1500 twips bring the sum to 10300, far over the 3000 of the window, so
    // the horizontal bar has somewhere to go.
    for (int i = 0; i < 6; ++i)
        a.anade("9", "<X|", "1500");
    PreparaFlexGrid(&grid, a);
    grid.setFixedSize(pixels(grid, 3000), 200);
    grid.setRowCount(40);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentCell(39, columna);
    // The bars are moved after setCurrentCell, which scrolls to the cell by itself. They end at
    // the top and at the far right, away from the cell at row 39.
    grid.verticalScrollBar()->setValue(0);
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    const int izquierda = grid.horizontalScrollBar()->value();
    QVERIFY(izquierda > 0);

    MuestraCeldaActualFlex(&grid, 9);
    // Painting must be on again after the call, or the grid would stay frozen.
    QVERIFY(grid.updatesEnabled());
    if (mueve) {
        // The last rows, and the current one whole even where fewer than nine show.
        QVERIFY(grid.rowAt(0) >= 31);
        QVERIFY(grid.viewport()->rect().contains(grid.visualRect(grid.currentIndex())));
        QCOMPARE(grid.horizontalScrollBar()->value(), 0);
    } else {
        // With the current cell in a fixed column neither bar moves.
        QCOMPARE(grid.rowAt(0), 0);
        QCOMPARE(grid.horizontalScrollBar()->value(), izquierda);
    }
}

void TstFlexGridQt::celdaFijaNoEsActual_data()
{
    QTest::addColumn<int>("columna");      // the cell clicked in row 2
    QTest::addColumn<bool>("doble");
    QTest::addColumn<int>("actual");       // the current column after it
    QTest::newRow("click on the fixed column") << 0 << false << 2;
    QTest::newRow("double click on the fixed column") << 0 << true << 2;
    QTest::newRow("click on a movable column") << 2 << false << 2;
}

// The mouse never makes a cell of a fixed column current: a click there takes the
// first movable column shown (the hidden one is skipped) of the row clicked; a double
// click still reaches the grid with the cell clicked.
void TstFlexGridQt::celdaFijaNoEsActual()
{
    QFETCH(int, columna);
    QFETCH(bool, doble);
    QFETCH(int, actual);
    QTableWidget grid;
    ArrayDtsCol a = disposicion();
    PreparaFlexGrid(&grid, a);
    grid.setRowCount(3);
    grid.resize(grid.width(), 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The current cell starts in row 0, so finding it in row 2 proves that the click moved it.
    grid.setCurrentCell(0, 2);
    QSignalSpy dobles(&grid, &QTableWidget::cellDoubleClicked);
    // visualRect() gives coordinates of the viewport, so the mouse events go to the viewport and
    // not to the grid.
    const QPoint punto = grid.visualRect(grid.model()->index(2, columna)).center();
    if (doble)
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, punto);
    else
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, punto);
    QCOMPARE(grid.currentRow(), 2);
    QCOMPARE(grid.currentColumn(), actual);
    QCOMPARE(dobles.size(), doble ? 1 : 0);
    // The signal carries the cell under the mouse, (2, 0) for the fixed column, although the
    // current cell is then (2, 2).
    if (doble)
        QCOMPARE(dobles.first(), (QVariantList { 2, columna }));
}

void TstFlexGridQt::tecladoSinColumnaFija_data()
{
    QTest::addColumn<int>("fila");    // the current cell before the key
    QTest::addColumn<int>("columna");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("modificadores");
    QTest::addColumn<int>("filaTras"); // and after it
    QTest::addColumn<int>("columnaTras");
    QTest::newRow("Left on the first movable column") << 1 << 2 << int(Qt::Key_Left) << 0 << 1 << 2;
    QTest::newRow("Ctrl+Left") << 1 << 2 << int(Qt::Key_Left) << int(Qt::ControlModifier) << 1 << 2;
    QTest::newRow("Home") << 1 << 3 << int(Qt::Key_Home) << 0 << 1 << 2;
    QTest::newRow("Ctrl+Home") << 2 << 3 << int(Qt::Key_Home) << int(Qt::ControlModifier) << 0 << 2;
    // Moving back from the first movable column wraps to the last column of the row above, (1, 2)
    // to (0, 3). Tab in the next row does the reverse, (1, 3) to (2, 2), passing over columns 0
    // and 1.
    QTest::newRow("Shift+Tab on the first movable column") << 1 << 2 << int(Qt::Key_Backtab) << int(Qt::ShiftModifier)
                                                           << 0 << 3;
    QTest::newRow("Tab on the last column") << 1 << 3 << int(Qt::Key_Tab) << 0 << 2 << 2;
    QTest::newRow("Left between movable columns") << 1 << 3 << int(Qt::Key_Left) << 0 << 1 << 2;
}

// The keyboard never makes a cell of a fixed column current either (the hidden column
// is passed over); nor does the focus coming to a grid without a current cell.
void TstFlexGridQt::tecladoSinColumnaFija()
{
    QFETCH(int, fila);
    QFETCH(int, columna);
    QFETCH(int, tecla);
    QFETCH(int, modificadores);
    QFETCH(int, filaTras);
    QFETCH(int, columnaTras);
    QTableWidget grid;
    ArrayDtsCol a = disposicion();
    // Column 3 gives the keys a second movable column to go to and to come from.
    a.anade("4", ">Otro", "0500");
    PreparaFlexGrid(&grid, a);
    grid.setRowCount(3);
    grid.resize(grid.width(), 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Focus arrives before any cell is current, and must choose row 0 and column 2, neither the
    // fixed nor the hidden column.
    grid.setFocus(Qt::TabFocusReason);
    QCOMPARE(grid.currentRow(), 0);
    QCOMPARE(grid.currentColumn(), 2);
    grid.setCurrentCell(fila, columna);
    QTest::keyClick(&grid, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
    QCOMPARE(grid.currentRow(), filaTras);
    QCOMPARE(grid.currentColumn(), columnaTras);
}

QTEST_MAIN(TstFlexGridQt)
#include "tst_flexgridqt.moc"
