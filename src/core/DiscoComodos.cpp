/*
 * Gets a disk from PideDiscoDeBase, passing along the first character of DimeDirWindows().
 */
#include "core/FunMotorBase.h"

#include "core/FunUbicaciones.h"
#include "core/FunWindows.h"

namespace velmor {

QString DimeDiscoComodos()
{
    return PideDiscoDeBase(QStringLiteral("FlsComodos"), DimeDirWindows().left(1), false);
}

} // namespace velmor
