#pragma once
// The column-report store "BaseList": its opening at each activation of the company,
// the builders of its eight tables, and the default display colours.

#include <QString>

namespace velmor
{

// Opens the store on ConexionBaseList and makes its eight tables ready. A store that
// cannot be opened ends the program; false after the message of the table that failed.
bool AbreBaseList(const QString& disco, bool exclusivo);

// Table builders, run by AbreBaseList in this order; true when the table is ready.
bool OpenTblRcolors();
bool OpenAdoColImpres();
bool OpenAdoLinImpres();
bool OpenAdoMtoImpres();
bool OpenTblDatosLis();
bool OpenTblDatosRecordsListados();
bool OpenTblColumnasListados();
bool OpenTblControlQCuentasLista();

// The 23 default colour rows of TBLRCOLORS, unless "A0001" is there already; false
// with the error pending when a write fails.
bool GrabaColoresDefecto();

// The company option "Privado de YFK", read at the end of the opening.
QString& PrivadoYfk();

} // namespace velmor
