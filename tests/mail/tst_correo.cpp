/*
 * Tests composing and sending a message, up to a local SMTP server that records what reaches it.
 * JuntaLista and ComponeCorreo are tried without a network; the other tests create an
 * EntornoPrueba, start a ServidorSmtpPrueba in its folder, take the port and certificate from it
 * through ajustes() and call EnviaCorreo. The result is then compared with what the server
 * recorded, such as deliveries, credentials and commands received in clear. A failed send has to
 * leave no delivery behind and give its reason in explicacion.
 */
#include "EntornoPrueba.h"
#include "ServidorSmtpPrueba.h"
#include "mail/Correo.h"

#include <QJsonArray>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstCorreo : public QObject {
    Q_OBJECT
private slots:
    void juntaLista_data();
    void juntaLista();
    void destinatarios_data();
    void destinatarios();
    void componeRechaza_data();
    void componeRechaza();
    void entrega_data();
    void entrega();
    void sinTlsNoSaleNada_data();
    void sinTlsNoSaleNada();
    void destinatarioRechazado();
    void rechazadoEntreTres_data();
    void rechazadoEntreTres();
    void fallosEnEspanol_data();
    void fallosEnEspanol();
};

namespace {

// The server has to be listening already, since its port is read here. With confia false ficheroCA
// stays empty and the test certificate is not trusted. The security mode keeps its default, which
// suits a StartTls server; tests with a Tls server set it themselves.
AjustesCorreo ajustes(const ServidorSmtpPrueba& s, bool confia = true)
{
    AjustesCorreo a;
    a.quienManda = QStringLiteral("Administración Núñez");
    a.hostCorreo = QStringLiteral("127.0.0.1");
    a.direcRespu = QStringLiteral("oficina@example.com");
    a.hayValid = true;
    a.usuDeCorreo = QStringLiteral("oficina");
    a.paswUsuario = QStringLiteral("cl@ve");
    a.puerto = s.serverPort();
    a.ficheroCA = confia ? s.ficheroCertificado() : QString();
    return a;
}

QByteArray escribe(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly))
        f.write(datos);
    return datos;
}

} // namespace

void TstCorreo::juntaLista_data()
{
    QTest::addColumn<QStringList>("elementos");
    QTest::addColumn<QString>("junta");
    QTest::newRow("vacia") << QStringList{} << "";
    QTest::newRow("tres") << QStringList{"a", "b", "c"} << "a;b;c";
    // An empty element at the start leaves nothing, but one after "a" still brings its ";": "a",
    // then "a;", then "a;;b".
    QTest::newRow("huecos") << QStringList{"", "a", "", "b"} << "a;;b";
    QTest::newRow("solo vacios") << QStringList{"", ""} << "";
}

void TstCorreo::juntaLista()
{
    QFETCH(QStringList, elementos);
    QFETCH(QString, junta);
    QCOMPARE(JuntaLista(elementos), junta);
}

// What goes to the server of each text of a list: split at ";", in whatever form,
// unless it would break a command or a header.
void TstCorreo::destinatarios_data()
{
    QTest::addColumn<QString>("para");
    QTest::addColumn<QStringList>("sobre");
    QTest::addColumn<QString>("error");
    QTest::newRow("normal") << "ana.lopez@correo.es" << QStringList{"ana.lopez@correo.es"} << "";
    QTest::newRow("dos") << "a@b.es;c@d.es" << QStringList{"a@b.es", "c@d.es"} << "";
    // The parts are trimmed and the blank one between the two ";" is dropped, leaving two
    // recipients.
    QTest::newRow("blancos y hueco") << " a@b.es ; ;c@d.es" << QStringList{"a@b.es", "c@d.es"} << "";
    // A comma does not separate, so this stays one recipient.
    QTest::newRow("coma") << "a@b.es,c@d.es" << QStringList{"a@b.es,c@d.es"} << "";
    QTest::newRow("sin arroba") << "ana.correo.es" << QStringList{"ana.correo.es"} << "";
    QTest::newRow("sin punto") << "a@localhost" << QStringList{"a@localhost"} << "";
    QTest::newRow("acento") << QString::fromUtf8("josé@ejemplo.es") << QStringList{QString::fromUtf8("josé@ejemplo.es")}
                            << "";
    // The carriage return and the line feed each become a blank in the message, hence the two
    // blanks before RCPT. Passed on as it is, this text would break the RCPT command in two.
    QTest::newRow("salto") << "a@b.es\r\nRCPT TO:<x@y.es>" << QStringList()
                           << "La dirección de correo «a@b.es  RCPT TO:<x@y.es>» lleva un salto de línea o un carácter "
                              "de control";
    QTest::newRow("tabulador") << "a@b.es\tc@d.es" << QStringList()
                               << "La dirección de correo «a@b.es c@d.es» lleva un salto de línea o un carácter de "
                                  "control";
    QTest::newRow("borrar") << QString("ana") + QChar(0x7F) + "@b.es" << QStringList()
                            << "La dirección de correo «ana @b.es» lleva un salto de línea o un carácter de control";
}

void TstCorreo::destinatarios()
{
    QFETCH(QString, para);
    QFETCH(QStringList, sobre);
    QFETCH(QString, error);
    AjustesCorreo a;
    a.direcRespu = QStringLiteral("oficina@example.com");
    MensajeCorreo m;
    m.asunto = QStringLiteral("Hola");
    m.ocultas = QStringList{para};
    QString motivo;
    const std::optional<SobreCorreo> s = ComponeCorreo(a, m, &motivo);
    // A refused message has no envelope and counts as an empty list, which is what the failing
    // rows expect in sobre.
    QCOMPARE(s ? s->destinatarios : QStringList(), sobre);
    QCOMPARE(motivo, error);
    // The same in the reply address.
    m.para = QStringList{QStringLiteral("ana@correo.es")};
    a.direcRespu = para;
    QCOMPARE(bool(ComponeCorreo(a, m, &motivo)), error.isEmpty());
}

void TstCorreo::componeRechaza_data()
{
    QTest::addColumn<QString>("remitente");
    QTest::addColumn<QString>("asunto");
    QTest::addColumn<QString>("para");
    QTest::addColumn<QString>("adjunto");
    const QString bien = QStringLiteral("a@b.es");
    // Left in the From header, the line break would start a Bcc header of its own.
    QTest::newRow("salto en remitente") << "Oficina\r\nBcc: x@y.es" << "Hola" << bien << "";
    QTest::newRow("salto en asunto") << "Oficina" << "Hola\nBcc: x@y.es" << bien << "";
    QTest::newRow("destino con salto") << "Oficina" << "Hola" << "a@b.es\nx@y.es" << "";
    // Both parts are blank once trimmed, so no recipient remains.
    QTest::newRow("sin destino") << "Oficina" << "Hola" << " ; " << "";
    QTest::newRow("adjunto que falta") << "Oficina" << "Hola" << bien << "/no/existe.pdf";
}

void TstCorreo::componeRechaza()
{
    QFETCH(QString, remitente);
    QFETCH(QString, asunto);
    QFETCH(QString, para);
    QFETCH(QString, adjunto);
    AjustesCorreo a;
    a.quienManda = remitente;
    a.direcRespu = QStringLiteral("oficina@example.com");
    MensajeCorreo m;
    m.asunto = asunto;
    m.para = QStringList{para};
    m.adjuntos = QStringList{adjunto};
    QString error;
    QVERIFY(!ComponeCorreo(a, m, &error));
    QVERIFY(!error.isEmpty());
}

void TstCorreo::entrega_data()
{
    QTest::addColumn<bool>("implicito");
    QTest::newRow("STARTTLS") << false;
    QTest::newRow("TLS") << true;
}

void TstCorreo::entrega()
{
    QFETCH(bool, implicito);
    EntornoPrueba e;
    // Server and settings have to agree: with Tls the encryption starts with the connection, with
    // StartTls it follows a command in clear.
    ServidorSmtpPrueba s(implicito ? ServidorSmtpPrueba::Modo::Tls : ServidorSmtpPrueba::Modo::StartTls,
                         e.carpeta());
    QVERIFY(s.arrancado());
    AjustesCorreo a = ajustes(s);
    a.seguridad = implicito ? SeguridadCorreo::Tls : SeguridadCorreo::StartTls;
    QByteArray pdf;
    // As 7 and 256 have no common factor, the values run through all 256 bytes before repeating:
    // 0, 7, up to 252, then 3. Zeros and line breaks are among them, so the attachment shows
    // whether its encoding loses anything.
    for (int i = 0; i < 3000; ++i)
        pdf += char(i * 7);
    escribe(e.ruta("liquidación.pdf"), pdf);
    MensajeCorreo m;
    // The empty elements here and in ocultas must not reach the envelope, which lists To, then Cc,
    // then the blind copies.
    m.para = QStringList{"", "ana@correo.es"};
    m.conCopia = QStringList{"luis@correo.es"};
    m.ocultas = QStringList{"oculta@correo.es", "", "otra@correo.es"};
    m.adjuntos = QStringList{e.ruta("liquidación.pdf")};
    m.asunto = QStringLiteral("ENVIO LIQUIDACIÓN DEL 31/03/2009 CON UN ASUNTO LARGO QUE HAY QUE PARTIR EN VARIAS");
    // SMTP ends the message at a line with a lone dot. Unless the dots that start a line are
    // doubled or encoded on the way, the last line here would be taken for that end and the text
    // would not come back whole.
    m.texto = QStringLiteral("Señores: \r\n\r\n.Línea con punto al principio\r\n.");
    QList<int> progreso;
    const ResultadoEnvio r = EnviaCorreo(a, m, [&](int p) { progreso << p; });
    QVERIFY2(r.aceptado, qPrintable(r.explicacion));
    QCOMPARE(s.entregados.size(), 1);
    const auto& ent = s.entregados.first();
    QCOMPARE(ent.remitente, a.direcRespu);
    QCOMPARE(ent.destinatarios,
             (QStringList{"ana@correo.es", "luis@correo.es", "oculta@correo.es", "otra@correo.es"}));
    // The AUTH PLAIN form: a zero byte, the user, a zero byte and the password, 1 + 7 + 1 + 5 = 14
    // bytes. The length is given because the literal starts with a zero, where a plain C string
    // would end.
    QCOMPARE(s.credenciales, QByteArray("\0oficina\0cl@ve", 14));
    // The password may travel once encryption has begun, so no AUTH may show among the commands in
    // clear.
    for (const QString& o : s.ordenesEnClaro)
        QVERIFY2(!o.startsWith(QLatin1String("AUTH"), Qt::CaseInsensitive), qPrintable(o));
    QVERIFY(!progreso.isEmpty());

    const QJsonObject c = ServidorSmtpPrueba::Analiza(ent.datos, e.carpeta());
    QCOMPARE(c.value("From").toString(), QStringLiteral("Administración Núñez <oficina@example.com>"));
    QCOMPARE(c.value("To").toString(), QStringLiteral("ana@correo.es"));
    QCOMPARE(c.value("Cc").toString(), QStringLiteral("luis@correo.es"));
    // Blind recipients belong in the envelope alone; a trace of them in the data would show them
    // to the rest.
    QVERIFY(c.value("Bcc").isNull());
    QVERIFY(!ent.datos.contains("oculta@correo.es"));
    QCOMPARE(c.value("Subject").toString(), m.asunto);
    QCOMPARE(c.value("texto").toString(), m.texto);
    const QJsonArray adj = c.value("adjuntos").toArray();
    QCOMPARE(adj.size(), 1);
    QCOMPARE(adj[0].toObject().value("nombre").toString(), QStringLiteral("liquidación.pdf"));
    QCOMPARE(QByteArray::fromBase64(adj[0].toObject().value("datos").toString().toLatin1()), pdf);
}

void TstCorreo::sinTlsNoSaleNada_data()
{
    QTest::addColumn<bool>("plano");
    QTest::addColumn<QString>("explicacion");
    QTest::newRow("servidor sin cifrado") << true << "TLS";
    QTest::newRow("certificado no fiable") << false << "certificado";
}

void TstCorreo::sinTlsNoSaleNada()
{
    QFETCH(bool, plano);
    QFETCH(QString, explicacion);
    EntornoPrueba e;
    ServidorSmtpPrueba s(plano ? ServidorSmtpPrueba::Modo::Plano : ServidorSmtpPrueba::Modo::StartTls, e.carpeta());
    QVERIFY(s.arrancado());
    MensajeCorreo m;
    m.para = QStringList{"ana@correo.es"};
    m.asunto = QStringLiteral("Hola");
    const ResultadoEnvio r = EnviaCorreo(ajustes(s, false), m);
    QVERIFY(!r.aceptado);
    QVERIFY2(r.explicacion.contains(explicacion), qPrintable(r.explicacion));
    QVERIFY(!r.explicacion.contains(QLatin1String("cl@ve")));
    QVERIFY(s.entregados.isEmpty());
    QVERIFY(s.credenciales.isEmpty());
    // Neither AUTH nor MAIL may appear in clear: the send has to stop before it gives the password
    // or even the sender.
    for (const QString& o : s.ordenesEnClaro) {
        QVERIFY2(!o.startsWith(QLatin1String("AUTH"), Qt::CaseInsensitive), qPrintable(o));
        QVERIFY2(!o.startsWith(QLatin1String("MAIL"), Qt::CaseInsensitive), qPrintable(o));
    }
}

void TstCorreo::destinatarioRechazado()
{
    EntornoPrueba e;
    ServidorSmtpPrueba s(ServidorSmtpPrueba::Modo::StartTls, e.carpeta());
    QVERIFY(s.arrancado());
    s.rechaza = QStringLiteral("nadie@correo.es");
    MensajeCorreo m;
    // Just the second address is refused, but one refusal stops the message for both.
    m.para = QStringList{"ana@correo.es", "nadie@correo.es"};
    m.asunto = QStringLiteral("Hola");
    const ResultadoEnvio r = EnviaCorreo(ajustes(s), m);
    QVERIFY(!r.aceptado);
    QCOMPARE(r.explicacion, QStringLiteral("El servidor ha rechazado el destinatario nadie@correo.es "
                                           "(550 5.1.1 Recipient address rejected); no se ha enviado nada"));
    QCOMPARE(r.rechazados, QStringList{"nadie@correo.es (550 5.1.1 Recipient address rejected)"});
    QVERIFY(s.entregados.isEmpty());
}

// The server refuses one of three recipients: the message goes to none of them, and
// the refused one is named.
void TstCorreo::rechazadoEntreTres_data()
{
    // The mode travels as an int, which QFETCH handles without registering the enum, and is cast
    // back in the test.
    QTest::addColumn<int>("modo");
    QTest::newRow("starttls") << int(ServidorSmtpPrueba::Modo::StartTls);
    QTest::newRow("tls") << int(ServidorSmtpPrueba::Modo::Tls);
}

void TstCorreo::rechazadoEntreTres()
{
    QFETCH(int, modo);
    EntornoPrueba e;
    ServidorSmtpPrueba s(ServidorSmtpPrueba::Modo(modo), e.carpeta());
    QVERIFY(s.arrancado());
    s.rechaza = QStringLiteral("dos@correo.es");
    MensajeCorreo m;
    m.para = QStringList{"uno@correo.es"};
    m.ocultas = QStringList{"dos@correo.es;tres@correo.es"};
    m.asunto = QStringLiteral("Hola");
    AjustesCorreo a = ajustes(s);
    if (ServidorSmtpPrueba::Modo(modo) == ServidorSmtpPrueba::Modo::Tls)
        a.seguridad = SeguridadCorreo::Tls;
    const ResultadoEnvio r = EnviaCorreo(a, m);
    QVERIFY(!r.aceptado);
    QCOMPARE(r.rechazados, QStringList{"dos@correo.es (550 5.1.1 Recipient address rejected)"});
    QCOMPARE(r.explicacion, QStringLiteral("El servidor ha rechazado el destinatario dos@correo.es "
                                           "(550 5.1.1 Recipient address rejected); no se ha enviado nada"));
    QVERIFY(s.entregados.isEmpty());
}

// Every failure is told in Spanish, naming the server's own answer when it gave one;
// the password never shows.
void TstCorreo::fallosEnEspanol_data()
{
    // Picks the failure to provoke. In explicacion, %1 and %2 stand for the port and the CA path,
    // which are known at run time.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("explicacion");
    QTest::addColumn<bool>("claveRechazada");
    QTest::newRow("clave mala") << "clave"
                                << "El servidor de correo ha rechazado el usuario o la contraseña (respuesta del "
                                   "servidor: «535 5.7.8 Authentication credentials invalid»); no se ha enviado nada"
                                << true;
    QTest::newRow("nadie escucha") << "puerto"
                                   << "No se puede conectar con el servidor de correo «127.0.0.1:%1»; no se ha "
                                      "enviado nada"
                                   << false;
    QTest::newRow("certificado que no se lee")
        << "ca"
        << "El certificado del servidor de correo no es de confianza: no se puede leer el Certificado de la "
           "autoridad (CA) «%2»; no se ha enviado nada"
        << false;
}

void TstCorreo::fallosEnEspanol()
{
    QFETCH(QString, caso);
    QFETCH(QString, explicacion);
    QFETCH(bool, claveRechazada);
    EntornoPrueba e;
    ServidorSmtpPrueba s(ServidorSmtpPrueba::Modo::StartTls, e.carpeta());
    QVERIFY(s.arrancado());
    // ajustes() gives another password, so a session that reaches authentication is refused. The
    // cases "puerto" and "ca" fail earlier, and their claveRechazada stays false.
    s.claveEsperada = "otra";
    AjustesCorreo a = ajustes(s);
    if (caso == "puerto") {
        // Listening without a port number gets a free one from the system; once closed, nobody
        // answers there. The number is read before close(), after which serverPort() gives 0.
        QTcpServer libre;
        QVERIFY(libre.listen(QHostAddress::LocalHost));
        a.puerto = libre.serverPort();
        libre.close();
    }
    if (caso == "ca")
        a.ficheroCA = e.ruta("no-esta.pem");
    MensajeCorreo m;
    m.para = QStringList{"ana@correo.es"};
    m.asunto = QStringLiteral("Hola");
    const ResultadoEnvio r = EnviaCorreo(a, m);
    QVERIFY(!r.aceptado);
    // The marks are filled after the settings are changed, so they hold the values used in the
    // send; a text without marks stays as it is.
    explicacion.replace("%1", QString::number(a.puerto)).replace("%2", a.ficheroCA);
    QCOMPARE(r.explicacion, explicacion);
    QCOMPARE(r.claveRechazada, claveRechazada);
    QVERIFY(!r.explicacion.contains(a.paswUsuario));
    QVERIFY(s.entregados.isEmpty());
    // With the password the server expects, the same message goes.
    if (caso == "clave") {
        a.paswUsuario = "otra";
        const ResultadoEnvio bien = EnviaCorreo(a, m);
        QVERIFY2(bien.aceptado, qPrintable(bien.explicacion));
        // One delivery in total: the refused attempt left none on this same server.
        QCOMPARE(s.entregados.size(), 1);
    }
}

QTEST_GUILESS_MAIN(TstCorreo)
#include "tst_correo.moc"
