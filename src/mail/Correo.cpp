/*
 * Composes a mail as MIME text and sends it over SMTP with libcurl. ComponeCorreo validates
 * addresses and headers and reads the attachments before any connection is used, giving an
 * envelope of sender, recipients and finished bytes. EnviaSobre passes that envelope to
 * ConexionSmtp::envia on a worker thread, while the caller's event loop keeps running and receives
 * the progress. The connection object keeps one libcurl handle, so consecutive messages can share
 * a login. During a transfer the callbacks feed the bytes, report progress and collect the
 * server's replies, from which envia builds its result.
 */
#include "mail/Correo.h"

#include "core/Mensajes.h"

#include <QDateTime>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <curl/curl.h>

namespace velmor {

namespace {

// A line break inside a header value would end that header and let the rest be read as another
// one.
bool tieneSaltoDeLinea(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

// RFC 2047 encoded words of at most 45 bytes of text each, folded.
QByteArray palabraCodificada(const QString& texto)
{
    bool ascii = true;
    for (QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            ascii = false;
    // Text containing "=?" is encoded even when it is plain ASCII, since a mail reader could take
    // it for an encoded word and decode it. Longer text is encoded too, which splits it into
    // folded pieces.
    if (ascii && texto.size() <= 60 && !texto.contains(QLatin1String("=?")))
        return texto.toLatin1();
    QByteArray salida;
    QByteArray trozo;
    for (int i = 0; i < texto.size();) {
        // A surrogate pair is taken as one character. Each encoded word has to decode by itself,
        // so the bytes of a character must not be split between two.
        int n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QByteArray c = texto.mid(i, n).toUtf8();
        // With 44 bytes gathered, an "ñ" of 2 bytes would make 46, so the 44 go out and the "ñ"
        // starts the next word. 45 bytes become 60 base64 characters, 72 with the 12 of the
        // markers, within the 75 that RFC 2047 allows.
        if (trozo.size() + c.size() > 45) {
            salida += (salida.isEmpty() ? "" : "\r\n ") + QByteArray("=?UTF-8?B?") + trozo.toBase64() + "?=";
            trozo.clear();
        }
        trozo += c;
        i += n;
    }
    if (!trozo.isEmpty() || salida.isEmpty())
        salida += (salida.isEmpty() ? "" : "\r\n ") + QByteArray("=?UTF-8?B?") + trozo.toBase64() + "?=";
    return salida;
}

QByteArray base64EnLineas(const QByteArray& datos)
{
    const QByteArray b = datos.toBase64();
    QByteArray salida;
    // Room for the line breaks as well: 100 characters of base64 reserve 100 + 2 + 2 = 104, just
    // what two lines with their breaks take.
    salida.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76)
        salida += b.mid(i, 76) + "\r\n";
    return salida;
}

// Wider than tieneSaltoDeLinea: addresses go into SMTP commands as well as headers, so tabs, NUL
// and DEL count too.
bool tieneControl(const QString& s)
{
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// What is wrong with an address that would break a command or a header; empty when
// nothing is.
QString direccionRechazada(const QString& d)
{
    if (!tieneControl(d))
        return {};
    // Control characters become blanks so that the address can be shown in a one-line message.
    QString visible = d;
    for (QChar& c : visible)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    return QStringLiteral("La dirección de correo «") + visible
           + QStringLiteral("» lleva un salto de línea o un carácter de control");
}

// The recipients of a list: each element split at ";", blanks around each address
// and empty places dropped; false on the first that would break a command.
bool direcciones(const QStringList& lista, QStringList& salida, QString* error)
{
    for (const QString& e : lista) {
        for (const QString& parte : e.split(u';')) {
            const QString d = parte.trimmed();
            if (d.isEmpty())
                continue;
            if (const QString mal = direccionRechazada(d); !mal.isEmpty()) {
                if (error)
                    *error = mal;
                return false;
            }
            salida << d;
        }
    }
    return true;
}

// The name is put into a URL, where "/", "@", ":" or "?" would change which server or port is
// meant. Keeping to ASCII also means the conversion to Latin-1 in envia loses nothing. A literal
// IPv6 address is refused because of its colons.
bool hostValido(const QString& host)
{
    if (host.isEmpty())
        return false;
    for (QChar c : host)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-')
            return false;
    return true;
}

// Reading position over the bytes of a message. It points to them without owning them, so the
// envelope has to outlive the transfer.
struct Lectura {
    const QByteArray* datos;
    qsizetype posicion = 0;
};

// Read callback of libcurl, which calls it repeatedly for the next piece. A message of 40000 bytes
// with a buffer of 16384 goes out as 16384, 16384 and 7232; after that the result is 0, which
// libcurl takes as the end of the data.
size_t leeDatos(char* destino, size_t tam, size_t n, void* usuario)
{
    auto* l = static_cast<Lectura*>(usuario);
    const qsizetype quedan = l->datos->size() - l->posicion;
    const qsizetype cuantos = std::min<qsizetype>(quedan, qsizetype(tam * n));
    memcpy(destino, l->datos->constData() + l->posicion, size_t(cuantos));
    l->posicion += cuantos;
    return size_t(cuantos);
}

// The server's answer to each RCPT, read from the dialogue libcurl reports, and its
// last refusal (a reply of 4xx or 5xx).
struct Destinatarios {
    QString pendiente; // address of the last RCPT sent, until its answer
    // Received bytes that do not yet make a whole line: a reply may arrive split over several
    // calls.
    QByteArray resto;
    QStringList rechazados;
    QString negativa;
};

// A reply line as it can be shown: printable ASCII only, at most 200 characters.
QString lineaVisible(const QByteArray& l)
{
    QString r;
    for (char c : l.left(200))
        r += c >= 0x20 && c < 0x7f ? QChar::fromLatin1(c) : QChar(u' ');
    return r.trimmed();
}

int dialogo(CURL*, curl_infotype tipo, char* datos, size_t n, void* usuario)
{
    auto* d = static_cast<Destinatarios*>(usuario);
    if (tipo == CURLINFO_HEADER_OUT) {
        const QByteArray l(datos, qsizetype(n));
        if (l.startsWith("RCPT TO:")) {
            const qsizetype a = l.indexOf('<'), b = l.indexOf('>');
            // Only one address is remembered, so the pairing relies on each RCPT being answered
            // before the next is sent.
            d->pendiente = a >= 0 && b > a ? QString::fromLatin1(l.mid(a + 1, b - a - 1)) : QString();
        }
        // A new command starts a new exchange; an unfinished line from the previous one must not
        // be joined to its reply.
        d->resto.clear();
    } else if (tipo == CURLINFO_HEADER_IN) {
        d->resto += QByteArray(datos, qsizetype(n));
        qsizetype fin;
        while ((fin = d->resto.indexOf('\n')) >= 0) {
            const QByteArray l = d->resto.left(fin).trimmed();
            d->resto.remove(0, fin + 1);
            // The last line of a reply: three digits and a blank.
            if (l.size() < 4 || l.at(3) != ' ')
                continue;
            // Set for any refused command, login included, whereas rechazados takes only answers
            // to a RCPT.
            if (l.at(0) == '4' || l.at(0) == '5')
                d->negativa = lineaVisible(l);
            if (d->pendiente.isEmpty())
                continue;
            if (l.at(0) != '2')
                d->rechazados << d->pendiente + QStringLiteral(" (") + lineaVisible(l) + u')';
            // Later replies, such as the one to DATA, must not be charged to this recipient.
            d->pendiente.clear();
        }
    }
    return 0;
}

// Why a transfer failed, in the user's words.
QString motivoFallo(CURLcode r, const AjustesCorreo& a)
{
    const QString servidor = QStringLiteral("«") + a.hostCorreo + QStringLiteral(":") + QString::number(a.puerto)
                             + QStringLiteral("»");
    // envia derives its result flags from the same codes separately, so a code that changes its
    // meaning here may need the same change there.
    switch (r) {
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("El servidor de correo no admite conexión cifrada (TLS)");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("El certificado del servidor de correo no es de confianza");
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("El certificado del servidor de correo no es de confianza: no se puede leer "
                              "el Certificado de la autoridad (CA) «")
               + a.ficheroCA + QStringLiteral("»");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("No se ha podido establecer la conexión cifrada (TLS) con el servidor de correo ")
               + servidor;
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("No se encuentra el servidor de correo «") + a.hostCorreo + QStringLiteral("»");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("No se puede conectar con el servidor de correo ") + servidor;
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("El servidor de correo ") + servidor + QStringLiteral(" no ha respondido a tiempo");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("El servidor de correo ha rechazado el usuario o la contraseña");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("Se ha cortado la conexión con el servidor de correo ") + servidor;
    case CURLE_READ_ERROR:
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("Se ha interrumpido el envío del mensaje");
    case CURLE_OUT_OF_MEMORY:
        return QStringLiteral("No hay memoria suficiente para enviar el mensaje");
    default:
        return QStringLiteral("El servidor de correo ") + servidor + QStringLiteral(" no ha aceptado el mensaje (error ")
               + QString::number(int(r)) + u')';
    }
}

// Called by libcurl on the thread that runs the transfer. The total is 0 until the size of the
// upload is known, and the test also avoids dividing by it; 3000 of 12000 bytes reports 25. A
// result other than 0 would abort the transfer.
int informaProgreso(void* usuario, curl_off_t, curl_off_t, curl_off_t total, curl_off_t enviado)
{
    auto* p = static_cast<const ProgresoEnvio*>(usuario);
    if (*p && total > 0)
        (*p)(int(enviado * 100 / total));
    return 0;
}

} // namespace

// Counterpart of the split at ";" in direcciones. An empty element in the middle leaves ";;",
// which direcciones drops when it splits the text again.
QString JuntaLista(const QStringList& elementos)
{
    QString s;
    for (const QString& e : elementos) {
        if (!s.isEmpty())
            s += u';';
        s += e;
    }
    return s;
}

void MuestraFalloEnvio(const QString& explicacion)
{
    MuestraCaja(QStringLiteral("El envío del Email falló por las posibles razones:: ") + SaltosDeLinea(2) + explicacion,
                vbOKOnly, QString());
}

// Either the whole envelope comes back or nothing: any refused address, header or unreadable
// attachment ends the work with its reason in error, when the caller gave one.
std::optional<SobreCorreo> ComponeCorreo(const AjustesCorreo& a, const MensajeCorreo& m, QString* error)
{
    auto falla = [error](const QString& e) {
        if (error)
            *error = e;
        return std::nullopt;
    };
    if (const QString mal = direccionRechazada(a.direcRespu); !mal.isEmpty())
        return falla(mal);
    if (tieneSaltoDeLinea(a.quienManda) || tieneSaltoDeLinea(m.asunto))
        return falla(QStringLiteral("Un salto de línea no puede ir en el remitente ni en el asunto"));
    QStringList para, cc, bcc;
    // direcciones has already written the reason, so falla is not used here.
    if (!direcciones(m.para, para, error) || !direcciones(m.conCopia, cc, error)
        || !direcciones(m.ocultas, bcc, error))
        return std::nullopt;
    SobreCorreo s;
    s.remitente = a.direcRespu;
    // Hidden recipients appear only in this list, which becomes the RCPT commands. No header names
    // them, so the other recipients do not see them.
    s.destinatarios = para + cc + bcc;
    // Lists holding nothing but blanks and ";" end up here too, since direcciones drops the empty
    // places.
    if (s.destinatarios.isEmpty())
        return falla(QStringLiteral("El mensaje no tiene destinatarios"));

    // Separator of the parts. The body and the attachments are base64, whose alphabet has no "_",
    // so their lines cannot be mistaken for it.
    const QByteArray limite = "=_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray& t = s.datos;
    t += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    t += "From: ";
    if (!a.quienManda.isEmpty())
        t += palabraCodificada(a.quienManda) + " ";
    t += "<" + a.direcRespu.toUtf8() + ">\r\n";
    // Each address after the first goes on its own line; the leading blank marks it as a
    // continuation of the same header.
    if (!para.isEmpty())
        t += "To: " + para.join(QStringLiteral(",\r\n ")).toUtf8() + "\r\n";
    if (!cc.isEmpty())
        t += "Cc: " + cc.join(QStringLiteral(",\r\n ")).toUtf8() + "\r\n";
    t += "Subject: " + palabraCodificada(m.asunto) + "\r\n";
    const qsizetype arroba = a.direcRespu.lastIndexOf(u'@');
    const QString dominio = arroba >= 0 ? a.direcRespu.mid(arroba + 1) : QString();
    t += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + "@"
         + (dominio.isEmpty() ? QByteArray("localhost") : dominio.toUtf8()) + ">\r\n";
    t += "MIME-Version: 1.0\r\n";
    // The double line break closes the message's headers; what follows belongs to the parts.
    t += "Content-Type: multipart/mixed; boundary=\"" + limite + "\"\r\n\r\n";
    t += "--" + limite + "\r\n";
    t += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    // In base64 the accents and lines of any length travel as short ASCII lines.
    t += base64EnLineas(m.texto.toUtf8());
    for (const QString& ruta : m.adjuntos) {
        if (ruta.isEmpty())
            continue;
        QFile f(ruta);
        // An attachment that cannot be opened stops the whole message, so that it does not go out
        // without the document its text announces.
        if (!f.open(QIODevice::ReadOnly))
            return falla(QStringLiteral("No se puede leer el archivo adjunto ") + ruta);
        const QString nombre = QFileInfo(ruta).fileName();
        const bool pdf = nombre.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
        t += "--" + limite + "\r\n";
        t += QByteArray("Content-Type: ") + (pdf ? "application/pdf" : "application/octet-stream") + "; name=\""
             + palabraCodificada(nombre) + "\"\r\n";
        t += "Content-Transfer-Encoding: base64\r\n";
        // The name is percent-encoded as UTF-8: "Liquidación.pdf" becomes "Liquidaci%C3%B3n.pdf".
        t += "Content-Disposition: attachment; filename*=UTF-8''"
             + QUrl::toPercentEncoding(nombre) + "\r\n\r\n";
        t += base64EnLineas(f.readAll());
    }
    // The two final hyphens mark the end of the last part.
    t += "--" + limite + "--\r\n";
    return s;
}

namespace {

// Runs the work on a worker thread; the caller's events keep running meanwhile (a
// server in this process goes on answering).
void enHilo(const std::function<void()>& trabajo)
{
    // Without an application object there are no events to keep running, so the work is done on
    // the calling thread.
    if (!QCoreApplication::instance()) {
        trabajo();
        return;
    }
    QEventLoop espera;
    QThread* hilo = QThread::create(trabajo);
    // Connected before the start so that the signal cannot be missed. The loop lives in the
    // calling thread, so the quit is queued and still takes effect if the work ends before exec
    // begins.
    QObject::connect(hilo, &QThread::finished, &espera, &QEventLoop::quit);
    hilo->start();
    // Other slots of the caller can run during this wait, even ones that reach this code again.
    espera.exec();
    // The finished signal comes slightly before the thread really ends, and deleting a QThread
    // that is still running is an error.
    hilo->wait();
    delete hilo;
}

bool curlIniciado()
{
    // Initialised on the first call only, even with several threads; a failure is remembered for
    // the rest of the process.
    static const bool iniciado = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return iniciado;
}

} // namespace

// No connection is opened here: the handle is created by the first envia.
ConexionSmtp::ConexionSmtp(const AjustesCorreo& a)
    : m_ajustes(a)
{
}

ConexionSmtp::~ConexionSmtp()
{
    // The QUIT waits for the server's answer.
    if (CURL* c = static_cast<CURL*>(m_curl))
        enHilo([c] { curl_easy_cleanup(c); });
}

// Blocks until the transfer ends and calls progreso on the thread it runs on; EnviaSobre is the
// way in that keeps the caller's events going. The options are set again for each message because
// the handle survives between them.
ResultadoEnvio ConexionSmtp::envia(const SobreCorreo& s, const ProgresoEnvio& progreso)
{
    const AjustesCorreo& a = m_ajustes;
    if (!curlIniciado())
        return {false, QStringLiteral("No se ha podido iniciar el envío de correo")};
    if (!hostValido(a.hostCorreo)) {
        ResultadoEnvio r{false, QStringLiteral("Nombre del servidor de correo no válido")};
        // Every message with these settings would fail in the same way, so it counts as an
        // unreachable server, and that stops the walk of the queue.
        r.servidorInaccesible = true;
        return r;
    }
    // The handle keeps its connection between messages.
    if (!m_curl)
        m_curl = curl_easy_init();
    CURL* c = static_cast<CURL*>(m_curl);
    if (!c)
        return {false, QStringLiteral("No se ha podido iniciar el envío de correo")};
    // "smtps" is encrypted from the first byte; "smtp" begins in clear and changes to encryption
    // through STARTTLS.
    const QByteArray url = (a.seguridad == SeguridadCorreo::Tls ? QByteArray("smtps://") : QByteArray("smtp://"))
                           + a.hostCorreo.toLatin1() + ":" + QByteArray::number(a.puerto);
    const QByteArray de = "<" + s.remitente.toUtf8() + ">";
    curl_slist* rcpt = nullptr;
    // libcurl copies each text into the list, so the temporary may go; the list itself must last
    // until the transfer is over.
    for (const QString& d : s.destinatarios)
        rcpt = curl_slist_append(rcpt, QByteArray("<" + d.toUtf8() + ">").constData());
    char errorBuf[CURL_ERROR_SIZE] = {};
    Lectura lectura{&s.datos};
    const QByteArray usuario = a.usuDeCorreo.toUtf8();
    const QByteArray clave = a.paswUsuario.toUtf8();
    const QByteArray ca = a.ficheroCA.toLocal8Bit();
    // At least one second: libcurl takes a connection timeout of 0 as its own default instead of
    // no wait.
    const long espera = std::max(1, a.segundosEspera);

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Encryption is required, not just tried: a server without STARTTLS makes the transfer fail
    // before the user and password are sent.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    // This checks that a trusted authority signed the certificate, and the next option that the
    // certificate was issued for this host name.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    if (a.hayValid) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, clave.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    // The dialogue goes to the callback only (never to stderr): it names refused recipients.
    Destinatarios destinos;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, dialogo);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &destinos);
    // libcurl calls the debug function only in verbose mode; without it no refused recipient would
    // be known.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, leeDatos);
    curl_easy_setopt(c, CURLOPT_READDATA, &lectura);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(s.datos.size()));
    // The progress function is called only when this option is off.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, informaProgreso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &progreso);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuf);
    // Keeps libcurl from using signals for its timeouts, which do not suit a transfer on a worker
    // thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, espera);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, espera);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Gives up when less than 1 byte per second moves for twice the wait, 60 seconds with the
    // default of 30. There is no limit on the total time, so a large attachment can take as long
    // as it needs while it advances.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 2 * espera);

    CURLcode r = CURLE_OK;
    // The first round may reuse the open connection; the second, if needed, forces a new one.
    for (int intento = 0; intento < 2; ++intento) {
        // A repeat has to send the message from its first byte and without the answers of the
        // failed round.
        lectura.posicion = 0;
        destinos = {};
        curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, long(intento));
        r = curl_easy_perform(c);
        // Number of connections this transfer opened: 0 means it went over the one kept from
        // before.
        long nuevas = 0;
        curl_easy_getinfo(c, CURLINFO_NUM_CONNECTS, &nuevas);
        // The connection kept from the last message was closed by the server meanwhile
        // (without a word, or with its 421): once more, on a new one.
        const bool cortada = (r == CURLE_SEND_ERROR || r == CURLE_RECV_ERROR || r == CURLE_GOT_NOTHING)
                             && destinos.rechazados.isEmpty()
                             && (destinos.negativa.isEmpty() || destinos.negativa.startsWith(QLatin1String("421")));
        // A cut on a newly opened connection is a real failure and is not tried again.
        if (!cortada || nuevas > 0)
            break;
    }
    // Back to normal, so that the next message can use the connection left open.
    curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 0L);
    // Nothing of this message stays pointed at by the handle: the closing QUIT reports
    // neither dialogue nor progress.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, static_cast<curl_slist*>(nullptr));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, static_cast<char*>(nullptr));
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 1L);
    // Freed only after the handle has let go of it.
    curl_slist_free_all(rcpt);
    ResultadoEnvio res;
    res.aceptado = r == CURLE_OK;
    res.rechazados = destinos.rechazados;
    // Refused recipients come before the libcurl code, as they explain the failure better. None of
    // the connection flags is set in this case, so the walk of the queue goes on with the next
    // row.
    if (!res.aceptado && !res.rechazados.isEmpty()) {
        res.explicacion = QStringLiteral("El servidor ha rechazado ")
                          + (res.rechazados.size() == 1 ? QStringLiteral("el destinatario ")
                                                        : QStringLiteral("los destinatarios "))
                          + res.rechazados.join(QStringLiteral(", ")) + QStringLiteral("; no se ha enviado nada");
    } else if (!res.aceptado) {
        // libcurl's own text is English: the failure is told from its code and the
        // server's refusal, never from that text.
        res.claveRechazada = r == CURLE_LOGIN_DENIED;
        res.certificadoRechazado = r == CURLE_PEER_FAILED_VERIFICATION || r == CURLE_SSL_CACERT_BADFILE;
        res.sinCifrado = r == CURLE_USE_SSL_FAILED || r == CURLE_SSL_CONNECT_ERROR;
        // These flags tell the walk of the queue that other mails would fail too. A connection cut
        // midway sets none of them, so the next row is still tried.
        res.servidorInaccesible = r == CURLE_COULDNT_RESOLVE_HOST || r == CURLE_COULDNT_CONNECT
                                  || r == CURLE_OPERATION_TIMEDOUT;
        res.explicacion = motivoFallo(r, a);
        if (!destinos.negativa.isEmpty())
            res.explicacion += QStringLiteral(" (respuesta del servidor: «") + destinos.negativa + QStringLiteral("»)");
        res.explicacion += QStringLiteral("; no se ha enviado nada");
    }
    return res;
}

// Composes first: a message that cannot be composed returns its reason without touching the
// connection.
ResultadoEnvio EnviaCorreo(ConexionSmtp& conexion, const MensajeCorreo& m, const ProgresoEnvio& progreso)
{
    QString error;
    const std::optional<SobreCorreo> sobre = ComponeCorreo(conexion.ajustes(), m, &error);
    if (!sobre)
        return {false, error};
    return EnviaSobre(conexion, *sobre, progreso);
}

ResultadoEnvio EnviaSobre(ConexionSmtp& conexion, const SobreCorreo& sobre, const ProgresoEnvio& progreso)
{
    // Lives in the caller's thread. Progress comes from the worker thread and is queued to this
    // object, so progreso runs where the caller can update its windows.
    QObject contexto;
    const ProgresoEnvio aviso = [&contexto, progreso](int p) {
        if (progreso)
            QMetaObject::invokeMethod(&contexto, [progreso, p] { progreso(p); }, Qt::QueuedConnection);
    };
    ResultadoEnvio resultado;
    enHilo([&] { resultado = conexion.envia(sobre, aviso); });
    // Delivers the progress still queued; it would be lost when contexto is destroyed on return.
    QCoreApplication::sendPostedEvents(&contexto);
    return resultado;
}

ResultadoEnvio EnviaCorreo(const AjustesCorreo& a, const MensajeCorreo& m, const ProgresoEnvio& progreso)
{
    // A connection for this message alone: it is closed, with its QUIT, before the result reaches
    // the caller.
    ConexionSmtp conexion(a);
    return EnviaCorreo(conexion, m, progreso);
}

} // namespace velmor
