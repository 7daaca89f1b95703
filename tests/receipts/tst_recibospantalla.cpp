#include "EntornoPrueba.h"
#include "DosPantallas.h"
#include "PruebaRecibosPapel.h"
#include "receipts/frmImpreRbosPapel.h"

#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>

using namespace velmor;
using namespace velmor::prueba;

// The paper-receipt selection window with its receipts shown, on a small screen and on
// a large one.
class TstRecibosPantalla : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void dentroDeLaPantalla_data();
    void dentroDeLaPantalla();
};

void TstRecibosPantalla::dentroDeLaPantalla_data()
{
    FilasMotorYPantalla();
}

// The window stays inside the available area; on the small screen its content
// scrolls and the last button is reached and clicked, on the large one it shows whole
// as it is laid out.
void TstRecibosPantalla::dentroDeLaPantalla()
{
    VELMOR_MOTOR();
    QFETCH(bool, pequena);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    QVERIFY(AltaRecibo("012", "001", "10", "O", "LQ000001", QDate(2009, 3, 5)) > 0);
    QVERIFY(AltaRecibo("012", "003", "30", "O", "LQ000003", QDate(2009, 3, 5)) > 0);
    Constantes().LongTxCo = 20;
    Constantes().LongCdDo = 8;
    e.cajas().aceptaAvisos();
    QScreen* pantalla = Pantalla(pequena);
    QVERIFY(pantalla);
    frmImpreRbosPapel w;
    PonEnPantalla(w, pantalla);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.txtCdFin->setText("012");
    QVERIFY(w.sigue());
    QCOMPARE(w.Flex1->rowCount(), 2);
    CompruebaEnPantalla(w, pantalla, pequena, w.sstDatos);
    if (QTest::currentTestFailed())
        return;
    e.cajas().limpia();
}

int main(int argc, char** argv)
{
    return EjecutaEnDosPantallas<TstRecibosPantalla>(argc, argv);
}

#include "tst_recibospantalla.moc"
