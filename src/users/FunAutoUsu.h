#pragma once
// The permission grid: one row per program of the menu and company, one column per user;
// a cell is permitted when its Autoriza row exists for the running application.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmor
{

struct FilaAutoriza {
    QString programa;
    QString descripcion;
    QString empresa;
};

// Company keys but "SYSTEM" in key order; only `empresa` when given. Nothing on a failed read.
std::optional<QStringList> EmpresasAutorizables(const QString& empresa = {});
// Users but the chief, in key order; nothing when the chief user is missing or the read failed
// (jefeFalta tells which).
std::optional<QStringList> UsuariosAutorizables(bool* jefeFalta = nullptr);

// Every program the menu checks, for each company, in the menu's order; sorted by program
// then company, or by company then program.
QList<FilaAutoriza> FilasAutoriza(const QStringList& empresas, bool porEmpresa);

// The user's permitted cells among those companies, as ClaveCelda keys.
std::optional<QSet<QString>> PermisosDeUsuario(const QString& usuario, const QStringList& empresas);
QString ClaveCelda(const QString& empresa, const QString& programa);

struct CambioAutoriza {
    QString programa;
    QString empresa;
    QString usuario;
    bool permitido = false;
};

// Writes the changed cells under the semaphore, in one transaction: a permitted cell adds
// its row when missing (an existing one keeps its level and password), a forbidden one
// deletes it. A user or company of a permitted cell that is gone refuses the save; a
// refusal or a failure is told and undoes them all.
bool GrabaAutorizaciones(const QList<CambioAutoriza>& cambios);

} // namespace velmor
