#include "EntornoPrueba.h"
#include "MuestraActiva.h"
#include "PruebaKum.h"
#include "TextosRecortados.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "properties/frmCoefPorCol.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

QString celda(const frmCoefPorCol& w, int f, int c)
{
    const QTableWidgetItem* i = w.Flex1->item(f, c);
    return i ? i->text() : QString("<sin celda>");
}

void pulsa(
    frmCoefPorCol& w, int f, int c, Qt::KeyboardModifiers mods = {}, Qt::MouseButton boton = Qt::LeftButton)
{
    QTableWidgetItem* i = w.Flex1->item(f, c);
    QVERIFY(i);
    w.Flex1->scrollToItem(i);
    QTest::mouseClick(w.Flex1->viewport(), boton, mods, w.Flex1->visualItemRect(i).center());
}

void enter(QWidget* w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

// Where a cell shows inside the grid, in the grid's coordinates: one place for each
// view of the grid that shows some of it.
QList<QRect> seVe(const frmCoefPorCol& w, int f, int c)
{
    QList<QRect> r;
    QList<QTableView*> vistas { w.Flex1 };
    vistas += w.Flex1->findChildren<QTableView*>();
    for (const QTableView* v : vistas) {
        if (!v->isVisibleTo(w.Flex1) || v->isRowHidden(f) || v->isColumnHidden(c))
            continue;
        const QRect a = v->visualRect(v->model()->index(f, c)).intersected(v->viewport()->rect());
        if (!a.isEmpty())
            r << a.translated(v->viewport()->mapTo(w.Flex1, QPoint(0, 0)));
    }
    return r;
}

// The cell shown whole in one place.
QRect entera(const frmCoefPorCol& w, int f, int c)
{
    const QList<QRect> r = seVe(w, f, c);
    const QSize tam = w.Flex1->visualRect(w.Flex1->model()->index(f, c)).size();
    return r.size() == 1 && r.first().size() == tam ? r.first() : QRect();
}

// Property 001 with more owners and columns than the grid shows at once.
void fincaGrande(int columnas, int propietarios)
{
    QVERIFY(AltaFinca("001", columnas));
    QVERIFY(AltaCuentaFinca("001", "COMUNIDAD PRUEBA"));
    for (int p = 1; p <= propietarios; ++p)
        QVERIFY(AltaPropietario("001", QString::asprintf("%03d", p), QString("Piso %1").arg(p)));
    for (int c = 1; c <= columnas; ++c)
        QVERIFY(AltaColumna("001", c, QString("Columna %1").arg(c), "100"));
}

// Property 001 with its account and three owners; with columns when asked.
void finca001(bool conColumnas)
{
    QVERIFY(AltaFinca("001", conColumnas ? 2 : 0));
    QVERIFY(AltaCuentaFinca("001", "COMUNIDAD PRUEBA"));
    QVERIFY(AltaPropietario("001", "001", "1ºA"));
    QVERIFY(AltaPropietario("001", "002", "1ºB"));
    QVERIFY(AltaPropietario("001", "007", "Local"));
    if (!conColumnas)
        return;
    QVERIFY(AltaColumna("001", 1, "General", "100"));
    QVERIFY(AltaColumna("001", 2, "Escalera", "10"));
    QVERIFY(AltaParte("001", "001", 1, "60"));
    QVERIFY(AltaParte("001", "002", 1, "40"));
    QVERIFY(AltaParte("001", "001", 2, "4"));
    QVERIFY(AltaParte("001", "002", 2, "6"));
}

// Types the property and goes on to its owners.
void abre(frmCoefPorCol& w)
{
    QTest::keyClicks(w.txtCdFin, "001");
    QVERIFY(w.cmdSigue->isEnabled());
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QVERIFY(!w.txtCdFin->isEnabled());
}

QStringList columnas()
{
    return Filas("TxDeCol", "CdCol, TxDeCol, TotDeCol", "001", "CdCol");
}

QStringList partes()
{
    return Filas("ParteProp", "CdPro, CdCol, ParDeCol", "001", "CdPro, CdCol");
}

// Enabled state of Sigue, Graba, Undo, Anula, Salir, Busca, Excel.
QString botones(const frmCoefPorCol& w)
{
    QString r;
    for (const QPushButton* b :
        { w.cmdSigue, w.cmdGraba, w.cmdUndo, w.cmdAnula, w.cmdSalir, w.cmdBusca, w.cmdExcel })
        r += b->isEnabled() ? '1' : '0';
    return r;
}

} // namespace

class TstFrmCoefPorCol : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void defineYGraba_data() { FilasMotor(); }
    void defineYGraba();
    void teclasDeCelda();
    void cajasDeColumna();
    void menuYUnaColumna();
    void vueltaAlCodigo();
    void pegaSinModificar();
    void fallaAlGrabar_data() { FilasMotor(); }
    void fallaAlGrabar();
    void propietarioSinCodigo_data() { FilasMotor(); }
    void propietarioSinCodigo();
    void anulaYAnadeColumna();
    void buscaConF4();
    void buscaSinElegir_data();
    void buscaSinElegir();
    void fincaSinPropietarios();
    void escapeTrasBuscar();
    void lecturaFallida_data() { FilasMotor(); }
    void lecturaFallida();
    void salirConCambios_data();
    void salirConCambios();
    void anchosConElRaton();
    void fijasALaVista();
    void celdaFueraDeLaVista();
};

// An owner without a code ("NUL" on its row) given a part: the save keeps the part
// under "NUL", and the property typed again shows it.
void TstFrmCoefPorCol::propietarioSinCodigo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    QVERIFY(AltaFinca("001", 1));
    QVERIFY(AltaCuentaFinca("001", "COMUNIDAD PRUEBA"));
    QVERIFY(AltaPropietario("001", "001", "1ºA"));
    QVERIFY(AltaPropietario("001", QVariant(), QVariant()));
    QVERIFY(AltaColumna("001", 1, "General", "100"));
    QVERIFY(AltaParte("001", "001", 1, "60"));
    frmCoefPorCol w;
    Activa(w);
    abre(w);
    QCOMPARE(celda(w, 4, 1), QString("NUL"));
    pulsa(w, 4, 3);
    QTest::keyClicks(w.Flex1, "40");
    enter(w.Flex1);
    QCOMPARE(celda(w, 3, 3), QString("0,0000"));
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos().size(), 1);
    QCOMPARE(partes(), (QStringList { "001|1|60,0000", "NUL|1|40,0000" }));
    QCOMPARE(EstadoSemaforo(), QString("V"));
    QVERIFY(w.txtCdFin->isEnabled());
    abre(w);
    // The first owner cell, entered, in the general form.
    QCOMPARE(celda(w, 4, 3), QString("40"));
    QCOMPARE(celda(w, 3, 3), QString("0,0000"));
}

void TstFrmCoefPorCol::defineYGraba()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca001(false);
    frmCoefPorCol w;
    Activa(w);
    QVERIFY(w.txtCdFin->hasFocus());
    QCOMPARE(botones(w), QString("0000110"));

    e.cajas().ok();
    QTest::keyClicks(w.txtCdFin, "00");
    QCOMPARE(w.lblTxFin->text(), QString("Finca INEXISTENTE"));
    QTest::keyClicks(w.txtCdFin, "1");
    QCOMPARE(e.cajas().textos(), QStringList { "¡¡¡  FINCA SIN COLUMNAS !!!" });
    QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD PRUEBA"));
    QVERIFY(w.cmdSigue->hasFocus());
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    // No column has a code: the code box takes the focus and writes "0".
    QVERIFY(w.txtDtsCol[0]->hasFocus());
    QCOMPARE(w.Flex1->rowCount(), 7);
    QCOMPARE(celda(w, 0, 3), QString("0"));
    QCOMPARE(celda(w, 6, 1), QString("007"));
    QCOMPARE(celda(w, 6, 2), QString("Local"));

    QTest::keyClicks(w.txtDtsCol[0], "1");
    enter(w.txtDtsCol[0]);
    QVERIFY(w.txtDtsCol[1]->hasFocus());
    QCOMPARE(celda(w, 0, 3), QString("001"));
    QTest::keyClicks(w.txtDtsCol[1], "general");
    QCOMPARE(celda(w, 1, 3), QString("General"));
    enter(w.txtDtsCol[1]);
    QTest::keyClicks(w.txtDtsCol[2], "100");
    QCOMPARE(celda(w, 3, 3), QString("100,0000"));
    enter(w.txtDtsCol[2]);
    QVERIFY(w.Flex1->hasFocus());
    QCOMPARE(celda(w, 2, 3), QString("100,0000"));
    QCOMPARE(botones(w), QString("0110001"));

    // Parts typed down the column.
    QTest::keyClicks(w.Flex1, "60");
    enter(w.Flex1);
    QTest::keyClicks(w.Flex1, "40");
    enter(w.Flex1);
    QCOMPARE(celda(w, 4, 3), QString("60,0000"));
    QCOMPARE(celda(w, 5, 3), QString("40,0000"));
    QCOMPARE(celda(w, 3, 3), QString("0,0000"));

    // A second column from the first; its title, total and parts changed.
    QTest::mouseClick(w.cmdMasColum, Qt::LeftButton);
    QCOMPARE(w.Flex1->columnCount(), 5);
    QCOMPARE(celda(w, 0, 4), QString("002"));
    QCOMPARE(celda(w, 4, 4), QString("60,0000"));
    QCOMPARE(w.cmdMasColum->text(), QString("Generar Columna 003 con Datos Columna 001"));
    // The add button's caption shows whole; the columns keep their widths whatever the
    // cells hold, and the added column gets none.
    const QStringList recortados = TextosRecortados(&w);
    QVERIFY2(recortados.isEmpty(), qPrintable(recortados.join(QLatin1Char('\n'))));
    const int codigo = TwipsAPixeles(&w, 375);
    QCOMPARE(QList<int>({ w.Flex1->columnWidth(1), w.Flex1->columnWidth(2), w.Flex1->columnWidth(3),
                 w.Flex1->columnWidth(4) }),
        QList<int>({ codigo, TwipsAPixeles(&w, 1750), 2 * codigo, w.Flex1->horizontalHeader()->defaultSectionSize() }));
    pulsa(w, 4, 4);
    QCOMPARE(w.txtDtsCol[0]->text(), QString("002"));
    QTest::mouseClick(w.txtDtsCol[1], Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::keyClicks(w.txtDtsCol[1], "escalera");
    QCOMPARE(celda(w, 1, 4), QString("Escalera"));
    QCOMPARE(celda(w, 1, 3), QString("General"));
    enter(w.txtDtsCol[1]);
    QTest::keyClicks(w.txtDtsCol[2], "10");
    QCOMPARE(celda(w, 3, 4), QString("-90,0000"));
    enter(w.txtDtsCol[2]);
    QTest::keyClicks(w.Flex1, "4");
    enter(w.Flex1);
    QTest::keyClicks(w.Flex1, "6");
    enter(w.Flex1);
    QCOMPARE(celda(w, 3, 4), QString("0,0000"));

    e.cajas().limpia();
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja permiso = e.cajas().cajas().first();
    QCOMPARE(permiso.titulo, QString("Permiso para Grabar Columna/Propietario"));
    QCOMPARE(permiso.texto,
        SaltosDeLinea(6) + "Permiso para Grabar Columna/Propietario" + SaltosDeLinea(4)
            + "  Pulsar 'Si' para Grabar." + SaltosDeLinea(1) + "  Pulsar 'No' para Continuar"
            + SaltosDeLinea(5));
    QCOMPARE(permiso.estilo, int(vbYesNo + vbQuestion));
    QCOMPARE(columnas(), (QStringList { "1|General|100,0000", "2|Escalera|10,0000" }));
    QCOMPARE(partes(), (QStringList { "001|1|60,0000", "001|2|4,0000", "002|1|40,0000", "002|2|6,0000" }));
    QCOMPARE(
        ValorUnico(Estado().DaoBaseKum, "SELECT NdCols FROM " + Estado().DaoBaseKum.tabla("Finca")).toInt(),
        2);
    QCOMPARE(EstadoSemaforo(), QString("V"));

    // Back without a property.
    QVERIFY(w.txtCdFin->isEnabled());
    QVERIFY(w.txtCdFin->text().isEmpty());
    QVERIFY(w.txtCdFin->hasFocus());
    QCOMPARE(botones(w), QString("0000110"));
    QCOMPARE(w.Flex1->rowCount(), 5);
    QCOMPARE(w.Flex1->columnCount(), 4);

    // Opened again, it shows what was saved.
    abre(w);
    QCOMPARE(celda(w, 2, 4), QString("10,0000"));
    QCOMPARE(celda(w, 4, 3), QString("60"));
    QCOMPARE(celda(w, 5, 3), QString("40,0000"));
    QCOMPARE(celda(w, 4, 4), QString("4,0000"));
    QCOMPARE(celda(w, 5, 4), QString("6,0000"));
    QCOMPARE(celda(w, 6, 4), QString(""));
    QCOMPARE(celda(w, 3, 3), QString("0,0000"));
    QCOMPARE(e.cajas().cajas().size(), 1);
}

void TstFrmCoefPorCol::teclasDeCelda()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001(true);
    QVERIFY(Ejecuta(Estado().DaoBaseKum,
        "UPDATE " + Estado().DaoBaseKum.tabla("ParteProp")
            + " SET ParDeCol = 12.5 WHERE CdPro = '001' AND CdCol = 1"));
    frmCoefPorCol w;
    Activa(w);
    abre(w);
    QVERIFY(w.Flex1->hasFocus());
    // Entered: general number format; one digit replaces it.
    QCOMPARE(celda(w, 4, 3), QString("12,5"));
    QCOMPARE(celda(w, 3, 3), QString("47,5000"));
    QTest::keyClicks(w.Flex1, "7");
    QCOMPARE(celda(w, 4, 3), QString("7"));
    QCOMPARE(celda(w, 3, 3), QString("53,0000"));
    QCOMPARE(w.Flex1->item(4, 3)->background().color(), QColor(255, 0, 0));
    QCOMPARE(botones(w), QString("0110001"));
    // Letters and the minus sign are refused; a point is the decimal comma.
    QTest::keyClicks(w.Flex1, "a-.25");
    QCOMPARE(celda(w, 4, 3), QString("7.25"));
    // Escape brings back the text on entry, a second one goes to Undo.
    QTest::keyClick(w.Flex1, Qt::Key_Escape);
    QCOMPARE(celda(w, 4, 3), QString("12,5"));
    QCOMPARE(w.Flex1->item(4, 3)->background().color(), QColor(255, 255, 0));
    QTest::keyClick(w.Flex1, Qt::Key_Escape);
    QVERIFY(w.cmdUndo->hasFocus());
    QCOMPARE(celda(w, 4, 3), QString("12,5000"));

    // Three digits without a comma take no more digits; a comma starts afresh.
    pulsa(w, 5, 3);
    QTest::keyClicks(w.Flex1, "1259");
    QCOMPARE(celda(w, 5, 3), QString("125"));
    pulsa(w, 5, 4);
    QTest::keyClicks(w.Flex1, ",");
    QCOMPARE(celda(w, 5, 4), QString(","));
    // Delete on an entered cell empties it; a zero is shown blank once left.
    pulsa(w, 4, 4);
    QTest::keyClick(w.Flex1, Qt::Key_Delete);
    QCOMPARE(celda(w, 4, 4), QString());
    QTest::keyClicks(w.Flex1, "0");
    pulsa(w, 6, 4);
    QCOMPARE(celda(w, 4, 4), QString());
    // Enter on the last owner of a column goes to the first owner of the next one;
    // on the grid's last cell it stays.
    pulsa(w, 6, 3);
    enter(w.Flex1);
    enter(w.Flex1);
    QCOMPARE(w.Flex1->currentRow(), 4);
    QCOMPARE(w.Flex1->currentColumn(), 4);
    pulsa(w, 6, 4);
    enter(w.Flex1);
    enter(w.Flex1);
    QCOMPARE(w.Flex1->currentRow(), 6);
    QCOMPARE(w.Flex1->currentColumn(), 4);
}

// The column boxes as typed: the total's digits and decimals capped and no minus, a full
// total refuses a digit even selected, the title's first letter a capital, Escape back
// to the value on entry and then to Undo, and the boxes follow the grid's column.
void TstFrmCoefPorCol::cajasDeColumna()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001(true);
    frmCoefPorCol w;
    for (const auto& [c, ayuda] :
        QList<std::pair<QWidget*, QString>> { { w.txtDtsCol[1], "Titulo de la Columna actual" },
            { w.txtDtsCol[2], "Suma de todas las partes de la Columna actual" },
            { w.cmdSigue, "Confirma los Criterios e inicia la Busqueda" },
            { w.cmdGraba, "Graba los datos de todas las lineas mostradas que hayan sido modificadas" },
            { w.cmdUndo, "Vuelve a seleccionar criterios" }, { w.cmdAnula, "Anula el Registro Actual" },
            { w.cmdBusca, "Busquedas con el Campo Actual" },
            { w.cmdSalir, "Finaliza la Ejecucion del Programa Actual" },
            { w.cmdMnuMntos, "Mantenimiento de Ficheros" },
            { w.cmdExcel, "Genera hoja excel con los datos en 6 columns" } })
        QCOMPARE(c->toolTip(), ayuda);
    Activa(w);
    abre(w);
    pulsa(w, 4, 4);
    QTest::mouseClick(w.txtDtsCol[2], Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(w.txtDtsCol[2]->text(), QString("10,0000"));
    QCOMPARE(w.txtDtsCol[2]->selectedText(), QString("10,0000"));
    QTest::keyClicks(w.txtDtsCol[2], "12345");
    QCOMPARE(w.txtDtsCol[2]->text(), QString("1234"));
    // The point stays as typed, read as the decimal mark.
    QTest::keyClicks(w.txtDtsCol[2], "-.56789");
    QCOMPARE(w.txtDtsCol[2]->text(), QString("1234.5678"));
    QCOMPARE(celda(w, 2, 4), QString("1234.5678"));
    QCOMPARE(celda(w, 3, 4), QString("1224,5678"));
    // Full: a digit over the selected total does nothing, Backspace empties it first.
    w.txtDtsCol[2]->selectAll();
    QTest::keyClicks(w.txtDtsCol[2], "9");
    QCOMPARE(w.txtDtsCol[2]->text(), QString("1234.5678"));
    QTest::keyClick(w.txtDtsCol[2], Qt::Key_Backspace);
    QTest::keyClicks(w.txtDtsCol[2], "9");
    QCOMPARE(w.txtDtsCol[2]->text(), QString("9"));
    QTest::keyClick(w.txtDtsCol[2], Qt::Key_Escape);
    QCOMPARE(w.txtDtsCol[2]->text(), QString("10,0000"));
    QCOMPARE(celda(w, 2, 4), QString("10,0000"));
    QTest::keyClick(w.txtDtsCol[2], Qt::Key_Escape);
    QVERIFY(w.cmdUndo->hasFocus());

    // The title of the second column: its first letter a capital, the rest as typed.
    pulsa(w, 5, 4);
    QTest::mouseClick(w.txtDtsCol[1], Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::keyClicks(w.txtDtsCol[1], "aBc");
    QCOMPARE(w.txtDtsCol[1]->text(), QString("ABc"));
    QCOMPARE(celda(w, 1, 4), QString("ABc"));
    QCOMPARE(celda(w, 1, 3), QString("General"));
    QTest::keyClicks(w.txtDtsCol[1], QString(40, u'x'));
    QCOMPARE(w.txtDtsCol[1]->text().size(), 32);
    enter(w.txtDtsCol[1]);
    QVERIFY(w.txtDtsCol[2]->hasFocus());
    enter(w.txtDtsCol[2]);
    QVERIFY(w.Flex1->hasFocus());
    // Code box: digits only, shown "000" once left.
    QTest::mouseClick(w.txtDtsCol[0], Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::keyClicks(w.txtDtsCol[0], "a7");
    QCOMPARE(w.txtDtsCol[0]->text(), QString("7"));
    enter(w.txtDtsCol[0]);
    QVERIFY(w.txtDtsCol[1]->hasFocus());
    QCOMPARE(w.txtDtsCol[0]->text(), QString("007"));
    QCOMPARE(celda(w, 0, 4), QString("007"));
}

// The grid's menu opens neither while a cell is being typed into nor before the owners
// are loaded; with one distribution column no column may be deleted.
void TstFrmCoefPorCol::menuYUnaColumna()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001(false);
    QVERIFY(AltaColumna("001", 1, "General", "100"));
    frmCoefPorCol w;
    Activa(w);
    QTest::keyClicks(w.txtCdFin, "001");
    QVERIFY(w.cmdSigue->hasFocus());
    pulsa(w, 0, 3, {}, Qt::RightButton);
    QVERIFY(!w.mnuMsFlexgrid->isVisible());
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);

    pulsa(w, 4, 3);
    QTest::keyClicks(w.Flex1, "5");
    pulsa(w, 4, 3, {}, Qt::RightButton);
    QVERIFY(!w.mnuMsFlexgrid->isVisible());
    QCOMPARE(celda(w, 4, 3), QString("5"));
    pulsa(w, 5, 3);
    pulsa(w, 4, 3, Qt::ShiftModifier);
    QCOMPARE(w.Flex1->selectedRanges().value(0).rowCount(), 2);
    QVERIFY(!w.cmdAnula->isEnabled());
    pulsa(w, 4, 3, {}, Qt::RightButton);
    QTRY_VERIFY(w.mnuMsFlexgrid->isVisible());
    w.mnuMsFlexgrid->hide();
}

// Back in the code box the loaded property is dropped, even with its code unchanged:
// Sigue goes off and Enter does nothing until the code is typed again.
void TstFrmCoefPorCol::vueltaAlCodigo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001(true);
    frmCoefPorCol w;
    Activa(w);
    QTest::keyClicks(w.txtCdFin, "001");
    QVERIFY(w.cmdSigue->hasFocus());
    QCOMPARE(w.Flex1->columnCount(), 5);
    QCOMPARE(celda(w, 3, 3), QString("-100,0000"));
    QTest::mouseClick(w.txtCdFin, Qt::LeftButton);
    QVERIFY(w.txtCdFin->hasFocus());
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD PRUEBA"));
    QCOMPARE(w.Flex1->columnCount(), 4);
    QCOMPARE(botones(w), QString("0000110"));
    enter(w.txtCdFin);
    QVERIFY(w.txtCdFin->hasFocus());
    QVERIFY(w.txtCdFin->isEnabled());
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    w.txtCdFin->setFocus();
    w.txtCdFin->selectAll();
    QTest::keyClicks(w.txtCdFin, "001");
    QVERIFY(w.cmdSigue->hasFocus());
    QCOMPARE(w.Flex1->columnCount(), 5);
    QVERIFY(e.cajas().textos().isEmpty());
}

void TstFrmCoefPorCol::pegaSinModificar()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001(true);
    frmCoefPorCol w;
    Activa(w);
    abre(w);
    QCOMPARE(botones(w), QString("0010001"));

    pulsa(w, 4, 3, {}, Qt::RightButton);
    QCOMPARE(w.mnuCopiar->text(), QString("Copiar 60,0000"));
    QCOMPARE(w.mnuPegar->text(), QString("Pegar (Nada o Blanco = Borrar)"));
    w.mnuMsFlexgrid->hide();
    w.mnuCopiar->trigger();
    // A selection dragged upwards fills the same cells.
    pulsa(w, 6, 3);
    pulsa(w, 5, 3, Qt::ShiftModifier);
    QVERIFY(w.cmdAnula->isEnabled());
    w.mnuPegar->trigger();
    QCOMPARE(w.Flex1->currentRow(), 6);
    QCOMPARE(w.Flex1->selectedRanges().size(), 1);
    QCOMPARE(w.Flex1->selectedRanges().first().rowCount(), 1);
    QCOMPARE(celda(w, 5, 3), QString("60,0000"));
    QCOMPARE(celda(w, 6, 3), QString("60,0000"));
    QCOMPARE(celda(w, 3, 3), QString("-80,0000"));
    // A paste alone leaves Save and Undo as they were: Undo asks nothing and the
    // pasted parts go.
    QCOMPARE(botones(w), QString("0010001"));
    e.cajas().limpia();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QVERIFY(e.cajas().textos().isEmpty());
    QVERIFY(w.txtCdFin->isEnabled());
    QCOMPARE(partes().size(), 4);
    QVERIFY(partes().contains("002|1|40,0000"));

    // Pasted again, then a part typed: now a change to be saved.
    abre(w);
    pulsa(w, 4, 3, {}, Qt::RightButton);
    w.mnuMsFlexgrid->hide();
    w.mnuCopiar->trigger();
    pulsa(w, 6, 3);
    pulsa(w, 5, 3, Qt::ShiftModifier);
    w.mnuPegar->trigger();
    QCOMPARE(celda(w, 5, 3), QString("60,0000"));
    QCOMPARE(botones(w), QString("0010001"));
    pulsa(w, 4, 3);
    QTest::keyClicks(w.Flex1, "60");
    enter(w.Flex1);
    QCOMPARE(celda(w, 3, 3), QString("-80,0000"));
    QCOMPARE(botones(w), QString("0110001"));

    // The check refuses it and the cursor goes to the column.
    e.cajas().ok();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "El Pendiente de la Columna 1 no es CERO" });
    QCOMPARE(w.Flex1->currentRow(), 4);
    QCOMPARE(w.Flex1->currentColumn(), 3);
    QVERIFY(w.Flex1->hasFocus());
    QCOMPARE(partes().size(), 4);

    // Undo asks first; No keeps the changes.
    e.cajas().limpia();
    e.cajas().no().si();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(celda(w, 6, 3), QString("60,0000"));
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    const QString q = "¿Pierde Modificaciones Realizadas en Columna/Propietario?";
    QCOMPARE(e.cajas().cajas().at(0).titulo, q);
    QCOMPARE(e.cajas().cajas().at(0).texto, SaltosDeLinea(6) + q + SaltosDeLinea(5));
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    QVERIFY(w.txtCdFin->isEnabled());
    QVERIFY(w.txtCdFin->text().isEmpty());
    QCOMPARE(partes().size(), 4);
}

void TstFrmCoefPorCol::fallaAlGrabar()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca001(true);
    QVERIFY(FallaAlInsertar(Estado().DaoBaseKum, "ParteProp", "CdPro", "002"));
    const QStringList antes = partes();
    frmCoefPorCol w;
    Activa(w);
    abre(w);
    QTest::keyClicks(w.Flex1, "50");
    enter(w.Flex1);
    QTest::keyClicks(w.Flex1, "50");
    enter(w.Flex1);

    e.cajas().si().ok();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("Descripción del Error Producido"));
    QCOMPARE(partes(), antes);
    QCOMPARE(columnas(), (QStringList { "1|General|100,0000", "2|Escalera|10,0000" }));
    QCOMPARE(EstadoSemaforo(), QString("V"));
    QCOMPARE(s.sesion().profundidad(), 0);
    // Still editing, with every change.
    QVERIFY(!w.txtCdFin->isEnabled());
    QCOMPARE(celda(w, 5, 3), QString("50,0000"));
    QVERIFY(w.cmdGraba->isEnabled());
}

void TstFrmCoefPorCol::anulaYAnadeColumna()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001(true);
    QVERIFY(AltaColumna("001", 3, "Portal", "1"));
    QVERIFY(AltaParte("001", "007", 3, "1"));
    frmCoefPorCol w;
    Activa(w);
    abre(w);
    QCOMPARE(w.Flex1->columnCount(), 6);

    pulsa(w, 4, 3);
    pulsa(w, 6, 3, Qt::ShiftModifier);
    QVERIFY(w.cmdAnula->isEnabled());
    pulsa(w, 4, 4);
    QVERIFY(!w.cmdAnula->isEnabled());
    pulsa(w, 5, 4, Qt::ShiftModifier);
    QVERIFY(w.cmdAnula->isEnabled());

    // No leaves the columns, yet marks the window modified.
    e.cajas().no();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("¿Seguro de 'ANULAR' la columna 002?"));
    QCOMPARE(w.Flex1->columnCount(), 6);
    QCOMPARE(botones(w), QString("0110001"));

    pulsa(w, 4, 4);
    pulsa(w, 5, 4, Qt::ShiftModifier);
    e.cajas().si();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    QCOMPARE(w.Flex1->columnCount(), 5);
    QCOMPARE(celda(w, 0, 4), QString("003"));
    QCOMPARE(celda(w, 1, 4), QString("Portal"));
    QCOMPARE(w.Flex1->currentColumn(), 4);
    QVERIFY(!w.cmdAnula->isEnabled());

    // Adding a column now repeats the code 003: the save refuses it.
    QTest::mouseClick(w.cmdMasColum, Qt::LeftButton);
    QCOMPARE(celda(w, 0, 5), QString("003"));
    e.cajas().limpia();
    e.cajas().ok();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "Columnas 2 y 3 con mismo Código o Grupo" });
    QCOMPARE(w.Flex1->currentColumn(), 4);
    QCOMPARE(columnas().size(), 3);
}

void TstFrmCoefPorCol::buscaConF4()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001(true);
    const Base d = Estado().ConexionDalVex;
    const qint64 recno
        = ValorUnico(d, "SELECT RECNO FROM " + d.tabla("Cuenta") + " WHERE CdCt = '4202001'").toLongLong();
    frmCoefPorCol w;
    PeticionBusca pedida;
    w.buscador = [&](const PeticionBusca& p) {
        pedida = p;
        return recno;
    };
    Activa(w);
    QTest::keyClick(w.txtCdFin, Qt::Key_F4);
    QCOMPARE(pedida.tabla, QString("Cuenta"));
    QCOMPARE(pedida.campos, QString("Recno, CdCt, TxCt, CtaSgte, Nif "));
    QCOMPARE(pedida.operador, QString("Like"));
    QCOMPARE(pedida.valorDesde, QString("4202"));
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD PRUEBA"));
    // As after typing the code: the columns shown, Sigue enabled with the focus, and
    // Enter goes on into the grid.
    QVERIFY(w.cmdSigue->isEnabled());
    QVERIFY(w.cmdSigue->hasFocus());
    QCOMPARE(w.Flex1->columnCount(), 5);
    enter(QApplication::focusWidget());
    QVERIFY(w.Flex1->hasFocus());

    // In the grid F4 does nothing.
    pedida = PeticionBusca();
    QTest::keyClick(w.Flex1, Qt::Key_F4);
    QVERIFY(pedida.tabla.isEmpty());
}

void TstFrmCoefPorCol::buscaSinElegir_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<qint64>("elegido");
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<bool>("sigue");
    QTest::newRow("property, closed") << "001" << qint64(0) << "COMUNIDAD PRUEBA" << true;
    QTest::newRow("property, vanished row") << "001" << qint64(987654) << "COMUNIDAD PRUEBA" << true;
    QTest::newRow("nothing typed, closed") << "" << qint64(0) << "Indicar Código de la Finca" << false;
    QTest::newRow("unknown property, closed") << "009" << qint64(0) << "Finca INEXISTENTE" << false;
}

// A search that ends without a row leaves the code typed before it, and the window as
// typing that code leaves it: its name and columns, Sigue when it has owners, and Enter
// going on to them.
void TstFrmCoefPorCol::buscaSinElegir()
{
    QFETCH(QString, tecleado);
    QFETCH(qint64, elegido);
    QFETCH(QString, rotulo);
    QFETCH(bool, sigue);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001(true);
    frmCoefPorCol w;
    int busquedas = 0;
    w.buscador = [&](const PeticionBusca&) {
        ++busquedas;
        return elegido;
    };
    Activa(w);
    QTest::keyClicks(w.txtCdFin, tecleado);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QCOMPARE(busquedas, 1);
    QCOMPARE(w.txtCdFin->text(), tecleado);
    QCOMPARE(w.lblTxFin->text(), rotulo);
    QCOMPARE(w.cmdSigue->isEnabled(), sigue);
    QCOMPARE(w.Flex1->columnCount(), sigue ? 5 : 4);
    enter(QApplication::focusWidget());
    QCOMPARE(w.Flex1->hasFocus(), sigue);
    QCOMPARE(w.txtCdFin->isEnabled(), !sigue);
    QVERIFY(e.cajas().textos().isEmpty());
}

void TstFrmCoefPorCol::fincaSinPropietarios()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    QVERIFY(AltaFinca("004"));
    QVERIFY(AltaColumna("004", 1, "General", "1000"));
    frmCoefPorCol w;
    Activa(w);
    e.cajas().ok();
    QTest::keyClicks(w.txtCdFin, "004");
    QCOMPARE(e.cajas().textos(), QStringList { "¡¡¡  FINCA SIN PROPIETARIOS !!!" });
    QCOMPARE(w.lblTxFin->text(), QString("Finca SIN CUENTA CONTABLE"));
    QCOMPARE(celda(w, 3, 3), QString("-1000,0000"));
    QVERIFY(!w.cmdSigue->isEnabled());
    enter(w.txtCdFin);
    QCOMPARE(e.cajas().cajas().size(), 1);
    // Escape brings back the code the box had on entry; a second one goes to Exit.
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QVERIFY(w.txtCdFin->text().isEmpty());
    QCOMPARE(w.lblTxFin->text(), QString("Indicar Código de la Finca"));
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
}

// A property chosen in the search is the code the box holds on entry: Esc keeps it and
// goes to Exit.
void TstFrmCoefPorCol::escapeTrasBuscar()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    QVERIFY(AltaFinca("001"));
    QVERIFY(AltaCuentaFinca("001", "COMUNIDAD PRUEBA"));
    QVERIFY(AltaColumna("001", 1, "General", "1000"));
    const Base d = Estado().ConexionDalVex;
    const qint64 recno
        = ValorUnico(d, "SELECT RECNO FROM " + d.tabla("Cuenta") + " WHERE CdCt = '4202001'").toLongLong();
    frmCoefPorCol w;
    w.buscador = [&](const PeticionBusca&) { return recno; };
    Activa(w);
    e.cajas().ok();
    QTest::keyClick(w.txtCdFin, Qt::Key_F4);
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD PRUEBA"));
    QVERIFY(w.txtCdFin->hasFocus());
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QVERIFY(w.cmdSalir->hasFocus());
}

// Rows that cannot be read at the load: the error is shown and the property cannot be
// edited, so no save compares against rows it never read.
void TstFrmCoefPorCol::lecturaFallida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca001(true);
    const Base& kum = Estado().DaoBaseKum;
    QVERIFY(Ejecuta(kum, "ALTER TABLE " + kum.tabla("ParteProp") + " RENAME TO ParteRota"));
    frmCoefPorCol w;
    Activa(w);
    e.cajas().ok();
    QTest::keyClicks(w.txtCdFin, "001");
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    QVERIFY(!w.cmdSigue->isEnabled());
}

void TstFrmCoefPorCol::salirConCambios_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tecleo"); // typed in owners 001 and 007 of column 1
    QTest::addColumn<bool>("salir"); // Undo, then Salir instead of the close box
    for (const auto& [nombre, motor] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        const auto fila = [&, motor = motor, nombre = nombre](const char* caso) -> QTestData& { return QTest::addRow("%s/%s", nombre, caso) << int(motor); };
        fila("typed, not saved") << "50|10" << false;
        // 50 + 40 + 1 of 100 would not even pass the checks.
        fila("typed, not valid") << "50|1" << false;
        fila("no changes") << "" << false;
        fila("Salir after Undo") << "" << true;
    }
}

// While a property is edited Salir is off; the window's close box, with parts typed or
// not, closes it at once: nothing is asked, nothing saved, its place stored. Without a
// property Salir closes it the same way.
void TstFrmCoefPorCol::salirConCambios()
{
    VELMOR_MOTOR();
    QFETCH(QString, tecleo);
    QFETCH(bool, salir);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca001(true);
    frmCoefPorCol w;
    Activa(w);
    abre(w);
    QVERIFY(w.Flex1->hasFocus());
    if (!tecleo.isEmpty()) {
        QTest::keyClicks(w.Flex1, tecleo.section('|', 0, 0));
        pulsa(w, 6, 3);
        QTest::keyClicks(w.Flex1, tecleo.section('|', 1, 1));
        QVERIFY(w.cmdGraba->isEnabled());
    }
    QVERIFY(!w.cmdSalir->isEnabled());
    const QString app = Estado().CodigoAplicacion();
    QVERIFY(SaveSetting(app, w.objectName(), "TOP", "-7"));
    if (salir) {
        QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
        QVERIFY(w.cmdSalir->isEnabled());
        QTest::mouseClick(w.cmdSalir, Qt::LeftButton);
    } else {
        w.close();
    }
    QCOMPARE(e.cajas().cajas().size(), 0);
    QVERIFY(!w.isVisible());
    QCOMPARE(partes().first(), QString("001|1|60,0000"));
    QVERIFY(GetSetting(app, w.objectName(), "TOP") != "-7");
}

// A column's right border dragged in the column rows sets its width, the pointer
// showing the split cursor over it; on an owner row or off a border nothing is
// resized, and no row ever is.
void TstFrmCoefPorCol::anchosConElRaton()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001(true);
    frmCoefPorCol w;
    Activa(w);
    abre(w);
    QWidget* vista = w.Flex1->viewport();
    const auto borde = [&](int f, int c) {
        return QPoint(w.Flex1->columnViewportPosition(c) + w.Flex1->columnWidth(c) - 1,
            w.Flex1->rowViewportPosition(f) + w.Flex1->rowHeight(f) / 2);
    };
    const auto anchos = [&] {
        QList<int> r;
        for (int c = 0; c < w.Flex1->columnCount(); ++c)
            r << (w.Flex1->isColumnHidden(c) ? -1 : w.Flex1->columnWidth(c));
        return r;
    };
    QList<int> altos;
    for (int f = 0; f < w.Flex1->rowCount(); ++f) {
        altos << w.Flex1->rowHeight(f);
        QVERIFY(altos.last() >= TwipsAPixeles(&w, 270, true));
    }

    QTest::mouseMove(vista, borde(0, 3));
    QCOMPARE(vista->cursor().shape(), Qt::SplitHCursor);
    QTest::mouseMove(vista, borde(4, 3));
    QCOMPARE(vista->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(vista, borde(3, 1));
    QCOMPARE(vista->cursor().shape(), Qt::SplitHCursor);
    QTest::mouseMove(vista, borde(1, 3) - QPoint(w.Flex1->columnWidth(3) / 2, 0));
    QCOMPARE(vista->cursor().shape(), Qt::ArrowCursor);

    const struct {
        int fila, col, dx;
        bool enBorde; // false: the press half a column to the left
        int cambia;   // the column whose width follows the drag, -1 none
    } casos[] = {
        { 0, 3, 30, true, 3 }, { 2, 4, -12, true, 4 }, { 3, 1, 20, true, 1 }, { 1, 2, -40, true, 2 },
        { 5, 3, 30, true, -1 }, { 6, 1, 25, true, -1 }, { 1, 3, 30, false, -1 },
        // Not narrower than nothing.
        { 2, 3, -1000, true, 3 },
    };
    for (const auto& k : casos) {
        const QString caso = QString("fila %1 columna %2").arg(k.fila).arg(k.col);
        const QList<int> antes = anchos();
        const QPoint actual(w.Flex1->currentColumn(), w.Flex1->currentRow());
        QPoint p = borde(k.fila, k.col);
        if (!k.enBorde)
            p.rx() -= w.Flex1->columnWidth(k.col) / 2;
        QTest::mousePress(vista, Qt::LeftButton, {}, p);
        QTest::mouseMove(vista, p + QPoint(k.dx / 2, 1));
        QTest::mouseMove(vista, p + QPoint(k.dx, 2));
        QTest::mouseRelease(vista, Qt::LeftButton, {}, p + QPoint(k.dx, 2));
        QList<int> esperados = antes;
        if (k.cambia >= 0) {
            esperados[k.cambia] = qMax(0, antes[k.cambia] + k.dx);
            // The drag leaves the current cell alone.
            QCOMPARE(QPoint(w.Flex1->currentColumn(), w.Flex1->currentRow()), actual);
        }
        QVERIFY2(anchos() == esperados, qPrintable(caso));
        QList<int> ahora;
        for (int f = 0; f < w.Flex1->rowCount(); ++f)
            ahora << w.Flex1->rowHeight(f);
        QVERIFY2(ahora == altos, qPrintable(caso));
    }
    // A drag changes no cell and nothing to save.
    QCOMPARE(celda(w, 4, 3), QString("60,0000"));
    QVERIFY(!w.cmdGraba->isEnabled());
}

// With more owners and columns than the grid has room for, the column rows and the
// owner and premises columns stay in sight wherever the cursor goes: Enter from the last
// owner goes on to the first owner of the next column, right under the column rows.
// The column rows keep their borders for the mouse and the pop-up menu.
void TstFrmCoefPorCol::fijasALaVista()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    const int columnas = 10;
    const int propietarios = 43;
    fincaGrande(columnas, propietarios);
    frmCoefPorCol w;
    Activa(w);
    abre(w);
    const int ultima = 4 + propietarios - 1;
    QCOMPARE(w.Flex1->rowCount(), ultima + 1);
    QCOMPARE(w.Flex1->columnCount(), 3 + columnas);
    const QRect area = w.Flex1->contentsRect();
    // Each column row and both owner columns of the cursor's row and column in sight,
    // the cursor cell too; the column rows right over the first row shown.
    const auto aLaVista = [&](int fila, int col, const char* donde) {
        QRect debajo;
        for (int f = 0; f < 4; ++f) {
            const QRect r = entera(w, f, col);
            QVERIFY2(area.contains(r) && !r.isEmpty(), qPrintable(QString("%1: row %2").arg(donde).arg(f)));
            debajo = r;
        }
        for (int c : { 1, 2 }) {
            const QRect r = entera(w, fila, c);
            QVERIFY2(area.contains(r) && !r.isEmpty(), qPrintable(QString("%1: column %2").arg(donde).arg(c)));
            QVERIFY2(r.right() < entera(w, fila, col).left(), donde);
        }
        const QRect actual = entera(w, fila, col);
        QVERIFY2(area.contains(actual) && !actual.isEmpty(), donde);
        QVERIFY2(actual.top() > debajo.bottom(), donde);
    };

    for (int col : { 3, 3 + columnas - 2 }) {
        pulsa(w, ultima, col);
        QCOMPARE(w.Flex1->currentRow(), ultima);
        aLaVista(ultima, col, "last owner");
        enter(w.Flex1);
        enter(w.Flex1);
        QCOMPARE(QPoint(w.Flex1->currentColumn(), w.Flex1->currentRow()), QPoint(col + 1, 4));
        aLaVista(4, col + 1, "next column");
        QCOMPARE(entera(w, 4, col + 1).top(), entera(w, 3, col + 1).top() + w.Flex1->rowHeight(3));
    }
    QCOMPARE(celda(w, 4, 3 + columnas - 1), QString(""));

    // On the last owner, the last column's border where row 0 shows it, dragged 30
    // pixels wider.
    const int col = 3 + columnas - 1;
    pulsa(w, ultima, col);
    aLaVista(ultima, col, "last cell");
    const QRect r = entera(w, 0, col);
    const QPoint borde(r.right(), r.center().y());
    QWidget* bajo = w.Flex1->childAt(borde);
    QVERIFY(bajo && bajo != w.Flex1->viewport());
    const QPoint p = bajo->mapFrom(w.Flex1, borde);
    const int ancho = w.Flex1->columnWidth(col);
    QTest::mouseMove(bajo, p);
    QCOMPARE(bajo->cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(bajo, Qt::LeftButton, {}, p);
    QTest::mouseMove(bajo, p + QPoint(15, 1));
    QTest::mouseMove(bajo, p + QPoint(30, 2));
    QTest::mouseRelease(bajo, Qt::LeftButton, {}, p + QPoint(30, 2));
    QCOMPARE(w.Flex1->columnWidth(col), ancho + 30);
    QCOMPARE(QPoint(w.Flex1->currentColumn(), w.Flex1->currentRow()), QPoint(col, ultima));
    // Its column row still over its owners' cells, both as wide as the column now.
    QCOMPARE(seVe(w, 0, col).size(), 1);
    QCOMPARE(seVe(w, ultima, col).size(), 1);
    QCOMPARE(seVe(w, 0, col).first().left(), seVe(w, ultima, col).first().left());
    QCOMPARE(seVe(w, 0, col).first().width(), seVe(w, ultima, col).first().width());
    // The right button on a column row opens the grid's menu.
    QTest::mouseClick(bajo, Qt::RightButton, {}, p - QPoint(w.Flex1->columnWidth(col) / 2, 0));
    QTRY_VERIFY(w.mnuMsFlexgrid->isVisible());
    w.mnuMsFlexgrid->hide();
}

void TstFrmCoefPorCol::celdaFueraDeLaVista()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    // More columns than one width of the grid: the first one out of sight can reach its
    // left edge.
    fincaGrande(30, 43);
    frmCoefPorCol w;
    Activa(w);
    abre(w);
    pulsa(w, 4, 3);
    QScrollBar* vertical = w.Flex1->verticalScrollBar();
    QScrollBar* horizontal = w.Flex1->horizontalScrollBar();
    const QRect area = w.Flex1->viewport()->rect();
    const auto enVista = [&](int f, int c) { return area.contains(w.Flex1->visualRect(w.Flex1->model()->index(f, c))); };

    // Down the column: the grid stays put while the next row is in sight; the first one
    // out of sight comes to the top, right under the column rows.
    int fila = 4;
    while (enVista(fila + 1, 3)) {
        const int antes = vertical->value();
        QTest::keyClick(w.Flex1, Qt::Key_Down);
        QCOMPARE(w.Flex1->currentRow(), ++fila);
        QCOMPARE(vertical->value(), antes);
    }
    QTest::keyClick(w.Flex1, Qt::Key_Down);
    QCOMPARE(w.Flex1->currentRow(), fila + 1);
    QCOMPARE(w.Flex1->visualRect(w.Flex1->model()->index(fila + 1, 3)).top(), 0);
    QCOMPARE(entera(w, fila + 1, 3).top(), entera(w, 3, 3).top() + w.Flex1->rowHeight(3));

    // Right along the row: the first column out of sight comes to the left edge, right
    // of the owner columns.
    int col = 3;
    while (enVista(fila + 1, col + 1)) {
        const int antes = horizontal->value();
        QTest::keyClick(w.Flex1, Qt::Key_Right);
        QCOMPARE(w.Flex1->currentColumn(), ++col);
        QCOMPARE(horizontal->value(), antes);
    }
    QTest::keyClick(w.Flex1, Qt::Key_Right);
    QCOMPARE(w.Flex1->currentColumn(), col + 1);
    QCOMPARE(w.Flex1->visualRect(w.Flex1->model()->index(fila + 1, col + 1)).left(), 0);
    QCOMPARE(entera(w, fila + 1, col + 1).left(), entera(w, fila + 1, 2).left() + w.Flex1->columnWidth(2));
}

QTEST_MAIN(TstFrmCoefPorCol)
#include "tst_frmcoefporcol.moc"
