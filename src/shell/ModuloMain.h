#pragma once
// The program's entry: the start-up sequence up to the main window; its application
// object is core's.

#include "core/Aplicacion.h"
#include "shell/AAA_PrincipalAdo.h"

#include <memory>

namespace velmor
{

// The start: application list, splash, data root, scratch drive, engine, the drives
// of the shared, accounting and property bases (each asked the first time), the
// checks and shared bases of FunInicial, then the main window loaded, shown and
// activated. Nothing when the start stops before the main window; FinDelPrograma
// when a step ends the program at once.
std::unique_ptr<AAA_PrincipalAdo> Main();

// The Windows fonts that the program names, mapped to their metric twins.
void SustituyeFuentes();

} // namespace velmor
