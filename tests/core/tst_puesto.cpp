/*
 * Tests the workstation helpers: the regional format for numbers and dates, the user name, the
 * hour separator and the choice of the current printer by name. The default locale and the current
 * printer are shared by the whole process, so those two tests set a known starting point before
 * the call they check.
 */
#include "EntornoPrueba.h"
#include "core/FunPuesto.h"
#include "platform/Impresora.h"

#include <QDate>
#include <QLocale>
#include <QTest>

using namespace velmor;
using velmor::prueba::EntornoPrueba;

class TstPuesto : public QObject {
    Q_OBJECT
private slots:
    void configuracionRegional();
    void usuarioYHora();
    void impresoraPorNombre_data();
    void impresoraPorNombre();
};

void TstPuesto::configuracionRegional()
{
    EntornoPrueba e;
    const QString sistema = QLocale::system().name();
    // Starting from the C locale proves that the decimal comma comes from PonConfiguracionRegional
    // and not from the machine's own settings.
    QLocale::setDefault(QLocale::c());
    QVERIFY(PonConfiguracionRegional());
    // A QLocale built without arguments copies the default of that moment, so it has to be created
    // after the call.
    const QLocale l;
    bool ok = false;
    QCOMPARE(l.toDouble("1234,5", &ok), 1234.5);
    QVERIFY(ok);
    QCOMPARE(l.toDouble("1.234,5", &ok), 1234.5);
    QVERIFY(ok);
    QCOMPARE(l.toString(1234567.25, 'f', 2), QString("1.234.567,25"));
    QCOMPARE(l.toString(QDate(2009, 12, 31), Regional().fechaCorta), QString("31/12/2009"));
    QCOMPARE(l.decimalPoint(), QString(Regional().decimal));
    QCOMPARE(l.groupSeparator(), QString(Regional().miles));
    // The workstation's own locale is not touched.
    QCOMPARE(QLocale::system().name(), sistema);
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstPuesto::usuarioYHora()
{
    QVERIFY(!DimeUsuarioWindows().trimmed().isEmpty());
    QCOMPARE(DimeSeparadorHora(), QString(":"));
}

void TstPuesto::impresoraPorNombre_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("actual");
    const QString antes = "Oficina";
    QTest::newRow("exact name") << "Laser Planta 2"
                                << "Laser Planta 2";
    QTest::newRow("letter case differs") << "laser planta 2" << antes;
    QTest::newRow("not installed") << "Otra" << antes;
    QTest::newRow("empty name") << "" << antes;
}

void TstPuesto::impresoraPorNombre()
{
    QFETCH(QString, nombre);
    QFETCH(QString, actual);
    const QStringList instaladas = { "Oficina", "Laser Planta 2", "PDF" };
    // Sets Oficina first, so a refused name shows up as Oficina still being current, and no row
    // depends on the one before.
    PonImpresoraPorNombre("Oficina", instaladas);
    PonImpresoraPorNombre(nombre, instaladas);
    QCOMPARE(ImpresoraActual(), actual);
    // Among the workstation's printers a name that is not there changes nothing.
    PonImpresoraPorNombre("Impresora que no existe \u00e7");
    QCOMPARE(ImpresoraActual(), actual);
}

QTEST_MAIN(TstPuesto)
#include "tst_puesto.moc"
