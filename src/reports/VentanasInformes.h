#pragma once
// The windows of this folder that the program opens by name.

namespace velmor
{

// Openers of the accounting inquiry windows; called once by the program's wiring.
void InstalaVentanasInformes();

} // namespace velmor
