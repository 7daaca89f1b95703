#pragma once
// A statement on the report store prepared once and run for many rows.

#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/Sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velmor
{

struct SentenciaInforme {
    QSqlQuery q;
    Motor motor;
    bool preparada = false;
    explicit SentenciaInforme(const QString& sql)
        : q(Estado().ConexionBaseList.db())
        , motor(Estado().ConexionBaseList.motor())
    {
        preparada = q.prepare(sql);
        if (!preparada)
            PonErrDeSql(q.lastError());
    }
    // Runs it with the values bound in order; false with the pending error filled.
    bool corre(const QVariantList& valores)
    {
        if (!preparada)
            return false;
        for (int i = 0; i < valores.size(); ++i)
            q.bindValue(i, ValorParaMotor(motor, valores.at(i)));
        if (!q.exec()) {
            PonErrDeSql(q.lastError());
            return false;
        }
        return true;
    }
    // First column of the first row after corre(); 0 without a row.
    qint64 numero()
    {
        const qint64 n = q.next() ? q.value(0).toLongLong() : 0;
        q.finish();
        return n;
    }
};

} // namespace velmor
