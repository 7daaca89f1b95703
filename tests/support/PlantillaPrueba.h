#pragma once
// Bases prepared once for the test run and copied for each test that asks for them.

#include "EntornoPrueba.h"
#include "SesionPrueba.h"

#include <functional>

namespace velmor::prueba {

// Makes a test's bases and sets the session's state over them; with copiadas the bases
// already hold what it makes (copied from the template) and it only sets the state, as
// it does on opening existing bases.
using PasoPlantilla = std::function<bool(EntornoPrueba& e, SesionPrueba& s, bool copiadas)>;

// The first test of the run that asks for `clave` on its engine runs `prepara` in an
// environment and a session of its own and keeps the bases it made (SQLite files in the
// run's folder VELMOR_PLANTILLAS, made afresh by the CTest fixture "plantillas"; a
// database of the run's PostgreSQL server); every test then starts from a copy and runs
// `prepara` with copiadas. Outside a run, or when the test has made bases or settings
// already, `prepara` makes them in place. Inside `prepara`, another DesdePlantilla over
// the copied bases only sets its state.
bool DesdePlantilla(EntornoPrueba& e, SesionPrueba& s, const QString& clave, const PasoPlantilla& prepara);

} // namespace velmor::prueba
