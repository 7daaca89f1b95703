#pragma once
// Permissions of the files the program creates: bases, their journals and the settings
// are readable by their owner only, or by owner and group where the folder that holds
// them is shared by a group (its group may write in it).

#include <QFileDevice>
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

// Makes one folder for its owner only (0700), opened to the group inside a group's
// folder; 0 when made, else the system's error number (EEXIST when it was there).
int CreaNivelPrivado(const QString& carpeta);
// Files holding owners' or bank data (PDFs, workbooks, listings) are private like the
// bases: each folder made on the way for its owner only (0700, or opened to the group
// inside a group's folder); false when it is not a folder afterwards.
bool CreaCarpetaPrivada(const QString& carpeta);
// True when a file can be made in the folder (tried, and removed at once).
bool CarpetaEscribible(const QString& carpeta);
// The file about to be written is made private: created empty when missing, its
// permissions narrowed when it exists (a writer that truncates keeps them). False when
// neither can be done.
bool PreparaFicheroPrivado(const QString& fichero);
// The same for a file already open for writing (a QSaveFile's copy included), before
// anything is written into it.
bool HazPrivado(QFileDevice& fichero);

} // namespace velmor
