#pragma once
// Movements of a property's owner accounts by collection key: the request's checks,
// the selection, the work table with its order key, the subtotal rows and the workbook.

#include "core/FunTablas.h"
#include "core/Transaccion.h"
#include "properties/HojaExcelDeFinca.h"
#include "properties/SqlFincas.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QVariant>
#include <QSqlRecord>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace velmor
{

class Base;

struct PeticionMvtoClvCob {
    QString cdFin; // as typed
    QString txFin; // the property's label
    QString clvCob; // empty: every key
    bool estado[2] = { true, false }; // pending, cancelled
    bool sentido[2] = { true, false }; // debit, credit
    QString desde; // dd/mm/yyyy; anything else: no limit
    QString hasta;
    int orden = -1; // 0 key, 1 door code, 2 owner name
};

// A refused request: its message and the control to give the focus ("txtCdFin",
// "txtClvCob", "chkEstado", "chkSentido"; empty: the focus stays).
struct FalloMvto {
    QString mensaje;
    QString campo;
};
std::optional<FalloMvto> CompruebaMvtoClvCob(const PeticionMvtoClvCob& p);

// The owner accounts' movements of the request, by account; false on a failed read.
bool BuscaMovtosClvCob(const PeticionMvtoClvCob& p, QList<QSqlRecord>& movtos);

// The work table in the scratch base: one row per movement whose owner's collection key
// passes the filter. False after its message when an owner is missing or a write fails.
bool GeneraComodoClvCob(const PeticionMvtoClvCob& p, const QList<QSqlRecord>& movtos, QString& tabla);
// Subtotals by owner (and by key in the key order) and the property total, with their texts.
bool GeneraTotalesClvCob(const PeticionMvtoClvCob& p, const QString& tabla);
// The title line of the workbook.
QString TituloMvtoClvCob(const PeticionMvtoClvCob& p);
FinHojaExcel GeneraHojaMvtoClvCob(const PeticionMvtoClvCob& p, const QString& tabla, const AvisosHojaExcel& avisos = {});

// Drops a work table of the scratch base, if there.
void BorraComodo(QString& tabla);

// Shared by the movement workbooks of a property.
// A limit of the date range: only a whole valid dd/mm/yyyy date sets one.
std::optional<QDate> LimiteMvto(const QString& t);
// Appends to a Movtos selection the request's state, direction and date filters.
void FiltraMovtos(const PeticionMvtoClvCob& p, const Base& d, QString& sql, QVariantList& v);
// The title's date range texts.
QString TituloFechasMvto(const PeticionMvtoClvCob& p);
// The order of a work table by its key on either engine: byte order, as the subtotals read it.
QString OrdenComodo(const Base& b);
// The subtotal rows of a work table (key not ending in '0'), RECNO and key, in key order;
// false after its message on a failed read.
bool FilasTotalesComodo(const Base& c, const QString& tabla, QList<QPair<qint64, QString>>& filas);
// A field's text, Null read as empty.
QString TextoMvto(const QVariant& v);
// A movement's Pts for a work table: as is on the "D" side, negated on any other; Null stays Null.
QVariant PtsMvto(const QSqlRecord& m);
// The Movtos rows WHERE `condicion` (one bound value) and the request's filters, by `orden`.
bool LeeMovtos(const PeticionMvtoClvCob& p, const QString& condicion, const QVariant& valor, const QString& orden,
    QList<QSqlRecord>& movtos);
// One prepared statement run on the scratch base inside one transaction; every failure
// shows the error box and answers false.
class EscrituraComodo
{
public:
    EscrituraComodo(const Base& c, const QString& sql);
    bool valida();
    bool ejecuta(const QVariantList& valores);
    bool confirma();

private:
    Transaccion m_t;
    fincas::Preparada m_p;
};

// A new work table in the scratch base: the fields, then CdDo, Pts and VM_Index, with its
// key index on VM_Index; the old one of `tabla` dropped first. Answers the INSERT of
// every field in its transaction; none (tabla empty when not made) after any failure.
std::unique_ptr<EscrituraComodo> CreaComodoMvto(QString& tabla, QList<CampoDef> campos);

// The subtotal rows of a work table (`rupturas` by key length, amount column 6, texts in
// column 4) and then `sql` (an UPDATE ending in "WHERE RECNO = ?") on each subtotal row:
// `textos` gives its values from the key, none to leave it, false after its own box.
bool TotalesComodoMvto(const QString& tabla, const QList<int>& rupturas, const QString& sql,
    const std::function<bool(const QString& indice, QVariantList& valores)>& textos);

// Twelve column widths, the date column's format, the amounts in column 12 and the
// headers on row 2 in every other column from B.
void ColumnasHojaMvto(HojaExcel& h, const std::array<double, 12>& anchos, int colFecha, const QStringList& cabeceras);
// Opens a movement workbook with its title in B1; the end to answer when it does not open.
std::optional<FinHojaExcel> AbreHojaMvto(HojaExcelDeFinca& marco, const QString& cdFin, const QString& titulo);
// The rest of it: `fila` on every work table row of `campos` in key order with the
// progress, then the save.
FinHojaExcel RellenaHojaMvto(HojaExcelDeFinca& marco, const QString& tabla, const QString& campos,
    const std::function<void(const QSqlQuery&)>& fila);

} // namespace velmor
