/*
 * Registers by name the openers of the two permission windows, each run modally over the active
 * window.
 */
#include "users/VentanasUsuarios.h"

#include "shell/Enlaces.h"
#include "users/frmAutoPas.h"
#include "users/frmAutoUsu.h"

#include <QApplication>

namespace velmor
{

void InstalaVentanasUsuarios()
{
    PonAbridorVentana(QStringLiteral("frmAutoUsu"), [] {
        frmAutoUsu v(QApplication::activeWindow());
        // A window that reports itself not loaded is destroyed without being run.
        if (v.cargado())
            v.exec();
    });
    PonAbridorVentana(QStringLiteral("frmAutoPas"), [] {
        frmAutoPas v(QApplication::activeWindow());
        if (v.cargado())
            v.exec();
    });
}

} // namespace velmor
