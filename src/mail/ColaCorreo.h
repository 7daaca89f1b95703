#pragma once
// The settlement mails queued in ENVIOSMAIL: the text of each and the walk that
// sends them.

#include "core/Importe.h"
#include "core/Sesion.h"
#include "mail/Correo.h"

#include <QDate>
#include <QVariant>

namespace velmor {

struct FilaEnvioMail {
    qint64 recno = 0;
    QString doctoPdf, direcDelMail;
    QString testigo; // the session whose claim it had when read, empty when none
    QVariant tipoLiq, feLiq, txCo, txLocal, ptsLiquid, rbosPdtesProp; // Null when missing
};

// Subject and text of one queued settlement; amounts written with `mascara`.
QString AsuntoLiquidacion(const FilaEnvioMail& f);
QString TextoLiquidacion(const FilaEnvioMail& f, const QString& mascara);

// The first row of the queue still to send, whoever holds it; nothing when none.
std::optional<FilaEnvioMail> PrimeraFilaEnvioMail(const Base& kum);

struct ResumenCola {
    int enviados = 0;
    int fallidos = 0;
    bool interrumpido = false;
    QString ultimoError;
    bool claveRechazada = false; // the server refused the user or the password
    // The walk stopped at a refused login, an untrusted certificate, a server that
    // offers no encrypted connection, or one that cannot be reached or does not answer in
    // time: no mail could go, and the row stays queued with the rest.
    bool detenido = false;
    int pendientes = 0; // rows the queue still holds to send when the walk ends
    // Mails the server accepted whose rows could not leave the queue: not counted in
    // enviados, never sent again (their PDF names, and the base's answer).
    int sinConfirmar = 0;
    QStringList noConfirmados;
    QString errorConfirmacion;
    // One of them could not be marked as sent either: the walk stopped (detenido).
    bool baseRechaza = false;
};

// What the user is told of the mails accepted whose rows could not leave the queue.
QString TextoNoConfirmados(const ResumenCola& r);

struct OpcionesCola {
    QString carpetaPdf;   // the company's PDF folder, with its final separator
    QString mascara;      // amount mask
    std::function<bool()> sigue;                         // false stops before the next row
    std::function<void(int)> posicion; // the row's place in the walk, 0 to 100
    std::function<void(const FilaEnvioMail&)> antesDeFila; // subject and text shown
    std::function<void(const QString&)> normas;             // the status line
    ProgresoEnvio progreso;
    std::function<void(const FilaEnvioMail&, const QString&)> fallo;
};

// Sends every row in the queue's order, each claimed first by a conditional update
// that writes the session's token, so that no other workstation sends it too; the
// claim of a session that no longer runs is taken again. Each mail is the row as
// held and the PDF read while it is still held; a print of the settlement takes the
// row over, and its new version stays queued. A row leaves the queue once its mail was
// handed to the server, only the version sent, whether the server took it or refused
// it (`fallo` tells which). Every message goes on one connection, logged in once
// (again only after the server closed it). A refused login, an untrusted certificate
// or a server that cannot be reached or does not answer in time stops the walk at
// that row, told through `fallo`, and the row stays queued.
ResumenCola MandaLiquidacionesPendientes(const Base& kum, const AjustesCorreo& a, const OpcionesCola& o);

} // namespace velmor
