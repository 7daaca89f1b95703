#pragma once
// The accounting windows (masters, titles, templates, entries, inquiries and the
// chart conversion), registered so that the main menu opens them.

#include <QString>

namespace velmor
{

void InstalaVentanasContabilidad();
// The sub-account window on a property's account, as the property window opens it.
void AbreCuentaDeFinca(const QString& cdCt);

} // namespace velmor
