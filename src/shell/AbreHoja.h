#pragma once
// Opening a workbook just written with the workstation's spreadsheet program.

#include <QString>

namespace velmor
{

// Opens the workbook, never waiting for it; when no program opens it, says where it
// was written.
void AbreHojaCalculo(const QString& fichero);

} // namespace velmor
