/*
 * Checks the tables of countries, provinces and TBLPaisesHP: their column sizes, built-in rows and
 * unique keys. Each test creates the tables in a fresh session, then changes rows and repeats the
 * creation or fill to see what is kept and what is restored. Missing built-in rows come back and
 * edited ones are left alone, but a TBLPaisesHP that already existed is not touched by its
 * creation.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/FunTablas.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "schema/FlsPaises.h"

#include <QElapsedTimer>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstPaises : public QObject {
    Q_OBJECT
private slots:
    void paisesYProvincias_data() { FilasMotor(); }
    void paisesYProvincias();
    void paisesHP_data() { FilasMotor(); }
    void paisesHP();
    void paisesHPExistente_data() { FilasMotor(); }
    void paisesHPExistente();
};

namespace {

// Written in capitals although the table is also looked up below as TBLPaisesHP: both spellings
// must reach the same table on either engine.
const QString kHP = "TBLPAISESHP";

// Counts the rows of a table, or those meeting donde, whose question marks take the values of v in
// order.
int filas(const Base& b, const QString& tabla, const QString& donde = {}, const QVariantList& v = {})
{
    return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla(tabla) + (donde.isEmpty() ? "" : " WHERE " + donde), v)
        .toInt();
}

} // namespace

void TstPaises::paisesYProvincias()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaPaises(b));
    QVERIFY(CreaTablaProvincias(b));
    QCOMPARE(TamanoCampo(b, "Paises", "PaisHP"), 2);
    QCOMPARE(TamanoCampo(b, "Provincias", "TxProvi"), 50);
    auto p = AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("Paises"));
    QVERIFY(p && p->RecordCount() == 1);
    QCOMPARE(p->texto("CdPais"), QString("ES"));
    QCOMPARE(p->texto("TxPais"), QString("ESPAÑA"));
    QCOMPARE(p->texto("PaisHP"), QString());
    auto v = AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("Provincias"));
    QVERIFY(v && v->RecordCount() == 1);
    QCOMPARE(v->texto("CdPais") + v->texto("CdProvi") + v->texto("TxProvi"), QString("ES46VALENCIA"));
    // The country key is unique without regard to case, so es clashes with the built-in ES.
    QVERIFY(!Ejecuta(b, "INSERT INTO " + b.tabla("Paises") + " (CdPais) VALUES (?)", {QString("es")}));
    QVERIFY(!Ejecuta(b, "INSERT INTO " + b.tabla("Provincias") + " (CdPais, CdProvi) VALUES (?, ?)",
                     {QString("ES"), QString("46")}));
    // The province key includes the country, so 46 may exist again under FR.
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Provincias") + " (CdPais, CdProvi) VALUES (?, ?)",
                    {QString("FR"), QString("46")}));
    // Edited rows keep their values; a deleted built-in row comes back.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Paises") + " SET TxPais = ?", {QString("SPAIN")}));
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Provincias") + " WHERE CdPais = 'ES'"));
    QVERIFY(CreaTablaPaises(b));
    QVERIFY(CreaTablaProvincias(b));
    QCOMPARE(ValorUnico(b, "SELECT TxPais FROM " + b.tabla("Paises")).toString(), QString("SPAIN"));
    // The FR row added above plus the restored ES one.
    QCOMPARE(filas(b, "Provincias"), 2);
}

void TstPaises::paisesHP()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QElapsedTimer reloj;
    reloj.start();
    QVERIFY(CreaTablaTBLPaisesHP(b));
    qInfo("TBLPaisesHP built and filled in %lld ms", reloj.elapsed());
    QVERIFY(ExisteTabla(b, "TBLPaisesHP"));
    QVERIFY(ExisteCampo(b, kHP, "NewDefinicion"));
    QCOMPARE(TamanoCampo(b, kHP, "TxPaisHP"), 250);
    QCOMPARE(filas(b, kHP), 273);
    // 273 names over 238 codes: 35 rows are further names of a code already listed.
    QCOMPARE(ValorUnico(b, "SELECT COUNT(DISTINCT PaisHP) FROM " + b.tabla(kHP)).toInt(), 238);
    QCOMPARE(filas(b, kHP, "PaisHP = ?", {QString("FR")}), 5);
    QCOMPARE(filas(b, kHP, "PaisHP = ?", {QString("MY")}), 4);
    QCOMPARE(filas(b, kHP, "TxPaisHP = ?", {QString("ALEMANIA,ISLA DE HELGOLAND")}), 1);
    QCOMPARE(filas(b, kHP, "NewDefinicion IS NULL"), 273);
    // Rows in list order; the longest name is stored whole.
    auto rs = AbreRecordsetLectura(b, "SELECT PaisHP, TxPaisHP FROM " + b.tabla(kHP) + " ORDER BY RECNO");
    QVERIFY(rs);
    QCOMPARE(rs->texto("PaisHP") + " " + rs->texto("TxPaisHP"), QString("AF AFGANISTÁN"));
    rs->MoveLast();
    QCOMPARE(rs->texto("PaisHP") + " " + rs->texto("TxPaisHP"), QString("ZW ZIMBABWE"));
    QVERIFY(rs->Find([](const RsBase& r) { return r.texto("PaisHP") == "XG"; }));
    QCOMPARE(rs->texto("TxPaisHP").size(), 174);
    QVERIFY(rs->texto("TxPaisHP").endsWith("3 DE JUNIO 1966)"));

    // A code may repeat under another name, never with the same name.
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla(kHP) + " (PaisHP, TxPaisHP) VALUES (?, ?)",
                    {QString("FR"), QString("CÓRCEGA")}));
    // MARTINICA is already one of the five built-in names of FR.
    QVERIFY(!Ejecuta(b, "INSERT INTO " + b.tabla(kHP) + " (PaisHP, TxPaisHP) VALUES (?, ?)",
                     {QString("FR"), QString("MARTINICA")}));

    // A second fill adds nothing; over a table with rows removed, it adds just those.
    QVERIFY(GrabaTblPaisesHP(b));
    QCOMPARE(filas(b, kHP), 274);
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla(kHP) + " WHERE PaisHP IN ('FR', 'ES')"));
    // 274 less seven: the five built-in FR rows, CÓRCEGA and the single ES row.
    QCOMPARE(filas(b, kHP), 267);
    QVERIFY(GrabaTblPaisesHP(b));
    // Six rows return, five of FR and one of ES. CÓRCEGA is not in the built-in list, so it stays
    // deleted.
    QCOMPARE(filas(b, kHP), 273);
    QCOMPARE(filas(b, kHP, "PaisHP = ?", {QString("FR")}), 5);
}

void TstPaises::paisesHPExistente()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    // A table with a single column stands in place before the creation is called.
    QVERIFY(CreaTablaSiFalta(b, kHP, {{"PaisHP", "text", 2, ""}}, {}));
    QVERIFY(CreaTablaTBLPaisesHP(b));
    // The creation succeeds but neither fills the existing table nor adds its missing column.
    QCOMPARE(filas(b, kHP), 0);
    QVERIFY(!ExisteCampo(b, kHP, "NewDefinicion"));
}

QTEST_GUILESS_MAIN(TstPaises)
#include "tst_paises.moc"
