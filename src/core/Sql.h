#pragma once
// Running statements on a base with bound values. Values are converted to what the
// engine keeps: dates as ISO text on SQLite, flags as 0/1, amounts exactly.

#include "core/Importe.h"
#include "core/Mensajes.h"
#include "core/Sesion.h"

#include <QSqlQuery>
#include <QDateTime>
#include <QVariant>
#include <functional>
#include <optional>

namespace velmor {

QVariant ValorParaMotor(Motor motor, const QVariant& v);

// Runs the statement (a callable answering success) again once when it failed only
// because the server connection was lost and is open again; the error pending before
// it is then left as it was.
template <typename F>
auto OtraVezTrasPerdida(const QSqlDatabase& db, F&& sentencia)
{
    const ErrorProducido antes = Err();
    auto r = sentencia();
    if (!r && ReabiertaTrasPerdida(db)) {
        r = sentencia();
        if (r)
            PonErr(antes.numero, antes.origen, antes.descripcion);
    }
    return r;
}

// Prepares and runs a statement; on failure fills the pending error and answers false.
bool Ejecuta(const Base& base, const QString& sql, const QVariantList& valores = {}, int* filas = nullptr);
bool EjecutaEn(QSqlDatabase db, Motor motor, const QString& sql, const QVariantList& valores = {},
               int* filas = nullptr);
// Runs statements without values in order: on PostgreSQL sent in one message (one
// round trip), on SQLite one by one. False at the first that fails, with the pending
// error filled.
bool EjecutaVarias(const Base& base, const QStringList& sentencias);
// The executed query, ready to be read forward; nothing on failure.
std::optional<QSqlQuery> Consulta(const Base& base, const QString& sql, const QVariantList& valores = {});
std::optional<QSqlQuery> ConsultaEn(QSqlDatabase db, Motor motor, const QString& sql, const QVariantList& valores = {});
// First column of the first row; an invalid value when there is no row or on failure.
QVariant ValorUnico(const Base& base, const QString& sql, const QVariantList& valores = {}, bool* ok = nullptr);
// Every row the query answers as one text, so that a save can tell whether the rows
// are still those its window read (order them in the query); nothing on failure.
std::optional<QString> HuellaFilas(const Base& base, const QString& sql, const QVariantList& valores = {});

// Adds the row unless one with the same unique key is there (added by another
// workstation a moment earlier, even if not yet committed: that one is waited for).
// Field names come from the program. `filas` answers 1 when the row was added, 0 when
// one was there.
bool InsertaSiFalta(const Base& base, const QString& tabla, const QStringList& campos, const QVariantList& valores,
                    int* filas = nullptr);


// Adds the rows (each with one value per field) in statements of many rows: on
// PostgreSQL as many as the server takes in one message (one round trip each), on
// SQLite about 300 values a statement, prepared once. `cola` is added to every
// statement (an ON CONFLICT clause, for instance). `filas` answers the rows written.
// `tabla` is the table's name in the base (as for Base::tabla); field names come
// from the program. False with the pending error filled.
bool InsertaFilas(const Base& base, const QString& tabla, const QStringList& campos,
                  const QList<QVariantList>& filas, const QString& cola = {}, int* hechas = nullptr);
// As InsertaFilas inside the caller's transaction, leaving out the rows the base
// refuses: the set in one savepoint; when the base refuses it, row by row, each in its
// own savepoint, so that a refused row takes back only itself, and with hastaRehusada
// nothing after the first refused row is written. Answers the rows written.
int InsertaFilasAceptadas(const Base& base, const QString& tabla, const QStringList& campos,
                          const QList<QVariantList>& filas, bool hastaRehusada = false);
// As InsertaFilas, and answers in `devueltas` the values of the fields `devuelve` of
// every row written, taken from the insert itself (RETURNING: still one round trip a
// statement), in no set order.
bool InsertaFilasDevolviendo(const Base& base, const QString& tabla, const QStringList& campos,
                             const QList<QVariantList>& filas, const QStringList& devuelve,
                             QList<QVariantList>& devueltas);

// Runs `sql`, which ends in "IN (", once per slice of `lista` (a few hundred values on
// SQLite, thousands on the server): the slice's marks close the list, `cola` follows,
// and the slice's values come after `antes`. `fila`, when given, is called for every
// row read; `filas` adds up the rows changed. False with the pending error filled.
bool EjecutaEnLista(const Base& base, const QString& sql, const QString& cola, const QVariantList& antes,
                    const QVariantList& lista, const std::function<void(const QSqlQuery&)>& fila = {},
                    int* filas = nullptr);

// An amount read from either engine (numeric, real or text); 0 for Null or no number.
Importe ImporteDe(const QVariant& v);
// A date read from either engine (date, timestamp or ISO text).
QDate FechaDe(const QVariant& v);
// A date and time read from either engine; invalid when empty.
QDateTime FechaHoraDe(const QVariant& v);

} // namespace velmor
