#pragma once
// Another workstation that holds what a posting takes: on SQLite the whole session
// ("bases": every attached file) or the accounting file alone, on PostgreSQL the
// semaphore's row. This session's own waits are cut short, so the busy box comes at once.

#include "SesionPrueba.h"
#include "core/Sql.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace velmor::prueba {

inline bool RetieneOtroPuesto(SesionPrueba& s, Motor motor, bool lasBases, const Base& dalVex, const QString& nombre,
    QSqlDatabase& otro, QSqlQuery& espera, QSqlQuery& esperaAparte)
{
    if (motor == Motor::SQLite) {
        if (lasBases) {
            otro = QSqlDatabase::cloneDatabase(s.sesion().nombreConexion(), nombre);
        } else {
            otro = QSqlDatabase::addDatabase("QSQLITE", nombre);
            otro.setDatabaseName(s.sesion().ficheroDe(dalVex.esquema()));
        }
        return otro.open() && EjecutaEn(otro, motor, "BEGIN IMMEDIATE") && espera.exec("PRAGMA busy_timeout = 50")
            && esperaAparte.exec("PRAGMA busy_timeout = 50");
    }
    otro = QSqlDatabase::cloneDatabase(s.sesion().nombreConexion(), nombre);
    return otro.open() && EjecutaEn(otro, motor, "BEGIN")
        && EjecutaEn(otro, motor, "SELECT Estado FROM " + dalVex.tabla("SemaDalVex") + " WHERE Codigo = 'S' FOR UPDATE")
        && esperaAparte.exec("SET lock_timeout = '50ms'");
}

} // namespace velmor::prueba
