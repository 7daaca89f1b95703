// The busy pointer of the settlement windows at the moments their users see: the
// selection of the fee invoicing, the fee invoice viewer, the end boxes of the bulk fee
// change and of the settlement posting; read through the shared hook.

#include "FixturaFincas.h"
#include "MuestraActiva.h"
#include "PruebaFraHonor.h"
#include "PruebaLiquid.h"
#include "core/FunComodos.h"
#include "core/FunSemaforo.h"
#include "core/Sql.h"
#include "layouts/FunListaTbq.h"
#include "layouts/ModelosBase.h"
#include "layouts/frmVisuLisDoctoAdo.h"
#include "schema/AbreBaseLiqDeFin.h"
#include "settlement/FunLiquid.h"
#include "settlement/frmContaLiq.h"
#include "settlement/frmFraHonor.h"
#include "settlement/frmImpreFraHono.h"
#include "settlement/frmModHonor.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// Reads the pointer through a counting hook: cuenta() keeps the level and its peak, CuentaPuntero
// installs it around the call under test, and a callback run as each box appears notes the level
// at that moment. The peak proves that the hourglass was on, the level noted proves that it was
// off again when the user was asked.
class TstPunteroFin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void seleccionFraHonor();
    void vistaFraHonor();
    void finModHonor();
    void finContaLiq();
};

namespace
{

// The levels shown and not taken back, the most seen, and each call with the hint line.
int g_niveles = 0;
// Outlives the release of the pointer: a level back at 0 cannot tell "shown and taken back" from
// "not shown", the peak can.
int g_maximo = 0;
QStringList g_log;
QLabel* g_normas = nullptr;
// Entries look like "- Encontradas <1> Fincas.": the sign of the change, then the hint line's text
// at that moment. With g_normas null the sign stands alone. A release at level 0 leaves the level
// at 0.
void cuenta(bool espera)
{
    g_niveles = espera ? g_niveles + 1 : std::max(0, g_niveles - 1);
    g_maximo = std::max(g_maximo, g_niveles);
    g_log << QString(espera ? "+ " : "- ") + (g_normas ? g_normas->text() : QString());
}

// The hook counted for a scope.
struct CuentaPuntero {
    // Installing the hook returns the former one, which the destructor puts back, so a QVERIFY
    // that leaves the test early inside the scope does not leave the counter behind for the next
    // test.
    FnPunteroEspera antes = PonPunteroEspera(cuenta);
    ~CuentaPuntero() { PonPunteroEspera(antes); }
};

} // namespace

// QtTest runs init() before each test function, which is why the counters can be globals without
// one test's levels reaching the next.
void TstPunteroFin::init()
{
    g_niveles = g_maximo = 0;
    g_log.clear();
    g_normas = nullptr;
}

// The hourglass from "Busca las Fincas Solicitadas." until the count is written; the
// question with the normal pointer.
void TstPunteroFin::seleccionFraHonor()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    frmFraHonor w;
    QVERIFY(MuestraActiva(w));
    e.cajas().aceptaAvisos();
    w.txtFeDoc->setText("31/01/2024");
    w.txtPeriLiq->setText("M");
    w.txtCdCt[4]->setText("7050001");
    w.txtFeDoc->setFocus();
    g_normas = w.lblNormas1;
    QMap<QString, int> niveles;
    // The callback writes to niveles, which is declared after e and so destroyed before it; it is
    // emptied below, as soon as the counted scope ends.
    e.cajas().alMostrar = [&](const Caja& c) { niveles[c.titulo] = g_niveles; };
    e.cajas().si(); // the date outside the limits, accepted
    e.cajas().no(); // no invoicing
    {
        const CuentaPuntero c;
        w.sigue();
    }
    e.cajas().alMostrar = {};
    g_normas = nullptr;
    const QStringList quitas = g_log.filter(QRegularExpression("^- "));
    // The first release must already carry the count's text: were the pointer restored before the
    // label is written, the entry would show the earlier hint and the comparison would fail.
    QVERIFY2(!g_log.isEmpty() && g_log.first().startsWith("+ ") && !quitas.isEmpty()
            && quitas.first() == "- Encontradas <1> Fincas.",
        qPrintable(g_log.join(" / ")));
    // The default -1 makes a question that was not shown fail, instead of passing as level 0.
    QCOMPARE(niveles.value("¿Confecciona 1 Facturas de Honorarios?", -1), 0);
    QCOMPARE(g_niveles, 0);
}

// The hourglass from the start of the generation, normal and the panel hidden when the
// viewer opens.
void TstPunteroFin::vistaFraHonor()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    // With copiadas true the models are taken as present and GeneraModelosBase() is skipped; the
    // other steps run in both cases, in this order.
    QVERIFY(DesdePlantilla(e, s, "imprefrahono", [](EntornoPrueba& e, SesionPrueba& s, bool copiadas) {
        if (!PreparaFraHonor(e, s))
            return false;
        Estado().DiscoDalVex = QStringLiteral("D");
        Estado().DiscoComodos = QStringLiteral("D");
        InstalaModelosBase();
        return CreaBaseListPrueba() && AbreBaseListaTbq(QStringLiteral("D"), false) && (copiadas || GeneraModelosBase())
            && AbreBaseComodos() && AbreBaseLiqDeFin(QStringLiteral("09"), false);
    }));
    QVERIFY(FacturaHonorPrueba("001", QDate(2009, 3, 31), 100.0, 16.0));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    // The three starting values fail the checks below, so a viewer that does not open cannot pass
    // for a right one.
    int nivelAlVer = -1;
    int maximoAntesDeVer = -1;
    bool panelAlVer = true;
    frmImpreFraHono w;
    // Stands in for the viewer and takes the readings at the moment it would open; the peak is
    // read here because later changes of the pointer would count in it too.
    const AbridorVistaDocto antes = PonAbridorVistaDocto([&](const EntradaVistaDocto&, const QString&, const QString&) {
        nivelAlVer = g_niveles;
        maximoAntesDeVer = g_maximo;
        panelAlVer = w.sspProceso->isVisible();
    });
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.frameBuscaBase->isVisible());
    const auto elegidos = w.FileList->findItems("Ejer09", Qt::MatchEndsWith);
    QCOMPARE(elegidos.size(), 1);
    w.FileList->setCurrentItem(elegidos.first());
    w.cmdSigue->click();
    e.cajas().aceptaAvisos();
    w.txtFeDoc->setText("31/03/2009");
    QTest::keyClicks(w.txtCdFin[0], "001");
    e.cajas().si();
    w.cmdCasiLista->click();
    QCOMPARE(w.ModoPantalla(), QString("M"));
    w.cmbModelo->hidePopup();
    {
        const CuentaPuntero c;
        w.cmdListarModelo->click();
    }
    // Put back before the checks, since a failing one leaves the function and the lambda refers to
    // locals of it.
    PonAbridorVistaDocto(antes);
    QVERIFY2(maximoAntesDeVer >= 1, "no hourglass during the generation");
    QCOMPARE(nivelAlVer, 0);
    QVERIFY(!panelAlVer);
    QCOMPARE(g_niveles, 0);
    w.cmdSalir->click();
}

// Releasing the mark restores the normal pointer before the end box.
void TstPunteroFin::finModHonor()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFincas(e, s, true));
    QVERIFY(AltaFinca("001", { { "ToHonor", 1.0 } }));
    QVERIFY(AltaPropietario("001", "001", "UNO"));
    const Base k = Kum();
    QVERIFY(Ejecuta(k, "UPDATE " + k.tabla("Propi") + " SET PaHonor = 30 WHERE CdFin = '001'"));
    QVERIFY(AltaCuentaFinca("4202001", "FINCA UNO"));
    frmModHonor w;
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    QTest::mouseClick(w.opcModHonor[0], Qt::LeftButton);
    QTest::keyClicks(w.txtPts[2], "3");
    QTest::keyClick(w.txtPts[2], Qt::Key_Return);
    QMap<QString, int> niveles;
    // Trimmed, so the blank lines that frame a box's text do not enter the key looked up below.
    e.cajas().alMostrar = [&](const Caja& c) { niveles[c.texto.trimmed()] = g_niveles; };
    e.cajas().si();
    e.cajas().aceptaAvisos();
    {
        const CuentaPuntero c;
        QVERIFY(w.graba());
    }
    e.cajas().alMostrar = {};
    QVERIFY(g_maximo >= 1);
    QCOMPARE(niveles.value("No se han detectado Errores", -1), 0);
    QCOMPARE(g_niveles, 0);
}

// A settlement saved without its window is posted through the posting window: the hourglass must
// have been on, and be off when the end box comes.
void TstPunteroFin::finContaLiq()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QList<qint32> r;
    // The last line carries the number LQ000000, while the settlement below is gathered for
    // LQ000001.
    QVERIFY(PreparaLiquid(e, s,
        { { "02", "0.05", "D", 2 }, { "HO", "69.60", "D", 0 }, { "GP", "5", "D", 0, "001" },
            { "09", "7", "D", 1, "000", "LQ000000" } },
        &r));
    QList<LineaLiquid> l;
    ParametrosLiquid p;
    p.cdFin = "001";
    p.tipo = "O";
    p.fechaLiq = kFechaLiq;
    p.fechaTexto = kFechaLiq.toString("dd/MM/yyyy");
    p.txCo = "LIQUIDACION 1T";
    p.ndLiq = "LQ000001";
    p.revLiq = RevisionFinca();
    QVERIFY(BuscaMovimientosPreLiquidados("001", "LQ000001", l) && GrabaLiquidacion(p, l) == FinLiquid::Hecha);
    frmContaLiq w;
    QVERIFY(MuestraActiva(w));
    w.txtCdFin->setText("001");
    w.txtTipLiq->setText("O");
    w.txtFeDoc->setText(p.fechaTexto);
    QMap<QString, int> niveles;
    // The key is cut to 60 characters; the end text looked up below is shorter, so the cut leaves
    // it whole.
    e.cajas().alMostrar = [&](const Caja& c) { niveles[c.texto.trimmed().left(60)] = g_niveles; };
    e.cajas().si();
    e.cajas().aceptaAvisos();
    {
        const CuentaPuntero c;
        w.sigue();
    }
    e.cajas().alMostrar = {};
    QVERIFY(g_maximo >= 1);
    QCOMPARE(niveles.value("Proceso Finalizado sin detectar errores", -1), 0);
    QCOMPARE(g_niveles, 0);
}

// Widgets need a QApplication, which this macro creates in QtWidgets programs.
QTEST_MAIN(TstPunteroFin)
#include "tst_punterofin.moc"
