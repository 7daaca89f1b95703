/*
 * Checks the printing of fee invoices, from the words of a date to the text read back from the PDF
 * pages. The tests prepare scratch bases, post invoices dated 31/03/2009 or make them from the
 * menu, select them, and build a preview table whose viewer opens through a replaceable opener.
 * The opener put in by a test notes what the viewer would receive and may print it to a PDF
 * through the program's shared printer. Window tests drive the real form through year, criteria
 * and models, with the answers to its message boxes queued before the click that raises them.
 * Session state, printer, opener and search hook outlive a single step, so the tests set them
 * before use and put the hooks back afterwards.
 */
#include "CajaQueActiva.h"
#include "CuentaReloj.h"
#include "LecturaPdf.h"
#include "TextosRecortados.h"
#include "PruebaFraHonor.h"
#include "accounting/AjustesKum.h"
#include "core/FunComodos.h"
#include "layouts/FunListaTbq.h"
#include "layouts/ModelosBase.h"
#include "layouts/frmConfigDoctosAdo.h"
#include "layouts/frmVisuLisDoctoAdo.h"
#include "platform/Impresora.h"
#include "schema/AbreBaseLiqDeFin.h"
#include "settlement/FunImpreFraHono.h"
#include "settlement/VentanasLiquidacion.h"
#include "settlement/frmImpreFraHono.h"
#include "properties/FunMayoresFinca.h"
#include "shell/Enlaces.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

// Qt Test runs the private slots in the order declared and feeds each from the slot of the same
// name ending in _data. FilasMotor() gives the rows for the tests that run per database engine.
// tipoDeLiquidacionPorSusNombres and cuentasDeLasFincas fix SQLite themselves, and
// variablesDeFecha opens no base.
class TstImpreFraHono : public QObject
{
    Q_OBJECT
private slots:
    void variablesDeFecha_data();
    void variablesDeFecha();
    void cincoFacturasEnTresHojas_data() { FilasMotor(); }
    void cincoFacturasEnTresHojas();
    void tipoDeLiquidacionPorSusNombres_data();
    void tipoDeLiquidacionPorSusNombres();
    void ventanaHastaLaVista_data() { FilasMotor(); }
    void ventanaHastaLaVista();
    void teclasYRechazos_data() { FilasMotor(); }
    void teclasYRechazos();
    void modelosYPredeterminado_data() { FilasMotor(); }
    void modelosYPredeterminado();
    void valoresDeCadaFactura_data() { FilasMotor(); }
    void valoresDeCadaFactura();
    void delMenuAlPapel_data() { FilasMotor(); }
    void delMenuAlPapel();
    void cuentasDeLasFincas();
};

namespace
{

// It has to be a month end, because the window refuses other dates, and it has to fall in 2009,
// the year of the settlement base that puesto leaves in use.
const QDate kMarzo(2009, 3, 31);

// The layout base with the base models, the scratch base, and the settlement base
// of 2009 in use, prepared once per run and copied.
void puesto(EntornoPrueba& e, SesionPrueba& s)
{
    // QVERIFY returns from the function it stands in without a value, so this helper and the ones
    // below are void. The lambda learns through copiadas whether the bases came from the prepared
    // copy.
    QVERIFY(DesdePlantilla(e, s, "imprefrahono", [](EntornoPrueba& e, SesionPrueba& s, bool copiadas) {
        if (!PreparaFraHonor(e, s))
            return false;
        // The disk letters go into the session before any base is opened, and match the "D" passed
        // to AbreBaseListaTbq just below.
        Estado().DiscoDalVex = QStringLiteral("D");
        Estado().DiscoComodos = QStringLiteral("D");
        InstalaModelosBase();
        // The chain stops at the first step that fails. The layout base must be open before the
        // models can be written into it, and that writing is skipped when the copy already brings
        // them. The 2009 settlement base comes last, so it is the one in use when the test starts.
        return CreaBaseListPrueba() && AbreBaseListaTbq(QStringLiteral("D"), false) && (copiadas || GeneraModelosBase()) && AbreBaseComodos()
            && AbreBaseLiqDeFin(QStringLiteral("09"), false);
    }));
}

// Posts one invoice at kMarzo straight into the base, without the fee run. Base and rate are
// variants so that a test can leave either one null, as cincoFacturasEnTresHojas does for 004 and
// 005.
void factura(const QString& cdFin, const QVariant& base, const QVariant& tpc)
{
    QVERIFY(FacturaHonorPrueba(cdFin, kMarzo, base, tpc));
}

// Stores n in the model's Cola = 0 record, where the print code finds how many documents share a
// sheet. The value is not checked here, so a test can also store one that the listing must refuse.
void documentosPorHoja(int n)
{
    const Base& l = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(l,
        "UPDATE " + l.tabla("DefineLista2")
            + " SET NdDeci = ? WHERE QueListado = 'FRAHONOR' AND QueModelo = '00' AND Cola = 0",
        { n }));
}

// The viewer opened on the preview prints it.
void imprimeLaVista(const EntradaVistaDocto& entrada, const QString& listado, const QString& modelo)
{
    // The listing and the model are given to the viewer before it is activated. The parameters are
    // those of an opener, so the function can be handed to PonAbridorVistaDocto as it is.
    frmVisuLisDoctoAdo w(entrada);
    w.QueListado = listado;
    w.QueModelo = modelo;
    QVERIFY(w.activa());
    QVERIFY(w.imprime());
}

// Sends the program's printer to a file. The printer is shared and keeps these settings, so a test
// calls this with its own file before it prints. Page size, orientation and zero margins are fixed
// here so that the result doesn't hang on the defaults of the machine's printer.
void imprimeEnPdf(const QString& fichero)
{
    QPrinter& p = ImpresoraPrograma();
    p.setOutputFileName(fichero);
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageOrientation(QPageLayout::Portrait);
    p.setPageMargins(QMarginsF(0, 0, 0, 0));
}

} // namespace

// The eleven values of a row stand in the order in which VariablesFechaDocto returns them, the
// same order as the names checked in the test.
void TstImpreFraHono::variablesDeFecha_data()
{
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("relleno");
    QTest::addColumn<QStringList>("valores");
    // The fill character goes into the constants before the call. None of the expected texts
    // contains it, so the rows with this one, with an asterisk and with an empty string show that
    // no padding reaches the values.
    const QString carita(QChar(174));
    // For 2009 the year comes three ways: 2.009 with its thousands point, 09 as its last two
    // digits, and DOS MIL NUEVE in words. The long date joins the words of the day, the month and
    // the year with "de".
    QTest::newRow("31/03/2009") << kMarzo << carita
                                << QStringList { "31/03/2009", "31", "03", "2.009", "09", "TREINTA Y UNO", "Marzo",
                                       "DOS MIL NUEVE", "TREINTA Y UNO de Marzo de DOS MIL NUEVE", "EURO", "EUROS" };
    // The plain thirty, next to the thirty-one above: TREINTA with nothing after it.
    QTest::newRow("30/04/2009") << QDate(2009, 4, 30) << carita
                                << QStringList { "30/04/2009", "30", "04", "2.009", "09", "TREINTA", "Abril",
                                       "DOS MIL NUEVE", "TREINTA de Abril de DOS MIL NUEVE", "EURO", "EUROS" };
    // A final one stays masculine; a round thousand has no tail; another fill character.
    QTest::newRow("31/01/2001") << QDate(2001, 1, 31) << QString("*")
                                << QStringList { "31/01/2001", "31", "01", "2.001", "01", "TREINTA Y UNO", "Enero",
                                       "DOS MIL UNO", "TREINTA Y UNO de Enero de DOS MIL UNO", "EURO", "EUROS" };
    // Twenties are one word, in the day (VEINTIOCHO) as in the year (VEINTIUNO).
    QTest::newRow("28/02/2021") << QDate(2021, 2, 28) << carita
                                << QStringList { "28/02/2021", "28", "02", "2.021", "21", "VEINTIOCHO", "Febrero",
                                       "DOS MIL VEINTIUNO", "VEINTIOCHO de Febrero de DOS MIL VEINTIUNO", "EURO", "EUROS" };
    // A leap day in a year ending in 00, with an empty fill: the short year keeps both zeros and
    // the year in words stops at DOS MIL.
    QTest::newRow("29/02/2000") << QDate(2000, 2, 29) << QString()
                                << QStringList { "29/02/2000", "29", "02", "2.000", "00", "VEINTINUEVE", "Febrero",
                                       "DOS MIL", "VEINTINUEVE de Febrero de DOS MIL", "EURO", "EUROS" };
}

void TstImpreFraHono::variablesDeFecha()
{
    QFETCH(QDate, fecha);
    QFETCH(QString, relleno);
    QFETCH(QStringList, valores);
    // The constants are global to the program, so they are reset before this row's currency and
    // fill are set; otherwise values from an earlier row or test could decide the result.
    ReiniciaConstantes();
    Constantes().CdMonedaBase = "EURO";
    Constantes().TxMonedaBase = "EUROS";
    Constantes().DibujoCarita = relleno;
    // Names and values are gathered apart and the names compared first. A variable missing or out
    // of place is then reported by name, not as a puzzling difference in the values.
    QStringList nombres;
    QStringList r;
    for (const ValorVarMem& v : VariablesFechaDocto(fecha)) {
        nombres << v.nombre;
        r << v.valor;
    }
    QCOMPARE(nombres,
        (QStringList { "FechaDoc", "DiaDoc", "MesDoc", "AñoDoc", "ADoc", "TxDiaDoc", "TxMesDoc", "TxAñoDoc",
            "TxFechaDoc", "WCdDiv", "WTxDiv" }));
    QCOMPARE(r, valores);
}

// Five invoices at two per sheet: three sheets on paper, the date in words, the rate
// and the VAT that was posted.
void TstImpreFraHono::cincoFacturasEnTresHojas()
{
    // The macro takes the engine from the data row and leaves it in motor, which SesionPrueba
    // needs below.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    // The figures are picked for their rounding and gaps. 21 % of 100.05 is 21.0105, posted as
    // 21,01 with a total of 121,06. 21 % of 10.50 is 2.205, which rounds up to 2,21. The third
    // changes the rate, the fourth has no base and the fifth has no rate.
    factura("001", 100.05, 21.0);
    factura("002", 10.50, 21.0);
    factura("003", 100.0, 16.0);
    factura("004", QVariant(), 16.0);
    factura("005", 100.0, QVariant());
    // At two per sheet, five invoices fill two sheets and leave one on a third.
    documentosPorHoja(2);
    // Element 17, the settlement type, turned on.
    const Base& l = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(l,
        "UPDATE " + l.tabla("DefineLista2") + " SET SeImprime = 'S' WHERE QueListado = 'FRAHONOR' AND QueModelo = '00' AND Cola = 17"));
    QTemporaryDir d;
    const QString pdf = d.filePath("facturas.pdf");
    imprimeEnPdf(pdf);
    int hojas = 0;
    QString abierto;
    // PonAbridorVistaDocto returns the opener it replaces, kept so that it can be put back. Inside
    // the lambda, l is the listing's name and hides the layout base of the same name outside.
    const AbridorVistaDocto antes = PonAbridorVistaDocto(
        [&](const EntradaVistaDocto& entrada, const QString& l, const QString& m) {
            abierto = l + "/" + m;
            hojas = entrada.NdHojas();
            imprimeLaVista(entrada, l, m);
        });
    // Empty codes leave both ends of the property range open, so the date alone selects the five
    // invoices.
    const auto facturas = SeleccionaFacturasHonorarios(kMarzo, {}, {});
    QVERIFY(facturas);
    QCOMPARE(facturas->size(), 5);
    // The opener runs inside this call, so abierto, hojas and the PDF can be checked straight
    // after it.
    QVERIFY(ListaFacturasHonorarios(*facturas, kMarzo, "00"));
    PonAbridorVistaDocto(antes);
    // The listing reaches the opener as FraHonor, while the layout rows are filtered by FRAHONOR
    // in capitals. This comparison is exact.
    QCOMPARE(abierto, QString("FraHonor/00"));
    QCOMPARE(hojas, 3);
    const QStringList paginas = TextoPaginasPdf(pdf);
    QCOMPARE(paginas.size(), 3);
    QVERIFY2(paginas.at(0).contains("TREINTA Y UNO de Marzo de DOS MIL NUEVE"), qPrintable(paginas.at(0)));
    QVERIFY(paginas.at(0).contains("IR09001") && paginas.at(0).contains("IR09002"));
    // Finding the text is not enough: an element whose variable is not resolved could leave the
    // variable's name on the paper, so the name in capitals must be absent too.
    QVERIFY2(paginas.at(0).contains("Liquidación Ordinaria") && !paginas.at(0).contains("TXTIPOLIQ"), qPrintable(paginas.at(0)));
    QVERIFY(paginas.at(0).contains("21,01") && paginas.at(0).contains("121,06"));
    // The base model's lower half of a second document falls past the sheet: its amounts from its row.
    const QVariantList segunda = ValoresFraHonor(facturas->at(1));
    // Positions 4 to 7 of a row are base, rate, VAT and total. The amounts end in a blank and the
    // rate does not, and the comparison counts that blank.
    QCOMPARE(segunda.mid(4, 4), (QVariantList { "10,50 ", "21,00", "2,21 ", "12,71 " }));
    // The invoice without a base shows zero for base, VAT and total, but keeps its rate of 16,00.
    const QVariantList sinBase = ValoresFraHonor(facturas->at(3));
    QCOMPARE(sinBase.mid(4, 4), (QVariantList { "0,00 ", "16,00", "0,00 ", "0,00 " }));
    // The word boundary keeps the match from being the tail of a longer number: 121,00 would not
    // pass as 21,00.
    QVERIFY2(paginas.at(0).contains(QRegularExpression("\\b21,00 % de Iva")), qPrintable(paginas.at(0)));
    // The second sheet holds the third and fourth invoices; 116,00 is the third's 100 plus 16 %
    // VAT.
    QVERIFY2(paginas.at(1).contains(QRegularExpression("\\b16,00 % de Iva")) && paginas.at(1).contains("116,00"),
        qPrintable(paginas.at(1)));
    // The fifth invoice is alone on the last sheet. The absence of the fourth shows that the
    // division by sheets neither repeats nor shifts a document.
    QVERIFY(paginas.at(2).contains("COMUNIDAD 005") && !paginas.at(2).contains("COMUNIDAD 004"));

    // A second build drops the first table; a model without frontier is refused.
    const QString primera = VistaFacturasHonorarios().RsVistaPrevia.tabla;
    e.cajas().aceptaAvisos();
    // The layout base has no rows for model 07, so the record with Cola = 0 is not found and the
    // listing returns false after its box.
    QVERIFY(!ListaFacturasHonorarios(*facturas, kMarzo, "07"));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Listado/Modelo Desaparecido Registro Cola=0"));
    // Five is the first value above the range of 1 to 4 that the box names; the upper limit itself
    // is tried next and accepted.
    documentosPorHoja(5);
    QVERIFY(!ListaFacturasHonorarios(*facturas, kMarzo, "00"));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Listado/Modelo: Nº de Doctos por hoja no entre 1 y 4"));
    documentosPorHoja(4);
    // This opener counts the sheets and prints nothing. At four per sheet the five invoices take
    // two: four and one.
    PonAbridorVistaDocto([&](const EntradaVistaDocto& entrada, const QString&, const QString&) {
        hojas = entrada.NdHojas();
    });
    QVERIFY(ListaFacturasHonorarios(*facturas, kMarzo, "00"));
    PonAbridorVistaDocto(antes);
    QCOMPARE(hojas, 2);
    // The new preview has a table name of its own, so the earlier table can be looked for by name
    // in the scratch base.
    QVERIFY(VistaFacturasHonorarios().RsVistaPrevia.tabla != primera);
    // Compared without regard to case, so that an engine that lists names in another case cannot
    // hide a table left behind.
    QVERIFY(!TablasDeBase(Estado().BaseComodos).contains(primera, Qt::CaseInsensitive));
    BorraVistaFacturasHonorarios();
}

// Both rows must print the same text; the name stored in the layout is what differs.
void TstImpreFraHono::tipoDeLiquidacionPorSusNombres_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::newRow("TxTipLiq") << "TxTipLiq";
    // The name the base model has stored in existing layout bases.
    QTest::newRow("TxTipoLiq") << "TxTipoLiq";
}

// A model's element prints the settlement type by either of its names.
void TstImpreFraHono::tipoDeLiquidacionPorSusNombres()
{
    QFETCH(QString, nombre);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    puesto(e, s);
    factura("001", 100.0, 16.0);
    const Base& l = Estado().BaseListaTbq;
    // Turns element 17 on and stores the row's name in it, with the "<" that goes before a
    // variable's name in VarMem.
    QVERIFY(Ejecuta(l,
        "UPDATE " + l.tabla("DefineLista2")
            + " SET SeImprime = 'S', VarMem = ? WHERE QueListado = 'FRAHONOR' AND QueModelo = '00' AND Cola = 17",
        { "<" + nombre }));
    QTemporaryDir d;
    const QString pdf = d.filePath("factura.pdf");
    imprimeEnPdf(pdf);
    // No extra notes are needed here, so the printing helper itself serves as the opener.
    const AbridorVistaDocto antes = PonAbridorVistaDocto(imprimeLaVista);
    const auto facturas = SeleccionaFacturasHonorarios(kMarzo, {}, {});
    QVERIFY(facturas);
    QVERIFY(ListaFacturasHonorarios(*facturas, kMarzo, "00"));
    PonAbridorVistaDocto(antes);
    BorraVistaFacturasHonorarios();
    const QStringList paginas = TextoPaginasPdf(pdf);
    QCOMPARE(paginas.size(), 1);
    QVERIFY2(paginas.at(0).contains("Liquidación Ordinaria") && !paginas.at(0).contains(nombre.toUpper()),
        qPrintable(paginas.at(0)));
}

// Takes the window along its whole path: choice of year, criteria, models, preview, back to the
// criteria, and exit. It watches the mode, the captions and the hourglass on the way.
void TstImpreFraHono::ventanaHastaLaVista()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    factura("001", 100.0, 16.0);
    factura("002", 100.0, 16.0);
    // Gives the code 001 a property with a client account, so the window has a name to show beside
    // it. The expected label is CUENTA 4300001.
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    QString abierto;
    // The opener is put in before the window exists, so it reaches the window through this pointer
    // and tests it for null. The window lives in the inner block, and the opener is replaced right
    // after that block ends.
    frmImpreFraHono* ventana = nullptr;
    // What the window shows behind the viewer, and the hourglass of the generation.
    QStringList detras;
    // Minus one is a count the hourglass cannot have, so a viewer that never opened shows up in
    // the checks below.
    int relojAlVer = -1;
    int relojAntesDeVer = -1;
    const AbridorVistaDocto antes = PonAbridorVistaDocto(
        [&](const EntradaVistaDocto& entrada, const QString& l, const QString& m) {
            abierto = l + "/" + m + "/" + QString::number(entrada.NdHojas());
            relojAlVer = CuentaReloj::niveles();
            relojAntesDeVer = CuentaReloj::maximo();
            if (ventana)
                detras << ventana->lblNormas->text() << QString::number(ventana->HScroll1->value())
                       << (ventana->sspProceso->isVisible() ? "proceso" : "sin proceso")
                       << (ventana->frameImpresion->isVisible() ? "modelos" : "sin modelos");
        });
    {
        // The window is confined to this block so that it is closed and destroyed before the
        // settlement base in use is checked at the end.
        frmImpreFraHono w;
        ventana = &w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(w.frameBuscaBase->isVisible());
        QCOMPARE(w.lblNormas->text(), QString("Seleccionar AÑO en el que se realizó la Factura de Honorarios"));
        // The entries are matched by their ending, EjerNN. Exactly one must match before first()
        // is taken, as an empty list has no first element.
        const auto elegidos = w.FileList->findItems("Ejer09", Qt::MatchEndsWith);
        QCOMPARE(elegidos.size(), 1);
        w.FileList->setCurrentItem(elegidos.first());
        w.cmdSigue->click();
        QVERIFY(w.frameInicial->isVisible());
        // ModoPantalla gives P while the criteria are being entered and M while the models are
        // shown; the later checks follow the window by these letters.
        QCOMPARE(w.ModoPantalla(), QString("P"));
        e.cajas().aceptaAvisos();
        // 2008 was a leap year and its February ended on the 29th, so the 28th is refused as not
        // being a month end.
        w.txtFeDoc->setText("28/02/2008");
        QVERIFY(!w.SeleccionaFacturasHonorarios());
        QCOMPARE(e.cajas().textos().last(), QString("La Fecha de Facturas no es Fin de Mes"));
        w.txtFeDoc->setText("31/03/2009");
        // Keys typed in the first code are copied to the second, so one property can be asked for
        // by typing its code once.
        QTest::keyClicks(w.txtCdFin[0], "001");
        QCOMPARE(w.txtCdFin[1]->text(), QString("001"));
        QCOMPARE(w.lblTxFin[0]->text(), QString("CUENTA 4300001"));
        // An empty second code means no upper limit. With 001 as the first, both invoices fall in
        // the range, hence the 2 in the question below.
        w.txtCdFin[1]->clear();
        QCOMPARE(w.lblTxFin[1]->text(), QString("Desde la Última"));
        // The answer is queued before the click because the question is raised and answered inside
        // it.
        e.cajas().si();
        w.cmdCasiLista->click();
        QCOMPARE(e.cajas().textos().last(), QString("¿Imprime 2 Facturas de Honorarios?"));
        QCOMPARE(w.ModoPantalla(), QString("M"));
        QCOMPARE(w.cmbModelo->currentText(), QString("00"));
        QCOMPARE(w.cmdListarModelo->text(), QString("Listar Modelo 00"));
        // The model panel shows its captions whole.
        QCoreApplication::processEvents();
        // Looks through the window for captions cut by their space; joined by line breaks, they
        // become the failure message.
        const QStringList cortados = TextosRecortados(&w);
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join('\n')));
        // The designer's button with its two lines of help.
        QStringList rotulos;
        for (const QLabel* r : w.frameImpresion->findChildren<QLabel*>())
            rotulos << r->text();
        QVERIFY2(rotulos.contains("Generar Nuevo Modelo, y/o") && rotulos.contains("Ver y/o Modificar 1 Existente"),
            qPrintable(rotulos.join('|')));
        // The document designer opens on the fee invoices; closed, the list stays as it
        // was (Delete left no model) until it takes the focus again.
        QVERIFY(w.cmdConfigLista->isEnabled());
        // The list drops down as it takes the focus, so it is folded before the key is sent to the
        // box itself.
        w.cmbModelo->hidePopup();
        QTest::keyClick(w.cmbModelo, Qt::Key_Delete);
        QCOMPARE(w.cmbModelo->currentIndex(), -1);
        QString disenado;
        // The designer is modal, and the click that opens it does not return until it closes. This
        // timer is set beforehand and fires inside the dialog's own event loop, where it notes the
        // listing and rejects the dialog. Without it the test would hang at the click.
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<frmConfigDoctosAdo*>(QApplication::activeModalWidget())) {
                disenado = d->QueListado;
                d->reject();
            }
        });
        w.cmdConfigLista->click();
        QCOMPARE(disenado, QString("FRAHONOR"));
        QCOMPARE(w.cmbModelo->currentIndex(), -1);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The focus goes to another control first: setting it on a widget that already has it
        // raises no focus event, and the list is read again on that event.
        w.cmdConfigLista->setFocus();
        w.cmbModelo->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.cmbModelo->currentText(), QString("00"));
        w.cmbModelo->hidePopup();
        // 00 is already the default, so the button answers with a notice and there is nothing to
        // store.
        w.cmdPredetermina->click();
        QCOMPARE(e.cajas().textos().last(), QString("¡¡ Ese Modelo ya es el Modelo Predeterminado !!"));
        {
            // The counter lives just for this block, so its maximum belongs to the generation and
            // not to earlier waits. After the click the level must be back at zero.
            const CuentaReloj reloj;
            w.cmdListarModelo->click();
            QCOMPARE(CuentaReloj::niveles(), 0);
        }
        // One document per sheet in the base model: two invoices, two sheets.
        QCOMPARE(abierto, QString("FraHonor/00/2"));
        // As the viewer opens, the window behind it keeps its last hint and a full progress bar,
        // with the progress panel already hidden and the models showing again.
        QCOMPARE(detras, (QStringList { "Rellena el Comodo del Listado", "100", "sin proceso", "modelos" }));
        // The hourglass from the start of the generation, normal when the viewer shows.
        QVERIFY(relojAntesDeVer >= 1);
        QCOMPARE(relojAlVer, 0);
        QCOMPARE(w.ModoPantalla(), QString("M"));
        // Exit is disabled while the models are shown, so the way out passes through Undo and back
        // to the criteria.
        w.cmdUndo->click();
        QCOMPARE(w.ModoPantalla(), QString("P"));
        w.cmdSalir->click();
    }
    PonAbridorVistaDocto(antes);
    // Closing puts the working year's base back in use.
    QCOMPARE(Estado().DaoBaseLiqDeFin.esquema(), BaseLiqDeFin("24").esquema());
}

// The criteria and model keys as the user types them, and the refusals that keep
// the window in criteria entry.
void TstImpreFraHono::teclasYRechazos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    factura("010", 100.0, 16.0);
    QVERIFY(AltaFincaFacturable("010", "M", 100.0));
    // Property 020 exists but has no invoice. It serves as a valid end of a range, and the range
    // 010 to 020 must still count a single invoice.
    QVERIFY(AltaFincaFacturable("020", "M", 100.0));
    frmImpreFraHono w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.frameBuscaBase->isVisible());
    QCOMPARE(w.windowTitle(), QString("Impresión de Facturas de Honorarios"));
    const auto elegidos = w.FileList->findItems("Ejer09", Qt::MatchEndsWith);
    QCOMPARE(elegidos.size(), 1);
    w.FileList->setCurrentItem(elegidos.first());
    w.cmdSigue->click();
    QTRY_COMPARE(QApplication::focusWidget(), w.txtFeDoc);
    QCOMPARE(w.lblNormas->text(), QString("Indicar Fecha en la que se realizó la Factura de Honorarios"));
    // The search button is off in the date field and comes on in the code field further down. Undo
    // stays off during criteria entry.
    QVERIFY(!w.cmdUndo->isEnabled() && !w.cmdBusca->isEnabled() && w.cmdCasiLista->isEnabled());
    QCOMPARE(w.lblTxFin[0]->text(), QString("Desde la Primera"));
    QCOMPARE(w.lblTxFin[1]->text(), QString("Desde la Última"));

    // Escape on a changed date keeps it, in its short form as on entry, and takes it as
    // the value on entry.
    w.txtFeDoc->setText("31/03/2009");
    QTest::keyClick(w.txtFeDoc, Qt::Key_Escape);
    QCOMPARE(w.txtFeDoc->text(), QString("31/03/09"));
    QCOMPARE(w.txtFeDoc->selectedText(), w.txtFeDoc->text());
    QCOMPARE(QApplication::focusWidget(), w.txtFeDoc);
    QTest::keyClick(w.txtFeDoc, Qt::Key_Escape);
    // The second Escape finds the text unchanged since the first one accepted it, so it leaves the
    // field for the exit button.
    QCOMPARE(QApplication::focusWidget(), w.cmdSalir);
    w.txtFeDoc->setFocus();
    // Enter leads from the date to the first code; letters are swallowed there.
    QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código Finca Inicial INCLUSIVE"));
    // Now the focus is on a property code, which can be searched for.
    QVERIFY(w.cmdBusca->isEnabled());
    // The letter is dropped and the digit kept, and the second field receives the filtered text.
    // There is no property 5, and the label says so at once, before Continue is pressed.
    QTest::keyClicks(w.txtCdFin[0], "a5");
    QCOMPARE(w.txtCdFin[0]->text(), QString("5"));
    QCOMPARE(w.txtCdFin[1]->text(), QString("5"));
    QCOMPARE(w.lblTxFin[0]->text(), QString("La finca 5 ha desaparecido"));
    // Escape puts the entry text back, a second one goes to the exit (undo is off).
    QTest::keyClick(w.txtCdFin[0], Qt::Key_Escape);
    QCOMPARE(w.txtCdFin[0]->text(), QString());
    QCOMPARE(w.lblTxFin[0]->text(), QString("Desde la Primera"));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    QTest::keyClick(w.txtCdFin[0], Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), w.cmdSalir);
    QVERIFY(w.isVisible());
    w.txtCdFin[1]->setFocus();
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código Finca Final INCLUSIVE"));
    QTest::keyClick(w.txtCdFin[1], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cmdCasiLista);

    // Each box takes the activation while shown. The field given the focus after the
    // box writes its own hint last; with no field to go to the hint line stays.
    struct Rechazo {
        // desde and hasta are the two codes as typed, and despues is the number of line breaks
        // that follow the text in the box. foco and normas are the widget and the hint expected
        // once the box has closed.
        QString fecha, desde, hasta, texto;
        int despues;
        QWidget* foco;
        QString normas;
    };
    const QString normasFecha = "Indicar Fecha en la que se realizó la Factura de Honorarios";
    const QString normasInicial = "Indicar Código Finca Inicial INCLUSIVE";
    // Each row passes the checks of the rows before it and fails at one further on: no date, not a
    // month end, first code missing, last code missing, codes reversed, nothing found. 28/02/2009
    // is a month end, unlike the 28th of the leap year 2008. The last row moves the focus to no
    // field, so its hint is the one left by the row above: the order of these two rows matters.
    const QList<Rechazo> rechazos {
        { "__/__/____", "", "", "Indicar Fecha de Confección de las Facturas", 5, w.txtFeDoc, normasFecha },
        { "28/02/2008", "", "", "La Fecha de Facturas no es Fin de Mes", 5, w.txtFeDoc, normasFecha },
        { "31/03/2009", "5", "5", "La Finca 5 ha desaparecido", 4, w.txtCdFin[0], normasInicial },
        { "31/03/2009", "010", "5", "La Finca 5 ha desaparecido", 4, w.txtCdFin[1], "Indicar Código Finca Final INCLUSIVE" },
        { "31/03/2009", "020", "010", "El Código de la Primera Finca es superior a la Última", 4, w.txtCdFin[0],
            normasInicial },
        { "28/02/2009", "", "", "Sin Facturas de Honorarios en ese Año o Fecha", 6, w.cmdCasiLista, normasInicial },
    };
    {
        // While this object lives the boxes take the window activation as real ones would. That
        // brings out the focus events on return which a silent answer would not cause.
        CajaQueActiva activa(e.cajas());
        for (const Rechazo& r : rechazos) {
            w.txtFeDoc->setText(r.fecha);
            // The second code is set after the first because the first can copy itself over it;
            // the other way round, rows such as 010 and 5 might not keep their pair.
            w.txtCdFin[0]->setText(r.desde);
            w.txtCdFin[1]->setText(r.hasta);
            e.cajas().limpia();
            // One answer is queued per row, for the single box the row must raise.
            e.cajas().ok();
            QTest::mouseClick(w.cmdCasiLista, Qt::LeftButton);
            QCOMPARE(e.cajas().cajas().size(), 1);
            const Caja c = e.cajas().cajas().first();
            QCOMPARE(c.texto, SaltosDeLinea(6) + r.texto + SaltosDeLinea(r.despues));
            QCOMPARE(c.titulo, r.texto);
            QCOMPARE(c.estilo, int(vbInformation));
            // The box took the activation, so the window is made active again and its pending
            // events are run before the focus and the hint are read.
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QCoreApplication::processEvents();
            QCOMPARE(w.ModoPantalla(), QString("P"));
            QCOMPARE(QApplication::focusWidget(), r.foco);
            QCOMPARE(w.lblNormas->text(), r.normas);
        }
        // Continue by its key from the date field, No to the question: the count stays
        // on the hint line with the focus where it was.
        w.txtFeDoc->setText("31/03/2009");
        w.txtCdFin[0]->setText("010");
        w.txtCdFin[1]->setText("020");
        w.txtFeDoc->setFocus();
        e.cajas().limpia();
        e.cajas().no();
        // The shortcut starts Continue without moving the focus to the button, as a mouse click
        // would do. That is how the case of the focus staying in the date field is reached.
        QTest::keyClick(w.txtFeDoc, Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(e.cajas().textos(), QStringList { "¿Imprime 1 Facturas de Honorarios?" });
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), w.txtFeDoc);
        QCOMPARE(w.lblNormas->text(), QString("Encontradas <1> Facturas de Honorarios"));
    }

    // No to the count question stays in criteria entry; Yes goes on to the models.
    w.txtFeDoc->setText("31/03/2009");
    w.txtCdFin[0]->setText("010");
    w.txtCdFin[1]->setText("020");
    e.cajas().limpia();
    // The object that made the boxes take the activation is gone by now, so this repeats the
    // question as a box answered without any change of focus.
    e.cajas().no();
    w.cmdCasiLista->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().texto,
        SaltosDeLinea(6) + "¿Imprime 1 Facturas de Honorarios?" + SaltosDeLinea(6));
    // The second button is the default, so Enter pressed by habit answers No and nothing is
    // listed.
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    QCOMPARE(w.lblNormas->text(), QString("Encontradas <1> Facturas de Honorarios"));
    QCOMPARE(w.ModoPantalla(), QString("P"));
    e.cajas().si();
    w.cmdCasiLista->click();
    QCOMPARE(w.ModoPantalla(), QString("M"));
    QTRY_COMPARE(QApplication::focusWidget(), w.cmbModelo);
    // While the models are shown the criteria are locked: they cannot change under the invoices
    // already selected, and Undo is the way back.
    QVERIFY(w.cmdUndo->isEnabled() && !w.cmdSalir->isEnabled() && !w.cmdCasiLista->isEnabled());
    QVERIFY(!w.frameInicial->isEnabled());
    QCOMPARE(w.cmbModelo->currentText(), QString("00"));
    // Escape is swallowed in the list; Delete clears the choice.
    QTest::keyClick(w.cmbModelo, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QCOMPARE(w.ModoPantalla(), QString("M"));
    QCOMPARE(w.cmbModelo->currentText(), QString("00"));
    QTest::keyClick(w.cmbModelo, Qt::Key_Delete);
    QCOMPARE(w.cmbModelo->currentIndex(), -1);
    QCOMPARE(w.cmdListarModelo->text(), QString("Listar Modelo ¿?"));
    QCOMPARE(w.cmdPredetermina->text(), QString("Predetermina Modelo ¿?"));
    QVERIFY(!w.cmdListarModelo->isEnabled() && !w.cmdPredetermina->isEnabled());
    // With no model chosen the list button is disabled, so Enter goes on to the designer's button.
    // With 00 chosen, below, it goes to the list button.
    QTest::keyClick(w.cmbModelo, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cmdConfigLista);
    w.cmbModelo->setCurrentIndex(w.cmbModelo->findText("00"));
    QCOMPARE(w.cmdPredetermina->text(), QString("Predetermina Modelo 00"));
    w.cmbModelo->setFocus();
    QTest::keyClick(w.cmbModelo, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cmdListarModelo);
    w.cmdUndo->click();
    QCOMPARE(w.ModoPantalla(), QString("P"));
    QCOMPARE(QApplication::focusWidget(), w.txtFeDoc);
    // Every queued answer was used, so no box that this test expected failed to appear.
    QCOMPARE(e.cajas().pendientes(), 0);
    w.cmdSalir->click();
}

// A default model that is not in the list chooses none; predetermining another
// stores it; with no model at all the window goes back to criteria entry.
void TstImpreFraHono::modelosYPredeterminado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    factura("001", 100.0, 16.0);
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    // "P" stores the default model and "G", further down, reads it. 07 is stored before the window
    // opens and is not among the base models.
    VlrIniModeloPredeter(kListadoFraHonor, "P", "07");
    frmImpreFraHono w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.frameBuscaBase->isVisible());
    const auto elegidos = w.FileList->findItems("Ejer09", Qt::MatchEndsWith);
    QCOMPARE(elegidos.size(), 1);
    w.FileList->setCurrentItem(elegidos.first());
    w.cmdSigue->click();
    // Goes from criteria to models with an open range. With sinModelos a second answer is queued,
    // for the critical box that follows the count question when the list turns out empty.
    auto aModelos = [&](bool sinModelos) {
        w.txtFeDoc->setText("31/03/2009");
        w.txtCdFin[0]->setText("");
        e.cajas().limpia();
        e.cajas().si();
        if (sinModelos)
            e.cajas().ok();
        w.cmdCasiLista->click();
    };
    aModelos(false);
    QCOMPARE(w.ModoPantalla(), QString("M"));
    // The list read as it takes the focus, dropped down.
    QTRY_VERIFY(w.cmbModelo->view()->isVisible());
    QVERIFY(w.cmbModelo->findText("00") >= 0);
    // The stored default is not replaced by the first model of the list: nothing is chosen, and
    // the buttons that act on a model stay off.
    QCOMPARE(w.cmbModelo->currentIndex(), -1);
    QCOMPARE(w.cmdListarModelo->text(), QString("Listar Modelo ¿?"));
    QVERIFY(!w.cmdListarModelo->isEnabled() && !w.cmdPredetermina->isEnabled());
    w.cmbModelo->setCurrentIndex(w.cmbModelo->findText("00"));
    QCOMPARE(w.cmdListarModelo->text(), QString("Listar Modelo 00"));
    w.cmdPredetermina->click();
    // That one box is the count question from aModelos; storing a new default raises none.
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(VlrIniModeloPredeter(kListadoFraHonor, "G", QString()), QString("00"));
    QCOMPARE(QApplication::focusWidget(), w.cmdListarModelo);
    w.cmdUndo->click();
    QCOMPARE(w.ModoPantalla(), QString("P"));

    const Base& l = Estado().BaseListaTbq;
    // With the rows of the listing gone, the next pass finds no model at all, the default just
    // stored included.
    QVERIFY(Ejecuta(l, "DELETE FROM " + l.tabla("DefineLista2") + " WHERE QueListado = 'FRAHONOR'"));
    aModelos(true);
    // The count question comes first, since the invoices are selected before the models are read;
    // the critical box is the second.
    QCOMPARE(e.cajas().cajas().size(), 2);
    const Caja c = e.cajas().cajas().last();
    QCOMPARE(c.texto, SaltosDeLinea(5) + "NO EXISTE NINGUN MODELO de FraHonor" + SaltosDeLinea(4));
    QCOMPARE(c.titulo, QString("NO EXISTE NINGUN MODELO de Listado FraHonor"));
    QCOMPARE(c.estilo, int(vbCritical));
    QCOMPARE(w.ModoPantalla(), QString("P"));
    // The criteria were locked for the models and must be usable again after the return, with the
    // focus on the date.
    QVERIFY(w.frameInicial->isEnabled() && w.cmdCasiLista->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.txtFeDoc);
    w.cmdSalir->click();
}

// One invoice's document row: the settlement type by its exact letter, the country
// names or why there is none, absent amounts as zero, the rate with two decimals.
void TstImpreFraHono::valoresDeCadaFactura()
{
    // The values are worked out from rows made up in the test, so neither invoices nor layouts are
    // posted and PreparaFraHonor is enough in place of puesto.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    const Base& v = Estado().ConexionVelmor;
    // A country that is on file without a name, to be told apart from XX, which is not on file.
    QVERIFY(Ejecuta(v, "INSERT INTO " + v.tabla("Paises") + " (CdPais, TxPais) VALUES ('ZZ', NULL)"));
    struct Caso {
        QString tipo, kumPais, fincaPais;
        QVariant base, tpc, viviendas;
        QStringList esperado; // type, dwellings, base, rate, VAT, total, both countries
    };
    const QVariant nulo;
    // Small d and e fall back to the ordinary settlement, and dwellings that are not a number give
    // 0. 7.5 % of 1,234,567.89 is 92,592.59175, shown as 92.592,59. In the last case 7.555 % of
    // 1,000 is 75,55; working from the rate as shown, 7,56, would give 75,60.
    const QList<Caso> casos {
        { "D", "ES", "XX", 10.50, 21.0, "7",
            { "Liquidación de Deposito", "7", "10,50 ", "21,00", "2,21 ", "12,71 ", "ESPAÑA",
                "Código de Pais XX INEXISTENTE" } },
        { "E", "ZZ", "ES", nulo, 16.0, 4,
            { "Liquidación Extraordinaria", "4", "0,00 ", "16,00", "0,00 ", "0,00 ", "Pais ZZ con Nombre NULO", "ESPAÑA" } },
        { "d", "ES", "ES", 100.0, nulo, "abc",
            { "Liquidación Ordinaria", "0", "100,00 ", "0,00", "0,00 ", "100,00 ", "ESPAÑA", "ESPAÑA" } },
        { "e", "ES", "ES", 1234567.89, 7.5, nulo,
            { "Liquidación Ordinaria", "0", "1.234.567,89 ", "7,50", "92.592,59 ", "1.327.160,48 ", "ESPAÑA", "ESPAÑA" } },
        // A third decimal: the rate shown rounded, the VAT on the whole rate as posted.
        { "O", "ES", "ES", 1000.0, 7.555, 4,
            { "Liquidación Ordinaria", "4", "1.000,00 ", "7,56", "75,55 ", "1.075,55 ", "ESPAÑA", "ESPAÑA" } },
    };
    for (const Caso& c : casos) {
        // The row is a map with its field names in lower case, holding just the fields these cases
        // vary.
        const QVariantList r = ValoresFraHonor({ { "cdfin", "001" }, { "tipoliq", c.tipo }, { "kum_cdpais", c.kumPais },
            { "finca_cdpais", c.fincaPais }, { "ptsbase", c.base }, { "tpciva", c.tpc }, { "ndvvdas", c.viviendas } });
        QStringList t;
        // Picks the columns under test from the document row, in the order of esperado: 8 is the
        // country of the administrator's side and 14 that of the property.
        for (const int i : { 1, 3, 4, 5, 6, 7, 8, 14 })
            t << r.value(i).toString();
        QCOMPARE(t, c.esperado);
    }
}

// The invoices the fee run made from its menu item, printed from the print window's
// menu item: one sheet each, the VAT as posted, the date in words, and the tax data of
// both parties at full length, the administrator's town line (postal code and town)
// filling its field.
void TstImpreFraHono::delMenuAlPapel()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    // The run writes into the working year's base that the print window offers.
    QVERIFY(AbreBaseLiqDeFin("24", false));
    // 002 has a zero fee and gets no invoice. Three properties therefore give two numbers, and 002
    // is missing from the preview rows below.
    QVERIFY(AltaFincaFacturable("001", "M", 100.05));
    QVERIFY(AltaFincaFacturable("002", "M", 0.0));
    QVERIFY(AltaFincaFacturable("003", "M", 10.50));
    // These three texts have fifty characters each, so a field or a layout that cuts one short
    // shows up in the comparison. The town line is made of the five digits, a blank and the 44
    // characters stored as the town.
    const QString administrador = "ADMINISTRACIONES DE FINCAS DEL MEDITERRANEO ORIENT";
    const QString comunidad = "COMUNIDAD DE PROPIETARIOS AVENIDA DEL PUERTO 12345";
    const QString pueblo = "12130 SANT JOAN DE MORO I LA VILANOVA DE LA BARONI";
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v,
        "UPDATE " + v.tabla("DatNif") + " SET DN_TxNif = ?, DN_CdMuni = '12130', DN_TxMuni = ? WHERE DN_Nif = 'S0000001H'",
        { administrador, "SANT JOAN DE MORO I LA VILANOVA DE LA BARONI" }));
    QVERIFY(Ejecuta(v, "UPDATE " + v.tabla("DatNif") + " SET DN_TxNif = ? WHERE DN_Nif = 'H12345678'", { comunidad }));
    InstalaVentanasLiquidacion();
    AAA_PrincipalAdo principal;
    QVERIFY(FacturaDesdeElMenu(e, principal, "31012024", "m", "21"));
    QCOMPARE(e.cajas().textos().last(), QString("No se han Detectado Errores al confeccionar las Facturas"));
    // The numbers are read from the base and used in the expected rows, so the test doesn't depend
    // on how the run numbers its invoices.
    const QStringList numeros = Filas(Estado().DaoBaseLiqDeFin, "DtsGrals", { "NdFra" });
    QCOMPARE(numeros.size(), 2);

    QTemporaryDir d;
    const QString pdf = d.filePath("facturas.pdf");
    imprimeEnPdf(pdf);
    QStringList filas;
    int vistas = 0;
    const AbridorVistaDocto antes = PonAbridorVistaDocto(
        [&](const EntradaVistaDocto& entrada, const QString& l, const QString& m) {
            // Counts the openings, so a stopped generation can be told from a finished one. The
            // preview rows are read here, while the viewer has them, and then printed.
            ++vistas;
            filas = Filas(entrada.RsVistaPrevia.base, entrada.RsVistaPrevia.tabla,
                { "CdFin", "NdFra", "PtsBase", "TpcIva", "PtsIva", "TotFra", "KUM_TxNif", "KUM_TxMuni", "Finca_TxNif" });
            imprimeLaVista(entrada, l, m);
        });
    e.cajas().limpia();
    // Opens the window by its menu action and hands it to the lambda, which works it and has to
    // close it at the end.
    QVERIFY(EnVentanaDelMenu<frmImpreFraHono>(principal.accion("mnuImpreFraHonor"), [&](frmImpreFraHono& w) {
        QTRY_VERIFY(w.frameBuscaBase->isVisible());
        // The company's base of the working year, then of the year clicked.
        const EstadoSesion& st = Estado();
        // The expected path is built from the session's own values, so it holds wherever the test
        // data lives.
        const QString kum = st.DiscoKum + st.PathRaizDatos + "KUM\\Ejer";
        const QString base = "\\" + st.KeyEmpActiva + ".db";
        QCOMPARE(w.lblNameNewBase[1]->text(), kum + st.EjerDeTrabajo + base);
        QCOMPARE(w.lblNameNewBase[0]->text(), kum + st.EjerDeTrabajo + base);
        const auto elegidos = w.FileList->findItems("Ejer24", Qt::MatchEndsWith);
        QCOMPARE(elegidos.size(), 1);
        // A real click inside the list: the item's rectangle is given in viewport coordinates, so
        // the click goes to the viewport and not to the list widget.
        QTest::mouseClick(
            w.FileList->viewport(), Qt::LeftButton, {}, w.FileList->visualItemRect(elegidos.first()).center());
        QCOMPARE(w.lblNameNewBase[1]->text(), kum + "24" + base);
        QCOMPARE(w.lblNameNewBase[0]->text(), kum + "24" + base);
        QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), w.txtFeDoc);
        // The digits are typed without separators; the field puts in the slashes.
        QTest::keyClicks(w.txtFeDoc, "31012024");
        QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
        e.cajas().si();
        QTest::mouseClick(w.cmdCasiLista, Qt::LeftButton);
        QCOMPARE(e.cajas().textos(), QStringList { "¿Imprime 2 Facturas de Honorarios?" });
        QCOMPARE(w.ModoPantalla(), QString("M"));
        QCOMPARE(w.cmdListarModelo->text(), QString("Listar Modelo 00"));
        // The stop confirmed at the first yield: no preview table, no viewer.
        const QStringList comodos = TablasDeBase(Estado().BaseComodos);
        e.cajas().limpia();
        e.cajas().si();
        // The timer is queued before the click and fires when the generation first lets events
        // run. Stop is then pressed with the listing half made, and its question takes the answer
        // queued above.
        QTimer::singleShot(0, w.cmdStop, &QPushButton::click);
        QTest::mouseClick(w.cmdListarModelo, Qt::LeftButton);
        QCOMPARE(e.cajas().textos(), QStringList { "¿Seguro que desea interrumpir la Generación del Listado?" });
        QCOMPARE(vistas, 0);
        // The scratch base has the same tables as before, so the interrupted run left no preview
        // behind.
        QCOMPARE(TablasDeBase(Estado().BaseComodos), comodos);
        QCOMPARE(w.ModoPantalla(), QString("M"));
        // Refused, the generation goes on to the paper.
        e.cajas().no();
        QTimer::singleShot(0, w.cmdStop, &QPushButton::click);
        QTest::mouseClick(w.cmdListarModelo, Qt::LeftButton);
        // The boxes were not cleared after the first stop, so the two are the same question asked
        // in both runs.
        QCOMPARE(e.cajas().cajas().size(), 2);
        QCOMPARE(vistas, 1);
        QCOMPARE(w.ModoPantalla(), QString("M"));
        QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
        QTest::mouseClick(w.cmdSalir, Qt::LeftButton);
    }));
    PonAbridorVistaDocto(antes);
    // The amounts follow the posted rounding: 100,05 gives 21,01 and 121,06, and 10,50 gives 2,21
    // and 12,71. Both rows share administrator and community, which come from the two tax records
    // changed above.
    QCOMPARE(filas,
        (QStringList { "001|" + numeros.at(0) + "|100,05 |21,00|21,01 |121,06 |" + administrador + "|" + pueblo + "|"
                + comunidad,
            "003|" + numeros.at(1) + "|10,50 |21,00|2,21 |12,71 |" + administrador + "|" + pueblo + "|" + comunidad }));
    const QStringList paginas = TextoPaginasPdf(pdf);
    QCOMPARE(paginas.size(), 2);
    for (const QString& p : paginas)
        for (const QString& t : { administrador, pueblo, QString("TREINTA Y UNO de Enero de DOS MIL VEINTICUATRO"),
                 QString("EUROS") })
            QVERIFY2(p.contains(t), qPrintable(t + " not in:\n" + p));
    // Checks that the pages follow the order of the rows, each with its own number and amounts.
    QVERIFY2(paginas.at(0).contains(numeros.at(0)) && paginas.at(0).contains("100,05") && paginas.at(0).contains("21,01")
            && paginas.at(0).contains("121,06") && paginas.at(0).contains(QRegularExpression("\\b21,00 % de Iva")),
        qPrintable(paginas.at(0)));
    QVERIFY2(paginas.at(1).contains(numeros.at(1)) && paginas.at(1).contains("10,50") && paginas.at(1).contains("2,21")
            && paginas.at(1).contains("12,71"),
        qPrintable(paginas.at(1)));
}

// A property without its client account, or with a null name, as the labels show it
// and as Continue refuses it; the search puts the property code of the account chosen.
void TstImpreFraHono::cuentasDeLasFincas()
{
    // The two properties fail in different ways: 030 has no client account, while 040 has one
    // whose name is set to null just below.
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    puesto(e, s);
    QVERIFY(AltaFinca("030"));
    QVERIFY(AltaFincaFacturable("040", "M", 100.0));
    const Base& d = Estado().ConexionDalVex;
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Cuenta") + " SET TxCt = NULL WHERE CdCt = ?",
        { Mayores().MayorClientes + "040" }));
    const qint64 recno = ValorUnico(d, "SELECT Recno FROM " + d.tabla("Cuenta") + " WHERE CdCt = ?",
        { Mayores().MayorFinca + "040" }).toLongLong();
    QVERIFY(recno > 0);
    QList<PeticionBusca> pedidas;
    // Takes the place of the search window: keeps the request for the checks below and answers at
    // once with the account above.
    const Buscador antes = PonBuscador([&](const PeticionBusca& p) {
        pedidas << p;
        return recno;
    });
    // A failed check returns from the test at that point, so the previous search is put back by a
    // guard and not by a last line that might not be reached.
    const auto restaura = qScopeGuard([&] { PonBuscador(antes); });
    frmImpreFraHono w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.frameBuscaBase->isVisible());
    w.FileList->setCurrentItem(w.FileList->findItems("Ejer09", Qt::MatchEndsWith).value(0));
    w.cmdSigue->click();
    QTRY_COMPARE(QApplication::focusWidget(), w.txtFeDoc);
    QTest::keyClicks(w.txtFeDoc, "31032009");
    QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
    // The code is copied to the second field as well, so both labels give the same message.
    QTest::keyClicks(w.txtCdFin[0], "030");
    QCOMPARE(w.lblTxFin[0]->text(), QString("Desaparecida Cuenta Cliente Finca 030"));
    QCOMPARE(w.lblTxFin[1]->text(), QString("Desaparecida Cuenta Cliente Finca 030"));
    QTest::keyClick(w.txtCdFin[0], Qt::Key_Return);
    // The second field still holds the copied 030; it is selected so that typing replaces it
    // instead of adding to it.
    w.txtCdFin[1]->selectAll();
    QTest::keyClicks(w.txtCdFin[1], "040");
    QCOMPARE(w.lblTxFin[1]->text(), QString("Cuenta Cliente Finca 040 con valor NULO"));
    // The first code is checked before the last. With 030 to 040 the first is refused and takes
    // the focus; with an empty first code there is nothing to check there, and the refusal falls
    // on 040 in the second field.
    for (const auto& [desde, texto, foco] :
        { std::tuple { QString("030"), QString("Desaparecida Cuenta Cliente Finca 030"), w.txtCdFin[0] },
            std::tuple { QString(), QString("Cuenta Cliente Finca 040 con valor NULO"), w.txtCdFin[1] } }) {
        w.txtCdFin[0]->setText(desde);
        w.txtCdFin[1]->setText("040");
        e.cajas().limpia();
        e.cajas().ok();
        w.cmdCasiLista->click();
        QCOMPARE(e.cajas().cajas().size(), 1);
        QCOMPARE(e.cajas().cajas().first().titulo, texto);
        QCOMPARE(e.cajas().cajas().first().texto, SaltosDeLinea(6) + texto + SaltosDeLinea(4));
        QCOMPARE(QApplication::focusWidget(), foco);
        QCOMPARE(w.ModoPantalla(), QString("P"));
    }
    // F4 in the first field: the property accounts from their ledger, the code of the
    // chosen one.
    w.txtCdFin[0]->setFocus();
    // Emptied first, so the code found there afterwards can only have come from the search.
    w.txtCdFin[0]->clear();
    QTest::keyClick(w.txtCdFin[0], Qt::Key_F4);
    QCOMPARE(pedidas.size(), 1);
    QCOMPARE(pedidas[0].tabla, QString("Cuenta"));
    QCOMPARE(pedidas[0].campos, QString("Recno, CdCt, TxCt, CtaSgte, Nif "));
    QCOMPARE(pedidas[0].operador, QString("Like"));
    // The search starts from the ledger's prefix, and the field receives the part of the chosen
    // account that follows it: 040.
    QCOMPARE(pedidas[0].valorDesde, Mayores().MayorFinca);
    QCOMPARE(w.txtCdFin[0]->text(), QString("040"));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    w.cmdSalir->click();
}

// Supplies main() with the QApplication that the windows need. The class is declared in a source
// file, so its generated moc code has to be included after it.
QTEST_MAIN(TstImpreFraHono)
#include "tst_imprefrahono.moc"
