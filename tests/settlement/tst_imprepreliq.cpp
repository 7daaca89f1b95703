/*
 * Exercises the printing of a property's pre-settlement, from the checks on the key the user
 * enters to the text and positions in the PDF. Tests that need data open an environment and a
 * session, call prepara(), insert expense lines with linea() and, where the layout matters, change
 * rows of the print model with modelo(). The lines are then gathered through datos() and printed
 * by ImprimeColumnas() in column form or ListaRelacionGastos() as a relation. Results are read in
 * three ways: the variables returned, the strokes kept in the document, and the words found in the
 * PDF made from it. The order matters, because a print sees just the lines and model rows stored
 * before it.
 */
#include "PruebaImprePreLiq.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "layouts/CargaModeloListado.h"
#include "platform/Registro.h"
#include "shell/AAA_PrincipalAdo.h"

using namespace velmor;
using namespace velmor::prueba;

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name. Those filled by FilasMotor() repeat their test for each row
// it adds; tests that fix Motor::SQLite do not use such rows.
class TstImprePreLiq : public QObject
{
    Q_OBJECT
private slots:
    void listado_data();
    void listado();
    void redondeosYHonorarios_data();
    void redondeosYHonorarios();
    void claves_data() { FilasMotor(); }
    void claves();
    void reunion_data() { FilasMotor(); }
    void reunion();
    void columnasPorPaginas_data() { FilasMotor(); }
    void columnasPorPaginas();
    void relacionTotales_data() { FilasMotor(); }
    void relacionTotales();
    void relacionGruposYMarcos_data() { FilasMotor(); }
    void relacionGruposYMarcos();
    void totalesSinDependerDelModelo_data() { FilasMotor(); }
    void totalesSinDependerDelModelo();
    void importeEnColumnaEstrecha();
    void resumenGruposColumnas();
    void relacionPorPaginas();
    void sinLineasDeColumna();
    void variablesDocumento_data();
    void variablesDocumento();
    void etiquetasDeCabecera();
    void logoDeLaEmpresa();
    void titulosDeColumna();
};


void TstImprePreLiq::listado_data()
{
    QTest::addColumn<bool>("relacion");
    QTest::addColumn<QString>("ndCols");
    QTest::addColumn<QString>("esperado");
    // The column count picks the smallest form that holds it: 1 to 4 use PreLiq4C, 5 and 6
    // PreLiq6C, 7 and 8 PreLiq8C. Both edges of the two wider forms are covered, so a shifted
    // limit fails a row.
    QTest::newRow("1") << false << "1" << "PreLiq4C";
    QTest::newRow("4") << false << "4" << "PreLiq4C";
    QTest::newRow("5") << false << "5" << "PreLiq6C";
    QTest::newRow("6") << false << "6" << "PreLiq6C";
    QTest::newRow("7") << false << "7" << "PreLiq8C";
    QTest::newRow("8") << false << "8" << "PreLiq8C";
    // "X" is the column count that DimeDatosFincaImprePreLiq gives for a property it does not
    // find, as claves() checks. It falls back to the narrowest form.
    QTest::newRow("sin finca") << false << "X" << "PreLiq4C";
    // For a relation the column count is ignored: 5 would otherwise give PreLiq6C.
    QTest::newRow("relacion") << true << "5" << "RelGtos";
}

void TstImprePreLiq::listado()
{
    QFETCH(bool, relacion);
    QFETCH(QString, ndCols);
    QFETCH(QString, esperado);
    QCOMPARE(ListadoImprePreLiq(relacion, ndCols), esperado);
    // The ruling mark is the letter after the fifteen digits. Without a letter the answer is the
    // same as for an explicit "N", so a model row without the mark prints no rules.
    QCOMPARE(ConRayasDeFrontera("036451089000285"), QString("N"));
    QCOMPARE(ConRayasDeFrontera("036451089000285S"), QString("S"));
    QCOMPARE(ConRayasDeFrontera("036451089000285N"), QString("N"));
}

void TstImprePreLiq::redondeosYHonorarios_data()
{
    QTest::addColumn<QString>("honorarios");
    QTest::addColumn<QString>("tpc");
    QTest::addColumn<QString>("ajuste");
    QTest::addColumn<QString>("texto");
    // The fee includes its tax, so the base is worked out backwards: 100.01 / 1.21 = 82.6529,
    // rounded to 82,65, and 21% of that is 17,36. Base and tax add up to 100,01 again.
    QTest::newRow("100,01 al 21") << "100.01" << "21" << "Si" << "HONORARIOS: 21% S/82,65  = 17,36 ";
    QTest::newRow("116 al 16") << "116" << "16" << "Si" << "HONORARIOS: 16% S/100,00  = 16,00 ";
    // The rate keeps its decimals in the text and in the sum: 110.5 / 1.105 = 100,00, leaving
    // 10,50 of tax.
    QTest::newRow("tipo con decimales") << "110.5" << "10.5" << "Si" << "HONORARIOS: 10,5% S/100,00  = 10,50 ";
    QTest::newRow("No") << "116" << "16" << "No" << "HONORARIOS, Iva Incluido";
    // The setting is compared with its capitals: just "Si" gives the breakdown, while "si" behaves
    // like "No".
    QTest::newRow("si en minusculas") << "116" << "16" << "si" << "HONORARIOS, Iva Incluido";
}

void TstImprePreLiq::redondeosYHonorarios()
{
    QFETCH(QString, honorarios);
    QFETCH(QString, tpc);
    QFETCH(QString, ajuste);
    QFETCH(QString, texto);
    ReiniciaConstantes();
    dos();
    // deTexto() gives a result that must be dereferenced, so each amount in the rows has to be a
    // valid number with a decimal point, although the printed text uses a comma.
    QCOMPARE(TextoHonorarios(*Importe::deTexto(honorarios), *Importe::deTexto(tpc), ajuste), texto);
    // Halves go to the even digit.
    QCOMPARE(RedondeaMoneda(*Importe::deTexto("10.125")), *Importe::deTexto("10.12"));
    // 10.375 goes up to 10.38 while 10.125 above goes down to 10.12, since 8 and 2 are the even
    // digits. Rounding halves up would give 10.13 for the first, so the pair tells the two rules
    // apart.
    QCOMPARE(RedondeaMoneda(*Importe::deTexto("10.375")), *Importe::deTexto("10.38"));
    QCOMPARE(RedondeaMoneda(*Importe::deTexto("-10.125")), *Importe::deTexto("-10.12"));
    // A plain number has no thousands separator and no padding zeros, unlike the amounts printed
    // elsewhere, such as "1.000,00".
    QCOMPARE(NumeroPlano(*Importe::deTexto("1000")), QString("1000"));
    QCOMPARE(NumeroPlano(*Importe::deTexto("12.5")), QString("12,5"));
}

// The checks of the key in their order, with the listing chosen by the columns.
void TstImprePreLiq::claves()
{
    // The macro provides the variable motor, which the session below needs, so it has to come
    // first.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    // The 9 gives the property nine columns, one more than the widest column form holds. That is
    // what makes the column listing fail below.
    QVERIFY(prepara(e, s, 9));
    // The key starts out wrong in its listing type, -1. The test then repairs or spoils one field
    // at a time and keeps the rest, so each message expected below depends on the values left by
    // the steps before it.
    ClaveImprePreLiq c { -1, "9", "012", "O", "31/03/2024" };
    QCOMPARE(ControlaFincaImprePreLiq(c).mensaje, QString("Indicar Tipo Listado a Imprimir (Columnas o Relación)"));
    c.tipoListado = 0;
    QCOMPARE(ControlaFincaImprePreLiq(c).mensaje, QString("Con 9 Columnas Imprimir SOLO Relación"));
    // Type 1 is the relation, which takes any number of columns here, so the same key now passes
    // with an empty message.
    c.tipoListado = 1;
    QCOMPARE(ControlaFincaImprePreLiq(c).mensaje, QString());
    // 30 March is not the end of its month, which an ordinary settlement requires. The refusal
    // also marks itself as one of date and names the date field.
    c.fecha = "30/03/2024";
    const RechazoImprePreLiq r = ControlaFincaImprePreLiq(c);
    QCOMPARE(r.mensaje, QString("En Liq.Ordinaria, la Fecha debe ser Fin de Mes"));
    QVERIFY(r.deFecha && r.campo == CampoImprePreLiq::FeDoc);
    // The same 30 March gets past the month-end rule with type "E" and is refused later, when no
    // pre-settlement is found for it.
    c.tipo = "E";
    QCOMPARE(ControlaFincaImprePreLiq(c).mensaje, QString("No existe PreLiquidación para esa Finca, Fecha y Tipo"));
    c.tipo = "X";
    QVERIFY(ControlaFincaImprePreLiq(c).campo == CampoImprePreLiq::TipLiq);
    c.tipo = "O";
    // A valid month end with no pre-settlement stored, so the refusal comes from the search and
    // not from the date rule.
    c.fecha = "31/12/2024";
    QCOMPARE(ControlaFincaImprePreLiq(c).mensaje, QString("No existe PreLiquidación para esa Finca, Fecha y Tipo"));
    QCOMPARE(ControlaFechaImprePreLiq("O", "31/01/2025"),
        QString("Error: Fecha IGUAL o Posterior a ") + Constantes().FechaTopeEjerActu);
    // The key still has the date that gave "No existe PreLiquidación" above, yet the message is
    // now about the phase. The phase is therefore checked before the pre-settlement is looked for.
    for (const char* fase : { "FRAHONOR", "LIQUID", "CONTALIQ" }) {
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET FaseLiq = ?", { QString(fase) }));
        QCOMPARE(ControlaFincaImprePreLiq(c).mensaje, QString("La 'Fase de Liquidación' de la Finca NO es 'PRELIQ'"));
    }
    c.cdFin = "013";
    QCOMPARE(ControlaFincaImprePreLiq(c).mensaje, QString("La Finca 013 ha desaparecido"));
    // A code that is not a number has its own message, different from that of a well-formed code
    // with no property, such as 013.
    c.cdFin = "01a";
    QCOMPARE(ControlaFincaImprePreLiq(c).mensaje, QString("Lo indicado como Código Finca NO ES UN NÚMERO"));
    QCOMPARE(DimeDatosFincaImprePreLiq("012").ndCols, QString("9"));
    QCOMPARE(DimeDatosFincaImprePreLiq("012").texto, QString("COMUNIDAD DOCE"));
    QCOMPARE(DimeDatosFincaImprePreLiq("099").ndCols, QString("X"));
}

// The lines read in Cola order with their signs; uniting by concept only among lines
// that may unite; the work tables replaced at each gathering and dropped when empty.
void TstImprePreLiq::reunion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // A private expense of code 01 comes first: later 01 lines never join its row.
    QVERIFY(linea(1, "01", "AGUA PARTICULAR", 0, "5.00"));
    QVERIFY(linea(2, "01", "AGUA", 2, "100.00"));
    QVERIFY(linea(3, "HO", "HONORARIOS", 0, "50.00"));
    QVERIFY(linea(4, "01", "AGUA ABONO", 3, "30.00", "H"));
    QVERIFY(linea(5, "HO", "HONORARIOS BIS", 0, "10.00"));
    QVERIFY(linea(6, QVariant(QMetaType::fromType<QString>()), "SIN CODIGO", 1, "7.00"));
    // The code is entered with a leading space and is expected back as "2". Being an "H" line on
    // its own, its amount comes out as -8.
    QVERIFY(linea(7, " 2", "LUZ", 1, "8.00", "H"));
    MovimientosPreparados m;
    QCOMPARE(BuscaMovimientosPreparados("012", m), FinPreparados::Hecho);
    QVERIFY(m.unir);
    QStringList r;
    for (const LineaPreparada& l : m.lineas)
        r << QString("%1|%2|%3|%4|%5").arg(l.cola).arg(l.cdCo, l.txCoKum).arg(l.ndColumna).arg(l.pts.texto());
    // Cola 4 is missing from the expected rows because its amount went into row 2. Comparing the
    // whole list at once also fixes the order and the number of rows.
    QCOMPARE(r,
        (QStringList { "1|01|AGUA PARTICULAR|0|5.0000", "2|01|AGUA|2|70.0000", "3|HO|HONORARIOS|0|50.0000",
            "5|HO|HONORARIOS BIS|0|10.0000", "6||SIN CODIGO|1|7.0000", "7|2|LUZ|1|-8.0000" }));
    const Base& c = Estado().BaseComodos;
    // One table holds six rows, as many as the lines returned, and the other seven, as many as the
    // lines entered.
    QCOMPARE(Cuenta(c, m.tablaLineas), 6);
    QCOMPARE(Cuenta(c, m.tablaUnida), 7);

    // Not united when the first line says "N"; the earlier tables are gone.
    const MovimientosPreparados antes = m;
    // The mark is changed on Cola 1 alone and that is enough to stop the uniting for the whole
    // pre-settlement. The copy taken just before keeps the old table names, since the next call
    // replaces m.
    QVERIFY(Ejecuta(Estado().DaoBaseLiqDeFin,
        "UPDATE " + Estado().DaoBaseLiqDeFin.tabla("MvPreLiq") + " SET UnirMvtos = 'N' WHERE Cola = 1"));
    QCOMPARE(BuscaMovimientosPreparados("012", m), FinPreparados::Hecho);
    QCOMPARE(m.lineas.size(), 7);
    QVERIFY(!ExisteTabla(c, antes.tablaUnida) && !ExisteTabla(c, antes.tablaLineas));

    // A code that is not a property finds nothing, and no table is left.
    const QStringList tablas = TablasDeBase(c);
    MovimientosPreparados otra;
    // The quotes must be taken as part of the code. Read as SQL, the condition would hold for
    // every line and the result would not be SinMovimientos.
    QCOMPARE(BuscaMovimientosPreparados("012' OR '1' = '1", otra), FinPreparados::SinMovimientos);
    // The count still includes the two tables of m: a gathering that finds nothing must clear its
    // own tables without touching those of another object.
    QCOMPARE(TablasDeBase(c).size(), tablas.size());
    BorraMovimientosPreparados(m);
    // Two tables fewer, the pair that m named. Whoever gathers the lines has to call this when
    // finished, or the pair stays in the base.
    QCOMPARE(TablasDeBase(c).size(), tablas.size() - 2);
}

// The column form: body lines from 3550 every 200 twips down to 8950; the 29th after
// "Suma y Sigue" on a second page; the foot with the group shares and TotGral.
void TstImprePreLiq::columnasPorPaginas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    modelo("PreLiq4C", 0, "TxLin = ?, Top = ?", { "030000900000300", 50 });
    const Base& l = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(l,
        "UPDATE " + l.tabla("DefineLista2")
            + " SET Height = 200 WHERE QueListado = 'PRELIQ4C' AND Cola BETWEEN 701 AND 949"));
    // Each line has its own code, so uniting leaves all 29, and its own text, so a single word
    // finds it in the PDF. Odd lines go to column 2 and even ones to column 1, giving 15 and 14
    // lines of 1,00.
    for (int i = 1; i <= 29; ++i)
        QVERIFY(linea(i, QString("%1").arg(i, 2, 10, QChar('0')), QString("G%1").arg(i, 2, 10, QChar('0')),
            i % 2 + 1, "1.00"));
    QVERIFY(linea(30, "HO", "HONORARIOS", 0, "121.00"));
    QVERIFY(linea(31, "GP", "GASTO PROPIETARIO", 0, "20.00"));
    const DatosImprePreLiq d = datos();
    QCOMPARE(d.lineas.size(), 31);
    const auto r = ImprimeColumnas(d, "PreLiq4C", "00");
    QVERIFY(r);
    QCOMPARE(r->documento.NdHojas(), 2);
    QCOMPARE(variable(r->variables, "TotGral"), QString("170,00 ")); // 14 + 15 + 121 + 20
    QCOMPARE(variable(r->variables, "TxGtoPar01"), QString("*** 1 Gastos Particulares"));
    QCOMPARE(variable(r->variables, "TexHonor"), QString("HONORARIOS, Iva Incluido."));
    QCOMPARE(variable(r->variables, "TxParte01"), QString("Grupo 1: 1000 de 1000 S/14,00 "));
    QCOMPARE(variable(r->variables, "ToCol02"), QString("15,00 "));
    QCOMPARE(variable(r->variables, "Parte03"), QString());
    // Read after printing, so that the tops and heights used below come from the model the form
    // has loaded.
    const ModeloListado m = ModeloCargado();
    QTemporaryDir dir;
    const QString pdf = imprime(r->documento, dir, "columnas.pdf");
    QVERIFY(!pdf.isEmpty());
    const auto paginas = PalabrasPdf(pdf);
    QCOMPARE(paginas.size(), 2);
    // A tolerance of 20 twips is one point, the unit of PDF positions.
    QVERIFY2(qAbs(topDe(paginas.at(0), "G01") - 3550) <= 20, qPrintable(QString::number(topDe(paginas.at(0), "G01"))));
    QVERIFY(qAbs(topDe(paginas.at(0), "G02") - 3750) <= 20);
    QVERIFY(qAbs(topDe(paginas.at(0), "G28") - 8950) <= 20);
    // topDe() gives -1 for a word that is not on the page.
    QCOMPARE(topDe(paginas.at(0), "G29"), -1.0);
    const double sigue = topDe(paginas.at(0), "Sigue");
    // In the column form "Suma y Sigue" hangs from the last line printed, 8950. The relation
    // measures it from 9000 instead, as relacionPorPaginas() checks.
    QVERIFY2(qAbs(sigue - (8950 + m.ArrTopLinea.at(11))) <= 20, qPrintable(QString::number(sigue)));
    const int inicio2 = 3000 + 300 + m.ArrTopLinea.at(12) + m.ArrAltoLinea.at(12) + 50;
    QVERIFY2(qAbs(topDe(paginas.at(1), "G29") - inicio2) <= 20, qPrintable(QString::number(topDe(paginas.at(1), "G29"))));
    QCOMPARE(topDe(paginas.at(1), "Sigue"), -1.0);
    QVERIFY(!BuscaPalabra(paginas.at(1), "Anterior").isEmpty());
    const QStringList texto = TextoPaginasPdf(pdf);
    // The grand total belongs to the last page; on the first it would pass for a final figure.
    QVERIFY2(texto.at(1).contains("170,00"), qPrintable(texto.at(1)));
    QVERIFY(!texto.at(0).contains("170,00"));
}

// The relation's grand total: private expenses, the fee only on an ordinary one (a
// fee line with a column still counted once, as the fee) and the groups.
void TstImprePreLiq::relacionTotales()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(linea(1, "01", "LIMPIEZA", 1, "600.00"));
    QVERIFY(linea(2, "02", "ASCENSOR", 1, "400.00"));
    // The fee line has column 1 on purpose. If it were also added to its group, Portal would total
    // 1.100,00, the figure that must not appear at the end of the test.
    QVERIFY(linea(3, "HO", "HONORARIOS", 1, "100.00"));
    QVERIFY(linea(4, "GP", "PARTICULAR", 0, "30.00"));
    QTemporaryDir dir;
    for (const QString tipo : { "O", "E" }) {
        // The hint line names the settlement printed, its number as the header holds it.
        DatosImprePreLiq d = datos(tipo);
        QCOMPARE(d.cabecera.value("ndliq").toString(), QString("LQ000007"));
        // Spaces are put around the number to show that the hint repeats the header's value
        // untrimmed, which is why two spaces follow "Nº" in the expected text.
        d.cabecera.insert("ndliq", " LQ000007 ");
        QStringList pistas;
        const auto r = ListaRelacionGastos(d, "00", {}, nullptr, [&](const QString& t) { pistas << t; });
        QVERIFY(r);
        QCOMPARE(pistas, QStringList { (tipo == "O" ? "Liquidacion Ordinaria Nº " : "Liquidacion Extraordinaria Nº ")
                                       + QString(" LQ000007 ") });
        // The groups give 600 + 400 = 1.000 and the private expense 30. The ordinary one adds the
        // fee of 100 for 1.130,00; the extraordinary one leaves it out for 1.030,00.
        const QString esperado = tipo == "O" ? "1.130,00 " : "1.030,00 ";
        QCOMPARE(variable(r->variables, "TotGral"), esperado);
        // The fee amount is filled in for both types, even for "E", where it is not part of the
        // grand total.
        QCOMPARE(variable(r->variables, "TotHonor"), QString("100,00 "));
        QCOMPARE(variable(r->variables, "CdPro"), QString("Todos"));
        QCOMPARE(variable(r->variables, "xxx_Direc"), QString("CALLE MAYOR 1"));
        const QStringList texto = TextoPaginasPdf(imprime(r->documento, dir, tipo + ".pdf"));
        QCOMPARE(texto.size(), 1);
        QVERIFY2(texto.at(0).contains(esperado.trimmed()), qPrintable(texto.at(0)));
        QVERIFY(texto.at(0).contains("Total Portal"));
        QVERIFY(!texto.at(0).contains("1.100,00"));
    }
}

// Groups with their totals, parts and halves to even; the frames of the ruled model.
void TstImprePreLiq::relacionGruposYMarcos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // Adds a fourth column of 200 parts, so that the lines of column 4 form a group. Without it
    // they would belong to a column the property lacks.
    QVERIFY(AltaColumna("012", 4, "Garaje", "200"));
    // The final "S" turns the ruling on. The end of the test prints with the same fifteen digits
    // and no letter to get no rules.
    modelo("RelGtos", 0, "TxLin = ?, Top = ?", { "030000900000300S", 50 });
    const Base& lt = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(lt,
        "UPDATE " + lt.tabla("DefineLista2") + " SET Height = 200 WHERE QueListado = 'RELGTOS' AND Cola BETWEEN 701 AND 949"));
    QVERIFY(linea(1, "01", "AGUA", 1, "10.00"));
    QVERIFY(linea(2, "02", "LUZ", 2, "10.10"));
    QVERIFY(linea(3, "03", "PINTURA", 1, "5.50"));
    QVERIFY(linea(4, "04", "CERRAJERO", 2, "0.025"));
    QVERIFY(linea(5, "05", "PUERTA", 4, "10.30"));
    QVERIFY(linea(6, "06", "MANDO", 4, "0.075"));
    QVERIFY(linea(7, "07", "REVISION", 3, "9.00"));
    const auto r = ListaRelacionGastos(datos(), "00");
    QVERIFY(r);
    // 15,50 + 10,12 + 10,38, the column of no parts adding nothing.
    QCOMPARE(variable(r->variables, "TotGral"), QString("36,00 "));
    QTemporaryDir dir;
    const QString pdf = imprime(r->documento, dir, "relacion.pdf");
    const QString texto = TextoPaginasPdf(pdf).value(0);
    for (const char* t : { "Grupo 1: Portal", "Total Portal", "15,50", "1000 de 1000", "10,12", "500 de 500",
             "10,38", "200 de 200", "0 de 0", "Total Liquidación" })
        QVERIFY2(texto.contains(QString::fromUtf8(t)), t);
    const auto palabras = PalabrasPdf(pdf).value(0);
    const QList<Palabra> portal = BuscaPalabra(palabras, "Portal");
    QVERIFY(!portal.isEmpty());
    // PDF positions are in points, hence the 20 to get twips. The group's heading takes the place
    // 200 above its first expense, at 3350.
    QVERIFY2(qAbs(portal.first().yMin * 20 - 3350) <= 20, qPrintable(QString::number(portal.first().yMin * 20)));
    QVERIFY(qAbs(topDe(palabras, "AGUA") - 3550) <= 20);
    // PINTURA was entered third, after a line of column 2, but prints second: lines are grouped by
    // column before they are placed.
    QVERIFY(qAbs(topDe(palabras, "PINTURA") - 3750) <= 20);
    // The frame of the page, its rules and the box of the grand total.
    const DocumentoTwips& doc = r->documento;
    // The page frame is double: the outer box runs from 600 to 10920 across and from 2910 to 9320
    // down, and the inner rules lie 30 twips inside it, at 630, 10890, 2940 and 9290.
    QVERIFY(hayLinea(doc, 1, 600, 2910, 10920, 2910));
    QVERIFY(hayLinea(doc, 1, 630, 2940, 10890, 2940));
    QVERIFY(hayLinea(doc, 1, 630, 3270, 10890, 3270));
    QVERIFY(hayLinea(doc, 1, 630, 9005, 10890, 9005));
    QVERIFY(hayLinea(doc, 1, 630, 9290, 10890, 9290));
    QVERIFY(hayLinea(doc, 1, 600, 9320, 10920, 9320));
    QVERIFY(hayLinea(doc, 1, 600, 2910, 600, 9320));
    QVERIFY(hayLinea(doc, 1, 10920, 2910, 10920, 9320));
    QVERIFY(hayLinea(doc, 1, 600, 9410, 10920, 9410));
    // The upright rule of the total's box starts at 9440, 30 below the box's top rule at 9410, and
    // likewise stops 30 short at the bottom.
    QVERIFY(hayLinea(doc, 1, 9720, 9440, 9720, 13500 + 270 - 30));

    // Without ruling: the same lines, no frame.
    modelo("RelGtos", 0, "TxLin = ?", { "030000900000300" });
    const auto sinRayas = ListaRelacionGastos(datos(), "00");
    QVERIFY(sinRayas);
    // Not one line stroke may be left on the page, so the box of the total depends on the mark as
    // well as the frame.
    for (const TrazoTwips& t : sinRayas->documento.hoja(1))
        QVERIFY(t.tipo != TrazoTwips::Tipo::Linea);
}

// The grand total never depends on what the model prints: a hidden amount column, a
// missing "Suma y Sigue" row or a hidden fourth column.
void TstImprePreLiq::totalesSinDependerDelModelo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(linea(1, "01", "AGUA", 1, "10.00"));
    QVERIFY(linea(2, "02", "LUZ", 2, "20.00"));
    const DatosImprePreLiq d = datos();
    // Row 703 is the second amount column, and a width of 99 hides it. The total of that column
    // must still be 20,00, so adding up cannot be tied to drawing.
    modelo("PreLiq4C", 703, "Width = 99");
    const auto c = ImprimeColumnas(d, "PreLiq4C", "00");
    QVERIFY(c);
    QCOMPARE(variable(c->variables, "TotGral"), QString("30,00 "));
    QCOMPARE(variable(c->variables, "ToCol02"), QString("20,00 "));
    const Base& l = Estado().BaseListaTbq;
    // Takes away the "Suma y Sigue" row before the relation is printed. The lines in d were
    // gathered earlier and do not change, so a different total could come only from the model.
    QVERIFY(Ejecuta(l, "DELETE FROM " + l.tabla("DefineLista2") + " WHERE QueListado = 'RELGTOS' AND Cola = 961"));
    modelo("RelGtos", 704, "Width = 99");
    modelo("RelGtos", 702, "Width = 99");
    const auto r = ListaRelacionGastos(d, "00");
    QVERIFY(r);
    QCOMPARE(variable(r->variables, "TotGral"), QString("30,00 "));
}

// An amount wider than the column a redesigned model gives it is printed whole, on
// the body lines and on the total line.
void TstImprePreLiq::importeEnColumnaEstrecha()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    // 400 twips are 20 points, too little for "100,00" in ordinary type, so a print that cut to
    // the column would lose digits.
    modelo("PreLiq4C", 702, "Width = 400");
    QVERIFY(linea(1, "01", "AGUA", 1, "100.00"));
    QVERIFY(linea(2, "02", "LUZ", 1, "900.00"));
    const auto r = ImprimeColumnas(datos(), "PreLiq4C", "00");
    QVERIFY(r);
    QTemporaryDir dir;
    const QString pdf = imprime(r->documento, dir, "estrecha.pdf");
    QVERIFY(!pdf.isEmpty());
    const QString texto = TextoPaginasPdf(pdf).value(0);
    QVERIFY2(QRegularExpression("AGUA +100,00").match(texto).hasMatch(), qPrintable(texto));
    QVERIFY2(QRegularExpression("LUZ +900,00").match(texto).hasMatch(), qPrintable(texto));
    // The total, 100 + 900, is wider than either line and has a thousands separator, which makes
    // it the hardest amount to fit.
    QVERIFY2(QRegularExpression("Total Liquidación +1\\.000,00").match(texto).hasMatch(), qPrintable(texto));
}

// The column form's final block: a column of no parts shares nothing but still names
// its total, a column the property lacks gives no group, the fee is every fee line
// (one with a column too) under the last one's text; the totals line leaves a zero
// column blank.
void TstImprePreLiq::resumenGruposColumnas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(linea(1, "01", "AGUA", 1, "10.00"));
    QVERIFY(linea(2, "02", "LUZ", 1, "5.50"));
    QVERIFY(linea(3, "03", "ASCENSOR", 3, "7.00"));
    // This test does not add column 4, so the property lacks it: the amount shows in the totals
    // line but gives no group and no share.
    QVERIFY(linea(4, "04", "GARAJE", 4, "9.00"));
    // Two fees, one with a column, and private expenses that cancel out.
    QVERIFY(linea(5, "HO", "HONORARIOS ENERO", 0, "50.00"));
    QVERIFY(linea(6, "HO", "HONORARIOS FEBRERO", 2, "60.00"));
    QVERIFY(linea(7, "GP", "PARTICULAR", 0, "20.00"));
    QVERIFY(linea(8, "GP", "ABONO PARTICULAR", 0, "20.00", "H"));
    const auto r = ImprimeColumnas(datos(), "PreLiq4C", "00");
    QVERIFY(r);
    QStringList grupos;
    for (const char* c : { "1", "2", "3", "4" })
        for (const char* n : { "Parte0", "TxParte0", "ToCol0" })
            grupos << variable(r->variables, QString(n) + c);
    // Three entries per column: share, text and total. Column 2 is blank although the second fee
    // names it, because fees are kept out of the columns. Column 3 has a share of 0,00 beside a
    // total of 7,00.
    QCOMPARE(grupos,
        (QStringList { "15,50 ", "Grupo 1: 1000 de 1000 S/15,50 ", "15,50 ", "", "", "", "0,00 ",
            "Grupo 3: 0 de 0 S/7,00 ", "7,00 ", "", "", "" }));
    QCOMPARE(variable(r->variables, "TexHonor"), QString("HONORARIOS FEBRERO, Iva Incluido."));
    QCOMPARE(variable(r->variables, "TotHonor"), QString("110,00 "));
    // The private expenses are 20 - 20 = 0, and a zero sum blanks both the text and the amount,
    // though there are two such lines.
    QCOMPARE(variable(r->variables, "TxGtoPar01"), QString());
    QCOMPARE(variable(r->variables, "GtoPar01"), QString());
    // 15,50 from column 1 and 110,00 of fees. The 7,00 of the column without parts and the 9,00 of
    // the missing column are left out.
    QCOMPARE(variable(r->variables, "TotGral"), QString("125,50 "));
    QTemporaryDir dir;
    const QString texto = TextoPaginasPdf(imprime(r->documento, dir, "grupos.pdf")).value(0);
    // The fee of 60,00 must not show as a body line or in column 2; it is printed only as part of
    // the 110,00.
    QVERIFY(!texto.contains("60,00") && !texto.contains("PARTICULAR"));
    // The totals line adds what the body prints, so it does include the 7,00 and 9,00 left out of
    // the grand total. Column 2 leaves just spaces between 15,50 and 7,00.
    QVERIFY2(QRegularExpression("Total Liquidación +15,50 +7,00 +9,00").match(texto).hasMatch(), qPrintable(texto));
}

// The relation over two pages: "Suma y Sigue" under the body limit of the first, the
// next expense line at the second page's start under "Suma Anterior", the group's
// header not repeated and the closing lines on the last page only.
void TstImprePreLiq::relacionPorPaginas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    modelo("RelGtos", 0, "TxLin = ?, Top = ?", { "030000900000300", 50 });
    const Base& l = Estado().BaseListaTbq;
    QVERIFY(Ejecuta(l,
        "UPDATE " + l.tabla("DefineLista2") + " SET Height = 200 WHERE QueListado = 'RELGTOS' AND Cola BETWEEN 701 AND 949"));
    // All the lines fall in group 1, so the page break comes in the middle of a group, the case
    // where a repeated heading or an early group total would show.
    for (int i = 1; i <= 29; ++i)
        QVERIFY(linea(i, QString("%1").arg(i, 2, 10, QChar('0')), QString("G%1").arg(i, 2, 10, QChar('0')), 1, "1.00"));
    const auto r = ListaRelacionGastos(datos(), "00");
    QVERIFY(r);
    QCOMPARE(r->documento.NdHojas(), 2);
    const ModeloListado m = ModeloCargado();
    QTemporaryDir dir;
    const QString pdf = imprime(r->documento, dir, "relpaginas.pdf");
    const auto paginas = PalabrasPdf(pdf);
    QCOMPARE(paginas.size(), 2);
    QVERIFY(qAbs(topDe(paginas.at(0), "G01") - 3550) <= 20);
    QVERIFY(qAbs(topDe(paginas.at(0), "G28") - 8950) <= 20);
    QCOMPARE(topDe(paginas.at(0), "G29"), -1.0);
    const double sigue = topDe(paginas.at(0), "Sigue");
    // The relation measures from the body limit, 9000, rather than from the last line at 8950 as
    // the column form does.
    QVERIFY2(qAbs(sigue - (9000 + m.ArrTopLinea.at(11))) <= 20, qPrintable(QString::number(sigue)));
    const int inicio2 = 3000 + 300 + m.ArrTopLinea.at(12) + m.ArrAltoLinea.at(12) + 50;
    QVERIFY2(qAbs(topDe(paginas.at(1), "G29") - inicio2) <= 20, qPrintable(QString::number(topDe(paginas.at(1), "G29"))));
    QVERIFY(!BuscaPalabra(paginas.at(1), "Anterior").isEmpty());
    QCOMPARE(topDe(paginas.at(1), "Sigue"), -1.0);
    const QStringList texto = TextoPaginasPdf(pdf);
    QVERIFY(texto.at(0).contains("Grupo 1: Portal") && !texto.at(1).contains("Grupo 1:"));
    QVERIFY(texto.at(1).contains("Total Portal") && !texto.at(0).contains("Total Portal"));
    QVERIFY(texto.at(1).contains(QString::fromUtf8("Total Liquidación")) && !texto.at(0).contains(QString::fromUtf8("Liquidación ")));
    // The 28 lines printed on the first page, of 1,00 each, make the 28,00 carried forward.
    QVERIFY2(QRegularExpression("Sigue +28,00 +0,00").match(texto.at(0)).hasMatch(), qPrintable(texto.at(0)));
}

// Only fee and private-expense lines: one page in either form, no body line; the
// column form's totals line has no amounts, the relation's shows zero totals.
void TstImprePreLiq::sinLineasDeColumna()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(linea(1, "HO", "HONORARIOS", 0, "121.00"));
    QVERIFY(linea(2, "GP", "PARTICULAR", 0, "20.00"));
    const DatosImprePreLiq d = datos();
    QTemporaryDir dir;
    const auto c = ImprimeColumnas(d, "PreLiq4C", "00");
    QVERIFY(c);
    QCOMPARE(c->documento.NdHojas(), 1);
    QCOMPARE(variable(c->variables, "TotGral"), QString("141,00 "));
    QStringList texto = TextoPaginasPdf(imprime(c->documento, dir, "c.pdf"));
    QCOMPARE(texto.size(), 1);
    // Only spaces may stand between the words and the end of the line, so an amount of any size,
    // zero included, makes this fail.
    QVERIFY2(QRegularExpression(QString::fromUtf8("Total Liquidación *\\n")).match(texto.at(0)).hasMatch(),
        qPrintable(texto.at(0)));
    QVERIFY(!texto.at(0).contains("PARTICULAR"));
    const auto r = ListaRelacionGastos(d, "00");
    QVERIFY(r);
    QCOMPARE(r->documento.NdHojas(), 1);
    QCOMPARE(variable(r->variables, "TotGral"), QString("141,00 "));
    texto = TextoPaginasPdf(imprime(r->documento, dir, "r.pdf"));
    QVERIFY2(QRegularExpression(QString::fromUtf8("Total Liquidación +0,00 +0,00")).match(texto.at(0)).hasMatch(),
        qPrintable(texto.at(0)));
    QVERIFY(!texto.at(0).contains("Grupo "));
}

void TstImprePreLiq::variablesDocumento_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("relacion");
    QTest::addColumn<QString>("periodo");
    // The same ordinary settlement has a period built from dates in the column form and a blank
    // one in the relation row below, which copies the stored text.
    QTest::newRow("columnas O") << "O" << false << "Del 01/01/2024 al 31/03/2024";
    QTest::newRow("columnas E sin periodo") << "E" << false << "Liquidación ExtraOrdinaria";
    QTest::newRow("columnas D periodo vacio") << "D" << false << "";
    QTest::newRow("relacion O") << "O" << true << "";
    QTest::newRow("relacion D") << "D" << true << "";
}

// The document's variables in their order: the relation has the property, owner and
// addressee entries and the period as stored; the column form builds the period and
// ends with the groups.
void TstImprePreLiq::variablesDocumento()
{
    QFETCH(QString, tipo);
    QFETCH(bool, relacion);
    QFETCH(QString, periodo);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    const Base liq = Estado().DaoBaseLiqDeFin;
    // The test needs a header for type "D", so one is added here with the same date and property
    // details. The expected list can then be the same for every type except for the period.
    QVERIFY(Ejecuta(liq,
        "INSERT INTO " + liq.tabla("DtsGrals")
            + " (CdFin, TipoLiq, FeLiq, NdLiq, Finca_TxNif, Finca_Direc, Finca_TxMuni, Finca_Nif, TxPeriLiq) VALUES "
              "('012', 'D', ?, 'LQ000008', 'COMUNIDAD DOCE', 'CALLE MAYOR 1', 'MADRID', 'H12345678', '')",
        { kFecha }));
    QVERIFY(linea(1, "01", "AGUA", 1, "10.00"));
    QVERIFY(linea(2, "GP", "PARTICULAR", 0, "3.00"));
    QVERIFY(linea(3, "GP", "PARTICULAR BIS", 0, "4.00"));
    const DatosImprePreLiq d = datos(tipo);
    const auto r = relacion ? ListaRelacionGastos(d, "00") : ImprimeColumnas(d, "PreLiq4C", "00");
    QVERIFY(r);
    QStringList v;
    // Name and value are joined in one string so that a single comparison checks names, values and
    // order, and also catches an extra or missing variable.
    for (const ValorVarMem& x : r->variables)
        v << x.nombre + "=" + x.valor;
    const QString finca = "Finca_TxNif=COMUNIDAD DOCE";
    QStringList esperado { "FechaDoc=31/03/2024" };
    // The two forms differ even in the capitals of the name: Finca_TxNif in the relation,
    // FINCA_TxNif in the column form. The comparison respects case.
    if (relacion)
        esperado << "CdFin=012" << "CdPro=Todos" << finca;
    else
        esperado << "FINCA_TxNif=COMUNIDAD DOCE";
    esperado << "Finca_Direc=CALLE MAYOR 1" << "Finca_TxMuni=MADRID" << "Finca_Nif=H12345678" << "TxPeriodo=" + periodo
             << "TxLocal=PreLiquidación a la Finca Completa";
    if (relacion)
        esperado << "xxx_TxNif=COMUNIDAD DOCE" << "xxx_Direc=CALLE MAYOR 1" << "xxx_TxMuni=MADRID";
    // Entries without data are still listed, with an empty value. Here there is no fee, so
    // TexHonor and TotHonor are blank, and the two private expenses give 3 + 4 = 7,00.
    esperado << "ParteDeposito=" << "RbosPdtesProp=" << "TxProvFon=" << "ImpoProvFon=" << "TxResLegal="
             << "ImpoResLegal=" << "TxGtoPar01=*** 2 Gastos Particulares" << "GtoPar01=7,00 " << "TxGtoPar02="
             << "GtoPar02=" << "TxGtoPar03=" << "GtoPar03=" << "TexHonor=" << "TotHonor=";
    if (!relacion) {
        esperado << "Parte01=10,00 " << "TxParte01=Grupo 1: 1000 de 1000 S/10,00 " << "ToCol01=10,00 ";
        // The entries go up to column 8 even though the form printed has four, so their number
        // does not depend on the form.
        for (int c = 2; c <= 8; ++c)
            esperado << QString("Parte0%1=").arg(c) << QString("TxParte0%1=").arg(c) << QString("ToCol0%1=").arg(c);
    }
    esperado << "TotGral=17,00 ";
    QCOMPARE(v, esperado);
}

// A header label of the relation model by its variable and print mark: the page
// number in any case, an unknown name or one given only at the end in capitals, the
// marker alone printing the text, ">" ending on the box's right edge, a label never cut.
void TstImprePreLiq::etiquetasDeCabecera()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(linea(1, "01", "LIMPIEZA", 1, "600.00"));
    QVERIFY(linea(2, "HO", "HONORARIOS", 0, "100.00"));
    const DatosImprePreLiq d = datos();
    const QVariant nulo(QMetaType::fromType<QString>());
    struct Caso {
        QVariant varMem;
        QString seImprime, impreso;
        bool derecha;
    };
    // Each case gives the variable, the print mark, the text expected and whether it ends on the
    // right. The marks "SS", "SN" and "NS" all print on this first and only page; "NN" prints
    // nothing. TotGral comes out as its name because its value is not known while the header is
    // drawn.
    const QList<Caso> casos { { "<", "SS", "Finca:", false }, { ">", "SS", "Finca:", true },
        { nulo, "SS", "Finca:", false }, { "<ndHOJA", "SS", "1", false }, { ">NdHoja", "SN", "1", true },
        { "NDHOJA", "NS", "1", false }, { "<Desconocida", "SS", "DESCONOCIDA", false },
        { "<TotGral", "SS", "TOTGRAL", false }, { "<", "NN", "", false } };
    // Label "Finca:" of the model: Top 1755, Left 300, Width 435; nothing else of the
    // page head lies there.
    for (const Caso& c : casos) {
        // Rewrites the same model row in each round, so every print has to read the model again
        // rather than reuse the one from the round before.
        modelo("RelGtos", 71, "VarMem = ?, SeImprime = ?", { c.varMem, c.seImprime });
        const auto r = ListaRelacionGastos(d, "00", {}, nullptr, [](const QString&) {});
        QVERIFY(r);
        DocumentoTwips doc = r->documento;
        QStringList vistos;
        for (const TrazoTwips& t : doc.hoja(1)) {
            // The label is picked out by its place, not its text, so a wrong text is also
            // collected and fails the comparison below.
            if (t.tipo != TrazoTwips::Tipo::Texto || t.y != 1755 || t.x >= 1500)
                continue;
            vistos << t.texto;
            // On the right the box ends at 300 + 435 = 735 and the text starts its own width
            // before that. On the left it starts at 300 whatever its length, even when wider than
            // the box.
            const int x = c.derecha ? 300 + 435 - doc.AnchoTexto(t.fuente, t.texto) : 300;
            QCOMPARE(t.x, x);
        }
        QCOMPARE(vistos, c.impreso.isEmpty() ? QStringList() : QStringList { c.impreso });
    }
}

// The logo row paints the main window's logo only while the company has its own file;
// without a place it goes to (150, 150) at the size of the main window's logo box; no
// row, no logo.
void TstImprePreLiq::logoDeLaEmpresa()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(linea(1, "01", "LIMPIEZA", 1, "600.00"));
    QVERIFY(linea(2, "HO", "HONORARIOS", 0, "100.00"));
    const DatosImprePreLiq d = datos();
    const QString raiz = RutaLocal(Estado().DiscoDalVex + Estado().PathRaizDatos);
    // Writes a small image of one colour, which later tells which file was painted. The format is
    // given to save() because the file names have no extension to deduce it from, and the folder
    // is made first.
    const auto guarda = [](const QString& f, Qt::GlobalColor color) {
        QImage i(30, 20, QImage::Format_RGB32);
        i.fill(color);
        i.setDotsPerMeterX(3780); // 96 dpi
        i.setDotsPerMeterY(3780);
        return QDir().mkpath(QFileInfo(f).path()) && i.save(f, "PNG");
    };
    QVERIFY(guarda(raiz + "LogoEmp", Qt::green));
    const auto logos = [&] {
        const auto r = ListaRelacionGastos(d, "00", {}, nullptr, [](const QString&) {});
        QStringList l;
        // A failed listing returns a word instead of an empty list, which would otherwise pass for
        // a page without a logo.
        if (!r)
            return QStringList { "fallo" };
        for (const TrazoTwips& t : r->documento.hoja(1))
            if (t.tipo == TrazoTwips::Tipo::Imagen)
                l << QString("%1,%2 %3x%4 %5")
                         .arg(t.x)
                         .arg(t.y)
                         .arg(t.x2)
                         .arg(t.y2)
                         .arg(t.imagen.pixelColor(0, 0) == QColor(Qt::green) ? "comun" : "otro");
        return l;
    };
    // With only the common file in place nothing is painted: the company has no file of its own
    // yet.
    QCOMPARE(logos(), QStringList());
    QVERIFY(guarda(raiz + "LogosEmp/" + Estado().KeyEmpActiva, Qt::blue));
    // The company's own file is blue, yet the image painted is the green one. Its presence allows
    // the logo, while the picture comes from the main window.
    QCOMPARE(logos(), QStringList { "500,100 3000x1500 comun" });
    modelo("RelGtos", 999, "Top = NULL, \"Left\" = NULL, Width = NULL, Height = NULL");
    // The size expected below, 1500 by 900, is in the last ten digits. The setting is saved before
    // the main window places its logo, so that the window works with the new box.
    SaveSetting("KUM", "SituacionAnagrama", Estado().KeyEmpActiva, "00150003000150000900");
    AAA_PrincipalAdo principal;
    static_cast<VistaPrincipal&>(principal).PonLogoEmpresa();
    QCOMPARE(logos(), QStringList { "150,150 1500x900 comun" });
    const Base& l = Estado().BaseListaTbq;
    // The model row decides in the end: the company's file and the main window's logo are still
    // there, but without row 999 nothing is painted.
    QVERIFY(Ejecuta(l, "DELETE FROM " + l.tabla("DefineLista2") + " WHERE QueListado = 'RELGTOS' AND Cola = 999"));
    QCOMPARE(logos(), QStringList());
}

// Column titles placed by their marker: "^" centred, ">" ending on the right edge; a
// title of Null text is not printed.
void TstImprePreLiq::titulosDeColumna()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    QVERIFY(linea(1, "01", "LIMPIEZA", 1, "600.00"));
    QVERIFY(linea(2, "HO", "HONORARIOS", 0, "100.00"));
    const DatosImprePreLiq d = datos();
    const auto titulos = [&] {
        const auto r = ListaRelacionGastos(d, "00", {}, nullptr, [](const QString&) {});
        if (!r)
            return QStringList { "fallo" };
        DocumentoTwips doc = r->documento;
        QStringList l;
        // Gives one point per title: the right edge for the expense title, which starts left of
        // 8000, and the middle for the coefficient title, which starts to the right of it. The
        // final space of "Total Gasto " counts in its width.
        for (const TrazoTwips& t : doc.hoja(1))
            if (t.tipo == TrazoTwips::Tipo::Texto && (t.texto == "Parte o Coeficiente" || t.texto == "Total Gasto "))
                l << t.texto + "|" + QString::number(t.x + doc.AnchoTexto(t.fuente, t.texto) / (t.x > 8000 ? 2 : 1));
        return l;
    };
    // 8055 + 1665 / 2 is the middle of the coefficient column; 6915 + 1140 the right
    // edge of the expense total's.
    const QStringList ambos = titulos();
    QCOMPARE(ambos.size(), 2);
    QCOMPARE(ambos.at(0), QString("Total Gasto |%1").arg(6915 + 1140));
    // The middle is 8055 + 832 = 8887. One twip of difference is allowed because both the placing
    // and this check halve whole numbers.
    QVERIFY2(qAbs(ambos.at(1).section('|', 1).toInt() - (8055 + 1665 / 2)) <= 1, qPrintable(ambos.at(1)));
    // Blanks only the coefficient title. The other must stay at 8055, so a Null text drops its own
    // title without moving its neighbour.
    modelo("RelGtos", 703, "TxLin = NULL");
    QCOMPARE(titulos(), QStringList { QString("Total Gasto |%1").arg(6915 + 1140) });
}

// The class with Q_OBJECT is defined in a .cpp, so the moc result has to be included here, after
// the class, for the program to link.
QTEST_MAIN(TstImprePreLiq)
#include "tst_imprepreliq.moc"
