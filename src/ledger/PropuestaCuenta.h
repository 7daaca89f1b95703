#pragma once

#include <QString>

namespace velmor
{

// What the sub-account window proposes for a new account, e.g. an owner's: the name,
// the tax id when the tax-id directory holds it, and the CCC when complete.
struct PropuestaCuenta {
    QString cdCt, txCt, cdPais, nif, cdDir, ccc;
};

} // namespace velmor
