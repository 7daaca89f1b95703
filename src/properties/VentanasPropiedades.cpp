#include "properties/VentanasPropiedades.h"

#include "properties/frmAnulaFinca.h"
#include "properties/frmCoefPorCol.h"
#include "properties/frmConcpto.h"
#include "properties/frmDuplicaFinca.h"
#include "properties/frmFinca.h"
#include "properties/frmCambioAdo.h"
#include "properties/frmConcepAdo.h"
#include "properties/frmContarAdo.h"
#include "properties/frmCuentaAdo.h"
#include "properties/frmSecionAdo.h"
#include "properties/frmOperatiAdo.h"
#include "properties/frmTextoClavesAdo.h"
#include "properties/frmTituloAdo.h"
#include "properties/frmAsienAdo.h"
#include "properties/frmRldMayorAdo.h"
#include "properties/frmTipVtoAdo.h"
#include "properties/frmDatNifAdo.h"
#include "properties/frmDivisasAdo.h"
#include "properties/frmIdentifAdo.h"
#include "properties/frmIdiomasAdo.h"
#include "properties/frmMunicipiosAdo.h"
#include "properties/frmPaisesAdo.h"
#include "properties/frmProvinciasAdo.h"
#include "properties/frmPropi.h"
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

void AbreCuentaDeFinca(const QString& cdCt)
{
    AbreCuentaDePropietario(PropuestaCuenta { cdCt, {}, {}, {}, {}, {} });
}

void AbreCuentaDePropietario(const PropuestaCuenta& p)
{
    frmCuentaAdo v(QApplication::activeWindow());
    v.propuesta = p;
    v.txtCodRgtro(1)->setText(p.cdCt);
    v.exec();
}

void InstalaVentanasPropiedades()
{
    PonAbridorVentana(QStringLiteral("frmFinca"), [] {
        frmFinca v(QApplication::activeWindow());
        v.abreCuenta = AbreCuentaDeFinca;
        v.exec();
    });
    registra<frmDuplicaFinca>(QStringLiteral("frmDuplicaFinca"));
    registra<frmAnulaFinca>(QStringLiteral("frmAnulaFinca"));
    PonAbridorVentana(QStringLiteral("frmPropi"), [] {
        frmPropi v(QApplication::activeWindow());
        v.abreCuenta = AbreCuentaDePropietario;
        v.exec();
    });
    registra<frmConcpto>(QStringLiteral("frmConcpto"));
    registra<frmCoefPorCol>(QStringLiteral("frmCoefPorCol"));
    registra<frmIdentifAdo>(QStringLiteral("frmIdentifAdo"));
    registra<frmIdiomasAdo>(QStringLiteral("frmIdiomasAdo"));
    registra<frmPaisesAdo>(QStringLiteral("frmPaisesAdo"));
    registra<frmDivisasAdo>(QStringLiteral("frmDivisasAdo"));
    registra<frmCambioAdo>(QStringLiteral("frmCambioAdo"));
    registra<frmProvinciasAdo>(QStringLiteral("frmProvinciasAdo"));
    registra<frmMunicipiosAdo>(QStringLiteral("frmMunicipiosAdo"));
    registra<frmDatNifAdo>(QStringLiteral("frmDatNifAdo"));
    registra<frmSecionAdo>(QStringLiteral("frmSecionAdo"));
    registra<frmTipVtoAdo>(QStringLiteral("frmTipVtoAdo"));
    registra<frmConcepAdo>(QStringLiteral("frmConcepAdo"));
    registra<frmTextoClavesAdo>(QStringLiteral("frmTextoClavesAdo"));
    registra<frmOperatiAdo>(QStringLiteral("frmOperatiAdo"));
    registra<frmContarAdo>(QStringLiteral("frmContarAdo"));
    registra<frmCuentaAdo>(QStringLiteral("frmCuentaAdo"));
    registra<frmTituloAdo>(QStringLiteral("frmTituloAdo"));
    registra<frmRldMayorAdo>(QStringLiteral("frmRldMayorAdo"));
    registra<frmAsienAdo>(QStringLiteral("frmAsienAdo"));
}

} // namespace velmor
