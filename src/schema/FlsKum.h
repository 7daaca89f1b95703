#pragma once
// Tables of a company's property base: properties, owners, distribution columns,
// owners' parts, concepts and the outgoing-mail queue.

#include "schema/FunDefTabla.h"

namespace velmor {

// Code and text widths of the working company's accounting settings that some fields
// take when their table is created; a table keeps the widths it was created with.
struct LongitudesKum {
    int LongCdSe = 3; // section codes
    int LongCdCo = 2; // concept codes
    int LongTxCo = 30; // concept texts
    int LongCdDo = 8; // document codes
};

// The revision of a property's settlement cycle: raised by every write of the cycle.
CampoDef CampoRevisionLiq();
DefTabla DefineTablaFinca(const LongitudesKum& l = {});
// The company's counter of those revisions: one row (Codigo CodigoContadorRevLiq())
// holding the last value drawn, so that a value is never drawn twice.
QString TablaContadorRevLiq();
QString CodigoContadorRevLiq();
DefTabla DefineTablaContaRevLiq();
// Creates the counter when missing and gives it its row, started at the highest
// revision of the base's properties.
bool CreaContadorRevLiq(const Base& base);
DefTabla DefineTablaTxDeCol();
DefTabla DefineTablaParteProp();
DefTabla DefineTablaConcpto(const LongitudesKum& l = {});
DefTabla DefineTablaEnviosMail(const LongitudesKum& l = {});
// Testigo of a queue row whose mail the server accepted but that could not leave the
// queue: never sent again, removed by the next walk, and queued afresh when its file
// is queued again.
inline constexpr char kTestigoCorreoAceptado[] = "ACEPTADO";
DefTabla DefineTablaPropi();

// Each creates its table in the property base when no table has its name (the
// properties' table with its revision counter).
bool CreaTablaFinca(const Base& base, const LongitudesKum& l = {});
bool CreaTablaTxDeCol(const Base& base);
bool CreaTablaParteProp(const Base& base);
bool CreaTablaConcpto(const Base& base, const LongitudesKum& l = {});
bool CreaTablaEnviosMail(const Base& base, const LongitudesKum& l = {});
bool CreaTablaPropi(const Base& base);

} // namespace velmor
