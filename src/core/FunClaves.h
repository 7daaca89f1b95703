#pragma once
// Salted password hashes (Argon2id). Passwords are never stored or compared in clear.

#include <QChar>
#include <QString>

namespace velmor {

// The stored form of a password; the empty text for an empty password.
QString HashClave(const QString& clave);
// True when the typed password matches the stored form.
bool VerificaClave(const QString& clave, const QString& hash);
// Passwords are compared as typed (letter case counts), 1 to 64 characters, no blanks.
inline constexpr int kLargoMaxClave = 64;
bool ClaveAdmisible(const QString& clave);
// A key typed in a password box: the character itself, or nothing when it cannot be part of a
// password.
QChar FiltraTeclaClave(QChar tecla);

// Work factor of new hashes: Argon2id's interactive limits, or its minimum (test programs,
// which make thousands of hashes). A stored hash verifies with its own factor.
void PonCosteMinimoDeClaves(bool minimo);

} // namespace velmor
