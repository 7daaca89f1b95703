/*
 * Drives the listing of a property's movements by collection key, from the entry window to the
 * Excel workbook read back cell by cell. The shared helper prepara fills test databases with four
 * owners and their movements, and each test starts from that data before adding its own case. Some
 * tests work the window with simulated keys, clicks and queued answers to its message boxes;
 * others call the same steps directly: find the movements, build the work table, add the totals,
 * write the sheet. Expected amounts, row numbers and texts follow from the movements in prepara,
 * so a change there shifts them in several tests.
 */
#include "AnimacionPanel.h"
#include "EntornoPrueba.h"
#include "FixturaDalVex.h"
#include "LeeLibro.h"
#include "MuestraActiva.h"
#include "PruebaKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "properties/FunKum.h"
#include "shell/Enlaces.h"
#include "workbooks/frmImpreMvtoClvCob.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// The path as it is typed into the save request, with the old .XLS ending. The tests look for the
// result under fichero(), which adds an X.
const QString kRuta = "D:\\VELMOR.WIN\\KUM\\HEXCEL\\FINCA012\\FRMIMPREMVTOCLVCOB.XLS";

// Where the written workbook is found: the typed path with .XLSX as its ending, turned into a
// local path by RutaLocal.
QString fichero() { return RutaLocal(kRuta + "X"); }

const Base& kum() { return Estado().DaoBaseKum; }

// Updates one owner of property 012. The values must stand in the same order as the field names,
// since they are bound by position: { TxPropi, PagoLiqOrdi } gives "TxPropi = ?, PagoLiqOrdi = ?",
// and the property and owner codes are bound last for the WHERE clause. Field names go into the
// SQL text as they are, so they must be literal column names.
bool ponPropi(const QString& cdPro, const QStringList& campos, const QVariantList& valores)
{
    QStringList sets;
    for (const QString& c : campos)
        sets << c + " = ?";
    QVariantList v = valores;
    // Appended after the field values because the two WHERE placeholders come last in the
    // statement.
    v << "012" << cdPro;
    return Ejecuta(kum(), "UPDATE " + kum().tabla("Propi") + " SET " + sets.join(", ") + " WHERE CdFin = ? AND CdPro = ?", v);
}

// Adds one movement to the account of an owner of property 012; owner 001 gives account
// 4302012001. A failed QVERIFY leaves this helper alone, not the test that called it, so the test
// is marked failed but runs on with incomplete data.
void movto(const QString& cdPro, const QString& fecha, const QVariant& pts, const QString& doh, const QString& txCo,
    const QString& cdDo)
{
    const Base& d = Estado().ConexionDalVex;
    const qint32 recno
        = AnadeMovto(d, "4302012" + cdPro, QDate::fromString(fecha, "dd/MM/yyyy"), pts.toDouble(), doh, "001", {}, cdDo);
    QVERIFY(recno > 0);
    // A second step is needed for the amount because the insert takes a double, which turns a Null
    // into 0. Here a Null pts is written back as a real Null, which the empty-cell check in
    // porCodigoPuerta depends on.
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Movtos") + " SET TxCo = ?, Pts = ? WHERE Recno = ?",
        { txCo, pts.isNull() ? QVariant() : QVariant(pts.toDouble()), recno }));
}

// Property 012: owners keyed B1 (own block), B2 (by the correspondence block), none
// (a Null key) and P1; their movements.
void prepara(EntornoPrueba& e, SesionPrueba& s, bool abreComodos = true)
{
    // The order matters from here on: the bases are prepared first, then the movement table, the
    // property with its account, the owners, and last the owner fields and movements that refer to
    // them.
    QVERIFY(PreparaKum(e, s, abreComodos));
    // Set to a known mask because porCodigoPuerta compares the number format of the amount cells
    // with this same text.
    Constantes().MascaraImporte = "#,##0.00 ;#,##0.00-";
    QVERIFY(CreaMovtos(Estado().ConexionDalVex));
    QVERIFY(AltaFinca("012"));
    QVERIFY(AltaCuentaFinca("012", "COMUNIDAD DOCE"));
    QVERIFY(AltaPropietario("012", "001", "1ºA"));
    QVERIFY(AltaPropietario("012", "002", "1ºB"));
    QVERIFY(AltaPropietario("012", "003", "2ºA"));
    // No door text, and no name is given below either, so porClave can check the texts used for
    // such an owner.
    QVERIFY(AltaPropietario("012", "004", QVariant()));
    QVERIFY(ponPropi("001", { "TxPropi", "PagoLiqOrdi", "EnvRbPropi" }, { "ANA", "P", "B1" }));
    // PagoLiqOrdi is C here, so the key comes from EnvRbCorre (B2). EnvRbPropi holds a different
    // value, P, to show if the wrong field is read.
    QVERIFY(ponPropi("002", { "TxPropi", "PagoLiqOrdi", "EnvRbPropi", "EnvRbCorre" }, { "LUIS", "C", "P", "B2" }));
    QVERIFY(ponPropi("003", { "TxPropi", "PagoLiqOrdi" }, { "EVA", "P" }));
    QVERIFY(ponPropi("004", { "PagoLiqOrdi", "EnvRbPropi" }, { "P", "P1" }));
    movto("001", "15/01/2009", 100, "D", "CUOTA ENERO", "R1");
    movto("001", "15/02/2009", 100, "H", "ABONO", "R2");
    movto("002", "20/01/2009", 50, "D", "CUOTA LUIS", "R3");
    movto("003", "20/01/2009", 10, "D", "CUOTA EVA", "R4");
    movto("004", "25/01/2009", 30, "D", "CUOTA BAJO", "R5");
}

} // namespace

// Qt Test runs each private slot as a test, except init and cleanup, which run before and after
// every data row, and the slots ending in _data, which supply the rows for the slot of the same
// name. Tests fed by FilasMotor run once for each engine it lists; the others run on SQLite.
class TstMvtoClvCob : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    // The display hooks set by the tests hold references to their local lists, so the hook is
    // taken away once the test has returned, also after a failed check.
    void cleanup() { PonMuestraHojaExcel({}); }
    void porCodigoPuerta_data() { FilasMotor(); }
    void porCodigoPuerta();
    void fechas_data();
    void fechas();
    void cadenaCasillas();
    void porClave();
    void propietarioDesaparecido();
    void comodoIlegible();
    void prefijoPropietarioLargo();
    void entradas_data() { FilasMotor(); }
    void entradas();
    void disposicion_data();
    void disposicion();
    void animacion();
    void relojDesdeComodo();
};

// Key "B" typed in small letters, Debe only, by door code: the window from its entries
// to the workbook read back, an amount Null left empty, whole subtotal rows formatted;
// then closed with its work table dropped.
void TstMvtoClvCob::porCodigoPuerta()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    // As right after the start: no window has opened the scratch base yet.
    prepara(e, s, false);
    // Gives owner 002 a second debit without an amount: his subtotal must stay 50 and the cell
    // must be empty, not 0.
    movto("002", "21/01/2009", QVariant(), "D", "SIN IMPORTE", "R6");
    QStringList mostrados;
    PonMuestraHojaExcel([&](const QString& f) { mostrados << f; });
    frmImpreMvtoClvCob w;
    Activa(w);
    QCOMPARE(w.lblClvCob->text(), QString("Indicar Clave de Cobro: Vacio = Todas"));
    QTest::keyClicks(w.txtCdFin, "012");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QVERIFY(w.txtClvCob->hasFocus());
    QTest::keyClicks(w.txtClvCob, "c");
    QCOMPARE(w.txtClvCob->text(), QString("C"));
    QCOMPARE(w.lblClvCob->text(), QString("Indicar Clave de Cobro: Desconocida"));
    // Two answers for two refusals: the first OK is for the unknown key C, the second for the run
    // without a chosen order further down.
    e.cajas().ok().ok();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos().last(), QString("Clave de Cobro Desconocida"));
    w.txtClvCob->clear();
    QTest::keyClicks(w.txtClvCob, "b");
    QCOMPARE(w.lblClvCob->text(), QString("Indicar Clave de Cobro: Banco"));
    w.chkEstado[1]->setChecked(true);
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos().last(), QString("Indicar Forma de Ordenar el Listado"));
    w.opcOrden[1]->setChecked(true);

    // The count is of the selection, before the key filter.
    e.cajas().limpia();
    // Yes answers the question about the number of lines and the typed path goes to the request
    // for a file name. That request is not among the recorded texts, so the check below expects
    // the question alone.
    e.cajas().si().teclea(kRuta);
    QList<int> barra;
    // Collects the steps between the ends; 0 and 100 are left out. With six rows the values are
    // the rounded sixths of 100: 1/6 gives 17, 2/6 gives 33, and so on to 5/6, which gives 83.
    connect(w.hsb, &QProgressBar::valueChanged, &w, [&barra](int v) {
        if (v > 0 && v < 100)
            barra << v;
    });
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    // Five is the number of debits: R1, R3, R4, R5 and R6. The credit R2 is already out, while R4
    // (no key) and R5 (key P1) are still counted and drop out later through key B.
    QCOMPARE(e.cajas().textos(), QStringList { "¿Confecciona Hoja Excel con 5 Lineas?" });
    // The bar moves at each of the six rows of the sheet.
    QCOMPARE(barra, QList<int>({ 17, 33, 50, 67, 83 }));
    QCOMPARE(w.ultimoFin(), FinHojaExcel::Grabada);
    QVERIFY(!w.isVisible());
    QCOMPARE(mostrados, QStringList { fichero() });
    QVERIFY(w.tablaComodo().isEmpty());

    const QJsonObject l = LeeLibroXlsx(fichero());
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    QCOMPARE(Hojas(l), HojasLibroNuevo("frmImpreMvtoClvCob"));
    QCOMPARE(Valor(l, "B1").toString(),
        QString("Listado Movimientos de la Finca: 012 = COMUNIDAD DOCE, por Claves de Cobro."
                "  Clave de Cobro: Banco  Movimientos Pendientes y Cancelados y Sentido Debe."
                "  Fecha Inicial: Desde el Inicio  Fecha Final: Hasta el Final  Ordenado por Código Puerta"));
    const QStringList cabeceras { "CC", "Prop", "Concepto", "NºDocto.", "Fecha", "Importe" };
    for (int i = 0; i < 6; ++i) {
        // The columns in use are every second one: i = 0 gives B, 1 gives D, and 5 gives L.
        const QString c = QString(QChar('B' + 2 * i)) + "2";
        QCOMPARE(Valor(l, c).toString(), cabeceras.at(i));
        QCOMPARE(Celda(l, c)["fondo"].toString(), QString("FFFFFF00"));
    }
    // Row by row: 3 is the movement of owner 001 and 4 his subtotal, 5 and 6 are the movements of
    // 002 and 7 his subtotal, 8 is the property total, 100 + 50 = 150. No key subtotals appear in
    // this order, unlike in porClave.
    const QMap<QString, QJsonValue> esperadas { { "B3", "B1" }, { "D3", "001" }, { "F3", "CUOTA ENERO" },
        { "H3", "R1" }, { "J3", "2009-01-15 00:00:00" }, { "L3", 100 }, { "D4", "1ºA" }, { "F4", "ANA" },
        { "L4", 100 }, { "B5", "B2" }, { "D5", "002" }, { "L5", 50 }, { "F6", "SIN IMPORTE" }, { "D7", "1ºB" },
        { "F7", "LUIS" }, { "L7", 50 }, { "B8", "TG" }, { "F8", "Total finca COMUNIDAD DOCE" }, { "L8", 150 } };
    for (auto it = esperadas.cbegin(); it != esperadas.cend(); ++it)
        QVERIFY2(Valor(l, it.key()) == it.value(), qPrintable(it.key() + ": " + Valor(l, it.key()).toVariant().toString()));
    QVERIFY(Valor(l, "L6").isUndefined());
    QVERIFY(Valor(l, "B9").isUndefined());
    QCOMPARE(Celda(l, "J3")["f"].toString(), QString("dd/mm/yyyy"));
    QCOMPARE(Celda(l, "L3")["f"].toString(), QString("#,##0.00 ;#,##0.00-"));
    // Subtotal and total rows: bold white on light grey; movement rows plain.
    for (const char* c : { "F4", "F8" }) {
        QVERIFY(Celda(l, c)["negrita"].toBool());
        QCOMPARE(Celda(l, c)["letra"].toString(), QString("FFFFFFFF"));
        QCOMPARE(Celda(l, c)["fondo"].toString(), QString("FFC0C0C0"));
    }
    QVERIFY(!Celda(l, "F3")["negrita"].toBool());
    // The heading, subtotal and total rows are formatted whole.
    const QJsonObject filas = l["filas"].toObject();
    QCOMPARE(filas["2"].toString(), QString("FFFFFF00"));
    for (const char* f : { "4", "7", "8" })
        QVERIFY2(filas[f].toString() == "FFC0C0C0", f);
    QVERIFY(!filas.contains("3") && !filas.contains("6"));
}

void TstMvtoClvCob::fechas_data()
{
    QTest::addColumn<bool>("conClave");
    QTest::newRow("clave de cobro") << true;
    QTest::newRow("concepto") << false;
}

// The date boxes show a whole date, take digits as typed (a click first, no
// selection), refuse letters, and lead Enter and Escape as the windows say.
void TstMvtoClvCob::fechas()
{
    QFETCH(bool, conClave);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    e.cajas().aceptaAvisos();
    // frmImpreMvtoCdCo derives from frmImpreMvtoClvCob, so one pointer type serves both windows
    // and the shared steps run on either.
    std::unique_ptr<frmImpreMvtoClvCob> w(conClave ? new frmImpreMvtoClvCob : new frmImpreMvtoCdCo);
    Activa(*w);
    QLineEdit* desde = w->txtFecha[1];
    QLineEdit* hasta = w->txtFecha[2];
    // Clicks near the right edge, past the entry text, so the typing below must still fill the
    // date from its start.
    QTest::mouseClick(desde, Qt::LeftButton, {}, QPoint(desde->width() - 4, desde->height() / 2));
    QVERIFY(desde->hasFocus());
    QCOMPARE(w->lblNormas->text(), QString("Indicar Fecha DESDE de los Movimientos a incluir"));
    QVERIFY(!w->cmdBusca->isEnabled());
    // The letters x and a are dropped and the slashes appear by themselves: 01 gives 01/, then 10
    // gives 01/10/, then 2025 completes the date.
    QTest::keyClicks(desde, "x0110a2025");
    QCOMPARE(desde->text(), QString("01/10/2025"));
    QTest::keyClick(desde, Qt::Key_Return);
    QVERIFY(hasta->hasFocus());
    QCOMPARE(desde->text(), QString("01/10/2025"));
    // The whole date is in view.
    QStyleOptionFrame o;
    o.initFrom(desde);
    const int marco = desde->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, desde);
    // The width of the text plus the frame on both sides and 4 more pixels.
    const int necesario = desde->fontMetrics().horizontalAdvance(desde->text()) + 2 * marco + 4;
    QVERIFY2(desde->width() >= necesario, qPrintable(QString("%1 < %2").arg(desde->width()).arg(necesario)));
    QVERIFY(hasta->width() >= necesario);
    QTest::keyClicks(hasta, "3112");
    QCOMPARE(hasta->text(), QString("31/12/"));
    QTest::keyClick(hasta, Qt::Key_Escape);
    // Escape works in two steps. The first undoes the typing and goes back to the text the box had
    // on entry, which while focused is the short mask with a two-digit year; the second finds
    // nothing to undo and goes to the exit button, and the box shows the long mask again.
    QCOMPARE(hasta->text(), QString("__/__/__"));
    QCOMPARE(hasta->selectedText(), QString());
    QTest::keyClick(hasta, Qt::Key_Escape);
    QVERIFY(w->cmdSalir->hasFocus());
    QCOMPARE(hasta->text(), QString("__/__/____"));
    hasta->setFocus();
    QTest::keyClick(hasta, Qt::Key_Return);
    // Enter in an empty final date is where the two windows differ: the one by collection key
    // stays in the box, the other goes on to the run button.
    if (conClave)
        QVERIFY(hasta->hasFocus());
    else
        QVERIFY(w->cmdGraba->hasFocus());
    QVERIFY(w->isVisible());
    QVERIFY(e.cajas().textos().isEmpty());

    // The from date and the key box put the entry text back as it was, not selected.
    desde->setFocus();
    // Read after the focus arrives, not taken from the text above, because a date box can show a
    // different text while it has the focus, as the empty final date does.
    const QString entrada = desde->text();
    QTest::keyClicks(desde, "02");
    QTest::keyClick(desde, Qt::Key_Escape);
    QCOMPARE(desde->text(), entrada);
    QCOMPARE(desde->selectedText(), QString());
    QVERIFY(desde->hasFocus());
    if (conClave) {
        w->txtClvCob->setFocus();
        QTest::keyClicks(w->txtClvCob, "b");
        QCOMPARE(w->txtClvCob->text(), QString("B"));
        QTest::keyClick(w->txtClvCob, Qt::Key_Escape);
        QCOMPARE(w->txtClvCob->text(), QString());
        QVERIFY(w->txtClvCob->hasFocus());
        // Now with a stored value: on coming back the P is selected, is deleted and replaced by A,
        // and Escape must bring back P rather than an empty box.
        QTest::keyClicks(w->txtClvCob, "p");
        QTest::keyClick(w->txtClvCob, Qt::Key_Return);
        w->txtClvCob->setFocus();
        QCOMPARE(w->txtClvCob->selectedText(), QString("P"));
        QTest::keyClick(w->txtClvCob, Qt::Key_Backspace);
        QTest::keyClicks(w->txtClvCob, "a");
        QTest::keyClick(w->txtClvCob, Qt::Key_Escape);
        QCOMPARE(w->txtClvCob->text(), QString("P"));
        QCOMPARE(w->txtClvCob->selectedText(), QString());
        // The text already equals the entry text, so this second Escape leaves the box.
        QTest::keyClick(w->txtClvCob, Qt::Key_Escape);
        QVERIFY(w->cmdSalir->hasFocus());
    }

    // In the property code Escape puts the text back and enters the box again (its hint
    // shown); on the exit button it closes nothing; the button leaves through the closing
    // steps (place stored).
    w->txtCdFin->setFocus();
    QTest::keyClicks(w->txtCdFin, "012");
    QCOMPARE(w->lblNormas->text(), QString("COMUNIDAD DOCE"));
    QTest::keyClick(w->txtCdFin, Qt::Key_Escape);
    QCOMPARE(w->txtCdFin->text(), QString());
    QCOMPARE(w->lblNormas->text(), QString("Indicar Código de la Finca"));
    QTest::keyClick(w->txtCdFin, Qt::Key_Escape);
    QVERIFY(w->cmdSalir->hasFocus());
    const QString app = Estado().CodigoAplicacion();
    // A marker that the closing steps must overwrite. If the window were left without storing its
    // place, -7 would still be read at the end.
    QVERIFY(SaveSetting(app, w->objectName(), "TOP", "-7"));
    QTest::keyClick(w->cmdSalir, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QTest::mouseClick(w->cmdSalir, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(GetSetting(app, w->objectName(), "TOP") != "-7");
}

// Any key in a state or side box moves on to the next box, and from "Haber" to the
// from date, ticking nothing; an order option disables the search.
void TstMvtoClvCob::cadenaCasillas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmImpreMvtoClvCob w;
    Activa(w);
    const QList<QWidget*> cadena { w.chkEstado[0], w.chkEstado[1], w.chkSentido[0], w.chkSentido[1], w.txtFecha[1] };
    // Different keys on purpose: Space would normally tick a check box, so it shows that the
    // window takes the key before the box does. The last key, Escape, must also move on and not
    // leave the window.
    const QList<Qt::Key> teclas { Qt::Key_A, Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape };
    w.chkEstado[0]->setFocus();
    // Four keys for five widgets: key i is pressed on widget i and the focus must then be on
    // widget i + 1.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(cadena.at(i)->hasFocus());
        QTest::keyClick(cadena.at(i), teclas.at(i));
        QVERIFY2(cadena.at(i + 1)->hasFocus(), qPrintable(QString::number(i)));
    }
    QVERIFY(w.chkEstado[0]->isChecked() && !w.chkEstado[1]->isChecked());
    QVERIFY(w.chkSentido[0]->isChecked() && !w.chkSentido[1]->isChecked());
    QVERIFY(w.isVisible());
    // A click on a state box moves to "Debe", on a side box to the from date.
    QTest::mouseClick(w.chkEstado[1], Qt::LeftButton);
    QVERIFY(w.chkEstado[1]->isChecked());
    QVERIFY(w.chkSentido[0]->hasFocus());
    QTest::mouseClick(w.chkSentido[1], Qt::LeftButton);
    QVERIFY(w.txtFecha[1]->hasFocus());
    // An order option takes the search away from the code box.
    w.txtCdFin->setFocus();
    QVERIFY(w.cmdBusca->isEnabled());
    QTest::mouseClick(w.opcOrden[2], Qt::LeftButton);
    QVERIFY(w.cmdGraba->hasFocus());
    QVERIFY(!w.cmdBusca->isEnabled());
    QTest::keyClick(&w, Qt::Key_F4);
    QVERIFY(e.cajas().textos().isEmpty());
    // The property's code, its label and its title tell what the code is.
    for (QWidget* c : { static_cast<QWidget*>(w.txtCdFin), static_cast<QWidget*>(w.lblDeLaFinca), static_cast<QWidget*>(w.lblTxFin) })
        QCOMPARE(c->toolTip(), QString("Codigo de la Finca"));
}

// By collection key, both sides: owner and key subtotals with their texts, a credit negative.
void TstMvtoClvCob::porClave()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    // Runs the steps without the window, in the order they need: the search fills movtos, the
    // build turns them into a work table and returns its name in tabla, the totals are added to
    // that table, and the sheet is written from it.
    PeticionMvtoClvCob p;
    p.cdFin = "012";
    p.txFin = "COMUNIDAD DOCE";
    p.sentido[1] = true;
    p.orden = 0;
    // R1 carries this very date, so finding five movements also shows that the first day is
    // included.
    p.desde = "15/01/2009";
    QList<QSqlRecord> movtos;
    QVERIFY(BuscaMovtosClvCob(p, movtos));
    QCOMPARE(movtos.size(), 5);
    QString tabla;
    QVERIFY(GeneraComodoClvCob(p, movtos, tabla));
    QVERIFY(GeneraTotalesClvCob(p, tabla));
    e.cajas().teclea(kRuta);
    QCOMPARE(GeneraHojaMvtoClvCob(p, tabla), FinHojaExcel::Grabada);
    BorraComodo(tabla);
    QVERIFY(tabla.isEmpty());
    const QJsonObject l = LeeLibroXlsx(fichero());
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    QVERIFY(Valor(l, "B1").toString().contains("  Fecha Inicial: Desde el 15/01/2009 Inclusive  Fecha Final: Hasta el Final  Ordenado por Claves de Cobro"));
    // The 10 of EVA is found by the search but missing here because her key is Null, so the total
    // is 100 - 100 + 50 + 30 = 80 and not 90. Each owner's subtotal comes before the subtotal of
    // the key.
    const QStringList conceptos { "CUOTA ENERO", "ABONO", "ANA", "Total Clave Banco 1", "CUOTA LUIS", "LUIS",
        "Total Clave Banco 2", "CUOTA BAJO", "Propietario con Nombre Nulo", "Total Clave Porteria 1", "Total finca COMUNIDAD DOCE" };
    const QList<double> importes { 100, -100, 0, 0, 50, 50, 50, 30, 30, 30, 80 };
    for (int i = 0; i < conceptos.size(); ++i) {
        // Data starts at row 3, below the title and the heads, so the eleven texts fill rows 3 to
        // 13.
        const QString f = QString::number(3 + i);
        QCOMPARE(Valor(l, "F" + f).toString(), conceptos.at(i));
        QCOMPARE(Valor(l, "L" + f).toDouble(), importes.at(i));
    }
    // An owner without a name or door text: its subtotal keeps the owner key.
    QCOMPARE(Valor(l, "D11").toString(), QString("012004"));
    QCOMPARE(Valor(l, "B6").toString(), QString("B1"));
    QCOMPARE(Valor(l, "D13").toString(), QString("012"));
    QVERIFY(Valor(l, "B14").isUndefined());
}

// A movement of an owner account without its owner stops the build with its box.
void TstMvtoClvCob::propietarioDesaparecido()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    // The movement goes in without an owner 009 in the property, which is the state the build has
    // to detect.
    movto("009", "01/03/2009", 5, "D", "SIN DUEÑO", "R9");
    PeticionMvtoClvCob p;
    p.cdFin = "012";
    p.orden = 1;
    QList<QSqlRecord> movtos;
    QVERIFY(BuscaMovtosClvCob(p, movtos));
    QString tabla;
    e.cajas().ok();
    QVERIFY(!GeneraComodoClvCob(p, movtos, tabla));
    QCOMPARE(e.cajas().textos(), QStringList { "El propietario <009> ha DESAPARECIDO" });
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbCritical));
    BorraComodo(tabla);
}

// A work table that cannot be read: its error box, and the workbook is saved with its
// title and heads.
void TstMvtoClvCob::comodoIlegible()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    QStringList mostrados;
    PonMuestraHojaExcel([&](const QString& f) { mostrados << f; });
    // The path is for the save request and the OK for the error box. One recorded box is expected
    // below, since the request for a path is not counted as one.
    e.cajas().teclea(kRuta).ok();
    PeticionMvtoClvCob p;
    p.cdFin = "012";
    QCOMPARE(GeneraHojaMvtoClvCob(p, "Comodo_Inexistente"), FinHojaExcel::Grabada);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
    QCOMPARE(mostrados, QStringList { fichero() });
    const QJsonObject l = LeeLibroXlsx(fichero());
    QVERIFY2(!l.contains("error"), qPrintable(l["error"].toString()));
    // Nothing follows the equals sign because the request was left without a property name.
    QVERIFY(Valor(l, "B1").toString().startsWith("Listado Movimientos de la Finca: 012 = , por Claves de Cobro."));
    QCOMPARE(Valor(l, "L2").toString(), QString("Importe"));
    QVERIFY(Valor(l, "B3").isUndefined());
}

// An owner ledger prefix longer than the level-4 length: the owner code is read after it.
void TstMvtoClvCob::prefijoPropietarioLargo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    Estado().MayorPropietario = "430211";
    const Base& d = Estado().ConexionDalVex;
    // The account is the six-digit prefix 430211, the property 012 and the owner 002. Read at the
    // place used for a four-digit prefix, the owner code would come out wrong.
    QVERIFY(AnadeMovto(d, "430211012002", QDate(2009, 4, 1), 7, "D", "001", {}, "R7") > 0);
    PeticionMvtoClvCob p;
    p.cdFin = "012";
    p.orden = 1;
    QList<QSqlRecord> movtos;
    QVERIFY(BuscaMovtosClvCob(p, movtos));
    // The movements from prepara are on accounts starting 4302012, which do not match the new
    // prefix, so the new one is found alone.
    QCOMPARE(movtos.size(), 1);
    QString tabla;
    QVERIFY(GeneraComodoClvCob(p, movtos, tabla));
    QVERIFY(e.cajas().textos().isEmpty());
    auto q = Consulta(Estado().BaseComodos, "SELECT Propi, ClvCob FROM " + Estado().BaseComodos.tabla(tabla));
    QVERIFY(q && q->next());
    QCOMPARE(q->value(0).toString(), QString("012002"));
    QCOMPARE(q->value(1).toString(), QString("B2"));
    BorraComodo(tabla);
}

// Opened: the defaults, the property look-up as each digit is typed,
// the key names, and the search offered only from the property code.
void TstMvtoClvCob::entradas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    prepara(e, s, false);
    QVERIFY(AltaFinca("013"));
    QVERIFY(AltaFinca("014"));
    QVERIFY(AltaCuentaFinca("014", QVariant()));
    const qint64 recno = ValorUnico(Estado().ConexionDalVex,
        "SELECT Recno FROM " + Estado().ConexionDalVex.tabla("Cuenta") + " WHERE CdCt = ?",
        { MayorFincaKum() + "014" })
                             .toLongLong();
    QVERIFY(recno > 0);
    QList<PeticionBusca> pedidas;
    // Stands in for the search window: it records each request and answers 0, nothing chosen, to
    // the first and the record of account 014 to later ones. The former search is kept and put
    // back by the guard, even when a check fails.
    const Buscador antes = PonBuscador([&](const PeticionBusca& p) {
        pedidas << p;
        return pedidas.size() == 1 ? qint64(0) : recno;
    });
    const auto restaura = qScopeGuard([&] { PonBuscador(antes); });
    // These lists gather what the window shows, step by step, and are compared whole after it is
    // gone. A step added or moved here needs its entry at the same place in the expected list.
    QStringList etiquetas;
    QStringList normas;
    QStringList estado;
    QStringList focos;
    {
        frmImpreMvtoClvCob w;
        Activa(w);
        const auto foco = [&] {
            focos << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "-");
        };
        // Waits, because the first focus may arrive only after the window system has handled the
        // activation.
        QTRY_VERIFY(w.txtCdFin->hasFocus());
        // The pointer may rest over the code box; the hint of its focus.
        w.cmdSalir->setFocus();
        w.txtCdFin->setFocus();
        estado << w.windowTitle() << w.lblTxFin->text() << w.lblNormas->text() << w.lblClvCob->text()
               << w.txtFecha[1]->text() << w.txtFecha[2]->text()
               << QString("%1%2%3%4")
                      .arg(w.chkEstado[0]->isChecked())
                      .arg(w.chkEstado[1]->isChecked())
                      .arg(w.chkSentido[0]->isChecked())
                      .arg(w.chkSentido[1]->isChecked())
               << QString("%1%2%3")
                      .arg(w.opcOrden[0]->isChecked())
                      .arg(w.opcOrden[1]->isChecked())
                      .arg(w.opcOrden[2]->isChecked())
               << QString::number(w.cmdBusca->isEnabled());
        // The letter a is refused, so the first entry keeps an empty code and the starting text;
        // each digit then looks up what has been typed so far.
        for (const char* t : { "a", "0", "0", "1" }) {
            QTest::keyClicks(w.txtCdFin, t);
            etiquetas << w.txtCdFin->text() + "=" + w.lblTxFin->text();
        }
        // Text set by the program is looked up as well. The three codes cover a property with a
        // named account, one without an account (013) and one whose account name is Null (014).
        w.txtCdFin->setText("012");
        etiquetas << w.lblTxFin->text() + "|" + w.lblNormas->text();
        w.txtCdFin->setText("013");
        etiquetas << w.lblTxFin->text();
        w.txtCdFin->setText("014");
        etiquetas << w.lblTxFin->text();
        // F4 from the property code: nothing chosen leaves the code, then 014 chosen.
        w.txtCdFin->setText("012");
        QTest::keyClick(&w, Qt::Key_F4);
        foco();
        etiquetas << w.txtCdFin->text();
        QTest::keyClick(&w, Qt::Key_F4);
        foco();
        etiquetas << w.txtCdFin->text() + "=" + w.lblTxFin->text();
        QTest::keyClick(w.txtCdFin, Qt::Key_Return);
        foco();
        normas << w.lblNormas->text();
        // The first letter decides the name: B9 reads as Banco although no owner has that key, and
        // X is unknown.
        for (const char* t : { "p", "X", "B9" }) {
            w.txtClvCob->clear();
            QTest::keyClicks(w.txtClvCob, t);
            etiquetas << w.txtClvCob->text() + "=" + w.lblClvCob->text();
        }
        // F4 elsewhere asks nothing.
        QTest::keyClick(&w, Qt::Key_F4);
        w.txtFecha[1]->setFocus();
        normas << w.lblNormas->text() << w.txtFecha[1]->text();
        QTest::keyClick(&w, Qt::Key_F4);
        QTest::keyClick(w.txtFecha[1], Qt::Key_Return);
        foco();
        normas << w.lblNormas->text();
        w.txtCdFin->setFocus();
        QTest::mouseMove(w.txtCdFin, QPoint(2, 2));
        // Moving to a second point ensures a real movement even if the pointer already rested on
        // the first. The hint under the pointer differs from the one shown on focus.
        QTest::mouseMove(w.txtCdFin, QPoint(4, 4));
        normas << w.lblNormas->text();
    }
    QCOMPARE(estado,
        QStringList({ "Movimientos por Clave de Cobro", "Indicar Código Finca", "Indicar Código de la Finca",
            "Indicar Clave de Cobro: Vacio = Todas", "__/__/____", "__/__/____", "1010", "000", "1" }));
    QCOMPARE(etiquetas,
        QStringList(
            { "=Indicar Código Finca", "0=La finca 0 ha desaparecido", "00=La finca 00 ha desaparecido",
                "001=La finca 001 ha desaparecido", "COMUNIDAD DOCE|COMUNIDAD DOCE",
                "Desaparecida Cuenta Finca 013", "Cuenta Finca 014 con valor NULO", "012",
                "014=Cuenta Finca 014 con valor NULO", "P=Indicar Clave de Cobro: Porteria",
                "X=Indicar Clave de Cobro: Desconocida", "B9=Indicar Clave de Cobro: Banco" }));
    // Two requests for four presses of F4: the ones from the key box and from the date box asked
    // nothing.
    QCOMPARE(pedidas.size(), 2);
    QCOMPARE(pedidas.at(0).tabla, QString("Cuenta"));
    QCOMPARE(pedidas.at(0).campoOrden, QString("CdCt"));
    QCOMPARE(pedidas.at(0).operador, QString("Like"));
    QCOMPARE(pedidas.at(0).valorDesde, MayorFincaKum());
    QCOMPARE(focos, QStringList({ "txtCdFin", "txtCdFin", "txtClvCob", "txtFecha2" }));
    QCOMPARE(normas,
        QStringList({ "Indicar clave de Cobro, Vacio = Todas",
            "Indicar Fecha DESDE de los Movimientos a incluir", "__/__/__",
            "Indicar Fecha HASTA de los Movimientos a incluir", "Indicar Finca que se imprime" }));
    QVERIFY(e.cajas().textos().isEmpty());
}

void TstMvtoClvCob::disposicion_data()
{
    QTest::addColumn<bool>("concepto");
    // The row names are also the names under which the windows store their settings, read back
    // through currentDataTag, so they cannot be renamed freely.
    QTest::newRow("frmImpreMvtoClvCob") << false;
    QTest::newRow("frmImpreMvtoCdCo") << true;
}

// " De la Finca" before the code box; exit, run and search from top to bottom at the
// right of the entries; the place kept under layout version 3.
void TstMvtoClvCob::disposicion()
{
    QFETCH(bool, concepto);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    const QString nombre = QTest::currentDataTag();
    {
        std::unique_ptr<frmImpreMvtoClvCob> w(concepto ? new frmImpreMvtoCdCo : new frmImpreMvtoClvCob);
        Activa(*w);
        // Positions are mapped to the window because widgets inside different parents have
        // coordinates that cannot be compared directly.
        const auto en = [&](const QWidget* c) { return c->mapTo(w.get(), QPoint()); };
        QVERIFY(en(w->lblDeLaFinca).x() < en(w->txtCdFin).x());
        QVERIFY(en(w->txtCdFin).x() < en(w->lblTxFin).x());
        QVERIFY(en(w->cmdSalir).y() < en(w->cmdGraba).y());
        QVERIFY(en(w->cmdGraba).y() < en(w->cmdBusca).y());
        for (const QWidget* b : { w->cmdSalir, w->cmdGraba, w->cmdBusca })
            QVERIFY(en(b).x() >= en(w->frameInicial).x() + w->frameInicial->width());
        // Leaving by the exit button runs the closing steps that store the version checked after
        // the block.
        QTest::mouseClick(w->cmdSalir, Qt::LeftButton);
    }
    QCOMPARE(GetSetting(Estado().CodigoAplicacion(), nombre, "VERSION").trimmed(), QString("3"));
}

// The processing panel's picture.
void TstMvtoClvCob::animacion()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmImpreMvtoClvCob w;
    Activa(w);
    QCOMPARE(FalloAnimacion(w.sspProceso, false), QString());
}

// The hourglass from the work table's build on: still up at the box of an owner gone
// and given back when the window closes; a run that writes its workbook gives it back.
void TstMvtoClvCob::relojDesdeComodo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    // Static so that the lambda can reach it without a capture, and set to 0 on its own line
    // because a static keeps its value between runs. It counts hourglass up as +1 and down as -1,
    // so 0 means each one was given back.
    static int reloj;
    reloj = 0;
    const FnPunteroEspera antes = PonPunteroEspera([](bool espera) { reloj += espera ? 1 : -1; });
    const auto restaura = qScopeGuard([&] { PonPunteroEspera(antes); });
    PonMuestraHojaExcel([](const QString&) {});
    {
        frmImpreMvtoClvCob w;
        Activa(w);
        QTest::keyClicks(w.txtCdFin, "012");
        QTest::mouseClick(w.opcOrden[1], Qt::LeftButton);
        e.cajas().si().teclea(kRuta);
        QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
        QCOMPARE(w.ultimoFin(), FinHojaExcel::Grabada);
        QCOMPARE(reloj, 0);
    }
    // Added after the first run, which has to reach its workbook; from here on the build stops at
    // the missing owner.
    movto("009", "01/03/2009", 5, "D", "SIN DUEÑO", "R9");
    // A value the count is not expected to have, so a box that did not appear cannot pass for a
    // count of 0 or 1.
    int alCaja = -1;
    e.cajas().limpia();
    e.cajas().alMostrar = [&](const Caja& c) {
        if (c.texto.contains("DESAPARECIDO"))
            alCaja = reloj;
    };
    {
        frmImpreMvtoClvCob w;
        Activa(w);
        QTest::keyClicks(w.txtCdFin, "012");
        QTest::mouseClick(w.opcOrden[1], Qt::LeftButton);
        e.cajas().si().ok();
        QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
        QVERIFY(e.cajas().textos().contains("El propietario <009> ha DESAPARECIDO"));
        QCOMPARE(alCaja, 1);
        // The stopped run leaves the window open with the hourglass still up; the exit click below
        // brings the count back to 0.
        QVERIFY(w.isVisible());
        QCOMPARE(reloj, 1);
        QTest::mouseClick(w.cmdSalir, Qt::LeftButton);
        QCOMPARE(reloj, 0);
    }
    e.cajas().alMostrar = {};
    QFile::remove(fichero());
}

// Supplies main with an application object and runs the slots. The moc file is included after it
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TstMvtoClvCob)
#include "tst_mvtoclvcob.moc"
