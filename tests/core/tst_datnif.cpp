/*
 * Checks the DatNif table of names and addresses, kept by country, tax id and address code, and
 * the look-ups that read it. creaTabla() and siembraConInstalacion() run CreaTablaDatNif and look
 * at its columns, its key and the rows it seeds, without and with installation settings.
 * consultas() fills the tables through preparaDirectorio() and calls the Dime functions, which
 * take no base and so need Estado().ConexionVelmor set first. A look-up with nothing to give
 * answers with a text that names the function and the reason, and no box is expected.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/FlsDatNif.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "platform/Registro.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// Kept apart from "" because the look-ups tell them apart: the name of A2 is null and answers
// "Valor Nulo", that of A3 is empty and answers "en Blanco".
const QVariant N; // a database null

// The nine values must follow the order of the columns named in the statement; the columns not
// named are left to the table. A false result leaves the reason in Err(), which the duplicate key
// check reads.
bool fila(const Base& b, const QVariantList& v)
{
    return Ejecuta(b,
        "INSERT INTO " + b.tabla("DatNif")
            + " (DN_CdPais, DN_Nif, CdDir, DN_TxNif, DN_Direc, DN_CdMuni, DN_TxMuni, DN_CdProvi, "
              "DN_TxProvi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        v);
}

// donde goes into the statement as it is, with a ? for each value in v. The default condition is
// true for every row and counts the whole table.
int cuenta(const Base& b, const QString& donde = "1 = 1", const QVariantList& v = {})
{
    return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("DatNif") + " WHERE " + donde, v).toInt();
}

// The directory, provinces and countries that the look-ups read.
bool preparaDirectorio(const Base& b)
{
    // The chain stops at the first step that fails, so Err() still describes that step when
    // consultas() prints it. The rows are built around the province codes: 46 has a name in
    // Provincias, 47 a null one, 48 an empty one, and 99 is not there at all. Code 46 exists for
    // ES only, which is what the FR row tests.
    return CreaTablaDatNif(b)
        && CreaTablaSiFalta(b, "Paises", { { "CdPais", "text", 3, "" }, { "TxPais", "text", 50, "" } },
            { { "Paises", "CdPais", true } })
        && CreaTablaSiFalta(b, "Provincias",
            { { "CdPais", "text", 3, "" }, { "CdProvi", "text", 3, "" }, { "TxProvi", "text", 50, "" } },
            { { "Provincias", "CdPais,CdProvi", true } })
        && fila(b,
            { "ES", "A1", "000", "COMUNIDAD SOL", "C/ Mayor 1", "28001", "MADRID", "46", "PROVINCIA PROPIA" })
        && fila(b, { "ES", "A1", "001", "  ", "", "4600 ", N, "", "ALICANTE" })
        && fila(b, { "ES", "A2", "000", N, N, N, " VALENCIA ", N, N })
        && fila(b, { "ES", "A3", "000", "", "", "", "", "", N })
        && fila(b, { "ES", "A4", "000", "X", "X", N, N, "99", "MI PROVINCIA" })
        && fila(b, { "ES", "A5", "000", "X", "X", N, N, "99", N })
        && fila(b, { "ES", "A6", "000", "X", "X", N, N, "47", "PROPIA" })
        && fila(b, { "ES", "A7", "000", "X", "X", N, N, "48", "BIZKAIA PROPIA" })
        && fila(b, { "ES", "A8", "000", "X", "X", N, N, "48", N })
        && fila(b, { "ES", "A9", "000", "X", "X", N, N, "", "" })
        && fila(b, { "FR", "A4", "000", "X", "X", N, N, "46", "AUTRE" })
        && Ejecuta(b,
            "INSERT INTO " + b.tabla("Provincias")
                + " (CdPais, CdProvi, TxProvi) VALUES "
                  "(?, ?, ?), (?, ?, ?), (?, ?, ?)",
            { "ES", "46", "VALENCIA", "ES", "47", N, "ES", "48", "" })
        && Ejecuta(b,
            "INSERT INTO " + b.tabla("Paises") + " (CdPais, TxPais) VALUES (?, ?), (?, ?), (?, ?), (?, ?)",
            { "ES", "ESPAÑA", "FR", N, "PT", "", "XX", "   " });
}

} // namespace

class TstDatNif : public QObject {
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void creaTabla_data() { FilasMotor(); }
    void creaTabla();
    void siembraConInstalacion_data() { FilasMotor(); }
    void siembraConInstalacion();
    void consultas_data();
    void consultas();
};

// Follows one table through creation, key checks and a second creation. The steps build on each
// other: the rows added for the key checks are still there when the rows are counted at the end.
void TstDatNif::creaTabla()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    // The session is built from e, so e is declared first and outlives it.
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaDatNif(b));
    for (const char* c : { "RECNO", "DN_CdPais", "DN_Nif", "DN_TxNif", "DN_Seudonimo", "DN_Direc",
             "DN_CdMuni", "DN_TxMuni", "DN_CdProvi", "DN_TxProvi", "DN_Notas", "CdDir", "Identif" })
        QVERIFY2(ExisteCampo(b, "DatNif", c), c);
    // A size of 0 stands for text without a limit, which the long note further down confirms by
    // being stored whole.
    QCOMPARE(TamanoCampo(b, "DatNif", "DN_Nif"), 16);
    QCOMPARE(TamanoCampo(b, "DatNif", "DN_CdMuni"), 5);
    QCOMPARE(TamanoCampo(b, "DatNif", "DN_Notas"), 0);

    // Without installation data: the test and system companies only.
    QCOMPARE(cuenta(b), 2);
    QCOMPARE(cuenta(b, "DN_CdPais = ? AND CdDir = ?", { "ES", "000" }), 2);
    // Ordered by RECNO so that the seed rows are read in a fixed order, the test company first and
    // the system company second.
    auto rs = AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("DatNif") + " ORDER BY RECNO");
    QVERIFY(rs);
    QCOMPARE(rs->texto("DN_Nif"), QString("P0000001H"));
    QCOMPARE(rs->texto("DN_TxNif"), QString("EMPRESA DE PRUEBAS"));
    QCOMPARE(rs->texto("DN_Seudonimo"), QString("Empresa para Pruebas"));
    QCOMPARE(rs->texto("DN_Notas"), QString("Esta es la Empresa de Pruebas"));
    QCOMPARE(rs->texto("DN_CdProvi"), QString("46"));
    QCOMPARE(rs->texto("DN_TxProvi"), QString("VALENCIA"));
    QVERIFY(rs->texto("Identif").isEmpty());
    rs->MoveNext();
    QCOMPARE(rs->texto("DN_Nif"), QString("S0000001H"));
    QCOMPARE(rs->texto("DN_TxNif"), QString("CUENTA DEL SISTEMA"));
    QCOMPARE(rs->texto("DN_Seudonimo"), QString("Empresa del Sistema."));
    QCOMPARE(rs->texto("DN_Notas"),
        QString("Esta es la Empresa del Sistema: Solo debe ser utilizada por Velmor, S.L."));

    // The key index refuses a second row with the same country, tax id and address.
    QVERIFY(fila(b, { "ES", "P0000001H", "001", "OTRA DIRECCION", N, N, N, N, N }));
    // The country is written "es" while the seed row has "ES", so the refusal also shows that the
    // key takes no notice of case.
    QVERIFY(!fila(b, { "es", "P0000001H", "000", "REPETIDA", N, N, N, N, N }));
    // The same error number is expected from each engine, so callers need not know which one
    // refused the row.
    QCOMPARE(Err().numero, ErrClaveDuplicada);
    // Neither the tax id alone nor the short name is unique.
    QVERIFY(fila(b, { "FR", "P0000001H", "000", "AUTRE", N, N, N, N, N }));
    // FR picks out just the row added above, which now shares its short name with the seeded test
    // company.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("DatNif") + " SET DN_Seudonimo = ? WHERE DN_CdPais = ?",
        { "Empresa para Pruebas", "FR" }));
    // Notes of any length.
    const QString largo = QString("Nota larga. ").repeated(60);
    // The note is 12 characters repeated 60 times, 720 in all, and is read back below to show that
    // nothing was cut.
    QVERIFY(
        Ejecuta(b, "UPDATE " + b.tabla("DatNif") + " SET DN_Notas = ? WHERE DN_CdPais = ?", { largo, "FR" }));
    QCOMPARE(ValorUnico(b, "SELECT DN_Notas FROM " + b.tabla("DatNif") + " WHERE DN_CdPais = ?", { "FR" })
                 .toString(),
        largo);

    // Again: an edited seed row keeps its values, a deleted one comes back.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("DatNif") + " SET DN_TxNif = ? WHERE DN_Nif = ? AND CdDir = ?",
        { "PRUEBAS RENOMBRADA", "P0000001H", "000" }));
    // The rename above and this deletion must both come before the second CreaTablaDatNif, which
    // has to tell a seed row that was edited from one that is gone.
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("DatNif") + " WHERE DN_Nif = ?", { "S0000001H" }));
    QVERIFY(CreaTablaDatNif(b));
    // The rename gave no country, so it reached the FR row as well. The whole key is given here to
    // read the seed row itself.
    QCOMPARE(ValorUnico(b,
                 "SELECT DN_TxNif FROM " + b.tabla("DatNif")
                     + " WHERE DN_Nif = ? AND CdDir = ? AND "
                       "DN_CdPais = ?",
                 { "P0000001H", "000", "ES" })
                 .toString(),
        QString("PRUEBAS RENOMBRADA"));
    QCOMPARE(cuenta(b, "DN_Nif = ?", { "S0000001H" }), 1);
    // Two seed rows, the second address of P0000001H and the FR row. The refused duplicate added
    // nothing, and creating the table again did not double the seeds.
    QCOMPARE(cuenta(b), 4);
    QVERIFY(e.cajas().cajas().isEmpty());
}

// With installation settings a third row is seeded for the installed company, and the test and
// system companies take its address too.
void TstDatNif::siembraConInstalacion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    const QList<QPair<QString, QString>> datos = {
        { "DN_Nif", "B00000000" },
        { "DN_TxNif", "ASESORIA DE PRUEBA, S.L." },
        { "DN_Seudonimo", "Asesoría" },
        { "DN_Notas", "Asesoría fiscal, servicios e informática" },
        { "DN_Direc", "C/ Colón, 1" },
        { "DN_CdMuni", "46001" },
        { "DN_TxMuni", "VALENCIA" },
    };
    // Saved before the table is created, because the seed rows are written during that call.
    for (const auto& [clave, valor] : datos)
        SaveSetting("Velmor", "Instalacion", clave, valor);
    QVERIFY(CreaTablaDatNif(b));
    QCOMPARE(cuenta(b), 3);
    // All three rows must match. No province code is among the settings, yet 46 is expected, the
    // same code the test company has when nothing is installed.
    QCOMPARE(cuenta(b, "DN_Direc = ? AND DN_CdMuni = ? AND DN_TxMuni = ? AND DN_CdProvi = ? AND CdDir = ?",
                 { "C/ Colón, 1", "46001", "VALENCIA", "46", "000" }),
        3);
    QCOMPARE(ValorUnico(b, "SELECT DN_Notas FROM " + b.tabla("DatNif") + " WHERE DN_Nif = ?", { "B00000000" })
                 .toString(),
        QString("Asesoría fiscal, servicios e informática"));
}

void TstDatNif::consultas_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("funcion");
    QTest::addColumn<QString>("pais");
    QTest::addColumn<QString>("nif");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("esperado");
    // Plain C strings keep each case to a line or two, and the table is written once for both
    // engines.
    struct Caso {
        const char* nombre;
        const char* funcion;
        const char* pais;
        const char* nif;
        const char* dir;
        const char* esperado;
    };
    // For the province, a null code is an error at once, and an empty code falls back to the row's
    // own name. With a code, the name in Provincias wins: A1 answers VALENCIA, not PROVINCIA
    // PROPIA. If the code is not there, as 99, or its name is empty, as 48, the row's own name is
    // used again, but a null name there, as 47, is reported and does not fall back. Names made of
    // spaces are not blank and come back unchanged, whereas the town line is trimmed.
    const Caso casos[] = {
        { "name", "TxDeNif", "ES", "A1", "000", "COMUNIDAD SOL" },
        { "name found whatever the case", "TxDeNif", "es", "a1", "000", "COMUNIDAD SOL" },
        { "name of spaces", "TxDeNif", "ES", "A1", "001", "  " },
        { "name null", "TxDeNif", "ES", "A2", "000", "DimeTxDeNif: Nombre Nif Valor Nulo" },
        { "name empty", "TxDeNif", "ES", "A3", "000", "DimeTxDeNif: Nombre Nif en Blanco" },
        { "name of a missing address", "TxDeNif", "ES", "A1", "002", "DimeTxDeNif: Nif Inexistente" },
        { "address", "DirNif", "ES", "A1", "000", "C/ Mayor 1" },
        { "address empty", "DirNif", "ES", "A1", "001", "DimeDirNif: Nombre DirNif en Blanco" },
        { "address null", "DirNif", "ES", "A2", "000", "DimeDirNif: Nombre DirNif con Valor Nulo" },
        { "address missing row", "DirNif", "PT", "A1", "000", "DimeDirNif: Nif Inexistente" },
        { "town line", "PobNif", "ES", "A1", "000", "28001 MADRID" },
        { "town line, postal code alone", "PobNif", "ES", "A1", "001", "4600" },
        { "town line, town alone", "PobNif", "ES", "A2", "000", "VALENCIA" },
        { "town line, neither", "PobNif", "ES", "A3", "000", "DimePobNif: DatNif sin TxMuni o Nulo" },
        { "town line, missing row", "PobNif", "ES", "Z9", "000", "DimePobNif: Nif Inexistente" },
        { "province from the table wins", "ProviNif", "ES", "A1", "000", "VALENCIA" },
        { "province without code: the row's", "ProviNif", "ES", "A1", "001", "ALICANTE" },
        { "province code null", "ProviNif", "ES", "A2", "000", "DimeProviNif: DatNif con CdProvi Nulo" },
        { "no code, name null", "ProviNif", "ES", "A3", "000", "DimeProviNif: DatNif con TxProvi Nulo" },
        { "no code, name empty", "ProviNif", "ES", "A9", "000",
            "DimeProviNif: DatNif con TxProvi en Blanco" },
        { "code not in the table: the row's", "ProviNif", "ES", "A4", "000", "MI PROVINCIA" },
        { "code not in the table, row null", "ProviNif", "ES", "A5", "000",
            "DimeProviNif: Datnif con TxProvi Nulo" },
        { "table name null", "ProviNif", "ES", "A6", "000", "DimeProviNif: Provi con TxProvi Nulo" },
        { "table name empty: the row's", "ProviNif", "ES", "A7", "000", "BIZKAIA PROPIA" },
        { "table name empty, row null", "ProviNif", "ES", "A8", "000",
            "DimeProviNif: Datnif con TxProvi Nulo" },
        { "province of another country's row", "ProviNif", "FR", "A4", "000", "AUTRE" },
        { "province, missing row", "ProviNif", "ES", "A1", "003", "DimeProviNif: Nif Inexistente" },
        { "country", "TxPais", "ES", "", "", "ESPAÑA" },
        { "country null", "TxPais", "FR", "", "", "DimeTxPais: Pais con TxPais Nulo" },
        { "country empty", "TxPais", "PT", "", "", "DimeTxPais: Pais con TxPais en Blanco" },
        { "country of spaces", "TxPais", "XX", "", "", "   " },
        { "country missing", "TxPais", "ZZ", "", "", "DimeTxPais: Pais Inexistente" },
    };
    // Each case runs on both engines, and the engine's name goes first in the row's name so that a
    // failure shows which one gave it.
    for (Motor m : { Motor::SQLite, Motor::PostgreSQL })
        for (const Caso& c : casos)
            QTest::addRow("%s: %s", m == Motor::SQLite ? "sqlite" : "postgres", c.nombre)
                << int(m) << c.funcion << c.pais << c.nif << c.dir << QString::fromUtf8(c.esperado);
}

// The directory is built afresh for each row, so a case cannot be affected by the one before it.
// VELMOR_MOTOR() supplies motor, and the remaining columns are fetched here.
void TstDatNif::consultas()
{
    VELMOR_MOTOR();
    QFETCH(QString, funcion);
    QFETCH(QString, pais);
    QFETCH(QString, nif);
    QFETCH(QString, dir);
    QFETCH(QString, esperado);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Estado().ConexionVelmor = s.base("velmor");
    // Checked with the database's own message, since a half-filled directory would otherwise look
    // like a wrong answer from a look-up.
    QVERIFY2(preparaDirectorio(Estado().ConexionVelmor), qPrintable(Err().descripcion));
    QString r;
    // The last branch takes whatever name is left, so a new function in the table needs a branch
    // of its own or DimeTxPais would be called for it.
    if (funcion == "TxDeNif")
        r = DimeTxDeNif(pais, nif, dir);
    else if (funcion == "DirNif")
        r = DimeDirNif(pais, nif, dir);
    else if (funcion == "PobNif")
        r = DimePobNif(pais, nif, dir);
    else if (funcion == "ProviNif")
        r = DimeProviNif(pais, nif, dir);
    else
        r = DimeTxPais(pais);
    QCOMPARE(r, esperado);
    // Even the failed look-ups must report through the returned text alone, without stopping the
    // user with a box.
    QVERIFY(e.cajas().cajas().isEmpty());
}

QTEST_MAIN(TstDatNif)
#include "tst_datnif.moc"
