#pragma once
// The main window with the accounting windows on its menu, and the permissions table
// its items read. The chart hook the registration sets goes with the window: a later
// test's bases are made without it.

#include "core/Estado.h"
#include "ledger/VentanasContabilidad.h"
#include "schema/FlsDalVexTitulos.h"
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
    auto w = std::make_unique<AAA_PrincipalAdo>();
    QObject::connect(w.get(), &QObject::destroyed, [] { PonGeneraTitulosPlan08({}); });
    return w;
}

} // namespace velmor::prueba
