#pragma once
// Read-only inquiries of the journal: the hand-over of the inquiry windows, the
// movement selections walked page by page, the opening balance of a statement, the
// row filters of the account movements and the texts of a movement's grid row.

#include "core/Importe.h"
#include "core/Sesion.h"

#include <QDate>
#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace velmor
{

// What a caller hands to an inquiry window before showing it.
struct ConsultaConta {
    QString CodigoConsulta;
    QString SeccionConsulta;
    QString EjerDeConsulta; // two digits
};
ConsultaConta& DatosConsulta();

// A set of Movtos rows: a condition over its fields with its bound values, in the
// order of Chafe then RECNO, or of RECNO alone.
struct SeleccionMovtos {
    QString condicion;
    QVariantList valores;
    bool porFecha = true;
    bool valida() const { return !condicion.isEmpty(); }
};

// Walks the selection in its order, a page of rows at a time, each page sought after
// the key of the last row read. fila answers false to end the walk; sigue is asked
// before each further page and ends it with false. False when a read failed (the
// error pending).
bool RecorreMovtos(const Base& b, const SeleccionMovtos& s, const std::function<bool(const QSqlRecord&)>& fila,
    const std::function<bool()>& sigue = {}, int pagina = 500);
// The selection's rows read into rs, detached, as RecorreMovtos walks them: what an
// inquiry window shows and lists.
bool LeeMovtos(const Base& b, const SeleccionMovtos& s, QList<QSqlRecord>& rs, const std::function<bool()>& sigue = {},
    int pagina = 500);

// The movements of an account between two dates, both included.
SeleccionMovtos SeleccionExtracto(const QString& cuenta, const QDate& desde, const QDate& hasta);
// The movements of one entry: its number within the calendar year of its date.
SeleccionMovtos SeleccionAsiento(qint32 ndAs, int anno);
// The movements of a document code, compared as it stands.
SeleccionMovtos SeleccionDocumento(const QString& documento);
// The movements of an account: pending, cancelled or both, one destination and one
// section when given. No selection when neither state is asked for.
SeleccionMovtos SeleccionCuenta(
    const QString& cuenta, bool pendientes, bool cancelados, const QString& destino, const QString& seccion);

// Fiscal months before the start date's month (0 to 11).
int MesesAnteriores(const QDate& desde, int mesIniEjer);
// Two-digit year of the sums table for a statement starting on desde: the current
// year from FechaIniEjerActu on, else the year in which desde's fiscal year began.
QString AnnoSumasExtracto(const QDate& desde);

struct SaldoInicialCuenta {
    Importe saldo;
    QString nombreCuenta; // "Cuenta no encontrada" for an account missing in Cuenta
};
// SldIni plus the debits less the credits of the months before desde, over every row
// of the account in SubCta + anno; nothing when the account has none there (or the
// table could not be read: its error box first).
std::optional<SaldoInicialCuenta> LeeSaldoInicial(const QString& cuenta, const QString& anno, const QDate& desde);

// Row filters of the account movements window; an empty text or no date sets no
// condition.
struct FiltrosMovtos {
    std::optional<QDate> desde;
    std::optional<QDate> hasta;
    QString cdas;
    QString cdco;
    QString cddo; // the first LongCdAs characters of CdDo; the whole code with documentoEntero
    bool documentoEntero = false;
    QString tipovtos;
    std::optional<QDate> vtoDesde;
    std::optional<QDate> vtoHasta;
    int longCdAs = 2;
};
bool PasaFiltrosMovto(const QSqlRecord& r, const FiltrosMovtos& f);

// The cells of one grid row by program column code. The mark (101) is "CAN" for a
// cancelled movement, "OLD" otherwise, "MOD" when a missing value was shown with its
// substitute or the date is not one.
using FilaConsulta = QHash<int, QString>;
void EscribeCamposMovto(const QSqlRecord& r, FilaConsulta& f);
// A debit when DoH is "D" or Null.
bool EsDebe(const QSqlRecord& r);
// Pts; nothing when Null.
std::optional<Importe> ImporteMovto(const QSqlRecord& r);
// A date field as dd/mm/yyyy, "__/__/____" when it holds none or the zero date.
QString TextoFechaMovto(const QVariant& v);

} // namespace velmor
