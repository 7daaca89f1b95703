#include "properties/ConfirmaCodigoFinca.h"

#include "core/ClavesInstalacion.h"

#include <QVariant>
#include <QWidget>

namespace velmor
{

int ConfirmaCodigoConDialogo(QWidget* llamante, const QString&)
{
    const bool ok = PideClaveInstalacion(kClaveCodigoFinca,
        QStringLiteral("No hay instalada ninguna clave para confirmar la duplicación o anulación de fincas"));
    if (llamante)
        llamante->setProperty("ResDeCon", ok ? 1 : -1);
    return ok ? 1 : -1;
}

} // namespace velmor
