/*
 * Ties each master window class to the text name it is registered under, all in one function to be
 * called before a window is opened by that name.
 */
#include "masters/VentanasMaestros.h"

#include "masters/frmCambioAdo.h"
#include "masters/frmDatNifAdo.h"
#include "masters/frmDivisasAdo.h"
#include "masters/frmIdentifAdo.h"
#include "masters/frmIdiomasAdo.h"
#include "masters/frmMunicipiosAdo.h"
#include "masters/frmPaisesAdo.h"
#include "masters/frmProvinciasAdo.h"
#include "shell/RegistraVentana.h"

namespace velmor
{

void InstalaVentanasMaestros()
{
    // The name is plain text that the compiler cannot check against the class, so renaming a class
    // means changing both.
    RegistraVentana<frmIdentifAdo>(QStringLiteral("frmIdentifAdo"));
    RegistraVentana<frmIdiomasAdo>(QStringLiteral("frmIdiomasAdo"));
    RegistraVentana<frmPaisesAdo>(QStringLiteral("frmPaisesAdo"));
    RegistraVentana<frmDivisasAdo>(QStringLiteral("frmDivisasAdo"));
    RegistraVentana<frmCambioAdo>(QStringLiteral("frmCambioAdo"));
    RegistraVentana<frmProvinciasAdo>(QStringLiteral("frmProvinciasAdo"));
    RegistraVentana<frmMunicipiosAdo>(QStringLiteral("frmMunicipiosAdo"));
    RegistraVentana<frmDatNifAdo>(QStringLiteral("frmDatNifAdo"));
}

} // namespace velmor
