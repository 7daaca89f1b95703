#pragma once
// Opening of the working company's accounting base on ConexionDalVex: created when
// missing (after asking), and every one of its tables created, checked and brought
// to the program's layout in the base's fixed order.

#include "schema/ActuDalVex.h"

namespace velmor
{

// True when the base is open and every table step answered true; false when the
// opening stopped (the step has said why). The program ends inside when the base
// cannot be opened or created, or when a backup question is declined. The company's
// constants come in m (its title-text length may be raised there, see OpTituloAdo).
bool AbreBaseDalVex(bool exclusivo, MedidasDalVex& m, const OpcionesDalVex& o = {});

} // namespace velmor
