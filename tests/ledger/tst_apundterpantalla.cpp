#include "EntornoPrueba.h"
#include "DosPantallas.h"
#include "PuestoApundter.h"

#include <QScreen>

using namespace velmor;
using namespace velmor::prueba;
using namespace velmor::prueba::apundter;

// The entry window on a small screen: it grows with its lines inside the available
// area and the line being typed is in view.
class TstApundterPantalla : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void lineaNuevaALaVista();
};

// After New the window takes the room its grid and panels ask for, up to the
// available area; after Alt+A the cell being typed shows where the user looks.
void TstApundterPantalla::lineaNuevaALaVista()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    QScreen* pantalla = Pantalla(true);
    QVERIFY(pantalla);
    const QRect area = pantalla->availableGeometry();
    frmApundterAdo w;
    PonEnPantalla(w, pantalla);
    lineaTecleada(w, colCdCt);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2(w.frameGeometry().height() >= qMin(area.height(), w.sizeHint().height()),
        qPrintable(QString("%1 of %2").arg(w.frameGeometry().height()).arg(area.height())));
    QTRY_VERIFY(area.contains(w.frameGeometry()));
    // The current cell, seen through the window's scroll area and the grid's view.
    const QModelIndex actual = w.Flex1->currentIndex();
    QVERIFY(actual.isValid());
    QTRY_VERIFY(QApplication::widgetAt(w.Flex1->viewport()->mapToGlobal(w.Flex1->visualRect(actual).center()))
        == w.Flex1->viewport());
    QVERIFY(area.contains(w.Flex1->viewport()->mapToGlobal(w.Flex1->visualRect(actual).center())));
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colCdCt));
}

int main(int argc, char** argv)
{
    return EjecutaEnDosPantallas<TstApundterPantalla>(argc, argv);
}

#include "tst_apundterpantalla.moc"
