#include "properties/VentanasPropiedades.h"

#include "properties/frmAnulaFinca.h"
#include "properties/frmCoefPorCol.h"
#include "properties/frmConcpto.h"
#include "properties/frmDuplicaFinca.h"
#include "properties/frmFinca.h"
#include "properties/frmPropi.h"
#include "ledger/VentanasContabilidad.h"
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
}

} // namespace velmor
