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

// The three-digit code of a property: its code plus the installation's number
// (setting "Velmor"/"Instalacion"/"ReglaCodigoFinca", three digits), modulo 1000.
QString CodigoConfirmacionFinca(const QString& cdFin);
// Asks for the code with the password dialog; what is expected is never shown.
int ConfirmaCodigoConDialogo(QWidget* llamante, const QString& cdFin);

} // namespace velmor
