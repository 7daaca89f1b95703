#pragma once
// Keys of the installation that confirm runs which cannot be undone (company deletion,
// property duplication and deletion): installation settings "Velmor"/"Instalacion"/
// <name>, kept only as salted hashes. Only the chief user "JEFE" sets or changes them.

#include <QString>
#include <functional>

namespace velmor
{

extern const QString kClaveAnulaEmpresa; // "PaswAnulaEmpresa"
extern const QString kClaveCodigoFinca; // "PaswCodigoFinca"

// The stored hash of a key; empty when none is installed (a clear value never counts).
QString HashClaveInstalacion(const QString& nombre);
// True when the signed-in user is the chief user.
bool EsUsuarioJefe();
// Stores the hash of a new key; refused (false) unless the chief user is signed in.
bool PonClaveInstalacion(const QString& nombre, const QString& clave);

// The window that asks for a key, where the chief user also sets or changes it;
// true when the key was confirmed or set. titulo: the caption naming the operation
// (empty: the window's own). Installed by the program.
using FnPideClaveInstalacion = std::function<bool(const QString& nombre, const QString& titulo)>;
FnPideClaveInstalacion PonPideClaveInstalacion(FnPideClaveInstalacion f);

// Asks for a key. With none installed, anyone but the chief user is told `sinClave`;
// the chief user sets it in the window. Without the window, a masked prompt with three
// tries. titulo captions the window or prompt with the operation. True when confirmed.
bool PideClaveInstalacion(const QString& nombre, const QString& sinClave, const QString& titulo = QString());

} // namespace velmor
