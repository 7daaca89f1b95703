/*
 * Holds the fixed table of collection places, built on the first call and handed out by reference
 * from then on.
 */
#include "properties/LugaresCobro.h"

namespace velmor
{

const QList<LugarCobro>& LugaresCobro()
{
    static const QList<LugarCobro> lugares {
        { u'A', QStringLiteral("Abogado") },
        { u'C', QStringLiteral("Cobrador") },
        { u'D', QStringLiteral("Despacho") },
        { u'P', QStringLiteral("Portero") },
        { u'B', QStringLiteral("Banco") },
    };
    return lugares;
}

} // namespace velmor
