#pragma once
// Users of the shared base (table Usuarios): added, renamed, their password changed, and
// deleted with every permission they hold.

#include <QString>
#include <optional>

namespace velmor
{

// Key and name of the user; nothing when there is none (ok false on a failed read).
std::optional<QString> NombreUsuario(const QString& clave, bool* ok = nullptr);

enum class ResultadoUsuario { Grabado, YaExiste, Desaparecido, Fallo };
// A new user (nuevo) or a change of name; the stored password changes only when `clave` is
// given: its hash, or no password for the empty text. Fallo leaves the error pending.
ResultadoUsuario GrabaUsuario(
    bool nuevo, const QString& usuario, const QString& nombre, const std::optional<QString>& clave);

// In one transaction, the user's permissions of this application in every company and
// the user. False (nothing deleted, the error pending) on a failure.
bool AnulaUsuario(const QString& usuario);

} // namespace velmor
