#pragma once
// The shared base of a test workstation, opened as the program opens it, and the
// rows the session tests change.

#include "EntornoPrueba.h"
#include "SesionPrueba.h"

namespace velmor::prueba
{

// Resets Estado() and the accounting constants and opens the shared base (every
// shared table, with its seed rows) on a workstation whose drive D is a folder of
// the test. False on failure.
bool AbreVelmorPrueba(EntornoPrueba& e, SesionPrueba& s);

// A user (added when missing) with a password in stored form; empty: none.
bool PonUsuario(const QString& clave, const QString& nombre, const QString& pasw);
// The stored form of a company's password; empty: none.
bool PonPaswEmpresa(const QString& empresa, const QString& pasw);
// A company with its main address in the tax-id directory.
bool AltaEmpresa(const QString& empresa, const QString& nif, const QString& nombre, int mesInicio = 1);
// What a user's password field holds.
QString PaswUsuario(const QString& clave);

} // namespace velmor::prueba
