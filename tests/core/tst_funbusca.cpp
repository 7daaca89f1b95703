/*
 * Checks the search from request to result: the select built from the shared YfkSql, the rows it
 * finds in SQLite and PostgreSQL, the value chosen and the text shown in a cell. A test fills
 * YfkSql, PreparaBusca turns it into SqlBusca, and ConsultaBusca runs that select page by page.
 * LanzaBusca and BuscaCuenta also call the function given to PonMostradorBusca, which leaves its
 * choice in ValorElegido. The request, that function and the start of the working year outlive a
 * test, so init resets them before each one.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "TablaBuscaPrueba.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/Sql.h"

#include <QTest>
#include <algorithm>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// Engine column and one row per engine and case.
void filasPorMotor(const std::function<void(const char* motor)>& casos)
{
    // This column is added before the callback adds its own, so each row has to begin with the
    // engine.
    QTest::addColumn<int>("motorPrueba");
    casos("sqlite");
    casos("postgres");
}

// The test table keeps the engine as an int. Any name other than sqlite gives PostgreSQL.
int motorDe(const char* m) { return int(QByteArray(m) == "sqlite" ? Motor::SQLite : Motor::PostgreSQL); }

// The rows a prepared request gives, read through the search's own select.
QStringList codigos(const Base& b, const QString& columna = QStringLiteral("Cdct"))
{
    // Expects PreparaBusca to have run: the select is copied as it stands, with the conditions and
    // their bound values.
    const SelectBusca& s = YfkSql().SqlBusca;
    ConsultaBusca c;
    c.base = b;
    c.tabla = s.tabla;
    c.campos = s.campos;
    c.condiciones = s.condiciones;
    c.orden = s.orden;
    PaginaBusca p;
    // An empty cursor starts at the first row, and 1000 is more than these tests store, so one
    // page is enough. A failed query gives ERROR, which cannot be taken for a search that finds
    // nothing.
    if (!c.adelante({}, 1000, p))
        return {QStringLiteral("ERROR")};
    // Values come in the order of the requested fields, so the column has to be one of them.
    const int i = int(s.campos.indexOf(columna));
    QStringList r;
    for (const auto& f : p.filas)
        r << f.value(i).toString();
    return r;
}

// Only fills in the request. The caller can still change fields, as clavesDeOtrosTipos does, and
// then has to call PreparaBusca itself.
void pideCuentas(const Base& b, const QString& desde, const QString& operador = QStringLiteral(">="))
{
    // Clears what an earlier request in the same test left behind, such as its type, order or
    // prepared select.
    ReiniciaYfkSql();
    TipoYfkSql& y = YfkSql();
    y.ConexionBusca = b;
    y.Tabla = QStringLiteral("Cuenta");
    y.Campos = QStringLiteral("Recno, Cdct, Txct");
    y.CampoOrden = QStringLiteral("Cdct");
    y.TipoCampo = QStringLiteral("TEXTO");
    y.Operador = operador;
    y.ValorDesde = desde;
}

} // namespace

class TstFunBusca : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ReiniciaEstadoPrueba();
        ReiniciaYfkSql();
        // The functions set by the tests refer to their local variables, so none may remain once
        // its test has ended.
        PonMostradorBusca({});
        PonInicioEjercicioBusca({});
    }
    void peticion_data();
    void peticion();
    void nombresRehusados_data();
    void nombresRehusados();
    void distinctAvisa();
    void recnoElegido_data();
    void recnoElegido();
    void valoresEspeciales_data();
    void valoresEspeciales();
    void clavesDeOtrosTipos_data() { FilasMotor(); }
    void clavesDeOtrosTipos();
    void paginasPorClave_data();
    void paginasPorClave();
    void buscaCuenta_data() { FilasMotor(); }
    void buscaCuenta();
    void anadeWhereOAnd();
    void textoCelda_data();
    void textoCelda();
};

void TstFunBusca::peticion_data()
{
    QTest::addColumn<QString>("condicion");
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("tipo");
    // The conditions as written and, apart from them, the values to bind. The start value shows up
    // only as a question mark in the text, and a filter comes before the key condition.
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QVariantList>("valores");
    QTest::newRow("no start value, no filter") << "" << "" << ">=" << "TEXTO" << QStringList() << QVariantList();
    QTest::newRow("filter and start value")
        << "Cola = 0" << "43" << ">=" << "TEXTO" << QStringList{"Cola = 0", "velmor_minusculas(Cdct) >= velmor_minusculas(?)"} << QVariantList{"43"};
    // Without an operator the search starts from the value on, as with >=.
    QTest::newRow("empty operator") << "" << "43" << "" << "TEXTO" << QStringList{"velmor_minusculas(Cdct) >= velmor_minusculas(?)"} << QVariantList{"43"};
    // The operator is taken without its blanks and in any case. The value gets a final % to become
    // a prefix, while its own underscore is left as a wildcard: 4_3 is bound as 4_3%.
    QTest::newRow("like in any case") << "" << "4_3" << " like " << "texto"
                                      << QStringList{"velmor_minusculas(Cdct) LIKE velmor_minusculas(?) ESCAPE '\\'"} << QVariantList{"4_3%"};
    // A number is compared without the lower-case function and, having no decimals, is bound as a
    // whole number.
    QTest::newRow("number") << "" << "12" << ">=" << "NUMERO" << QStringList{"Cdct >= ?"} << QVariantList{12LL};
    // The point groups thousands and the comma marks decimals, so 1.234,5 is bound as 1234.5.
    QTest::newRow("number with thousands and decimals")
        << "" << "1.234,5" << ">=" << "Numero" << QStringList{"Cdct >= ?"} << QVariantList{1234.5};
    QTest::newRow("the keypad's point as the decimal comma")
        << "" << "1.5" << ">=" << "Numero" << QStringList{"Cdct >= ?"} << QVariantList{1.5};
    // Text that cannot be read as a number drops the key condition instead of failing, so the
    // search then starts at the first row. A filter is still kept, as the next case shows.
    QTest::newRow("marks out of place: no key condition")
        << "" << "1.23.4" << ">=" << "Numero" << QStringList() << QVariantList();
    QTest::newRow("not a number: no key condition")
        << "Cola = 0" << "ABC" << ">=" << "Numero" << QStringList{"Cola = 0"} << QVariantList();
    QTest::newRow("date") << "" << "15/03/2009" << ">=" << "DATE" << QStringList{"Cdct >= ?"}
                          << QVariantList{QDate(2009, 3, 15)};
    // Unlike a bad number, a bad date keeps the condition and takes the day given by
    // PonInicioEjercicioBusca, here 01/01/2008.
    QTest::newRow("not a date: first day of the working year")
        << "" << "xx" << ">=" << "Date" << QStringList{"Cdct >= ?"} << QVariantList{QDate(2008, 1, 1)};
}

void TstFunBusca::peticion()
{
    QFETCH(QString, condicion);
    QFETCH(QString, desde);
    QFETCH(QString, operador);
    QFETCH(QString, tipo);
    QFETCH(QStringList, sql);
    QFETCH(QVariantList, valores);
    PonInicioEjercicioBusca([] { return QStringLiteral("01/01/2008"); });
    TipoYfkSql& y = YfkSql();
    y.Tabla = QStringLiteral("Cuenta");
    y.Campos = QStringLiteral("Recno, Cdct, Txct");
    y.CampoOrden = QStringLiteral("Cdct");
    y.Condicion = condicion;
    y.ValorDesde = desde;
    y.Operador = operador;
    y.TipoCampo = tipo;
    QVERIFY(PreparaBusca());
    const SelectBusca& s = y.SqlBusca;
    QCOMPARE(s.tabla, QString("Cuenta"));
    QCOMPARE(s.campos, (QStringList{"Recno", "Cdct", "Txct"}));
    QCOMPARE(s.orden, QString("Cdct"));
    QStringList escritas;
    QVariantList ligados;
    // Flattens the conditions into two lists, so that both the order of the texts and the order of
    // the bound values are compared.
    for (const CondicionSql& c : s.condiciones) {
        escritas << c.sql;
        ligados << c.valores;
    }
    QCOMPARE(escritas, sql);
    QCOMPARE(ligados, valores);
    // The key is the table, an underscore and the field names run together without separators.
    QCOMPARE(y.ClaveRegistro, QString("Cuenta_RecnoCdctTxct"));
    QCOMPARE(y.SiAdo, qint16(-1));
    QVERIFY(y.ValorElegido.isEmpty());
}

void TstFunBusca::nombresRehusados_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("campos");
    QTest::addColumn<QString>("orden");
    // Names of tables and columns cannot be bound as values and end up in the statement itself.
    // Each case spoils one of the three and leaves the other two valid.
    QTest::newRow("table with a statement") << "Cuenta; DROP TABLE Cuenta" << "Recno" << "Cdct";
    QTest::newRow("column with a comment") << "Cuenta" << "Recno, Cdct--" << "Cdct";
    QTest::newRow("order with a subselect") << "Cuenta" << "Recno" << "(SELECT 1)";
}

void TstFunBusca::nombresRehusados()
{
    QFETCH(QString, tabla);
    QFETCH(QString, campos);
    QFETCH(QString, orden);
    EntornoPrueba e;
    e.cajas().ok();
    bool mostrado = false;
    PonMostradorBusca([&] { mostrado = true; });
    TipoYfkSql& y = YfkSql();
    y.Tabla = tabla;
    y.Campos = campos;
    y.CampoOrden = orden;
    // A value from an earlier search: it has to come back as 0, so that a refused request is not
    // read as a choice of record 5.
    y.RecnoElegido = 5;
    LanzaBusca();
    QVERIFY(!mostrado);
    QCOMPARE(y.RecnoElegido, 0);
    QCOMPARE(e.cajas().cajas().size(), 1);
}

void TstFunBusca::distinctAvisa()
{
    EntornoPrueba e;
    e.cajas().ok();
    TipoYfkSql& y = YfkSql();
    y.Tabla = QStringLiteral("Cuenta");
    // The word is recognised in lower case, taken off the first field and kept as a flag. The box
    // only informs, and the request is still prepared.
    y.Campos = QStringLiteral("distinct Cdct");
    QVERIFY(PreparaBusca());
    QCOMPARE(e.cajas().textos(), QStringList{"«FrmBusca» con cláusula «DISTINCT» puede fallar"});
    QCOMPARE(e.cajas().cajas().value(0).estilo, int(vbInformation));
    QVERIFY(y.SqlBusca.distinct);
    QCOMPARE(y.SqlBusca.campos, QStringList{"Cdct"});
}

void TstFunBusca::recnoElegido_data()
{
    QTest::addColumn<QString>("elegido");
    QTest::addColumn<int>("recno");
    // 0 means that nothing was chosen, and -1 that the chosen value is not a record number.
    QTest::newRow("nothing") << "" << 0;
    QTest::newRow("number") << "17" << 17;
    QTest::newRow("not a number") << "ABC" << -1;
}

void TstFunBusca::recnoElegido()
{
    QFETCH(QString, elegido);
    QFETCH(int, recno);
    TipoYfkSql& y = YfkSql();
    y.Tabla = QStringLiteral("Cuenta");
    y.Campos = QStringLiteral("Recno, Cdct");
    PonMostradorBusca([&] { y.ValorElegido = elegido; });
    LanzaBusca();
    QCOMPARE(y.RecnoElegido, recno);
}

void TstFunBusca::valoresEspeciales_data()
{
    filasPorMotor([](const char* m) {
        const int motor = motorDe(m);
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QStringList>("esperados");
        // Puts the engine in front of the values, in the order of the columns, and names the row
        // after engine and case.
        auto fila = [&](const char* caso, const QString& desde, const QString& op, const QStringList& esperados) {
            QTest::addRow("%s: %s", m, caso) << motor << desde << op << esperados;
        };
        fila("apostrophe, prefix", "O'B", "Like", {"O'BRIEN", "o'brien2"});
        // In lower case the apostrophe sorts before the x, so OXB comes after both O'BRIEN keys;
        // the keys before O'BRIEN stay out.
        fila("apostrophe, from", "O'BRIEN", ">=", {"O'BRIEN", "o'brien2", "OXB", "ZZ"});
        // The pattern becomes 50%%, which matches 500 as well as 50%DTO.
        fila("percent is a wildcard", "50%", "LIKE", {"50%DTO", "500"});
        fila("underscore is a wildcard", "A_B", "Like", {"A_B1", "AXB1"});
        // The backslash is the escape character of LIKE, so C\D% as it stands would look for CD.
        // Finding C\D requires the typed backslash to be escaped too, and CXD must not match.
        fila("backslash", "C\\D", "Like", {"C\\D"});
        fila("lower case finds capitals", "a_b", "Like", {"A_B1", "AXB1"});
        // Bound as a value, the text is just a prefix that no key has. Inside the statement it
        // would have let every row through.
        fila("statement text stays a value", "' OR 1=1 --", "Like", {});
    });
}

void TstFunBusca::valoresEspeciales()
{
    VELMOR_MOTOR();
    QFETCH(QString, desde);
    QFETCH(QString, operador);
    QFETCH(QStringList, esperados);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    QList<FilaCuenta> filas;
    // Holds near misses next to the matches, such as AXB1 for the underscore and CXD for the
    // backslash.
    for (const char* c : {"50%DTO", "500", "A_B1", "AXB1", "C\\D", "CXD", "O'BRIEN", "o'brien2", "OXB", "ZZ"})
        filas << FilaCuenta{QString::fromUtf8(c), QStringLiteral("x")};
    QVERIFY(CreaCuentasPrueba(b, filas));
    pideCuentas(b, desde, operador);
    QVERIFY(PreparaBusca());
    QCOMPARE(codigos(b), esperados);
}

void TstFunBusca::clavesDeOtrosTipos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    QVERIFY(CreaCuentasPrueba(b, CuentasNumeradas(5)));
    // Dates: from the typed date on.
    pideCuentas(b, QStringLiteral("04/01/2009"));
    // pideCuentas asks for a text key on Cdct, so field and type have to be changed before
    // PreparaBusca builds the select.
    YfkSql().CampoOrden = QStringLiteral("Alta");
    YfkSql().TipoCampo = QStringLiteral("Date");
    QVERIFY(PreparaBusca());
    QCOMPARE(codigos(b), (QStringList{"430000000003", "430000000004", "430000000005"}));
    // Numbers: from the typed number on.
    pideCuentas(b, QStringLiteral("4"));
    YfkSql().CampoOrden = QStringLiteral("Recno");
    YfkSql().TipoCampo = QStringLiteral("Numero");
    QVERIFY(PreparaBusca());
    QCOMPARE(codigos(b), (QStringList{"430000000004", "430000000005"}));
}

void TstFunBusca::paginasPorClave_data()
{
    filasPorMotor([](const char* m) {
        QTest::addColumn<bool>("descendente");
        QTest::addColumn<int>("pagina");
        // There are eleven rows: pages of 3 end with one of 2, pages of 4 with one of 3, and 50
        // takes them all at once.
        QTest::addRow("%s: ascending by 3", m) << motorDe(m) << false << 3;
        QTest::addRow("%s: descending by 4", m) << motorDe(m) << true << 4;
        QTest::addRow("%s: one page", m) << motorDe(m) << false << 50;
    });
}

void TstFunBusca::paginasPorClave()
{
    VELMOR_MOTOR();
    QFETCH(bool, descendente);
    QFETCH(int, pagina);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    // Repeated keys in both cases and rows without a key.
    QList<FilaCuenta> filas;
    // The position in this list plus one is the Recno that the test expects for the row.
    const QList<QVariant> claves = {"b", QVariant(), "A", "c", "B", "a", QVariant(), "b", "C", "a", QVariant()};
    for (int i = 0; i < claves.size(); ++i)
        filas << FilaCuenta{claves[i], QString::number(i + 1)};
    QVERIFY(CreaCuentasPrueba(b, filas));

    // Expected order: keys without regard to case, equal keys by Recno, then no key.
    QList<int> esperado;
    for (int i = 0; i < claves.size(); ++i)
        if (!claves[i].isNull())
            esperado << i + 1;
    // Ascending this gives 3, 6, 10 for a, 1, 5, 8 for b and 4, 9 for c. Descending turns round
    // the ties as well: 9, 4, 8, 5, 1, 10, 6, 3. Pages of 4 then break between 5 and 1, two rows
    // with the same key, so a cursor with the key alone would repeat or skip rows.
    std::stable_sort(esperado.begin(), esperado.end(), [&](int x, int y) {
        const int c = claves[x - 1].toString().compare(claves[y - 1].toString(), Qt::CaseInsensitive);
        return c != 0 ? (descendente ? c > 0 : c < 0) : (descendente ? x > y : x < y);
    });
    QList<int> nulos;
    for (int i = 0; i < claves.size(); ++i)
        if (claves[i].isNull())
            nulos << i + 1;
    // Rows without a key stay last in both directions; only their own order changes, from 2, 7, 11
    // to 11, 7, 2.
    if (descendente)
        std::reverse(nulos.begin(), nulos.end());
    esperado << nulos;

    ConsultaBusca c;
    c.base = b;
    c.tabla = QStringLiteral("Cuenta");
    c.campos = {QStringLiteral("Recno"), QStringLiteral("Cdct")};
    c.orden = QStringLiteral("Cdct");
    c.descendente = descendente;
    QList<int> adelante;
    CursorBusca cursor;
    // The limit stops the test if the cursor does not advance. Normally the loop ends at the first
    // page that is not full.
    for (int vueltas = 0; vueltas < 20; ++vueltas) {
        PaginaBusca p;
        QVERIFY(c.adelante(cursor, pagina, p));
        for (const auto& f : p.filas)
            adelante << f.value(0).toInt();
        if (p.filas.size() < pagina)
            break;
        cursor = p.ultima;
    }
    QCOMPARE(adelante, esperado);

    // Backwards from the end gives the same rows, page by page.
    QList<int> atras;
    // An empty cursor means the end when reading backwards, as it means the start when reading
    // forwards.
    cursor = CursorBusca();
    for (int vueltas = 0; vueltas < 20; ++vueltas) {
        PaginaBusca p;
        QVERIFY(c.atras(cursor, pagina, p));
        QList<int> estas;
        for (const auto& f : p.filas)
            estas << f.value(0).toInt();
        // Each page comes in forward order although the pages run backwards, so it goes in front
        // of those already read. The next one continues from its first row.
        atras = estas + atras;
        if (p.filas.size() < pagina)
            break;
        cursor = p.primera;
    }
    QCOMPARE(atras, esperado);
}

void TstFunBusca::buscaCuenta()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    QVERIFY(CreaCuentasPrueba(b, {{"4300001", "a"}, {"4310001", "b"}, {"4300002", "c"}}));
    // BuscaCuenta is given no base, so it has to find one here; the function below then reads
    // through ConexionFrmBusca.
    Estado().ConexionDalVex = b;
    TipoYfkSql& y = YfkSql();
    QStringList vistos;
    // The stand-in chooses the last row it is offered.
    PonMostradorBusca([&] {
        ConsultaBusca c;
        c.base = y.ConexionFrmBusca;
        c.tabla = y.SqlBusca.tabla;
        c.campos = y.SqlBusca.campos;
        c.condiciones = y.SqlBusca.condiciones;
        c.orden = y.SqlBusca.orden;
        PaginaBusca p;
        // A failure here leaves only this inner function and not the test, which then fails on the
        // results compared below.
        QVERIFY(c.adelante({}, 10, p));
        for (const auto& f : p.filas)
            vistos << f.value(1).toString();
        // Hands back the first field of the row, not the account. BuscaCuenta has to turn it into
        // the account code.
        y.ValorElegido = p.filas.isEmpty() ? QString() : p.filas.last().value(0).toString();
    });
    QCOMPARE(BuscaCuenta(QStringLiteral("430")), QString("4300002"));
    QCOMPARE(vistos, (QStringList{"4300001", "4300002"}));
    // An underscore in the prefix stands for any character.
    vistos.clear();
    // 4_1 matches 4310001, while the other two have a 0 in third place.
    QCOMPARE(BuscaCuenta(QStringLiteral("4_1")), QString("4310001"));
    QCOMPARE(vistos, QStringList{"4310001"});
    // Leaves without a choice, which has to give an empty account even though 43 matches all three
    // rows.
    PonMostradorBusca([&] { y.ValorElegido.clear(); });
    QCOMPARE(BuscaCuenta(QStringLiteral("43")), QString());
}

void TstFunBusca::anadeWhereOAnd()
{
    QString sql = QStringLiteral("");
    // The first call writes Where, and the second, with a condition already there, writes And.
    // Both put blanks around the word, so the caller adds none.
    AnadeWhereOAnd(sql);
    sql += QStringLiteral("A = 1");
    AnadeWhereOAnd(sql);
    QCOMPARE(sql, QString(" Where A = 1 And "));
}

void TstFunBusca::textoCelda_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("texto");
    const int fecha = int(TipoColumna::Fecha), sino = int(TipoColumna::SiNo), mon = int(TipoColumna::Moneda),
              ent = int(TipoColumna::Entero), tx = int(TipoColumna::Texto);
    QTest::newRow("date") << fecha << "F" << QVariant("2009-03-15") << "15/03/2009";
    QTest::newRow("no date") << fecha << "F" << QVariant() << "__/__/____";
    // 30/12/1899 is day zero of the Automation date type, so it is shown as an empty date.
    QTest::newRow("zero date") << fecha << "F" << QVariant(QDate(1899, 12, 30)) << "__/__/____";
    QTest::newRow("yes") << sino << "B" << QVariant(1) << "S";
    QTest::newRow("no") << sino << "B" << QVariant(0) << "N";
    // A null is neither yes nor no and gets a letter of its own.
    QTest::newRow("no yes/no") << sino << "B" << QVariant() << "X";
    QTest::newRow("amount") << mon << "Saldo" << QVariant(-1234567.5) << "-1.234.567,50";
    // Type and kind of value are the same as in the row above; the column name is what gives four
    // decimals instead of two.
    QTest::newRow("price") << mon << "Ta_Precio" << QVariant(1234.5) << "1.234,5000";
    QTest::newRow("amount not a number") << mon << "Saldo" << QVariant("x") << "0,00";
    QTest::newRow("whole number") << ent << "N" << QVariant(17) << "17";
    QTest::newRow("no text") << tx << "T" << QVariant() << "";
}

void TstFunBusca::textoCelda()
{
    QFETCH(int, tipo);
    QFETCH(QString, nombre);
    QFETCH(QVariant, valor);
    QFETCH(QString, texto);
    QCOMPARE(TextoCeldaBusca(ColumnaBusca{nombre, TipoColumna(tipo), 8}, valor), texto);
}

QTEST_MAIN(TstFunBusca)
#include "tst_funbusca.moc"
