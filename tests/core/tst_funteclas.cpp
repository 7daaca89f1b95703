#include "core/FunTeclas.h"

#include <QTest>

using namespace velmor;

class TstFunTeclas : public QObject {
    Q_OBJECT
private slots:
    void cuenta_data();
    void cuenta();
    void importe_data();
    void importe();
};

void TstFunTeclas::cuenta_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("reemplaza");
    QTest::addColumn<int>("longTit4");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("esperado");
    QTest::addColumn<QString>("textoFinal");
    QTest::newRow("empty digit") << "" << true << 4 << int('4') << int('4') << "";
    QTest::newRow("empty letter") << "" << true << 4 << int('A') << 0 << "";
    QTest::newRow("empty point") << "" << true << 4 << int('.') << 0 << "";
    QTest::newRow("title digit") << "430" << false << 4 << int('1') << int('1') << "430";
    QTest::newRow("title letter") << "430" << false << 4 << int('A') << 0 << "430";
    QTest::newRow("after title lower case") << "4300" << false << 4 << int('a') << int('A') << "4300";
    QTest::newRow("after title point") << "4300" << false << 4 << int('.') << int('.') << "4300";
    QTest::newRow("after title enye") << "4300" << false << 4 << 0xF1 << 0xD1 << "4300";
    QTest::newRow("after title ctrl+v") << "4300" << false << 4 << 22 << 22 << "4300";
    QTest::newRow("full digit") << "430000000001" << false << 4 << int('1') << 0 << "430000000001";
    QTest::newRow("full letter") << "430000000001" << false << 4 << int('A') << 0 << "430000000001";
    QTest::newRow("selected digit") << "43000001" << true << 4 << int('5') << int('5') << "43000001";
    QTest::newRow("selected letter empties") << "43000001" << true << 4 << int('x') << 0 << "";
    QTest::newRow("title of 3, letter") << "430" << false << 3 << int('a') << int('A') << "430";
    QTest::newRow("title of 3, too soon") << "43" << false << 3 << int('a') << 0 << "43";
}

void TstFunTeclas::cuenta()
{
    QFETCH(QString, texto);
    QFETCH(bool, reemplaza);
    QFETCH(int, longTit4);
    QFETCH(int, tecla);
    QFETCH(int, esperado);
    QFETCH(QString, textoFinal);
    QCOMPARE(FiltraTeclaCuenta(tecla, texto, reemplaza, longTit4, 12), esperado);
    QCOMPARE(texto, textoFinal);
}

void TstFunTeclas::importe_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<bool>("reemplaza");
    QTest::addColumn<bool>("sinNegativos");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("esperado");
    QTest::newRow("empty minus") << "" << 2 << true << false << int('-') << int('-');
    QTest::newRow("empty comma") << "" << 2 << true << false << int(',') << int(',');
    QTest::newRow("empty point") << "" << 2 << true << false << int('.') << int(',');
    QTest::newRow("empty digit") << "" << 2 << true << false << int('5') << int('5');
    QTest::newRow("12 point") << "12" << 2 << false << false << int('.') << int(',');
    QTest::newRow("12 minus") << "12" << 2 << false << false << int('-') << 0;
    QTest::newRow("12,3 digit") << "12,3" << 2 << false << false << int('4') << int('4');
    QTest::newRow("12,3 comma") << "12,3" << 2 << false << false << int(',') << 0;
    QTest::newRow("12,3 point") << "12,3" << 2 << false << false << int('.') << 0;
    QTest::newRow("decimals full") << "12,34" << 2 << false << false << int('5') << 0;
    QTest::newRow("decimals full, selected digit") << "12,34" << 2 << true << false << int('5') << int('5');
    QTest::newRow("decimals full, selected comma") << "12,34" << 2 << true << false << int(',') << int(',');
    QTest::newRow("decimals full, selected minus") << "12,34" << 2 << true << false << int('-') << int('-');
    QTest::newRow("four decimals") << "1,5" << 4 << false << false << int('5') << int('5');
    QTest::newRow("no decimals comma") << "12" << 0 << false << false << int(',') << 0;
    QTest::newRow("no decimals point selected") << "12" << 0 << true << false << int('.') << 0;
    QTest::newRow("negatives refused") << "" << 2 << true << true << int('-') << 0;
    QTest::newRow("second minus") << "-" << 2 << false << false << int('-') << 0;
    QTest::newRow("letter") << "12" << 2 << false << false << int('a') << 0;
    QTest::newRow("blank") << "12" << 2 << false << false << int(' ') << 0;
    QTest::newRow("ctrl+v") << "12" << 2 << false << false << 22 << 0;
}

void TstFunTeclas::importe()
{
    QFETCH(QString, texto);
    QFETCH(int, decimales);
    QFETCH(bool, reemplaza);
    QFETCH(bool, sinNegativos);
    QFETCH(int, tecla);
    QFETCH(int, esperado);
    QCOMPARE(FiltraTeclaImporte(tecla, texto, decimales, reemplaza, sinNegativos), esperado);
}

QTEST_GUILESS_MAIN(TstFunTeclas)
#include "tst_funteclas.moc"
