#pragma once
// A workstation for the tests of the accounting base's opening: drive D in the
// test's folder, the control base and the settings store open, and helpers to read
// and set the version registry.

#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunAbreBase.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "schema/AbreBaseDalVex.h"
#include "schema/AbreBaseVelmor.h"

#include <QDir>

namespace velmor::prueba
{

// The constants of a 2008-build company with two open years.
inline MedidasDalVex MedidasPrueba(bool planViejo = false)
{
    MedidasDalVex m = planViejo ? MedidasDalVex::PlanViejo() : MedidasDalVex();
    m.annoEjerAnte = "23";
    m.annoEjerActu = "24";
    m.fechaIniEjerAnte = QDate(2023, 1, 1);
    m.fechaIniEjerActu = QDate(2024, 1, 1);
    return m;
}

// The workstation of a session with drive D in the given folder.
inline bool PreparaPuesto(Sesion& s, const QString& discoD)
{
    ReiniciaEstadoPrueba();
    EstadoSesion& est = Estado();
    est.sesion = &s;
    est.DiscoVelmor = "D";
    est.DiscoDalVex = "D";
    est.MotorDeBase = s.motor() == Motor::SQLite ? "A2000" : "SQL";
    QDir().mkpath(discoD);
    SaveSetting("Discos", "Unidades", "D", discoD);
    return AbreBaseDeVelmor(false)
        && AbreBaseAdo(est.ConexionVelmor, "D", "Cualquiera", "Velmor", est.MotorDeBase, "", false, "", false)
        && CreaTablaGranGuia(est.ConexionVelmor);
}

inline bool PreparaPuesto(EntornoPrueba& e, SesionPrueba& s)
{
    return PreparaPuesto(s.sesion(), e.ruta("discoD"));
}

// What the main window does before each run of its opening chain; with nueva, as a
// new start of the program (the accounting connection is made again).
inline void CortaVersiones(bool nueva = true)
{
    QStringList& a = Estado().ArrAplicaVersiones;
    a = a.mid(0, 2);
    if (nueva)
        Estado().ConexionDalVex.libera();
}

// First opening of the company: the base is created (asked on the embedded engine).
inline bool AbreEmpresaNueva(EntornoPrueba& e, MedidasDalVex& m, const OpcionesDalVex& o = {})
{
    if (Estado().sesion->motor() == Motor::SQLite)
        e.cajas().si();
    const bool ok = AbreBaseDalVex(false, m, o);
    return ok && e.cajas().pendientes() == 0;
}

inline const Base& DalVex()
{
    return Estado().ConexionDalVex;
}

inline QString VersionDe(const QString& tabla, const QString& aplica = "DALVEX")
{
    const Base& c = Estado().ConexionControl;
    const QVariant v = ValorUnico(c,
        "SELECT QT_Version FROM " + c.tabla("QueTablas")
            + " WHERE QT_Aplica = ? AND QT_Tabla = ? AND QT_KeyEm = ?",
        { aplica, tabla.toUpper(), Estado().KeyEmpActiva });
    return v.isValid() ? v.toString() : QStringLiteral("(sin fila)");
}

inline bool PonVersion(const QString& tabla, const QString& version, const QString& aplica = "DALVEX")
{
    const Base& c = Estado().ConexionControl;
    int filas = 0;
    return Ejecuta(c,
               "UPDATE " + c.tabla("QueTablas")
                   + " SET QT_Version = ? WHERE QT_Aplica = ? AND QT_Tabla = ? AND QT_KeyEm = ?",
               { version, aplica, tabla.toUpper(), Estado().KeyEmpActiva }, &filas)
        && filas == 1;
}

inline bool QuitaVersion(const QString& tabla, const QString& aplica = "DALVEX")
{
    const Base& c = Estado().ConexionControl;
    return Ejecuta(c,
        "DELETE FROM " + c.tabla("QueTablas") + " WHERE QT_Aplica = ? AND QT_Tabla = ? AND QT_KeyEm = ?",
        { aplica, tabla.toUpper(), Estado().KeyEmpActiva });
}

// Changes whenever a table or column of the base is created, dropped or altered.
inline QString HuellaEsquema(const Base& b)
{
    if (b.motor() == Motor::SQLite)
        return ValorUnico(b, "PRAGMA " + b.esquema() + ".schema_version").toString();
    return ValorUnico(b,
        "SELECT string_agg(c.oid::text || ':' || c.relname || ':' || c.relnatts, ',' ORDER BY c.oid) "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = ?",
        { b.esquema() })
        .toString();
}

// A ledger title, so that the 2008 build keeps its chart from one opening to the next.
inline bool PonTitulo(const Base& b, const QString& codigo = "1000")
{
    return Ejecuta(
        b, "INSERT INTO " + b.tabla("Titulo") + " (CdTi, TxTi) VALUES (?, ?)", { codigo, "CAPITAL" });
}

} // namespace velmor::prueba
