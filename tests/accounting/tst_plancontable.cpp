/*
 * Checks how title codes are widened, how a Cola number becomes a character, how the program name
 * picks the chart, and how account codes are rewritten through the table Transforma. Only the
 * rewriting tests open a database: they reset the shared state, open the book, fill Transforma and
 * then call TransformaCdPlan08. Message boxes are part of the result. Their answers are queued
 * before the call in the order the boxes will appear, and the texts are compared afterwards.
 */
#include "EntornoPrueba.h"
#include "FixturaDalVex.h"
#include "SesionPrueba.h"
#include "accounting/FunPlanContable.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "platform/Registro.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// The rows of Transforma of the examples: old title, new title, Cola.
bool llenaTransforma(const Base& b, const QList<std::tuple<QString, QVariant, QVariant>>& filas)
{
    // The table has to exist before the inserts. A false from here ends the calling test at its
    // QVERIFY, so no code is checked against a half-filled table.
    if (!CreaTransforma(b))
        return false;
    for (const auto& [viejo, nuevo, cola] : filas)
        if (!Ejecuta(b, "INSERT INTO " + b.tabla("Transforma") + " (Old_CdTi, New_CdTi, Cola) VALUES (?, ?, ?)",
                { viejo, nuevo, cola }))
            return false;
    return true;
}

// Old title, new title, Cola. Cola 2 stands for B and 1 for A, while 0 leaves 5720 as it was. The
// last two rows give a five-character title for a four-character one, so a full account of 12 can
// outgrow its limit.
const QList<std::tuple<QString, QVariant, QVariant>> kEjemplo = { { "4300", "4310", 2 }, { "5720", "5720", 0 },
    { "4100", "41000", 1 }, { "4200", "42001", 1 } };

} // namespace

class TstPlanContable : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs a slot once per row of the slot with the same name plus _data. transforma
    // builds its engine rows itself because each also carries a code, a result and the expected
    // texts.
    void amplia_data();
    void amplia();
    void caracterCola();
    void planDelPrograma();
    void transforma_data();
    void transforma();
    void transformaLargoTitulo5_data() { FilasMotor(); }
    void transformaLargoTitulo5();
    void filasRaras_data() { FilasMotor(); }
    void filasRaras();
    void rechazaLoQueNoCabe_data() { FilasMotor(); }
    void rechazaLoQueNoCabe();
    void sinTablaTransforma_data() { FilasMotor(); }
    void sinTablaTransforma();
};

// The four lengths are cumulative, so each digit of the title gets the difference to the length
// before it and is filled with zeros on the right. With 1, 2, 3, 5 the fourth digit is two wide
// and 4300 becomes 43000; with 2, 4, 6, 8 every digit is two wide and 572 becomes 50 70 20.
// Whatever follows the fourth digit is appended unwidened: 43001 gives 40300000 and then 1.
void TstPlanContable::amplia_data()
{
    QTest::addColumn<QList<int>>("largos");
    QTest::addColumn<QVariant>("codigo");
    QTest::addColumn<QString>("esperado");
    const QList<int> d = { 1, 2, 3, 4 };
    const QList<int> cinco = { 1, 2, 3, 5 };
    const QList<int> pares = { 2, 4, 6, 8 };
    QTest::newRow("nulo") << d << QVariant() << "";
    QTest::newRow("vacio") << d << QVariant("") << "";
    QTest::newRow("blancos") << d << QVariant("  572 ") << "572";
    for (const char* c : { "4300", "572", "68", "43001" })
        QTest::addRow("1234/%s", c) << d << QVariant(c) << QString(c);
    QTest::newRow("1235/4300") << cinco << QVariant("4300") << "43000";
    QTest::newRow("1235/572") << cinco << QVariant("572") << "572";
    QTest::newRow("1235/68") << cinco << QVariant("68") << "68";
    QTest::newRow("1235/43001") << cinco << QVariant("43001") << "430001";
    QTest::newRow("2468/4300") << pares << QVariant("4300") << "40300000";
    QTest::newRow("2468/572") << pares << QVariant("572") << "507020";
    QTest::newRow("2468/68") << pares << QVariant("68") << "6080";
    QTest::newRow("2468/43001") << pares << QVariant("43001") << "403000001";
    // Blanks inside the tail are dropped too, so only the 7 follows the widened title.
    QTest::newRow("2468/cola con blancos") << pares << QVariant("4300 7 ") << "403000007";
    // Equal second and third lengths leave the third digit no width: the widths are 1, 1, 0, 1 and
    // the result has three characters.
    QTest::newRow("nivel sin anchura") << QList<int> { 1, 2, 2, 3 } << QVariant("4300") << "430";
}

void TstPlanContable::amplia()
{
    QFETCH(QList<int>, largos);
    QFETCH(QVariant, codigo);
    QFETCH(QString, esperado);
    QCOMPARE(AmpliaCdTitulo(codigo, largos[0], largos[1], largos[2], largos[3]), esperado);
}

// Zero stays 0, 1 to 26 run from A to Z, and 27 to 35 continue with the digits 1 to 9. Outside 0
// to 35 the result is a null character, which callers must not put into a code.
void TstPlanContable::caracterCola()
{
    QCOMPARE(CaracterCola(0), QChar('0'));
    QCOMPARE(CaracterCola(1), QChar('A'));
    QCOMPARE(CaracterCola(10), QChar('J'));
    QCOMPARE(CaracterCola(26), QChar('Z'));
    QCOMPARE(CaracterCola(27), QChar('1'));
    QCOMPARE(CaracterCola(35), QChar('9'));
    QVERIFY(CaracterCola(36).isNull());
    QVERIFY(CaracterCola(-1).isNull());
}

// The chart follows the program's file name; no setting switches it.
void TstPlanContable::planDelPrograma()
{
    EntornoPrueba e;
    QVERIFY(!EsPlanViejo());
    QVERIFY(SaveSetting("Velmor", "Instalacion", "PlanContable", "07"));
    QVERIFY(!EsPlanViejo());
    // The digits 07 count wherever they stand together, also at the end of 2007, but not when
    // split as in 0-7.
    Estado().NombrePrograma = "Velmor07";
    QVERIFY(EsPlanViejo());
    Estado().NombrePrograma = "kumdalvex2007";
    QVERIFY(EsPlanViejo());
    Estado().NombrePrograma = "velmor0-7";
    QVERIFY(!EsPlanViejo());
}

void TstPlanContable::transforma_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QStringList>("mensajes");
    const QString sinBlancos = "Sin blancos ni ceros para utilizar «Cola» en la Cuenta «430012345678»";
    const QString cambia = "Al transformar código, cambia el mayor y Última Cifra de la SUBCUENTA";
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        // The init-captures copy the structured bindings, which C++17 does not let a lambda
        // capture by reference. Leaving msgs out means the row expects no box at all.
        auto fila = [&, m = m, nombre = nombre](const char* caso, const QString& c, const QString& r, const QStringList& msgs = {}) {
            QTest::addRow("%s/%s", nombre, caso) << int(m) << c << r << msgs;
        };
        fila("mas corto", "475", "475");
        fila("mayor solo", "4300", "4310");
        fila("sin fila", "4309", "4309");
        // The code has 7 of 12 positions, so B goes into the first free one at the end, although
        // the tail 001 contains zeros. The next row is full, and there B replaces the first zero
        // after the title.
        fila("blanco toma B", "4300001", "4310001B");
        fila("cero toma B", "430000000001", "4310B0000001");
        // With neither a blank nor a zero left, the final 8 gives way to A and two notices tell
        // the user.
        fila("ni blanco ni cero", "430012345678", "43101234567A", { sinBlancos, cambia });
        fila("cola cero", "572000000003", "572000000003");
        fila("nuevo mas largo", "4100005", "41000A05");
        fila("mayor solo mas largo", "4100", "41000");
    }
}

void TstPlanContable::transforma()
{
    VELMOR_MOTOR();
    QFETCH(QString, codigo);
    QFETCH(QString, esperado);
    QFETCH(QStringList, mensajes);
    EntornoPrueba e;
    // The number of notices differs from row to row, so they are all accepted in advance and their
    // texts compared below.
    e.cajas().aceptaAvisos();
    SesionPrueba s(e, motor);
    ReiniciaEstadoPrueba();
    const Base b = AbreDalVexPrueba(s);
    QVERIFY(llenaTransforma(b, kEjemplo));
    // Starts as true so that the check below proves the call itself writes false.
    bool rechazado = true;
    QCOMPARE(TransformaCdPlan08(codigo, 4, 12, &rechazado), esperado);
    QVERIFY(!rechazado);
    QCOMPARE(e.cajas().textos(), mensajes);
    for (const Caja& c : e.cajas().cajas())
        QCOMPARE(c.estilo, int(vbInformation));
}

// Titles of five characters, looked up by their first four.
void TstPlanContable::transformaLargoTitulo5()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    ReiniciaEstadoPrueba();
    const Base b = AbreDalVexPrueba(s);
    QVERIFY(llenaTransforma(b, { { "4300", "43100", 0 }, { "5550", "55501", 3 } }));
    // The look-up takes four characters, the replacement five.
    QCOMPARE(TransformaCdPlan08("430000000001", 5, 12), QString("431000000001"));
    // A code shorter than the title length is returned untouched, even though 5550 has a row; with
    // the fifth digit present it is replaced.
    QCOMPARE(TransformaCdPlan08("5550", 5, 12), QString("5550"));
    QCOMPARE(TransformaCdPlan08("55500", 5, 12), QString("55501"));
    // The title 55500 becomes 55501, the tail 0001 stays, and Cola 3 adds C in the free position
    // after it.
    QCOMPARE(TransformaCdPlan08("555000001", 5, 12), QString("555010001C"));
    QCOMPARE(TransformaCdPlan08(QVariant(), 5, 12), QString());
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstPlanContable::filasRaras()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    ReiniciaEstadoPrueba();
    const Base b = AbreDalVexPrueba(s);
    QVERIFY(llenaTransforma(b,
        { { "4000", QVariant(), 1 }, { "4001", "400", 1 }, { "4002", "4012", QVariant() }, { "4003", "40130", 0 },
            { "4004", "4014", 40 } }));
    // A null new title, or one shorter than the title length such as 400, leaves the code as it
    // was.
    QCOMPARE(TransformaCdPlan08("40000001", 4, 12), QString("40000001"));
    QCOMPARE(TransformaCdPlan08("40010001", 4, 12), QString("40010001"));
    // No Cola counts as 0: the digits stay.
    QCOMPARE(TransformaCdPlan08("40020001", 4, 12), QString("40120001"));
    // Cola 0 with a longer title still puts a 0 in the first blank or zero.
    QCOMPARE(TransformaCdPlan08("4003111", 4, 12), QString("401301110"));
    QVERIFY(e.cajas().cajas().isEmpty());
    // A Cola outside the table places nothing, after the error box.
    e.cajas().ok();
    // Cola 40 lies beyond 35 and has no character, yet the title is still replaced.
    QCOMPARE(TransformaCdPlan08("4004001", 4, 12), QString("4014001"));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
}

// A result longer than the account length is refused: the call returns an empty string and sets
// the flag, after telling the user why.
void TstPlanContable::rechazaLoQueNoCabe()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    ReiniciaEstadoPrueba();
    const Base b = AbreDalVexPrueba(s);
    QVERIFY(llenaTransforma(b, kEjemplo));
    const QString pregunta = "¿Desea que se repitan estos mensajes?";

    // The joined code is too long: never cut into another account's code.
    e.cajas().ok().ok().ok().ok().no();
    // Four notices and then the question, answered with No. The new code would be 41000, A and
    // 12345678, 14 positions against 12. The notice about the longer title comes only with such an
    // overflow; transforma expects none for 4100005, which fits.
    bool rechazado = false;
    QCOMPARE(TransformaCdPlan08("410012345678", 4, 12, &rechazado), QString());
    QVERIFY(rechazado);
    QCOMPARE(e.cajas().textos(),
        QStringList({ "NewCdTi=«41000» con Longitud Superior al Mayor Anterior «4100»",
            "La nueva SubCuenta «41000A12345678» suponen ...", "14 posiciones, y lo máximo son 12",
            "Por ese motivo, no se transforma el código", pregunta }));
    const Caja& q = e.cajas().cajas().last();
    QCOMPARE(q.titulo, pregunta);
    QCOMPARE(q.texto, SaltosDeLinea(6) + pregunta + SaltosDeLinea(2));
    QCOMPARE(q.estilo, int(vbYesNo + vbCritical + vbDefaultButton2));

    // Yes repeats the three messages and the question; the next call asks again.
    e.cajas().limpia();
    // Three notices on the title and the tail, then the refusal block of three messages and its
    // question. Yes shows that block of four once more, and No ends it: 7 + 4 = 11 boxes.
    e.cajas().ok().ok().ok().ok().ok().ok().si().ok().ok().ok().no();
    QCOMPARE(TransformaCdPlan08("420011111111", 4, 12, &rechazado), QString());
    QVERIFY(rechazado);
    const QStringList t = e.cajas().textos();
    QCOMPARE(t.size(), 11);
    QCOMPARE(t.at(0), QString("NewCdTi=«42001» con Longitud Superior al Mayor Anterior «4200»"));
    QCOMPARE(t.at(1), QString("No he encontrado ceros ni blancos para utilizar la «Cola» en Cuenta «420011111111»"));
    QCOMPARE(t.at(2), QString("Al transformar el código, solo cambia el mayor y deja la MISMA SUBCUENTA"));
    QCOMPARE(t.at(3), QString("La nueva SubCuenta «4200111111111» suponen ..."));
    QCOMPARE(t.mid(3, 4), t.mid(7, 4));
    QCOMPARE(e.cajas().pendientes(), 0);

    e.cajas().limpia();
    // The earlier No is not remembered, so the same call shows its seven boxes again.
    e.cajas().ok().ok().ok().ok().ok().ok().no();
    QCOMPARE(TransformaCdPlan08("420011111111", 4, 12), QString());
    QCOMPARE(e.cajas().pendientes(), 0);

    // An old code longer than the accounts, under a title of the same length: the error
    // box, then the scan over its own digits, and the refusal.
    e.cajas().limpia();
    // The first answer is for the error box, the next three for the refusal messages and the last
    // for the question.
    e.cajas().ok().ok().ok().ok().no();
    QCOMPARE(TransformaCdPlan08("4300000000001", 4, 12, &rechazado), QString());
    QVERIFY(rechazado);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    QVERIFY(e.cajas().cajas().at(0).texto.contains("4300000000001"));
    QCOMPARE(e.cajas().textos().mid(1),
        QStringList({ "La nueva SubCuenta «4310B00000001» suponen ...", "13 posiciones, y lo máximo son 12",
            "Por ese motivo, no se transforma el código", pregunta }));
}

void TstPlanContable::sinTablaTransforma()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    ReiniciaEstadoPrueba();
    const Base b = AbreDalVexPrueba(s);
    QVERIFY(CreaMovtos(b));
    // Inside the caller's transaction: the failed read spoils nothing.
    Transaccion t(b.sesion());
    QVERIFY(t.activa());
    QVERIFY(AnadeMovto(b, "57200001", QDate(2008, 1, 1), 1, "D") > 0);
    e.cajas().ok();
    // Without the table the code comes back unchanged after one error box.
    QCOMPARE(TransformaCdPlan08("430000000001", 4, 12), QString("430000000001"));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    // PostgreSQL rejects further statements in a transaction after a failed one until it is rolled
    // back. This second insert and the commit therefore prove that the failed read was contained,
    // and both rows must be there at the end.
    QVERIFY(AnadeMovto(b, "57200002", QDate(2008, 1, 1), 1, "D") > 0);
    QVERIFY(t.confirma());
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Movtos")).toInt(), 2);
}

QTEST_MAIN(TstPlanContable)
#include "tst_plancontable.moc"
