#include "properties/FunMayoresFinca.h"

namespace velmor
{

namespace
{
MayoresFinca g_mayores;
}

MayoresFinca& Mayores()
{
    return g_mayores;
}

void ReiniciaMayores()
{
    g_mayores = MayoresFinca();
}

QString CodigoCuentaFinca(const QString& mayor, const QString& cdFin)
{
    return mayor + cdFin;
}

QString CodigoCuentaPropietario(const QString& cdFin, const QString& cdPro)
{
    return g_mayores.MayorPropietario + cdFin + cdPro;
}

QStringList MayoresSubcuentasFinca()
{
    const MayoresFinca& m = g_mayores;
    return { m.MayorAdministrador, m.MayorBancoFinca, m.MayorClientes, m.MayorDeposito, m.MayorDescuadres,
        m.MayorProvisionFondos, m.MayorReservaLegal };
}

bool EsCodigoFinca(const QString& codigo)
{
    if (codigo.size() != 3)
        return false;
    for (QChar c : codigo)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace velmor
