#pragma once
// A workstation for the column-report store: the control, layout-less and shared bases
// open on drive D, a folder of the test.

#include "PruebaListaTbq.h"
#include "schema/AbreBaseVelmor.h"

#include <QTest>

namespace velmor::prueba
{

inline void PreparaPuestoInformes(EntornoPrueba& e, SesionPrueba& s)
{
    PreparaPuestoListas(e, s);
    if (s.sesion().motor() == Motor::SQLite)
        e.cajas().si(); // the missing shared base
    if (!AbreBaseVelmor(false))
        QFAIL("shared base not opened");
    e.cajas().limpia();
}

} // namespace velmor::prueba
