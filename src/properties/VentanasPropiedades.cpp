/*
 * Links window names to the code that opens them, so it must run before any of these windows is
 * asked for by name.
 */
#include "properties/VentanasPropiedades.h"

#include "properties/frmAnulaFinca.h"
#include "properties/frmCoefPorCol.h"
#include "properties/frmConcpto.h"
#include "properties/frmDuplicaFinca.h"
#include "properties/frmFinca.h"
#include "properties/frmPropi.h"
#include "ledger/VentanasContabilidad.h"
#include "shell/RegistraVentana.h"

#include <QApplication>

namespace velmor
{

void InstalaVentanasPropiedades()
{
    // This window has an opener of its own because abreCuenta must be set before it runs. It is
    // built anew on each call, modal, and gone once exec returns.
    PonAbridorVentana(QStringLiteral("frmFinca"), [] {
        frmFinca v(QApplication::activeWindow());
        v.abreCuenta = AbreCuentaDeFinca;
        v.exec();
    });
    RegistraVentana<frmDuplicaFinca>(QStringLiteral("frmDuplicaFinca"));
    RegistraVentana<frmAnulaFinca>(QStringLiteral("frmAnulaFinca"));
    RegistraVentana<frmPropi>(QStringLiteral("frmPropi"));
    RegistraVentana<frmConcpto>(QStringLiteral("frmConcpto"));
    RegistraVentana<frmCoefPorCol>(QStringLiteral("frmCoefPorCol"));
}

} // namespace velmor
