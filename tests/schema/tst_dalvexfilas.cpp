/*
 * Checks the rows the builders put into a new accounting base, on SQLite and on PostgreSQL. Each
 * test takes an engine, and often a case, from its data slot, opens an environment and session,
 * sets the measures for the case, runs one builder or the whole CreaTablasDalVex, and compares
 * what FilasDe reads back with rows written out here. Rows travel as text with their values joined
 * by a bar, and a tilde marks a column without a value. Where a builder is to fail, the answer to
 * its error box is queued before the call.
 */
#include "CatalogoPrueba.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "schema/FlsDalVex.h"
#include "schema/FlsDalVexAsientos.h"
#include "schema/FlsDalVexCuentas.h"
#include "schema/FlsDalVexTitulos.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Sets the two fiscal years on whatever measures it is given, so the old chart keeps its own
// lengths and flags. The two-digit years end up in table names, SubCta08 and SubCta09, and the
// start dates feed the counters.
MedidasDalVex medidas(MedidasDalVex m = {})
{
    m.annoEjerAnte = "08";
    m.annoEjerActu = "09";
    m.fechaIniEjerAnte = QDate(2008, 1, 1);
    m.fechaIniEjerActu = QDate(2009, 1, 1);
    return m;
}

// Joins the values as FilasDe does, so an expected row compares as one string. The values must
// follow the order of the columns asked for, since nothing else ties them together.
QString fila(const QStringList& valores)
{
    return valores.join('|');
}

const QString kCaja = "Descripción del Error Producido";

// Rows of engine x case.
void filasMotorYCaso(const QStringList& casos)
{
    // The tests fetch caso themselves; the engine reaches them as the variable motor, which
    // VELMOR_MOTOR() leaves.
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    // Crosses the engines with the cases, so two cases give four rows, named like "sqlite iva".
    // The case text is also the value the test parses, so renaming a case can change what the test
    // sets up.
    for (Motor motor : { Motor::SQLite, Motor::PostgreSQL })
        for (const QString& c : casos)
            QTest::newRow(qPrintable(QString(motor == Motor::SQLite ? "sqlite " : "postgres ") + c))
                << int(motor) << c;
}

// Seventeen columns, in the order in which the expected template rows list their values. The # is
// a mark for FilasDe and not part of the column's name.
const QStringList kCamposAsien = { "CdAs", "TxAs", "Cola", "TipoMvto", "NdLinIgu", "CdCt", "CdSe", "Dstn",
    "CdCo", "TxCo", "CdCnt", "TipVto", "#Pts", "DoH", "QueImpto", "#Tpc1", "#Tpc2" };

// After the code, the text and two flags come three pairs of number and date. The @ marks a date,
// read back as 01/01/2008; SQL on the table uses the bare names, such as CntActu.
const QStringList kCamposContar = { "CdCnt", "TxCnt", "CtrlDia", "CntAuto", "#CntAnte", "@UDiaAnte",
    "#CntActu", "@UDiaActu", "#CntOld", "@UDiaOld" };

} // namespace

// Qt Test pairs a slot with the one of the same name plus _data and runs the body once for each
// row added there. The bodies share no members, since each opens its own environment, session and
// base.
class TstDalVexFilas : public QObject
{
    Q_OBJECT
private slots:
    void conceptosYContadores_data() { filasMotorYCaso({ "iva", "igic" }); }
    void conceptosYContadores();
    void contadoresImposibles_data() { FilasMotor(); }
    void contadoresImposibles();
    void plantillas_data()
    {
        filasMotorYCaso({ "2008 iva", "2008 igic", "plan viejo", "transforma", "sin sitio" });
    }
    void plantillas();
    void cuentas_data()
    {
        filasMotorYCaso({ "2008", "igic", "plan viejo", "ajustes", "nombre corto", "transforma" });
    }
    void cuentas();
    // The first number is the setting for sections, the second the one for destinations; 3 lies
    // outside the settings 0 to 2 that have a rule.
    void reglasDeOperati_data() { filasMotorYCaso({ "0 0", "1 0", "2 0", "3 1", "plan viejo" }); }
    void reglasDeOperati();
    // Of the four numbers the test reads just the last, as longTit4.
    void listasFijas_data() { filasMotorYCaso({ "1 2 3 4", "1 2 3 5" }); }
    void listasFijas();
    void respetaLoExistente_data() { FilasMotor(); }
    void respetaLoExistente();
    void fallaSinDejarNada_data() { FilasMotor(); }
    void fallaSinDejarNada();
    void clienteIvaDiferido_data() { filasMotorYCaso({ "4", "5" }); }
    void clienteIvaDiferido();
};

// Runs the whole build, then checks the tables of concepts and counters. Rows are compared in
// insertion order, which FilasDe follows when no order is passed.
void TstDalVexFilas::conceptosYContadores()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    MedidasDalVex m = medidas();
    m.igic = caso == "igic";
    QVERIFY(CreaTablasDalVex(b, m));

    QCOMPARE(FilasDe(b, "Concep", { "CdCo", "TxCo" }),
        (QStringList { "NP|N/PAGO", "SP|S/PAGO", "SF|S/FRA Nº", "NF|N/FRA Nº", "TA|TALONES", "BA|BANCOS",
            "CA|CAJA", "EF|EFECTIVO", "GP|GASTOS PERSONAL", "GV|GASTOS VIAJE", "IM|IMPAGADOS",
            "IT|INGRESO TALON", "IE|INGRESO EFECTIVO", "IP|IMPUESTOS", "PA|PAGARE Nº", "PE|PAGO EFECTOS" }));
    QCOMPARE(FilasDe(b, "ConstantesMod340", { "CdCnt" }), QStringList());

    // Regular counters have longCdDo - longCdAs digits, here 8 - 2 = 6: the last digit of the year
    // followed by zeros, so 2008 gives 800000 and 2009 gives 900000. NC does not use this text, as
    // its numbers have two digits more.
    const QString anyos = "|800000|01/01/2008|900000|01/01/2009|0|30/12/1899";
    QCOMPARE(FilasDe(b, "ContarDalVex", kCamposContar),
        (QStringList { "AP|Contador Movimientos Apertura|N|S" + anyos,
            "GR|Contador Movimientos Generales|N|S" + anyos, "BA|Contador Movimientos de Bancos|N|S" + anyos,
            "LB|Contador Asientos Libres|N|S" + anyos,
            QString(m.igic ? "IS|Contador Igic Soportado" : "IS|Contador Iva Soportado") + "|S|S" + anyos,
            QString(m.igic ? "IR|Contador Igic Repercutido" : "IR|Contador Iva Repercutido") + "|S|S" + anyos,
            "AS|Contador de Asientos|N|S" + anyos, "ND|Nuevos Documentos|N|S" + anyos,
            "PP|Pedidos a Proveedor|N|S" + anyos, "PC|Pedidos de Clientes|N|S" + anyos,
            "AL|Albaranes a Clientes|N|S" + anyos, "PF|Facturas Proforma|N|S" + anyos,
            "EN|Entradas de Proveedores|N|S" + anyos, "@@|Contador Ajustes Apertura|N|S" + anyos,
            "NC|Contador de Cancelaciones|N|S|80000000|01/01/2008|90000000|01/01/2009|0|30/12/1899" }));
}

// Covers the limits of the counter numbers: one set of measures that works at the edge, then four
// that must fail with an error box and leave no table.
void TstDalVexFilas::contadoresImposibles()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");

    // A year ending in 0 starts its counters at 0; a code of 3 leaves 5 digits.
    MedidasDalVex m = medidas();
    m.longCdAs = 3;
    m.fechaIniEjerAnte = QDate(2009, 1, 1);
    m.fechaIniEjerActu = QDate(2010, 1, 1);
    QVERIFY(CreaTablaContarDalVex(b, m));
    QCOMPARE(TamanoCampo(b, "ContarDalVex", "CdCnt"), 5);
    // Five digits: 2009 gives 9 and four zeros, 90000, while 2010 gives 0 and four zeros, which is
    // plain 0.
    QCOMPARE(FilasDe(b, "ContarDalVex", { "CdCnt", "#CntAnte", "#CntActu" }, "CdCnt").filter("AS|"),
        QStringList { "AS|90000|0" });
    // NC has two digits more than the others, so seven here: 9 and six zeros.
    QCOMPARE(FilasDe(b, "ContarDalVex", { "CdCnt", "#CntAnte", "#CntActu" }, "CdCnt").filter("NC|"),
        QStringList { "NC|9000000|0" });
    // The table must go before the failing cases, or the checks that no table was left would find
    // this one.
    QVERIFY(BorraTabla(b, "ContarDalVex"));

    // No room for the number, a number beyond 32 bits, no fiscal year: nothing is built.
    struct Caso {
        int longCdDo;
        QDate ante;
        int error;
    };
    // With a two-character counter code, a document code of 2 leaves no digits, error 5; one of 12
    // leaves ten, and 8000000000 is above 2147483647, error 6; a null date has no year to take a
    // digit from, error 13.
    for (const Caso& c :
        { Caso { 2, QDate(2008, 1, 1), 5 }, Caso { 12, QDate(2008, 1, 1), 6 }, Caso { 8, QDate(), 13 } }) {
        MedidasDalVex mal = medidas();
        mal.longCdDo = c.longCdDo;
        mal.fechaIniEjerAnte = c.ante;
        // The boxes are cleared so that the count of one below belongs to this case alone, and the
        // answer is queued before the builder asks for it.
        e.cajas().limpia();
        e.cajas().ok();
        QVERIFY(!CreaTablaContarDalVex(b, mal));
        QCOMPARE(e.cajas().cajas().size(), 1);
        QCOMPARE(e.cajas().cajas()[0].titulo, kCaja);
        QVERIFY(e.cajas().cajas()[0].texto.contains(QString("Error Número < %1 >.").arg(c.error)));
        QVERIFY(!ExisteTabla(b, "ContarDalVex"));
    }
    // Nine digits fit a regular counter (8 followed by eight zeros); "NC" would not.
    MedidasDalVex nueve = medidas();
    // 11 - 2 = 9 digits give 800000000 and 900000000, which fit, but NC needs eleven digits,
    // 80000000000, and its overflow fails the whole table.
    nueve.longCdDo = 11;
    e.cajas().limpia();
    e.cajas().ok();
    QVERIFY(!CreaTablaContarDalVex(b, nueve));
    QVERIFY(e.cajas().cajas()[0].texto.contains("Error Número < 6 >."));
    QVERIFY(!ExisteTabla(b, "ContarDalVex"));
}

// Checks the default entry templates line by line. A template is a group of rows with one CdAs,
// numbered by Cola: row 0 is the header and the rows after it are its lines.
void TstDalVexFilas::plantillas()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    MedidasDalVex m = medidas(caso == "plan viejo" ? MedidasDalVex::PlanViejo() : MedidasDalVex());
    m.igic = caso.endsWith("igic");
    QString is = "472000000001", ir = "477000000001";
    // The builder looks up its ledgers in Transforma, so that table has to exist and be filled
    // first. Mapping 4720 to 4729 swaps the first four characters, and 472000000001 becomes
    // 472900000001; 4770 has no entry and stays.
    if (caso == "transforma") {
        QVERIFY(CreaTablaTransforma(b, m));
        QVERIFY(Ejecuta(b,
            "INSERT INTO " + b.tabla("Transforma") + " (Old_CdTi, New_CdTi, Cola) VALUES (?, ?, ?)",
            { "4720", "4729", 0 }));
        is = "472900000001";
    }
    // Tax ledgers as long as the account code: no room for the zeros, an error box for each.
    const bool sinSitio = caso == "sin sitio";
    if (sinSitio) {
        m.longCdCt = 4;
        is = "4720";
        ir = "4770";
        e.cajas().ok().ok();
    }
    // In the case without room the builder still returns true: the two boxes are reports, and the
    // rows go in with the bare 4720 and 4770.
    QVERIFY(CreaTablaAsien(b, m));
    // No answer left over means that each expected box came up; the next check makes sure there
    // were no others.
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().cajas().size(), sinSitio ? 2 : 0);
    for (const Caja& c : e.cajas().cajas()) {
        QCOMPARE(c.titulo, kCaja);
        QVERIFY(c.texto.contains("Error Número < 5 >."));
    }

    const QString e0;
    const QString n = "~";
    // Header row: the template's own code comes again as its counter, in CdCnt, and the kind of
    // form goes in QueImpto.
    auto cabecera = [&](const QString& cd, const QString& tx, const QString& forma) {
        return fila({ cd, tx, "0", n, n, n, n, n, n, n, cd, n, n, n, forma, n, n });
    };
    auto movimiento = [&](const QString& cd, const QString& tx) {
        return fila({ cd, tx, "1", "M", "0", n, n, n, n, n, n, n, n, n, n, n, n });
    };
    const QString txIs = m.igic ? "Igic Soportado (Proveedores)" : "Iva Soportado (Proveedores)";
    const QString txIr = m.igic ? "Igic Repercutido (Clientes)" : "Iva Repercutido (Clientes)";
    // Four plain templates come first at two rows each, then the two tax templates at four,
    // sixteen rows in total. The bank text stops at "Ban" because TxAs holds 30 characters.
    QStringList esperadas = {
        cabecera("AP", "Asiento de Apertura", "NORMAL"),
        movimiento("AP", "Asiento de Apertura"),
        cabecera("GR", "Asientos Generales", "NORMAL"),
        movimiento("GR", "Asientos Generales"),
        cabecera("BA", "Plantilla para Asientos en Ban", "NORMAL"),
        movimiento("BA", "Plantilla para Asientos en Ban"),
        cabecera("LB", "Plantilla para Asientos Libres", "NORMAL"),
        movimiento("LB", "Plantilla para Asientos Libres"),
        cabecera("IS", txIs, "IVA_IRPF"),
        fila({ "IS", txIs, "1", "T", "1", "4", e0, e0, "SF", "Fra.de ", e0, "TR", "0", "H", e0, "0", "0" }),
        fila({ "IS", txIs, "2", "I", "1", is, e0, e0, e0, e0, e0, "HP", "0", "D",
            m.igic ? "IGICSOP" : "IVASOP", "16", "0" }),
        fila({ "IS", txIs, "3", "M", "0", "60", e0, e0, e0, e0, e0, e0, "0", "D", e0, n, n }),
        cabecera("IR", txIr, "IVA_IRPF"),
        fila({ "IR", txIr, "1", "T", "1", "43", e0, e0, "NF", "Fra a ", e0, "TR", "0", "D", n, n, n }),
        fila({ "IR", txIr, "2", "I", "1", ir, n, n, n, e0, e0, "HP", "0", "H", m.igic ? "IGICREP" : "IVAREP",
            "16", "0" }),
        fila({ "IR", txIr, "3", "M", "0", "70", n, n, n, e0, n, n, "0", "H", n, n, n }),
    };
    // The old chart has no template for opening adjustments; with it, the rows are eighteen.
    if (!m.planViejo)
        esperadas << cabecera("@@", "Asiento Ajustes a la Apertura", "NORMAL")
                  << movimiento("@@", "Asiento Ajustes a la Apertura");
    QCOMPARE(FilasDe(b, "Asien", kCamposAsien), esperadas);
}

// Checks the default accounts under different measures. Each branch changes the measures or the
// base together with the expected rows; the case "2008" takes no branch and keeps the list below.
void TstDalVexFilas::cuentas()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    MedidasDalVex m = medidas(caso == "plan viejo" ? MedidasDalVex::PlanViejo() : MedidasDalVex());
    // The profit and loss code is ledger 1290 followed by the previous year, 2008, and is not
    // filled up to twelve digits as the others are.
    QStringList esperadas = { "12902008|PERDIDAS Y GANANCIAS DE 2008",
        "555000000001|MOVTOS DE CUENTAS PROHIBIDAS", "570000009999|DIF. IMPORT, Cº MONEDA O DESC",
        "472000000001|IVA SOPORTADO", "477000000001|IVA REPERCUTIDO" };
    if (caso == "igic") {
        m.igic = true;
        esperadas[3] = "472000000001|IGIC SOPORTADO";
        esperadas[4] = "477000000001|IGIC REPERCUTIDO";
    } else if (caso == "plan viejo") {
        // Widened ledgers, except the prohibited movements' one.
        m.longTit4 = 5;
        // With five-character ledgers 1290 becomes 12900, and adding 2008 gives 129002008. The
        // other codes keep the same digits, since the zero added to a ledger takes the place of a
        // filling zero.
        esperadas = { "129002008|PERDIDAS Y GANANCIAS DE 2008", "555000000001|MOVTOS DE CUENTAS PROHIBIDAS",
            "570000009999|DIF. IMPORT, Cº MONEDA O DESC", "472000000001|IVA SOPORTADO",
            "477000000001|IVA REPERCUTIDO" };
    } else if (caso == "ajustes") {
        // Two defaults on one code give one row, named by the first.
        m.ctaPerdiGanan = "129";
        // This is also the code of the prohibited movements account, so four rows remain instead
        // of five. The code 129 has no year in it, and its name ends in 129.
        m.ctaDescuadres = "555000000001";
        esperadas = { "129|PERDIDAS Y GANANCIAS DE 129", "555000000001|MOVTOS DE CUENTAS PROHIBIDAS",
            "472000000001|IVA SOPORTADO", "477000000001|IVA REPERCUTIDO" };
    } else if (caso == "nombre corto") {
        // Names are cut at the column width: "PERDIDAS Y GANANCIAS" is exactly 20 characters, so
        // the year after it is lost. The two tax names are shorter and stay whole.
        m.longTxCt = 20;
        esperadas = { "12902008|PERDIDAS Y GANANCIAS", "555000000001|MOVTOS DE CUENTAS PR",
            "570000009999|DIF. IMPORT, Cº MONE", "472000000001|IVA SOPORTADO",
            "477000000001|IVA REPERCUTIDO" };
    } else if (caso == "transforma") {
        // Transforma comes before Cuenta, since the builder takes the new ledgers from it: 1290 to
        // 1299 turns 12902008 into 12992008. The entry 5550 to 55 is the one that must have no
        // effect.
        QVERIFY(CreaTablaTransforma(b, m));
        for (const auto& [viejo, nuevo] :
            { std::pair { "1290", "1299" }, std::pair { "4770", "4779" }, std::pair { "5550", "55" } })
            QVERIFY(Ejecuta(b,
                "INSERT INTO " + b.tabla("Transforma") + " (Old_CdTi, New_CdTi, Cola) VALUES (?, ?, 0)",
                { QString(viejo), QString(nuevo) }));
        // A new title shorter than a ledger changes nothing.
        esperadas[0] = "12992008|PERDIDAS Y GANANCIAS DE 2008";
        esperadas[4] = "477900000001|IVA REPERCUTIDO";
    }
    QVERIFY(CreaTablaCuenta(b, m));
    QCOMPARE(FilasDe(b, "Cuenta", { "CdCt", "TxCt" }), esperadas);
    // A default account sets its code and name; a sample of the other columns must be null, which
    // an empty text would not satisfy.
    QCOMPARE(ValorUnico(b,
                 "SELECT COUNT(*) FROM " + b.tabla("Cuenta")
                     + " WHERE CtaSgte IS NOT NULL OR Nif IS NOT "
                       "NULL OR NotasBanco IS NOT NULL OR SiNoMovtosProh IS NOT NULL")
                 .toInt(),
        0);
}

// Checks the default rules for each pair of ActPas and TerBan. The lambda regla works out the
// expected rows, and a few literal rows check the lambda itself.
void TstDalVexFilas::reglasDeOperati()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    MedidasDalVex m = medidas(caso == "plan viejo" ? MedidasDalVex::PlanViejo() : MedidasDalVex());
    if (caso != "plan viejo") {
        m.comoCdSe = caso.section(' ', 0, 0).toInt();
        m.comoDstn = caso.section(' ', 1, 1).toInt();
    }
    QVERIFY(CreaTablaOperati(b, m));
    // Assets and liabilities first, the others after; sections and destinations by their setting.
    auto regla = [](int como, bool balance) -> QString {
        // Setting 2 gives SS to any kind. Setting 1 gives SS outside assets and liabilities, so GN
        // gets SS while AT falls through to NN.
        if (como == 2 || (como == 1 && !balance))
            return "SS";
        // Any setting other than 0, 1 or 2, such as 3, leaves the column without a value.
        return como == 0 || como == 1 ? "NN" : "~";
    };
    QStringList esperadas;
    // The pairs stand in insertion order. The old chart lacks JN, so it has nine rows instead of
    // ten.
    for (const QString par : { "AT", "AB", "AI", "AN", "PT", "PB", "PI", "PN", "GN", "JN" }) {
        if (par == "JN" && m.planViejo)
            continue;
        const bool balance = par[0] == 'A' || par[0] == 'P';
        // This one string fills two columns, OperCdDo and OperVto, with its own bar, so seven
        // values make a row of eight.
        const QString doc = par == "AT" ? "SL|AL" : par == "PT" ? "LS|LA" : "LL|LL";
        esperadas << fila({ par.left(1), par.mid(1), regla(m.comoCdSe, balance), regla(m.comoDstn, balance),
            "LL", "LL", doc });
    }
    QCOMPARE(
        FilasDe(b, "Operati",
            { "ActPas", "TerBan", "OperCdSe", "OperDstn", "OperCdCo", "OperTxCo", "OperCdDo", "OperVto" }),
        esperadas);
    if (caso == "0 0")
        QCOMPARE(esperadas.first(), QString("A|T|NN|NN|LL|LL|SL|AL"));
    // Written by hand to test regla: 3 gives no value for sections in both rows, while 1 gives NN
    // for destinations in AT and SS in GN, the ninth pair.
    if (caso == "3 1") {
        QCOMPARE(esperadas[0], QString("A|T|~|NN|LL|LL|SL|AL"));
        QCOMPARE(esperadas[8], QString("G|N|~|SS|LL|LL|LL|LL"));
    }

    // A kind met later gets the same rules; an unknown one only its letters.
    QVERIFY(AltaOperatiPorDefecto(b, "G", "X", 2, 2));
    // The pair A and T is already there: the call succeeds but adds nothing, which is why the
    // count below grows by one after two calls.
    QVERIFY(AltaOperatiPorDefecto(b, "A", "T", 2, 2));
    // Newest first by RECNO, so the first row is the one just added, with its rule columns unset
    // although both settings were 2.
    QCOMPARE(FilasDe(b, "Operati", { "ActPas", "TerBan", "OperCdSe", "OperVto" }, "RECNO DESC").first(),
        QString("G|X|~|~"));
    QCOMPARE(FilasDe(b, "Operati", { "ActPas" }).size(), esperadas.size() + 1);
}

// Checks the fixed lists with longTit4 at 4 and 5, then which tables start empty and what the
// indexes refuse or let through.
void TstDalVexFilas::listasFijas()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    MedidasDalVex m = medidas();
    m.longTit4 = caso.right(1).toInt();
    QVERIFY(CreaTablasDalVex(b, m));

    const QStringList relaciones = { "4000|4009", "4000|4010", "4000|4020", "4000|4030", "4000|4070",
        "4000|4090", "4100|4109", "4100|4110", "4300|4309", "4300|4310", "4300|4311", "4300|4312",
        "4300|4315", "4300|4350", "4300|4370", "4300|5710", "5720|5208" };
    // Each ledger gets a zero at its right when codes have five characters: "4000|4009" becomes
    // "40000|40090".
    QStringList anchas;
    for (const QString& r : relaciones)
        anchas << (m.longTit4 == 5 ? r.left(4) + "0|" + r.mid(5) + "0" : r);
    QCOMPARE(FilasDe(b, "RldMayor", { "MyorBase", "MyorRela" }), anchas);

    // Exactly the three general sections, two characters wide whatever the section's length.
    QCOMPARE(FilasDe(b, "Secion", { "CdSe", "TxSe" }),
        (QStringList { "<>|SECCION GENERAL", "00|OTRA SECCION GENERAL", "XX|PENDIENTE DISTRIBUIR" }));
    {
        // A base of its own, because b already has its Secion table.
        Base corta = s.base("dalvex_corta");
        MedidasDalVex mc = m;
        mc.longCdSe = 2;
        QVERIFY(CreaTablaSecion(corta, mc));
        QCOMPARE(FilasDe(corta, "Secion", { "CdSe" }), (QStringList { "<>", "00", "XX" }));
    }
    QCOMPARE(FilasDe(b, "TipVto", { "TipVto", "TxTipVto", "ClaseVencimiento" }),
        (QStringList { "@@|PENDIENTE DETERMINAR|~", "C|CONTADO|~", "T|TALON|~", "R|RECIBO|~", "G|GIRO|~",
            "V|VALOR|~", "TR|TRANSFERENCIA|~", "CH|CHEQUE|~", "PA|PAGARE|~", "LA|LETRA ACEPTADA|~",
            "HP|HACIENDA PUBLICA|~", "RN|RECIBO NEGOCIABLE|~", "AV|AVAL|~", "AB|AVAL BANCARIO|~" }));

    // Builds the single expected row: the key T, then twenty texts. Numbers are padded to two
    // digits, so i = 7 gives column TxClv07 with "Agrupamientos Especiales Nº 07"; position 15 has
    // a text of its own.
    QStringList camposClaves { "CdTextoClave" };
    QStringList textos { "T" };
    for (int i = 0; i < 20; ++i) {
        camposClaves << QString("TxClv%1").arg(i, 2, 10, QChar('0'));
        textos << (i == 15 ? "CódAsto IvaSimple y Especiales"
                           : QString("Agrupamientos Especiales Nº %1").arg(i, 2, 10, QChar('0')));
    }
    QCOMPARE(FilasDe(b, "TextoClaves", camposClaves), QStringList { fila(textos) });

    QCOMPARE(FilasDe(b, "ModImpreDalVex", { "FICHERO", "DESCRIPCION", "MODELO", "#PREDETERMINADO" }),
        (QStringList { "TALON.RPT|Talones 1 a 1|TALON|1", "PAGARE.RPT|Pagares 1 a 1|PAGARE|1",
            "CARTA.RPT|Carta adjunta 1 a 1|CARTA|1", "RELACION.RPT|Relación Documentos 1 a 1|RELACION|1",
            "TALUNI.RPT|Talones Unidos|TALUNI|1", "PAGUNI.RPT|Pagares Unidos|PAGUNI|1",
            "CRTUNI.RPT|Carta adjunta Unida|CRTUNI|1", "RECIBO.RPT|Recibos Negociables 1 a 1|RECIBO|1",
            "REMESA.RPT|Carta al Banco por Remesa 1 a 1|REMESA|1",
            "MVTOWORD.RPT|Listado Movimientos|MVTOWORD|1" }));
    QCOMPARE(FilasDe(b, "ModImpreDalVex", { "RECNO" }).last(), QString("10"));
    QCOMPARE(FilasDe(b, "SemaDalVex", { "Codigo", "Estado" }), QStringList { "S|V" });

    // Tables created empty.
    for (const char* t : { "Transforma", "TxPorTi", "TxPorClv", "NumDeAsto", "PreciosTransporte", "Movtos",
             "SubCta08", "SubCta09", "Titulo", "ConstantesMod340" })
        QVERIFY2(FilasDe(b, t, { "1" }, "1").isEmpty(), t);

    // The unique indexes refuse a second row under one key, whatever its case.
    QVERIFY(!Ejecuta(b, "INSERT INTO " + b.tabla("Secion") + " (CdSe) VALUES (?)", { "xx" }));
    // The key is the pair of year and number, so 15 may come back in 2010 but not twice in 2009.
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("NumDeAsto") + " (AnnoMovto, NumDeAsto) VALUES (2009, 15)"));
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("NumDeAsto") + " (AnnoMovto, NumDeAsto) VALUES (2010, 15)"));
    QVERIFY(!Ejecuta(b, "INSERT INTO " + b.tabla("NumDeAsto") + " (AnnoMovto, NumDeAsto) VALUES (2009, 15)"));
    // A second TALON.RPT, and then the same pair twice in Transforma, must go in: the indexes of
    // these two tables are not unique.
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("ModImpreDalVex") + " (FICHERO) VALUES ('TALON.RPT')"));
    QVERIFY(Ejecuta(
        b, "INSERT INTO " + b.tabla("Transforma") + " (Old_CdTi, New_CdTi) VALUES ('4300', '43000')"));
    QVERIFY(Ejecuta(
        b, "INSERT INTO " + b.tabla("Transforma") + " (Old_CdTi, New_CdTi) VALUES ('4300', '43000')"));
    // Takes the base ledger from the first row and the related one from the second, which gives
    // 4000 with 4010, or 40000 with 40100. That related ledger is already there, and MyorRela is
    // unique.
    QVERIFY(!Ejecuta(b, "INSERT INTO " + b.tabla("RldMayor") + " (MyorBase, MyorRela) VALUES (?, ?)",
        { anchas[0].left(m.longTit4), anchas[1].mid(m.longTit4 + 1) }));
}

// Changes and deletes default rows by hand, then builds in two ways: the whole opening must leave
// the tables as they are, while a single builder puts back missing rows and keeps changed ones.
void TstDalVexFilas::respetaLoExistente()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    const MedidasDalVex m = medidas();
    QVERIFY(CreaTablasDalVex(b, m));
    auto ejecuta = [&](const QString& sql) { return Ejecuta(b, sql.arg(b.esquema())); };
    QVERIFY(ejecuta("UPDATE %1.Concep SET TxCo = 'MIO' WHERE CdCo = 'NP'"));
    QVERIFY(ejecuta("DELETE FROM %1.Concep WHERE CdCo = 'SF'"));
    QVERIFY(ejecuta("UPDATE %1.ContarDalVex SET CntActu = 900123 WHERE CdCnt = 'AS'"));
    QVERIFY(ejecuta("DELETE FROM %1.ContarDalVex WHERE CdCnt = 'LB'"));
    QVERIFY(ejecuta("UPDATE %1.Asien SET CdCt = '472' WHERE CdAs = 'IS' AND Cola = 2"));
    QVERIFY(ejecuta("DELETE FROM %1.Asien WHERE CdAs = 'GR'"));
    QVERIFY(ejecuta("DELETE FROM %1.Cuenta WHERE CdCt = '12902008'"));
    QVERIFY(ejecuta("UPDATE %1.Secion SET TxSe = 'MIA' WHERE CdSe = '<>'"));
    QVERIFY(ejecuta("DELETE FROM %1.TipVto"));
    QVERIFY(ejecuta("DELETE FROM %1.SemaDalVex"));
    QVERIFY(ejecuta("DELETE FROM %1.RldMayor"));
    // By default 4309 belongs to 4300; tying it to 4100 lets the checks at the end show that an
    // existing relation wins over the default one.
    QVERIFY(ejecuta("INSERT INTO %1.RldMayor (MyorBase, MyorRela) VALUES ('4100', '4309')"));

    // The opening builds only what is missing: deleted defaults stay deleted.
    const QStringList antes = ContenidoDe(b);
    QVERIFY(CreaTablasDalVex(b, m));
    QCOMPARE(ContenidoDe(b), antes);

    // A builder called on its table adds the defaults that are missing and keeps the rest.
    for (bool ok :
        { CreaTablaConcep(b, m), CreaTablaContarDalVex(b, m), CreaTablaAsien(b, m), CreaTablaCuenta(b, m),
            CreaTablaSecion(b, m), CreaTablaTipVto(b), CreaTablaRldMayor(b, m), CreaTablaModImpreDalVex(b) })
        QVERIFY(ok);
    QVERIFY(CreaTablasDalVex(b, m));
    QCOMPARE(FilasDe(b, "Concep", { "CdCo", "TxCo" }).first(), QString("NP|MIO"));
    // SF was deleted and comes back with a new RECNO, so it moves to the end, while NP keeps both
    // its place and its changed text.
    QCOMPARE(FilasDe(b, "Concep", { "CdCo", "TxCo" }).last(), QString("SF|S/FRA Nº"));
    QCOMPARE(FilasDe(b, "Concep", { "CdCo" }).size(), 16);
    QCOMPARE(FilasDe(b, "ContarDalVex", { "CdCnt", "#CntActu" }, "CdCnt").filter("AS|"),
        QStringList { "AS|900123" });
    QCOMPARE(FilasDe(b, "ContarDalVex", { "CdCnt" }).size(), 15);
    QCOMPARE(FilasDe(b, "Asien", { "CdAs", "Cola", "CdCt" }, "CdAs, Cola").filter("IS|2|"),
        QStringList { "IS|2|472" });
    // The two GR rows are back, which brings the total to eighteen again.
    QCOMPARE(FilasDe(b, "Asien", { "CdAs" }).size(), 18);
    QCOMPARE(FilasDe(b, "Cuenta", { "CdCt" }).size(), 5);
    QCOMPARE(FilasDe(b, "Secion", { "TxSe" }).first(), QString("MIA"));
    QCOMPARE(FilasDe(b, "TipVto", { "TipVto" }).size(), 14);
    // The index on FICHERO would accept duplicates, so ten rows here show that the builder looks
    // for a row before it inserts it.
    QCOMPARE(FilasDe(b, "ModImpreDalVex", { "FICHERO" }).size(), 10);
    // A ledger already related keeps its base; the sixteen others are added.
    const QStringList rel = FilasDe(b, "RldMayor", { "MyorBase", "MyorRela" });
    QCOMPARE(rel.size(), 17);
    QCOMPARE(rel.first(), QString("4100|4309"));
    QVERIFY(!rel.contains("4300|4309"));
    // The semaphore table exists: the opening does not add its row back.
    QVERIFY(FilasDe(b, "SemaDalVex", { "Codigo" }).isEmpty());
    QVERIFY(e.cajas().cajas().isEmpty());
}

// The build makes its tables in a fixed order and stops at the first failure: those made before
// ContarDalVex stay, while it and the later ones are missing.
void TstDalVexFilas::fallaSinDejarNada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    // A document code no longer than a counter code: the counters cannot be made.
    MedidasDalVex m = medidas();
    m.longCdDo = 2;
    e.cajas().ok();
    QVERIFY(!CreaTablasDalVex(b, m));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas()[0].titulo, kCaja);
    for (const char* t :
        { "Transforma", "Operati", "Cuenta", "Titulo", "SubCta08", "SubCta09", "SemaDalVex" })
        QVERIFY2(ExisteTabla(b, t), t);
    for (const char* t : { "ContarDalVex", "RldMayor", "Asien", "ConstantesMod340" })
        QVERIFY2(!ExisteTabla(b, t), t);

    // The next opening completes the base.
    m.longCdDo = 8;
    // Tables already there are kept, so this run adds ContarDalVex and those after it, and the
    // base ends with 21 tables.
    QVERIFY(CreaTablasDalVex(b, m));
    QCOMPARE(FilasDe(b, "ContarDalVex", { "CdCnt" }).size(), 15);
    QCOMPARE(TablasDeBase(b).size(), 21);

    // A year that is not two digits never reaches a table's name.
    e.cajas().limpia();
    e.cajas().ok();
    // The year is joined to "SubCta" to name the table, and a name cannot be a bound parameter, so
    // other text has to be refused.
    QVERIFY(!CreaTablaSubCta(b, m, "1; DROP TABLE x"));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(TablasDeBase(b).size(), 21);
}

// Checks the deferred tax additions, four calls that each add to one table of a built base.
void TstDalVexFilas::clienteIvaDiferido()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    MedidasDalVex m = medidas();
    m.longTit4 = caso.toInt();
    QVERIFY(CreaTablasDalVex(b, m));
    const QString cuenta = m.longTit4 == 4 ? "478000000001" : "47800000001";
    // Each call runs twice: the second time it must succeed without adding rows, as the six
    // accounts counted below show.
    for (int vez = 0; vez < 2; ++vez) {
        QVERIFY(AltaAsienIvaDiferido(b, m));
        QVERIFY(AltaContadorIvaDiferido(b, m));
        QVERIFY(AltaRldMayor4380(b));
        QVERIFY(AltaCuentaIvaDiferido(b, m));
    }
    const QString n = "~";
    const QString tx = "Iva Diferido";
    // The pattern is anchored so that it picks rows by their first column. Ledgers 4300 and 4380
    // keep four characters in both cases; the account in row 2 is the part that changes with
    // longTit4.
    QCOMPARE(FilasDe(b, "Asien", kCamposAsien, "CdAs, Cola").filter(QRegularExpression("^ID\\|")),
        (QStringList { fila({ "ID", tx, "0", n, n, n, n, n, n, n, "ID", n, n, n, "IVA_IRPF", n, n }),
            fila({ "ID", tx, "1", "T", "1", "4300", n, n, "NF", "Fra a", n, "TR", "0", "D", n, n, n }),
            fila({ "ID", tx, "2", "I", "0", cuenta, n, n, n, n, n, "HP", "0", "H", "IVADIFER", "16", "0" }),
            fila({ "ID", tx, "3", "M", "0", "4380", n, n, n, n, n, n, "0", "H", n, n, n }) }));
    QCOMPARE(FilasDe(b, "ContarDalVex", kCamposContar).last(),
        QString("ID|Contador de Iva Diferido|S|S|800000|01/01/2008|900000|01/01/2009|0|30/12/1899"));
    // AltaRldMayor4380 takes no measures, so the pair is 4300 and 4380 even where the other
    // ledgers have five characters.
    QCOMPARE(FilasDe(b, "RldMayor", { "MyorBase", "MyorRela" }).last(), QString("4300|4380"));
    QCOMPARE(FilasDe(b, "Cuenta", { "CdCt", "TxCt" }).last(), cuenta + "|IVA DIFERIDO");
    QCOMPARE(FilasDe(b, "Cuenta", { "CdCt" }).size(), 6);

    // A user's deletion is undone at the next opening; a 4380 related elsewhere is refused.
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("RldMayor") + " WHERE MyorRela = '4380'"));
    // Now 4380 belongs to 4000. A related ledger can have one base, so the next call fails with a
    // box until this row is deleted.
    QVERIFY(
        Ejecuta(b, "INSERT INTO " + b.tabla("RldMayor") + " (MyorBase, MyorRela) VALUES ('4000', '4380')"));
    e.cajas().ok();
    QVERIFY(!AltaRldMayor4380(b));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas()[0].titulo, kCaja);
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("RldMayor") + " WHERE MyorRela = '4380'"));
    QVERIFY(AltaRldMayor4380(b));
    QCOMPARE(FilasDe(b, "RldMayor", { "MyorBase", "MyorRela" }).filter("4380"), QStringList { "4300|4380" });
}

// Error boxes are answered by the test environment, so no GUI application is needed. The moc
// include must follow, because the class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstDalVexFilas)
#include "tst_dalvexfilas.moc"
