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

// One plain address: a single "@" with text on both sides, a "." in the domain,
// no blank, control character, list separator or character outside ASCII.
bool DireccionCorreoValida(const QString& direccion);

struct MensajeCorreo {
    QStringList para, conCopia, ocultas, adjuntos;
    QString asunto;
    QString texto;
    // Sent to the recipients the server accepts even when it refuses others.
    bool admiteRechazos = false;
};

// What goes to the server: envelope sender and recipients and the message text.
struct SobreCorreo {
    QString remitente;
    QStringList destinatarios;
    QByteArray datos;
    bool admiteRechazos = false;
};

// The message in MIME form, sender `DirecRespu` named `QuienManda`; Bcc addresses
// only in the envelope. Nothing, with the reason, when an address is not valid, a
// text for a header holds a line break or an attachment cannot be read.
std::optional<SobreCorreo> ComponeCorreo(const AjustesCorreo& a, const MensajeCorreo& m, QString* error);

struct ResultadoEnvio {
    bool aceptado = false;
    QString explicacion;
    // Recipients the server refused, each "address (its answer)".
    QStringList rechazados{};
    // The server refused the user or the password.
    bool claveRechazada = false;
    // The server's certificate could not be verified.
    bool certificadoRechazado = false;
};

using ProgresoEnvio = std::function<void(int porcentaje)>;

// SMTP through libcurl: STARTTLS demanded or implicit TLS, certificate verified,
// the credentials only over TLS. A refused recipient is named; it stops the message
// unless the envelope admits refusals, when the others still get it. Every failure
// is explained in Spanish, with the server's own answer when it gave one.
ResultadoEnvio EnviaSmtp(const AjustesCorreo& a, const SobreCorreo& s, const ProgresoEnvio& progreso);

// Composes and sends one message on a worker thread; pending window events keep
// running meanwhile. `progreso` is called on the caller's thread.
ResultadoEnvio EnviaCorreo(const AjustesCorreo& a, const MensajeCorreo& m, const ProgresoEnvio& progreso = {});

} // namespace velmor
