// The property windows under a real window system (a private X server): a modal box
// takes the activation away and the window gets it back only afterwards.

#include "MuestraActiva.h"
#include "CajaQueActiva.h"
#include "FixturaFincas.h"
#include "properties/frmAnulaFinca.h"
#include "properties/frmDuplicaFinca.h"
#include "properties/frmFinca.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// Drives three property windows with simulated keys and clicks and checks where the focus and the
// buttons stand once a message box has closed. Each test fills its own database, queues the answer
// to the coming box through e.cajas() and then does whatever raises it. A CajaQueActiva counts the
// boxes that took the activation. The test then activates the window again and waits for it before
// looking at the focus, because an inactive window has no focus widget to compare.
class TstPantallaFinca : public QObject
{
    Q_OBJECT
private slots:
    void deshacerReleeLaFinca();
    void anulaBuscaTrasLasCajas();
    void duplicaBuscaTrasElAviso();
};

namespace
{

} // namespace

// Undo answered Yes: the fee typed is gone from the screen, Save is off and nothing
// is written.
void TstPantallaFinca::deshacerReleeLaFinca()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFincas(e, s, true));
    QVERIFY(AltaCuentaFinca("4202001", "COMUNIDAD UNO") && AltaSeccion("001", "SECCION UNO"));
    QVERIFY(AltaFinca("001",
        { { "SeConFin", "001" }, { "Sufijo", "000" }, { "NdPropi", 4 }, { "ToHonor", 40.0 },
            { "PeriLiq", "M" }, { "FaseLiq", "CONTALIQ" }, { "FeIniLiq", QDate(2024, 1, 1) } }));
    // Taken before the window exists, so the comparison at the end covers the whole visit and not
    // just the Undo.
    const QStringList antes = Foto(Kum(), { "Finca" });
    frmFinca w;
    Activa(w);
    // Focus moves through the event loop, so each step waits for it before sending the next keys.
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QTest::keyClicks(w.txtCdFin, "001");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdSe);
    QTest::keyClick(w.txtCdSe, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtNumero[0]);
    // Enter leaves these three fields as loaded and only walks the focus on to the fee,
    // txtNumero[2].
    for (QLineEdit* c : { w.txtNumero[0], w.txtNumero[1], w.txtPeriLiq })
        QTest::keyClick(c, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtNumero[2]);
    QTest::keyClicks(w.txtNumero[2], "50");
    QTest::keyClick(w.txtNumero[2], Qt::Key_Return);
    // Leaving the field formats the typed 50 with a decimal comma, two decimals and a trailing
    // space.
    QCOMPARE(w.txtNumero[2]->text(), QString("50,00 "));
    QVERIFY(w.cmdGraba->isEnabled());

    // The counter and the Yes must both be in place before the click, which returns only when the
    // box has been answered.
    CajaQueActiva cajas(e.cajas());
    e.cajas().si();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(
        e.cajas().textos(), QStringList { "¿Desea perder las Modificaciones Realizadas en el Registro?" });
    QCOMPARE(cajas.activadas(), 1);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    // The 40.0 stored in ToHonor is back, so the field was refilled from the record and not just
    // cleared.
    QCOMPARE(w.txtNumero[2]->text(), QString("40,00 "));
    QVERIFY(!w.cmdGraba->isEnabled());
    QVERIFY(!w.cmdUndo->isEnabled());
    QVERIFY(w.cmdMod->isEnabled());
    QVERIFY(w.cmdSalir->isEnabled());
    QVERIFY(!w.sstDatos->isEnabled());
    QCOMPARE(w.sstDatos->currentIndex(), 0);
    QCOMPARE(Foto(Kum(), { "Finca" }), antes);
}

// The deletion window back on the property code after its first question and after
// Undo: the search serves that code.
void TstPantallaFinca::anulaBuscaTrasLasCajas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFincas(e, s, true));
    QVERIFY(AltaCuentaFinca("4202001", "COMUNIDAD UNO") && AltaSeccion("001", "SECCION UNO"));
    QVERIFY(AltaFinca("001", { { "SeConFin", "001" }, { "NdPropi", 4 } }));
    frmAnulaFinca w;
    int buscadas = 0;
    // Stands in for the search window and counts only requests on Cuenta, so a search on another
    // table would leave the count unchanged.
    w.buscador = [&buscadas](const PeticionBusca& p) {
        buscadas += p.tabla == "Cuenta" ? 1 : 0;
        return qint64(0);
    };
    // This window asks its first question while it opens, so the counter and the answer have to be
    // ready before Activa.
    CajaQueActiva cajas(e.cajas());
    e.cajas().si();
    Activa(w);
    QCOMPARE(cajas.activadas(), 1);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QVERIFY(w.cmdBusca->isEnabled());
    QTest::keyClick(w.txtCdFin, Qt::Key_F4);
    QCOMPARE(buscadas, 1);

    QTest::keyClicks(w.txtCdFin, "001");
    QTest::keyClick(w.txtCdSe, Qt::Key_Return);
    QCOMPARE(w.Flex1->rowCount(), 18);
    e.cajas().si();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    // The count is cumulative: one box on opening plus one for Undo.
    QCOMPARE(cajas.activadas(), 2);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin);
    QCOMPARE(w.Flex1->rowCount(), 0);
    QVERIFY(w.cmdBusca->isEnabled());
    QTest::keyClick(w.txtCdFin, Qt::Key_F4);
    // The second F4 adds one to the earlier search; a count still at 1 would mean the search no
    // longer served the property code after Undo.
    QCOMPARE(buscadas, 2);
}

// The duplication window back on the source code after a refusal: the search serves
// that code, not the box the user was in.
void TstPantallaFinca::duplicaBuscaTrasElAviso()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFincas(e, s, true));
    QVERIFY(AltaCuentaFinca("4202001", "COMUNIDAD UNO") && AltaSeccion("001", "SECCION UNO"));
    QVERIFY(AltaFinca("001", { { "SeConFin", "001" }, { "NdPropi", 4 } }));
    frmDuplicaFinca w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    // The third character completes the code and moves the focus to the target code without Enter.
    QTest::keyClicks(w.txtCdFin[0], "001");
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[1]);
    // The same code as the source, which is what makes cmdVerFlex refuse.
    QTest::keyClicks(w.txtCdFin[1], "001");
    CajaQueActiva cajas(e.cajas());
    e.cajas().ok();
    QTest::mouseClick(w.cmdVerFlex, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "Finca Original y Destino con el Mismo Código" });
    QCOMPARE(cajas.activadas(), 1);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    // The Tag tells which field the search button serves: CdFin0 is the source code, index 0,
    // although the last typing was in index 1.
    QCOMPARE(w.cmdBusca->property("Tag").toString(), QString("CdFin0"));
    QVERIFY(w.cmdBusca->isEnabled());
}

QTEST_MAIN(TstPantallaFinca)
#include "tst_pantallafinca.moc"
