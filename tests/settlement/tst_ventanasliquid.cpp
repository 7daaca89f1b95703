/*
 * Drives the settlement windows as a user would, by keys, clicks and queued answers to their
 * boxes, and checks the texts shown, the focus, the pointer and the rows left in the databases.
 * Most of the tests prepare property 001 with PreparaLiquid, then take it from calculation to
 * posting; its FaseLiq column tells how far it got, from PRELIQ through LIQUID once saved to
 * CONTALIQ once posted. Answers are used up in the order queued, so they have to be queued before
 * the call that shows the boxes, and leftovers cleared before the next step. The helpers at the
 * top type a key, save a settlement without its window, fill the grid, and note the pointer at
 * each box.
 */
#include "ComodosSinCarpeta.h"
#include "CuentaReloj.h"
#include "PruebaLiquid.h"
#include "TextosRecortados.h"
#include "core/FunFechas.h"
#include "platform/Registro.h"
#include "settlement/FunContaLiq.h"
#include "settlement/FunFraHonor.h"
#include "settlement/VentanasLiquidacion.h"
#include "settlement/frmContaLiq.h"
#include "settlement/frmImprePreLiq.h"
#include "settlement/frmLiquid.h"
#include "settlement/frmPreliq.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/FlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QSignalSpy>

using namespace velmor;
using namespace velmor::prueba;

// QtTest calls a slot's _data twin first and then runs the slot once for each row it added. The
// twins written out by hand add the engine as an int column named motorPrueba; sinComodos has no
// such column and runs on SQLite alone.
class TstVentanasLiquid : public QObject
{
    Q_OBJECT
private slots:
    // The windows alone: no print window follows a save (the menu test installs it).
    void init()
    {
        // Runs before each test, so launchers installed by desdeMenu through
        // InstalaVentanasLiquidacion() are gone again for the tests after it.
        PonLanzadorImpreLiquid({});
        PonLanzadorImprePreLiq({});
    }
    void liquid_data() { FilasMotor(); }
    void liquid();
    void quitaExtraordinaria_data() { FilasMotor(); }
    void quitaExtraordinaria();
    void contaLiq_data() { FilasMotor(); }
    void contaLiq();
    void importesSinDueno_data();
    void importesSinDueno();
    void empateDeRedondeo_data();
    void empateDeRedondeo();
    void caminoDelRechazo_data();
    void caminoDelRechazo();
    void desdeMenu_data() { FilasMotor(); }
    void desdeMenu();
    void fechaPropuesta_data();
    void fechaPropuesta();
    void rejillaDeLineas_data() { FilasMotor(); }
    void rejillaDeLineas();
    void columnaNulaEnRejilla_data() { FilasMotor(); }
    void columnaNulaEnRejilla();
    void teclasContaLiq_data() { FilasMotor(); }
    void teclasContaLiq();
    void teclasLiquid_data() { FilasMotor(); }
    void teclasLiquid();
    void numeroSinFinca_data() { FilasMotor(); }
    void numeroSinFinca();
    void deshazDesdeRejilla_data() { FilasMotor(); }
    void deshazDesdeRejilla();
    void trasContabilizar_data() { FilasMotor(); }
    void trasContabilizar();
    void comprobacionesContaLiq_data() { FilasMotor(); }
    void comprobacionesContaLiq();
    void sinComodos_data();
    void sinComodos();
    void esperaAlGrabar_data();
    void esperaAlGrabar();
    void semaforoOcupadoAlGrabar_data() { FilasMotor(); }
    void semaforoOcupadoAlGrabar();
    void esperaAlSeguir_data();
    void esperaAlSeguir();
};

namespace
{

// The fields are code, amount, debit mark, column and owner. 0,05 is shared through column 2,
// 69,60 is the fee invoice with neither column nor owner, and 5,00 goes to owner 001 alone. Tests
// change a copy of the list by position, so the order 02, HO, GP has to stay.
const QList<LineaPrueba> kLineas { { "02", "0.05", "D", 2 }, { "HO", "69.60", "D", 0 }, { "GP", "5", "D", 0, "001" } };

// Gives a grid row as "02|0,05 |TEXTO 02|2|000". Columns 0 and 1 are left out; the second of them
// holds a mark, checked apart. Each cell from column 2 on must have an item, as the pointer is
// used without a test.
QStringList rejilla(const QTableWidget* t)
{
    QStringList r;
    for (int f = 0; f < t->rowCount(); ++f) {
        QStringList c;
        for (int k = 2; k < t->columnCount(); ++k)
            c << t->item(f, k)->text();
        r << c.join('|');
    }
    return r;
}

// What the user sees at each box and at each repaint of the status line: its text,
// the pointer and whether the window takes keys.
class VistoEnVentana : public QObject, public Responder
{
public:
    // Takes the place of the current responder and keeps it, so boxes pass through here and are
    // still answered from the test's queue. The label's repaints come by the event filter, which
    // Qt drops by itself when this object is destroyed.
    VistoEnVentana(QWidget* ventana, QLabel* normas)
        : m_ventana(ventana)
        , m_anterior(PonResponder(this))
    {
        normas->installEventFilter(this);
    }
    // The former responder comes back at the end of the scope, so this object belongs in a block
    // around the single action to be watched.
    ~VistoEnVentana() override { PonResponder(m_anterior); }
    // Noted before the box is passed on, while pointer and window are still as the user would find
    // them; after the answer the caller may have changed both.
    int muestra(const Caja& caja) override
    {
        anota(caja.texto.trimmed());
        return m_anterior->muestra(caja);
    }
    QString pide(const Entrada& entrada) override { return m_anterior->pide(entrada); }
    // Returning false lets the label paint itself as usual. The cast holds because the filter is
    // installed on that one label. An entry is made per paint event, so a text that is set but not
    // repainted leaves no trace, and a text painted twice leaves two.
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        if (ev->type() == QEvent::Paint)
            anota(static_cast<QLabel*>(o)->text());
        return false;
    }
    QStringList vistos;

private:
    void anota(const QString& texto)
    {
        // overrideCursor() is null when no pointer has been set, which counts as normal. With the
        // wait cursor on and the window disabled, the text "Genera" would be noted as "Genera
        // (espera, inactiva)"; with neither, as "Genera (normal)".
        const QCursor* c = QApplication::overrideCursor();
        vistos << texto + (c && c->shape() == Qt::WaitCursor ? " (espera" : " (normal")
                + (m_ventana->isEnabled() ? ")" : ", inactiva)");
    }
    QWidget* m_ventana;
    Responder* m_anterior;
};

// The key of property 001's ordinary settlement typed, the type and date proposed.
void tecleaLiquidacion(frmLiquid& w)
{
    // The code goes first because typing it makes the window propose the type and the date; for
    // those two Return is then enough. The last Return leaves the focus on Continue without
    // pressing it.
    QTest::keyClicks(w.txtCdFin, "001");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QTest::keyClick(w.txtTipLiq, Qt::Key_Return);
    QTest::keyClicks(w.txtTxCo, "liq 1t");
    QTest::keyClick(w.txtTxCo, Qt::Key_Return);
    QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
}

// The settlement of property 001 saved, ready for its posting.
bool liquidacionGrabada()
{
    // Goes through the two functions and not through the window: gathers the lines prepared under
    // LQ000001, then saves them. The parameters are filled by position, so they follow the order
    // of the struct's members. The property and its lines have to be prepared before the call.
    QList<LineaLiquid> l;
    const ParametrosLiquid p { "001", "O", kFechaLiq, "31/03/2024", "LIQUIDACION 1T", false, "LQ000001", RevisionFinca() };
    return BuscaMovimientosPreLiquidados("001", "LQ000001", l) && GrabaLiquidacion(p, l) == FinLiquid::Hecha;
}

// The settlement window on property 001 past Continue, its grid filled.
bool rejillaLlena(frmLiquid& w, EntornoPrueba& e)
{
    // Needs the lines prepared and nothing stored yet under the key. The window must be active
    // before the fields are filled, since the callers go on to check focus and keys in the grid.
    w.PonModoLiquid("P");
    w.show();
    if (!QTest::qWaitForWindowActive(&w))
        return false;
    w.txtCdFin->setText("001");
    w.txtTxCo->setText("LIQUIDACION 1T");
    e.cajas().aceptaAvisos();
    // Continue takes one Yes, for the date. With no earlier settlement to remove, the second stays
    // in the queue, and the callers empty it with limpia() before they end.
    e.cajas().si().si();
    return w.sigue();
}

} // namespace

// Yes to removing the earlier settlement of the key removes its rows at once, those of
// other keys stay; a declined save then leaves them removed, the next save stores it.
void TstVentanasLiquid::liquid()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    const Base liq = Estado().DaoBaseLiqDeFin;
    // Three settlements that differ from one another in type or date: O of 31/03, E of 31/03 and O
    // of 30/03. The first is the key that the window will propose, so it alone may go; the other
    // two catch a removal that looks at part of the key.
    for (const auto& [tipo, fecha] : { std::pair { "O", kFechaLiq }, std::pair { "E", kFechaLiq },
             std::pair { "O", kFechaLiq.addDays(-1) } }) {
        QVERIFY(Ejecuta(liq,
            "INSERT INTO " + liq.tabla("CabPuerta") + " (CdFin, CdPro, TipoLiq, FeLiq) VALUES ('001', '009', ?, ?)",
            { tipo, fecha }));
        QVERIFY(Ejecuta(liq,
            "INSERT INTO " + liq.tabla("LinLiquid") + " (CdFin, TipoLiq, FeLiq, Cola) VALUES ('001', ?, ?, 1)",
            { tipo, fecha }));
    }
    frmLiquid w;
    QCOMPARE(w.windowTitle(), QString("Confección Liquidaciones"));
    w.PonModoLiquid("P");
    // Setting the code is enough for the window to look the property up and fill in date, type,
    // name, number of columns and settlement number, as the next checks show.
    w.txtCdFin->setText("001");
    QCOMPARE(w.txtFeDoc->text(), QString("31/03/2024"));
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    QCOMPARE(w.lblTxFin->text(), QString("CUENTA 4202"));
    QCOMPARE(w.lblNdCols->text(), QString("2"));
    QCOMPARE(w.lblNdLiq->text(), QString("LQ000001"));
    e.cajas().aceptaAvisos();
    // One Yes, for the question on the date, which comes before the check of the missing concept.
    // It has to be used up here: left in the queue, it would answer a later question and turn the
    // No to the save into a Yes.
    e.cajas().si();
    QVERIFY(!w.sigue());
    QCOMPARE(e.cajas().textos().last(), QString("Indicar Concepto del Recibo al Propietario"));
    w.txtTxCo->setText("LIQUIDACION 1T");
    // One Yes for the date and one for removing the stored settlement.
    e.cajas().si().si();
    QVERIFY(w.sigue());
    QCOMPARE(e.cajas().cajas().last().titulo, QString("¿Quita esa Liquidación?"));
    QVERIFY(e.cajas().textos().last().startsWith("Existen 1 Puertas Liquidadas"));
    // Counts rows outside the window's key. The total and this count both being 2 means that of
    // the three seeded rows precisely the one under the key is gone.
    const QString otras = "CdFin = '001' AND NOT (TipoLiq = 'O' AND FeLiq = ?)";
    QCOMPARE(Cuenta(liq, "CabPuerta"), 2);
    QCOMPARE(Cuenta(liq, "CabPuerta", otras, { kFechaLiq }), 2);
    QCOMPARE(Cuenta(liq, "LinLiquid"), 2);
    QCOMPARE(Cuenta(liq, "LinLiquid", otras, { kFechaLiq }), 2);
    QCOMPARE(w.lblNdLiq->text(), QString("LQ000001"));
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidación Ordinaria Nº "));
    QCOMPARE(w.modo(), QString("G"));
    QCOMPARE(rejilla(w.Flex1),
        (QStringList { "02|0,05 |TEXTO 02|2|000", "HO|69,60 |TEXTO HO|0|000", "GP|5,00 |TEXTO GP|0|001" }));
    QCOMPARE(w.Flex1->columnCount(), 7);
    QCOMPARE(w.Flex1->item(0, 1)->text(), Constantes().DibujoCarita);

    // No to the save's question returns the window to entry, mode P. The count stays at 2: the
    // removal done at Continue is not taken back with it.
    e.cajas().no();
    QVERIFY(!w.graba());
    QCOMPARE(w.modo(), QString("P"));
    QCOMPARE(Cuenta(liq, "CabPuerta"), 2);

    // Nothing stored under the key any more: no question, the date's and the save's.
    e.cajas().limpia();
    e.cajas().si().si();
    QVERIFY(w.sigue());
    QVERIFY(w.graba());
    QCOMPARE(e.cajas().textos().size(), 2);
    QCOMPARE(e.cajas().textos().last(), QString("Permiso para grabar la Liquidación"));
    QCOMPARE(w.modo(), QString("P"));
    // The owners differ by 5,00, which is 44,82 less 39,82: the GP line, charged to owner 001
    // alone. The rest is shared alike between them.
    QCOMPARE(Filas(liq, "CabPuerta", { "CdPro", "PtsLiquid * 1.0" }, "TipoLiq = 'O' AND FeLiq = ?", { kFechaLiq }),
        (QStringList { "001|44.8200", "002|39.8200" }));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });
    QCOMPARE(w.txtCdFin->text(), QString("001"));
}

// An extraordinary settlement saved (phase LIQUID) is removed by Yes at Continue and
// saved again after a declined save; once posted, Yes removes nothing.
void TstVentanasLiquid::quitaExtraordinaria()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    // No fee line here, unlike kLineas: the extraordinary settlement has just a shared line and a
    // private one.
    QVERIFY(PreparaLiquid(e, s, { { "02", "0.05", "D", 2 }, { "GP", "5", "D", 0, "001" } }));
    const QDate fecha(2024, 3, 15);
    const Base liq = Estado().DaoBaseLiqDeFin;
    // PreparaLiquid leaves the number under the ordinary key; without this row the window would
    // find no number, and so no lines, for type E and the date 15/03.
    QVERIFY(Ejecuta(liq,
        "INSERT INTO " + liq.tabla("DtsGrals") + " (CdFin, TipoLiq, FeLiq, NdLiq) VALUES ('001', 'E', ?, 'LQ000001')",
        { fecha }));
    QList<LineaLiquid> l;
    const ParametrosLiquid p { "001", "E", fecha, "15/03/2024", "DERRAMA", false, "LQ000001", RevisionFinca() };
    QVERIFY(BuscaMovimientosPreLiquidados("001", "LQ000001", l));
    QCOMPARE(GrabaLiquidacion(p, l), FinLiquid::Hecha);
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });

    frmLiquid w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClicks(w.txtCdFin, "001");
    // The window proposes O and 31/03 as the code is typed, so type and date are selected and
    // typed over. The order matters: the code first, or its proposal would overwrite what was
    // typed.
    w.txtTipLiq->setFocus(Qt::TabFocusReason);
    w.txtTipLiq->selectAll();
    QTest::keyClicks(w.txtTipLiq, "e");
    w.txtTxCo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.txtTxCo, "derrama");
    w.txtFeDoc->setFocus(Qt::TabFocusReason);
    w.txtFeDoc->selectAll();
    QTest::keyClicks(w.txtFeDoc, "15032024");
    // Moves the focus off the date field so that the window takes the typed date. The click()
    // below would not do it, as a click made by code does not move the focus.
    w.txtTxCo->setFocus(Qt::TabFocusReason);
    e.cajas().aceptaAvisos();
    e.cajas().si().si();
    w.cmdSigue->click();
    QCOMPARE(w.modo(), QString("G"));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("¿Quita esa Liquidación?"));
    // Counted before the save is even asked about, which shows that the rows go at Continue and
    // not as a part of the save.
    QCOMPARE(Cuenta(liq, "CabPuerta", "TipoLiq = 'E'"), 0);
    QCOMPARE(Cuenta(liq, "LinLiquid", "TipoLiq = 'E'"), 0);
    e.cajas().no();
    w.cmdGraba->click();
    QCOMPARE(w.modo(), QString("P"));
    QCOMPARE(Cuenta(liq, "CabPuerta", "TipoLiq = 'E'"), 0);

    // Nothing stored under the key: no question, and the save stores it again.
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si().si();
    w.cmdSigue->click();
    QCOMPARE(w.modo(), QString("G"));
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos().size(), 2);
    QCOMPARE(e.cajas().textos().last(), QString("Permiso para grabar la Liquidación"));
    QCOMPARE(Cuenta(liq, "CabPuerta", "TipoLiq = 'E'"), 2);
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });

    // Posted, with a line prepared again: Yes is refused and the settlement stays.
    const auto movimientos = BuscaMovimientosLiquidacion("001", "E", fecha);
    QVERIFY(movimientos);
    e.cajas().aceptaAvisos();
    QCOMPARE(ContabilizaLiquidacion({ "001", "E", fecha, "15/03/2024", RevisionFinca() }, *movimientos), FinContaLiq::Hecha);
    // The posting uses up the prepared lines. Without a new one Continue would end at the lack of
    // movements and not reach the removal question, which is what is being tested.
    QVERIFY(AltaLineasPreLiq({ { "02", "1", "D", 2 } }));
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    // Yes to the date and Yes to the removal: the refusal has to come in spite of the second one,
    // and both tables keep their two rows.
    e.cajas().si().si();
    w.cmdSigue->click();
    QCOMPARE(e.cajas().textos().last(),
        QString("La Liquidación <001 E 15/03/2024> ya está contabilizada y no puede grabarse de nuevo"));
    QCOMPARE(w.modo(), QString("P"));
    QVERIFY(w.txtCdFin->hasFocus());
    QCOMPARE(Cuenta(liq, "CabPuerta", "TipoLiq = 'E'"), 2);
    QCOMPARE(Cuenta(liq, "LinLiquid", "TipoLiq = 'E'"), 2);
    w.hide();
}

// Takes the posting window through its outcomes in turn: refused because the property is not yet
// in phase LIQUID, declined at the count question, and posted. The phase is read after the last
// two, to show that No leaves it at LIQUID and Yes moves it to CONTALIQ.
void TstVentanasLiquid::contaLiq()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    frmContaLiq w;
    QCOMPARE(w.windowTitle(), QString("CONTALIQ (Antes Impresión de Preliquidaciones)"));
    w.PonModoContaLiq("P");
    w.txtCdFin->setText("001");
    QCOMPARE(w.txtFeDoc->text(), QString("31/03/2024"));
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidación Ordinaria"));
    e.cajas().aceptaAvisos();
    // Nothing has been saved yet, so the phase notice is the one box; the date and the count are
    // not asked about.
    w.sigue();
    QCOMPARE(e.cajas().textos(), QStringList { "La 'Fase de Liquidación' de la Finca NO es 'LIQUID'" });

    QList<LineaLiquid> l;
    ParametrosLiquid p { "001", "O", kFechaLiq, "31/03/2024", "LIQUIDACION 1T", false, "LQ000001", RevisionFinca() };
    QVERIFY(BuscaMovimientosPreLiquidados("001", "LQ000001", l));
    QCOMPARE(GrabaLiquidacion(p, l), FinLiquid::Hecha);
    // A line of the property under another number, and one of another property.
    const Base liq = Estado().DaoBaseLiqDeFin;
    // Neither stray line belongs to the settlement LQ000001, and the movement number 999999 is
    // outside the prepared ones. The count below must stay at 3, and the two lines show what the
    // posting deletes: by property, not by number.
    for (const char* fin : { "001", "002" })
        QVERIFY(Ejecuta(liq,
            "INSERT INTO " + liq.tabla("MvPreLiq") + " (RcnoMvto, CdFin, CdPro, NdLiq, Cola) VALUES (999999, ?, '001', 'LQ000000', 1)",
            { fin }));
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().no();
    w.sigue();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Encontrados 3 Movimientos de Liquidación"));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });
    e.cajas().si();
    // Starts at -1 so that an end box that does not come fails the check, as 0 is the value
    // expected from one that does.
    int relojAlFin = -1;
    e.cajas().alMostrar = [&](const Caja& c) {
        if (c.texto.contains("Proceso Finalizado sin detectar errores"))
            relojAlFin = CuentaReloj::niveles();
    };
    {
        // Counts the hourglass for the length of this block; the levels are read before it closes,
        // while the counter is still in place.
        const CuentaReloj reloj;
        w.sigue();
        // The posting under the hourglass; the default pointer again before its end box.
        QVERIFY(CuentaReloj::maximo() >= 1);
        QCOMPARE(relojAlFin, 0);
        QCOMPARE(CuentaReloj::niveles(), 0);
    }
    e.cajas().alMostrar = {};
    QCOMPARE(e.cajas().textos().last(), QString("Proceso Finalizado sin detectar errores"));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "CONTALIQ" });
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CdAs = 'LQ'"), 8);
    // Every line of the property goes with the posting; the other property keeps its own.
    QCOMPARE(Filas(liq, "MvPreLiq", { "CdFin", "NdLiq" }), QStringList { "002|LQ000000" });
    QVERIFY(w.isEnabled());
    // isHidden() reads the panel's own state. The window is not shown in this test, so isVisible()
    // would be false for the panel whatever the posting had done with it.
    QVERIFY(w.sspProceso->isHidden());
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QCOMPARE(w.txtFeDoc->text(), QString("31/03/2024"));
}

// Each row names a way in which the settlement's lines, fees or parts do not fit the owners. The
// refusal is compared as a part of the boxes' text, so it may stop short of the full sentence; the
// test builds the data from the case's name.
void TstVentanasLiquid::importesSinDueno_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("rechazo"); // empty: saved and posted
    // Cases of column 1: a line of 1.000,00 in it, and the parts of owners 001 and
    // 002 and its total.
    QTest::addColumn<QStringList>("columna1");
    // With a total of 120, parts of 50 and 50 leave 20 out: 1.000 x 20 / 120 = 166,67 charged to
    // nobody. Parts of 70 and 70 charge the same 166,67 too much. Parts of 49,9999 and 50 against
    // 100 miss 0,001 of the 1.000, under a cent, so that case is let through as rounding.
    const QHash<QString, QStringList> columna1 { { "partes que no suman", { "50", "50", "120" } },
        { "partes que sobran", { "70", "70", "120" } }, { "partes casi exactas", { "49.9999", "50", "100" } } };
    // The line numbers in the messages count from 1: the owner put in lineas[2] is reported as "La
    // línea 3". The cases at the end have an empty refusal and must be saved and posted.
    const QList<std::pair<const char*, QString>> casos {
        { "propietario inexistente",
            "La línea 3 «TEXTO GP» de 5,00 es del Propietario 009, que no existe en la Finca 001. Dé de alta el "
            "Propietario o corrija la línea en «PreLiquidación de Fincas» y vuelva a calcular la Liquidación." },
        { "columna inexistente",
            "La línea 1 «TEXTO 02» de 0,05 está en la Columna 3, que la Finca 001 no tiene. Cree la Columna en "
            "«Coeficientes y Titulos por Columna» o corrija la línea" },
        { "sin columna ni propietario", "La línea 3 «TEXTO GP» de 5,00 no tiene Columna ni Propietario: no se cargaría a nadie" },
        { "honorarios con columna",
            "La línea 2 «TEXTO HO» de 69,60 es de Honorarios y lleva la Columna 2: se cargaría dos veces" },
        { "partes que no suman",
            "La Columna 1 «GENERAL» de la Finca 001 reparte 100 Partes entre sus Propietarios y su Total es 120: 166,67 "
            "de 1.000,00 no se cargarían a ningún Propietario. Corrija las Partes o el Total en «Coeficientes y Titulos "
            "por Columna» y vuelva a calcular la Liquidación." },
        { "partes que sobran",
            "La Columna 1 «GENERAL» de la Finca 001 reparte 140 Partes entre sus Propietarios y su Total es 120: se "
            "cargarían 166,67 de más sobre 1.000,00. Corrija las Partes" },
        { "honorarios con propietario",
            "La línea 2 «TEXTO HO» de 69,60 es de Honorarios y lleva el Propietario 002: se cargaría dos veces, con los "
            "Honorarios de cada Propietario y al Propietario 002. Quite el Propietario: corrija la línea en "
            "«PreLiquidación de Fincas» y vuelva a calcular la Liquidación." },
        { "honorarios sin nadie",
            "La línea 2 «TEXTO HO» de 69,60 es de Honorarios y ningún Propietario de la Finca 001 tiene Honorarios: no se "
            "cargaría a nadie. Ponga los Honorarios de los Propietarios en «Mantenimiento Fichero de Propietarios» y "
            "vuelva a calcular la Liquidación." },
        { "honorarios sin nadie de 0,03", "La línea 2 «TEXTO HO» de 0,03 es de Honorarios y ningún Propietario" },
        { "honorarios que no suman",
            "Los Honorarios de los Propietarios de la Finca 001 (001 10,00, 002 8,00 al mes) suman 62,64 con el IVA en 3 "
            "meses y la Factura de Honorarios de la Liquidación es de 69,60: 6,96 no se cargarían a ningún Propietario. "
            "Corrija los Honorarios de los Propietarios en «Mantenimiento Fichero de Propietarios» y vuelva a calcular "
            "la Liquidación." },
        { "honorarios que sobran", "(001 10,00, 002 10,01 al mes) suman 69,63 con el IVA en 3 meses y la Factura de "
                               "Honorarios de la Liquidación es de 69,60: se cargarían 0,03 de más." },
        { "columna y propietario",
            "La línea 4 «TEXTO 01» de 40,00 lleva la Columna 1 y el Propietario 001: se cargaría dos veces, al "
            "Propietario y por la Columna. Quite la Columna o el Propietario: corrija la línea en «PreLiquidación de "
            "Fincas» y vuelva a calcular la Liquidación." },
        { "columna y propietario de 0,01", "La línea 4 «TEXTO 01» de 0,01 lleva la Columna 1 y el Propietario 001" },
        { "solo redondeo", QString() },
        // 9,01 a month each: the VAT of each owner's fee rounds 0,01 below the invoice's.
        { "honorarios con redondeo", QString() },
        { "honorarios por columna", QString() },
        { "partes casi exactas", QString() },
    };
    // Names such as "sqlite partes que sobran" allow one row to be run alone. A case without an
    // entry in columna1 gets an empty list, which tells the test to leave column 1 as prepared.
    // Case names are read as Latin-1 here and compared with UTF-8 literals in the test, so they
    // have to stay plain ASCII.
    for (const auto& [nombre, m] : { std::pair { "sqlite", int(Motor::SQLite) }, std::pair { "postgres", int(Motor::PostgreSQL) } })
        for (const auto& [caso, rechazo] : casos)
            QTest::newRow(qPrintable(QString("%1 %2").arg(QString::fromLatin1(nombre), QString::fromLatin1(caso))))
                << m << QString::fromLatin1(caso) << rechazo << columna1.value(QString::fromLatin1(caso));
}

// A line that would be charged to nobody (or twice), or a column whose parts do not
// add up to its total, is refused by the save of the window, naming the line, the
// column or the owner and what to mend, with nothing stored; a settlement whose only
// difference is rounding is saved and posted.
void TstVentanasLiquid::importesSinDueno()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    QFETCH(QString, rechazo);
    QFETCH(QStringList, columna1);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<LineaPrueba> lineas = kLineas;
    // The positions are those of kLineas: 0 for the shared line, 1 for the fees, 2 for the private
    // line. The cases "honorarios con columna" and "honorarios por columna" change the line alike;
    // what sets them apart is the owners' fees, put to 0 further down in the second, where the
    // column is then the one way of charging the invoice.
    if (caso == "propietario inexistente")
        lineas[2].cdPro = "009";
    else if (caso == "columna inexistente")
        lineas[0].columna = 3;
    else if (caso == "sin columna ni propietario")
        lineas[2].cdPro = "000";
    else if (caso == "honorarios con columna" || caso == "honorarios por columna")
        lineas[1].columna = 2;
    else if (caso == "honorarios con propietario")
        lineas[1].cdPro = "002";
    else if (caso == "honorarios sin nadie de 0,03")
        lineas[1].pts = "0.03";
    else if (caso == "honorarios con redondeo")
        lineas[1].pts = "62.71";
    // Added as the fourth line. 1.000 is large enough for a wrong part to show in the cents of the
    // message.
    if (!columna1.isEmpty())
        lineas << LineaPrueba { "01", "1000", "D", 1 };
    // Apart from the join: owner 001 charged privately and through column 1.
    if (caso.startsWith("columna y propietario")) {
        // The new line goes to column 1 and to owner 001 at once, so its amount would be charged
        // by both ways. The case name ends in 0,01 for the smallest amount, which is refused as
        // well: it is not taken for rounding.
        lineas << LineaPrueba { "01", caso.endsWith("0,01") ? "0.01" : "40", "D", 1, "001" };
        // Set on the whole list and not on the new line alone. In caminoDelRechazo the same
        // setting leaves chkUnion unchecked when the pre-settlement is opened again.
        for (LineaPrueba& l : lineas)
            l.unir = "N";
    }
    QVERIFY(PreparaLiquid(e, s, lineas));
    // Owners without fees of their own share the fee invoice through the column.
    const QHash<QString, QStringList> honorarios { { "honorarios por columna", { "0", "0" } },
        { "honorarios sin nadie", { "0", "0" } }, { "honorarios sin nadie de 0,03", { "0", "0" } },
        { "honorarios que no suman", { "10", "8" } }, { "honorarios que sobran", { "10", "10.01" } },
        { "honorarios con redondeo", { "9.01", "9.01" } } };
    // The invoice of 69,60 is two owners at 10 a month: 30 a quarter plus 16 % makes 34,80 each.
    // With 10 and 8 they add up to 62,64, so 6,96 is missing; with 10 and 10,01 to 69,63, so 0,03
    // is over. At 9,01 each they give 31,35 twice, 62,70 against an invoice of 62,71, which passes
    // as rounding. Cases not listed keep the prepared fees.
    for (int i = 0; i < honorarios.value(caso).size(); ++i)
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Propi") + " SET PaHonor = ? WHERE CdPro = ?",
            { QVariant::fromValue(*Importe::deTexto(honorarios.value(caso).at(i))), QString("00%1").arg(i + 1) }));
    if (!columna1.isEmpty()) {
        // The first two values of columna1 are the parts of owners 001 and 002, the third is the
        // column's total.
        for (int i = 0; i < 2; ++i)
            QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("ParteProp") + " SET ParDeCol = ? WHERE CdCol = 1 AND CdPro = ?",
                { QVariant::fromValue(*Importe::deTexto(columna1[i])), QString("00%1").arg(i + 1) }));
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("TxDeCol") + " SET TotDeCol = ? WHERE CdCol = 1",
            { QVariant::fromValue(*Importe::deTexto(columna1[2])) }));
    }
    const Base liq = Estado().DaoBaseLiqDeFin;
    frmLiquid w;
    w.PonModoLiquid("P");
    w.txtCdFin->setText("001");
    w.txtTxCo->setText("LIQUIDACION 1T");
    e.cajas().aceptaAvisos();
    e.cajas().si().si();
    QVERIFY(w.sigue());
    // Continue asked about the date alone, so a Yes is left. The queue is emptied and filled again
    // with the one answer of the save, and the texts read below are the save's own.
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si();
    if (!rechazo.isEmpty()) {
        // Phase and row counts are taken before the refused save and again after it. Equal lists
        // mean that the save left nothing half stored in the header, line or history tables.
        const QStringList antes = { Filas(Kum(), "Finca", { "FaseLiq" }).join(','), QString::number(Cuenta(liq, "CabPuerta")),
            QString::number(Cuenta(liq, "LinLiquid")), QString::number(Cuenta(liq, "HistoParteProp")) };
        QVERIFY(!w.graba());
        QVERIFY2(e.cajas().textos().join('|').contains(rechazo), qPrintable(e.cajas().textos().join('|')));
        QCOMPARE((QStringList { Filas(Kum(), "Finca", { "FaseLiq" }).join(','), QString::number(Cuenta(liq, "CabPuerta")),
                     QString::number(Cuenta(liq, "LinLiquid")), QString::number(Cuenta(liq, "HistoParteProp")) }),
            antes);
        // V is the free state of the semaphore: a refused save has to give it back, or the next
        // one would find it taken.
        QCOMPARE(Filas(DalVex(), "SemaDalVex", { "Estado" }, "Codigo = 'S'"), QStringList { "V" });
        return;
    }
    QVERIFY(w.graba());
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });
    // The accepted cases go on to the posting, since a difference let through by the save could
    // still be refused when its entries have to balance.
    frmContaLiq c;
    c.PonModoContaLiq("P");
    c.txtCdFin->setText("001");
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si();
    c.sigue();
    QCOMPARE(e.cajas().textos().last(), QString("Proceso Finalizado sin detectar errores"));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "CONTALIQ" });
}

// Cases in which the invoice's VAT ends in an exact half. Two owners round their shares down while
// the invoice rounds up, and the posting adds the missing cent; with a single owner both figures
// round alike and no such line may appear.
void TstVentanasLiquid::empateDeRedondeo_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QStringList>("honorarios"); // each owner's fee a month
    QTest::addColumn<QString>("periodo");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("factura");  // the fee invoice's total at 21 %
    QTest::addColumn<QStringList>("cargos"); // each owner's fee with its VAT
    QTest::addColumn<QString>("redondeo"); // the posting's rounding line, a debit; empty: none
    // In the first case the owners pay 6,35 + 6,35 = 12,70 of an invoice of 12,71, in the second
    // 46,28 twice against 92,57, in the third 31,76 twice against 63,53. The rounding line is 0,01
    // in the three.
    const struct {
        const char* nombre;
        QStringList honorarios;
        const char* periodo;
        int decimales;
        const char* factura;
        QStringList cargos;
        const char* redondeo;
    } casos[] = {
        // 10,50 x 21 % = 2,205: the invoice 12,71, each owner 5,25 + 1,10.
        { "1,75 al mes cada uno", { "1.75", "1.75" }, "t", 2, "12.71", { "6.35", "6.35" }, "0.01" },
        // 76,50 x 21 % = 16,065: the invoice 92,57, each owner 38,25 + 8,03.
        { "12,75 al mes cada uno", { "12.75", "12.75" }, "t", 2, "92.57", { "46.28", "46.28" }, "0.01" },
        // 52,50 x 21 % = 11,025: the invoice 63,53, each owner 26,25 + 5,51.
        { "52,50 al trimestre", { "8.75", "8.75" }, "t", 2, "63.53", { "31.76", "31.76" }, "0.01" },
        // One owner's VAT rounds as the invoice's: 50 x 21 % = 10,5 gives 61, 10,50 x
        // 21 % = 2,205 gives 12,71, with nothing left to round.
        { "un propietario sin decimales", { "50" }, "M", 0, "61", { "61" }, "" },
        { "un propietario de 10,50", { "3.50" }, "t", 2, "12.71", { "12.71" }, "" },
    };
    // Read as UTF-8 because a name may hold any text here; period and amounts are plain ASCII.
    for (const auto& [nombre, m] : { std::pair { "sqlite", int(Motor::SQLite) }, std::pair { "postgres", int(Motor::PostgreSQL) } })
        for (const auto& c : casos)
            QTest::newRow(qPrintable(QString("%1 %2").arg(QString::fromLatin1(nombre), QString::fromUtf8(c.nombre))))
                << m << c.honorarios << QString::fromLatin1(c.periodo) << c.decimales << QString::fromLatin1(c.factura)
                << c.cargos << QString::fromLatin1(c.redondeo);
}

// The owners' fees in step with the fee invoice whose VAT ends in an exact half: the
// invoice and each owner's charge round the VAT alike, away from zero; the settlement
// is saved and posted, the rounding line taking what the owners' roundings leave.
void TstVentanasLiquid::empateDeRedondeo()
{
    VELMOR_MOTOR();
    QFETCH(QStringList, honorarios);
    QFETCH(QString, periodo);
    QFETCH(int, decimales);
    QFETCH(QString, factura);
    QFETCH(QStringList, cargos);
    QFETCH(QString, redondeo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    // The fee invoice is the single line, so the charge of each owner is his fee alone and the
    // rounding line cannot come from elsewhere.
    QVERIFY(PreparaLiquid(e, s, { { "HO", factura, "D", 0 } }));
    // Has to be set before the VAT is worked out below: with 0 decimals, 10,5 rounds to 11 and the
    // invoice is 61; with 2 it would stay at 60,50.
    Constantes().NdDeciMonedaBase = decimales;
    // The invoice's own figure: base plus its VAT.
    Importe base;
    // The months come from the period: "t" stands for three, so two fees of 1,75 give 5,25 + 5,25
    // = 10,50 as the base.
    for (const QString& h : honorarios)
        base += Importe::deTexto(h)->por(Importe::deEntero(MesesPorPeriodo(periodo)));
    // Checks the row's own figures before the window is tried: 10,50 + 2,21 = 12,71. A mistyped
    // invoice then fails here and not as a refusal of the save.
    QCOMPARE(base + IvaFactura(base, 21), *Importe::deTexto(factura));
    const Base liq = Estado().DaoBaseLiqDeFin;
    QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("DtsGrals") + " SET TpcIva = 21"));
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET PeriLiq = ?", { periodo }));
    // With one fee in the row, owner 002 is taken out of the owners and of the parts alike; left
    // in either table he would still have a share.
    if (honorarios.size() == 1)
        for (const char* t : { "Propi", "ParteProp" })
            QVERIFY(Ejecuta(Kum(), "DELETE FROM " + Kum().tabla(t) + " WHERE CdPro = '002'"));
    for (int i = 0; i < honorarios.size(); ++i)
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Propi") + " SET PaHonor = ? WHERE CdPro = ?",
            { QVariant::fromValue(*Importe::deTexto(honorarios.at(i))), QString("00%1").arg(i + 1) }));
    frmLiquid w;
    w.PonModoLiquid("P");
    w.txtCdFin->setText("001");
    w.txtTxCo->setText("LIQUIDACION 1T");
    e.cajas().aceptaAvisos();
    e.cajas().si().si();
    QVERIFY(w.sigue());
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si();
    QVERIFY2(w.graba(), qPrintable(e.cajas().textos().join('|')));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });
    // The expected charges are passed through Importe to get the form that Filas() gives to
    // amounts read from the base, so "6.35" and the stored figure compare as equal text.
    QStringList cargados;
    for (const QString& c : cargos)
        cargados << Importe::deTexto(c)->texto();
    QCOMPARE(Filas(liq, "CabPuerta", { "HonorConIva * 1.0" }), cargados);
    frmContaLiq c;
    c.PonModoContaLiq("P");
    c.txtCdFin->setText("001");
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si();
    c.sigue();
    QCOMPARE(e.cajas().textos().last(), QString("Proceso Finalizado sin detectar errores"));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "CONTALIQ" });
    // The line is found by its text. Comparing with an empty list also proves that nothing was
    // posted when there was nothing to round.
    QCOMPARE(Filas(DalVex(), "Movtos", { "CdCt", "DoH", "Pts * 1.0" }, "TxCo = 'RedondeosLiquidación'"),
        redondeo.isEmpty() ? QStringList() : QStringList { "5550001|D|" + Importe::deTexto(redondeo)->texto() });
}

// Pairs each defect with the type of settlement and with a piece of the refusal that the save must
// show. The mending is chosen in the test by the case's name, so a name changed here has to be
// changed there as well.
void TstVentanasLiquid::caminoDelRechazo_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("rechazo");
    const QList<std::tuple<const char*, const char*, const char*>> casos {
        { "columna y propietario", "O", "lleva la Columna 1 y el Propietario 001" },
        { "propietario inexistente", "O", "es del Propietario 009, que no existe en la Finca 001" },
        { "columna inexistente", "O", "está en la Columna 3, que la Finca 001 no tiene" },
        { "sin columna ni propietario", "O", "no tiene Columna ni Propietario" },
        { "honorarios con columna", "O", "es de Honorarios y lleva la Columna 2" },
        { "honorarios con propietario", "O", "es de Honorarios y lleva el Propietario 002" },
        { "sin columna ni propietario", "E", "no tiene Columna ni Propietario" },
        { "honorarios que no suman", "O", "6,96 no se cargarían a ningún Propietario" },
        { "honorarios sin nadie", "O", "ningún Propietario de la Finca 001 tiene Honorarios" },
        { "partes que no suman", "O", "333,33 de 1.000,00 no se cargarían a ningún Propietario" },
        { "total cero", "O", "TotalPartesCol igual CERO en tabla 'HistoTxDeCol' Rgtro 001, O, 31/03/2024, 2 ¿¿¿???" },
        { "columna 9", "O", "Gasto en Columna 9 > al Nº de Columnas ¿¿¿???" },
        { "propietario dado de alta", "O", "Dé de alta el Propietario o corrija la línea" },
        { "columna creada", "O", "Cree la Columna en «Coeficientes y Titulos por Columna» o corrija la línea" },
    };
    // The type is part of the row's name because "sin columna ni propietario" comes twice, once as
    // O and once as E.
    for (const auto& [nombre, m] : { std::pair { "sqlite", int(Motor::SQLite) }, std::pair { "postgres", int(Motor::PostgreSQL) } })
        for (const auto& [caso, tipo, rechazo] : casos)
            QTest::newRow(qPrintable(QString("%1 %2 %3").arg(QString::fromLatin1(nombre), QString::fromLatin1(tipo),
                              QString::fromUtf8(caso))))
                << m << QString::fromUtf8(caso) << QString::fromLatin1(tipo) << QString::fromUtf8(rechazo);
}

// Each refusal of the settlement's save names a road, and the road taken leads to a
// saved and posted settlement: a pre-settlement opened again in its window and mended
// by keys, or the owners' fees or the column's parts as their windows store them.
void TstVentanasLiquid::caminoDelRechazo()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    QFETCH(QString, tipo);
    QFETCH(QString, rechazo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const bool ordinaria = tipo == "O";
    const QDate fecha = ordinaria ? kFechaLiq : QDate(2024, 3, 15);
    const QString fechaTexto = fecha.toString("dd/MM/yyyy");
    // A copy: changing an element or adding to it leaves kLineas as it is for the other rows.
    QList<LineaPrueba> lineas = kLineas;
    if (!ordinaria)
        lineas.removeAt(1);
    // Without the fee line the private one moves from position 2 to 1. The reference points into
    // the list, so it must not be used once a line has been added, as the list may then move its
    // elements; the branches that add one do not touch it.
    LineaPrueba& gp = lineas[ordinaria ? 2 : 1];
    if (caso == "columna y propietario") {
        lineas << LineaPrueba { "01", "40", "D", 1, "001" };
        for (LineaPrueba& l : lineas)
            l.unir = "N";
    } else if (caso == "propietario inexistente" || caso == "propietario dado de alta") {
        gp.cdPro = "009";
    } else if (caso == "columna inexistente" || caso == "columna creada") {
        lineas[0].columna = 3;
    } else if (caso == "columna 9") {
        lineas[0].columna = 9;
    } else if (caso == "sin columna ni propietario") {
        gp.cdPro = "000";
    } else if (caso == "honorarios con columna") {
        lineas[1].columna = 2;
    } else if (caso == "honorarios con propietario") {
        lineas[1].cdPro = "002";
    } else if (caso == "partes que no suman") {
        lineas << LineaPrueba { "01", "1000", "D", 1 };
    }
    QVERIFY(PreparaLiquid(e, s, lineas));
    PonConstantesPreliq();
    const Base liq = Estado().DaoBaseLiqDeFin;
    const Base d = DalVex();
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Cuenta") + " SET Nif = 'H12345678' WHERE CdCt = '4202001'"));
    // Entry type and counter that the pre-settlement window needs to give a number. The counter
    // starts at 1, and the save made below through that window stores LQ000002, which tells it
    // from the LQ000001 prepared here.
    QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("Asien") + " (CdAs, Cola, TxAs, CdCnt) VALUES ('LQ', 0, 'LIQUIDACIONES', 'LQ')"));
    QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("ContarDalVex")
            + " (CdCnt, TxCnt, CntAuto, CtrlDia, CntAnte, CntActu) VALUES ('LQ', 'Liquidaciones', 'S', 'N', 0, 1)"));
    // Moves the number from the ordinary key to the extraordinary one, so the lines prepared under
    // LQ000001 are found for type E and the date 15/03.
    if (!ordinaria) {
        QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("DtsGrals") + " SET NdLiq = ''"));
        QVERIFY(Ejecuta(liq, "INSERT INTO " + liq.tabla("DtsGrals")
                + " (CdFin, TipoLiq, FeLiq, NdLiq) VALUES ('001', 'E', ?, 'LQ000001')", { fecha }));
    }
    // With a fee of 8 for owner 002, 6,96 of the invoice is left uncharged. A total of 12 against
    // parts that add up to 8 leaves 4 / 12 of 1.000, which is 333,33. A total of 0 leaves column 2
    // with nothing to divide by.
    if (caso == "honorarios que no suman")
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Propi") + " SET PaHonor = 8 WHERE CdPro = '002'"));
    else if (caso == "honorarios sin nadie")
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Propi") + " SET PaHonor = 0"));
    else if (caso == "partes que no suman")
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("TxDeCol") + " SET TotDeCol = 12 WHERE CdCol = 1"));
    else if (caso == "total cero")
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("TxDeCol") + " SET TotDeCol = 0 WHERE CdCol = 2"));

    // The settlement window's save: refused, or saved.
    const auto calcula = [&] {
        // A new window on each call, so the second try reads the mended data and keeps nothing of
        // the first.
        frmLiquid w;
        w.PonModoLiquid("P");
        w.txtCdFin->setText("001");
        // Type and date are set after the code, which would otherwise replace them with the
        // property's proposal.
        w.txtTipLiq->setText(tipo);
        w.txtFeDoc->setText(fechaTexto);
        w.txtTxCo->setText("LIQUIDACION");
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        e.cajas().si().si();
        if (!w.sigue())
            return false;
        // The box texts of Continue are dropped here, so when this returns false from the save the
        // caller reads the save's refusal alone.
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        e.cajas().si();
        return w.graba();
    };
    // False may come from Continue or from the save; the text checked next tells which, and the
    // phase still at PRELIQ shows that nothing was saved.
    QVERIFY(!calcula());
    QVERIFY2(e.cajas().textos().join('|').contains(rechazo), qPrintable(e.cajas().textos().join('|')));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "PRELIQ" });

    // Picks the road that the refusal named. Fees of 10 give back 34,80 + 34,80 = 69,60. The
    // totals become what the parts add up to, 8 for column 1 and 2 for column 2. A new owner or
    // column makes the line right as it stands, and the remaining cases correct the line itself in
    // the pre-settlement window.
    if (caso == "honorarios que no suman" || caso == "honorarios sin nadie") {
        // The owners' fees as their window stores them.
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Propi") + " SET PaHonor = 10"));
    } else if (caso == "partes que no suman" || caso == "total cero") {
        // The column's total as the column window stores it.
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("TxDeCol") + " SET TotDeCol = ? WHERE CdCol = ?",
            { caso == "total cero" ? 2 : 8, caso == "total cero" ? 2 : 1 }));
    } else if (caso == "propietario dado de alta") {
        // The owner as the owners' window makes him, with his account and no fee.
        QVERIFY(AltaPropietario("001", "009", "PROPIETARIO 009"));
        // The account number ends in the property and the owner, 001 and 009. The new owner takes
        // part in the posting, so his account has to exist by then.
        QVERIFY(AltaCuentaFinca("4302001009", "PROPIETARIO 009"));
    } else if (caso == "columna creada") {
        // The column and its parts as the column window stores them.
        QVERIFY(AltaColumna("001", 3, "PORTAL", "2") && AltaParte("001", "001", 3, "1") && AltaParte("001", "002", 3, "1"));
    } else {
        // The pre-settlement opened again in its window and mended by keys.
        frmPreliq w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.txtCdFin->setText("001");
        w.txtTipLiq->setText(tipo);
        w.txtFecha[1]->setText(fechaTexto);
        w.txtFecha[2]->setText(fechaTexto);
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        // Three questions on opening a pre-settlement already stored. The count of pending answers
        // is checked below, so a question more or less does not go unseen.
        e.cajas().si().si().si();
        QVERIFY(w.sigue());
        QCOMPARE(e.cajas().pendientes(), 0);
        QCOMPARE(w.estado(), QString("G"));
        // The box comes back as the lines were stored: unchecked in the one case whose lines were
        // prepared with the join off.
        QCOMPARE(w.chkUnion->isChecked(), caso != "columna y propietario");
        // Rows are looked up by the line's code and not by position, so the checks do not depend
        // on the order in which the window lists them. It gives -1 for a code not in the grid, for
        // which item() would return null; it is called with codes that the case has prepared.
        const auto fila = [&](const QString& co) {
            for (int r = 0; r < w.Flex1->rowCount(); ++r)
                if (w.Flex1->item(r, ColCoPreliq)->text() == co)
                    return r;
            return -1;
        };
        // The lines as they were saved.
        QCOMPARE(w.Flex1->item(fila("GP"), ColTxCoKumPreliq)->text(), QString("TEXTO GP"));
        QCOMPARE(w.Flex1->item(fila("GP"), ColMarcaPreliq)->text(), Constantes().DibujoCarita);
        // Delete empties the cell, the keys fill it, and Left moves off it so that the grid takes
        // the value. An empty text leaves the cell blank, which is how the owner is removed from a
        // line that also has a column.
        const auto corrige = [&](const QString& co, int col, const QString& texto) {
            w.Flex1->setCurrentCell(fila(co), col);
            QTest::keyClick(w.Flex1, Qt::Key_Delete);
            QTest::keyClicks(w.Flex1, texto);
            QTest::keyClick(w.Flex1, Qt::Key_Left);
        };
        // Two cases type nothing: fees with a column and fees with an owner. For them, opening the
        // pre-settlement and saving it again is enough, as the settlement's save accepts the
        // result further down.
        if (caso == "columna y propietario") {
            QCOMPARE(w.Flex1->item(fila("01"), ColCdProPreliq)->text(), QString("001"));
            corrige("01", ColCdProPreliq, "");
        } else if (caso == "propietario inexistente") {
            QCOMPARE(w.Flex1->item(fila("GP"), ColCdProPreliq)->text(), QString("009"));
            corrige("GP", ColCdProPreliq, "2");
        } else if (caso == "columna inexistente" || caso == "columna 9") {
            corrige("02", ColColPreliq, "2");
        } else if (caso == "sin columna ni propietario") {
            corrige("GP", ColCdProPreliq, "1");
        }
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        e.cajas().si();
        // An extraordinary pre-settlement is asked about once more on saving; the check that no
        // answer is pending holds for both types.
        if (!ordinaria)
            e.cajas().si();
        QVERIFY2(w.graba(), qPrintable(e.cajas().textos().join('|')));
        QCOMPARE(e.cajas().pendientes(), 0);
        QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "PRELIQ" });
        // The save stores the lines under a new number. The settlement window has to pick this one
        // up, and not LQ000001, when it is tried again.
        QCOMPARE(Filas(liq, "DtsGrals", { "NdLiq" }, "TipoLiq = '" + tipo + "'"), QStringList { "LQ000002" });
    }
    // The same steps that were refused above, now with the data mended.
    QVERIFY2(calcula(), qPrintable(e.cajas().textos().join('|')));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });
    frmContaLiq c;
    c.PonModoContaLiq("P");
    c.txtCdFin->setText("001");
    c.txtTipLiq->setText(tipo);
    c.txtFeDoc->setText(fechaTexto);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si();
    c.sigue();
    QCOMPARE(e.cajas().textos().last(), QString("Proceso Finalizado sin detectar errores"));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "CONTALIQ" });
}

// Each menu item asks for its program's permission.
void TstVentanasLiquid::desdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    // No lines: the windows are just opened and closed, and no settlement is worked out.
    QVERIFY(PreparaLiquid(e, s, {}));
    InstalaVentanasLiquidacion();
    AAA_PrincipalAdo principal;
    QStringList vistas, recortados;
    QTimer reloj;
    // trigger() opens the window and control does not come back until it closes, so the timer has
    // to do the looking from inside: it notes the title, collects texts that do not fit, and
    // closes the window. The visibility test skips windows that exist but have not been shown.
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* v : QApplication::topLevelWidgets())
            if ((qobject_cast<frmLiquid*>(v) || qobject_cast<frmContaLiq*>(v)) && v->isVisible()) {
                vistas << v->windowTitle();
                recortados << TextosRecortados(v);
                v->close();
            }
    });
    // An interval of 0 fires whenever the event loop has nothing else to do, also in the loop that
    // runs while the menu's window is open.
    reloj.start(0);
    const struct {
        const char* menu;
        const char* texto;
        const char* programa;
        const char* titulo;
    } casos[] = { { "mnuLiquid", "&Liquid (Confección Liquidación a una finca)", "Liquid", "Confección Liquidaciones" },
        { "mnuContaLiq", "&ContaLiq (Contabilización de Liquidaciones)", "ContaLiq",
            "CONTALIQ (Antes Impresión de Preliquidaciones)" } };
    for (const auto& c : casos) {
        QAction* a = principal.accion(c.menu);
        QVERIFY(a && a->isEnabled());
        QCOMPARE(a->text(), QString(c.texto));
        // The user is set in each round, and the permission is added after the first try for that
        // one program. The second menu item therefore starts refused although the first has been
        // allowed, which shows that the permissions are read apart.
        Estado().KeyUsuActivo = "PEPE";
        e.cajas().limpia();
        e.cajas().ok();
        vistas.clear();
        a->trigger();
        QCOMPARE(e.cajas().textos(), QStringList { "Ese programa NO puede ser utilizado sin autorización" });
        QVERIFY(vistas.isEmpty());
        const Base& v = Estado().ConexionVelmor;
        QVERIFY(Ejecuta(v,
            "INSERT INTO " + v.tabla("Autoriza")
                + " (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw) VALUES (?, ?, 'PEPE', ?, '')",
            { Estado().CodigoAplicacion(), Estado().KeyEmpActiva, QString(c.programa) }));
        e.cajas().limpia();
        a->trigger();
        QCOMPARE(vistas, QStringList { c.titulo });
    }
    reloj.stop();
    // Compared after the loop, so a text that does not fit is reported together with those of the
    // other window.
    QCOMPARE(recortados, QStringList());
}

// Three windows on two engines, as "sqlite/liquid". The test sets each up in its own way and
// expects its own outcome.
void TstVentanasLiquid::fechaPropuesta_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("ventana");
    for (const auto& [nombre, motor] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const char* v : { "liquid", "contaliq", "preliq" })
            QTest::addRow("%s/%s", nombre, v) << int(motor) << QString(v);
}

// The date a window proposes, still in the field with its text selected, is taken by
// Alt+C as it stands.
void TstVentanasLiquid::fechaPropuesta()
{
    VELMOR_MOTOR();
    QFETCH(QString, ventana);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    // Holds whichever window the row asks for by the base class that has Continue. The typed
    // pointers below are used to reach the fields and then handed over, so the window is deleted
    // once, when the test ends.
    std::unique_ptr<BaseVentanaLiq> w;
    QLineEdit* fecha = nullptr;
    QString esperado;
    if (ventana == "liquid") {
        auto* l = new frmLiquid;
        l->PonModoLiquid("P");
        l->txtCdFin->setText("001");
        l->txtTxCo->setText("LIQUIDACION 1T");
        fecha = l->txtFeDoc;
        w.reset(l);
    } else if (ventana == "preliq") {
        // Today proposed as the movements' last day and the settlement's.
        auto* p = new frmPreliq;
        p->txtCdFin->setText("001");
        fecha = p->txtFecha[2];
        w.reset(p);
    } else {
        auto* c = new frmContaLiq;
        c->PonModoContaLiq("P");
        c->txtCdFin->setText("001");
        fecha = c->txtFeDoc;
        // The property is still in phase PRELIQ, so the posting window stops at this notice. Being
        // the one text shown, it proves that the date was taken without complaint.
        esperado = "La 'Fase de Liquidación' de la Finca NO es 'LIQUID'";
        w.reset(c);
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    const QString propuesta = fecha->text();
    fecha->setFocus(Qt::TabFocusReason);
    // Entering the field changes the date to its short form and selects it, and this may come
    // after setFocus() returns, hence the wait. On leaving, the date is back in the form proposed,
    // as checked below.
    QTRY_COMPARE(fecha->selectedText(), FormateaFechaCorta(propuesta));
    e.cajas().aceptaAvisos();
    // One Yes is for the date; the other is left over, as nothing is stored under the key, and is
    // cleared at the end.
    if (ventana == "liquid")
        e.cajas().si().si();
    // Read as a date, the property's date before the accounting's limits is asked about.
    if (ventana == "preliq")
        e.cajas().no();
    QSignalSpy pulsado(w->cmdSigue, &QPushButton::clicked);
    QTest::keyClick(fecha, Qt::Key_C, Qt::AltModifier);
    // The button's shortcut clicks after its animation.
    QTRY_COMPARE(pulsado.count(), 1);
    QVERIFY(!e.cajas().textos().contains("La Fecha indicada, NO ES una Fecha Logica"));
    QCOMPARE(fecha->text(), propuesta);
    // The question on the limits can be asked of a valid date alone, so its coming first means
    // that the date was read. The No stops the window there.
    if (ventana == "preliq")
        QCOMPARE(e.cajas().cajas().first().titulo, QString("Fecha Fuera de los Límites establecidos por Velmor"));
    else if (ventana == "liquid")
        QCOMPARE(static_cast<frmLiquid*>(w.get())->modo(), QString("G"));
    else
        QCOMPARE(e.cajas().textos(), QStringList { esperado });
    e.cajas().limpia();
    w->hide();
}

// The line grid takes no text: Enter walks its movable cells with their hints, an
// owner number shows three digits once a cell of its row is left, and a column
// dragged under 100 twips goes back to 100 on screen and in the stored layout.
void TstVentanasLiquid::rejillaDeLineas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    frmLiquid w;
    QVERIFY(rejillaLlena(w, e));
    QTRY_VERIFY(w.Flex1->hasFocus());
    QCOMPARE(w.Flex1->currentRow(), 0);
    QCOMPARE(w.Flex1->currentColumn(), 4);
    QVERIFY(!w.cmdBusca->isEnabled());
    // Two owner numbers to be put in order by the grid: a plain 7, which becomes 007, and X7,
    // which is not a number and stays as it is. They are written before the copy of the grid is
    // taken, so the copy has them unformatted.
    w.Flex1->item(0, 6)->setText("7");
    w.Flex1->item(1, 6)->setText("X7");
    const QStringList antes = rejilla(w.Flex1);

    const char* const ayudas[] = { "Descripción del Gasto a imprimir en la Liquidación",
        "Nº de Columna de Reparto del Gasto. 0 si Gasto Particular",
        "Si Columna 0, Código Propietario del Gasto Particular" };
    QList<QPair<int, int>> celdas;
    for (int pulsacion = 0; pulsacion < 9; ++pulsacion) {
        const int c = w.Flex1->currentColumn();
        // The movable cells are columns 4, 5 and 6, and the three hints follow that order. A
        // cursor in a fixed column would index outside the list, which the list of cells visited
        // would otherwise show as wrong.
        QCOMPARE(w.lblNormas->text(), QString::fromUtf8(ayudas[c - 4]));
        QCOMPARE(w.Flex1->toolTip(), w.lblNormas->text());
        // A digit, a letter and a space, typed in each cell visited. The comparison with the
        // earlier copy shows that none of them was taken.
        QTest::keyClicks(w.Flex1, "9x ");
        celdas << qMakePair(w.Flex1->currentRow(), c);
        QTest::keyClick(w.Flex1, Qt::Key_Return);
        // The first Enter moves from column 4 to 5 of the same row. The number in column 6 is
        // already padded, although that cell itself has not been visited.
        if (pulsacion == 0)
            QCOMPARE(w.Flex1->item(0, 6)->text(), QString("007"));
    }
    QCOMPARE(celdas,
        (QList<QPair<int, int>> { { 0, 4 }, { 0, 5 }, { 0, 6 }, { 1, 4 }, { 1, 5 }, { 1, 6 }, { 2, 4 }, { 2, 5 }, { 2, 6 } }));
    // Enter on the last cell of the last row stays there.
    QCOMPARE(w.Flex1->currentRow(), 2);
    QCOMPARE(w.Flex1->currentColumn(), 6);
    QStringList esperado = antes;
    // The one change expected in the grid after nine presses. In row 0, "|7" occurs just in the
    // owner's cell, so the replacement touches nothing else.
    esperado[0].replace("|7", "|007");
    QCOMPARE(rejilla(w.Flex1), esperado);
    QCOMPARE(w.Flex1->item(1, 6)->text(), QString("X7"));
    // The first four columns are fixed: a click on the amount takes the row's first movable cell.
    QTest::mouseClick(w.Flex1->viewport(), Qt::LeftButton, {}, w.Flex1->visualRect(w.Flex1->model()->index(0, 3)).center());
    QCOMPARE(w.Flex1->currentRow(), 0);
    QCOMPARE(w.Flex1->currentColumn(), 4);

    w.Flex1->setColumnWidth(4, 3);
    // The width is looked at once the grid has lost the focus. Undo is a button that can take it
    // in this state, and it is focused, not pressed, so the grid stays filled.
    w.cmdUndo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!w.Flex1->hasFocus());
    QCOMPARE(AnchoColumnaTwips(w.Flex1, 4), 100);
    ArrayDtsCol guardada;
    GnArrayFlexLiquid(guardada, "G");
    // The stored layout counts its rows from 1, so column 4 of the grid is row 5. Row 4, the
    // column before it, keeps 0885: correcting one width leaves its neighbour alone.
    QCOMPARE(guardada.fila(5).e3, QString("0100"));
    QCOMPARE(guardada.fila(4).e3, QString("0885"));
    e.cajas().limpia();
    w.hide();
}

// A line whose column is Null shows an empty column cell; the others show their column.
void TstVentanasLiquid::columnaNulaEnRejilla()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    const Base liq = Estado().DaoBaseLiqDeFin;
    // The 02 line is the one in column 2, so it alone becomes Null. HO and GP have a real 0, which
    // must still be shown as 0 and not as an empty cell.
    QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("MvPreLiq") + " SET NdColumna = NULL WHERE NdColumna = 2"));
    frmLiquid w;
    QVERIFY(rejillaLlena(w, e));
    QStringList columna;
    for (int f = 0; f < w.Flex1->rowCount(); ++f)
        columna << w.Flex1->item(f, 2)->text() + "=" + w.Flex1->item(f, 5)->text();
    QCOMPARE(columna, (QStringList { "02=", "HO=0", "GP=0" }));
    e.cajas().limpia();
    w.hide();
}

// The posting window's key fields as typed: digits only in the code, O/E/D upper-cased
// in the type, Enter to the next field and on to Continue, Escape bringing back the
// value at entry (the date keeps what was typed) or, unchanged, moving to Exit.
void TstVentanasLiquid::teclasContaLiq()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    frmContaLiq w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.txtCdFin->hasFocus());
    QVERIFY(w.cmdBusca->isEnabled());
    // An empty date field shows its mask, so "empty" has to be compared with these underscores and
    // not with an empty text.
    QCOMPARE(w.txtFeDoc->text(), QString("__/__/____"));
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca"));
    QTest::keyClicks(w.txtCdFin, "0a1");
    QCOMPARE(w.txtCdFin->text(), QString("01"));
    QCOMPARE(w.lblTxFin->text(), QString("Finca 01 INEXISTENTE"));
    QCOMPARE(w.lblNdCols->text(), QString("X"));
    QCOMPARE(w.lblNormas->text(), w.lblTxFin->text());
    // The field had been empty on entry, so the first Escape brings back the empty text and stays.
    // The second finds nothing to undo and moves to Exit.
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QCOMPARE(w.txtCdFin->text(), QString());
    QVERIFY(w.txtCdFin->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca"));
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());

    w.txtCdFin->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.txtCdFin, "001");
    QCOMPARE(w.lblTxFin->text(), QString("CUENTA 4202"));
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    QCOMPARE(w.txtFeDoc->text(), QString("31/03/2024"));
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QVERIFY(w.txtTipLiq->hasFocus());
    QVERIFY(!w.cmdBusca->isEnabled());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Tipo de Liquidación"));
    // x is not one of the three types and leaves the O in place; e replaces it, as the field holds
    // a single letter.
    QTest::keyClicks(w.txtTipLiq, "x");
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    QTest::keyClicks(w.txtTipLiq, "e");
    QCOMPARE(w.txtTipLiq->text(), QString("E"));
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidación Extraordinaria"));
    QTest::keyClick(w.txtTipLiq, Qt::Key_Escape);
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidación Ordinaria"));
    QTest::keyClick(w.txtTipLiq, Qt::Key_Return);
    QVERIFY(w.txtFeDoc->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Fecha en la que se realizó la Factura de Honorarios"));
    // The proposed date has not been touched, so one Escape is enough to leave. Once a date is
    // typed, as below, the first Escape stays in the field.
    QTest::keyClick(w.txtFeDoc, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    w.txtFeDoc->setFocus(Qt::TabFocusReason);
    // Six digits are taken as day, month and two-digit year, with the bars put in by the field:
    // 300424 becomes 30/04/24.
    QTest::keyClicks(w.txtFeDoc, "300424");
    const QString tecleada = w.txtFeDoc->text();
    QCOMPARE(tecleada, QString("30/04/24"));
    QTest::keyClick(w.txtFeDoc, Qt::Key_Escape);
    // The typed date stays, in the form the field takes on entry.
    QVERIFY(w.txtFeDoc->hasFocus());
    QCOMPARE(w.txtFeDoc->text(), FormateaFechaCorta(tecleada));
    QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
    QVERIFY(w.cmdSigue->hasFocus());
    // The whole walk by keys shows no box: the checks belong to pressing Continue, and Enter has
    // just moved the focus onto it.
    QVERIFY(e.cajas().textos().isEmpty());
    w.hide();
}

// The settlement window's fields as typed: three digits at most in the code, one of
// E, O, D in the type, the concept upper-cased, Enter on to Continue without pressing
// it, Escape restoring the code and type, keeping the concept, else leaving for Exit.
void TstVentanasLiquid::teclasLiquid()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    frmLiquid w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.txtCdFin->hasFocus());
    QVERIFY(w.cmdBusca->isEnabled());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código Finca a la que efectuar PreLiquidación"));
    // The letter is dropped and the code is full after three digits, so the last 5 is ignored:
    // "0a015" becomes 001.
    QTest::keyClicks(w.txtCdFin, "0a015");
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QCOMPARE(w.lblTxFin->text(), QString("CUENTA 4202"));
    QCOMPARE(w.lblNormas->text(), QString("CUENTA 4202"));
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    QCOMPARE(w.txtFeDoc->text(), QString("31/03/2024"));
    // Going back to an empty code also clears what had been proposed from it. A type or date left
    // behind would belong to a property no longer shown.
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QCOMPARE(w.txtCdFin->text(), QString());
    QCOMPARE(w.lblTxFin->text(), QString("Indicar Código Finca"));
    QCOMPARE(w.lblNdCols->text(), QString("X"));
    QCOMPARE(w.txtTipLiq->text(), QString());
    QCOMPARE(w.txtFeDoc->text(), QString("__/__/____"));
    QVERIFY(w.txtCdFin->hasFocus());
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());

    w.txtCdFin->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.txtCdFin, "001");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QVERIFY(w.txtTipLiq->hasFocus());
    QVERIFY(!w.cmdBusca->isEnabled());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Tipo de Liquidación a Liquidar"));
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidación Ordinaria Nº "));
    // x is refused, e is taken, and d finds the field full: one key after another without a new
    // selection does not replace the letter.
    QTest::keyClicks(w.txtTipLiq, "xed");
    QCOMPARE(w.txtTipLiq->text(), QString("E"));
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidación ExtraOrdinaria"));
    // The prepared number belongs to the ordinary key. It disappears with the type E and comes
    // back when Escape restores the O.
    QCOMPARE(w.lblNdLiq->text(), QString());
    QTest::keyClick(w.txtTipLiq, Qt::Key_Escape);
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    QCOMPARE(w.lblNdLiq->text(), QString("LQ000001"));
    QTest::keyClick(w.txtTipLiq, Qt::Key_Return);
    QVERIFY(w.txtTxCo->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Concepto del Recibo al Propietario"));
    QTest::keyClicks(w.txtTxCo, "liq 1t");
    QCOMPARE(w.txtTxCo->text(), QString("LIQ 1T"));
    // The concept differs from the other fields: Escape keeps the typed text and selects it, and
    // the next Escape leaves. The text can so be typed over or left, but is not lost by one key.
    QTest::keyClick(w.txtTxCo, Qt::Key_Escape);
    QCOMPARE(w.txtTxCo->text(), QString("LIQ 1T"));
    QCOMPARE(w.txtTxCo->selectedText(), QString("LIQ 1T"));
    QTest::keyClick(w.txtTxCo, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    w.txtTxCo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.txtTxCo, Qt::Key_Return);
    QVERIFY(w.txtFeDoc->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Fecha de la Liquidación"));
    QTest::keyClick(w.txtFeDoc, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    w.txtFeDoc->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
    QVERIFY(w.cmdSigue->hasFocus());
    // Still in mode P: Enter on the date led to Continue and did not press it.
    QCOMPARE(w.modo(), QString("P"));
    QVERIFY(e.cajas().textos().isEmpty());
    w.hide();
}

// Undo from the grid returns to the entry state with the fields as typed and nothing
// stored; the next Continue fills the grid again.
// A stored settlement of a property that is gone shows no number.
void TstVentanasLiquid::numeroSinFinca()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    // The number's row in the settlement base stays; just the property is gone. The key typed
    // below matches that row, and still no number may be shown.
    QVERIFY(Ejecuta(Kum(), "DELETE FROM " + Kum().tabla("Finca") + " WHERE CdFin = '001'"));
    frmLiquid w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.txtCdFin->hasFocus());
    QTest::keyClicks(w.txtCdFin, "001");
    QCOMPARE(w.lblNdCols->text(), QString("X"));
    // Nothing is proposed for a property that does not exist, so date and type are typed. The type
    // comes last, when the key is complete and a number could be looked up.
    w.txtFeDoc->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.txtFeDoc, "310324");
    w.txtTipLiq->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.txtTipLiq, "o");
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    QCOMPARE(w.lblNdLiq->text(), QString());
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidación Ordinaria"));
    w.hide();
}

// Follows the enabled controls as one line of text, compared before Continue, with the grid
// filled, and after Undo. The same text before and after shows that Undo leaves no button or panel
// in the wrong state.
void TstVentanasLiquid::deshazDesdeRejilla()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    frmLiquid w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // One word for each control that can be used and a dash for one that cannot, after the mode:
    // "P datos sigue - - salir -" on entry. Adding a control changes the texts compared below.
    const auto estado = [&w] {
        return QStringList { w.modo(), w.sspDatos->isEnabled() ? "datos" : "-", w.cmdSigue->isEnabled() ? "sigue" : "-",
            w.cmdGraba->isEnabled() ? "graba" : "-", w.cmdUndo->isEnabled() ? "undo" : "-",
            w.cmdSalir->isEnabled() ? "salir" : "-", w.Flex1->isVisible() ? "rejilla" : "-" }
            .join(' ');
    };
    const QString entrada = "P datos sigue - - salir -";
    QCOMPARE(estado(), entrada);
    QTest::keyClicks(w.txtCdFin, "001");
    w.txtTxCo->setText("LIQUIDACION 1T");
    e.cajas().aceptaAvisos();
    e.cajas().si().si();
    QVERIFY(w.sigue());
    QCOMPARE(estado(), QString("G - - graba undo - rejilla"));
    QVERIFY(!w.cmdBusca->isEnabled());
    w.cmdUndo->click();
    QCOMPARE(estado(), entrada);
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    QCOMPARE(w.txtTxCo->text(), QString("LIQUIDACION 1T"));
    QCOMPARE(w.txtFeDoc->text(), QString("31/03/2024"));
    QTRY_VERIFY(w.txtCdFin->hasFocus());
    QVERIFY(w.cmdBusca->isEnabled());
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "CabPuerta"), 0);
    // The earlier Continue left one Yes over, so there are more answers than needed here; limpia()
    // drops the rest. Nothing was stored, so this Continue asks about the date and not about a
    // removal.
    e.cajas().si().si();
    QVERIFY(w.sigue());
    QCOMPARE(w.Flex1->rowCount(), 3);
    QCOMPARE(estado(), QString("G - - graba undo - rejilla"));
    e.cajas().limpia();
    w.cmdUndo->click();
    w.hide();
}

// After a posting by Continue the window is back in its entry state, the key as typed
// and the focus on the property code.
void TstVentanasLiquid::trasContabilizar()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    QVERIFY(liquidacionGrabada());
    frmContaLiq w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClicks(w.txtCdFin, "001");
    // Each step of the posting is shown under the hourglass.
    struct Punteros : QObject {
        // Filled by the event filter with the label's text at each repaint, followed by "
        // (espera)" when the wait cursor is on. A local struct is enough, since overriding a
        // virtual needs no Q_OBJECT.
        QStringList vistos;
        bool eventFilter(QObject* o, QEvent* ev) override
        {
            if (ev->type() == QEvent::Paint)
                vistos << static_cast<QLabel*>(o)->text() + (QApplication::overrideCursor()
                                  && QApplication::overrideCursor()->shape() == Qt::WaitCursor
                              ? " (espera)"
                              : "");
            return false;
        }
    } punteros;
    w.lblNormas->installEventFilter(&punteros);
    e.cajas().aceptaAvisos();
    e.cajas().si();
    // Puts the focus on the button first, as click() would not. The check that it ends on the
    // property code then shows that the window moved it there.
    w.cmdSigue->setFocus();
    w.cmdSigue->click();
    // The filter is taken off before the texts are checked, so repaints after the posting do not
    // add to the list.
    w.lblNormas->removeEventFilter(&punteros);
    // Looked up in the list and not compared as a whole, because the posting shows other steps too
    // and a label may be repainted more than once.
    QVERIFY(punteros.vistos.contains("Cancela los Movimientos Incluidos en la Liquidación (espera)"));
    QVERIFY(punteros.vistos.contains("Memoriza Finalización Proceso 'CONTALIQ' (espera)"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(e.cajas().textos().last(), QString("Proceso Finalizado sin detectar errores"));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "CONTALIQ" });
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    QCOMPARE(w.txtFeDoc->text(), QString("31/03/2024"));
    QVERIFY(w.sspProceso->isHidden());
    QVERIFY(w.cmdSigue->isEnabled() && w.cmdSalir->isEnabled());
    QTRY_VERIFY(w.txtCdFin->hasFocus());
    QVERIFY(w.cmdBusca->isEnabled());
    // Posted: a second Continue is refused by the phase, the focus again on the code.
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    w.cmdSigue->setFocus();
    w.cmdSigue->click();
    QCOMPARE(e.cajas().textos(), QStringList { "La 'Fase de Liquidación' de la Finca NO es 'LIQUID'" });
    QVERIFY(w.txtCdFin->hasFocus());
    w.hide();
}

// The posting window's checks typed wrong in turn: each notice with its framing and
// the field that gets the focus, the count question answered No (nothing posted) and
// a key whose lines lost their movements.
void TstVentanasLiquid::comprobacionesContaLiq()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    QVERIFY(liquidacionGrabada());
    // The upper limit of the accounting years, needed below to type a date that lies on it. It may
    // be missing, so it is tested before it is used.
    const auto tope = LimitesDeEjercicios();
    QVERIFY(tope);
    frmContaLiq w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.txtCdFin->hasFocus());
    // Presses Continue with a single OK queued, then checks that it was used, that one box came,
    // its title, its framing and where the focus went. despues is the number of line breaks after
    // the text, which differs between notices. The mouse click moves the focus to the button
    // first, so the field under test gets it by the window's doing.
    const auto sigue = [&](const QString& texto, int despues, QLineEdit* foco) {
        e.cajas().limpia();
        e.cajas().ok();
        QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
        QCOMPARE(e.cajas().pendientes(), 0);
        QCOMPARE(e.cajas().cajas().size(), 1);
        const Caja c = e.cajas().cajas().first();
        QCOMPARE(c.titulo, texto);
        QCOMPARE(c.texto, SaltosDeLinea(6) + texto + SaltosDeLinea(despues));
        QCOMPARE(c.estilo, int(vbInformation));
        QCOMPARE(QApplication::focusWidget(), foco);
    };
    // Selects what is there before typing, so the new text replaces the proposed one. The focus
    // stays in the field, and after a date the test moves it on to have the date taken.
    const auto teclea = [](QLineEdit* c, const QString& texto) {
        c->setFocus(Qt::TabFocusReason);
        c->selectAll();
        QTest::keyClicks(c, texto);
    };
    sigue("Indicar Finca a la que desea contabilizar su Liquidación", 4, w.txtCdFin);
    // Only the digits 0 to 9 are taken.
    for (const char16_t otro : { u'\u0663', u'\u00b2' }) {
        // An Arabic-Indic three and a superscript two: Unicode gives both a numeric value, so a
        // check by isNumber() would let them in, and the code would no longer match a stored one.
        QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(otro)));
        QApplication::sendEvent(w.txtCdFin, &k);
    }
    QCOMPARE(w.txtCdFin->text(), QString());
    teclea(w.txtCdFin, "01");
    QCOMPARE(w.txtCdFin->text(), QString("01"));
    QCOMPARE(w.lblTxFin->text(), QString("Finca 01 INEXISTENTE"));
    sigue("La Finca 01 ha desaparecido", 4, w.txtCdFin);
    teclea(w.txtCdFin, "001");
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    w.txtTipLiq->setFocus(Qt::TabFocusReason);
    // An empty type is refused like a wrong letter, and the focus goes back to it.
    QTest::keyClick(w.txtTipLiq, Qt::Key_Backspace);
    QCOMPARE(w.lblTipLiq->text(), QString("Indicar Tipo de Liquidación"));
    sigue("Solo Liquidaciones 'O'rdinarias, 'E'xtraordinarias o de 'D'eposito", 4, w.txtTipLiq);
    QTest::keyClicks(w.txtTipLiq, "o");
    // One digit is not a date, so leaving the field empties it to its mask, and Continue then
    // reports the date as missing.
    teclea(w.txtFeDoc, "3");
    w.txtTipLiq->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.txtFeDoc->text(), QString("__/__/____"));
    sigue("Indicar Fecha de la Liquidación", 5, w.txtFeDoc);
    // 29/04 is one day short of the month's end, which the ordinary type requires.
    teclea(w.txtFeDoc, "290424");
    w.txtTipLiq->setFocus(Qt::TabFocusReason);
    sigue("En Liq.Ordinaria, la Fecha debe ser Fin de Mes", 5, w.txtFeDoc);
    // The type is changed to E along with this date: an O would be stopped by the month-end check
    // if the limit were not a month's end, and the limit itself would go untested.
    teclea(w.txtFeDoc, tope->tope.toString("ddMMyyyy"));
    w.txtTipLiq->setFocus(Qt::TabFocusReason);
    teclea(w.txtTipLiq, "e");
    sigue("Error: Fecha IGUAL o Posterior a " + FechaLarga(tope->tope), 5, w.txtFeDoc);
    // The right date but still type E, while the saved settlement is an O: the key as a whole has
    // to match.
    teclea(w.txtFeDoc, "31032024");
    w.txtTipLiq->setFocus(Qt::TabFocusReason);
    sigue("No existe Liquidación de la Finca, con esa Fecha y Tipo", 4, w.txtCdFin);

    // The count question: No, the default, posts nothing.
    teclea(w.txtTipLiq, "o");
    e.cajas().limpia();
    e.cajas().no();
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja n = e.cajas().cajas().first();
    const QString cuenta = "Encontrados 3 Movimientos de Liquidación";
    QCOMPARE(n.titulo, cuenta);
    QCOMPARE(n.texto, SaltosDeLinea(6) + cuenta + SaltosDeLinea(7) + "SI -> Correcto: Continua el Programa"
            + SaltosDeLinea(2) + "NO -> Cambiar Finca, Tipo o Fecha" + SaltosDeLinea(5));
    QCOMPARE(n.estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });

    // Lines whose movements are gone are not gathered.
    const Base liq = Estado().DaoBaseLiqDeFin;
    // Shifts the movement numbers far from those in the accounts, so the lines of the settlement
    // exist and point to nothing. The count question is not reached, and the phase stays at
    // LIQUID.
    QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("MvPreLiq") + " SET RcnoMvto = RcnoMvto + 900000 WHERE CdFin = '001'"));
    e.cajas().limpia();
    e.cajas().ok();
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    const QString nada = "No existen Movimientos para contabilizar la liquidación";
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, nada);
    QCOMPARE(e.cajas().cajas().first().texto, SaltosDeLinea(4) + nada + SaltosDeLinea(6));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });
    w.hide();
}

// The two windows share the box and differ in its last sentence. The spaces in front of the second
// are part of the text compared.
void TstVentanasLiquid::sinComodos_data()
{
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<QString>("porque");
    QTest::newRow("liquid") << "liquid" << "No se puede utilizar este programa sin los comodos";
    QTest::newRow("contaliq") << "contaliq" << "    No se puede realizar el listado";
}

// A scratch base that cannot be opened: the critical box, and the window closes itself
// at its first activation.
void TstVentanasLiquid::sinComodos()
{
    QFETCH(QString, ventana);
    QFETCH(QString, porque);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    // After the preparation, which needs the scratch base, and before the window is made: the box
    // already comes from the constructor, which is why its answer is queued ahead and its text
    // read before show().
    ComodosSinCarpeta(e, "E");
    e.cajas().aceptaAvisos();
    std::unique_ptr<QDialog> w;
    if (ventana == "liquid")
        w = std::make_unique<frmLiquid>();
    else
        w = std::make_unique<frmContaLiq>();
    const Caja c = e.cajas().cajas().last();
    QCOMPARE(c.titulo, QString("ERROR APERTURA BASE FLSCOMODOS"));
    QCOMPARE(c.texto,
        SaltosDeLinea(4) + "No se ha podido abrir Base de Datos para los Ficheros Comodos" + SaltosDeLinea(4) + porque
            + SaltosDeLinea(3));
    QCOMPARE(c.estilo, int(vbCritical));
    w->show();
    // The window closes itself when it is activated, which needs the event loop to run, hence the
    // wait instead of a plain check.
    QTRY_VERIFY(!w->isVisible());
}


// Lists what has to be seen from the click to the end of the save, in order, as VistoEnVentana
// writes it: the question with the normal pointer, the work under the hourglass with the window
// disabled, and a refusal with both given back.
void TstVentanasLiquid::esperaAlGrabar_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("vistos");
    const QString permiso = "Permiso para grabar la Liquidación (normal)";
    const QString genera = "Genera ficheros con la Liquidación (espera, inactiva)";
    for (const auto& [nombre, m] : { std::pair { "sqlite", int(Motor::SQLite) }, std::pair { "postgres", int(Motor::PostgreSQL) } }) {
        QTest::newRow(qPrintable(QString::fromLatin1(nombre) + " grabada")) << m << "grabada" << QStringList { permiso, genera };
        // A missing semaphore row does not stop the save. The notice comes while the semaphore is
        // being taken, so under the hourglass, and the work follows it.
        QTest::newRow(qPrintable(QString::fromLatin1(nombre) + " sin fila del semaforo")) << m << "sin fila"
            << QStringList { permiso, "Desaparecido Registro 'S' del 'SemaforoDao' (espera, inactiva)", genera };
        QTest::newRow(qPrintable(QString::fromLatin1(nombre) + " rechazada")) << m << "rechazada"
            << QStringList { permiso, genera,
                   "TotalPartesCol igual CERO en tabla 'HistoTxDeCol' Rgtro 001, O, 31/03/2024, 2 ¿¿¿???"
                       + SaltosDeLinea(2)
                       + "Ponga el Total de la Columna 2 en «Coeficientes y Titulos por Columna» y vuelva a calcular la "
                         "Liquidación. (normal)" };
    }
}

// The save runs under the hourglass with the window disabled, from before the semaphore
// is taken until the work ends; a refusal is shown once both are given back.
void TstVentanasLiquid::esperaAlGrabar()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    QFETCH(QStringList, vistos);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    // Column 2 is the one that the 0,05 line uses, so a total of 0 is reached by the calculation
    // and refuses the save.
    if (caso == "rechazada")
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("TxDeCol") + " SET TotDeCol = 0 WHERE CdCol = 2"));
    frmLiquid w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    tecleaLiquidacion(w);
    e.cajas().aceptaAvisos();
    e.cajas().si();
    w.cmdSigue->click();
    QCOMPARE(w.modo(), QString("G"));
    if (caso == "sin fila") {
        // Deleted after Continue and just before the save, so the save is the one to find the row
        // missing.
        const Base d = DalVex();
        QVERIFY(Ejecuta(d, "DELETE FROM " + d.tabla("SemaDalVex")));
    }
    e.cajas().limpia();
    e.cajas().si();
    {
        // The block covers the save's click alone; the repaints made while typing and filling the
        // grid are outside it.
        VistoEnVentana visto(&w, w.lblNormas);
        w.cmdGraba->click();
        // Joined to one text so that an entry too many, one missing or a wrong order shows whole
        // in the failure message.
        QCOMPARE(visto.vistos.join('\n'), vistos.join('\n'));
    }
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(w.isEnabled());
    QCOMPARE(w.modo(), QString("P"));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { caso == "rechazada" ? "PRELIQ" : "LIQUID" });
    w.hide();
}

// Another workstation holds the semaphore: its question comes under the caller's
// hourglass, and the refusal once the caller has its pointer and window back.
void TstVentanasLiquid::semaforoOcupadoAlGrabar()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    QList<LineaLiquid> l;
    QVERIFY(BuscaMovimientosPreLiquidados("001", "LQ000001", l));
    // A second session plays the other workstation: its token is written in the semaphore's row,
    // which makes the row taken by someone else. It stays open until the test ends.
    Sesion otra;
    QVERIFY(motor == Motor::SQLite ? otra.abreSqlite(e.ruta("otra.db")) : otra.abrePostgres(s.parametros()));
    const Base d = DalVex();
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("SemaDalVex") + " SET Estado = 'R', Testigo = ? WHERE Codigo = 'S'",
        { otra.testigo() }));
    // A bare widget and label take the part of the calling window. The label is not shown and so
    // not painted, which leaves the boxes as the one source of entries.
    QWidget ventana;
    QLabel normas(&ventana);
    // The No declines to go on trying for the semaphore; the refusal that follows is a notice and
    // is accepted.
    e.cajas().no();
    e.cajas().aceptaAvisos();
    VistoEnVentana visto(&ventana, &normas);
    // Sets by hand the state in which a window calls the save: disabled and under the hourglass.
    // The save gets the way back as suelta, which it has to call before it shows the refusal; the
    // second entry, noted as normal, shows that it did.
    ventana.setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AvisosLiquid avisos;
    avisos.suelta = [&] {
        QApplication::restoreOverrideCursor();
        ventana.setEnabled(true);
    };
    const ParametrosLiquid p { "001", "O", kFechaLiq, "31/03/2024", "LIQUIDACION 1T", false, "LQ000001", RevisionFinca() };
    QCOMPARE(GrabaLiquidacion(p, l, avisos, std::chrono::milliseconds(0)), FinLiquid::SinSemaforo);
    // One entry for the question and one for the refusal; a third would mean that the save asked
    // again or went on.
    QCOMPARE(visto.vistos.size(), 2);
    QVERIFY2(visto.vistos.first().startsWith("Estado del SemaforoDao = 'Rojo'"), qPrintable(visto.vistos.first()));
    QVERIFY2(visto.vistos.first().endsWith("(espera, inactiva)"), qPrintable(visto.vistos.first()));
    QCOMPARE(visto.vistos.last(), QString("No se ha Podido poner el Semaforo. Anula las modificaciones (normal)"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // The row still has the other session's token: a save that did not get the semaphore must not
    // free it.
    QCOMPARE(Filas(d, "SemaDalVex", { "Estado", "Testigo" }, "Codigo = 'S'"), QStringList { "R|" + otra.testigo() });
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "PRELIQ" });
}

// The text is the last thing noted during Continue, with or without movements. It ends in
// "(espera)" with no "inactiva": unlike the save, Continue leaves the window enabled.
void TstVentanasLiquid::esperaAlSeguir_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("conMovimientos");
    QTest::addColumn<QString>("visto");
    for (const auto& [nombre, m] : { std::pair { "sqlite", int(Motor::SQLite) }, std::pair { "postgres", int(Motor::PostgreSQL) } }) {
        QTest::newRow(qPrintable(QString::fromLatin1(nombre) + " con movimientos"))
            << m << true << "Rellena Flex con los Movimientos Encontrados (espera)";
        QTest::newRow(qPrintable(QString::fromLatin1(nombre) + " sin movimientos"))
            << m << false << "No existen Movimientos Preparados para Liquidar (espera)";
    }
}

// Continue gathers the lines and fills the grid under the hourglass; the pointer is
// back once the grid is shown, or once the lack of movements has been told.
void TstVentanasLiquid::esperaAlSeguir()
{
    VELMOR_MOTOR();
    QFETCH(bool, conMovimientos);
    QFETCH(QString, visto);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    if (!conMovimientos) {
        const Base d = DalVex();
        // The prepared lines stay and the accounting movements that they point to go. Lines
        // without their movement are not gathered, so Continue finds nothing.
        QVERIFY(Ejecuta(d, "DELETE FROM " + d.tabla("Movtos") + " WHERE CdCt = '4202001'"));
    }
    frmLiquid w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    tecleaLiquidacion(w);
    e.cajas().aceptaAvisos();
    // One Yes, for the date, is enough with nothing stored under the key.
    e.cajas().si();
    {
        VistoEnVentana v(&w, w.lblNormas);
        w.cmdSigue->click();
        // Exactly two entries: the date's question, then one repaint of the hint line. The first
        // is checked by how it begins, since the rest of that text is not of interest here.
        QCOMPARE(v.vistos.size(), 2);
        QVERIFY2(v.vistos.first().startsWith("Fecha"), qPrintable(v.vistos.first()));
        QCOMPARE(v.vistos.last(), visto);
    }
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // Without movements the window stays in entry, mode P, and the pointer is normal in both
    // cases.
    QCOMPARE(w.modo(), QString(conMovimientos ? "G" : "P"));
    w.hide();
}

// Runs the slots in the order in which the class declares them.
QTEST_MAIN(TstVentanasLiquid)
#include "tst_ventanasliquid.moc"
