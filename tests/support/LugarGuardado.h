#pragma once
// A window's place as the workstation's settings keep it, for the tests of where the
// windows open and what they store when they close.

#include "platform/Registro.h"

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QStringList>

namespace velmor::prueba {

// Twips per pixel of the test screen.
inline double TwipsPorPixelX() { return 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX(); }
inline double TwipsPorPixelY() { return 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchY(); }

// The window's layout version and its top-left corner, stored for its next opening.
inline void GuardaLugar(const QString& ventana, int version, const QPoint& lugar)
{
    SaveSetting("KUM", ventana, "VERSION", QString::number(version));
    SaveSetting("KUM", ventana, "TOP", QString::number(qRound(lugar.y() * TwipsPorPixelY())));
    SaveSetting("KUM", ventana, "LEFT", QString::number(qRound(lugar.x() * TwipsPorPixelX())));
}

// The keys stored for the window, upper-cased and sorted.
inline QStringList ClavesGuardadas(const QString& ventana)
{
    QStringList r;
    for (const auto& [k, v] : GetAllSettings("KUM", ventana))
        r << k.toUpper();
    r.sort();
    return r;
}

} // namespace velmor::prueba
