// The moving picture of the processing panel of every window the menu opens with one.

#include "AnimacionPanel.h"
#include "CaminoPrograma.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QDialog>
#include <QFrame>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstAnimacionProceso : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void ventanasDelMenu();
};

void TstAnimacionProceso::cleanup() { LimpiaPrograma(); }

void TstAnimacionProceso::ventanasDelMenu()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaParaElMenu(e, s, Motor::SQLite, "PRUEBA");
    QVERIFY(w && w->isVisible());
    UsuarioNuevo usuario;
    PonResponder(&usuario);

    // Those whose picture moves first and then looks whether it has reached the end.
    const QStringList avanzanAntes { "frmFraHonor", "frmModHonor", "frmImpreRbosPapel", "frmSelecRbosBanco" };
    // Its timer runs only while its run shows the panel: its own window test walks it.
    const QString correo = QStringLiteral("frmMandaMails");
    QStringList fallos;
    QStringList vistas;
    CadaVentanaDelMenu(*w, [&](const QString& ventana, QDialog* d) {
        auto* panel = d->findChild<QFrame*>(QStringLiteral("sspProceso"));
        if (!panel || ventana == correo)
            return;
        vistas << ventana;
        if (const QString f = FalloAnimacion(panel, avanzanAntes.contains(ventana)); !f.isEmpty())
            fallos << ventana + ": " + f;
    });
    qInfo() << "with a processing panel:" << vistas;
    PonResponder(&e.cajas());
    QVERIFY(vistas.contains("frmBalLiqLis") && vistas.contains("frmImpreFraHono"));
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join("\n")));
}

QTEST_MAIN(TstAnimacionProceso)
#include "tst_animacionproceso.moc"
