#include "PruebaFraHonor.h"
#include "settlement/FunFraHonor.h"
#include "settlement/frmFraHonor.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The fee window's proposed period is the one of the month of its proposed date.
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
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("periodo");
    QTest::addColumn<QString>("texto");
    // A working year before today's proposes its last day, one after today's its first
    // month's end; one of the two is always a month other than today's.
    const int y = QDate::currentDate().year();
    QTest::newRow("year before") << -1 << QString("31/12/%1").arg(y - 1) << "A"
                                 << "Liquidación Anual";
    QTest::newRow("year after") << 1 << QString("31/01/%1").arg(y + 1) << "M"
                                << "Liquidación Mensual";
}

void TstFraHonorPeriodo::periodoDeLaFecha()
{
    QFETCH(int, desplazamiento);
    QFETCH(QString, fecha);
    QFETCH(QString, periodo);
    QFETCH(QString, texto);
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
    QCOMPARE(w.lblPeriLiq->text(), texto);
}

QTEST_MAIN(TstFraHonorPeriodo)
#include "tst_frahonorperiodo.moc"
