#pragma once
// Salted password hashes (Argon2id). Passwords are never stored or compared in clear.

#include <QString>

namespace velmor {

// The stored form of a password; the empty text for an empty password.
QString HashClave(const QString& clave);
// True when the typed password matches the stored form.
bool VerificaClave(const QString& clave, const QString& hash);
// Work factor of new hashes: Argon2id's interactive limits, or its minimum (test programs,
// which make thousands of hashes). A stored hash verifies with its own factor.
void PonCosteMinimoDeClaves(bool minimo);

} // namespace velmor
