#pragma once
// The program's start before the main window: the accounting drive, the work
// folder, one running instance per workstation and user, the last session with its
// day rule, the shared bases and the program's version row.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace velmor
{

// Drive of the accounting bases, asked once per workstation.
QString DimeDiscoBaseDalVex();

// The workstation's work folder: scratch drive, data root, "FilesPto\", the
// application code and "\".
QString CarpetaTrabajo();

// The working year that the last session leaves: the stored year when it is not
// "@@" and the session was accepted today (UltimoDia, read only then, equal to
// today as dd/mm/yyyy); otherwise none.
QString EjercicioDelDia(const QString& ndEjer, const std::function<QString()>& ultimoDia, const QDate& hoy);

// Takes the lock of this program for the workstation and the user; false when
// another running instance holds it. LiberaInstancia gives it back.
bool BloqueaInstancia();
void LiberaInstancia();
// The lock file: in the work folder, named by the program, the computer and the user.
QString FicheroInstancia();

// Opens the session connection when it is not open, then the control base and the
// shared base with every shared table checked.
bool AbreBasesComunes();
// The test company's accounting, initiated on a new installation.
void IniciaContabilidadDePrueba();

// Brings the program's row of the version registry to the running revision; true
// when it changed (or was new), nothing after a database failure (error pending).
std::optional<bool> RegistraVersionPrograma();

// Whether the start may go on to the main window: refuses a start without engine,
// a second instance and a program name over 32 letters, deletes the leftover work
// files, restores the last session, sets the program's regional formats, opens the
// shared bases, records the version (showing the change history when it changed)
// and keeps the program's folder in the settings.
bool FunInicial(const QDate& hoy = QDate::currentDate());

} // namespace velmor
