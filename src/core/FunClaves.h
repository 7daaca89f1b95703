#pragma once
// Salted password hashes (Argon2id). Passwords are never stored or compared in clear.

#include <QChar>
#include <QString>
#include <cstddef>
#include <optional>

namespace velmor {

// The stored form of a password; the empty text for an empty password, and also when
// it cannot be made (see HashClaveAGrabar).
QString HashClave(const QString& clave);
// The stored form of a password about to be saved: the empty text for an empty
// password; nothing, with the error pending, when it cannot be made, so that a
// password is never saved empty in its place.
std::optional<QString> HashClaveAGrabar(const QString& clave);
// True when the typed password matches the stored form.
bool VerificaClave(const QString& clave, const QString& hash);
// Company and user passwords: 1 to 8 letters A to Z and digits, in capitals.
inline constexpr int kLargoMaxClave = 8;
bool ClaveAdmisible(const QString& clave);
// A key typed in a company's or a user's password box: the character in capitals when it
// is a letter A to Z or a digit, else nothing.
QChar FiltraTeclaClave(QChar tecla);

// Work factor of new hashes: Argon2id's interactive limits, or its minimum (test programs,
// which make thousands of hashes). A stored hash verifies with its own factor.
void PonCosteMinimoDeClaves(bool minimo);
// Memory granted to a new hash, in bytes; 0 takes the work factor's own. More than
// libsodium grants makes every new hash fail, as on a machine short of memory.
void PonMemoriaDeClaves(std::size_t bytes);

} // namespace velmor
