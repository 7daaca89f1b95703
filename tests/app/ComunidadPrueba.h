#pragma once
// A community kept through the routines of the property, owner, account, column and
// concept windows.

#include "core/Sesion.h"

#include <QString>
#include <QList>
#include <QStringList>
#include <memory>
#include <utility>

namespace velmor
{
class AAA_PrincipalAdo;
}

namespace velmor::prueba
{

class EntornoPrueba;
class SesionPrueba;

// A fresh installation before its first start: the program's registration, the company
// and user the session dialog chooses (JEFE), the test's answers to every notice. With
// conDialogo the session dialog itself opens, for the test to type in it.
void PreparaInstalacionNueva(EntornoPrueba& e, SesionPrueba& s, Motor motor,
    const QString& empresa = QStringLiteral("PRUEBA"), bool conDialogo = false);
// The program started on a fresh installation as its first user would: the program's
// registration, the company and user chosen (JEFE), the installation's questions
// answered (the engine, and on SQLite the bases created). The main window, or nothing.
std::unique_ptr<AAA_PrincipalAdo> ArrancaInstalacionNueva(EntornoPrueba& e, SesionPrueba& s, Motor motor,
    const QString& empresa = QStringLiteral("PRUEBA"), bool conDialogo = false);

// Sections and accounting concepts as their maintenance windows add them.
bool AltaFichasContaPrueba(const QList<std::pair<QString, QString>>& secciones, const QList<std::pair<QString, QString>>& conceptos);

// The property's account (with its tax id and CCC) and the property, quarterly at a
// fee of 50 a month; one owner per name (codes 001, 002...), each paying by bank
// and with the account the owner window proposes; column 1 GENERAL of 100 parts
// split as given; the concepts given in column 1 through the concept grid; the owners'
// monthly fees, when given. False at the first step that fails.
bool AltaComunidadPrueba(const QString& cdFin, const QString& ccc, const QStringList& nombres, const QStringList& partes,
    const QStringList& conceptos, const QStringList& honorarios = {});
// The same on a property that exists: its owners (with their monthly fees, when
// given), column and concepts. The owners before "primero" are already kept.
bool AltaPropietariosPrueba(const QString& cdFin, const QString& ccc, const QStringList& nombres, const QStringList& partes,
    const QStringList& conceptos, const QStringList& honorarios = {}, int primero = 0);

} // namespace velmor::prueba
