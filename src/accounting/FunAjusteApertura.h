#pragma once
// Guard of the 2008 opening-adjustment entry template "@@".

#include <QString>

namespace velmor
{

// What the guard reads of the working company.
struct DatosAjusteApertura {
    QString TraspasadoPlan07;  // VlrIniTraspasadoPlan07 in get mode, default "N"
    QString ProhibeApertura08; // VlrIniProhibeApertura08 in get mode, default "N"
    QString EjerDeTrabajo;     // working fiscal year, two digits
    QString AnnoEjerAnte;      // previous open fiscal year, two digits
    QString FechaIniEjerActu;  // first day of the current open fiscal year, dd/mm/yyyy
};

// True when an entry may be built with this template code and entry date (as
// typed); false after the message of the rule that refuses it.
bool CtrlCdAsAjusAper08(const QString& cdAs, const QString& fecha, const DatosAjusteApertura& datos);

} // namespace velmor
