/*
 * Runs the concept save for one property with two freshly constructed, unfilled grids.
 */
#include "ConceptosPrueba.h"

#include "FixturaFincas.h"
#include "properties/FunConcpto.h"

namespace velmor::prueba
{

void GrabaConceptosSinCambios(const QString& cdFin)
{
    GrabaConceptos(Kum(), DalVex(), cdFin, MallaTexto(), MallaTexto());
}

} // namespace velmor::prueba
