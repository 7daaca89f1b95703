#pragma once
// The confirmation code that the duplication and deletion runs ask for: the password
// dialog checks what is typed against the installation's setting.

#include <QString>
#include <functional>

class QWidget;

namespace velmor
{

// The calling window and the property code; answers 1 when the code was confirmed,
// -1 otherwise.
using ConfirmaCodigoFinca = std::function<int(QWidget* llamante, const QString& cdFin)>;

} // namespace velmor
