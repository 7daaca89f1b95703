/*
 * Checks how a property's settlement lines are read, joined, divided among its owners, saved and
 * refused. The first tests feed values straight to the calculating functions. The database tests
 * build an environment and a session, put in rows through fixtures, read the lines back and hand
 * them to the save, then compare stored rows, the property's phase and the texts of the message
 * boxes. Order matters in them: changes to the tables come first, then the property's revision and
 * any snapshot are read, and last comes the call under test.
 */
#include "PruebaLiquid.h"
#include "settlement/FunContaLiq.h"
#include "settlement/FunFraHonor.h"
#include "settlement/FunLiquid.h"

using namespace velmor;
using namespace velmor::prueba;

// Qt Test runs the private slots as tests and pairs each with the slot of the same name ending in
// _data, so a test and its data slot must be renamed together. A slot without that suffix added
// here becomes a test of its own.
class TstLiquid : public QObject
{
    Q_OBJECT
private slots:
    void uneLineas_data();
    void uneLineas();
    void reparto_data();
    void reparto();
    void importeLeido_data();
    void importeLeido();
    // FilasMotor gives the rows of the tests that vary by nothing but the database engine. Tests
    // with further columns don't call it: their data slots add the engine themselves, as the int
    // column motorPrueba, and repeat every case for SQLite and PostgreSQL.
    void lineasDeLaLiquidacion_data() { FilasMotor(); }
    void lineasDeLaLiquidacion();
    void ordinaria_data() { FilasMotor(); }
    void ordinaria();
    void rechazos_data();
    void rechazos();
    void depositoSinHonorarios_data() { FilasMotor(); }
    void depositoSinHonorarios();
    void grabaSoloEnSuFase_data();
    void grabaSoloEnSuFase();
    void filasDeAntesSinQuitar_data() { FilasMotor(); }
    void filasDeAntesSinQuitar();
    void cicloExtraordinario_data();
    void cicloExtraordinario();
    void saldoDelEjercicioDeTrabajo_data() { FilasMotor(); }
    void saldoDelEjercicioDeTrabajo();
    void controlesDeSigue_data() { FilasMotor(); }
    void controlesDeSigue();
    void preliquidacionReabierta_data();
    void preliquidacionReabierta();
};

namespace
{

// Builds a line as read from the pre-settlement. The amount is dereferenced without a check, so
// the text given must parse as an Importe. The flag for joining is "S" unless a case says
// otherwise.
LineaPreLiquidada leida(const QString& co, const QString& pts, int col, const QString& unir = "S")
{
    LineaPreLiquidada x;
    x.linea.cdCo = co;
    x.linea.pts = *Importe::deTexto(pts);
    x.linea.ndColumna = col;
    x.unirMvtos = unir;
    return x;
}

// Turns lines into "code|column|amount" text, so that one comparison covers content, order and
// number of lines. The amount carries four decimals: 70 reads 70.0000.
QStringList textos(const QList<LineaLiquid>& l)
{
    QStringList r;
    for (const LineaLiquid& x : l)
        r << x.cdCo + "|" + QString::number(x.ndColumna) + "|" + x.pts.texto();
    return r;
}

// Snapshot of the tables of three bases whose content a refused save must leave alone: property
// and owners, the semaphore, and the settlement tables with their histories. Take it after the
// last setup change and compare it after the call. A table the save starts writing to has to be
// added here, or the refusal tests won't notice a change in it.
QStringList todo()
{
    return Foto(Kum(), { "Finca", "Propi" }) + Foto(DalVex(), { "SemaDalVex" })
        + Foto(Estado().DaoBaseLiqDeFin, { "DtsGrals", "MvPreLiq", "LinLiquid", "CabPuerta", "HistoTxDeCol", "HistoParteProp" });
}

// Parameters of a save of settlement LQ000001 of property 001. The revision is read at the moment
// of this call, so call it after any step that may have changed the property; a value kept from
// before such a step would stand for a window opened earlier.
ParametrosLiquid parametros(const QString& tipo = "O", const QDate& fecha = kFechaLiq)
{
    ParametrosLiquid p;
    p.cdFin = "001";
    p.tipo = tipo;
    p.fechaLiq = fecha;
    p.fechaTexto = fecha.toString("dd/MM/yyyy");
    p.txCo = "LIQUIDACION 1T";
    p.ndLiq = "LQ000001";
    p.revLiq = RevisionFinca();
    return p;
}

// The fee line, a line in each column and a private expense of owner 001.
const QList<LineaPrueba> kLineas { { "01", "1", "D", 1 }, { "02", "0.05", "D", 2 }, { "HO", "69.60", "D", 0 },
    { "GP", "5", "D", 0, "001" } };

} // namespace

void TstLiquid::uneLineas_data()
{
    QTest::addColumn<QList<LineaPreLiquidada>>("leidas");
    QTest::addColumn<QStringList>("filas");
    // 100 and -30 add up to 70, and the joined line keeps column 2 of the first line although the
    // second one came in column 3.
    QTest::newRow("debe y haber de un codigo")
        << QList<LineaPreLiquidada> { leida("01", "100", 2), leida("01", "-30", 3) } << QStringList { "01|2|70.0000" };
    // Lines with code HO stay apart even with equal code and column and the flag at "S".
    QTest::newRow("dos HO") << QList<LineaPreLiquidada> { leida("HO", "10", 1), leida("HO", "20", 1) }
                            << QStringList { "HO|1|10.0000", "HO|1|20.0000" };
    // The flag of the first line decides here: at "N" it takes in no later line, whatever that one
    // says. 1 and 2 stay as two rows instead of becoming 3.
    QTest::newRow("la primera dice N")
        << QList<LineaPreLiquidada> { leida("01", "1", 1, "N"), leida("01", "2", 1, "S") }
        << QStringList { "01|1|1.0000", "01|1|2.0000" };
    // A line outside the columns keeps its row, and a later line of its code does not join it.
    QTest::newRow("columna 0 aparte")
        << QList<LineaPreLiquidada> { leida("01", "1", 0), leida("01", "2", 1), leida("01", "3", 2), leida("", "4", 1),
               leida("", "5", 1) }
        << QStringList { "01|0|1.0000", "01|1|5.0000", "|1|4.0000", "|1|5.0000" };
}

void TstLiquid::uneLineas()
{
    QFETCH(QList<LineaPreLiquidada>, leidas);
    QFETCH(QStringList, filas);
    QCOMPARE(textos(UneLineasLiquidacion(leidas)), filas);
}

// Cases for total × part ÷ total of parts, rounded to two decimals with exact halves going to the
// even digit. 1 × 1 ÷ 8 = 0.125 gives 0.12, while 1 × 3 ÷ 8 = 0.375 gives 0.38. Negative totals
// mirror the positive ones.
void TstLiquid::reparto_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("partes");
    QTest::addColumn<QString>("totalPartes");
    QTest::addColumn<QString>("parte");
    QTest::newRow("1 de 8") << "1" << "1" << "8" << "0.1200";
    QTest::newRow("3 de 8") << "1" << "3" << "8" << "0.3800";
    QTest::newRow("negativo") << "-1" << "1" << "8" << "-0.1200";
    QTest::newRow("un tercio") << "100" << "1" << "3" << "33.3300";
    // One rounding, from the quotient itself: no stop at four decimals on the way.
    QTest::newRow("133,6250482") << "72459,26" << "31" << "16810" << "133.6300";
    // The exact quotient lies under the half, so it rounds to 773.05. Cut first to four decimals
    // it would be 773.0550, an exact half, and would go up to 773.06. The row above shows the
    // opposite slip: 133.6250 would fall to 133.62.
    QTest::newRow("773,0549821") << "20019,18" << "298,82" << "7738,30" << "773.0500";
    QTest::newRow("medio exacto par") << "10,25" << "1" << "2" << "5.1200";
    QTest::newRow("medio exacto impar") << "10,35" << "1" << "2" << "5.1800";
    // Half of 10.2501 is 5.12505, just over the half, so it goes up to 5.13 where 10.25 stays at
    // 5.12. Half of 10.3499 is 5.17495 and stays at 5.17.
    QTest::newRow("justo por encima del medio") << "10,2501" << "1" << "2" << "5.1300";
    QTest::newRow("justo por debajo del medio") << "10,3499" << "1" << "2" << "5.1700";
    QTest::newRow("negativo medio par") << "-10,25" << "1" << "2" << "-5.1200";
    QTest::newRow("negativo justo por encima") << "-10,2501" << "1" << "2" << "-5.1300";
    // 0.01 × 0.5 = 0.005 is an exact half between 0.00 and 0.01 and goes to the even 0.00. The
    // exact product has to reach the rounding for that.
    QTest::newRow("producto con mas de cuatro decimales") << "0,01" << "0,5" << "1" << "0.0000";
    QTest::newRow("partes con decimales") << "1000" << "12,3456" << "100" << "123.4600";
}

void TstLiquid::reparto()
{
    QFETCH(QString, total);
    QFETCH(QString, partes);
    QFETCH(QString, totalPartes);
    QFETCH(QString, parte);
    QCOMPARE(ParteDeColumna(*Importe::deTexto(total), *Importe::deTexto(partes), *Importe::deTexto(totalPartes), 2).texto(),
        parte);
}

void TstLiquid::importeLeido_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("importe");
    QTest::newRow("texto del servidor") << QVariant("1234.5600") << "1234.5600";
    QTest::newRow("negativo") << QVariant("-0.05") << "-0.0500";
    QTest::newRow("coma") << QVariant("7,5") << "7.5000";
    QTest::newRow("entero") << QVariant(qlonglong(3)) << "3.0000";
    QTest::newRow("real") << QVariant(0.125) << "0.1250";
    // Empty, null and malformed values yield no amount at all, and so does a number with a fifth
    // decimal, which is refused rather than rounded. The expected text is then empty, which can't
    // be mistaken for a zero, since an amount always prints its decimals.
    QTest::newRow("vacio") << QVariant("") << "";
    QTest::newRow("nulo") << QVariant() << "";
    QTest::newRow("no es numero") << QVariant("1.2.3") << "";
    QTest::newRow("cinco decimales") << QVariant("1.23456") << "";
}

void TstLiquid::importeLeido()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, importe);
    const auto i = ImporteLeido(valor);
    QCOMPARE(i ? i->texto() : QString(), importe);
}

// The lines read are limited to those of the settlement asked for whose movement still exists, and
// arrive already joined. The 04 line belongs to LQ000000 and drops out; debit 100 and credit 30 of
// code 01 become 70 in column 2; the two HO lines stay apart.
void TstLiquid::lineasDeLaLiquidacion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<qint32> recnos;
    QVERIFY(PreparaLiquid(e, s,
        { { "01", "100", "D", 2 }, { "HO", "10", "D", 0 }, { "01", "30", "H", 3 }, { "HO", "20", "D", 0 },
            { "03", "7", "D", 1 }, { "04", "9", "D", 1, "000", "LQ000000" } },
        &recnos));
    // Position 4 is the line with code 03. Its pre-settlement row remains, but with its movement
    // gone it must not come back in the result.
    QVERIFY(Ejecuta(DalVex(), "DELETE FROM " + DalVex().tabla("Movtos") + " WHERE RECNO = ?", { recnos.at(4) }));
    QList<LineaLiquid> l;
    QVERIFY(BuscaMovimientosPreLiquidados("001", "LQ000001", l));
    QCOMPARE(textos(l), (QStringList { "01|2|70.0000", "HO|0|10.0000", "HO|0|20.0000" }));
    QCOMPARE(l.at(0).cola, 1);
    QCOMPARE(l.at(0).txCoKum.toString(), QString("TEXTO 01"));

    e.cajas().aceptaAvisos();
    // A number without lines returns false and tells the user so. The answer to that box has to be
    // prepared before the call.
    QVERIFY(!BuscaMovimientosPreLiquidados("001", "LQ000009", l));
    QCOMPARE(e.cajas().textos(), QStringList { "No existen Movimientos Preparados para Liquidar" });
}

// Full ordinary settlement: two owners, two columns, a fee and a private expense. It checks what
// the save stores in the settlement base, the phase it leaves on the property and the semaphore
// afterwards.
void TstLiquid::ordinaria()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    // The texts are given in pieces to check how they are put together. '1º' and ' B ' must be
    // trimmed and joined as "1º B", code and town become "28001 Madrid", and the next owner has
    // only one of the two, which must leave no stray space.
    QVERIFY(Ejecuta(Kum(),
        "UPDATE " + Kum().tabla("Propi")
            + " SET TxLocal01 = '1º', TxLocal03 = ' B ', CdMuniPropi = '28001', MuniPropi = 'Madrid', DirMailPropi = 'a@b.es' WHERE CdPro = '001'"));
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Propi") + " SET MuniPropi = 'Madrid', CdMuniCorre = '28001' WHERE CdPro = '002'"));
    QVERIFY(AltaMovtoSumado("4302001001", "001", QDate(2024, 2, 1), "80", "D") > 0);
    QList<LineaLiquid> l;
    QVERIFY(BuscaMovimientosPreLiquidados("001", "LQ000001", l));
    QCOMPARE(GrabaLiquidacion(parametros(), l), FinLiquid::Hecha);
    QCOMPARE(e.cajas().textos(), QStringList());

    const Base liq = Estado().DaoBaseLiqDeFin;
    // Fee 30,00 + VAT 4,80; shares 0,12 and 0,88 of 1,00, 0,02 each of 0,05.
    QCOMPARE(Filas(liq, "CabPuerta",
                 { "CdPro", "TipoLiq", "TxCo", "PtsLiquid * 1.0", "HonorConIva * 1.0", "ImResLegal * 1.0", "ImProvFon * 1.0",
                     "ParteDeposito * 1.0", "RbosPdtesProp * 1.0", "TxLocal", "MuniPropi", "MuniCorre", "DirMailPropi", "DirMailCorre", "TxPropi" }),
        (QStringList {
            "001|O|LIQUIDACION 1T|44.9400|34.8000|2.0000|3.0000|100.0000|80.0000|1º B|28001 Madrid||a@b.es||PROPIETARIO 001",
            "002|O|LIQUIDACION 1T|40.7000|34.8000|2.0000|3.0000|100.0000|0.0000||Madrid|28001|||PROPIETARIO 002" }));
    // The fee line isn't stored among the lines; its amount goes to each owner's row. The order
    // number it had is not reused, so the numbers run 1, 2, 4.
    QCOMPARE(Filas(liq, "LinLiquid", { "Cola", "NdColumna", "CdPro", "Pts * 1.0", "TxCoKUM" }),
        (QStringList { "1|1|000|1.0000|TEXTO 01", "2|2|000|0.0500|TEXTO 02", "4|0|001|5.0000|TEXTO GP" }));
    QCOMPARE(Filas(liq, "HistoTxDeCol", { "CdCol", "TxDeCol", "TotDeCol * 1.0", "TipoLiq" }),
        (QStringList { "1|GENERAL|8.0000|O", "2|ASCENSOR|2.0000|O" }));
    QCOMPARE(Filas(liq, "HistoParteProp", { "CdPro", "CdCol", "ParDeCol * 1.0" }),
        (QStringList { "001|1|1.0000", "001|2|1.0000", "002|1|7.0000", "002|2|1.0000" }));
    QCOMPARE(Filas(liq, "DtsGrals", { "FeEdi" }), QStringList { QDate::currentDate().toString("dd/MM/yyyy") });
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });
    QCOMPARE(Filas(DalVex(), "SemaDalVex", { "Estado" }, "Codigo = 'S'"), QStringList { "V" });

    // Saved again with the earlier settlement taken away inside the save.
    ParametrosLiquid p = parametros();
    // With this set the save removes the rows of the same key before writing. The counts below
    // must therefore equal those of one save: 2 owners, 3 lines and 4 parts, not double.
    p.quitaAnterior = true;
    QCOMPARE(GrabaLiquidacion(p, l), FinLiquid::Hecha);
    QCOMPARE(CuentaLiquidacionGrabada("001", "O", kFechaLiq).puertas, 2);
    QCOMPARE(CuentaLiquidacionGrabada("001", "O", kFechaLiq).lineas, 3);
    QCOMPARE(Cuenta(liq, "HistoParteProp"), 4);
}

// One reason for refusal per row, with its full message. The first number is how many columns the
// property gets, where 0 adds none to the two it already has; the second is the column of the
// expense. A statement in "cambio" then spoils one table of the property base, while the messages
// name the history tables and the key being saved.
void TstLiquid::rechazos_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("columnas");
    QTest::addColumn<int>("columnaGasto");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("cambio"); // on the property base, %1 the table
    QTest::addColumn<QString>("mensaje");
    const QString fecha = kFechaLiq.toString("dd/MM/yyyy");
    const QString columnas = " en «Coeficientes y Titulos por Columna» y vuelva a calcular la Liquidación.";
    const QString doble = SaltosDeLinea(2);
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s columna 9 de 4", nombre)
            << int(m) << 4 << 9 << "" << ""
            << "Gasto en Columna 9 > al Nº de Columnas ¿¿¿???" + doble
                + "La línea 1 «TEXTO 01» de 1,00: corrija la línea en «PreLiquidación de Fincas» y vuelva a calcular la "
                  "Liquidación.";
        // Column 7 is created without a part for owner 002. The expense is in column 1, so the
        // missing part refuses the save even though nothing is charged to column 7.
        QTest::addRow("%s parte perdida de 10", nombre)
            << int(m) << 10 << 1 << "" << ""
            << "En tabla 'HistoParteProp' perdido Rgtro 001, 002, O, " + fecha + ", 7 ¿¿¿???" + doble
                + "Ponga la Parte del Propietario 002 de la Columna 7" + columnas;
        QTest::addRow("%s columna perdida de 10", nombre)
            << int(m) << 10 << 1 << "TxDeCol" << "DELETE FROM %1 WHERE CdCol = 7"
            << "En tabla 'HistoTxDeCol' perdido Rgtro 001, O, " + fecha + ", 7 ¿¿¿???" + doble + "Cree la Columna 7"
                + columnas;
        // Column 2 carries no expense here, and its zero total is still refused. The same holds
        // for the null total and the null part that follow; null has its own wording, different
        // from that of zero.
        QTest::addRow("%s total cero", nombre)
            << int(m) << 0 << 1 << "TxDeCol" << "UPDATE %1 SET TotDeCol = 0 WHERE CdCol = 2"
            << "TotalPartesCol igual CERO en tabla 'HistoTxDeCol' Rgtro 001, O, " + fecha + ", 2 ¿¿¿???" + doble
                + "Ponga el Total de la Columna 2" + columnas;
        QTest::addRow("%s total nulo", nombre)
            << int(m) << 0 << 1 << "TxDeCol" << "UPDATE %1 SET TotDeCol = NULL WHERE CdCol = 2"
            << "TotalPartesCol no es Número en tabla 'HistoTxDeCol' Rgtro 001, O, " + fecha + ", 2 ¿¿¿???" + doble
                + "Ponga el Total de la Columna 2" + columnas;
        QTest::addRow("%s parte nula", nombre)
            << int(m) << 0 << 1 << "ParteProp" << "UPDATE %1 SET ParDeCol = NULL WHERE CdPro = '002' AND CdCol = 2"
            << "ParteCol no es Número en tabla 'HistoParteProp' Rgtro 001, 002, O, " + fecha + ", 2 ¿¿¿???" + doble
                + "Ponga la Parte del Propietario 002 de la Columna 2" + columnas;
        QTest::addRow("%s sin partes", nombre)
            << int(m) << 0 << 1 << "ParteProp" << "DELETE FROM %1"
            << "Finca sin Partes en Columnas para los Propietarios ¿¿¿???" + doble
                + "Ponga las Partes de sus Propietarios" + columnas;
        QTest::addRow("%s sin columnas", nombre)
            << int(m) << 0 << 1 << "TxDeCol" << "DELETE FROM %1"
            << "Finca sin Columnas ¿¿¿???" + doble + "Cree sus Columnas" + columnas;
        QTest::addRow("%s sin propietarios", nombre)
            << int(m) << 0 << 1 << "Propi" << "DELETE FROM %1"
            << "Finca sin Propietarios ¿¿¿???" + doble
                + "Dé de alta sus Propietarios en «Mantenimiento Fichero de Propietarios» y vuelva a calcular la "
                  "Liquidación.";
    }
}

// A refused save with the earlier settlement to be taken away: nothing changes.
void TstLiquid::rechazos()
{
    VELMOR_MOTOR();
    QFETCH(int, columnas);
    QFETCH(int, columnaGasto);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, { { "01", "1", "D", columnaGasto }, { "HO", "69.60", "D", 0 } }));
    // Columns 1 and 2 come from the fixture, so the loop starts at 3. Owner 002 is left out of
    // column 7, which takes effect only in the rows with 10 columns.
    for (int c = 3; c <= columnas; ++c) {
        QVERIFY(AltaColumna("001", c, "COLUMNA", "1"));
        QVERIFY(AltaParte("001", "001", c, "1"));
        if (c != 7)
            QVERIFY(AltaParte("001", "002", c, "1"));
    }
    QFETCH(QString, tabla);
    QFETCH(QString, cambio);
    if (!tabla.isEmpty())
        QVERIFY(Ejecuta(Kum(), cambio.arg(Kum().tabla(tabla))));
    const Base liq = Estado().DaoBaseLiqDeFin;
    // Stands for the earlier settlement that the save is told to remove. As the snapshot is taken
    // with this row in place, the final comparison fails if a refusal comes after the removal and
    // doesn't undo it.
    QVERIFY(Ejecuta(liq, "INSERT INTO " + liq.tabla("CabPuerta") + " (CdFin, CdPro, TipoLiq, FeLiq) VALUES ('001', '001', 'O', ?)",
        { kFechaLiq }));
    QList<LineaLiquid> l;
    QVERIFY(BuscaMovimientosPreLiquidados("001", "LQ000001", l));
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    ParametrosLiquid p = parametros();
    p.quitaAnterior = true;
    QCOMPARE(GrabaLiquidacion(p, l), FinLiquid::Rechazada);
    QCOMPARE(e.cajas().textos(), QStringList { mensaje });
    QCOMPARE(todo(), antes);
}

// A deposit settlement: no fee, no reserve or provision; saved again before its
// posting with the earlier one taken away.
void TstLiquid::depositoSinHonorarios()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, { { "01", "1", "D", 1 }, { "GP", "5", "D", 0, "002" } }));
    const QDate fecha(2024, 3, 15);
    const Base liq = Estado().DaoBaseLiqDeFin;
    // The record of the settlement is added by hand for this type and date, because type and date
    // are part of its key and the fixture's record is that of the ordinary settlement.
    QVERIFY(Ejecuta(liq, "INSERT INTO " + liq.tabla("DtsGrals") + " (CdFin, TipoLiq, FeLiq, NdLiq) VALUES ('001', 'D', ?, 'LQ000001')",
        { fecha }));
    QList<LineaLiquid> l;
    QVERIFY(BuscaMovimientosPreLiquidados("001", "LQ000001", l));
    QCOMPARE(GrabaLiquidacion(parametros("D", fecha), l), FinLiquid::Hecha);
    // Owner 001 gets 0.12 of the shared 1.00. Owner 002 gets 0.88 plus its private 5.00, that is
    // 5.88. The deposit share is still stored.
    QCOMPARE(Filas(liq, "CabPuerta", { "CdPro", "PtsLiquid * 1.0", "HonorConIva * 1.0", "ImResLegal * 1.0", "ImProvFon * 1.0", "ParteDeposito * 1.0" }),
        (QStringList { "001|0.1200|0.0000|0.0000|0.0000|100.0000", "002|5.8800|0.0000|0.0000|0.0000|100.0000" }));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });

    ParametrosLiquid p = parametros("D", fecha);
    p.quitaAnterior = true;
    e.cajas().aceptaAvisos();
    // An empty list is refused before the earlier settlement is lost: its two owner rows are still
    // there. The same parameters then serve for the good save that follows, which starts from
    // phase LIQUID and stays in it.
    QCOMPARE(GrabaLiquidacion(p, {}), FinLiquid::Rechazada);
    QCOMPARE(e.cajas().textos(), QStringList { "No existen Movimientos a Liquidar ¿¿¿???" });
    QCOMPARE(Cuenta(liq, "CabPuerta"), 2);
    QCOMPARE(GrabaLiquidacion(p, l), FinLiquid::Hecha);
    QCOMPARE(Cuenta(liq, "CabPuerta"), 2);
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });
}

void TstLiquid::grabaSoloEnSuFase_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("fase");
    QTest::addColumn<QString>("ndLiq");
    QTest::addColumn<QString>("mensaje");
    const QString clave = "La Liquidación <001 E 15/03/2024> ";
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        // The phase decides the wording. CONTALIQ means the settlement is already posted and says
        // so; a different settlement number or another phase gives the general message that it has
        // changed.
        QTest::addRow("%s contabilizada", nombre)
            << int(m) << "CONTALIQ" << "LQ000001" << clave + "ya ha sido contabilizada por otro puesto";
        QTest::addRow("%s otra preliquidacion", nombre)
            << int(m) << "PRELIQ" << "LQ000002" << clave + "ha cambiado en otro puesto";
        QTest::addRow("%s facturada", nombre) << int(m) << "FRAHONOR" << "LQ000001" << clave + "ha cambiado en otro puesto";
    }
}

// A settlement taken to be saved again (its earlier rows to go) after the property
// moved on: refused, nothing written.
void TstLiquid::grabaSoloEnSuFase()
{
    VELMOR_MOTOR();
    QFETCH(QString, fase);
    QFETCH(QString, ndLiq);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, { { "02", "0.05", "D", 2 }, { "GP", "5", "D", 0, "001" } }));
    const QDate fecha(2024, 3, 15);
    const Base liq = Estado().DaoBaseLiqDeFin;
    QVERIFY(Ejecuta(liq, "INSERT INTO " + liq.tabla("DtsGrals") + " (CdFin, TipoLiq, FeLiq, NdLiq) VALUES ('001', 'E', ?, 'LQ000001')",
        { fecha }));
    QList<LineaLiquid> l;
    QVERIFY(BuscaMovimientosPreLiquidados("001", "LQ000001", l));
    QCOMPARE(GrabaLiquidacion(parametros("E", fecha), l), FinLiquid::Hecha);
    // Phase and number are changed without touching the property's revision, and the parameters
    // below are made afterwards. The revision therefore agrees, and what refuses the save is the
    // phase or the number.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET FaseLiq = ?", { fase }));
    QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("DtsGrals") + " SET NdLiq = ? WHERE TipoLiq = 'E'", { ndLiq }));
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    ParametrosLiquid p = parametros("E", fecha);
    p.quitaAnterior = true;
    QCOMPARE(GrabaLiquidacion(p, l), FinLiquid::Rechazada);
    QCOMPARE(e.cajas().textos(), QStringList { mensaje });
    QCOMPARE(todo(), antes);
}

// Rows of the key left by an earlier save (here this workstation's own) that the save
// was not told to remove: refused saying what it found, nothing written; told to remove
// them, as Continue's Yes does, it saves.
void TstLiquid::filasDeAntesSinQuitar()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, { { "02", "0.05", "D", 2 }, { "HO", "69.60", "D", 0 }, { "GP", "5", "D", 0, "001" } }));
    QList<LineaLiquid> l;
    QVERIFY(BuscaMovimientosPreLiquidados("001", "LQ000001", l));
    QCOMPARE(GrabaLiquidacion(parametros(), l), FinLiquid::Hecha);
    // The property back in PRELIQ, as its window's phase box stores it.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET FaseLiq = 'PRELIQ', RevLiq = RevLiq + 1"));
    // The property's revision has just gone up, so the parameters need the new one. With the old
    // one the save would be out of date before the rows left behind came into play.
    ParametrosLiquid p = parametros();
    p.revLiq = RevisionFinca();
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    // The message counts 2 owner rows and 2 lines although three lines were saved, since the fee
    // line isn't stored as a line.
    QCOMPARE(GrabaLiquidacion(p, l), FinLiquid::Rechazada);
    QCOMPARE(e.cajas().textos(),
        QStringList { "La Liquidación <001 O 31/03/2024> ya tiene 2 Puertas Liquidadas y 2 Lineas de Liquidación grabadas: "
                      "pulse de nuevo Continuar, que pregunta si se quitan" });
    QCOMPARE(todo(), antes);
    p.quitaAnterior = true;
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QCOMPARE(GrabaLiquidacion(p, l), FinLiquid::Hecha);
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "CabPuerta"), 2);
}

void TstLiquid::cicloExtraordinario_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tipo");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const char* tipo : { "E", "D" })
            QTest::addRow("%s %s", nombre, tipo) << int(m) << QString(tipo);
}

// An extraordinary or deposit cycle of a property whose ordinary one is closed,
// step after step: the fee run leaves the property out until the posting; a
// settlement window still open on the posted settlement cannot save it again.
void TstLiquid::cicloExtraordinario()
{
    VELMOR_MOTOR();
    QFETCH(QString, tipo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const QList<LineaPrueba> movtos { { "02", "0.05", "D", 2 }, { "GP", "5", "D", 0, "001" } };
    QList<qint32> recnos;
    // Starts from CONTALIQ, the closed phase, in which the fee run takes the property. From here
    // the test moves it to PRELIQ, LIQUID and back to CONTALIQ.
    QVERIFY(PreparaPreliqFinca(e, s, "CONTALIQ", movtos, recnos));
    const QDate fecha(2024, 3, 15);
    const QString fechaTexto = "15/03/2024";
    // Codes of the properties that the fee run would take now. It is evaluated again at each step,
    // so the list follows the phase; a selection that returns nothing counts as an empty list.
    const auto facturables = [] {
        ParametrosFraHonor f;
        f.fecha = QDate(2024, 6, 30);
        f.periodo = "T";
        const auto sel = SeleccionaFincasAFacturar(f);
        QStringList r;
        for (const FincaAFacturar& x : sel.value_or(QList<FincaAFacturar>()))
            r << x.cdFin;
        return r;
    };
    // Reads the phase from the table every time. Without a row it gives an empty string, which
    // matches none of the phases expected.
    const auto fase = [] { return Filas(Kum(), "Finca", { "FaseLiq" }, "CdFin = '001'").value(0); };
    QVERIFY(facturables().contains("001"));
    e.cajas().aceptaAvisos();

    ParametrosPreliq pp;
    pp.cdFin = "001";
    pp.tipo = tipo;
    pp.fechaLiq = fecha;
    pp.fechaTexto = fechaTexto;
    pp.cdCnt = "LQ";
    // The check also fills pp.aceptada with the state it accepted, and the pre-settlement save
    // gets it inside pp. It must run before that save.
    QCOMPARE(ControlaFasePreliq("001", tipo, fecha, &pp.aceptada), QString());
    QList<LineaPreliq> pre = LineasPreliq(fecha, movtos, recnos, { 0, 1 });
    QCOMPARE(ControlaLineasPreliq("001", tipo, pre).mensaje, QString());
    QCOMPARE(GrabaPreLiquidacion(pp, pre), FinPreliq::Hecha);
    QCOMPARE(fase(), QString("PRELIQ"));
    QVERIFY(!facturables().contains("001"));

    // Continue returns the settlement number and the revision along with its message. Both go on
    // to the save, which ties it to the state the user saw.
    const AvisoLiquid a = ControlaSigueLiquid("001", tipo, "DERRAMA", fecha);
    QCOMPARE(a.mensaje, QString());
    QCOMPARE(a.ndLiq, QString("LQ000001"));
    QList<LineaLiquid> l;
    QVERIFY(BuscaMovimientosPreLiquidados("001", a.ndLiq, l));
    // The members are given by position: false is quitaAnterior, followed by number and revision.
    // A change in the order of the struct has to be carried over here.
    ParametrosLiquid p { "001", tipo, fecha, fechaTexto, "DERRAMA", false, a.ndLiq, a.revLiq };
    QCOMPARE(GrabaLiquidacion(p, l), FinLiquid::Hecha);
    QCOMPARE(fase(), QString("LIQUID"));
    QVERIFY(!facturables().contains("001"));

    // Another window takes the saved settlement to store it again.
    QCOMPARE(CuentaLiquidacionGrabada("001", tipo, fecha).puertas, 2);
    // A copy taken before the posting, with the number and revision of that time. It plays the
    // window that stayed open.
    ParametrosLiquid abierta = p;
    abierta.quitaAnterior = true;

    const auto movimientos = BuscaMovimientosLiquidacion("001", tipo, fecha);
    QVERIFY(movimientos && movimientos->size() == 2);
    QCOMPARE(ContabilizaLiquidacion({ "001", tipo, fecha, fechaTexto, RevisionFinca() }, *movimientos), FinContaLiq::Hecha);
    QCOMPARE(fase(), QString("CONTALIQ"));

    const QStringList antes = todo();
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    // The refusal must name the posting, not a general change, although the parameters date from
    // before it. The snapshot was taken after the posting, so it also shows that the posting's
    // result stays.
    QCOMPARE(GrabaLiquidacion(abierta, l), FinLiquid::Rechazada);
    QCOMPARE(e.cajas().textos(),
        QStringList { "La Liquidación <001 " + tipo + " 15/03/2024> ya ha sido contabilizada por otro puesto" });
    QCOMPARE(todo(), antes);
    // The cycle is closed: the fee run and the next pre-settlement take the property.
    QVERIFY(facturables().contains("001"));
    QCOMPARE(ControlaFasePreliq("001", tipo, QDate(2024, 4, 15)), QString());
}

// The balance runs up to the working year held in the shared state. For 2024 it is 50 + 80 - 30 =
// 100, over both sections; for 2023 the movements of 2024 drop out and 50 remains.
void TstLiquid::saldoDelEjercicioDeTrabajo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, {}));
    QVERIFY(AltaMovtoSumado("4302001001", "001", QDate(2023, 5, 1), "50", "D") > 0);
    QVERIFY(AltaMovtoSumado("4302001001", "002", QDate(2024, 2, 1), "80", "D") > 0);
    QVERIFY(AltaMovtoSumado("4302001001", "001", QDate(2024, 3, 1), "30", "H") > 0);
    // 2024 opens with the 50,00 of 2023: two sections.
    QCOMPARE(DimeSaldoPropietario("001", "001").texto(), QString("100.0000"));
    // Changes the session-wide working year, so the order of the comparisons matters: the one for
    // 2024 has to come before this line.
    Estado().EjerDeTrabajo = "23";
    QCOMPARE(DimeSaldoPropietario("001", "001").texto(), QString("50.0000"));
    QCOMPARE(DimeSaldoPropietario("001", "002").texto(), QString("0.0000"));
}

void TstLiquid::controlesDeSigue()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, {}));
    // The checks follow one another: empty code, property not found, property without its account,
    // and no message when all is well. Creating property 002 in between moves it from the second
    // message to the third.
    QCOMPARE(ControlaFincaLiquid(""), QString("Indicar el Código de la Finca"));
    QCOMPARE(ControlaFincaLiquid("002"), QString("Finca INEXISTENTE"));
    QVERIFY(AltaFinca("002"));
    QCOMPARE(ControlaFincaLiquid("002"), QString("Cuenta Finca INEXISTENTE"));
    QCOMPARE(ControlaFincaLiquid("001"), QString());

    QString normas;
    e.cajas().aceptaAvisos();
    // An ordinary settlement needs the last day of a month; an extraordinary one takes any real
    // date, so 30/01/2024 fails as "O" and passes as "E". An untouched input mask isn't a date for
    // either.
    QVERIFY(!ControlaFechaLiquid("30/01/2024", "O", normas));
    QCOMPARE(normas, QString("La Fecha Indicada no corresponde a un Fin de Mes"));
    QVERIFY(!ControlaFechaLiquid("__/__/____", "E", normas));
    QCOMPARE(normas, QString("La Fecha indicada, NO ES una Fecha Logica"));
    // Two Yes answers are queued, one for each of the two dates accepted below.
    e.cajas().si().si();
    QVERIFY(ControlaFechaLiquid("31/01/2024", "O", normas));
    QVERIFY(ControlaFechaLiquid("30/01/2024", "E", normas));

    // With lines of no settlement yet: check 10 counts the property's lines alone.
    const auto aviso = [](const QString& tipo, const QString& txCo, const QDate& f = kFechaLiq) {
        return ControlaSigueLiquid("001", tipo, txCo, f).mensaje;
    };
    // The property has no lines yet, so several checks would fail at once, and the message shows
    // which comes first. Moving a check changes these results.
    QCOMPARE(aviso("X", "C"), QString("Solo Liquidaciones 'O'rdinarias, 'E'xtraordinarias y de 'D'eposito"));
    QCOMPARE(aviso("O", "C", QDate(2024, 4, 30)), QString("'Fecha Facturación Honorarios' diferente a 'Fecha de Liquidación'"));
    QCOMPARE(aviso("O", "   "), QString("Indicar Concepto del Recibo al Propietario"));
    QCOMPARE(aviso("E", "C"), QString("NO existe Liquidación Extraordinaria para esa finca con esa fecha"));
    QCOMPARE(aviso("O", "C"), QString("No existen Lineas Preparadas para Liquidar"));
    // The line belongs to LQ000007, yet it is enough for the check to pass, and the number
    // returned is still LQ000001, that of the settlement's own record.
    QVERIFY(AltaLineasPreLiq({ { "01", "1", "D", 1, "000", "LQ000007" } }));
    const AvisoLiquid a = ControlaSigueLiquid("001", "O", "C", kFechaLiq);
    QCOMPARE(a.mensaje, QString());
    QCOMPARE(a.ndLiq, QString("LQ000001"));
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET FaseLiq = 'LIQUID'"));
    QCOMPARE(aviso("O", "C"), QString("La 'Fase de Liquidación' de la Finca NO es 'PRELIQ'"));

    // This check before the save looks at the date text and at the record for that type and date.
    // It gives no message here although the property is by now in LIQUID; the phase is left to the
    // other checks.
    QCOMPARE(CompruebaAntesDeGrabar("001", "O", "31/03/2024"), QString());
    QCOMPARE(CompruebaAntesDeGrabar("001", "E", "31/03/2024"),
        QString("No existe Registro en Tabla 'DtsGrals' de esa liquidación"));
    QCOMPARE(CompruebaAntesDeGrabar("001", "O", "__/__/____"), QString("La fecha de la Liquidación no es una fecha lógica"));
}

void TstLiquid::preliquidacionReabierta_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("liquidadaEnOtroPuesto");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s liquidada en otro puesto", nombre) << int(m) << true;
        QTest::addRow("%s honorarios cambiados en otro puesto", nombre) << int(m) << false;
    }
}

// A saved pre-settlement opened again comes back with its lines as saved; the
// revision its Continue read is required under the semaphore: a settlement or a fee
// change of another workstation meanwhile refuses the save, nothing written.
void TstLiquid::preliquidacionReabierta()
{
    VELMOR_MOTOR();
    QFETCH(bool, liquidadaEnOtroPuesto);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<qint32> recnos;
    QVERIFY(PreparaLiquid(e, s, { { "02", "0.05", "D", 2 }, { "HO", "69.60", "D", 0 }, { "GP", "5", "D", 0, "001" } }, &recnos));
    PonConstantesPreliq();
    // A movement entered after the pre-settlement was saved. It must show up in the list when
    // reopening, but without a mark.
    QVERIFY(AltaMovtoFinca("03", "7", "D") > 0);
    ParametrosPreliq pp;
    pp.cdFin = "001";
    pp.tipo = "O";
    pp.fechaLiq = kFechaLiq;
    pp.fechaTexto = "31/03/2024";
    pp.cdCnt = "LQ";
    // Takes the phase, number and revision as they are now. The change from another workstation
    // comes later, so pp goes out of date on purpose.
    QCOMPARE(ControlaFasePreliq("001", "O", kFechaLiq, &pp.aceptada), QString());
    QCOMPARE(pp.aceptada.fase + ' ' + pp.aceptada.ndLiq, QString("PRELIQ LQ000001"));
    QList<LineaPreliq> l;
    QVERIFY(BuscaMovtosPreliq("001", kFechaLiq, true, l));
    // Puts the saved state back on the lines found by the search before it, so the two calls can't
    // be swapped. The comparison asks for a present true: neither an empty result nor false
    // passes.
    QCOMPARE(RecuperaPreliqGrabada("001", "LQ000001", l), std::optional<bool>(true));
    QStringList vistas;
    for (const LineaPreliq& x : l)
        vistas << QStringList { x.marca.isEmpty() ? "-" : "+", x.co, x.txCoKum, x.col, x.cdPro }.join('|');
    // "+" marks the lines of the saved pre-settlement, which return with their own text, column
    // and owner. The new 03 movement comes with "-" and the text GASTO.
    QCOMPARE(vistas, (QStringList { "+|02|TEXTO 02|2|000", "-|03|GASTO|0|000", "+|GP|TEXTO GP|0|001", "+|HO|TEXTO HO|0|000" }));

    e.cajas().aceptaAvisos();
    // Two ways of going out of date. The settlement moves the phase to LIQUID, and the message
    // names that phase; the other raises just the revision and leaves the phase at PRELIQ, so the
    // revision alone must refuse the save.
    if (liquidadaEnOtroPuesto) {
        QList<LineaLiquid> lineas;
        QVERIFY(BuscaMovimientosPreLiquidados("001", "LQ000001", lineas));
        QCOMPARE(GrabaLiquidacion(parametros(), lineas), FinLiquid::Hecha);
    } else {
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET RevLiq = RevLiq + 1 WHERE CdFin = '001'"));
    }
    // Taken after the other workstation's change, because that change has to survive; the refused
    // save may add nothing to it.
    const QStringList antes = todo();
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QCOMPARE(GrabaPreLiquidacion(pp, l), FinPreliq::Rechazada);
    QCOMPARE(e.cajas().textos(),
        QStringList { liquidadaEnOtroPuesto ? QString("La Liquidación de la Finca 001 ha pasado a la fase 'LIQUID' en otro puesto")
                                            : TextoRevisionLiqCambiada("001") });
    QCOMPARE(todo(), antes);
}

// The class with Q_OBJECT is defined in this source file, so the moc output is included here,
// after the definition it needs.
QTEST_MAIN(TstLiquid)
#include "tst_liquid.moc"
