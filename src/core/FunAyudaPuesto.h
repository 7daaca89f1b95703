#pragma once
// Personal help notes: one free text per user, help name and kind, kept in table
// Ayuda_UsuarioMasPuesto of the column-report store. The help name of a
// workstation lives in its settings.

#include "core/Sesion.h"

#include <QString>
#include <optional>

namespace velmor {

// Creates the table when it is missing; false when it cannot.
bool OpenAyudaxPuesto(const Base& base);

// The workstation's help name; the first time, the user's key, which is then stored.
QString NombreDeLaAyuda(const QString& usuario);
void GuardaNombreDeLaAyuda(const QString& nombre);

// The note of a user, help name and kind ("1", "2" or "3"); nothing when there is none.
std::optional<QString> LeeAyuda(const Base& base, const QString& usuario, const QString& puesto, const QString& tipo);
// Stores the note, replacing the one there was; false after the error box.
bool GrabaAyuda(const Base& base, const QString& usuario, const QString& puesto, const QString& tipo,
                const QString& texto);
// Notes of a user under a help name.
int NumeroDeAyudas(const Base& base, const QString& usuario, const QString& puesto);
// Copies every note of the old help name to the new one; false after the error box.
bool CopiaAyudas(const Base& base, const QString& usuario, const QString& viejo, const QString& nuevo);

} // namespace velmor
