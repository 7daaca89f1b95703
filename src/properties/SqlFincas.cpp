/*
 * Runs the property modules' SQL and hands results back as plain lists of values, with a statement
 * that is prepared once and bound again for each run, and the two halves of a prefix search. A
 * database failure gives false with the error pending, while an empty result still gives true.
 */
#include "properties/SqlFincas.h"

#include "core/ErroresBd.h"
#include "core/Sql.h"

#include <QSqlError>

namespace velmor::fincas
{

Preparada::Preparada(const Base& base, const QString& sql)
    : m_base(base)
    , m_q(base.db())
{
    // Forward-only has to be chosen before the statement is prepared.
    m_q.setForwardOnly(base.motor() == Motor::SQLite);
    m_ok = m_q.prepare(sql);
    if (!m_ok)
        PonErrDeSql(m_q.lastError());
}

bool Preparada::ejecuta(const QVariantList& valores)
{
    if (!m_ok)
        return false;
    // Positions count from 0 in the order of the question marks, and each value is first converted
    // for the engine in use.
    for (int i = 0; i < valores.size(); ++i)
        m_q.bindValue(i, ValorParaMotor(m_base.motor(), valores.at(i)));
    if (m_q.exec())
        return true;
    PonErrDeSql(m_q.lastError());
    return false;
}

bool PrimeraFila(
    const Base& base, const QString& sql, const QVariantList& valores, std::optional<QVariantList>& fila)
{
    // Emptied first, so that true with nothing in `fila` means no row, and no row of an earlier
    // call remains after a failure.
    fila.reset();
    auto q = Consulta(base, sql, valores);
    if (!q)
        return false;
    if (q->next()) {
        QVariantList v;
        for (int i = 0; i < q->record().count(); ++i)
            v << q->value(i);
        fila = v;
    }
    return true;
}

bool LeeFilas(const Base& base, const QString& sql, const QVariantList& valores, Filas& r)
{
    r = Filas();
    auto q = Consulta(base, sql, valores);
    if (!q)
        return false;
    r.campos = q->record();
    while (q->next()) {
        QVariantList v;
        for (int i = 0; i < r.campos.count(); ++i)
            v << q->value(i);
        r.filas << v;
    }
    return true;
}

QString PatronEmpieza(const QString& texto)
{
    QString t = texto;
    // The backslash goes first; later it would double those added before % and _. The text 5_%
    // becomes 5\_\%%, whose last % is the wildcard.
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return t + QLatin1Char('%');
}

QString CondicionEmpieza(const QString& campo)
{
    return campo + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

bool EsRecno(const QString& campo)
{
    return campo.compare(QLatin1String("RECNO"), Qt::CaseInsensitive) == 0;
}

} // namespace velmor::fincas
