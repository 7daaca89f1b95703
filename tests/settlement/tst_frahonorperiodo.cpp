#include "PruebaFraHonor.h"
#include "settlement/FunFraHonor.h"
#include "settlement/frmFraHonor.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The fee window proposes the current month's end and its period, whatever the
// working year.
class TstFraHonorPeriodo : public QObject
{
    Q_OBJECT
private slots:
    void periodoDeLaFecha_data();
    void periodoDeLaFecha();
};

void TstFraHonorPeriodo::periodoDeLaFecha_data()
{
    QTest::addColumn<int>("desplazamiento");
    // A working year before today's or after it: the proposal is still the end of the
    // current month, and that month's period.
    QTest::newRow("year before") << -1;
    QTest::newRow("year after") << 1;
}

void TstFraHonorPeriodo::periodoDeLaFecha()
{
    QFETCH(int, desplazamiento);
    const QDate hoy = QDate::currentDate();
    const QString fecha = QDate(hoy.year(), hoy.month(), hoy.daysInMonth()).toString("dd/MM/yyyy");
    const QString periodo = QString("MBTCMSMBTBMA").at(hoy.month() - 1);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFraHonor(e, s));
    const int y = QDate::currentDate().year() + desplazamiento;
    ConstantesDalVex& k = Constantes();
    k.AnnoEjerAnte = QString::number(y - 1).right(2);
    k.AnnoEjerActu = QString::number(y).right(2);
    k.FechaIniEjerAnte = QString("01/01/%1").arg(y - 1);
    k.FechaIniEjerActu = QString("01/01/%1").arg(y);
    k.FechaTopeEjerActu = QString("01/01/%1").arg(y + 1);
    Estado().EjerDeTrabajo = k.AnnoEjerActu;
    frmFraHonor w;
    QCOMPARE(w.txtFeDoc->text(), fecha);
    QCOMPARE(w.txtPeriLiq->text(), periodo);
    QCOMPARE(w.lblPeriLiq->text(), TextoPeriodo(periodo));
}

QTEST_MAIN(TstFraHonorPeriodo)
#include "tst_frahonorperiodo.moc"
