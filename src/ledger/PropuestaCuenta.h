#pragma once

#include <QString>

namespace velmor
{

// The account its caller opens the sub-account window on.
struct PropuestaCuenta {
    QString cdCt;
};

} // namespace velmor
