#include "core/FunMotorBase.h"

#include "core/FunWindows.h"

namespace velmor {

QString PideDiscoDeBase(const QString& clave, const QString& propuesta, bool discoDeRed);

QString DimeDiscoComodos()
{
    return PideDiscoDeBase(QStringLiteral("FlsComodos"), DimeDirWindows().left(1), false);
}

} // namespace velmor
