#pragma once
// Work tables of the accounting inquiries in the scratch base: the statement
// (ComodoEX), the document (ComodoDO) and the account movements (ComodoMV), their
// fills from a movement selection, and the sort orders of the movements listing.

#include "accounting/FunConsultasConta.h"

#include <QList>
#include <QStringList>

namespace velmor
{

// Field rows of the work tables, with the working company's lengths: 24 for the
// statement, 23 for the document (no SuRefer), 25 for the movements.
QList<QStringList> CamposComodoEX();
QList<QStringList> CamposComodoDO();
QList<QStringList> CamposComodoMV();

// Opens the scratch base again, which drops every work table in it, and creates the
// table with its one primary index named like it. SinBase after the message that the
// tables could not be made; SinTabla after the error box of the table's creation.
enum class ComodoConsulta { Creada, SinBase, SinTabla };
ComodoConsulta PreparaComodoConsulta(const QString& tabla, const QList<QStringList>& campos);

// Each fill copies the movements a window read (its RsMovtos), in their order.
// The statement: the opening row (" 0", "Saldo Anterior", fecha, the balance the
// grid shows, saldoRejilla) and one row per movement keyed " 100001", " 100002"...
// with the running balance; nothing when there are no movements or saldoRejilla is
// no amount. A row the table refuses ends the fill quietly, the rows before it kept.
bool RellenaComodoEX(const QList<QSqlRecord>& rs, const QString& saldoRejilla, const QDate& fecha);
// The document: one row per movement keyed by its RECNO in seven digits, the
// balance running in that order; a refused row ends it as the statement's.
bool RellenaComodoDO(const QList<QSqlRecord>& rs);
// The account movements passing the filters, keyed " 100001"..., the balance from 0;
// a row the table refuses is left out and the others are written.
bool RellenaComodoMV(const QList<QSqlRecord>& rs, const FiltrosMovtos& f);

// Sort orders offered for the movements listing.
struct TablaClasificacion {
    QStringList TitulosClasificacion;
    QStringList CamposClasificacion;
    int UltimoTituloClasificacion = 6;
    int UltimoCampoClasificacion = 6;
    int ClasificacionElegida = 0;
};
TablaClasificacion ClasificacionMovimientos();
// Keys ComodoMV again in the order of the field (its former order among equals) and
// runs the balance again in that order.
bool OrdenaComodoMV(const QString& campo);

} // namespace velmor
