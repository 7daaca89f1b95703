/*
 * Checks GeneraParcialesDeUnComodo, which adds subtotal rows and an optional grand total to a work
 * table grouped by VM_Index. The tests create a table in the base comodos, fill it, run the
 * function and read the table back, usually through llena and filas. Column numbers in the calls
 * count from RECNO as 0, so they depend on the order of the fields in the table. A break is a
 * prefix length of VM_Index; the lengths go from longest to shortest, and the longest is level 1.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/FunParciales.h"
#include "core/FunTablas.h"
#include "core/Importe.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QElapsedTimer>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// RECNO 0, VM_Index 1, VM_Zona 2, Titulo 3, Nota 4, Importe 5.
const QList<CampoDef> kCampos = {
    {"VM_Index", "text", 12, ""}, {"VM_Zona", "text", 1, ""}, {"Titulo", "text", 30, ""},
    {"Nota", "text", 10, ""},     {"Importe", "currency", 0, ""},
};
const QString kTabla = QStringLiteral("TBQ_123456");

// One table row in the form the tests compare. The amount is text with two decimals, so the same
// expected rows serve both engines whatever type the driver returns.
struct Fila {
    QString indice;
    QString importe;
    QString titulo;
    QString zona;
    bool operator==(const Fila&) const = default;
};

// QCOMPARE finds this function through the namespace of Fila, so the two must stay together.
// QtTest frees the result with delete[], which is why it comes from qstrdup.
char* toString(const Fila& f)
{
    return qstrdup(QString("(%1, %2, %3, %4)").arg(f.indice, f.importe, f.titulo, f.zona).toUtf8().constData());
}

// Only VM_Index and Importe are filled. Title and zone stay null and read back as empty text,
// which sets these rows apart from the generated ones. A failed QVERIFY marks the test as failed
// but returns only from this helper.
void llena(const Base& b, const QList<QPair<QString, QString>>& filas, const QString& tabla = kTabla)
{
    Transaccion t(b.sesion());
    for (const auto& [indice, importe] : filas)
        QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla(tabla) + " (VM_Index, Importe) VALUES (?, ?)",
                        {indice, QVariant::fromValue(*Importe::deTexto(importe))}));
    QVERIFY(t.confirma());
}

// zona names the column that goes into Fila::zona, so that a table without VM_Zona can be read by
// passing another column.
QList<Fila> filas(const Base& b, const QString& tabla = kTabla, const QString& zona = "VM_Zona")
{
    QList<Fila> r;
    auto q = Consulta(b, "SELECT VM_Index, Importe, Titulo, " + zona + " FROM " + b.tabla(tabla) + " ORDER BY VM_Index");
    while (q && q->next()) {
        const QVariant v = q->value(1);
        // The amount can arrive as a double or as something readable as text; both forms are
        // turned into an Importe before they are compared.
        const Importe i = v.typeId() == QMetaType::Double ? Importe::deDouble(v.toDouble())
                                                          : Importe::deTexto(v.toString()).value_or(Importe());
        // texto gives four decimals. After rounding to two, the last two are zeros and can be cut:
        // 15.0000 becomes 15.00.
        r.append({q->value(0).toString(), i.redondea(2).texto().chopped(2), q->value(2).toString(),
                  q->value(3).toString()});
    }
    return r;
}

// The four rows of the worked example.
const QList<QPair<QString, QString>> kEjemplo = {{"A1X10", "10"}, {"A1X20", "5"}, {"A2Y10", "7"}, {"B1Z10", "1"}};

} // namespace

// Every test runs once per engine: its _data slot calls FilasMotor for the rows, and VELMOR_MOTOR
// supplies the variable motor for the current row.
class TstParciales : public QObject {
    Q_OBJECT
private slots:
    void ejemploConTotal_data() { FilasMotor(); }
    void ejemploConTotal();
    void ejemploSinTotal_data() { FilasMotor(); }
    void ejemploSinTotal();
    void unSoloGrupo_data() { FilasMotor(); }
    void unSoloGrupo();
    void parametrosRechazados_data() { FilasMotor(); }
    void parametrosRechazados();
    void tituloCortado_data() { FilasMotor(); }
    void tituloCortado();
    void sinColumnaZona_data() { FilasMotor(); }
    void sinColumnaZona();
    void tiposNumericos_data() { FilasMotor(); }
    void tiposNumericos();
    void filaRechazada_data() { FilasMotor(); }
    void filaRechazada();
    void tablaVacia_data() { FilasMotor(); }
    void tablaVacia();
    void cienMilFilas_data() { FilasMotor(); }
    void cienMilFilas();
};

void TstParciales::ejemploConTotal()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = s.base("comodos");
    QVERIFY(CreaTablaSiFalta(b, kTabla, kCampos, {{"Comodo01", "VM_Index", false}}));
    llena(b, kEjemplo);
    // Column 5 is Importe and column 3 is Titulo. Break 3 gives the level 1 groups A1X, A2Y and
    // B1Z; break 1 gives the level 2 groups A and B.
    QVERIFY(GeneraParcialesDeUnComodo(b, kTabla, {5}, {3, 1}, 3, true));
    // A subtotal takes the last index of its group and replaces the final character with its
    // level: A1X20 gives A1X21, and A2Y10 gives A2Y11 and A2Y12. Data rows end in 0, so subtotals
    // sort just after their group, and the z of the total sorts after the digits. Sums count data
    // rows only: A is 10 + 5 + 7 = 22, and the total is 22 + 1 = 23.
    const QList<Fila> esperado = {
        {"A1X10", "10.00", "", ""},
        {"A1X20", "5.00", "", ""},
        {"A1X21", "15.00", "Parcial A1X", "1"},
        {"A2Y10", "7.00", "", ""},
        {"A2Y11", "7.00", "Parcial A2Y", "1"},
        {"A2Y12", "22.00", "Parcial A", "2"},
        {"B1Z10", "1.00", "", ""},
        {"B1Z11", "1.00", "Parcial B1Z", "1"},
        {"B1Z12", "1.00", "Parcial B", "2"},
        {"B1Z1z", "23.00", "Total General", "z"},
    };
    QCOMPARE(filas(b), esperado);
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstParciales::ejemploSinTotal()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = s.base("comodos");
    // No index on VM_Index this time: the function must find the groups in order without one.
    QVERIFY(CreaTablaSiFalta(b, kTabla, kCampos, {}));
    llena(b, kEjemplo);
    // With false only the z row is left out; the subtotals are the same as in ejemploConTotal.
    QVERIFY(GeneraParcialesDeUnComodo(b, kTabla, {5}, {3, 1}, 3, false));
    const QList<Fila> esperado = {
        {"A1X10", "10.00", "", ""},
        {"A1X20", "5.00", "", ""},
        {"A1X21", "15.00", "Parcial A1X", "1"},
        {"A2Y10", "7.00", "", ""},
        {"A2Y11", "7.00", "Parcial A2Y", "1"},
        {"A2Y12", "22.00", "Parcial A", "2"},
        {"B1Z10", "1.00", "", ""},
        {"B1Z11", "1.00", "Parcial B1Z", "1"},
        {"B1Z12", "1.00", "Parcial B", "2"},
    };
    QCOMPARE(filas(b), esperado);
}

void TstParciales::unSoloGrupo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = s.base("comodos");
    QVERIFY(CreaTablaSiFalta(b, kTabla, kCampos, {}));
    // The first two rows share an index and both must be counted: 1.25 + 2.50 - 0.75 = 3.00.
    // Breaks 4 and 2 each see a single group, 0001 and 00, so both subtotals and the total hold
    // the same sum and take their index from the last row, 0001CD0.
    llena(b, {{"0001AB0", "1.25"}, {"0001AB0", "2.50"}, {"0001CD0", "-0.75"}});
    QVERIFY(GeneraParcialesDeUnComodo(b, kTabla, {5}, {4, 2}, 3, true));
    const QList<Fila> esperado = {
        {"0001AB0", "1.25", "", ""},      {"0001AB0", "2.50", "", ""},       {"0001CD0", "-0.75", "", ""},
        {"0001CD1", "3.00", "Parcial 0001", "1"}, {"0001CD2", "3.00", "Parcial 00", "2"},
        {"0001CDz", "3.00", "Total General", "z"},
    };
    QCOMPARE(filas(b), esperado);
}

void TstParciales::parametrosRechazados()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = s.base("comodos");
    QVERIFY(CreaTablaSiFalta(b, kTabla, kCampos, {}));
    llena(b, kEjemplo);
    // The messages quote the column name as the engine reports it, which is in lower case on
    // PostgreSQL.
    const bool pg = motor == Motor::PostgreSQL;
    struct Caso {
        QList<int> importes;
        QList<int> rupturas;
        int titulo;
        QString texto;
    };
    // One to nine breaks are allowed, which keeps the level to the single digit that ends the
    // index. The table has columns 0 to 5, so 6 and -1 do not exist. The title column must be text
    // and the amount columns numeric. In the last two cases the first amount column is valid, so
    // the whole list has to be checked.
    const QList<Caso> casos = {
        {{5}, {}, 3, "El Nº de Rupturas esta entre 1 y 9, A.I."},
        {{5}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 1}, 3, "El Nº de Rupturas esta entre 1 y 9, A.I."},
        {{5}, {3}, 6, "Columna para titulo Nº 6, NO EXISTE"},
        {{5}, {3}, -1, "Columna para titulo Nº -1, NO EXISTE"},
        {{5}, {3}, 5, QString("Columna ") + (pg ? "importe" : "Importe") + " para Textos Totales, NO ES TEXTO"},
        {{5, 6}, {3}, 3, "La columna Nº 6, NO EXISTE"},
        {{5, 4}, {3}, 3, QString("La columna llamada ") + (pg ? "nota" : "Nota") + ", NO ES NUMERICA"},
    };
    for (const Caso& c : casos) {
        // Drops the box of the previous case, so that the count of one below belongs to this case
        // alone.
        e.cajas().limpia();
        e.cajas().ok();
        QVERIFY(!GeneraParcialesDeUnComodo(b, kTabla, c.importes, c.rupturas, c.titulo, true));
        QCOMPARE(e.cajas().cajas().size(), 1);
        const Caja caja = e.cajas().cajas().first();
        QCOMPARE(caja.titulo, QString("ERROR parametros del 'GeneraParcialesDeUnComodo'"));
        QCOMPARE(caja.texto, SaltosDeLinea(5) + c.texto + SaltosDeLinea(4));
        QCOMPARE(caja.estilo, int(vbExclamation));
    }
    // The parameters must be refused before any row is written: the table still has just its four
    // data rows.
    QCOMPARE(filas(b).size(), kEjemplo.size());
}

void TstParciales::tituloCortado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = s.base("comodos");
    // The short text field, Nota, takes the titles.
    QVERIFY(CreaTablaSiFalta(b, kTabla, kCampos, {}));
    llena(b, {{"ABCDEFGH0", "1"}, {"ABCDEFGZ0", "2"}});
    // Break 8 separates ABCDEFGH from ABCDEFGZ, so each row is a group of its own. Column 4 is
    // Nota, with room for 10 characters.
    QVERIFY(GeneraParcialesDeUnComodo(b, kTabla, {5}, {8}, 4, false));
    auto q = Consulta(b, "SELECT VM_Index, Nota FROM " + b.tabla(kTabla) + " WHERE VM_Zona = ? ORDER BY VM_Index",
                      {QString("1")});
    QVERIFY(q && q->next());
    QCOMPARE(q->value(0).toString(), QString("ABCDEFGH1"));
    // "Parcial ABCDEFGH" has 16 characters and is cut to the 10 that fit, rather than making the
    // insert fail. Both groups get the same short title, and only the index tells them apart.
    QCOMPARE(q->value(1).toString(), QString("Parcial AB"));
    QVERIFY(q->next());
    QCOMPARE(q->value(1).toString(), QString("Parcial AB"));
    QVERIFY(!q->next());
}

void TstParciales::sinColumnaZona()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = s.base("comodos");
    QList<CampoDef> campos = kCampos;
    campos.removeAt(1); // RECNO 0, VM_Index 1, Titulo 2, Nota 3, Importe 4
    QVERIFY(CreaTablaSiFalta(b, kTabla, campos, {}));
    llena(b, kEjemplo);
    // With VM_Zona gone the later columns move down by one: Titulo is 2 instead of 3 and Importe
    // is 4 instead of 5.
    QVERIFY(GeneraParcialesDeUnComodo(b, kTabla, {4}, {3, 1}, 2, true));
    // Nota stands in for the missing zone column and stays empty in every row.
    const QList<Fila> r = filas(b, kTabla, "Nota");
    // Four data rows, three subtotals of level 1, two of level 2 and the total make ten: a missing
    // VM_Zona loses the level mark but no rows.
    QCOMPARE(r.size(), 10);
    QCOMPARE(r.last(), (Fila{"B1Z1z", "23.00", "Total General", ""}));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstParciales::tiposNumericos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = s.base("comodos");
    // RECNO 0, VM_Index 1, Titulo 2, Corto 3, Largo 4, Moneda 5, Simple 6, Doble 7, ConDefecto 8.
    QVERIFY(CreaTablaSiFalta(b, kTabla,
                             {{"VM_Index", "text", 10, ""}, {"Titulo", "text", 20, ""}, {"Corto", "smallint", 0, ""},
                              {"Largo", "long", 0, ""}, {"Moneda", "currency", 0, ""}, {"Simple", "single", 0, ""},
                              {"Doble", "double", 0, ""}, {"ConDefecto", "currency", 0, "5"}},
                             {}));
    {
        Transaccion t(b.sesion());
        // i / 10 gives three indexes, K00, K10 and K20, with ten rows each. Break 2 later groups
        // them as K0, K1 and K2.
        for (int i = 0; i < 30; ++i)
            QVERIFY(Ejecuta(b,
                            "INSERT INTO " + b.tabla(kTabla)
                                + " (VM_Index, Corto, Largo, Moneda, Simple, Doble, ConDefecto) VALUES (?, ?, ?, ?, ?, ?, ?)",
                            {"K" + QString::number(i / 10) + "0", 2, 100000, QVariant::fromValue(*Importe::deTexto("0.01")),
                             0.1, 0.3, QVariant::fromValue(Importe::deEntero(1))}));
        QVERIFY(t.confirma());
    }
    // Ten rows per group give 10 x 2 = 20, 10 x 100000 = 1000000, 10 x 0.01 = 0.10, 10 x 0.1 = 1
    // and 10 x 0.3 = 3. ConDefecto gives 10 x 1 + 5 = 15. Its total is 30 + 5 = 35 and not 45,
    // because the default is added once per written row and the total sums data rows, not
    // subtotals.
    QVERIFY(GeneraParcialesDeUnComodo(b, kTabla, {3, 4, 5, 6, 7, 8}, {2}, 2, true));
    // The inserts leave Titulo null, so this condition picks out the generated rows.
    auto q = Consulta(b, "SELECT VM_Index, Corto, Largo, Moneda, Simple, Doble, ConDefecto FROM " + b.tabla(kTabla)
                             + " WHERE Titulo IS NOT NULL ORDER BY VM_Index");
    QStringList r;
    while (q && q->next()) {
        QStringList v{q->value(0).toString()};
        for (int i = 1; i <= 6; ++i) {
            const QVariant x = q->value(i);
            v << (x.typeId() == QMetaType::Double ? Importe::deDouble(x.toDouble()) : *Importe::deTexto(x.toString()))
                     .texto();
        }
        r << v.join(' ');
    }
    // A column with a numeric default gets the default on top of the sum.
    QCOMPARE(r, (QStringList{
                    "K01 20.0000 1000000.0000 0.1000 1.0000 3.0000 15.0000",
                    "K11 20.0000 1000000.0000 0.1000 1.0000 3.0000 15.0000",
                    "K21 20.0000 1000000.0000 0.1000 1.0000 3.0000 15.0000",
                    "K2z 60.0000 3000000.0000 0.3000 3.0000 9.0000 35.0000",
                }));
}

void TstParciales::filaRechazada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = s.base("comodos");
    // The table is created by hand because it needs a CHECK. Its fields keep the order of kCampos,
    // so columns 5 and 3 are still Importe and Titulo, and the text types ignore case on both
    // engines.
    const QString texto = motor == Motor::SQLite ? "TEXT COLLATE NOCASE" : "citext";
    const QString clave = motor == Motor::SQLite ? "INTEGER PRIMARY KEY AUTOINCREMENT"
                                                 : "bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
    // The table refuses the level-2 rows.
    QVERIFY(Ejecuta(b, "CREATE TABLE " + b.tabla(kTabla) + " (RECNO " + clave + ", VM_Index " + texto + ", VM_Zona "
                           + texto + " CHECK (VM_Zona <> '2'), Titulo " + texto + ", Nota " + texto
                           + ", Importe NUMERIC)"));
    llena(b, kEjemplo);
    e.cajas().aceptaAvisos();
    // The call still returns true: a refused subtotal is shown in a box but does not stop the run.
    QVERIFY(GeneraParcialesDeUnComodo(b, kTabla, {5}, {3, 1}, 3, true));
    // One box for each refused row, the level 2 subtotals of A and B.
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
    QStringList claves;
    for (const Fila& f : filas(b))
        claves << f.indice;
    // Only A2Y12 and B1Z12 are missing; the rows written before and after them stay, the total
    // included. On PostgreSQL a failed statement blocks the rest of its transaction unless a
    // savepoint is rolled back, so this result also guards how the inserts are isolated from each
    // other.
    QCOMPARE(claves, (QStringList{"A1X10", "A1X20", "A1X21", "A2Y10", "A2Y11", "B1Z10", "B1Z11", "B1Z1z"}));
}

void TstParciales::tablaVacia()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = s.base("comodos");
    QVERIFY(CreaTablaSiFalta(b, kTabla, kCampos, {}));
    // An empty table is not an error, and it gets no total row even though one is asked for.
    QVERIFY(GeneraParcialesDeUnComodo(b, kTabla, {5}, {3, 1}, 3, true));
    QVERIFY(filas(b).isEmpty());
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstParciales::cienMilFilas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = s.base("comodos");
    QVERIFY(CreaTablaSiFalta(b, kTabla, kCampos, {{"Comodo01", "VM_Index", false}}));
    {
        Transaccion t(b.sesion());
        // 400 rows a statement.
        const QString filasSql = QStringList(400, "(?, ?)").join(", ");
        QSqlQuery q(b.db());
        QVERIFY(q.prepare("INSERT INTO " + b.tabla(kTabla) + " (VM_Index, Importe) VALUES " + filasSql));
        // The loop binds directly on QSqlQuery and not through Ejecuta, so the amount is first put
        // in the form the engine takes.
        const QVariant centimo = ValorParaMotor(motor, QVariant::fromValue(*Importe::deTexto("0.01")));
        for (int i = 0; i < 100000; i += 400) {
            for (int j = 0; j < 400; ++j) {
                const int n = i + j;
                // Six digits of n / 10, one digit of n % 10 and a final 0 that leaves room for the
                // level. For n = 12345 the index is 00123450: prefix 001234 is shared by ten rows
                // and prefix 0012 by a thousand.
                q.bindValue(2 * j, QString("%1%2").arg(n / 10, 6, 10, QLatin1Char('0')).arg(n % 10) + "0");
                q.bindValue(2 * j + 1, centimo);
            }
            QVERIFY(q.exec());
        }
        QVERIFY(t.confirma());
    }
    QElapsedTimer reloj;
    reloj.start();
    // Groups of 10 rows (break 6) inside groups of 1000 (break 4).
    QVERIFY(GeneraParcialesDeUnComodo(b, kTabla, {5}, {6, 4}, 3, true));
    // The time is only printed; no limit is checked.
    qInfo() << "100000 rows:" << reloj.elapsed() << "ms";
    // 100000 / 10 = 10000 groups of level 1, and 100000 / 1000 = 100 groups of level 2.
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla(kTabla) + " WHERE VM_Zona = '1'").toInt(), 10000);
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla(kTabla) + " WHERE VM_Zona = '2'").toInt(), 100);
    const QVariant total = ValorUnico(b, "SELECT Importe FROM " + b.tabla(kTabla) + " WHERE VM_Zona = 'z'");
    // 100000 times 0.01 must come to exactly 1000; a rounding drift built up over the run would
    // show here.
    QCOMPARE(Importe::deTexto(total.toString()).value_or(Importe::deDouble(total.toDouble())), Importe::deEntero(1000));
}

QTEST_GUILESS_MAIN(TstParciales)
#include "tst_parciales.moc"
