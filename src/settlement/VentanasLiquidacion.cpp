/*
 * Binds nine window classes to their own class names, so that they can be opened by name, and
 * hands over the launcher functions for two of the print windows. It has to run before any of
 * those names is asked for.
 */
#include "settlement/VentanasLiquidacion.h"

#include "settlement/frmBalLiqLis.h"
#include "settlement/frmContaLiq.h"
#include "settlement/frmFraHonor.h"
#include "settlement/frmImpreFraHono.h"
#include "settlement/frmImpreLiquid.h"
#include "settlement/frmImprePreLiq.h"
#include "settlement/frmLiquid.h"
#include "settlement/frmModHonor.h"
#include "settlement/frmPreliq.h"
#include "shell/RegistraVentana.h"

#include <QApplication>

namespace velmor
{

void InstalaVentanasLiquidacion()
{
    RegistraVentana<frmBalLiqLis>(QStringLiteral("frmBalLiqLis"));
    RegistraVentana<frmContaLiq>(QStringLiteral("frmContaLiq"));
    RegistraVentana<frmFraHonor>(QStringLiteral("frmFraHonor"));
    RegistraVentana<frmImpreFraHono>(QStringLiteral("frmImpreFraHono"));
    RegistraVentana<frmImprePreLiq>(QStringLiteral("frmImprePreLiq"));
    // The function itself is handed over, not called: no window is opened during the registration.
    PonLanzadorImprePreLiq(AbreImprePreLiqDePreliq);
    RegistraVentana<frmImpreLiquid>(QStringLiteral("frmImpreLiquid"));
    PonLanzadorImpreLiquid(AbreImpreLiquidDeLiquid);
    RegistraVentana<frmLiquid>(QStringLiteral("frmLiquid"));
    RegistraVentana<frmModHonor>(QStringLiteral("frmModHonor"));
    RegistraVentana<frmPreliq>(QStringLiteral("frmPreliq"));
}

} // namespace velmor
