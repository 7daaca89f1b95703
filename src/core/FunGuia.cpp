#include "core/FunGuia.h"

#include "core/FlsGranGuia.h"
#include "core/Mensajes.h"

namespace velmor {

QString DimeCosaDeGranGuia(const QString& aplica, const QString& empresa, const QString& clave,
                           const QString& porDefecto)
{
    return CosaDeGranGuiaAdo(QStringLiteral("G"), clave, porDefecto, aplica, empresa);
}

bool PonCosaDeGranGuia(const QString& aplica, const QString& empresa, const QString& clave, const QString& valor)
{
    if (clave.isEmpty()) {
        const QString titulo = QStringLiteral("Error Parámetro Funcion OldIniAlGranGuia");
        MuestraMensaje(titulo + SaltosDeLinea(2) + QStringLiteral("No se ha indicado Clave del Guia"), vbExclamation,
                       titulo);
        return false;
    }
    bool ok = false;
    CosaDeGranGuiaAdo(QStringLiteral("P"), clave, valor, aplica, empresa, &ok);
    return ok;
}

} // namespace velmor
