#pragma once
// The workbook of distribution coefficients: what the column editor's grid shows,
// with a title line, written to an .xlsx file.

#include "properties/FunKum.h"

#include <QDate>
#include <QString>

namespace velmor
{

// "Listado Coeficientes de Reparto, Finca 001 = name. Dia dd/mm/yyyy".
QString TituloHojaCoefPorCol(const QString& cdFin, const QString& txFin, const QDate& dia);

// Writes the grid (its hidden column 0 left out) from row 4 of a sheet named
// "frmCoefPorCol", the title in B2. False with the reason in error; reemplazo tells a
// file not replaced from a workbook not written.
bool EscribeHojaCoefPorCol(const QString& fichero, const MallaTexto& m, const QString& titulo,
    QString* error = nullptr, bool* reemplazo = nullptr);

} // namespace velmor
