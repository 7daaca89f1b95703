/*
 * Presses Escape on the controls of four settlement print windows, and of two previews they open,
 * and checks that nothing closes or changes state. A data row names the engine and the window, and
 * in the first test also the state to reach and the control classes to cover. The body prepares
 * that window's data, installs the settlement windows, builds the main window and lets
 * EscapeEnVentanaDelMenu or EnVentanaDelMenu open the window from its menu action. For previews,
 * EscapeEnLaVista works from a timer, since the preview is modal and the click that opens it may
 * not return until it closes.
 */
#include "PruebaBalLiq.h"
#include "PruebaFraHonor.h"
#include "PruebaImpreLiquid.h"
#include "PruebaImprePreLiq.h"
#include "VentanaDelMenu.h"
#include "layouts/FunListaTbq.h"
#include "layouts/ModelosBase.h"
#include "layouts/VentanaVistaPrevia.h"
#include "schema/AbreBaseLiqDeFin.h"
#include "settlement/VentanasLiquidacion.h"
#include "settlement/frmBalLiqLis.h"
#include "settlement/frmImpreFraHono.h"
#include "settlement/frmImpreLiquid.h"
#include "settlement/frmImprePreLiq.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace velmor;
using namespace velmor::prueba;

// Escape on every kind of control of the settlement print windows opened from the
// menu, and of the previews they open: the window stays open and in its state.
class TstEscapeImpresion : public QObject
{
    Q_OBJECT
private slots:
    void enCadaControl_data();
    void enCadaControl();
    void enLaVista_data();
    void enLaVista();
};

namespace
{

// The preview that abre opens, as it shows: Escape on its print button, where it opens,
// then on every control; it must stay open on its sheet. Then its exit button.
void EscapeEnLaVista(QPushButton* abre)
{
    // Set on the first sight of the preview, so that the handler's body runs once: the waits
    // inside it process events, and another tick could otherwise enter it again.
    bool vista = false;
    bool abiertaTrasImprime = false;
    QString fallo;
    QTimer reloj;
    // The lambda holds the locals by reference, which is sound because the function stays in the
    // click below while the preview is open.
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        auto* v = qobject_cast<VentanaVistaPrevia*>(QApplication::activeModalWidget());
        if (!v || vista)
            return;
        vista = true;
        reloj.stop();
        (void)QTest::qWaitForWindowActive(v);
        QCoreApplication::processEvents();
        // With the focus on another control abiertaTrasImprime stays false, so the test also fails
        // when the preview doesn't open on its print button.
        if (QApplication::focusWidget() == v->cmdImprime) {
            QTest::keyClick(v->cmdImprime, Qt::Key_Escape);
            abiertaTrasImprime = v->isVisible();
        }
        // The sheet label serves as the state to compare. The text returned names the control that
        // failed and is empty when none did.
        if (v->isVisible())
            fallo = EscapeEnCadaControl(*v, [v] { return v->lblNdHoja->text(); });
        // Closing the preview here lets the click on abre return; a preview that Escape has
        // already closed needs no exit.
        if (v->isVisible())
            v->cmdSalir->click();
    });
    reloj.start(5);
    QTest::mouseClick(abre, Qt::LeftButton);
    // The checks wait until here because a failing QVERIFY inside the timer's lambda would leave
    // just the lambda, and the preview would stay open.
    QVERIFY(vista);
    QVERIFY2(abiertaTrasImprime, "Escape on the print button closed the preview");
    QVERIFY2(fallo.isEmpty(), qPrintable("Escape on " + fallo + " closed the preview or left its sheet"));
}

} // namespace

void TstEscapeImpresion::enCadaControl_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("ventana");
    // Works in two ways: it is the state the window must keep through Escape, and for the
    // pre-settlement window "M" also tells the test to fill in the criteria and continue.
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QStringList>("clases");
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const char* nm = m == Motor::SQLite ? "sqlite" : "postgres";
        QTest::addRow("%s pre-settlement criteria", nm) << int(m) << "preliq" << "P"
                                                       << QStringList { "QPushButton", "QRadioButton", "QLineEdit" };
        QTest::addRow("%s pre-settlement models", nm) << int(m) << "preliq" << "M"
                                                     << QStringList { "QPushButton", "QComboBox" };
        QTest::addRow("%s settlement", nm) << int(m) << "liquid" << "P" << QStringList { "QRadioButton", "QLineEdit" };
        // It opens on the choice of the year's base.
        QTest::addRow("%s fee invoice", nm) << int(m) << "honorarios" << "P" << QStringList { "QPushButton", "QListWidget" };
        QTest::addRow("%s balance", nm) << int(m) << "balance" << "P" << QStringList { "QCheckBox", "QLineEdit" };
    }
}

void TstEscapeImpresion::enCadaControl()
{
    VELMOR_MOTOR();
    QFETCH(QString, ventana);
    QFETCH(QString, estado);
    QFETCH(QStringList, clases);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    if (ventana == "preliq") {
        QVERIFY(prepara(e, s));
        QVERIFY(linea(1, "01", "AGUA", 1, "10.00"));
    }
    else if (ventana == "liquid")
        QVERIFY(preparaImpre(e, s));
    else if (ventana == "honorarios") {
        QVERIFY(PreparaFraHonor(e, s));
        Estado().DiscoComodos = "D";
        QVERIFY(AbreBaseComodos());
    }
    else
        QVERIFY(PreparaBalLiq(e, s));
    e.cajas().aceptaAvisos();
    InstalaVentanasLiquidacion();
    AAA_PrincipalAdo principal;
    if (ventana == "preliq") {
        EscapeEnVentanaDelMenu<frmImprePreLiq>(
            principal.accion("mnuImprePreliq"), estado,
            [&](frmImprePreLiq& w) {
                // The window opens in "P", so that row needs no steps; for "M" the fields below
                // are filled and the list is accepted.
                if (estado == "P")
                    return;
                QTest::keyClicks(w.txtCdFin, "012");
                QTest::keyClicks(w.txtTipLiq, "o");
                QTest::keyClicks(w.txtFeDoc, "31032024");
                // A radio button reacts on its indicator and text, not on its whole width, so the
                // click goes 4 pixels from the left edge at half height instead of to the centre.
                QTest::mouseClick(w.opcTipoListado[0], Qt::LeftButton, {}, QPoint(4, w.opcTipoListado[0]->height() / 2));
                QTest::mouseClick(w.cmdCasiLista, Qt::LeftButton);
            },
            [](const frmImprePreLiq& w) { return w.ModoPantalla(); }, clases);
    } else if (ventana == "liquid") {
        EscapeEnVentanaDelMenu<frmImpreLiquid>(
            principal.accion("mnuImpreLiquid"), estado, [](frmImpreLiquid&) {},
            [](const frmImpreLiquid& w) { return w.EstadoPantalla(); }, clases);
    } else if (ventana == "honorarios") {
        EscapeEnVentanaDelMenu<frmImpreFraHono>(
            principal.accion("mnuImpreFraHonor"), estado, [](frmImpreFraHono&) {},
            [](const frmImpreFraHono& w) { return w.ModoPantalla(); }, clases);
    } else {
        // The balance window tells its state by its exit.
        EscapeEnVentanaDelMenu<frmBalLiqLis>(
            principal.accion("mnuBalanLiqui(1)"), estado, [](frmBalLiqLis&) {},
            [](const frmBalLiqLis& w) { return QString(w.cmdSalir->isEnabled() ? "P" : "-"); }, clases);
    }
}

void TstEscapeImpresion::enLaVista_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("ventana");
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const char* nm = m == Motor::SQLite ? "sqlite" : "postgres";
        QTest::addRow("%s pre-settlement list", nm) << int(m) << "preliq";
        QTest::addRow("%s fee invoice document", nm) << int(m) << "honorarios";
    }
}

// The previews reached from the print windows of the menu, as a user lists a model.
void TstEscapeImpresion::enLaVista()
{
    VELMOR_MOTOR();
    QFETCH(QString, ventana);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const QDate marzo(2009, 3, 31);
    if (ventana == "preliq") {
        QVERIFY(prepara(e, s));
        QVERIFY(linea(1, "01", "AGUA", 1, "10.00"));
    } else {
        QVERIFY(PreparaFraHonor(e, s));
        Estado().DiscoDalVex = "D";
        Estado().DiscoComodos = "D";
        InstalaModelosBase();
        // The && chain stops at the first base that can't be created or opened, so later steps
        // don't run on a missing one.
        QVERIFY(CreaBaseListPrueba() && AbreBaseListaTbq("D", false) && GeneraModelosBase() && AbreBaseComodos());
        QVERIFY(AbreBaseLiqDeFin("09", false));
        // Property and date match what the window is given further down, "001" and 31032009, so
        // that the listing has an invoice to find.
        QVERIFY(FacturaHonorPrueba("001", marzo, 100.0, 16.0));
        QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    }
    e.cajas().aceptaAvisos();
    InstalaVentanasLiquidacion();
    AAA_PrincipalAdo principal;
    if (ventana == "preliq") {
        QVERIFY(EnVentanaDelMenu<frmImprePreLiq>(principal.accion("mnuImprePreliq"), [&](frmImprePreLiq& w) {
            QTest::keyClicks(w.txtCdFin, "012");
            QTest::keyClicks(w.txtTipLiq, "o");
            QTest::keyClicks(w.txtFeDoc, "31032024");
            QTest::mouseClick(
                w.opcTipoListado[0], Qt::LeftButton, {}, QPoint(4, w.opcTipoListado[0]->height() / 2));
            QTest::mouseClick(w.cmdCasiLista, Qt::LeftButton);
            // The model can be listed once the criteria are accepted. If this fails the lambda
            // ends here and no preview is opened.
            QCOMPARE(w.ModoPantalla(), QString("M"));
            EscapeEnLaVista(w.cmdListarModelo);
        }));
    } else {
        QVERIFY(
            EnVentanaDelMenu<frmImpreFraHono>(principal.accion("mnuImpreFraHonor"), [&](frmImpreFraHono& w) {
                // The choice of the year's base may show after the window does, so the test polls
                // for it instead of checking once.
                QTRY_VERIFY(w.frameBuscaBase->isVisible());
                // The base opened above for year "09" must appear exactly once in the list; two
                // matches would leave the choice open.
                const auto elegidos = w.FileList->findItems("Ejer09", Qt::MatchEndsWith);
                QCOMPARE(elegidos.size(), 1);
                w.FileList->setCurrentItem(elegidos.first());
                QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
                QTest::keyClicks(w.txtFeDoc, "31032009");
                QTest::keyClicks(w.txtCdFin[0], "001");
                // The Yes is queued before the click, because the question comes up while the
                // click is being handled.
                e.cajas().si();
                QTest::mouseClick(w.cmdCasiLista, Qt::LeftButton);
                QCOMPARE(w.ModoPantalla(), QString("M"));
                EscapeEnLaVista(w.cmdListarModelo);
            }));
    }
}

// The class with Q_OBJECT stands in a .cpp file, so its .moc has to be included after it.
QTEST_MAIN(TstEscapeImpresion)
#include "tst_escapeimpresion.moc"
