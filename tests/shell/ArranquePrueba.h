#pragma once
// What a test of a whole start leaves behind, dropped after it: its session's handles
// (dropped, not closed: the session is gone), the instance lock and the hooks it set.

#include "EntornoPrueba.h"
#include "accounting/FunDalVexDao.h"
#include "core/Estado.h"
#include "shell/Enlaces.h"
#include "shell/FunArranque.h"
#include "shell/FunPrincipal.h"

namespace velmor::prueba
{

inline void LimpiaArranque()
{
    Estado().sesion = nullptr;
    ReiniciaEstadoPrueba();
    CierraDalVexDao();
    LiberaInstancia();
    PonEnlacesSesion({});
    PonVisorNotas({});
}

} // namespace velmor::prueba
