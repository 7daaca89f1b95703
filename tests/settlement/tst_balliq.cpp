/*
 * Runs the balance settlement step by step against a small property 001: input control, selection
 * of movements, scratch table, balances, page composition and posting. PreparaBalLiq builds the
 * data and EntradaPrueba a valid input, which each test bends in the one respect it examines.
 * Printing is judged at two levels, the variables and strokes kept in the documents and the words
 * read back from a PDF. The posting tests compare photographs of the tables taken before and
 * after, since a refused or failed run must leave no trace.
 */
#include "PruebaBalLiq.h"
#include "core/FunTablas.h"
#include "schema/FlsDalVex.h"
#include "schema/FlsDalVexAsientos.h"

using namespace velmor;
using namespace velmor::prueba;

// The balance settlement without its window: checks, selection, work table,
// balances, listings and posting, on both engines.
class TstBalLiq : public QObject
{
    Q_OBJECT
private slots:
    // FilasMotor gives the data rows for the engines, and VELMOR_MOTOR at the start of the test
    // turns the current row into motor. Tests with cases of their own fill the same motorPrueba
    // column by hand.
    void controles_data() { FilasMotor(); }
    void controles();
    void seleccionYComodo_data() { FilasMotor(); }
    void seleccionYComodo();
    void saldos_data() { FilasMotor(); }
    void saldos();
    void bancoPorSeccion_data() { FilasMotor(); }
    void bancoPorSeccion();
    void listados_data() { FilasMotor(); }
    void listados();
    void paginas_data() { FilasMotor(); }
    void paginas();
    void marcos_data() { FilasMotor(); }
    void marcos();
    void cuerpo_data() { FilasMotor(); }
    void cuerpo();
    void lineasEspeciales_data();
    void lineasEspeciales();
    void leidoPorHoja_data() { FilasMotor(); }
    void leidoPorHoja();
    // Has no data function: it runs once, on SQLite.
    void importeAncho();
    void consultaFallida_data() { FilasMotor(); }
    void consultaFallida();
    void contabiliza_data() { FilasMotor(); }
    void contabiliza();
    void contabilizaFallos_data();
    void contabilizaFallos();
    void seleccionCambiada_data();
    void seleccionCambiada();
};

// Each check in its order, with its message and page; the last row passes.
void TstBalLiq::controles()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    // One change to a valid input: the field, its value, the message expected and the page of the
    // window where the field stands. An empty message means the input is accepted.
    struct Caso {
        const char* campo;
        const char* valor;
        const char* mensaje;
        int pagina;
    };
    // Each wrong date breaks a single rule. 30/11/2023 is a month's end within the limits and
    // fails only because the period starts on 01/01/2024; 01/12/2022 is a first day but lies
    // before the earliest year. The two rows without a message are limits that pass: 29/02/2024,
    // the end of February in a leap year, and 01/01/2023, the earliest start itself.
    const Caso casos[] = {
        { "cdFin", "999", "Finca «999» INEXISTENTE", 0 },
        { "cdFin", "002", "Cuenta Finca 002INEXISTENTE", 0 },
        { "cdSe", "", "Sección «» INEXISTENTE", 0 },
        { "mayorPG", "1299", "Titulo Mayor «1299» INEXISTENTE", 0 },
        { "fechaIni", "__/__/____", "La Fecha Inicial «__/__/____» NO ES una fecha lógica", 0 },
        { "fechaIni", "02/01/2024", "La Fecha Inicial «02/01/2024» NO ES DÍA UNO", 0 },
        { "fechaIni", "01/12/2022", "Fecha Inicial Anterior a «01/01/2023»", 0 },
        { "fechaFin", "28/02/2024", "La Fecha Final «28/02/2024» NO ES FIN DE MES", 0 },
        { "fechaFin", "31/01/2025", "Fecha Final es Igual o Posterior a «01/01/2025»", 0 },
        { "fechaFin", "30/11/2023", "La Fecha Inicial ES POSTERIOR a la Fecha Final", 0 },
        { "mayorGtos", "", "Titulo Mayor «» INEXISTENTE", 1 },
        { "estadoGtos", "", "Indicar Estado de los Movimientos de Gastos", 1 },
        { "sentidoIngr", "", "Indicar Sentido de los Movimientos de Ingresos", 2 },
        { "modelo", "", "Indicar Modelo a Listar", 3 },
        { "orden", "", "Indicar forma de ordenar las liquidaciones", 3 },
        { "fechaFin", "29/02/2024", "", 0 },
        { "fechaIni", "01/01/2023", "", 0 },
    };
    for (const Caso& c : casos) {
        // A fresh valid input for each row, so that one case's change cannot cause the next one's
        // message.
        EntradaBalLiq x = EntradaPrueba();
        const QString campo = c.campo;
        const QString valor = QString::fromUtf8(c.valor);
        // Besides plain fields, two names stand for groups of marks: estado 0 and 1 belong to the
        // expenses and sentido 2 and 3 to the incomes. Both marks of a group are cleared, since
        // one left on would be a valid choice.
        if (campo == "cdFin")
            x.cdFin = valor;
        else if (campo == "cdSe")
            x.cdSe = valor;
        else if (campo == "mayorPG")
            x.mayorPG = valor;
        else if (campo == "fechaIni")
            x.fechaIni = valor;
        else if (campo == "fechaFin")
            x.fechaFin = valor;
        else if (campo == "mayorGtos")
            x.mayorGtos = valor;
        else if (campo == "estadoGtos")
            x.estado[0] = x.estado[1] = false;
        else if (campo == "sentidoIngr")
            x.sentido[2] = x.sentido[3] = false;
        else if (campo == "modelo")
            x.modelo.clear();
        else if (campo == "orden")
            x.orden = -1;
        const ControlBalLiq r = ControlaBalLiq(x);
        // A database error is reported apart from a refusal, so an empty message alone would not
        // prove that the checks ran.
        QVERIFY(!r.errorBd);
        QCOMPARE(r.mensaje, QString::fromUtf8(c.mensaje));
        QCOMPARE(r.pagina, c.pagina);
    }
    // Codes are values, never statement text.
    EntradaBalLiq x = EntradaPrueba();
    // Joined into the statement, this text would make a comparison true for any row and the
    // property would seem to exist. Bound as a value it is just an unknown code, and the message
    // gives it back whole.
    x.cdFin = "1' OR '1'='1";
    QCOMPARE(ControlaBalLiq(x).mensaje, QString("Finca «1' OR '1'='1» INEXISTENTE"));
}

// The selection by period, section, account, state and side; the work table's signs,
// relation rows and their texts cut to the concept's width.
void TstBalLiq::seleccionYComodo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    // Concepts 20 characters wide.
    QVERIFY(BorraTabla(DalVex(), "Movtos"));
    MedidasDalVex medidas;
    // The table is made again before the first movement is added, as dropping it would lose them.
    // The width of 20 is what cuts the headings and totals further down.
    medidas.longTxCo = 20;
    QVERIFY(CreaTablaMovtos(DalVex(), medidas));
    // The last day of the period belongs to it. The next three rows each miss the selection for
    // one reason: 01/04/2024 is past the end, section 000 is another one, and state C is not
    // marked. The row on 4302001001 is left out by its account.
    const qint32 ultimoDia = AltaMovtoBalLiq("4202001", QDate(2024, 3, 31), "10", "D");
    QVERIFY(AltaMovtoBalLiq("4202001", QDate(2024, 4, 1), "11", "D"));
    QVERIFY(AltaMovtoBalLiq("4202001", QDate(2024, 3, 5), "12", "D", "000"));
    QVERIFY(AltaMovtoBalLiq("4202001", QDate(2024, 3, 6), "13", "D", "001", "C"));
    const qint32 gastoH = AltaMovtoBalLiq("4202001", QDate(2024, 2, 1), "4", "H");
    const qint32 ingresoD = AltaMovtoBalLiq("1172001", QDate(2024, 1, 15), "3", "D");
    const qint32 ingresoH = AltaMovtoBalLiq("1172001", QDate(2024, 1, 10), "50", "H");
    QVERIFY(AltaMovtoBalLiq("4302001001", QDate(2024, 1, 10), "50", "H"));

    EntradaBalLiq x = EntradaPrueba();
    auto m = SeleccionaMovtosBalLiq(x);
    QVERIFY(m);
    QStringList recnos;
    // Account 1172001 comes before 4202001, and within each the earlier date goes first: 10/01,
    // 15/01, 01/02 and 31/03.
    for (const MovtoBalLiq& r : *m)
        recnos << QString::number(r.recno);
    // By account, then date.
    QCOMPARE(recnos, (QStringList { QString::number(ingresoH), QString::number(ingresoD), QString::number(gastoH),
                         QString::number(ultimoDia) }));
    // With cancelled expenses marked as well, the one of 13 comes in and four movements become
    // five.
    x.estado[1] = true;
    QCOMPARE(SeleccionaMovtosBalLiq(x)->size(), 5);
    // The income of 3 on the Debe drops out: five become four. The list m was read before these
    // two changes and still holds the first four.
    x.sentido[2] = false; // incomes on the Haber only
    QCOMPARE(SeleccionaMovtosBalLiq(x)->size(), 4);
    QCOMPARE(PreguntaBalLiq(1250), QString("¿Rellena Comodo con 1250 Movimientos y Confecciona su Listado?"));

    ComodoBalLiq c;
    // The table is filled with the movements first and completed with its headings and totals
    // afterwards; it is read only after both steps.
    QVERIFY(GeneraComodoMovtos(*m, x.mayorGtos, c));
    QVERIFY(CompletaComodo(c));
    QCOMPARE(c.largoTxCo, 20);
    // Expenses count positive on the Debe and incomes on the Haber: 10 - 4 = 6 and 50 - 3 = 47.
    QCOMPARE(c.TotGtos, *Importe::deTexto("6"));
    QCOMPARE(c.TotIngr, *Importe::deTexto("47"));
    const auto filas = LeeComodo(c);
    QVERIFY(filas);
    QStringList t;
    // The first two letters give group and kind of row: G or I, then A for the separator, B
    // heading, D movement and F total, so alphabetical order is also printing order. Headings and
    // totals fill the 20 characters exactly: the 15 of R E L A C I O N get five blanks, and the
    // expenses total is cut after G A S.
    for (const FilaComodoBalLiq& f : *filas)
        t << f.goi + f.orden + "|" + f.txCo + "|" + f.pts.texto();
    QCOMPARE(t,
        (QStringList { "GB|R E L A C I O N     |0.0000", "GD|MOVIMIENTO|-4.0000", "GD|MOVIMIENTO|10.0000",
            "GF|T O T A L     G A S |6.0000", "IA||0.0000", "IB|R E L A C I O N     |0.0000", "ID|MOVIMIENTO|50.0000",
            "ID|MOVIMIENTO|-3.0000", "IF|T O T A L     I N G |47.0000" }));
    // The name is saved because the next run gives c another table, and the test must still ask
    // for the old one.
    const QString tabla = c.tabla;
    QVERIFY(ExisteTabla(Estado().BaseComodos, tabla));

    // Expenses alone: no separator; a second run drops the first table.
    QList<MovtoBalLiq> gastos;
    for (const MovtoBalLiq& r : *m)
        if (r.cdCt == "4202001")
            gastos << r;
    QVERIFY(GeneraComodoMovtos(gastos, x.mayorGtos, c));
    QVERIFY(!ExisteTabla(Estado().BaseComodos, tabla));
    QVERIFY(CompletaComodo(c));
    // Heading, two movements and total. The income total is back at zero, so totals are worked out
    // anew for each run and not carried over in c.
    QCOMPARE(LeeComodo(c)->size(), 4);
    QCOMPARE(c.TotIngr, Importe());
    BorraComodo(c);
}

// The readers of the yearly sums with a fiscal year starting in July, and the
// combination of the driver.
void TstBalLiq::saldos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    ConstantesDalVex& k = Constantes();
    // Month columns count from the start of the fiscal year, not from January: with a July start,
    // 01 is July, 04 October and 06 December. The table with suffix 24 holds the year that begins
    // on 01/07/2024.
    k.MesIniEjer = "7";
    k.FechaIniEjerAnte = "01/07/2023";
    k.FechaIniEjerActu = "01/07/2024";
    k.FechaTopeEjerActu = "01/07/2025";
    // Month m of the year carries m on the Haber, 100 m on the Debe.
    QStringList meses;
    for (int m = 1; m <= 12; ++m)
        meses << QString("%1/%2").arg(100 * m).arg(m);
    // The two rows of 1292001 open with -1000 and -1. Up to September they add 600 on the Debe and
    // 6 on the Haber, in all -1001 + 594 = -407, which is returned as 407.
    QVERIFY(SumaBalLiq("24", "1292001", "", "-1000", meses));
    QVERIFY(SumaBalLiq("24", "1292001", "X", "-1", {}));
    // Owner 001 opens with 7 and moves 99 times the month number; months 1 to 6 add up to 21, so 7
    // + 99 x 21 = 2086. Owner 002 brings -2, which makes 2084 for the property. The 500 of
    // 4302002001 belong to another property and must stay out.
    QVERIFY(SumaBalLiq("24", "4302001001", "", "7", meses));
    QVERIFY(SumaBalLiq("24", "4302001002", "", "-2", {}));
    QVERIFY(SumaBalLiq("24", "4302002001", "", "500", {}));
    // An opening of -30 and 5 on the Haber in November give -35, returned as 35 with the sign
    // changed.
    QVERIFY(SumaBalLiq("24", "1432001", "", "-30", { "0/5" }));
    // The fourth decimal must survive the reading, as the balances are compared to that precision.
    QVERIFY(SumaBalLiq("24", "5722001", "", "10.0001", {}));
    EntradaBalLiq x = EntradaPrueba();
    x.fechaIni = "01/10/2024";
    x.fechaFin = "31/12/2024";
    // Months 01 to 03 for the start, the sign changed. Every row of the section is added:
    // the rows come in no fixed order, so one of them alone would be an arbitrary part
    // of the account's balance.
    QCOMPARE(*DimeSaldoInicial(x), *Importe::deTexto("1001") - *Importe::deTexto("594"));
    // Months 01 to 06 for the end.
    QCOMPARE(*DimeSaldoPropietario(x, "001"), *Importe::deTexto("2086"));
    QCOMPARE(*DimeSaldoPropietarios(x), *Importe::deTexto("2084"));
    QCOMPARE(*DimeSaldo1432(x), *Importe::deTexto("35"));
    QCOMPARE(*DimeSaldoBanco(x), *Importe::deTexto("10.0001"));
    const auto sl = CalculaSaldosBalLiq(x, *Importe::deTexto("100"), *Importe::deTexto("2240"));
    QVERIFY(sl);
    // The period's result is incomes less expenses, 2240 - 100. The final balance then adds the
    // opening one, and the available balance also takes off the pending receipts and adds the 1432
    // balance.
    QCOMPARE(sl->SldPeri, *Importe::deTexto("2140"));
    QCOMPARE(sl->SldFin, sl->SldPeri + sl->SldIni);
    QCOMPARE(sl->SldDispo, sl->SldPeri + sl->SldIni - sl->RbosPdtes + sl->Sld1432);
    // A start in the first month of the previous fiscal year: that year's opening alone.
    QVERIFY(SumaBalLiq("23", "1292001", "", "-50", meses));
    x.fechaIni = "01/07/2023";
    // The -50 with its sign changed. The row also carries movements in its twelve months, so
    // counting even the first one would give another figure.
    QCOMPARE(*DimeSaldoInicial(x), *Importe::deTexto("50"));
}

// Property 015 whose section field holds 003: the bank balance is read on the bank
// ledger followed by the property code, and it alone decides the difference line.
void TstBalLiq::bancoPorSeccion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    ConstantesDalVex& k = Constantes();
    // Back to calendar years, so that the table with suffix 24 covers the period of the input,
    // January to March 2024.
    k.MesIniEjer = "1";
    k.FechaIniEjerAnte = "01/01/2023";
    k.FechaIniEjerActu = "01/01/2024";
    k.FechaTopeEjerActu = "01/01/2025";
    QVERIFY(AltaFinca("015", { { "SeConFin", "003" } }));
    QVERIFY(AltaCuentaFinca("4202015", "COMUNIDAD QUINCE", "BANCO UNO", CccValido(), "H12345678"));
    QVERIFY(AltaPropietario("015", "001", "PROPIETARIO QUINCE"));
    const Base d = DalVex();
    // The section's bank account holds another figure than the property's.
    for (const auto& [cdCt, sldIni] : { std::pair { "5722003", "25" }, std::pair { "5722015", "99" } })
        QVERIFY(Ejecuta(d,
            "INSERT INTO " + d.tabla("SubCta24") + " (QueKey, CdCt, CdSe, Dstn, SldIni) VALUES (?, ?, '003', '', ?)",
            { QString(cdCt) + "003", cdCt, QVariant::fromValue(*Importe::deTexto(sldIni)) }));
    EntradaBalLiq x = EntradaPrueba();
    // Code and section differ here on purpose. In property 001 both are 001, and an account built
    // from the wrong one of them would go unnoticed.
    x.cdFin = "015";
    x.cdSe = "003";
    QCOMPARE(*DimeSaldoBanco(x), *Importe::deTexto("99"));
    e.cajas().aceptaAvisos();
    const QList<FilaComodoBalLiq> filas { { "I", QDate(2024, 3, 1), 1, "D", "CUOTAS", *Importe::deTexto("25") } };
    // Incomes of 25 match the section's account, 99 the property's.
    for (const auto& [ingresos, difer] : { std::pair { "25", true }, std::pair { "99", false } }) {
        // With no expenses and no other balances for property 015, the available balance equals
        // the incomes. 99 matches the bank and leaves the line empty; 25 does not and fills it
        // with 65 asterisks.
        const auto sl = CalculaSaldosBalLiq(x, Importe(), *Importe::deTexto(ingresos));
        QVERIFY(sl);
        // The same rows are printed both times, so the difference line can only come from the
        // balances in sl.
        const auto r = ImprimeLiquidaciones(x, filas, *sl);
        QVERIFY(r);
        QVERIFY(!r->documentos.isEmpty());
        QCOMPARE(VariableBalLiq(r->documentos.first().variables.first(), "TxHayDifer"), difer ? QString(65, '*') : QString());
    }
}

// The listings of a run: the community's, then one per filled owner name when the
// settlement is posted; the page variables, the model positions, the tax-id look-ups
// printed as they answer, with no box of their own.
void TstBalLiq::listados()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    // Owner 002 receives a correspondence name and address, which earns a listing of its own. The
    // other address holds only blanks and must count as empty; the premises have blanks around 1A
    // and a gap between the first and the third.
    QVERIFY(Ejecuta(Kum(),
        "UPDATE " + Kum().tabla("Propi")
            + " SET TxCorre = 'CORREO DOS', DirCorre = 'CALLE B', CdMuniCorre = '28001', MuniCorre = 'Madrid', "
              "TxOtraD = '   ', TxLocal01 = ' 1A ', TxLocal03 = 'GARAJE' WHERE CdPro = '002'"));
    e.cajas().aceptaAvisos();
    EntradaBalLiq x = EntradaPrueba();
    const QList<FilaComodoBalLiq> filas { { "G", QDate(2024, 3, 1), 1, "B", "R E L A C I O N", {} },
        { "G", QDate(2024, 3, 1), 1, "D", "LUZ", *Importe::deTexto("10.5") },
        { "G", QDate(2024, 3, 1), 1, "F", "T O T A L", *Importe::deTexto("10.5") } };
    SaldosBalLiq sl;
    // A negative amount prints its sign behind the figure, as 3,00-; a positive one or zero leaves
    // a blank in that place.
    sl.RbosPdtes = *Importe::deTexto("-3");
    // Differs from the bank by one ten-thousandth. Both would print as 1,00, yet the asterisks
    // must appear, so the comparison uses the full amounts and not the printed ones.
    sl.SldDispo = *Importe::deTexto("1.0001");
    sl.SldBanco = *Importe::deTexto("1");
    auto r = ImprimeLiquidaciones(x, filas, sl);
    QVERIFY(r);
    // Without posting, the community's listing is the only one.
    QCOMPARE(r->documentos.size(), 1);
    // Read from the model, in twips. The middle of the text column follows from its edges: (3355 +
    // 8665) / 2 = 6010.
    const PosicionesBalLiq p = r->posiciones;
    QCOMPARE((QList<int> { p.TopCuerpo, p.TopSaldos, p.TopFinSaldos, p.LeftCol1, p.LeftCol2, p.MedioCol23, p.LeftCol3,
                 p.RightCol3 }),
        (QList<int> { 3930, 12065, 14105, 1900, 3355, 6010, 8665, 10375 }));
    // H12345678 is in the directory without its town.
    const QList<ValorVarMem> f = r->documentos.first().variables.first();
    // The community's listing belongs to no single owner, hence the asterisks in place of a code.
    QCOMPARE(VariableBalLiq(f, "CdPro"), QString("***"));
    QCOMPARE(VariableBalLiq(f, "TxLocal"), QString("Total Inmueble"));
    QCOMPARE(VariableBalLiq(f, "Finca_TxNif"), QString("COMUNIDAD"));
    QCOMPARE(VariableBalLiq(f, "Finca_Direc"), QString("CL MAYOR 1"));
    QCOMPARE(VariableBalLiq(f, "Finca_TxMuni"), QString("DimePobNif: DatNif sin TxMuni o Nulo"));
    QCOMPARE(VariableBalLiq(f, "xxx_TxMuni"), QString("DimePobNif: DatNif sin TxMuni o Nulo"));
    QCOMPARE(VariableBalLiq(f, "Finca_Nif"), QString("H12345678"));
    QCOMPARE(VariableBalLiq(f, "xxx_TxNif"), QString("COMUNIDAD"));
    QCOMPARE(VariableBalLiq(f, "RbosPdtesProp"), QString("3,00-"));
    QCOMPARE(VariableBalLiq(f, "TxRbosPdtes"), QString("Recibos Pendientes = 3,00-"));
    QCOMPARE(VariableBalLiq(f, "TxHayDifer"), QString(65, '*'));
    QCOMPARE(VariableBalLiq(f, "TxPeriodo"), QString("Del 01/01/2024 al 31/03/2024"));
    QCOMPARE(e.cajas().textos(), QStringList());

    // A property account without a tax id: sixteen asterisks, and the look-ups find none.
    QVERIFY(Ejecuta(DalVex(), "UPDATE " + DalVex().tabla("Cuenta") + " SET Nif = NULL WHERE CdCt = '4202001'"));
    r = ImprimeLiquidaciones(x, filas, sl);
    QVERIFY(r);
    const QList<ValorVarMem> sin = r->documentos.first().variables.first();
    QCOMPARE(VariableBalLiq(sin, "Finca_Nif"), QString(16, '*'));
    QCOMPARE(VariableBalLiq(sin, "Finca_TxNif"), QString("DimeTxDeNif: Nif Inexistente"));
    QCOMPARE(VariableBalLiq(sin, "Finca_Direc"), QString("DimeDirNif: Nif Inexistente"));
    QCOMPARE(VariableBalLiq(sin, "xxx_TxMuni"), QString("DimePobNif: Nif Inexistente"));
    QCOMPARE(e.cajas().textos(), QStringList());

    // Posted: owner 001 "P"; owner 002 "P" and "C" (its other address is blank).
    x.conta = true;
    // Chooses the order by correspondence name. Owner 001 has none and goes first.
    x.orden = 2;
    r = ImprimeLiquidaciones(x, filas, sl);
    QVERIFY(r);
    QStringList quienes;
    // F marks the community's listing, P the owner's own and C the one for the correspondence
    // address.
    for (const DocumentoBalLiq& d : r->documentos)
        quienes << d.deQuien + d.cdPro;
    // By correspondence name (Null first), then owner code.
    QCOMPARE(quienes, (QStringList { "F", "P001", "P002", "C002" }));
    // The fourth document is the correspondence listing of owner 002: the addressee comes from the
    // correspondence fields, and the premises are joined with their blanks trimmed and the empty
    // one skipped.
    const QList<ValorVarMem> c = r->documentos.at(3).variables.first();
    QCOMPARE(VariableBalLiq(c, "NdHoja"), QString("Hoja Nº 1"));
    QCOMPARE(VariableBalLiq(c, "CdPro"), QString("002"));
    QCOMPARE(VariableBalLiq(c, "xxx_TxNif"), QString("CORREO DOS"));
    QCOMPARE(VariableBalLiq(c, "xxx_TxMuni"), QString("28001 Madrid"));
    QCOMPARE(VariableBalLiq(c, "TxLocal"), QString("1A GARAJE"));
    QCOMPARE(VariableBalLiq(c, "RbosPdtesProp"), QString("0,00 "));

    // Without owners nothing is printed.
    QVERIFY(Ejecuta(Kum(), "DELETE FROM " + Kum().tabla("Propi")));
    // Clears the boxes of the earlier runs, so that the notice checked below can only come from
    // this one. Without owners the community's listing is missing too, though it names none of
    // them.
    e.cajas().limpia();
    r = ImprimeLiquidaciones(x, filas, sl);
    QVERIFY(r);
    QVERIFY(r->documentos.isEmpty());
    QCOMPARE(e.cajas().textos(), QStringList { "No se ha seleccionado Ningún Propietario" });
}

// The pages of model "00" in PDF: the first body line at 4170 twips and a pitch of 210,
// 36 rows a page, the sheet number again for each listing, the body frame.
void TstBalLiq::paginas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    // This tax id is given a full address, because the default one has no town and the page is
    // searched for real address text.
    QVERIFY(AltaNif("ES", "B12345678", "COMUNIDAD B"));
    QVERIFY(Ejecuta(DalVex(), "UPDATE " + DalVex().tabla("Cuenta") + " SET Nif = 'B12345678' WHERE CdCt = '4202001'"));
    QVERIFY(Ejecuta(Estado().ConexionVelmor,
        "UPDATE " + Estado().ConexionVelmor.tabla("DatNif")
            + " SET DN_Direc = 'CALLE MAYOR 1', DN_CdMuni = '46001', DN_TxMuni = 'VALENCIA' WHERE DN_Nif = 'B12345678'"));
    EntradaBalLiq x = EntradaPrueba();
    x.conta = true;
    // With owner 001 alone, a posted run yields exactly two documents, the community's and the
    // owner's.
    QVERIFY(Ejecuta(Kum(), "DELETE FROM " + Kum().tabla("Propi") + " WHERE CdPro = '002'"));
    QTemporaryDir dir;
    // 36 rows are the most that fit on a page and 37 the fewest that need a second one.
    for (const int n : { 36, 37 }) {
        QList<FilaComodoBalLiq> filas;
        for (int i = 1; i <= n; ++i)
            filas << FilaComodoBalLiq { "G", QDate(2024, 3, 1), i, "D", QString("M%1").arg(i), *Importe::deTexto("1") };
        const auto r = ImprimeLiquidaciones(x, filas, {});
        QVERIFY(r);
        QCOMPARE(r->documentos.size(), 2);
        const QString pdf = ImprimePdf(r->documentos.first().documento, dir, QString("l%1.pdf").arg(n));
        QVERIFY(!pdf.isEmpty());
        const auto paginas = PalabrasPdf(pdf);
        QCOMPARE(paginas.size(), n == 36 ? 1 : 2);
        // Gives the top of a word in twips, from points times 20, or -1 when the word is not
        // exactly once on the page; -1 fails the checks that follow, so a repeated row shows up as
        // well as a lost one.
        const auto top = [&](int pagina, const QString& w) {
            const QList<Palabra> p = BuscaPalabra(paginas.at(pagina), w);
            return p.size() == 1 ? p.first().yMin * 20 : -1;
        };
        QVERIFY2(qAbs(top(0, "M1") - 4170) <= 20, qPrintable(QString::number(top(0, "M1"))));
        QVERIFY(qAbs(top(0, "M2") - 4380) <= 20);
        // The last row of a full page: 4170 + 35 x 210 = 11520, still above the inner bottom line
        // of the frame at 12095.
        QVERIFY(qAbs(top(0, "M36") - (4170 + 35 * 210)) <= 20);
        if (n == 37) {
            QVERIFY2(qAbs(top(1, "M37") - 4168) <= 20, qPrintable(QString::number(top(1, "M37"))));
            QCOMPARE(BuscaPalabra(paginas.at(1), "Hoja").size(), 1);
        }
        const QStringList texto = TextoPaginasPdf(pdf);
        QVERIFY2(texto.at(0).contains("Total Inmueble") && texto.at(0).contains("CALLE MAYOR 1"), qPrintable(texto.at(0)));
        QVERIFY(texto.at(0).contains("Hoja Nº 1"));
        if (n == 36) {
            // The owner's listing starts again at sheet 1.
            const QString propi = ImprimePdf(r->documentos.at(1).documento, dir, "propietario.pdf");
            const QStringList tp = TextoPaginasPdf(propi);
            QVERIFY(tp.at(0).contains("Hoja Nº 1") && tp.at(0).contains("PROPIETARIO UNO"));
            // The body frame "C": outer lines at x 1840 and 10435, y 3870 and 12125.
            const QImage img = ImagenPdf(pdf, dir);
            QVERIFY(!img.isNull());
            // A pixel of the image covers 10 twips. The eight neighbours are tried as well,
            // because a thin line may be rounded to the next pixel: x 1840 is looked for in
            // columns 183 to 185.
            const auto oscuro = [&](int xt, int yt) {
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        if (qGray(img.pixel(xt / 10 + dx, yt / 10 + dy)) < 128)
                            return true;
                return false;
            };
            QVERIFY(oscuro(1840, 8000));
            QVERIFY(oscuro(10435, 8000));
            QVERIFY(oscuro(6000, 3870));
            QVERIFY(oscuro(6000, 12125));
            // Column 170 lies left of the frame. Finding it light proves that the dark points are
            // lines and not a darkened page.
            QVERIFY(!oscuro(1700, 8000));
        }
    }
}

// Model "00": the thirteen lines of the body frame on the page and the six of the
// balances frame, at their twips.
void TstBalLiq::marcos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    e.cajas().aceptaAvisos();
    const EntradaBalLiq x = EntradaPrueba();
    const QList<FilaComodoBalLiq> filas { { "G", QDate(2024, 3, 1), 1, "D", "LUZ", *Importe::deTexto("10") } };
    const auto r = ImprimeLiquidaciones(x, filas, {});
    QVERIFY(r);
    QCOMPARE(r->documentos.size(), 1);
    QList<QList<int>> lineas;
    // Strokes are collected in the order they were drawn, so the comparison below fixes order as
    // well as position.
    for (const TrazoTwips& t : r->documentos.first().documento.hoja(1))
        if (t.tipo == TrazoTwips::Tipo::Linea)
            lineas << QList<int> { t.x, t.y, t.x2, t.y2 };
    const QList<QList<int>> esperadas {
        { 1840, 3870, 10435, 3870 }, { 1870, 3900, 10405, 3900 }, { 1870, 4090, 10405, 4090 },
        { 1870, 4100, 10405, 4100 }, { 1870, 4110, 10405, 4110 }, { 1870, 12095, 10405, 12095 },
        { 1840, 12125, 10435, 12125 }, { 1840, 3870, 1840, 12125 }, { 1870, 3900, 1870, 12095 },
        { 10405, 3900, 10405, 12095 }, { 10435, 3870, 10435, 12125 }, { 3355, 3900, 3355, 12095 },
        { 8665, 3900, 8665, 12095 }, { 5950, 12125, 5950, 14375 }, { 5980, 12125, 5980, 14345 },
        { 10405, 12125, 10405, 14345 }, { 10435, 12125, 10435, 14375 }, { 5980, 14345, 10405, 14345 },
        { 5950, 14375, 10435, 14375 },
    };
    QCOMPARE(lineas, esperadas);
}

// The body in PDF: a rule over the heading and the total, a text too wide for its
// column printed from its start and cut at the column's edge, a movement's date and
// amount.
void TstBalLiq::cuerpo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    e.cajas().aceptaAvisos();
    // 120 letters without a blank, so that the PDF reader returns whatever is printed of it as a
    // single word.
    const QString largo = QString("ABCDEFGHIJ").repeated(12);
    const EntradaBalLiq x = EntradaPrueba();
    const QList<FilaComodoBalLiq> filas { { "G", QDate(2024, 3, 1), 1, "B", "CABECERA", {} },
        { "G", QDate(2024, 3, 1), 1, "D", largo, *Importe::deTexto("10") },
        { "G", QDate(2024, 3, 1), 1, "F", "TOTALG", *Importe::deTexto("10") } };
    const auto r = ImprimeLiquidaciones(x, filas, {});
    QVERIFY(r);
    QCOMPARE(r->documentos.size(), 1);
    QList<QList<int>> lineas;
    // Rows are 210 twips apart, so 4150 and 4570 are the rules of the first and the third row,
    // heading and total, each 20 twips above its text. The filter leaves the frame's lines out.
    for (const TrazoTwips& t : r->documentos.first().documento.hoja(1))
        if (t.tipo == TrazoTwips::Tipo::Linea && t.y == t.y2 && (t.y == 4150 || t.y == 4570))
            lineas << QList<int> { t.x, t.y, t.x2, t.y2 };
    QCOMPARE(lineas, (QList<QList<int>> { { 1870, 4150, 10405, 4150 }, { 1870, 4570, 10405, 4570 } }));
    QTemporaryDir dir;
    const QString pdf = ImprimePdf(r->documentos.first().documento, dir, "cuerpo.pdf");
    QVERIFY(!pdf.isEmpty());
    const QList<Palabra> pagina = PalabrasPdf(pdf).value(0);
    const Palabra* texto = nullptr;
    // Searched by its beginning, because the length left after the cut is not known beforehand.
    for (const Palabra& w : pagina)
        if (w.texto.startsWith("ABCDEFGHIJ"))
            texto = &w;
    QVERIFY(texto);
    QVERIFY2(largo.startsWith(texto->texto) && texto->texto.size() < largo.size(), qPrintable(texto->texto));
    // The text column ends at 8665; one point, 20 twips, is allowed for rounding.
    QVERIFY2(texto->xMax * 20 <= 8665 + 20, qPrintable(QString::number(texto->xMax * 20)));
    QCOMPARE(BuscaPalabra(pagina, "01/03/2024").size(), 1);
    const QList<Palabra> diez = BuscaPalabra(pagina, "10,00");
    // Once for the movement and once for the total row; the balances are empty and print no 10,00.
    QCOMPARE(diez.size(), 2);
    // Amounts are aligned to the right edge at 10375, but end a little before it, within 200
    // twips.
    for (const Palabra& w : diez)
        QVERIFY2(w.xMax * 20 <= 10375 && w.xMax * 20 > 10375 - 200, qPrintable(QString::number(w.xMax * 20)));
}

// The carried-forward lines by the first or last letter of their print mark, over 37
// rows (two pages); the second page starts lower by the brought-forward line's offset
// and height, printed or not.
void TstBalLiq::lineasEspeciales_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("marca");
    // Two engines by two marks give four rows. SN and NS are opposites, so each letter is seen
    // both on and off.
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const char* marca : { "SN", "NS" })
            QTest::addRow("%s %s", nombre, marca) << int(m) << QString(marca);
}

void TstBalLiq::lineasEspeciales()
{
    VELMOR_MOTOR();
    QFETCH(QString, marca);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    const Base& l = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(l,
        "UPDATE " + l.tabla("DefineLista2")
            + " SET SeImprime = ? WHERE UPPER(QueListado) = 'BALLIQLIS' AND QueModelo = '00' AND Cola IN (960, 961, 962)",
        { marca }));
    e.cajas().aceptaAvisos();
    const EntradaBalLiq x = EntradaPrueba();
    QList<FilaComodoBalLiq> filas;
    // Rows of 1,00 make the sums easy to follow: 36,00 at the foot of the first page and 37,00 at
    // the end.
    for (int i = 1; i <= 37; ++i)
        filas << FilaComodoBalLiq { "G", QDate(2024, 3, 1), i, "D", QString("M%1").arg(i), *Importe::deTexto("1") };
    const auto r = ImprimeLiquidaciones(x, filas, {});
    QVERIFY(r);
    QCOMPARE(r->documentos.size(), 1);
    QTemporaryDir dir;
    const QString pdf = ImprimePdf(r->documentos.first().documento, dir, "especiales.pdf");
    QVERIFY(!pdf.isEmpty());
    const QStringList texto = TextoPaginasPdf(pdf);
    QCOMPARE(texto.size(), 2);
    // The first letter rules the line that closes a page to be continued, the last letter the
    // brought-forward line and the final total. SN therefore prints only Suma y Sigue with 36,00,
    // and NS only Suma Anterior and Total Liquidación with 37,00.
    const bool primera = marca == "SN";
    QCOMPARE(texto.at(0).contains("Suma y Sigue"), primera);
    QCOMPARE(texto.at(0).contains("36,00"), primera);
    QCOMPARE(texto.at(1).contains("Suma Anterior"), !primera);
    QCOMPARE(texto.at(1).contains("Total Liquidación"), !primera);
    QCOMPARE(texto.at(1).contains("37,00"), !primera);
    const QList<Palabra> m37 = BuscaPalabra(PalabrasPdf(pdf).value(1), "M37");
    QCOMPARE(m37.size(), 1);
    // Checked for both marks alike: the row starts 240 twips below the 4170 of a first page, even
    // when the brought-forward line is not printed.
    QVERIFY2(qAbs(m37.first().yMin * 20 - 4410) <= 20, qPrintable(QString::number(m37.first().yMin * 20)));
}

// Each page reads the property's tax-id data and the owner's balance again: what
// another workstation changes while a listing prints shows from the next page on.
void TstBalLiq::leidoPorHoja()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    QVERIFY(Ejecuta(Kum(), "DELETE FROM " + Kum().tabla("Propi") + " WHERE CdPro = '002'"));
    // The pending balance of owner 001 is read from this account, which opens with 5 and is
    // changed to 7 between two pages.
    const QString cuenta = Mayores().MayorPropietario + "001001";
    QVERIFY(SumaBalLiq("24", cuenta, "", "5"));
    EntradaBalLiq x = EntradaPrueba();
    x.conta = true;
    // 37 rows give two pages to each listing, so the titles numbered 1 and 2 are the community's
    // and 3 and 4 the owner's.
    QList<FilaComodoBalLiq> filas;
    for (int i = 1; i <= 37; ++i)
        filas << FilaComodoBalLiq { "G", QDate(2024, 3, 1), i, "D", QString("M%1").arg(i), *Importe::deTexto("1") };
    // The title of each page is shown before the page is composed.
    QStringList titulos;
    AvisosBalLiq avisos;
    // The title callback serves as a hook between pages. A change made at the second title comes
    // after the first page was composed and before the second one is, and the fourth title does
    // the same for the owner's listing. Changing the data outside the callback would reach both
    // pages or neither.
    avisos.normas = [&](const QString& t) {
        titulos << t;
        if (titulos.size() == 2)
            QVERIFY(Ejecuta(Estado().ConexionVelmor,
                "UPDATE " + Estado().ConexionVelmor.tabla("DatNif") + " SET DN_TxNif = 'COMUNIDAD NUEVA'"));
        if (titulos.size() == 4)
            QVERIFY(Ejecuta(DalVex(), "UPDATE " + DalVex().tabla("SubCta24") + " SET SldIni = 7 WHERE CdCt = ?", { cuenta }));
    };
    const auto r = ImprimeLiquidaciones(x, filas, {}, avisos);
    QVERIFY(r);
    QCOMPARE(titulos, QStringList({ "Liquidacion 'Comunidad' 001", "Liquidacion 'Comunidad' 001",
                          "Liquidacion 'Propietario' 001", "Liquidacion 'Propietario' 001" }));
    QCOMPARE(r->documentos.size(), 2);
    const auto variable = [&](int documento, int hoja, const char* nombre) {
        return VariableBalLiq(r->documentos.at(documento).variables.at(hoja), nombre);
    };
    // The first page keeps the old name, which shows that pages already composed are not touched
    // by the change.
    QCOMPARE(variable(0, 0, "Finca_TxNif"), QString("COMUNIDAD"));
    QCOMPARE(variable(0, 1, "Finca_TxNif"), QString("COMUNIDAD NUEVA"));
    QCOMPARE(variable(0, 1, "xxx_TxNif"), QString("COMUNIDAD NUEVA"));
    QCOMPARE(variable(1, 0, "RbosPdtesProp"), QString("5,00 "));
    QCOMPARE(variable(1, 1, "RbosPdtesProp"), QString("7,00 "));
    QCOMPARE(variable(1, 1, "NdHoja"), QString("Hoja Nº 2"));
}

// A look-up that fails while a page is composed shows the error box; the page still
// gets its variables and is printed, and so are the pages after it.
void TstBalLiq::consultaFallida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    e.cajas().aceptaAvisos();
    EntradaBalLiq x = EntradaPrueba();
    x.conta = true;
    QList<FilaComodoBalLiq> filas;
    // Two pages for each of the three listings, so that pages after the first failure are tested
    // too.
    for (int i = 1; i <= 37; ++i)
        filas << FilaComodoBalLiq { "G", QDate(2024, 3, 1), i, "D", QString("M%1").arg(i), *Importe::deTexto("1") };
    int paginas = 0;
    AvisosBalLiq avisos;
    avisos.normas = [&](const QString&) {
        // The accounts table gone before the first page reads the property's tax id.
        if (++paginas == 1)
            QVERIFY(Ejecuta(DalVex(), "ALTER TABLE " + DalVex().tabla("Cuenta") + " RENAME TO CuentaFuera"));
    };
    const auto r = ImprimeLiquidaciones(x, filas, {}, avisos);
    QVERIFY(r);
    QVERIFY(paginas >= 4);
    QCOMPARE(r->documentos.size(), 3);
    QCOMPARE(r->documentos.first().variables.size(), 2);
    QCOMPARE(VariableBalLiq(r->documentos.first().variables.first(), "NdHoja"), QString("Hoja Nº 1"));
    // The value that could not be read stays empty, while variables that need no look-up, such as
    // the sheet number, are filled.
    QCOMPARE(VariableBalLiq(r->documentos.first().variables.first(), "Finca_Nif"), QString());
    // At least one error box per page: a failure is reported again on the next page and not only
    // the first time.
    QVERIFY(e.cajas().cajas().size() >= paginas);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
    QTemporaryDir dir;
    const QString pdf = ImprimePdf(r->documentos.first().documento, dir, "fallida.pdf");
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(TextoPaginasPdf(pdf).size(), 2);
}

// An amount wider than its column is printed whole, in a smaller letter.
void TstBalLiq::importeAncho()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaBalLiq(e, s));
    e.cajas().aceptaAvisos();
    const Importe grande = *Importe::deTexto("900000000000000.00");
    const QList<FilaComodoBalLiq> filas { { "G", QDate(2024, 3, 1), 1, "D", "OBRA", grande },
        { "G", QDate(2024, 3, 1), 1, "F", "T O T A L", grande } };
    SaldosBalLiq sl;
    // The total among the balances gets the same amount, so that the narrow column of the lower
    // frame is tested along with the body.
    sl.TotGtos = grande;
    const auto r = ImprimeLiquidaciones(EntradaPrueba(), filas, sl);
    QVERIFY(r);
    QTemporaryDir dir;
    const QString pdf = ImprimePdf(r->documentos.first().documento, dir, "ancho.pdf");
    QVERIFY(!pdf.isEmpty());
    const QString texto = TextoPaginasPdf(pdf).join('\n');
    // The movement, the total row and the expenses total carry the amount. A figure cut at its
    // column's edge would not match the full text and would lower the count.
    QVERIFY2(texto.count("900.000.000.000.000,00") >= 3, qPrintable(texto));
}

namespace
{

// The tables that a posting writes to or locks, photographed as text. Equal lists before and after
// mean that nothing stayed behind, not even a spent number.
QStringList todo()
{
    return Foto(DalVex(), { "Movtos", "ContarDalVex", "SubCta24", "SemaDalVex" });
}

} // namespace

// The posting: the movement cancelled, its counter-movement and the result line, one
// document, entry and cancellation; the sums of the new rows.
void TstBalLiq::contabiliza()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    // Written straight into the movements, without raising the yearly sums; what the sums show
    // later comes from the posting alone.
    const qint32 gasto = AltaMovtoBalLiq("4202001", QDate(2024, 3, 10), "25.5", "D", "001", "P", "LUZ");
    EntradaBalLiq x = EntradaPrueba();
    const auto m = SeleccionaMovtosBalLiq(x);
    QVERIFY(m && m->size() == 1);
    e.cajas().aceptaAvisos();
    // The result is incomes less expenses, 0 - 25.5. Being negative, it goes on the Debe of
    // 1292001, against the Haber that cancels the expense.
    QCOMPARE(ContabilizaBalLiq(x, *m, -*Importe::deTexto("25.5")), FinContaBalLiq::Hecha);
    QCOMPARE(e.cajas().textos(), QStringList { "Proceso Finalizado sin detectar errores" });
    const Base d = DalVex();
    const QString nc = ValorUnico(d, "SELECT NdCancel FROM " + d.tabla("Movtos") + " WHERE RECNO = ?", { gasto }).toString();
    // The original movement is cancelled with the last day of the period, not with the date of the
    // run.
    QCOMPARE(Filas(d, "Movtos", { "CSiCan", "EfCan" }, "RECNO = ?", { gasto }), QStringList { "C|31/03/2024" });
    QCOMPARE(Filas(d, "Movtos", { "OrdAsto", "CdCt", "DoH", "Pts", "CSiCan", "CdDo", "CdAs", "Chafe", "CdSe", "TxCo", "TipoMvto" },
                 "RECNO <> ?", { gasto }),
        (QStringList { "1|4202001|H|25.5000|C|LQ000001|LQ|31/03/2024|001|LUZ|M",
            "2|1292001|D|25.5000|P|LQ000001|LQ|31/03/2024|001|Liquidación al 31/03|M" }));
    // Only the counter-movement shares the cancellation number; the result line stays pending and
    // has none.
    QCOMPARE(Cuenta(d, "Movtos", "RECNO <> ? AND NdCancel = ?", { gasto, nc }), 1);
    // Both new lines belong to the same entry.
    QCOMPARE(Cuenta(d, "Movtos", "RECNO <> ? AND NdAs = (SELECT NdAs FROM " + d.tabla("Movtos") + " WHERE OrdAsto = 1)", { gasto }), 2);
    // March is month 03 in a year that starts in January. Only the side used is written: the other
    // one stays null and not zero.
    QCOMPARE(Filas(d, "SubCta24", { "CdCt", "DebFis03", "HabFis03" }),
        (QStringList { "1292001|25.5000|<null>", "4202001|<null>|25.5000" }));
    // V is the free state, so the semaphore taken for the posting has been given back.
    QCOMPARE(Filas(d, "SemaDalVex", { "Estado" }, "Codigo = 'S'"), QStringList { "V" });

    // A result of 0 goes on the Haber; a movement already cancelled is refused first.
    e.cajas().limpia();
    const qint32 otro = AltaMovtoBalLiq("4202001", QDate(2024, 4, 10), "5", "H");
    // Its match, so that the period's result is 0 and the entry balances.
    QVERIFY(AltaMovtoBalLiq("4202001", QDate(2024, 4, 12), "5", "D"));
    x.fechaIni = "01/04/2024";
    x.fechaFin = "30/04/2024";
    // Continue again: the first posting raised the property's revision.
    const ControlBalLiq sigue = ControlaBalLiq(x);
    QCOMPARE(sigue.mensaje, QString());
    QCOMPARE(sigue.revLiq, x.revLiq + 1);
    x.revLiq = sigue.revLiq;
    QCOMPARE(ContabilizaBalLiq(x, *SeleccionaMovtosBalLiq(x), Importe()), FinContaBalLiq::Hecha);
    // A zero result still gets its line, on the Haber and pending.
    QCOMPARE(Filas(d, "Movtos", { "DoH", "CSiCan" }, "CdCt = '1292001' AND Pts = 0 AND Chafe > ?", { QDate(2024, 4, 1) }),
        QStringList { "H|P" });
    QCOMPARE(Filas(d, "Movtos", { "DoH" }, "CdCt = '4202001' AND OrdAsto = 1 AND Chafe > ?", { QDate(2024, 4, 1) }),
        QStringList { "D" });
    QVERIFY(otro);
    // Marks the cancelled expenses too, so the selection brings back the movements just posted.
    // They match what the base holds, and the refusal can only be due to their being cancelled
    // already.
    x.estado[1] = true;
    const QStringList antes = todo();
    e.cajas().limpia();
    QCOMPARE(ContabilizaBalLiq(x, *SeleccionaMovtosBalLiq(x), Importe()), FinContaBalLiq::Rechazada);
    QCOMPARE(todo(), antes);
    QVERIFY(e.cajas().textos().value(0).contains("ya Cancelados"));
}

void TstBalLiq::contabilizaFallos_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const char* caso : { "alta", "contador", "sumas", "perdido" })
            QTest::addRow("%s %s", nombre, caso) << int(m) << QString(caso);
}

// A failure anywhere leaves movements, sums and counters as they were, the semaphore
// green and no "Proceso Finalizado sin detectar errores".
void TstBalLiq::contabilizaFallos()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    // An expense of 25.5 and an income of 40, whose result is the 14.5 passed to the posting
    // below.
    const qint32 a = AltaMovtoBalLiq("4202001", QDate(2024, 3, 10), "25.5", "D");
    QVERIFY(AltaMovtoBalLiq("1172001", QDate(2024, 3, 11), "40", "H"));
    EntradaBalLiq x = EntradaPrueba();
    const auto m = SeleccionaMovtosBalLiq(x);
    QVERIFY(m && m->size() == 2);
    const Base d = DalVex();
    // The cases break different moments of the run: alta the insertion of the result line,
    // contador the next number, with the six digits already at 999999, sumas the ledger title of
    // the result account, and perdido a movement that was selected and is gone.
    if (caso == "alta") {
        QVERIFY(FallaInsercion(d, "Movtos", "CdCt", "1292001"));
    } else if (caso == "contador") {
        QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex") + " SET CntActu = 999999 WHERE CdCnt = 'LQ'"));
    } else if (caso == "sumas") {
        // The result account's sums row key taken by another account.
        QVERIFY(Ejecuta(d, "DELETE FROM " + d.tabla("Titulo") + " WHERE CdTi = '1292'"));
    } else {
        QVERIFY(Ejecuta(d, "DELETE FROM " + d.tabla("Movtos") + " WHERE RECNO = ?", { a }));
    }
    // Taken after the damage is done, so that only changes made by the posting itself can show.
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    const FinContaBalLiq r = ContabilizaBalLiq(x, *m, *Importe::deTexto("14.5"));
    // Whether it ends as failed or refused depends on where the trouble is noticed; what matters
    // is that nothing remains.
    QVERIFY(r == FinContaBalLiq::Fallida || r == FinContaBalLiq::Rechazada);
    QCOMPARE(todo(), antes);
    QVERIFY(!e.cajas().textos().contains("Proceso Finalizado sin detectar errores"));
    QCOMPARE(Filas(d, "SemaDalVex", { "Estado" }, "Codigo = 'S'"), QStringList { "V" });
}

void TstBalLiq::seleccionCambiada_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const char* caso : { "importe", "nuevo", "cancelado" })
            QTest::addRow("%s %s", nombre, caso) << int(m) << QString(caso);
}

// Another workstation changed the period's movements after the selection: refused,
// nothing cancelled and no entry.
void TstBalLiq::seleccionCambiada()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    const qint32 a = AltaMovtoBalLiq("4202001", QDate(2024, 3, 10), "25.5", "D");
    QVERIFY(AltaMovtoBalLiq("1172001", QDate(2024, 3, 11), "40", "H"));
    EntradaBalLiq x = EntradaPrueba();
    // Pending and cancelled ones alike: the state read again is compared.
    x.estado[0] = x.estado[1] = true;
    // This is the older view of the data; the changes below are made behind its back.
    const auto m = SeleccionaMovtosBalLiq(x);
    QVERIFY(m && m->size() == 2);
    const Base d = DalVex();
    const QString recno = "El Movimiento con Recno " + QString::number(a);
    const QString otraVez = ": vuelva a seleccionar los Movimientos. NO SE CONTABILIZA";
    QString mensaje;
    // The message depends on what differs: a new amount is shown beside the old one, 25,50 D and
    // now 30,00 D; a movement that has come in is named by its own Recno n; a change of state
    // alone gives no figures.
    if (caso == "importe") {
        QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Movtos") + " SET Pts = ? WHERE RECNO = ?",
            { QVariant::fromValue(*Importe::deTexto("30")), a }));
        mensaje = recno + " ha cambiado en otro puesto (25,50 D, ahora 30,00 D)" + otraVez;
    } else if (caso == "nuevo") {
        const qint32 n = AltaMovtoBalLiq("4202001", QDate(2024, 3, 20), "3", "D");
        mensaje = "El Movimiento con Recno " + QString::number(n) + " ha entrado en la Selección desde otro puesto" + otraVez;
    } else {
        // With both states marked, this movement would still be selected and the number of rows
        // would not change, so only comparing the state can reveal it.
        QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Movtos") + " SET CSiCan = 'C' WHERE RECNO = ?", { a }));
        mensaje = recno + " ha cambiado en otro puesto" + otraVez;
    }
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    QCOMPARE(ContabilizaBalLiq(x, *m, *Importe::deTexto("14.5")), FinContaBalLiq::Rechazada);
    // Exactly one box: the run stops at the first difference and reports no success after it.
    QCOMPARE(e.cajas().textos(), QStringList { mensaje });
    QCOMPARE(todo(), antes);
}

// Needs a full application object and not a plain console one, because pages are composed with
// fonts and printed to PDF.
QTEST_MAIN(TstBalLiq)
#include "tst_balliq.moc"
