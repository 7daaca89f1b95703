#include "EntornoPrueba.h"
#include "ColaPrueba.h"
#include "LlaveroMemoria.h"
#include "MuestraActiva.h"
#include "core/Estado.h"
#include "layouts/EscribePdf.h"
#include "mail/frmConfigCorreo.h"
#include "mail/frmMandaMails.h"
#include "platform/Llavero.h"
#include "platform/Registro.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QDirIterator>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstVentanasCorreo : public QObject {
    Q_OBJECT
private slots:
    void configRechaza_data();
    void configRechaza();
    void configAcepta_data();
    void configAcepta();
    void configTabulador();
    void configTeclas();
    void colaDesdeVentana_data() { FilasMotor(); }
    void colaDesdeVentana();
    void colaRetenida_data() { FilasMotor(); }
    void colaRetenida();
    void colaConRechazo_data() { FilasMotor(); }
    void colaConRechazo();
    void colaParada_data() { FilasMotor(); }
    void colaParada();
    void panelDeProceso();
    void colaNoConfirmada_data() { FilasMotor(); }
    void colaNoConfirmada();
    void colaSinServidor_data();
    void colaSinServidor();
    void configCertificado();
    void configSinAlmacenDeClaves();
    void claveAlEnviar_data() { FilasMotor(); }
    void claveAlEnviar();
    void claveYCertificadoDeAjustes_data() { FilasMotor(); }
    void claveYCertificadoDeAjustes();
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
void preparaVentana(Cola& c, Llavero&)
{
    ReiniciaEstadoPrueba();
    Estado().DaoBaseKum = c.kum;
    Estado().DiscoKum = QStringLiteral("C");
    ReiniciaConstantes();
    Constantes().MascaraImporte = MascaraDeImporte(2);
    c.carpetaPdf = CarpetaPdfs();
    QDir().mkpath(c.carpetaPdf);
    c.grabaAjustes();
}

// Three settlements queued, to "uno", "dos" and "tres".
bool tresEnCola(Cola& c)
{
    return c.encola("a.pdf", "uno@correo.es") && c.encola("b.pdf", "dos@correo.es") && c.encola("c.pdf", "tres@correo.es");
}

// A workstation without a keychain service: nothing can be kept or read there.
class LlaveroSinServicio : public Llavero {
public:
    LlaveroSinServicio() { m_anterior = PonLlavero(this); }
    ~LlaveroSinServicio() override { PonLlavero(m_anterior); }
    std::optional<QString> lee(const QString&) override { return std::nullopt; }
    bool guarda(const QString&, const QString&) override { return false; }
    void borra(const QString&) override {}

private:
    Llavero* m_anterior = nullptr;
};

// No file under the folder holds the text.
bool enNingunFichero(const QString& carpeta, const QByteArray& texto)
{
    QDirIterator it(carpeta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(texto))
            return false;
    }
    return true;
}

} // namespace

void TstVentanasCorreo::configRechaza_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("corto") << 1 << "ab.c" << "El Nombre del «Servidor de Correo» ES MUY CORTO";
    QTest::newRow("ningun punto") << 1 << "localhost" << "El Nombre del Servidor de Correo, NO LLEVA NINGÚN « . »";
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

void TstVentanasCorreo::configAcepta_data()
{
    QTest::addColumn<QString>("servidor");
    QTest::newRow("domain") << "smtp.example.com";
    QTest::newRow("five characters, dots second and fourth") << "a.b.c";
}

void TstVentanasCorreo::configAcepta()
{
    QFETCH(QString, servidor);
    EntornoPrueba e;
    LlaveroMemoria llavero;
    frmConfigCorreo v;
    v.show();
    QVERIFY(v.opcSiNo[1]->isChecked());
    v.opcSiNo[0]->click();
    rellena(v, {"Oficina", servidor, "oficina@example.com", "ofi", "Cl4veSecreta"});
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
    QCOMPARE(GetSetting("Circulares", "ConfigCorreoSaliente", "HostCorreo"), servidor);
    QDirIterator it(e.carpeta(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(!f.readAll().contains("Cl4veSecreta"), qPrintable(f.fileName()));
    }
}

// Tab walks the boxes as they stand, the port and its encryption after the server.
void TstVentanasCorreo::configTabulador()
{
    EntornoPrueba e;
    LlaveroMemoria llavero;
    frmConfigCorreo v;
    QVERIFY(MuestraActiva(v));
    v.txtDatos[0]->setFocus();
    QStringList camino;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        camino << (f == v.spnPuerto || f->parentWidget() == v.spnPuerto ? QString("spnPuerto") : f->objectName());
    }
    QCOMPARE(camino, QStringList({ "txtDatos1", "spnPuerto", "cboSeguridad", "txtDatos2", "txtCertificadoCA" }));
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
    // What the user types over the prepared mail is not what goes.
    v.txtAsunto->selectAll();
    QTest::keyClicks(v.txtAsunto, "otro asunto");
    QTest::keyClicks(v.txtTxMensa, "otro texto");
    v.cmdEnviarCorreo->click();
    QCOMPARE(c.smtp.entregados.size(), 3);
    for (const auto& m : c.smtp.entregados) {
        const QJsonObject correo = ServidorSmtpPrueba::Analiza(m.datos, c.e.carpeta());
        QCOMPARE(correo.value("Subject").toString(), QStringLiteral("Envio Liquidación del 31/03/2009"));
        QVERIFY(!correo.value("texto").toString().contains("otro texto"));
    }
    QCOMPARE(c.smtp.entregados[2].destinatarios, QStringList{"tres@correo.es"});
    QVERIFY(c.cola().isEmpty());
    // The queue sent whole closes the window without a box.
    QVERIFY(!v.isVisible());
    QVERIFY(c.e.cajas().textos().isEmpty());
}

// A queue whose only row a running session holds opens in queue mode all the same,
// showing that row; the send leaves it queued and the window open.
void TstVentanasCorreo::colaRetenida()
{
    VELMOR_MOTOR();
    Cola c(motor);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    preparaVentana(c, llavero);
    QVERIFY(c.encola("012005_090331_OP.pdf", "uno@correo.es", "E"));
    QVERIFY(Ejecuta(c.kum, "UPDATE " + c.kum.tabla("ENVIOSMAIL") + " SET Testigo = ?", { c.s.sesion().testigo() }));
    frmMandaMails v;
    v.show();
    QVERIFY(v.modoCola());
    QCOMPARE(v.SSTab1->currentIndex(), 2);
    QVERIFY(!v.SSTab1->isTabVisible(0) && !v.SSTab1->isTabVisible(1));
    QCOMPARE(v.txtAsunto->text(), QStringLiteral("Envio Liquidación del 31/03/2009"));
    QVERIFY(v.txtTxMensa->toPlainText().contains(QStringLiteral("Adjunto Liquidación ExtraOrdinaria de Fecha 31/03/2009")));
    QCOMPARE(v.lblNormas->text(), QStringLiteral("Hacer Click sobre botón configuración o botón de envio"));
    v.cmdEnviarCorreo->click();
    QVERIFY(c.e.cajas().textos().isEmpty());
    QVERIFY(c.smtp.entregados.isEmpty());
    QCOMPARE(c.cola(), QStringList { "012005_090331_OP.pdf" });
    QVERIFY(v.isVisible());
    QVERIFY(v.cmdEnviarCorreo->hasFocus() || v.focusWidget() == v.cmdEnviarCorreo);
}

// The server refuses the second of three: its failure is told, the exit button takes
// the focus with the process panel hidden, the walk goes on and the refused row leaves
// the queue like the others; the queue emptied closes the window.
void TstVentanasCorreo::colaConRechazo()
{
    VELMOR_MOTOR();
    Cola c(motor);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    preparaVentana(c, llavero);
    c.smtp.rechaza = QStringLiteral("dos@correo.es");
    QVERIFY(tresEnCola(c));
    frmMandaMails v;
    QVERIFY(MuestraActiva(v));
    QStringList tras; // the window as the last row goes
    c.smtp.alRecibir = [&](const ServidorSmtpPrueba::Entregado& m) {
        if (m.destinatarios == QStringList{"tres@correo.es"})
            tras << QString::number(v.sspProceso->isVisible()) << QString::number(v.cmdSalir->isEnabled())
                 << QString::number(QApplication::focusWidget() == v.cmdSalir) << v.lblNormas->text();
    };
    c.e.cajas().ok();
    v.cmdEnviarCorreo->click();
    QCOMPARE(c.e.cajas().textos(),
             QStringList{"El envío del Email falló por las posibles razones:: \r\n\r\nEl servidor ha rechazado el "
                         "destinatario dos@correo.es (550 5.1.1 Recipient address rejected); no se ha enviado nada"});
    QCOMPARE(c.e.cajas().cajas().first().estilo, int(vbOKOnly));
    QCOMPARE(tras.mid(0, 3), (QStringList{"0", "1", "1"}));
    QCOMPARE(c.smtp.entregados.size(), 2);
    QVERIFY(c.cola().isEmpty());
    QVERIFY(QFile::exists(c.carpetaPdf + "b.pdf"));
    QVERIFY(!v.isVisible());
}

// A stop confirmed while the first of three goes: that one finished, the other two
// queued, the focus on the send button and no box but the question.
void TstVentanasCorreo::colaParada()
{
    VELMOR_MOTOR();
    Cola c(motor);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    preparaVentana(c, llavero);
    QVERIFY(tresEnCola(c));
    frmMandaMails v;
    QVERIFY(MuestraActiva(v));
    c.smtp.alRecibir = [&](const ServidorSmtpPrueba::Entregado&) {
        if (c.smtp.entregados.isEmpty())
            QTest::mouseClick(v.cmdStop, Qt::LeftButton);
    };
    c.e.cajas().si();
    v.cmdEnviarCorreo->click();
    QCOMPARE(c.e.cajas().textos(), QStringList{"¿Desea interrumpir el Proceso Actual?"});
    QCOMPARE(c.smtp.entregados.size(), 1);
    QCOMPARE(c.cola(), (QStringList{"b.pdf", "c.pdf"}));
    QVERIFY(v.isVisible());
    QVERIFY(v.sspProceso->isHidden());
    QCOMPARE(QApplication::focusWidget(), v.cmdEnviarCorreo);
    // A second click sends the rest.
    v.cmdEnviarCorreo->click();
    QCOMPARE(c.smtp.entregados.size(), 3);
    QVERIFY(c.cola().isEmpty());
    QVERIFY(!v.isVisible());
}

// The process panel of a walk: shown while it runs, the bar at each row's place in the
// queue, and each tick of its timer changing the status line's colour and moving the
// picture; hidden at the end, the status line back to the button face.
void TstVentanasCorreo::panelDeProceso()
{
    Cola c(Motor::SQLite);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    preparaVentana(c, llavero);
    QVERIFY(tresEnCola(c));
    frmMandaMails v;
    QVERIFY(MuestraActiva(v));
    QVERIFY(v.sspProceso->isHidden());
    QStringList rotulos;
    for (const QLabel* l : v.sspProceso->findChildren<QLabel*>())
        rotulos << l->text();
    QVERIFY(rotulos.contains(QStringLiteral("Procesando ...    Espere un momento, por favor.")));
    QCOMPARE(v.Timer->interval(), 250);
    // The ticks are driven by hand below: on a slow machine the timer must not tick first.
    v.Timer->setInterval(24 * 3600 * 1000);
    const QColor boton = v.lblNormas->palette().color(QPalette::Button);
    QCOMPARE(v.lblNormas->palette().color(QPalette::Window), boton);
    QList<int> barra; // the bar as each row's text is shown
    connect(v.txtTxMensa, &QPlainTextEdit::textChanged, &v, [&] { barra << v.hsb->value(); });
    QStringList colores;
    QList<int> saltos; // how far the picture goes at each tick until it goes back
    int ultima = -1;    // where it stood then
    const int paso = TwipsAPixeles(&v, 200);
    const int margen = TwipsAPixeles(&v, 100);
    const int vuelta = v.Imag[1]->x() + v.Imag[1]->width() - margen;
    c.smtp.alRecibir = [&](const ServidorSmtpPrueba::Entregado&) {
        if (!c.smtp.entregados.isEmpty())
            return;
        QVERIFY(v.sspProceso->isVisible());
        QVERIFY(v.Timer->isActive());
        for (int i = 0; i < 2; ++i) {
            v.mueveImagen();
            colores << v.lblNormas->palette().color(QPalette::Window).name();
        }
        for (int i = 0; i < 1000 && ultima < 0; ++i) {
            const int antes = v.Imag[0]->x();
            v.mueveImagen();
            if (v.Imag[0]->x() < antes)
                ultima = antes;
            else
                saltos << v.Imag[0]->x() - antes;
        }
    };
    v.cmdEnviarCorreo->click();
    QCOMPARE(c.smtp.entregados.size(), 3);
    QCOMPARE(barra, (QList<int>{0, 33, 67}));
    QCOMPARE(colores, (QStringList{"#ffe0c0", "#ffffc0"}));
    QVERIFY(saltos.size() > 2);
    QCOMPARE(saltos, QList<int>(saltos.size(), paso));
    // Back once its right edge and the margin reach Imag(2).
    QCOMPARE(v.Imag[0]->x(), vuelta);
    QVERIFY(ultima + v.Imag[0]->width() + margen < v.Imag[2]->x());
    QVERIFY(ultima + paso + v.Imag[0]->width() + margen >= v.Imag[2]->x());
    QVERIFY(v.sspProceso->isHidden());
    QVERIFY(!v.Timer->isActive());
    QCOMPARE(v.lblNormas->palette().color(QPalette::Window), boton);
    v.mueveImagen();
    QCOMPARE(v.lblNormas->palette().color(QPalette::Window), boton);
}

// A settlement the server accepted that cannot leave the queue: the user is told which
// and why, and the window closes with nothing left to send.
void TstVentanasCorreo::colaNoConfirmada()
{
    VELMOR_MOTOR();
    Cola c(motor);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    preparaVentana(c, llavero);
    QVERIFY(c.encola("a.pdf", "uno@correo.es"));
    QVERIFY(c.encola("b.pdf", "dos@correo.es"));
    QVERIFY(c.impideBorrar("a.pdf"));
    frmMandaMails v;
    v.show();
    c.e.cajas().ok();
    v.cmdEnviarCorreo->click();
    QCOMPARE(c.smtp.entregados.size(), 2);
    const QStringList textos = c.e.cajas().textos();
    QCOMPARE(textos.size(), 1);
    QVERIFY2(textos[0].startsWith("El servidor de correo ha aceptado 1 liquidaciones que no se han podido quitar de "
                                  "la cola de envío (a.pdf): "),
             qPrintable(textos[0]));
    QVERIFY(textos[0].contains("borrado impedido"));
    QVERIFY(textos[0].endsWith("Quedan marcadas como enviadas y no se volverán a enviar."));
    // Both went; the one kept in the queue is not waiting to be sent.
    QCOMPARE(c.cola(), QStringList{"a.pdf"});
    QVERIFY(!v.isVisible());
}

void TstVentanasCorreo::colaSinServidor_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("plano");
    for (const Motor m : {Motor::SQLite, Motor::PostgreSQL}) {
        const QByteArray motor = m == Motor::SQLite ? "sqlite " : "postgres ";
        QTest::newRow(motor + "nobody listens") << int(m) << false;
        QTest::newRow(motor + "no STARTTLS offered") << int(m) << true;
    }
}

// A mail server nobody answers at, or one that offers no encrypted connection: the
// failure of the first mail told, the walk stopped and every row still there.
void TstVentanasCorreo::colaSinServidor()
{
    VELMOR_MOTOR();
    QFETCH(bool, plano);
    Cola c(motor);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    QTcpServer libre;
    QVERIFY(libre.listen(QHostAddress::LocalHost));
    ServidorSmtpPrueba enClaro(ServidorSmtpPrueba::Modo::Plano, c.e.carpeta());
    QVERIFY(enClaro.arrancado());
    c.a.puerto = plano ? enClaro.serverPort() : libre.serverPort();
    libre.close();
    preparaVentana(c, llavero);
    for (const char* p : {"a.pdf", "b.pdf", "c.pdf"})
        QVERIFY(c.encola(p, "uno@correo.es"));
    frmMandaMails v;
    QVERIFY(MuestraActiva(v));
    c.e.cajas().ok();
    v.cmdEnviarCorreo->click();
    const QString motivo = plano ? QString("El servidor de correo no admite conexión cifrada (TLS)")
                                 : "No se puede conectar con el servidor de correo «127.0.0.1:"
                                       + QString::number(c.a.puerto) + "»";
    QCOMPARE(c.e.cajas().textos(),
             QStringList{"El envío del Email falló por las posibles razones:: \r\n\r\n" + motivo
                         + "; no se ha enviado nada"});
    QCOMPARE(c.cola(), (QStringList{"a.pdf", "b.pdf", "c.pdf"}));
    QVERIFY(enClaro.entregados.isEmpty());
    QCOMPARE(enClaro.conexiones, plano ? 1 : 0);
    QVERIFY(v.isVisible());
    QVERIFY(v.cmdEnviarCorreo->isEnabled());
    QCOMPARE(v.focusWidget(), v.cmdEnviarCorreo);
    QVERIFY(v.sspProceso->isHidden());
    QCOMPARE(v.hsb->text(), QString("100%"));
}

// The certificate of a private or self-signed server's authority is chosen in the
// window and kept under the key the sending reads; a file that cannot be read is refused.
void TstVentanasCorreo::configCertificado()
{
    EntornoPrueba e;
    LlaveroMemoria llavero;
    OlvidaClaveCorreoDeSesion();
    frmConfigCorreo v;
    v.show();
    QVERIFY(v.txtCertificadoCA->text().isEmpty());
    rellena(v, {"Oficina", "smtp.example.com", "oficina@example.com", "", ""});
    QString elegido = e.ruta("falta.pem");
    v.eligeFichero = [&](QWidget*, const QString&) { return elegido; };
    v.cmdCertificadoCA->click();
    QCOMPARE(v.txtCertificadoCA->text(), elegido);
    e.cajas().ok();
    v.cmdFin[0]->click();
    QCOMPARE(e.cajas().textos(), QStringList{"No se puede leer el Certificado de la autoridad (CA) «" + elegido + "»"});
    QCOMPARE(v.focusWidget(), v.txtCertificadoCA);
    QVERIFY(v.isVisible());

    // Cancelling the chooser keeps the file; a readable one is stored.
    QFile ca(e.ruta("ca.pem"));
    QVERIFY(ca.open(QIODevice::WriteOnly));
    ca.write("-----BEGIN CERTIFICATE-----\n");
    ca.close();
    elegido.clear();
    v.cmdCertificadoCA->click();
    QCOMPARE(v.txtCertificadoCA->text(), e.ruta("falta.pem"));
    elegido = ca.fileName();
    v.cmdCertificadoCA->click();
    e.cajas().limpia();
    e.cajas().si();
    v.cmdFin[0]->click();
    QVERIFY(v.aceptado());
    QCOMPARE(GetSetting("Circulares", "ConfigCorreoSaliente", "CertificadoCA"), ca.fileName());
    QCOMPARE(LeeAjustesCorreo().ficheroCA, ca.fileName());
    frmConfigCorreo otra;
    QCOMPARE(otra.txtCertificadoCA->text(), ca.fileName());
}

// No keychain service: the password typed in the settings serves this run only and
// is never written.
void TstVentanasCorreo::configSinAlmacenDeClaves()
{
    EntornoPrueba e;
    LlaveroSinServicio sinServicio;
    OlvidaClaveCorreoDeSesion();
    frmConfigCorreo v;
    v.show();
    v.opcSiNo[0]->click();
    rellena(v, {"Oficina", "smtp.example.com", "oficina@example.com", "ofi", "Cl4veSecreta"});
    e.cajas().si().ok();
    v.cmdFin[0]->click();
    QVERIFY(v.aceptado());
    QCOMPARE(e.cajas().textos().last(),
             QStringLiteral("No se ha podido guardar la contraseña en el almacén de claves del equipo: se usará "
                            "mientras el programa siga abierto y se pedirá al enviar el correo la próxima vez"));
    QCOMPARE(LeeAjustesCorreo().paswUsuario, QStringLiteral("Cl4veSecreta"));
    QVERIFY(enNingunFichero(e.carpeta(), "Cl4veSecreta"));
    OlvidaClaveCorreoDeSesion();
    QVERIFY(LeeAjustesCorreo().paswUsuario.isEmpty());
}

// No password kept: asked in a masked box when sending, kept for the run; a password
// the server refuses stops the run, is told once in Spanish with the server's answer
// and is asked again.
void TstVentanasCorreo::claveAlEnviar()
{
    VELMOR_MOTOR();
    Cola c(motor);
    LlaveroSinServicio sinServicio;
    OlvidaClaveCorreoDeSesion();
    QVERIFY(c.prepara());
    preparaVentana(c, sinServicio);
    SaveSetting("Circulares", "ConfigCorreoSaliente", "HayValid", "Si");
    SaveSetting("Circulares", "ConfigCorreoSaliente", "UsuDeCorreo", "ofi");
    c.smtp.claveEsperada = "Cl4ve";
    QVERIFY(c.encola("a.pdf", "uno@correo.es"));
    QVERIFY(c.encola("b.pdf", "dos@correo.es"));
    {
        frmMandaMails v;
        v.show();
        c.e.cajas().teclea("mala").ok();
        v.cmdEnviarCorreo->click();
        QCOMPARE(c.e.cajas().entradas().size(), 1);
        const Entrada pedida = c.e.cajas().entradas().first();
        QVERIFY(pedida.oculta);
        QCOMPARE(pedida.texto, QStringLiteral("Contraseña del usuario de correo «ofi» en «127.0.0.1»"));
        // One login refused stops the walk: one attempt, one message for the run.
        QCOMPARE(c.smtp.intentosAuth, 1);
        QCOMPARE(c.e.cajas().textos(),
                 QStringList{QStringLiteral("El envío del Email falló por las posibles razones:: \r\n\r\nEl servidor "
                                            "de correo ha rechazado el usuario o la contraseña (respuesta del "
                                            "servidor: «535 5.7.8 Authentication credentials invalid»); no se ha "
                                            "enviado nada")});
        QCOMPARE(c.cola(), (QStringList{"a.pdf", "b.pdf"}));
        QVERIFY(v.cmdEnviarCorreo->isEnabled());
        // Refused, it is asked again.
        c.e.cajas().limpia();
        c.e.cajas().teclea("Cl4ve");
        v.cmdEnviarCorreo->click();
        QCOMPARE(c.e.cajas().entradas().size(), 1);
        QVERIFY(c.e.cajas().textos().isEmpty());
        QVERIFY(c.cola().isEmpty());
        QCOMPARE(c.smtp.entregados.size(), 2);
        QCOMPARE(c.smtp.credenciales, QByteArray("\0ofi\0Cl4ve", 10));
    }
    // Later in the same run it is not asked again.
    QVERIFY(c.encola("c.pdf", "tres@correo.es"));
    c.e.cajas().limpia();
    frmMandaMails v;
    v.show();
    c.e.cajas().ok();
    v.cmdEnviarCorreo->click();
    QVERIFY(c.e.cajas().entradas().isEmpty());
    QCOMPARE(c.smtp.entregados.size(), 3);
    QVERIFY(enNingunFichero(c.e.carpeta(), "Cl4ve"));
    OlvidaClaveCorreoDeSesion();
}

// The password and the authority certificate given in the settings window: the
// settlements go to the TLS server with them, nothing asked.
void TstVentanasCorreo::claveYCertificadoDeAjustes()
{
    VELMOR_MOTOR();
    Cola c(motor);
    LlaveroMemoria llavero;
    OlvidaClaveCorreoDeSesion();
    QVERIFY(c.prepara());
    preparaVentana(c, llavero);
    SaveSetting("Circulares", "ConfigCorreoSaliente", "CertificadoCA", "");
    c.smtp.claveEsperada = "Cl4ve";
    {
        frmConfigCorreo v;
        v.show();
        v.opcSiNo[0]->click();
        rellena(v, {c.a.quienManda, "correo.local.es", c.a.direcRespu, "ofi", "Cl4ve"});
        v.spnPuerto->setValue(c.a.puerto);
        v.eligeFichero = [&](QWidget*, const QString&) { return c.a.ficheroCA; };
        v.cmdCertificadoCA->click();
        c.e.cajas().si();
        v.cmdFin[0]->click();
        QVERIFY(v.aceptado());
    }
    QCOMPARE(llavero.claves().value(CuentaClaveCorreo()), QStringLiteral("Cl4ve"));
    // The window checks the name the user types; the test server answers on the loopback.
    SaveSetting("Circulares", "ConfigCorreoSaliente", "HostCorreo", c.a.hostCorreo);
    QVERIFY(c.encola("a.pdf", "uno@correo.es"));
    c.e.cajas().limpia();
    frmMandaMails v;
    v.show();
    v.cmdEnviarCorreo->click();
    QVERIFY(c.e.cajas().entradas().isEmpty());
    QVERIFY(c.e.cajas().textos().isEmpty());
    QCOMPARE(c.smtp.entregados.size(), 1);
    QCOMPARE(c.smtp.credenciales, QByteArray("\0ofi\0Cl4ve", 10));
    QVERIFY(!c.smtp.ordenesEnClaro.join(' ').contains("AUTH"));
    QVERIFY(enNingunFichero(c.e.carpeta(), "Cl4ve"));
}

QTEST_MAIN(TstVentanasCorreo)
#include "tst_ventanascorreo.moc"

// Enter walks the boxes, stays in the reply address and ends on Cancelar until
// something was edited, then on Aceptar; Escape puts a box's text back.
void TstVentanasCorreo::configTeclas()
{
    EntornoPrueba e;
    LlaveroMemoria llavero;
    frmConfigCorreo v;
    QVERIFY(MuestraActiva(v));
    QVERIFY(v.txtDatos[0]->hasFocus());
    v.opcSiNo[0]->click();
    QVERIFY(v.txtDatos[3]->hasFocus());
    v.txtDatos[0]->setFocus();
    QTest::keyClick(v.txtDatos[0], Qt::Key_Return);
    QVERIFY(v.txtDatos[1]->hasFocus());
    QTest::keyClick(v.txtDatos[1], Qt::Key_Return);
    QVERIFY(v.txtDatos[2]->hasFocus());
    QTest::keyClick(v.txtDatos[2], Qt::Key_Return);
    QVERIFY(v.txtDatos[2]->hasFocus());
    v.txtDatos[3]->setFocus();
    QTest::keyClick(v.txtDatos[3], Qt::Key_Return);
    QVERIFY(v.txtDatos[4]->hasFocus());
    QTest::keyClick(v.txtDatos[4], Qt::Key_Return);
    QVERIFY(v.cmdFin[1]->hasFocus());
    v.txtDatos[0]->setFocus();
    const QString antes = v.txtDatos[0]->text();
    QTest::keyClicks(v.txtDatos[0], "Otra Oficina");
    QTest::keyClick(v.txtDatos[0], Qt::Key_Escape);
    QCOMPARE(v.txtDatos[0]->text(), antes);
    v.txtDatos[4]->setFocus();
    QTest::keyClick(v.txtDatos[4], Qt::Key_Return);
    QVERIFY(v.cmdFin[0]->hasFocus());
    QCOMPARE(e.cajas().pendientes(), 0);
}
