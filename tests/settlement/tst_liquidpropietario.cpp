#include "MuestraActiva.h"
#include "PruebaLiquid.h"
#include "settlement/frmContaLiq.h"
#include "settlement/frmLiquid.h"
#include "properties/frmCoefPorCol.h"
#include "properties/frmPropi.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace velmor;
using namespace velmor::prueba;

// An owner charged in a saved settlement not yet posted: his deletion takes his row
// alone, and a posting that meets him or his account gone names a road that works.
class TstLiquidPropietario : public QObject
{
    Q_OBJECT
private slots:
    void anulaConLiquidacionGrabada_data() { FilasMotor(); }
    void anulaConLiquidacionGrabada();
    void contabilizaSinPropietario_data();
    void contabilizaSinPropietario();
    void anulaConPartesYHonorarios_data() { FilasMotor(); }
    void anulaConPartesYHonorarios();
};

namespace
{

// Owner 003 has no fee, no parts and nothing of his own: the settlement charges him 0.
bool prepara(EntornoPrueba& e, SesionPrueba& s)
{
    return PreparaLiquid(e, s, { { "02", "0.05", "D", 2 }, { "HO", "69.60", "D", 0 }, { "GP", "5", "D", 0, "001" } })
        && AltaPropietario("001", "003", "PROPIETARIO 003") && AltaCuentaFinca("4302001003", "PROPIETARIO 003");
}

// The settlement of the quarter as its window saves it, Yes to every question (the
// one on a settlement saved before included).
bool calcula(EntornoPrueba& e)
{
    frmLiquid w;
    w.PonModoLiquid("P");
    w.txtCdFin->setText("001");
    w.txtTxCo->setText("LIQUIDACION 1T");
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si().si();
    if (!w.sigue())
        return false;
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si();
    return w.graba();
}

// The posting window on the quarter: the last text it shows.
QString contabiliza(EntornoPrueba& e)
{
    frmContaLiq c;
    c.PonModoContaLiq("P");
    c.txtCdFin->setText("001");
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si();
    c.sigue();
    return e.cajas().textos().value(e.cajas().textos().size() - 1);
}

// The owner window's delete of an owner (003 unless told), answered Yes.
void anulaEnVentana(EntornoPrueba& e, const QString& cdPro = "003")
{
    frmPropi w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.txtCdFin->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(w.txtCdFin, "001");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QTest::keyClicks(w.txtCdPro, cdPro);
    QTest::keyClick(w.txtCdPro, Qt::Key_Return);
    QVERIFY(w.cmdAnula->isEnabled());
    e.cajas().limpia();
    e.cajas().si();
    e.cajas().aceptaAvisos();
    w.cmdAnula->click();
}

// Owner 001's parts typed in the column window: 8 of column 1 and 2 of column 2, the
// columns' totals; saved with Yes.
void partesAlPrimero(EntornoPrueba& e)
{
    frmCoefPorCol w;
    Activa(w);
    QTest::keyClicks(w.txtCdFin, "001");
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QVERIFY(!w.txtCdFin->isEnabled());
    QCOMPARE(w.Flex1->item(4, 1)->text(), QString("001"));
    for (const auto& [columna, parte] : { std::pair { 3, "8" }, std::pair { 4, "2" } }) {
        QTableWidgetItem* i = w.Flex1->item(4, columna);
        QVERIFY(i);
        QTest::mouseClick(w.Flex1->viewport(), Qt::LeftButton, {}, w.Flex1->visualItemRect(i).center());
        QTest::keyClicks(w.Flex1, parte);
        QTest::keyClick(w.Flex1, Qt::Key_Return);
        QCOMPARE(w.Flex1->item(3, columna)->text(), QString("0,0000"));
    }
    e.cajas().limpia();
    e.cajas().si();
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QVERIFY(w.txtCdFin->isEnabled());
}

// Owner 001's fee typed in the owner window, 20,00 a month, and saved.
void honorariosAlPrimero(EntornoPrueba& e)
{
    frmPropi w;
    Activa(w);
    w.txtCdFin->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(w.txtCdFin, "001");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QTest::keyClicks(w.txtCdPro, "001");
    QTest::keyClick(w.txtCdPro, Qt::Key_Return);
    QTRY_VERIFY(w.sstDatos->isEnabled());
    QLineEdit* honor = w.txtNumero[5];
    honor->setFocus(Qt::OtherFocusReason);
    honor->selectAll();
    QTest::keyClicks(honor, "20");
    e.cajas().limpia();
    e.cajas().si();
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QVERIFY2(!w.sstDatos->isEnabled(), qPrintable(e.cajas().textos().join('|')));
}

// The property back in phase PRELIQ, as the property window's phase box stores it.
bool devuelveAPreliq()
{
    return Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET FaseLiq = 'PRELIQ', RevLiq = RevLiq + 1");
}

} // namespace

// Deleted while the saved settlement waits for its posting: his row alone goes, and
// the settlement posts on his account, which stays.
void TstLiquidPropietario::anulaConLiquidacionGrabada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY2(calcula(e), qPrintable(e.cajas().textos().join('|')));
    const Base liq = Estado().DaoBaseLiqDeFin;
    QCOMPARE(Filas(liq, "CabPuerta", { "CdPro" }), (QStringList { "001", "002", "003" }));

    anulaEnVentana(e);
    QCOMPARE(e.cajas().textos(), QStringList { "¿Realmente Desea Anular el Registro?" });
    QCOMPARE(Cuenta(Kum(), "Propi", "CdPro = '003'"), 0);
    QCOMPARE(Cuenta(DalVex(), "Cuenta", "CdCt = '4302001003'"), 1);
    QCOMPARE(contabiliza(e), QString("Proceso Finalizado sin detectar errores"));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "CONTALIQ" });
}

void TstLiquidPropietario::contabilizaSinPropietario_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("sinPropietario"); // the owner gone, else only his account
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s, owner deleted meanwhile", nombre) << int(m) << true;
        QTest::addRow("%s, account deleted meanwhile", nombre) << int(m) << false;
    }
}

// The owner (or his account alone) gone between the save and the posting, as another
// workstation could leave it: the posting's refusal names a road, and the road taken
// leads to a posted settlement.
void TstLiquidPropietario::contabilizaSinPropietario()
{
    VELMOR_MOTOR();
    QFETCH(bool, sinPropietario);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY2(calcula(e), qPrintable(e.cajas().textos().join('|')));
    if (sinPropietario)
        QVERIFY(Ejecuta(Kum(), "DELETE FROM " + Kum().tabla("Propi") + " WHERE CdPro = '003'"));
    QVERIFY(Ejecuta(DalVex(), "DELETE FROM " + DalVex().tabla("Cuenta") + " WHERE CdCt = '4302001003'"));
    const QString no = "Cuenta Propietario 4302001003 NO EXISTE: ";
    QCOMPARE(contabiliza(e),
        sinPropietario
            ? no + "el Propietario 003 de la Finca 001 se anuló después de grabar la Liquidación <001 O 31/03/2024>. "
                   "Devuelva la Finca a la Fase 'PRELIQ' en el Mantenimiento del Fichero de Fincas y vuelva a calcular "
                   "la Liquidación"
            : no + "dé de alta la Cuenta del Propietario 003 en «Mantenimiento Fichero de Propietarios» y vuelva a "
                   "contabilizar la Liquidación");
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });
    if (sinPropietario) {
        QVERIFY(devuelveAPreliq());
        QVERIFY2(calcula(e), qPrintable(e.cajas().textos().join('|')));
    } else {
        // The account as the owner window's save makes it.
        QVERIFY(AltaCuentaFinca("4302001003", "PROPIETARIO 003"));
    }
    QCOMPARE(contabiliza(e), QString("Proceso Finalizado sin detectar errores"));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "CONTALIQ" });
}

// An owner with parts and a fee deleted after the save: his parts and account stay, and
// the way on (back to PRELIQ, his parts and fee given to another owner in their windows,
// the settlement calculated again) leads to a posted settlement.
void TstLiquidPropietario::anulaConPartesYHonorarios()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // What the owner window requires of owner 001 to save him.
    QVERIFY(Ejecuta(Kum(),
        "UPDATE " + Kum().tabla("Propi")
            + " SET CdPaisPropi = 'ES', DirPropi = 'CL UNO', CdProviPropi = '46', ProviPropi = 'VALENCIA',"
              " CdMuniPropi = '46001', MuniPropi = 'VALENCIA', EnvRbPropi = 'C', PagoLiqOrdi = 'P', PagoLiqExtr = 'P',"
              " PagoLiqDepo = 'P', TxLocal01 = 'BAJO', CdPaisCorre = 'ES', CdPaisOtraD = 'ES' WHERE CdPro = '001'"));
    QVERIFY2(calcula(e), qPrintable(e.cajas().textos().join('|')));

    anulaEnVentana(e, "002");
    QCOMPARE(e.cajas().textos(), QStringList { "¿Realmente Desea Anular el Registro?" });
    QCOMPARE(Cuenta(Kum(), "ParteProp", "CdPro = '002'"), 2);
    QCOMPARE(Cuenta(DalVex(), "Cuenta", "CdCt = '4302001002'"), 1);

    QVERIFY(devuelveAPreliq());
    QCOMPARE(Cuenta(Kum(), "Propi", "CdPro = '002'"), 0);
    partesAlPrimero(e);
    QCOMPARE(Filas(Kum(), "ParteProp", { "CdPro", "CdCol" }, "ParDeCol = ?", { 8 }), QStringList { "001|1" });
    honorariosAlPrimero(e);
    QCOMPARE(ImporteDe(Filas(Kum(), "Propi", { "PaHonor" }, "CdPro = '001'").value(0)).texto(), QString("20.0000"));
    QVERIFY2(calcula(e), qPrintable(e.cajas().textos().join('|')));
    const Base liq = Estado().DaoBaseLiqDeFin;
    QCOMPARE(Filas(liq, "CabPuerta", { "CdPro" }), (QStringList { "001", "003" }));
    QCOMPARE(contabiliza(e), QString("Proceso Finalizado sin detectar errores"));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "CONTALIQ" });
}

QTEST_MAIN(TstLiquidPropietario)
#include "tst_liquidpropietario.moc"
