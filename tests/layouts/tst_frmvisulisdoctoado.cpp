/*
 * Drives the document preview window through its own widgets and checks what it shows, asks and
 * prints. The usual path is AbrePuestoVistaDocto for the session, modelo for the stored layout,
 * PreviaDocto for the rows and sheet table, ventana for the window, then activation, which loads
 * the model and paints the last sheet. Answers to message boxes are queued in e.cajas() before the
 * action that opens them, and the recorded boxes are checked afterwards. Printing is sent to a
 * PDF, whose words and positions are read back.
 */
#include "MuestraActiva.h"
#include "PruebaVistaDocto.h"
#include "TextosRecortados.h"
#include "core/Sql.h"
#include "layouts/DestinoImpresion.h"
#include "layouts/EscribePdf.h"
#include "layouts/frmVisuLisDoctoAdo.h"
#include "platform/Impresora.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

// The document preview window: where it opens, moving between sheets, the range
// inputs, and what it prints.
class TstFrmVisuLisDoctoAdo : public QObject
{
    Q_OBJECT
private slots:
    void abreEnLaUltimaHoja_data() { FilasMotor(); }
    void abreEnLaUltimaHoja();
    void imprimeTodas_data() { FilasMotor(); }
    void imprimeTodas();
    void ordenInverso_data();
    void ordenInverso();
    void hojaActual_data() { FilasMotor(); }
    void hojaActual();
    void navegacion_data() { FilasMotor(); }
    void navegacion();
    void intervaloFuera_data() { FilasMotor(); }
    void intervaloFuera();
    void unaSolaHoja_data() { FilasMotor(); }
    void unaSolaHoja();
    void teclasIntervalo_data() { FilasMotor(); }
    void teclasIntervalo();
    void impresoraQueFalla_data() { FilasMotor(); }
    void impresoraQueFalla();
    void cierraSinModelo_data();
    void cierraSinModelo();
    void textosCaben_data() { FilasMotor(); }
    void textosCaben();
    void abreVistaDocto_data() { FilasMotor(); }
    void abreVistaDocto();
    void hojaVisible();
    void sinImpresora();
    void nombresSinImpresora_data();
    void nombresSinImpresora();
};

namespace
{

// PDF positions come in points and the model's in twips, 20 to a point. The tolerance of 20 twips
// is therefore one point: 40.5 points are 810 twips and pass for 800.
bool cerca(double puntos, double twips) { return qAbs(puntos * 20 - twips) <= 20; }

// The model of the tests: the name at Top 800, an unknown variable and the sheet
// number.
void modelo(const QVariant& ndDoctos = 3, int altoHoja = 16838)
{
    FronteraDocto(ndDoctos, altoHoja);
    ElementoDocto(1, "<Nombre", "", 800, 1000);
    ElementoDocto(2, "<Total", "", 1200, 1000);
    // With no variable the fixed text is printed. At the same height as the number of element 4,
    // it forms the "Hoja 2" that hojasImpresas picks out.
    ElementoDocto(3, QVariant(), "Hoja", 1600, 1000);
    ElementoDocto(4, "<NdHoja", "", 1600, 2000);
}

// The window finds its model by QueListado and QueModelo, so both are set before it is activated.
// The input is passed by reference, and the tests declare it before the window so that it is
// destroyed after it.
std::unique_ptr<frmVisuLisDoctoAdo> ventana(const EntradaVistaDocto& en)
{
    auto w = std::make_unique<frmVisuLisDoctoAdo>(en);
    w->QueListado = kDocto;
    w->QueModelo = kModelo;
    return w;
}

// Painted pixels of the sheet picture between two heights in twips.
int pintados(const QImage& hoja, int desdeTwips, int hastaTwips)
{
    // Pixels per twip: dots per metre times 0.0254 gives dots per inch, and an inch has 1440
    // twips. At 3780 dots per metre that is about 96 / 1440, so 5612 twips fall on row 374.
    const double pt = hoja.dotsPerMeterY() * 0.0254 / 1440.0;
    int n = 0;
    // The first row is included and the last is not, so two bands that meet at 5612 share no row.
    // qMin keeps y inside the picture when the band reaches past its foot.
    for (int y = int(desdeTwips * pt); y < qMin(hoja.height(), int(hastaTwips * pt)); ++y)
        for (int x = 0; x < hoja.width(); ++x)
            n += hoja.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

QStringList hojasImpresas(const QString& pdf)
{
    QStringList r;
    // The last two words of each page, in the order of printing: "TOTAL Hoja 3" gives "Hoja 3".
    // This holds while "Hoja" and the sheet number are the lowest elements of the model.
    for (const QString& p : TextoPaginasPdf(pdf))
        r << p.simplified().section(' ', -2);
    return r;
}

} // namespace

// Seven documents, three per sheet, sheet height 16838: the window opens on sheet 3,
// the last, with one document; a second activation reads nothing.
void TstFrmVisuLisDoctoAdo::abreEnLaUltimaHoja()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    modelo();
    // Seven documents in threes make sheets of 3, 3 and 1, starting at documents 1, 4 and 7.
    const EntradaVistaDocto en = PreviaDocto(7, 3);
    auto w = ventana(en);
    QVERIFY(w->activa());
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(w->lblNdHoja->text(), QString("3"));
    // The height of a slot is the sheet's height shared among its documents, without the fraction:
    // 16838 / 3 gives 5612.
    QCOMPARE(w->vista().AltoDocto, 5612);
    QCOMPARE(w->vista().NdDoctosHoja, 3);
    QCOMPARE(w->windowTitle(), QString("Listado y/o Visualización Previa de DocPrueba, Modelo=00"));
    QCOMPARE(w->sspDirecPag->title(), QString("NºTotal de Páginas: 3"));
    QVERIFY(w->optListHoja[1]->isChecked());
    // isHidden reads the widget's own flag, so it is meaningful although the window was never
    // shown; isVisible would be false here in any case.
    for (int i = 0; i < 2; ++i)
        QVERIFY(w->txtDeA[i]->isHidden() && w->lblDeA[i]->isHidden());
    // Sheet 3 holds one document: the slots below it stay empty.
    const QImage hoja = w->PicHoja->imagen();
    QVERIFY(pintados(hoja, 0, 5612) > 0);
    QCOMPARE(pintados(hoja, 5612, 16838), 0);

    // With the model's rows gone, a second load would raise the "Sin definición" box that
    // cierraSinModelo expects. No box and the same sheet show that activation loads only once.
    const Base& l = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(l, "DELETE FROM " + l.tabla("DEFINELISTA2")));
    QVERIFY(w->activa());
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(w->lblNdHoja->text(), QString("3"));
}

// All sheets on paper: the element at Top 800 in each slot, an unknown variable as its
// name in capitals.
void TstFrmVisuLisDoctoAdo::imprimeTodas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    modelo();
    const EntradaVistaDocto en = PreviaDocto(7, 3);
    QTemporaryDir d;
    const QString pdf = d.filePath("todas.pdf");
    ImpresoraEnPdf(pdf);
    auto w = ventana(en);
    QVERIFY(w->activa());
    QVERIFY(w->imprime());
    const auto paginas = PalabrasPdf(pdf);
    QCOMPARE(paginas.size(), 3);
    // Top 800 in the three slots: 800 plus 0, 1 and 2 times 5612.
    const int tops[] = { 800, 6412, 12024 };
    for (int i = 0; i < 3; ++i) {
        const auto doc = BuscaPalabra(paginas.at(0), QStringLiteral("Doc%1").arg(i + 1));
        QCOMPARE(doc.size(), 1);
        QVERIFY2(cerca(doc.first().yMin, tops[i]), qPrintable(QString::number(doc.first().yMin)));
        QVERIFY2(cerca(doc.first().xMin, 1000), qPrintable(QString::number(doc.first().xMin)));
    }
    // One TOTAL for each filled slot: three on the first sheet, one on the last.
    QCOMPARE(BuscaPalabra(paginas.at(0), "TOTAL").size(), 3);
    QCOMPARE(BuscaPalabra(paginas.at(2), "Doc7").size(), 1);
    QCOMPARE(BuscaPalabra(paginas.at(2), "TOTAL").size(), 1);
    QCOMPARE(hojasImpresas(pdf), (QStringList { "Hoja 1", "Hoja 2", "Hoja 3" }));
    // The screen still shows the sheet it showed.
    QCOMPARE(w->lblNdHoja->text(), QString("3"));
}

void TstFrmVisuLisDoctoAdo::ordenInverso_data()
{
    // The engines are crossed with both answers by hand, which makes four rows.
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("si");
    QTest::addRow("sqlite: Yes") << int(Motor::SQLite) << true;
    QTest::addRow("sqlite: No") << int(Motor::SQLite) << false;
    QTest::addRow("postgres: Yes") << int(Motor::PostgreSQL) << true;
    QTest::addRow("postgres: No") << int(Motor::PostgreSQL) << false;
}

// Range 4 to 2: Yes prints sheets 4, 3, 2 in that order; No prints nothing.
void TstFrmVisuLisDoctoAdo::ordenInverso()
{
    VELMOR_MOTOR();
    QFETCH(bool, si);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    modelo();
    // Thirteen documents in threes need five sheets, the last with one document.
    const EntradaVistaDocto en = PreviaDocto(13, 3);
    QTemporaryDir d;
    const QString pdf = d.filePath("inverso.pdf");
    ImpresoraEnPdf(pdf);
    auto w = ventana(en);
    QVERIFY(w->activa());
    QCOMPARE(w->lblNdHoja->text(), QString("5"));
    // Choosing the range option reveals the inputs and fills them with the whole range, here 1 to
    // 5.
    w->optListHoja[2]->click();
    QCOMPARE(w->txtDeA[0]->text(), QString("1"));
    QCOMPARE(w->txtDeA[1]->text(), QString("5"));
    QVERIFY(!w->txtDeA[0]->isHidden() && !w->lblDeA[1]->isHidden());
    // Neither number raises a box by itself, as both lie within 1 to 5; their order is questioned
    // only on printing.
    w->txtDeA[0]->setText("4");
    w->txtDeA[1]->setText("2");
    // The answer has to be queued before the click, because the question opens and is answered
    // while the click is still being handled.
    e.cajas().responde(si ? vbYes : vbNo);
    w->cmdImprime->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Hoja Inicial Posterior a Hoja Final"));
    QVERIFY(e.cajas().cajas().first().texto.contains("¿Desea imprimir en orden inverso?"));
    if (!si) {
        // After No the printer's file was not even created.
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    QCOMPARE(hojasImpresas(pdf), (QStringList { "Hoja 4", "Hoja 3", "Hoja 2" }));
    const auto paginas = PalabrasPdf(pdf);
    // Sheet 4 holds documents 10 to 12 and comes out as the first page; sheet 2 holds 4 to 6 and
    // comes out as the last.
    QCOMPARE(BuscaPalabra(paginas.at(0), "Doc10").size(), 1);
    QCOMPARE(BuscaPalabra(paginas.at(2), "Doc4").size(), 1);
}

// "Lista Hoja Actual" prints the sheet shown, nothing else.
void TstFrmVisuLisDoctoAdo::hojaActual()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    modelo();
    const EntradaVistaDocto en = PreviaDocto(7, 3);
    QTemporaryDir d;
    const QString pdf = d.filePath("actual.pdf");
    ImpresoraEnPdf(pdf);
    auto w = ventana(en);
    QVERIFY(w->activa());
    // Button 1 steps back one sheet, from the last, 3, to 2, so that the sheet shown is neither
    // the first nor the last.
    w->cmdDirecHoja[1]->click();
    QCOMPARE(w->lblNdHoja->text(), QString("2"));
    w->optListHoja[0]->click();
    QVERIFY(w->txtDeA[0]->isHidden());
    QVERIFY(w->imprime());
    QCOMPARE(hojasImpresas(pdf), QStringList { "Hoja 2" });
}

void TstFrmVisuLisDoctoAdo::navegacion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    modelo();
    const EntradaVistaDocto en = PreviaDocto(7, 3);
    auto w = ventana(en);
    QVERIFY(w->activa());
    const QImage ultima = w->PicHoja->imagen();
    // Buttons 0 to 3 go to the first, previous, next and last sheet. Starting on sheet 3, the
    // steps also push against both ends: next on 3 stays on 3, and previous on 1 stays on 1.
    const std::pair<int, const char*> pasos[] = { { 2, "3" }, { 0, "1" }, { 1, "1" }, { 2, "2" }, { 2, "3" },
        { 1, "2" }, { 3, "3" } };
    for (const auto& [boton, hoja] : pasos) {
        w->cmdDirecHoja[boton]->click();
        QCOMPARE(w->lblNdHoja->text(), QString(hoja));
    }
    w->cmdDirecHoja[0]->click();
    // The picture has to change, not only the number beside it. Sheet 1 fills its three slots, so
    // there is paint below 5612 twips, where the last sheet has none.
    QVERIFY(w->PicHoja->imagen() != ultima);
    QVERIFY(pintados(w->PicHoja->imagen(), 5612, 16838) > 0);
    QVERIFY(e.cajas().cajas().isEmpty());
}

// A range outside 1..N: the input says so as it is typed, and printing refuses it.
void TstFrmVisuLisDoctoAdo::intervaloFuera()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    modelo();
    const EntradaVistaDocto en = PreviaDocto(13, 3);
    QTemporaryDir d;
    const QString pdf = d.filePath("fuera.pdf");
    ImpresoraEnPdf(pdf);
    auto w = ventana(en);
    QVERIFY(w->activa());
    w->optListHoja[2]->click();
    // Cleared first so that the typed 0 becomes the whole text; emptying the input raises no box.
    w->txtDeA[0]->clear();
    // Two answers for two boxes with the same words: one when the 0 is typed, which still stays in
    // the input, and one when printing refuses the range.
    e.cajas().ok().ok();
    QTest::keyClicks(w->txtDeA[0], "0");
    QCOMPARE(w->txtDeA[0]->text(), QString("0"));
    w->cmdImprime->click();
    QCOMPARE(e.cajas().textos(),
        (QStringList { "Nº de Hoja: Solo entre 1 y 5", "Nº de Hoja: Solo entre 1 y 5" }));
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbInformation));
    QVERIFY(!QFile::exists(pdf));
}

// One sheet: opens on it, "<" and ">" do nothing, a range input takes only 1.
void TstFrmVisuLisDoctoAdo::unaSolaHoja()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    modelo();
    const EntradaVistaDocto en = PreviaDocto(1, 3);
    auto w = ventana(en);
    QVERIFY(w->activa());
    QCOMPARE(w->sspDirecPag->title(), QString("NºTotal de Páginas: 1"));
    for (int boton : { 1, 2 }) {
        w->cmdDirecHoja[boton]->click();
        QCOMPARE(w->lblNdHoja->text(), QString("1"));
    }
    w->optListHoja[2]->click();
    e.cajas().ok();
    // The warning also comes when code sets the text, so the check answers to changes of the text
    // and not only to keys.
    w->txtDeA[1]->setText("2");
    QCOMPARE(e.cajas().textos(), QStringList { "Solo existe una Hoja" });
}

// Keys of the range inputs: digits only, Enter checks and moves on, Escape restores
// then leaves, "+" and "-" step.
void TstFrmVisuLisDoctoAdo::teclasIntervalo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    modelo();
    const EntradaVistaDocto en = PreviaDocto(13, 3);
    auto w = ventana(en);
    // This test follows the keyboard focus, which Qt gives only within an active window, so
    // loading the model with activa() would not be enough.
    Activa(*w);
    QCOMPARE(QApplication::focusWidget(), w->cmdImprime);
    w->optListHoja[2]->click();
    QLineEdit* desde = w->txtDeA[0];
    QLineEdit* hasta = w->txtDeA[1];
    // The focus may arrive through the event loop, so it is waited for instead of read once.
    QTRY_COMPARE(QApplication::focusWidget(), desde);

    // With the cursor after the 1 and nothing selected, a key wrongly accepted would lengthen the
    // text to "1a" instead of replacing the digit.
    desde->setCursorPosition(1);
    desde->deselect();
    QTest::keyClicks(desde, "a.,");
    QCOMPARE(desde->text(), QString("1"));
    QTest::keyClick(desde, Qt::Key_Plus);
    QCOMPARE(desde->text(), QString("2"));
    // Two minus keys, one of them from the keypad, bring 2 down to 1 and then stop there, the
    // lowest sheet.
    QTest::keyClick(desde, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(desde, Qt::Key_Minus);
    QCOMPARE(desde->text(), QString("1"));
    // The other limit: on the last sheet, 5, plus changes nothing.
    hasta->setText("5");
    QTest::keyClick(hasta, Qt::Key_Plus);
    QCOMPARE(hasta->text(), QString("5"));

    // Enter on an empty input warns and keeps the focus where the number is missing.
    desde->clear();
    e.cajas().ok();
    QTest::keyClick(desde, Qt::Key_Return);
    QCOMPARE(e.cajas().textos(), QStringList { "Indicar el Nº de Hoja Inicial" });
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbExclamation));
    QCOMPARE(QApplication::focusWidget(), desde);
    // With a valid number Enter passes the focus from the first input to the second and then to
    // the print button; the keypad's Enter does the same as Return.
    desde->setText("2");
    QTest::keyClick(desde, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), hasta);
    QTest::keyClick(hasta, Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_COMPARE(QApplication::focusWidget(), w->cmdImprime);

    hasta->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), hasta);
    // Lets events queued by the focus change run first. A selection or cursor move made by them
    // would otherwise come after end(false) and alter what Backspace deletes.
    QTest::qWait(0);
    hasta->end(false);
    QTest::keyClick(hasta, Qt::Key_Backspace);
    QCOMPARE(hasta->text(), QString());
    // The first Escape brings back the 5 and keeps the focus; the second, with nothing left to
    // restore, moves to cmdSalir without closing the window.
    QTest::keyClick(hasta, Qt::Key_Escape);
    QCOMPARE(hasta->text(), QString("5"));
    QCOMPARE(QApplication::focusWidget(), hasta);
    QTest::keyClick(hasta, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), w->cmdSalir);
    QVERIFY(w->isVisible());
    // Still only the box of the empty first input: emptying the second with Backspace raised none.
    QCOMPARE(e.cajas().cajas().size(), 1);
}

// A printer that cannot print: a message, never a crash, nothing reported as printed.
void TstFrmVisuLisDoctoAdo::impresoraQueFalla()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    modelo();
    const EntradaVistaDocto en = PreviaDocto(7, 3);
    auto w = ventana(en);
    QVERIFY(w->activa());
    // The output's folder does not exist, so printing cannot open its file. The printer is set
    // after activation, once the sheet has been loaded.
    ImpresoraEnPdf(e.ruta("no/existe/hojas.pdf"));
    e.cajas().ok();
    QVERIFY(!w->imprime());
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbCritical));
    QVERIFY(e.cajas().cajas().first().texto.contains("Error de impresora"));
    QVERIFY(!QFile::exists(e.ruta("no/existe/hojas.pdf")));
}

void TstFrmVisuLisDoctoAdo::cierraSinModelo_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("cola");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    for (const auto& [m, motor] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        // Cola 0 is this table's sign for storing no model at all.
        QTest::addRow("%s: no rows", m) << int(motor) << 0 << "Velmor" << "Sin definición Listado=DocPrueba Modelo=00";
        QTest::addRow("%s: Cola 999 not a picture", m)
            << int(motor) << 999 << "Registro con Cola = 999 y no es Imagen" << "Existe Cola = 999 y no es Imagen";
        QTest::addRow("%s: Cola 700", m) << int(motor) << 700 << "Registro con Cola > 699" << "Existe Cola > 699";
    }
}

// A model that is not there, or that the window cannot show: its box, and the window
// closes.
void TstFrmVisuLisDoctoAdo::cierraSinModelo()
{
    VELMOR_MOTOR();
    QFETCH(int, cola);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    // Otherwise a complete model gets one extra element whose Cola alone makes the window refuse
    // it.
    if (cola) {
        modelo();
        ElementoDocto(cola, QVariant(), "X", 800, 1000);
    }
    const EntradaVistaDocto en = PreviaDocto(7, 3);
    auto w = ventana(en);
    e.cajas().ok();
    // The window loads its model on being shown and closes by itself, so the answer is queued
    // first and the closing is waited for.
    w->show();
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(e.cajas().textos(), QStringList { texto });
    QCOMPARE(e.cajas().cajas().first().titulo, titulo);
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QVERIFY(w->QueListado.isEmpty() && w->QueModelo.isEmpty());
}

void TstFrmVisuLisDoctoAdo::textosCaben()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    modelo();
    const EntradaVistaDocto en = PreviaDocto(7, 3);
    auto w = ventana(en);
    Activa(*w);
    QStringList recortados = TextosRecortados(w.get());
    QVERIFY2(recortados.isEmpty(), qPrintable(recortados.join('\n')));
    // The range option reveals inputs and labels hidden until now, so the texts are checked a
    // second time.
    w->optListHoja[2]->click();
    recortados = TextosRecortados(w.get());
    QVERIFY2(recortados.isEmpty(), qPrintable(recortados.join('\n')));
}

// The openers' entry: the window shown modally on the inputs, released when it closes;
// a stand-in takes its place when installed.
void TstFrmVisuLisDoctoAdo::abreVistaDocto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    modelo();
    const EntradaVistaDocto en = PreviaDocto(7, 3);
    QString hojaMostrada;
    // AbreVistaDocto returns only when the window closes. The timer therefore looks for the modal
    // window every 20 ms from inside its event loop, reads the sheet shown and presses cmdSalir.
    QTimer reloj;
    reloj.setInterval(20);
    connect(&reloj, &QTimer::timeout, this, [&] {
        auto* w = qobject_cast<frmVisuLisDoctoAdo*>(QApplication::activeModalWidget());
        if (!w)
            return;
        reloj.stop();
        hojaMostrada = w->lblNdHoja->text();
        w->cmdSalir->click();
    });
    reloj.start();
    // After ten seconds whatever modal window is open gets closed, so a failure ends the test
    // instead of hanging it. With reloj as its context, the shot is dropped when reloj is
    // destroyed.
    QTimer::singleShot(10000, &reloj, [&] {
        reloj.stop();
        if (QWidget* m = QApplication::activeModalWidget())
            m->close();
    });
    AbreVistaDocto(en, kDocto, kModelo);
    QCOMPARE(hojaMostrada, QString("3"));

    QString recibido;
    // The call returns the opener that was in place. It is put back after use because this lambda
    // refers to local variables.
    const AbridorVistaDocto antes = PonAbridorVistaDocto(
        [&](const EntradaVistaDocto& entrada, const QString& l, const QString& m) {
            recibido = l + "/" + m + "/" + QString::number(entrada.NdHojas());
        });
    AbreVistaDocto(en, kDocto, kModelo);
    PonAbridorVistaDocto(antes);
    QCOMPARE(recibido, QString("DocPrueba/00/3"));
}

// What the user sees: no zoom, the sheet as large as its paper with its top left corner
// 300 twips inside the viewport; scrolled to the end, its foot and right edge flush with
// the viewport's; a sheet smaller than the viewport stays at its top left, not centred.
void TstFrmVisuLisDoctoAdo::hojaVisible()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoVistaDocto(e, s);
    modelo();
    const EntradaVistaDocto en = PreviaDocto(7, 3);
    auto w = ventana(en);
    Activa(*w);
    // Looks for zoom buttons by their texts, as none may exist.
    for (const QPushButton* b : w->findChildren<QPushButton*>())
        QVERIFY2(!QStringList({ "Ancho", "Página", "100 %" }).contains(b->text()), qPrintable(b->text()));
    VisorHoja* visor = w->frameDeLaPicture;
    QWidget* vista = visor->viewport();
    // The sheet's rectangle in viewport coordinates, worked out again at each call because
    // scrolling moves it. mapTo requires the viewport to be an ancestor of PicHoja.
    const auto enVista = [&] { return QRect(w->PicHoja->mapTo(vista, QPoint(0, 0)), w->PicHoja->size()); };
    // 11906 by 16838 twips is A4. Width and height are converted separately, and the height may be
    // one pixel off through rounding.
    QCOMPARE(w->PicHoja->width(), TwipsAPixeles(w.get(), 11906));
    QVERIFY(qAbs(w->PicHoja->height() - TwipsAPixeles(w.get(), 16838, true)) <= 1);
    // Picture and widget have the same size in pixels, so the sheet is shown one to one and not
    // stretched.
    QCOMPARE(w->PicHoja->imagen().size(), w->PicHoja->size());
    QVERIFY(pintados(w->PicHoja->imagen(), 0, 5612) > 0);
    const int margen = TwipsAPixeles(w.get(), 300);
    // manhattanLength adds the horizontal and vertical distances, so 2 leaves room for one pixel
    // of rounding each way.
    QVERIFY2((enVista().topLeft() - QPoint(margen, margen)).manhattanLength() <= 2,
        qPrintable(QString("%1,%2").arg(enVista().left()).arg(enVista().top())));
    // Larger than the viewport here; scrolled to the end, the sheet's foot and right
    // edge are in sight.
    QVERIFY(w->PicHoja->height() > vista->height());
    // The scroll range exists only once the layout has run; before that, maximum() would be 0 and
    // the next lines would not scroll.
    QTRY_VERIFY(visor->verticalScrollBar()->maximum() > 0);
    visor->verticalScrollBar()->setValue(visor->verticalScrollBar()->maximum());
    visor->horizontalScrollBar()->setValue(visor->horizontalScrollBar()->maximum());
    // QRect's bottom() and right() are the last pixels inside the rectangle, hence the comparison
    // with height and width less one.
    QTRY_VERIFY2(qAbs(enVista().bottom() - (vista->height() - 1)) <= 1 && qAbs(enVista().right() - (vista->width() - 1)) <= 1,
        qPrintable(QString("%1,%2 in %3x%4").arg(enVista().right()).arg(enVista().bottom()).arg(vista->width()).arg(vista->height())));
    // A small paper set while the view is scrolled to its end: the sheet must come back to its
    // margins at the top left.
    visor->ponPapel(QSize(1440, 1440));
    const QPoint arriba(margen, TwipsAPixeles(w.get(), 300, true));
    QTRY_VERIFY2((enVista().topLeft() - arriba).manhattanLength() <= 2,
        qPrintable(QString("%1,%2").arg(enVista().left()).arg(enVista().top())));
}

// No printer installed: Print writes the PDF the user names, proposed in the company's
// folder, and says where; the next print asks again; cancelled, nothing is printed.
void TstFrmVisuLisDoctoAdo::sinImpresora()
{
    if (HayImpresoraInstalada())
        QSKIP("a printer is installed here");
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoVistaDocto(e, s);
    modelo();
    const EntradaVistaDocto en = PreviaDocto(7, 3);
    auto w = ventana(en);
    QVERIFY(w->activa());
    QTemporaryDir dir;
    QStringList propuestos;
    QString elegido = dir.filePath("hojas.pdf");
    // Records each path proposed and answers with the value elegido has at that moment, so
    // clearing it later stands for cancelling.
    const PideFicheroPdf antes = PonPideFicheroPdf([&](const QString& p, QWidget*) {
        propuestos << p;
        return elegido;
    });
    e.cajas().ok();
    QVERIFY(w->imprime());
    QCOMPARE(propuestos.size(), 1);
    QCOMPARE(QFileInfo(propuestos.first()).absoluteDir(), QDir(CarpetaPdfs()));
    QCOMPARE(hojasImpresas(elegido).size(), 3);
    QCOMPARE(e.cajas().textos(), QStringList());
    // The chosen name must not stay in the program's printer, or the next print would go there
    // without asking.
    QVERIFY(ImpresoraPrograma().outputFileName().isEmpty());
    elegido.clear();
    e.cajas().limpia();
    QVERIFY(!w->imprime());
    QCOMPARE(propuestos.size(), 2);
    QCOMPARE(e.cajas().cajas().size(), 0);
    PonPideFicheroPdf(antes);
}

void TstFrmVisuLisDoctoAdo::nombresSinImpresora_data()
{
    QTest::addColumn<bool>("conClave");
    QTest::addColumn<QStringList>("nombres");
    // The test prints the sheet shown first, sheet 3, which starts at document 7, and then all the
    // sheets, which start at document 1.
    QTest::newRow("rows keyed") << true << QStringList { "DocPrueba_00_D07.pdf", "DocPrueba_00_D01.pdf" };
    // Rows without a key (the receipts): the first printed field of the first document.
    QTest::newRow("rows without a key") << false << QStringList { "DocPrueba_00_Doc7.pdf", "DocPrueba_00_Doc1.pdf" };
}

// Without a printer each print proposes a name of its own in the company's folder: the
// model and the first document it prints.
void TstFrmVisuLisDoctoAdo::nombresSinImpresora()
{
    if (HayImpresoraInstalada())
        QSKIP("a printer is installed here");
    QFETCH(bool, conClave);
    QFETCH(QStringList, nombres);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoVistaDocto(e, s);
    modelo();
    EntradaVistaDocto en = PreviaDocto(7, 3);
    if (!conClave) {
        // A hundred blanks in VM_Index stand for rows without a key. The sheet table holds copies
        // of the old keys, so it is built again before the window uses it.
        QVERIFY(Ejecuta(en.RsVistaPrevia.base,
            "UPDATE " + en.RsVistaPrevia.base.tabla(en.RsVistaPrevia.tabla) + " SET VM_Index = ?", { QString(100, ' ') }));
        en.ArrInicioHoja = ConstruyeInicioHoja(en.RsVistaPrevia, 3);
    }
    auto w = ventana(en);
    QVERIFY(w->activa());
    QTemporaryDir dir;
    QStringList propuestos;
    // Each print gets its own file, 1.pdf and then 2.pdf, so the first can still be read after the
    // second.
    const PideFicheroPdf antes = PonPideFicheroPdf([&](const QString& p, QWidget*) {
        propuestos << p;
        return dir.filePath(QString::number(propuestos.size()) + ".pdf");
    });
    e.cajas().aceptaAvisos();
    // The sheet shown (the last), then every sheet.
    w->optListHoja[0]->click();
    QVERIFY(w->imprime());
    w->optListHoja[1]->click();
    QVERIFY(w->imprime());
    PonPideFicheroPdf(antes);
    QCOMPARE(propuestos, (QStringList { QDir(CarpetaPdfs()).filePath(nombres[0]), QDir(CarpetaPdfs()).filePath(nombres[1]) }));
    QCOMPARE(hojasImpresas(dir.filePath("1.pdf")), QStringList { "Hoja 3" });
}

QTEST_MAIN(TstFrmVisuLisDoctoAdo)
#include "tst_frmvisulisdoctoado.moc"
