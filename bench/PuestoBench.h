#pragma once
// The workstation of a benchmark: its settings and drive D in a temporary folder, the
// SQLite session open, every box answered Yes (or OK), the times printed alike.

#include "Medida.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "platform/Registro.h"
#include "schema/FlsDalVex.h"

#include <QDate>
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
// base on drive D and the embedded engine; with a server, the session on it and every
// base a schema of its database.
inline bool AbrePuestoBench(
    QTemporaryDir& dir, velmor::Sesion& sesion, const velmor::ParametrosServidor* servidor = nullptr)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("registro"));
    QDir().mkpath(dir.filePath("discoD"));
    if (servidor ? !sesion.abrePostgres(*servidor) : !sesion.abreSqlite(dir.filePath("principal.db")))
        return false;
    velmor::EstadoSesion& e = velmor::Estado();
    e.sesion = &sesion;
    e.KeyEmpActiva = QStringLiteral("PRUEBA");
    e.KeyUsuActivo = QStringLiteral("JEFE");
    e.DiscoVelmor = e.DiscoKum = e.DiscoDalVex = e.DiscoComodos = QStringLiteral("D");
    e.MotorDeBase = servidor ? QStringLiteral("SQL") : QStringLiteral("A2000");
    velmor::SaveSetting("Discos", "Unidades", "D", dir.filePath("discoD"));
    return true;
}

// A three-digit code: 7 is "007".
inline QString Codigo3(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The working year 2024 after 2023, both from January, in the session and the
// constants; concepts of longTxCo characters, two decimals.
inline void PonEjercicio2024(int longTxCo)
{
    velmor::EstadoSesion& e = velmor::Estado();
    e.EjerDeTrabajo = QStringLiteral("24");
    e.AnnoEjerAnte = QStringLiteral("23");
    e.AnnoEjerActu = QStringLiteral("24");
    velmor::ConstantesDalVex& k = velmor::Constantes();
    k.MesIniEjer = QStringLiteral("1");
    k.AnnoEjerAnte = QStringLiteral("23");
    k.AnnoEjerActu = QStringLiteral("24");
    k.FechaIniEjerAnte = QStringLiteral("01/01/2023");
    k.FechaIniEjerActu = QStringLiteral("01/01/2024");
    k.FechaTopeEjerActu = QStringLiteral("01/01/2025");
    k.LongTit4 = 4;
    k.LongCdSe = 3;
    k.LongCdCt = 12;
    k.LongCdDo = 8;
    k.LongCdAs = 2;
    k.LongTxCo = longTxCo;
    k.NdDeciMonedaBase = 2;
    k.MascaraImporte = velmor::MascaraDeImporte(2);
}

// The sizes of the accounting tables for the years of PonEjercicio2024.
inline velmor::MedidasDalVex MedidasEjercicio2024()
{
    velmor::MedidasDalVex m;
    m.annoEjerAnte = "23";
    m.annoEjerActu = "24";
    m.fechaIniEjerAnte = QDate(2023, 1, 1);
    m.fechaIniEjerActu = QDate(2024, 1, 1);
    return m;
}

inline void ImprimeTiempos(const char* que, const Tiempos& t)
{
    std::printf(
        "%-44s min %8.2f ms   median %8.2f ms   max %8.2f ms\n", que, t.minimo(), t.mediana(), t.maximo());
}

} // namespace medida
