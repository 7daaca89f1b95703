#pragma once
// Permissions of the files the program creates: bases, their journals and the settings
// are readable by their owner only, or by owner and group where the folder that holds
// them is shared by a group (its group may write in it).

#include <QString>

namespace velmor {

// True when the folder's group may write in it.
bool CarpetaDeGrupo(const QString& carpeta);
// Creates the file empty, for its owner (and group, in a group's folder) only, when
// missing; false when it can be neither found nor created.
bool CreaFicheroPrivado(const QString& fichero);
// A folder just made inside a group's folder is opened to that group too, so that its
// members can create bases and journals in it.
void AbreCarpetaAlGrupo(const QString& carpeta);

} // namespace velmor
