/*
 * Checks the change of owners' fees over a range of properties, either by a percentage or by
 * swapping one amount for another. It works at three levels: the arithmetic on a single fee, the
 * selection and write called without a window, and the window driven by keys and clicks. Tests
 * that write or refuse a change start from the same small stock of properties, owners and
 * accounts, queue the answers to the message boxes before the call that asks, and then compare
 * fees, totals and box texts. The selection is read first and handed to the write, so data can be
 * altered between the two.
 */
#include "CuentaReloj.h"
#include "FixturaFincas.h"
#include "MuestraActiva.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "properties/RevisionLiq.h"
#include "settlement/FunModHonor.h"
#include "settlement/frmModHonor.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// Qt Test runs each slot once per row of its _data partner. The slots that delegate to FilasMotor
// get their engine through VELMOR_MOTOR(), which supplies the motor SesionPrueba is opened on;
// nuevoPaHonor and textoQueNoEsNumero bring rows of their own.
class TstModHonor : public QObject
{
    Q_OBJECT
private slots:
    void nuevoPaHonor_data();
    void nuevoPaHonor();
    void porcentajeEnVentana_data() { FilasMotor(); }
    void porcentajeEnVentana();
    void importeYRango_data() { FilasMotor(); }
    void importeYRango();
    void porcentajeSobreCien_data() { FilasMotor(); }
    void porcentajeSobreCien();
    void falloAMitadNoDejaNada_data() { FilasMotor(); }
    void falloAMitadNoDejaNada();
    void comprobaciones_data() { FilasMotor(); }
    void comprobaciones();
    void rangoCambiadoEnOtroPuesto_data() { FilasMotor(); }
    void rangoCambiadoEnOtroPuesto();
    void teclasYTextos_data() { FilasMotor(); }
    void teclasYTextos();
    void textoQueNoEsNumero_data();
    void textoQueNoEsNumero();
};

namespace
{

// Writes the fee straight into the owner's row, past the window and its checks. An empty QVariant
// stores NULL, which falloAMitadNoDejaNada uses to make a run fail.
bool paHonor(const QString& cdFin, const QString& cdPro, const QVariant& v)
{
    const Base k = Kum();
    return Ejecuta(k, "UPDATE " + k.tabla("Propi") + " SET PaHonor = ? WHERE CdFin = ? AND CdPro = ?",
        { v, cdFin, cdPro });
}

// 001 with two owners, 002 with one, 003 without owners; all with their accounts.
void datos()
{
    // The property totals are deliberately not the sums of their owners' fees: 001 holds 1.0 while
    // its owners add up to 75.05. A total that was recalculated can thus be told from one that was
    // left alone.
    QVERIFY(AltaFinca("001", { { "ToHonor", 1.0 } }));
    QVERIFY(AltaFinca("002", { { "ToHonor", 2.0 } }));
    QVERIFY(AltaFinca("003", { { "ToHonor", 50.0 } }));
    QVERIFY(AltaPropietario("001", "001", "UNO"));
    QVERIFY(AltaPropietario("001", "002", "DOS"));
    QVERIFY(AltaPropietario("002", "001", "TRES"));
    QVERIFY(paHonor("001", "001", 30.05));
    QVERIFY(paHonor("001", "002", 45.0));
    QVERIFY(paHonor("002", "001", 33.33));
    QVERIFY(AltaCuentaFinca("4202001", "FINCA UNO"));
    QVERIFY(AltaCuentaFinca("4202002", "FINCA DOS"));
    // The account exists but its text is NULL, a different case from an account that is not there:
    // the window words the two differently and refuses both.
    QVERIFY(AltaCuentaFinca("4202003", QVariant()));
}

// Owners come first and the property totals after them, as "001|001|30.9500" and "001|77.3000".
// Tests compare the whole list or pick by position, so index 1 is owner 002 of property 001.
QStringList honorarios()
{
    return Filas(Kum(), "Propi", { "CdFin", "CdPro", "PaHonor * 1.0" }, {}, {})
        + Filas(Kum(), "Finca", { "CdFin", "ToHonor * 1.0" });
}

// State of the row with Codigo 'S'. The tests expect "V" after a finished run as well as after a
// refused or failed one, so a run that left it in another state would be noticed. With no such row
// the result is an empty string.
QString semaforo()
{
    return Filas(DalVex(), "SemaDalVex", { "Estado" }, "Codigo = 'S'").value(0);
}

} // namespace

void TstModHonor::nuevoPaHonor_data()
{
    QTest::addColumn<bool>("porPorcentaje");
    QTest::addColumn<QString>("porcentaje");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("nuevo");
    QTest::addColumn<QString>("paHonor");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("30,05 al 3") << true << "3" << "0" << "0" << "30.05" << "30.95";
    // 45 raised by 2.5 % is 46.125, exactly halfway between two cents. The tie goes to the even
    // cent, 46.12, where rounding halves up would give 46.13.
    QTest::newRow("45 al 2,5: la mitad al par") << true << "2.5" << "0" << "0" << "45" << "46.12";
    // 33.33 times 1.03 is 34.3299, which rounds up to 34.33.
    QTest::newRow("33,33 al 3") << true << "3" << "0" << "0" << "33.33" << "34.33";
    QTest::newRow("cero sigue cero") << true << "3" << "0" << "0" << "0" << "0";
    QTest::newRow("importe igual") << false << "0" << "10" << "12.5" << "10" << "12.5";
    // In amount mode only a fee equal to the current amount is replaced: 10.01 is one cent away
    // from 10 and comes back as it was.
    QTest::newRow("importe distinto") << false << "0" << "10" << "12.5" << "10.01" << "10.01";
    // Zero is a valid current amount, so owners without a fee can be given one this way; a
    // percentage leaves them at zero.
    QTest::newRow("desde cero") << false << "0" << "0" << "7" << "0" << "7";
}

void TstModHonor::nuevoPaHonor()
{
    QFETCH(bool, porPorcentaje);
    QFETCH(QString, porcentaje);
    QFETCH(QString, actual);
    QFETCH(QString, nuevo);
    QFETCH(QString, paHonor);
    QFETCH(QString, esperado);
    ReiniciaConstantes();
    // The result is rounded to the decimals of the base currency, a shared constant. It is set
    // after the reset so that the expected values, all in cents, do not depend on an earlier test.
    Constantes().NdDeciMonedaBase = 2;
    CambioHonorarios c;
    c.porPorcentaje = porPorcentaje;
    c.porcentaje = porcentaje.toDouble();
    c.actual = *Importe::deTexto(actual);
    c.nuevo = *Importe::deTexto(nuevo);
    QCOMPARE(NuevoPaHonor(*Importe::deTexto(paHonor), c), *Importe::deTexto(esperado));
}

// A full run by percentage with both codes left blank, which takes in every property. It follows
// the window from its first focus to the stored fees, and watches the hourglass at the moment each
// box appears.
void TstModHonor::porcentajeEnVentana()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    datos();

    frmModHonor w;
    QCOMPARE(w.windowTitle(), QString("Modificacion de Honorarios. MODIFICA AUTOMATICAMENTE LA FINCA"));
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    QCOMPARE(w.lblTxFin[0]->text(), QString("Desde la Primera"));
    QCOMPARE(w.lblTxFin[1]->text(), QString("Hasta la Ultima"));
    QVERIFY(w.cmdBusca->isEnabled());
    QVERIFY(!w.txtPts[0]->isEnabled() && !w.txtPts[1]->isEnabled() && !w.txtPts[2]->isEnabled());
    QTest::mouseClick(w.opcModHonor[0], Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w.txtPts[2]);
    QVERIFY(!w.cmdBusca->isEnabled());
    // The third decimal is still accepted while typing. Three backspaces leave "3.", and Enter
    // turns that into "3,00": the point typed as a decimal mark is shown as a comma.
    QTest::keyClicks(w.txtPts[2], "3.129");
    QCOMPARE(w.txtPts[2]->text(), QString("3.129"));
    QTest::keyClick(w.txtPts[2], Qt::Key_Backspace);
    QTest::keyClick(w.txtPts[2], Qt::Key_Backspace);
    QTest::keyClick(w.txtPts[2], Qt::Key_Backspace);
    QTest::keyClick(w.txtPts[2], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cmdGraba);
    QCOMPARE(w.txtPts[2]->text(), QString("3,00"));

    // The Yes is for the count question; the closing message is a plain notice that aceptaAvisos
    // takes care of.
    e.cajas().si();
    e.cajas().aceptaAvisos();
    QMap<QString, int> reloj;
    // Records how many hourglass levels are in force while each box is on show, keyed by its
    // trimmed text. This can't be measured after graba() returns, since the boxes are gone by
    // then.
    e.cajas().alMostrar = [&](const Caja& c) { reloj[c.texto.trimmed()] = CuentaReloj::niveles(); };
    {
        const CuentaReloj r;
        QVERIFY(w.graba());
        // The run under the hourglass; the mark released restores the normal pointer
        // before the end box.
        QVERIFY(CuentaReloj::maximo() >= 1);
        // The default of -1 tells a box that never appeared from one shown with the normal
        // pointer, which gives 0.
        QCOMPARE(reloj.value("No se han detectado Errores", -1), 0);
        QCOMPARE(CuentaReloj::niveles(), 0);
    }
    // The hook holds reloj by reference, and the test environment outlives that map, so it is
    // taken off once the run is over.
    e.cajas().alMostrar = {};
    QCOMPARE(e.cajas().textos(),
        (QStringList { "¿Confecciona Modificaciones en 3 Propietarios de 3 Fincas?", "No se han detectado Errores" }));
    // The second button is the default, so pressing Enter without reading answers No.
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    QVERIFY(!w.isVisible());
    // Each fee is rounded on its own and the property's total is the sum of the results: 30.95 +
    // 46.35 = 77.30, replacing the old 1.0. Property 003 is counted in the question but has no
    // owners, and its total stays at 50.
    QCOMPARE(honorarios(),
        (QStringList { "001|001|30.9500", "001|002|46.3500", "002|001|34.3300", "001|77.3000", "002|34.3300",
            "003|50.0000" }));
    QCOMPARE(semaforo(), QString("V"));
}

// Amount mode limited to one property. Owner 001 of property 001 has the same fee of 30.05 as the
// one being changed, so a range that was ignored would show in the result.
void TstModHonor::importeYRango()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    datos();
    QVERIFY(paHonor("002", "001", 30.05));

    frmModHonor w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    // The first code is copied into the last one.
    QTest::keyClicks(w.txtCdFin[0], "0a02");
    QCOMPARE(w.txtCdFin[0]->text(), QString("002"));
    QCOMPARE(w.txtCdFin[1]->text(), QString("002"));
    QCOMPARE(w.lblTxFin[1]->text(), QString("FINCA DOS"));
    QTest::keyClick(w.txtCdFin[0], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin[1]);
    // Emptying the last code by hand lets it differ from the first. Escape then brings back 002,
    // the value it had when the field was entered.
    QTest::keyClick(w.txtCdFin[1], Qt::Key_Backspace);
    QTest::keyClick(w.txtCdFin[1], Qt::Key_Backspace);
    QTest::keyClick(w.txtCdFin[1], Qt::Key_Backspace);
    QTest::keyClicks(w.txtCdFin[1], "003");
    QCOMPARE(w.lblTxFin[1]->text(), QString("Cuenta Finca 003 con valor NULO"));
    QTest::keyClick(w.txtCdFin[1], Qt::Key_Escape);
    QCOMPARE(w.txtCdFin[1]->text(), QString("002"));

    QTest::mouseClick(w.opcModHonor[1], Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w.txtPts[0]);
    QTest::keyClicks(w.txtPts[0], "30,05");
    QTest::keyClick(w.txtPts[0], Qt::Key_Return);
    // Amounts are shown with a trailing space once the box is left, while the percentage has none,
    // so the comparisons must keep it.
    QCOMPARE(w.txtPts[0]->text(), QString("30,05 "));
    QTest::keyClicks(w.txtPts[1], "1234,5");
    QTest::keyClick(w.txtPts[1], Qt::Key_Return);
    QCOMPARE(w.txtPts[1]->text(), QString("1.234,50 "));

    e.cajas().si();
    e.cajas().aceptaAvisos();
    QVERIFY(w.graba());
    QCOMPARE(e.cajas().textos().value(0), QString("¿Confecciona Modificaciones en 1 Propietarios de 1 Fincas?"));
    // Only property 002 changes, fee and total alike. Property 001 keeps its total of 1.0, which
    // shows that totals outside the range are not recalculated.
    QCOMPARE(honorarios(),
        (QStringList { "001|001|30.0500", "001|002|45.0000", "002|001|1234.5000", "001|1.0000", "002|1234.5000",
            "003|50.0000" }));
}

// A rise above 100 % is a percentage like any other.
void TstModHonor::porcentajeSobreCien()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    datos();
    frmModHonor w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    // Typing the first code also fills the last one, so this alone limits the run to property 001
    // and its two owners.
    QTest::keyClicks(w.txtCdFin[0], "001");
    QTest::mouseClick(w.opcModHonor[0], Qt::LeftButton);
    QTest::keyClicks(w.txtPts[2], "150");
    QTest::keyClick(w.txtPts[2], Qt::Key_Return);
    QCOMPARE(w.txtPts[2]->text(), QString("150,00"));
    e.cajas().si();
    e.cajas().aceptaAvisos();
    QVERIFY(w.graba());
    QCOMPARE(e.cajas().textos(),
        (QStringList { "¿Confecciona Modificaciones en 2 Propietarios de 1 Fincas?", "No se han detectado Errores" }));
    // 45.00 raised by 150 % is 45 times 2.5, that is 112.50.
    QCOMPARE(honorarios().value(1), QString("001|002|112.5000"));
}

// Calls the selection and the write directly, without the window, so the write's own refusals are
// reached. Whether the run breaks midway or is refused for its percentage, both tables must stay
// exactly as they were.
void TstModHonor::falloAMitadNoDejaNada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    datos();
    // The last owner's fee has no value: the run stops there.
    QVERIFY(paHonor("002", "001", QVariant()));
    // The snapshot is taken after the NULL fee is in place, so that the comparisons see only what
    // the run itself would leave behind.
    const QStringList antes = Foto(Kum(), { "Finca", "Propi" });
    const auto sel = SeleccionaHonorarios({}, {});
    QVERIFY(sel);
    // An owner whose fee is NULL is selected and counted like the others; the failure comes with
    // the write and not with the selection.
    QCOMPARE(sel->fincas.size(), 3);
    QCOMPARE(sel->propietarios, 3);
    e.cajas().aceptaAvisos();
    CambioHonorarios c;
    c.porPorcentaje = true;
    c.porcentaje = 3;
    QVERIFY(!ModificaHonorarios(*sel, c));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    QCOMPARE(Foto(Kum(), { "Finca", "Propi" }), antes);
    QCOMPARE(semaforo(), QString("V"));
    // Nor a fall that would leave fees below zero.
    c.porcentaje = -150.0;
    QVERIFY(!ModificaHonorarios(*sel, c));
    QCOMPARE(e.cajas().textos().last(), QString("El % de Variación no debe ser inferior a -100"));
    QCOMPARE(Foto(Kum(), { "Finca", "Propi" }), antes);
    // Nor one with a third decimal.
    c.porcentaje = 3.125;
    QVERIFY(!ModificaHonorarios(*sel, c));
    QCOMPARE(e.cajas().textos().last(), QString("El % de Variación admite como mucho dos decimales"));
    QCOMPARE(Foto(Kum(), { "Finca", "Propi" }), antes);
}

// Goes through the refusals of graba() in one window, putting right one thing at a time so that
// the next check is reached. Each step relies on the state left by the one before it.
void TstModHonor::comprobaciones()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    datos();
    const Base d = DalVex();
    // Gives the account of 003 a text. With its NULL the window would refuse the property for its
    // account, and the check on a range without owners could not be reached.
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Cuenta") + " SET TxCt = 'FINCA TRES' WHERE CdCt = '4202003'"));
    const QStringList antes = honorarios();
    frmModHonor w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    e.cajas().aceptaAvisos();

    // Neither option: the amount mode with both amounts at zero.
    QVERIFY(!w.graba());
    QCOMPARE(e.cajas().textos().last(), QString("Si no se desea realizar modificaciones, SALIR DEL PROGRAMA"));

    QTest::keyClicks(w.txtCdFin[0], "5");
    QCOMPARE(w.lblTxFin[0]->text(), QString("La finca 5 ha desaparecido"));
    QVERIFY(!w.graba());
    QCOMPARE(e.cajas().textos().last(), QString("La finca 5 ha desaparecido"));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin[0]);

    // The order matters: setting the first code copies it into the last, so the last is set
    // afterwards to get the reversed range 002 to 001. The missing percentage is reported before
    // the range is looked at.
    w.txtCdFin[0]->setText("002");
    w.txtCdFin[1]->setText("001");
    QTest::mouseClick(w.opcModHonor[0], Qt::LeftButton);
    QVERIFY(!w.graba());
    QCOMPARE(e.cajas().textos().last(), QString("Indicar % de aumento de Honorarios"));
    w.txtPts[2]->setText("3");
    QVERIFY(!w.graba());
    QCOMPARE(e.cajas().textos().last(), QString("No se ha seleccionado Ninguna Finca"));
    // The copy into the last code makes the range 003 to 003: one property is found, but it has no
    // owners.
    w.txtCdFin[0]->setText("003");
    QVERIFY(!w.graba());
    QCOMPARE(e.cajas().textos().last(), QString("No se ha seleccionado Ningún Propietario"));

    // A lower new amount asks; No goes back to the current amount.
    w.txtCdFin[0]->setText("001");
    QTest::mouseClick(w.opcModHonor[1], Qt::LeftButton);
    w.txtPts[0]->setText("30,05");
    w.txtPts[1]->setText("20");
    e.cajas().no();
    QVERIFY(!w.graba());
    QCOMPARE(e.cajas().cajas().last().titulo, QString("¿Se van a Disminuir los Honorarios?"));
    QCOMPARE(QApplication::focusWidget(), w.txtPts[0]);
    // No to the count question writes nothing.
    e.cajas().si().no();
    QVERIFY(!w.graba());
    // The count is of the owners in the range, not of those that will change: both owners of 001
    // are counted although only one has a fee of 30.05.
    QCOMPARE(e.cajas().textos().last(), QString("¿Confecciona Modificaciones en 2 Propietarios de 1 Fincas?"));
    QVERIFY(w.isVisible());
    QCOMPARE(honorarios(), antes);
    QCOMPARE(semaforo(), QString("V"));
}

// The range read, then another workstation writes the settlement cycle of one of its
// properties: the change is refused as a whole, nothing written; read again, it goes
// through and each property's revision goes up by one.
void TstModHonor::rangoCambiadoEnOtroPuesto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    datos();
    const auto sel = SeleccionaHonorarios({}, {});
    QVERIFY(sel);
    const Base k = Kum();
    // Raises the revision as a write from another workstation would. The selection already read
    // keeps the old value, and that difference is what the write must notice.
    QVERIFY(Ejecuta(k, "UPDATE " + k.tabla("Finca") + " SET RevLiq = RevLiq + 1 WHERE CdFin = '002'"));
    const QStringList antes = Foto(Kum(), { "Finca", "Propi" });
    e.cajas().aceptaAvisos();
    CambioHonorarios c;
    c.porPorcentaje = true;
    c.porcentaje = 10;
    QVERIFY(!ModificaHonorarios(*sel, c));
    QCOMPARE(e.cajas().textos(), QStringList { TextoRevisionLiqCambiada("002") });
    QCOMPARE(Foto(Kum(), { "Finca", "Propi" }), antes);
    QCOMPARE(semaforo(), QString("V"));

    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    // The range is read again here, as the old selection would be refused once more.
    QVERIFY(ModificaHonorarios(*SeleccionaHonorarios({}, {}), c));
    // Property 002 reaches 2, one from the other workstation and one from this run, while 001
    // reaches 1. Property 003, which has no owners to change, stays at 0.
    QCOMPARE(Filas(Kum(), "Finca", { "CdFin", "RevLiq" }), (QStringList { "001|1", "002|2", "003|0" }));
}

// The fields' keys as the user types them, the texts beside the codes, and the
// refusals of the amounts.
void TstModHonor::teclasYTextos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    datos();
    // Property 004 gets no account, which gives the "Desaparecida" text, as against the NULL text
    // of 003.
    QVERIFY(AltaFinca("004", { { "ToHonor", 4.0 } }));
    const QStringList antes = honorarios();
    frmModHonor w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca INICIAL"));

    // Codes: only digits pass, the first is copied into the last, Enter goes back and forth.
    QTest::keyClicks(w.txtCdFin[0], "x0a03");
    QCOMPARE(w.txtCdFin[0]->text(), QString("003"));
    QCOMPARE(w.txtCdFin[1]->text(), QString("003"));
    QCOMPARE(w.lblTxFin[0]->text(), QString("Cuenta Finca 003 con valor NULO"));
    QTest::keyClick(w.txtCdFin[0], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin[1]);
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca FINAL"));
    QTest::keyClick(w.txtCdFin[1], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    w.txtCdFin[0]->setText("004");
    QCOMPARE(w.lblTxFin[0]->text(), QString("Desaparecida Cuenta Finca 004"));
    // Escape puts the value on entry back, a second one goes to the exit.
    QTest::keyClick(w.txtCdFin[0], Qt::Key_Escape);
    QCOMPARE(w.txtCdFin[0]->text(), QString("003"));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    QTest::keyClick(w.txtCdFin[0], Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), w.cmdSalir);
    // The second Escape only moves the focus to the exit button; the window stays open.
    QVERIFY(w.isVisible());

    // The account texts shown beside the codes are also grounds for refusal on saving, and the
    // focus goes back to the first code.
    e.cajas().aceptaAvisos();
    QVERIFY(!w.graba());
    QCOMPARE(e.cajas().textos().last(), QString("Cuenta Finca 003 con valor NULO"));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    w.txtCdFin[0]->setText("004");
    QVERIFY(!w.graba());
    QCOMPARE(e.cajas().textos().last(), QString("Desaparecida Cuenta Finca 004"));
    QCOMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    w.txtCdFin[0]->setText("001");

    // Amounts: no minus sign, Enter from the current to the new amount and on to save.
    QTest::mouseClick(w.opcModHonor[1], Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w.txtPts[0]);
    QVERIFY(w.txtPts[1]->isEnabled() && !w.txtPts[2]->isEnabled() && !w.cmdBusca->isEnabled());
    QTest::keyClicks(w.txtPts[0], "-1234,5");
    QCOMPARE(w.txtPts[0]->text(), QString("1234,5"));
    QTest::keyClick(w.txtPts[0], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtPts[1]);
    QCOMPARE(w.txtPts[0]->text(), QString("1.234,50 "));
    QTest::keyClicks(w.txtPts[1], "-7");
    QCOMPARE(w.txtPts[1]->text(), QString("7"));
    QTest::keyClick(w.txtPts[1], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cmdGraba);
    QCOMPARE(w.txtPts[1]->text(), QString("7,00 "));
    // A mark alone is left as 0.
    w.txtPts[1]->setFocus();
    QTest::keyClicks(w.txtPts[1], ",");
    QTest::keyClick(w.txtPts[1], Qt::Key_Return);
    QCOMPARE(w.txtPts[1]->text(), QString("0,00 "));
    // Puts the 7 back in place of the zero left by the lone comma. Going from 1234,5 to 7 is a
    // fall, which is what makes the next graba() ask.
    w.txtPts[1]->setFocus();
    QTest::keyClicks(w.txtPts[1], "7");
    QTest::keyClick(w.txtPts[1], Qt::Key_Return);
    // Entering again shows the amount plainly; Escape after a change puts it back.
    w.txtPts[0]->setFocus();
    QCOMPARE(w.txtPts[0]->text(), QString("1234,5"));
    w.txtPts[0]->setText("9");
    QTest::keyClick(w.txtPts[0], Qt::Key_Escape);
    QCOMPARE(w.txtPts[0]->text(), QString("1234,5"));
    QTest::keyClick(w.txtPts[0], Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), w.cmdSalir);

    const QString q = "¿Se van a Disminuir los Honorarios?";
    e.cajas().limpia();
    e.cajas().no();
    QVERIFY(!w.graba());
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().texto,
        SaltosDeLinea(7) + q + SaltosDeLinea(7) + "Si, se Disminuyen los Honorarios" + SaltosDeLinea(2)
            + "No, se Repiten las Digitaciones");
    QCOMPARE(e.cajas().cajas().first().titulo, q);
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    QCOMPARE(QApplication::focusWidget(), w.txtPts[0]);

    struct Rechazo {
        int caja;
        QString texto, mensaje;
    };
    const QList<Rechazo> rechazos {
        { 0, "x", "Indicar Cantidad, aunque sea CERO" },
        { 1, "x", "Indicar Cantidad, aunque sea CERO" },
        { 0, "-3", "Las Cantidades no deben ser negativas" },
        { 1, "-3", "Las Cantidades no deben ser negativas" },
    };
    // Continue's own checks, on a text still in its box: leaving the box would make it a number.
    for (const Rechazo& r : rechazos) {
        // Both boxes start from valid amounts, with the new one higher, so that only the text
        // under test can cause the refusal and the question about lowering fees does not come up.
        w.txtPts[0]->setText("5");
        w.txtPts[1]->setText("6");
        // The focus goes in before the text is set, because entering a box rewrites what it holds:
        // a text that is no number would become "0" and the check would never see it.
        w.txtPts[r.caja]->setFocus();
        w.txtPts[r.caja]->setText(r.texto);
        QVERIFY(!w.graba());
        QCOMPARE(e.cajas().textos().last(), r.mensaje);
        QCOMPARE(QApplication::focusWidget(), w.txtPts[r.caja]);
    }
    QTest::mouseClick(w.opcModHonor[0], Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w.txtPts[2]);
    w.txtPts[2]->setText("x");
    QVERIFY(!w.graba());
    QCOMPARE(e.cajas().textos().last(), QString("Indicar % de Variación"));
    QCOMPARE(QApplication::focusWidget(), w.txtPts[2]);
    QCOMPARE(honorarios(), antes);
    QCOMPARE(semaforo(), QString("V"));
}

// Boxes 0 and 1 are the amounts, shown with a trailing space, and box 2 is the percentage, shown
// without it.
void TstModHonor::textoQueNoEsNumero_data()
{
    QTest::addColumn<int>("caja");
    QTest::addColumn<QString>("alSalir");
    QTest::newRow("importe actual") << 0 << "0,00 ";
    QTest::newRow("importe nuevo") << 1 << "0,00 ";
    QTest::newRow("porcentaje") << 2 << "0,00";
}

// A text pasted into a box (the context menu passes no key filter) is zero in the
// box's format on leaving, and "0" on entering again.
void TstModHonor::textoQueNoEsNumero()
{
    QFETCH(int, caja);
    QFETCH(QString, alSalir);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFincas(e, s, true));
    frmModHonor w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    // The boxes are disabled until their option is chosen: option 0 enables the percentage, option
    // 1 both amounts.
    QTest::mouseClick(w.opcModHonor[caja == 2 ? 0 : 1], Qt::LeftButton);
    w.txtPts[caja]->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.txtPts[caja]);
    // Pastes through the real clipboard, over whatever the box holds, and checks that the text did
    // get in unfiltered; otherwise the zero seen later would prove nothing.
    const auto pega = [&] {
        w.txtPts[caja]->selectAll();
        QGuiApplication::clipboard()->setText("abc");
        w.txtPts[caja]->paste();
        QCOMPARE(w.txtPts[caja]->text(), QString("abc"));
    };
    pega();
    w.txtCdFin[0]->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    QCOMPARE(w.txtPts[caja]->text(), alSalir);
    // A text that is no number found on entering.
    w.txtPts[caja]->setText("abc");
    w.txtPts[caja]->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.txtPts[caja]);
    QCOMPARE(w.txtPts[caja]->text(), QString("0"));
    // The "0" is left selected, so the next key typed replaces it.
    QCOMPARE(w.txtPts[caja]->selectedText(), QString("0"));
}

QTEST_MAIN(TstModHonor)
#include "tst_modhonor.moc"
