#pragma once
// Builders of the shared base's companies and users, and the two companies that
// every installation has.

#include "core/Sesion.h"

#include <optional>

namespace velmor {

// Workstation setting holding the system company's initial password in stored form;
// nothing, with the error pending, when a clear one cannot be hashed.
std::optional<QString> PaswInicialSystem();

// Creates Nw_Empresas when missing, then makes sure of the built-in companies.
bool CreaTablaNw_Empresas(const Base& base);
// Adds the test company "PRUEBA" and the system company "SYSTEM" when missing;
// an existing company is never changed.
bool AltaEmpresasPorDefecto(const Base& base);
// Creates Usuarios when missing, with the chief user.
bool CreaTablaUsuarios(const Base& base);

} // namespace velmor
