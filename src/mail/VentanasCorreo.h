#pragma once
// The mail window, registered so that the main menu opens it.

namespace velmor {

void InstalaVentanasCorreo();

} // namespace velmor
