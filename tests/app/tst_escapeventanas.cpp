// Escape on a button of every window the menu opens: the window stays open, but for
// the About box, whose exit button is its cancel button.

#include "CaminoPrograma.h"
#include "ComunidadPrueba.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// Each company row builds its own environment, session and main window, and `cleanup` runs after
// each row.
class TstEscapeVentanas : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void ventanasDelMenu_data();
    void ventanasDelMenu();
};

namespace
{

// The button a user has the focus on: the one that holds it, else the first one the
// window lets the focus reach.
QPushButton* botonConFoco(QDialog* d)
{
    // A focused button of another window, such as the main one, does not count.
    if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()); b && b->window() == d)
        return b;
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || b->focusPolicy() == Qt::NoFocus)
            continue;
        b->setFocus();
        // `setFocus` in an inactive window leaves `hasFocus` false, so the request is checked
        // before the button is accepted.
        if (b->hasFocus())
            return b;
    }
    // With no button to focus, the caller skips the window: it enters neither `probadas` nor
    // `fallos`.
    return nullptr;
}

} // namespace

void TstEscapeVentanas::cleanup() { LimpiaPrograma(); }

void TstEscapeVentanas::ventanasDelMenu_data()
{
    QTest::addColumn<QString>("empresa");
    QTest::newRow("working company") << "PRUEBA";
    QTest::newRow("company SYSTEM") << "SYSTEM";
}

void TstEscapeVentanas::ventanasDelMenu()
{
    QFETCH(QString, empresa);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaParaElMenu(e, s, Motor::SQLite, empresa);
    QVERIFY(w && w->isVisible());
    UsuarioNuevo usuario;
    PonResponder(&usuario);

    const QStringList cierranConEscape { "frmAcercaDeAdo" };
    QStringList fallos;
    QStringList probadas;
    CadaVentanaDelMenu(*w, [&](const QString& ventana, QDialog* d) {
        // Escape may close and destroy the dialog; the guarded pointer then turns null, which
        // counts as closed below.
        const QPointer<QDialog> abierta = d;
        (void)QTest::qWaitForWindowActive(d);
        QCoreApplication::processEvents();
        // Built before the key is sent, while the dialog is sure to exist for its class name.
        const QString nombre = ventana + " (" + QString::fromLatin1(abierta->metaObject()->className()) + ")";
        if (QPushButton* b = botonConFoco(abierta)) {
            probadas << nombre;
            QTest::keyClick(b, Qt::Key_Escape);
            QCoreApplication::processEvents();
            const bool cerrada = !abierta || !abierta->isVisible();
            // Both directions fail: an ordinary window that closes gives true against false, and
            // `frmAcercaDeAdo` staying open gives false against true.
            if (cerrada != cierranConEscape.contains(ventana))
                fallos << nombre + (cerrada ? " closed" : " stayed open") + " on " + b->objectName();
        }
    });
    qInfo() << "tried:" << probadas;
    // `usuario` is local, so the environment's own responder takes over before the checks, which
    // can return early.
    PonResponder(&e.cajas());
    // Without a single window tried, `fallos` would be empty and the test would pass having
    // checked nothing.
    QVERIFY(!probadas.isEmpty());
    QVERIFY2(fallos.isEmpty(), qPrintable("Escape: " + fallos.join(", ")));
}

QTEST_MAIN(TstEscapeVentanas)
#include "tst_escapeventanas.moc"
