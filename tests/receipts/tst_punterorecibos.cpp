// The busy pointer and the panel of the paper receipt window when its viewer opens,
// and while the boxes of its search show.

#include "MuestraActiva.h"
#include "PruebaRecibosPapel.h"
#include "core/FunSemaforo.h"
#include "receipts/frmImpreRbosPapel.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace velmor;
using namespace velmor::prueba;

// Both tests swap in a counting hook for the busy pointer and put the previous one back before
// checking the results, so a failed check cannot leave the hook installed.
class TstPunteroRecibos : public QObject
{
    Q_OBJECT
private slots:
    void alVer();
    void cajasDeLaBusqueda();
};

namespace
{
// Current depth of the busy pointer and the highest depth reached. They are globals because the
// hook is a plain function with no state of its own.
int g_niveles = 0;
int g_maximo = 0;
// Calls with true, true, false give depths 1, 2, 1 and a maximum of 2. A release without a
// matching request stays at 0.
void cuenta(bool espera)
{
    g_niveles = espera ? g_niveles + 1 : std::max(0, g_niveles - 1);
    g_maximo = std::max(g_maximo, g_niveles);
}
} // namespace

void TstPunteroRecibos::alVer()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    puesto(e, s);
    AltaRecibo("012", "001", "10", "O", "LQ000001", QDate(2009, 3, 5));
    e.cajas().aceptaAvisos();
    frmImpreRbosPapel w;
    QVERIFY(MuestraActiva(w));
    w.txtCdFin->setText("012");
    QVERIFY(w.sigue());
    w.cambiaMarca(1);
    w.txtDtsNif[1]->setText("ADMINISTRADOR SL");
    QVERIFY(w.casiLista());
    w.txtDtsLin[1]->setText("57");
    QVERIFY(w.cmdCalculaListado->isEnabled());
    // These starting values fail the checks if the viewer is never opened.
    int nivel = -1;
    int maximo = -1;
    bool panel = true;
    // Takes the readings at the moment the viewer would open, since afterwards the pointer and
    // panel may have changed.
    const AbridorVistaDocto antes = PonAbridorVistaDocto([&](const EntradaVistaDocto&, const QString&, const QString&) {
        nivel = g_niveles;
        maximo = g_maximo;
        panel = w.findChild<QFrame*>("sspProceso")->isVisible();
    });
    const FnPunteroEspera hook = PonPunteroEspera(cuenta);
    QTest::mouseClick(w.cmdCalculaListado, Qt::LeftButton);
    PonPunteroEspera(hook);
    PonAbridorVistaDocto(antes);
    QVERIFY(maximo >= 1);
    // Panel hidden and pointer normal before the viewer shows.
    QVERIFY2(!panel, "the processing panel still shows behind the viewer");
    QCOMPARE(nivel, 0);
    QCOMPARE(g_niveles, 0);
    w.close();
}

// Each box of the search shows with the normal pointer.
void TstPunteroRecibos::cajasDeLaBusqueda()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    puesto(e, s);
    e.cajas().aceptaAvisos();
    frmImpreRbosPapel w;
    QVERIFY(MuestraActiva(w));
    w.txtCdFin->setText("012");
    QMap<QString, int> niveles;
    e.cajas().alMostrar = [&](const Caja& c) { niveles[c.titulo] = g_niveles; };
    // The depth is shared with the other test, so it starts again from zero.
    g_niveles = 0;
    const FnPunteroEspera hook = PonPunteroEspera(cuenta);
    QVERIFY(!w.sigue());
    PonPunteroEspera(hook);
    // The callback holds a reference to niveles, which is destroyed before e, so it is removed
    // here.
    e.cajas().alMostrar = {};
    // With no box recorded, the loop below would pass without checking anything.
    QVERIFY(!niveles.isEmpty());
    for (auto i = niveles.cbegin(); i != niveles.cend(); ++i)
        QVERIFY2(i.value() == 0, qPrintable(i.key() + " shows under the hourglass"));
    QCOMPARE(g_niveles, 0);
}

QTEST_MAIN(TstPunteroRecibos)
#include "tst_punterorecibos.moc"
