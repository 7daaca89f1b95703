/*
 * Runs SQL with bound values on either engine and reads back amounts, dates and row fingerprints.
 * Ejecuta and Consulta pass the base's connection and engine to EjecutaEn and ConsultaEn, which
 * refuse texts with a NUL, then run the statement inside OtraVezTrasPerdida, so it may run a
 * second time after a lost connection. On PostgreSQL a direct route is tried first where it
 * applies, and QSqlQuery is the fallback. Bulk inserts on SQLite bypass that path to reuse one
 * prepared statement, so they make the NUL check and fill the pending error themselves.
 */
#include "core/Sql.h"

#include "core/DirectoPg.h"
#include "core/ErroresBd.h"
#include "core/Importe.h"
#include "core/Mensajes.h"
#include "core/Transaccion.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlRecord>

namespace velmor {

// Chooses by the type the variant holds, so a flag must arrive as a bool to be stored as 0 or 1.
// What matches no case is bound unchanged.
QVariant ValorParaMotor(Motor motor, const QVariant& v)
{
    // Tested before the switch, so that a null flag stays NULL instead of turning into 0.
    if (v.isNull())
        return v;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QDate:
        return motor == Motor::SQLite ? QVariant(v.toDate().toString(Qt::ISODate)) : v;
    case QMetaType::QDateTime:
        // Fractions of a second are dropped: 09:07:02.500 on 5 March 2024 is kept as "2024-03-05
        // 09:07:02". The fixed width makes text order the same as time order.
        return motor == Motor::SQLite ? QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : v;
    default:
        // The exact type is required as well as the conversion, so that a text or number that
        // could merely be converted to an amount is not taken for one.
        if (v.canConvert<Importe>() && v.metaType() == QMetaType::fromType<Importe>()) {
            const Importe i = v.value<Importe>();
            return motor == Motor::SQLite ? QVariant(i.aDouble()) : QVariant(i.texto());
        }
        return v;
    }
}

namespace {

// A text with a NUL character is refused before any statement: PostgreSQL refuses it
// and SQLite would cut it short in places.
bool admitidos(const QVariantList& valores)
{
    // Only values of type QString are examined; a QByteArray may carry zero bytes.
    for (const QVariant& v : valores)
        if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0))) {
            PonErr(E_FAIL_, QStringLiteral("Velmor"),
                QStringLiteral("El texto contiene un carácter nulo (código 0), que la base de datos no admite."));
            return false;
        }
    return true;
}

QVariantList valoresParaMotor(Motor motor, const QVariantList& valores)
{
    QVariantList r;
    r.reserve(valores.size());
    for (const QVariant& v : valores)
        r << ValorParaMotor(motor, v);
    return r;
}

} // namespace

namespace {

// One attempt at a statement, without the NUL check or the retry, which EjecutaEn adds. The row
// count is written only on success.
bool ejecutaEn(QSqlDatabase db, Motor motor, const QString& sql, const QVariantList& valores, int* filas)
{
    // A statement without values skips the direct route and goes to the driver unprepared.
    if (motor == Motor::PostgreSQL && !valores.isEmpty()) {
        std::optional<QSqlQuery> d;
        // The answer tells whether the direct route took the statement, not whether it worked:
        // true with d empty is a failure and must not be run again through the driver below.
        if (EjecutaDirectoPg(db, sql, valoresParaMotor(motor, valores), d)) {
            if (d && filas)
                *filas = d->numRowsAffected();
            return d.has_value();
        }
    }
    QSqlQuery q(db);
    bool ok;
    if (valores.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& v : valores)
                q.addBindValue(ValorParaMotor(motor, v));
            ok = q.exec();
        }
    }
    if (!ok) {
        PonErrDeSql(q.lastError());
        return false;
    }
    if (filas)
        *filas = q.numRowsAffected();
    return true;
}

// Unlike ejecutaEn, this tries the direct route on PostgreSQL even when there are no values. The
// query comes back executed but before its first row, so the caller calls next() first.
std::optional<QSqlQuery> consultaEn(QSqlDatabase db, Motor motor, const QString& sql, const QVariantList& valores)
{
    if (motor == Motor::PostgreSQL) {
        std::optional<QSqlQuery> d;
        if (EjecutaDirectoPg(db, sql, valoresParaMotor(motor, valores), d))
            return d;
    }
    QSqlQuery q(db);
    // On PostgreSQL a forward-only result is read row by row from the server, and a
    // second statement on the connection would cut it short: read it whole instead.
    q.setForwardOnly(motor == Motor::SQLite);
    if (!q.prepare(sql)) {
        PonErrDeSql(q.lastError());
        return std::nullopt;
    }
    for (const QVariant& v : valores)
        q.addBindValue(ValorParaMotor(motor, v));
    if (!q.exec()) {
        PonErrDeSql(q.lastError());
        return std::nullopt;
    }
    return q;
}

} // namespace

// The NUL check stays outside the retry, since a refused value has nothing to do with the
// connection.
bool EjecutaEn(QSqlDatabase db, Motor motor, const QString& sql, const QVariantList& valores, int* filas)
{
    if (!admitidos(valores))
        return false;
    return OtraVezTrasPerdida(db, [&] { return ejecutaEn(db, motor, sql, valores, filas); });
}

bool Ejecuta(const Base& base, const QString& sql, const QVariantList& valores, int* filas)
{
    return EjecutaEn(base.db(), base.motor(), sql, valores, filas);
}

bool EjecutaVarias(const Base& base, const QStringList& sentencias)
{
    if (base.motor() == Motor::PostgreSQL && sentencias.size() > 1) {
        // Set inside the lambda, because the retry helper sees a single success flag and cannot
        // tell "route not applicable" from "statements failed".
        bool aplica = false;
        const bool hecho = OtraVezTrasPerdida(base.db(), [&] {
            bool ok = false;
            aplica = EjecutaVariasDirectoPg(base.db(), sentencias.join(QStringLiteral(";\n")), ok);
            return aplica && ok;
        });
        // When the direct route did not take the batch, its result is ignored and the loop below
        // runs the statements one by one. There, what ran before a failing statement stays unless
        // the caller's transaction takes it back.
        if (aplica)
            return hecho;
    }
    for (const QString& s : sentencias)
        if (!Ejecuta(base, s))
            return false;
    return true;
}

std::optional<QSqlQuery> ConsultaEn(QSqlDatabase db, Motor motor, const QString& sql, const QVariantList& valores)
{
    if (!admitidos(valores))
        return std::nullopt;
    return OtraVezTrasPerdida(db, [&] { return consultaEn(db, motor, sql, valores); });
}

std::optional<QSqlQuery> Consulta(const Base& base, const QString& sql, const QVariantList& valores)
{
    return ConsultaEn(base.db(), base.motor(), sql, valores);
}

// An invalid value alone does not tell a failure from an empty result; `ok` does, being true when
// the query ran without answering a row.
QVariant ValorUnico(const Base& base, const QString& sql, const QVariantList& valores, bool* ok)
{
    auto q = Consulta(base, sql, valores);
    if (ok)
        *ok = q.has_value();
    if (q && q->next())
        return q->value(0);
    return {};
}

// Compares by text, so the same rows in another order give another fingerprint. No rows give an
// empty text, which is still a value, unlike the nullopt of a failure.
std::optional<QString> HuellaFilas(const Base& base, const QString& sql, const QVariantList& valores)
{
    auto q = Consulta(base, sql, valores);
    if (!q)
        return std::nullopt;
    QStringList filas;
    while (q->next()) {
        QStringList f;
        for (int i = 0; i < q->record().count(); ++i) {
            const QVariant v = q->value(i);
            // NULL gets a mark of its own, so that it differs from an empty text. Rows (1, NULL)
            // and (2, '') give 1, 0x1F, 0x01, 0x1E, 2, 0x1F; the separators also keep ("ab", "c")
            // apart from ("a", "bc").
            f << (v.isNull() ? QStringLiteral("\x01") : v.toString());
        }
        filas << f.join(QChar(0x1f));
    }
    return filas.join(QChar(0x1e));
}

namespace {

// Common body of InsertaFilas and InsertaFilasDevolviendo. It opens no transaction: when a later
// slice fails, the earlier ones have already run and `hechas` counts them. `devueltas` may be null
// only while `devuelve` is empty.
bool insertaFilas(const Base& base, const QString& tabla, const QStringList& campos,
                  const QList<QVariantList>& filas, QString cola, int* hechas, const QStringList& devuelve,
                  QList<QVariantList>* devueltas)
{
    if (hechas)
        *hechas = 0;
    // RETURNING must follow any ON CONFLICT clause, so it is appended after the caller's `cola`.
    if (!devuelve.isEmpty())
        cola += QStringLiteral(" RETURNING ") + devuelve.join(u',');
    // The rows the statement answers, when it is asked to; their count.
    const auto lee = [&](QSqlQuery& q) {
        int n = 0;
        for (; q.next(); ++n) {
            QVariantList fila;
            fila.reserve(devuelve.size());
            for (int i = 0; i < devuelve.size(); ++i)
                fila << q.value(i);
            *devueltas << fila;
        }
        return n;
    };
    // Also keeps the division below from dividing by zero.
    if (campos.isEmpty())
        return true;
    // The embedded engine's driver looks every value up among all the statement's
    // values, so its statements stay small; the server takes up to 65,535 a message.
    const qsizetype maxValores = base.motor() == Motor::SQLite ? 300 : 30000;
    // With 7 fields on SQLite, 300 / 7 gives 42 rows a statement, so 100 rows go as 42, 42 and 16.
    // The minimum of 1 keeps the loop advancing when a row has more fields than the limit.
    const qsizetype porSentencia = std::max<qsizetype>(1, maxValores / campos.size());
    const QString grupo = u'(' + QStringList(campos.size(), QStringLiteral("?")).join(u',') + u')';
    const auto sentencia = [&](qsizetype n) {
        return QStringLiteral("INSERT INTO ") + base.tabla(tabla) + QStringLiteral(" (") + campos.join(u',')
            + QStringLiteral(") VALUES ") + QStringList(n, grupo).join(u',') + cola;
    };
    std::optional<QSqlQuery> lote; // the full-size statement, prepared once on SQLite
    for (qsizetype desde = 0; desde < filas.size(); desde += porSentencia) {
        const qsizetype n = std::min(porSentencia, filas.size() - desde);
        QVariantList v;
        v.reserve(n * campos.size());
        for (qsizetype f = desde; f < desde + n; ++f) {
            // The rows are flattened into one list of values, so a row of the wrong length would
            // shift every value after it into the wrong field.
            if (filas.at(f).size() != campos.size()) {
                PonErr(E_FAIL_, QStringLiteral("InsertaFilas"), QStringLiteral("Fila con un número de valores distinto del de campos."));
                return false;
            }
            v += filas.at(f);
        }
        int escritas = 0;
        // The server's slices go through Ejecuta or Consulta and so get the NUL check and the
        // retry there.
        if (base.motor() != Motor::SQLite) {
            if (devuelve.isEmpty()) {
                if (!Ejecuta(base, sentencia(n), v, &escritas))
                    return false;
            } else {
                auto q = Consulta(base, sentencia(n), v);
                if (!q)
                    return false;
                escritas = lee(*q);
            }
        } else {
            if (!admitidos(v))
                return false;
            std::optional<QSqlQuery> resto;
            // The first full slice prepares `lote` and later full slices reuse it; a shorter last
            // slice needs its own text and gets `resto`. For slices of 42, 42 and 16 rows that is
            // two preparations for three runs.
            if (n == porSentencia && !lote) {
                lote.emplace(base.db());
                if (!lote->prepare(sentencia(n))) {
                    PonErrDeSql(lote->lastError());
                    return false;
                }
            } else if (n != porSentencia) {
                resto.emplace(base.db());
                if (!resto->prepare(sentencia(n))) {
                    PonErrDeSql(resto->lastError());
                    return false;
                }
            }
            QSqlQuery& q = n == porSentencia ? *lote : *resto;
            // Binding by position replaces the previous slice's values in the reused statement.
            for (int i = 0; i < v.size(); ++i)
                q.bindValue(i, ValorParaMotor(base.motor(), v.at(i)));
            if (!q.exec()) {
                PonErrDeSql(q.lastError());
                return false;
            }
            // With RETURNING the statement answers rows, so they are counted while they are read.
            escritas = devuelve.isEmpty() ? q.numRowsAffected() : lee(q);
        }
        if (hechas)
            *hechas += escritas;
    }
    return true;
}

} // namespace

bool InsertaFilas(const Base& base, const QString& tabla, const QStringList& campos,
                  const QList<QVariantList>& filas, const QString& cola, int* hechas)
{
    return insertaFilas(base, tabla, campos, filas, cola, hechas, {}, nullptr);
}

// Of 5 rows with the third refused, the first attempt keeps none; row by row, 4 are written, or 2
// with hastaRehusada. A refused row's pending error is not cleared here, so callers should go by
// the count.
int InsertaFilasAceptadas(const Base& base, const QString& tabla, const QStringList& campos,
                          const QList<QVariantList>& filas, bool hastaRehusada)
{
    if (filas.isEmpty())
        return 0;
    {
        // The block ends this savepoint before the row-by-row pass begins, so that the failed
        // attempt and the single rows do not nest.
        Transaccion paso(base.sesion());
        if (paso.activa() && InsertaFilas(base, tabla, campos, filas) && paso.confirma())
            return int(filas.size());
    }
    int hechas = 0;
    for (const QVariantList& fila : filas) {
        Transaccion paso(base.sesion());
        if (paso.activa() && InsertaFilas(base, tabla, campos, { fila }) && paso.confirma())
            ++hechas;
        else if (hastaRehusada)
            break;
    }
    return hechas;
}

bool InsertaFilasDevolviendo(const Base& base, const QString& tabla, const QStringList& campos,
                             const QList<QVariantList>& filas, const QStringList& devuelve,
                             QList<QVariantList>& devueltas)
{
    // Emptied first, so the list holds only this call's rows; after a failure it may still hold
    // those of earlier slices.
    devueltas.clear();
    return insertaFilas(base, tabla, campos, filas, {}, nullptr, devuelve, &devueltas);
}

// Each slice is a separate statement: 1200 values on SQLite run as 500, 500 and 200. The condition
// must therefore hold slice by slice: NOT IN or a total over the whole list would come out wrong,
// and a value repeated in two slices reads its rows twice. An empty list runs nothing and answers
// true.
bool EjecutaEnLista(const Base& base, const QString& sql, const QString& cola, const QVariantList& antes,
                    const QVariantList& lista, const std::function<void(const QSqlQuery&)>& fila, int* filas)
{
    const qsizetype trozo = base.motor() == Motor::SQLite ? 500 : 5000;
    for (qsizetype i = 0; i < lista.size(); i += trozo) {
        const QVariantList parte = lista.mid(i, trozo);
        // Marks are filled in text order, `antes` and then the slice, so `cola` cannot have marks
        // of its own.
        const QString s = sql + QStringList(parte.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')' + cola;
        if (!fila) {
            int n = 0;
            if (!Ejecuta(base, s, antes + parte, &n))
                return false;
            // Added to, never reset: the caller sets the counter to 0 first. It is left alone when
            // `fila` is given.
            if (filas)
                *filas += n;
            continue;
        }
        auto q = Consulta(base, s, antes + parte);
        if (!q)
            return false;
        while (q->next())
            fila(*q);
    }
    return true;
}

// ON CONFLICT names no key, so a clash on any unique key of the table counts as the row being
// there.
bool InsertaSiFalta(const Base& base, const QString& tabla, const QStringList& campos, const QVariantList& valores,
                    int* filas)
{
    return Ejecuta(base,
        QStringLiteral("INSERT INTO ") + base.tabla(tabla) + QStringLiteral(" (") + campos.join(QLatin1Char(','))
            + QStringLiteral(") VALUES (") + QStringList(campos.size(), QStringLiteral("?")).join(QLatin1Char(','))
            + QStringLiteral(") ON CONFLICT DO NOTHING"),
        valores, filas);
}

Importe ImporteDe(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Importe::deDouble(v.toDouble());
    // Integers and numerics are read through their text, which avoids a detour through a double.
    // Text that is no number gives 0, the same as NULL.
    return Importe::deTexto(v.toString()).value_or(Importe());
}

QDate FechaDe(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QDateTime: return v.toDateTime().date();
    default: {
        const QString s = v.toString();
        // The first ten characters are enough for a date with time: "2024-03-05 09:07:02" gives 5
        // March 2024. Other text gives an invalid date.
        return QDate::fromString(s.left(10), Qt::ISODate);
    }
    }
}

QDateTime FechaHoraDe(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    // SQLite keeps a plain date as "yyyy-MM-dd", a date with time as "yyyy-MM-dd HH:mm:ss".
    const QString s = v.toString().trimmed();
    if (s.size() == 10) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        return d.isValid() ? d.startOfDay() : QDateTime();
    }
    // Cutting at 19 characters drops fractions and any zone suffix. The second attempt takes the
    // form with a "T", such as "2024-03-05T09:07:02".
    QDateTime r = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!r.isValid())
        r = QDateTime::fromString(s.left(19), Qt::ISODate);
    return r;
}

} // namespace velmor
