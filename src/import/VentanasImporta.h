#pragma once
// The import window, registered so that the reserved-programs panel opens it.

namespace velmor
{

void InstalaVentanasImporta();

} // namespace velmor
