#pragma once
// The maintenance windows of properties, owners, concepts and columns, registered so
// that the main menu opens them.

#include <QString>

namespace velmor
{

void InstalaVentanasPropiedades();
// The sub-account window on a property's account, as the property window opens it.
void AbreCuentaDeFinca(const QString& cdCt);
struct PropuestaCuenta;
// The sub-account window on a new owner account, with the owner's data proposed.
void AbreCuentaDePropietario(const PropuestaCuenta& p);

} // namespace velmor
