/*
 * Checks the currency and exchange-rate tables that the builders create and seed, on each engine.
 * The first test reads a new base in seeding order and tries to break the unique keys. The second
 * damages seeded rows and runs the builders again, which must restore what is missing and leave
 * changed values alone. The two tests call the builders in opposite order, so neither table may
 * depend on the other being there first.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/FunTablas.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "schema/FlsDivisas.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstDivisas : public QObject {
    Q_OBJECT
private slots:
    void nuevaBase_data() { FilasMotor(); }
    void nuevaBase();
    void respetaLoExistente_data() { FilasMotor(); }
    void respetaLoExistente();
};

namespace {

int filas(const Base& b, const QString& tabla)
{
    // A value that cannot be converted gives 0, which matches none of the counts expected here.
    return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla(tabla)).toInt();
}

} // namespace

void TstDivisas::nuevaBase()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaCambio(b));
    QVERIFY(CreaTablaDivisas(b));
    QCOMPARE(filas(b, "Divisas"), 11);
    // Two currencies, PTAS and EURO, each have a rate to the 10 others: 2 x 10 = 20. No currency
    // is paired with itself, as the last search below confirms.
    QCOMPARE(filas(b, "Cambio"), 20);
    QCOMPARE(TamanoCampo(b, "Divisas", "DIV_cddiv"), 4);
    QCOMPARE(TamanoCampo(b, "Divisas", "DIV_txdiv"), 20);
    QCOMPARE(TamanoCampo(b, "Cambio", "CAM_DivFin"), 4);

    auto div = AbreRecordsetLectura(b, "SELECT DIV_cddiv, DIV_deci FROM " + b.tabla("Divisas") + " ORDER BY RECNO");
    QVERIFY(div);
    QStringList codigos, sinDecimales;
    for (div->MoveFirst(); !div->EOF_(); div->MoveNext()) {
        codigos << div->texto("DIV_cddiv");
        // Currencies without decimals are gathered for one comparison; all the others must have
        // exactly 2.
        if (div->entero("DIV_deci") == 0)
            sinDecimales << div->texto("DIV_cddiv");
        else
            QCOMPARE(div->entero("DIV_deci"), 2);
    }
    QCOMPARE(codigos, (QStringList{"EURO", "PTAS", "FB", "MA", "FF", "LIRL", "LITA", "FL", "FLH", "EP", "MF"}));
    QCOMPARE(sinDecimales, (QStringList{"PTAS", "LITA", "EP"}));

    // Rates in seeding order: from PTAS, then from EURO; the stored doubles are exact.
    auto cam = AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("Cambio") + " ORDER BY RECNO");
    QVERIFY(cam);
    QCOMPARE(cam->RecordCount(), 20);
    cam->MoveFirst();
    QCOMPARE(cam->texto("CAM_DivIni"), QString("PTAS"));
    QCOMPARE(cam->texto("CAM_DivFin"), QString("EURO"));
    // Both figures stand for the same amount, 166.386 PTAS being 1 EURO, so a conversion
    // multiplies by CAM_ndFin / CAM_ndIni: 1000 PTAS x 1 / 166.386 = 6.01 EURO.
    QCOMPARE(cam->real("CAM_ndIni"), 166.386);
    QCOMPARE(cam->real("CAM_ndFin"), 1.0);
    // Positions count from 0: rows 0 to 9 start from PTAS, and row 10 is the first from EURO.
    cam->irA(10);
    QCOMPARE(cam->texto("CAM_DivIni"), QString("EURO"));
    QCOMPARE(cam->texto("CAM_DivFin"), QString("PTAS"));
    QCOMPARE(cam->real("CAM_ndIni"), 1.0);
    QCOMPARE(cam->real("CAM_ndFin"), 166.386);
    QVERIFY(cam->Find([](const RsBase& r) { return r.texto("CAM_DivFin") == "LIRL"; }));
    QCOMPARE(cam->real("CAM_ndFin"), 0.787564);
    QVERIFY(
        cam->Find([](const RsBase& r) { return r.texto("CAM_DivIni") == "EURO" && r.texto("CAM_DivFin") == "LITA"; }));
    QCOMPARE(cam->real("CAM_ndFin"), 1936.27);
    QVERIFY(!cam->Find([](const RsBase& r) { return r.texto("CAM_DivIni") == r.texto("CAM_DivFin"); }));

    // The unique indexes refuse a second row under a key, whatever its case.
    QVERIFY(!Ejecuta(b, "INSERT INTO " + b.tabla("Divisas") + " (DIV_cddiv) VALUES (?)", {QString("euro")}));
    // The key is the pair: PTAS alone is the origin of ten rows.
    QVERIFY(!Ejecuta(b, "INSERT INTO " + b.tabla("Cambio") + " (CAM_DivIni, CAM_DivFin) VALUES (?, ?)",
                     {QString("PTAS"), QString("EURO")}));
}

void TstDivisas::respetaLoExistente()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaDivisas(b));
    QVERIFY(CreaTablaCambio(b));
    QVERIFY(
        Ejecuta(b, "UPDATE " + b.tabla("Cambio") + " SET CAM_ndFin = ? WHERE CAM_DivIni = 'EURO' AND CAM_DivFin = 'FB'",
                {40.0}));
    // One changed row and one deleted row in each table keep the two duties of the builders apart.
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Cambio") + " WHERE CAM_DivIni = 'PTAS' AND CAM_DivFin = 'MF'"));
    QVERIFY(
        Ejecuta(b, "UPDATE " + b.tabla("Divisas") + " SET DIV_txdiv = ? WHERE DIV_cddiv = 'EURO'", {QString("EURO")}));
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Divisas") + " WHERE DIV_cddiv = 'EP'"));
    QVERIFY(CreaTablaDivisas(b));
    QVERIFY(CreaTablaCambio(b));
    QCOMPARE(filas(b, "Divisas"), 11);
    QCOMPARE(filas(b, "Cambio"), 20);
    QCOMPARE(ValorUnico(b, "SELECT DIV_txdiv FROM " + b.tabla("Divisas") + " WHERE DIV_cddiv = 'EURO'").toString(),
             QString("EURO"));
    // A missing row would also convert to 0; it is the count of 11 above that proves EP is back.
    QCOMPARE(ValorUnico(b, "SELECT DIV_deci FROM " + b.tabla("Divisas") + " WHERE DIV_cddiv = 'EP'").toInt(), 0);
    QCOMPARE(
        ValorUnico(b, "SELECT CAM_ndFin FROM " + b.tabla("Cambio") + " WHERE CAM_DivIni = 'EURO' AND CAM_DivFin = 'FB'")
            .toDouble(),
        40.0);
    // The deleted rate returns with its seeded value, while the edited 40.0 above survived the
    // same call.
    QCOMPARE(
        ValorUnico(b, "SELECT CAM_ndFin FROM " + b.tabla("Cambio") + " WHERE CAM_DivIni = 'PTAS' AND CAM_DivFin = 'MF'")
            .toDouble(),
        5.94573);
}

QTEST_GUILESS_MAIN(TstDivisas)
#include "tst_divisas.moc"
