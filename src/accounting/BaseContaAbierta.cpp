/*
 * Refuses work on a closed accounting base: BaseContaLista leaves error 91 pending, and
 * BaseContaAbierta calls it and then shows that error.
 */
#include "accounting/BaseContaAbierta.h"

#include "core/Mensajes.h"

namespace velmor
{

bool BaseContaLista(const Base& base, const QString& origen)
{
    if (base.valida())
        return true;
    PonErr(91, origen, QStringLiteral("Base de contabilidad no abierta"));
    return false;
}

bool BaseContaAbierta(const Base& base, const QString& origen)
{
    if (BaseContaLista(base, origen))
        return true;
    MuestraErrorProducido();
    return false;
}

} // namespace velmor
