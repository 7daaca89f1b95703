/*
 * Exercises the decimal amount type through its text form: texts are parsed into Importe,
 * calculated or rounded, and compared with texto(), which prints four decimals after a point.
 * Comparing texts shows any lost or extra digit exactly. The later tests cover LeeImporte, whose
 * reading of a point depends on the number of decimals allowed, and the round trip from amount to
 * masked or plain text and back.
 */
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
    void leeImporte_data();
    void leeImporte();
    void vueltaPorLaMascara_data();
    void vueltaPorLaMascara();
};

namespace {

// Shortens the literals used below. The text has to be one that deTexto accepts, because the
// optional is dereferenced without a check.
Importe de(const char* t) { return *Importe::deTexto(QString::fromLatin1(t)); }

} // namespace

void TstImporte::redondeaPar_data()
{
    // Each row gives the same amount rounded in two ways, which differ only on an exact half whose
    // lower neighbour is even: 10,125 goes to 10.12 or 10.13, while 10,375 goes to 10.38 in both.
    QTest::addColumn<QString>("importe");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("par");
    QTest::addColumn<QString>("lejosDeCero");
    QTest::newRow("medio hacia el par de abajo") << "10,125" << 2 << "10.1200" << "10.1300";
    QTest::newRow("medio hacia el par de arriba") << "10,375" << 2 << "10.3800" << "10.3800";
    QTest::newRow("encima del medio") << "10,1251" << 2 << "10.1300" << "10.1300";
    QTest::newRow("debajo del medio") << "10,1249" << 2 << "10.1200" << "10.1200";
    // The sign does not shift the direction: -10,125 gives the mirror image of 10,125 in both
    // columns.
    QTest::newRow("negativo medio") << "-10,125" << 2 << "-10.1200" << "-10.1300";
    QTest::newRow("negativo encima") << "-10,1251" << 2 << "-10.1300" << "-10.1300";
    QTest::newRow("sin decimales") << "2,5" << 0 << "2.0000" << "3.0000";
    QTest::newRow("sin decimales impar") << "3,5" << 0 << "4.0000" << "4.0000";
    // Four decimals are all that an amount keeps, so rounding to four changes nothing.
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
    // Exact halves go to the even digit: 0,25 / 2 = 0.125 gives 0.12, and 0,75 / 2 = 0.375 gives
    // 0.38.
    QTest::newRow("medio exacto par") << "0,25" << "2" << 2 << "0.1200";
    QTest::newRow("medio exacto impar") << "0,75" << "2" << 2 << "0.3800";
    // The quotient is about 133.62505. Rounding it to four decimals first would leave 133.6250, an
    // exact half that goes to the even 133.62; rounding once from the full quotient gives 133.63.
    QTest::newRow("sin pararse en cuatro decimales") << "2246237,06" << "16810" << 2 << "133.6300";
    QTest::newRow("divisor negativo") << "1" << "-8" << 2 << "-0.1200";
    QTest::newRow("ambos negativos") << "-3" << "-8" << 2 << "0.3800";
    QTest::newRow("divisor con decimales") << "1,16" << "1,16" << 2 << "1.0000";
    QTest::newRow("cuatro decimales") << "1" << "3" << 4 << "0.3333";
    // In ten-thousandths the dividend is already 9 x 10^17. Even scaling it by 100 before the
    // division would pass the range of 64 bits, so the intermediate value needs more room than the
    // result.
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
    // Two factors with four decimals each make a product with eight, which has to come back to
    // four.
    QTest::newRow("ocho decimales") << "20019,18" << "298,82" << "5982131.3676";
    // 0,0001 x 0,5 = 0.00005 is an exact half of the last decimal and goes away from zero, unlike
    // in cociente; the next row does the same below zero.
    QTest::newRow("medio lejos de cero") << "0,0001" << "0,5" << "0.0001";
    QTest::newRow("negativo medio") << "-0,0001" << "0,5" << "-0.0001";
    QTest::newRow("debajo del medio") << "0,0001" << "0,4999" << "0.0000";
    // As counts of ten-thousandths the factors multiply to about 3.7 x 10^19, beyond 64 bits,
    // although the result fits easily.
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
    // A default Importe is zero, and dividing by it is reported as a domain error, not as an
    // overflow.
    QVERIFY_THROWS_EXCEPTION(std::domain_error, Importe::cociente(de("1"), Importe(), 2));
    // The operands fit, but the results do not: 9 x 10^14 / 0,0001 is 9 x 10^18, and the product
    // below is 8.1 x 10^29. Both have to throw instead of wrapping around.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Importe::cociente(de("900000000000000"), de("0,0001"), 2));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, de("900000000000000").por(de("900000000000000")));
}

// What each text reads to at 0, 2 and 4 decimals; empty when refused.
void TstImporte::leeImporte_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("cero");
    QTest::addColumn<QString>("dos");
    QTest::addColumn<QString>("cuatro");
    const QString no;
    auto fila = [](const char* caso, const char* t, const QString& a, const QString& b, const QString& c) {
        QTest::newRow(caso) << QString::fromUtf8(t) << a << b << c;
    };
    // A single point before exactly three digits can be read in two ways. At 0 decimals it groups
    // thousands, at 4 it is the decimal point, and at 2 the text is refused, since three decimals
    // would not fit.
    fila("millar", "1.234", "1234.0000", no, "1.2340");
    // Two well-placed points can only be group marks, so the number of decimals no longer matters.
    // The blank at the end is what the mask leaves in place of a minus.
    fila("millones con blanco", "1.234.567 ", "1234567.0000", "1234567.0000", "1234567.0000");
    fila("blancos alrededor", "  2.500  ", "2500.0000", no, "2.5000");
    fila("sin marcas", "1234", "1234.0000", "1234.0000", "1234.0000");
    fila("como lo muestra", "1.234,56 ", no, "1234.5600", "1234.5600");
    fila("menos detras", "1.234,56-", no, "-1234.5600", "-1234.5600");
    fila("menos delante", "-1.234,56", no, "-1234.5600", "-1234.5600");
    fila("menos detras sin decimales", "2.500-", "-2500.0000", no, "-2.5000");
    fila("dos menos", "-5-", no, no, no);
    fila("menos solo", "-", no, no, no);
    fila("vacio", "", no, no, no);
    fila("blancos", "   ", no, no, no);
    fila("coma sola", ",", no, no, no);
    // Decimals beyond those allowed are refused, not rounded away: 1,5 has no reading at 0
    // decimals.
    fila("un decimal", "1,5", no, "1.5000", "1.5000");
    fila("cinco decimales", "12,34567", no, no, no);
    fila("cuatro decimales", "12,3456", no, no, "12.3456");
    fila("tres decimales", "0,125", no, no, "0.1250");
    fila("coma sin decimales", "5,", "5.0000", "5.0000", "5.0000");
    fila("sin entera", ",5", no, "0.5000", "0.5000");
    fila("punto decimal", "1.23", no, "1.2300", "1.2300");
    fila("punto decimal de uno", "0.5", no, "0.5000", "0.5000");
    fila("grupos desiguales", "12.34.567", no, no, no);
    // Four digits after the point cannot be a group, so only the decimal reading is left and it
    // needs four decimals.
    fila("grupo largo", "1.2345", no, no, "1.2345");
    fila("primer grupo largo", "1234.567", no, no, "1234.5670");
    fila("puntos seguidos", "1....", no, no, no);
    fila("punto delante", ".234", no, no, "0.2340");
    fila("punto detras", "1.", "1.0000", "1.0000", "1.0000");
    // A group of thousands cannot follow a lone zero, so 0 decimals refuses what "1.234" would
    // accept; with a comma after it, as in the next row, no reading remains.
    fila("marca tras cero", "0.234", no, no, "0.2340");
    fila("millar tras cero", "0.234,5", no, no, no);
    fila("millares y decimales", "2.500,50", no, "2500.5000", "2500.5000");
    fila("millones y decimales", "1.234.567,89", no, "1234567.8900", "1234567.8900");
    fila("punto del teclado", "1234.56", no, "1234.5600", "1234.5600");
    fila("punto del teclado en millones", "1234567.89", no, "1234567.8900", "1234567.8900");
    fila("punto y cuatro decimales", "123456.7891", no, no, "123456.7891");
    fila("dos puntos sin coma", "1.234.56", no, no, no);
    // A point after the comma is refused at every number of decimals, so the comma is not taken as
    // a thousands mark.
    fila("punto tras la coma", "2,500.5", no, no, no);
    fila("marca tras la coma", "1,234.5", no, no, no);
    fila("dos comas", "1,2,3", no, no, no);
    fila("blanco dentro", "1 234", no, no, no);
    fila("blanco ante el menos", "5 -", no, no, no);
    fila("letra", "12a", no, no, no);
    fila("mas", "+5", no, no, no);
    fila("cero", "0", "0.0000", "0.0000", "0.0000");
    // Zero carries no sign, so the minus disappears in the result.
    fila("cero negativo", "0,00-", no, "0.0000", "0.0000");
    // This row and the next sit on either side of the limit. Counted in ten-thousandths,
    // 922337203685477 still fits a signed 64-bit integer, and one unit more does not.
    fila("fuera de rango", "922.337.203.685.478", no, no, no);
    fila("mayor que cabe", "922.337.203.685.477", "922337203685477.0000", "922337203685477.0000",
        "922337203685477.0000");
}

void TstImporte::leeImporte()
{
    QFETCH(QString, texto);
    const int decimales[] = { 0, 2, 4 };
    QFETCH(QString, cero);
    QFETCH(QString, dos);
    QFETCH(QString, cuatro);
    const QString valores[] = { cero, dos, cuatro };
    for (int i = 0; i < 3; ++i) {
        const std::optional<Importe> v = LeeImporte(texto, decimales[i]);
        const QString caso = QStringLiteral("%1 decimales").arg(decimales[i]);
        // An expected text and a value have to be present or absent together, so both a wrong
        // refusal and a wrong acceptance fail, with the number of decimals in the message.
        QVERIFY2(v.has_value() == !valores[i].isEmpty(), qPrintable(caso));
        if (v)
            QCOMPARE(v->texto(), valores[i]);
    }
}

// What the mask of each number of decimals writes reads back as the amount it shows.
void TstImporte::vueltaPorLaMascara_data()
{
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("importe");
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<QString>("plano"); // while the box is edited
    QTest::newRow("0 millones") << 0 << "1234567" << "1.234.567 " << "1234567";
    QTest::newRow("0 negativo") << 0 << "-2500" << "2.500-" << "-2500";
    // Here the two texts differ in value: the mask shows 1.000, but the plain text keeps 999,5, so
    // editing starts from the stored amount.
    QTest::newRow("0 redondea") << 0 << "999,5" << "1.000 " << "999,5";
    QTest::newRow("0 cero") << 0 << "0" << "0 " << "0";
    QTest::newRow("2 millares") << 2 << "1234,5" << "1.234,50 " << "1234,5";
    QTest::newRow("2 negativo") << 2 << "-1234567,89" << "1.234.567,89-" << "-1234567,89";
    QTest::newRow("2 pequeno") << 2 << "0,05" << "0,05 " << "0,05";
    QTest::newRow("4 millones") << 4 << "1234567,1234" << "1.234.567,1234 " << "1234567,1234";
    QTest::newRow("4 negativo") << 4 << "-0,0001" << "0,0001-" << "-0,0001";
}

void TstImporte::vueltaPorLaMascara()
{
    QFETCH(int, decimales);
    QFETCH(QString, importe);
    QFETCH(QString, mostrado);
    QFETCH(QString, plano);
    const Importe i = *Importe::deTexto(importe);
    QCOMPARE(NumeroPlano(i), plano);
    // The plain text is read with four decimals whatever the mask has, and must give back the
    // amount without loss.
    QCOMPARE(LeeImporte(plano, 4)->texto(), i.texto());
    const QString texto = FormateaImporte(i, MascaraDeImporte(decimales));
    QCOMPARE(texto, mostrado);
    // The masked text can only return what it shows, so the original is rounded to the same
    // decimals before the comparison: 999,5 at 0 decimals becomes 1000.
    QCOMPARE(LeeImporte(texto, decimales)->texto(), i.redondea(decimales).texto());
    // A mask without a negative section puts the minus in front.
    const QString sinSeccion = MascaraDeImporte(decimales).section(QLatin1Char(';'), 0, 0).trimmed();
    QCOMPARE(LeeImporte(FormateaImporte(i, sinSeccion), decimales)->texto(), i.redondea(decimales).texto());
}

QTEST_GUILESS_MAIN(TstImporte)
#include "tst_importe.moc"
