/*
 * Exercises the About box: its texts and fixed size, the button that a double click reveals, the
 * version notes it hands to the viewer, and the position it saves on closing. The notes go to a
 * function installed with PonVisorNotas, so a test can catch them instead of opening a viewer.
 * State and constants are shared by the whole program, so they are reset before each test.
 */
#include "EntornoPrueba.h"
#include "MuestraActiva.h"
#include "PuestoPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunGuia.h"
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
    void init()
    {
        velmor::prueba::ReiniciaEstadoPrueba();
        ReiniciaConstantes();
    }
    // The viewer set in verNotas holds a reference to a local of that test, so it must be removed
    // before anything else could call it.
    void cleanup() { PonVisorNotas({}); }
    void etiquetas();
    void verNotas_data();
    void verNotas();
    void escapeCierraYGuarda();
};

namespace
{

// What the viewer was given, and how many times it was called.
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
    // The window is not shown yet, so isVisible() would be false for any of its widgets;
    // isVisibleTo() tells whether this one would appear with it.
    QVERIFY(!w.cmdSysInfo->isVisibleTo(&w));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMinMaxButtonsHint));
    Activa(w);
    QTRY_COMPARE(QApplication::focusWidget(), w.cmdOK);
    QCOMPARE(w.cmdOK->text(), QString("&Salir"));

    // A double click on the notice shows the system-information button, another hides it.
    QTest::mouseDClick(w.lblDisclaimer, Qt::LeftButton);
    QVERIFY(w.cmdSysInfo->isVisible());
    QCOMPARE(w.cmdSysInfo->text(), QString("&Info. del sistema..."));
    // The answer is queued before the click, because the box opens and is answered while the click
    // is being handled.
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
    // The company's setting "LongTit4" as stored, or no load of the constants at all.
    QTest::addColumn<bool>("carga");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<int>("longTit4");
    QTest::addColumn<QString>("final");
    // The number in the final sentence is LongTit4 plus 6: 0 gives 6 while the constants are not
    // loaded, the default 4 gives 10, and a stored 5 gives 11.
    QTest::newRow("antes de cargar la contabilidad") << false << "" << 0 << "es 6.";
    QTest::newRow("LongTit4 por defecto") << true << "" << 4 << "es 10.";
    QTest::newRow("LongTit4 5") << true << "5" << 5 << "es 11.";
}

void TstFrmAcercaDe::verNotas()
{
    QFETCH(bool, carga);
    QFETCH(QString, guardado);
    QFETCH(int, longTit4);
    QFETCH(QString, final);
    EntornoPrueba e;
    velmor::prueba::SesionPrueba s(e, Motor::SQLite);
    QVERIFY(velmor::prueba::AbrePuesto(e, s));
    Estado().KeyEmpActiva = "PRUEBA";
    // Stored before the constants are loaded, since a value written afterwards would not be in
    // them. An empty text writes nothing and leaves the default.
    if (!guardado.isEmpty())
        QVERIFY(PonCosaDeGranGuia("DalVex", "PRUEBA", "LongTit4", guardado));
    // The accounting constants as the opening of the company loads them.
    if (carga)
        CargaConstantesDalVex();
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
    // The title writes the version without leading zeros, 2009.3.90, where the label in the window
    // has 2009.03.0090.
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
    // Moved away from where it opened, so that the second window can only match by reading the
    // saved position.
    w.move(33, 44);
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(GetSetting("KUM", "frmAcercaDeAdo", "VERSION"), QString("0"));
    QVERIFY(!GetSetting("KUM", "frmAcercaDeAdo", "TOP").isEmpty());
    frmAcercaDeAdo otra;
    // Compared with the first window and not with 33, 44: move() places the frame, while
    // geometry() leaves the frame out.
    QCOMPARE(otra.geometry().topLeft(), w.geometry().topLeft());
}

QTEST_MAIN(TstFrmAcercaDe)
#include "tst_frmacercade.moc"
