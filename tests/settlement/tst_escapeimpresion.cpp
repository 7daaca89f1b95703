#include "PruebaBalLiq.h"
#include "PruebaFraHonor.h"
#include "PruebaImpreLiquid.h"
#include "PruebaImprePreLiq.h"
#include "VentanaDelMenu.h"
#include "settlement/VentanasLiquidacion.h"
#include "settlement/frmBalLiqLis.h"
#include "settlement/frmImpreFraHono.h"
#include "settlement/frmImpreLiquid.h"
#include "settlement/frmImprePreLiq.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QPushButton>
#include <QRadioButton>

using namespace velmor;
using namespace velmor::prueba;

// Escape on every kind of control of the settlement print windows opened from the
// menu: the window stays open and in its state.
class TstEscapeImpresion : public QObject
{
    Q_OBJECT
private slots:
    void enCadaControl_data();
    void enCadaControl();
};

void TstEscapeImpresion::enCadaControl_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("ventana");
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
                if (estado == "P")
                    return;
                QTest::keyClicks(w.txtCdFin, "012");
                QTest::keyClicks(w.txtTipLiq, "o");
                QTest::keyClicks(w.txtFeDoc, "31032024");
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

QTEST_MAIN(TstEscapeImpresion)
#include "tst_escapeimpresion.moc"
