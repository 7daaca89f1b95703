#pragma once
// Tax ids (NIF, NIE-style K/L/M/X/Y ids, CIF), free-text keys and Spanish
// street-type abbreviations.

#include <QString>
#include <functional>

namespace velmor {

// Answers whether a country code exists in the countries table.
using ExistePais = std::function<bool(const QString& cdPais)>;

// True when the id is acceptable for the country; each refusal shows one message.
// Without existePais the country is not looked up.
bool ControlaNifCif(const QString& cdPais, const QString& nif, const ExistePais& existePais = {});

// Key filters: answer the key to let through (letters upper-cased) or 0.
int FiltraTeclaNif(int tecla, const QString& texto, const QString& seleccionado);
// Plain ASCII but the apostrophe, and the Spanish letters and signs; keys are Unicode
// code points ("€" is U+20AC). The answer is also written back into the key.
int FiltraTeclaTexto(int& tecla);

// The 30 street types of a Spanish address, in their order.
const QStringList& SiglasDireccion();
// True when a Spanish address begins with a known two-letter street type and a space.
bool ControlaSiglasDireccion(const QString& cdPais, const QString& direccion);

} // namespace velmor
