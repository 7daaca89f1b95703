#include "accounting/BaseContaAbierta.h"

#include "core/Mensajes.h"

namespace velmor
{

bool BaseContaAbierta(const Base& base, const QString& origen)
{
    if (base.valida())
        return true;
    PonErr(91, origen, QStringLiteral("Base de contabilidad no abierta"));
    MuestraErrorProducido();
    return false;
}

} // namespace velmor
