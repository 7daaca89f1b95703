#pragma once
// The checks that the settlement windows share: the property in the property base,
// accounts of the accounting base by their code, and the settlement date.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace velmor
{

// The property's fields (names from the program, comma separated); no row when it
// does not exist. False with the pending error filled.
bool LeeFinca(const QString& cdFin, const QString& campos, std::optional<QVariantList>& fila);
// Empty when the property code is given and the property exists; else the refusal, or
// the pending error's text when the read failed.
QString ControlaFincaExiste(const QString& cdFin);
// The property and its own account (the property ledger): empty when both exist.
QString ControlaFincaYCuenta(const QString& cdFin);
// The account's title (TxCt) as the only value of its row; no row when the account
// does not exist. False with the pending error filled.
bool LeeTituloCuenta(const QString& cdCt, std::optional<QVariantList>& fila);
// The settlement date as typed: no date, with the refusal filled, when it is empty,
// not a date, or not a month's end in an ordinary one ("O").
std::optional<QDate> LeeFechaLiquidacion(const QString& fecha, const QString& tipo, QString& rechazo);

} // namespace velmor
