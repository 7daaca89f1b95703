/*
 * Starts the program on a new SQLite installation, triggers the enabled program commands of the
 * menu in turn and presses Enter on the usable push buttons of the windows they open. A handler
 * registered under the window's name before each trigger does the pressing, gathers its results in
 * lists held by the test and closes the window. The checks wait until the loop is over, so one run
 * names all the buttons that failed.
 */
#include "CaminoPrograma.h"
#include "ComunidadPrueba.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/MenuPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstEnterEnBotones : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { LimpiaPrograma(); }
    void ventanasDelMenu();
};

// Enter on a focused command button clicks it, in every window the menu opens. The
// windows' own actions are taken off the buttons first: only the clicks are counted.
void TstEnterEnBotones::ventanasDelMenu()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    ConductorVentanas conductor;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, Motor::SQLite);
    QVERIFY(w && w->isVisible());
    UsuarioNuevo usuario;
    Responder* guion = PonResponder(&usuario);
    QStringList ventanas;
    QStringList sinClic;
    int pulsados = 0;
    for (const ElementoMenu& el : MenuPrincipal()) {
        if (el.clase != ClaseElemento::Orden || el.oculto || !EsPrograma(el) || el.ventana == "frmCamEmpreAdo")
            continue;
        QAction* a = w->accion(el.nombreCompleto());
        if (!a || !a->isEnabled())
            continue;
        conductor.conductores.insert("velmor::" + el.ventana, [&](QWidget* x) {
            ventanas << el.ventana;
            for (QPushButton* b : x->findChildren<QPushButton*>()) {
                if (!b->isVisibleTo(x) || !b->isEnabled() || b->focusPolicy() == Qt::NoFocus || b->menu())
                    continue;
                // The null receiver and slot cut every connection of the signal, so a press cannot
                // close the window or open another while its buttons are still being walked.
                QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
                QObject::disconnect(b, &QAbstractButton::pressed, nullptr, nullptr);
                QObject::disconnect(b, &QAbstractButton::released, nullptr, nullptr);
                QObject::disconnect(b, &QAbstractButton::toggled, nullptr, nullptr);
                // Context of the counting connection: it dies with this iteration, on `continue`
                // too, so no later click reaches a counter that is gone.
                QObject cuenta;
                int clics = 0;
                QObject::connect(b, &QAbstractButton::clicked, &cuenta, [&clics] { ++clics; });
                b->setFocus();
                if (QApplication::focusWidget() != b)
                    continue;
                pulsa(Qt::Key_Return);
                ++pulsados;
                // Exactly one click passes: 0 means Enter was ignored, 2 that it was handled
                // twice.
                if (clics != 1)
                    sinClic << el.ventana + "." + b->objectName() + " «" + b->text() + "»";
            }
            x->close();
        });
        a->trigger();
        // The handler refers to this iteration's `el`, so it must go before the loop moves on.
        conductor.conductores.clear();
    }
    PonResponder(guion);
    QCOMPARE(sinClic, QStringList());
    // An empty `sinClic` would also come from a menu that opened nothing; these minimums rule that
    // out.
    QVERIFY2(ventanas.size() >= 30, qPrintable(ventanas.join(' ')));
    QVERIFY(pulsados >= 100);
}

QTEST_MAIN(TstEnterEnBotones)
#include "tst_enterenbotones.moc"
