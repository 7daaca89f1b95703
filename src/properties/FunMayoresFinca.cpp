#include "properties/FunMayoresFinca.h"

#include "core/Estado.h"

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

void PonMayoresDeSesion()
{
    const EstadoSesion& e = Estado();
    const auto toma = [](QString& destino, const QString& valor) {
        if (!valor.isEmpty())
            destino = valor;
    };
    toma(g_mayores.MayorAdministrador, e.MayorAdministrador);
    toma(g_mayores.MayorBancoFinca, e.MayorBancoFinca);
    toma(g_mayores.MayorClientes, e.MayorClientes);
    toma(g_mayores.MayorDeposito, e.MayorDeposito);
    toma(g_mayores.MayorDescuadres, e.MayorDescuadres);
    toma(g_mayores.MayorFinca, e.MayorFinca);
    toma(g_mayores.MayorPropietario, e.MayorPropietario);
    toma(g_mayores.MayorProvisionFondos, e.MayorProvisionFondos);
    toma(g_mayores.MayorReservaLegal, e.MayorReservaLegal);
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
