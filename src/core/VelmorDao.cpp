#include "core/VelmorDao.h"

#include "core/Estado.h"

namespace velmor {

bool AbreVelmorDao(bool exclusivo)
{
    // The exclusive mode was taken, when asked, by the opening of the shared base.
    (void)exclusivo;
    return Estado().ConexionVelmor.valida();
}

} // namespace velmor
