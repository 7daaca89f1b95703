/*
 * Turns the result of the installation key prompt into 1 or -1; neither parameter is used.
 */
#include "properties/ConfirmaCodigoFinca.h"

#include "core/ClavesInstalacion.h"

namespace velmor
{

int ConfirmaCodigoConDialogo(QWidget*, const QString&)
{
    return PideClaveInstalacion(kClaveCodigoFinca,
               QStringLiteral("No hay instalada ninguna clave para confirmar la duplicación o anulación de fincas"))
        ? 1
        : -1;
}

} // namespace velmor
