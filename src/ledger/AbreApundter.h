#pragma once
// Opener of the third-party entry window frmApundterAdo.

class QWidget;

namespace velmor
{

// Shows frmApundterAdo modally over padre; nothing is handed over or back.
void AbreApundter(QWidget* padre = nullptr);

} // namespace velmor
