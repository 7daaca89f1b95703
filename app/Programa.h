#pragma once
// The program's wiring: every hook, window opener and message responder that the
// windows and modules rely on, installed once at start-up. Tests of the program as a
// whole call it too and replace single hooks afterwards.

namespace velmor
{

void InstalaPrograma();

} // namespace velmor
