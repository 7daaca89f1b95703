#pragma once
// The accounting windows (masters, titles, templates, entries, inquiries and the
// chart conversion), registered so that the main menu opens them.

#include <QString>
#include <functional>

namespace velmor
{

struct PantallaCuenta;

void InstalaVentanasContabilidad();
// The sub-account window on a property's account, as the property window opens it.
void AbreCuentaDeFinca(const QString& cdCt);
// The same, saving the account only when it passes what the property requires of it.
void AbreCuentaDeFincaExigida(const QString& cdCt, const std::function<bool(const PantallaCuenta&)>& exige);

} // namespace velmor
