/*
 * Calls the paper-receipt functions directly, without opening the window. The tests of amounts,
 * dates and the print gate compare returned values, with constantes() loaded first where amounts
 * are formatted. The tests of criteria and selection first build an environment, a session on the
 * row's engine and the test data, and set the message boxes to be accepted before the call that
 * may show one. Expected box texts are then read back from the same environment.
 */
#include "CuentaReloj.h"
#include "PruebaRecibosPapel.h"

using namespace velmor;
using namespace velmor::prueba;

// Owners' receipts on paper: the criteria, the selection with its payers, the amount
// in figures and in words.
class TstRecibosPapel : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the slot with the _data suffix first to build the rows of its partner, so the
    // two names must change together.
    void asteriscos_data();
    void asteriscos();
    void letras();
    void fechas();
    void puertaImpresion_data();
    void puertaImpresion();
    void criterios_data();
    void criterios();
    void seleccion_data() { FilasMotor(); }
    void seleccion();
};

void TstRecibosPapel::asteriscos_data()
{
    QTest::addColumn<QString>("importe");
    QTest::addColumn<QString>("texto");
    // Results are 16 characters wide with a closing asterisk: 7 asterisks, the 8 of 1.234,56 and 1
    // more. A negative amount gives up one leading asterisk for its trailing minus.
    QTest::newRow("1234,56") << "1234,56" << "*******1.234,56*";
    QTest::newRow("-1234,56") << "-1234,56" << "******1.234,56-*";
    QTest::newRow("0") << "0" << "***********0,00*";
    // With its points this amount takes 18 characters, more than the 16 available, and the result
    // is an empty text rather than a cut figure.
    QTest::newRow("demasiado") << "123456789012,34" << "";
}

void TstRecibosPapel::asteriscos()
{
    QFETCH(QString, importe);
    QFETCH(QString, texto);
    constantes();
    QCOMPARE(ImporteConAsteriscos(*Importe::deTexto(importe)), texto);
}

// The words split on the two lines with the fill character; words that do not fit
// are refused.
void TstRecibosPapel::letras()
{
    constantes();
    QString l1, l2;
    // The words up to SEIS take 52 of the 57 letters; CENTIMOS would need 9 more with its space,
    // so it moves whole to the second line. Fill completes both lines: 52 + 5 = 57 and 9 + 71 =
    // 80.
    QVERIFY(ImporteEnLetras(*Importe::deTexto("1234,56"), 57, 80, "=", l1, l2));
    QCOMPARE(l1, QString("MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA Y SEIS") + QString(5, '='));
    QCOMPARE(l2, QString("CENTIMOS ") + QString(71, '='));
    QVERIFY(!ImporteEnLetras(*Importe::deTexto("777777777,77"), 20, 20, "=", l1, l2));
}

void TstRecibosPapel::fechas()
{
    QCOMPARE(FechaEnLetras(QDate(2009, 3, 5)), QString("05 de Marzo de 2.009"));
    QCOMPARE(FechaEnLetras(std::nullopt), QString());
}

void TstRecibosPapel::puertaImpresion_data()
{
    QTest::addColumn<QString>("relleno");
    QTest::addColumn<QString>("l1");
    QTest::addColumn<QString>("l2");
    QTest::addColumn<bool>("activa");
    // The rows probe the edges: 200 and 20 pass, while 19 and 201 are refused. The fill must be
    // exactly one character.
    QTest::newRow("L1 19") << "=" << "19" << "80" << false;
    QTest::newRow("L1 200") << "=" << "200" << "20" << true;
    QTest::newRow("L2 201") << "=" << "57" << "201" << false;
    QTest::newRow("sin relleno") << "" << "57" << "80" << false;
    QTest::newRow("dos rellenos") << "==" << "57" << "80" << false;
}

void TstRecibosPapel::puertaImpresion()
{
    QFETCH(QString, relleno);
    QFETCH(QString, l1);
    QFETCH(QString, l2);
    QFETCH(bool, activa);
    QCOMPARE(ActivaCalculaLista(relleno, l1, l2), activa);
}

void TstRecibosPapel::criterios_data()
{
    // These names must match the comparisons in criterios(): a name without a branch there would
    // be tested as valid criteria.
    MotorYCaso({ "sin finca", "fechas", "vencimientos", "finca inexistente", "propietario", "orden", "sentido",
        "valen" });
}

void TstRecibosPapel::criterios()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s, false);
    e.cajas().aceptaAvisos();
    // Each refused case spoils one part of these criteria. Ninguno and an empty text stand for
    // acceptance without a box.
    CriteriosRecibos c = deLaFinca();
    CampoCriterio campo = CampoCriterio::Ninguno;
    QString texto;
    if (caso == "sin finca") {
        c.cdFin.clear();
        campo = CampoCriterio::CdFin;
        texto = "Indicar Codigo de la Finca";
    } else if (caso == "fechas") {
        c.movDesde = "31/03/2009";
        c.movHasta = "01/03/2009";
        campo = CampoCriterio::MovDesde;
        texto = "Fecha Inicial posterior a la Fecha Final";
    } else if (caso == "vencimientos") {
        // The 31st of February is no date, so it gets the message asking for one.
        c.vtoDesde = "31/02/2009";
        campo = CampoCriterio::VtoDesde;
        texto = "Indicar Fecha Inicial de los Vencimientos a Incluir";
    } else if (caso == "finca inexistente") {
        c.cdFin = "099";
        campo = CampoCriterio::CdFin;
        texto = "Finca Inexistente";
    } else if (caso == "propietario") {
        c.proHasta = "050";
        campo = CampoCriterio::ProHasta;
        texto = "Propietario FINAL Inexistente";
    } else if (caso == "orden") {
        c.proDesde = "005";
        c.proHasta = "002";
        campo = CampoCriterio::ProDesde;
        texto = "El Propietario Inicial es Mayor o Posterior al Propietario Final";
    } else if (caso == "sentido") {
        c.debe = false;
        campo = CampoCriterio::Sentido;
        texto = "Indicar si sentido de los Movimientos";
    } else {
        // One day may be both ends of the range, and an empty date mask is accepted.
        c.movDesde = c.movHasta = "05/03/2009";
        c.vtoDesde = "__/__/____";
        c.proDesde = "002";
    }
    QCOMPARE(CompruebaCriterios(c), campo);
    QCOMPARE(e.cajas().textos(), texto.isEmpty() ? QStringList() : QStringList { texto });
}

// The payer by settlement type, the destination rule, credits negative, and the
// criteria bound as values.
void TstRecibosPapel::seleccion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s, false);
    AltaRecibo("012", "001", "10", "O", "LQ000001", QDate(2009, 3, 5));
    AltaRecibo("012", "002", "20", "O", "LQ000002", QDate(2009, 3, 6));
    AltaRecibo("012", "009", "90", "O", "LQ000009", QDate(2009, 3, 6)); // by bank
    AltaRecibo("012", "003", "30", "E", "LQ000003", QDate(2009, 4, 1));
    const Base d = DalVex();
    // Turned into a credit, this receipt is found only because c.haber is set below, and its
    // amount comes out as 30,00-.
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Movtos") + " SET DoH = 'H' WHERE CdDo = 'LQ000003'"));
    e.cajas().aceptaAvisos();
    CriteriosRecibos c = deLaFinca();
    c.haber = true;
    QList<FilaRecibo> f;
    QVERIFY(BuscaRecibosPapel(c, f));
    // Four receipts were added; the one paid by bank, of owner 009, is left out under the default
    // destination.
    QCOMPARE(f.size(), 3);
    // A debit ends in a space where a credit has its minus.
    QCOMPARE(f.at(0).mid(RpCodCta, 2), (QStringList { "4302012001", "10,00 " }));
    QCOMPARE(f.at(0).value(RpNombre), QString("PROPIETARIO 001"));
    QCOMPARE(f.at(0).value(RpPoblacion), QString("46001 VALENCIA"));
    QCOMPARE(f.at(0).value(RpTitCta), QString("PROPIETARIO 001"));
    QCOMPARE(f.at(0).value(RpDiaMvto), QString("05/03/2009"));
    QCOMPARE(f.at(0).value(RpMarca), kCarita);
    // The correspondence block: null destination passes, its town and province.
    QCOMPARE(f.at(1).value(RpNombre), QString("GESTORIA 002"));
    QCOMPARE(f.at(1).value(RpPoblacion), QString("XATIVA"));
    QCOMPARE(f.at(1).value(RpProvincia), QString("Provincia con VALOR NULO"));
    QCOMPARE(f.at(2).value(RpImporte), QString("30,00-"));
    // A typed text never reaches the statement: it is only a value.
    c.proDesde = "9' OR 'X'='X";
    // Receipt 001, of 05/03/2009, falls within these dates, so the empty result comes from the
    // owner text.
    c.movDesde = "01/03/2009";
    c.movHasta = "05/03/2009";
    f.clear();
    {
        // The search under the hourglass, its box with the normal pointer.
        int relojEnCaja = -1;
        // Starting from -1, a reading of 0 proves both that the box appeared and that no hourglass
        // was active then.
        e.cajas().alMostrar = [&](const Caja&) { relojEnCaja = CuentaReloj::niveles(); };
        const CuentaReloj reloj;
        QVERIFY(!BuscaRecibosPapel(c, f));
        // The callback holds a reference to a local of this block, so it is removed before the
        // block ends.
        e.cajas().alMostrar = {};
        // The level is back at 0 by now, so only the maximum shows that the hourglass was raised.
        QVERIFY(CuentaReloj::maximo() >= 1);
        QCOMPARE(relojEnCaja, 0);
        QCOMPARE(CuentaReloj::niveles(), 0);
    }
    QVERIFY(e.cajas().textos().last().endsWith("No existen Movimientos con esos criterios"));
    // Fresh criteria drop the typed owner text and the credits.
    c = deLaFinca();
    c.movDesde = "06/03/2009";
    c.movHasta = "06/03/2009";
    c.destino = 5; // SI Banco
    QVERIFY(BuscaRecibosPapel(c, f));
    // A null destination passes every option.
    QCOMPARE(f.size(), 2);
    QCOMPARE(f.at(0).value(RpCodCta) + " " + f.at(1).value(RpCodCta), QString("4302012002 4302012009"));
}

QTEST_MAIN(TstRecibosPapel)
#include "tst_recibospapel.moc"
