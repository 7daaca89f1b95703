#include "ColaPrueba.h"
#include "LlaveroMemoria.h"
#include "core/Estado.h"
#include "layouts/EscribePdf.h"
#include "mail/frmConfigCorreo.h"
#include "mail/frmMandaMails.h"
#include "platform/Registro.h"

#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstVentanasCorreo : public QObject {
    Q_OBJECT
private slots:
    void configRechaza_data();
    void configRechaza();
    void configAcepta();
    void colaDesdeVentana_data() { FilasMotor(); }
    void colaDesdeVentana();
    void colaConRechazo_data() { FilasMotor(); }
    void colaConRechazo();
};

namespace {

void rellena(frmConfigCorreo& v, const QStringList& textos)
{
    for (int i = 0; i < 5; ++i) {
        v.txtDatos[i]->clear();
        QTest::keyClicks(v.txtDatos[i], textos[i]);
    }
}

// The queue's window on the settings of its server, the PDFs in the company's folder.
void preparaVentana(Cola& c, LlaveroMemoria&)
{
    ReiniciaEstado();
    Estado().DaoBaseKum = c.kum;
    Estado().DiscoKum = QStringLiteral("C");
    ReiniciaConstantes();
    Constantes().MascaraImporte = MascaraDeImporte(2);
    c.carpetaPdf = CarpetaPdfs();
    QDir().mkpath(c.carpetaPdf);
    DatosConfigCorreo d;
    d.quienManda = c.a.quienManda;
    d.hostCorreo = c.a.hostCorreo;
    d.direcRespu = c.a.direcRespu;
    d.puerto = c.a.puerto;
    GrabaConfigCorreo(d);
    SaveSetting("Circulares", "ConfigCorreoSaliente", "CertificadoCA", c.a.ficheroCA);
}

} // namespace

void TstVentanasCorreo::configRechaza_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("corto") << 1 << "ab.c" << "El Nombre del «Servidor de Correo» ES MUY CORTO";
    QTest::newRow("un punto") << 1 << "smtp.example"
                              << "El Nombre del Servidor de Correo, NO LLEVA EL SEGUNDO « . »";
    QTest::newRow("sin arroba") << 2 << "oficina.example.com"
                                << "En la dirección de respuesta, FALTA PONER «@» y/o «.»";
}

void TstVentanasCorreo::configRechaza()
{
    QFETCH(int, campo);
    QFETCH(QString, valor);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    LlaveroMemoria llavero;
    frmConfigCorreo v;
    v.show();
    QStringList textos{"Oficina", "smtp.example.com", "oficina@example.com", "ofi", "clave"};
    textos[campo] = valor;
    rellena(v, textos);
    e.cajas().ok();
    v.cmdFin[0]->click();
    QCOMPARE(e.cajas().textos(), QStringList{mensaje});
    QVERIFY(v.isVisible());
    QCOMPARE(v.focusWidget(), v.txtDatos[campo]);
    QVERIFY(GetSetting("Circulares", "ConfigCorreoSaliente", "HostCorreo").isEmpty());
}

void TstVentanasCorreo::configAcepta()
{
    EntornoPrueba e;
    LlaveroMemoria llavero;
    frmConfigCorreo v;
    v.show();
    QVERIFY(v.opcSiNo[1]->isChecked());
    v.opcSiNo[0]->click();
    rellena(v, {"Oficina", "smtp.example.com", "oficina@example.com", "ofi", "Cl4veSecreta"});
    e.cajas().no();
    v.cmdFin[0]->click();
    QVERIFY(v.isVisible());
    QVERIFY(llavero.claves().isEmpty());
    e.cajas().si();
    v.cmdFin[0]->click();
    QVERIFY(!v.isVisible());
    QVERIFY(v.aceptado());
    QCOMPARE(e.cajas().textos(), (QStringList{"¿De acuerdo con los valores indicados?",
                                              "¿De acuerdo con los valores indicados?"}));
    QCOMPARE(llavero.claves().value(CuentaClaveCorreo()), QStringLiteral("Cl4veSecreta"));
    QCOMPARE(GetSetting("Circulares", "ConfigCorreoSaliente", "HayValid"), QStringLiteral("Si"));
    QDirIterator it(e.carpeta(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(!f.readAll().contains("Cl4veSecreta"), qPrintable(f.fileName()));
    }
}

void TstVentanasCorreo::colaDesdeVentana()
{
    VELMOR_MOTOR();
    Cola c(motor);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    preparaVentana(c, llavero);
    QVERIFY(c.encola("012005_090331_OP.pdf", "uno@correo.es"));
    QVERIFY(c.encola("012006_090331_OP.pdf", "dos@correo.es"));
    QVERIFY(c.encola("012007_090331_OP.pdf", "tres@correo.es"));
    frmMandaMails v;
    v.show();
    QVERIFY(v.modoCola());
    QCOMPARE(v.txtAsunto->text(), QStringLiteral("Envio Liquidación del 31/03/2009"));
    QVERIFY(v.txtTxMensa->toPlainText().startsWith(QStringLiteral("Señores: ")));
    QCOMPARE(v.lblNormas->text(), QStringLiteral("Hacer Click sobre botón configuración o botón de envio"));
    QVERIFY(c.smtp.entregados.isEmpty());
    QVERIFY(v.cmdEnviarCorreo->isEnabled());
    v.cmdEnviarCorreo->click();
    QCOMPARE(c.smtp.entregados.size(), 3);
    QCOMPARE(c.smtp.entregados[2].destinatarios, QStringList{"tres@correo.es"});
    QVERIFY(c.cola().isEmpty());
    QVERIFY(!v.isVisible());
    QVERIFY(c.e.cajas().textos().isEmpty());
}

void TstVentanasCorreo::colaConRechazo()
{
    VELMOR_MOTOR();
    Cola c(motor);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    preparaVentana(c, llavero);
    c.smtp.rechaza = QStringLiteral("dos@correo.es");
    QVERIFY(c.encola("a.pdf", "uno@correo.es"));
    QVERIFY(c.encola("b.pdf", "dos@correo.es"));
    frmMandaMails v;
    v.show();
    c.e.cajas().ok().ok();
    v.cmdEnviarCorreo->click();
    const QStringList textos = c.e.cajas().textos();
    QCOMPARE(textos.size(), 2);
    QVERIFY(textos[0].startsWith(QStringLiteral("El envío del Email falló por las posibles razones:: ")));
    QCOMPARE(textos[1], QStringLiteral("No se han podido enviar 1 liquidaciones: siguen pendientes de envío"));
    QCOMPARE(c.cola(), QStringList{"b.pdf"});
    QVERIFY(v.isVisible());
    QVERIFY(v.cmdEnviarCorreo->isEnabled());
    QVERIFY(v.cmdSalir->isEnabled());
}

QTEST_MAIN(TstVentanasCorreo)
#include "tst_ventanascorreo.moc"
