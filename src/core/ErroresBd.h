#pragma once
// Fills the pending run-time error from a driver error, with the numbers the
// program handles by name.

#include <QSqlError>
#include <cstdint>

namespace velmor {

// A value longer than its text field.
constexpr std::int32_t ErrTextoDemasiadoLargo = static_cast<std::int32_t>(0x80040E57u);
// A duplicate key of a unique index.
constexpr std::int32_t ErrClaveDuplicada = 3022;
// Another connection holds what the statement needs: SQLite's busy file, the
// server's lock time-out.
constexpr std::int32_t ErrBaseOcupada = 3218;

// A base's file that the engine cannot read: empty, or not a whole base.
constexpr std::int32_t ErrBaseIlegible = 3343;

// The server connection was lost (see Sesion::atiendePerdida).
constexpr std::int32_t ErrConexionPerdida = 3151;

bool EsBaseOcupada(const QSqlError& e);

// A lost server connection is noted on its session (see Sesion::anotaPerdida).
void PonErrDeSql(const QSqlError& e);
// The error number that PonErrDeSql would record.
std::int32_t NumeroErrorSql(const QSqlError& e);

} // namespace velmor
