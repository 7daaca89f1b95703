/*
 * Puts keys through the account and amount filters and checks what comes back: 0 for a refused
 * key, otherwise the character to insert, which may differ from the one typed. The _data slots
 * hold the cases and the slots of the same name run them. Two tests ask about a single key on a
 * given text, with or without a selection to be replaced; the last one types whole strings, so
 * that an accepted key becomes part of the text the next key is judged against. The typed text
 * then goes through LeeImporte, which ties what the filter lets in to what the reader understands.
 */
#include "core/FunTeclas.h"
#include "core/Importe.h"

#include <QTest>

using namespace velmor;

// Qt Test calls a slot named x_data before x and runs x once per row, so the two names must change
// together.
class TstFunTeclas : public QObject {
    Q_OBJECT
private slots:
    void cuenta_data();
    void cuenta();
    void importe_data();
    void importe();
    void tecleado_data();
    void tecleado();
};

// Values are streamed in the order of the addColumn calls and with the same types, hence int('4')
// instead of a bare char. Up to longTit4 characters the account takes digits alone; from there on
// letters and the point pass too.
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
    // The text now has the 4 characters of longTit4, so the letter passes and comes back as a
    // capital.
    QTest::newRow("after title lower case") << "4300" << false << 4 << int('a') << int('A') << "4300";
    QTest::newRow("after title point") << "4300" << false << 4 << int('.') << int('.') << "4300";
    // 0xF1 and 0xD1 are the Latin-1 codes of small and capital enye: capitals are made beyond
    // plain ASCII as well.
    QTest::newRow("after title enye") << "4300" << false << 4 << 0xF1 << 0xD1 << "4300";
    // 22 is the control character sent by Ctrl+V. It must come back unchanged here, whereas the
    // amount filter drops it.
    QTest::newRow("after title ctrl+v") << "4300" << false << 4 << 22 << 22 << "4300";
    // The text already has 12 characters, the length that cuenta() passes as the limit.
    QTest::newRow("full digit") << "430000000001" << false << 4 << int('1') << 0 << "430000000001";
    QTest::newRow("full letter") << "430000000001" << false << 4 << int('A') << 0 << "430000000001";
    // With a selection the key starts the account again. A digit is accepted and the text is left
    // for the box to replace; a letter cannot start an account, so it is refused and the text is
    // emptied.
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
    // The filter may change texto through its argument, so the text is compared after the call and
    // not before.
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
    QTest::newRow("empty point") << "" << 2 << true << false << int('.') << int('.');
    QTest::newRow("empty digit") << "" << 2 << true << false << int('5') << int('5');
    QTest::newRow("12 point") << "12" << 2 << false << false << int('.') << int('.');
    QTest::newRow("12 minus") << "12" << 2 << false << false << int('-') << 0;
    // One of the two decimals is still free. A second comma or a point is refused from here on,
    // because the text already has its decimal mark.
    QTest::newRow("12,3 digit") << "12,3" << 2 << false << false << int('4') << int('4');
    QTest::newRow("12,3 comma") << "12,3" << 2 << false << false << int(',') << 0;
    QTest::newRow("12,3 point") << "12,3" << 2 << false << false << int('.') << 0;
    QTest::newRow("decimals full") << "12,34" << 2 << false << false << int('5') << 0;
    // The same text refuses the 5 without a selection. When the key replaces the text, the old
    // decimals, comma and sign do not count against it.
    QTest::newRow("decimals full, selected digit") << "12,34" << 2 << true << false << int('5') << int('5');
    QTest::newRow("decimals full, selected comma") << "12,34" << 2 << true << false << int(',') << int(',');
    QTest::newRow("decimals full, selected minus") << "12,34" << 2 << true << false << int('-') << int('-');
    QTest::newRow("four decimals") << "1,5" << 4 << false << false << int('5') << int('5');
    // With 0 decimals neither mark is accepted, whether the box is empty, filled or selected.
    QTest::newRow("no decimals comma") << "12" << 0 << false << false << int(',') << 0;
    QTest::newRow("no decimals comma selected") << "12" << 0 << true << false << int(',') << 0;
    QTest::newRow("no decimals point selected") << "12" << 0 << true << false << int('.') << 0;
    QTest::newRow("no decimals point") << "12" << 0 << false << false << int('.') << 0;
    QTest::newRow("no decimals point in an empty box") << "" << 0 << true << false << int('.') << 0;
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

// Keys typed one after another into an empty amount box: the text they leave and the
// amount it reads to (empty when refused). No key is read otherwise than it was typed:
// a key that cannot make an amount is dropped, and a text left unfinished is refused.
void TstFunTeclas::tecleado_data()
{
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("leido");
    // The box's caps in digits, digits before the comma, characters and characters but
    // the thousands points, 0 for none.
    QTest::addColumn<int>("cifras");
    QTest::addColumn<int>("enteros");
    QTest::addColumn<int>("caracteres");
    QTest::addColumn<int>("sinMillares");
    // The caps go into the row title because the same keys come back under different caps:
    // "1.234.567,89" runs with none, with 9 digits and with 8.
    const auto fila = [](int d, const char* teclas, const char* texto, const char* leido, int cifras = 0,
                          int enteros = 0, int caracteres = 0, int sinMillares = 0) {
        QTest::addRow("%d: %s (%d digits, %d units, %d characters, %d without points)", d, teclas, cifras,
            enteros, caracteres, sinMillares)
            << QString::fromLatin1(teclas) << d << QString::fromLatin1(texto) << QString::fromLatin1(leido)
            << cifras << enteros << caracteres << sinMillares;
    };
    fila(2, "1234.56", "1234.56", "1234.5600");
    fila(2, "2.500,50", "2.500,50", "2500.5000");
    fila(2, "1.234.567,89", "1.234.567,89", "1234567.8900");
    fila(2, "123456,78", "123456,78", "123456.7800");
    fila(2, "1234567.89", "1234567.89", "1234567.8900");
    fila(2, "2.500.000", "2.500.000", "2500000.0000");
    // With 2 decimals a lone point before three digits is neither clear decimals nor clear
    // grouping, so the reading is refused. With 4 decimals the same keys read as 2.5000, and a
    // second point, as in 2.500.000, settles it as grouping.
    fila(2, "2.500", "2.500", "");
    fila(2, "2,505", "2,50", "2.5000");
    fila(2, "1.2345", "1.234", "");
    fila(2, "12,3.4", "12,34", "12.3400");
    fila(2, "1..5", "1.5", "1.5000");
    // A leading zero cannot head a group, so the point is decimal: 0.50 is full, and the remaining
    // 0, comma and 5 are dropped.
    fila(2, "0.500,5", "0.50", "0.5000");
    // The comma comes after two digits of a group and is dropped; the 4 then completes 1.234,
    // which is refused like 2.500.
    fila(2, "1.23,4", "1.234", "");
    fila(2, "-1.234,5", "-1.234,5", "-1234.5000");
    fila(0, "12345678", "12345678", "12345678.0000");
    // Without decimals the comma and the point are refused as they are typed.
    fila(0, "1234567.89", "123456789", "123456789.0000");
    fila(0, "1234567,89", "123456789", "123456789.0000");
    fila(0, "1.000,0001", "10000001", "10000001.0000");
    fila(0, "2.500", "2500", "2500.0000");
    fila(0, "1.234.567", "1234567", "1234567.0000");
    fila(0, "2.5", "25", "25.0000");
    fila(0, ".5", "5", "5.0000");
    fila(0, ",5", "5", "5.0000");
    fila(4, "123456,7891", "123456,7891", "123456.7891");
    fila(4, "123456.78912", "123456.7891", "123456.7891");
    fila(4, "2.500,50", "2.500,50", "2500.5000");
    fila(4, "2.500", "2.500", "2.5000");
    fila(4, "0.1255", "0.1255", "0.1255");
    fila(4, "1.234.567,8912", "1.234.567,8912", "1234567.8912");
    // A cap counts the digits, not the marks: a key beyond it is refused as it is typed.
    fila(2, "12.345,67", "12.345,67", "12345.6700", 8);
    fila(2, "1.234.567,89", "1.234.567,89", "1234567.8900", 9);
    fila(2, "1.234.567,89", "1.234.567,8", "1234567.8000", 8);
    fila(2, "123456789", "12345678", "12345678.0000", 8);
    // The second point is dropped at six digits, since another group would make nine, and the 7
    // would then be a fourth digit after the first point.
    fila(2, "123.456.789", "123.456", "", 8);
    fila(0, "12.345.678", "12345678", "12345678.0000", 8);
    // A cap of digits before the comma: the comma that would make more is refused.
    fila(4, "12.345,6", "12.3456", "12.3456", 0, 4);
    fila(4, "1.000,0001", "1.000,0001", "1000.0001", 0, 4);
    fila(4, "12345", "1234", "1234.0000", 0, 4);
    // The comma would turn 1.000 into four units, so it is dropped. The next 0 becomes the fourth
    // decimal and the other keys find no room.
    fila(4, "1.000,0001", "1.0000", "1.0000", 0, 3);
    fila(4, "999,9999", "999,9999", "999.9999", 0, 3);
    fila(4, "1234,5", "123,5", "123.5000", 0, 3);
    // A cap of characters counts the marks.
    fila(4, "1.000,0001", "1.000,00", "1000.0000", 0, 0, 8);
    fila(4, "12.345,67", "12.345,6", "12345.6000", 0, 0, 8);
    fila(4, "123456789", "12345678", "12345678.0000", 0, 0, 8);
    // A cap of characters but the thousands points: a point before three digits groups.
    fila(2, "123456,78", "123456,7", "123456.7000", 0, 0, 0, 8);
    // Here the point is the decimal mark and counts: six digits, the point and one decimal make 8.
    fila(2, "123456.78", "123456.7", "123456.7000", 0, 0, 0, 8);
    fila(2, "12345678,5", "12345678", "12345678.0000", 0, 0, 0, 8);
    fila(2, "12.345,67", "12.345,67", "12345.6700", 0, 0, 0, 8);
    // Seven digits and the comma make 8 once the two points are left out, so both decimals are
    // dropped. A trailing comma still reads as a whole amount.
    fila(2, "1.234.567,89", "1.234.567,", "1234567.0000", 0, 0, 0, 8);
}

void TstFunTeclas::tecleado()
{
    QFETCH(QString, teclas);
    QFETCH(int, decimales);
    QFETCH(QString, texto);
    QFETCH(QString, leido);
    QFETCH(int, cifras);
    QFETCH(int, enteros);
    QFETCH(int, caracteres);
    QFETCH(int, sinMillares);
    // The box starts empty and grows by the accepted keys. An empty box is passed as replaceable,
    // as in the rows of importe_data.
    QString caja;
    for (const QChar c : teclas)
        if (const int r = FiltraTeclaImporte(c.unicode(), caja, decimales, caja.isEmpty(), false,
                { .cifras = cifras, .enteros = enteros, .caracteres = caracteres, .sinMillares = sinMillares }))
            caja += QChar(char16_t(r));
    QCOMPARE(caja, texto);
    const std::optional<Importe> i = LeeImporte(caja, decimales);
    // A refused reading gives an empty string here; an accepted one prints four decimals whatever
    // the box allows.
    QCOMPARE(i ? i->texto() : QString(), leido);
    // Whole numbers take no marks.
    QString entero;
    // The same keys go through the whole number filter, which must drop the marks and keep the
    // rest, minus sign included: "-1.234,5" leaves "-12345".
    for (const QChar c : teclas)
        if (const int r = FiltraTeclaEntero(c.unicode(), entero, entero.isEmpty(), false))
            entero += QChar(char16_t(r));
    QCOMPARE(entero, QString(teclas).remove(u'.').remove(u','));
}

QTEST_GUILESS_MAIN(TstFunTeclas)
#include "tst_funteclas.moc"
