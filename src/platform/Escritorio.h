#pragma once
// Opening a file with the desktop's program for its kind.

#include <QString>
#include <functional>

namespace velmor {

// Opens the file with the desktop's opener (xdg-open), never waiting for it. alAcabar
// runs once the opener is done: false when there is none, it cannot start or it ends
// with an error (no program for the file, or one that failed to open it).
void AbreConEscritorio(const QString& fichero, std::function<void(bool abierto)> alAcabar);

} // namespace velmor
