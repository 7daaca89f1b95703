#pragma once
// The selection of one property's pending owner receipts paid by bank: the checks
// of the criteria with the reset of an earlier preparation, the search into grid
// rows, the counter line, and the write of the marked receipts into PreRbos.

#include "core/Importe.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velmor
{

// Columns of the selection grid.
enum ColSelec : int {
    SelMarca = 0,
    SelRecno,
    SelOrden,
    SelCodCta,
    SelDiaMovto,
    SelTV,
    SelImporte,
    SelTitCta,
    SelCCC,
    SelError,
    NumColsSelec
};

using FilaSelec = QStringList;

struct CriteriosSelec {
    QString cdFin;
    QString tipLiq = QStringLiteral("T");
    QString desde = QStringLiteral("__/__/____"); // or dd/mm/yyyy
    QString hasta = QStringLiteral("__/__/____");
    QString cdDo; // beginning of the settlement number
    bool incluidos = true;
};

enum class CampoSelec { Ninguno, CdFin, TipLiq, Desde, Hasta };

// What the property's code shows: the label, and the ordering party's data.
struct FincaSelec {
    QString rotulo;
    bool hallada = false;  // the property row exists (its suffix is read)
    bool conCuenta = false; // its own account was read
    QString sufijo;
    QVariant nif;
    QVariant ccc;
};
FincaSelec LeeFincaSelec(const QString& cdFin);

// The checks with their messages; the question on an earlier preparation of the
// property comes last, No by default, and Yes deletes it. Ninguno when they pass.
CampoSelec ControlaCriteriosSeleccion(const CriteriosSelec& c);

// The receipts paid by bank, as grid rows; false with its message when there is
// none, after the error box on a database failure. Once movements were found,
// `filas` holds the rows found, also on false; before that it is left as it was.
bool BuscaRecibosDomiciliados(const CriteriosSelec& c, QList<FilaSelec>& filas);

// How a grid column sorts: dates by day, amounts by value (negatives first), text
// without regard to case.
enum class ClaseOrden { Texto, Fecha, Importe };
// The rows sorted by one column, ties kept in their order; each row's sort key is
// written in its column colOrden.
QList<QStringList> OrdenaFilas(QList<QStringList> filas, int col, ClaseOrden clase, int colOrden);
// How a column sorts, given the grid's date and amount columns.
inline ClaseOrden ClaseOrdenColumna(int col, int colFecha, int colImporte)
{
    return col == colFecha ? ClaseOrden::Fecha : col == colImporte ? ClaseOrden::Importe : ClaseOrden::Texto;
}

// "Seleccionados n por total EUROS", or the row's error text.
QString TotalesSeleccion(const QList<FilaSelec>& filas, int filaActual);

// Rows with the mark whose movement still exists into PreRbos, each stored as it is
// written. sigue is asked before each row; a stop or a failure keeps the rows written.
// -1 after the error box on a failure, else the rows written.
int GrabaRecibosPreparados(const QList<FilaSelec>& filas, const QString& tipLiq,
    const std::function<bool(int fila)>& sigue = {});

// The NIF of the working company; none after its box when the company is gone.
std::optional<QString> NifEmpresaActiva();
// The name of a NIF in the NIF directory, or why there is none.
QString TextoNifDirectorio(const QString& nif);

} // namespace velmor
