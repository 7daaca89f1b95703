/*
 * Checks, once for each engine row, that the built-in old chart reaches the ledger complete. The
 * test puts program name, disk and year in place, takes the measures, writes the titles file and
 * only then builds the tables from those same measures. The steps share Estado and the file on
 * disk, so their order matters.
 */
#include "EntornoPrueba.h"
#include "FixtureDalVex.h"
#include "SesionPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunTitulosTxt.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "schema/FlsDalVexTitulos.h"

#include <QDir>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The old-chart build: the built-in chart is written to its file and becomes the
// company's ledger titles.
class TstPlanCompleto : public QObject {
    Q_OBJECT
private slots:
    void titulosDelPlan_data() { FilasMotor(); }
    void titulosDelPlan();
};

void TstPlanCompleto::titulosDelPlan()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBases(s));
    // The 07 in the name is what selects the old chart, so it must be set before
    // MedidasDeConstantes runs.
    Estado().NombrePrograma = "velmor07";
    QDir().mkpath(e.ruta("discoD"));
    QVERIFY(SaveSetting("Discos", "Unidades", "D", e.ruta("discoD")));
    Estado().DiscoDalVex = "D";
    PonEjercicios(1, 2009);
    MedidasDalVex m = MedidasDeConstantes();
    QVERIFY(m.planViejo);
    GrabaTitulosTxt(DirTitulosTxt());
    // 981 records of 46 bytes make 45126, and Titulo must later hold the same 981 rows.
    QCOMPARE(QFileInfo(m.ficheroTitulos).size(), qint64(981 * 46));
    const Base b = Estado().ConexionDalVex;
    QVERIFY(CreaTablaOperati(b, m));
    QVERIFY(CreaTablaTitulo(b, m, true));
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Titulo")).toInt(), 981);
    QCOMPARE(ValorUnico(b, "SELECT TxTi FROM " + b.tabla("Titulo") + " WHERE CdTi = ?", {QString("5720")})
                 .toString()
                 .isEmpty(),
             false);
}

QTEST_GUILESS_MAIN(TstPlanCompleto)
#include "tst_plancompleto.moc"
