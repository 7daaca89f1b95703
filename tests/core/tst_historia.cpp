/*
 * Compares the text TextoHistoria builds with the entry list EntradasHistoria returns, so layout
 * and content are checked against each other. The helpers split the text at CRLF and look up a
 * header or an entry by its series, and the tests then work on fixed line positions: opening,
 * banner, first header, entries from newest to oldest. One integer, longTit4, is passed through to
 * both functions and changes a number in entry 0059; the default here is 0.
 */
#include "core/FunHistoria.h"

#include <QDate>
#include <QTest>

using namespace velmor;

class TstHistoria : public QObject
{
    Q_OBJECT
private slots:
    void version();
    void cabeceraYFinal();
    void separacionDeEntradas();
    void entradas();
    void parrafos_data();
    void parrafos();
    void fechas();
    void longitudDeCodigo_data();
    void longitudDeCodigo();
    void entrada0022();
};

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Splitting at CRLF keeps empty strings, so each blank line of the text holds an index of its own.
// The fixed positions used by the tests rely on that.
QStringList lineas(int longTit4 = 0)
{
    return TextoHistoria(longTit4).split(kCrLf);
}

// Returns the index of the first line that carries the header of this series, or -1 when there is
// none. The colon before the parenthesis and the blank after it are part of the search text, so a
// bare mention of a version inside a paragraph does not match.
int indiceCabecera(const QStringList& l, const QString& serie)
{
    for (int i = 0; i < l.size(); ++i)
        if (l.at(i).contains(QStringLiteral(": (Versión ") + serie + QStringLiteral(") ")))
            return i;
    return -1;
}

// Returns a copy, because the list lives only as long as the loop. An unknown series gives a
// default entry rather than an error, so the callers notice it through their counts.
EntradaHistoria entrada(const QString& serie, int longTit4 = 0)
{
    for (const EntradaHistoria& e : EntradasHistoria(longTit4))
        if (e.serie == serie)
            return e;
    return {};
}

} // namespace

void TstHistoria::version()
{
    // The two forms pad differently: with the application prefix it is 2009.03.0090, in the title
    // the same version is 2009.3.90.
    QCOMPARE(TextoVersionAplicacion("kum"), QString("KUM: 2009.03.0090"));
    QCOMPARE(TituloHistoria(), QString("Historia de la Aplicación hasta llegar a la Versión: 2009.3.90"));
    const QStringList l = lineas();
    QCOMPARE(l.at(2),
        sp(10) + "Versión" + sp(13) + "Año: 2009" + sp(11) + "Mes: 3" + sp(11) + "Nº Correlativo: 90");
}

void TstHistoria::cabeceraYFinal()
{
    const QString t = TextoHistoria(0);
    QVERIFY(t.startsWith(kCrLf + kCrLf + sp(10) + "Versión"));
    // No line break closes the text, so the last line of the last entry is also the last line of
    // the split.
    QVERIFY(!t.endsWith(kCrLf));
    QVERIFY(t.endsWith(EntradasHistoria(0).last().lineas.last()));
    const QStringList l = t.split(kCrLf);
    for (int i = 3; i < 8; ++i)
        QVERIFY2(l.at(i).isEmpty(), qPrintable(QString::number(i)));
    // The banner title is 54 characters long, as is the row of equals signs, and both are indented
    // by 10, which gives the 64 checked below.
    QCOMPARE(l.at(8), sp(10) + QString(54, '='));
    QCOMPARE(l.at(9), sp(10) + "= HISTORIA DE LOS DISTINTOS ESTADOS DE LA APLICACION =");
    QCOMPARE(l.at(9).size(), 64);
    QCOMPARE(l.at(10), l.at(8));
    for (int i = 11; i < 16; ++i)
        QVERIFY(l.at(i).isEmpty());
    QCOMPARE(l.at(16), sp(10) + "25/03/09: (Versión 0090) ");
    QVERIFY(l.at(17).startsWith(sp(10) + "El programa de Circulares"));
    QCOMPARE(l.at(indiceCabecera(l, "0087")), sp(10) + "07/03/07: (Versión 0087) ");
}

void TstHistoria::separacionDeEntradas()
{
    const QStringList l = lineas();
    const QList<EntradaHistoria> es = EntradasHistoria(0);
    // Starts at the second entry, as the first one follows the banner, with five blank lines
    // before it instead of three.
    for (int k = 1; k < es.size(); ++k) {
        const int i = indiceCabecera(l, es.at(k).serie);
        // Stops the test when the header was not found (-1), and keeps i - 4 a valid index for the
        // checks that follow.
        QVERIFY(i > 4);
        // Exactly three empty lines after the last line of the previous entry.
        QVERIFY2(
            l.at(i - 1).isEmpty() && l.at(i - 2).isEmpty() && l.at(i - 3).isEmpty() && !l.at(i - 4).isEmpty(),
            qPrintable(es.at(k).serie));
        QCOMPARE(l.at(i - 4), es.at(k - 1).lineas.last());
        // mid cuts short at the end of the list, so a missing line shows up as a difference in
        // size and not as an access out of range.
        QCOMPARE(l.mid(i + 1, es.at(k).lineas.size()), es.at(k).lineas);
    }
}

void TstHistoria::entradas()
{
    const QList<EntradaHistoria> es = EntradasHistoria(0);
    QCOMPARE(es.size(), 63);
    QCOMPARE(es.first().serie, QString("0090"));
    QCOMPARE(es.last().serie, QString("0015"));
    QSet<int> presentes;
    for (int i = 0; i < es.size(); ++i) {
        QCOMPARE(es.at(i).serie.size(), 4);
        // Strictly descending numbers also rule out duplicates. toInt reads in base 10, so the
        // leading zeros of "0090" do no harm.
        if (i > 0)
            QVERIFY(es.at(i).serie.toInt() < es.at(i - 1).serie.toInt());
        presentes << es.at(i).serie.toInt();
    }
    // These 13 numbers are the gaps: 15 to 90 spans 76 numbers, and 76 - 13 = 63, the size checked
    // above. A new entry therefore changes the size, the first series or this list.
    for (int s : { 89, 88, 64, 30, 29, 26, 25, 24, 23, 20, 19, 18, 17 })
        QVERIFY(!presentes.contains(s));
}

void TstHistoria::parrafos_data()
{
    QTest::addColumn<QString>("serie");
    QTest::addColumn<int>("parrafos");
    const QList<QPair<const char*, int>> varios = { { "0075", 2 }, { "0045", 3 }, { "0042", 2 },
        { "0039", 2 }, { "0037", 2 }, { "0036", 2 }, { "0034", 2 }, { "0031", 2 }, { "0028", 3 },
        { "0022", 14 }, { "0015", 3 }, { "0090", 1 }, { "0069", 1 }, { "0016", 1 } };
    for (const auto& [s, n] : varios)
        QTest::newRow(s) << QString(s) << n;
}

void TstHistoria::parrafos()
{
    QFETCH(QString, serie);
    QFETCH(int, parrafos);
    int n = 0;
    // Only lines with text count as paragraphs. Entry 0022 has 21 lines, of which 7 are empty,
    // hence its 14.
    for (const QString& l : entrada(serie).lineas)
        n += l.isEmpty() ? 0 : 1;
    QCOMPARE(n, parrafos);
    // Every paragraph is one line, indented 10 spaces but for the two special entries.
    if (serie != "0022" && serie != "0031")
        for (const QString& l : entrada(serie).lineas)
            QVERIFY(l.startsWith(sp(10)) && l.at(10) != ' ');
    if (serie == "0031") {
        QVERIFY(entrada(serie).lineas.at(0).startsWith(sp(10)));
        QVERIFY(!entrada(serie).lineas.at(1).startsWith(' '));
    }
    if (serie == "0069")
        QCOMPARE(entrada(serie).lineas.at(0), sp(10) + "Modificado");
}

void TstHistoria::fechas()
{
    const QList<EntradaHistoria> es = EntradasHistoria(0);
    for (int i = 1; i < es.size(); ++i) {
        // A two-digit year is read as 19yy, so 25/03/09 becomes 1909 and needs the 100 years to
        // reach 2009. An invalid date stays invalid after the shift, so the check below still
        // catches it.
        const QDate antes = QDate::fromString(es.at(i - 1).fecha, "dd/MM/yy").addYears(100);
        const QDate esta = QDate::fromString(es.at(i).fecha, "dd/MM/yy").addYears(100);
        QVERIFY(antes.isValid() && esta.isValid());
        if (es.at(i).serie == "0074")
            QVERIFY(esta > antes); // 24/02/04 then 28/12/05, shown as stored
        else
            QVERIFY2(esta <= antes, qPrintable(es.at(i).serie));
    }
}

void TstHistoria::longitudDeCodigo_data()
{
    QTest::addColumn<int>("longTit4");
    QTest::addColumn<QString>("final");
    // The number that closes the paragraph grows with the argument: 6 for 0 and 6 + 4 = 10 for 4.
    QTest::newRow("al arrancar") << 0 << "es 6.";
    QTest::newRow("LongTit4 4") << 4 << "es 10.";
}

void TstHistoria::longitudDeCodigo()
{
    QFETCH(int, longTit4);
    QFETCH(QString, final);
    const QStringList l = lineas(longTit4);
    QVERIFY(l.at(indiceCabecera(l, "0059") + 1).endsWith(final));
}

void TstHistoria::entrada0022()
{
    const QStringList l = entrada("0022").lineas;
    // The size comes first because all the later checks use fixed indexes up to 20.
    QCOMPARE(l.size(), 21);
    QVERIFY(l.at(0).startsWith(sp(10) + "El mensaje") && l.at(0).contains("04/02/02"));
    QVERIFY(l.at(1).isEmpty() && l.at(2).isEmpty() && l.at(3).isEmpty());
    QVERIFY(!l.at(4).startsWith(' ') && !l.at(4).isEmpty());
    QVERIFY(l.at(5).isEmpty());
    const QStringList tablas = { "TABLA", "Asien", "Concep", "Movtos", "Concpto", "LinLiquid", "MvPreLiq",
        "GranGuia(Constantes)" };
    // An empty name stands for a row whose base column is blank; the padding remains, so the table
    // name keeps its position.
    const QStringList bases = { "BASE", "DALVEX", "", "", "KUM", "LIQDEFIN", "", "VELMOR" };
    for (int i = 0; i < 8; ++i) {
        // Each row is 14 blanks, a base name padded to 23 characters, and the table name from
        // column 14 + 23 = 37.
        const QString& f = l.at(6 + i);
        QCOMPARE(f.left(14), sp(14));
        QCOMPARE(f.mid(14, 23).trimmed(), bases.at(i));
        QCOMPARE(f.mid(37), tablas.at(i));
    }
    QVERIFY(l.at(14).isEmpty() && l.at(15).isEmpty());
    QVERIFY(l.at(16).startsWith(sp(12)) && l.at(16).at(12) != ' ');
    QVERIFY(l.at(17).isEmpty());
    for (int i = 18; i < 21; ++i)
        QVERIFY(l.at(i).startsWith(sp(10)) && l.at(i).at(10) != ' ');
}

QTEST_MAIN(TstHistoria)
#include "tst_historia.moc"
