/*
 * Runs the three property workbook generators (coherence, meeting and owner data) against a small
 * test database and reads the saved workbooks back cell by cell. Each test sets up a database,
 * loads property, owner, column and share rows, queues the answers the message boxes and the name
 * prompt will receive, then calls a generator directly or drives its window with keys and clicks.
 * The answers must be queued before the call, because the boxes are answered while it runs.
 * Afterwards the test checks the outcome, the boxes recorded, the workbook shown and the cells.
 */
#include "EntornoPrueba.h"
#include "LeeLibro.h"
#include "MuestraActiva.h"
#include "PruebaKum.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunUbicaciones.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "shell/AAA_PrincipalAdo.h"
#include "workbooks/FunHojasPropi.h"
#include "workbooks/VentanasHojas.h"
#include "workbooks/frmImpreHojasPropi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Looks the database up in the shared state on each call, so no test keeps a reference across the
// reset that init() makes.
const Base& kum() { return Estado().DaoBaseKum; }

// Builds the name as it is typed into the prompt, in upper case and ending in .XLS:
// "frmImpreDtsPropi" for 012 gives a path ending in FINCA012\FRMIMPREDTSPROPI.XLS.
QString rutaDrive(const QString& ventana, const QString& cdFin = "012")
{
    return "D:\\VELMOR.WIN\\KUM\\HEXCEL\\FINCA" + cdFin + "\\" + ventana.toUpper() + ".XLS";
}

// Gives the place on disk where the workbook is expected. The added X turns .XLS into .XLSX, so a
// test types the old extension and looks for the new one.
QString fichero(const QString& ventana, const QString& cdFin = "012")
{
    return RutaLocal(rutaDrive(ventana, cdFin) + "X");
}

// Fields and values pair up by position and must be equal in number. The two keys are appended
// last because their placeholders come last, in the WHERE clause. Field names go into the SQL text
// as they are, while values are bound, so an invalid QVariant stores Null.
bool ponPropi(const QString& cdFin, const QString& cdPro, const QStringList& campos, const QVariantList& valores)
{
    QStringList sets;
    for (const QString& c : campos)
        sets << c + " = ?";
    QVariantList v = valores;
    v << cdFin << cdPro;
    return Ejecuta(kum(), "UPDATE " + kum().tabla("Propi") + " SET " + sets.join(", ") + " WHERE CdFin = ? AND CdPro = ?", v);
}

// Property 012: two columns, twelve owners whose coefficients add up to 99.9999 and
// whose fees match the property's 120.
void finca012()
{
    QVERIFY(AltaFinca("012", 2));
    QVERIFY(AltaCuentaFinca("012", "COMUNIDAD DOCE"));
    // Both totals agree with the owners added below, 12 owners and 12 x 10 = 120 in fees, so the
    // count and fee differences come out as 0 and only the coefficient is off.
    QVERIFY(Ejecuta(kum(), "UPDATE " + kum().tabla("Finca") + " SET NdPropi = ?, ToHonor = ? WHERE CdFin = ?",
        { 12, Importe::deEntero(120).aDouble(), "012" }));
    QVERIFY(AltaColumna("012", 1, "General", "100"));
    QVERIFY(AltaColumna("012", 2, "Escalera", "10"));
    for (int i = 1; i <= 12; ++i) {
        // Pads the code to three digits, so owner 7 is "007" and its telephone becomes "91000007".
        const QString cd = QString("%1").arg(i, 3, 10, QChar('0'));
        QVERIFY(AltaPropietario("012", cd, "Piso " + QString::number(i)));
        // Eleven coefficients of 8.3333 make 91.6663, and the last one, 8.3336, brings the sum to
        // 99.9999. That leaves 0.0001 to reach 100, the smallest step the four-decimal format can
        // show.
        QVERIFY(ponPropi("012", cd, { "CoefParti", "PaHonor", "TxPropi", "DirPropi", "CdMuniPropi", "MuniPropi", "TelefoPropi" },
            { i == 12 ? 8.3336 : 8.3333, 10.0, "PROPIETARIO " + cd, "CALLE " + cd, "28001", "MADRID", "91000" + cd }));
    }
    // The shares fill both columns exactly, 60 + 40 = 100 and 4 + 6 = 10. Owners 003 to 012 get
    // none, which gives the sheets rows whose share cells must stay empty.
    QVERIFY(AltaParte("012", "001", 1, "60"));
    QVERIFY(AltaParte("012", "002", 1, "40"));
    QVERIFY(AltaParte("012", "001", 2, "4"));
    QVERIFY(AltaParte("012", "002", 2, "6"));
}

// Returns a snapshot of the owner records. Changes made with ponPropi() must come before this call
// to reach the sheet, and a list taken earlier remains usable after a table is dropped.
QList<QSqlRecord> propietarios(const QString& cdFin)
{
    QList<QSqlRecord> r;
    SeleccionaPropietarios(kum(), cdFin, r);
    return r;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". init() and cleanup() run around every row, not just around every test.
class TstHojasPropi : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    // The tests install lambdas that hold references to their own local lists, so the hook is
    // emptied after each row, before a later test could call into a list that no longer exists.
    void cleanup() { PonMuestraHojaExcel({}); }
    void coherencia_data() { FilasMotor(); }
    void coherencia();
    void sinColumnas_data() { FilasMotor(); }
    void sinColumnas();
    void junta_data();
    void junta();
    void ventanaJunta();
    void datosPropi_data() { FilasMotor(); }
    void datosPropi();
    void coeficienteNulo_data() { FilasMotor(); }
    void coeficienteNulo();
    void lecturaFallidaSigue_data();
    void lecturaFallidaSigue();
    void grabaFallida_data();
    void grabaFallida();
    void cancelaNombre();
    void ventanaDatosPropi_data() { FilasMotor(); }
    void ventanaDatosPropi();
};

// The coherence window from the code typed to the workbook shown, read back.
void TstHojasPropi::coherencia()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca012();
    QStringList mostrados;
    PonMuestraHojaExcel([&](const QString& f) { mostrados << f; });

    frmImpreCtrlProFin w;
    Activa(w);
    QVERIFY(w.txtCdFin->hasFocus());
    QCOMPARE(w.lblTxFin->text(), QString("Indicar Código Finca"));
    // The label follows every key, so a partial code is already looked up and reported as a
    // property that does not exist.
    QTest::keyClicks(w.txtCdFin, "01");
    QCOMPARE(w.lblTxFin->text(), QString("La finca 01 ha desaparecido"));
    // The letter is dropped and the digit kept, so "01" followed by "x2" ends as "012".
    QTest::keyClicks(w.txtCdFin, "x2");
    QCOMPARE(w.txtCdFin->text(), QString("012"));
    QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD DOCE"));

    // No writes nothing and keeps the question.
    e.cajas().no();
    // The click runs the whole exchange before it returns, which is why the answer is queued first
    // and the checks can follow directly.
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "¿Confecciona Hoja Excel con 12 Propietarios?" });
    QCOMPARE(w.lblNormas->text(), QString("¿Confecciona Hoja Excel con 12 Propietarios?"));
    QVERIFY(e.cajas().entradas().isEmpty());

    // Clearing drops the boxes recorded so far, so the list compared below holds only those of the
    // second click. The answers are used in the order they are met: yes to the question, the file
    // name, then OK to the notice about differences.
    e.cajas().limpia();
    e.cajas().si().teclea(rutaDrive("frmImpreCtrlProFin")).ok();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(w.ultimoFin(), FinHojaExcel::Grabada);
    // The name proposed already ends in .XLSX, although the typed answer ends in .XLS.
    QCOMPARE(e.cajas().entradas().first().propuesta, rutaDrive("frmImpreCtrlProFin") + "X");
    QCOMPARE(e.cajas().textos(),
        (QStringList { "¿Confecciona Hoja Excel con 12 Propietarios?", "Comprobar listado, existen diferencias" }));
    QCOMPARE(mostrados, QStringList { fichero("frmImpreCtrlProFin") });
    // Back in input mode for the next property.
    QVERIFY(w.frameInicial->isEnabled());
    QVERIFY(!w.sspProceso->isVisible());
    QVERIFY(w.txtCdFin->hasFocus());

    const QJsonObject l = LeeLibroXlsx(fichero("frmImpreCtrlProFin"));
    // A workbook that cannot be read comes back with an "error" entry, checked first so that a
    // failure shows the reader's own message and not a list of wrong cells.
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    QCOMPARE(Hojas(l), HojasLibroNuevo("frmImpreCtrlProFin"));
    QCOMPARE(Valor(l, "B1").toString(),
        "Coherencia Finca 012 COMUNIDAD DOCE. Dia " + FechaLarga(QDate::currentDate()));
    // Row 6 holds the expected total, row 7 the sum over the owners and row 8 the difference: 100
    // - 99.9999 = 0.0001. This difference is what raises the notice seen above.
    QCOMPARE(Valor(l, "E7").toDouble(), 99.9999);
    QCOMPARE(Valor(l, "E8").toDouble(), 0.0001);
    QCOMPARE(Celda(l, "E8")["f"].toString(), QString("#,##0.0000"));
    QCOMPARE(Valor(l, "E6").toDouble(), 100.0);
    QCOMPARE(Valor(l, "B5").toString(), QString("NºProp"));
    QCOMPARE(Valor(l, "B6").toDouble(), 12.0);
    QCOMPARE(Valor(l, "B7").toDouble(), 12.0);
    QCOMPARE(Valor(l, "B8").toDouble(), 0.0);
    QCOMPARE(Valor(l, "G6").toDouble(), 120.0);
    QCOMPARE(Valor(l, "G7").toDouble(), 120.0);
    QCOMPARE(Valor(l, "G8").toDouble(), 0.0);
    // Columns L and M: titles, totals, sums and differences; parts only where not 0.
    QCOMPARE(Valor(l, "L10").toString(), QString("General"));
    QCOMPARE(Valor(l, "M10").toString(), QString("Escalera"));
    QCOMPARE(Valor(l, "L6").toDouble(), 100.0);
    QCOMPARE(Valor(l, "M7").toDouble(), 10.0);
    QCOMPARE(Valor(l, "M8").toDouble(), 0.0);
    QCOMPARE(Valor(l, "L12").toDouble(), 60.0);
    // Owner n stands on row 11 + n, so row 14 is owner 003, who has no share in column 1. The cell
    // must be absent and not hold a 0. Column N is absent because the property has two
    // distribution columns, L and M.
    QVERIFY(Valor(l, "L14").isUndefined());
    QVERIFY(Valor(l, "N10").isUndefined());
    // Owners from row 12: premises, coefficient; the twelfth on row 23.
    QCOMPARE(Valor(l, "B12").toString(), QString("Piso 1"));
    QCOMPARE(Valor(l, "E23").toDouble(), 8.3336);
    QCOMPARE(Celda(l, "E23")["f"].toString(), QString("#,##0.0000"));
    QVERIFY(Valor(l, "B24").isUndefined());
    // The header row's style, on every cell of the row.
    for (const char* c : { "B10", "L10" }) {
        const QJsonObject t = Celda(l, c);
        QCOMPARE(t["fuente"].toString(), QString("Arial"));
        QVERIFY(t["negrita"].toBool());
        QCOMPARE(t["tam"].toDouble(), 14.0);
        QCOMPARE(t["letra"].toString(), QString("FF0000FF"));
        QCOMPARE(t["fondo"].toString(), QString("FFFFFF00"));
    }
    QCOMPARE(l["altos"].toObject()["10"].toDouble(), 18.0);
    // Widths may differ by less than 1 from the nominal value. A column missing from the file
    // reads as 0 and still fails, even for A, whose gap would be exactly 1.
    const QJsonObject anchos = l["anchos"].toObject();
    const QMap<QString, double> esperados { { "A", 1 }, { "B", 30 }, { "D", 20 }, { "E", 8 }, { "G", 12 }, { "L", 10 }, { "M", 10 } };
    for (auto it = esperados.cbegin(); it != esperados.cend(); ++it)
        QVERIFY2(qAbs(anchos[it.key()].toDouble() - it.value()) < 1, qPrintable(it.key()));
}

// Without distribution columns: the notice only; no name asked, no file.
void TstHojasPropi::sinColumnas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    QVERIFY(AltaFinca("013"));
    QVERIFY(AltaCuentaFinca("013", "SIN COLUMNAS"));
    QVERIFY(AltaPropietario("013", "001", "Bajo"));
    QStringList mostrados;
    PonMuestraHojaExcel([&](const QString& f) { mostrados << f; });
    // The three generators share the same early exit, so one property and one set of checks serve
    // them all. They are called directly, without their windows, so the question about the number
    // of owners does not appear among the boxes.
    for (const QString v : { "frmImpreCtrlProFin", "frmImpreJuntaPropi", "frmImpreDtsPropi" }) {
        e.cajas().limpia();
        e.cajas().ok();
        FinHojaExcel fin = FinHojaExcel::Grabada;
        if (v == "frmImpreCtrlProFin")
            fin = GeneraHojaCoherencia({ "013", "SIN COLUMNAS", propietarios("013") });
        else if (v == "frmImpreJuntaPropi")
            fin = GeneraHojaJunta({ "013", 0, "Coef.Prop.", BloqueDireccion::Propietario, propietarios("013") });
        else
            fin = GeneraHojaDatosPropi({ "013", BloqueDireccion::Propietario, CobroLiquidacion::Ordinaria, propietarios("013") });
        // The run ends as Terminada, distinct from a cancelled name and from a failed save.
        QCOMPARE(fin, FinHojaExcel::Terminada);
        QCOMPARE(e.cajas().textos(), QStringList { "¡¡¡  FINCA SIN COLUMNAS !!!" });
        QVERIFY(e.cajas().entradas().isEmpty());
        QVERIFY(!QFile::exists(fichero(v, "013")));
    }
    QVERIFY(mostrados.isEmpty());
}

// Each row picks an address block and a share, then gives the cells expected for owners 001 and
// 002. An invalid value demands an absent cell, while "" also accepts an absent one, because an
// undefined JSON value converts to an empty string.
void TstHojasPropi::junta_data()
{
    QTest::addColumn<int>("bloque");
    QTest::addColumn<int>("columna");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QVariantList>("fila2"); // A2 to F2; an invalid value for an empty cell
    QTest::addColumn<QVariantList>("fila3");
    // Column 0 means the owner's coefficient. The town line joins code and town, "28001 MADRID",
    // and owner 002, who has no code, gets "MADRID" with no leading blank.
    QTest::newRow("propietario, coeficiente") << 0 << 0 << "Coef.Prop."
        << QVariantList { "1ºA Trastero", 30.5, "ANA", "CALLE MAYOR 1", "28001 MADRID", "910001" }
        << QVariantList { {}, 69.5, "LUIS", {}, "MADRID", {} };
    // With column 1 the share comes from the owner's part in that column, 60 for owner 001, and
    // the title is the column's own. Owner 002 has no tenant data, and the sheet does not fall
    // back on the owner's name.
    QTest::newRow("correspondencia, columna 1") << 1 << 1 << "General"
        << QVariantList { "1ºA Trastero", 60.0, "INQUILINO", "CALLE OTRA 2", "08001 BARCELONA", "930001" }
        << QVariantList { {}, 0.0, {}, {}, "", {} };
    // The stored address is three blanks and must leave its cell empty. The telephone expected is
    // the owner's 910001, although the record also carries 999999 for this block.
    QTest::newRow("otra dirección: el teléfono del propietario") << 2 << 0 << "Coef.Prop."
        << QVariantList { "1ºA Trastero", 30.5, "GESTORIA", {}, "SEVILLA", "910001" }
        << QVariantList { {}, 69.5, {}, {}, "", {} };
}

// Rows of the meeting sheet: the block chosen for the whole sheet, the share, the town line.
void TstHojasPropi::junta()
{
    QFETCH(int, bloque);
    QFETCH(int, columna);
    QFETCH(QString, titulo);
    QFETCH(QVariantList, fila2);
    QFETCH(QVariantList, fila3);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    QVERIFY(AltaFinca("012", 1));
    QVERIFY(AltaCuentaFinca("012", "COMUNIDAD DOCE"));
    QVERIFY(AltaColumna("012", 1, "General", "60"));
    // Both owners start with a Null premises text, so the description in column A can only come
    // from the two fields set below, joined by one blank as "1ºA Trastero".
    QVERIFY(AltaPropietario("012", "001", QVariant()));
    QVERIFY(AltaPropietario("012", "002", QVariant()));
    QVERIFY(ponPropi("012", "001", { "TxLocal02", "TxLocal04", "CoefParti", "TxPropi", "DirPropi", "CdMuniPropi", "MuniPropi", "TelefoPropi",
        "TxCorre", "DirCorre", "CdMuniCorre", "MuniCorre", "TelefoCorre", "TxOtraD", "CdMuniOtraD", "MuniOtraD", "TelefoOtraD" },
        { "1ºA", "Trastero", 30.5, "ANA", "CALLE MAYOR 1", "28001", "MADRID", "910001", "INQUILINO", "CALLE OTRA 2", "08001",
            "BARCELONA", "930001", "GESTORIA", "   ", "SEVILLA", "999999" }));
    QVERIFY(ponPropi("012", "002", { "CoefParti", "TxPropi", "MuniPropi" }, { 69.5, "LUIS", "MADRID" }));
    QVERIFY(AltaParte("012", "001", 1, "60"));

    e.cajas().teclea(rutaDrive("frmImpreJuntaPropi"));
    // The number from the data row is cast to the enumeration, so the rows depend on the order of
    // its values: 0 owner, 1 correspondence, 2 other address.
    QCOMPARE(GeneraHojaJunta({ "012", columna, titulo, BloqueDireccion(bloque), propietarios("012") }),
        FinHojaExcel::Grabada);
    const QJsonObject l = LeeLibroXlsx(fichero("frmImpreJuntaPropi"));
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    const QStringList cabecera { "Descrip Local", titulo, "Nombre", "Direccion", "Poblacion", "Telefono" };
    // Walks columns A to F once, checking the header cell and then the two owner rows of that
    // column. The expected value's type decides the comparison: absent, number or text.
    for (int c = 0; c < 6; ++c) {
        const QString col(QChar('A' + c));
        QCOMPARE(Valor(l, col + "1").toString(), cabecera.at(c));
        QCOMPARE(Celda(l, col + "1")["fondo"].toString(), QString("FFFFFF00"));
        for (const auto& [fila, esperada] : { std::pair { 2, fila2 }, std::pair { 3, fila3 } }) {
            const QJsonValue v = Valor(l, col + QString::number(fila));
            const QVariant x = esperada.at(c);
            if (!x.isValid())
                QVERIFY2(v.isUndefined(), qPrintable(col + QString::number(fila)));
            else if (x.typeId() == QMetaType::Double)
                QCOMPARE(v.toDouble(), x.toDouble());
            else
                QCOMPARE(v.toString(), x.toString());
        }
    }
    QCOMPARE(Celda(l, "B2")["f"].toString(), QString("#,##0.0000"));
    // Two owners fill rows 2 and 3, so nothing may follow on row 4.
    QVERIFY(Valor(l, "A4").isUndefined());
}

// The meeting window's checks, and the column title following the property typed.
void TstHojasPropi::ventanaJunta()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca012();
    QVERIFY(AltaFinca("014", 1));
    QVERIFY(AltaCuentaFinca("014", "SIN PROPIETARIOS"));
    QVERIFY(AltaColumna("014", 1, "Unica", "1"));
    frmImpreJuntaPropi w;
    Activa(w);
    QCOMPARE(w.lblQueCol->text(), QString("Indicar Columna. 0=Coef.Prop."));
    e.cajas().aceptaAvisos();
    // The write button checks one thing after another, and the test satisfies them one at a time:
    // property, column typed, column existing, address chosen, owners found. Boxes are accepted
    // automatically, so the last text recorded is the one the latest click raised.
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos().last(), QString("Indicar Finca que se desee confeccionar Hoja Excel"));
    QVERIFY(w.txtCdFin->hasFocus());

    // A partial code is reported beside the field; the hint keeps the field's own.
    QTest::keyClicks(w.txtCdFin, "01");
    QCOMPARE(w.lblTxFin->text(), QString("La finca 01 ha desaparecido"));
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca"));
    QTest::keyClicks(w.txtCdFin, "2");
    QCOMPARE(w.lblNormas->text(), w.lblTxFin->text());
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QVERIFY(w.txtQueCol->hasFocus());
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos().last(), QString("Indicar Columna a incluir en el listado"));
    QTest::keyClicks(w.txtQueCol, "0");
    QCOMPARE(w.lblQueCol->text(), QString("Coef.Prop."));
    // Sets the whole text at once, replacing the 0 typed before. The label must react to the text
    // change itself and not only to keys.
    w.txtQueCol->setText("7");
    QCOMPARE(w.lblQueCol->text(), QString("Columna 7 con Titulo Inexistente"));
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos().last(), QString("No existe la columna indicada"));
    QVERIFY(w.txtQueCol->hasFocus());
    w.txtQueCol->setText("2");
    QCOMPARE(w.lblQueCol->text(), QString("Escalera"));
    // Changing the property code keeps the title until the column changes.
    w.txtCdFin->setFocus();
    w.txtCdFin->selectAll();
    QTest::keyClicks(w.txtCdFin, "014");
    QCOMPARE(w.txtCdFin->text(), QString("014"));
    QCOMPARE(w.lblQueCol->text(), QString("Escalera"));
    w.txtQueCol->setText("1");
    QCOMPARE(w.lblQueCol->text(), QString("Unica"));
    // Escape after a change in the column puts it back and enters the field again.
    w.cmdGraba->setFocus();
    // Leaving the field and entering it again makes "1" the value Escape has to restore. The
    // backspace and the 3 then change it.
    w.txtQueCol->setFocus();
    QTest::keyClick(w.txtQueCol, Qt::Key_Backspace);
    QTest::keyClicks(w.txtQueCol, "3");
    // Moving the mouse over the other field puts a different hint on the line. The column's hint
    // seen after Escape therefore proves that the field was entered again, and is not left over.
    // The hint is awaited because the mouse event arrives through the event loop.
    QTest::mouseMove(w.txtCdFin);
    QTRY_COMPARE(w.lblNormas->text(), QString("Indicar Finca que se imprime"));
    QTest::keyClick(w.txtQueCol, Qt::Key_Escape);
    QCOMPARE(w.txtQueCol->text(), QString("1"));
    QCOMPARE(w.txtQueCol->selectedText(), QString("1"));
    QCOMPARE(w.lblNormas->text(), QString("Indicar columna a Listar (0=Coeficiente)"));
    QTest::mouseMove(w.lblNormas);
    w.cmdGraba->setFocus();
    // Entering the code clears the address; the write asks for it.
    w.opcQueDirec[1]->setChecked(true);
    w.txtCdFin->setFocus();
    QVERIFY(!w.opcQueDirec[1]->isChecked());
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos().last(), QString("Indicar Dirección a Incluir en la Hoja Excel"));
    // Choosing an address moves the focus on to the write button, so the next step is at hand.
    QTest::mouseClick(w.opcQueDirec[0], Qt::LeftButton);
    QVERIFY(w.cmdGraba->hasFocus());
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    // Property 014 has a column but no owners, so it passes every earlier check and stops at the
    // last one.
    QCOMPARE(e.cajas().textos().last(), QString("No se ha seleccionado Ningún Propietario"));
    // Escape puts the entry value back and enters the box again (its hint and the
    // cleared address), then leaves for the exit button, where it closes nothing; the
    // button closes the window through its closing steps (place stored).
    w.txtCdFin->setFocus();
    QTest::keyClicks(w.txtCdFin, "9");
    // The option is checked again so that the first Escape has something to clear when it enters
    // the field anew.
    w.opcQueDirec[1]->setChecked(true);
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QCOMPARE(w.txtCdFin->text(), QString("014"));
    QCOMPARE(w.txtCdFin->selectedText(), QString("014"));
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca"));
    QVERIFY(!w.opcQueDirec[1]->isChecked());
    // The text now equals the entry value, so this second Escape has nothing to restore and moves
    // to the exit button.
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    const QString app = Estado().CodigoAplicacion();
    // Plants a position that the window is not at. If closing stores the window's place, this
    // value is overwritten, which is how the test can tell that the closing steps ran.
    QVERIFY(SaveSetting(app, w.objectName(), "TOP", "-7"));
    QTest::keyClick(w.cmdSalir, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QTest::mouseClick(w.cmdSalir, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(GetSetting(app, w.objectName(), "TOP") != "-7");
    // Every attempt above stopped at a check, so the name prompt was never reached.
    QCOMPARE(e.cajas().entradas().size(), 0);
}

// The owner data sheet with the tenant block: owners without that name are counted but
// not listed; the payer's bank data by the settlement kind.
void TstHojasPropi::datosPropi()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca012();
    // The owner and the tenant get different bank data, so the sheet shows which of the two was
    // taken. The town is left Null while the province is set, and the province is what column G
    // shows.
    QVERIFY(ponPropi("012", "001", { "TxCorre", "DirCorre", "CdMuniCorre", "MuniCorre", "ProviCorre", "TelefoCorre",
        "PagoLiqExtr", "TituCtaPropi", "CccCtaPropi", "EnvRbPropi", "TituCtaCorre", "CccCtaCorre", "NifPropi", "TxLocal03" },
        { "INQUILINO UNO", "CALLE B", "08001", QVariant(), "BARCELONA", "930001", "P", "TITULAR PROPIO", "00491500051234567891",
            QVariant(), "TITULAR INQ", "21000418401234567891", "12345678Z", "Bajo" }));
    // The name is three blanks, which is not Null, so this owner is listed. Owners 003 to 012 have
    // no tenant name at all and get no row.
    QVERIFY(ponPropi("012", "002", { "TxCorre", "PagoLiqExtr", "TituCtaCorre", "EnvRbCorre" },
        { "   ", "C", "OTRO TITULAR", "02" }));
    PonMuestraHojaExcel([](const QString&) { });
    e.cajas().teclea(rutaDrive("frmImpreDtsPropi"));
    // The extraordinary settlement makes PagoLiqExtr decide who pays: "P" on owner 001 selects the
    // owner's bank data, "C" on owner 002 the tenant's.
    QCOMPARE(GeneraHojaDatosPropi(
                 { "012", BloqueDireccion::Correspondencia, CobroLiquidacion::Extraordinaria, propietarios("012") }),
        FinHojaExcel::Grabada);
    const QJsonObject l = LeeLibroXlsx(fichero("frmImpreDtsPropi"));
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    QCOMPARE(Valor(l, "B1").toString(),
        "Listado de la Finca 012 el " + FechaLarga(QDate::currentDate()) + ", con Siguientes Datos Solicitados:");
    QCOMPARE(Valor(l, "F3").toString(), QString("Dirección Inquilino (Si Hay)"));
    QCOMPARE(Valor(l, "F4").toString(), QString("Cobro Liquidación ExtraOrdinaria"));
    QCOMPARE(Valor(l, "A10").toString(), QString("A"));
    QCOMPARE(Valor(l, "W10").toString(), QString("General"));
    QCOMPARE(Valor(l, "X10").toString(), QString("Escalera"));
    QVERIFY(Valor(l, "V10").isUndefined());
    // Owner 001 on row 12: the payer field "P" takes the owner's bank, a Null destination is blank.
    const QMap<QString, QJsonValue> fila12 { { "B12", "001" }, { "C12", "12345678Z" }, { "D12", "INQUILINO UNO" },
        { "E12", "CALLE B" }, { "F12", "08001" }, { "G12", "BARCELONA" }, { "H12", "930001" },
        { "I12", "TITULAR PROPIO" }, { "J12", "00491500051234567891" }, { "M12", "Piso 1 Bajo" }, { "P12", 8.3333 },
        { "R12", 10 }, { "W12", 60 }, { "X12", 4 } };
    // Comparing JSON values checks the type as well as the content. Codes such as "001" and
    // "08001" must be stored as text to keep their leading zeros, while coefficient, fee and
    // shares must be numbers.
    for (auto it = fila12.cbegin(); it != fila12.cend(); ++it)
        QCOMPARE(Valor(l, it.key()), it.value());
    QVERIFY(Valor(l, "K12").isUndefined());
    QCOMPARE(Celda(l, "J12")["f"].toString(), QString(20, '#'));
    // Owner 002: a name of blanks gets its row, with the tenant's bank data.
    QCOMPARE(Valor(l, "D13").toString(), QString("   "));
    QCOMPARE(Valor(l, "G13").toString(), QString("Provincia con VALOR NULO"));
    QCOMPARE(Valor(l, "I13").toString(), QString("OTRO TITULAR"));
    QCOMPARE(Valor(l, "K13").toString(), QString("02"));
    QVERIFY(Valor(l, "B14").isUndefined());
    // Check block: every owner counted, the columns' sums over the listed ones.
    QCOMPARE(Valor(l, "Q5").toString(), QString("Viviendas"));
    // The count is 12 although two rows are listed, and the fees likewise add up to 120 over all
    // the owners. The column sum still reaches 100, because the two listed owners hold all of its
    // shares, 60 + 40.
    QCOMPARE(Valor(l, "Q6").toDouble(), 12.0);
    QCOMPARE(Valor(l, "Q7").toDouble(), 12.0);
    QCOMPARE(Valor(l, "Q8").toDouble(), 0.0);
    QCOMPARE(Valor(l, "R7").toDouble(), 120.0);
    QCOMPARE(Valor(l, "R8").toDouble(), 0.0);
    QCOMPARE(Valor(l, "W6").toDouble(), 100.0);
    QCOMPARE(Valor(l, "W7").toDouble(), 100.0);
    QCOMPARE(Valor(l, "W8").toDouble(), 0.0);
    QVERIFY(Valor(l, "S8").isUndefined());
}

// An owner without a coefficient: that one cell stays empty, the rest of the row is
// written, the coefficient sum leaves it out and the run goes on to the saved workbook.
void TstHojasPropi::coeficienteNulo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca012();
    PonMuestraHojaExcel([](const QString&) { });
    // Must come before propietarios() is called, since the generators work from the records handed
    // to them.
    QVERIFY(ponPropi("012", "007", { "CoefParti" }, { QVariant() }));

    // Called without the window, the generator asks no question, so the queue holds only the file
    // name and the OK for the notice.
    e.cajas().teclea(rutaDrive("frmImpreCtrlProFin")).ok();
    QCOMPARE(GeneraHojaCoherencia({ "012", "COMUNIDAD DOCE", propietarios("012") }), FinHojaExcel::Grabada);
    QCOMPARE(e.cajas().textos(), QStringList { "Comprobar listado, existen diferencias" });
    QJsonObject l = LeeLibroXlsx(fichero("frmImpreCtrlProFin"));
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    // Owner 007 stands on row 11 + 7 = 18 here and in the owner data sheet, and on row 1 + 7 = 8
    // in the meeting sheet. The next row is checked each time to show that the run went on past
    // the gap.
    QVERIFY(Valor(l, "E18").isUndefined());
    QCOMPARE(Valor(l, "B18").toString(), QString("Piso 7"));
    QCOMPARE(Valor(l, "G18").toDouble(), 10.0);
    QCOMPARE(Valor(l, "E19").toDouble(), 8.3333);
    QCOMPARE(Valor(l, "B7").toDouble(), 12.0);
    // Without that owner the sum is 99.9999 - 8.3333 = 91.6666, and the difference from 100 grows
    // to 8.3334. The owner count stays at 12.
    QCOMPARE(Valor(l, "E7").toDouble(), 91.6666);
    QCOMPARE(Valor(l, "E8").toDouble(), 8.3334);

    e.cajas().limpia();
    e.cajas().teclea(rutaDrive("frmImpreJuntaPropi"));
    QCOMPARE(GeneraHojaJunta({ "012", 0, "Coef.Prop.", BloqueDireccion::Propietario, propietarios("012") }),
        FinHojaExcel::Grabada);
    // The meeting sheet raises no notice about differences. Name prompts are recorded apart from
    // the boxes, so this list can be empty although a name was asked.
    QVERIFY(e.cajas().cajas().isEmpty());
    l = LeeLibroXlsx(fichero("frmImpreJuntaPropi"));
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    QVERIFY(Valor(l, "B8").isUndefined());
    QCOMPARE(Valor(l, "A8").toString(), QString("Piso 7"));
    QCOMPARE(Valor(l, "C8").toString(), QString("PROPIETARIO 007"));
    QCOMPARE(Valor(l, "F8").toString(), QString("91000007"));
    QCOMPARE(Valor(l, "B9").toDouble(), 8.3333);

    e.cajas().limpia();
    e.cajas().teclea(rutaDrive("frmImpreDtsPropi"));
    QCOMPARE(GeneraHojaDatosPropi({ "012", BloqueDireccion::Propietario, CobroLiquidacion::Ordinaria, propietarios("012") }),
        FinHojaExcel::Grabada);
    QVERIFY(e.cajas().cajas().isEmpty());
    l = LeeLibroXlsx(fichero("frmImpreDtsPropi"));
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    QVERIFY(Valor(l, "P18").isUndefined());
    QCOMPARE(Valor(l, "D18").toString(), QString("PROPIETARIO 007"));
    QCOMPARE(Valor(l, "R18").toDouble(), 10.0);
    QCOMPARE(Valor(l, "P19").toDouble(), 8.3333);
    QCOMPARE(Valor(l, "Q7").toDouble(), 12.0);
}

// Crosses both engines with five pairs of sheet and dropped table. The column motorPrueba is
// declared here, not through FilasMotor(), because each engine needs its own set of rows.
void TstHojasPropi::lecturaFallidaSigue_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("hoja");
    QTest::addColumn<QString>("tabla");
    // One error box is expected for each failed read. A lost share table gives 12 owners x 2
    // columns = 24 in the coherence and owner data sheets, and 12 x 1 = 12 in the meeting sheet,
    // which reads one column. A lost property table gives 2.
    QTest::addColumn<int>("errores");
    QTest::addColumn<QStringList>("avisos");
    QTest::addColumn<QVariantMap>("celdas"); // an invalid value for an empty cell
    const QStringList diferencias { "Comprobar listado, existen diferencias" };
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s, coherence, parts", nombre) << int(m) << "frmImpreCtrlProFin" << "ParteProp" << 24 << diferencias
            << QVariantMap { { "B12", "Piso 1" }, { "E12", 8.3333 }, { "L12", {} }, { "M13", {} }, { "L10", "General" },
                   { "L6", 100.0 }, { "L7", 0.0 }, { "L8", 100.0 }, { "E7", 99.9999 }, { "G6", 120.0 }, { "B23", "Piso 12" } };
        // With the property table gone, the expected count and fees are empty and so are their
        // differences. The sums 12 and 120 remain, because they come from the owner records
        // already read, and so does the coefficient's 100.
        QTest::addRow("%s, coherence, property", nombre) << int(m) << "frmImpreCtrlProFin" << "Finca" << 2 << diferencias
            << QVariantMap { { "B6", {} }, { "G6", {} }, { "B8", {} }, { "G8", {} }, { "B7", 12.0 }, { "G7", 120.0 },
                   { "E6", 100.0 }, { "E8", 0.0001 }, { "L6", 100.0 }, { "L12", 60.0 }, { "M8", 0.0 } };
        QTest::addRow("%s, meeting, parts", nombre) << int(m) << "frmImpreJuntaPropi" << "ParteProp" << 12 << QStringList()
            << QVariantMap { { "B1", "General" }, { "A2", "Piso 1" }, { "B2", {} }, { "C2", "PROPIETARIO 001" },
                   { "F13", "91000012" } };
        QTest::addRow("%s, owner data, parts", nombre) << int(m) << "frmImpreDtsPropi" << "ParteProp" << 24 << QStringList()
            << QVariantMap { { "D12", "PROPIETARIO 001" }, { "W12", {} }, { "X12", {} }, { "W10", "General" },
                   { "W6", 100.0 }, { "W7", 0.0 }, { "W8", 100.0 }, { "Q6", 12.0 }, { "D23", "PROPIETARIO 012" } };
        QTest::addRow("%s, owner data, property", nombre) << int(m) << "frmImpreDtsPropi" << "Finca" << 2 << QStringList()
            << QVariantMap { { "Q6", {} }, { "Q8", {} }, { "R8", {} }, { "Q7", 12.0 }, { "R7", 120.0 }, { "W6", 100.0 },
                   { "W12", 60.0 } };
    }
}

// A read that fails while the sheet is written shows its error box; that cell is left
// out and the run goes on to the saved workbook, which is shown.
void TstHojasPropi::lecturaFallidaSigue()
{
    VELMOR_MOTOR();
    QFETCH(QString, hoja);
    QFETCH(QString, tabla);
    QFETCH(int, errores);
    QFETCH(QStringList, avisos);
    QFETCH(QVariantMap, celdas);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca012();
    QStringList mostrados;
    PonMuestraHojaExcel([&](const QString& f) { mostrados << f; });
    // The owners are read before the table is dropped, so the failures happen while the sheet is
    // being written and not while the request is prepared.
    const QList<QSqlRecord> p = propietarios("012");
    const Base& k = Estado().DaoBaseKum;
    QVERIFY(Ejecuta(k, "DROP TABLE " + k.tabla(tabla)));
    // Up to 24 error boxes appear in one run, so they are accepted as a group and only the file
    // name is queued.
    e.cajas().aceptaAvisos();
    e.cajas().teclea(rutaDrive(hoja));
    FinHojaExcel fin = FinHojaExcel::Fallida;
    if (hoja == "frmImpreCtrlProFin")
        fin = GeneraHojaCoherencia({ "012", "COMUNIDAD DOCE", p });
    else if (hoja == "frmImpreJuntaPropi")
        fin = GeneraHojaJunta({ "012", 1, "General", BloqueDireccion::Propietario, p });
    else
        fin = GeneraHojaDatosPropi({ "012", BloqueDireccion::Propietario, CobroLiquidacion::Ordinaria, p });
    QCOMPARE(fin, FinHojaExcel::Grabada);
    QStringList otros;
    int vistos = 0;
    for (const Caja& c : e.cajas().cajas()) {
        // Separates the error boxes from the rest. Each must name the dropped table, in upper or
        // lower case, and the other titles must match the expected notices exactly, so an
        // unforeseen box fails the test.
        if (c.titulo == "Descripción del Error Producido") {
            QVERIFY2(c.texto.contains(tabla, Qt::CaseInsensitive), qPrintable(c.texto));
            ++vistos;
        } else {
            otros << c.titulo;
        }
    }
    QCOMPARE(vistos, errores);
    QCOMPARE(otros, avisos);
    QCOMPARE(mostrados, QStringList { fichero(hoja) });
    const QJsonObject l = LeeLibroXlsx(fichero(hoja));
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    for (auto it = celdas.cbegin(); it != celdas.cend(); ++it) {
        const QJsonValue v = Valor(l, it.key());
        if (!it.value().isValid())
            QVERIFY2(v.isUndefined(), qPrintable(it.key()));
        else if (it.value().typeId() == QMetaType::Double)
            QVERIFY2(qAbs(v.toDouble() - it.value().toDouble()) < 1e-9, qPrintable(it.key()));
        else
            QCOMPARE(v.toString(), it.value().toString());
    }
}

// Blocks the save at two different points: true puts a folder under the workbook's own name, false
// puts one under the temporary name.
void TstHojasPropi::grabaFallida_data()
{
    QTest::addColumn<bool>("reemplazo");
    QTest::newRow("workbook not replaced") << true;
    QTest::newRow("workbook not written") << false;
}

// A save that fails: its box and nothing shown; what stood under the workbook's name
// stays as it was, with no temporary file beside it.
void TstHojasPropi::grabaFallida()
{
    QFETCH(bool, reemplazo);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca012();
    QStringList mostrados;
    PonMuestraHojaExcel([&](const QString& f) { mostrados << f; });
    const PeticionJunta p { "012", 0, "Coef.Prop.", BloqueDireccion::Propietario, propietarios("012") };
    const QString libro = fichero("frmImpreJuntaPropi");
    const QString carpeta = QFileInfo(libro).absolutePath();
    QByteArray antes;
    // The inner folder keeps the outer one from being empty, so a rename cannot simply take its
    // place.
    if (reemplazo) {
        // A folder in the workbook's place.
        QVERIFY(QDir().mkpath(libro + "/dentro"));
    } else {
        // Saves once normally, so that there is an earlier workbook whose bytes can be compared
        // after the failure. The shown list is then cleared, as that first save was rightly shown.
        e.cajas().teclea(rutaDrive("frmImpreJuntaPropi"));
        QCOMPARE(GeneraHojaJunta(p), FinHojaExcel::Grabada);
        mostrados.clear();
        antes = ContenidoFichero(libro);
        QVERIFY(!antes.isEmpty());
        // A folder where the new workbook is written before it takes the old one's place.
        QVERIFY(QDir().mkpath(carpeta + "/." + QFileInfo(libro).fileName() + "."
            + QString::number(QCoreApplication::applicationPid()) + ".tmp"));
    }
    // The second answer is the OK for the error box, the only box expected.
    e.cajas().teclea(rutaDrive("frmImpreJuntaPropi")).ok();
    QCOMPARE(GeneraHojaJunta(p), FinHojaExcel::Fallida);
    QCOMPARE(e.cajas().cajas().size(), 1);
    // The title tells the two failures apart: a blocked final name gives the initialisation error
    // with the full path, a blocked temporary name the update error with the window's name.
    QCOMPARE(e.cajas().cajas().first().titulo, reemplazo ? "ERROR INICIALIZACION HOJA --> " + libro
                                                         : QString("ERROR ACTUALIZACION HOJA EXCEL  ---> frmImpreJuntaPropi"));
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbCritical));
    QVERIFY(mostrados.isEmpty());
    if (reemplazo)
        QVERIFY(QFileInfo(libro).isDir());
    else
        QCOMPARE(ContenidoFichero(libro), antes);
    // The temporary name starts with a dot, so hidden files are listed too. The planted folders
    // are left out because only files are asked for.
    QCOMPARE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden),
        reemplazo ? QStringList() : QStringList { QFileInfo(libro).fileName() });
}

// Cancelling the name touches nothing; with the show setting "NO" nothing is shown.
void TstHojasPropi::cancelaNombre()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca012();
    QStringList mostrados;
    PonMuestraHojaExcel([&](const QString& f) { mostrados << f; });
    // An empty name counts as a cancelled prompt: the outcome is Cancelada, with no error box.
    e.cajas().teclea("");
    QCOMPARE(GeneraHojaDatosPropi({ "012", BloqueDireccion::Propietario, CobroLiquidacion::Ordinaria, propietarios("012") }),
        FinHojaExcel::Cancelada);
    QVERIFY(!QFile::exists(fichero("frmImpreDtsPropi")));
    QVERIFY(e.cajas().cajas().isEmpty());
    QVERIFY(mostrados.isEmpty());
}

// The owner data window from its menu item: the code typed key by key, the hints of
// the option groups, No to the question writes nothing, Yes writes the blocks chosen.
void TstHojasPropi::ventanaDatosPropi()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca012();
    InstalaVentanasHojas();
    QStringList mostrados;
    PonMuestraHojaExcel([&](const QString& f) { mostrados << f; });
    AAA_PrincipalAdo principal;
    principal.ciclo().KeyEmpCicloAnt = Estado().KeyEmpActiva;
    QAction* a = principal.accion("mnuImpreDtsPropi");
    QVERIFY(a && a->isEnabled());
    e.cajas().aceptaAvisos();
    QStringList etiquetas;
    // Holds the steps to run while the window is open. A failed check returns from this lambda
    // only and not from the test, so whoever calls it has to make sure that the window gets
    // closed.
    const auto guion = [&](frmImpreDtsPropi& w) {
        // Keys sent before the window is active and has a focused field could be lost, so this
        // waits for both.
        QVERIFY(QTest::qWaitFor([&w] { return w.isActiveWindow() && QApplication::focusWidget(); }));
        const auto foco = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        QCOMPARE(w.windowTitle(), QString("Pasa Datos Propietario a Hoja Excel"));
        QCOMPARE(foco(), QString("txtCdFin"));
        QCOMPARE(w.lblTxFin->text(), QString("Indicar Código Finca"));
        QVERIFY(w.opcDirec[0]->isChecked() && w.opcLiqui[0]->isChecked());
        QVERIFY(w.cmdBusca->isEnabled());
        // Records the field and its label after each key and compares them once the window is
        // closed. The x changes nothing, so the first two entries are equal.
        for (const char* t : { "0", "x", "1", "2" }) {
            QTest::keyClicks(w.txtCdFin, t);
            etiquetas << w.txtCdFin->text() + " " + w.lblTxFin->text();
        }
        QCOMPARE(w.lblNormas->text(), QString("COMUNIDAD DOCE"));
        QTest::keyClick(w.txtCdFin, Qt::Key_Return);
        QCOMPARE(foco(), QString("cmdGraba"));
        QTest::mouseMove(w.opcLiqui[2]);
        QTRY_COMPARE(w.lblNormas->text(), QString("Indicar Tipo de Liquidación que se imprime"));
        QTest::mouseMove(w.opcDirec[2]);
        QTRY_COMPARE(w.lblNormas->text(), QString("Indicar Direccion que se imprime"));
        QTest::mouseClick(w.opcDirec[1], Qt::LeftButton);
        QTest::mouseClick(w.opcLiqui[1], Qt::LeftButton);
        QVERIFY(w.opcDirec[1]->isChecked() && w.opcLiqui[1]->isChecked() && !w.opcDirec[0]->isChecked());
        w.cmdGraba->setFocus();
        QCOMPARE(w.lblNormas->text(), QString("Indicar Tipo de Liquidación que se imprime"));
        // No: nothing written, the question stays on the hint line.
        const QString pregunta = "¿Confecciona Hoja Excel con 12 Propietarios?";
        // Discards what was recorded before, so that the question is the only box counted after
        // the key.
        e.cajas().limpia();
        e.cajas().no();
        QTest::keyClick(w.cmdGraba, Qt::Key_Return);
        QCOMPARE(e.cajas().cajas().size(), 1);
        const Caja c = e.cajas().cajas().first();
        QCOMPARE(c.titulo, pregunta);
        QCOMPARE(c.texto, SaltosDeLinea(6) + pregunta + SaltosDeLinea(5));
        QCOMPARE(c.estilo, 292);
        QCOMPARE(w.lblNormas->text(), pregunta);
        QVERIFY(e.cajas().entradas().isEmpty());
        QVERIFY(!QFile::exists(fichero("frmImpreDtsPropi")));
        // Yes: the workbook, and the window ready again with the same choices.
        e.cajas().limpia();
        // No OK is queued after the name, since this sheet raises no notice about differences.
        e.cajas().si().teclea(rutaDrive("frmImpreDtsPropi"));
        QTest::keyClick(w.cmdGraba, Qt::Key_Return);
        QCOMPARE(w.ultimoFin(), FinHojaExcel::Grabada);
        QVERIFY(w.isVisible() && w.frameInicial->isEnabled() && !w.sspProceso->isVisible());
        QCOMPARE(foco(), QString("txtCdFin"));
        QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca"));
        QCOMPARE(w.txtCdFin->text(), QString("012"));
        QVERIFY(w.opcDirec[1]->isChecked() && w.opcLiqui[1]->isChecked());
        QTest::mouseMove(w.lblNormas);
        QTest::mouseClick(w.cmdSalir, Qt::LeftButton);
        QVERIFY(!w.isVisible());
    };
    // Driven once the window's own loop runs: its opening lets events run before it.
    bool visto = false;
    // Triggering the menu item does not return until the window closes, so the steps must be
    // started from a timer. It looks every 10 ms for the visible window.
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<frmImpreDtsPropi*>(t); w && w->isVisible() && !visto) {
                // The timer goes on firing while the steps process events, and this flag keeps
                // them from being started a second time.
                visto = true;
                // Posted with the window as context, so the call is dropped if the window is
                // destroyed first. Closing a window left open by a failed step lets the menu call
                // return, where otherwise the test would hang.
                QTimer::singleShot(0, w, [&guion, w] {
                    guion(*w);
                    if (w->isVisible())
                        w->close();
                });
            }
    });
    reloj.start(10);
    a->trigger();
    reloj.stop();
    // Fails if the menu item never opened the window, in which case none of the steps above ran.
    QVERIFY(visto);
    QCOMPARE(etiquetas,
        QStringList({ "0 La finca 0 ha desaparecido", "0 La finca 0 ha desaparecido", "01 La finca 01 ha desaparecido",
            "012 COMUNIDAD DOCE" }));
    QCOMPARE(mostrados, QStringList { fichero("frmImpreDtsPropi") });
    const QJsonObject l = LeeLibroXlsx(fichero("frmImpreDtsPropi"));
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    // The headings confirm that the second option of each group, chosen with the mouse, reached
    // the sheet.
    QCOMPARE(Valor(l, "F3").toString(), QString("Dirección Inquilino (Si Hay)"));
    QCOMPARE(Valor(l, "F4").toString(), QString("Cobro Liquidación ExtraOrdinaria"));
}

// Supplies main() with a QApplication, which the windows need. The generated moc file is included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstHojasPropi)
#include "tst_hojaspropi.moc"
