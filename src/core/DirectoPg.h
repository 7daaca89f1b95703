#pragma once
// A statement with its values sent to PostgreSQL in one message (PQexecParams on the
// connection's own handle), read back through a QSqlQuery as the driver reads it.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <optional>

namespace velmor {

// Runs the statement ("?" for each value, values already as the engine keeps them).
// False when this path does not apply (a value of a type it does not send, the
// placeholders not matching the values, a result still being read on the
// connection): the caller then goes the ordinary way. When it applies, `q` holds the
// query, or nothing with the pending error filled.
bool EjecutaDirectoPg(QSqlDatabase db, const QString& sql, const QVariantList& valores,
                      std::optional<QSqlQuery>& q);

// Runs statements without values, separated by ";", in one message (PQexec); they
// stop at the first that fails. False when this path does not apply (see above); when
// it applies, `hecho` says whether every statement ran, the pending error filled if not.
bool EjecutaVariasDirectoPg(QSqlDatabase db, const QString& sql, bool& hecho);

// Whether the server connection is broken (the client library's status, after reading
// what the server sent), and the library's own text of its last failure.
bool ConexionPgRota(const QSqlDatabase& db);
QString TextoConexionPg(const QSqlDatabase& db);

} // namespace velmor
