#pragma once
// One outgoing message: its lists, its MIME text and its sending over SMTP with TLS.

#include "mail/ConfigCorreo.h"

#include <QByteArray>
#include <QStringList>
#include <functional>

namespace velmor {

// The elements joined with ";": an empty first element vanishes, an empty one after
// a value leaves an empty place ("", "a", "", "b" gives "a;;b").
QString JuntaLista(const QStringList& elementos);

// Each element of an address list may hold several addresses joined with ";".
struct MensajeCorreo {
    QStringList para, conCopia, ocultas, adjuntos;
    QString asunto;
    QString texto;
};

// What goes to the server: envelope sender and recipients and the message text.
struct SobreCorreo {
    QString remitente;
    QStringList destinatarios;
    QByteArray datos;
};

// The message in MIME form, sender `DirecRespu` named `QuienManda`; Bcc addresses
// only in the envelope. The form of an address is the server's to judge. Nothing,
// with the reason, when an address holds a line break or a control character, the
// sender or the subject a line break, there is no recipient or an attachment cannot be
// read.
std::optional<SobreCorreo> ComponeCorreo(const AjustesCorreo& a, const MensajeCorreo& m, QString* error);

// The box of a message that did not go, with its explanation.
void MuestraFalloEnvio(const QString& explicacion);

struct ResultadoEnvio {
    bool aceptado = false;
    QString explicacion;
    // Recipients the server refused, each "address (its answer)".
    QStringList rechazados{};
    // The server refused the user or the password.
    bool claveRechazada = false;
    // The server's certificate could not be verified.
    bool certificadoRechazado = false;
    // No encrypted connection could be made: the server offers no STARTTLS, or the TLS
    // handshake failed.
    bool sinCifrado = false;
    // The server could not be found or reached (a name that is no host's included), or
    // did not answer in time.
    bool servidorInaccesible = false;
};

using ProgresoEnvio = std::function<void(int porcentaje)>;

// SMTP through libcurl: STARTTLS demanded or implicit TLS, certificate verified,
// the credentials only over TLS. One connection serves every message sent through it:
// the first logs in, the next ones go on that connection while the server keeps it open.
// A refused recipient is named and stops the message. Every failure is explained in Spanish, with
// the server's own answer when it gave one. The connection is closed on a worker thread
// while window events keep running.
class ConexionSmtp {
public:
    explicit ConexionSmtp(const AjustesCorreo& a);
    ~ConexionSmtp();
    ConexionSmtp(const ConexionSmtp&) = delete;
    ConexionSmtp& operator=(const ConexionSmtp&) = delete;

    const AjustesCorreo& ajustes() const { return m_ajustes; }
    ResultadoEnvio envia(const SobreCorreo& s, const ProgresoEnvio& progreso);

private:
    AjustesCorreo m_ajustes;
    void* m_curl = nullptr;
};

// Composes and sends one message on a worker thread; pending window events keep
// running meanwhile. `progreso` is called on the caller's thread.
ResultadoEnvio EnviaCorreo(ConexionSmtp& conexion, const MensajeCorreo& m, const ProgresoEnvio& progreso = {});
// The same on a connection of its own.
ResultadoEnvio EnviaCorreo(const AjustesCorreo& a, const MensajeCorreo& m, const ProgresoEnvio& progreso = {});
// A message composed already (its attachments read), sent as EnviaCorreo sends.
ResultadoEnvio EnviaSobre(ConexionSmtp& conexion, const SobreCorreo& sobre, const ProgresoEnvio& progreso = {});

} // namespace velmor
