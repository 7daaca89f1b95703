#pragma once
// The maintenance windows of properties, owners, concepts and columns, registered so
// that the main menu opens them.

namespace velmor
{

void InstalaVentanasPropiedades();

} // namespace velmor
