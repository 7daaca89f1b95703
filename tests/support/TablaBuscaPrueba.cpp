/*
 * Makes the account table that search tests work on and generates predictable rows for it.
 * CreaCuentasPrueba creates the table if missing, then inserts the given rows in one transaction;
 * CuentasNumeradas supplies as many rows as asked for.
 */
#include "TablaBuscaPrueba.h"

#include "core/FunTablas.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QSqlQuery>

namespace velmor::prueba {

bool CreaCuentasPrueba(const Base& base, const QList<FilaCuenta>& filas)
{
    if (!CreaTablaSiFalta(base, QStringLiteral("Cuenta"),
                          {{"Cdct", "text", 12, {}}, {"Txct", "text", 40, {}}, {"Saldo", "currency", 0, {}},
                           {"Alta", "date", 0, {}}, {"Activa", "bit", 0, {}}},
                          {{"Cdct", "Cdct", false}}))
        return false;
    Transaccion t(base.sesion());
    QSqlQuery q(base.db());
    if (!q.prepare(QStringLiteral("INSERT INTO ") + base.tabla(QStringLiteral("Cuenta"))
                   + QStringLiteral(" (Cdct, Txct, Saldo, Alta, Activa) VALUES (?, ?, ?, ?, ?)")))
        return false;
    for (const FilaCuenta& f : filas) {
        // Values bind by position, so they must follow the column list of the INSERT.
        q.addBindValue(f.cdct);
        q.addBindValue(f.txct);
        q.addBindValue(f.saldo);
        // An invalid date is stored as null.
        q.addBindValue(ValorParaMotor(base.motor(), f.alta.isValid() ? QVariant(f.alta) : QVariant()));
        q.addBindValue(1);
        if (!q.exec())
            return false;
    }
    return t.confirma();
}

QList<FilaCuenta> CuentasNumeradas(int n)
{
    QList<FilaCuenta> r;
    r.reserve(n);
    // Row 7 is code 430000000007 (12 characters, the width of Cdct), "Cuenta 7", 10.5 and
    // 2009-01-08. Dates stay within 2009: row 364 falls on 31 December and row 365 is back on 1
    // January, so longer lists repeat dates.
    for (int i = 1; i <= n; ++i)
        r << FilaCuenta{QStringLiteral("43%1").arg(i, 10, 10, QLatin1Char('0')), QStringLiteral("Cuenta %1").arg(i),
                        i * 1.5, QDate(2009, 1, 1).addDays(i % 365)};
    return r;
}

} // namespace velmor::prueba
