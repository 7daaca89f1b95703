#pragma once
// The chart workbook that comes with the program: the general chart of accounts of
// 2008 (Real Decreto 1514/2007) written as the conversion reads it, from the built-in
// chart file plan-2008.txt.

#include "accounting/FunTitulosTxt.h"

#include <QList>
#include <QString>

namespace velmor
{

// The rows of the built-in 2008 chart, in code order: groups and subgroups without
// letters, the titles of levels 3 and 4 with them, and the ten five-digit accounts.
const QList<FilaPlanTitulo>& PlanTitulos2008();

// Writes the chart workbook to a local file (its folder made when missing): first sheet
// "Titulos" with the nine headers in row 1 and one line per chart row from row 4, the
// 2008 side filled and the old side empty. False with the reason in error.
bool GrabaLibroPlan08(const QString& ruta, QString* error = nullptr);

// Makes the default workbook (NuevoPlan08.xlsx in the default-workbook folder) from the
// built-in chart when that folder holds no default workbook, .xls or .xlsx. False after
// the error box when it cannot be written.
bool PreparaLibroPlan08PorDefecto();

} // namespace velmor
