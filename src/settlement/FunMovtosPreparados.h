#pragma once
// The pre-settled lines of a property joined with the movements they stand for, in
// two work tables of the workstation's scratch base: the joined rows, and one line
// per pre-settlement line (or per concept code when the pre-settlement unites them)
// with its signed amount. The print of a pre-settlement and the settlement read them.

#include "core/Importe.h"

#include <QList>
#include <QString>

namespace velmor
{

// One line of the work table: debit amounts positive, credit ones negative.
struct LineaPreparada {
    int cola = 0; // line of the pre-settlement; the first one of a united row
    QString cdCo; // trimmed; empty when the movement has none
    QString txCoKum;
    int ndColumna = 0; // 0: no column (private expense or the fee)
    Importe pts;
    QString cdPro;
};

struct MovimientosPreparados {
    QString tablaUnida; // joined rows, in the scratch base
    QString tablaLineas; // the lines, index "Comodo02" on CdCo
    QList<LineaPreparada> lineas; // in the order written
    bool unir = false;
};

enum class FinPreparados { Hecho, SinMovimientos, Fallo };

// Drops both work tables of an earlier gathering (a table still in use stays until
// the scratch base is opened again) and empties the result.
void BorraMovimientosPreparados(MovimientosPreparados& r);

// Gathers the lines of the property: the earlier tables of r dropped first; the join
// of MvPreLiq and Movtos made in the scratch base with the property code bound; the
// lines read in Cola order, united by concept code when the first line's UnirMvtos is
// "S". A line unites when its code is neither empty nor "HO" and it has a column, and
// only with a row of another such line. SinMovimientos leaves no table; Fallo leaves
// the error pending and no table.
FinPreparados BuscaMovimientosPreparados(const QString& cdFin, MovimientosPreparados& r);

} // namespace velmor
