#include "CircularPrueba.h"
#include "LlaveroMemoria.h"

#include <QFile>
#include <QJsonObject>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The circular run without its window: a stop while gathering, addresses in any form,
// one that would break the dialogue, an empty reply address, and servers that offer no
// encryption, a certificate not trusted or refuse a recipient.
class TstMandaCircular : public QObject {
    Q_OBJECT
private slots:
    void paradaYDireccionesSinComprobar_data() { FilasMotor(); }
    void paradaYDireccionesSinComprobar();
    void direccionConSalto_data() { FilasMotor(); }
    void direccionConSalto();
    void respuestaVacia_data() { FilasMotor(); }
    void respuestaVacia();
    void sinCifradoNadaSale_data();
    void sinCifradoNadaSale();
    void unaRechazadaEntreTres_data() { FilasMotor(); }
    void unaRechazadaEntreTres();
};

namespace {

// The circular "AVISO" to the whole range, Yes to both questions and no workbook.
FinCircular mandaAviso(Circular& c, const AvisosCircular& avisos = {}, const QStringList& adjuntos = {})
{
    DatosCircular d;
    d.asunto = "AVISO";
    d.texto = "Texto";
    d.adjuntos = adjuntos;
    c.e.cajas().si().teclea("").si().ok();
    return MandaCircular(c.kum, Estado().BaseComodos, c.a, d, avisos);
}

} // namespace

// A stop once the second owner is written: the gathered addresses go as they stand,
// whatever their form, those joined with ";" one by one.
void TstMandaCircular::paradaYDireccionesSinComprobar()
{
    VELMOR_MOTOR();
    Circular c(motor);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    QVERIFY(c.finca("001"));
    QVERIFY(c.propietario("001", "001", "a@correo.es", "sin-arroba.es"));
    QVERIFY(c.propietario("001", "002", "b@correo.es", "c@correo.es; d@correo.es"));
    QVERIFY(c.propietario("001", "003", "e@correo.es"));
    QVERIFY(c.propietario("001", "004", "f@correo.es"));
    const QString adjunto = c.e.ruta("acta.txt");
    QFile f(adjunto);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("acta") == 4);
    f.close();
    int pasados = 0;
    AvisosCircular a;
    QList<int> avance;
    QStringList normasAdjuntos;
    a.progreso = [&](int p) { avance << p; };
    a.normas = [&](const QString& t) {
        if (t.startsWith("Graba eMail"))
            ++pasados;
        if (t.startsWith("Envia adjunto"))
            normasAdjuntos << t;
    };
    a.sigue = [&] { return pasados < 4; }; // a stop confirmed once the second owner is written
    const FinCircular fin = mandaAviso(c, a, {"", adjunto, "", "", ""});
    QCOMPARE(int(fin.tipo), int(FinCircular::Enviado));
    const QStringList textos = c.e.cajas().textos();
    QCOMPARE(textos.size(), 3);
    QCOMPARE(textos[0], QStringLiteral("Hay «4» POSIBLES mensajes ¿Desea Continuar?"));
    QVERIFY(textos[1].startsWith(QStringLiteral("Hay «4» Direcciones de los «4» Propietarios encontrados")));
    QCOMPARE(textos[2], QStringLiteral("El Mensaje o Mensajes se han enviado correctamente"));
    QVERIFY(c.mostradas.isEmpty());
    QCOMPARE(avance.first(), 0);
    QCOMPARE(avance.last(), 100);
    QCOMPARE(normasAdjuntos, QStringList{"Envia adjunto " + adjunto});
    QCOMPARE(c.smtp->entregados.size(), 1);
    QCOMPARE(c.smtp->entregados[0].destinatarios,
             (QStringList{"oficina@example.com", "sin-arroba.es", "a@correo.es", "c@correo.es", "d@correo.es",
                          "b@correo.es"}));
}

// An owner's address holding a line break: nothing goes, and the failure names it.
void TstMandaCircular::direccionConSalto()
{
    VELMOR_MOTOR();
    Circular c(motor);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    QVERIFY(c.finca("001"));
    QVERIFY(c.propietario("001", "001", "a@correo.es"));
    QVERIFY(c.propietario("001", "002", "b@correo.es\r\nRCPT TO:<x@y.es>"));
    const FinCircular fin = mandaAviso(c);
    QCOMPARE(int(fin.tipo), int(FinCircular::Fallido));
    QCOMPARE(c.e.cajas().textos().last(),
             QStringLiteral("El envío del Email falló por las posibles razones:: \r\n\r\nLa dirección de correo "
                            "«b@correo.es  RCPT TO:<x@y.es>» lleva un salto de línea o un carácter de control"));
    QCOMPARE(c.smtp->conexiones, 0);
}

// An empty reply address leaves the To list with one empty element: the circular goes
// to the owners' blind copies alone.
void TstMandaCircular::respuestaVacia()
{
    VELMOR_MOTOR();
    Circular c(motor);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    QVERIFY(c.finca("001") && c.propietario("001", "001", "a@correo.es"));
    c.a.direcRespu.clear();
    const FinCircular fin = mandaAviso(c);
    QCOMPARE(int(fin.tipo), int(FinCircular::Enviado));
    QCOMPARE(c.e.cajas().textos().last(), QStringLiteral("El Mensaje o Mensajes se han enviado correctamente"));
    QCOMPARE(c.smtp->entregados.size(), 1);
    QCOMPARE(c.smtp->entregados[0].destinatarios, QStringList{"a@correo.es"});
    const QJsonObject j = ServidorSmtpPrueba::Analiza(c.smtp->entregados[0].datos, c.e.carpeta());
    QVERIFY(j.value("To").isNull());
    QCOMPARE(j.value("Subject").toString(), QStringLiteral("AVISO"));
}

void TstMandaCircular::sinCifradoNadaSale_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("plano");
    QTest::addColumn<QString>("explicacion");
    porMotor("plano", [](QTestData& d) {
        d << true << "El servidor de correo no admite conexión cifrada (TLS); no se ha enviado nada";
    });
    porMotor("certificado ajeno", [](QTestData& d) {
        d << false << "El certificado del servidor de correo no es de confianza; no se ha enviado nada";
    });
}

void TstMandaCircular::sinCifradoNadaSale()
{
    VELMOR_MOTOR();
    QFETCH(bool, plano);
    QFETCH(QString, explicacion);
    Circular c(motor, plano ? ServidorSmtpPrueba::Modo::Plano : ServidorSmtpPrueba::Modo::Tls);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    QVERIFY(c.finca("001") && c.propietario("001", "001", "a@correo.es"));
    c.a.hayValid = true;
    c.a.usuDeCorreo = "ofi";
    c.a.paswUsuario = "Cl4ve";
    c.a.ficheroCA.clear(); // only the system's authorities
    AvisosCircular avisos;
    int barra = -1; // what the window's bar shows
    avisos.progreso = [&barra](int p) { barra = p; };
    const FinCircular fin = mandaAviso(c, avisos);
    QCOMPARE(int(fin.tipo), int(FinCircular::Fallido));
    QCOMPARE(barra, 100);
    QCOMPARE(fin.explicacion, explicacion);
    QCOMPARE(c.e.cajas().textos().last(),
             QStringLiteral("El envío del Email falló por las posibles razones:: \r\n\r\n") + explicacion);
    QVERIFY(c.smtp->entregados.isEmpty());
    QVERIFY(c.smtp->credenciales.isEmpty());
}

// The server refuses one of the gathered addresses: the circular goes to nobody, and
// the failure names the refused one.
void TstMandaCircular::unaRechazadaEntreTres()
{
    VELMOR_MOTOR();
    Circular c(motor);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    QVERIFY(c.finca("001"));
    QVERIFY(c.propietario("001", "001", "a@correo.es"));
    QVERIFY(c.propietario("001", "002", "b@correo.es", QString::fromUtf8("josé@ejemplo.es")));
    QVERIFY(c.propietario("001", "003", "c@correo.es"));
    c.smtp->rechaza = QStringLiteral("b@correo.es");
    const FinCircular fin = mandaAviso(c);
    QCOMPARE(int(fin.tipo), int(FinCircular::Fallido));
    QVERIFY(c.smtp->entregados.isEmpty());
    const QStringList textos = c.e.cajas().textos();
    QCOMPARE(textos.size(), 3);
    QVERIFY(textos[1].startsWith(QStringLiteral("Hay «4» Direcciones de los «3» Propietarios encontrados")));
    QCOMPARE(textos[2], QStringLiteral("El envío del Email falló por las posibles razones:: \r\n\r\n"
                                       "El servidor ha rechazado el destinatario b@correo.es (550 5.1.1 Recipient "
                                       "address rejected); no se ha enviado nada"));
}

QTEST_MAIN(TstMandaCircular)
#include "tst_mandacircular.moc"
