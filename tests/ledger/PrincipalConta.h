#pragma once
// The main window with the accounting windows on its menu, and the permissions table
// its items read.

#include "core/Estado.h"
#include "ledger/VentanasContabilidad.h"
#include "schema/FlsVelmor.h"
#include "shell/AAA_PrincipalAdo.h"

#include <memory>

namespace velmor::prueba
{

inline std::unique_ptr<AAA_PrincipalAdo> PrincipalConta()
{
    if (!CreaTablaAutoriza(Estado().ConexionVelmor))
        return {};
    InstalaVentanasContabilidad();
    return std::make_unique<AAA_PrincipalAdo>();
}

} // namespace velmor::prueba
