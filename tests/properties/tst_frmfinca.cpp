/*
 * Drives a real frmFinca window with simulated keys and clicks and checks what its boxes show,
 * which buttons are enabled, where the focus lands and what ends up in the accounting and KUM
 * databases. A test builds an EntornoPrueba and a SesionPrueba, prepares the base records, then
 * creates the window and activates it before typing. The usual path is a three-digit code in
 * txtCdFin, Enter to start adding or changing, edits over the pages of sstDatos, and a click on
 * cmdGraba. Message boxes are scripted through e.cajas(): answers are queued before the action
 * that raises the box, and its texts are read afterwards. The search and accounts windows are
 * replaced by the functions buscador and abreCuenta.
 */
#include "FixturaFincas.h"
#include "MuestraActiva.h"
#include "PuestoPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "properties/frmFinca.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// Qt Test runs these slots in the order declared. A slot paired with a _data slot that calls
// FilasMotor runs once for each row that function adds, with the engine taken through
// VELMOR_MOTOR; the slots without such a pair run on SQLite. Each test builds its own environment,
// session and records, so none relies on rows left by an earlier one.
class TstFrmFinca : public QObject
{
    Q_OBJECT
private slots:
    void altaEdicionYReapertura_data() { FilasMotor(); }
    void altaEdicionYReapertura();
    void cargaLimpiaLasCajas();
    void codigoDeTresDigitos();
    void mayorInexistente_data() { FilasMotor(); }
    void mayorInexistente();
    void comprobacionesEnVentana();
    void paginaDelFallo_data();
    void paginaDelFallo();
    void deshacerYAnular();
    void cierreConCambios_data() { FilasMotor(); }
    void cierreConCambios();
    void busquedaYCuentaNueva();
    void cuentaSinPermiso_data() { FilasMotor(); }
    void cuentaSinPermiso();
    void cajasDeEdicion();
    void honorariosSinDecimales();
    void lugarGuardado();
    void altaDeOtroPuesto_data() { FilasMotor(); }
    void altaDeOtroPuesto();
    void servicioDeOtroPuesto_data() { FilasMotor(); }
    void servicioDeOtroPuesto();
};

namespace
{

// Enabled state of New, Modify, Save, Delete, Undo, Search, Exit, code frame, pages.
QString estado(const frmFinca& w)
{
    // One digit per control, in the order of the list below. For example 000001110 means that only
    // Search, Exit and the code frame are enabled, as with an incomplete code; 100001110 adds New,
    // 010001110 adds Modify. While a record is open, 000011001 is an addition and 000111001 a
    // change, which also allows Delete. The order is part of every expected string in the tests,
    // so a new control belongs at the end.
    QString r;
    for (const QWidget* c : std::initializer_list<const QWidget*> { w.cmdNew, w.cmdMod, w.cmdGraba,
             w.cmdAnula, w.cmdUndo, w.cmdBusca, w.cmdSalir, w.frameCodigo, w.sstDatos })
        r += c->isEnabled() ? '1' : '0';
    return r;
}

void teclea(QWidget* c, const QString& texto)
{
    // The keys are sent straight to the given widget, whether or not it has the focus. That is why
    // the tests compare QApplication::focusWidget() separately, and call setFocus() where the
    // window must react to a box being entered.
    QTest::keyClicks(c, texto);
}

void enter(QWidget* c)
{
    QTest::keyClick(c, Qt::Key_Return);
}

// Prepares what the tests share: property 001 has its account, 4202 followed by the code, and a
// section, and its tax number has a name, but no Finca row is stored. A test therefore starts with
// 001 ready to be added, unless it calls AltaFinca itself. The calls are chained, so a failure
// skips the rest and the caller's QVERIFY stops the test.
bool prepara(EntornoPrueba& e, SesionPrueba& s)
{
    if (!PreparaFincas(e, s, true))
        return false;
    return AltaCuentaFinca("4202001", "COMUNIDAD UNO") && AltaSeccion("001", "SECCION UNO")
        && AltaNif("ES", "B12345678", "COMUNIDAD UNO SL", "46", "46001");
}

// Property 002 ready to be changed, with its account and the bank code given.
bool finca002(const QString& ccc = CccValido())
{
    // The values given here satisfy the checks made on saving, so a test can spoil one of them and
    // expect a single message. The bank code is a parameter because one test needs control digits
    // that do not match.
    return AltaCuentaFinca("4202002", "COMUNIDAD DOS", "BANCO", ccc)
        && AltaFinca("002",
            { { "SeConFin", "001" }, { "Sufijo", "000" }, { "NdPropi", 4 }, { "ToHonor", 50.0 },
                { "PeriLiq", "M" }, { "FaseLiq", "LIQUID" }, { "FeIniLiq", QDate(2024, 1, 1) } });
}

// A click on the tab of page i.
void pestana(QTabWidget* t, int i)
{
    // Clicks at the centre of the tab, as the user would, where setCurrentIndex would change the
    // page without any mouse event.
    QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
}

// CdCt must stay first: the comparison of copied accounts cuts off the text before the first bar,
// since the account number is the one field that has to differ.
const QStringList kCamposCuenta { "CdCt", "TxCt", "CdPais", "Nif", "CdDir", "Banco", "DirAge", "PobBco",
    "CCC", "Clv00", "NotasBanco" };

} // namespace

// Follows one property through its whole life: added from an empty window, changed in place, and
// read back by a second window. The second window matters because it can only show what was really
// stored, not what the first one still had in its boxes.
void TstFrmFinca::altaEdicionYReapertura()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // One of the accounts that the save will derive exists beforehand, with another name and bank.
    // Its RECNO is kept so that the end of the test can tell an account updated in place from one
    // deleted and added again.
    QVERIFY(AltaCuentaFinca("4102001", "OTRO NOMBRE", "OTRO BANCO"));
    const qint64 recnoAdmin
        = ValorUnico(DalVex(), "SELECT RECNO FROM " + DalVex().tabla("Cuenta") + " WHERE CdCt = '4102001'")
              .toLongLong();

    // Declared after the environment and the session, so C++ destroys the window before either of
    // them.
    frmFinca w;
    QCOMPARE(w.windowTitle(), QString("Mantenimiento del Fichero de Fincas"));
    Activa(w);
    // QTRY_COMPARE keeps the event loop running and retries until the focus arrives or its time
    // runs out; a plain QCOMPARE could look too early, before the window has been activated.
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(w.txtCdCt->text(), QString("4202"));
    QCOMPARE(w.lblTxCt->text(), QString("MAYOR 4202"));
    // Two digits are not yet a code, so the account box keeps the bare ledger 4202 and neither New
    // nor Modify is offered. The third digit completes 4202001 and triggers the lookups: the
    // account is found, the property is not, hence New.
    teclea(w.txtCdFin, "00");
    QCOMPARE(w.txtCdCt->text(), QString("4202"));
    QCOMPARE(estado(w), QString("000001110"));
    teclea(w.txtCdFin, "1");
    QCOMPARE(w.txtCdCt->text(), QString("4202001"));
    QCOMPARE(estado(w), QString("100001110"));
    QCOMPARE(w.lblTxCt->text(), QString("COMUNIDAD UNO"));
    QCOMPARE(
        w.txtCCC[0]->text() + w.txtCCC[1]->text() + w.txtCCC[2]->text() + w.txtCCC[3]->text(), CccValido());
    QCOMPARE(w.txtTxNif->text(), QString("COMUNIDAD UNO SL"));
    QCOMPARE(w.txtNif[0]->text(), QString("B12345678"));
    // With no stored property the boxes take the values proposed for a new one as soon as the code
    // is complete, before Enter is pressed. The previous column count shows -1 here, whereas a
    // stored property shows its own figure, or nothing if it has none.
    QCOMPARE(w.txtNumero[0]->text(), QString("000"));
    QCOMPARE(w.txtNumero[2]->text(), QString("0,00 "));
    QCOMPARE(w.lblNdColsAnte->text(), QString("-1"));
    QCOMPARE(w.txtFaseLiq->text(), QString("CONTALIQ"));
    QCOMPARE(w.txtProvFon->text(), QString("PROVISION FONDO VECINOS"));
    QCOMPARE(w.txtResLegal->text(), QString("FONDO RESERVA LEGAL"));
    QCOMPARE(w.txtFechas[9]->text(), QString("__/__/____"));

    // The account exists, so Enter starts the addition at once. The code frame and Exit are
    // disabled while the record is open, which leaves Undo as the enabled way out until there is
    // something to save.
    enter(w.txtCdFin);
    QCOMPARE(QApplication::focusWidget(), w.txtCdSe);
    QCOMPARE(estado(w), QString("000011001"));
    QCOMPARE(w.lblTxSe->text(), QString("Indicar Sección Contable de la Finca"));
    teclea(w.txtCdSe, "001");
    QCOMPARE(w.lblTxSe->text(), QString("SECCION UNO"));
    QVERIFY(w.cmdGraba->isEnabled());
    enter(w.txtCdSe);
    QCOMPARE(w.sstDatos->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), w.txtNumero[0]);
    teclea(w.txtNumero[0], "5");
    enter(w.txtNumero[0]);
    QCOMPARE(w.txtNumero[0]->text(), QString("005"));
    QCOMPARE(QApplication::focusWidget(), w.txtNumero[1]);
    // The x is refused, which leaves 12; that is the NdPropi found in the stored row below.
    teclea(w.txtNumero[1], "1x2");
    enter(w.txtNumero[1]);
    QCOMPARE(QApplication::focusWidget(), w.txtPeriLiq);
    teclea(w.txtPeriLiq, "xt");
    QCOMPARE(w.txtPeriLiq->text(), QString("T"));
    enter(w.txtPeriLiq);
    QCOMPARE(QApplication::focusWidget(), w.txtNumero[2]);
    // On entry the fee box changes from its formatted text to a plain number: 0,00 becomes 0. The
    // point typed in 1234.5 is taken as the decimal mark, and leaving the box formats the value as
    // 1.234,50 with a trailing space, while the database holds 1234.5000.
    QCOMPARE(w.txtNumero[2]->text(), QString("0"));
    teclea(w.txtNumero[2], "1234.5");
    enter(w.txtNumero[2]);
    QCOMPARE(w.txtNumero[2]->text(), QString("1.234,50 "));
    QCOMPARE(QApplication::focusWidget(), w.txtFechas[9]);
    teclea(w.txtFechas[9], "01012024");
    QCOMPARE(w.txtFechas[9]->text(), QString("01/01/2024"));
    enter(w.txtFechas[9]);
    QCOMPARE(QApplication::focusWidget(), w.txtFechas[10]);
    // The two dates are left blank on purpose: Enter must let them pass without a message, and the
    // stored row shows what a blank date becomes.
    enter(w.txtFechas[10]);
    enter(w.txtFechas[11]);
    QCOMPARE(QApplication::focusWidget(), w.txtProvFon);
    QVERIFY(e.cajas().cajas().isEmpty());

    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    // Compared before the focus, so that if the save is refused the failure prints the message
    // that explains it.
    QCOMPARE(e.cajas().textos(), QStringList());
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(estado(w), QString("010001110"));
    // Blank dates are stored as 30/12/1899, day zero of the Automation date type, and not as null.
    // NdCols, whose box was never filled in, stays null. The second window below must turn both
    // back into an empty mask and an empty box.
    QCOMPARE(Filas(Kum(), "Finca",
                 { "CdFin", "Sufijo", "SeConFin", "NdPropi", "ToHonor", "PeriLiq", "FeIniLiq", "FeFinLiq",
                     "FeFraHono", "FaseLiq", "NdCols", "VtoSrv01", "TxProvFon" }),
        QStringList {
            "001|005|001|12|1234.5000|T|01/01/2024|30/12/1899|30/12/1899|CONTALIQ|<null>|30/12/1899|"
            "PROVISION FONDO VECINOS" });
    // Seven sub-accounts copied from the property's own account.
    const QStringList cuentas
        = Filas(DalVex(), "Cuenta", kCamposCuenta, "LENGTH(CdCt) = 7 AND CdCt LIKE '%001'");
    // Eight is the property's own account plus the seven derived ones. 4102001 is among them, so
    // its former name and bank must have been overwritten by those of 4202001, while its unchanged
    // RECNO shows that the row itself was kept.
    QCOMPARE(cuentas.size(), 8);
    for (const QString& c : cuentas)
        QCOMPARE(c.section('|', 1),
            Filas(DalVex(), "Cuenta", kCamposCuenta, "CdCt = '4202001'").value(0).section('|', 1));
    QCOMPARE(ValorUnico(DalVex(), "SELECT RECNO FROM " + DalVex().tabla("Cuenta") + " WHERE CdCt = '4102001'")
                 .toLongLong(),
        recnoAdmin);
    const qint64 recnoFinca = ValorUnico(Kum(), "SELECT RECNO FROM " + Kum().tabla("Finca")).toLongLong();

    // Changed in place.
    enter(w.txtCdFin);
    QCOMPARE(estado(w), QString("000111001"));
    w.sstDatos->setCurrentIndex(1);
    w.txtNumero[1]->setFocus();
    // Entering the box selects its text, so 20 replaces the stored 12 instead of being added to
    // it. The RECNO compared after the save proves that the row was updated and not inserted anew.
    teclea(w.txtNumero[1], "20");
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(
        Filas(Kum(), "Finca", { "RECNO", "NdPropi" }), QStringList { QString::number(recnoFinca) + "|20" });

    // Opened again.
    w.close();
    frmFinca w2;
    Activa(w2);
    QTRY_COMPARE(QApplication::focusWidget(), w2.txtCdFin);
    teclea(w2.txtCdFin, "001");
    QCOMPARE(estado(w2), QString("010001110"));
    QCOMPARE(w2.txtCdSe->text(), QString("001"));
    QCOMPARE(w2.txtNumero[0]->text(), QString("005"));
    QCOMPARE(w2.txtNumero[1]->text(), QString("20"));
    QCOMPARE(w2.txtNumero[2]->text(), QString("1.234,50 "));
    QCOMPARE(w2.txtPeriLiq->text(), QString("T"));
    QCOMPARE(w2.txtFechas[9]->text(), QString("01/01/2024"));
    QCOMPARE(w2.txtFechas[10]->text(), QString("__/__/____"));
    QCOMPARE(w2.txtFechas[1]->text(), QString("__/__/____"));
    QCOMPARE(w2.txtNumero[3]->text(), QString());
    QVERIFY(e.cajas().cajas().isEmpty());
}

// Loads a property with many fields filled and then one stored with nothing but its code. Whatever
// the second does not have must disappear from the boxes; a box the window forgot to clear would
// show data of 001 under the code 002, and a later save could write it there.
void TstFrmFinca::cargaLimpiaLasCajas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(AltaFinca("001",
        { { "SeConFin", "001" }, { "Sufijo", "007" }, { "NdPropi", 4 }, { "ToHonor", 50.0 },
            { "PeriLiq", "M" }, { "NdCols", 12 }, { "FeIniLiq", QDate(2024, 1, 1) },
            { "FeFinLiq", QDate(2024, 1, 31) }, { "VtoSrv02", QDate(2030, 5, 1) }, { "Servi02", "ASCENSOR" },
            { "Presi01", "PRESIDENTA" }, { "Observa", "NOTA LARGA" }, { "FaseLiq", "LIQUID" },
            { "TxProvFon", "L1" }, { "TxResLegal", "L2" } }));
    QVERIFY(AltaColumna("001", 1, "GENERAL", "1000"));
    QVERIFY(AltaColumna("001", 2, "ASCENSOR", "12.5"));
    QVERIFY(AltaFinca("002"));
    frmFinca w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    teclea(w.txtCdFin, "001");
    // The box shows the NdCols stored with the property, 12, and not the number of column rows, of
    // which there are only two. Column amounts carry four decimals and no thousands mark, and a
    // column without a row shows an empty name and 0,0000.
    QCOMPARE(w.txtNumero[3]->text(), QString("12"));
    QCOMPARE(w.lblNdColsAnte->text(), QString("12"));
    QCOMPARE(w.txtToCol[1]->text(), QString("1000,0000"));
    QCOMPARE(w.txtTxCol[2]->text(), QString("ASCENSOR"));
    QCOMPARE(w.txtToCol[2]->text(), QString("12,5000"));
    QCOMPARE(w.txtTxCol[3]->text(), QString());
    QCOMPARE(w.txtToCol[3]->text(), QString("0,0000"));
    QCOMPARE(w.txtServi[2]->text(), QString("ASCENSOR"));
    QCOMPARE(w.txtFechas[2]->text(), QString("01/05/2030"));
    QCOMPARE(w.txtFechas[10]->text(), QString("31/01/2024"));
    QCOMPARE(w.txtNumero[2]->text(), QString("50,00 "));

    // With the old code selected, the first digit replaces it whole, so the window passes through
    // two incomplete codes before it loads 002.
    w.txtCdFin->selectAll();
    teclea(w.txtCdFin, "002");
    QCOMPARE(w.txtCdFin->text(), QString("002"));
    // The property and its account are looked up separately. 002 is stored in KUM, so Modify is
    // offered, although accounting has no 4202002 and the label says so.
    QCOMPARE(estado(w), QString("010001110"));
    for (QLineEdit* c : { w.txtCdSe, w.txtNumero[0], w.txtNumero[1], w.txtNumero[2], w.txtNumero[3],
             w.txtPeriLiq, w.txtFaseLiq, w.txtProvFon, w.txtResLegal, w.txtServi[2], w.txtPresi[1],
             w.txtTxCol[1], w.txtTxCol[2] })
        QVERIFY2(c->text().isEmpty(), qPrintable(c->objectName() + " " + c->text()));
    QCOMPARE(w.lblNdColsAnte->text(), QString());
    QCOMPARE(w.txtToCol[1]->text(), QString("0,0000"));
    for (int i : { 2, 9, 10, 11 })
        QCOMPARE(w.txtFechas[i]->text(), QString("__/__/____"));
    QCOMPARE(w.txtObserva->toPlainText(), QString());
    QCOMPARE(w.lblTxCt->text(), QString("Finca Inexistente en Contabilidad"));
    QCOMPARE(w.txtCCC[0]->text(), QString());
    QCOMPARE(w.txtTxNif->text(), QString());
}

// Covers what the code box accepts, what Enter does with a code that is incomplete or has no
// account, how Escape steps back, and a code brought by the search that could not have been typed.
void TstFrmFinca::codigoDeTresDigitos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    frmFinca w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    // Of these seven characters only 0 and 1 are digits, so 01 remains. Of the 23 typed later, the
    // 2 completes 012 and the 3 is dropped because the code is full.
    teclea(w.txtCdFin, "a0-b1 .");
    QCOMPARE(w.txtCdFin->text(), QString("01"));
    QCOMPARE(w.txtCdCt->text(), QString("4202"));
    QCOMPARE(estado(w), QString("000001110"));
    // Enter on an incomplete code does nothing.
    enter(w.txtCdFin);
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(estado(w), QString("000001110"));
    teclea(w.txtCdFin, "23");
    QCOMPARE(w.txtCdFin->text(), QString("012"));
    QCOMPARE(w.lblTxCt->text(), QString("Finca Inexistente en Contabilidad"));
    // Without an accounts window the user is told what the new property needs.
    QVERIFY(!w.cmdMntoCuentas->isEnabled());
    e.cajas().limpia();
    e.cajas().ok();
    enter(w.txtCdFin);
    QCOMPARE(e.cajas().textos(),
        QStringList { "Antes de dar de Alta la Finca debe existir su Cuenta Contable 4202012" });
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    // Escape puts back the code the box had on entry, then leaves for the exit button.
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    // The message and the return of the focus do not count as a new entry: Escape still goes back
    // to the empty text the box had at first, not to 012. The next Escape only moves the focus to
    // the exit button, and the window stays open.
    QCOMPARE(w.txtCdFin->text(), QString());
    QCOMPARE(w.lblTxCt->text(), QString("MAYOR 4202"));
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), w.cmdSalir);
    QVERIFY(w.isVisible());

    // A code the search brings that is not three digits is no property.
    QVERIFY(AltaCuentaFinca("4202AB1", "LETRAS"));
    // Both the account and the property exist for AB1, so the only thing that can keep New and
    // Modify disabled is the rule that a code has three digits.
    QVERIFY(AltaFinca("AB1"));
    // Stands in for the search window: it gets the request and returns the RECNO of the chosen
    // row, from which the window reads the code.
    w.buscador = [](const PeticionBusca& p) {
        return ValorUnico(
            p.conexion, "SELECT RECNO FROM " + p.conexion.tabla(p.tabla) + " WHERE CdCt = '4202AB1'")
            .toLongLong();
    };
    w.txtCdFin->setFocus();
    QTest::keyClick(w.txtCdFin, Qt::Key_F4);
    QCOMPARE(w.txtCdFin->text(), QString("AB1"));
    QCOMPARE(estado(w), QString("000001110"));
    QCOMPARE(w.txtCdCt->text(), QString("4202"));
}

// Without the property ledger title, every key that leaves the code short says so.
void TstFrmFinca::mayorInexistente()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    const Base& d = Estado().ConexionDalVex;
    QVERIFY(Ejecuta(d, "DELETE FROM " + d.tabla("Titulo") + " WHERE CdTi = ?", { "4202" }));
    // The window may already complain about the missing ledger while it opens, so notices are
    // accepted in advance and the record of boxes is emptied before the counting starts.
    e.cajas().aceptaAvisos();
    frmFinca w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    e.cajas().limpia();
    const QString aviso = "Código de Mayor Inexistente";
    // Each pair is a key and the total of boxes shown so far. 0 gives one and 01 the second; 012
    // is complete and adds none; Backspace returns to 01 and brings the third.
    for (const auto& [tecla, cajas] : { std::pair { Qt::Key_0, 1 }, std::pair { Qt::Key_1, 2 },
             std::pair { Qt::Key_2, 2 }, std::pair { Qt::Key_Backspace, 3 } }) {
        QTest::keyClick(w.txtCdFin, tecla);
        QCOMPARE(e.cajas().cajas().size(), cajas);
    }
    QCOMPARE(e.cajas().textos(), QStringList(3, aviso));
    QCOMPARE(e.cajas().cajas().first().titulo, aviso);
    QCOMPARE(w.lblTxCt->text(), QString("Titulo de Mayor Inexistente"));
}

// Saves the same property three times. The first two attempts are refused, for the bank name and
// then for the number of owners, and must write nothing; the third passes and stores the changes
// pending since the first.
void TstFrmFinca::comprobacionesEnVentana()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    // A bank code whose control digits do not match, and no bank name.
    QVERIFY(finca002("21000418460200051332"));
    QVERIFY(
        Ejecuta(DalVex(), "UPDATE " + DalVex().tabla("Cuenta") + " SET Banco = '' WHERE CdCt = '4202002'"));
    const QStringList antes = Foto(Kum(), { "Finca" });
    const int cuentas = Cuenta(DalVex(), "Cuenta");
    frmFinca w;
    // Does nothing, but giving the window a function enables the accounts button. The test changes
    // the account directly in the database and then clicks that button, as if the user had
    // corrected it in the accounts window.
    w.abreCuenta = [](const QString&) {};
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    teclea(w.txtCdFin, "002");
    enter(w.txtCdFin);
    QCOMPARE(estado(w), QString("000111001"));
    w.sstDatos->setCurrentIndex(3);
    teclea(w.txtPresi[1], "juan");
    QCOMPARE(w.txtPresi[1]->text(), QString("JUAN"));
    e.cajas().ok();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "La Cuenta 4202002 no tiene Nombre Banco" });
    // A fault in the account's bank data cannot be mended on these pages, so neither the page nor
    // the focus moves. Search is off in the expected state because the focus is on the save button
    // and not on a box that can be searched.
    QCOMPARE(w.sstDatos->currentIndex(), 3);
    QCOMPARE(QApplication::focusWidget(), w.cmdGraba);
    QCOMPARE(estado(w), QString("001110001"));

    // An economic fault sends the user to page 1, on the suffix.
    QVERIFY(Ejecuta(
        DalVex(), "UPDATE " + DalVex().tabla("Cuenta") + " SET Banco = 'BANCO' WHERE CdCt = '4202002'"));
    // Coming back from the accounts window reads the account again, which is how the bank name
    // reaches its box. The name typed on page 3 is still pending, so Save stays enabled.
    QTest::mouseClick(w.cmdMntoCuentas, Qt::LeftButton);
    QCOMPARE(w.txtBanco->text(), QString("BANCO"));
    QVERIFY(w.cmdGraba->isEnabled());
    w.sstDatos->setCurrentIndex(1);
    w.txtNumero[1]->setFocus();
    w.txtNumero[1]->selectAll();
    teclea(w.txtNumero[1], "0");
    w.txtPeriLiq->setFocus();
    e.cajas().limpia();
    e.cajas().ok();
    // Moves away from page 1 first; otherwise the check that the refused save brings the user
    // there would prove nothing.
    w.sstDatos->setCurrentIndex(2);
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "El Nº de Propietarios o Locales NO debe ser CERO" });
    QCOMPARE(w.sstDatos->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), w.txtNumero[0]);
    QCOMPARE(Foto(Kum(), { "Finca" }), antes);
    QCOMPARE(Cuenta(DalVex(), "Cuenta"), cuentas);

    // The bank code is only required present: the save goes through.
    w.txtNumero[1]->setFocus();
    teclea(w.txtNumero[1], "4");
    e.cajas().limpia();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList());
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(Filas(Kum(), "Finca", { "CdFin", "NdPropi", "Presi01" }), QStringList { "002|4|JUAN" });
    // 5722002 is one of the accounts derived on saving, and it carries the bank code exactly as
    // given, with its unmatched control digits.
    QCOMPARE(
        Filas(DalVex(), "Cuenta", { "CCC" }, "CdCt = '5722002'"), QStringList { "21000418460200051332" });
}

// Each row holds the fault to provoke, the exact message and the page that must be in front
// afterwards. The text in caso selects the branch in paginaDelFallo, so both must change together.
void TstFrmFinca::paginaDelFallo_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("pagina");
    QTest::newRow("sin seccion") << "seccion"
                                 << "Indicar Sección Contable de la Finca" << 0;
    QTest::newRow("cuenta anulada") << "cuenta"
                                    << "No existe Cuenta de la Finca en Contabilidad" << 0;
    QTest::newRow("servicio vencido") << "vencido"
                                      << "Vencida Linea 3. Modificar o Quitar el Vto" << 2;
    QTest::newRow("vencimiento sin servicio") << "sinservicio"
                                              << "Si no hay Servicio, no hay Vencimiento" << 2;
}

// A refused save shows its one message and the page of the field to mend, whatever page
// the user was on; the section and account faults put the focus in the section.
void TstFrmFinca::paginaDelFallo()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensaje);
    QFETCH(int, pagina);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(finca002());
    const QStringList antes = Foto(Kum(), { "Finca" });
    frmFinca w;
    w.abreCuenta = [](const QString&) {};
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    teclea(w.txtCdFin, "002");
    enter(w.txtCdFin);
    // The date is counted from today so that the test does not age: -1 is always expired and 30
    // always ahead. Enter makes the box take the date before the test goes on.
    const auto fecha = [&](int n, int dias) {
        w.txtFechas[n]->setFocus();
        teclea(w.txtFechas[n], QDate::currentDate().addDays(dias).toString("ddMMyyyy"));
        enter(w.txtFechas[n]);
    };
    if (caso == "seccion") {
        w.txtCdSe->selectAll();
        QTest::keyClick(w.txtCdSe, Qt::Key_Backspace);
    } else if (caso == "cuenta") {
        // The account is deleted after the window has loaded it, so the fault is found only if the
        // save looks in accounting again. The name typed next is there just to give the window a
        // change to save.
        QVERIFY(Ejecuta(DalVex(), "DELETE FROM " + DalVex().tabla("Cuenta") + " WHERE CdCt = '4202002'"));
        pestana(w.sstDatos, 3);
        teclea(w.txtPresi[1], "ana");
    } else {
        pestana(w.sstDatos, 2);
        if (caso == "vencido") {
            w.txtServi[3]->setFocus();
            teclea(w.txtServi[3], "limpieza");
            fecha(3, -1);
        } else {
            fecha(2, 30);
        }
    }
    // Goes to a page other than the expected one, 4 or 3 against 0 or 2, so that the page seen
    // after the save must have been set by the refusal.
    pestana(w.sstDatos, caso == "seccion" ? 4 : 3);
    e.cajas().ok();
    QString rotuloConLaCaja;
    // Runs while the box is on screen, the only moment at which the label can be seen before the
    // save returns. It captures local variables by reference and e outlives them, so it is removed
    // right after the click.
    e.cajas().alMostrar = [&](const Caja&) { rotuloConLaCaja = w.lblTxCt->text(); };
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    e.cajas().alMostrar = {};
    QCOMPARE(e.cajas().textos(), QStringList { mensaje });
    QCOMPARE(e.cajas().cajas().at(0).titulo, mensaje);
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbInformation));
    QCOMPARE(w.sstDatos->currentIndex(), pagina);
    if (pagina == 0)
        QCOMPARE(QApplication::focusWidget(), w.txtCdSe);
    // The account's message is in its label already while its box is up.
    if (caso == "cuenta")
        QCOMPARE((QStringList { rotuloConLaCaja, w.lblTxCt->text() }), (QStringList { mensaje, mensaje }));
    QVERIFY(w.cmdGraba->isEnabled());
    QCOMPARE(Foto(Kum(), { "Finca" }), antes);
}

// Checks the ways out of an open record: Undo without changes, Escape inside a box, Undo with
// changes, and Delete, which asks for permission but leaves the property stored.
void TstFrmFinca::deshacerYAnular()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(AltaFinca("001", { { "SeConFin", "001" }, { "Servi01", "LIMPIEZA" } }));
    frmFinca w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    teclea(w.txtCdFin, "001");
    enter(w.txtCdFin);
    // Without changes Undo asks nothing.
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QVERIFY(e.cajas().cajas().isEmpty());

    enter(w.txtCdFin);
    w.sstDatos->setCurrentIndex(2);
    QCOMPARE(QApplication::focusWidget(), w.txtFechas[1]);
    enter(w.txtFechas[1]);
    QCOMPARE(QApplication::focusWidget(), w.txtServi[1]);
    teclea(w.txtServi[1], "x");
    QCOMPARE(w.txtServi[1]->text(), QString("X"));
    // Escape restores, a second one goes to Undo.
    QTest::keyClick(w.txtServi[1], Qt::Key_Escape);
    QCOMPARE(w.txtServi[1]->text(), QString("LIMPIEZA"));
    QTest::keyClick(w.txtServi[1], Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), w.cmdUndo);
    w.txtServi[1]->setFocus();
    teclea(w.txtServi[1], "x");
    e.cajas().no();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Permiso para Anular Trabajo"));
    QCOMPARE(
        e.cajas().textos().at(0), QString("¿Desea perder las Modificaciones Realizadas en el Registro?"));
    // vbDefaultButton2 makes No the default, so pressing Enter by habit does not lose the work.
    // The question for Delete uses the same default with an exclamation icon.
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    QCOMPARE(w.txtServi[1]->text(), QString("X"));

    e.cajas().limpia();
    e.cajas().no();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Permiso para Anular Registro 001"));
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbYesNo + vbExclamation + vbDefaultButton2));
    QCOMPARE(w.txtServi[1]->text(), QString("X"));
    e.cajas().limpia();
    // Two answers are queued because two boxes follow: Yes to the permission, then the notice that
    // another program must be used. The window then drops the typed X, shows the stored LIMPIEZA
    // again and returns to the code box, and the Finca row is still there.
    e.cajas().si().ok();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("UTILIZAR PROGRAMA ADECUADO PARA ANULAR FINCAS"));
    QCOMPARE(e.cajas().textos().at(1),
        QString("Para anular una finca, debe usarse\r\n\r\nun programa especial que realice\r\n\r\n"
                "los controles necesarios antes de\r\n\r\nproceder realmente a su anulación."));
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(w.txtServi[1]->text(), QString("LIMPIEZA"));
    QCOMPARE(Cuenta(Kum(), "Finca"), 1);
}

// The close box on a record with unsaved input, also after a refused save, asks nothing:
// the window closes, stores its place and size, and writes nothing of the record.
void TstFrmFinca::cierreConCambios()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(finca002());
    // An empty bank name makes the save fail, which leaves the window with a refused save and a
    // pending change when it is closed.
    QVERIFY(
        Ejecuta(DalVex(), "UPDATE " + DalVex().tabla("Cuenta") + " SET Banco = '' WHERE CdCt = '4202002'"));
    const QStringList antes = Foto(Kum(), { "Finca" });
    frmFinca w;
    w.abreCuenta = [](const QString&) {};
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    teclea(w.txtCdFin, "002");
    enter(w.txtCdFin);
    w.sstDatos->setCurrentIndex(3);
    teclea(w.txtPresi[1], "juan");
    e.cajas().ok();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "La Cuenta 4202002 no tiene Nombre Banco" });
    QVERIFY(w.cmdGraba->isEnabled());

    e.cajas().limpia();
    const QString app = Estado().CodigoAplicacion();
    // Nothing is stored under this key yet, so the width found after closing must have been
    // written by this close.
    QVERIFY(GetSetting(app, "frmFinca", "WIDTH").isEmpty());
    QVERIFY(w.close());
    QVERIFY(!w.isVisible());
    QVERIFY(e.cajas().cajas().isEmpty());
    QVERIFY(!GetSetting(app, "frmFinca", "WIDTH").isEmpty());
    QCOMPARE(Foto(Kum(), { "Finca" }), antes);
}

// Covers the two helper windows reached from the code box: the search opened by F4 and the
// accounts window opened for a property that has no account. Both are replaced by functions that
// record how they were called.
void TstFrmFinca::busquedaYCuentaNueva()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    frmFinca w;
    QList<PeticionBusca> pedidas;
    w.buscador = [&pedidas](const PeticionBusca& p) {
        pedidas << p;
        return ValorUnico(
            p.conexion, "SELECT RECNO FROM " + p.conexion.tabla(p.tabla) + " WHERE CdCt = '4202001'")
            .toLongLong();
    };
    QStringList abiertas;
    w.abreCuenta = [&abiertas](const QString& cdCt) {
        abiertas << cdCt;
        // Creates the account, as the user would do in the real window, so that the lookup on
        // return finds it.
        AltaCuentaFinca(cdCt, "CREADA");
    };
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QTest::keyClick(w.txtCdFin, Qt::Key_F4);
    QCOMPARE(pedidas.size(), 1);
    QCOMPARE(pedidas.at(0).tabla, QString("Cuenta"));
    QCOMPARE(pedidas.at(0).valorDesde, QString("4202"));
    QCOMPARE(pedidas.at(0).operador, QString("Like"));
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(estado(w), QString("100001110"));

    // A new property whose account is missing opens the account window first.
    w.txtCdFin->selectAll();
    teclea(w.txtCdFin, "003");
    QCOMPARE(w.lblTxCt->text(), QString("Finca Inexistente en Contabilidad"));
    // The first Enter only opens the accounts window for 4202003 and comes back to the code box,
    // where New is now offered. It takes a second Enter to begin the addition, and that one must
    // not open the accounts window again.
    enter(w.txtCdFin);
    QCOMPARE(abiertas, QStringList { "4202003" });
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(w.lblTxCt->text(), QString("CREADA"));
    QCOMPARE(estado(w), QString("100001110"));
    enter(w.txtCdFin);
    QCOMPARE(QApplication::focusWidget(), w.txtCdSe);
    QCOMPARE(abiertas.size(), 1);
}

// The boxes of edit mode as the user types into them: caps, key filters, hints, the
// phase box behind its label, the Enter chain over the last pages.
void TstFrmFinca::cajasDeEdicion()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(AltaFinca("001", { { "SeConFin", "001" }, { "Servi01", "LIMPIEZA" }, { "FaseLiq", "LIQUID" } }));
    frmFinca w;
    QStringList abiertas;
    w.abreCuenta = [&abiertas](const QString& cdCt) { abiertas << cdCt; };
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    const QList<std::pair<QWidget*, QString>> ayudas { { w.cmdNew,
                                                           "Inicia  Introducción Datos en el Registro" },
        { w.cmdMod, "Inicia Modificación datos del Registro" }, { w.cmdGraba, "Graba El Registro Actual" },
        { w.cmdAnula, "Anula el Registro Actual" },
        { w.cmdUndo, "Anula Modificaciones efectuadas en el Registro Actual" },
        { w.cmdBusca, "Busca el Campo Actual" }, { w.cmdSalir, "Finaliza la Ejecucion del Programa Actual" },
        { w.cmdMnuMntos, "Mantenimiento de Ficheros" }, { w.txtCdFin, "Código de la Parcela" },
        { w.txtNumero[2], "Importe Mensual de Honorarios" },
        { w.txtFaseLiq, "Fase o Ciclo de Liquidacion de esta finca (FraHonor, Preliq, Liquid y ContaLiq)" } };
    for (const auto& [c, ayuda] : ayudas)
        QCOMPARE(c->toolTip(), ayuda);
    teclea(w.txtCdFin, "001");
    enter(w.txtCdFin);
    QCOMPARE(QApplication::focusWidget(), w.txtCdSe);
    QVERIFY(!w.cmdGraba->isEnabled());

    // Entering and leaving a number box formats it and leaves the record unmodified.
    pestana(w.sstDatos, 1);
    QCOMPARE(QApplication::focusWidget(), w.txtNumero[0]);
    // The stored property has no suffix or number of owners, so entering the boxes fills in 000
    // and 0. That text comes from the formatting and not from the user, so Save must remain
    // disabled.
    QCOMPARE(w.txtNumero[0]->text(), QString("000"));
    enter(w.txtNumero[0]);
    QCOMPARE(w.txtNumero[1]->text(), QString("0"));
    enter(w.txtNumero[1]);
    QCOMPARE(QApplication::focusWidget(), w.txtPeriLiq);
    QVERIFY(!w.cmdGraba->isEnabled());
    // The period takes one of its letters, one only.
    teclea(w.txtPeriLiq, "xt");
    // End removes any selection, so the b would be a second letter and not a replacement; the box
    // holds one and refuses it.
    QTest::keyClick(w.txtPeriLiq, Qt::Key_End);
    teclea(w.txtPeriLiq, "b");
    QCOMPARE(w.txtPeriLiq->text(), QString("T"));
    // The hint depends on the letter in the box, T giving Trimestral, and is looked for after the
    // mouse moves over it. QTRY_COMPARE allows for the movement being handled a little later.
    QTest::mouseMove(w.txtPeriLiq);
    QTRY_COMPARE(w.txtPeriLiq->toolTip(), QString("Liquidación Trimestral"));
    QVERIFY(w.cmdGraba->isEnabled());
    enter(w.txtPeriLiq);
    // A mark alone is left as 0.
    teclea(w.txtNumero[2], ",");
    enter(w.txtNumero[2]);
    QCOMPARE(w.txtNumero[2]->text(), QString("0,00 "));
    w.txtNumero[2]->setFocus(Qt::OtherFocusReason);
    QCOMPARE(w.txtNumero[2]->selectedText(), QString("0"));
    // Eleven digits are typed and the first nine stay.
    teclea(w.txtNumero[2], "12345678901");
    QCOMPARE(w.txtNumero[2]->text(), QString("123456789"));
    enter(w.txtNumero[2]);
    QCOMPARE(QApplication::focusWidget(), w.txtFechas[9]);
    QCOMPARE(w.txtFechas[9]->toolTip(), QString("Indicar Fecha Inicio de la Ultima Liquidacion"));
    // An impossible date keeps the focus; Escape in a date box only puts back its text.
    e.cajas().aceptaAvisos();
    // The 31st of February fills the mask but is no date, so Enter does not leave the box. After
    // Escape has put back the blank text, Enter moves on, since a blank date is allowed.
    teclea(w.txtFechas[9], "31022024");
    enter(w.txtFechas[9]);
    QCOMPARE(QApplication::focusWidget(), w.txtFechas[9]);
    QTest::keyClick(w.txtFechas[9], Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), w.txtFechas[9]);
    QCOMPARE(w.txtFechas[9]->text(), QString("__/__/__"));
    enter(w.txtFechas[9]);
    QCOMPARE(QApplication::focusWidget(), w.txtFechas[10]);
    QCOMPARE(w.txtFechas[10]->toolTip(), QString("Indicar Fecha Final de la Ultima Liquidacion"));

    // The phase box opens only from its label, caps its text and leads to the first line.
    QVERIFY(!w.txtFaseLiq->isEnabled());
    QTest::mouseClick(w.lblFaseLiq, Qt::LeftButton);
    QVERIFY(w.txtFaseLiq->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.txtFaseLiq);
    // The box holds eight characters, so the eleven typed are cut to PRELIQUI. The lines and names
    // further on are tested the same way: 45 letters leave 40, and 55 leave 50.
    teclea(w.txtFaseLiq, "preliquidar");
    QCOMPARE(w.txtFaseLiq->text(), QString("PRELIQUI"));
    enter(w.txtFaseLiq);
    QCOMPARE(QApplication::focusWidget(), w.txtProvFon);
    teclea(w.txtProvFon, QString(45, u'a'));
    QCOMPARE(w.txtProvFon->text(), QString(40, u'A'));
    // Leaving the page and returning must lock the phase box again, so each change of phase needs
    // a new click on its label.
    pestana(w.sstDatos, 2);
    pestana(w.sstDatos, 1);
    QVERIFY(!w.txtFaseLiq->isEnabled());

    // Services and notes: each Enter on, the last of a page to the next page.
    pestana(w.sstDatos, 2);
    QCOMPARE(QApplication::focusWidget(), w.txtFechas[1]);
    QCOMPARE(w.txtFechas[1]->toolTip(), QString("Indicar Fecha Vencimiento del Servicio 1"));
    enter(w.txtFechas[1]);
    teclea(w.txtServi[1], QString(55, u'z'));
    QCOMPARE(w.txtServi[1]->text(), QString(50, u'Z'));
    w.txtServi[8]->setFocus();
    enter(w.txtServi[8]);
    QCOMPARE(w.sstDatos->currentIndex(), 3);
    QCOMPARE(QApplication::focusWidget(), w.txtPresi[1]);
    for (int i = 1; i < 8; ++i)
        enter(w.txtPresi[i]);
    teclea(w.txtPresi[8], QString(55, u'n'));
    QCOMPARE(w.txtPresi[8]->text(), QString(50, u'N'));
    enter(w.txtPresi[8]);
    QCOMPARE(w.sstDatos->currentIndex(), 4);
    QCOMPARE(QApplication::focusWidget(), w.txtObserva);
    teclea(w.txtObserva, "uno");
    // In the notes Enter starts a new line instead of moving to another box, as it does in the
    // single-line ones.
    enter(w.txtObserva);
    teclea(w.txtObserva, "dos");
    QCOMPARE(w.txtObserva->toPlainText(), QString("UNO\nDOS"));

    // The section: an unknown code says so; the account window leaves the save state
    // as it found it and brings the focus back to the section.
    pestana(w.sstDatos, 0);
    QCOMPARE(QApplication::focusWidget(), w.txtCdSe);
    teclea(w.txtCdSe, "9999");
    QCOMPARE(w.txtCdSe->text(), QString("999"));
    QCOMPARE(w.lblTxSe->text(), QString("Sección Inexistente"));
    // Escape restores more than the text: the section is looked up again and its name replaces the
    // notice about an unknown one.
    QTest::keyClick(w.txtCdSe, Qt::Key_Escape);
    QCOMPARE(w.txtCdSe->text(), QString("001"));
    QCOMPARE(w.lblTxSe->text(), QString("SECCION UNO"));
    QTest::mouseClick(w.cmdMntoCuentas, Qt::LeftButton);
    QCOMPARE(abiertas, QStringList { "4202001" });
    QCOMPARE(QApplication::focusWidget(), w.txtCdSe);
    QVERIFY(w.cmdGraba->isEnabled());

    e.cajas().limpia();
    e.cajas().no();
    QTest::mouseClick(w.cmdAnula, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "¿Realmente Desea Anular el Registro?" });
    QCOMPARE(w.txtObserva->toPlainText(), QString("UNO\nDOS"));
}

// Closed by its exit button, the window keeps its place for the next opening.
// With a currency of no decimals the fee box takes neither the comma nor the point.
void TstFrmFinca::honorariosSinDecimales()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(finca002());
    // Set before the window is created, so it already holds whenever the window reads it.
    Constantes().NdDeciMonedaBase = 0;
    frmFinca w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    teclea(w.txtCdFin, "002");
    enter(w.txtCdFin);
    pestana(w.sstDatos, 1);
    QLineEdit* honorarios = w.txtNumero[2];
    QTest::mouseClick(honorarios, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), honorarios);
    // Selects what finca002 stored as the fee, so that the typed text replaces it. Of 1.2,5 only
    // the digits are taken, which gives 125.
    honorarios->selectAll();
    teclea(honorarios, "1.2,5");
    QCOMPARE(honorarios->text(), QString("125"));
}

// Moves a window, closes it with its exit button and expects a second one to open in the same
// place. The inner block destroys the first window before the second is created.
void TstFrmFinca::lugarGuardado()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QPoint lugar;
    {
        frmFinca w;
        Activa(w);
        QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
        // If the window already stood at the target point, the move would change nothing and the
        // final comparison could pass without any stored place.
        QVERIFY(w.pos() != QPoint(0, 37));
        w.move(0, 37);
        // The position is read back instead of assuming (0, 37), because the window system may
        // adjust a requested move.
        lugar = w.pos();
        QTest::mouseClick(w.cmdSalir, Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }
    frmFinca otra;
    Activa(otra);
    QCOMPARE(otra.pos(), lugar);
}

// The account window opens from here only for a user allowed the account program.
void TstFrmFinca::cuentaSinPermiso()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    Estado().KeyUsuActivo = "ANA";
    frmFinca w;
    QStringList abiertas;
    w.abreCuenta = [&abiertas](const QString& cdCt) { abiertas << cdCt; };
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    teclea(w.txtCdFin, "003");
    e.cajas().ok();
    enter(w.txtCdFin);
    QCOMPARE(e.cajas().textos(), QStringList { "Ese programa NO puede ser utilizado sin autorización" });
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbCritical));
    QVERIFY(abiertas.isEmpty());
    QVERIFY(w.isVisible());

    // The permission's code in capitals, as the permission grid stores it.
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v,
        "INSERT INTO " + v.tabla("Autoriza")
            + " (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw) VALUES ('KUM', ?, 'ANA', 'CUENTA', '')",
        { Estado().KeyEmpActiva }));
    e.cajas().limpia();
    w.txtCdFin->setFocus();
    // The function given here records the call without creating an account, so the test ends with
    // the request for 4202003 and no message.
    enter(w.txtCdFin);
    QCOMPARE(abiertas, QStringList { "4202003" });
    QVERIFY(e.cajas().cajas().isEmpty());
}

// A new property typed here while another workstation added the same code: refused,
// the stored property is shown untouched and ready for Modify, and changed from there.
void TstFrmFinca::altaDeOtroPuesto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmFinca w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    teclea(w.txtCdFin, "001");
    enter(w.txtCdFin);
    teclea(w.txtCdSe, "001");
    enter(w.txtCdSe);
    teclea(w.txtNumero[0], "5");
    enter(w.txtNumero[0]);
    teclea(w.txtNumero[1], "12");
    enter(w.txtNumero[1]);
    teclea(w.txtPeriLiq, "t");
    enter(w.txtPeriLiq);
    teclea(w.txtNumero[2], "100");
    enter(w.txtNumero[2]);
    teclea(w.txtFechas[9], "01012024");
    enter(w.txtFechas[9]);
    // Stored only after the window has begun its addition, so the window cannot know of it. Its
    // values differ from the typed ones, with 8 owners against 12 and period S against T, and its
    // service lets the test tell which of the two versions survives.
    QVERIFY(AltaFinca("001",
        { { "SeConFin", "001" }, { "Sufijo", "005" }, { "Servi01", "LIMPIEZA" }, { "NdPropi", 8 }, { "PeriLiq", "S" },
            { "ToHonor", 90 }, { "FeIniLiq", QDate(2024, 2, 1) }, { "FaseLiq", "CONTALIQ" } }));
    e.cajas().ok();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY2(e.cajas().textos().first().contains("Otro puesto ha dado de alta la Finca 001"),
        qPrintable(e.cajas().textos().first()));
    QCOMPARE(Filas(Kum(), "Finca", { "CdFin", "Servi01" }), QStringList { "001|LIMPIEZA" });
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(estado(w), QString("010001110"));
    QCOMPARE(w.txtServi[1]->text(), QString("LIMPIEZA"));

    // The window must now be working on the stored row: 20 owners are saved while LIMPIEZA, which
    // was never typed here, stays as it was.
    e.cajas().limpia();
    enter(w.txtCdFin);
    w.sstDatos->setCurrentIndex(1);
    w.txtNumero[1]->setFocus();
    teclea(w.txtNumero[1], "20");
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(Filas(Kum(), "Finca", { "CdFin", "NdPropi", "Servi01" }), QStringList { "001|20|LIMPIEZA" });
}

// A service typed here while another workstation changed it: refused, naming the box
// as the window labels it; the window then shows the property as stored.
void TstFrmFinca::servicioDeOtroPuesto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(AltaFinca("001",
        { { "SeConFin", "001" }, { "Sufijo", "005" }, { "Servi01", "LIMPIEZA" }, { "NdPropi", 8 }, { "PeriLiq", "S" },
            { "ToHonor", 90 }, { "FeIniLiq", QDate(2024, 2, 1) }, { "FaseLiq", "CONTALIQ" } }));
    frmFinca w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    teclea(w.txtCdFin, "001");
    enter(w.txtCdFin);
    w.sstDatos->setCurrentIndex(2);
    w.txtServi[1]->setFocus();
    teclea(w.txtServi[1], "jardin");
    // Changes the row behind the window's back. Three values are now in play: LIMPIEZA as loaded,
    // JARDIN as typed and PORTERIA as stored. The stored one no longer matches the loaded one, so
    // the save has to be refused instead of overwriting it.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET Servi01 = 'PORTERIA'"));
    e.cajas().ok();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY2(e.cajas().textos().first().contains("Otro puesto ha cambiado «Servicio 1» de la Finca 001"),
        qPrintable(e.cajas().textos().first()));
    QCOMPARE(Filas(Kum(), "Finca", { "Servi01" }), QStringList { "PORTERIA" });
    QVERIFY2(e.cajas().textos().first().contains("Se muestra la Finca como está ahora"),
        qPrintable(e.cajas().textos().first()));
    QCOMPARE(w.txtServi[1]->text(), QString("PORTERIA"));
    // The typed text is gone and the window is back to browsing: nothing is left to save, and
    // Modify starts again from the current row.
    QVERIFY(!w.cmdGraba->isEnabled());
    QVERIFY(w.cmdMod->isEnabled());
}

// Supplies main() with a QApplication, which widgets require. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TstFrmFinca)
#include "tst_frmfinca.moc"
