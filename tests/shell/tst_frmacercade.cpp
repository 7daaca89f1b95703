#include "EntornoPrueba.h"
#include "MuestraActiva.h"
#include "core/Estado.h"
#include "core/FunHistoria.h"
#include "platform/Registro.h"
#include "shell/Enlaces.h"
#include "shell/frmAcercaDeAdo.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace velmor;
using velmor::prueba::Activa;
using velmor::prueba::EntornoPrueba;

class TstFrmAcercaDe : public QObject
{
    Q_OBJECT
private slots:
    void init() { velmor::prueba::ReiniciaEstadoPrueba(); }
    void cleanup() { PonVisorNotas({}); }
    void etiquetas();
    void verNotas_data();
    void verNotas();
    void escapeCierraYGuarda();
};

namespace
{

struct Notas {
    int veces = 0;
    QString quien, titulo, texto;
};

} // namespace

void TstFrmAcercaDe::etiquetas()
{
    EntornoPrueba e;
    frmAcercaDeAdo w;
    QCOMPARE(w.windowTitle(), QString("Acerca de esta Aplicación"));
    QCOMPARE(w.lblVersion->text(), QString("KUM: 2009.03.0090"));
    QCOMPARE(w.lblTitle->text(), QString("Velmor"));
    QVERIFY(w.lblDisclaimer->text().startsWith("Advertencia: ... \n\n"));
    QVERIFY(!w.lblDescription->text().isEmpty());
    QVERIFY(!w.cmdSysInfo->isVisibleTo(&w));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMinMaxButtonsHint));
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.cmdOK);
    QCOMPARE(w.cmdOK->text(), QString("&Salir"));

    // A double click on the notice shows the system-information button, another hides it.
    QTest::mouseDClick(w.lblDisclaimer, Qt::LeftButton);
    QVERIFY(w.cmdSysInfo->isVisible());
    QCOMPARE(w.cmdSysInfo->text(), QString("&Info. del sistema..."));
    e.cajas().ok();
    QTest::mouseClick(w.cmdSysInfo, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(),
        QStringList { "La información del sistema no está disponible en este momento" });
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbOKOnly));
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Velmor"));
    QTest::mouseDClick(w.lblDisclaimer, Qt::LeftButton);
    QVERIFY(!w.cmdSysInfo->isVisible());
}

void TstFrmAcercaDe::verNotas_data()
{
    QTest::addColumn<int>("longTit4");
    QTest::addColumn<QString>("final");
    QTest::newRow("antes de cargar la contabilidad") << 0 << "es 6.";
    QTest::newRow("LongTit4 4") << 4 << "es 10.";
}

void TstFrmAcercaDe::verNotas()
{
    QFETCH(int, longTit4);
    QFETCH(QString, final);
    EntornoPrueba e;
    Estado().LongTit4 = longTit4;
    Notas n;
    PonVisorNotas([&n](const QString& q, const QString& t, const QString& x) {
        ++n.veces;
        n.quien = q;
        n.titulo = t;
        n.texto = x;
    });
    frmAcercaDeAdo w;
    Activa(w);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    QCOMPARE(n.veces, 1);
    QCOMPARE(n.quien, QString("ModuloMain"));
    QCOMPARE(n.titulo, QString("Historia de la Aplicación hasta llegar a la Versión: 2009.3.90"));
    QCOMPARE(n.texto, TextoHistoria(longTit4));
    QVERIFY(n.texto.contains(final + "\r\n"));
    QVERIFY(w.isVisible());
}

void TstFrmAcercaDe::escapeCierraYGuarda()
{
    EntornoPrueba e;
    frmAcercaDeAdo w;
    Activa(w);
    w.move(33, 44);
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(GetSetting("KUM", "frmAcercaDeAdo", "VERSION"), QString("0"));
    QVERIFY(!GetSetting("KUM", "frmAcercaDeAdo", "TOP").isEmpty());
    frmAcercaDeAdo otra;
    QCOMPARE(otra.geometry().topLeft(), w.geometry().topLeft());
}

QTEST_MAIN(TstFrmAcercaDe)
#include "tst_frmacercade.moc"
