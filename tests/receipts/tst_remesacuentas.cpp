/*
 * Takes one prepared receipt through a refused remittance and then a completed one, on the engine
 * of each data row. The owner's ledger account is deleted between preparing the receipt and
 * running, so the refusal can only come from the posting step. The state of the databases and the
 * support file are checked after both runs.
 */
#include "PruebaRemesas.h"
#include "receipts/FunConfecDkBanco.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// A remittance whose receipt's owner account is gone writes nothing, says which
// account to create, and runs once it is there again.
class TstRemesaCuentas : public QObject
{
    Q_OBJECT
private slots:
    void propietarioSinCuenta_data() { FilasMotor(); }
    void propietarioSinCuenta();
};

void TstRemesaCuentas::propietarioSinCuenta()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001"));
    QVERIFY(AltaPagador("001", "005", "JUAN PEREZ"));
    QVERIFY(AltaPreparado(AltaRecibo("001", "005", "1,25"), "001", "005"));
    // Ledger prefix, property 001 and owner 005 joined; the same code is expected inside the
    // message and is created again below.
    const QString cuenta = Mayores().MayorPropietario + "001005";
    QVERIFY(Ejecuta(DalVex(), "DELETE FROM " + DalVex().tabla("Cuenta") + " WHERE CdCt = ?", { cuenta }));
    // Taken after the DELETE, so the comparison below sees only what the refused run changed.
    const QStringList antes = Bases();
    QCOMPARE(Remesa(e, DatosDePrueba()), FinRemesa::Rechazada);
    QCOMPARE(e.cajas().textos(),
        QStringList { "Asiento Nº 400001 del 31/03/2024 (RM000001): la Cuenta <" + cuenta
            + "> no existe: dé de alta la Cuenta antes de contabilizar. No se graba nada\r\n\r\n"
                          "No se ha grabado la Remesa" });
    QCOMPARE(Bases(), antes);
    QVERIFY(!QFile::exists(RutaSoporte()));
    // The account created again, the same run goes through.
    e.cajas().limpia();
    QVERIFY(AltaCuentaFinca(cuenta, "PROPIETARIO 005"));
    QCOMPARE(Remesa(e, DatosDePrueba()), FinRemesa::Hecha);
    // The single receipt posts two movements.
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CdAs = 'RM'"), 2);
    QVERIFY(QFile::exists(RutaSoporte()));
}

QTEST_GUILESS_MAIN(TstRemesaCuentas)
#include "tst_remesacuentas.moc"
