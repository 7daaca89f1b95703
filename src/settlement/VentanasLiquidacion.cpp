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
#include "shell/Enlaces.h"

#include <QApplication>

namespace velmor
{

namespace
{

template <typename Ventana>
void registra(const QString& nombre)
{
    PonAbridorVentana(nombre, [] {
        Ventana v(QApplication::activeWindow());
        v.exec();
    });
}

} // namespace

void InstalaVentanasLiquidacion()
{
    registra<frmBalLiqLis>(QStringLiteral("frmBalLiqLis"));
    registra<frmContaLiq>(QStringLiteral("frmContaLiq"));
    registra<frmFraHonor>(QStringLiteral("frmFraHonor"));
    registra<frmImpreFraHono>(QStringLiteral("frmImpreFraHono"));
    registra<frmImprePreLiq>(QStringLiteral("frmImprePreLiq"));
    PonLanzadorImprePreLiq(AbreImprePreLiqDePreliq);
    registra<frmImpreLiquid>(QStringLiteral("frmImpreLiquid"));
    PonLanzadorImpreLiquid(AbreImpreLiquidDeLiquid);
    registra<frmLiquid>(QStringLiteral("frmLiquid"));
    registra<frmModHonor>(QStringLiteral("frmModHonor"));
    registra<frmPreliq>(QStringLiteral("frmPreliq"));
}

} // namespace velmor
