/*
 * Opens the server session and brings in a password only when the login turns out to need one. The
 * session tries first with what it was given; if that fails, a separate libpq connection finds out
 * why, and only a missing or rejected password leads on to the keychain and then to the prompt.
 * Any other cause goes back to the caller as the session's own error. A typed password is offered
 * to the keychain only after it has opened the session.
 */
#include "core/ClaveServidor.h"

#include "core/Mensajes.h"
#include "platform/Llavero.h"

#include <libpq-fe.h>

namespace velmor {

namespace {

enum class Acceso { Abre, FaltaClave, ClaveRechazada, Falla };

// What the server answers to this login, asked straight to the client library: the
// driver's texts are translated and do not say whether a password was missing.
Acceso pruebaAcceso(const ParametrosServidor& p, const QString& base)
{
    const QByteArray host = p.host.toUtf8();
    const QByteArray puerto = QByteArray::number(p.puerto);
    const QByteArray usuario = p.usuario.toUtf8();
    const QByteArray bd = base.toUtf8();
    const QByteArray clave = p.clave.toUtf8();
    const char* claves[] = { "host", "port", "user", "dbname", "connect_timeout", "password", nullptr };
    const char* valores[] = { host.constData(), puerto.constData(), usuario.constData(), bd.constData(), "15",
        clave.constData(), nullptr };
    // libpq stops at the first null keyword, so the password must stay last in both arrays. Left
    // out, libpq looks for one itself, in ~/.pgpass for example.
    if (p.clave.isEmpty())
        claves[5] = nullptr;
    // The 0 makes libpq take dbname as a plain name and not expand it as a connection string.
    PGconn* c = PQconnectdbParams(claves, valores, 0);
    Acceso a = Acceso::Falla;
    if (PQstatus(c) == CONNECTION_OK)
        a = Acceso::Abre;
    else if (PQconnectionNeedsPassword(c))
        a = Acceso::FaltaClave;
    else if (PQconnectionUsedPassword(c))
        a = Acceso::ClaveRechazada;
    // PQfinish is due for a failed connection as well; the state must be read before it.
    PQfinish(c);
    return a;
}

// The installation's database, as the session opens it; a refusal there that the
// server's "postgres" database does not repeat is no matter of the password (the
// database is missing or closed to the user).
Acceso pruebaAcceso(const ParametrosServidor& p)
{
    const Acceso a = pruebaAcceso(p, p.baseDatos);
    if (a != Acceso::ClaveRechazada)
        return a;
    // A missing database also fails after a password was used, and so looks like ClaveRechazada;
    // if "postgres" opens with the same login, the password was right and the answer becomes
    // Falla.
    const Acceso admin = pruebaAcceso(p, QStringLiteral("postgres"));
    return admin == Acceso::Abre ? Acceso::Falla : a;
}

const QString kTitulo = QStringLiteral("Password del Servidor de Bases de Datos");

void ofreceGuardar(Llavero* llavero, const ParametrosServidor& p)
{
    if (!llavero
        || MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Guardar el Password en el llavero del sistema,")
                + SaltosDeLinea(1) + QStringLiteral("para no pedirlo en los próximos inicios?") + SaltosDeLinea(4),
               vbYesNo + vbQuestion + vbDefaultButton2, kTitulo)
            != vbYes)
        return;
    if (!llavero->guarda(CuentaServidor(p), p.clave))
        MuestraMensaje(QStringLiteral("No se ha podido guardar el Password en el llavero del sistema")
                + SaltosDeLinea(2) + QStringLiteral("Para no pedirlo en cada inicio, escriba en el fichero ~/.pgpass")
                + SaltosDeLinea(1) + QStringLiteral("(modo 600) la línea «") + p.host + QLatin1Char(':') + QString::number(p.puerto)
                + QLatin1Char(':') + p.baseDatos + QLatin1Char(':') + p.usuario + QStringLiteral(":»")
                + SaltosDeLinea(1) + QStringLiteral("con el Password al final"),
            vbInformation, kTitulo);
}

} // namespace

QString CuentaServidor(const ParametrosServidor& p)
{
    return p.usuario + QLatin1Char('@') + p.host + QLatin1Char(':') + QString::number(p.puerto);
}

bool AbrePostgresConClave(Sesion& s, ParametrosServidor p)
{
    if (s.abrePostgres(p))
        return true;
    // Copied before the probe and the prompts, so that a failure unrelated to the password is
    // reported as the session first gave it.
    const ErrorProducido sinClave = Err();
    const Acceso acceso = pruebaAcceso(p);
    if (acceso != Acceso::FaltaClave && acceso != Acceso::ClaveRechazada) {
        PonErr(sinClave.numero, sinClave.origen, sinClave.descripcion);
        return false;
    }
    const QString cuenta = CuentaServidor(p);
    Llavero* llavero = LlaveroActivo();
    if (llavero) {
        if (const auto guardada = llavero->lee(cuenta)) {
            // p is this function's own copy, so the caller's parameters do not receive the
            // password. If the kept one fails, the prompt follows.
            p.clave = *guardada;
            if (s.abrePostgres(p))
                return true;
        }
    }
    for (int intento = 0; intento < 3; ++intento) {
        p.clave = PideClave(SaltosDeLinea(4) + QStringLiteral("El servidor «") + p.host + QLatin1Char(':')
                + QString::number(p.puerto) + QStringLiteral("» pide el Password") + SaltosDeLinea(1)
                + QStringLiteral("del usuario «") + p.usuario + QStringLiteral("»") + SaltosDeLinea(4),
            kTitulo);
        if (p.clave.isEmpty()) {
            // Cancelled: the caller's question says what was not opened.
            PonErr(ErrCanceladoUsuario, kTitulo, QStringLiteral("No se ha indicado el Password"));
            return false;
        }
        if (s.abrePostgres(p)) {
            ofreceGuardar(llavero, p);
            return true;
        }
        // Only a rejected password earns another try; a server that stops answering in between
        // ends the loop at once.
        if (pruebaAcceso(p) != Acceso::ClaveRechazada)
            return false;
        MuestraMensaje(QStringLiteral(" Password Incorrecto"), vbExclamation, kTitulo);
    }
    return false;
}

} // namespace velmor
