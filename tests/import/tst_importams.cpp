/*
 * Tests the import of the dBASE files FINCAS, CONCPTOS and PROPIETA into the Kum tables. A typical
 * test builds a Montaje, writes a small file into the folder that stands for drive D, runs the
 * import through EjecutaTraspaso or by clicking in frmImportaMS2, and then compares the stored
 * rows, the recorded boxes and the "SI"/"NO" flag kept per file. The program has a second role:
 * started with --escritor it acts as another workstation that writes while an import is running.
 */
#include "EscribeDbf.h"
#include "FixturaFincas.h"
#include "VentanaDelMenu.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "import/FunImportaMS.h"
#include "import/frmImportaMS2.h"
#include "platform/Registro.h"
#include "properties/RevisionLiq.h"
#include "schema/FlsKum.h"
#include "shell/AAA_PrincipalAdo.h"

#include "RespuestaGuion.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <cstdio>

using namespace velmor;
using namespace velmor::prueba;

// Slots that use MONTA need a data function giving the engine, either through FilasMotor() or with
// a motorPrueba column of their own. Those without a data function fix the engine in their body:
// SQLite for the pointer and Escape tests, PostgreSQL for the counter test.
class TstImportaMS : public QObject
{
    Q_OBJECT
private slots:
    void pesetas_data();
    void pesetas();
    void rutas_data();
    void rutas();
    void fincas_data() { FilasMotor(); }
    void fincas();
    void conceptos_data() { FilasMotor(); }
    void conceptos();
    void propietarios_data() { FilasMotor(); }
    void propietarios();
    void propietarioSinCodigo_data() { FilasMotor(); }
    void propietarioSinCodigo();
    void partes_data();
    void partes();
    void falloDeshaceTodo_data() { FilasMotor(); }
    void falloDeshaceTodo();
    void ficheroCortado_data() { FilasMotor(); }
    void ficheroCortado();
    void noNumerico_data() { FilasMotor(); }
    void noNumerico();
    void primerUsoRehusado_data();
    void primerUsoRehusado();
    void ventanaFicheroVacio_data() { FilasMotor(); }
    void ventanaFicheroVacio();
    void ventanaFicheroIlegible_data() { FilasMotor(); }
    void ventanaFicheroIlegible();
    void columnaDesbordada_data() { FilasMotor(); }
    void columnaDesbordada();
    void punteroDeLasCajas();
    void ventanaImportaYDeshabilita_data() { FilasMotor(); }
    void ventanaImportaYDeshabilita();
    void contadorLibreDuranteImporta();
    void vueltaAlDiscoDeLosDatos_data() { FilasMotor(); }
    void vueltaAlDiscoDeLosDatos();
    void unidadSinGuia_data() { FilasMotor(); }
    void unidadSinGuia();
    void sinCambioPesetas_data() { FilasMotor(); }
    void sinCambioPesetas();
    void escapeNoCierra();
};

namespace
{

using Registros = QList<QList<QByteArray>>;

// The five characters of C_CDCO hold two codes: "00101" is stored as property 001, concept 01.
const QList<CampoDbfPrueba> kConceptos = { { "C_CDCO", 'C', 5 }, { "C_TXCO", 'C', 40 }, { "C_COLUM", 'N', 3 } };

// The order here must match the values built by finca(), because BytesDbf pairs fields and values
// by position. The lengths add up to 713, so with the deletion mark a record takes 714 bytes.
QList<CampoDbfPrueba> camposFincas()
{
    QList<CampoDbfPrueba> c = { { "F_CDFIN", 'C', 3 }, { "F_ORDNANTE", 'C', 12 }, { "F_SECONFIN", 'C', 3 },
        { "F_NDVVDAS", 'N', 4 }, { "F_TOHONOR", 'N', 10 }, { "F_PERIODO", 'C', 1 }, { "F_FEULIQ", 'D', 8 } };
    for (int i = 1; i <= 4; ++i)
        c << CampoDbfPrueba { "F_TXCOL" + QByteArray::number(i), 'C', 40 };
    for (int i = 1; i <= 4; ++i)
        c << CampoDbfPrueba { "F_TOCOL" + QByteArray::number(i), 'N', 8, 2 };
    c << CampoDbfPrueba { "F_PRESIDT", 'C', 40 } << CampoDbfPrueba { "F_TELEFO", 'C', 20 };
    for (int i = 1; i <= 6; ++i)
        c << CampoDbfPrueba { "F_CONSER" + QByteArray::number(i), 'C', 40 };
    for (int i = 1; i <= 3; ++i)
        c << CampoDbfPrueba { "F_OBSER" + QByteArray::number(i), 'C', 60 };
    return c;
}

// A FINCAS record: code, period, date, fee, titles and totals of the columns 1-4, remarks 1-3.
QList<QByteArray> finca(const QByteArray& cd, const QByteArray& periodo, const QByteArray& fecha,
    const QByteArray& honor, const QList<QByteArray>& titulos = {}, const QList<QByteArray>& totales = {},
    const QList<QByteArray>& obser = {})
{
    // Values in the order of camposFincas(). The ordering party, suffix, dwellings, president,
    // telephone and services are fixed; "ORDENANTE" plus a three-letter code fills its 12
    // characters exactly.
    QList<QByteArray> r = { cd, "ORDENANTE" + cd, "001", "12", honor, periodo, fecha };
    // value(i) gives an empty text past the end of the list, so a short or missing list still
    // yields four entries and the fields after them keep their places.
    for (int i = 0; i < 4; ++i)
        r << titulos.value(i);
    for (int i = 0; i < 4; ++i)
        r << totales.value(i);
    r << "PRESIDENTE " + cd << "961234567";
    for (int i = 1; i <= 6; ++i)
        r << "SERVICIO " + QByteArray::number(i);
    for (int i = 0; i < 3; ++i)
        r << obser.value(i);
    return r;
}

// Same positional rule as for the properties: propietario() must return 22 values in this order.
// P_CDPROP joins both codes, so "001002" is owner 002 of property 001.
const QList<CampoDbfPrueba> kPropieta = { { "P_CDPROP", 'C', 6 }, { "P_NIF", 'C', 12 }, { "P_TXPROP", 'C', 60 },
    { "P_DIREC", 'C', 40 }, { "P_CDPOS", 'C', 5 }, { "P_POBLA", 'C', 30 }, { "P_TELEFO", 'C', 15 },
    { "P_TITCTA", 'C', 40 }, { "P_REFERBCO", 'C', 12 }, { "P_NOMCOR", 'C', 40 }, { "P_DIRCOR", 'C', 40 },
    { "P_CDPCOR", 'C', 5 }, { "P_POBCOR", 'C', 30 }, { "P_PACOL1", 'C', 8 }, { "P_PACOL2", 'C', 8 },
    { "P_PACOL3", 'C', 8 }, { "P_PACOL4", 'C', 8 }, { "P_OTRO1", 'N', 10 }, { "P_DEPOSI", 'N', 10 },
    { "P_PAHONOR", 'N', 10 }, { "P_VVDA", 'C', 16 }, { "P_OBSER1", 'C', 60 } };

QList<QByteArray> propietario(const QByteArray& cd, const QByteArray& nif, const QByteArray& nombre,
    const QByteArray& cdPos, const QList<QByteArray>& partes, const QByteArray& honor = "10000")
{
    // Thirteen leading values, then four parts, then five more. The city carries blanks on both
    // sides to show that they are trimmed.
    QList<QByteArray> r = { cd, nif, nombre, "CL MAYOR 1", cdPos, " MADRID ", "911234567", "TITULAR", "REF1",
        "CORRESPONSAL", "CL MENOR 2", "46001", "VALENCIA" };
    for (int i = 0; i < 4; ++i)
        r << partes.value(i);
    // "ABC" lands in P_DEPOSI, a numeric field, so an ordinary owner already covers a deposit that
    // is no number and is stored as 0. The default fee of 10000 pesetas becomes 60.10 euros.
    r << "" << "ABC" << honor << "" << "";
    return r;
}

// The setting shared by the import tests: environment, session, data folder and the last run.
// prepara() has to succeed before anything else is used; the constructor creates no tables or
// files of its own.
class Montaje
{
public:
    explicit Montaje(Motor motor)
        : s(e, motor)
    {
    }
    // Stops at the first step that fails and returns false, which MONTA turns into a failed test.
    bool prepara()
    {
        if (!PreparaFincas(e, s, true))
            return false;
        Estado().KeyEmpActiva = "PRUEBA";
        // The currency and lengths are set before the concept table is created again below, since
        // its columns follow the company's lengths.
        ConstantesDalVex& k = Constantes();
        k.CdMonedaBase = "EURO";
        k.LongCdCo = 2;
        k.LongTxCo = 20;
        // The concept table with the company's lengths.
        const Base kum = Kum();
        if (!Ejecuta(kum, "DROP TABLE " + kum.tabla("Concpto")) || !CreaTablaConcpto(kum))
            return false;
        // The real directory behind D:\TBQ\KUM\PRUEBA; files written here are what the import
        // finds on drive D. The guide file goes in as well, because the window does not run an
        // import from a drive that lacks it.
        carpeta = e.ruta("discoD/TBQ/KUM/PRUEBA");
        e.cajas().aceptaAvisos();
        return QDir().mkpath(carpeta) && EscribeDbf(carpeta + "/GUIA.DBF", { { "G", 'C', 1 } }, { { "X" } });
    }
    // Runs the file's import as the window does.
    bool importa(FicheroMsDos f)
    {
        // A fresh run each time, so nothing of an earlier one is carried over. This also drops a
        // progress callback set beforehand, which is why the counter test fills in the run itself.
        corrida = CorridaImporta();
        corrida.pathDatos = PathDatosMsDos("D", "PRUEBA");
        return EjecutaTraspaso(f, corrida);
    }
    QString dato(const QString& tabla, const QString& campo, const QString& condicion, const QVariantList& v)
    {
        // Table, field and condition are joined into the SQL text, so they must be literals of the
        // test; the values in v are bound. A null is shown as "<null>" to keep it apart from an
        // empty text, a difference that several tests depend on.
        const Base k = Kum();
        const QVariant x = ValorUnico(k, "SELECT " + campo + " FROM " + k.tabla(tabla) + " WHERE " + condicion, v);
        return x.isNull() ? "<null>" : x.toString();
    }
    QString importe(const QString& tabla, const QString& campo, const QString& condicion, const QVariantList& v)
    {
        // Going through Importe makes the comparison independent of how each engine returns a
        // number. The amount is rounded to cents but its text keeps four decimals, as in
        // "601.0100".
        const Base k = Kum();
        return ImporteDe(ValorUnico(k, "SELECT " + campo + " FROM " + k.tabla(tabla) + " WHERE " + condicion, v))
            .redondea(2)
            .texto();
    }
    QStringList titulos()
    {
        // Titles in the order the boxes were shown, so a comparison of the whole list checks the
        // sequence and also that no other box came up.
        QStringList t;
        for (const Caja& c : e.cajas().cajas())
            t << c.titulo;
        return t;
    }

    // The session is built from the environment, so e must stay declared before s. Members are
    // destroyed in reverse order, and the session therefore goes before the environment it uses.
    EntornoPrueba e;
    SesionPrueba s;
    QString carpeta;
    CorridaImporta corrida;
};

// A macro and not a function because QVERIFY leaves the function it stands in: inside a helper it
// would end just the helper and the test would go on with a half-built setting. It also brings the
// variable motor into the test's scope.
#define MONTA(m)                                                                                              \
    VELMOR_MOTOR();                                                                                           \
    Montaje m(motor);                                                                                         \
    QVERIFY(m.prepara())

} // namespace

// The rate is 166.386 pesetas to the euro and the result is rounded to cents. 12500 / 166.386 is
// 75.1265, so 75.13. Half a cent is 0.83193 pesetas: 0.8319 falls just below and gives 0, while
// -0.832 is just beyond and rounds away from zero to -0.01.
void TstImportaMS::pesetas_data()
{
    QTest::addColumn<QString>("pesetas");
    QTest::addColumn<QString>("euros");
    QTest::newRow("166386") << "166386" << "1000.0000";
    QTest::newRow("-10000") << "-10000" << "-60.1000";
    QTest::newRow("100000") << "100000" << "601.0100";
    QTest::newRow("50000") << "50000" << "300.5100";
    QTest::newRow("12500") << "12500" << "75.1300";
    QTest::newRow("83193") << "83193" << "500.0000";
    QTest::newRow("1") << "1" << "0.0100";
    QTest::newRow("bajo el medio céntimo") << "0.8319" << "0.0000";
    QTest::newRow("sobre el medio céntimo") << "-0.832" << "-0.0100";
}

void TstImportaMS::pesetas()
{
    QFETCH(QString, pesetas);
    QFETCH(QString, euros);
    QCOMPARE(PesetasAMonedaBase(*Importe::deTexto(pesetas), 2).texto(), euros);
}

// An empty path means the letter or the company was refused. Two dots are refused even inside a
// name, as in "A..B", and so are both kinds of slash, so the company cannot lead out of its own
// folder. A lower-case drive letter is accepted and raised.
void TstImportaMS::rutas_data()
{
    QTest::addColumn<QString>("letra");
    QTest::addColumn<QString>("empresa");
    QTest::addColumn<QString>("ruta");
    QTest::newRow("normal") << "d" << "PRUEBA" << "D:\\TBQ\\KUM\\PRUEBA";
    QTest::newRow("sube") << "D" << ".." << "";
    QTest::newRow("sube dentro") << "D" << "A..B" << "";
    QTest::newRow("barra") << "D" << "A/B" << "";
    QTest::newRow("contrabarra") << "D" << "A\\B" << "";
    QTest::newRow("dos letras") << "DE" << "PRUEBA" << "";
    QTest::newRow("no letra") << "1" << "PRUEBA" << "";
    QTest::newRow("vacía") << "D" << "" << "";
}

void TstImportaMS::rutas()
{
    QFETCH(QString, letra);
    QFETCH(QString, empresa);
    QFETCH(QString, ruta);
    QCOMPARE(PathDatosMsDos(letra, empresa), ruta);
}

// One file covers the rules for properties together: start of the period, conversion of fees,
// joined remarks, repeated and existing codes, a deleted record and a title that is too long.
void TstImportaMS::fincas()
{
    MONTA(m);
    // Property 009 exists before the import, with a fee of 7 and one column. The file brings it
    // again with other values, and neither may change.
    QVERIFY(AltaFinca("009", { { "ToHonor", 7.0 } }));
    QVERIFY(AltaColumna("009", 1, "VIEJA", "10"));
    const QByteArray largo(40, 'T');
    // The period letters stand for 1, 2, 3, 4, 6 and 12 months (M, B, T, C, S, A). The start is
    // the first day of the month that makes the period end in the given month: T with 28 February
    // 1999 covers December to February and starts on 1 December 1998. The lower-case "m" and the
    // record without a date get no start.
    const Registros filas = { finca("001", "M", "19990228", "100000", { "GENERAL ", " ASCENSOR" }, { "100", "50" },
                              { "", "SOLO LA SEGUNDA", "" }),
        finca("002", "B", "19990228", "50000", {}, {}, { "UNO", "DOS", "TRES" }), finca("003", "T", "19990228", "12500"),
        finca("004", "C", "19990228", "1"), finca("005", "S", "19990228", "1"), finca("006", "A", "19990228", "1"),
        finca("007", "m", "19990228", "1"), finca("008", "A", "", ""), finca("001", "A", "19981231", "5"),
        finca("009", "M", "19990228", "5"), finca("010", "M", "19990228", "5"),
        finca("011", "A", "19981231", "1", { largo, "CERO" }, { "5", "0" }) };
    // Marks are counted from 0, so 10 deletes the eleventh record, property 010.
    QVERIFY(EscribeDbf(m.carpeta + "/FINCAS.DBF", camposFincas(), filas, { 10 }));
    QVERIFY(m.importa(FicheroMsDos::Fincas));

    const QMap<QString, QString> inicio = { { "001", "1999-02-01" }, { "002", "1999-01-01" }, { "003", "1998-12-01" },
        { "004", "1998-11-01" }, { "005", "1998-09-01" }, { "006", "1998-03-01" }, { "011", "1998-01-01" },
        { "007", "" }, { "008", "" } };
    for (auto i = inicio.cbegin(); i != inicio.cend(); ++i) {
        const QDate d = FechaDe(ValorUnico(Kum(), "SELECT FeIniLiq FROM " + Kum().tabla("Finca") + " WHERE CdFin = ?",
            { i.key() }));
        QCOMPARE(d.isValid() ? d.toString(Qt::ISODate) : QString(), i.value());
    }
    // The unknown letter is stored as it came, although no start date could be worked out from it.
    QCOMPARE(m.dato("Finca", "PeriLiq", "CdFin = ?", { "007" }), QString("m"));
    QCOMPARE(m.importe("Finca", "ToHonor", "CdFin = ?", { "001" }), QString("601.0100"));
    QCOMPARE(m.importe("Finca", "ToHonor", "CdFin = ?", { "002" }), QString("300.5100"));
    QCOMPARE(m.importe("Finca", "ToHonor", "CdFin = ?", { "003" }), QString("75.1300"));
    // Two titles with totals in the first record give two columns. Its repeated record, a yearly
    // one with a fee of 5, must leave no trace.
    QCOMPARE(m.dato("Finca", "NdCols", "CdFin = ?", { "001" }), QString("2"));
    QCOMPARE(m.dato("Finca", "FaseLiq", "CdFin = ?", { "001" }), QString("CONTALIQ"));
    QCOMPARE(m.dato("Finca", "Sufijo", "CdFin = ?", { "001" }), QString("001"));
    // Empty remarks are dropped before joining, so the second one stands alone without blank lines
    // around it. Three remarks are separated by two line breaks each.
    QCOMPARE(m.dato("Finca", "Observa", "CdFin = ?", { "001" }), QString("SOLO LA SEGUNDA"));
    QCOMPARE(m.dato("Finca", "Observa", "CdFin = ?", { "002" }), QString("UNO\r\n\r\nDOS\r\n\r\nTRES"));
    // 30 December 1899 is day zero of the OLE date type: this due date is stored as a zero date
    // and not as null, unlike the missing end date of 008.
    QCOMPARE(FechaDe(ValorUnico(Kum(), "SELECT VtoSrv08 FROM " + Kum().tabla("Finca") + " WHERE CdFin = '001'")),
        QDate(1899, 12, 30));
    QVERIFY(!FechaDe(ValorUnico(Kum(), "SELECT FeFinLiq FROM " + Kum().tabla("Finca") + " WHERE CdFin = '008'")).isValid());
    // The first record of a code wins; an existing property and its columns stay; the deleted record is not read.
    QCOMPARE(Filas(Kum(), "TxDeCol", { "CdFin", "CdCol", "TxDeCol", "TotDeCol * 1.0" }),
        QStringList({ "001|1|GENERAL|100.0000", "001|2|ASCENSOR|50.0000", "009|1|VIEJA|10.0000",
            "011|1|" + QString(32, 'T') + "|5.0000" }));
    QCOMPARE(m.importe("Finca", "ToHonor", "CdFin = ?", { "009" }), QString("7.0000"));
    QCOMPARE(Cuenta(Kum(), "Finca", "CdFin = '010'"), 0);
    // Nine imported, 001 to 008 and 011, plus 009, which was there before.
    QCOMPARE(Cuenta(Kum(), "Finca"), 10);
    // Each imported property draws a revision of its own from the company's counter.
    QCOMPARE(ValorUnico(Kum(), "SELECT COUNT(DISTINCT RevLiq) FROM " + Kum().tabla("Finca")
                 + " WHERE CdFin <> '009' AND RevLiq > 0").toInt(), 9);
    QCOMPARE(VlrIniTraspasado(FicheroMsDos::Fincas, "G"), QString("SI"));
    // The 40-letter title arrives cut to 32 and is listed.
    QVERIFY2(m.e.cajas().textos().join('\n').contains("Fichero FINCAS, registro 12, campo F_TxCol1 -> TxDeCol: cortado a 32"),
        qPrintable(m.e.cajas().textos().join('\n')));
}

// Covers the concepts in one file: an existing key, a repeated one, blanks to trim, an empty text,
// a text too long, a missing key and a letter beyond ASCII.
void TstImportaMS::conceptos()
{
    MONTA(m);
    QVERIFY(AltaConcepto("001", "01", "VIEJO", 3));
    // The first record meets the existing 001/01 and is ignored; of the two 00102 the first wins.
    // The byte A5 is Ñ in CP850, and the literal is split after it because the compiler would
    // otherwise read the following A as another hexadecimal digit.
    QVERIFY(EscribeDbf(m.carpeta + "/CONCPTOS.DBF", kConceptos,
        { { "00101", "NUEVO", "1" }, { "00102", "  LUZ  ", "2" }, { "00102", "OTRO", "4" }, { "00103", "", "X" },
            { "00104", QByteArray(40, 'L'), "1" }, { "", "SIN CLAVE", "1" },
            { "00105", "ESPA\xA5" "A", "" } }));
    QVERIFY(m.importa(FicheroMsDos::Conceptos));
    // The width is read from the table so that the expected cut follows the company's length; it
    // must be below 40 or the long text would not be cut at all.
    const int ancho = TamanoCampo(Kum(), "Concpto", "TxCoKUM");
    QVERIFY(ancho > 0 && ancho < 40);
    QCOMPARE(Filas(Kum(), "Concpto", { "CdFin", "CdCo", "TxCoKUM", "NdColumna" }),
        QStringList({ "001|01|VIEJO|3", "001|02|LUZ|2", "001|03||0", "001|04|" + QString(ancho, 'L') + "|1",
            QString::fromUtf8("001|05|ESPAÑA|0") }));
    // Records are counted from 1 in the report, so the long text is number 5 and the one without
    // key number 6.
    const QString informe = m.e.cajas().textos().join('\n');
    QVERIFY2(informe.contains(QString("Fichero Concptos, registro 5, campo C_TxCo -> TxCoKUM: cortado a %1").arg(ancho)), qPrintable(informe));
    QVERIFY2(informe.contains("Fichero Concptos, registro 6: sin C_CdCo, no se importa"), qPrintable(informe));
    // A column that is no number is 0 without a word.
    QVERIFY2(!informe.contains("C_Colum"), qPrintable(informe));
    // The flag belongs to a single file: importing the concepts leaves the one of the properties
    // at "NO".
    QCOMPARE(VlrIniTraspasado(FicheroMsDos::Conceptos, "G"), QString("SI"));
    QCOMPARE(VlrIniTraspasado(FicheroMsDos::Fincas, "G"), QString("NO"));
}

// Covers new, repeated and existing owners, the data taken from the account in DalVex and the
// parts in each column.
void TstImportaMS::propietarios()
{
    MONTA(m);
    QVERIFY(AltaPropietario("002", "001", "EXISTENTE"));
    QVERIFY(AltaParte("002", "001", 1, "7"));
    // The account ends in 001001, property and owner, and serves the first record. The owner
    // receives the first 20 of its 24 digits and the R1 set in Clv09; owner 001/002 has no
    // account, so its bank field stays empty.
    QVERIFY(AltaCuentaFinca("4302001001", "CUENTA", "BANCO", "123456789012345678901234"));
    QVERIFY(Ejecuta(DalVex(), "UPDATE " + DalVex().tabla("Cuenta") + " SET Clv09 = 'R1' WHERE CdCt = '4302001001'"));
    // 60 letters fill the field of the file. The column keeps 50, so the whole word "CORTADO..."
    // has to disappear.
    const QByteArray nombre60 = QByteArray(50, 'N') + "CORTADO...";
    // The third record repeats 001001 and the fourth is an owner already stored. Both are left out
    // together with their parts, so the existing part of 7 is not replaced by 9.
    QVERIFY(EscribeDbf(m.carpeta + "/PROPIETA.DBF", kPropieta,
        { propietario("001001", "0000000123", nombre60, "28001", { "12.5", "0", "abc", "3" }),
            propietario("001002", " B12345678 ", "MU\xA5OZ", "ABC", {}, "-10000"),
            propietario("001001", "X", "REPETIDO", "46001", { "1", "1", "1", "1" }),
            propietario("002001", "X", "NO ENTRA", "46001", { "9" }) }));
    QVERIFY(m.importa(FicheroMsDos::Propietarios));

    const QString w = "CdFin = ? AND CdPro = ?";
    QCOMPARE(m.dato("Propi", "NifPropi", w, { "001", "001" }), QString(""));
    QCOMPARE(m.dato("Propi", "TxPropi", w, { "001", "001" }), QString(50, 'N'));
    QCOMPARE(m.dato("Propi", "CdMuniPropi", w, { "001", "001" }), QString("28001"));
    // The province is the first two digits of the postal code; the code "ABC" of the second owner
    // gives an empty one.
    QCOMPARE(m.dato("Propi", "CdProviPropi", w, { "001", "001" }), QString("28"));
    QCOMPARE(m.dato("Propi", "MuniPropi", w, { "001", "001" }), QString("MADRID"));
    QCOMPARE(m.dato("Propi", "CccCtaPropi", w, { "001", "001" }), QString("12345678901234567890"));
    QCOMPARE(m.dato("Propi", "EnvRbPropi", w, { "001", "001" }), QString("R1"));
    QCOMPARE(m.dato("Propi", "PagoLiqOrdi", w, { "001", "001" }), QString("P"));
    QCOMPARE(m.importe("Propi", "PaHonor", w, { "001", "001" }), QString("60.1000"));
    QCOMPARE(m.importe("Propi", "Deposi", w, { "001", "001" }), QString("0.0000"));
    QCOMPARE(m.dato("Propi", "NifPropi", w, { "001", "002" }), QString("B12345678"));
    QCOMPARE(m.dato("Propi", "TxPropi", w, { "001", "002" }), QString::fromUtf8("MUÑOZ"));
    QCOMPARE(m.dato("Propi", "CdProviPropi", w, { "001", "002" }), QString(""));
    QCOMPARE(m.dato("Propi", "CccCtaPropi", w, { "001", "002" }), QString(""));
    QCOMPARE(m.importe("Propi", "PaHonor", w, { "001", "002" }), QString("-60.1000"));
    QCOMPARE(m.dato("Propi", "TxPropi", w, { "002", "001" }), QString("EXISTENTE"));
    // Of the parts 12.5, 0, abc and 3, the first and the last give rows, under their column
    // numbers 1 and 4.
    QCOMPARE(Filas(Kum(), "ParteProp", { "CdFin", "CdPro", "CdCol", "ParDeCol * 1.0" }),
        QStringList({ "001|001|1|12.5000", "001|001|4|3.0000", "002|001|1|7.0000" }));
    QCOMPARE(Cuenta(Kum(), "Propi"), 3);
    const QString informe = m.e.cajas().textos().join('\n');
    QVERIFY2(informe.contains("Fichero PROPIETA, registro 1, campo P_TxProp -> TxPropi: cortado a 50"), qPrintable(informe));
    // A part that is no number is 0 without a word.
    QVERIFY2(!informe.contains("P_PaCol3"), qPrintable(informe));
}

// An owner without its code: the refusal of its row and of each part other than 0 is
// shown, nothing of it is stored, the others are imported and the run is kept.
void TstImportaMS::propietarioSinCodigo()
{
    MONTA(m);
    QVERIFY(EscribeDbf(m.carpeta + "/PROPIETA.DBF", kPropieta,
        { propietario("", "X", "SIN CODIGO", "46001", { "2", "0", "abc", "1.5" }),
            propietario("001001", "X", "CON CODIGO", "46001", { "1" }) }));
    QVERIFY(m.importa(FicheroMsDos::Propietarios));
    QCOMPARE(Cuenta(Kum(), "Propi"), 1);
    QCOMPARE(m.dato("Propi", "TxPropi", "CdFin = ? AND CdPro = ?", { "001", "001" }), QString("CON CODIGO"));
    QCOMPARE(Filas(Kum(), "ParteProp", { "CdFin", "CdPro", "CdCol", "ParDeCol * 1.0" }),
        QStringList({ "001|001|1|1.0000" }));
    const QStringList textos = m.e.cajas().textos();
    // One box for the owner's row and one each for the parts 2 and 1.5; the 0 and the "abc" are
    // not even tried. The refusals do not appear in the list of cut or omitted data, checked next.
    QCOMPARE(textos.filter("no puede contener un valor Null").size(), 3);
    QVERIFY2(!m.titulos().contains("Datos recortados u omitidos en la importacion"), qPrintable(textos.join('\n')));
    QCOMPARE(VlrIniTraspasado(FicheroMsDos::Propietarios, "G"), QString("SI"));
}

void TstImportaMS::partes_data()
{
    // The column with the engine is added by hand because each of the eleven cases is crossed with
    // both engines, 22 rows in all. An empty expected value means that no row is stored.
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QByteArray>("parte");
    QTest::addColumn<QString>("guardada");
    const struct {
        const char* nombre;
        QByteArray parte;
        QString guardada;
    } casos[] = { { "cinco decimales", "8.33333", "8.3333" }, { "ceros al final", "1.250", "1.2500" },
        { "un decimal", "12.5", "12.5000" }, { "entero con blancos", " 7 ", "7.0000" },
        { "negativo", "-2.5", "-2.5000" }, { "cero", "0", "" }, { "cero con decimales", "0.000", "" },
        { "letras", "abc", "" }, { "cifras y letras", "1.5x", "" }, { "coma", "1,5", "" }, { "vacio", "", "" } };
    for (const auto& [motor, nombreMotor] : { std::pair(Motor::SQLite, "sqlite"), std::pair(Motor::PostgreSQL, "postgres") })
        for (const auto& c : casos)
            QTest::addRow("%s %s", nombreMotor, c.nombre) << int(motor) << c.parte << c.guardada;
}

// A part is a number of the file with its point and any decimals, kept at the four
// decimals of the column; one that is no number, or 0, gives no row.
void TstImportaMS::partes()
{
    MONTA(m);
    QFETCH(QByteArray, parte);
    QFETCH(QString, guardada);
    // The first part is left empty and the tested one goes in the second place, so a stored row
    // must carry column 2. The owner is imported whatever happens to its part.
    QVERIFY(EscribeDbf(m.carpeta + "/PROPIETA.DBF", kPropieta,
        { propietario("005001", "1", "PEREZ", "28001", { "", parte }) }));
    QVERIFY(m.importa(FicheroMsDos::Propietarios));
    QCOMPARE(Filas(Kum(), "ParteProp", { "CdFin", "CdPro", "CdCol", "ParDeCol * 1.0" }),
        guardada.isEmpty() ? QStringList() : QStringList { "005|001|2|" + guardada });
    QCOMPARE(Cuenta(Kum(), "Propi"), 1);
}

// A failure halfway must leave the tables as they were before the run, including rows that were
// there earlier.
void TstImportaMS::falloDeshaceTodo()
{
    MONTA(m);
    QVERIFY(AltaPropietario("003", "099", "ANTES"));
    QVERIFY(AltaParte("003", "099", 2, "4"));
    // The base refuses the tenth owner.
    const Base k = Kum();
    if (motor == Motor::SQLite) {
        // SQLite wants the table of a trigger without its database name, even when the trigger's
        // own name has one. ABORT undoes just the failing insert, so the nine owners stored before
        // it vanish only if the import rolls back its transaction.
        QVERIFY(Ejecuta(k, "CREATE TRIGGER " + k.tabla("rehusa") + " BEFORE INSERT ON Propi WHEN NEW.CdPro = '010' "
                           "BEGIN SELECT RAISE(ABORT, 'rehusado'); END"));
    } else {
        QVERIFY(Ejecuta(k, "CREATE FUNCTION " + k.tabla("rehusa") + "() RETURNS trigger AS $$ BEGIN "
                           "IF NEW.cdpro = '010' THEN RAISE EXCEPTION 'rehusado'; END IF; RETURN NEW; END $$ "
                           "LANGUAGE plpgsql"));
        // In PostgreSQL it is the other way round: the trigger's name takes no schema, while the
        // table and the function are named with theirs.
        QVERIFY(Ejecuta(k, "CREATE TRIGGER rehusa BEFORE INSERT ON " + k.tabla("Propi")
                           + " FOR EACH ROW EXECUTE FUNCTION " + k.tabla("rehusa") + "()"));
    }
    Registros filas;
    // Codes 003001 to 003012, padded to three digits so that the tenth is the "010" the trigger
    // refuses.
    for (int i = 1; i <= 12; ++i)
        filas << propietario(QByteArray("003") + QByteArray::number(i).rightJustified(3, '0'), "1", "DUEÑO",
            "46001", { "1", "2" });
    QVERIFY(EscribeDbf(m.carpeta + "/PROPIETA.DBF", kPropieta, filas));
    // Taken after the setting is complete and just before the run, so any difference afterwards
    // comes from the import.
    const QStringList antes = Foto(k, { "Propi", "ParteProp" });
    QVERIFY(!m.importa(FicheroMsDos::Propietarios));
    QCOMPARE(Foto(k, { "Propi", "ParteProp" }), antes);
    QCOMPARE(VlrIniTraspasado(FicheroMsDos::Propietarios, "G"), QString("NO"));
    QVERIFY(m.titulos().contains("Errores detectados en la importacion"));
}

// A file holding fewer records than its header says cannot be opened: nothing imported,
// the flag unchanged, the file and the record named, then told as a file without records.
void TstImportaMS::ficheroCortado()
{
    MONTA(m);
    Registros filas;
    for (int i = 1; i <= 3; ++i)
        filas << propietario(QByteArray("004") + QByteArray::number(i).rightJustified(3, '0'), "1", "DUEÑO", "46001",
            { "1" });
    // A record takes 474 bytes here. Removing 30 takes away the end mark and 29 bytes of the third
    // record, while the header still announces three.
    QByteArray b = BytesDbf(kPropieta, filas);
    b.chop(30); // the end mark and the end of the third record
    QFile f(m.carpeta + "/PROPIETA.DBF");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
    f.close();
    const QStringList antes = Foto(Kum(), { "Propi", "ParteProp" });
    QVERIFY(!m.importa(FicheroMsDos::Propietarios));
    QCOMPARE(Foto(Kum(), { "Propi", "ParteProp" }), antes);
    QCOMPARE(VlrIniTraspasado(FicheroMsDos::Propietarios, "G"), QString("NO"));
    const QString textos = m.e.cajas().textos().join('\n');
    QVERIFY2(textos.contains("la cabecera dice 3 registros y el fichero tiene 2 completos; el registro 3 no se puede "
                             "leer: PROPIETA"),
        qPrintable(textos));
    QCOMPARE(m.titulos(),
        QStringList({ "Descripción del Error Producido", "Ese Fichero no tiene ningun Registro",
            "Errores detectados en la importacion" }));
}

// A fee or a number of dwellings that is no number shows the type error and is imported
// without value; a record without code is left out after its error box; a column total
// that is no number gives no column and no line; none of it goes to the end report.
void TstImportaMS::noNumerico()
{
    // Three records have one bad value each, or two in the first, beside a good one, 002, that
    // shows the run goes on normally.
    MONTA(m);
    QList<QByteArray> viviendas = finca("003", "M", "19990228", "100000");
    // Position 3 of the record is F_NDVVDAS, the number of dwellings.
    viviendas[3] = "1X";
    QVERIFY(EscribeDbf(m.carpeta + "/FINCAS.DBF", camposFincas(),
        { finca("001", "M", "19990228", "12A45", {}, { "7X" }), finca("002", "M", "19990228", "100000"), viviendas,
            finca("", "M", "19990228", "100000") }));
    QVERIFY(m.importa(FicheroMsDos::Fincas));
    QCOMPARE(m.dato("Finca", "ToHonor", "CdFin = ?", { "001" }), QString("<null>"));
    QCOMPARE(m.importe("Finca", "ToHonor", "CdFin = ?", { "002" }), QString("601.0100"));
    QCOMPARE(m.dato("Finca", "NdPropi", "CdFin = ?", { "003" }), QString("<null>"));
    QCOMPARE(m.dato("Finca", "NdPropi", "CdFin = ?", { "002" }), QString("12"));
    QCOMPARE(Cuenta(Kum(), "Finca", "CdFin IS NULL OR CdFin = ''"), 0);
    QCOMPARE(Cuenta(Kum(), "Finca", "1 = 1"), 3);
    QCOMPARE(Cuenta(Kum(), "TxDeCol", "CdFin = '001'"), 0);
    const QStringList textos = m.e.cajas().textos();
    // One for the fee "12A45" and one for the dwellings "1X". The total "7X" raises none.
    QCOMPARE(textos.filter("No coinciden los tipos").size(), 2);
    QCOMPARE(textos.filter("no puede contener un valor Null").size(), 1);
    QVERIFY2(!m.titulos().contains("Datos recortados u omitidos en la importacion"), qPrintable(textos.join('\n')));
    // A column total that is no number is 0 without a word.
    QVERIFY2(!textos.join('\n').contains("F_ToCol1"), qPrintable(textos.join('\n')));
    QCOMPARE(VlrIniTraspasado(FicheroMsDos::Fincas, "G"), QString("SI"));
}

void TstImportaMS::primerUsoRehusado_data()
{
    // Both engines are crossed with the answers by hand. Cancelling gives an empty answer and
    // falls under the same title as two letters. E is a well-formed letter but has no guide file,
    // so it gets the same refusal as A, b and 1.
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<QString>("titulo");
    for (const Motor mt : { Motor::SQLite, Motor::PostgreSQL }) {
        const QString n = mt == Motor::SQLite ? "sqlite " : "postgres ";
        QTest::newRow(qPrintable(n + "DE")) << int(mt) << "DE" << "ERROR: Unidad de Disco de más de una letra";
        QTest::newRow(qPrintable(n + "Cancelar")) << int(mt) << "" << "ERROR: Unidad de Disco de más de una letra";
        QTest::newRow(qPrintable(n + "A")) << int(mt) << "A" << "ERROR: Letra Unidad de Disco no valida";
        QTest::newRow(qPrintable(n + "b")) << int(mt) << "b" << "ERROR: Letra Unidad de Disco no valida";
        QTest::newRow(qPrintable(n + "1")) << int(mt) << "1" << "ERROR: Letra Unidad de Disco no valida";
        QTest::newRow(qPrintable(n + "sin guía")) << int(mt) << "E" << "ERROR: Letra Unidad de Disco no valida";
    }
}

void TstImportaMS::primerUsoRehusado()
{
    QFETCH(QString, respuesta);
    QFETCH(QString, titulo);
    MONTA(m);
    // The answer is prepared before the window exists, because the window asks for the drive by
    // itself.
    m.e.cajas().teclea(respuesta);
    frmImportaMS2 w;
    w.show();
    // Asking and closing may happen once the event loop runs, so the test waits for the window to
    // go instead of checking at once.
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(m.e.cajas().entradas().size(), 1);
    QCOMPARE(m.e.cajas().entradas().at(0).propuesta, QString("C"));
    QCOMPARE(m.titulos(), QStringList({ titulo }));
    // A refused letter is not kept, so the question would come again the next time.
    QCOMPARE(GetSetting("Discos", "BasesDeVelmor", "OldDiscosRed"), QString());
}

void TstImportaMS::ventanaFicheroVacio()
{
    MONTA(m);
    // With the drive already stored the window skips its first-use question.
    SaveSetting("Discos", "BasesDeVelmor", "OldDiscosRed", "D");
    QVERIFY(EscribeDbf(m.carpeta + "/PROPIETA.DBF", kPropieta, {}));
    const QStringList antes = Foto(Kum(), { "Propi", "ParteProp" });
    frmImportaMS2 w;
    w.show();
    // Wait until the window has settled on the data folder; clicking earlier would find the
    // controls not ready.
    QTRY_VERIFY(w.FrameAnnos->isVisible() && w.pathDatosMsDos() == "D:\\TBQ\\KUM\\PRUEBA");
    // The options are numbered 0 properties, 1 concepts and 2 owners. Choosing one enables the
    // band with SI (0) and NO (1).
    w.opcQueTraspa[2]->click();
    QVERIFY(w.FrameAccion->isEnabled());
    w.opcSiNo[0]->click();
    // SI runs the import inside the click, and the window closes afterwards even when the run has
    // failed.
    QVERIFY(!w.isVisible());
    QCOMPARE(m.titulos(), QStringList({ "Ese Fichero no tiene ningun Registro", "Errores detectados en la importacion" }));
    QVERIFY(m.e.cajas().cajas().at(0).texto.contains("<D:\\TBQ\\KUM\\PRUEBA\\PROPIETA>"));
    QCOMPARE(Foto(Kum(), { "Propi", "ParteProp" }), antes);
    QCOMPARE(VlrIniTraspasado(FicheroMsDos::Propietarios, "G"), QString("NO"));
}

// A source file that cannot be opened is told, then ends as a file without records.
void TstImportaMS::ventanaFicheroIlegible()
{
    MONTA(m);
    SaveSetting("Discos", "BasesDeVelmor", "OldDiscosRed", "D");
    QFile f(m.carpeta + "/Concptos.dbf");
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 20 bytes do not even complete the 32 of the fixed header, so the file cannot be read as a
    // table.
    f.write(BytesDbf(kConceptos, { { "00101", "AGUA", "1" } }).left(20));
    f.close();
    frmImportaMS2 w;
    w.show();
    QTRY_VERIFY(w.FrameAnnos->isVisible() && w.pathDatosMsDos() == "D:\\TBQ\\KUM\\PRUEBA");
    w.opcQueTraspa[1]->click();
    w.opcSiNo[0]->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(m.titulos(),
        QStringList({ "Descripción del Error Producido", "Ese Fichero no tiene ningun Registro",
            "Errores detectados en la importacion" }));
    QVERIFY(m.e.cajas().cajas().at(1).texto.contains("<D:\\TBQ\\KUM\\PRUEBA\\Concptos>"));
    QCOMPARE(Cuenta(Kum(), "Concpto"), 0);
    QCOMPARE(VlrIniTraspasado(FicheroMsDos::Conceptos, "G"), QString("NO"));
}

// A column beyond a 16-bit integer is the overflow error box: the concept is stored
// without its column, and the run goes on and keeps what it stored.
void TstImportaMS::columnaDesbordada()
{
    MONTA(m);
    SaveSetting("Discos", "BasesDeVelmor", "OldDiscosRed", "D");
    // C_COLUM is six wide here instead of three: BytesDbf cuts a value to its field, so "32768"
    // would become "327" and never overflow.
    const QList<CampoDbfPrueba> campos = { { "C_CDCO", 'C', 5 }, { "C_TXCO", 'C', 40 }, { "C_COLUM", 'N', 6 } };
    QVERIFY(EscribeDbf(m.carpeta + "/Concptos.dbf", campos,
        { { "00101", "AGUA", "32767" }, { "00102", "LUZ", "32768" }, { "00103", "GAS", "-40000" } }));
    frmImportaMS2 w;
    w.show();
    QTRY_VERIFY(w.FrameAnnos->isVisible() && w.pathDatosMsDos() == "D:\\TBQ\\KUM\\PRUEBA");
    w.opcQueTraspa[1]->click();
    w.opcSiNo[0]->click();
    QVERIFY(!w.isVisible());
    // One box for 32768, the first value above the 16-bit range, and one for -40000. The largest
    // valid value, 32767, passes without any.
    QCOMPARE(m.titulos(), QStringList({ "Descripción del Error Producido", "Descripción del Error Producido" }));
    const Caja& caja = m.e.cajas().cajas().at(0);
    QCOMPARE(caja.estilo, int(vbCritical));
    QVERIFY2(caja.texto.contains("Error Número < 6 >") && caja.texto.contains("Descripción < Desbordamiento >"),
        qPrintable(caja.texto));
    QCOMPARE(m.dato("Concpto", "NdColumna", "CdCo = ?", { "01" }), QString("32767"));
    QCOMPARE(m.dato("Concpto", "NdColumna", "CdCo = ?", { "02" }), QString("<null>"));
    QCOMPARE(m.dato("Concpto", "NdColumna", "CdCo = ?", { "03" }), QString("<null>"));
    QCOMPARE(VlrIniTraspasado(FicheroMsDos::Conceptos, "G"), QString("SI"));
}

namespace
{

// Each box's title, with the pointer shown while it waits.
class PunteroEnCajas : public RespuestaGuion
{
public:
    PunteroEnCajas() { aceptaAvisos(); }
    // The pointer has to be read at this moment, as it may be restored once the box is answered.
    // The answer itself is left to the base class.
    int muestra(const Caja& c) override
    {
        const QCursor* p = QApplication::overrideCursor();
        vistas << c.titulo + (p && p->shape() == Qt::WaitCursor ? " (reloj)" : "");
        return RespuestaGuion::muestra(c);
    }
    QStringList vistas;
};

} // namespace

// The importer's own box comes under the hourglass; the failed run's box, after the
// work is undone, with the normal pointer.
void TstImportaMS::punteroDeLasCajas()
{
    Montaje m(Motor::SQLite);
    QVERIFY(m.prepara());
    SaveSetting("Discos", "BasesDeVelmor", "OldDiscosRed", "D");
    QVERIFY(EscribeDbf(m.carpeta + "/PROPIETA.DBF", kPropieta, {}));
    frmImportaMS2 w;
    w.show();
    QTRY_VERIFY(w.FrameAnnos->isVisible() && w.pathDatosMsDos() == "D:\\TBQ\\KUM\\PRUEBA");
    w.opcQueTraspa[2]->click();
    // Created just before SI is pressed, so its list holds the boxes of the run and nothing from
    // opening the window.
    PunteroEnCajas cajas;
    w.opcSiNo[0]->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(cajas.vistas,
        QStringList({ "Ese Fichero no tiene ningun Registro (reloj)", "Errores detectados en la importacion" }));
    // The hourglass must be removed on the failing path too; an override left in place would stay
    // for the whole application.
    QVERIFY(!QApplication::overrideCursor());
}

// Follows a workstation from its first use to the point where nothing is left to import, with
// three windows built one after the other.
void TstImportaMS::ventanaImportaYDeshabilita()
{
    MONTA(m);
    // First use on the workstation: its question, and the letter d taken as D and kept.
    m.e.cajas().teclea("d");
    QVERIFY(EscribeDbf(m.carpeta + "/Concptos.dbf", kConceptos, { { "00101", "AGUA", "1" } }));
    {
        // The block destroys this window before the next one is built, so the later windows have
        // to learn from the stored flags what was imported.
        frmImportaMS2 w;
        w.show();
        QTRY_VERIFY(!w.pathDatosMsDos().isEmpty());
        QCOMPARE(GetSetting("Discos", "BasesDeVelmor", "OldDiscosRed"), QString("D"));
        QCOMPARE(m.e.cajas().entradas().size(), 1);
        const Entrada pedida = m.e.cajas().entradas().at(0);
        QCOMPARE(pedida.titulo, QString("1ª Utilización Datos Anteriores en MS-DOS"));
        const QString n = "\r\n";
        QCOMPARE(pedida.texto,
            n + "      Este es el primer programa que" + n + "utilizará datos de las Aplicaciones en"
                + n.repeated(6) + "                      MS-DOS de Velmor, S.L." + n.repeated(6)
                + "      Necesito de su colaboración. Por favor, indique la" + n
                + "unidad de disco donde están los datos MS-DOS" + n + "de la Empresa <PRUEBA>"
                + n.repeated(4) + "      Pulse 'ACEPTAR' para que el valor que se" + n
                + "indica sea considerado como correcto o, si lo" + n
                + "desea, indique el nuevo valor. Esta información" + n
                + "será grabada en el Registro de Windows y nunca" + n
                + "más le volverá a ser solicitada en este Puesto." + n.repeated(4)
                + "      Pulse 'CANCELAR' para PARAR el programa" + n
                + "y no grabar ningún valor. En este supuesto, quizá" + n
                + "necesite ponerse en contacto con nosotros." + n.repeated(4));
        QVERIFY(w.opcQueTraspa[1]->isEnabled());
        w.opcQueTraspa[1]->click();
        w.opcSiNo[0]->click();
        QVERIFY(!w.isVisible());
    }
    QCOMPARE(Filas(Kum(), "Concpto", { "CdFin", "CdCo", "TxCoKUM" }), QStringList({ "001|01|AGUA" }));
    // A clean import shows no box at all; the question about the drive is recorded apart, among
    // the entries.
    QCOMPARE(m.titulos(), QStringList());
    {
        frmImportaMS2 w;
        // This window is never shown, so the options must already be enabled or disabled when its
        // constructor ends.
        QVERIFY(w.opcQueTraspa[0]->isEnabled());
        QVERIFY(!w.opcQueTraspa[1]->isEnabled());
        QVERIFY(w.opcQueTraspa[2]->isEnabled());
    }
    // Mode "P" writes the flag that "G" reads. Setting the other two here saves importing their
    // files.
    VlrIniTraspasado(FicheroMsDos::Fincas, "P", "SI");
    VlrIniTraspasado(FicheroMsDos::Propietarios, "P", "SI");
    frmImportaMS2 w;
    for (QRadioButton* o : w.opcQueTraspa)
        QVERIFY(!o->isEnabled());
    QCOMPARE(m.titulos(), QStringList({ "YA ESTAN IMPORTADOS TODOS LOS FICHEROS" }));
}

namespace
{

// Another workstation raises a property's revision, as every cycle writer does, and
// answers "hecha" or the error it met. Its lock wait is cut short: a wait for the
// import's commit fails instead of lasting.
int escritorDelCiclo(const QStringList& a)
{
    // Runs in the child process. The result goes to standard output and the exit code tells just
    // whether the session could be prepared: 2 if not, 0 even when the revision was not drawn,
    // since the parent judges by the text.
    Sesion sesion;
    if (!AbrePuestoHijo(a, sesion) || !QSqlQuery(sesion.db()).exec("SET lock_timeout = '2s'"))
        return 2;
    bool hecho = false;
    {
        // The block ends the transaction before anything is printed. The conditions run from left
        // to right, so it is confirmed only after a revision was drawn.
        Transaccion t(&sesion);
        hecho = t.activa() && NuevaRevisionLiq().has_value() && t.confirma();
    }
    std::fputs(qPrintable((hecho ? QString("hecha") : Err().descripcion.simplified()) + "\n"), stdout);
    return 0;
}

} // namespace

// While the import of properties runs on the server, a cycle writer of another
// workstation draws its revision at once; every value stays unique.
void TstImportaMS::contadorLibreDuranteImporta()
{
    // Needs a real server because two processes write to the same base at the same time; without
    // one the test is skipped with the reason.
    if (!ServidorPg::disponible())
        QSKIP(qPrintable(ServidorPg::motivo()));
    const Motor motor = Motor::PostgreSQL;
    Montaje m(motor);
    QVERIFY(m.prepara());
    QVERIFY(EscribeDbf(m.carpeta + "/FINCAS.DBF", camposFincas(),
        { finca("001", "M", "19990228", "100"), finca("002", "M", "19990228", "100"),
            finca("003", "M", "19990228", "100") }));
    m.corrida = CorridaImporta();
    m.corrida.pathDatos = PathDatosMsDos("D", "PRUEBA");
    QString otro;
    int llamadas = 0;
    // In the middle of the file, the first property written in the open transaction.
    m.corrida.progreso = [&](int) {
        // The equality starts the child in one call alone, the fourth; the other calls return at
        // once.
        if (++llamadas != 4)
            return;
        // The import stands still inside this callback with its transaction open. If it held the
        // counter locked, the child would wait for the import and the import for the child; the
        // child's two-second limit breaks that, and its error text then arrives in place of
        // "hecha".
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child is this same program, and main() recognises the first argument.
        p.start(QCoreApplication::applicationFilePath(),
            QStringList { "--escritor", m.e.carpeta() } + ArgumentosSesion(m.s, m.e.ruta("principal.db")));
        // After a timeout the text stays empty and the comparison below fails.
        if (p.waitForFinished(60000))
            otro = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    QVERIFY(EjecutaTraspaso(FicheroMsDos::Fincas, m.corrida));
    QCOMPARE(otro, QString("hecha"));
    const Base k = Kum();
    QCOMPARE(ValorUnico(k, "SELECT COUNT(DISTINCT RevLiq) FROM " + k.tabla("Finca") + " WHERE CdFin IN ('001', '002', '003')")
                 .toInt(),
        3);
    const qint64 mayor = ValorUnico(k, "SELECT MAX(RevLiq) FROM " + k.tabla("Finca")).toLongLong();
    // The next revision must lie above those of the imported properties, so the counter really
    // moved and will not give out a value already used.
    const auto siguiente = NuevaRevisionLiq();
    QVERIFY(siguiente && *siguiente > mayor);
}

// Entering the drive list takes it back to the drive of the data folder and checks it
// again: a stored letter without the data is told twice and stays shown; a wrong drive
// chosen afterwards goes back to the good one.
void TstImportaMS::vueltaAlDiscoDeLosDatos()
{
    MONTA(m);
    SaveSetting("Discos", "BasesDeVelmor", "OldDiscosRed", "E");
    {
        frmImportaMS2 w;
        w.show();
        // The second box comes from the drive list receiving the focus, which checks the stored
        // drive again.
        QTRY_COMPARE(m.titulos(), QStringList({ "Error al Seleccionar Unidad", "Error al Seleccionar Unidad" }));
        QCOMPARE(w.Drive1->currentText(), QString("E:"));
        QCOMPARE(GetSetting("Discos", "BasesDeVelmor", "OldDiscosRed"), QString("E"));
    }
    m.e.cajas().limpia();
    SaveSetting("Discos", "BasesDeVelmor", "OldDiscosRed", "D");
    frmImportaMS2 w;
    w.show();
    // The focus steps below need an active window; without it the key press might not move the
    // focus as expected.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(w.pathDatosMsDos(), QString("D:\\TBQ\\KUM\\PRUEBA"));
    QVERIFY(m.titulos().isEmpty());
    w.Drive1->setCurrentIndex(w.Drive1->findText("F:"));
    QCOMPARE(m.titulos(), QStringList({ "Error al Seleccionar Unidad" }));
    // A wrong choice shows its box but leaves the last good path in use.
    QCOMPARE(w.pathDatosMsDos(), QString("D:\\TBQ\\KUM\\PRUEBA"));
    w.cmdSalir->setFocus();
    // Going backwards from Salir enters the drive list, which returns to D: without another box,
    // so the count of titles stays at one.
    QTest::keyClick(w.cmdSalir, Qt::Key_Backtab);
    QVERIFY(w.Drive1->hasFocus());
    QCOMPARE(w.Drive1->currentText(), QString("D:"));
    QCOMPARE(m.titulos(), QStringList({ "Error al Seleccionar Unidad" }));
    // Enter on SI or NO starts over from the stored drive.
    w.Drive1->setCurrentIndex(w.Drive1->findText("F:"));
    QCOMPARE(m.titulos().size(), 2);
    // Choosing an option first enables the band that holds SI and NO. Enter on NO then starts over
    // instead of closing the window.
    w.opcQueTraspa[1]->click();
    QTest::keyClick(w.opcSiNo[1], Qt::Key_Return);
    QVERIFY(w.isVisible());
    QCOMPARE(w.Drive1->currentText(), QString("D:"));
    QVERIFY(!w.opcSiNo[0]->isChecked() && !w.opcSiNo[1]->isChecked());
    QCOMPARE(m.titulos().size(), 2);
}

// A drive without the guide file clears FINCAS and CONCEPTOS but keeps PROPIETARIOS;
// the action band waits for an option, and SI on that drive runs nothing.
void TstImportaMS::unidadSinGuia()
{
    MONTA(m);
    SaveSetting("Discos", "BasesDeVelmor", "OldDiscosRed", "D");
    QVERIFY(EscribeDbf(
        m.carpeta + "/PROPIETA.DBF", kPropieta, { propietario("000101", "1", "PEREZ", "28001", { "10" }) }));
    const QStringList antes = Foto(Kum(), { "Propi", "ParteProp" });
    frmImportaMS2 w;
    w.show();
    QTRY_COMPARE(w.pathDatosMsDos(), QString("D:\\TBQ\\KUM\\PRUEBA"));
    // First round, with the properties option: on F: it is cleared and the prompt text comes back.
    w.opcQueTraspa[0]->click();
    w.Drive1->setCurrentIndex(w.Drive1->findText("F:"));
    QVERIFY(!w.opcQueTraspa[0]->isChecked());
    QCOMPARE(w.lblQueFile->text(), QString("Seleccionar Disco con los Ficheros del KUM en MS-DOS?"));
    w.Drive1->setCurrentIndex(w.Drive1->findText("D:"));
    w.opcQueTraspa[2]->click();
    QVERIFY(w.FrameAccion->isEnabled());
    w.Drive1->setCurrentIndex(w.Drive1->findText("F:"));
    // Second round, with the owners option: it stays chosen but the band is disabled, and a new
    // click on the same option enables it again.
    QVERIFY(w.opcQueTraspa[2]->isChecked());
    QVERIFY(!w.FrameAccion->isEnabled());
    QCOMPARE(GetSetting("Discos", "BasesDeVelmor", "OldDiscosRed"), QString("D"));
    w.opcQueTraspa[2]->click();
    QVERIFY(w.FrameAccion->isEnabled());
    // Earlier drive errors are cleared from the record so that the box about the guide file is
    // counted alone.
    m.e.cajas().limpia();
    w.opcSiNo[0]->click();
    QVERIFY(w.isVisible());
    // SI stays marked after the refusal, and that is why the second click further down does
    // nothing.
    QVERIFY(w.opcSiNo[0]->isChecked());
    QCOMPARE(m.e.cajas().cajas().size(), 1);
    const Caja c = m.e.cajas().cajas().at(0);
    QCOMPARE(c.titulo, QString("No existe fichero 'Guia.Dbf'"));
    QCOMPARE(c.estilo, int(vbExclamation));
    QCOMPARE(c.texto,
        Enmarca("En la unidad indicada, no existe el fichero" + SaltosDeLinea(2)
                + "' F :\\TBQ\\KUM\\PRUEBA\\GUIA.DBF'",
            5, 4));
    // SI already chosen: a second click changes nothing.
    w.opcSiNo[0]->click();
    QVERIFY(w.opcSiNo[0]->isChecked());
    QCOMPARE(m.e.cajas().cajas().size(), 1);
    QCOMPARE(Foto(Kum(), { "Propi", "ParteProp" }), antes);
    QCOMPARE(VlrIniTraspasado(FicheroMsDos::Propietarios, "G"), QString("NO"));
}

// Without the rate from pesetas to the base currency the window tells it and closes.
void TstImportaMS::sinCambioPesetas()
{
    MONTA(m);
    SaveSetting("Discos", "BasesDeVelmor", "OldDiscosRed", "D");
    // The rate is read from the Velmor base and not from the company's. The drive is stored
    // beforehand, so closing can only be due to the missing rate.
    const Base v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v, "DELETE FROM " + v.tabla("Cambio") + " WHERE CAM_DivIni = ? AND CAM_DivFin = ?",
        { "PTAS", "EURO" }));
    frmImportaMS2 w;
    w.show();
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(m.e.cajas().cajas().size(), 1);
    const Caja c = m.e.cajas().cajas().at(0);
    QCOMPARE(c.titulo, QString("Cambio de Pesetas a EURO inexistente"));
    QCOMPARE(c.estilo, int(vbInformation));
    QCOMPARE(c.texto,
        Enmarca("No se ha encontrado el cambio entre" + SaltosDeLinea(1) + "divisas: 'PTAS' y 'EURO'", 4, 3));
    QVERIFY(m.e.cajas().entradas().isEmpty());
}

// Escape on any control leaves the window open; Salir closes it and has the main window
// open the company's bases again.
void TstImportaMS::escapeNoCierra()
{
    Montaje m(Motor::SQLite);
    QVERIFY(m.prepara());
    SaveSetting("Discos", "BasesDeVelmor", "OldDiscosRed", "D");
    AAA_PrincipalAdo principal;
    // Set to the active company so that a change can be noticed: Escape must leave it alone, and
    // Salir empties it, which makes the main window treat the company as not yet open.
    principal.ciclo().KeyEmpCicloAnt = Estado().KeyEmpActiva;
    frmImportaMS2 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(w.pathDatosMsDos(), QString("D:\\TBQ\\KUM\\PRUEBA"));
    w.opcQueTraspa[1]->click();
    // What Escape must not change, packed into one text: the path, the chosen option and the state
    // of the action band.
    const auto estado = [&] {
        return w.pathDatosMsDos() + QString::number(w.opcQueTraspa[1]->isChecked())
            + QString::number(w.FrameAccion->isEnabled());
    };
    QStringList clases;
    QCOMPARE(EscapeEnCadaControl(w, estado, &clases), QString());
    // Makes sure the walk really reached the three kinds of control; an empty walk would also
    // report no error.
    QVERIFY(
        clases.contains("QComboBox") && clases.contains("QRadioButton") && clases.contains("QPushButton"));
    // Escape is sent to the window itself as well, apart from its controls.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QCOMPARE(principal.ciclo().KeyEmpCicloAnt, Estado().KeyEmpActiva);
    w.cmdSalir->click();
    QVERIFY(!w.isVisible());
    QVERIFY(principal.ciclo().KeyEmpCicloAnt.isEmpty());
    QVERIFY(m.titulos().isEmpty());
}

// The child role is decided before any test is built. mid(2) removes the program name and
// --escritor, leaving the folder and the session arguments for escritorDelCiclo. A full
// QApplication is needed because the tests open windows.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.value(1) == "--escritor")
        return escritorDelCiclo(a.mid(2));
    TstImportaMS t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_importams.moc"
