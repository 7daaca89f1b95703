/*
 * Checks how the search query is built from the shared YfkSql record, which rows it returns and
 * how its values are shown. MontaSelectNewSql turns the record, plus an optional column and text,
 * into a ConsultaBusca with conditions, bound values, order and field list; adelante then reads a
 * page from it. The record is global and the tests fill it through a reference, so init has to
 * clear it before each data row.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "TablaBuscaPrueba.h"
#include "core/Estado.h"
#include "core/FunBuscaNewSql.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace {

QStringList condiciones(const ConsultaBusca& c)
{
    QStringList r;
    for (const CondicionSql& x : c.condiciones)
        r << x.sql;
    return r;
}

// The bound values of all conditions in one flat list, in the order of the conditions, which is
// also the order of their question marks.
QVariantList valores(const ConsultaBusca& c)
{
    QVariantList r;
    for (const CondicionSql& x : c.condiciones)
        r << x.valores;
    return r;
}

} // namespace

class TstBuscaNewSql : public QObject {
    Q_OBJECT
private slots:
    void init() { ReiniciaYfkSql(); }
    void montaSelect_data();
    void montaSelect();
    void nombresRehusados();
    void filasSinValor_data() { FilasMotor(); }
    void filasSinValor();
    void textoLinea_data();
    void textoLinea();
};

void TstBuscaNewSql::montaSelect_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QVariantList>("ligados");
    QTest::addColumn<QString>("orden");
    // The caller's fixed condition comes first. The start value is trimmed from " 43 " to "43",
    // and both sides go through the same lower-case function so that case does not matter.
    QTest::newRow("text") << "TEXTO" << " 43 " << "" << "" << QStringList{"Cola = 0", "velmor_minusculas(Cdct) >= velmor_minusculas(?)"}
                          << QVariantList{"43"} << "Cdct";
    // The kind is compared with its case: "Numero" is not "NUMERO", so 12 is bound as text.
    QTest::newRow("mixed-case kind is text") << "Numero" << "12" << "" << "" << QStringList{"Cola = 0", "velmor_minusculas(Cdct) >= velmor_minusculas(?)"}
                                             << QVariantList{"12"} << "Cdct";
    // The comma is the decimal sign, and a half goes to the even neighbour: 2,5 becomes 2, not 3.
    QTest::newRow("number rounded to even") << "NUMERO" << "2,5" << "" << "" << QStringList{"Cola = 0", "Cdct >= ?"}
                                            << QVariantList{2LL} << "Cdct";
    // With no usable number there is nothing to bind; the start condition gives way to one on
    // Recno.
    QTest::newRow("not a number: every row") << "NUMERO" << "x" << "" << ""
                                             << QStringList{"Cola = 0", "Recno <> 0"} << QVariantList{} << "Cdct";
    // Day first, and bound as a date rather than as text.
    QTest::newRow("date") << "DATE" << "15/03/2009" << "" << "" << QStringList{"Cola = 0", "Cdct >= ?"}
                          << QVariantList{QDate(2009, 3, 15)} << "Cdct";
    QTest::newRow("no date: from 1945") << "DATE" << "" << "" << "" << QStringList{"Cola = 0", "Cdct >= ?"}
                                        << QVariantList{QDate(1945, 1, 1)} << "Cdct";
    // The text is trimmed and a % added behind, so " 50%_ " becomes "50%_%"; the % and _ that were
    // typed keep their meaning as wildcards. The start condition stays, with an empty value, and
    // the order moves to the searched column.
    QTest::newRow("by column") << "TEXTO" << "" << "Txct" << " 50%_ " << QStringList{"Cola = 0", "velmor_minusculas(Cdct) >= velmor_minusculas(?)",
                                                                                   "velmor_minusculas(Txct) LIKE velmor_minusculas(?) ESCAPE '\\'"}
                               << QVariantList{"", "50%_%"} << "Txct";
}

void TstBuscaNewSql::montaSelect()
{
    QFETCH(QString, tipo);
    QFETCH(QString, desde);
    QFETCH(QString, columna);
    QFETCH(QString, texto);
    QFETCH(QStringList, sql);
    QFETCH(QVariantList, ligados);
    QFETCH(QString, orden);
    TipoYfkSql& y = YfkSql();
    y.Tabla = QStringLiteral("Cuenta");
    y.Campos = QStringLiteral("Recno, Cdct, Txct");
    y.CampoOrden = QStringLiteral("Cdct");
    y.Condicion = QStringLiteral("Cola = 0");
    y.TipoCampo = tipo;
    y.ValorDesde = desde;
    ConsultaBusca c;
    // Operador is left as init set it, and the expected conditions then compare with >=.
    QVERIFY(MontaSelectNewSql(y, columna, texto, c));
    QCOMPARE(condiciones(c), sql);
    QCOMPARE(valores(c), ligados);
    QCOMPARE(c.orden, orden);
    QCOMPARE(c.campos, (QStringList{"Recno", "Cdct", "Txct"}));
}

void TstBuscaNewSql::nombresRehusados()
{
    TipoYfkSql& y = YfkSql();
    y.Tabla = QStringLiteral("Cuenta");
    y.Campos = QStringLiteral("Recno, Cdct");
    y.CampoOrden = QStringLiteral("Cdct");
    ConsultaBusca c;
    // A column name becomes part of the SQL text and cannot be bound as a value, so whatever is
    // not a plain name has to be refused.
    QVERIFY(!MontaSelectNewSql(y, QStringLiteral("Txct) OR (1=1"), QString(), c));
    // The column is empty in the next call, so the refusal comes from the operator alone.
    y.Operador = QStringLiteral("; DELETE");
    QVERIFY(!MontaSelectNewSql(y, QString(), QString(), c));
}

void TstBuscaNewSql::filasSinValor()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    // One row has no key and another has an empty text: NULL and the empty string have to behave
    // differently below.
    QVERIFY(CreaCuentasPrueba(b, {{"B", "uno"}, {QVariant(), QStringLiteral("dos")}, {"A", ""}}));
    TipoYfkSql& y = YfkSql();
    y.ConexionBusca = b;
    y.Tabla = QStringLiteral("Cuenta");
    y.Campos = QStringLiteral("Recno, Cdct, Txct");
    y.CampoOrden = QStringLiteral("Cdct");
    y.TipoCampo = QStringLiteral("TEXTO");
    // An empty start value still compares: a row without key is left out.
    ConsultaBusca c;
    QVERIFY(MontaSelectNewSql(y, QString(), QString(), c));
    PaginaBusca p;
    // The page has room for ten rows, so the count of two comes from the condition. NULL >= '' is
    // not true in SQL, which drops the row "dos".
    QVERIFY(c.adelante({}, 10, p));
    QCOMPARE(p.filas.size(), 2);
    // Value 1 is Cdct, the second name in Campos; A comes before B although it was inserted last.
    QCOMPARE(p.filas[0].value(1).toString(), QString("A"));
    // By a column, even an empty text leaves out the rows without a value there.
    QVERIFY(MontaSelectNewSql(y, QStringLiteral("Txct"), QString(), c));
    QVERIFY(c.adelante({}, 10, p));
    // The pattern is now a lone %, which matches the empty text of row A but would not match NULL.
    QCOMPARE(p.filas.size(), 2);
}

void TstBuscaNewSql::textoLinea_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("tamano");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("zero") << int(TipoColumna::Entero) << 4 << QVariant(0) << "";
    QTest::newRow("whole") << int(TipoColumna::Entero) << 4 << QVariant(42) << "42";
    // The size decides how a real is shown: 4 gives a whole number, while 8, in the next row,
    // gives an amount with two decimals and a point for thousands.
    QTest::newRow("single rounded") << int(TipoColumna::Real) << 4 << QVariant(2.6) << "3";
    QTest::newRow("double as amount") << int(TipoColumna::Real) << 8 << QVariant(1234.5) << "1.234,50";
    QTest::newRow("currency") << int(TipoColumna::Moneda) << 8 << QVariant(-3.456) << "-3,46";
    QTest::newRow("date") << int(TipoColumna::Fecha) << 8 << QVariant("2009-03-15") << "15/03/2009";
    // When the value carries a time, only the time is shown.
    QTest::newRow("date with time") << int(TipoColumna::Fecha) << 8 << QVariant("2009-03-15 10:20:30") << "10:20:30";
    QTest::newRow("null") << int(TipoColumna::Texto) << 8 << QVariant() << "";
}

void TstBuscaNewSql::textoLinea()
{
    QFETCH(int, tipo);
    QFETCH(int, tamano);
    QFETCH(QVariant, valor);
    QFETCH(QString, texto);
    QCOMPARE(TextoLineaNewSql(ColumnaBusca{"X", TipoColumna(tipo), tamano}, valor), texto);
}

QTEST_MAIN(TstBuscaNewSql)
#include "tst_buscanewsql.moc"
