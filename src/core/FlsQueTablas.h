#pragma once
// The table-version registry QueTablas of the control base (ConexionControl): the
// version each table on disk has, checked against the versions the program expects
// (ArrAplicaVersiones).

#include "core/Sesion.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace velmor
{

// Creates QueTablas, with its unique index "Tabla", when it is missing.
bool CreaTablaQueTablas(const Base& base);

// 0: the table is current (a table seen for the first time is registered as
// current); 1: older than the program, the caller upgrades it and records the new
// version with GrabaVersionTabla; -1: newer than the program, not a table of this
// application, or its registry row cannot be read, each after its message.
int CtrlVersTabla(
    const QString& tabla, const QString& aplica = QString(), const QString& empresa = QString());

// Records the version of an upgraded table in the row that CtrlVersTabla checks
// (same table name, application and company). False with the error box on a
// database failure; false without a box, and sinFila set, when the table has no
// registry row.
bool GrabaVersionTabla(const QString& tabla, const QString& version, const QString& aplica = QString(),
    const QString& empresa = QString(), bool* sinFila = nullptr);

// The exclusive lock of one table's upgrade (its registry row): the version is read,
// the question asked and the steps run under it, so that a second workstation waits
// and then reads the version the first one left. SQLite: a write transaction of the
// session, into which the steps commit as savepoints; PostgreSQL: an advisory lock
// of the session. A lock held by another workstation is told at once (the busy box:
// wait or give up); a wait shows the hourglass; one that runs out asks to wait again.
class Transaccion;
class BloqueoVersion
{
public:
    explicit BloqueoVersion(
        const QString& tabla, const QString& aplica = QString(), const QString& empresa = QString());
    ~BloqueoVersion();
    BloqueoVersion(const BloqueoVersion&) = delete;
    BloqueoVersion& operator=(const BloqueoVersion&) = delete;
    // False after the error box (or the user's Cancel).
    bool activo() const { return m_activo; }
    // Keeps what was done under the lock and frees it; false after the error box.
    bool suelta();

private:
    bool desbloquea();
    Base m_base;
    std::unique_ptr<Transaccion> m_transaccion;
    qint64 m_clave = 0;
    bool m_activo = false;
};

// CtrlVersTabla, and for an older table its upgrade under the table's lock: the
// version is checked again there, and actualiza runs only when the table is still
// older. True when the table is current or has been brought up to date.
bool ActualizaSiAnticuada(const QString& tabla, const std::function<bool()>& actualiza);

// Version held by a table's registry row (table name in capitals); nothing when
// there is no row or it could not be read (leido false, error pending).
std::optional<QString> LeeVersionTabla(const QString& tabla, const QString& aplica, const QString& empresa,
                                       bool* leido = nullptr);

} // namespace velmor
