/*
 * Tests the letters that rule entries for a pair of ActPas and TerBan: the defaults, their storage
 * as an Operati row, and their merging with the pairs of a title into a RegOperativa. The tests
 * with a base call prepara first, add rows through anadeOperati or AnadeTitulo, call the code
 * under test and read the result back through reglas or letras. Those two list the fields in
 * different orders, which matters when expected values are written. The base under test is reached
 * through the shared Estado(), and errors are left in Err().
 */
#include "EntornoPrueba.h"
#include "FixturaDalVex.h"
#include "SesionPrueba.h"
#include "accounting/FunOperativa.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// The state is reset before the base is opened, so nothing carries over from the previous row. If
// a table cannot be created the answer is an empty Base, which is why callers check valida()
// first.
Base prepara(SesionPrueba& s)
{
    ReiniciaEstadoPrueba();
    const Base b = AbreDalVexPrueba(s);
    return CreaOperati(b) && CreaTitulo(b) ? b : Base();
}

// The six rules of a stored Operati row, "-" for none.
QStringList reglas(const Base& b, const QString& actPas, const QString& terBan)
{
    auto rs = AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("Operati") + " WHERE ActPas = ? AND TerBan = ?",
        { actPas, terBan });
    QStringList r;
    // A failed read, no row or a duplicate row gives a list of one text, which can never equal the
    // six expected values.
    if (!rs || rs->RecordCount() != 1)
        return { "sin fila" };
    // The order here is also the one anadeOperati uses: OperTxCo stands before OperCdDo.
    for (const char* c : { "OperCdSe", "OperDstn", "OperCdCo", "OperTxCo", "OperCdDo", "OperVto" })
        r << (rs->valor(c).isNull() ? QString("-") : rs->texto(c));
    return r;
}

// Joins the twelve letters, debit before credit in each pair. OperCdDo comes before OperTxCo here,
// the reverse of reglas, so the row SN, SN, LL, LL, SL, AE reads "SNSNLLSLLLAE".
QString letras(const RegOperativa& r)
{
    return r.OperCdSeD + r.OperCdSeH + r.OperDstnD + r.OperDstnH + r.OperCdCoD + r.OperCdCoH + r.OperCdDoD
        + r.OperCdDoH + r.OperTxCoD + r.OperTxCoH + r.OperVtoD + r.OperVtoH;
}

// The pairs must follow the column order of the INSERT, and "-" is stored as null, which lets a
// test build a row with a gap.
bool anadeOperati(const Base& b, const QString& ap, const QString& tb, const QStringList& pares)
{
    QVariantList v = { ap, tb };
    for (const QString& p : pares)
        v << (p == "-" ? QVariant() : QVariant(p));
    return Ejecuta(b,
        "INSERT INTO " + b.tabla("Operati")
            + " (ActPas, TerBan, OperCdSe, OperDstn, OperCdCo, OperTxCo, OperCdDo, OperVto) VALUES (?, ?, ?, ?, ?, ?, "
              "?, ?)",
        v);
}

} // namespace

// pides needs no base at all; the remaining tests run against both engines, each row with a fresh
// environment and session.
class TstOperativa : public QObject
{
    Q_OBJECT
private slots:
    void pides_data();
    void pides();
    void altaPorDefecto_data();
    void altaPorDefecto();
    void altaNoCambiaLaExistente_data() { FilasMotor(); }
    void altaNoCambiaLaExistente();
    void altaRehusada_data() { FilasMotor(); }
    void altaRehusada();
    void operativaTitulo_data();
    void operativaTitulo();
    void operativaRota_data() { FilasMotor(); }
    void operativaRota();
};

void TstOperativa::pides_data()
{
    QTest::addColumn<QString>("actPas");
    QTest::addColumn<QString>("terBan");
    QTest::addColumn<QString>("esperado");
    const QList<std::tuple<const char*, const char*, const char*>> filas = { { "A", "T", "SSSN" }, { "A", "B", "SSSN" },
        { "A", "I", "NNSN" }, { "A", "N", "NNSN" }, { "P", "T", "SNSN" }, { "P", "B", "SSSN" }, { "P", "I", "NNNN" },
        { "P", "N", "NNNN" }, { "G", "T", "NNNN" }, { "G", "B", "NNNN" }, { "G", "I", "NNNN" }, { "G", "N", "NNSN" },
        { "J", "N", "NNSN" }, { " ", "N", "NNSN" }, { "a", "T", "NNNN" }, { "A", "t", "XXXX" }, { "A", " ", "XXXX" },
        { "G", "X", "XXXX" } };
    for (const auto& [ap, tb, r] : filas)
        QTest::addRow("%s%s", ap, tb) << ap << tb << r;
}

void TstOperativa::pides()
{
    QFETCH(QString, actPas);
    QFETCH(QString, terBan);
    QFETCH(QString, esperado);
    QCOMPARE(DimePidesPorDefecto(actPas, terBan), esperado);
}

// Crosses each engine with each case, so the engine column is filled here and FilasMotor is not
// used.
void TstOperativa::altaPorDefecto_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("actPas");
    QTest::addColumn<QString>("terBan");
    QTest::addColumn<int>("comoCdSe");
    QTest::addColumn<int>("comoDstn");
    QTest::addColumn<QStringList>("esperado");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        // Returns a pointer to the row that addRow made, so that the caller can go on streaming
        // the remaining columns into it. The bindings m and nombre are copied by name because
        // C++17 lambdas cannot capture structured bindings directly.
        auto f = [&, m = m, nombre = nombre](const char* caso) { return &(QTest::addRow("%s/%s", nombre, caso) << int(m)); };
        *f("AT 0 0") << "A" << "T" << 0 << 0 << QStringList { "NN", "NN", "LL", "LL", "SL", "AL" };
        *f("AT 1 2") << "A" << "T" << 1 << 2 << QStringList { "NN", "SS", "LL", "LL", "SL", "AL" };
        *f("AB 2 1") << "A" << "B" << 2 << 1 << QStringList { "SS", "NN", "LL", "LL", "LL", "LL" };
        *f("PT 0 0") << "P" << "T" << 0 << 0 << QStringList { "NN", "NN", "LL", "LL", "LS", "LA" };
        *f("PI 0 0") << "P" << "I" << 0 << 0 << QStringList { "NN", "NN", "LL", "LL", "LL", "LL" };
        *f("GN 1 0") << "G" << "N" << 1 << 0 << QStringList { "SS", "NN", "LL", "LL", "LL", "LL" };
        *f("JN 2 2") << "J" << "N" << 2 << 2 << QStringList { "SS", "SS", "LL", "LL", "LL", "LL" };
        *f("AT 3 0") << "A" << "T" << 3 << 0 << QStringList { "-", "NN", "LL", "LL", "SL", "AL" };
        *f("GN 0 3") << "G" << "N" << 0 << 3 << QStringList { "NN", "-", "LL", "LL", "LL", "LL" };
        *f("GX") << "G" << "X" << 1 << 1 << QStringList { "-", "-", "-", "-", "-", "-" };
    }
}

void TstOperativa::altaPorDefecto()
{
    VELMOR_MOTOR();
    QFETCH(QString, actPas);
    QFETCH(QString, terBan);
    QFETCH(int, comoCdSe);
    QFETCH(int, comoDstn);
    QFETCH(QStringList, esperado);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(AltaOperatiPorDefecto(actPas, terBan, comoCdSe, comoDstn));
    QCOMPARE(reglas(b, actPas, terBan), esperado);
    QVERIFY(e.cajas().cajas().isEmpty());
}

// The stored letters differ from the defaults, which for AT with 2 and 2 would be SS, SS, LL, LL,
// SL, AL. The call answers true, yet the row stays as it was and no second one appears.
void TstOperativa::altaNoCambiaLaExistente()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(anadeOperati(b, "A", "T", { "LL", "LL", "SS", "SS", "SS", "EE" }));
    QVERIFY(AltaOperatiPorDefecto("A", "T", 2, 2));
    QCOMPARE(reglas(b, "A", "T"), QStringList({ "LL", "LL", "SS", "SS", "SS", "EE" }));
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Operati")).toInt(), 1);
}

// A row the base refuses is not shown here: the error is left for the caller.
void TstOperativa::altaRehusada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    // Cleared first, so that a number found afterwards comes from this call.
    LimpiaErr();
    QVERIFY(!AltaOperatiPorDefecto("GG", "N", 0, 0));
    QVERIFY(e.cajas().cajas().isEmpty());
    QVERIFY(Err().numero != 0);
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Operati")).toInt(), 0);
    // With no connection the failure is also left silently in Err(), as number 91 on both engines.
    Estado().ConexionDalVex = Base();
    LimpiaErr();
    QVERIFY(!AltaOperatiPorDefecto("G", "N", 0, 0));
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(Err().numero, 91);
}

// The title is named by the first four figures of the code. Its two flags choose the source of
// each side, the first for debit and the second for credit: 1 takes the title's own pair, 0 the
// Operati row.
void TstOperativa::operativaTitulo_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("esperado");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        auto f = [&, m = m, nombre = nombre](const char* caso, const char* c, const char* r) {
            QTest::addRow("%s/%s", nombre, caso) << int(m) << QString(c) << QString(r);
        };
        // Title pairs are "DC" letters 1..6 (debit letter first); Operati's are "SN", "LA"...
        f("corto", "430", "@@@@@@@@@@@@");
        // No title 4800 is added, so the result keeps its twelve @ signs, just as for a code under
        // four figures.
        f("sin titulo", "480000000001", "@@@@@@@@@@@@");
        f("de Operati", "430000000001", "SNSNLLSLLLAE");
        f("solo titulo", "4300", "SNSNLLSLLLAE");
        // Debit from the title and credit from Operati: 1 with the N of SN, 2 with N, 3 with L, 4
        // with the L of SL, 5 with L and 6 with the E of AE.
        f("10", "431000000001", "1N2N3L4L5L6E");
        f("01", "432000000001", "S1S2L3S4L5A6");
        f("11", "433000000001", "112233445566");
        // Null flags count as "00", so both sides come from Operati.
        f("nulo", "434000000001", "SNSNLLSLLLAE");
    }
}

void TstOperativa::operativaTitulo()
{
    VELMOR_MOTOR();
    QFETCH(QString, codigo);
    QFETCH(QString, esperado);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(anadeOperati(b, "A", "T", { "SN", "SN", "LL", "LL", "SL", "AE" }));
    // 55 stands before 44 because OperTxCo precedes OperCdDo in the argument. letras swaps them
    // back, which is how flags "11" come out as 112233445566.
    const QStringList propios = { "11", "22", "33", "55", "44", "66" };
    QVERIFY(AnadeTitulo(b, "4300", "A", "T", "00", propios));
    QVERIFY(AnadeTitulo(b, "4310", "A", "T", "10", propios));
    QVERIFY(AnadeTitulo(b, "4320", "A", "T", "01", propios));
    QVERIFY(AnadeTitulo(b, "4330", "A", "T", "11", propios));
    QVERIFY(AnadeTitulo(b, "4340", "A", "T", QVariant(), propios));
    RegOperativa r;
    QVERIFY(TraeOperativaTitulo(codigo, r, 4));
    QCOMPARE(letras(r), esperado);
    QVERIFY(e.cajas().cajas().isEmpty());
}

// One null in a pair that is used discards the whole set: twelve @ signs and one critical box that
// names the title.
void TstOperativa::operativaRota()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(anadeOperati(b, "A", "T", { "SN", "SN", "LL", "LL", "SL", "AE" }));
    QVERIFY(anadeOperati(b, "A", "B", { "SN", "-", "LL", "LL", "SL", "AE" }));
    // The null sits in a different place in each title: the last pair of 4330, the second pair of
    // 4310, and the Operati row AB, on which 5720 relies because its flags are "00".
    QVERIFY(AnadeTitulo(b, "4330", "A", "T", "11", { "11", "22", "33", "55", "44", QString() }));
    QVERIFY(AnadeTitulo(b, "4310", "A", "T", "10", { "11", QString(), "33", "55", "44", "66" }));
    QVERIFY(AnadeTitulo(b, "5720", "A", "B", "00", {}));
    QVERIFY(AnadeTitulo(b, "4400", "P", "N", "11", { "11", "22", "33", "55", "44", "66" }));

    const QString nula = SaltosDeLinea(4) + "Modificar el mayor %1." + SaltosDeLinea(1)
        + "Alguna de sus Operativas tiene valor nulo" + SaltosDeLinea(3);
    for (const char* codigo : { "433000000001", "431000000001", "572000000001" }) {
        // Boxes of the previous code are dropped, so the count of one and the first entry belong
        // to this code.
        e.cajas().limpia();
        e.cajas().ok();
        RegOperativa r;
        // The answer is true even for a broken title; a caller tells it from a good one by the @
        // signs.
        QVERIFY(TraeOperativaTitulo(codigo, r, 4));
        QCOMPARE(letras(r), QString(12, '@'));
        QCOMPARE(e.cajas().cajas().size(), 1);
        const QString ti = QString(codigo).left(4);
        QCOMPARE(e.cajas().cajas().at(0).titulo, "Titulo de Mayor " + ti + " con operativa Nula");
        QCOMPARE(e.cajas().cajas().at(0).texto, nula.arg(ti));
        QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbCritical));
    }
    // "11" with no Operati row of its kind: missing, although unused.
    e.cajas().limpia();
    e.cajas().ok();
    RegOperativa r;
    QVERIFY(TraeOperativaTitulo("4400", r, 4));
    QCOMPARE(letras(r), QString(12, '@'));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Operativa Desaparecida"));
    QCOMPARE(e.cajas().cajas().at(0).texto,
        SaltosDeLinea(4) + "Desaparecida la operativa de los titulos <PN>" + SaltosDeLinea(3));
}

QTEST_MAIN(TstOperativa)
#include "tst_operativa.moc"
