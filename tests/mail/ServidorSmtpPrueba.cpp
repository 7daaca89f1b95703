/*
 * Answers a mail client over the loopback with just enough SMTP for it to deliver messages, and
 * keeps what it was told in the server's public fields. Accepted sockets, unless the server is
 * mute, get a session: incoming bytes are cut into lines, and each line is answered or stored
 * according to the session's state. The server must be configured before the client reaches the
 * step concerned, and it answers only while its thread's event loop runs. A received message can
 * then be parsed by Python for checking.
 */
#include "ServidorSmtpPrueba.h"

#include "platform/Registro.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryFile>

namespace velmor::prueba {

namespace {

// Child of its socket, so it goes when the disconnected socket is deleted and the pointer to the
// socket stays valid throughout.
struct Sesion : QObject {
    QSslSocket* s = nullptr;
    ServidorSmtpPrueba* servidor = nullptr;
    ServidorSmtpPrueba::Modo modo{};
    // Bytes still without their CRLF; a command split over two reads waits here for its end.
    QByteArray pendiente;
    bool enDatos = false;
    bool esperaAuth = false;
    bool autenticado = false;
    ServidorSmtpPrueba::Entregado actual;

    void responde(const QByteArray& r) { s->write(r + "\r\n"); }

    // The password is what follows the last NUL: in "\0ofi\0Cl4ve" that NUL is at 4, so mid(5)
    // gives "Cl4ve". The attempt is counted before the check, so refused logins count too; with no
    // expected password set, any is accepted.
    void autentica(const QByteArray& credenciales)
    {
        servidor->credenciales = credenciales;
        ++servidor->intentosAuth;
        const QByteArray clave = credenciales.mid(credenciales.lastIndexOf('\0') + 1);
        if (!servidor->claveEsperada.isEmpty() && clave != servidor->claveEsperada) {
            responde("535 5.7.8 Authentication credentials invalid");
            return;
        }
        autenticado = true;
        responde("235 2.7.0 Authentication successful");
    }

    void linea(const QByteArray& l)
    {
        // Tested before any command, since a body line such as "QUIT" is text while the message is
        // open.
        if (enDatos) {
            if (l == ".") {
                enDatos = false;
                // Runs before the message joins `entregados`, so the callback must use its
                // argument.
                if (servidor->alRecibir)
                    servidor->alRecibir(actual);
                servidor->entregados << actual;
                actual = {};
                responde("250 2.0.0 Ok: queued");
                if (servidor->cierraTrasMensaje)
                    s->disconnectFromHost();
                return;
            }
            // Undoes the client's dot doubling: "..fin" is kept as ".fin". The CRLF is put back
            // because `lee` cut it off.
            actual.datos += (l.startsWith("..") ? l.mid(1) : l) + "\r\n";
            return;
        }
        if (!s->isEncrypted())
            servidor->ordenesEnClaro << QString::fromLatin1(l);
        if (esperaAuth) {
            esperaAuth = false;
            autentica(QByteArray::fromBase64(l));
            return;
        }
        const QByteArray orden = l.left(4).toUpper();
        if (orden == "EHLO" || orden == "HELO") {
            QList<QByteArray> r{"localhost"};
            // STARTTLS is offered only before encryption, and AUTH only after it or in plain mode,
            // so a client has to repeat EHLO after the handshake.
            if (modo == ServidorSmtpPrueba::Modo::StartTls && !s->isEncrypted())
                r << "STARTTLS";
            if (s->isEncrypted() || modo == ServidorSmtpPrueba::Modo::Plano)
                r << "AUTH PLAIN";
            // A hyphen announces another line and a space the last: "250-localhost", then "250
            // STARTTLS".
            for (int i = 0; i < r.size(); ++i)
                responde("250" + QByteArray(i + 1 < r.size() ? "-" : " ") + r[i]);
        } else if (l.toUpper() == "STARTTLS" && modo == ServidorSmtpPrueba::Modo::StartTls) {
            responde("220 2.0.0 Ready to start TLS");
            // The client begins its handshake on reading the 220, so that reply must leave in
            // clear before encryption starts.
            s->flush();
            s->startServerEncryption();
        } else if (orden == "AUTH") {
            const QList<QByteArray> p = l.split(' ');
            // "AUTH PLAIN xxx" carries the credentials as its third part; with fewer parts the
            // next line is taken as the answer.
            if (p.size() >= 3) {
                autentica(QByteArray::fromBase64(p[2]));
            } else {
                esperaAuth = true;
                responde("334 ");
            }
        } else if (orden == "MAIL") {
            actual = {};
            actual.remitente = QString::fromLatin1(l.mid(l.indexOf('<') + 1, l.indexOf('>') - l.indexOf('<') - 1));
            responde("250 2.1.0 Ok");
        } else if (orden == "RCPT") {
            const QString d = QString::fromLatin1(l.mid(l.indexOf('<') + 1, l.indexOf('>') - l.indexOf('<') - 1));
            if (d == servidor->rechaza) {
                responde("550 5.1.1 Recipient address rejected");
            } else {
                actual.destinatarios << d;
                responde("250 2.1.5 Ok");
            }
        } else if (orden == "DATA") {
            enDatos = true;
            responde("354 End data with <CR><LF>.<CR><LF>");
        } else if (orden == "QUIT") {
            responde("221 2.0.0 Bye");
            s->disconnectFromHost();
        } else if (orden == "RSET" || orden == "NOOP") {
            actual = {};
            responde("250 2.0.0 Ok");
        } else {
            responde("502 5.5.2 Error: command not recognized");
        }
    }

    // Reads do not follow line limits: one may bring half a line or several, so every complete
    // line is handled and the rest kept.
    void lee()
    {
        pendiente += s->readAll();
        int fin;
        while ((fin = pendiente.indexOf("\r\n")) >= 0) {
            const QByteArray l = pendiente.left(fin);
            pendiente.remove(0, fin + 2);
            linea(l);
        }
    }
};

} // namespace

// If the certificate cannot be made or opened, the server never listens and `arrancado()` stays
// false; callers must check it.
ServidorSmtpPrueba::ServidorSmtpPrueba(Modo modo, const QString& carpeta)
    : m_modo(modo)
    , m_cert(carpeta + QStringLiteral("/certificado.pem"))
    , m_clave(carpeta + QStringLiteral("/clave.pem"))
{
    if (modo != Modo::Plano) {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), m_clave, QStringLiteral("-out"), m_cert});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return;
        QFile c(m_cert), k(m_clave);
        if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly))
            return;
        m_certificado = QSslCertificate(&c, QSsl::Pem);
        m_llave = QSslKey(&k, QSsl::Ec, QSsl::Pem);
    }
    // No port is given, so the system picks a free one.
    m_arrancado = listen(QHostAddress::LocalHost);
}

void ServidorSmtpPrueba::incomingConnection(qintptr descriptor)
{
    ++conexiones;
    // An SSL socket even in plain mode, so one session class serves the three modes.
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    // The connection is counted and left open without a greeting, so the client waits for its own
    // timeout.
    if (mudo)
        return;
    if (m_modo != Modo::Plano) {
        socket->setLocalCertificate(m_certificado);
        socket->setPrivateKey(m_llave);
    }
    auto* sesion = new Sesion;
    sesion->setParent(socket);
    sesion->s = socket;
    sesion->servidor = this;
    sesion->modo = m_modo;
    connect(socket, &QSslSocket::readyRead, sesion, [sesion] { sesion->lee(); });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // With implicit TLS the greeting waits for the handshake; otherwise it is the first thing
    // sent.
    if (m_modo == Modo::Tls) {
        connect(socket, &QSslSocket::encrypted, sesion, [sesion] { sesion->responde("220 localhost ESMTP"); });
        socket->startServerEncryption();
    } else {
        sesion->responde("220 localhost ESMTP");
    }
}

// Returns an empty object when the file cannot be opened or Python fails or exceeds 30 seconds.
QJsonObject ServidorSmtpPrueba::Analiza(const QByteArray& datos, const QString& carpeta)
{
    QTemporaryFile f(carpeta + QStringLiteral("/correoXXXXXX.eml"));
    if (!f.open())
        return {};
    f.write(datos);
    // Another process reads the file by name, so the buffered bytes must be on disk first.
    f.flush();
    static const char* guion = R"(
import sys, json, base64, email, email.policy
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
r = {k: str(m[k]) if m[k] is not None else None for k in ('From', 'To', 'Cc', 'Bcc', 'Subject')}
r['texto'] = m.get_body(('plain',)).get_content()
r['adjuntos'] = [{'nombre': a.get_filename(), 'datos': base64.b64encode(a.get_payload(decode=True)).decode()}
                 for a in m.iter_attachments()]
print(json.dumps(r))
)";
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(guion), f.fileName()});
    if (!py.waitForFinished(30000) || py.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(py.readAllStandardOutput()).object();
}

void GrabaAjustesPrueba(const AjustesCorreo& a)
{
    DatosConfigCorreo d;
    d.quienManda = a.quienManda;
    d.hostCorreo = a.hostCorreo;
    d.direcRespu = a.direcRespu;
    d.puerto = a.puerto;
    d.seguridad = a.seguridad;
    GrabaConfigCorreo(d);
    SaveSetting("Circulares", "ConfigCorreoSaliente", "CertificadoCA", a.ficheroCA);
}

} // namespace velmor::prueba
