// The busy pointer while the property duplication writes and tells its end.

#include "FixturaFincas.h"
#include "MuestraActiva.h"
#include "core/FunSemaforo.h"
#include "properties/frmDuplicaFinca.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// Duplicates property 001 as 002 with a counting function in place of the wait pointer, and checks
// that the pointer stays busy throughout. The function keeps the current depth in g_niveles and
// logs each change, while a callback on the message boxes notes the depth at which each one
// appears.
class TstPunteroDuplica : public QObject
{
    Q_OBJECT
private slots:
    void graba();
};

namespace
{
int g_niveles = 0;
QStringList g_log;
void cuenta(bool espera)
{
    // Waits nest: on, on, off gives 1, 2, 1. A release at zero stays at zero but is still logged.
    g_niveles = espera ? g_niveles + 1 : std::max(0, g_niveles - 1);
    g_log << QString::number(g_niveles);
}
} // namespace

void TstPunteroDuplica::graba()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFincas(e, s, true));
    QVERIFY(AltaFinca("001", { { "SeConFin", "001" }, { "NdPropi", 1 }, { "NdCols", 1 }, { "PeriLiq", "T" } }));
    QVERIFY(AltaPropietario("001", "001", "PROPIETARIO 001"));
    QVERIFY(AltaSeccion("001", "SECCION UNO"));
    for (const char* m : { "4202", "4102", "5722", "4300", "1852", "5550", "1172", "1120" })
        QVERIFY(AltaCuentaFinca(QString(m) + "001", QString("COMUNIDAD UNO ") + m));
    QVERIFY(AltaCuentaFinca("4302001001", "CUENTA PROPIETARIO 001"));
    frmDuplicaFinca w;
    // Answers the code confirmation with 1 at once, so no dialog stops the test.
    w.confirmaCodigo = [](QWidget*, const QString&) { return 1; };
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtCdFin[0]);
    QTest::keyClicks(w.txtCdFin[0], "001");
    QTest::keyClicks(w.txtCdFin[1], "002");
    // Selected first so that the typed 002 replaces what the field holds.
    w.txtCdSe[1]->selectAll();
    QTest::keyClicks(w.txtCdSe[1], "002");
    e.cajas().si().si();
    QTest::mouseClick(w.cmdVerFlex, Qt::LeftButton);
    QVERIFY(w.cmdGraba->isEnabled());
    e.cajas().limpia();
    QMap<QString, int> niveles;
    // Keyed by the first 40 characters of the trimmed text; the end message has 36, so it is kept
    // whole.
    e.cajas().alMostrar = [&](const Caja& c) { niveles[c.texto.trimmed().left(40)] = g_niveles; };
    e.cajas().si().ok();
    g_niveles = 0;
    // Installed only now, so the log holds the changes made by the save and none from the preview.
    const FnPunteroEspera antes = PonPunteroEspera(cuenta);
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    PonPunteroEspera(antes);
    e.cajas().alMostrar = {};
    QVERIFY(e.cajas().textos().contains("Fin del Proceso sin Detectar Errores"));
    // The hourglass from the start of the copy until the entry state after the end message.
    QVERIFY2(!g_log.mid(0, g_log.size() - 1).contains("0"), "the pointer is normal during the copy");
    // The default of 0 makes the check fail also when the end message never appeared.
    QVERIFY(niveles.value("Fin del Proceso sin Detectar Errores", 0) > 0);
    QCOMPARE(g_niveles, 0);
}

QTEST_MAIN(TstPunteroDuplica)
#include "tst_punteroduplica.moc"
