#pragma once
// The workbook of the receipts just prepared for the bank: one row per marked
// receipt with its account, holder, bank codes and amount, and the totals row.

#include "receipts/FunSelecRbosBanco.h"

#include <QDate>
#include <functional>

namespace velmor
{

// Writes the workbook under a temporary name and puts it in place of the file at
// the end. sigue is asked before each grid row: a stop writes nothing; titular is told
// the account holder of each marked row as it is written. False with the reason in
// error (empty when stopped).
bool EscribeHojaRecibosPreparados(const QString& fichero, const QList<FilaSelec>& filas, const QDate& dia,
    QString* error = nullptr, const std::function<bool(int fila)>& sigue = {},
    const std::function<void(const QString& titular)>& titular = {});

} // namespace velmor
