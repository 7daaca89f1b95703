#pragma once
// Whether the logged-in user may run a program in the working company.

#include <QString>

namespace velmor {

// Key of the chief user, who may run every program.
QString UsuarioJefe();
bool VerSiLanza(const QString& programa);

// The chief user in the system company, compared exactly as stored, and what
// whoever else is told.
bool EsJefeEnSystem();
QString TextoSoloJefeEnSystem();

} // namespace velmor
