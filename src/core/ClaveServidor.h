#pragma once
// The database server's password: asked when the server requires one and neither the
// user's ~/.pgpass nor the system keychain has it; used for the session only, kept in
// the keychain when the user agrees, never written to a file, a log or a message.

#include "core/Sesion.h"

namespace velmor {

// Keychain account of a server login: "usuario@servidor:puerto".
QString CuentaServidor(const ParametrosServidor& p);

// Opens the server session; when the server asks for a password, takes the one kept in
// the keychain or asks for it (three tries). False with the pending error.
bool AbrePostgresConClave(Sesion& s, ParametrosServidor p);

} // namespace velmor
