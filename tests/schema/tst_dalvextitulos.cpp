/*
 * Checks how the Titulo table is created and filled: from a fixed-width text file with the old
 * plan's measures, and through a generator hook with the default ones. Helpers compose the input
 * records and the expected rows as pipe-joined text, so a stored table compares as a list of
 * strings. The database tests take the engine from their data row, then build environment, session
 * and base in that order, since each needs the one before. Box answers are queued before the call
 * that shows the box, and boxes add up until limpia(), so the order of calls within a test
 * matters.
 */
#include "CatalogoPrueba.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunGuia.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "schema/FlsDalVex.h"
#include "schema/FlsDalVexTitulos.h"

#include <QFile>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// One 46-byte record: code in 4, the two kind letters, text in 38, CR LF.
QByteArray registro(const char* codigo, const char* actPas, const char* terBan, const char* texto)
{
    // The true argument makes leftJustified cut as well as pad, so 4 + 1 + 1 + 38 + 2 stays 46
    // whatever is passed. An empty kind letter becomes one space.
    return QByteArray(codigo).leftJustified(4, ' ', true) + QByteArray(actPas).leftJustified(1, ' ', true)
        + QByteArray(terBan).leftJustified(1, ' ', true) + QByteArray(texto).leftJustified(38, ' ', true)
        + "\r\n";
}

// Opened without the Text flag, so CR LF and the byte count reach the disk as given. The file
// closes when f goes out of scope, before a caller can load the path. Writing again under the same
// name replaces the contents.
QString escribe(const EntornoPrueba& e, const QByteArray& contenido, const QString& nombre = "Titulos.Txt")
{
    const QString ruta = e.ruta(nombre);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenido) != contenido.size())
        qFatal("cannot write %s", qPrintable(ruta));
    return ruta;
}

// The order is shared with alto() and cuarto(): both must yield 20 values in this sequence, or
// each comparison of full rows fails.
const QStringList kCamposTitulo = { "CdTi", "TxTi", "ActPas", "TerBan", "#LgSubC", "DaAltas", "CodAuto",
    "UltSubC", "PideClaves", "PideDtsBco", "PideNif", "PideAnexBco", "OperDeHa", "OperCdSe", "OperDstn",
    "OperCdCo", "OperTxCo", "OperCdDo", "OperVto", "PideAmorti" };

// A title of levels 1 to 3: code, text and kind letters only.
QString alto(const QString& cd, const QString& tx, const QString& ap = "", const QString& tb = "")
{
    // The 16 columns after the kind letters are expected as "~", which differs from the empty text
    // that cuarto() expects in UltSubC.
    return QStringList { cd, tx, ap, tb, "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~",
        "~", "~" }
        .join('|');
}

// A level-4 title: the fixed sub-account settings, the flags (DtsBco, Nif, AnexBco,
// Amorti) and the rules.
QString cuarto(const QString& cd, const QString& tx, const QString& ap, const QString& tb,
    const QString& pides, const QString& reglas)
{
    // pides is spread over the row: letters 0 to 2 fill PideDtsBco, PideNif and PideAnexBco, while
    // letter 3 goes last, to PideAmorti. reglas must hold six values already joined by '|', for
    // OperCdSe to OperVto; with the eight before, the flags and "00" that makes 20.
    return QStringList { cd, tx, ap, tb, "0", "S", "N", "", QString(20, 'N'), pides.mid(0, 1),
        pides.mid(1, 1), pides.mid(2, 1), "00", reglas, pides.mid(3, 1) }
        .join('|');
}

// The file holds codes of at most four characters, so a longTit4 of 5 makes the loader lengthen
// the level-4 ones.
MedidasDalVex viejo(int longTit4 = 4)
{
    MedidasDalVex m = MedidasDalVex::PlanViejo();
    m.longTit4 = longTit4;
    return m;
}

// Keeps a hook for the length of a test.
struct Ganchos {
    // Passing an empty function removes the hook and hands back the one in place, which the
    // destructor reinstalls. A failed check returns early from a test, so the restoring cannot be
    // left to its last lines: the lambdas installed later refer to locals of that test.
    FnGrabaTitulosTxt graba = PonGrabaTitulosTxt({});
    FnGeneraTitulosPlan08 genera = PonGeneraTitulosPlan08({});
    ~Ganchos()
    {
        PonGrabaTitulosTxt(graba);
        PonGeneraTitulosPlan08(genera);
    }
};

const QString kTituloParada = "Combinación ActPas/Terban NO PREVISTA";

// Compared as a whole, so line breaks and spelling must match the loader's text exactly. par is
// both kind letters run together, as in AX, and empty for a record with two blanks.
QString mensajeSinReglas(const QString& par)
{
    return SaltosDeLinea(4) + "Dentro del fichero 'Txt', existe un" + SaltosDeLinea(1)
        + "un titulo con una combinación" + SaltosDeLinea(1) + "ActPas/TerBan = <" + par + "> no prevista"
        + SaltosDeLinea(4) + "Generar dicha combinación con el programa 'Operati'" + SaltosDeLinea(1)
        + "del Menu de Mantenimientos, finalizar la aplicación, y" + SaltosDeLinea(1)
        + "con el Access, borrar la tabla de Titulos" + SaltosDeLinea(4);
}

} // namespace

class TstDalVexTitulos : public QObject
{
    Q_OBJECT
private slots:
    void pidesYReglas();
    void carga_data();
    void carga();
    void paradas_data();
    void paradas();
    void ficheros_data() { FilasMotor(); }
    void ficheros();
    void registrosDelFichero_data();
    void registrosDelFichero();
    void plan2008_data() { FilasMotor(); }
    void plan2008();
};

void TstDalVexTitulos::pidesYReglas()
{
    // These letters do not follow the order cuarto() takes. P/T gives SNSN here, while carga()
    // expects NSSN for the P/T title 4000, with PideDtsBco N and PideNif S: the first letter
    // answers for Nif and the second for DtsBco.
    QCOMPARE(DimePidesPorDefecto("A", "T"), QString("SSSN"));
    QCOMPARE(DimePidesPorDefecto("A", "I"), QString("NNSN"));
    QCOMPARE(DimePidesPorDefecto("P", "T"), QString("SNSN"));
    QCOMPARE(DimePidesPorDefecto("P", "B"), QString("SSSN"));
    QCOMPARE(DimePidesPorDefecto("P", "N"), QString("NNNN"));
    QCOMPARE(DimePidesPorDefecto("G", "N"), QString("NNSN"));
    QCOMPARE(DimePidesPorDefecto(" ", "N"), QString("NNSN"));
    QCOMPARE(DimePidesPorDefecto("a", "T"), QString("NNNN"));
    // XXXX is the answer when the second letter has no defaults; case counts, so "t" is as unknown
    // as "X". paradas() relies on the G/X answer to stop a load.
    QCOMPARE(DimePidesPorDefecto("A", "t"), QString("XXXX"));
    QCOMPARE(DimePidesPorDefecto("A", " "), QString("XXXX"));
    QCOMPARE(DimePidesPorDefecto("G", "X"), QString("XXXX"));
    QCOMPARE(ReglasOperatiPorDefecto("P", "T", 1, 2), (QVariantList { "NN", "SS", "LL", "LL", "LS", "LA" }));
    QCOMPARE(ReglasOperatiPorDefecto("J", "N", 1, 0), (QVariantList { "SS", "NN", "LL", "LL", "LL", "LL" }));
    // A pair without default rules gives six null values, not an empty list.
    QCOMPARE(ReglasOperatiPorDefecto("G", "X", 0, 0), QVariantList(6));
}

void TstDalVexTitulos::carga_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("longTit4");
    QTest::newRow("sqlite") << int(Motor::SQLite) << 4;
    QTest::newRow("postgres") << int(Motor::PostgreSQL) << 4;
    QTest::newRow("sqlite nivel 4 de 5") << int(Motor::SQLite) << 5;
    QTest::newRow("postgres nivel 4 de 5") << int(Motor::PostgreSQL) << 5;
}

void TstDalVexTitulos::carga()
{
    QFETCH(int, motorPrueba);
    QFETCH(int, longTit4);
    const Motor motor = Motor(motorPrueba);
    // The skip ends only the current data row, so the SQLite rows still run where no server is
    // available.
    if (motor == Motor::PostgreSQL && !ServidorPg::disponible())
        QSKIP(qPrintable(ServidorPg::motivo()));
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    MedidasDalVex m = viejo(longTit4);
    QVERIFY(CreaTablaOperati(b, m));
    // The rules come from the table as it stands.
    QVERIFY(Ejecuta(
        b, "UPDATE " + b.tabla("Operati") + " SET OperVto = 'EL' WHERE ActPas = 'A' AND TerBan = 'B'"));
    // 4300 comes twice with different letters: the first record must win and the repeated one be
    // passed over without a box. The text of 5720 fills all 38 characters, so it also checks that
    // the last one is not lost.
    const QString ruta = escribe(e,
        registro("1", "", "", "FINANCIACION BASICA") + registro("10", "", "", "CAPITAL")
            + registro("100", "P", "N", "CAPITAL SOCIAL") + registro("1000", "P", "N", "CAPITAL ORDINARIO")
            + registro("4000", "P", "T", "PROVEEDORES") + registro("4300", "A", "T", "CLIENTES (EUROS)")
            + registro("5720", "A", "B", "EXC.DE PROV.PARA INSOL.CRED.C.P.OTR.EM")
            + registro("4300", "P", "N", "REPETIDO"));
    m.ficheroTitulos = ruta;
    // The flag is false and the titles are still loaded: with the old plan's measures the text
    // file brings them whatever the flag says.
    QVERIFY(CreaTablaTitulo(b, m, false));
    QVERIFY(e.cajas().cajas().isEmpty());

    // Level-4 codes are filled with a zero to the asked length, 1000 becoming 10000; codes of
    // levels 1 to 3 stay as they are.
    const QString c = longTit4 == 5 ? "0" : "";
    // 5720 ends in EL because of the UPDATE above, which shows that the rules are read from
    // Operati and not from the built-in defaults.
    const QStringList esperadas = {
        alto("1", "FINANCIACION BASICA"),
        alto("10", "CAPITAL"),
        alto("100", "CAPITAL SOCIAL", "P", "N"),
        cuarto("1000" + c, "CAPITAL ORDINARIO", "P", "N", "NNNN", "NN|NN|LL|LL|LL|LL"),
        cuarto("4000" + c, "PROVEEDORES", "P", "T", "NSSN", "NN|NN|LL|LL|LS|LA"),
        cuarto("4300" + c, "CLIENTES (EUROS)", "A", "T", "SSSN", "NN|NN|LL|LL|SL|AL"),
        cuarto("5720" + c, "EXC.DE PROV.PARA INSOL.CRED.C.P.OTR.EM", "A", "B", "SSSN", "NN|NN|LL|LL|LL|EL"),
    };
    QCOMPARE(FilasDe(b, "Titulo", kCamposTitulo), esperadas);

    // A second load finds every code and stores nothing.
    QVERIFY(CargaTitulosDeTxt(b, m, ruta));
    QCOMPARE(FilasDe(b, "Titulo", kCamposTitulo), esperadas);
    // Titles deleted since are loaded again, after the others.
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Titulo") + " WHERE CdTi = ?", { "10" }));
    QVERIFY(CreaTablaTitulo(b, m, true));
    // Sorted by code, 10 would stand between 1 and 100; coming last shows it was appended.
    QCOMPARE(FilasDe(b, "Titulo", { "CdTi" }).last(), QString("10"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstDalVexTitulos::paradas_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QByteArray>("malo");
    QTest::addColumn<QString>("mensaje");
    const QString sinPides = SaltosDeLinea(4) + "En el fichero de Titulos, existe una" + SaltosDeLinea(1)
        + "combinación Activo/Terban NO PREVISTA" + SaltosDeLinea(4) + "Repasar los Txt con el formulario"
        + SaltosDeLinea(1) + "NEWTITULOS, en menu 'Reservados'" + SaltosDeLinea(4);
    for (Motor motor : { Motor::SQLite, Motor::PostgreSQL }) {
        const QByteArray n = motor == Motor::SQLite ? "sqlite " : "postgres ";
        // A/X has no row in Operati, so the load stops at the rules. G/X gets one in paradas(),
        // passes that step and stops at the flags instead, with the other message. The record
        // without letters fails only because its code has four digits; 4 and 5 have none either
        // and are valid.
        QTest::newRow(n + "sin reglas")
            << int(motor) << registro("4301", "A", "X", "RARO") << mensajeSinReglas("AX");
        QTest::newRow(n + "sin letras")
            << int(motor) << registro("4301", "", "", "SIN NADA") << mensajeSinReglas("");
        QTest::newRow(n + "sin marcas") << int(motor) << registro("6000", "G", "X", "COMPRAS") << sinPides;
    }
}

void TstDalVexTitulos::paradas()
{
    VELMOR_MOTOR();
    QFETCH(QByteArray, malo);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    MedidasDalVex m = viejo();
    QVERIFY(CreaTablaOperati(b, m));
    // G/X has rules, yet no default flags.
    QVERIFY(AltaOperatiPorDefecto(b, "G", "X", 0, 0));
    // The bad record stands third, so the stored codes tell where the load stopped: 4 and 4300
    // come before it, and 5 must never appear.
    const QString ruta = escribe(e,
        registro("4", "", "", "ACREEDORES") + registro("4300", "A", "T", "CLIENTES") + malo
            + registro("5", "", "", "CUENTAS FINANCIERAS"));
    m.ficheroTitulos = ruta;

    // A new table that cannot get its chart is not left behind.
    e.cajas().ok();
    QVERIFY(!CreaTablaTitulo(b, m, true));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas()[0].titulo, kTituloParada);
    QCOMPARE(e.cajas().cajas()[0].texto, mensaje);
    QCOMPARE(e.cajas().cajas()[0].estilo, int(vbExclamation));
    QVERIFY(!ExisteTabla(b, "Titulo"));

    // On a table that exists, the titles before the stop stay.
    MedidasDalVex bueno = m;
    // Needs a name of its own: the default one would overwrite the bad file, which the next load
    // still reads.
    bueno.ficheroTitulos = escribe(e, registro("1", "", "", "FINANCIACION BASICA"), "Bueno.Txt");
    QVERIFY(CreaTablaTitulo(b, bueno, true));
    e.cajas().ok();
    QVERIFY(!CargaTitulosDeTxt(b, m, ruta));
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas()[1].texto, mensaje);
    QCOMPARE(FilasDe(b, "Titulo", { "CdTi" }), (QStringList { "1", "4", "4300" }));
    // A table another workstation made meanwhile is not dropped by a builder whose chart
    // stops: its titles stay as they were.
    e.cajas().ok();
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Titulo") + " WHERE CdTi = ?", { "4" }));
    QVERIFY(!CreaTablaTitulo(b, m, true));
    QCOMPARE(e.cajas().cajas()[2].texto, mensaje);
    // The file offers 4 again before the bad record, yet it is absent. CreaTablaTitulo leaves
    // nothing of a stopped load, whereas the direct CargaTitulosDeTxt above keeps what it had
    // stored.
    QCOMPARE(FilasDe(b, "Titulo", { "CdTi" }), (QStringList { "1", "4300" }));
}

void TstDalVexTitulos::ficheros()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    // Also clears both hooks, which the first case needs: with a writer installed the missing file
    // would be made.
    Ganchos g;
    MedidasDalVex m = viejo();
    QVERIFY(CreaTablaOperati(b, m));

    // Missing with nobody to write it: a failure.
    m.ficheroTitulos = e.ruta("Falta/Titulos.Txt");
    e.cajas().ok();
    QVERIFY(!CreaTablaTitulo(b, m, true));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas()[0].titulo, QString("Descripción del Error Producido"));
    // 53 is Visual Basic's "File not found".
    QVERIFY(e.cajas().cajas()[0].texto.contains(QString("Error Número < 53 >.")));
    QVERIFY(e.cajas().cajas()[0].texto.contains(m.ficheroTitulos));
    QVERIFY(!ExisteTabla(b, "Titulo"));

    // Empty, or with no whole record: nothing loaded, and no box.
    for (const QString& ruta : { escribe(e, "", "Vacio.Txt"), escribe(e, QByteArray(22, ' '), "Corto.Txt") }) {
        // Both files are written before the first pass, hence their two names. 22 bytes are 22 /
        // 46 = 0.48 records, which rounds to 0. The table is dropped at the end of each pass so
        // that the next build starts without one.
        e.cajas().limpia();
        m.ficheroTitulos = ruta;
        QVERIFY(CreaTablaTitulo(b, m, true));
        QVERIFY(e.cajas().cajas().isEmpty());
        QCOMPARE(FilasDe(b, "Titulo", { "CdTi" }), QStringList());
        QVERIFY(BorraTabla(b, "Titulo"));
    }

    // A missing file is written first, then loaded.
    QStringList pedidos;
    // The hook writes to the path the test expects and only notes the one it was given; the
    // comparison of pedidos below proves they are the same.
    PonGrabaTitulosTxt([&](const QString& ruta) {
        pedidos << ruta;
        escribe(e, registro("1", "", "", "FINANCIACION BASICA") + registro("4300", "A", "T", "CLIENTES"),
            "Titulos.Txt");
    });
    e.cajas().limpia();
    m.ficheroTitulos = e.ruta("Titulos.Txt");
    QVERIFY(CreaTablaTitulo(b, m, false));
    QCOMPARE(pedidos, QStringList { m.ficheroTitulos });
    QCOMPARE(FilasDe(b, "Titulo", { "CdTi", "PideNif" }), (QStringList { "1|~", "4300|S" }));
    // An existing file is used as it is.
    QVERIFY(CargaTitulosDeTxt(b, m, m.ficheroTitulos));
    QCOMPARE(pedidos.size(), 1);
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstDalVexTitulos::registrosDelFichero_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<QStringList>("titulos");
    const QByteArray dos = registro("1", "", "", "UNO") + registro("2", "", "", "DOS");
    // 23 bytes are half a record: 4 of code, 2 letters and 17 of text, which leaves "TRES PARTIDO
    // EN D".
    const QByteArray parcial = registro("3", "", "", "TRES PARTIDO EN DOS").left(23);
    for (Motor motor : { Motor::SQLite, Motor::PostgreSQL }) {
        const QByteArray n = motor == Motor::SQLite ? "sqlite " : "postgres ";
        // 115 bytes: 2.5 records, rounded to the even 2; 69 bytes: 1.5, rounded to 2.
        QTest::newRow(n + "115") << int(motor) << dos + parcial << QStringList { "1|UNO", "2|DOS" };
        QTest::newRow(n + "69") << int(motor) << dos.left(46) + parcial
                                << QStringList { "1|UNO", "3|TRES PARTIDO EN D" };
        // 47 / 46 = 1.02 rounds to 1, so the stray first byte of the second record makes no title.
        QTest::newRow(n + "47") << int(motor) << dos.left(47) << QStringList { "1|UNO" };
    }
}

void TstDalVexTitulos::registrosDelFichero()
{
    VELMOR_MOTOR();
    QFETCH(QByteArray, contenido);
    QFETCH(QStringList, titulos);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    MedidasDalVex m = viejo();
    m.ficheroTitulos = escribe(e, contenido);
    // No Operati table is made here: one-digit codes are high titles and take no rules.
    QVERIFY(CreaTablaTitulo(b, m, true));
    QCOMPARE(FilasDe(b, "Titulo", { "CdTi", "TxTi" }), titulos);
}

void TstDalVexTitulos::plan2008()
{
    VELMOR_MOTOR();
    ReiniciaEstadoPrueba();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base velmor = s.base("velmor");
    Base b = s.base("dalvex");
    QVERIFY(CreaTablaGranGuia(velmor));
    // The GranGuia calls below take no base as argument, so the connection has to be in the shared
    // state before them. That state outlives the test, hence the reset at both ends.
    Estado().ConexionVelmor = velmor;
    Ganchos g;
    MedidasDalVex m;
    m.longTit4 = 5;
    m.longCdCt = 10;

    // Nobody to generate the chart, or no chart asked for: an empty table.
    QVERIFY(CreaTablaTitulo(b, m, true));
    QVERIFY(ExisteTabla(b, "Titulo"));
    QCOMPARE(TamanoCampo(b, "Titulo", "CdTi"), 5);
    QCOMPARE(TamanoCampo(b, "Titulo", "UltSubC"), 5);
    QCOMPARE(TamanoCampo(b, "Titulo", "TxTi"), 60);
    int llamadas = 0;
    bool genera = false;
    // Captures by reference, so the test changes the conversion's outcome through genera without
    // installing the hook again. It inserts no titles, which is why a success is checked only by
    // the table being there.
    PonGeneraTitulosPlan08([&] {
        ++llamadas;
        return genera;
    });
    QVERIFY(BorraTabla(b, "Titulo"));
    QVERIFY(CreaTablaTitulo(b, m, false));
    QCOMPARE(llamadas, 0);

    // The conversion generates the titles.
    QVERIFY(BorraTabla(b, "Titulo"));
    genera = true;
    QVERIFY(CreaTablaTitulo(b, m, true));
    QCOMPARE(llamadas, 1);
    QVERIFY(ExisteTabla(b, "Titulo"));

    // The conversion closed without saving: no table, the setting back to "N".
    QVERIFY(BorraTabla(b, "Titulo"));
    // Set to "S" first, so that finding "N" afterwards proves a change.
    QVERIFY(PonCosaDeGranGuia("DalVex", "", "Plan 08: Generados Titulos", "S"));
    genera = false;
    e.cajas().ok();
    QVERIFY(!CreaTablaTitulo(b, m, true));
    QCOMPARE(llamadas, 2);
    QVERIFY(!ExisteTabla(b, "Titulo"));
    QCOMPARE(e.cajas().textos(), QStringList { "No se ha generado la tabla de Títulos" });
    QCOMPARE(e.cajas().cajas()[0].estilo, int(vbInformation));
    // The last argument is the opposite of the expected value, so an answer that merely echoed it
    // would fail. The same holds for the "N" further down.
    QCOMPARE(DimeCosaDeGranGuia("DalVex", "", "Plan 08: Generados Titulos", "S"), QString("N"));

    // Another workstation made and filled the table between the opener's check and the
    // build: a conversion left without success keeps that table, its titles and its setting.
    QVERIFY(CreaTablaTitulo(b, m, false));
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Titulo") + " (CdTi, TxTi) VALUES (?, ?)", { "1", "DEL OTRO" }));
    QVERIFY(PonCosaDeGranGuia("DalVex", "", "Plan 08: Generados Titulos", "S"));
    e.cajas().limpia();
    QVERIFY(!CreaTablaTitulo(b, m, true));
    QCOMPARE(llamadas, 3);
    // With the other workstation's table kept, no box is shown; this call is what tells a
    // conversion left without success.
    QVERIFY(ConversionPlan08Dejada());
    QCOMPARE(FilasDe(b, "Titulo", { "CdTi", "TxTi" }), QStringList { "1|DEL OTRO" });
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(DimeCosaDeGranGuia("DalVex", "", "Plan 08: Generados Titulos", "N"), QString("S"));
    ReiniciaEstadoPrueba();
}

// Runs without a GUI application. The moc file must be included after it because the Q_OBJECT
// class is declared in a .cpp.
QTEST_GUILESS_MAIN(TstDalVexTitulos)
#include "tst_dalvextitulos.moc"
