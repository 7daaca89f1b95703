// The concept window under a real window system (a private X server): a modal box
// takes the activation away and the window gets it back only afterwards.

#include "CajaQueActiva.h"
#include "PruebaKum.h"
#include "properties/frmConcpto.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstPantallaReal : public QObject
{
    Q_OBJECT
private slots:
    void conceptosTrasGrabar();
};

void TstPantallaReal::conceptosTrasGrabar()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    QVERIFY(AltaFinca("001", 1));
    QVERIFY(AltaCuentaFinca("001", "COMUNIDAD PRUEBA"));
    QVERIFY(AltaColumna("001", 1, "General", "100"));
    QVERIFY(AltaConcepto("001", "BA", 1, "Banco liq"));

    frmConcpto w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.txtCdFin->hasFocus());
    QTest::keyClicks(w.txtCdFin, "001");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QVERIFY(w.Flex1->rowCount() > 0);
    QVERIFY(!w.txtCdFin->isEnabled());
    // A new name for the concept BA.
    int ba = -1;
    for (int f = 0; f < w.Flex1->rowCount(); ++f)
        if (w.Flex1->item(f, ColCdCo) && w.Flex1->item(f, ColCdCo)->text() == "BA")
            ba = f;
    QVERIFY(ba >= 0);
    QTableWidgetItem* nombre = w.Flex1->item(ba, ColTxCoKUM);
    w.Flex1->scrollToItem(nombre);
    QTest::mouseClick(w.Flex1->viewport(), Qt::LeftButton, {}, w.Flex1->visualItemRect(nombre).center());
    QTest::keyClicks(w.Flex1, "banco");
    QVERIFY(w.cmdGraba->isEnabled());

    CajaQueActiva cajas(e.cajas());
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "Permiso para Grabar los Conceptos\r\n\r\n\r\n\r\n\r\n"
                                               "  Pulsar 'Si' para Grabar.\r\n  Pulsar 'No' para Continuar" });
    QCOMPARE(cajas.activadas(), 1);

    // Back at the property code with the grid empty, once the window is active again.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.txtCdFin->hasFocus());
    QCOMPARE(w.Flex1->rowCount(), 0);
    QVERIFY(w.txtCdFin->isEnabled());
    QVERIFY(w.cmdSalir->isEnabled());
    QVERIFY(!w.cmdGraba->isEnabled());
    QVERIFY(!w.cmdUndo->isEnabled());
}

QTEST_MAIN(TstPantallaReal)
#include "tst_pantallareal.moc"
