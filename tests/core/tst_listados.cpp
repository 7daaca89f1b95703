/*
 * Covers the spreadsheet helpers and the readers of property columns. The spreadsheet tests format
 * blocks of a LibroExcel and inspect its cells in memory, and one saves the book and has Python's
 * openpyxl read it back. The database tests run once for each row that FilasMotor supplies; each
 * creates its own environment, session and tables, inserts a few columns and checks what the
 * readers return for present, null and absent data. Message boxes are answered from a queue in
 * EntornoPrueba, which also records them.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/FunListados.h"
#include "core/FunTablas.h"
#include "core/Sql.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstListados : public QObject
{
    Q_OBJECT
private slots:
    void formatoDeBloque();
    void bordes_data();
    void bordes();
    void libroLeidoPorOtro();
    void columnasFinca_data() { FilasMotor(); }
    void columnasFinca();
    void partesYTotales_data() { FilasMotor(); }
    void partesYTotales();
    void titulos_data() { FilasMotor(); }
    void titulos();
};

namespace
{

// The property base with the two tables the readers use.
Base basePropiedad(SesionPrueba& s)
{
    // The tables are created only if absent. The second is tried only after the first succeeds,
    // and a failure is merely logged here; the inserts of the calling test are what then fail.
    Base b = s.base("kum_prueba");
    // Each list a statement of its own (GCC's -O2 takes the temporaries of a
    // short-circuit chain for unset).
    bool ok = CreaTablaSiFalta(b, "TxDeCol",
        { { "CdFin", "text", 3, "" }, { "CdCol", "integer", 0, "" }, { "TxDeCol", "text", 32, "" },
            { "TotDeCol", "currency", 0, "" } },
        {});
    if (ok)
        ok = CreaTablaSiFalta(b, "ParteProp",
            { { "CdFin", "text", 3, "" }, { "CdPro", "text", 3, "" }, { "CdCol", "integer", 0, "" },
                { "ParDeCol", "currency", 0, "" } },
            {});
    if (!ok)
        qWarning("property tables not created");
    return b;
}

// QVERIFY returns only from this helper, so after a failed insert the caller still goes on, with
// the failure recorded. A null QVariant stores a null in the title or the total.
void columna(const Base& b, const QString& fin, int col, const QVariant& titulo, const QVariant& total)
{
    QVERIFY(Ejecuta(b,
        "INSERT INTO " + b.tabla("TxDeCol") + " (CdFin, CdCol, TxDeCol, TotDeCol) VALUES (?, ?, ?, ?)",
        { fin, col, titulo, total }));
}

// A border counts as present when its line style is anything but xlNone; weight plays no part.
bool tieneBorde(const FormatoCelda& f, int indice)
{
    return f.borde(indice).estilo != xlNone;
}

} // namespace

void TstListados::formatoDeBloque()
{
    LibroExcel x;
    // The block is given as first row, first column, last row, last column, so 3, 2, 4, 5 covers
    // rows 3 and 4 in columns 2 to 5.
    PonFormatoCeldasExcel(x, 3, 2, 4, 5, 25, "Arial", 12, true, 3, 6);
    const HojaExcel& h = x.hoja(0);
    for (int f = 3; f <= 4; ++f) {
        QCOMPARE(h.altoFila(f), 25.0);
        for (int c = 2; c <= 5; ++c) {
            const FormatoCelda fc = h.formatoDe(f, c);
            QCOMPARE(fc.fuente, QString("Arial"));
            QCOMPARE(fc.tamano, 12.0);
            QVERIFY(fc.negrita);
            QCOMPARE(fc.colorLetra, 3);
            QCOMPARE(fc.colorFondo, 6);
        }
    }
    // The row below the block and the column to its right keep their defaults, which catches a
    // range that runs one too far.
    QCOMPARE(h.altoFila(5), 0.0);
    QCOMPARE(h.formatoDe(5, 2), FormatoCelda());
    QCOMPARE(h.formatoDe(3, 6), FormatoCelda());
    // Afterwards only the top left cell is selected, not the whole block.
    QCOMPARE(h.seleccion(), (RangoExcel { 3, 2, 3, 2 }));
}

void TstListados::bordes_data()
{
    QTest::addColumn<int>("fila2");
    QTest::addColumn<int>("col2");
    QTest::addColumn<bool>("verticales");
    QTest::addColumn<bool>("horizontales");
    QTest::addColumn<bool>("hayVerticales");
    QTest::addColumn<bool>("hayHorizontales");
    // Inner lines need at least two cells in their direction. With a single row, horizontal lines
    // are requested but there is no place for them, so the last column is false; the single column
    // below mirrors this.
    QTest::newRow("una fila, ambas") << 5 << 4 << true << true << true << false;
    QTest::newRow("una columna, ambas") << 8 << 1 << true << true << false << true;
    QTest::newRow("bloque, sin interiores") << 8 << 4 << false << false << false << false;
    QTest::newRow("bloque, ambas") << 8 << 4 << true << true << true << true;
}

void TstListados::bordes()
{
    QFETCH(int, fila2);
    QFETCH(int, col2);
    QFETCH(bool, verticales);
    QFETCH(bool, horizontales);
    QFETCH(bool, hayVerticales);
    QFETCH(bool, hayHorizontales);
    LibroExcel x;
    // A diagonal set beforehand proves that the call removes diagonals and does not just leave
    // them alone.
    x.hoja(0).formato(5, 1).borde(xlDiagonalUp) = { xlContinuous, xlThin };
    PonBordesCeldasExcel(x, 5, 1, fila2, col2, xlContinuous, xlThick, verticales, horizontales);
    const HojaExcel& h = x.hoja(0);
    QCOMPARE(h.seleccion(), (RangoExcel { 5, 1, 5, 1 }));
    for (int f = 5; f <= fila2; ++f)
        for (int c = 1; c <= col2; ++c) {
            const FormatoCelda fc = h.formatoDe(f, c);
            QVERIFY(!tieneBorde(fc, xlDiagonalUp) && !tieneBorde(fc, xlDiagonalDown));
            // The outer edges are always drawn. An inner line belongs to both cells it separates:
            // between columns 2 and 3 it has to appear as the right edge of one and the left edge
            // of the other.
            QCOMPARE(tieneBorde(fc, xlEdgeLeft), c == 1 || hayVerticales);
            QCOMPARE(tieneBorde(fc, xlEdgeRight), c == col2 || hayVerticales);
            QCOMPARE(tieneBorde(fc, xlEdgeTop), f == 5 || hayHorizontales);
            QCOMPARE(tieneBorde(fc, xlEdgeBottom), f == fila2 || hayHorizontales);
            if (tieneBorde(fc, xlEdgeLeft))
                QCOMPARE(fc.borde(xlEdgeLeft), (BordeCelda { xlContinuous, xlThick }));
        }
    // The top edge is stored in the block's own cells and must not leak into the row above.
    QCOMPARE(h.formatoDe(4, 1), FormatoCelda());
}

// Reads the saved file with an independent library, so an error shared by the writer and the
// in-memory model cannot hide.
void TstListados::libroLeidoPorOtro()
{
    EntornoPrueba e;
    LibroExcel x;
    x.hoja(0).ponValor(2, 2, QString("Gastos"));
    x.hoja(0).ponValor(2, 3, 12.5);
    PonFormatoCeldasExcel(x, 2, 2, 2, 3, 30, "Arial", 14, true, 3, 6);
    // The frame covers B2 to C3 with inner vertical lines but no horizontal ones, which is why B2
    // and B3 differ below.
    PonBordesCeldasExcel(x, 2, 2, 3, 3, xlContinuous, xlThin, true, false);
    const QString ruta = e.ruta("libro.xlsx");
    QString error;
    QVERIFY2(x.guarda(ruta, &error), qPrintable(error));

    // The script prints a single JSON object, so all the values come back through standard output
    // in one run.
    const QString script = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
b2, c2, b3 = ws['B2'], ws['C2'], ws['B3']
print(json.dumps({
  'valor': b2.value, 'numero': c2.value, 'fuente': b2.font.name, 'tam': b2.font.sz, 'negrita': bool(b2.font.b),
  'letra': b2.font.color.rgb, 'fondo': b2.fill.fgColor.rgb, 'alto': ws.row_dimensions[2].height,
  'izq': b2.border.left.style, 'der': b2.border.right.style, 'arr': b2.border.top.style,
  'abajoB2': b2.border.bottom.style, 'abajoB3': b3.border.bottom.style, 'izqC2': c2.border.left.style,
  'activa': ws.sheet_view.selection[0].activeCell, 'rango': ws.sheet_view.selection[0].sqref}))
)";
    QProcess p;
    // With -c, the arguments after the script start at sys.argv[1], where the script expects the
    // path.
    p.start("/usr/bin/python3", { "-c", script, ruta });
    // Waits up to 30 seconds; the result is also false when the interpreter could not be started.
    QVERIFY(p.waitForFinished(30000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    QCOMPARE(o["valor"].toString(), QString("Gastos"));
    QCOMPARE(o["numero"].toDouble(), 12.5);
    QCOMPARE(o["fuente"].toString(), QString("Arial"));
    QCOMPARE(o["tam"].toDouble(), 14.0);
    QVERIFY(o["negrita"].toBool());
    // openpyxl gives colours as eight hex digits with alpha first, so only the last six are
    // compared. Colour indexes 3 and 6 have to arrive as FF0000 and FFFF00.
    QCOMPARE(o["letra"].toString().right(6), QString("FF0000"));
    QCOMPARE(o["fondo"].toString().right(6), QString("FFFF00"));
    QCOMPARE(o["alto"].toDouble(), 30.0);
    QCOMPARE(o["izq"].toString(), QString("thin"));
    QCOMPARE(o["der"].toString(), QString("thin"));
    QCOMPARE(o["arr"].toString(), QString("thin"));
    // The key has to be present with a null value; a missing key would be undefined and fail here.
    QVERIFY(o["abajoB2"].isNull());
    QCOMPARE(o["abajoB3"].toString(), QString("thin"));
    QCOMPARE(o["izqC2"].toString(), QString("thin"));
    QCOMPARE(o["activa"].toString(), QString("B2"));
    QCOMPARE(o["rango"].toString(), QString("B2"));
}

void TstListados::columnasFinca()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = basePropiedad(s);
    // The columns go in out of order, and one belongs to another property, so both the sorting and
    // the filter are put to the test.
    columna(b, "001", 5, "C", 10);
    columna(b, "001", 1, "A", 10);
    columna(b, "001", 2, "B", 10);
    columna(b, "002", 3, "X", 10);
    // Starts with leftover values to show that the list is replaced and not extended.
    QList<qint16> cols { 7, 7 };
    QVERIFY(DimeColumnasFinca(b, "001", cols));
    // A 0 takes the first place, so the real column codes begin at index 1.
    QCOMPARE(cols, (QList<qint16> { 0, 1, 2, 5 }));
    QVERIFY(e.cajas().cajas().isEmpty());

    // The answer has to be queued before the call, because the box is shown inside it.
    e.cajas().ok();
    bool ok = false;
    // The return value says whether there are columns, ok whether the lookup itself worked. Here
    // nothing is found without an error, so the result is false, ok is true, and the list keeps
    // its earlier content.
    QVERIFY(!DimeColumnasFinca(b, "003", cols, &ok));
    QVERIFY(ok);
    QCOMPARE(cols, (QList<qint16> { 0, 1, 2, 5 }));
    QCOMPARE(e.cajas().textos(), QStringList { "¡¡¡  FINCA SIN COLUMNAS !!!" });
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbInformation));
}

void TstListados::partesYTotales()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = basePropiedad(s);
    // Four decimals are used so that a loss of precision on the way through the database would
    // show.
    columna(b, "001", 1, "A", QVariant::fromValue(Importe::deTexto("1000.1234").value()));
    columna(b, "001", 2, "B", QVariant());
    const QString ins
        = "INSERT INTO " + b.tabla("ParteProp") + " (CdFin, CdPro, CdCol, ParDeCol) VALUES (?, ?, ?, ?)";
    QVERIFY(Ejecuta(b, ins, { "001", "007", 1, QVariant::fromValue(Importe::deTexto("12.3456").value()) }));
    QVERIFY(Ejecuta(b, ins, { "001", "007", 2, QVariant() }));
    QCOMPARE(DimeParDeCol(b, "001", "007", 1), Importe::deTexto("12.3456").value());
    // A stored null reads as a zero amount, and so does a row that does not exist; callers cannot
    // tell the two apart by the result.
    QCOMPARE(DimeParDeCol(b, "001", "007", 2), Importe());
    QCOMPARE(DimeParDeCol(b, "001", "008", 1), Importe());
    // The owner code is a value, never part of the statement.
    QCOMPARE(DimeParDeCol(b, "001", "' OR '1'='1", 1), Importe());
    QCOMPARE(DimeTotDeCol(b, "001", 1), Importe::deTexto("1000.1234").value());
    QCOMPARE(DimeTotDeCol(b, "001", 2), Importe());
    QCOMPARE(DimeTotDeCol(b, "001", 9), Importe());
    // Missing or null amounts are ordinary here and show no message.
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstListados::titulos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = basePropiedad(s);
    columna(b, "001", 1, "PORTAL", 0);
    columna(b, "001", 2, "", 0);
    columna(b, "002", 2, QVariant(), 0);
    QCOMPARE(DimeTxDeCol(b, "001", 1), QString("PORTAL"));
    QCOMPARE(DimeTxDeCol(b, "001", 2), QString("Columna 2"));
    // The substitute title carries the column number, with an ending that tells a null title from
    // a row that does not exist.
    QCOMPARE(DimeTxDeCol(b, "002", 2), QString("Columna 2 con Titulo Nulo"));
    QCOMPARE(DimeTxDeCol(b, "003", 2), QString("Columna 2 con Titulo Inexistente"));
}

QTEST_MAIN(TstListados)
#include "tst_listados.moc"
