#pragma once
// A workstation of a test: its drive D is a folder of the test, the shared base is
// open and the session is the system company's chief user. Header only: the tests
// that use it link velmor_schema.

#include "EntornoPrueba.h"
#include "MultiProceso.h"
#include "PlantillaPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunAbreBase.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "schema/AbreBaseVelmor.h"

#include <QDir>
#include <QTest>

namespace velmor::prueba
{

inline bool AbrePuesto(EntornoPrueba& e, SesionPrueba& s)
{
    return DesdePlantilla(e, s, QStringLiteral("puesto"), [](EntornoPrueba& e, SesionPrueba& s, bool copiadas) {
        ReiniciaEstadoPrueba();
        EstadoSesion& est = Estado();
        est.sesion = &s.sesion();
        est.DiscoVelmor = QStringLiteral("D");
        est.DiscoKum = QStringLiteral("D");
        est.MotorDeBase = s.sesion().motor() == Motor::SQLite ? QStringLiteral("A2000") : QStringLiteral("SQL");
        QDir().mkpath(e.ruta(QStringLiteral("discoD")));
        SaveSetting(QStringLiteral("Discos"), QStringLiteral("Unidades"), QStringLiteral("D"),
            e.ruta(QStringLiteral("discoD")));
        if (s.sesion().motor() == Motor::SQLite && !copiadas)
            e.cajas().si(); // create the missing shared base
        const bool ok = AbreBaseVelmor(false);
        e.cajas().limpia();
        est.KeyEmpActiva = QStringLiteral("SYSTEM");
        est.KeyUsuActivo = QStringLiteral("JEFE");
        return ok;
    });
}

// The column-report store of drive D made, as a company's opening leaves it, for the
// layout base to find when it creates its table.
inline bool CreaBaseListPrueba()
{
    Base b;
    if (!AbreBaseAdo(b, QStringLiteral("D"), Estado().CodigoAplicacion(), QStringLiteral("BaseList"),
            Estado().MotorDeBase, QString(), false, QString(), false))
        return false;
    b.sesion()->separa(b.esquema());
    return true;
}

// The same in a child process (MultiProceso.h): the parent's folder, then the session's
// arguments (ArgumentosSesion); the drive D is the parent's.
inline bool AbrePuestoVelmorHijo(QStringList a, Sesion& sesion, bool* sqlite = nullptr)
{
    UsaCarpetaDelEntorno(a.takeFirst());
    const bool esSqlite = a.value(0) == QLatin1String("sqlite");
    if (sqlite)
        *sqlite = esSqlite;
    if (!AbreSesionDeArgumentos(sesion, a))
        return false;
    ReiniciaEstadoPrueba();
    EstadoSesion& est = Estado();
    est.sesion = &sesion;
    est.DiscoVelmor = QStringLiteral("D");
    est.DiscoKum = QStringLiteral("D");
    est.MotorDeBase = esSqlite ? QStringLiteral("A2000") : QStringLiteral("SQL");
    if (!AbreBaseVelmor(false))
        return false;
    est.KeyEmpActiva = QStringLiteral("SYSTEM");
    est.KeyUsuActivo = QStringLiteral("JEFE");
    return true;
}

inline int CuentaFilas(const QString& tabla, const QString& condicion = {}, const QVariantList& valores = {})
{
    const Base& b = Estado().ConexionVelmor;
    return ValorUnico(b,
        QStringLiteral("SELECT COUNT(*) FROM ") + b.tabla(tabla)
            + (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion),
        valores)
        .toInt();
}

// A directory row with its main address.
inline bool AltaNif(const QString& pais, const QString& nif, const QString& nombre,
    const QVariant& cdProvi = {}, const QVariant& cdMuni = {}, const QVariant& txProvi = {},
    const QVariant& txMuni = {}, const QString& cdDir = QStringLiteral("000"))
{
    const Base& b = Estado().ConexionVelmor;
    return Ejecuta(b,
        QStringLiteral("INSERT INTO ") + b.tabla(QStringLiteral("DatNif"))
            + QStringLiteral(" (DN_CdPais, DN_Nif, CdDir, DN_TxNif, DN_Direc, DN_CdProvi, DN_CdMuni, "
                             "DN_TxProvi, DN_TxMuni) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { pais, nif, cdDir, nombre, QStringLiteral("CL MAYOR 1"), cdProvi, cdMuni, txProvi, txMuni });
}

} // namespace velmor::prueba
