#pragma once

namespace velmor
{

// Openers of the users' and permissions' windows.
void InstalaVentanasUsuarios();

} // namespace velmor
