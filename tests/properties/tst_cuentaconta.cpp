/*
 * Drives the account window with simulated typing and clicks against a database, then compares
 * both the widgets and the stored rows. A typical test gets its engine from a data row, opens the
 * environment and session, has prepara lay down the ledger titles and opens frmCuentaAdo. Answers
 * to message boxes are queued in e.cajas() before the action that raises them, and a final
 * pendientes() of 0 shows that no expected box failed to appear. partesCCC checks the plain
 * functions with no window or database, and desdeLaFinca reaches the account window from the
 * property window.
 */
#include "FixturaFincas.h"
#include "PuestoPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunPuesto.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "properties/FunCuentaConta.h"
#include "properties/VentanasPropiedades.h"
#include "properties/frmCuentaAdo.h"
#include "properties/frmFinca.h"
#include "properties/frmSecionAdo.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Focus and key checks depend on the window really being active, so this waits for it. QVERIFY
// returns from this helper alone: on failure the test is marked failed but its caller runs on.
void activa(QWidget& w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// A ledger title with the flags given (name=value), the rest null.
bool titulo(const QString& cdTi, const QVariantMap& flags = {})
{
    const Base b = DalVex();
    // Deleting first lets a test call this again for the same code to replace its flags, as the
    // case loops do. A column left out of the new flags goes back to what a fresh row has.
    Ejecuta(b, "DELETE FROM " + b.tabla("Titulo") + " WHERE CdTi = ?", { cdTi });
    QStringList campos { "CdTi", "TxTi", "ActPas", "TerBan" };
    QVariantList valores { cdTi, "TITULO " + cdTi, "A", "N" };
    // Name and value are added in the same pass, so columns, placeholders and bound values stay in
    // step: two flags give six names, six question marks and six values. A flag must not repeat
    // one of the four fixed columns, or the INSERT would name it twice.
    for (auto i = flags.cbegin(); i != flags.cend(); ++i) {
        campos << i.key();
        valores << i.value();
    }
    return Ejecuta(b,
        "INSERT INTO " + b.tabla("Titulo") + " (" + campos.join(", ") + ") VALUES ("
            + QStringList(campos.size(), "?").join(", ") + ")",
        valores);
}

// Reads one column of the row whose key equals valor. Table, column and key names go into the SQL
// as text and only the value is bound, so names must be literals from the tests. The tests take an
// invalid result as "no such row" and ask for the key column itself when existence is all they
// check.
QVariant campo(const QString& tabla, const QString& c, const QString& clave, const QString& valor)
{
    const Base b = DalVex();
    return ValorUnico(b, "SELECT " + c + " FROM " + b.tabla(tabla) + " WHERE " + clave + " = ?", { valor });
}

bool prepara(EntornoPrueba& e, SesionPrueba& s)
{
    if (!PreparaFincas(e, s, true))
        return false;
    // The shorter codes are the levels above the four-digit titles. Typing 4300 one digit at a
    // time passes through 4, 43 and 430, and the window looks for a title at each step.
    for (const char* t : { "4", "43", "430", "5", "2", "28", "281", "68", "681", "62", "623" })
        if (!titulo(t))
            return false;
    // 4300 numbers its accounts automatically and last gave out 41, so the next one is 42. 2810
    // asks for amortisation data, and 6810 and 6230 are the accepted and the refused expense
    // titles in bancoYAmortizacion.
    return titulo("4300", { { "CodAuto", "S" }, { "LgSubC", 0 }, { "UltSubC", "00000041" } })
        && titulo("2810", { { "PideAmorti", "S" }, { "PideNif", "N" } }) && titulo("6810") && titulo("6230");
}

// Typed into the box the focus is on.
void teclea(QLineEdit* c, const QString& t)
{
    // Moves the cursor behind the existing text and drops any selection, so typing appends instead
    // of replacing: "CLIENTE 42" followed by " BIS" becomes "CLIENTE 42 BIS".
    c->end(false);
    QTest::keyClicks(c, t);
}

} // namespace

// Qt Test runs a slot once for each row its _data companion adds, here the rows of FilasMotor.
// partesCCC has no companion and runs once. A new test that needs the database wants both slots,
// since its session is opened with the row's engine.
class TstCuentaConta : public QObject
{
    Q_OBJECT
private slots:
    void codigoPorNiveles_data() { FilasMotor(); }
    void codigoPorNiveles();
    void codigoAutomatico_data() { FilasMotor(); }
    void codigoAutomatico();
    void anulacion_data() { FilasMotor(); }
    void anulacion();
    void bancoYAmortizacion_data() { FilasMotor(); }
    void bancoYAmortizacion();
    void buscaTitulos_data() { FilasMotor(); }
    void buscaTitulos();
    void partesCCC();
    void anulaPlan08_data() { FilasMotor(); }
    void anulaPlan08();
    void nifDeOtroPais_data() { FilasMotor(); }
    void nifDeOtroPais();
    // Qt Test calls this after every test row, also a failed one, so the chart setting written by
    // anulaPlan08 cannot leak into the tests that follow.
    void cleanup() { GrabaAjusteInstalacion(kClavePlanContable, QString()); }
    void desdeLaFinca_data() { FilasMotor(); }
    void desdeLaFinca();
};

void TstCuentaConta::codigoPorNiveles()
{
    // The macro supplies the variable motor that the session is opened with, so it has to come
    // first.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmCuentaAdo w;
    activa(w);
    QCOMPARE(w.windowTitle(), QString("Mantenimiento Fichero CUENTA"));
    QCOMPARE(w.lblTxTi->text(), QString("Indicar Código Titulo de Mayor"));
    QLineEdit* cd = w.txtCodRgtro(1);
    QTest::keyClicks(cd, "4");
    QCOMPARE(w.lblTxTi->text(), QString("TITULO 4"));
    // Only digits within the title.
    QTest::keyClicks(cd, "x3");
    QCOMPARE(w.lblTxTi->text(), QString("TITULO 43"));
    QTest::keyClicks(cd, "0");
    QCOMPARE(w.lblActPas->text(), QString("A"));
    QTest::keyClicks(cd, "0");
    QCOMPARE(cd->text(), QString("4300"));
    QCOMPARE(w.lblTxTi->text(), QString("TITULO 4300"));
    // Automatic codes: New at the title code only.
    QVERIFY(w.cmdNew->isEnabled());
    // Behind the four title digits letters are accepted and turned to capitals. New goes off
    // because this title numbers its accounts itself, so a sub-code may not be typed.
    QTest::keyClicks(cd, "a");
    QCOMPARE(cd->text(), QString("4300A"));
    QVERIFY(!w.cmdNew->isEnabled());

    // A level that does not exist loses its last character.
    cd->selectAll();
    // The selection makes "5" replace the whole code. Title 5 exists and 59 does not, so the next
    // key raises the box.
    QTest::keyClicks(cd, "5");
    // The answer has to be queued before the key that opens the box, as the key click does not
    // return until the box has been answered.
    e.cajas().ok();
    QTest::keyClicks(cd, "9");
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Titulo de Mayor Inexistente"));
    QCOMPARE(cd->text(), QString("5"));
    QCOMPARE(w.lblTxTi->text(), QString("Titulo de Mayor Inexistente"));
    QVERIFY(!w.cmdNew->isEnabled());

    // New for a missing sub-account by the title's DaAltas, CodAuto and LgSubC.
    const struct {
        // With LgSubC 8 the sub-code must have exactly eight characters: 4300 plus 12345678
        // passes, one digit fewer does not. With LgSubC 0 the single digit of 43001 is enough.
        // DaAltas "N" or CodAuto "S" turns New off for the same 430012.
        const char* daAltas;
        const char* codAuto;
        int lgSubC;
        const char* codigo;
        bool nuevo;
    } casos[] = {
        { "S", "N", 8, "430012345678", true },
        { "S", "N", 8, "43001234567", false },
        { "S", "N", 0, "43001", true },
        { "N", "N", 0, "430012", false },
        { "S", "S", 0, "430012", false },
    };
    for (const auto& c : casos) {
        QVERIFY(titulo("4300", { { "DaAltas", c.daAltas }, { "CodAuto", c.codAuto }, { "LgSubC", c.lgSubC } }));
        // The last two cases share the code 430012, and QLineEdit signals no change when it is
        // given the text it already holds. Emptying the box first makes the window look at the
        // code again with the new flags.
        cd->setText(QString());
        cd->setText(c.codigo);
        QVERIFY2(w.cmdNew->isEnabled() == c.nuevo, c.codigo);
        QVERIFY(!w.cmdMod->isEnabled());
    }
    // Enter does nothing when neither New nor Modify is offered.
    QTest::keyClick(cd, Qt::Key_Return);
    // frameCodigo tells the two states of the window apart: enabled while a code is being chosen,
    // disabled once Enter has opened the account's data.
    QVERIFY(w.frameCodigo->isEnabled());

    // A stored account offers Modify and shows its name.
    QVERIFY(AltaCuentaFinca("430000000007", "CLIENTE SIETE"));
    cd->setText("430000000007");
    QVERIFY(w.cmdMod->isEnabled());
    QCOMPARE(w.txtTxCt->text(), QString("CLIENTE SIETE"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

void TstCuentaConta::codigoAutomatico()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmCuentaAdo w;
    activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    // Makes an account from the title code alone: Enter opens the data, the name is typed and Save
    // picks the sub-code. The caller sets the title's CodAuto, LgSubC and UltSubC beforehand.
    auto alta = [&](const QString& nombre) {
        cd->setText("4300");
        QTest::keyClick(cd, Qt::Key_Return);
        QVERIFY(w.cmdGraba->isEnabled());
        QVERIFY(w.cmdSalir->isEnabled());
        teclea(w.txtTxCt, nombre);
        w.cmdGraba->click();
    };

    // The last sub-code 00000041 plus one gives 00000042, which is put behind 4300 and also
    // written back to the title.
    alta("CLIENTE 42");
    QCOMPARE(cd->text(), QString("430000000042"));
    QCOMPARE(campo("Cuenta", "TxCt", "CdCt", "430000000042").toString(), QString("CLIENTE 42"));
    QCOMPARE(campo("Titulo", "UltSubC", "CdTi", "4300").toString(), QString("00000042"));
    QVERIFY(w.cmdMod->isEnabled());

    // A code already taken is skipped.
    QVERIFY(AltaCuentaFinca("430000000043", "YA ESTABA"));
    // The title stands at 42 and 43 is taken, so the account gets 44 and UltSubC moves on to 44 as
    // well, not to 43.
    alta("CLIENTE 44");
    QCOMPARE(cd->text(), QString("430000000044"));
    QCOMPARE(campo("Titulo", "UltSubC", "CdTi", "4300").toString(), QString("00000044"));

    // LgSubC sets the width of the sub-code: 0041 becomes 0042 and the account is 43000042, eight
    // characters instead of twelve.
    QVERIFY(titulo("4300", { { "CodAuto", "S" }, { "LgSubC", 4 }, { "UltSubC", "0041" } }));
    alta("CORTO");
    QCOMPARE(cd->text(), QString("43000042"));
    QCOMPARE(campo("Titulo", "UltSubC", "CdTi", "4300").toString(), QString("0042"));

    // Past the capacity, or past the code length, nothing is written.
    const int antes = Cuenta(DalVex(), "Cuenta");
    // After 9999 a four-digit sub-code would need a fifth digit. With ten digits the account would
    // have 4 + 10 = 14 characters, too long for a code although the counter is still at 0.
    for (const auto& [lg, ult] : { std::pair { 4, "9999" }, std::pair { 10, "0" } }) {
        QVERIFY(titulo("4300", { { "CodAuto", "S" }, { "LgSubC", lg }, { "UltSubC", ult } }));
        e.cajas().ok();
        alta("NO CABE");
        QCOMPARE(e.cajas().cajas().last().titulo, QString("Superada la capacidad de codificación AUTOMATICA del Mayor"));
        QCOMPARE(e.cajas().textos().last(), QString("El nuevo Código supera la Longitud para este mayor"));
        QCOMPARE(e.cajas().cajas().last().estilo, int(vbExclamation));
        QCOMPARE(campo("Titulo", "UltSubC", "CdTi", "4300").toString(), QString(ult));
        QCOMPARE(Cuenta(DalVex(), "Cuenta"), antes);
        // The refusal comes at Save, after the name was typed, and takes the window back to
        // choosing a code with the title still in the box.
        QCOMPARE(cd->text(), QString("4300"));
        QVERIFY(w.frameCodigo->isEnabled());
    }

    // A change of a stored account keeps its code and the title's last sub-code.
    cd->setText("430000000042");
    w.cmdMod->click();
    // When changing an account Save stays off until something is edited, whereas for a new one it
    // is on from the start.
    QVERIFY(!w.cmdGraba->isEnabled());
    teclea(w.txtTxCt, " BIS");
    w.cmdGraba->click();
    QCOMPARE(campo("Cuenta", "TxCt", "CdCt", "430000000042").toString(), QString("CLIENTE 42 BIS"));
    // The loop above left "0" in the title. Finding it unchanged shows that saving a change does
    // not go through the numbering.
    QCOMPARE(campo("Titulo", "UltSubC", "CdTi", "4300").toString(), QString("0"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

void TstCuentaConta::anulacion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(titulo("4301"));
    // One account for each outcome: the first gets a movement, the second an amount in a yearly
    // sums table, the third sums rows that hold no amount.
    for (const char* c : { "430100000001", "430100000002", "430100000003" })
        QVERIFY(AltaCuentaFinca(c, "CLIENTE"));
    QVERIFY(AltaMovtoSumado("430100000001", "", QDate(2024, 2, 1), "10", "D"));
    const Base b = DalVex();
    // Adds a row to the sums table of the given year with the named column at 0. HabFis12 is then
    // raised to 5, so that column alone stands for a real amount.
    auto sumas = [&](const QString& anno, const QString& cdCt, const QString& columna) {
        return Ejecuta(b, "INSERT INTO " + b.tabla("SubCta" + anno) + " (CdCt, " + columna + ") VALUES (?, ?)",
            { cdCt, columna.isEmpty() ? QVariant() : QVariant(0) })
            && (columna != "HabFis12"
                || Ejecuta(b, "UPDATE " + b.tabla("SubCta" + anno) + " SET HabFis12 = 5 WHERE CdCt = ?", { cdCt }));
    };
    QVERIFY(sumas("23", "430100000002", "HabFis12"));
    QVERIFY(sumas("23", "430100000003", "SldIni"));
    QVERIFY(sumas("24", "430100000003", "DebFis01"));
    // Counts the account's rows over both years: 2 for the third account, 1 for the second.
    auto filasSumas = [&](const QString& cdCt) {
        return Cuenta(b, "SubCta23", "CdCt = ?", { cdCt }) + Cuenta(b, "SubCta24", "CdCt = ?", { cdCt });
    };

    frmCuentaAdo w;
    activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    // Opens a stored account for change. It needs the window in the code state, so after a refused
    // delete Undo must be clicked first.
    auto abre = [&](const QString& c) {
        cd->setText(c);
        QTest::keyClick(cd, Qt::Key_Return);
        QVERIFY(w.cmdAnula->isEnabled());
    };

    abre("430100000001");
    e.cajas().ok();
    // Delete is offered even for an account with movements; the check runs on the click. A refusal
    // leaves the account open.
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("La SubCuenta tiene Movimientos."));
    QVERIFY(campo("Cuenta", "CdCt", "CdCt", "430100000001").isValid());
    QVERIFY(!w.frameCodigo->isEnabled());

    w.cmdUndo->click();
    abre("430100000002");
    e.cajas().ok();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("SubCuenta con sumas en Ejercicio Anterior"));
    QCOMPARE(e.cajas().textos().last(),
        QString("SubCuenta con sumas en Ejercicio Anterior\r\n¡¡ NO se puede anular esta SubCuenta !!"));
    QVERIFY(campo("Cuenta", "CdCt", "CdCt", "430100000002").isValid());

    // Rows without amounts go only with the account, after Yes.
    w.cmdUndo->click();
    abre("430100000003");
    // Declining deletes nothing but still closes the account and empties the code box, so the next
    // abre needs no Undo.
    e.cajas().no();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Registro 430100000003"));
    QCOMPARE(cd->text(), QString());
    QVERIFY(w.frameCodigo->isEnabled());
    QCOMPARE(filasSumas("430100000003"), 2);
    QVERIFY(campo("Cuenta", "CdCt", "CdCt", "430100000003").isValid());
    abre("430100000003");
    e.cajas().si();
    w.cmdAnula->click();
    QCOMPARE(filasSumas("430100000003"), 0);
    QVERIFY(!campo("Cuenta", "CdCt", "CdCt", "430100000003").isValid());
    // The second account's row survives, which shows that the sums were deleted by account code
    // and not for the whole year.
    QCOMPARE(filasSumas("430100000002"), 1);
    QCOMPARE(e.cajas().pendientes(), 0);
}

void TstCuentaConta::bancoYAmortizacion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // The title's flags decide which pages can be opened: PideDtsBco gives the bank page, index 2,
    // and PideAmorti, set on 2810, the amortisation page, index 5.
    QVERIFY(titulo("5720", { { "PideDtsBco", "S" } }));
    frmCuentaAdo w;
    activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    cd->setText("572000000001");
    QVERIFY(w.cmdNew->isEnabled());
    QVERIFY(w.sstDatos->isTabEnabled(2));
    QVERIFY(!w.sstDatos->isTabEnabled(5));
    QTest::keyClick(cd, Qt::Key_Return);
    teclea(w.txtTxCt, "banco uno");
    QCOMPARE(w.txtTxCt->text(), QString("BANCO UNO"));
    QCOMPARE(w.lblTxCt->text(), QString("BANCO UNO"));
    // Changing page puts the focus in its first box, and Enter then walks from box to box until it
    // reaches the first part of the bank account.
    w.sstDatos->setCurrentIndex(2);
    QCOMPARE(QApplication::focusWidget(), w.txtBanco);
    teclea(w.txtBanco, "b");
    QTest::keyClick(w.txtBanco, Qt::Key_Return);
    teclea(w.txtDirAge, "calle");
    QTest::keyClick(w.txtDirAge, Qt::Key_Return);
    teclea(w.txtPobBco, "valencia");
    QTest::keyClick(w.txtPobBco, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtCCC[0]);
    // Spanish boxes: digits only, "*" in the control digits.
    const QString ccc = CccValido();
    // The 20 digits are split into parts of 4, 4, 2 and 10. The leading "x" is dropped and takes
    // up no room in the box.
    teclea(w.txtCCC[0], "x" + ccc.mid(0, 4));
    teclea(w.txtCCC[1], ccc.mid(4, 4));
    teclea(w.txtCCC[2], "**");
    teclea(w.txtCCC[3], ccc.mid(10));
    QCOMPARE(w.txtCCC[0]->text(), ccc.left(4));
    // cadenaCCC returns a fixed buffer of 40 characters; a Spanish account fills the first 20 and
    // the rest are blanks.
    QCOMPARE(w.cadenaCCC(), ccc.left(8) + "**" + ccc.mid(10) + QString(20, ' '));
    w.txtCCC[1]->selectAll();
    // A part that is too short is padded in its own place, "12" becoming "12" and two blanks, so
    // the later parts keep their positions.
    QTest::keyClicks(w.txtCCC[1], "12");
    QCOMPARE(w.cadenaCCC().left(20), ccc.left(4) + "12  **" + ccc.mid(10));
    // The full part is put back before Save, since the stored value is compared with it below.
    w.txtCCC[1]->setText(ccc.mid(4, 4));
    w.cmdGraba->click();
    QCOMPARE(campo("Cuenta", "CCC", "CdCt", "572000000001").toString(), ccc.left(8) + "**" + ccc.mid(10));
    QCOMPARE(campo("Cuenta", "Banco", "CdCt", "572000000001").toString(), QString("B"));
    QCOMPARE(campo("Cuenta", "SiNoMovtosProh", "CdCt", "572000000001").toString(), QString("N"));

    // Another country keeps the whole buffer of 40 characters in one box.
    cd->setText("572000000002");
    QTest::keyClick(cd, Qt::Key_Return);
    teclea(w.txtTxCt, "EXTRANJERO");
    // The country is set before the bank page is opened, because it decides between four boxes and
    // a single one.
    w.txtNif[1]->setText("FR");
    w.sstDatos->setCurrentIndex(2);
    QVERIFY(!w.txtCCC[1]->isVisibleTo(&w));
    QCOMPARE(w.txtCCC[0]->maxLength(), 40);
    teclea(w.txtBanco, "B");
    teclea(w.txtDirAge, "D");
    teclea(w.txtPobBco, "P");
    teclea(w.txtCCC[0], "fr76abc");
    w.cmdGraba->click();
    QCOMPARE(campo("Cuenta", "CCC", "CdCt", "572000000002").toString().size(), 40);
    QCOMPARE(campo("Cuenta", "CCC", "CdCt", "572000000002").toString().trimmed(), QString("FR76ABC"));

    // Amortisation: the percentage as typed and as shown, the special kind, the prefix.
    QVERIFY(AltaCuentaFinca("281000000009", "FONDO"));
    cd->setText("281000000001");
    QVERIFY(w.sstDatos->isTabEnabled(5));
    QTest::keyClick(cd, Qt::Key_Return);
    teclea(w.txtTxCt, "MAQUINA");
    w.sstDatos->setCurrentIndex(5);
    QCOMPARE(QApplication::focusWidget(), w.txtFondoAmor);
    w.txtTpc1DeAmort->setFocus();
    QCOMPARE(w.txtTpc1DeAmort->text(), QString("0"));
    w.txtTpc1DeAmort->selectAll();
    // The decimal point is taken as a comma while typing. Leaving the box then formats 5,5 as
    // 5,50.
    QTest::keyClicks(w.txtTpc1DeAmort, "5.5");
    QCOMPARE(w.txtTpc1DeAmort->text(), QString("5,5"));
    QTest::keyClick(w.txtTpc1DeAmort, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cmbTipoDeAmort);
    QCOMPARE(w.txtTpc1DeAmort->text(), QString("5,50"));
    QTest::keyClick(w.cmbTipoDeAmort, Qt::Key_Down);
    QTest::keyClick(w.cmbTipoDeAmort, Qt::Key_Down);
    QTest::keyClick(w.cmbTipoDeAmort, Qt::Key_Down);
    QCOMPARE(w.cmbTipoDeAmort->currentText().left(2), QString("ES"));
    e.cajas().ok();
    // The special kind allows no percentage, so 5,50 is refused and the focus goes to the box to
    // be corrected.
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("En Amortización Especial, el % de Amortización debe ser 0"));
    QCOMPARE(QApplication::focusWidget(), w.txtTpc1DeAmort);
    QTest::keyClick(w.cmbTipoDeAmort, Qt::Key_Up);
    // The first entry, stored as LN, accepts a percentage, so the next Save gets as far as the
    // accounts.
    w.cmbTipoDeAmort->setCurrentIndex(0);
    w.txtFondoAmor->setText("281000000009");
    QCOMPARE(w.lblFondoAmor->text(), QString("FONDO"));
    w.txtGastoAmor->setText("623000000001");
    // A missing expense account: its creation is offered; declined, nothing is added.
    e.cajas().ok().no();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().at(e.cajas().cajas().size() - 2).titulo, QString("Cuenta Gasto Amortizacion Inexistente"));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Cuenta Gasto '623000000001' Inexistente"));
    QVERIFY(!campo("Cuenta", "CdCt", "CdCt", "623000000001").isValid());
    QCOMPARE(QApplication::focusWidget(), w.txtGastoAmor);
    // Accepted, the account stays even though "62" is then refused.
    e.cajas().limpia();
    e.cajas().ok().si().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().at(2).titulo, QString("Gasto Amortización no empieza por 68"));
    // The created expense account takes the name typed for the asset, although the asset's own
    // account has not been saved.
    QCOMPARE(campo("Cuenta", "TxCt", "CdCt", "623000000001").toString(), QString("MAQUINA"));
    QVERIFY(!campo("Cuenta", "CdCt", "CdCt", "281000000001").isValid());
    w.txtGastoAmor->setText("681000000001");
    e.cajas().limpia();
    // 681000000001 is missing too and is created in the same way. It begins with 68, so no third
    // box follows and the account is saved.
    e.cajas().ok().si();
    w.cmdGraba->click();
    QCOMPARE(campo("Cuenta", "TipoDeAmort", "CdCt", "281000000001").toString(), QString("LN"));
    QCOMPARE(campo("Cuenta", "Tpc1DeAmort", "CdCt", "281000000001").toDouble(), 5.5);
    QCOMPARE(campo("Cuenta", "CtaFondoAmor", "CdCt", "281000000001").toString(), QString("281000000009"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

// The title search: level-4 titles beginning with the typed code, on either engine.
void TstCuentaConta::buscaTitulos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmCuentaAdo w;
    PeticionBusca pedida;
    // Stands in for the search: it keeps the request for inspection and returns 0, so nothing is
    // picked.
    w.buscador = [&](const PeticionBusca& p) {
        pedida = p;
        return qint64(0);
    };
    activa(w);
    QTest::keyClicks(w.txtCodRgtro(1), "43");
    e.cajas().si();
    w.cmdBusca->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("¿Desea Consultar Títulos de Mayor?"));
    QCOMPARE(pedida.tabla, QString("Titulo"));
    const Base b = DalVex();
    QStringList hallados;
    // Running the captured condition proves that it is valid SQL on the engine under test, not
    // just the expected text. The LIKE placeholder comes last, so its value must follow the
    // request's own values.
    auto q = Consulta(b,
        "SELECT CdTi FROM " + b.tabla("Titulo") + " WHERE " + pedida.condicion + " AND CdTi LIKE ? ORDER BY CdTi",
        pedida.valores + QVariantList { pedida.valorDesde + "%" });
    QVERIFY(q.has_value());
    while (q->next())
        hallados << q->value(0).toString();
    // "43" and "430" are titles too, of other levels.
    QVERIFY(hallados.contains("4300"));
    for (const QString& h : hallados)
        QVERIFY2(h.size() == 4 && h.startsWith("43"), qPrintable(h));
    QCOMPARE(QApplication::focusWidget(), w.txtCodRgtro(1));

    // No: the sub-accounts beginning with it.
    e.cajas().no();
    w.cmdBusca->click();
    QCOMPARE(pedida.tabla, QString("Cuenta"));
    QCOMPARE(pedida.campos, QString("Recno,CdCt,TxCt,CtaSgte"));
    QCOMPARE(pedida.valorDesde, QString("43"));
    QCOMPARE(pedida.operador, QString("Like"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

void TstCuentaConta::partesCCC()
{
    const QString vacia(40, ' ');
    QString c = PonParteCCC(vacia, 0, "12", true);
    QCOMPARE(c.left(4), QString("12  "));
    // Part 3 starts at position 4 + 4 + 2 = 10, so the two parts never filled in stay as six
    // blanks between the others.
    c = PonParteCCC(c, 3, "0123456789", true);
    QCOMPARE(c.left(20), QString("12        0123456789"));
    QCOMPARE(PartesCCC(c, true), (QStringList { "12", "", "", "0123456789" }));
    QCOMPARE(CCCAGrabar(c, "ES").size(), 20);
    // With the Spanish flag off the text replaces the whole buffer: nothing of the earlier digits
    // is left behind ABC, and all 40 characters are stored.
    QCOMPARE(CCCAGrabar(PonParteCCC(c, 0, "ABC", false), "FR"), QString("ABC").leftJustified(40));
    QCOMPARE(CadenaCCC(QVariant()), vacia);
    QVERIFY(NombresConcuerdan("GARCIA LOPEZ JUAN", "GARCIA LOPEZ"));
    QVERIFY(!NombresConcuerdan("GARCIA LOPEZ", "GARCIA PEREZ"));
    QCOMPARE(FormatoPorcentaje("5,5"), QString("5,50"));
    // A lone minus sign is not yet a number and is left as typed.
    QCOMPARE(FormatoPorcentaje("-"), QString("-"));
    QCOMPARE(PorcentajeEditable("5,50"), QString("5,5"));
    // An empty last sub-code counts as zero, so the first is 1 padded to eight digits. 9999 at
    // width 4 has no successor, which is the refusal seen in codigoAutomatico.
    QCOMPARE(SiguienteSubCodigo("", 8), std::optional<QString>("00000001"));
    QCOMPARE(SiguienteSubCodigo("9999", 4), std::nullopt);
}

// An account made by the 2008 chart conversion is kept from Delete, unless the
// installation keeps the old chart.
void TstCuentaConta::anulaPlan08()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    const Base b = DalVex();
    // The UPDATE below needs this column, so it is added here in case the table lacks it.
    QVERIFY(AnadeCampoSiFalta(b, "Cuenta", "AltaPorPlan08", "bit", false, 255));
    QVERIFY(titulo("4301"));
    QVERIFY(AltaCuentaFinca("430100000001", "DEL PLAN"));
    QVERIFY(AltaCuentaFinca("430100000002", "DE SIEMPRE"));
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Cuenta") + " SET AltaPorPlan08 = ? WHERE CdCt = ?", { true, "430100000001" }));
    frmCuentaAdo w;
    activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    // The pairs isolate both conditions: a marked account is kept while the setting is empty, an
    // unmarked one can be deleted, and with "07" the marked one can be deleted too.
    const struct {
        const char* plan;
        const char* codigo;
        bool anula;
    } casos[] = { { "", "430100000001", false }, { "", "430100000002", true }, { "07", "430100000001", true } };
    for (const auto& c : casos) {
        // The window stays open between cases, so it has to notice the new setting when the
        // account is opened and not just at start.
        QVERIFY(GrabaAjusteInstalacion(kClavePlanContable, c.plan));
        cd->setText(c.codigo);
        QTest::keyClick(cd, Qt::Key_Return);
        QCOMPARE(w.txtTxCt->text().isEmpty(), false);
        QVERIFY2(w.cmdAnula->isEnabled() == c.anula, c.codigo);
        w.cmdUndo->click();
        QVERIFY(w.frameCodigo->isEnabled());
    }
}

// A tax id typed with the country box empty takes the first directory row of that
// tax id: the lowest country, then the lowest address code.
void TstCuentaConta::nifDeOtroPais()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // The row that should win, Germany with address 000, is added last, so taking the first row
    // inserted would fail the test.
    QVERIFY(AltaNif("FR", "X123", "EN FRANCIA"));
    QVERIFY(AltaNif("DE", "X123", "EN ALEMANIA", {}, {}, {}, {}, "002"));
    QVERIFY(AltaNif("DE", "X123", "EN ALEMANIA FISCAL"));
    QVERIFY(titulo("4100", { { "PideNif", "S" } }));
    frmCuentaAdo w;
    activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    cd->setText("410000000001");
    QTest::keyClick(cd, Qt::Key_Return);
    QVERIFY(w.sstDatos->isTabEnabled(1));
    QCOMPARE(w.txtNif[1]->text(), QString("ES"));
    QCOMPARE(w.txtNif[3]->text(), QString("000"));
    // A new account starts with ES in the country box. It is emptied before the id is set so that
    // the search runs over all countries.
    w.txtNif[1]->clear();
    w.txtNif[2]->setText("X123");
    QCOMPARE(w.txtNif[1]->text(), QString("DE"));
    QCOMPARE(w.txtNif[3]->text(), QString("000"));
    QCOMPARE(w.txtTxNif->text(), QString("EN ALEMANIA FISCAL"));
    QCOMPARE(w.lblTxNif->text(), QString("EN ALEMANIA FISCAL"));
    QVERIFY(w.cmdGraba->isEnabled());
    // Exit goes off once data has changed; in codigoAutomatico it is still on straight after
    // Enter.
    QVERIFY(!w.cmdSalir->isEnabled());
}

// The property window's accounts button opens this window through the program's
// wiring, on the property's account; the account made there is the property's.
void TstCuentaConta::desdeLaFinca()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(AltaNif("ES", "B12345674", "COMUNIDAD TRES", "46", "46001"));
    const Base b = DalVex();
    // prepara itself adds no title 4202, so it must already be there from PreparaFincas. The flags
    // open the tax id and bank pages for the property's account.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Titulo") + " SET PideNif = 'S', PideDtsBco = 'S' WHERE CdTi = '4202'"));

    // A section of three characters through its window.
    {
        // The inner block destroys the section window before the property window is opened, so the
        // two do not compete for the focus.
        frmSecionAdo sec;
        activa(sec);
        QTest::keyClicks(sec.txtCodRgtro(1), "ofi");
        QTest::keyClick(sec.txtCodRgtro(1), Qt::Key_Return);
        QTest::keyClicks(sec.txtTxSe, "oficina");
        sec.cmdGraba->click();
        QCOMPARE(Cuenta(b, "Secion", "CdSe = 'OFI'"), 1);
    }

    frmFinca w;
    w.abreCuenta = AbreCuentaDeFinca;
    bool visto = false;
    // The account window, as the user fills it in.
    QTimer reloj;
    reloj.setInterval(10);
    connect(&reloj, &QTimer::timeout, &w, [&] {
        auto* c = qobject_cast<frmCuentaAdo*>(QApplication::activeModalWidget());
        // visto is set before any typing, so a later tick, even one that arrives while keys are
        // being processed, does not fill the window in twice.
        if (!c || visto || !c->isVisible() || !c->frameCodigo->isEnabled())
            return;
        visto = true;
        // The code is title 4202 followed by property code 003.
        QCOMPARE(c->txtCodRgtro(1)->text(), QString("4202003"));
        QVERIFY(c->cmdNew->isEnabled());
        QTest::keyClick(c->txtCodRgtro(1), Qt::Key_Return);
        teclea(c->txtTxCt, "comunidad tres");
        c->txtNif[2]->setText("B12345674");
        QCOMPARE(c->lblTxNif->text(), QString("COMUNIDAD TRES"));
        c->sstDatos->setCurrentIndex(2);
        teclea(c->txtBanco, "banco");
        teclea(c->txtDirAge, "calle");
        teclea(c->txtPobBco, "valencia");
        const QString ccc = CccValido();
        for (int i = 0; i < 4; ++i)
            teclea(c->txtCCC[i], ccc.mid(QList<int> { 0, 4, 8, 10 }[i], QList<int> { 4, 4, 2, 10 }[i]));
        c->cmdGraba->click();
        QVERIFY(c->cmdSalir->isEnabled());
        // Closing the window is part of the script: the property window goes on only after the
        // account window has gone.
        c->cmdSalir->click();
    });
    reloj.start();
    activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QTest::keyClicks(w.txtCdFin, "003");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    // The retrying checks keep events running, so the timer has time to act however long the
    // window takes to appear.
    QTRY_VERIFY(visto);
    reloj.stop();
    QCOMPARE(campo("Cuenta", "TxCt", "CdCt", "4202003").toString(), QString("COMUNIDAD TRES"));
    QCOMPARE(campo("Cuenta", "CCC", "CdCt", "4202003").toString(), CccValido());
    QCOMPARE(campo("Cuenta", "Nif", "CdCt", "4202003").toString(), QString("B12345674"));
    QTRY_COMPARE(w.lblTxCt->text(), QString("COMUNIDAD TRES"));
    QCOMPARE(w.txtTxNif->text(), QString("COMUNIDAD TRES"));

    // The property in the section made above, its accounts with the bank data.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    // The account now exists, so Enter on the same property goes straight on to the section
    // instead of opening the account window again.
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtCdSe);
    QTest::keyClicks(w.txtCdSe, "ofi");
    QCOMPARE(w.lblTxSe->text(), QString("Oficina"));
    QTest::keyClick(w.txtCdSe, Qt::Key_Return);
    QTest::keyClick(w.txtNumero[0], Qt::Key_Return);
    QTest::keyClicks(w.txtNumero[1], "3");
    QTest::keyClick(w.txtNumero[1], Qt::Key_Return);
    QTest::keyClicks(w.txtPeriLiq, "t");
    QTest::keyClick(w.txtPeriLiq, Qt::Key_Return);
    QTest::keyClicks(w.txtNumero[2], "100");
    QTest::keyClick(w.txtNumero[2], Qt::Key_Return);
    QTest::keyClicks(w.txtFechas[9], "01012024");
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    // Filas joins the columns of a row with a bar: property 003, section OFI in capitals as
    // stored, and the 3 typed into the second number box.
    QCOMPARE(Filas(Kum(), "Finca", { "CdFin", "SeConFin", "NdPropi" }), QStringList { "003|OFI|3" });
    // Seven characters ending in 003 picks this property's accounts under any four-digit title.
    // The bank digits were typed for 4202003 alone, yet more than one account must now carry them.
    const QStringList cuentas = Filas(b, "Cuenta", { "CCC" }, "LENGTH(CdCt) = 7 AND CdCt LIKE '%003'");
    QVERIFY(cuentas.size() > 1);
    for (const QString& c : cuentas)
        QCOMPARE(c, CccValido());
    QCOMPARE(e.cajas().pendientes(), 0);
}

// Supplies main with a QApplication, which widgets need. The moc include has to follow because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstCuentaConta)
#include "tst_cuentaconta.moc"
