#pragma once
// The maintenance windows of properties, owners, concepts and columns, registered so
// that the main menu opens them.

#include <QString>

namespace velmor
{

void InstalaVentanasPropiedades();
// The sub-account window on a property's account, as the property window opens it.
void AbreCuentaDeFinca(const QString& cdCt);

} // namespace velmor
