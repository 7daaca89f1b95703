#pragma once
// The confirmation code that the duplication and deletion runs ask for: the
// installation's key kClaveCodigoFinca, never shown.

#include <QString>
#include <functional>

class QWidget;

namespace velmor
{

// The calling window and the property code; answers 1 when the code was confirmed,
// -1 otherwise.
using ConfirmaCodigoFinca = std::function<int(QWidget* llamante, const QString& cdFin)>;

// Asks for the installation's confirmation code (the chief user sets it the first time).
int ConfirmaCodigoConDialogo(QWidget* llamante, const QString& cdFin);

} // namespace velmor
