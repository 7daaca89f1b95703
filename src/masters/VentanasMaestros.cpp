#include "masters/VentanasMaestros.h"

#include "masters/frmCambioAdo.h"
#include "masters/frmDatNifAdo.h"
#include "masters/frmDivisasAdo.h"
#include "masters/frmIdentifAdo.h"
#include "masters/frmIdiomasAdo.h"
#include "masters/frmMunicipiosAdo.h"
#include "masters/frmPaisesAdo.h"
#include "masters/frmProvinciasAdo.h"
#include "shell/Enlaces.h"

#include <QApplication>

namespace velmor
{

namespace
{

template <typename Ventana>
void registraMaestro(const QString& nombre)
{
    PonAbridorVentana(nombre, [] {
        Ventana v(QApplication::activeWindow());
        v.exec();
    });
}

} // namespace

void InstalaVentanasMaestros()
{
    registraMaestro<frmIdentifAdo>(QStringLiteral("frmIdentifAdo"));
    registraMaestro<frmIdiomasAdo>(QStringLiteral("frmIdiomasAdo"));
    registraMaestro<frmPaisesAdo>(QStringLiteral("frmPaisesAdo"));
    registraMaestro<frmDivisasAdo>(QStringLiteral("frmDivisasAdo"));
    registraMaestro<frmCambioAdo>(QStringLiteral("frmCambioAdo"));
    registraMaestro<frmProvinciasAdo>(QStringLiteral("frmProvinciasAdo"));
    registraMaestro<frmMunicipiosAdo>(QStringLiteral("frmMunicipiosAdo"));
    registraMaestro<frmDatNifAdo>(QStringLiteral("frmDatNifAdo"));
}

} // namespace velmor
