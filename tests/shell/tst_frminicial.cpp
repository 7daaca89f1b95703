/*
 * Checks the start-up window: its caption on opening, a caption changed through the static
 * PonTitulo, and two pictures of equal size set side by side, both on the live window and as
 * computed rectangles.
 */
#include "EntornoPrueba.h"
#include "core/Estado.h"
#include "shell/frmInicialAdo.h"

#include <QLabel>
#include <QTest>

using namespace velmor;

class TstFrmInicial : public QObject {
    Q_OBJECT
private slots:
    void titulo();
    void lugarDeLasImagenes();
};

void TstFrmInicial::titulo()
{
    velmor::prueba::ReiniciaEstadoPrueba();
    velmor::prueba::EntornoPrueba e;
    frmInicialAdo f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), QString("Iniciándose la aplicación KUM:  -->  Por favor, ESPERE."));
    // The caption a start-up step gives reaches the open window.
    frmInicialAdo::PonTitulo("En marcha", true);
    QCOMPARE(f.windowTitle(), QString("En marcha"));
    QVERIFY(f.Image1()->isVisible());
    QVERIFY(f.Image2()->isVisible());
    QCOMPARE(f.Image1()->pixmap().size(), f.Image2()->pixmap().size());
    QVERIFY(f.Image1()->geometry().right() < f.Image2()->geometry().left());
}

void TstFrmInicial::lugarDeLasImagenes()
{
    // A 1024 x 768 screen.
    QCOMPARE(frmInicialAdo::LugarImagen1(15360, 11520), QRect(100, 50, 7580, 11370));
    // Half of 15360 is 7680, where the first rectangle ends (100 + 7580); the second starts 50
    // further on, at 7730, and stops 50 short of the right edge.
    QCOMPARE(frmInicialAdo::LugarImagen2(15360, 11520), QRect(7730, 50, 7580, 11370));
}

QTEST_MAIN(TstFrmInicial)
#include "tst_frminicial.moc"
