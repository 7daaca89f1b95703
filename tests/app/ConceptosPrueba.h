#pragma once
// The concept grid's save, apart: its header's grid columns share names with the
// remittance grid's.

#include <QString>

namespace velmor::prueba
{

// Saves the property's concept grid with no row marked.
void GrabaConceptosSinCambios(const QString& cdFin);

} // namespace velmor::prueba
