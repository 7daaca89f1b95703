#pragma once
// The Windows folder of the workstation and the abrupt end of the program.

#include <QString>

namespace velmor {

// The Windows folder as the platform gives it; empty when it cannot tell. This
// platform has none: it answers the system drive's folder "C:\WINDOWS", so that
// the system drive proposed for local bases is C.
QString DirWindowsDelSistema();
// The folder given, when it is usable; otherwise shows why and ends the program.
QString CompruebaDirWindows(const QString& ruta);
// The Windows folder (for example C:\WINDOWS, without a final "\"); ends the
// program when there is none or it holds no drive.
QString DimeDirWindows();

// Releases the session's bases, the last opened first, and closes the session's
// connection; work not committed is rolled back.
void CierraBases();
// Closes the bases, lets pending events run and ends the program at once.
[[noreturn]] void CierraBasesYTermina();

} // namespace velmor
