#pragma once
// Spanish bank account codes (CCC): bank 4, branch 4, control digits 2 (or "**"),
// account number 10.

#include <QString>

namespace velmor {

// True when the code passes; one box for the first fault found.
bool ControlaCCC(const QString& codigo, bool vacioPermitido);
// The fault as a short text, empty when the code passes; shows nothing.
QString ControlaCCCSinMensaje(const QString& codigo);

} // namespace velmor
