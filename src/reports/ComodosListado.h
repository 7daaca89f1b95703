#pragma once
// Work tables of the column reports in the workstation's scratch base: created from
// the caller's description, opened in the order of their index, and asked for a field.

#include "core/Recordset.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace velmor
{

// Name of the work table (and of its index) the column-report runtime lists.
QString& TablaComodoListado();
// The work table open for the runtime, its rows in the order of the index.
std::unique_ptr<RsLectura>& RsComodoListado();

// Field rows: name, type number (3 integer, 5 currency, 7 double, 8 date, 10 text,
// 12 memo ...), size. Index rows: name, fields, unique, primary ("0" is no). A field
// named "RECNO" is the counter. False after the error box.
bool CreaTablaComodo(const QString& tabla, const QList<QStringList>& campos, const QList<QStringList>& indices);
// First letter of VM_linea of each row of RsComodoListado, in its order (0 for a Null
// or empty value), taken when the table is opened; empty without that column.
const QByteArray& LineasComodoListado();
// Opens the table in RsComodoListado ordered by the named index; false after the
// error box, the previous set kept.
bool AbreComodoListado(const QString& tabla, const QString& indice);
// Type number a field was created with by CreaTablaComodo (any case); 0 when unknown.
int TipoCampoComodo(const QString& tabla, const QString& campo);
// A field of a work table as it was declared: name as written, type number, size.
struct CampoComodo {
    QString nombre;
    int tipo = 0;
    int tamano = 0;
};
// The fields of a work table made by CreaTablaComodo, in their order; empty for any
// other table.
QList<CampoComodo> CamposComodo(const QString& tabla);
// The scratch table has the field (any case); a missing table answers false with
// the error pending.
bool ExisteCampoEnTabla(const QString& tabla, const QString& campo);

} // namespace velmor
