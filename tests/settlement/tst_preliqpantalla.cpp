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
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("pequena");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s, small screen", nombre) << int(m) << true;
        QTest::addRow("%s, large screen", nombre) << int(m) << false;
    }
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
    const QRect area = pantalla->availableGeometry();
    QTRY_VERIFY2(area.contains(w.frameGeometry()),
        qPrintable(QString("%1,%2 %3x%4").arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())));
    QScrollArea* d = Desplazamiento(w);
    if (pequena) {
        QVERIFY(d);
        QTRY_VERIFY(d->verticalScrollBar()->isVisible());
        // Sideways only when the content is wider than the screen lets it be.
        QCOMPARE(d->horizontalScrollBar()->isVisible(), d->widget()->width() > d->viewport()->width());
    } else {
        QVERIFY(!d);
        QVERIFY(w.layout()->indexOf(w.Flex1) >= 0);
    }
    QPushButton* ultimo = UltimoBoton(w);
    QVERIFY(ultimo);
    QVERIFY(AlcanzaYPulsa(w, ultimo));
    e.cajas().limpia();
}

int main(int argc, char** argv)
{
    return EjecutaEnDosPantallas<TstPreliqPantalla>(argc, argv);
}

#include "tst_preliqpantalla.moc"
