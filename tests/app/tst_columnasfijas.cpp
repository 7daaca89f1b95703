// Every grid of every window the menu opens: the keyboard never makes a cell of a
// fixed column current, nor does the focus coming to a grid shown. A grid the window
// shows only at a later step is walked as it stands, with a line where it has none.

#include "CaminoPrograma.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstColumnasFijas : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { LimpiaPrograma(); }
    void rejillasDelMenu();
};

namespace
{

int ultimaVisible(const QTableWidget* g)
{
    int c = g->columnCount() - 1;
    while (c > 0 && g->isColumnHidden(c))
        --c;
    return c;
}

// The keys that lead left, typed into the grid; each fault named with the key.
QStringList andaRejilla(QTableWidget* g)
{
    QStringList fallos;
    const int fijas = g->property("ColsFijas").toInt();
    const auto mira = [&](const QString& tras) {
        if (g->currentColumn() >= 0 && g->currentColumn() < fijas)
            fallos << tras + " reached column " + QString::number(g->currentColumn());
    };
    if (g->isVisible()) {
        g->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        mira("the focus");
    }
    const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> teclas { { Qt::Key_Home, Qt::NoModifier },
        { Qt::Key_Home, Qt::ControlModifier }, { Qt::Key_Backtab, Qt::ShiftModifier } };
    for (const auto& [tecla, mod] : teclas) {
        if (g->rowCount() == 0 || g->columnCount() == 0)
            break;
        g->setCurrentCell(g->rowCount() - 1, ultimaVisible(g));
        QTest::keyClick(g, tecla, mod);
        mira(QKeySequence(int(tecla) | int(mod)).toString());
    }
    for (int i = 0; i < g->columnCount() && g->rowCount() > 0; ++i) {
        QTest::keyClick(g, Qt::Key_Left);
        mira("Left");
    }
    return fallos;
}

} // namespace

void TstColumnasFijas::rejillasDelMenu()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaParaElMenu(e, s, Motor::SQLite, "PRUEBA");
    QVERIFY(w && w->isVisible());
    UsuarioNuevo usuario;
    PonResponder(&usuario);

    QStringList fallos;
    QStringList probadas;
    CadaVentanaDelMenu(*w, [&](const QString& nombre, QDialog* d) {
        const QPointer<QDialog> abierta = d;
        (void)QTest::qWaitForWindowActive(d);
        QCoreApplication::processEvents();
        for (QTableWidget* g : abierta->findChildren<QTableWidget*>()) {
            if (!abierta || g->property("ColsFijas").toInt() <= 0)
                continue;
            // A line to walk on, when the window shows none yet.
            if (g->rowCount() == 0)
                g->setRowCount(1);
            probadas << nombre + "." + g->objectName();
            for (const QString& f : andaRejilla(g))
                fallos << nombre + "." + g->objectName() + ": " + f;
        }
    });
    qInfo() << "walked:" << probadas;
    PonResponder(&e.cajas());
    QVERIFY(!probadas.isEmpty());
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join(", ")));
}

QTEST_MAIN(TstColumnasFijas)
#include "tst_columnasfijas.moc"
