#include "core/FunNumLet.h"
#include "core/Mensajes.h"

#include <QTest>

using namespace velmor;

namespace {

// The words alone: one wide line, stripped of the fill and the blank before it.
QString palabras(const QString& importe, bool masculino = true)
{
    QString l1, l2, resto;
    // No row expects this mark, so an execution error fails the comparison instead of passing for
    // words or a message.
    if (!NumLet(importe, masculino, l1, l2, resto, 400, 0, QStringLiteral("*")))
        return QStringLiteral("<error>");
    while (l1.endsWith(u'*'))
        l1.chop(1);
    return l1.trimmed();
}

} // namespace

class TstFunNumLet : public QObject {
    Q_OBJECT
private slots:
    void tresCifras_data();
    void tresCifras();
    void palabrasDelImporte_data();
    void palabrasDelImporte();
    void mensajes_data();
    void mensajes();
    void lineas_data();
    void lineas();
    void erroresDeEjecucion_data();
    void erroresDeEjecucion();
};

void TstFunNumLet::tresCifras_data()
{
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<bool>("masculino");
    QTest::addColumn<bool>("anteNombre");
    QTest::addColumn<QString>("texto");
    // An empty group gives no text at all, and other groups end in a blank, so the pieces can be
    // joined without adding separators.
    QTest::newRow("000") << "000" << true << false << "";
    // This function answers "Cien " in mixed case, while the whole conversion gives "CIEN" for
    // 100, as its own table shows.
    QTest::newRow("100") << "100" << false << false << "Cien ";
    QTest::newRow("001 before noun") << "001" << false << true << "UN ";
    QTest::newRow("001 masculine") << "001" << true << false << "UNO ";
    QTest::newRow("001 feminine") << "001" << false << false << "UNA ";
    QTest::newRow("200 feminine") << "200" << false << false << "DOSCIENTAS ";
    // Before a noun the masculine form wins whatever the gender asked for: 200 gives DOSCIENTOS
    // here and DOSCIENTAS in the row above.
    QTest::newRow("200 feminine before noun") << "200" << false << true << "DOSCIENTOS ";
    QTest::newRow("121") << "121" << true << false << "CIENTO VEINTIUNO ";
    // Before a noun the final UNO is shortened, also inside a compound: 121 ends in VEINTIUN
    // instead of VEINTIUNO.
    QTest::newRow("121 before noun") << "121" << true << true << "CIENTO VEINTIUN ";
    QTest::newRow("015") << "015" << true << false << "QUINCE ";
    QTest::newRow("020") << "020" << true << false << "VEINTE ";
    QTest::newRow("030") << "030" << true << false << "TREINTA ";
    QTest::newRow("931") << "931" << false << false << "NOVECIENTAS TREINTA Y UNA ";
}

void TstFunNumLet::tresCifras()
{
    QFETCH(QString, grupo);
    QFETCH(bool, masculino);
    QFETCH(bool, anteNombre);
    QFETCH(QString, texto);
    QCOMPARE(NumLetTresCifras(grupo, masculino, anteNombre), texto);
}

// The gender affects the units and the thousands only. Millions and cents are followed by their
// own noun and keep the masculine short form.
void TstFunNumLet::palabrasDelImporte_data()
{
    QTest::addColumn<QString>("importe");
    QTest::addColumn<bool>("masculino");
    QTest::addColumn<QString>("texto");
    QTest::newRow("0") << "0" << true << "CERO";
    QTest::newRow("0,5") << "0,5" << true << "CERO CON CINCUENTA CENTIMOS";
    // A single decimal means tenths, so 0,5 above reads fifty cents, while the zero in 0,05 makes
    // it five.
    QTest::newRow("0,05") << "0,05" << true << "CERO CON CINCO CENTIMOS";
    QTest::newRow("0,21") << "0,21" << true << "CERO CON VEINTIUN CENTIMOS";
    QTest::newRow("1") << "1" << true << "UNO";
    QTest::newRow("1 feminine") << "1" << false << "UNA";
    // The noun for cents stays in the plural even after UN.
    QTest::newRow("1,01") << "1,01" << true << "UNO CON UN CENTIMOS";
    QTest::newRow("21") << "21" << true << "VEINTIUNO";
    QTest::newRow("21 feminine") << "21" << false << "VEINTIUNA";
    QTest::newRow("31") << "31" << true << "TREINTA Y UNO";
    QTest::newRow("100") << "100" << true << "CIEN";
    QTest::newRow("101") << "101" << true << "CIENTO UNO";
    QTest::newRow("200") << "200" << true << "DOSCIENTOS";
    QTest::newRow("200 feminine") << "200" << false << "DOSCIENTAS";
    // A thousands group of exactly 1 is left unspoken, so 1000 is MIL and not UN MIL; the millions
    // do say UN.
    QTest::newRow("1000") << "1000" << true << "MIL";
    QTest::newRow("1001") << "1001" << true << "MIL UNO";
    QTest::newRow("1001 feminine") << "1001" << false << "MIL UNA";
    // The thousands group is not treated as standing before a noun: 21 keeps its full form here
    // but is shortened before MILLONES.
    QTest::newRow("21000") << "21000" << true << "VEINTIUNO MIL";
    QTest::newRow("201000") << "201000" << true << "DOSCIENTOS UNO MIL";
    QTest::newRow("201000 feminine") << "201000" << false << "DOSCIENTAS UNA MIL";
    QTest::newRow("1000000") << "1000000" << true << "UN MILLON";
    QTest::newRow("21000000") << "21000000" << true << "VEINTIUN MILLONES";
    // The feminine was asked for, yet the hundreds stay masculine because MILLONES follows.
    QTest::newRow("200000000 feminine") << "200000000" << false << "DOSCIENTOS MILLONES";
    QTest::newRow("1.234.567,89")
        << "1.234.567,89" << true
        << "UN MILLON DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE CON "
           "OCHENTA Y NUEVE CENTIMOS";
    QTest::newRow("2500000000") << "2500000000" << true << "DOS MIL QUINIENTOS MILLONES";
    QTest::newRow("1000000000000") << "1000000000000" << true << "UN BILLON";
    QTest::newRow("-12,5") << "-12,5" << true << "MENOS DOCE CON CINCUENTA CENTIMOS";
    QTest::newRow("-1234") << "-1234" << true << "MENOS MIL DOSCIENTOS TREINTA Y CUATRO";
    QTest::newRow("2009") << "2009" << true << "DOS MIL NUEVE";
    QTest::newRow("12,50 is one decimal") << "12,50" << true << "DOCE CON CINCUENTA CENTIMOS";
    QTest::newRow("0,00001 rounds to zero") << "0,00001" << true << "CERO";
    // Digits beyond the fourth decimal are rounded away before decimals are counted, as in a
    // currency value: 1,239999 becomes 1,2400 and has two. 3,4567 keeps its four and is refused in
    // the message table.
    QTest::newRow("1,239999 rounds to 1,24") << "1,239999" << true << "UNO CON VEINTICUATRO CENTIMOS";
    QTest::newRow("blanks around") << "  5 " << true << "CINCO";
    // MENOS depends on the value and not on the sign typed, so minus zero reads as plain zero.
    QTest::newRow("minus zero") << "-0" << true << "CERO";
    QTest::newRow("14 digits")
        << "99999999999999" << true
        << "NOVENTA Y NUEVE BILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y "
           "NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE";
    QTest::newRow("13 digits negative") << "-1000000000000" << true << "MENOS UN BILLON";
    // Thousands of millions carry "millones" also when the millions group is empty.
    QTest::newRow("2000000000") << "2.000.000.000" << true << "DOS MIL MILLONES";
    QTest::newRow("1000000000") << "1000000000" << true << "MIL MILLONES";
    QTest::newRow("1001000000") << "1001000000" << true << "MIL UN MILLONES";
    QTest::newRow("2000001000") << "2000001000" << true << "DOS MIL MILLONES MIL";
    // The groups are 1, 002, 000, 000 and 000: the 2 is thousands of millions, and MILLONES is
    // said although the millions group is zero.
    QTest::newRow("1000000000000 and 2000000000") << "1002000000000" << true << "UN BILLON DOS MIL MILLONES";
}

void TstFunNumLet::palabrasDelImporte()
{
    QFETCH(QString, importe);
    QFETCH(bool, masculino);
    QFETCH(QString, texto);
    QCOMPARE(palabras(importe, masculino), texto);
}

// These amounts are refused in words: NumLet still returns true and puts the message where the
// amount would stand, so the same helper can read it.
void TstFunNumLet::mensajes_data()
{
    QTest::addColumn<QString>("importe");
    QTest::addColumn<QString>("texto");
    const QString noNumero = QStringLiteral("FUNCIÓN 'NUMLET': EL TEXTO PASADO COMO NÚMERO, NO ES UN NÚMERO");
    const QString catorce = QStringLiteral(
        "FUNCIÓN 'NUMLET': EL TEXTO PASADO COMO NÚMERO TIENE MÁS DE 14 POSICIONES ENTERAS");
    QTest::newRow("empty") << ""
                           << "FUNCIÓN 'NUMLET': NO SE INDICA EL Nº A CONVERTIR";
    QTest::newRow("blanks") << "   " << noNumero;
    QTest::newRow("letters") << "abc" << noNumero;
    QTest::newRow("two commas") << "1,2,3" << noNumero;
    // A point is accepted only as a thousands separator; "12.5" is not read as twelve and a half.
    QTest::newRow("misplaced thousands point") << "12.5" << noNumero;
    QTest::newRow("sign alone") << "-" << noNumero;
    QTest::newRow("three decimals")
        << "3,456"
        << "FUNCIÓN 'NUMLET': EL Nº A CONVERTIR DEBE TENER UN MÁXIMO DE 2 DECIMALES";
    QTest::newRow("four decimals")
        << "3,4567"
        << "FUNCIÓN 'NUMLET': EL Nº A CONVERTIR DEBE TENER UN MÁXIMO DE 2 DECIMALES";
    QTest::newRow("15 digits") << "123456789012345" << catorce;
    // The largest whole amount within the currency range still gets the length message; one unit
    // more is an overflow and appears in the table of execution errors.
    QTest::newRow("largest 15 digits") << "922337203685477" << catorce;
    // The sign takes one of the 14 positions, so a negative amount has room for 13 digits, as in
    // -1000000000000 above.
    QTest::newRow("14 digits negative") << "-12345678901234" << catorce;
    QTest::newRow("15 digits with decimals")
        << "123456789012345,5"
        << "FUNCIÓN 'NUMLET': LA PARTE ENTERA DEL TEXTO PASADO COMO NÚMERO TIENE "
           "MÁS DE 14 POSICIONES";
}

void TstFunNumLet::mensajes()
{
    QFETCH(QString, importe);
    QFETCH(QString, texto);
    QCOMPARE(palabras(importe), texto);
}

void TstFunNumLet::lineas_data()
{
    QTest::addColumn<QString>("importe");
    QTest::addColumn<int>("ancho1");
    QTest::addColumn<int>("ancho2");
    QTest::addColumn<QString>("relleno");
    QTest::addColumn<QString>("linea1");
    QTest::addColumn<QString>("linea2");
    QTest::addColumn<QString>("inicioResto");
    // The cut falls at the last blank within the width. The first 30 characters end in "TREINTA
    // Y", with the last blank in place 29, so Y moves down and two stars fill the line.
    QTest::newRow("receipt 30/40") << "1234567,89" << 30 << 40 << "*"
                                   << "UN MILLON DOSCIENTOS TREINTA**"
                                   << "Y CUATRO MIL QUINIENTOS SESENTA Y SIETE*"
                                   << "CON OCHENTA Y NUEVE CENTIMOS ";
    QTest::newRow("receipt 20/20") << "125,5" << 20 << 20 << "-"
                                   << "CIENTO VEINTICINCO--"
                                   << "CON CINCUENTA-------"
                                   << "CENTIMOS ";
    // The 13 letters and spaces of the words keep a closing blank, which makes 14, and 319 stars
    // complete the 333.
    QTest::newRow("one line of 333") << "2009" << 333 << 0 << "*"
                                     << "DOS MIL NUEVE " + QString(319, u'*') << ""
                                     << "";
    // The words measure 18, but their closing blank makes 19, so they do not fit and the cut goes
    // back to the blank after CIENTO.
    QTest::newRow("words as long as line 1") << "125" << 18 << 20 << "*"
                                             << "CIENTO************"
                                             << "VEINTICINCO ********"
                                             << "";
    QTest::newRow("words fit line 1") << "5" << 10 << 6 << "="
                                      << "CINCO ===="
                                      << "======"
                                      << "";
    // A one-letter fill also counts as a place to cut. Within "CIENTO VEI" the last E is in place
    // 9: it is dropped, the 8 characters before it stay, and two fill letters make 10.
    QTest::newRow("letter fill breaks on it") << "125" << 10 << 20 << "E"
                                              << "CIENTO VEE"
                                              << "INTICINCO EEEEEEEEEE"
                                              << "";
    // Only the first character of a longer fill is used, and here the closing blank is not kept:
    // 13 characters of words plus 7 stars make 20.
    QTest::newRow("long fill breaks at spaces only") << "2009" << 20 << 10 << "*-"
                                                     << "DOS MIL NUEVE*******"
                                                     << "**********"
                                                     << "";
    QTest::newRow("narrow lines") << "2009" << 3 << 2 << "*"
                                  << "DOS"
                                  << " M"
                                  << "IL NUEVE ";
}

void TstFunNumLet::lineas()
{
    QFETCH(QString, importe);
    QFETCH(int, ancho1);
    QFETCH(int, ancho2);
    QFETCH(QString, relleno);
    QFETCH(QString, linea1);
    QFETCH(QString, linea2);
    QFETCH(QString, inicioResto);
    QString l1, l2, resto;
    QVERIFY(NumLet(importe, true, l1, l2, resto, ancho1, ancho2, relleno));
    QCOMPARE(l1, linea1);
    QCOMPARE(l2, linea2);
    // Only the start is compared, so a row with an empty column accepts any rest; the text found
    // is printed when the check fails.
    QVERIFY2(resto.startsWith(inicioResto), qPrintable(resto));
}

// Number 5 goes with an unusable width or fill, and 6 with an amount outside the currency range.
// Width 1 must be above zero, while width 2 may be zero but not negative.
void TstFunNumLet::erroresDeEjecucion_data()
{
    QTest::addColumn<QString>("importe");
    QTest::addColumn<int>("ancho1");
    QTest::addColumn<int>("ancho2");
    QTest::addColumn<QString>("relleno");
    QTest::addColumn<int>("error");
    QTest::newRow("width 1 zero") << "5" << 0 << 10 << "*" << 5;
    QTest::newRow("width 2 negative") << "5" << 10 << -1 << "*" << 5;
    QTest::newRow("empty fill") << "5" << 10 << 10 << "" << 5;
    QTest::newRow("beyond the currency range") << "922337203685478" << 10 << 10 << "*" << 6;
    QTest::newRow("far beyond") << "-99999999999999999999" << 10 << 10 << "*" << 6;
}

void TstFunNumLet::erroresDeEjecucion()
{
    QFETCH(QString, importe);
    QFETCH(int, ancho1);
    QFETCH(int, ancho2);
    QFETCH(QString, relleno);
    QFETCH(int, error);
    // Err is shared by the whole program, so it is cleared first to be sure that the number read
    // below comes from this call.
    LimpiaErr();
    // The outputs start with text in them, so finding them empty proves that a failed call clears
    // all three.
    QString l1 = QStringLiteral("x"), l2 = QStringLiteral("y"), resto = QStringLiteral("z");
    QVERIFY(!NumLet(importe, true, l1, l2, resto, ancho1, ancho2, relleno));
    QCOMPARE(Err().numero, error);
    QCOMPARE(Err().origen, QStringLiteral("NumLet"));
    QVERIFY(l1.isEmpty() && l2.isEmpty() && resto.isEmpty());
    LimpiaErr();
}

QTEST_GUILESS_MAIN(TstFunNumLet)
#include "tst_funnumlet.moc"
