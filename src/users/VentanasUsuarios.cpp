#include "users/VentanasUsuarios.h"

#include "shell/Enlaces.h"
#include "users/frmAutoPas.h"

#include <QApplication>

namespace velmor
{

void InstalaVentanasUsuarios()
{
    PonAbridorVentana(QStringLiteral("frmAutoPas"), [] {
        frmAutoPas v(QApplication::activeWindow());
        if (v.cargado())
            v.exec();
    });
}

} // namespace velmor
