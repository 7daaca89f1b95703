#pragma once
// Opening a workbook just written with the workstation's spreadsheet program.

#include <QString>
#include <QUrl>
#include <functional>

namespace velmor
{

// Opens the workbook, never waiting for it; when no program opens it, says where it
// was written. abre: the desktop's opener, replaced in tests.
void AbreHojaCalculo(const QString& fichero, const std::function<bool(const QUrl&)>& abre = {});

} // namespace velmor
