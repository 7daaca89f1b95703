#pragma once
// Who is connected to the installation. On PostgreSQL each session names its
// workstation, user and company in its application name and the server's session
// list is read; on SQLite each workstation keeps a row of SesionesConectadas in the
// shared base from sign-in to exit, with its session's token: the row of a session
// that no longer runs is stale, left out and removed.

#include "core/Sesion.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace velmor
{

// Marks this workstation's session as connected, with the working company; called at
// sign-in. False with the pending error.
bool RegistraSesionConectada(const QString& puesto, const QString& usuario);
// Removes the mark; called at exit.
bool BorraSesionConectada();

struct SesionConectada {
    QString puesto;
    QString usuario;
    QString empresa;
};
// Every connected session; nothing (with the pending error) when it cannot be read.
std::optional<QList<SesionConectada>> SesionesConectadas();

// The roster of a base: one row per connection with the computer's name, the user's
// name, whether it is connected and whether the engine suspects it (Null when not).
// The shared base lists every session; any other base those of the working company.
std::optional<QList<QVariantList>> LeeUsuariosConectados(const Base& base);

// Keeps only the characters of codes 48 to 122 (digits, unaccented letters and the
// signs between them).
QString LimpiaTextoUsuario(const QString& texto);
// The grid cells of a roster row: each value that is not Null, cleaned, tab-separated.
QStringList CeldasUsuarioConectado(const QVariantList& fila);

} // namespace velmor
