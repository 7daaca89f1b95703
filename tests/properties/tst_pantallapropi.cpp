// The owner window under a real window system (a private X server): after a refused
// save, whose box took the activation away, the field the message names has the focus.

#include "CajaQueActiva.h"
#include "VentanaPropi.h"

using namespace velmor;
using namespace velmor::prueba;

class TstPantallaPropi : public QObject
{
    Q_OBJECT
private slots:
    void grabaRehusada();
};

void TstPantallaPropi::grabaRehusada()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    altaPropietario("005");
    frmPropi w;
    activa(w);
    QTRY_COMPARE(foco(), w.txtCdFin);
    abreEdicion(w, "001", "005");
    QTRY_COMPARE(foco(), w.txtCdPais[1]);
    // The tenant block pays the extraordinary settlements: its receipt place is required.
    w.sstDatos->setCurrentIndex(1);
    QTest::mouseClick(w.chkPagoExtra[2], Qt::LeftButton);
    QVERIFY(w.chkPagoExtra[2]->isChecked());
    w.sstDatos->setCurrentIndex(0);

    CajaQueActiva cajas(e.cajas());
    e.cajas().ok();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "Indicar lugar de cobro de los recibos que se emitan (Destino)" });
    QCOMPARE(cajas.activadas(), 1);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.sstDatos->currentIndex(), 1);
    QTRY_COMPARE(foco(), w.txtEnvRb[2]);
}

QTEST_MAIN(TstPantallaPropi)
#include "tst_pantallapropi.moc"
