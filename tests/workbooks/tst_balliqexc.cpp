/*
 * Tests the window that turns a property's expenses and income over a period into a settlement
 * balance in Excel, together with the writer and balance queries behind it. Tests fill a database
 * through prepara() and movto(), then either drive the window with keys and clicks or call the
 * writer directly, and read the finished workbook back by cell address. Message boxes are answered
 * from replies set beforehand, so a reply has to be in place before the action that opens the box.
 * Fiscal constants and connections are global state, reset before each test, and every window is
 * created after prepara() has set them.
 */
#include "ComodosSinCarpeta.h"
#include "EntornoPrueba.h"
#include "FixturaDalVex.h"
#include "LeeLibro.h"
#include "MuestraActiva.h"
#include "PruebaKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FlsDatNif.h"
#include "core/FunUbicaciones.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "properties/FunKum.h"
#include "shell/AAA_PrincipalAdo.h"
#include "workbooks/VentanasHojas.h"
#include "workbooks/frmBalLiqExc.h"
#include "ledger/frmApundterAdo.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// The path as a user would type it at the save prompt, in Windows form and with the old ending.
// Tests pass it to teclea().
const QString kRuta = "D:\\VELMOR.WIN\\KUM\\HEXCEL\\FINCA012\\FRMBALLIQEXC.XLS";

// The workbook is saved under the typed name with an X added, so typing FRMBALLIQEXC.XLS leads to
// FRMBALLIQEXC.XLSX. Tests must read this path and not kRuta.
QString fichero() { return RutaLocal(kRuta + "X"); }

// The connection with the ledgers, movements and yearly balances. The tax id directory lives on
// the other one, ConexionVelmor, so statements on DatNif have to go there.
const Base& dal() { return Estado().ConexionDalVex; }

// Fiscal years 2008 and 2009; property 012 with its account, tax id and ledgers,
// section 001; a profit-and-loss balance of 5.000,00 on the credit side before 2009.
void prepara(EntornoPrueba& e, SesionPrueba& s)
{
    // QVERIFY returns from the function it stands in. A failed step here marks the running test as
    // failed and ends this helper, and the caller goes on with its next line.
    QVERIFY(PreparaKum(e, s));
    // These constants have to agree with the rows inserted below: the fiscal year starts in month
    // 1, the years 08 and 09 are the suffixes of the SubCta tables, and FechaTopeEjerActu is the
    // first day already too late. An end date of 31/12/2009 passes and 31/01/2010 is refused.
    ConstantesDalVex& c = Constantes();
    c.MesIniEjer = "1";
    c.AnnoEjerAnte = "08";
    c.AnnoEjerActu = "09";
    c.FechaIniEjerAnte = "01/01/2008";
    c.FechaIniEjerActu = "01/01/2009";
    c.FechaTopeEjerActu = "01/01/2010";
    // Two sections, for positive and negative amounts. A negative shows its sign behind the
    // digits, and the blank closing the first section keeps positives aligned with it. balance()
    // expects this exact text as the number format of K13.
    c.MascaraImporte = "#,##0.00 ;#,##0.00-";
    const Base& d = dal();
    QVERIFY(CreaMovtos(d) && CreaTitulo(d) && CreaSubCta(d, "08") && CreaSubCta(d, "09"));
    QVERIFY(CreaTablaSiFalta(d, "Secion", { { "CdSe", "text", 3, {} }, { "TxSe", "text", 30, {} } },
        { { "SECION", "CdSe", true } }));
    QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("Secion") + " (CdSe, TxSe) VALUES (?, ?)", { "001", "GENERAL" }));
    // Account numbers are a four-digit ledger followed by the three-digit property: 4202 and 012
    // give 4202012 for expenses, 1172012 is income and 1292012 profit and loss.
    for (const char* t : { "4202", "1172", "1292" })
        QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("Titulo") + " (CdTi, TxTi) VALUES (?, ?)", { t, QString("MAYOR ") + t }));
    QVERIFY(AltaFinca("012"));
    QVERIFY(AltaCuentaFinca("012", "COMUNIDAD DOCE"));
    // The tax id on the account leads to the DatNif row inserted below. The heading cells J3 to J6
    // depend on both: tax id, name, address, then postal code and town.
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Cuenta") + " SET Nif = ? WHERE CdCt = ?", { "H12345678", "4202012" }));
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(CreaTablaDatNif(v));
    QVERIFY(Ejecuta(v,
        "INSERT INTO " + v.tabla("DatNif") + " (DN_CdPais, DN_Nif, CdDir, DN_TxNif, DN_Direc, DN_CdMuni, DN_TxMuni) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
        { "ES", "H12345678", "000", "COMUNIDAD C/ MAYOR 12", "C/ MAYOR 12", "28001", "MADRID" }));
    // Balances are kept as debit minus credit, so a credit balance is negative: this -5000 is the
    // 5000 expected in F63. The key joins account, section and destination, and the destination is
    // empty here.
    QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("SubCta09") + " (QueKey, CdCt, CdSe, Dstn, SldIni) VALUES (?, ?, ?, ?, ?)",
        { "1292012001", "1292012", "001", "", -5000.0 }));
    // Pending receipts of two owners (one in two destinations), reserve funds on the credit side.
    const QList<QVariantList> sumas { { "a", "4302012001", 100.0, 40.0 }, { "b", "4302012001", 10.0, 0.0 },
        { "c", "4302012002", 50.0, 0.0 }, { "d", "4302%12001", 999.0, 0.0 }, { "e", "1432012", -1000.0, 0.0 } };
    // Each list holds key, account, opening balance and March credit. The key is also stored as
    // the destination, which separates a and b of the one owner 4302012001. Pending receipts are
    // (100 - 40) + 10 + 50 = 120; the 999 of row d stays out because its account does not begin
    // with 4302012.
    for (const QVariantList& f : sumas)
        QVERIFY(Ejecuta(d,
            "INSERT INTO " + d.tabla("SubCta09") + " (QueKey, CdCt, CdSe, Dstn, SldIni, HabFis03) VALUES (?, ?, ?, ?, ?, ?)",
            { f[0], f[1], "001", f[0], f[2], f[3] }));
}

// Adds one movement. The amount is given positive and doh tells its side: on an expense account H
// subtracts, on an income account it adds. The defaults, pending and section 001, match what the
// tests ask the window for, so a row meant to be left out needs only one argument changed.
void movto(const QString& cdCt, const QString& fecha, double pts, const QString& doh, const QString& txCo,
    const QString& csiCan = "P", const QString& cdSe = "001")
{
    // The concept text is written by a second statement, which finds the new row by the record
    // number returned here. Zero or less counts as a failure, and then no text is written.
    const qint32 recno = AnadeMovto(dal(), cdCt, QDate::fromString(fecha, "dd/MM/yyyy"), pts, doh, cdSe, {}, {}, csiCan);
    QVERIFY(recno > 0);
    QVERIFY(Ejecuta(dal(), "UPDATE " + dal().tabla("Movtos") + " SET TxCo = ? WHERE Recno = ?", { txCo, recno }));
}

// A complete request for the tests that skip the window and call the writer or the balance queries
// themselves. It is returned by value, so a test can change dates on its own copy.
PeticionBalLiq peticion()
{
    PeticionBalLiq p;
    p.cdFin = "012";
    p.cdSe = "001";
    p.mayorPyG = "1292";
    p.mayorGastos = "4202";
    p.mayorIngresos = "1172";
    p.fechaIni = "01/01/2009";
    p.fechaFin = "31/12/2009";
    // The positions are those of the txtExcel fields: title, last title line, background and
    // letter colours of the title, the same pair for subtotals, title of the summary, lines per
    // page, and the colour pair for totals. Changing the 66 moves every second-page row expected
    // in segundaHoja().
    const QStringList excel { "Estado de Situación", "7", "6", "1", "6", "1", "L I Q U I D A C I Ó N", "66", "6", "1" };
    for (int i = 0; i < 10; ++i)
        p.excel[i] = excel.at(i);
    return p;
}

// Property 012, section 001, the year 2009 and the posting ticked.
void pideConContabilidad(frmBalLiqExc& w)
{
    // The codes go in as key events, as from a user. The dates are set whole, which bypasses the
    // digit by digit entry that fechasTecleadas() covers.
    QTest::keyClicks(w.txtCodigo[0], "012");
    QTest::keyClick(w.txtCodigo[0], Qt::Key_Return);
    QTest::keyClicks(w.txtCodigo[1], "001");
    w.txtFecha[0]->setText("01/01/2009");
    w.txtFecha[1]->setText("31/12/2009");
    w.chkConta->setChecked(true);
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to get its rows. A new test needs only its declaration here, plus a _data slot if it is to
// run once per row.
class TstBalLiqExc : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test and every data row, so that constants or connections left by one do
    // not reach the next.
    void init() { ReiniciaEstadoPrueba(); }
    // Runs after a failed test too. The hook set in balance() refers to a local list of that test,
    // so it must be gone before another workbook is shown.
    void cleanup() { PonMuestraHojaExcel({}); }
    void rotulos();
    void controles_data();
    void controles();
    // The engine is the data row here, so the same checks run once per database engine. Tests that
    // do not receive an engine fix SQLite.
    void balance_data() { FilasMotor(); }
    void balance();
    void segundaHoja();
    void importeNulo();
    void nifSinDirectorio();
    void lecturaFallida_data();
    void lecturaFallida();
    void saldos_data() { FilasMotor(); }
    void saldos();
    void fechasTecleadas_data();
    void fechasTecleadas();
    void enterEnFechas();
    void camposExcel_data();
    void camposExcel();
    void fechasDelPeriodo();
    void busquedas_data();
    void busquedas();
    void buscaDesdeConta();
    void sinComodos();
    void intros_data() { FilasMotor(); }
    void intros();
    void teclasEnCajas_data();
    void teclasEnCajas();
    void contabiliza();
};

// The window's caption, labels, frames and button tips as the user sees them.
void TstBalLiqExc::rotulos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmBalLiqExc w;
    Activa(w);
    QCOMPARE(w.windowTitle(), QString("Balance Liquidación en Excel"));
    // Labels and frame titles are pooled, since either kind of widget may carry a caption. The
    // comparison is exact, so the leading and trailing blanks in the expected texts count.
    QStringList textos;
    for (auto* l : w.findChildren<QLabel*>())
        textos << l->text();
    for (auto* g : w.findChildren<QGroupBox*>())
        textos << g->title();
    for (const QString t : { "Finca ", "Seccion ", "PerdGananc ", "Cód Mayor ", " Fecha Movtos  ", "Desde", "Hasta",
             " Estado Movtos", " Sentido Movtos " })
        QVERIFY2(textos.contains(t), qPrintable(t));
    // Finding a title in the pooled list does not show which boxes it frames. These three checks
    // read it from the parent of a field that has to be inside that frame.
    QCOMPARE(w.txtFecha[0]->parentWidget()->property("title").toString(), QString(" Fecha Movtos  "));
    QCOMPARE(w.chkEstado[2]->parentWidget()->property("title").toString(), QString(" Estado Movtos"));
    QCOMPARE(w.chkSentido[1]->parentWidget()->property("title").toString(), QString(" Sentido Movtos "));
    QCOMPARE(w.cmdSigue->toolTip(), QString("Continua el Programa con los Datos Solicitados"));
    QCOMPARE(w.cmdSalir->toolTip(), QString("Finaliza la Ejecucion del Programa Actual"));
    QCOMPARE(w.cmdBusca->toolTip(), QString("Busquedas en el Campo Actual"));
    // The pointer over a code field tells what it expects.
    const QStringList pasando { "Indicar Código Finca", "Indicar Código Sección", "Indicar Mayor Perdidas y Ganancias" };
    // The pointer goes back to the hint line before each field, so that the next move really
    // enters the field. The hint may arrive only after events have been handled, hence the waiting
    // comparison.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseMove(w.lblNormas);
        QTest::mouseMove(w.txtCodigo[i]);
        QTRY_COMPARE(w.lblNormas->text(), pasando.at(i));
    }
    QTest::mouseMove(w.lblNormas);
}

void TstBalLiqExc::controles_data()
{
    // campo names the input to spoil, and a bare number is an index into txtExcel. valor is the
    // text to enter or, for the tick boxes, the index of the box to untick. An empty foco skips
    // the focus check.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("foco");
    QTest::newRow("inicio no día uno") << "fechaIni" << "02/03/2009" << "La Fecha Inicial «02/03/2009» NO ES DÍA UNO" << "txtFecha0";
    QTest::newRow("inicio sin fecha") << "fechaIni" << "__/__/____" << "La Fecha Inicial «__/__/____» NO ES una fecha lógica" << "txtFecha0";
    // This test inserts no movements, so the message about an empty selection proves that the
    // request got through all the checks. 2008 is a leap year, which makes the 29th its February
    // month end and the 28th an ordinary day.
    QTest::newRow("29/02/2008 es fin de mes") << "fechaFin" << "29/02/2008" << "No se ha seleccionado Ningún Movimiento" << "";
    QTest::newRow("28/02/2008 no lo es") << "fechaFin" << "28/02/2008" << "La Fecha Final «28/02/2008» NO ES FIN DE MES" << "txtFecha1";
    // 31 January is a month end, so this date gets past that check and is stopped by the limit
    // 01/01/2010 alone.
    QTest::newRow("fin tras el ejercicio") << "fechaFin" << "31/01/2010" << "Fecha Final es Igual o Posterior a «01/01/2010»" << "txtFecha1";
    QTest::newRow("sección") << "cdSe" << "002" << "Sección «002» INEXISTENTE" << "txtCodigo1";
    // 50 and 99 are the nearest values outside the accepted range, one on each side.
    QTest::newRow("50 líneas") << "7" << "50" << "Nº Líneas Hoja NO ENTRE 51 y 98" << "txtExcel7";
    QTest::newRow("99 líneas") << "7" << "99" << "Nº Líneas Hoja NO ENTRE 51 y 98" << "txtExcel7";
    QTest::newRow("color 57") << "5" << "57" << "Nº de Color: Solo entre 1 y 56" << "txtExcel5";
    QTest::newRow("colores iguales") << "3" << "6" << "Color Letras IGUAL a Color Fondo de la Línea" << "txtExcel2";
    QTest::newRow("colores 6 y 06") << "3" << "06" << "No se ha seleccionado Ningún Movimiento" << "";
    QTest::newRow("última línea 6") << "1" << "6" << "El Nº de la última Línea del Título debe ser 7, 8 o 9" << "txtExcel1";
    // Unticking the pending box is enough, because the cancelled box starts unticked and no state
    // is left. Both sense boxes start ticked, so the row after this one names the first of the
    // pair and the test clears two.
    QTest::newRow("sin estado de gastos") << "estado" << "0" << "Indicar Estado de los Movimientos de Gastos" << "chkEstado0";
    QTest::newRow("sin sentido de ingresos") << "sentido" << "2" << "Indicar Sentido de los Movimientos de Ingresos" << "chkSentido3";
}

// Each check refuses with its message, its tab in front and the field in focus; the
// colours compare as typed, so "06" on "6" passes.
void TstBalLiqExc::controles()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, mensaje);
    QFETCH(QString, foco);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmBalLiqExc w;
    Activa(w);
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca"));
    w.txtCodigo[0]->setText("012");
    QCOMPARE(w.lblTxCodigo[0]->text(), QString("COMUNIDAD DOCE"));
    w.txtCodigo[1]->setText("001");
    w.txtFecha[0]->setText("01/01/2009");
    w.txtFecha[1]->setText("31/12/2009");
    if (campo == "fechaIni") {
        w.txtFecha[0]->setText(valor);
    } else if (campo == "fechaFin") {
        // The start moves back to 2008 so that it lies before the February dates under test. The
        // end date is then the only thing that can be refused.
        w.txtFecha[0]->setText("01/01/2008");
        w.txtFecha[1]->setText(valor);
    } else if (campo == "cdSe") {
        w.txtCodigo[1]->setText(valor);
    } else if (campo == "estado") {
        w.chkEstado[valor.toInt()]->setChecked(false);
    } else if (campo == "sentido") {
        w.chkSentido[valor.toInt()]->setChecked(false);
        w.chkSentido[valor.toInt() + 1]->setChecked(false);
    } else {
        w.txtExcel[campo.toInt()]->setText(valor);
    }
    // The reply is set before the click because the box opens and is answered while the click is
    // still being handled.
    e.cajas().ok();
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { mensaje });
    QCOMPARE(e.cajas().cajas().first().titulo, mensaje);
    if (!foco.isEmpty()) {
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    }
    // Neither a refusal nor an empty selection closes the window, so the user can correct the
    // request and try again.
    QVERIFY(w.isVisible());
}

// The worked example: the selection, the sheet's rows, the summary, and the posting
// window after the workbook.
void TstBalLiqExc::balance()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    // Three of these seven movements belong to the request. The first two fall on the first and
    // last day of the period, so both ends are included. The others fail on one condition each:
    // cancelled state, a day too early, a day too late, another section.
    movto("4202012", "01/01/2009", 300, "D", "LIMPIEZA");
    movto("4202012", "31/12/2009", 50, "H", "ABONO LUZ");
    movto("4202012", "15/06/2009", 999, "D", "CANCELADO", "C");
    movto("4202012", "31/12/2008", 999, "D", "FUERA");
    movto("4202012", "01/01/2010", 999, "D", "FUERA");
    movto("4202012", "15/06/2009", 999, "D", "OTRA SECCION", "P", "002");
    movto("1172012", "15/03/2009", 1000, "H", "CUOTAS");
    QStringList mostrados;
    // Takes the place of showing the finished workbook and records the path it is given, so the
    // test can check that it was shown once.
    PonMuestraHojaExcel([&](const QString& f) { mostrados << f; });

    frmBalLiqExc w;
    QStringList apuntes;
    // Stands in for the posting window. It records whether the file already exists at the moment
    // of the call, which is how the order of workbook first, posting second is checked.
    w.abreApundter = [&](QWidget* padre) {
        QCOMPARE(padre, &w);
        // The workbook is there before the posting.
        apuntes << QString(QFile::exists(fichero()) ? "con libro" : "sin libro");
    };
    Activa(w);
    pideConContabilidad(w);
    // The first run is declined. It must leave the window open and the posting hook uncalled, and
    // the same window is then used again for the accepted run.
    e.cajas().no();
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "¿Confecciona Hoja Excel con 3 Movimientos?" });
    QVERIFY(w.isVisible());
    QVERIFY(apuntes.isEmpty());

    e.cajas().limpia();
    // The replies are used in order: yes to the question about the 3 movements, then the path for
    // the save prompt.
    e.cajas().si().teclea(kRuta);
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(w.ultimoFin(), FinHojaExcel::Grabada);
    QCOMPARE(apuntes, QStringList { "con libro" });
    QCOMPARE(mostrados, QStringList { fichero() });
    QVERIFY(!w.isVisible());

    const QJsonObject l = LeeLibroXlsx(fichero());
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    QCOMPARE(Hojas(l), HojasLibroNuevo("frmBalLiqExc"));
    // The figures follow from the data. Expenses are 300 - 50 = 250 and income is 1000, so the
    // period leaves 750. With the opening 5000 the closing balance is 5750. Taking off 120 of
    // pending receipts and adding 1000 of reserve funds gives 6630 in M63.
    const QMap<QString, QJsonValue> esperadas { { "B3", "Estado de Situación" }, { "J3", "H12345678" },
        { "J4", "COMUNIDAD C/ MAYOR 12" }, { "B5", "Del 01/01/2009 al 31/12/2009" }, { "J5", "C/ MAYOR 12" },
        { "J6", "28001 MADRID" },
        { "D10", "R E L A C I O N   G A S T O S   D E L   P E R I O D O            Importe" },
        { "D13", "01/01/2009" }, { "F13", "LIMPIEZA" }, { "K13", 300 }, { "D14", "31/12/2009" }, { "F14", "ABONO LUZ" }, { "K14", -50 },
        { "F15", "T O T A L   G A S T O S" }, { "K15", 250 },
        { "D18", "R E L A C I O N   I N G R E S O S   D E L   P E R I O D O      Importe" },
        { "D21", "15/03/2009" }, { "F21", "CUOTAS" }, { "K21", 1000 }, { "F22", "T O T A L   I N G R E S O S" }, { "K22", 1000 },
        { "B58", "L I Q U I D A C I Ó N" }, { "F58", "   Importe" }, { "J58", "L I Q U I D A C I Ó N" },
        { "M58", "   Importe" }, { "B59", "Total Ingresos" }, { "F59", 1000 }, { "B60", "Total Gastos" },
        { "E60", "-" }, { "F60", 250 }, { "B61", "Diferencia Periodo" }, { "E61", "=" }, { "F61", 750 }, { "E64", "=" },
        { "L60", "-" }, { "L61", "+" },
        { "B63", "Saldo Inicio 01/01/2009" }, { "E63", "+" }, { "F63", 5000 }, { "B64", "Saldo a 31/12/2009" },
        { "F64", 5750 }, { "J59", "Saldo a 31/12/2009" }, { "M59", 5750 }, { "J60", "Recibos Pendientes de Cobro" },
        { "M60", 120 }, { "J61", "Otros Fondos de Reserva" }, { "M61", 1000 }, { "J63", "Saldo Real Disponible " },
        { "L63", "=" }, { "M63", 6630 } };
    for (auto it = esperadas.cbegin(); it != esperadas.cend(); ++it)
        QVERIFY2(Valor(l, it.key()) == it.value(), qPrintable(it.key() + ": " + Valor(l, it.key()).toVariant().toString()));
    // Nothing else but the rows of the example.
    for (const QString& c : l["celdas"].toObject().keys())
        QVERIFY2(esperadas.contains(c), qPrintable(c));
    const QJsonObject titulo = Celda(l, "B3");
    QCOMPARE(titulo["tam"].toDouble(), 16.0);
    QVERIFY(titulo["negrita"].toBool());
    // The title background is colour 6 of Excel's palette, yellow. It is read back as eight hex
    // digits, of which the first two are the alpha part.
    QCOMPARE(titulo["fondo"].toString(), QString("FFFFFF00"));
    QCOMPARE(Celda(l, "K13")["f"].toString(), QString("#,##0.00 ;#,##0.00-"));
    const QJsonObject altos = l["altos"].toObject();
    QCOMPARE(altos["2"].toDouble(), 7.0);
    QCOMPARE(altos["3"].toDouble(), 18.0);
    QCOMPARE(altos["7"].toDouble(), 7.0);
    QCOMPARE(altos["13"].toDouble(), 12.0);
    // A break is recorded by the last row before it, so 66 means that a following page would begin
    // at row 67. The last page has its break too.
    QCOMPARE(l["saltos"].toArray(), QJsonArray { 66 });
}

// A movement whose amount is Null: its line without an amount, its relation's total
// without it.
void TstBalLiqExc::importeNulo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    movto("4202012", "01/01/2009", 300, "D", "LIMPIEZA");
    movto("4202012", "02/01/2009", 1, "D", "SIN IMPORTE");
    // The movement is first added with an amount of 1 and then emptied, found by its concept text.
    // If the Null were read as that 1 or any other number, K15 would no longer be 300.
    QVERIFY(Ejecuta(dal(), "UPDATE " + dal().tabla("Movtos") + " SET Pts = NULL WHERE TxCo = ?", { "SIN IMPORTE" }));
    movto("1172012", "15/03/2009", 1000, "H", "CUOTAS");
    PonMuestraHojaExcel([](const QString&) {});
    frmBalLiqExc w;
    Activa(w);
    QTest::keyClicks(w.txtCodigo[0], "012");
    QTest::keyClick(w.txtCodigo[0], Qt::Key_Return);
    QTest::keyClicks(w.txtCodigo[1], "001");
    w.txtFecha[0]->setText("01/01/2009");
    w.txtFecha[1]->setText("31/12/2009");
    e.cajas().si().teclea(kRuta);
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    // A movement without an amount still counts as selected, so the question says 3 and not 2.
    QCOMPARE(e.cajas().textos().first(), QString("¿Confecciona Hoja Excel con 3 Movimientos?"));
    QCOMPARE(w.ultimoFin(), FinHojaExcel::Grabada);
    const QJsonObject l = LeeLibroXlsx(fichero());
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    QCOMPARE(Valor(l, "K13").toDouble(), 300.0);
    QCOMPARE(Valor(l, "F14").toString(), QString("SIN IMPORTE"));
    // The reader leaves out cells without a value, so undefined means that nothing was written
    // there. A written 0 would fail this check.
    QVERIFY(Valor(l, "K14").isUndefined());
    QCOMPARE(Valor(l, "K15").toDouble(), 300.0);
    // Income less expenses is 1000 - 300, with nothing taken off for the line without an amount.
    QCOMPARE(Valor(l, "F61").toDouble(), 700.0);
}

// A tax id the directory lacks: its look-ups' own answers go into the heading cells.
void TstBalLiqExc::nifSinDirectorio()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    const Base& v = Estado().ConexionVelmor;
    // Only the directory is emptied. The account keeps its tax id, so J3 is still filled while J4
    // to J6 have nothing to draw on.
    QVERIFY(Ejecuta(v, "DELETE FROM " + v.tabla("DatNif")));
    movto("4202012", "01/01/2009", 300, "D", "LIMPIEZA");
    PonMuestraHojaExcel([](const QString&) {});
    frmBalLiqExc w;
    Activa(w);
    QTest::keyClicks(w.txtCodigo[0], "012");
    QTest::keyClick(w.txtCodigo[0], Qt::Key_Return);
    QTest::keyClicks(w.txtCodigo[1], "001");
    w.txtFecha[0]->setText("01/01/2009");
    w.txtFecha[1]->setText("31/12/2009");
    e.cajas().si().teclea(kRuta);
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(w.ultimoFin(), FinHojaExcel::Grabada);
    const QJsonObject l = LeeLibroXlsx(fichero());
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    QCOMPARE(Valor(l, "J3").toString(), QString("H12345678"));
    QCOMPARE(Valor(l, "J4").toString(), QString("DimeTxDeNif: Nif Inexistente"));
    QCOMPARE(Valor(l, "J5").toString(), QString("DimeDirNif: Nif Inexistente"));
    // J6 normally joins two values, postal code and town, so the answer is looked for inside the
    // text and not compared with the whole cell.
    QVERIFY2(Valor(l, "J6").toString().contains("DimePobNif: Nif Inexistente"), qPrintable(Valor(l, "J6").toString()));
}

void TstBalLiqExc::lecturaFallida_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<int>("cajas");
    QTest::addColumn<QString>("nif");
    QTest::addColumn<double>("disponible");
    // Without the account table one look-up fails and the tax id cell stays empty. The balances
    // are read elsewhere, so the available balance remains 5750 - 120 + 1000 = 6630.
    QTest::newRow("tax id") << "Cuenta" << 1 << "" << 6630.0;
    // Two queries use this table, pending receipts and other funds, so two boxes appear. Both
    // amounts then drop out of the summary and the available balance is the closing one, 5750.
    QTest::newRow("end balances") << "SubCta09" << 2 << "H12345678" << 5750.0;
}

// A look-up that fails while the workbook is written shows its error and the workbook
// is still written whole.
void TstBalLiqExc::lecturaFallida()
{
    QFETCH(QString, tabla);
    QFETCH(int, cajas);
    QFETCH(QString, nif);
    QFETCH(double, disponible);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    // The table is dropped after prepara() and the movements and opening balance are passed in
    // ready made, so the writer's own look-ups are the only reads that can fail.
    QVERIFY(Ejecuta(dal(), "DROP TABLE " + dal().tabla(tabla)));
    const QList<MovtoBalance> movtos { { 1, "G", QDate(2009, 1, 1), "LIMPIEZA", Importe::deEntero(250) },
        { 2, "I", QDate(2009, 3, 15), "CUOTAS", Importe::deEntero(1000) } };
    e.cajas().aceptaAvisos();
    e.cajas().teclea(kRuta);
    QCOMPARE(GeneraHojaBalance(peticion(), movtos, Importe::deEntero(-5000), {}), FinHojaExcel::Grabada);
    QCOMPARE(e.cajas().textos().size(), cajas);
    const QJsonObject l = LeeLibroXlsx(fichero());
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    QCOMPARE(Valor(l, "B3").toString(), QString("Estado de Situación"));
    QCOMPARE(Valor(l, "J3").toString(), nif);
    QCOMPARE(Valor(l, "F59").toDouble(), 1000.0);
    QCOMPARE(Valor(l, "M63").toDouble(), disponible);
}

// Lines beyond the page's reserve open a second page with its title block and number.
void TstBalLiqExc::segundaHoja()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    QList<MovtoBalance> movtos;
    // 45 lines of 10 each make a total of 450. The first line goes in row 13, so rows 13 to 53
    // take 41 of them and the remaining 4 go to the second page.
    for (int i = 0; i < 45; ++i)
        movtos.append({ i + 1, "G", QDate(2009, 1, 1).addDays(i), QString("GASTO %1").arg(i + 1), Importe::deEntero(10) });
    e.cajas().teclea(kRuta);
    // The run's hints in the window's line, the movements' first.
    QStringList normas;
    AvisosHojaExcel avisos;
    // Repeated hints in a row are stored once. On the empty list the index is -1 and value()
    // returns an empty string, so the first hint is kept.
    avisos.normas = [&](const QString& t) {
        if (normas.value(normas.size() - 1) != t)
            normas << t;
    };
    QCOMPARE(GeneraHojaBalance(peticion(), movtos, Importe::deEntero(-5000), avisos), FinHojaExcel::Grabada);
    QCOMPARE(normas.mid(0, 3),
        (QStringList { "Genera Comodo con los Movimientos Encontrados", "Generando Hoja Excel",
            "Rellenando Hoja Excel" }));
    const QJsonObject l = LeeLibroXlsx(fichero());
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    // Page 1 ends its lines at row 53; page 2 starts at row 67 with its title block.
    QCOMPARE(Valor(l, "F53").toString(), QString("GASTO 41"));
    // Row 54 must stay empty although the page has 66 rows, because the rows at the foot are held
    // back for the summary.
    QVERIFY(Valor(l, "F54").isUndefined());
    QCOMPARE(Valor(l, "B69").toString(), QString("Estado de Situación"));
    QCOMPARE(Valor(l, "B72").toString(), QString("Hoja Nº 2"));
    // The page number is written from the second page on. On the first page the matching cell, B6,
    // has no value.
    QVERIFY(Valor(l, "B6").isUndefined());
    QCOMPARE(Valor(l, "F75").toString(), QString("GASTO 42"));
    QCOMPARE(Valor(l, "K79").toDouble(), 450.0);
    // The summary at the foot of the last page only; no income, "Diferencia Periodo" the expenses' negative.
    QVERIFY(Valor(l, "J63").isUndefined());
    // The second page repeats the layout 66 rows lower: J63 becomes J129, F59 becomes F125 and F61
    // becomes F127.
    QCOMPARE(Valor(l, "J129").toString(), QString("Saldo Real Disponible "));
    QCOMPARE(Valor(l, "F125").toDouble(), 0.0);
    QCOMPARE(Valor(l, "F127").toDouble(), -450.0);
    QCOMPARE(l["saltos"].toArray(), (QJsonArray { 66, 132 }));
}

// Balances at a month: the start balance sums every row; owner accounts by an escaped
// prefix; reserve funds with the sign reversed.
void TstBalLiqExc::saldos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    // A second row for the same account under another destination. Its debit of 1000 in month 3
    // must not be counted, because an opening balance at 1 March covers only the months before it.
    QVERIFY(Ejecuta(dal(), "INSERT INTO " + dal().tabla("SubCta09") + " (QueKey, CdCt, CdSe, Dstn, SldIni, DebFis01, HabFis02, DebFis03) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        { "1292012001X", "1292012", "001", "X", 100.0, 7.0, 2.0, 1000.0 }));
    PeticionBalLiq p = peticion();
    p.fechaIni = "01/03/2009";
    p.fechaFin = "31/03/2009";
    // -5000 + 100 + 7 - 2: months 1 and 2 of both rows.
    QCOMPARE(CalculaSaldoInicioPyG(p), std::optional<Importe>(Importe::deEntero(-4895)));
    // 100-40 + 10 + 50; the row "4302%12001" is no owner of property 012.
    QCOMPARE(DimeSaldoRecibosPendientes(p), std::optional<Importe>(Importe::deEntero(120)));
    // The stored balance is -1000, on the credit side, and it comes back as a positive fund.
    QCOMPARE(DimeSaldoOtrosFondos(p), std::optional<Importe>(Importe::deEntero(1000)));
    // A start in the previous year reads that year's sums (none here).
    p.fechaIni = "01/06/2008";
    // SubCta08 exists but has no rows. The answer is then a zero amount and not an empty optional,
    // so no balance is told apart from no answer.
    QCOMPARE(CalculaSaldoInicioPyG(p), std::optional<Importe>(Importe()));
}

void TstBalLiqExc::fechasTecleadas_data()
{
    // tecleado is the text expected while the field still has the focus, alSalir the text after
    // leaving it, when the date is completed or discarded.
    QTest::addColumn<bool>("conRaton");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("alSalir");
    for (const bool raton : { false, true }) {
        const QByteArray como = raton ? "clic, " : "tabulador, ";
        // The mouse and the tabulator reach the field by different paths, so each kind of typing
        // is tried after both.
        QTest::newRow(como + "ocho cifras") << raton << "01102025" << "01/10/2025" << "01/10/2025";
        // The year may be left at two digits while typing, and 09 becomes 2009 on leaving the
        // field.
        QTest::newRow(como + "año de dos cifras") << raton << "010309" << "01/03/09" << "01/03/2009";
        QTest::newRow(como + "separadores tecleados") << raton << "01.03.2009" << "01/03/2009" << "01/03/2009";
        // The letters and the typed slashes are dropped, so the digits 1, 3, 0, 9 fall into place
        // as 13/09/. That is no full date, and leaving the field brings back the empty mask.
        QTest::newRow(como + "letras y un día sin cero") << raton << "xx1/3/09" << "13/09/" << "__/__/____";
    }
}

// Digits typed in a date field, whether or not its text was selected first, become a
// date; letters and a day without its zero never stay in the field.
void TstBalLiqExc::fechasTecleadas()
{
    QFETCH(bool, conRaton);
    QFETCH(QString, teclas);
    QFETCH(QString, tecleado);
    QFETCH(QString, alSalir);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    e.cajas().aceptaAvisos();
    frmBalLiqExc w;
    Activa(w);
    QCOMPARE(w.txtFecha[0]->text(), QString("__/__/____"));
    if (conRaton) {
        // The click lands near the right edge, past most of the text, where a plain line edit
        // would only place the caret. The field is expected to select its whole text instead.
        QTest::mouseClick(w.txtFecha[0], Qt::LeftButton, {}, QPoint(w.txtFecha[0]->width() - 4, w.txtFecha[0]->height() / 2));
        QVERIFY(w.txtFecha[0]->hasFocus());
        QCOMPARE(w.txtFecha[0]->selectedText(), w.txtFecha[0]->text()); // as by the keys
    } else {
        // The focus starts on the posting box, the stop just before the first date, so a single
        // tabulator press has to reach the date.
        w.chkConta->setFocus();
        QTest::keyClick(w.chkConta, Qt::Key_Tab);
        QVERIFY(w.txtFecha[0]->hasFocus());
    }
    // With the focus, an empty date shows a mask with a two-digit year. Eight digits are still
    // accepted, as the first data row shows.
    QCOMPARE(w.txtFecha[0]->text(), QString("__/__/__"));
    QCOMPARE(w.lblNormas->text(), QString("Indicar Fecha DESDE de los Movimientos a incluir"));
    QTest::keyClicks(w.txtFecha[0], teclas);
    QCOMPARE(w.txtFecha[0]->text(), tecleado);
    w.txtFecha[1]->setFocus();
    QCOMPARE(w.txtFecha[0]->text(), alSalir);
    QCOMPARE(w.lblNormas->text(), QString("Indicar Fecha HASTA de los Movimientos a incluir"));
}

// Enter moves from date to date and on to the expense tab: it never starts the run,
// not with an empty date either. Escape puts the date back, then goes to the exit.
void TstBalLiqExc::enterEnFechas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmBalLiqExc w;
    Activa(w);
    w.txtCodigo[0]->setText("012");
    w.txtCodigo[1]->setText("001");
    w.txtFecha[0]->setFocus();
    QTest::keyClick(w.txtFecha[0], Qt::Key_Return);
    QVERIFY(w.txtFecha[1]->hasFocus());
    QCOMPARE(w.txtFecha[0]->text(), QString("__/__/____"));
    // Only day and month are typed, so Escape has a half-written date to undo. It clears the field
    // back to the mask and keeps the focus there.
    QTest::keyClicks(w.txtFecha[1], "3112");
    QTest::keyClick(w.txtFecha[1], Qt::Key_Escape);
    QCOMPARE(w.txtFecha[1]->text(), QString("__/__/__"));
    QCOMPARE(w.txtFecha[1]->selectedText(), QString());
    QVERIFY(w.txtFecha[1]->hasFocus());
    // This is the Enter of the numeric keypad, a key code of its own that has to act like Return.
    // From the last date it goes on to the second tab.
    QTest::keyClick(w.txtFecha[1], Qt::Key_Enter);
    QCOMPARE(w.sstDatos->currentIndex(), 1);
    QVERIFY(w.txtCodigo[3]->hasFocus());
    QVERIFY(e.cajas().textos().isEmpty());
    QVERIFY(w.isVisible());
    w.sstDatos->setCurrentIndex(0);
    w.txtFecha[0]->setFocus();
    // Nothing has been typed since the field took the focus, so a single Escape already goes to
    // the exit button.
    QTest::keyClick(w.txtFecha[0], Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    QVERIFY(e.cajas().textos().isEmpty());
    QVERIFY(w.isVisible());
}

void TstBalLiqExc::camposExcel_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("normas");
    QTest::newRow("título") << 0 << "Balance 1" << "Balance 1" << "Titulo del Listado";
    // For the numeric fields, teclas mixes in characters that must vanish: x8 leaves 8, and 5,5
    // leaves 55 because the comma is dropped and not read as a decimal sign.
    QTest::newRow("última línea") << 1 << "x8" << "8" << "Nº de la Última Línea del Título";
    QTest::newRow("color fondo título") << 2 << "a1b2" << "12" << "Nº de Color del Fondo del Titulo del Listado";
    QTest::newRow("color letras título") << 3 << "-3" << "3" << "Nº de Color de las Letras del Titulo del Listado";
    QTest::newRow("color fondo parciales") << 4 << "4 " << "4" << "Nº de Color del Fondo de los Parciales del Listado";
    QTest::newRow("color letras parciales") << 5 << "E5" << "5" << "Nº de Color de las Letras de los Parciales del Listado";
    QTest::newRow("título del pie") << 6 << "Total 2" << "Total 2" << "Titulo en el Pie o Resumen";
    QTest::newRow("líneas por hoja") << 7 << "5,5" << "55" << "Nº de la Última Línea de la Hoja";
    QTest::newRow("color fondo totales") << 8 << "o7" << "7" << "Nº de Color del Fondo de los Totales del Listado";
    QTest::newRow("color letras totales") << 9 << "9z" << "9" << "Nº de Color de las Letras de los Totales del Listado";
    // Each field takes at most its length.
    QTest::newRow("título, 30 a lo sumo") << 0 << QString(40, 'T') << QString(30, 'T') << "Titulo del Listado";
    // The limit cuts off what is typed beyond it, so 10 leaves 1 in a one-digit field. Whether the
    // number itself is acceptable is checked only when the run starts.
    QTest::newRow("última línea, 1 a lo sumo") << 1 << "10" << "1" << "Nº de la Última Línea del Título";
    QTest::newRow("color, 2 a lo sumo") << 2 << "100" << "10" << "Nº de Color del Fondo del Titulo del Listado";
    QTest::newRow("líneas, 2 a lo sumo") << 7 << "100" << "10" << "Nº de la Última Línea de la Hoja";
}

// The layout fields: the titles take any character, the numbers only digits; Enter
// moves to the next field (from the last to the run button); Escape puts the value
// back, then goes to the exit.
void TstBalLiqExc::camposExcel()
{
    QFETCH(int, campo);
    QFETCH(QString, teclas);
    QFETCH(QString, texto);
    QFETCH(QString, normas);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmBalLiqExc w;
    Activa(w);
    w.sstDatos->setCurrentIndex(3);
    QLineEdit* c = w.txtExcel[campo];
    const QString antes = c->text();
    c->setFocus();
    // Taking the focus selects the old value, so typing replaces it. Without that selection the
    // keys would be added to the default and the expected texts would not match.
    QVERIFY(c->hasSelectedText() || antes.isEmpty());
    QCOMPARE(w.lblNormas->text(), normas);
    QTest::keyClicks(c, teclas);
    QCOMPARE(c->text(), texto);
    QTest::keyClick(c, Qt::Key_Escape);
    QCOMPARE(c->text(), antes);
    QVERIFY(c->hasFocus());
    QTest::keyClick(c, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Return);
    // The fields are numbered 0 to 9. Only the last has no successor among them, and Enter there
    // leads to the run button.
    QWidget* siguiente = campo < 9 ? static_cast<QWidget*>(w.txtExcel[campo + 1]) : w.cmdSigue;
    QVERIFY(siguiente->hasFocus());
    QVERIFY(e.cajas().textos().isEmpty());
}

// The sheet writes the period's dates in full whatever form they came in.
void TstBalLiqExc::fechasDelPeriodo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    PeticionBalLiq p = peticion();
    p.fechaIni = "1/1/09";
    p.fechaFin = "31/12/09";
    // One movement is enough, since the test looks only at the cells that print a date: the
    // heading, both balance lines and the summary.
    const QList<MovtoBalance> movtos { { 1, "G", QDate(2009, 1, 1), "GASTO", Importe::deEntero(10) } };
    e.cajas().teclea(kRuta);
    QCOMPARE(GeneraHojaBalance(p, movtos, Importe::deEntero(-5000)), FinHojaExcel::Grabada);
    const QJsonObject l = LeeLibroXlsx(fichero());
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    QCOMPARE(Valor(l, "B5").toString(), QString("Del 01/01/2009 al 31/12/2009"));
    QCOMPARE(Valor(l, "B63").toString(), QString("Saldo Inicio 01/01/2009"));
    QCOMPARE(Valor(l, "B64").toString(), QString("Saldo a 31/12/2009"));
    QCOMPARE(Valor(l, "J59").toString(), QString("Saldo a 31/12/2009"));
}

void TstBalLiqExc::busquedas_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("elegido");
    QTest::addColumn<QString>("texto");
    // Two engines times three fields give six rows. The engine has its own column here because
    // every row carries search data as well.
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        // The row chosen is the account 4202012, but the field takes only the property part, 012.
        // The other two searches copy the key unchanged.
        QTest::addRow("%s, finca", nombre) << int(m) << 0 << "Cuenta" << "CdCt" << "4202012" << "012";
        QTest::addRow("%s, sección", nombre) << int(m) << 1 << "Secion" << "CdSe" << "001" << "001";
        QTest::addRow("%s, mayor", nombre) << int(m) << 2 << "Titulo" << "CdTi" << "1292" << "1292";
    }
}

// F4 in a code field asks for its own table; only the property search starts at the
// property ledger. The row chosen fills the field.
void TstBalLiqExc::busquedas()
{
    VELMOR_MOTOR();
    QFETCH(int, campo);
    QFETCH(QString, tabla);
    QFETCH(QString, clave);
    QFETCH(QString, elegido);
    QFETCH(QString, texto);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    frmBalLiqExc w;
    Activa(w);
    // The search hook answers with a record number, so the test looks up that of the row to be
    // chosen. The window has to turn the number back into the field's text by itself.
    const qint64 recno
        = ValorUnico(dal(), "SELECT Recno FROM " + dal().tabla(tabla) + " WHERE " + clave + " = ?", { elegido }).toLongLong();
    QVERIFY(recno > 0);
    QList<PeticionBusca> pedidas;
    w.buscador = [&](const PeticionBusca& p) {
        pedidas << p;
        return recno;
    };
    w.sstDatos->setCurrentIndex(0);
    w.txtCodigo[campo]->setFocus();
    // The search button depends on the focused field. F4 is sent only once the button is enabled,
    // which may take a turn of the event loop.
    QTRY_VERIFY(w.cmdBusca->isEnabled());
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(pedidas.size(), 1);
    QCOMPARE(pedidas[0].tabla, tabla);
    QCOMPARE(pedidas[0].campoOrden, clave);
    QCOMPARE(pedidas[0].operador, QString("Like"));
    // Owners and other accounts share the table with the properties, so that search begins at the
    // property ledger. Sections and ledgers have tables of their own and start with no lower
    // bound.
    QCOMPARE(pedidas[0].valorDesde, campo == 0 ? MayorFincaKum() : QString());
    QCOMPARE(w.txtCodigo[campo]->text(), texto);
    QVERIFY(e.cajas().textos().isEmpty());
}

// The posting box keeps the search of the field before it: F4 there searches the
// profit-and-loss ledger and gives that field the focus.
void TstBalLiqExc::buscaDesdeConta()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmBalLiqExc w;
    Activa(w);
    const qint64 recno = ValorUnico(dal(), "SELECT Recno FROM " + dal().tabla("Titulo") + " WHERE CdTi = ?", { "1292" })
                             .toLongLong();
    QVERIFY(recno > 0);
    QList<PeticionBusca> pedidas;
    w.buscador = [&](const PeticionBusca& p) {
        pedidas << p;
        return recno;
    };
    w.txtCodigo[2]->setFocus();
    QTRY_VERIFY(w.txtCodigo[2]->hasFocus());
    // A digit is typed first, so the field holds an edited value when Enter leaves it. The row
    // found must replace it with 1292.
    QTest::keyClicks(w.txtCodigo[2], "9");
    QTest::keyClick(w.txtCodigo[2], Qt::Key_Return);
    QVERIFY(w.chkConta->hasFocus());
    QVERIFY(w.cmdBusca->isEnabled());
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(pedidas.size(), 1);
    QCOMPARE(pedidas[0].tabla, QString("Titulo"));
    QCOMPARE(w.txtCodigo[2]->text(), QString("1292"));
    QVERIFY(w.txtCodigo[2]->hasFocus());
    QVERIFY(e.cajas().textos().isEmpty());
}

// Without the scratch base: its box, the fields left unfilled, the window closed.
void TstBalLiqExc::sinComodos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    ComodosSinCarpeta(e, "E");
    // The error box opens inside the window's constructor, so the replies must be ready before the
    // window is declared.
    e.cajas().aceptaAvisos();
    e.cajas().ok();
    frmBalLiqExc w;
    const Caja c = e.cajas().cajas().last();
    QCOMPARE(c.titulo, QString("ERROR APERTURA BASE FLSCOMODOS"));
    QCOMPARE(c.texto,
        SaltosDeLinea(4) + "No se ha podido abrir Base de Datos para los Ficheros Comodos" + SaltosDeLinea(4)
            + "    No se puede realizar el listado" + SaltosDeLinea(3));
    QCOMPARE(c.estilo, int(vbCritical));
    QVERIFY(w.txtCodigo[2]->text().isEmpty());
    QVERIFY(w.txtExcel[0]->text().isEmpty());
    // The window can be shown, but it closes itself once events are handled, hence the waiting
    // check.
    w.show();
    QTRY_VERIFY(!w.isVisible());
}

// Opened from the menu, the request is walked by Enter from the property to the last
// layout value: every field in turn, each tab brought to the front, no box and no run.
// Enter on the run button then runs it.
void TstBalLiqExc::intros()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s);
    InstalaVentanasHojas();
    AAA_PrincipalAdo principal;
    // The company is open in the main window, as after signing in.
    principal.ciclo().KeyEmpCicloAnt = Estado().KeyEmpActiva;
    QAction* a = principal.accion("mnuBalanLiqui(0)");
    QVERIFY(a && a->isEnabled());
    QStringList recorrido;
    QStringList cajasEnCamino;
    QStringList cajasDeLaCorrida;
    QStringList normas;
    bool visto = false;
    QTimer reloj;
    // Driven once the window's own loop runs: its opening lets events run before it.
    const auto recorre = [&](frmBalLiqExc* w) {
        // If the window never becomes active it is closed, so that trigger() below can return. The
        // walk is then empty, and the check on recorrido reports the failure.
        if (!QTest::qWaitFor([w] { return w->isActiveWindow() && QApplication::focusWidget(); })) {
            w->close();
            return;
        }
        const auto foco = [] { return QApplication::focusWidget()->objectName(); };
        const auto teclas = [](const QString& t) { QTest::keyClicks(QApplication::focusWidget(), t); };
        const QMap<QString, QString> tecleado { { "txtCodigo0", "012" }, { "txtCodigo1", "001" },
            { "txtFecha0", "01012009" }, { "txtFecha1", "31122009" } };
        recorrido << foco();
        // Fields without an entry in tecleado give an empty text, so only Enter is sent and their
        // value stays as it is. The walk takes 26 steps; the limit of 40 ends the loop if the
        // focus gets stuck or goes round.
        for (int i = 0; i < 40 && foco() != "cmdSigue"; ++i) {
            teclas(tecleado.value(foco()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            recorrido << foco() + " " + QString::number(w->sstDatos->currentIndex());
            if (foco().startsWith("chkEstado") || foco().startsWith("chkSentido"))
                normas << w->lblNormas->text();
        }
        cajasEnCamino = e.cajas().textos();
        // The boxes seen so far are copied before this key, which keeps those of the walk apart
        // from those of the run.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        cajasDeLaCorrida = e.cajas().textos();
        // The run finds no movements and leaves the window open. Unless it is closed here,
        // trigger() does not return and the test hangs.
        if (w->isVisible())
            w->cmdSalir->click();
    };
    // trigger() comes back only after the window closes, so the walk has to be started from inside
    // its loop. The timer looks for the window every 10 ms, and visto makes sure that only one
    // walk starts.
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<frmBalLiqExc*>(v); w && w->isVisible() && !visto) {
                visto = true;
                QTimer::singleShot(0, w, [&recorre, w] { recorre(w); });
            }
    });
    reloj.start(10);
    e.cajas().aceptaAvisos();
    a->trigger();
    reloj.stop();
    QVERIFY(visto);
    QVERIFY(!recorrido.isEmpty());
    QCOMPARE(recorrido,
        QStringList({ "txtCodigo0", "txtCodigo1 0", "txtCodigo2 0", "chkConta 0", "txtFecha0 0", "txtFecha1 0",
            "txtCodigo3 1", "chkEstado0 1", "chkEstado1 1", "chkSentido0 1", "chkSentido1 1", "txtCodigo4 2",
            "chkEstado2 2", "chkEstado3 2", "chkSentido2 2", "chkSentido3 2", "txtExcel0 3", "txtExcel1 3",
            "txtExcel2 3", "txtExcel3 3", "txtExcel4 3", "txtExcel5 3", "txtExcel6 3", "txtExcel7 3", "txtExcel8 3",
            "txtExcel9 3", "cmdSigue 3" }));
    // One hint for each of the eight state and sense boxes, in the order Enter reaches them: four
    // for expenses, then four for income.
    QCOMPARE(normas,
        QStringList({ "Movimientos Gastos Pendientes", "Movimientos Gastos Cancelados", "Movimientos Gastos al Debe",
            "Movimientos Gastos al Haber", "Movimientos Ingresos Pendientes", "Movimientos Ingresos Cancelados",
            "Movimientos Ingresos al Debe", "Movimientos Ingresos al Haber" }));
    QCOMPARE(cajasEnCamino, QStringList());
    QCOMPARE(cajasDeLaCorrida, QStringList({ "No se ha seleccionado Ningún Movimiento" }));
}

void TstBalLiqExc::teclasEnCajas_data()
{
    QTest::addColumn<QString>("caja");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("siguiente");
    QTest::addColumn<bool>("marcada");
    // marcada is the state expected after the key. The posting box starts unticked, so Enter
    // leaves it false and the blank in the next row makes it true.
    QTest::newRow("posting, Enter") << "chkConta" << int(Qt::Key_Return) << "txtFecha0" << false;
    QTest::newRow("posting, blank") << "chkConta" << int(Qt::Key_Space) << "txtFecha0" << true;
    QTest::newRow("posting, letter") << "chkConta" << int(Qt::Key_X) << "chkConta" << false;
    QTest::newRow("pending, letter") << "chkEstado0" << int(Qt::Key_X) << "chkEstado1" << true;
    QTest::newRow("pending, digit") << "chkEstado0" << int(Qt::Key_5) << "chkEstado1" << true;
    // The cancelled box starts unticked and the blank ticks it. The last row shows the opposite, a
    // box that starts ticked and ends unticked.
    QTest::newRow("cancelled, blank") << "chkEstado1" << int(Qt::Key_Space) << "chkSentido0" << true;
    QTest::newRow("credit, Enter") << "chkSentido1" << int(Qt::Key_Enter) << "txtCodigo4" << true;
    QTest::newRow("income credit, blank") << "chkSentido3" << int(Qt::Key_Space) << "txtExcel0" << false;
}

// A character key on a state or sense box moves on without changing it; the blank
// ticks or unticks it and moves on. On the posting box only Enter and the blank move on.
void TstBalLiqExc::teclasEnCajas()
{
    QFETCH(QString, caja);
    QFETCH(int, tecla);
    QFETCH(QString, siguiente);
    QFETCH(bool, marcada);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmBalLiqExc w;
    Activa(w);
    auto* c = w.findChild<QCheckBox*>(caja);
    QVERIFY(c);
    // A widget on a hidden tab cannot take the focus, so the tab that contains the box is brought
    // to the front first.
    for (int t = 0; t < w.sstDatos->count(); ++t)
        if (w.sstDatos->widget(t)->isAncestorOf(c))
            w.sstDatos->setCurrentIndex(t);
    c->setFocus();
    QTest::keyClick(c, Qt::Key(tecla));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), siguiente);
    QCOMPARE(c->isChecked(), marcada);
    QVERIFY(e.cajas().textos().isEmpty());
    QVERIFY(w.isVisible());
}

// With "Contabilizar Liquidación" ticked the entry window opens over the settlement
// balance once the workbook is written, on the first tab; the balance window closes
// when the user leaves the entry window.
void TstBalLiqExc::contabiliza()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    movto("4202012", "01/03/2009", 300, "D", "LIMPIEZA");
    PonMuestraHojaExcel([](const QString&) { });
    frmBalLiqExc w;
    Activa(w);
    pideConContabilidad(w);
    // The last tab is chosen on purpose, so that finding tab 0 when the entry window opens shows
    // that the run itself went back to it.
    w.sstDatos->setCurrentIndex(3);
    QStringList vistos;
    QTimer reloj;
    // The click on the run button does not return while the entry window is open. The timer keeps
    // firing meanwhile, takes note of the state at that moment and closes the entry window so the
    // click can finish.
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<frmApundterAdo*>(t); a && a->isVisible() && vistos.isEmpty()) {
                // Four facts are stored in the order compared below: the window title, whether the
                // workbook exists, the current tab, and whether the balance window is still open
                // behind. Once stored, they also stop the timer from acting a second time.
                vistos << a->windowTitle() << QString(QFile::exists(fichero()) ? "con libro" : "sin libro")
                       << QString::number(w.sstDatos->currentIndex()) << QString(w.isVisible() ? "abierta" : "cerrada");
                QTest::mouseClick(a->cmdSalir, Qt::LeftButton);
            }
    });
    reloj.start(10);
    e.cajas().aceptaAvisos();
    e.cajas().si().teclea(kRuta);
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    reloj.stop();
    QCOMPARE(vistos,
        QStringList({ "Confección de Apuntes en Cuentas de Terceros", "con libro", "0", "abierta" }));
    QVERIFY(!w.isVisible());
}

// Generates main() with an application object, which widgets need before any of them is created.
// The moc file is included after it because the Q_OBJECT class is declared in a source file and
// not in a header.
QTEST_MAIN(TstBalLiqExc)
#include "tst_balliqexc.moc"
