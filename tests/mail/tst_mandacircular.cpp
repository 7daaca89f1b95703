#include "CircularPrueba.h"
#include "LlaveroMemoria.h"

#include <QFile>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The circular run without its window: a stop while gathering, addresses that are not
// valid, and servers that offer no encryption or a certificate not trusted.
class TstMandaCircular : public QObject {
    Q_OBJECT
private slots:
    void paradaYDireccionesMalas_data() { FilasMotor(); }
    void paradaYDireccionesMalas();
    void sinCifradoNadaSale_data();
    void sinCifradoNadaSale();
    void unaRechazadaEntreTres_data() { FilasMotor(); }
    void unaRechazadaEntreTres();
};

void TstMandaCircular::paradaYDireccionesMalas()
{
    VELMOR_MOTOR();
    Circular c(motor);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    QVERIFY(c.finca("001"));
    QVERIFY(c.propietario("001", "001", "a@correo.es", "sin-arroba.es"));
    QVERIFY(c.propietario("001", "002", "b@correo.es\r\nRCPT TO:<x@y.es>", "c@correo.es; d@correo.es"));
    QVERIFY(c.propietario("001", "003", "e@correo.es"));
    QVERIFY(c.propietario("001", "004", "f@correo.es"));
    DatosCircular d;
    d.asunto = "AVISO";
    d.texto = "Texto";
    const QString adjunto = c.e.ruta("acta.txt");
    QFile f(adjunto);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("acta") == 4);
    f.close();
    d.adjuntos = QStringList{"", adjunto, "", "", ""};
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
    c.e.cajas().si().teclea("").ok().si().ok();
    const FinCircular fin = MandaCircular(c.kum, Estado().BaseComodos, c.a, d, a);
    QCOMPARE(int(fin.tipo), int(FinCircular::Enviado));
    const QStringList textos = c.e.cajas().textos();
    QCOMPARE(textos.size(), 4);
    QCOMPARE(textos[0], QStringLiteral("Hay «4» POSIBLES mensajes ¿Desea Continuar?"));
    QCOMPARE(textos[1], QStringLiteral("Direcciones de «eMail» NO VÁLIDAS, no se enviará a ellas:\r\n\r\n"
                                       "4302001001 C: sin-arroba.es\r\n"
                                       "4302001002 C: c@correo.es; d@correo.es\r\n"
                                       "4302001002 P: b@correo.es  RCPT TO:<x@y.es>"));
    QVERIFY(textos[2].startsWith(QStringLiteral("Hay «4» Direcciones de los «4» Propietarios encontrados")));
    QVERIFY(c.mostradas.isEmpty());
    QCOMPARE(avance.first(), 0);
    QVERIFY(avance.contains(100));
    QCOMPARE(normasAdjuntos, QStringList{"Envia adjunto " + adjunto});
    QCOMPARE(c.smtp->entregados.size(), 1);
    QCOMPARE(c.smtp->entregados[0].destinatarios, (QStringList{"oficina@example.com", "a@correo.es"}));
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
    DatosCircular d;
    d.asunto = "AVISO";
    d.texto = "Texto";
    c.e.cajas().si().teclea("").si().ok();
    AvisosCircular avisos;
    int barra = -1; // what the window's bar shows
    avisos.progreso = [&barra](int p) { barra = p; };
    const FinCircular fin = MandaCircular(c.kum, Estado().BaseComodos, c.a, d, avisos);
    QCOMPARE(int(fin.tipo), int(FinCircular::Fallido));
    QCOMPARE(barra, 0);
    QCOMPARE(fin.explicacion, explicacion);
    QCOMPARE(c.e.cajas().textos().last(),
             QStringLiteral("El envío del Email falló por las posibles razones:: \r\n\r\n") + explicacion);
    QVERIFY(c.smtp->entregados.isEmpty());
    QVERIFY(c.smtp->credenciales.isEmpty());
}

// Three addresses, the server refuses the second: the other two get the circular, and
// the end names the refused one and how many got it. An address with an accent is
// left out before the final question like any address that is not valid.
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
    DatosCircular d;
    d.asunto = "AVISO";
    d.texto = "Texto";
    c.e.cajas().si().teclea("").ok().si().ok();
    const FinCircular fin = MandaCircular(c.kum, Estado().BaseComodos, c.a, d, {});
    QCOMPARE(int(fin.tipo), int(FinCircular::Enviado));
    QCOMPARE(fin.recibido, 2);
    QCOMPARE(fin.rechazados, QStringList{"b@correo.es (550 5.1.1 Recipient address rejected)"});
    QCOMPARE(c.smtp->entregados.size(), 1);
    QCOMPARE(c.smtp->entregados[0].destinatarios,
             (QStringList{"oficina@example.com", "a@correo.es", "c@correo.es"}));
    const QStringList textos = c.e.cajas().textos();
    QCOMPARE(textos.size(), 4);
    QCOMPARE(textos[1], QString::fromUtf8("Direcciones de «eMail» NO VÁLIDAS, no se enviará a ellas:\r\n\r\n"
                                          "4302001002 C: josé@ejemplo.es"));
    QVERIFY(textos[2].startsWith(QStringLiteral("Hay «4» Direcciones de los «3» Propietarios encontrados")));
    QCOMPARE(textos[3], QStringLiteral("Lo han recibido «2» de las «3» Direcciones\r\n\r\n"
                                       "El servidor ha RECHAZADO estas Direcciones:\r\n\r\n"
                                       "b@correo.es (550 5.1.1 Recipient address rejected)"));
}

QTEST_MAIN(TstMandaCircular)
#include "tst_mandacircular.moc"
