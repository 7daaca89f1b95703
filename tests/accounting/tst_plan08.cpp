/*
 * Follows a chart workbook from the Excel file to the stored base. The helper libro writes the
 * file, RellenaFlexDesdeExcel turns its rows into LineasPlan08, the control functions leave notes
 * or a mark on those lines, and GrabaPlan08 stores them in Titulo, Cuenta and Transforma. Reading
 * rows needs the scratch table that comodo01 creates, and saving also needs the tables of
 * preparaBase, so these run first. Tests of a failing save take foto before and after it and
 * expect no difference.
 */
#include "EntornoPrueba.h"
#include "FixtureDalVex.h"
#include "SesionPrueba.h"
#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunLibroPlan08.h"
#include "accounting/FunPlan08.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "core/Sql.h"
#include "platform/LibroExcel.h"
#include "platform/Registro.h"
#include "schema/FlsDalVexCuentas.h"
#include "schema/FlsDalVexTitulos.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The 2008 chart conversion: the workbook read into grid lines, the line rules and the
// checks across lines, the parameters, and the save run that rebuilds the titles.
class TstPlan08 : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test row. A save changes the shared Constantes(), as
    // grabaBueno does with LongTxTi, and the next test must not start from that.
    void init() { ReiniciaConstantes(); }
    void libroMalo_data();
    void libroMalo();
    void celdas();
    void sinLibroNiLineas();
    void libroXls();
    void reglas_data();
    void reglas();
    void entreLineas();
    void parametros_data();
    void parametros();
    void grabaBueno_data() { FilasMotor(); }
    void grabaBueno();
    void grabaConErrores_data() { FilasMotor(); }
    void grabaConErrores();
    void masDe36_data() { FilasMotor(); }
    void masDe36();
    void fallaCuenta_data() { FilasMotor(); }
    void fallaCuenta();
    void libroDelPrograma_data() { FilasMotor(); }
    void libroDelPrograma();
};

namespace
{

const QStringList kCab = { "NumLin", "Old_CdTi", "Old_ActPas", "Old_TerBan", "Old_TxTi", "New_CdTi", "New_ActPas",
    "New_TerBan", "New_TxTi" };
// The sign a line without faults gets in cpMarca; constantes hands it over as DibujoCarita.
const QString kCarita = QString(QChar(174));

// Writes the workbook on drive D (a folder of the test) and answers its drive path.
QString libro(EntornoPrueba& e, const QList<QVariantList>& filas, const QString& hoja = "Titulos",
    const QStringList& cab = kCab, bool otraAntes = false)
{
    // Creates the folder of drive D and the one below it, where a workbook made the default is
    // later stored.
    QDir().mkpath(e.ruta("discoD/Velmor.Win"));
    // Maps the letter D to a folder of the test, so "D:\plan.xlsx" leads to the file saved below
    // as discoD/plan.xlsx.
    SaveSetting("Discos", "Unidades", "D", e.ruta("discoD"));
    LibroExcel l;
    int n = 0;
    // Puts another sheet in first place, which pushes the named one to second place.
    if (otraAntes)
        l.hoja(n++) = HojaExcel("Hoja1");
    l.hoja(n) = HojaExcel(hoja);
    HojaExcel& h = l.hoja(n);
    for (int c = 0; c < cab.size(); ++c)
        h.ponValor(1, c + 1, cab.at(c));
    // Data starts in row 4, so the first entry of filas goes there and rows 2 and 3 stay blank. An
    // invalid QVariant writes no cell at all, which is how a test leaves a gap.
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < filas.at(f).size(); ++c)
            if (filas.at(f).at(c).isValid())
                h.ponValor(f + 4, c + 1, filas.at(f).at(c));
    // An empty path tells the caller that the workbook could not be written.
    if (!l.guarda(e.ruta("discoD/plan.xlsx")))
        return {};
    return "D:\\plan.xlsx";
}

// Needed before lines are checked: without DibujoCarita set, good lines would not carry the mark
// that the tests compare.
void constantes()
{
    PonEjercicios(1, 2009);
    Constantes().DibujoCarita = kCarita;
}

// Builds a grid line from texts in the order of cols. A shorter list fills just the first columns,
// so linea({ "99" }) sets the line number alone; note and mark are not set here.
LineaPlan08 linea(const QStringList& v)
{
    LineaPlan08 l;
    const int cols[] = { cpNumLin, cpOldNivel, cpCdTiV, cpActPasV, cpTerBanV, cpTxTiV, cpNivelN, cpCdTiN, cpActPasN,
        cpTerBanN, cpTxTiN };
    for (int i = 0; i < v.size(); ++i)
        l[cols[i]] = v.at(i);
    return l;
}

// A good chart: three groups with their breakdown, three old titles into 6290, and the
// account 76211.
QList<QVariantList> planBueno()
{
    // The three old titles that go into 6290 are out of order, so the numbering in Transforma can
    // be seen to follow the old code and not the line. Some codes are texts and others numbers,
    // since a workbook may hold both. The last line has no old side, and its new code of five
    // figures becomes an account and not a title.
    const QVariant x;
    return {
        { 1, 6, x, x, "Compras y gastos", 6, x, x, "Compras y gastos" },
        { 2, 62, x, x, "Servicios", 62, x, x, "Servicios exteriores" },
        { 3, 629, "G", "N", "Otros servicios", 629, "G", "N", "Otros servicios" },
        { 4, "6292", "G", "N", "Gastos c", 6290, "G", "N", "Otros gastos" },
        { 5, "6290", "G", "N", "Gastos a", 6290, "G", "N", "Otros gastos" },
        { 6, "6291", "G", "N", "Gastos b", 6290, "G", "N", "Otros gastos" },
        { 7, 7, x, x, "Ventas", 7, x, x, "Ventas e ingresos" },
        { 8, 76, x, x, "Ingresos financieros", 76, x, x, "Ingresos financieros" },
        { 9, 762, "G", "N", "Ingresos de creditos", 762, "G", "N", "Ingresos de creditos" },
        { 10, 7621, "G", "N", "Ingresos de creditos", 7621, "G", "N", "Ingresos de creditos" },
        { 11, x, x, x, x, 76211, "G", "N", "Ingresos de creditos a largo plazo, empresas del grupo" },
    };
}

// The accounting base of the company with an old chart of one title and one pair.
// The workstation's scratch base and, as the window makes it before reading a workbook,
// the destination work table.
bool comodo01(SesionPrueba& s)
{
    // The session and the drive are set before the scratch base is opened. The table is then
    // created with a code width of 5 and a text width of 60, the same widths the tests pass to the
    // reader.
    Estado().sesion = &s.sesion();
    Estado().DiscoComodos = "D";
    return AbreBaseComodos() && GeneraComodo01({ 5, 60 });
}

// Sets up what a save run works on: the tables, the fiscal years, the mark and the scratch table
// of comodo01. The constants come before the measures because MedidasDeConstantes derives the
// column sizes from them.
void preparaBase(SesionPrueba& s)
{
    QVERIFY(PreparaBases(s));
    constantes();
    Estado().DiscoDalVex = "D";
    const Base b = Estado().ConexionDalVex;
    const MedidasDalVex m = MedidasDeConstantes();
    QVERIFY(CreaTablaOperati(b, m));
    QVERIFY(CreaTablaTitulo(b, m, false));
    QVERIFY(CreaTablaCuenta(b, m));
    // Accounts added by a save are flagged in this column, and grabaBueno reads it back.
    QVERIFY(AnadeCampoSiFalta(b, "Cuenta", "AltaPorPlan08", "bit", false, 255));
    QVERIFY(CreaTablaTransforma(b, m));
    // This title and its pair, with Cola 7, serve two purposes: a good save must remove them, and
    // a failed one must leave them in place for foto to find.
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Titulo") + " (CdTi, TxTi, ActPas, TerBan) VALUES ('4300', 'Viejo', 'A', 'T')"));
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Transforma") + " (Old_CdTi, New_CdTi, Cola) VALUES ('4300', '4300', 7)"));
    QVERIFY(comodo01(s));
}

int cuenta(const QString& tabla)
{
    const Base& b = Estado().ConexionDalVex;
    return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla(tabla)).toInt();
}

// What a failed run must leave as it found: the titles, the pairs, the settings.
QStringList foto()
{
    const Base& b = Estado().ConexionDalVex;
    QStringList r;
    for (const QString& sql : { "SELECT CdTi, TxTi FROM " + b.tabla("Titulo") + " ORDER BY CdTi",
             "SELECT Old_CdTi, Cola FROM " + b.tabla("Transforma") + " ORDER BY Old_CdTi" }) {
        auto q = Consulta(b, sql);
        while (q && q->next())
            r << q->value(0).toString() + "|" + q->value(1).toString();
        // Closes the rows of each query, so that two different states cannot give the same list by
        // a row passing from one table to the next.
        r << "--";
    }
    for (const char* c : { "Plan 08: Generados Titulos", "LongTit4", "LongTxTi" }) {
        const QVariant v = Guia("DalVex", "PRUEBA", c);
        // A missing setting gets its own text and so differs from one stored empty.
        r << (v.isValid() ? v.toString() : QString("<nada>"));
    }
    // The number of settings catches a key that was added under some other name, and the two
    // widths in memory must be undone along with the stored ones.
    r << QString::number(FilasGuia()) << QString::number(Constantes().LongTit4) << QString::number(Constantes().LongTxTi);
    return r;
}

// Parameters for a normal save, held as texts: last row 1500, title text width 60 and code lengths
// 1 to 4 for the four levels. Tests change single values afterwards.
GrabacionPlan08 grabacion(const QString& ruta)
{
    GrabacionPlan08 g;
    g.parametros.ndLins = "1500";
    g.parametros.dtsTit[0] = "60";
    g.parametros.dtsTit[1] = "1";
    g.parametros.dtsTit[2] = "2";
    g.parametros.dtsTit[3] = "3";
    g.parametros.dtsTit[4] = "4";
    g.anchos = { 5, 60 };
    g.rutaLibro = ruta;
    return g;
}

} // namespace

void TstPlan08::libroMalo_data()
{
    QTest::addColumn<QString>("hoja");
    QTest::addColumn<bool>("otraAntes");
    QTest::addColumn<QStringList>("cab");
    QTest::addColumn<QString>("mensaje");
    // The sheet must be the first and be called exactly "Titulos". A small initial and a second
    // place both end in this same message.
    const QString hoja = "La primera hoja del Libro Excel NO SE LLAMA « Titulos »";
    QTest::newRow("minusculas") << "titulos" << false << kCab << hoja;
    QTest::newRow("segunda") << "Titulos" << true << kCab << hoja;
    QStringList a = kCab;
    a[0] = "NumLin ";
    QTest::newRow("blanco") << "Titulos" << false << a << "La Columna « A » de la hoja Excel NO SE LLAMA « NumLin »";
    // Two headers are wrong, B and C, but only the first one found is reported.
    QStringList bc = kCab;
    bc[1] = "old_CdTi";
    bc[2] = "X";
    QTest::newRow("solo la primera") << "Titulos" << false << bc
                                     << "La Columna « B » de la hoja Excel NO SE LLAMA « Old_CdTi »";
}

void TstPlan08::libroMalo()
{
    QFETCH(QString, hoja);
    QFETCH(bool, otraAntes);
    QFETCH(QStringList, cab);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    e.cajas().aceptaAvisos();
    constantes();
    const QString ruta = libro(e, { { 1, 4300, "A", "T", "Clientes", 4300, "A", "T", "Clientes" } }, hoja, cab, otraAntes);
    QVERIFY(!ruta.isEmpty());
    // A line is already in the grid, so the test can show that a refused workbook leaves the grid
    // untouched.
    LineasPlan08 lineas { linea({ "99" }) };
    QVERIFY(!RellenaFlexDesdeExcel(ruta, 1500, { 5, 60 }, lineas));
    QCOMPARE(e.cajas().textos(), QStringList { mensaje });
    QCOMPARE(lineas.size(), 1);
    QCOMPARE(lineas.at(0)[cpNumLin], QString("99"));
}

// Covers values that do not fit the grid. The value is cut or trimmed to fit and the line gets a
// note, while the read itself still answers true.
void TstPlan08::celdas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(comodo01(s));
    e.cajas().aceptaAvisos();
    constantes();
    const QVariant x;
    // Four rows go in and three lines come out, because the row without a line number is skipped.
    const QString ruta = libro(e,
        { { 12345, 4300, "A", "T", "Clientes", 4300, "A", "T", "Clientes" },
            { x, 1, x, x, "sin numero de linea" }, // no line
            { 3, "4300 ", "A", "T", "Clientes", "43000", "A", "T", "Clientes" },
            { 4, 43001, "A", "T", "Clientes", 430001, "A", "T", "Clientes" } });
    LineasPlan08 lineas;
    QStringList rotulos;
    // The last row is 7, so rows 4 to 7 are read. The captions that begin with NumLin are left
    // out, to keep just the names of the stages.
    QVERIFY(RellenaFlexDesdeExcel(ruta, 7, { 5, 60 }, lineas, [&rotulos](const QString& t) {
        if (!t.startsWith("NumLin"))
            rotulos << t;
    }));
    // The help line's captions; lines with faults leave the work table and the ledger
    // check alone.
    QCOMPARE(rotulos,
        QStringList({ "Abriendo la hoja Excel", "Rellena Flex realizando un primer control",
            "Rellena Comodo01 y CONTROLA datos del Flex", "Controla datos del Flex" }));
    QCOMPARE(lineas.size(), 3);
    // Four figures fit in the line number, so 12345 becomes 1234 and the note reports the
    // difference from the sheet.
    QCOMPARE(lineas.at(0)[cpNumLin], QString("1234"));
    QCOMPARE(lineas.at(0)[cpCdTiV], QString("4300"));
    // The level is worked out from the length of the code: four figures give level 4.
    QCOMPARE(lineas.at(0)[cpOldNivel], QString("4"));
    QVERIFY(lineas.at(0)[cpNota].startsWith("«NumLin» DIFERENTE a la Hoja Excel"));
    QVERIFY(!lineas.at(0)[cpNota].contains("Old_CdTi"));
    // The trailing blank is gone from the value, yet the note still says that it differs from the
    // sheet.
    QCOMPARE(lineas.at(1)[cpCdTiV], QString("4300"));
    QVERIFY(lineas.at(1)[cpNota].startsWith("«Old_CdTi» DIFERENTE a la Hoja Excel"));
    QCOMPARE(lineas.at(1)[cpNivelN], QString("4")); // a new code of 5 figures
    // Five figures are no known length for an old code and give level 0, whereas a new code of
    // five figures, an account, counts as level 4.
    QCOMPARE(lineas.at(2)[cpOldNivel], QString("0"));
    QCOMPARE(lineas.at(2)[cpNivelN], QString("4"));
    QCOMPARE(lineas.at(2)[cpCdTiN], QString("43000")); // cut to the code width
    QVERIFY(lineas.at(2)[cpNota].contains("«New_CdTi» DIFERENTE a la Hoja Excel; «Old_CdTi» con Longitud desconocida"));
    // A line with a note does not get the mark.
    QVERIFY(lineas.at(2)[cpMarca].isEmpty());
    // Reading shows no box of its own.
    QCOMPARE(e.cajas().textos(), QStringList());
}

// A workbook that is not there: the error box, then the critical one; a last row
// under 4 reads nothing and still checks the grid.
void TstPlan08::sinLibroNiLineas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(comodo01(s));
    e.cajas().aceptaAvisos();
    constantes();
    // A good workbook is saved as well, for the second half of the test; the first half asks for
    // one that does not exist.
    const QString ruta = libro(e, planBueno());
    LineasPlan08 lineas { linea({ "99" }) };
    // The failed read shows two boxes, first the error with its number and then a critical one
    // that names the workbook.
    QVERIFY(!RellenaFlexDesdeExcel("D:\\falta.xls", 1500, { 5, 60 }, lineas));
    const QList<Caja> cajas = e.cajas().cajas();
    QCOMPARE(cajas.size(), 2);
    QCOMPARE(cajas.at(0).titulo, QString("Descripción del Error Producido"));
    QVERIFY2(cajas.at(0).texto.contains("Error Número < 1004 >."), qPrintable(cajas.at(0).texto));
    QCOMPARE(cajas.at(1).estilo, vbCritical);
    QCOMPARE(cajas.at(1).titulo, QString("ERROR ACTUALIZACION HOJA EXCEL  ---> D:\\falta.xls"));
    QCOMPARE(cajas.at(1).texto,
        SaltosDeLinea(7) + "La hoja Excel correspondiente al listado D:\\falta.xls" + SaltosDeLinea(2)
            + "NO SE HA ACTUALIZADO CORRECTAMENTE." + SaltosDeLinea(6)
            + "Repetir la actualización en caso de necesitarla." + SaltosDeLinea(6)
            + "Si persiste el error, REINICIAR EL EQUIPO." + SaltosDeLinea(4));
    e.cajas().limpia();
    QStringList rotulos;
    // Data begins in row 4, so a last row of 3 leaves nothing to read. The call succeeds, empties
    // the grid of the line it held, and still goes through the control stage.
    QVERIFY(RellenaFlexDesdeExcel(ruta, 3, { 5, 60 }, lineas, [&rotulos](const QString& t) { rotulos << t; }));
    QVERIFY(lineas.isEmpty());
    QVERIFY(rotulos.contains("Controla datos del Flex"));
    QCOMPARE(e.cajas().textos(), QStringList());
}

// The chart's own format: the same rows written as .xls (BIFF8, by an independent
// writer) read as the .xlsx does.
void TstPlan08::libroXls()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(comodo01(s));
    e.cajas().aceptaAvisos();
    constantes();
    QList<QVariantList> filas = planBueno();
    // Adds a row with an accent, a trailing blank and a code of five figures, so that the two
    // formats are also compared on notes and on text beyond ASCII.
    filas << QVariantList { 12, "4300 ", "A", "T", "Cliéntes", "43000", "A", "T", "Clientes" };
    const QString xlsx = libro(e, filas);
    QJsonArray hoja;
    // The place in this array is the row in the sheet: headers first, two empty rows, and then the
    // data from row 4, as libro writes it.
    hoja << QJsonArray::fromStringList(kCab);
    hoja << QJsonArray() << QJsonArray();
    // An invalid QVariant becomes a JSON null, which the script skips, so the gaps are the same in
    // both workbooks.
    for (const QVariantList& f : filas)
        hoja << QJsonArray::fromVariantList(f);
    const QString xls = e.ruta("discoD/plan.xls");
    QProcess py;
    // The script receives the rows as JSON in its first argument and the target path in the
    // second. The test therefore needs Python at this path with the xlwt module.
    py.start("/usr/bin/python3",
        { "-c",
            "import json, sys, xlwt\n"
            "w = xlwt.Workbook(); h = w.add_sheet('Titulos')\n"
            "for f, fila in enumerate(json.loads(sys.argv[1])):\n"
            "    for c, v in enumerate(fila):\n"
            "        if v is not None: h.write(f, c, v)\n"
            "w.save(sys.argv[2])\n",
            QString::fromUtf8(QJsonDocument(hoja).toJson(QJsonDocument::Compact)), xls });
    QVERIFY(py.waitForFinished(60000));
    QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
    LineasPlan08 deXlsx, deXls;
    QVERIFY(RellenaFlexDesdeExcel(xlsx, 60, { 5, 60 }, deXlsx));
    // The work table is made anew between the reads, so the second one does not meet the rows of
    // the first.
    QVERIFY(GeneraComodo01({ 5, 60 }));
    QVERIFY(RellenaFlexDesdeExcel("D:\\plan.xls", 60, { 5, 60 }, deXls));
    QCOMPARE(deXls.size(), filas.size());
    QCOMPARE(deXlsx.size(), filas.size());
    // Compares whole lines, with their notes, levels and marks, and not just the cells of the
    // sheet.
    for (int i = 0; i < filas.size(); ++i)
        for (int c = 0; c < cpNumColumnas; ++c)
            QCOMPARE(deXls.at(i)[c], deXlsx.at(i)[c]);
    QCOMPARE(deXls.last()[cpTxTiV], QString("Cliéntes"));
    QCOMPARE(e.cajas().textos(), QStringList());
}

void TstPlan08::reglas_data()
{
    QTest::addColumn<QStringList>("l");
    QTest::addColumn<QString>("nota");
    // NumLin, Old_Nivel, CdTi_V, ActPas_V, TerBan_V, TxTi_V, Nivel_N, CdTi_N, ActPas_N, TerBan_N, TxTi_N
    QTest::newRow("correcta") << QStringList { "1", "4", "4300", "A", "T", "Prov", "4", "4000", "P", "T", "Prov" } << "";
    // A letter within the code makes it not numeric, and the line gets a single note.
    QTest::newRow("no numerico") << QStringList { "1", "4", "43A0", "A", "T", "Prov", "4", "4000", "P", "T", "Prov" }
                                 << "«Old_CdTi» NO ES numérico";
    // A leading sign passes as numeric, and so do an exponent and the separators in the rows that
    // follow.
    QTest::newRow("signo") << QStringList { "1", "4", "-430", "A", "T", "Prov", "4", "+400", "P", "T", "Prov" } << "";
    QTest::newRow("exponente") << QStringList { "1", "4", "4300", "A", "T", "Prov", "4", "4E10", "P", "T", "Prov" } << "";
    QTest::newRow("separadores") << QStringList { "1", "0", "4.300", "", "", "", "0", "1,5e-3", "", "", "" } << "";
    // A minus sign in the middle fails, and so does an exponent with no figures before it. Both
    // codes of the line are reported, joined by "; ".
    QTest::newRow("no numericos") << QStringList { "1", "0", "43-00", "", "", "", "0", "E10000", "", "", "" }
                                  << "«Old_CdTi» NO ES numérico; «New_CdTi» NO ES numérico";
    QTest::newRow("coma sola") << QStringList { "1", "4", "4300", "A", "T", "Prov", "4", "43,.", "P", "T", "Prov" }
                               << "«New_CdTi» NO ES numérico";
    // The first figure of the new code decides: J is refused for 7000 and accepted for 8000. On
    // the old side J is an error even in group 8.
    QTest::newRow("J fuera de 8 y 9") << QStringList { "1", "4", "7000", "G", "N", "V", "4", "7000", "J", "N", "V" }
                                      << "«ActPas=J» Solo en grupos 8 y 9";
    QTest::newRow("J en 8") << QStringList { "1", "4", "8000", "G", "N", "V", "4", "8000", "J", "N", "V" } << "";
    QTest::newRow("J viejo") << QStringList { "1", "4", "8000", "J", "N", "V", "4", "8000", "J", "N", "V" }
                             << "«Old_ActPas» erróneo";
    // Old level 3 against new level 4 gives two notes, one for the difference and one for the new
    // length.
    QTest::newRow("niveles") << QStringList { "1", "3", "430", "A", "T", "P", "4", "4300", "A", "T", "P" }
                             << "«CdTi» con DIFERENTE Longitud; Error Longitud new «CdTi»";
    QTest::newRow("sin letra") << QStringList { "1", "4", "4300", "A", "T", "P", "3", "430", "x", "", "P" }
                               << "«CdTi» con DIFERENTE Longitud; Error Longitud new «CdTi»; «New_CdTi» SIN ActPas, TerBan o TxTi";
    // The word is recognised in the old text whatever its case, and it counts as a fault.
    QTest::newRow("eliminada") << QStringList { "1", "2", "43", "", "", "EliMinada", "", "", "", "", "" }
                               << "«Old_CdTi» Eliminado";
    // A line without a number is not examined: 43A0 and a new text without a code pass unnoticed.
    QTest::newRow("sin numero") << QStringList { "", "4", "43A0", "", "", "", "", "", "", "", "x" } << "";
    // With no new code, a single filled field on the new side is enough for the note.
    QTest::newRow("sin nuevo") << QStringList { "1", "", "", "", "", "", "", "", "A", "", "" }
                               << "Sin new_CdTi y TIENE ActPas, TerBan o TxTi";
}

void TstPlan08::reglas()
{
    QFETCH(QStringList, l);
    QFETCH(QString, nota);
    constantes();
    // Works on one line by itself, with no base or boxes; the checks that need several lines are
    // in entreLineas.
    LineaPlan08 x = linea(l);
    QCOMPARE(ControlaLineaDelFlex(x), nota.isEmpty());
    QCOMPARE(x[cpNota], nota);
    QCOMPARE(x[cpMarca], nota.isEmpty() ? kCarita : QString());
    // A note left before keeps the line faulty, and the rules add after it.
    x[cpNota] = "antes";
    // A second pass keeps the earlier note and adds after it, so a line with an old note stays
    // faulty even when its data are good. This is why the save asks whether to clear the old
    // notes.
    QVERIFY(!ControlaLineaDelFlex(x));
    QCOMPARE(x[cpNota], nota.isEmpty() ? QString("antes") : "antes; " + nota);
}

// Checks that need more than one line: a title of level 2 needs deeper codes under it, and lines
// that share a new title must agree in its fields.
void TstPlan08::entreLineas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(comodo01(s));
    e.cajas().aceptaAvisos();
    constantes();
    LineasPlan08 lineas { linea({ "3", "2", "57", "", "", "Inversiones", "2", "57", "", "", "Tesoreria" }),
        linea({ "7", "4", "4300", "A", "T", "Clientes", "4", "4300", "A", "T", "Clientes" }),
        linea({ "9", "4", "4301", "A", "T", "Clientes", "4", "4300", "A", "B", "Clientes" }),
        linea({ "11", "4", "4302", "A", "T", "Clientes", "4", "4300", "A", "T", "clientes" }) };
    int fila = -1;
    QVERIFY(!ControlaDatosDelFlex(lineas, { 5, 60 }, false, &fila));
    // A small letter against the first line's capital differs; every later line names
    // the first line of its title.
    QCOMPARE(lineas.at(3)[cpNota], QString("«TxTi» diferente a línea 7"));
    QVERIFY(lineas.at(0)[cpNota].startsWith("El mayor «57» NO TIENE DESGLOSE"));
    QVERIFY(lineas.at(1)[cpNota].isEmpty());
    QCOMPARE(lineas.at(2)[cpNota], QString("«TerBan» diferente a línea 7"));
    QVERIFY(lineas.at(2)[cpMarca].isEmpty());
    QCOMPARE(e.cajas().textos(), QStringList());

    // A deeper code under 57 is its breakdown.
    lineas = { linea({ "3", "2", "57", "", "", "Tesoreria", "2", "57", "", "", "Tesoreria" }),
        linea({ "4", "4", "5712", "A", "B", "Bancos", "4", "5712", "A", "B", "Bancos" }) };
    // With 5712 present the title 57 has its breakdown, so the check succeeds and the line gets
    // its mark.
    QVERIFY(ControlaDatosDelFlex(lineas, { 5, 60 }, true, &fila));
    QCOMPARE(lineas.at(0)[cpMarca], kCarita);
    QCOMPARE(e.cajas().textos(), QStringList());
}

// Each list holds the last row to read, the text width and the code lengths of levels 1 to 4. The
// accepted ranges are 50 to 32767 rows and 38 to 99 characters, and the rows try both ends.
void TstPlan08::parametros_data()
{
    QTest::addColumn<QStringList>("p");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("bien") << QStringList { "50", "38", "1", "2", "3", "5" } << "";
    QTest::newRow("99") << QStringList { "32767", "99", "2", "4", "6", "8" } << "";
    QTest::newRow("49") << QStringList { "49", "60", "1", "2", "3", "4" }
                        << "Indicar que debe de leer un mínimo de 50 Líneas desde hoja Excel";
    // A number over the upper end gets the same message as one under 50, while a text that is no
    // number has a message of its own.
    QTest::newRow("32768") << QStringList { "32768", "60", "1", "2", "3", "4" }
                           << "Indicar que debe de leer un mínimo de 50 Líneas desde hoja Excel";
    QTest::newRow("letras") << QStringList { "abc", "60", "1", "2", "3", "4" }
                            << "Indicar HASTA que Número Línea de la hoja Excel debe de leer";
    QTest::newRow("37") << QStringList { "1500", "37", "1", "2", "3", "4" }
                        << "La Longitud del Nombre de los Títulos de Mayor es desde 38 a 99 A.I.";
    QTest::newRow("nivel 1") << QStringList { "1500", "60", "3", "4", "5", "6" }
                             << "La Longitud del Código del Mayor en su Nivel 1º es desde 1 a 2 A.I.";
    // The lengths must grow from level to level. Equal ones, 3 and 3 here, are refused with the
    // message about the smaller one.
    QTest::newRow("iguales") << QStringList { "1500", "60", "1", "3", "3", "4" }
                             << "Longitud Código Mayor Nivel 2º MENOR Longitud Mayor Nivel 3º";
}

void TstPlan08::parametros()
{
    QFETCH(QStringList, p);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    e.cajas().aceptaAvisos();
    ParametrosPlan08 x;
    x.ndLins = p.at(0);
    // The first entry is the last row, so the five widths start one place later.
    for (int i = 0; i < 5; ++i)
        x.dtsTit[i] = p.at(i + 1);
    QCOMPARE(ControlaParametrosPlan08(x), mensaje.isEmpty());
    QCOMPARE(e.cajas().textos(), mensaje.isEmpty() ? QStringList() : QStringList { mensaje });
}

// Follows a complete save and checks each trace it leaves: titles, account, pairs, settings,
// values in memory and the default workbook.
void TstPlan08::grabaBueno()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    preparaBase(s);
    e.cajas().aceptaAvisos();
    const QString ruta = libro(e, planBueno());
    LineasPlan08 lineas;
    QVERIFY(RellenaFlexDesdeExcel(ruta, 60, { 5, 60 }, lineas));
    QCOMPARE(lineas.size(), 11);
    e.cajas().si().si(); // permission, and the workbook made the default
    GrabacionPlan08 g = grabacion(ruta);
    // Differs on purpose from the 60 in anchos, so the test can tell which of the two widths
    // reaches the settings and which one the table.
    g.parametros.dtsTit[0] = "40";
    QStringList normas;
    g.normas = [&](const QString& t) { normas << t; };
    QVERIFY(GrabaPlan08(lineas, g));
    QCOMPARE(e.cajas().pendientes(), 0);
    // The numbering pass names each number it gives, after the rows are added.
    const qsizetype numeradas = normas.indexOf("«0» 6290");
    QVERIFY2(numeradas > normas.lastIndexOf(QRegularExpression("^«6290» ")), qPrintable(normas.join(" | ")));
    QCOMPARE(normas.mid(numeradas, 3), QStringList({ "«0» 6290", "«1» 6290", "«2» 6290" }));
    QCOMPARE(e.cajas().textos().last(), QString("Fin del proceso sin detectar errores"));
    const Base& b = Estado().ConexionDalVex;
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Titulo") + " WHERE CdTi = '6290'").toInt(), 1);
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Titulo") + " WHERE CdTi = '4300'").toInt(), 0);
    // Eleven lines give eight titles: the three into 6290 become one, and 76211 goes to Cuenta.
    QCOMPARE(cuenta("Titulo"), 8);
    // "00" means that a new title takes both sides of its rules from Operati and none from pairs
    // of its own.
    auto q = Consulta(b, "SELECT OperDeHa, DaAltas, PideClaves, PideAnexBco FROM " + b.tabla("Titulo") + " WHERE CdTi = '6290'");
    QVERIFY(q && q->next());
    QCOMPARE(q->value(0).toString(), QString("00"));
    QCOMPARE(q->value(1).toString(), QString("S"));
    QCOMPARE(q->value(2).toString(), QString(20, 'N'));
    QCOMPARE(q->value(3).toString(), QString("S"));
    q.reset();
    // The code of five figures is filled with zeros up to twelve. The stored text may have been
    // cut to the column, so it is compared as a beginning of the full one.
    q = Consulta(b, "SELECT TxCt, AltaPorPlan08, SiNoMovtosProh FROM " + b.tabla("Cuenta") + " WHERE CdCt = '762110000000'");
    QVERIFY(q && q->next());
    QVERIFY(QString("Ingresos de creditos a largo plazo, empresas del grupo").startsWith(q->value(0).toString()));
    QVERIFY(q->value(1).toBool());
    QCOMPARE(q->value(2).toString(), QString("S"));
    q.reset();
    // The numbers follow the old codes, 6290, 6291 and 6292, although 6292 came first in the
    // workbook.
    q = Consulta(b, "SELECT Old_CdTi, Cola FROM " + b.tabla("Transforma") + " WHERE New_CdTi = '6290' ORDER BY Cola");
    QStringList colas;
    while (q && q->next())
        colas << q->value(0).toString() + "=" + q->value(1).toString();
    QCOMPARE(colas, QStringList({ "6290=0", "6291=1", "6292=2" }));
    q.reset();
    // The five are the three old titles of 6290, then 7621 and the account 76211; shorter codes
    // get no pair.
    QCOMPARE(cuenta("Transforma"), 5); // the run removed the earlier conversion's pair first
    QCOMPARE(Guia("DalVex", "PRUEBA", "Plan 08: Generados Titulos").toString(), QString("S"));
    QCOMPARE(Guia("DalVex", "PRUEBA", "LongTxTi").toString(), QString("40"));
    QCOMPARE(Constantes().LongTxTi, 40);
    // The titles' texts were created 60 wide all the same.
    QCOMPARE(TamanoCampo(b, "Titulo", "TxTi"), 60);
    // Result of the second Yes: the workbook is now in the place where the default one is looked
    // for.
    QVERIFY(QFileInfo(e.ruta("discoD/Velmor.Win/NuevoPlan08.xlsx")).isFile());
}

void TstPlan08::grabaConErrores()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    preparaBase(s);
    e.cajas().aceptaAvisos();
    QList<QVariantList> filas = planBueno();
    // Spoils the old code of the fourth line, 6292, so that it is no longer numeric.
    filas[3][1] = "62A2";
    const QString ruta = libro(e, filas);
    LineasPlan08 lineas;
    // The read succeeds in spite of the fault; it is the save that refuses lines with notes.
    QVERIFY(RellenaFlexDesdeExcel(ruta, 60, { 5, 60 }, lineas));
    e.cajas().limpia();
    // The answers are used in the order of the three boxes compared below.
    e.cajas().si().ok().no(); // clear the old notes; no error list
    bool listada = false;
    GrabacionPlan08 g = grabacion(ruta);
    g.listaErrores = [&](const LineasPlan08&) { listada = true; };
    int fila = -1;
    const QStringList antes = foto();
    QVERIFY(!GrabaPlan08(lineas, g, &fila));
    QCOMPARE(e.cajas().textos(),
        QStringList({ "¿Borra los mensajes de error anteriores?", "No se puede actualizar con errores",
            "¿Confecciona Listado con los errores?" }));
    QVERIFY(!listada);
    // The position counts from 0, so the line with number 4 is reported as 3.
    QCOMPARE(fila, 3);
    // The note appears once. Had the old notes been kept, the new check would have added the same
    // text after them.
    QCOMPARE(lineas.at(3)[cpNota], QString("«Old_CdTi» NO ES numérico"));
    QCOMPARE(foto(), antes);
}

void TstPlan08::masDe36()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    preparaBase(s);
    e.cajas().aceptaAvisos();
    // Old codes 6200 to 6236 share one destination. Numbered from 0 they would reach Cola 36, one
    // over the limit.
    QList<QVariantList> filas;
    for (int i = 0; i < 37; ++i)
        filas << QVariantList { i + 1, 6200 + i, "G", "N", "Viejo", 6290, "G", "N", "Otros gastos" };
    const QString ruta = libro(e, filas);
    LineasPlan08 lineas;
    QVERIFY(RellenaFlexDesdeExcel(ruta, 60, { 5, 60 }, lineas));
    e.cajas().si();
    const QStringList antes = foto();
    // Makes sure that foto really sees the old title; two empty lists would also compare as equal.
    QCOMPARE(antes.at(0), QString("4300|Viejo"));
    QVERIFY(!GrabaPlan08(lineas, grabacion(ruta)));
    QVERIFY(e.cajas().textos().contains("Existen más de 35 veces un mismo destino en el Plan 08"));
    QCOMPARE(e.cajas().textos().last(), QString("No se ha podido rellenar la tabla «Transforma»"));
    // The failure comes while Transforma is being filled, and the old title, pair and settings
    // must all be there afterwards.
    QCOMPARE(foto(), antes);

    // 36 fit: Cola 0 to 35.
    lineas.removeLast();
    // Yes gives permission, and No declines to make the workbook the default. The lines can be
    // used again because the failed run left no notes on them.
    e.cajas().si().no();
    QVERIFY(GrabaPlan08(lineas, grabacion(ruta)));
    const Base& b = Estado().ConexionDalVex;
    QCOMPARE(ValorUnico(b, "SELECT MAX(Cola) FROM " + b.tabla("Transforma")).toInt(), 35);
    QCOMPARE(cuenta("Transforma"), 36);
}

// Makes the save fail through a missing Cuenta table, to show that titles, pairs and settings go
// back to their earlier state together.
void TstPlan08::fallaCuenta()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    preparaBase(s);
    e.cajas().aceptaAvisos();
    const QString ruta = libro(e, planBueno());
    LineasPlan08 lineas;
    QVERIFY(RellenaFlexDesdeExcel(ruta, 60, { 5, 60 }, lineas));
    const Base& b = Estado().ConexionDalVex;
    // Dropped after the read, so that the lines are good and the failure falls within the save.
    // foto does not look at this table.
    QVERIFY(BorraTabla(b, "Cuenta"));
    e.cajas().si();
    const QStringList antes = foto();
    QVERIFY(!GrabaPlan08(lineas, grabacion(ruta)));
    QCOMPARE(e.cajas().textos().last(), QString("No se han podido grabar los titulos"));
    QCOMPARE(foto(), antes);
}

// The chart workbook that comes with the program: written where the window looks for it,
// read and checked without a single fault, and saved.
void TstPlan08::libroDelPrograma()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    preparaBase(s);
    QDir().mkpath(e.ruta("discoD"));
    // The drive is mapped by hand, since libro is not called here.
    SaveSetting("Discos", "Unidades", "D", e.ruta("discoD"));
    const QString ruta = LibroPlan08PorDefecto("xlsx");
    QCOMPARE(ruta, QString("D:\\Velmor.Win\\NuevoPlan08.xlsx"));

    // A default workbook of the user's, .xls or .xlsx, is left as it is.
    const QString xls = RutaLocal(LibroPlan08PorDefecto("xls"));
    QDir().mkpath(QFileInfo(xls).absolutePath());
    QFile propio(xls);
    QVERIFY(propio.open(QIODevice::WriteOnly) && propio.write("suyo") == 4);
    propio.close();
    // Answers true and writes nothing while the .xls exists; once that file is removed, the same
    // call writes the .xlsx.
    QVERIFY(PreparaLibroPlan08PorDefecto());
    QVERIFY(!QFileInfo::exists(RutaLocal(ruta)));
    QVERIFY(QFile::remove(xls));
    QVERIFY(PreparaLibroPlan08PorDefecto());
    QVERIFY(QFileInfo(RutaLocal(ruta)).isFile());
    // No file with the extra ending ".nuevo" may remain beside the finished workbook.
    QVERIFY(!QFileInfo::exists(RutaLocal(ruta) + ".nuevo"));
    QCOMPARE(e.cajas().textos(), QStringList());

    const QList<FilaPlanTitulo>& plan = PlanTitulos2008();
    // Data starts in row 4, so a last row of 1500 leaves room for 1497 lines. A longer chart would
    // be cut without the read failing.
    QVERIFY(plan.size() > 1000 && plan.size() <= 1500 - 3); // all read with the window's first last line
    LineasPlan08 lineas;
    QVERIFY(RellenaFlexDesdeExcel(ruta, 1500, { 5, 60 }, lineas));
    QCOMPARE(lineas.size(), plan.size());
    // Starts at -1 to show that the call sets it; a check without faults leaves 0.
    int fila = -1;
    QVERIFY(ControlaDatosDelFlex(lineas, { 5, 60 }, true, &fila));
    QCOMPARE(fila, 0);
    for (const LineaPlan08& l : lineas)
        QVERIFY2(l[cpNota].isEmpty() && l[cpMarca] == kCarita, qPrintable(l[cpNumLin] + " " + l[cpCdTiN] + ": " + l[cpNota]));
    QCOMPARE(e.cajas().textos(), QStringList());

    // Set after the check that no box has appeared, since the save does show boxes.
    e.cajas().aceptaAvisos();
    e.cajas().si(); // permission; the default workbook itself is not offered as the default
    QVERIFY(GrabaPlan08(lineas, grabacion(ruta)));
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().textos().last(), QString("Fin del proceso sin detectar errores"));
    const Base& b = Estado().ConexionDalVex;
    // Ten lines of the chart are accounts, so they are missing from Titulo and are counted in
    // Cuenta by the next check.
    QCOMPARE(cuenta("Titulo"), plan.size() - 10);
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Cuenta") + " WHERE AltaPorPlan08 = ? AND SiNoMovtosProh = 'S'", { true }).toInt(), 10);
    const QString txCt = ValorUnico(b, "SELECT TxCt FROM " + b.tabla("Cuenta") + " WHERE CdCt = '795490000000'").toString();
    // The name may be cut to the width of the column, so a beginning of at least 30 characters is
    // enough.
    QVERIFY(txCt.size() >= 30 && QString("EXCESO DE PROVISIÓN PARA OTRAS OPERACIONES COMERCIALES").startsWith(txCt));
    // Every title of the last level paired in Transforma, each alone in its destination.
    QCOMPARE(cuenta("Transforma"), int(std::count_if(plan.cbegin(), plan.cend(), [](const FilaPlanTitulo& t) { return t.CdTi.size() >= 4; })));
    // With one old title per destination, every number is 0. It also shows that the earlier pair,
    // with Cola 7, is gone.
    QCOMPARE(ValorUnico(b, "SELECT MAX(Cola) FROM " + b.tabla("Transforma")).toInt(), 0);
    QCOMPARE(Guia("DalVex", "PRUEBA", "Plan 08: Generados Titulos").toString(), QString("S"));

    // The ledgers the program's configuration asks for are titles of the last level, with
    // their entry rules.
    const QString g = "G";
    // Two of the values are accounts and not titles, so they are cut to their first four figures
    // to be looked up in CdTi.
    const QStringList mayores = { VlrIniMayorDescuadres(g), VlrIniMayorAdministrador(g), VlrIniMayorBancoFinca(g),
        VlrIniMayorClientes(g), VlrIniMayorDeposito(g), VlrIniMayorProvisionFondos(g), VlrIniMayorReservaLegal(g),
        VlrIniMayorFinca(g), VlrIniMayorPropietario(g), VlrIniMayorPGBalLiq(g), VlrIniCtaVentasHonorarios(g).left(4),
        VlrIniCtaIvaHonorarios(g).left(4), "1290", "4000", "4100", "4311", "4720", "4780", "5208", "5700", "5720" };
    for (const QString& m : mayores) {
        auto q = Consulta(b, "SELECT OperDeHa, DaAltas FROM " + b.tabla("Titulo") + " WHERE CdTi = ?", { m });
        // Names the ledger that is missing, as a failure in this loop would not show it otherwise.
        QVERIFY2(q && q->next(), qPrintable(m));
        QCOMPARE(q->value(0).toString(), QString("00"));
        QCOMPARE(q->value(1).toString(), QString("S"));
    }
    auto q = Consulta(b, "SELECT ActPas, TerBan, TxTi FROM " + b.tabla("Titulo") + " WHERE CdTi = '5722'");
    QVERIFY(q && q->next());
    QCOMPARE(q->value(0).toString() + q->value(1).toString() + " " + q->value(2).toString(), QString("AB BANCOS DE LAS FINCAS"));
}

QTEST_GUILESS_MAIN(TstPlan08)
#include "tst_plan08.moc"
