#include "CuentaSentencias.h"
#include "PruebaPreliq.h"
#include "core/Sesion.h"
#include "properties/FunMayoresFinca.h"
#include "properties/RevisionLiq.h"

using namespace std::chrono_literals;

using namespace velmor;
using namespace velmor::prueba;

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, which supplies its rows. The database tests build their own EntornoPrueba and
// SesionPrueba, so none relies on what another left stored.
class TstPreliq : public QObject
{
    Q_OBJECT
private slots:
    void quitaRechazada_data();
    void quitaRechazada();
    void fechaIniLiq_data();
    void fechaIniLiq();
    void propietarioDeTexto_data();
    void propietarioDeTexto();
    void fechas_data();
    void fechas();
    // Tests that vary only by engine share the rows of FilasMotor(). One that needs further
    // columns writes its own _data slot and adds the motorPrueba column itself, as
    // cambiosDeOtroPuesto_data does.
    void lineasDelGrid_data() { FilasMotor(); }
    void lineasDelGrid();
    void lecturaDeConceptos_data() { FilasMotor(); }
    void lecturaDeConceptos();
    void controles_data() { FilasMotor(); }
    void controles();
    void compruebaLineas_data() { FilasMotor(); }
    void compruebaLineas();
    void ordinariaGrabada_data() { FilasMotor(); }
    void ordinariaGrabada();
    void depositoCreaCabecera_data() { FilasMotor(); }
    void depositoCreaCabecera();
    void cabeceraConNifInexistente_data() { FilasMotor(); }
    void cabeceraConNifInexistente();
    void periodosDeLaCabecera_data() { FilasMotor(); }
    void periodosDeLaCabecera();
    void faltasBajoElSemaforo_data() { FilasMotor(); }
    void faltasBajoElSemaforo();
    void sinFacturaNoDejaNada_data() { FilasMotor(); }
    void sinFacturaNoDejaNada();
    void falloConservaPreparacion_data() { FilasMotor(); }
    void falloConservaPreparacion();
    void movimientoDesaparecido_data() { FilasMotor(); }
    void movimientoDesaparecido();
    void contadorSinNumero_data() { FilasMotor(); }
    void contadorSinNumero();
    void semaforoOcupado_data() { FilasMotor(); }
    void semaforoOcupado();
    void cuentaConOtroPrefijo_data() { FilasMotor(); }
    void cuentaConOtroPrefijo();
    void cambiosDeOtroPuesto_data();
    void cambiosDeOtroPuesto();
};

// The expected start is the first day of a month, counted back with the closing month included: M
// covers 1 month, B 2, T 3, C 4, S 6 and A 12. With a close in March 2024, T covers January to
// March and so starts on 01/01/2024.
void TstPreliq::fechaIniLiq_data()
{
    // Column names and types must match the QFETCH calls of fechaIniLiq, since Qt Test looks the
    // values up by name and checks the type at run time.
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("periodo");
    QTest::addColumn<QDate>("inicio");
    const QDate marzo(2024, 3, 31);
    QTest::newRow("M") << marzo << "M" << QDate(2024, 3, 1);
    QTest::newRow("B") << marzo << "B" << QDate(2024, 2, 1);
    QTest::newRow("T") << marzo << "T" << QDate(2024, 1, 1);
    // Four months ending in March are December, January, February and March, so the start falls in
    // the previous year.
    QTest::newRow("C") << marzo << "C" << QDate(2023, 12, 1);
    QTest::newRow("S") << marzo << "S" << QDate(2023, 10, 1);
    QTest::newRow("A") << marzo << "A" << QDate(2023, 4, 1);
    // Twelve months ending in December stay within one year: the start is January of 2024, not of
    // 2023.
    QTest::newRow("A diciembre") << QDate(2024, 12, 31) << "A" << QDate(2024, 1, 1);
    // Lower case counts as the capital letter. The six months ending in April 2025 begin in
    // November 2024.
    QTest::newRow("s minuscula") << QDate(2025, 4, 30) << "s" << QDate(2024, 11, 1);
    // An unknown letter gives a null date. The save then leaves the property's previous start as
    // it was, which periodosDeLaCabecera checks with the letter X.
    QTest::newRow("otra letra") << marzo << "X" << QDate();
}

void TstPreliq::fechaIniLiq()
{
    QFETCH(QDate, fecha);
    QFETCH(QString, periodo);
    QFETCH(QDate, inicio);
    QCOMPARE(DimeFechaIniLiq(fecha, periodo), inicio);
}

// The owner code is found at either end of the text, and the remainder comes back without the code
// and without the space between them.
void TstPreliq::propietarioDeTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("cdPro");
    QTest::addColumn<QString>("resto");
    QTest::newRow("delante") << "012 xxx" << "012" << "xxx";
    QTest::newRow("detras") << "xxx 012" << "012" << "xxx";
    // Without digits the function answers false, the owner stays empty and the text is left whole.
    QTest::newRow("sin digitos") << "REPARACION" << "" << "REPARACION";
}

void TstPreliq::propietarioDeTexto()
{
    QFETCH(QString, texto);
    QFETCH(QString, cdPro);
    QFETCH(QString, resto);
    // The remainder starts as a copy of the text, so the row without digits holds whether the
    // function writes it back or leaves it untouched.
    QString pro, r = texto;
    QCOMPARE(PropietarioDeTexto(texto, pro, r), !cdPro.isEmpty());
    QCOMPARE(pro, cdPro);
    QCOMPARE(r, resto);
}

// An empty message means the date is accepted. Dates travel as text because the check must also
// cope with input that is no date at all, such as 31 February.
void TstPreliq::fechas_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("f1");
    QTest::addColumn<QString>("f2");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("no es fecha") << 1 << "31/02/2005" << "30/04/2005" << "O" << "La Fecha indicada, NO ES una Fecha Logica";
    // Here f1 is one day later than f2, the settlement date, and that is enough for the refusal.
    QTest::newRow("posterior") << 2 << "01/05/2005" << "30/04/2005" << "O"
                               << "No incluir Movtos Posteriores a la Fecha de Liquidación";
    QTest::newRow("fin de mes") << 2 << "30/04/2005" << "30/04/2005" << "O" << "";
    // April has 30 days, so the 29th is refused for an ordinary settlement. The next row gives the
    // same dates with type E, which has no month-end rule.
    QTest::newRow("no fin de mes") << 2 << "29/04/2005" << "29/04/2005" << "O"
                                   << "La Fecha Indicada no corresponde a un Fin de Mes";
    QTest::newRow("E cualquier dia") << 2 << "29/04/2005" << "29/04/2005" << "E" << "";
}

void TstPreliq::fechas()
{
    QFETCH(int, indice);
    QFETCH(QString, f1);
    QFETCH(QString, f2);
    QFETCH(QString, tipo);
    QFETCH(QString, mensaje);
    QCOMPARE(ControlaFechaPreliq(indice, f1, f2, tipo), mensaje);
}

// Checks which movements become grid lines, in what order, and how their fields are written. Of
// the movements added here, the one dated 1 April is past the limit date and the one of property
// 013 belongs elsewhere; the other five appear together with the fee line left by preparaPreliq.
void TstPreliq::lineasDelGrid()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    // The only movement given a due date; it is dated 10 January, which the limit-date checks at
    // the end of the test rely on.
    const qint32 a = movto("012", "01", "AGUA ENERO", "10", "D", QDate(2024, 1, 10), QDate(2024, 1, 20));
    const qint32 b = movto("012", "01", "AGUA FEBRERO", "1234.5", "D");
    const qint32 c = movto("012", "01", "AGUA MARZO", "100", "H");
    const qint32 gp = movto("012", "GP", "012 xxx", "5", "D");
    QVERIFY(movto("012", "02", "POSTERIOR", "5", "D", QDate(2024, 4, 1)) > 0);
    QVERIFY(movto("013", "01", "OTRA FINCA", "5", "D") > 0);
    // A movement without a code, entered after the others.
    const qint32 sinCodigo = movto("012", "01", "SIN CODIGO", "7", "D");
    // The code is set to NULL directly in the table. The line must still be listed, with an empty
    // code, and comes first although it was entered last: the order follows the code, then the
    // entry.
    QVERIFY(Ejecuta(DalVex(), "UPDATE " + DalVex().tabla("Movtos") + " SET CdCo = NULL WHERE RECNO = ?", { sinCodigo }));
    QList<LineaPreliq> l;
    QVERIFY(BuscaMovtosPreliq("012", kFecha, true, l));
    QStringList filas;
    // Joining the fields of a line into one string lets a single comparison check the values, the
    // number of lines and their order.
    for (const LineaPreliq& x : l)
        filas << QStringList { x.marca, QString::number(x.recno), QString::number(x.cola), x.co, x.txCoCon, x.vto,
                     x.tv, x.importe, x.txCoKum, x.col, x.cdPro }
                     .join('|');
    // The fee movement was not created by this test, so its record number is read back from the
    // account 4202012, the prefix 4202 followed by property 012.
    const QString ho = QString::number(ValorUnico(DalVex(), "SELECT RECNO FROM " + DalVex().tabla("Movtos")
                                                               + " WHERE CdCo = 'HO' AND CdCt = '4202012'")
                                           .toInt());
    // The third field restarts at 0 for each code, so the three 01 lines carry 0, 1 and 2. A debit
    // of 1234.5 is written as 1.234,50 with a trailing space, and a credit of 100 ends in a minus
    // sign. Code 01 takes the concept's text and column 1, while the others keep the movement's
    // text and column 0. The GP text 012 xxx is split into owner 012 and xxx, but the text to
    // print keeps it whole.
    QCOMPARE(filas,
        (QStringList { kCarita + "|" + QString::number(sinCodigo) + "|0||SIN CODIGO|__/__/____|  |7,00 |SIN CODIGO|0|000",
            kCarita + "|" + QString::number(a) + "|0|01|AGUA ENERO|20/01/2024|  |10,00 |AGUA COMUNIDAD|1|000",
            kCarita + "|" + QString::number(b) + "|1|01|AGUA FEBRERO|__/__/____|  |1.234,50 |AGUA COMUNIDAD|1|000",
            kCarita + "|" + QString::number(c) + "|2|01|AGUA MARZO|__/__/____|  |100,00-|AGUA COMUNIDAD|1|000",
            kCarita + "|" + QString::number(gp) + "|0|GP|xxx|__/__/____|  |5,00 |012 xxx|0|012",
            kCarita + "|" + ho + "|0|HO|HONORARIOS|31/03/2024|L|363,00 |HONORARIOS|0|000" }));
    // The limit date is inclusive: the day before the earliest movement finds nothing, the day
    // itself finds one. Finding nothing still counts as success and empties the list, which held
    // six lines from the previous call. With false as third argument the lines come unmarked.
    QVERIFY(BuscaMovtosPreliq("012", QDate(2024, 1, 9), false, l));
    QVERIFY(l.isEmpty());
    QVERIFY(BuscaMovtosPreliq("012", QDate(2024, 1, 10), false, l));
    QCOMPARE(l.size(), 1);
    QCOMPARE(l.at(0).marca, QString());
}

// The concepts are read once: no more statements for twice the movements; codes
// match in any case.
void TstPreliq::lecturaDeConceptos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    // The concept is stored as AB while the movements below use ab, so its text and column 2
    // appear only if the match ignores case.
    QVERIFY(AltaConcepto("012", "AB", "ALTA AB", 2));
    // Spreads the movements over three codes by the remainder of i: ab has a concept differing in
    // case, 01 an existing one, and 07 none. The range lets the second call continue the numbering
    // where the first stopped.
    const auto altas = [](int desde, int hasta) {
        for (int i = desde; i < hasta; ++i)
            if (movto("012", i % 3 == 0 ? "ab" : i % 3 == 1 ? "01" : "07", "M" + QString::number(i), "1", "D") <= 0)
                return false;
        return true;
    };
    QList<LineaPreliq> l;
    // Counts the statements run on the connection by one gathering. A failed gathering gives -1,
    // which the checks for a positive count reject instead of taking it as a very low number.
    const auto mide = [&] {
        CuentaSentencias cuenta(DalVex());
        return BuscaMovtosPreliq("012", kFecha, true, l) ? cuenta.cuenta() : -1;
    };
    const int n = 20;
    QVERIFY(altas(0, n));
    const int antes = mide();
    QVERIFY(antes > 0);
    QVERIFY(altas(n, 2 * n));
    // The driver's own look-ups of a result's table are made once per connection.
    const int despues = mide();
    // Fewer statements the second time are accepted, because the first measurement may include
    // look-ups made once per connection. More would mean that the reading grows with the number of
    // movements.
    QVERIFY2(despues > 0 && despues <= antes, qPrintable(QString("%1 > %2").arg(despues).arg(antes)));
    // Twice 20 movements plus the fee line make 41.
    QCOMPARE(l.size(), 2 * n + 1);
    // Keeps the last line of each code by overwriting the entry while the code stays the same.
    // This relies on the lines coming grouped: a code that appeared in two places would add an
    // entry and fail the comparison.
    QStringList filas;
    for (const LineaPreliq& x : l)
        if (filas.isEmpty() || !filas.last().startsWith(x.co + '|'))
            filas << x.co + '|' + x.txCoKum.left(5) + '|' + x.col + '|' + QString::number(x.cola);
        else
            filas.last() = x.co + '|' + x.txCoKum.left(5) + '|' + x.col + '|' + QString::number(x.cola);
    // Each code's last line: the concept's text and column, or the movement's own.
    QCOMPARE(filas, (QStringList { "01|AGUA |1|12", "07|M38|0|12", "ab|ALTA |2|13", "HO|HONOR|0|0" }));
}

// Checks the controls made before any line is gathered: the property, the counter and the phase.
// An empty message means accepted. The order of the steps matters, since later checks depend on
// the updates made in between.
void TstPreliq::controles()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QCOMPARE(ControlaFincaPreliq(""), QString("Indicar el Código de la Finca"));
    QCOMPARE(ControlaFincaPreliq("099"), QString("Finca INEXISTENTE"));
    QCOMPARE(ControlaFincaPreliq("012"), QString());
    QCOMPARE(ControlaContadorPreliq("LQ", kFecha).mensaje, QString());
    QCOMPARE(ControlaContadorPreliq("LQ", kFecha).txCnt, QString("Liquidaciones"));
    // The two refusals differ: L is reported as nonexistent, lq as not being in the constants. The
    // counter must therefore be typed in capitals.
    QCOMPARE(ControlaContadorPreliq("L", kFecha).mensaje, QString("Código Asiento Inexistente"));
    QCOMPARE(ControlaContadorPreliq("lq", kFecha).mensaje, QString("El Asiento utilizado no está en Constantes"));
    const Base d = DalVex();
    // With CtrlDia set to S the counter refuses dates earlier than its last one. The same day is
    // still accepted, so the limit is inclusive.
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex") + " SET CtrlDia = 'S', UDiaActu = ? WHERE CdCnt = 'LQ'",
        { QDate(2024, 3, 31) }));
    QCOMPARE(ControlaContadorPreliq("LQ", QDate(2024, 3, 31)).mensaje, QString());
    QCOMPARE(ControlaContadorPreliq("LQ", QDate(2024, 3, 30)).mensaje,
        QString("La última Liquidación se hizo el 31/03/2024"));
    // Each type asks for its own phase: O needs FRAHONOR and a fee invoice of the same date, E
    // needs CONTALIQ. Property 012 stands in the first, so O passes and E does not; 013 shows the
    // opposite for O and is accepted for a deposit.
    QCOMPARE(ControlaFasePreliq("012", "O", kFecha), QString());
    QCOMPARE(ControlaFasePreliq("012", "O", QDate(2024, 4, 30)),
        QString("'Fecha Facturación Honorarios' diferente a 'Fecha de Liquidación'"));
    QCOMPARE(ControlaFasePreliq("012", "E", kFecha), QString("La 'Fase de Liquidación' de la Finca NO es 'CONTALIQ'"));
    QCOMPARE(ControlaFasePreliq("013", "O", kFecha), QString("La 'Fase de Liquidación' de la Finca NO es 'FRAHONOR'"));
    QCOMPARE(ControlaFasePreliq("013", "D", kFecha), QString());
    QCOMPARE(ControlaFasePreliq("012", "X", kFecha),
        QString("Solo Liquidaciones 'O'rdinarias, 'E'xtraordinarias y de 'D'eposito"));

    // A saved pre-settlement not yet settled is opened again for its own key only.
    const Base liq = Estado().DaoBaseLiqDeFin;
    // Reopening needs the phase PRELIQ, a settlement number in the header and prepared lines with
    // that same number. They are added one by one: phase and number alone are still refused, and
    // the inserted line completes the set.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET FaseLiq = 'PRELIQ' WHERE CdFin = '012'"));
    QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("DtsGrals") + " SET NdLiq = 'LQ000007' WHERE CdFin = '012'"));
    QCOMPARE(ControlaFasePreliq("012", "O", kFecha), QString("La 'Fase de Liquidación' de la Finca NO es 'FRAHONOR'"));
    QVERIFY(Ejecuta(liq, "INSERT INTO " + liq.tabla("MvPreLiq")
            + " (RcnoMvto, CdFin, CdPro, NdLiq, Cola, TxCoKUM, NdColumna, UnirMvtos) VALUES (1, '012', '000', 'LQ000007', 1, 'X', 1, 'N')"));
    // On acceptance the call also fills in the phase, the fee invoice date and the settlement
    // number it found, which the save later receives as part of its parameters.
    FaseAceptadaPreliq a;
    QCOMPARE(ControlaFasePreliq("012", "O", kFecha, &a), QString());
    QCOMPARE((QStringList { a.fase, a.feFraHono.toString("dd/MM/yyyy"), a.ndLiq }),
        (QStringList { "PRELIQ", "31/03/2024", "LQ000007" }));
    QCOMPARE(ControlaFasePreliq("012", "E", kFecha), QString("La 'Fase de Liquidación' de la Finca NO es 'CONTALIQ'"));
    // The same date was refused earlier for differing from the fee invoice. Now the property is in
    // PRELIQ, so a date other than that of the saved settlement gets the phase refusal instead.
    QCOMPARE(ControlaFasePreliq("012", "O", QDate(2024, 4, 30)), QString("La 'Fase de Liquidación' de la Finca NO es 'FRAHONOR'"));
    // The line now carries a number other than the header's, so it no longer counts as this
    // settlement's preparation and reopening is refused again.
    QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("MvPreLiq") + " SET NdLiq = 'LQ000006'"));
    QCOMPARE(ControlaFasePreliq("012", "O", kFecha), QString("La 'Fase de Liquidación' de la Finca NO es 'FRAHONOR'"));
}

// Checks the rules on marked lines and the cell reported with each refusal. Rows count from 0,
// with the fee line in row 0 in most cases; column 9 is reported for the text and for refusals of
// the whole list, 10 for the distribution column and 11 for the owner.
void TstPreliq::compruebaLineas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    // Builds a marked line with a text to print, so that a case differs from a valid line only in
    // what it sets out to test.
    const auto linea = [](const QString& co, const QString& col, const QString& pro, int cola = 0) {
        LineaPreliq l;
        l.marca = kCarita;
        l.co = co;
        l.cola = cola;
        l.txCoKum = "TEXTO";
        l.col = col;
        l.cdPro = pro;
        return l;
    };
    const LineaPreliq ho = linea("HO", "0", "000");
    // The check rewrites the list it is given: column 1 becomes 001, owner 5 becomes 005, and the
    // non-numeric owner x becomes 000. The third line has neither column nor owner and passes
    // because, at position 1 of code 01, it follows the line before it.
    QList<LineaPreliq> l { ho, linea("01", "1", "x"), linea("01", "", "", 1), linea("GP", "0", "5") };
    QCOMPARE(ControlaLineasPreliq("012", "O", l).mensaje, QString());
    QCOMPARE(l.at(1).col, QString("001"));
    QCOMPARE(l.at(1).cdPro, QString("000"));
    QCOMPARE(l.at(3).cdPro, QString("005"));

    // The limit of three private expenses is counted per owner, not over the list or over
    // neighbouring lines. Rows 1 to 3 use up the three of owner 005, row 4 belongs to owner 012,
    // and row 5 is the fourth of 005, where the refusal points.
    l = { ho, linea("GP", "0", "005"), linea("GP", "0", "005"), linea("GP", "0", "005"), linea("GP", "0", "012"),
        linea("GP", "0", "005") };
    const RechazoPreliq r = ControlaLineasPreliq("012", "O", l);
    QCOMPARE(r.mensaje, QString("El Propietario 005, ya supera los 3 Gastos Particulares"));
    QCOMPARE(r.fila, 5);
    QCOMPARE(r.columna, 11);

    struct Caso {
        QList<LineaPreliq> lineas;
        QString tipo, mensaje;
        int fila, columna;
    };
    // Column 9 and owner 9 would be refused together on a marked line. Without the mark the line
    // is skipped, so the first case passes, and a list holding nothing else counts as having no
    // lines to settle.
    LineaPreliq omitida = linea("01", "9", "9");
    omitida.marca.clear();
    LineaPreliq sinTexto = linea("01", "1", "000");
    sinTexto.txCoKum.clear();
    // An unmarked fee line does not count as fees, so an ordinary settlement holding it is refused
    // as lacking them.
    LineaPreliq hoOmitida = ho;
    hoOmitida.marca.clear();
    const QList<Caso> casos {
        { { ho, omitida }, "O", "", 0, 9 },
        { { hoOmitida, linea("01", "1", "000") }, "O", "Liquidacion ORDINARIA SIN Honorarios", 0, 9 },
        { { ho, linea("01", "1", "000") }, "E", "Liquidacion EXTRAORDINARIA CON Honorarios", 0, 9 },
        { { ho }, "D", "Liquidacion DE DEPOSITO CON Honorarios", 0, 9 },
        { { omitida }, "D", "No se han indicado lineas que liquidar", 0, 9 },
        { { ho, sinTexto }, "O", "Indicar concepto a imprimir en la liquidación", 1, 9 },
        { { ho, linea("GP", "1", "000") }, "O", "Gasto particular se reparte entre resto de propietarios", 1, 10 },
        { { ho, linea("01", "1", "005") }, "O", "Hay Columna de Reparto y Código Propietario", 1, 10 },
        { { ho, linea("01", "5", "000") }, "O", "No existe Columna de Reparto con el Código Indicado", 1, 10 },
        { { ho, linea("01", "0", "007") }, "O", "Código del Propietario Inexistente", 1, 11 },
        { { ho, linea("GP", "0", "000") }, "O", "Indicar Columna Reparto o Código del Propietario", 1, 10 },
    };
    // The case is copied because ControlaLineasPreliq takes the list by reference and may rewrite
    // it. Row and column are compared only for refusals, as they say nothing about an accepted
    // list.
    for (Caso c : casos) {
        const RechazoPreliq x = ControlaLineasPreliq("012", c.tipo, c.lineas);
        QCOMPARE(x.mensaje, c.mensaje);
        if (!c.mensaje.isEmpty()) {
            QCOMPARE(x.fila, c.fila);
            QCOMPARE(x.columna, c.columna);
        }
    }
    QList<LineaPreliq> una { ho };
    QCOMPARE(ControlaLineasPreliq("099", "O", una).mensaje, QString("La Finca 099 HA DESAPARECIDO"));

    // Apart from the join, a later line of a code is checked by itself: charged to an
    // owner and through a column it is refused; joined, it follows its head.
    QList<LineaPreliq> aparte { ho, linea("01", "1", "000"), linea("01", "1", "005", 1) };
    QCOMPARE(ControlaLineasPreliq("012", "O", aparte).mensaje, QString());
    const RechazoPreliq x = ControlaLineasPreliq("012", "O", aparte, false);
    QCOMPARE(x.mensaje, QString("Hay Columna de Reparto y Código Propietario"));
    QCOMPARE(x.fila, 2);
    QCOMPARE(x.columna, 10);
}

// Saves an ordinary settlement with one line left out and joining switched off, then reads back
// the lines, the header, the property, the semaphore and the default counter.
void TstPreliq::ordinariaGrabada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    // Gives the property values that must turn up in the header, so the later comparison proves
    // they were copied from it.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET NdCols = 1, TxProvFon = 'FONDO' WHERE CdFin = '012'"));
    QVERIFY(movto("012", "01", "AGUA", "10", "D") > 0);
    QVERIFY(movto("012", "01", "AGUA 2", "20", "D") > 0);
    QVERIFY(movto("012", "GP", "005 LLAVES", "5", "D") > 0);
    QList<LineaPreliq> l;
    QVERIFY(BuscaMovtosPreliq("012", kFecha, true, l));
    QCOMPARE(l.size(), 4);
    // Leaves out the second line. The stored Cola is the line's place in the grid counted from 1,
    // not a running number, so the saved lines carry 1, 3 and 4.
    l[1].marca.clear();
    QCOMPARE(ControlaLineasPreliq("012", "O", l).mensaje, QString());
    // The header already exists from the fee invoice. Its invoice number is read before the save
    // to prove that the save completes that row and keeps the number.
    const QString ndFra = Filas(Estado().DaoBaseLiqDeFin, "DtsGrals", { "NdFra" }).value(0);
    ParametrosPreliq p = parametros();
    p.unir = false;
    QCOMPARE(GrabaPreLiquidacion(p, l), FinPreliq::Hecha);
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "MvPreLiq",
                 { "Cola", "CdFin", "CdPro", "NdLiq", "TxCoKUM", "NdColumna", "UnirMvtos" }, {}, {}),
        (QStringList { "1|012|000|LQ000001|AGUA COMUNIDAD|1|N", "3|012|005|LQ000001|005 LLAVES|0|N",
            "4|012|000|LQ000001|HONORARIOS|0|N" }));
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "DtsGrals",
                 { "NdFra", "NdLiq", "TxPeriLiq", "FeIniLiq", "FeFinLiq", "NdCols", "TxProvFon", "KUM_TxNif" }),
        QStringList { ndFra + "|LQ000001|Liquidación Trimestral|01/01/2024|31/03/2024|1|FONDO|ADMINISTRADOR SL" });
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq", "FeIniLiq", "FeFinLiq" }, "CdFin = '012'"),
        QStringList { "PRELIQ|01/01/2024|31/03/2024" });
    // The semaphore must be back at V after a successful save; otherwise the next save would find
    // it taken.
    QCOMPARE(Filas(DalVex(), "SemaDalVex", { "Estado" }, "Codigo = 'S'"), QStringList { "V" });
    // The save leaves its counter as the default for next time. semaforoOcupado checks the
    // opposite: a save that never starts keeps the earlier value.
    QCOMPARE(VlrIniCntLiquid("G"), QString("LQ"));
}

// A deposit settlement writes a header without any fee invoice: the invoice number stays empty and
// the amounts zero. The same test covers a header text that is too long and a second settlement on
// the same date.
void TstPreliq::depositoCreaCabecera()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movto("013", "01", "AGUA", "10", "D") > 0);
    // Not the end of a month, which an ordinary settlement would require.
    const QDate fecha(2024, 3, 15);
    QList<LineaPreliq> l;
    QVERIFY(BuscaMovtosPreliq("013", fecha, true, l));
    // The gathered line is turned into a private expense: no distribution column, charged to an
    // owner. That owner must exist before the lines are checked, so it is created below.
    l[0].col = "0";
    l[0].co = "GP";
    ParametrosPreliq p = parametros("D", fecha);
    p.cdFin = "013";
    // Besides checking the phase, the call stores the accepted state in the parameters, for the
    // save to compare with what it finds under the semaphore.
    QCOMPARE(ControlaFasePreliq("013", "D", fecha, &p.aceptada), QString());
    QVERIFY(AltaPropietario("013", "001", "UNO"));
    l[0].cdPro = "001";
    // The administrator's town line (postal code and a town of full length) is longer
    // than its header field: the save is refused naming the tax data to shorten, and
    // nothing is stored; shortened, the save goes through.
    const Base& v = Estado().ConexionVelmor;
    const QString nif = "UPDATE " + v.tabla("DatNif") + " SET DN_CdMuni = '12130', DN_TxMuni = ? WHERE DN_Nif = 'S0000001H'";
    // The town has 50 characters, and with the postal code and a space the line reaches 56. The
    // shortened town has 44, which gives exactly 50 and shows that the limit itself is allowed.
    QVERIFY(Ejecuta(v, nif, { "SANT JOAN DE MORO I LA VILANOVA DE LA BARONIA ALTA" }));
    QCOMPARE(ControlaLineasPreliq("013", "D", l).mensaje, QString());
    const QStringList sinGrabar = todo();
    e.cajas().ok();
    QCOMPARE(GrabaPreLiquidacion(p, l), FinPreliq::Rechazada);
    QCOMPARE(e.cajas().textos(),
        QStringList { "«12130 SANT JOAN DE MORO I LA VILANOVA DE LA BARONIA ALTA», de los Datos Fiscales de ES "
                      "S0000001H, tiene 56 caracteres y KUM_TxMuni solo admite 50: acórtelo en el Mantenimiento del "
                      "Fichero de Datos Fiscales" });
    QCOMPARE(todo(), sinGrabar);
    QVERIFY(Ejecuta(v, nif, { "SANT JOAN DE MORO I LA VILANOVA DE LA BARONI" }));
    // Forgets the boxes of the refused save, so that later checks see only those that follow.
    e.cajas().limpia();
    QCOMPARE(GrabaPreLiquidacion(p, l), FinPreliq::Hecha);
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "DtsGrals",
                 { "TipoLiq", "NdFra", "NdVvdas", "PtsBase * 1.0", "TxPeriLiq", "FeIniLiq", "NdLiq", "KUM_Nif",
                     "KUM_TxMuni", "Finca_TxNif" },
                 "CdFin = '013'"),
        QStringList { "D||0|0.0000|Deposito del 15/03/2024|01/03/2024|LQ000001|S0000001H|"
                      "12130 SANT JOAN DE MORO I LA VILANOVA DE LA BARONI|COMUNIDAD" });
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "MvPreLiq", { "Cola", "CdPro", "UnirMvtos" }), QStringList { "1|001|S" });

    // The same date again: the question, and No leaves all as it was.
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }, "CdFin = '013'"), QStringList { "PRELIQ" });
    // The window's own save raised the revision: the window holds the new one.
    bool leida = false;
    // Builds by hand the state a reopened window would hold. If the revision cannot be read, -1
    // takes its place and the next check fails rather than passing an unusable revision on.
    p.aceptada = { "PRELIQ", {}, "LQ000001", LeeRevisionLiq("013", leida).value_or(-1) };
    QVERIFY(leida && p.aceptada.revLiq > 0);
    const QStringList antes = todo();
    // The answers are queued before the call, since the save asks while it runs: No for the
    // question, then acceptance of the notice that follows it.
    e.cajas().no();
    e.cajas().aceptaAvisos();
    QCOMPARE(GrabaPreLiquidacion(p, l), FinPreliq::Rechazada);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Con fecha 15/03/2024 ya existe Liquidación 'D'"));
    QCOMPARE(e.cajas().textos().last(), QString("Con fecha 15/03/2024 ya existe Liquidación 'D'"));
    QCOMPARE(todo(), antes);
}

// A property account whose tax id is not in the directory: the header holds what the
// look-ups answer.
void TstPreliq::cabeceraConNifInexistente()
{
    // The movement's text starts with 001, so the line is charged to that owner, who must exist
    // for the check of the lines to pass.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(AltaPropietario("013", "001", "UNO"));
    QVERIFY(movto("013", "GP", "001 LLAVES", "10", "D") > 0);
    const Base d = DalVex();
    // Only the tax id of the property's account changes. The directory gets no matching entry, so
    // the name and address look-ups have nothing to find.
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Cuenta") + " SET Nif = 'X9999999X' WHERE CdCt = ?",
        { Mayores().MayorFinca + "013" }));
    const QDate fecha(2024, 3, 15);
    QList<LineaPreliq> l;
    QVERIFY(BuscaMovtosPreliq("013", fecha, true, l));
    ParametrosPreliq p = parametros("E", fecha);
    p.cdFin = "013";
    QCOMPARE(ControlaFasePreliq("013", "E", fecha, &p.aceptada), QString());
    QCOMPARE(ControlaLineasPreliq("013", "E", l).mensaje, QString());
    QCOMPARE(GrabaPreLiquidacion(p, l), FinPreliq::Hecha);
    // The look-ups answer with a text instead of an empty value, and those texts are stored in the
    // header fields. The missing id alone does not stop the save.
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "DtsGrals",
                 { "Finca_Nif", "Finca_TxNif", "Finca_Direc", "Finca_TxMuni", "Finca_TxProvi" }, "CdFin = '013'"),
        QStringList { "X9999999X|DimeTxDeNif: Nif Inexistente|DimeDirNif: Nif Inexistente|DimePobNif: Nif Inexistente|"
                      "DimeProviNif: Nif Inexistente" });
}

// Each period letter of the property on an ordinary save: the header's period text and
// start; a letter in lower case starts as the capital one and writes no text, one of
// none of the six keeps both.
void TstPreliq::periodosDeLaCabecera()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movto("012", "01", "AGUA", "10", "D") > 0);
    const Base liq = Estado().DaoBaseLiqDeFin;
    // Period letter, expected text and expected start. The values PREVIO and 01/07/2023 are
    // written before each save, so finding them afterwards means the save left that field alone.
    const QList<QStringList> casos { { "M", "Liquidación Mensual", "01/03/2024" },
        { "B", "Liquidación Bimensual", "01/02/2024" }, { "T", "Liquidación Trimestral", "01/01/2024" },
        { "C", "Liquidación Cuatrimestral", "01/12/2023" }, { "S", "Liquidación Semestral", "01/10/2023" },
        { "A", "Liquidación Anual", "01/04/2023" }, { "m", "PREVIO", "01/03/2024" }, { "X", "PREVIO", "01/07/2023" } };
    for (const QStringList& c : casos) {
        // The previous round left the property in PRELIQ with a new start, so the phase and the
        // start are set back before saving again.
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca")
                + " SET FaseLiq = 'FRAHONOR', PeriLiq = ?, FeIniLiq = ? WHERE CdFin = '012'",
            { c.at(0), QDate(2023, 7, 1) }));
        // Prepared lines left from the previous round would make the save refuse, as
        // cambiosDeOtroPuesto shows.
        QVERIFY(Ejecuta(liq, "DELETE FROM " + liq.tabla("MvPreLiq")));
        QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("DtsGrals") + " SET TxPeriLiq = 'PREVIO', NdLiq = ''"));
        QList<LineaPreliq> l;
        QVERIFY(BuscaMovtosPreliq("012", kFecha, true, l));
        QCOMPARE(GrabaPreLiquidacion(parametros(), l), FinPreliq::Hecha);
        QCOMPARE(Filas(liq, "DtsGrals", { "TxPeriLiq", "FeIniLiq" }), QStringList { c.at(1) + "|" + c.at(2) });
        QCOMPARE(Filas(Kum(), "Finca", { "FeIniLiq" }, "CdFin = '012'"), QStringList { c.at(2) });
    }
    QCOMPARE(e.cajas().textos(), QStringList());
}

// What the save reads again is gone, one more each time: the reason of each, nothing
// stored, the semaphore free.
void TstPreliq::faltasBajoElSemaforo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movto("012", "01", "AGUA", "10", "D") > 0);
    QList<LineaPreliq> l;
    QVERIFY(BuscaMovtosPreliq("012", kFecha, true, l));
    // Parameters and lines are taken once, before anything is deleted, so that the save is what
    // discovers the missing rows.
    const ParametrosPreliq p = parametros();
    const Base& v = Estado().ConexionVelmor;
    const Base d = DalVex();
    const QString key = Estado().KeyEmpActiva;
    // Deletions add up, so each message also shows the order of the save's checks: the property is
    // looked up before the company, the company before its tax id, and that before the property's
    // account. Reordering the cases would change the expected reasons.
    const QList<QPair<QString, QString>> casos {
        { "DELETE FROM " + d.tabla("Cuenta") + " WHERE CdCt = '" + Mayores().MayorFinca + "012'",
            "Desaparecida Cuenta Cliente Finca 012" },
        { "DELETE FROM " + v.tabla("DatNif") + " WHERE CdDir = '000'", "Desaparecido NIF de la empresa " + key },
        { "DELETE FROM " + v.tabla("Nw_Empresas"), "Desaparecida la empresa " + key },
        { "DELETE FROM " + Kum().tabla("Finca") + " WHERE CdFin = '012'", "Finca DESAPARECIDA, ¿Quien la ha anulado?" } };
    for (const auto& [borra, razon] : casos) {
        // Picks the connection that owns the table named in the statement, since the four tables
        // are spread over three databases.
        QVERIFY(Ejecuta(borra.contains(Kum().tabla("Finca")) ? Kum() : borra.contains(d.tabla("Cuenta")) ? d : v, borra));
        // Taken after the deletion, so the comparison covers only what the save itself might
        // write.
        const QStringList antes = todo();
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        QCOMPARE(GrabaPreLiquidacion(p, l), FinPreliq::Rechazada);
        QCOMPARE(e.cajas().textos(), QStringList { razon });
        QCOMPARE(e.cajas().cajas().first().estilo, int(vbInformation));
        QCOMPARE(todo(), antes);
    }
}

// An ordinary settlement completes the header left by the fee invoice and does not create one,
// unlike a deposit. The header is deleted after gathering, and the save must name the property and
// date whose invoice is missing.
void TstPreliq::sinFacturaNoDejaNada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movto("012", "01", "AGUA", "10", "D") > 0);
    QList<LineaPreliq> l;
    QVERIFY(BuscaMovtosPreliq("012", kFecha, true, l));
    const Base liq = Estado().DaoBaseLiqDeFin;
    QVERIFY(Ejecuta(liq, "DELETE FROM " + liq.tabla("DtsGrals")));
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    QCOMPARE(GrabaPreLiquidacion(parametros(), l), FinPreliq::Rechazada);
    QCOMPARE(e.cajas().textos(), QStringList { "Sin Factura Honorarios en Finca 012 dia 31/03/2024" });
    QCOMPARE(todo(), antes);
}

// Drop of the earlier preparation answered Yes, then a line cannot be written.
void TstPreliq::falloConservaPreparacion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movto("012", "01", "AGUA", "10", "D") > 0);
    QList<LineaPreliq> l;
    QVERIFY(BuscaMovtosPreliq("012", kFecha, true, l));
    // A first, complete save: the water line and the fee line make the two prepared lines, under
    // the number LQ000001.
    QCOMPARE(GrabaPreLiquidacion(parametros(), l), FinPreliq::Hecha);
    QCOMPARE(CuentaLineasPreparadas("012"), 2);
    QCOMPARE(NdLiqExistente("012", "O", kFecha), QString("LQ000001"));
    // Back to the fee-invoice phase, as a new preparation would find it.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET FaseLiq = 'FRAHONOR' WHERE CdFin = '012'"));
    // Continue removed them.
    ParametrosPreliq p = parametros();
    // The removal returns a revision, or nothing when it is refused. The new value has to go into
    // the accepted state, since the one held before the removal is no longer current.
    const auto revision = QuitaPreparacionPreliq(p);
    QVERIFY(revision);
    p.aceptada.revLiq = *revision;
    QCOMPARE(CuentaLineasPreparadas("012"), 0);
    QCOMPARE(NdLiqExistente("012", "O", kFecha), QString());
    // Makes the insertion of the fee line fail. It comes after the water line, so the save has
    // already begun writing when the error arises and must undo that work.
    QVERIFY(FallaInsercion(Estado().DaoBaseLiqDeFin, "MvPreLiq", "TxCoKUM", "HONORARIOS"));
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    // A database error ends as Fallida and shows the error box, unlike a refusal by the save's own
    // checks, which ends as Rechazada.
    QCOMPARE(GrabaPreLiquidacion(p, l), FinPreliq::Fallida);
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Descripción del Error Producido"));
    QCOMPARE(todo(), antes);
}

// The movement is deleted between gathering and saving. The message gives its record number and
// the grid line with its printed text, so the user can find it, and tells them to load the lines
// again.
void TstPreliq::movimientoDesaparecido()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    const qint32 r = movto("012", "01", "AGUA", "10", "D");
    QList<LineaPreliq> l;
    QVERIFY(BuscaMovtosPreliq("012", kFecha, true, l));
    QVERIFY(Ejecuta(DalVex(), "DELETE FROM " + DalVex().tabla("Movtos") + " WHERE RECNO = ?", { r }));
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    QCOMPARE(GrabaPreLiquidacion(parametros(), l), FinPreliq::Rechazada);
    QCOMPARE(e.cajas().textos(),
        QStringList { "Desaparecido el Movimiento " + QString::number(r)
            + " de la línea 1 AGUA COMUNIDAD: pulse Deshacer y de nuevo Continuar, que carga los Movimientos pendientes" });
    QCOMPARE(todo(), antes);
}

void TstPreliq::contadorSinNumero()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QList<LineaPreliq> l;
    QVERIFY(BuscaMovtosPreliq("012", kFecha, true, l));
    const Base d = DalVex();
    // Settlement numbers have six digits after the prefix, as in LQ000001, so after 999999 there
    // is no further number that fits.
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex") + " SET CntActu = 999999 WHERE CdCnt = 'LQ'"));
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    // Only the lack of success is required here, not which kind of refusal or failure it is. What
    // matters is that nothing is stored and the semaphore is released.
    QVERIFY(GrabaPreLiquidacion(parametros(), l) != FinPreliq::Hecha);
    QCOMPARE(todo(), antes);
    QCOMPARE(Filas(DalVex(), "SemaDalVex", { "Estado" }, "Codigo = 'S'"), QStringList { "V" });
}

// Another workstation holds the semaphore and the user gives up waiting.
void TstPreliq::semaforoOcupado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QList<LineaPreliq> l;
    QVERIFY(BuscaMovtosPreliq("012", kFecha, true, l));
    // Stores a recognisable default counter with P, to be read back with G at the end.
    VlrIniCntLiquid("P", "XX");
    // The second session supplies a token that is not this session's, so the semaphore row looks
    // held by another workstation.
    Sesion otra;
    QVERIFY(motor == Motor::SQLite ? otra.abreSqlite(e.ruta("otra.db")) : otra.abrePostgres(s.parametros()));
    const Base d = DalVex();
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("SemaDalVex") + " SET Estado = 'R', Testigo = ? WHERE Codigo = 'S'",
        { otra.testigo() }));
    const QStringList antes = todo();
    e.cajas().no();
    e.cajas().aceptaAvisos();
    // With a waiting time of zero the question about the red semaphore appears at once, and the
    // queued No gives up.
    QCOMPARE(GrabaPreLiquidacion(parametros(), l, 0ms), FinPreliq::SinSemaforo);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("SemaforoDao en Rojo: Decidir que hacemos"));
    QCOMPARE(e.cajas().textos().last(), QString("No se ha Podido poner el Semaforo. Anula las modificaciones"));
    QCOMPARE(todo(), antes);
    // Giving up must leave the semaphore red with the other session's token; releasing it here
    // would let two saves run at once.
    QCOMPARE(Filas(d, "SemaDalVex", { "Estado", "Testigo" }, "Codigo = 'S'"), QStringList { "R|" + otra.testigo() });
    // Nothing began: not even the default counter.
    QCOMPARE(VlrIniCntLiquid("G"), QString("XX"));
}

// The property code of a line follows the ledger prefix length of the company.
void TstPreliq::cuentaConOtroPrefijo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    // The company now uses three-character prefixes, so 420012 splits into 420 and 012. Cutting
    // four characters, as with 4202012, would leave 12 as the property code.
    Constantes().LongTit4 = 3;
    Mayores().MayorFinca = "420";
    QVERIFY(AltaCuentaFinca("420012", "FINCA DOCE", "BANCO UNO", CccValido(), "H12345678"));
    const Base d = DalVex();
    // The movement is inserted directly, as it needs the new account number. CSiCan is P, where a
    // cancelled movement has C.
    QVERIFY(Ejecuta(d,
        "INSERT INTO " + d.tabla("Movtos")
            + " (CdCt, CdCo, TxCo, Pts, DoH, Chafe, CSiCan, CdDo, SuRefer) VALUES ('420012', '01', 'AGUA', 10, 'D', ?, 'P', 'PRUEBA', '012')",
        { QDate(2024, 3, 15) }));
    QList<LineaPreliq> l;
    QVERIFY(BuscaMovtosPreliq("012", kFecha, true, l));
    // The fee movement is still on account 4202012, which no longer belongs to the property, so
    // only the new line is found. The lines are not passed through ControlaLineasPreliq, which
    // would refuse an ordinary settlement without fees.
    QCOMPARE(l.size(), 1);
    QCOMPARE(GrabaPreLiquidacion(parametros(), l), FinPreliq::Hecha);
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "MvPreLiq", { "CdFin", "TxCoKUM" }), QStringList { "012|AGUA COMUNIDAD" });
}

// Combines two engines with three cases into six rows. It adds the motorPrueba column itself
// because the shared engine rows have no column for the case.
void TstPreliq::cambiosDeOtroPuesto_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const char* caso : { "preparada", "cancelado", "lineas sueltas" })
            QTest::addRow("%s %s", nombre, caso) << int(m) << QString(caso);
}

// Lines gathered before the property was prepared (by this workstation or another),
// one of its movements cancelled, or prepared lines left that Continue did not offer to
// remove: the save is refused, saying what it found, and writes nothing.
void TstPreliq::cambiosDeOtroPuesto()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    // The record number is kept because two of the cases need it: one to cancel the movement, the
    // other to link the loose line to it.
    const qint32 agua = movto("012", "01", "AGUA", "10", "D");
    QVERIFY(agua > 0);
    QList<LineaPreliq> l;
    QVERIFY(BuscaMovtosPreliq("012", kFecha, true, l));
    QCOMPARE(ControlaLineasPreliq("012", "O", l).mensaje, QString());
    // Taken before the change, so the save works with the state the user accepted and not with the
    // one now stored.
    const ParametrosPreliq p = parametros();
    QString mensaje;
    if (caso == "preparada") {
        // The first save succeeds and moves the property to PRELIQ. The second one, with the same
        // parameters and lines, is then refused.
        QCOMPARE(GrabaPreLiquidacion(p, l), FinPreliq::Hecha);
        mensaje = "La Preliquidación de la Finca 012 ya está grabada desde que se pulsó Continuar (la Finca está en la "
                  "Fase 'PRELIQ'): pulse de nuevo Continuar para prepararla otra vez";
    } else if (caso == "lineas sueltas") {
        const Base liq = Estado().DaoBaseLiqDeFin;
        // Only the line is added; phase and revision stay as accepted, so the save has to count
        // the prepared lines to notice it.
        QVERIFY(Ejecuta(liq, "INSERT INTO " + liq.tabla("MvPreLiq") + " (RcnoMvto, CdFin, CdPro, NdLiq, Cola) VALUES (?, "
                             "'012', '000', 'LQ000009', 1)", { agua }));
        mensaje = "La Finca 012 ya tiene 1 Lineas Preparadas: pulse de nuevo Continuar, que pregunta si se quitan";
    } else {
        QVERIFY(Ejecuta(DalVex(), "UPDATE " + DalVex().tabla("Movtos") + " SET CSiCan = 'C' WHERE RECNO = ?", { agua }));
        mensaje = "El Movimiento " + QString::number(agua)
            + " ya ha sido cancelado por otro puesto: pulse Deshacer y de nuevo Continuar, que carga los Movimientos pendientes";
    }
    // Taken after the change made by each case, since the first save of the preparada case is
    // meant to remain stored.
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    QCOMPARE(GrabaPreLiquidacion(p, l), FinPreliq::Rechazada);
    QCOMPARE(e.cajas().textos(), QStringList { mensaje });
    QCOMPARE(todo(), antes);
    if (caso == "lineas sueltas") {
        // Continue again: Yes to removing them, and the save goes through.
        ParametrosPreliq quita = parametros();
        const auto revision = QuitaPreparacionPreliq(quita);
        QVERIFY(revision);
        // Without this the parameters would still hold the revision from before the removal.
        quita.aceptada.revLiq = *revision;
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        QCOMPARE(GrabaPreLiquidacion(quita, l), FinPreliq::Hecha);
        QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "MvPreLiq", "NdLiq = 'LQ000009'"), 0);
    } else if (caso == "cancelado") {
        // Continue again: the cancelled movement is no longer offered, and the save goes through.
        QVERIFY(BuscaMovtosPreliq("012", kFecha, true, l));
        // With the water movement cancelled only the fee line is left, which is enough for an
        // ordinary settlement.
        QCOMPARE(l.size(), 1);
        QCOMPARE(l.first().co, QString("HO"));
        QCOMPARE(ControlaLineasPreliq("012", "O", l).mensaje, QString());
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        QCOMPARE(GrabaPreLiquidacion(p, l), FinPreliq::Hecha);
        QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "MvPreLiq", { "Cola", "TxCoKUM" }), QStringList { "1|HONORARIOS" });
    }
}

// The cambio column is a piece of SQL placed after SET in the test. One row raises the revision
// and the other changes the phase, so the two reasons for refusing are tested apart.
void TstPreliq::quitaRechazada_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QString>("mensaje");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        // The expected text comes from the function that builds it, so rewording that message does
        // not break this row.
        QTest::addRow("%s, revision", nombre) << int(m) << "RevLiq = RevLiq + 1" << TextoRevisionLiqCambiada("012");
        QTest::addRow("%s, phase", nombre) << int(m) << "FaseLiq = 'CONTALIQ'"
                                           << "La Liquidación de la Finca 012 ha pasado a la fase 'CONTALIQ' en otro puesto";
    }
}

// The removal of the earlier preparation decides under the semaphore: the property
// moved on since Continue read it, nothing is removed and the refusal says what to do.
void TstPreliq::quitaRechazada()
{
    VELMOR_MOTOR();
    QFETCH(QString, cambio);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    const Base liq = Estado().DaoBaseLiqDeFin;
    // The line and the header share the number LQ000009, so there is a real preparation to remove
    // and the refusal cannot come from finding none.
    QVERIFY(Ejecuta(liq, "INSERT INTO " + liq.tabla("MvPreLiq")
            + " (RcnoMvto, CdFin, CdPro, NdLiq, Cola) VALUES (1, '012', '000', 'LQ000009', 1)"));
    QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("DtsGrals") + " SET NdLiq = 'LQ000009' WHERE CdFin = '012'"));
    // Taken before the update, like a window that still holds what Continue read.
    const ParametrosPreliq p = parametros();
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET " + cambio + " WHERE CdFin = '012'"));
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    QVERIFY(!QuitaPreparacionPreliq(p));
    QCOMPARE(e.cajas().textos(), QStringList { mensaje });
    QCOMPARE(todo(), antes);
    // States directly what the snapshot implies: the prepared line is still there.
    QCOMPARE(CuentaLineasPreparadas("012"), 1);
}

// Generates the main function that runs the class. The moc output is included below because the
// class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstPreliq)
#include "tst_preliq.moc"
