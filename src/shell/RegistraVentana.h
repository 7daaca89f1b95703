#pragma once

#include "shell/Enlaces.h"

#include <QApplication>

namespace velmor
{

// The menu's opener of a window shown modally over the active one.
template <typename Ventana>
void RegistraVentana(const QString& nombre)
{
    PonAbridorVentana(nombre, [] {
        Ventana v(QApplication::activeWindow());
        v.exec();
    });
}

} // namespace velmor
