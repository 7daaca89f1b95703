#include "DosPantallas.h"
#include "PruebaPreliq.h"
#include "settlement/frmPreliq.h"

#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>

using namespace velmor;
using namespace velmor::prueba;

// The pre-settlement window with its grid shown, on a small screen and on a large one.
class TstPreliqPantalla : public QObject
{
    Q_OBJECT
private slots:
    void dentroDeLaPantalla_data();
    void dentroDeLaPantalla();
};

void TstPreliqPantalla::dentroDeLaPantalla_data()
{
    FilasMotorYPantalla();
}

// Grown by its grid, the window stays inside the available area; on the small screen
// its content scrolls and the last button is reached and clicked, on the large one it
// shows whole as it is laid out.
void TstPreliqPantalla::dentroDeLaPantalla()
{
    VELMOR_MOTOR();
    QFETCH(bool, pequena);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    for (int i = 0; i < 12; ++i)
        QVERIFY(movto("012", "01", QString("AGUA %1").arg(i), "10", "D") > 0);
    QScreen* pantalla = Pantalla(pequena);
    QVERIFY(pantalla);
    frmPreliq w;
    PonEnPantalla(w, pantalla);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.txtCdFin->setText("012");
    e.cajas().si();
    e.cajas().aceptaAvisos();
    QVERIFY(w.sigue());
    QVERIFY(w.Flex1->isVisible());
    CompruebaEnPantalla(w, pantalla, pequena, w.Flex1);
    if (QTest::currentTestFailed())
        return;
    e.cajas().limpia();
}

int main(int argc, char** argv)
{
    return EjecutaEnDosPantallas<TstPreliqPantalla>(argc, argv);
}

#include "tst_preliqpantalla.moc"
