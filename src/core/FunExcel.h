#pragma once
// Workbook names asked of the user and worksheet column names.

#include <QString>
#include <QStringList>

namespace velmor {

// Column names "A".."Z", "AA".."YZ" for indices 0 to `ultimo` (at most 676: index 676
// holds an empty text); the same list is left in `nombres`.
QStringList DimeLetrasColumnasExcel(int ultimo, QStringList& nombres);

// Asks the full path of the workbook a window is about to write, proposing `propuesta`
// or the last path kept for the window. The answer is a drive path ("C:\...") in
// capitals ending ".XLSX" (".XLS" gets its "X"), which goes to the drive's folder;
// its folder is made when the workbook is not there. Answers the workbook's real
// path; empty when the user cancels.
QString PideNombreHojaExcel(const QString& claveVentana, const QString& propuesta,
                            bool preguntaAntesDeReusar);

} // namespace velmor
