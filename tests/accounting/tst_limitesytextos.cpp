/*
 * Checks the entry date limits, the text lookups for accounts and titles, and the stored
 * SituacionAnagrama value. A date test sets up the bases, the fiscal years and the working year,
 * queues the answers to the message boxes, and then calls FechaDentroLimites. It judges both the
 * result and the boxes recorded by EntornoPrueba, so text, title and style are part of what is
 * tested. Input also travels through the shared Estado() and Constantes(), which is why they are
 * set before the call under test.
 */
#include "EntornoPrueba.h"
#include "FixtureDalVex.h"
#include "SesionPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunDimeTextos.h"
#include "accounting/FunLimitesFecha.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "platform/Registro.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Title of the refusal boxes; the question box has another one, which limites compares separately.
const QString kTitulo = "Función 'FechaDentroLimites'";
// Name under which the security date is kept. The tests write and read the value under this key,
// so a changed letter here would leave FechaDentroLimites looking at a different entry.
const QString kSeguridad = "Fecha de Seguridad o Ultimo Dia que está prohibido hacer un Asiento";

// Expected refusal text, compared character by character: four line breaks before each of the two
// lines and six after the last.
QString rehusada(const QString& l1, const QString& l2)
{
    return SaltosDeLinea(4) + l1 + SaltosDeLinea(4) + l2 + SaltosDeLinea(6);
}

// Expected question text. The lower limit is worked out from today, ten days back, while fecha is
// quoted just as it was passed, so a date is not put in long form here.
QString pregunta(const QString& fecha)
{
    return SaltosDeLinea(6) + "Fecha anterior a " + FechaLarga(QDate::currentDate().addDays(-10)) + SaltosDeLinea(1)
        + "          o posterior a hoy." + SaltosDeLinea(2) + "¿Es correcto " + fecha + "?" + SaltosDeLinea(6)
        + "Pulsar 'Si' para Aceptar" + SaltosDeLinea(3) + "Pulsar 'No' para Repetir" + SaltosDeLinea(5);
}

QString hoyMas(int dias) { return FechaLarga(QDate::currentDate().addDays(dias)); }

} // namespace

// The slots that end in _data supply rows to the slot of the same name. The date tests stay on
// SQLite, while textos takes its engine from the rows of FilasMotor.
class TstLimitesYTextos : public QObject
{
    Q_OBJECT
private slots:
    void limites_data();
    void limites();
    void cercaDeHoy_data();
    void cercaDeHoy();
    void sinEjercicios();
    void textos_data() { FilasMotor(); }
    void textos();
    void situacionAnagrama();
};

void TstLimitesYTextos::limites_data()
{
    QTest::addColumn<QString>("ejercicio");
    QTest::addColumn<QString>("seguridad"); // stored security date; empty: the default
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("aviso");     // refusal box text; empty: the question is asked
    QTest::addColumn<bool>("respuesta");    // answer to the question
    const QString mask = "__/__/____";
    const QString noFecha = rehusada("Fecha Pasada en parámetro,", "NO es una fecha lógica.");
    // limites makes 2009 the current year, so "09" runs from 01/01/2009 to 31/12/2009. The rows go
    // one day past each end, and the box must name the limit that was crossed.
    QTest::newRow("anterior al actual") << "09" << "" << "31/12/2008" << "" << rehusada("Esa fecha es Anterior a:", "01/01/2009") << false;
    QTest::newRow("posterior al actual") << "09" << "" << "01/01/2010" << "" << rehusada("Esa fecha es Posterior a:", "31/12/2009") << false;
    // Both end days belong to the year and pass the limits. They are far from today, so the
    // question follows and its answer becomes the result.
    QTest::newRow("primer dia si") << "09" << "" << "01/01/2009" << "" << "" << true;
    QTest::newRow("ultimo dia no") << "09" << "" << "31/12/2009" << "" << "" << false;
    // "08" is the year before the current one. With no stored security date the default is
    // 31/12/2007, so 01/01/2008 is the first day that can pass.
    QTest::newRow("ejercicio anterior") << "08" << "" << "01/01/2008" << "" << "" << true;
    QTest::newRow("actual desde el anterior") << "08" << "" << "01/01/2009" << "" << rehusada("Esa fecha es Posterior a:", "31/12/2008") << false;
    // A working year that is neither the current one nor the one before is measured as the current
    // one: 31/12/2008 is refused against 01/01/2009.
    QTest::newRow("otro ejercicio es el actual") << "07" << "" << "31/12/2008" << "" << rehusada("Esa fecha es Anterior a:", "01/01/2009") << false;
    // The security day itself is barred, so 15/03/2009 is refused and 16/03/2009 is the first day
    // to get through.
    QTest::newRow("dia de seguridad") << "09" << "15/03/2009" << "15/03/2009" << "" << rehusada("La de seguridad es:", "15/03/2009") << false;
    QTest::newRow("antes de seguridad") << "09" << "15/03/2009" << "1/3/09" << "AS" << rehusada("La de seguridad es:", "15/03/2009") << false;
    QTest::newRow("dia despues de seguridad") << "09" << "15/03/2009" << "16/03/2009" << "" << "" << true;
    // The code "@@" lifts the security date, but the next row shows that the year limits still
    // hold, and a later one that the date must still be a real one.
    QTest::newRow("seguridad con @@") << "09" << "15/03/2009" << "15/03/2009" << "@@" << "" << true;
    QTest::newRow("@@ no salta el ejercicio") << "09" << "15/03/2009" << "31/12/2008" << "@@" << rehusada("Esa fecha es Anterior a:", "01/01/2009") << false;
    // A stored security value that cannot be read as a date refuses the entry, even though
    // 16/03/2009 lies within the year.
    QTest::newRow("seguridad no fecha") << "09" << "xx" << "16/03/2009" << "" << rehusada("La Fecha de Seguridad,", "NO es una fecha lógica") << false;
    QTest::newRow("mascara vacia") << "09" << "" << mask << "" << noFecha << false;
    QTest::newRow("mascara vacia con @@") << "09" << "" << mask << "@@" << noFecha << false;
    QTest::newRow("31 de febrero") << "09" << "" << "31/02/2009" << "" << noFecha << false;
}

// Every row shows exactly one box, either a refusal or the question, since dates of 2008 to 2010
// are long outside the ten days that need no question.
void TstLimitesYTextos::limites()
{
    QFETCH(QString, ejercicio);
    QFETCH(QString, seguridad);
    QFETCH(QString, fecha);
    QFETCH(QString, codigo);
    QFETCH(QString, aviso);
    QFETCH(bool, respuesta);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaBases(s));
    PonEjercicios(1, 2009);
    Estado().EjerDeTrabajo = ejercicio;
    // An empty column leaves the key unset, so the call has to work with its own default.
    if (!seguridad.isEmpty())
        QVERIFY(PonGuia("DalVex", "PRUEBA", kSeguridad, seguridad));
    // The answer is queued before the call because the box is shown and answered inside it. A
    // refusal takes an OK, the question a Yes or a No.
    if (aviso.isEmpty())
        respuesta ? e.cajas().si() : e.cajas().no();
    else
        e.cajas().ok();
    QCOMPARE(FechaDentroLimites(fecha, codigo), aviso.isEmpty() && respuesta);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja& c = e.cajas().cajas().at(0);
    if (aviso.isEmpty()) {
        QCOMPARE(c.titulo, QString("Fecha Fuera de los Límites establecidos por Velmor"));
        QCOMPARE(c.texto, pregunta(fecha));
        // Yes is the default button.
        QCOMPARE(c.estilo, int(vbYesNo + vbQuestion));
    } else {
        QCOMPARE(c.titulo, kTitulo);
        QCOMPARE(c.texto, aviso);
        QCOMPARE(c.estilo, int(vbInformation));
    }
}

// The days from ten days ago up to today pass without a question. The rows stand on both ends and
// one day outside them: -10 and 0 are silent, -11 and +1 ask.
void TstLimitesYTextos::cercaDeHoy_data()
{
    QTest::addColumn<int>("dias");
    QTest::addColumn<bool>("pregunta");
    QTest::newRow("hoy") << 0 << false;
    QTest::newRow("hace diez dias") << -10 << false;
    QTest::newRow("hace once dias") << -11 << true;
    QTest::newRow("manana") << 1 << true;
}

void TstLimitesYTextos::cercaDeHoy()
{
    QFETCH(int, dias);
    QFETCH(bool, pregunta);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaBases(s));
    // A current fiscal year that began some two months ago.
    const QDate inicio = QDate::currentDate().addDays(-60);
    // Month and year are passed without a day, and the year starts on the first: with today 20
    // May, sixty days back is 21 March and the year begins on 1 March. That keeps the four tested
    // days inside the year.
    PonEjercicios(inicio.month(), inicio.year());
    Estado().EjerDeTrabajo = Constantes().AnnoEjerActu;
    if (pregunta)
        e.cajas().no();
    // The question is answered No, so a row that asks must give false and a silent row true. The
    // local bool hides the function pregunta here.
    QCOMPARE(FechaDentroLimites(hoyMas(dias), ""), !pregunta);
    QCOMPARE(e.cajas().cajas().size(), pregunta ? 1 : 0);
    // The security date was created with its default: the day before the previous year.
    QCOMPARE(Guia("DalVex", "PRUEBA", kSeguridad),
        QVariant(FechaLarga(LeeFecha(Constantes().FechaIniEjerAnte)->addDays(-1))));
}

// Without PonEjercicios there are no fiscal years to measure against. The call answers false after
// two boxes, first the place of the error and then its description, hence the two queued OKs.
void TstLimitesYTextos::sinEjercicios()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaBases(s));
    e.cajas().ok().ok();
    QVERIFY(!FechaDentroLimites(hoyMas(0), ""));
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().at(0).texto, QString("En FechaDentroLimites"));
    QCOMPARE(e.cajas().cajas().at(0).titulo, TituloAplicacion());
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("Descripción del Error Producido"));
}

// Separates four cases that are easy to mix up: a null text, an empty text, a missing row, and a
// table that cannot be read. The first and third give fixed texts, an empty text comes back empty,
// and the last gives nullopt.
void TstLimitesYTextos::textos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBases(s));
    PonEjercicios(1, 2025);
    const Base b = Estado().ConexionDalVex;
    QVERIFY(CreaCuenta(b) && CreaTitulo(b));
    QVERIFY(AltaCuenta(b, "572000000001", "BANCO UNO", "B12345678"));
    QVERIFY(AltaCuenta(b, "572000000002", QVariant(), QVariant()));
    QVERIFY(AltaCuenta(b, "572000000003", "", ""));
    QVERIFY(AltaCuenta(b, "43000000000A", "Cliente A", "X1"));
    QVERIFY(AltaTitulo(b, "5720", "BANCOS", "A"));
    QVERIFY(AltaTitulo(b, "5721", QVariant(), "A"));
    QVERIFY(AltaTitulo(b, "5722", "", "A"));

    QCOMPARE(DimeTxCuenta("572000000001"), std::optional<QString>("BANCO UNO"));
    QCOMPARE(DimeTxCuenta("572000000002"), std::optional<QString>("Cuenta con Titulo Nulo"));
    QCOMPARE(DimeTxCuenta("572000000003"), std::optional<QString>(""));
    QCOMPARE(DimeTxCuenta("572000000009"), std::optional<QString>("Cuenta Inexistente"));
    // The account is stored with a capital A, so the lookup must find it whatever the case of the
    // letter.
    QCOMPARE(DimeTxCuenta("43000000000a"), std::optional<QString>("Cliente A"));
    // A code with a quote is only a value.
    QCOMPARE(DimeTxCuenta("5' OR '1'='1"), std::optional<QString>("Cuenta Inexistente"));

    QCOMPARE(DimeTxTitulo("5720"), std::optional<QString>("BANCOS"));
    QCOMPARE(DimeTxTitulo("5721"), std::optional<QString>("Titulo con nombre nulo"));
    QCOMPARE(DimeTxTitulo("5722"), std::optional<QString>(""));
    QCOMPARE(DimeTxTitulo("5729"), std::optional<QString>("Titulo Inexistente"));

    // Unlike the texts, a NIF that is null, empty or of a missing account gives the same sixteen
    // asterisks.
    const QString asteriscos(16, '*');
    QCOMPARE(DimeNifCuenta("572000000001"), std::optional<QString>("B12345678"));
    QCOMPARE(DimeNifCuenta("572000000002"), std::optional<QString>(asteriscos));
    QCOMPARE(DimeNifCuenta("572000000003"), std::optional<QString>(asteriscos));
    QCOMPARE(DimeNifCuenta("572000000009"), std::optional<QString>(asteriscos));
    QVERIFY(e.cajas().cajas().isEmpty());

    // A base that cannot be read reaches the caller, without a box.
    QVERIFY(Ejecuta(b, "DROP TABLE " + b.tabla("Titulo")));
    QCOMPARE(DimeTxTitulo("5720"), std::nullopt);
    // Taking the connection away makes the account lookups fail as well. It comes last because the
    // lookups before it need the base.
    Estado().ConexionDalVex = Base();
    QCOMPARE(DimeTxCuenta("572000000001"), std::nullopt);
    QCOMPARE(DimeNifCuenta("572000000001"), std::nullopt);
    QVERIFY(e.cajas().cajas().isEmpty());
}

// The first text given for a company is stored and returned. Later calls return the stored one, so
// neither the nines nor an empty text replace it. The value is kept per KeyEmpActiva: EMPRE1
// starts with its own, and going back to PRUEBA finds the first again.
void TstLimitesYTextos::situacionAnagrama()
{
    EntornoPrueba e;
    ReiniciaEstadoPrueba();
    const QString uno = "00100002000030000400";
    QCOMPARE(DimeSituacionAnagrama(uno), std::optional<QString>(uno));
    QCOMPARE(GetSetting("KUM", "SituacionAnagrama", "PRUEBA"), uno);
    QCOMPARE(DimeSituacionAnagrama("99999999999999999999"), std::optional<QString>(uno));
    Estado().KeyEmpActiva = "EMPRE1";
    QCOMPARE(DimeSituacionAnagrama("11111222223333344444"), std::optional<QString>("11111222223333344444"));
    Estado().KeyEmpActiva = "PRUEBA";
    QCOMPARE(DimeSituacionAnagrama(""), std::optional<QString>(uno));
}

QTEST_GUILESS_MAIN(TstLimitesYTextos)
#include "tst_limitesytextos.moc"
