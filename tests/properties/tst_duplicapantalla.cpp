#include "EntornoPrueba.h"
#include "DosPantallas.h"
#include "FixturaFincas.h"
#include "core/Estado.h"
#include "properties/frmDuplicaFinca.h"

#include <QScreen>

using namespace velmor;
using namespace velmor::prueba;

// The property duplication window on a small screen: wider than the screen, it shows
// its content in a scroll area whose height follows the content as it grows.
class TstDuplicaPantalla : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void sigueASuContenido();
};

void TstDuplicaPantalla::sigueASuContenido()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFincas(e, s, true));
    QVERIFY(AltaFinca("001", { { "SeConFin", "001" }, { "NdPropi", 1 }, { "PeriLiq", "T" }, { "NdCols", 1 } }));
    QVERIFY(AltaCuentaFinca("4202001", "COMUNIDAD UNO"));
    QVERIFY(AltaSeccion("001", "SECCION UNO"));
    QScreen* pantalla = Pantalla(true);
    QVERIFY(pantalla);
    const QRect area = pantalla->availableGeometry();
    frmDuplicaFinca w;
    PonEnPantalla(w, pantalla);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The source property typed: its data and the target's fields show.
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    QTest::keyClicks(w.txtCdFin[0], "001");
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[1]);
    QTest::keyClicks(w.txtCdFin[1], "002");
    // Wider than the screen, it scrolls sideways; its height follows its content, all
    // of which shows without a vertical scroll bar.
    QScrollArea* d = Desplazamiento(w);
    QVERIFY(d);
    QTRY_VERIFY(area.contains(w.frameGeometry()));
    QTRY_VERIFY2_WITH_TIMEOUT(d->viewport()->height() >= d->widget()->sizeHint().height(),
        qPrintable(QString("%1 of %2").arg(d->viewport()->height()).arg(d->widget()->sizeHint().height())), 15000);
    QVERIFY(!d->verticalScrollBar()->isVisible());
    // The last button is reached through the scroll area.
    QPushButton* ultimo = UltimoBoton(w);
    QVERIFY(ultimo);
    QVERIFY2(AlcanzaYPulsa(w, ultimo), qPrintable(ultimo->objectName()));
}

int main(int argc, char** argv)
{
    return EjecutaEnDosPantallas<TstDuplicaPantalla>(argc, argv);
}

#include "tst_duplicapantalla.moc"
