// The owner window under a real window system (a private X server), where a box takes
// the activation away: after a refused save the field the message names has the focus;
// Undo answered Yes drops the edits.

#include "CajaQueActiva.h"
#include "VentanaPropi.h"
#include "core/Estado.h"
#include "core/Importe.h"

using namespace velmor;
using namespace velmor::prueba;

class TstPantallaPropi : public QObject
{
    Q_OBJECT
private slots:
    void grabaRehusada();
    void deshazSi();
};

void TstPantallaPropi::grabaRehusada()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    altaPropietario("005");
    frmPropi w;
    Activa(w);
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

// A fee changed from 40,00 to 50,00 and undone: the stored owner is shown again in code
// entry, and Modify and Save then keep 40,00.
void TstPantallaPropi::deshazSi()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuestoPropi(e, s));
    preparaFinca();
    altaPropietario("005");
    const Base& kum = Estado().DaoBaseKum;
    QVERIFY(Ejecuta(kum, "UPDATE " + kum.tabla("Propi") + " SET PaHonor = 40"));
    frmPropi w;
    Activa(w);
    QTRY_COMPARE(foco(), w.txtCdFin);
    abreEdicion(w, "001", "005");
    QTRY_COMPARE(foco(), w.txtCdPais[1]);
    w.sstDatos->setCurrentIndex(3);
    escribe(w.txtNumero[5], "50");
    enter(w.txtNumero[5]);
    QCOMPARE(LeeImporte(w.txtNumero[5]->text(), 2), Importe::deTexto("50"));

    CajaQueActiva cajas(e.cajas());
    e.cajas().si();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "¿Desea perder las Modificaciones Realizadas en el Registro?" });
    QCOMPARE(cajas.activadas(), 1);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(foco(), w.txtCdFin);
    QCOMPARE(LeeImporte(w.txtNumero[5]->text(), 2), Importe::deTexto("40"));
    // Code entry, the tabs still enabled: Modify offered, Save off, Exit on.
    QCOMPARE(estado(w), QString("110100011"));

    e.cajas().limpia();
    enter(w.txtCdFin);
    enter(w.txtCdPro);
    QTRY_COMPARE(foco(), w.txtCdPais[1]);
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(ImporteDe(ValorPropi("001", "005", "PaHonor")).texto(), QString("40.0000"));
}

QTEST_MAIN(TstPantallaPropi)
#include "tst_pantallapropi.moc"
