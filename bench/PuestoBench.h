#pragma once
// The workstation of a benchmark: its settings and drive D in a temporary folder, the
// SQLite session open, every box answered Yes (or OK), the times printed alike.

#include "Medida.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "platform/Registro.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

namespace medida
{

// Answers Yes (or OK) to every box.
class SiATodo : public velmor::Responder
{
public:
    int muestra(const velmor::Caja& c) override
    {
        return (c.estilo & 7) == velmor::vbOKOnly ? velmor::vbOK : velmor::vbYes;
    }
    QString pide(const velmor::Entrada&) override { return {}; }
};

// Settings in the folder, drive D its "discoD", the session on "principal.db", every
// base on drive D and the embedded engine.
inline bool AbrePuestoBench(QTemporaryDir& dir, velmor::Sesion& sesion)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("registro"));
    QDir().mkpath(dir.filePath("discoD"));
    if (!sesion.abreSqlite(dir.filePath("principal.db")))
        return false;
    velmor::EstadoSesion& e = velmor::Estado();
    e.sesion = &sesion;
    e.DiscoVelmor = e.DiscoKum = e.DiscoDalVex = e.DiscoComodos = QStringLiteral("D");
    e.MotorDeBase = QStringLiteral("A2000");
    velmor::SaveSetting("Discos", "Unidades", "D", dir.filePath("discoD"));
    return true;
}

inline void ImprimeTiempos(const char* que, const Tiempos& t)
{
    std::printf(
        "%-44s min %8.2f ms   median %8.2f ms   max %8.2f ms\n", que, t.minimo(), t.mediana(), t.maximo());
}

} // namespace medida
