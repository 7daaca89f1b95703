#pragma once
// Qt's own texts (file chooser, standard buttons, edit menus) in Spanish.

namespace velmor {

// Installs the Spanish translations that come with Qt; false when they are not
// installed (Qt's texts then stay in English). Once per process.
bool CargaTraduccionesQt();

} // namespace velmor
