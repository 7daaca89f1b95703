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
enum class ResultadoAyuda {
    Grabada,
    YaExiste, // another workstation stored a note there meanwhile: nothing written
    Cambiada, // another workstation changed the note meanwhile: nothing written
    Borrada, // another workstation deleted the note meanwhile: not made again
    Fallo, // after the error box
};
// Stores the note. `leida` is the note as the window read it: without one the note is
// added only while none is stored; with it the note is written only while the stored
// one is still that text.
ResultadoAyuda GrabaAyuda(const Base& base, const QString& usuario, const QString& puesto,
    const QString& tipo, const QString& texto, const std::optional<QString>& leida = std::nullopt);
// Notes of a user under a help name.
int NumeroDeAyudas(const Base& base, const QString& usuario, const QString& puesto);
// Copies every note of the old help name to the new one; false after the error box.
bool CopiaAyudas(const Base& base, const QString& usuario, const QString& viejo, const QString& nuevo);

} // namespace velmor
