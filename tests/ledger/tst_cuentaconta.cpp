/*
 * Drives the account window frmCuentaAdo with key strokes and clicks, calls the save, delete and
 * helper functions directly, and then reads the tables back to see what was stored. Every test but
 * partesCCC builds an EntornoPrueba, then a SesionPrueba on it, and calls prepara before any
 * account is touched. Message boxes are answered through e.cajas(), and an answer has to be queued
 * before the key or click that raises the box. The boxes shown can be read afterwards, and a check
 * that pendientes() is 0 proves that no queued answer was left unused. Some tests run on both
 * database engines, while the lock test is tied to SQLite.
 */
#include "OcupadaQueSuelta.h"
#include "PruebaCuenta.h"
#include "TextosRecortados.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunPuesto.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "ledger/FunCuentaConta.h"
#include "ledger/VentanasContabilidad.h"
#include "ledger/frmCuentaAdo.h"
#include "properties/frmFinca.h"
#include "ledger/frmSecionAdo.h"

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

// Qt Test runs the private slots in the order declared and takes the rows of a test from the slot
// of the same name plus _data. The two names must change together, or the test loses its rows.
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
    void anulaPlan08_data() { FilasMotor(); }
    void anulaPlan08();
    void buscaTitulos_data() { FilasMotor(); }
    void buscaTitulos();
    void partesCCC();
    void ocupadaNoGrabaNada_data();
    void ocupadaNoGrabaNada();
    void otroPuestoEntretanto_data();
    void otroPuestoEntretanto();
    void muestraGuardada_data();
    void muestraGuardada();
};

// Types a code character by character and checks after each level what the window shows and which
// buttons it offers, then sets whole codes to check the rules for New and Modify.
void TstCuentaConta::codigoPorNiveles()
{
    // Supplies the variable motor, which SesionPrueba takes below, so it has to come first.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmCuentaAdo w;
    Activa(w);
    QCOMPARE(w.windowTitle(), QString("Mantenimiento Fichero CUENTA"));
    // Each tab is brought to the front before its texts are measured, and the first one is put
    // back afterwards for the checks that follow.
    for (int i = 0; i < w.sstDatos->count(); ++i) {
        w.sstDatos->setCurrentIndex(i);
        QVERIFY2(TextosRecortados(&w).isEmpty(), qPrintable(TextosRecortados(&w).join('\n')));
    }
    w.sstDatos->setCurrentIndex(0);
    QCOMPARE(w.lblTxTi->text(), QString("Indicar Código Titulo de Mayor"));
    QLineEdit* cd = w.txtCodRgtro(1);
    QTest::keyClicks(cd, "4");
    QCOMPARE(w.lblTxTi->text(), QString("TITULO 4"));
    // Only digits within the title.
    QTest::keyClicks(cd, "x3");
    // The "x" is dropped and the "3" kept, so "4" followed by "x3" gives "43".
    QCOMPARE(w.lblTxTi->text(), QString("TITULO 43"));
    QTest::keyClicks(cd, "0");
    QCOMPARE(w.lblActPas->text(), QString("A"));
    QTest::keyClicks(cd, "0");
    QCOMPARE(cd->text(), QString("4300"));
    QCOMPARE(w.lblTxTi->text(), QString("TITULO 4300"));
    // Automatic codes: New at the title code only.
    QVERIFY(w.cmdNew->isEnabled());
    // Past the four characters of the title a letter is accepted and turned into a capital.
    QTest::keyClicks(cd, "a");
    QCOMPARE(cd->text(), QString("4300A"));
    QVERIFY(!w.cmdNew->isEnabled());

    // A level that does not exist loses its last character.
    cd->selectAll();
    // The selection makes "5" replace "4300A". There is a title 5 but no 59, so the "9" typed next
    // raises the box and is taken off again.
    QTest::keyClicks(cd, "5");
    e.cajas().ok();
    QTest::keyClicks(cd, "9");
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Titulo de Mayor Inexistente"));
    QCOMPARE(cd->text(), QString("5"));
    // The label keeps the refusal although the code left in the box, "5", is a title that exists.
    QCOMPARE(w.lblTxTi->text(), QString("Titulo de Mayor Inexistente"));
    QVERIFY(!w.cmdNew->isEnabled());

    // New for a missing sub-account by the title's DaAltas, CodAuto and LgSubC.
    const struct {
        // New needs DaAltas "S", CodAuto "N" and a sub-code of the length in LgSubC, where 0
        // accepts other lengths. With LgSubC 8, "430012345678" has 12 - 4 = 8 characters and
        // passes, while "43001234567" has 7 and does not. With LgSubC 0 the single "1" of "43001"
        // is enough.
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
        // QLineEdit signals a change only when the text differs. The last two cases share the code
        // "430012", so without this clearing the window would not look at the title again for the
        // second of them.
        cd->setText(QString());
        cd->setText(c.codigo);
        QVERIFY2(w.cmdNew->isEnabled() == c.nuevo, c.codigo);
        QVERIFY(!w.cmdMod->isEnabled());
    }
    // Enter does nothing when neither New nor Modify is offered.
    QTest::keyClick(cd, Qt::Key_Return);
    QVERIFY(w.frameCodigo->isEnabled());

    // A stored account offers Modify and shows its name.
    QVERIFY(AltaCuentaFinca("430000000007", "CLIENTE SIETE"));
    cd->setText("430000000007");
    QVERIFY(w.cmdMod->isEnabled());
    QCOMPARE(w.txtTxCt->text(), QString("CLIENTE SIETE"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

// Saves accounts under the bare title 4300, so that the code comes from the title's UltSubC plus
// one. The counter starts at 00000041, and the checks follow both the account and the counter
// after each save.
void TstCuentaConta::codigoAutomatico()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmCuentaAdo w;
    Activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    // One whole creation: the bare title code, Enter into values entry, the name and Save. Callers
    // queue the answer to an expected box before calling it. Save and Exit are both on before
    // anything is typed.
    auto alta = [&](const QString& nombre) {
        cd->setText("4300");
        QTest::keyClick(cd, Qt::Key_Return);
        QVERIFY(w.cmdGraba->isEnabled());
        QVERIFY(w.cmdSalir->isEnabled());
        teclea(w.txtTxCt, nombre);
        w.cmdGraba->click();
    };

    alta("CLIENTE 42");
    QCOMPARE(cd->text(), QString("430000000042"));
    QCOMPARE(campo("Cuenta", "TxCt", "CdCt", "430000000042").toString(), QString("CLIENTE 42"));
    QCOMPARE(campo("Titulo", "UltSubC", "CdTi", "4300").toString(), QString("00000042"));
    QVERIFY(w.cmdMod->isEnabled());

    // The next number held by another account: the key refuses it, the error box shows,
    // nothing is written and the window stays in values entry.
    QVERIFY(AltaCuentaFinca("430000000043", "YA ESTABA"));
    const QStringList ocupada = Foto(DalVex(), { "Cuenta", "Titulo" });
    e.cajas().ok();
    alta("CLIENTE 43");
    QCOMPARE(e.cajas().cajas().last().titulo, QString::fromUtf8("Descripción del Error Producido"));
    // The photo covers both tables, so a counter that moved to 43 without its account would show
    // up as well.
    QCOMPARE(Foto(DalVex(), { "Cuenta", "Titulo" }), ocupada);
    QCOMPARE(cd->text(), QString("4300"));
    QVERIFY(!w.frameCodigo->isEnabled());
    QVERIFY(w.cmdGraba->isEnabled());
    QCOMPARE(w.txtTxCt->text(), QString("CLIENTE 43"));
    // The name typed is still unsaved, so Undo asks and needs a Yes.
    e.cajas().si();
    w.cmdUndo->click();
    // The refused save left the counter at 42 and would try 43 again. Moving it by hand lets the
    // next save reach 44.
    QVERIFY(Ejecuta(DalVex(), "UPDATE " + DalVex().tabla("Titulo") + " SET UltSubC = '00000043' WHERE CdTi = '4300'"));
    alta("CLIENTE 44");
    QCOMPARE(cd->text(), QString("430000000044"));
    QCOMPARE(campo("Titulo", "UltSubC", "CdTi", "4300").toString(), QString("00000044"));

    // The counter keeps the width of LgSubC: 0041 becomes 0042, and the code is 4300 + 0042, eight
    // characters in all.
    QVERIFY(titulo("4300", { { "CodAuto", "S" }, { "LgSubC", 4 }, { "UltSubC", "0041" } }));
    alta("CORTO");
    QCOMPARE(cd->text(), QString("43000042"));
    QCOMPARE(campo("Titulo", "UltSubC", "CdTi", "4300").toString(), QString("0042"));

    // Past the capacity nothing is written and the window is back in code entry; past
    // the code length the base refuses the code, and the window stays in values entry.
    const int antes = Cuenta(DalVex(), "Cuenta");
    // After 9999 comes 10000, five digits where LgSubC allows four, so the number itself is
    // refused. With LgSubC 10 the number fits but the code would have 4 + 10 = 14 characters, so
    // the refusal comes from the base.
    for (const auto& [lg, ult] : { std::pair { 4, "9999" }, std::pair { 10, "0" } }) {
        QVERIFY(titulo("4300", { { "CodAuto", "S" }, { "LgSubC", lg }, { "UltSubC", ult } }));
        e.cajas().ok();
        alta("NO CABE");
        if (lg == 4) {
            QCOMPARE(e.cajas().cajas().last().titulo, QString("Superada la capacidad de codificación AUTOMATICA del Mayor"));
            QCOMPARE(e.cajas().textos().last(), QString("El nuevo Código supera la Longitud para este mayor"));
            QCOMPARE(e.cajas().cajas().last().estilo, int(vbExclamation));
            QVERIFY(w.frameCodigo->isEnabled());
        } else {
            QCOMPARE(e.cajas().cajas().last().titulo, QString::fromUtf8("Descripción del Error Producido"));
            QVERIFY(!w.frameCodigo->isEnabled());
            // Only this refusal leaves the window in values entry, so it takes an Undo and its Yes
            // to get back for the next step.
            e.cajas().si();
            w.cmdUndo->click();
            QVERIFY(w.frameCodigo->isEnabled());
        }
        QCOMPARE(campo("Titulo", "UltSubC", "CdTi", "4300").toString(), QString(ult));
        QCOMPARE(Cuenta(DalVex(), "Cuenta"), antes);
        QCOMPARE(cd->text(), QString("4300"));
    }

    // A change of a stored account keeps its code and the title's last sub-code.
    cd->setText("430000000042");
    w.cmdMod->click();
    QVERIFY(!w.cmdGraba->isEnabled());
    // teclea adds to the text already in the box, which is why the stored name becomes "CLIENTE 42
    // BIS".
    teclea(w.txtTxCt, " BIS");
    w.cmdGraba->click();
    QCOMPARE(campo("Cuenta", "TxCt", "CdCt", "430000000042").toString(), QString("CLIENTE 42 BIS"));
    // The "0" was left by the last case of the loop above; had the change gone through the
    // automatic numbering, it would differ.
    QCOMPARE(campo("Titulo", "UltSubC", "CdTi", "4300").toString(), QString("0"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

// Tries to delete four accounts: one with a movement, one with sums in 2023, one whose sums rows
// hold only zeros, and one with zeros in 2023 but an amount in 2024. Only the third can go.
void TstCuentaConta::anulacion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(titulo("4301"));
    for (const char* c : { "430100000001", "430100000002", "430100000003" })
        QVERIFY(AltaCuentaFinca(c, "CLIENTE"));
    QVERIFY(AltaMovtoSumado("430100000001", "", QDate(2024, 2, 1), "10", "D"));
    const Base b = DalVex();
    // Adds a sums row for one year with the given column at 0, and raises it to 5 only when the
    // column is HabFis12. So "HabFis12" makes a row that blocks the deletion, while "SldIni" or
    // "DebFis01" makes one without amounts.
    auto sumas = [&](const QString& anno, const QString& cdCt, const QString& columna) {
        return Ejecuta(b, "INSERT INTO " + b.tabla("SubCta" + anno) + " (CdCt, " + columna + ") VALUES (?, ?)",
            { cdCt, columna.isEmpty() ? QVariant() : QVariant(0) })
            && (columna != "HabFis12"
                || Ejecuta(b, "UPDATE " + b.tabla("SubCta" + anno) + " SET HabFis12 = 5 WHERE CdCt = ?", { cdCt }));
    };
    QVERIFY(sumas("23", "430100000002", "HabFis12"));
    QVERIFY(sumas("23", "430100000003", "SldIni"));
    QVERIFY(sumas("24", "430100000003", "DebFis01"));
    // Counts the rows of both years together, so 0 means that neither table keeps one.
    auto filasSumas = [&](const QString& cdCt) {
        return Cuenta(b, "SubCta23", "CdCt = ?", { cdCt }) + Cuenta(b, "SubCta24", "CdCt = ?", { cdCt });
    };

    frmCuentaAdo w;
    Activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    auto abre = [&](const QString& c) {
        cd->setText(c);
        QTest::keyClick(cd, Qt::Key_Return);
        QVERIFY(w.cmdAnula->isEnabled());
    };

    abre("430100000001");
    e.cajas().ok();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("La SubCuenta tiene Movimientos."));
    QVERIFY(campo("Cuenta", "CdCt", "CdCt", "430100000001").isValid());
    QVERIFY(!w.frameCodigo->isEnabled());

    // No answer is queued here: the account was opened but not changed, so Undo does not ask.
    w.cmdUndo->click();
    abre("430100000002");
    e.cajas().ok();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("SubCuenta con sumas en Ejercicio Anterior"));
    QCOMPARE(e.cajas().textos().last(),
        QString("SubCuenta con sumas en Ejercicio Anterior\r\n¡¡ NO se puede anular esta SubCuenta !!"));
    QVERIFY(campo("Cuenta", "CdCt", "CdCt", "430100000002").isValid());

    // Rows without amounts go as the guard passes over them, before the question: a No
    // keeps the account without them; a year with sums stops after the rows before it.
    QVERIFY(sumas("23", "430100000004", "SldIni"));
    // For this account the 2023 row stays at zero and the 2024 row gets DebFis03 = 1. The guard
    // takes 2023 first and removes its row, then stops at 2024, which gives the counts 0 and 1
    // checked below.
    QVERIFY(sumas("24", "430100000004", "SldIni"));
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("SubCta24") + " SET DebFis03 = 1 WHERE CdCt = ?", { "430100000004" }));
    QVERIFY(AltaCuentaFinca("430100000004", "CLIENTE"));
    w.cmdUndo->click();
    abre("430100000004");
    e.cajas().ok();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("SubCuenta con sumas en Ejercicio Actual"));
    QCOMPARE(Cuenta(b, "SubCta23", "CdCt = ?", { "430100000004" }), 0);
    QCOMPARE(Cuenta(b, "SubCta24", "CdCt = ?", { "430100000004" }), 1);
    QVERIFY(campo("Cuenta", "CdCt", "CdCt", "430100000004").isValid());
    w.cmdUndo->click();
    abre("430100000003");
    e.cajas().no();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Registro 430100000003"));
    // A No empties the code and returns to code entry, so the account can be opened again below
    // without an Undo.
    QCOMPARE(cd->text(), QString());
    QVERIFY(w.frameCodigo->isEnabled());
    QCOMPARE(filasSumas("430100000003"), 0);
    QVERIFY(campo("Cuenta", "CdCt", "CdCt", "430100000003").isValid());
    abre("430100000003");
    e.cajas().si();
    w.cmdAnula->click();
    QCOMPARE(filasSumas("430100000003"), 0);
    QVERIFY(!campo("Cuenta", "CdCt", "CdCt", "430100000003").isValid());
    // The row of the account refused earlier is still there: deleting one account leaves the sums
    // of the others alone.
    QCOMPARE(filasSumas("430100000002"), 1);
    QCOMPARE(e.cajas().pendientes(), 0);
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
    // The column has to exist before the UPDATE below names it.
    QVERIFY(AnadeCampoSiFalta(b, "Cuenta", "AltaPorPlan08", "bit", false, 255));
    QVERIFY(titulo("4301"));
    QVERIFY(AltaCuentaFinca("430100000001", "DEL PLAN"));
    QVERIFY(AltaCuentaFinca("430100000002", "DE SIEMPRE"));
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Cuenta") + " SET AltaPorPlan08 = ? WHERE CdCt = ?", { true, "430100000001" }));
    frmCuentaAdo w;
    Activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    const struct {
        const char* programa;
        const char* codigo;
        bool anula;
    } casos[] = { { "velmor", "430100000001", false }, { "velmor", "430100000002", true }, { "velmor07", "430100000001", true } };
    for (const auto& c : casos) {
        // The program name changes while the same window stays open, so the window has to read it
        // as each account is opened. The first and third cases use the same account and differ
        // only in this name.
        Estado().NombrePrograma = c.programa;
        cd->setText(c.codigo);
        QTest::keyClick(cd, Qt::Key_Return);
        // A name in the box proves that a stored account was loaded. Without it, a disabled Delete
        // could simply mean that nothing was found.
        QCOMPARE(w.txtTxCt->text().isEmpty(), false);
        QVERIFY2(w.cmdAnula->isEnabled() == c.anula, c.codigo);
        w.cmdUndo->click();
        QVERIFY(w.frameCodigo->isEnabled());
    }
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
    // Stands in for the search dialog: it keeps the request for the checks and returns 0, so no
    // record is chosen and the typed code stays.
    w.buscador = [&](const PeticionBusca& p) {
        pedida = p;
        return qint64(0);
    };
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro(1), "43");
    e.cajas().si();
    w.cmdBusca->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("¿Desea Consultar Títulos de Mayor?"));
    QCOMPARE(pedida.tabla, QString("Titulo"));
    const Base b = DalVex();
    QStringList hallados;
    // Runs the condition the window asked for as real SQL, which shows that it is valid on the
    // engine under test. Its own values are bound first because its placeholders come before the
    // LIKE.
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

// Checks the helpers on their own, without a window or a base. The account number is a buffer of
// 40 characters, whose Spanish parts start at 0, 4, 8 and 10 and are 4, 4, 2 and 10 long.
void TstCuentaConta::partesCCC()
{
    const QString vacia(40, ' ');
    QString c = PonParteCCC(vacia, 0, "12", true);
    QCOMPARE(c.left(4), QString("12  "));
    c = PonParteCCC(c, 3, "0123456789", true);
    // Part 0 is padded to its four places and parts 1 and 2 are still blank, so eight spaces stand
    // between "12" and the last part at position 10.
    QCOMPARE(c.left(20), QString("12        0123456789"));
    QCOMPARE(PartesCCC(c, true), (QStringList { "12", "", "", "0123456789" }));
    // Spain stores only the first 20 characters, other countries the whole 40.
    QCOMPARE(CCCAGrabar(c, "ES").size(), 20);
    QCOMPARE(CCCAGrabar(PonParteCCC(c, 0, "ABC", false), "FR"), QString("ABC").leftJustified(40));
    QCOMPARE(CadenaCCC(QVariant()), vacia);
    QVERIFY(NombresConcuerdan("GARCIA LOPEZ JUAN", "GARCIA LOPEZ"));
    QVERIFY(!NombresConcuerdan("GARCIA LOPEZ", "GARCIA PEREZ"));
    // Shown with two decimals and edited without the closing zero; a lone minus sign passes
    // through unchanged.
    QCOMPARE(FormatoPorcentaje("5,5"), QString("5,50"));
    QCOMPARE(FormatoPorcentaje("-"), QString("-"));
    QCOMPARE(PorcentajeEditable("5,50"), QString("5,5"));
    // An empty counter starts at 1, padded to the width asked for. 9999 in four places has no
    // successor, and the result is then empty rather than a wrapped number.
    QCOMPARE(SiguienteSubCodigo("", 8), std::optional<QString>("00000001"));
    QCOMPARE(SiguienteSubCodigo("9999", 4), std::nullopt);
}

void TstCuentaConta::ocupadaNoGrabaNada_data()
{
    QTest::addColumn<bool>("anula");
    QTest::newRow("alta con codigo automatico") << false;
    QTest::newRow("anulacion") << true;
}

// Another workstation holds the base and the user answers Cancel on the busy box; the
// other one lets go meanwhile: nothing of the save or the deletion is written.
void TstCuentaConta::ocupadaNoGrabaNada()
{
    QFETCH(bool, anula);
    EntornoPrueba e;
    // The lock is made with SQLite's own statements, so this test has no rows per engine.
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(AltaCuentaFinca("430000000007", "CLIENTE"));
    const Base b = DalVex();
    const int cuentas = Cuenta(b, "Cuenta", "CdCt LIKE ?", { "4300%" });
    QSqlDatabase otra = s.sesion().conexionAparte();
    // Takes the write lock at once without writing anything, so the rows counted above stay as
    // they are.
    QVERIFY(EjecutaEn(otra, Motor::SQLite, "BEGIN IMMEDIATE"));
    QSqlQuery espera(s.sesion().db());
    // Shortens the wait for the lock to 50 milliseconds, so that the busy box appears quickly.
    QVERIFY(espera.exec("PRAGMA busy_timeout = 50"));
    e.cajas().cancela();
    // Once the lock is released a later write could succeed, so the unchanged tables below show
    // that Cancel ended the whole operation and not just one attempt.
    OcupadaQueSuelta suelta([&] { QVERIFY(EjecutaEn(otra, Motor::SQLite, "ROLLBACK")); });
    if (anula) {
        QCOMPARE(int(AnulaCuentaConta("430000000007")), int(ResultadoAnula::Fallo));
    } else {
        PantallaCuenta p;
        // The bare title asks for an automatic code, so the save would have to write the title's
        // counter as well as the account.
        p.cdCt = "4300";
        p.txCt = "NUEVA";
        QCOMPARE(int(GrabaCuentaConta(p)), int(ResultadoCuenta::Fallo));
    }
    QVERIFY(suelta.solto());
    QCOMPARE(e.cajas().cajas().value(0).titulo, QString("Base de datos ocupada"));
    // No transaction may stay open after the failure.
    QCOMPARE(s.sesion().profundidad(), 0);
    QCOMPARE(Cuenta(b, "Cuenta", "CdCt LIKE ?", { "4300%" }), cuentas);
    QVERIFY(campo("Cuenta", "CdCt", "CdCt", "430000000007").isValid());
    // Still the starting value, so no number was used up.
    QCOMPARE(campo("Titulo", "UltSubC", "CdTi", "4300").toString(), QString("00000041"));
}

void TstCuentaConta::otroPuestoEntretanto_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("otro");      // another workstation's statement while the window edits
    QTest::addColumn<bool>("nombre");       // the window changes the name too
    QTest::addColumn<QString>("titulo");    // of the refusal; empty when saved
    QTest::addColumn<QString>("fila");      // TxCt|Banco at the end; empty when gone
    // The test puts the table name in place of %1, since it depends on the base in use.
    const QString renombra = "UPDATE %1 SET TxCt = 'RENOMBRADA' WHERE CdCt = '430000000007'";
    for (const auto& [n, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/otro campo", n) << int(m) << renombra << false << QString() << "RENOMBRADA|BANCO NUEVO";
        // The rename stands and the bank stays Null, because the refused save writes none of its
        // fields.
        QTest::addRow("%s/mismo campo", n)
            << int(m) << renombra << true << "Registro Cambiado por otro Puesto" << "RENOMBRADA|<null>";
        QTest::addRow("%s/anulada", n) << int(m) << "DELETE FROM %1 WHERE CdCt = '430000000007'" << false
                                       << "Registro Anulado por otro Puesto" << QString();
    }
}

// The account window in Modify while another workstation renames the account (as the
// owner's save does) or deletes it: the window writes only what its user changed; a
// name both changed is refused naming it and shown as it stands, and saved once typed
// again; a deleted account is not added again.
void TstCuentaConta::otroPuestoEntretanto()
{
    VELMOR_MOTOR();
    QFETCH(QString, otro);
    QFETCH(bool, nombre);
    QFETCH(QString, titulo);
    QFETCH(QString, fila);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    const Base b = DalVex();
    // Only the code and the name are given, so Banco starts as Null and reads back as "<null>".
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Cuenta") + " (CdCt, TxCt) VALUES ('430000000007', 'CLIENTE')"));
    frmCuentaAdo w;
    Activa(w);
    w.txtCodRgtro(1)->setText("430000000007");
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.cmdGraba->isEnabled() || w.cmdUndo->isEnabled());
    QCOMPARE(w.txtTxCt->text(), QString("CLIENTE"));
    w.sstDatos->setCurrentIndex(0);
    // Selects the old text first, so that what is typed replaces it; teclea would add to it.
    const auto tecleaEn = [](QLineEdit* c, const QString& t) {
        c->setFocus();
        c->selectAll();
        QTest::keyClicks(c, t);
    };
    if (nombre)
        tecleaEn(w.txtTxCt, "MIA");
    else
        tecleaEn(w.txtBanco, "BANCO NUEVO");
    // The moment matters: the window has already loaded the record and holds a change, but has not
    // saved yet.
    QVERIFY(Ejecuta(b, otro.arg(b.tabla("Cuenta"))));
    e.cajas().aceptaAvisos();
    w.cmdGraba->click();
    const QStringList campos { "TxCt", "Banco" };
    // An empty expected row stands for a deleted account, so the list must then be empty too.
    QCOMPARE(Filas(b, "Cuenta", campos, "CdCt = '430000000007'"), fila.isEmpty() ? QStringList() : QStringList { fila });
    if (titulo.isEmpty()) {
        QCOMPARE(e.cajas().textos(), QStringList());
        return;
    }
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, titulo);
    if (fila.isEmpty())
        return;
    QVERIFY2(e.cajas().textos().first().contains("Otro puesto ha cambiado «Titulo Cuenta» del Registro 430000000007"),
        qPrintable(e.cajas().textos().first()));
    // Shown as it stands; typed again, the name is saved.
    QCOMPARE(w.txtTxCt->text(), QString("RENOMBRADA"));
    // Forgets the boxes of the refused save, so that the check at the end sees only those of the
    // second one.
    e.cajas().limpia();
    w.txtCodRgtro(1)->setText("430000000007");
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    tecleaEn(w.txtTxCt, "MIA");
    e.cajas().aceptaAvisos();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(Filas(b, "Cuenta", { "TxCt" }, "CdCt = '430000000007'"), QStringList { "MIA" });
}

void TstCuentaConta::muestraGuardada_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("nulo");           // the two fields stored Null, else empty texts
    QTest::addColumn<QString>("prohibidos");  // shown in txtSiNoMovtosProh
    QTest::addColumn<QString>("direccion");   // shown in txtNif(3)
    for (const auto& [n, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        // Null is replaced by the defaults "N" and "000", while a stored empty text is shown
        // empty.
        QTest::addRow("%s/nulos", n) << int(m) << true << "N" << "000";
        QTest::addRow("%s/vacios", n) << int(m) << false << "" << "";
    }
}

// A stored account shows the defaults for its Null fields and an empty text as it is;
// Modify on an account deleted after its look-up shows the new-account defaults with
// Save off until a change, and the save then adds nothing.
void TstCuentaConta::muestraGuardada()
{
    VELMOR_MOTOR();
    QFETCH(bool, nulo);
    QFETCH(QString, prohibidos);
    QFETCH(QString, direccion);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(titulo("4301"));
    QVERIFY(AltaCuentaFinca("430100000001", "CLIENTE"));
    const Base b = DalVex();
    // Null has to be written as a bare word and the empty text with its quotes, so the value is
    // joined into the statement instead of being bound.
    const QString valor = nulo ? "NULL" : "''";
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Cuenta") + " SET SiNoMovtosProh = " + valor + ", CdDir = " + valor
            + " WHERE CdCt = '430100000001'"));
    frmCuentaAdo w;
    Activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    QTest::keyClicks(cd, "430100000001");
    QTest::keyClick(cd, Qt::Key_Return);
    QCOMPARE(w.txtSiNoMovtosProh->text(), prohibidos);
    QCOMPARE(w.txtNif[3]->text(), direccion);
    // Filling in the defaults does not count as a change by the user, so Save stays off.
    QVERIFY(!w.cmdGraba->isEnabled());

    w.cmdUndo->click();
    // The focus may come back only after pending events have run, so this waits for it instead of
    // testing once.
    QTRY_VERIFY(cd->hasFocus());
    QVERIFY(w.cmdMod->isEnabled());
    // Modify is still offered from the earlier look-up, so the Enter below acts on an account that
    // no longer exists.
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Cuenta") + " WHERE CdCt = '430100000001'"));
    QTest::keyClick(cd, Qt::Key_Return);
    QCOMPARE(w.txtNif[1]->text(), QString("ES"));
    QCOMPARE(w.txtNif[3]->text(), QString("000"));
    QCOMPARE(w.txtSiNoMovtosProh->text(), QString("N"));
    QVERIFY(!w.cmdGraba->isEnabled());
    QVERIFY(w.cmdSalir->isEnabled());
    // One typed change turns Save on, which is needed to reach the check for a deleted record.
    teclea(w.txtTxCt, " X");
    QVERIFY(w.cmdGraba->isEnabled());
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Registro Anulado por otro Puesto"));
    QVERIFY(!campo("Cuenta", "CdCt", "CdCt", "430100000001").isValid());
}

// Creates the QApplication that the widgets need and runs the slots. The .moc include below is
// required because a class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TstCuentaConta)
#include "tst_cuentaconta.moc"
