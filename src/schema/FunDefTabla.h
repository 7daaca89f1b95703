#pragma once
// Tables described whole (fields in order, identity key or none, indexes) and created
// in one transaction when missing, as the company bases build theirs.

#include "core/FunTablas.h"

#include <QList>
#include <QString>

namespace velmor {

struct DefTabla {
    QString nombre;            // created in capitals
    bool conRecno = true;      // identity key Recno as first field
    QList<CampoDef> campos;    // the fields after Recno, in order
    QList<IndiceDef> indices;  // besides the primary key, in order
};

// Field rows by type word.
CampoDef CampoTexto(const QString& nombre, int tamano);
CampoDef CampoMemo(const QString& nombre);
CampoDef CampoEntero(const QString& nombre); // 16 bits
CampoDef CampoLargo(const QString& nombre);  // 32 bits
CampoDef CampoMoneda(const QString& nombre);
CampoDef CampoFecha(const QString& nombre);
// Fields raiz01 to raizNN alike ("Presi01", "Presi02" ...).
QList<CampoDef> SerieDeCampos(const QString& raiz, int cuantos, const CampoDef& modelo);

// Creates the table with its fields and indexes when no table has its name in any
// capitalisation: all of it or nothing. A table that exists is not looked at.
// False after the error box.
bool CreaTablaDefinida(const Base& base, const DefTabla& def);

// The table can be read; false without a box.
bool TablaAccesible(const Base& base, const QString& tabla);

} // namespace velmor
