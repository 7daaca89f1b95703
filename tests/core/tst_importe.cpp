#include "core/Importe.h"

#include <QTest>
#include <stdexcept>

using namespace velmor;

class TstImporte : public QObject {
    Q_OBJECT
private slots:
    void redondeaPar_data();
    void redondeaPar();
    void cociente_data();
    void cociente();
    void producto_data();
    void producto();
    void fueraDeRango();
};

namespace {

Importe de(const char* t) { return *Importe::deTexto(QString::fromLatin1(t)); }

} // namespace

void TstImporte::redondeaPar_data()
{
    QTest::addColumn<QString>("importe");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("par");
    QTest::addColumn<QString>("lejosDeCero");
    QTest::newRow("medio hacia el par de abajo") << "10,125" << 2 << "10.1200" << "10.1300";
    QTest::newRow("medio hacia el par de arriba") << "10,375" << 2 << "10.3800" << "10.3800";
    QTest::newRow("encima del medio") << "10,1251" << 2 << "10.1300" << "10.1300";
    QTest::newRow("debajo del medio") << "10,1249" << 2 << "10.1200" << "10.1200";
    QTest::newRow("negativo medio") << "-10,125" << 2 << "-10.1200" << "-10.1300";
    QTest::newRow("negativo encima") << "-10,1251" << 2 << "-10.1300" << "-10.1300";
    QTest::newRow("sin decimales") << "2,5" << 0 << "2.0000" << "3.0000";
    QTest::newRow("sin decimales impar") << "3,5" << 0 << "4.0000" << "4.0000";
    QTest::newRow("cuatro decimales") << "1,2345" << 4 << "1.2345" << "1.2345";
}

void TstImporte::redondeaPar()
{
    QFETCH(QString, importe);
    QFETCH(int, decimales);
    QFETCH(QString, par);
    QFETCH(QString, lejosDeCero);
    const Importe i = *Importe::deTexto(importe);
    QCOMPARE(i.redondeaPar(decimales).texto(), par);
    QCOMPARE(i.redondea(decimales).texto(), lejosDeCero);
}

void TstImporte::cociente_data()
{
    QTest::addColumn<QString>("dividendo");
    QTest::addColumn<QString>("divisor");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("resultado");
    QTest::newRow("un tercio") << "100" << "3" << 2 << "33.3300";
    QTest::newRow("dos tercios") << "200" << "3" << 2 << "66.6700";
    QTest::newRow("medio exacto par") << "0,25" << "2" << 2 << "0.1200";
    QTest::newRow("medio exacto impar") << "0,75" << "2" << 2 << "0.3800";
    QTest::newRow("sin pararse en cuatro decimales") << "2246237,06" << "16810" << 2 << "133.6300";
    QTest::newRow("divisor negativo") << "1" << "-8" << 2 << "-0.1200";
    QTest::newRow("ambos negativos") << "-3" << "-8" << 2 << "0.3800";
    QTest::newRow("divisor con decimales") << "1,16" << "1,16" << 2 << "1.0000";
    QTest::newRow("cuatro decimales") << "1" << "3" << 4 << "0.3333";
    QTest::newRow("grande") << "90000000000000" << "0,5" << 2 << "180000000000000.0000";
}

void TstImporte::cociente()
{
    QFETCH(QString, dividendo);
    QFETCH(QString, divisor);
    QFETCH(int, decimales);
    QFETCH(QString, resultado);
    QCOMPARE(Importe::cociente(*Importe::deTexto(dividendo), *Importe::deTexto(divisor), decimales).texto(), resultado);
}

void TstImporte::producto_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("producto");
    QTest::newRow("exacto") << "72459,26" << "31" << "2246237.0600";
    QTest::newRow("ocho decimales") << "20019,18" << "298,82" << "5982131.3676";
    QTest::newRow("medio lejos de cero") << "0,0001" << "0,5" << "0.0001";
    QTest::newRow("negativo medio") << "-0,0001" << "0,5" << "-0.0001";
    QTest::newRow("debajo del medio") << "0,0001" << "0,4999" << "0.0000";
    QTest::newRow("grande sin perder decimales") << "123456789012,3456" << "3" << "370370367037.0368";
}

void TstImporte::producto()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, producto);
    QCOMPARE(Importe::deTexto(a)->por(*Importe::deTexto(b)).texto(), producto);
}

void TstImporte::fueraDeRango()
{
    QVERIFY_THROWS_EXCEPTION(std::domain_error, Importe::cociente(de("1"), Importe(), 2));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Importe::cociente(de("900000000000000"), de("0,0001"), 2));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, de("900000000000000").por(de("900000000000000")));
}

QTEST_GUILESS_MAIN(TstImporte)
#include "tst_importe.moc"
