#pragma once
// Level and password of one permission (table Autoriza): the row is named by the running
// application, the program, the user and the company; nothing here adds or deletes a row.

#include "core/FunAutoriza.h"
#include "shell/Enlaces.h"
#include "shell/FunMantenimiento.h"

#include <QString>
#include <optional>

namespace velmor
{

struct ClaveAutoriza {
    QString programa;
    QString usuario;
    QString empresa;
    bool completa() const { return !programa.isEmpty() && !usuario.isEmpty() && !empresa.isEmpty(); }
};

struct NivelAutoriza {
    QString nivel; // "0" when the row never received one
    bool conPassword = false; // the stored hash is never shown
    // The row and its AUT_Nivel and AUT_Pasw as read, which a save requires unchanged.
    qint64 recno = 0;
    QVariantList leidos;
};

// The permission row as the maintenance save names it: the application and the three
// codes, then the level and the stored password.
FichaTabla FichaAutoriza();
QVariantList ClaveFichaAutoriza(const ClaveAutoriza& c);

// The permission of this application; nothing when there is none. ok false on a failed read
// (its error box shown).
std::optional<NivelAutoriza> LeeNivelAutoriza(const ClaveAutoriza& c, bool* ok = nullptr);

// The stored form of a typed permission password: hashed trimmed and in capitals, as the
// program check compares it; blanks only give the empty text (no password). Nothing, with
// the error pending, when the hash cannot be made.
std::optional<QString> HashPasswordAutoriza(const QString& tecleado);

// The search keyed to code field i (1 program, 2 user, 3 company): the rows of every
// application whose two other codes contain what their fields hold.
PeticionBusca PeticionBuscaAutoriza(int i, const ClaveAutoriza& c);

// The three codes of the row with that Recno.
std::optional<ClaveAutoriza> LeeClaveAutoriza(qint64 recno);

} // namespace velmor
