#pragma once
// The concept window's data: a property's concepts merged from the accounting
// (Concep) and the property base (Concpto) into a work table of the scratch base,
// the grid rows made from it, the checks of a row and the save.

#include "core/FunFlexGrid.h"
#include "properties/FunCoefPorCol.h"

#include <functional>
#include <optional>

namespace velmor
{

// Grid columns: state letter, change mark, sort key and Recno (hidden), then the
// concept's code and accounting text, its distribution column and settlement text.
enum ColumnaConcepto : int {
    ColEstado,
    ColMarca,
    ColOrden,
    ColRecno,
    ColCdCo,
    ColTxCoCon,
    ColNdColumna,
    ColTxCoKUM,
    ColumnasConcepto
};
inline constexpr int PrimeraColDatos = ColCdCo;

// The grid's default layout; "P" stores it, anything else loads the stored one over
// it. The width of W takes no part.
void GnArrayFlexConcepKUM(ArrayDtsCol& a, int withDe1W, const QString& getPut);

// The work table of the scratch base held by the last window that built one, and
// its release when that window closes.
QString TablaComodo();
void CierraRsComodo();

using Progreso = std::function<void(const QString&)>;
// Builds the property's work table in the scratch base. False after its message
// when the accounting has no concepts.
bool GeneraComodo(const Base& dalVex, const Base& kum, const Base& comodos, const QString& cdFin,
    const Progreso& progreso = {});
// The grid rows of the work table, in concept-code order; nothing when the work
// table could not be built.
std::optional<MallaTexto> FilasConceptos(const Base& dalVex, const Base& kum, const Base& comodos,
    const QString& cdFin, const QString& dibujo, const Progreso& progreso = {});

// Cell checks. The lenient flag lets an empty column, "000" and an empty text pass.
bool CompruebaColumna(const Base& kum, const QString& cdFin, const QString& texto, bool lenient);
bool CompruebaTextoLiq(const QString& texto, bool lenient);

// What a row's checks need besides the grid.
struct ContextoConcepto {
    Base kum;
    QString cdFin;
    QString dibujo;
    // Columns that the user's layout hides (narrower than 100 twips) pass unchecked.
    std::function<bool(int col)> columnaEstrecha;
};
bool CompruebaCeldaConcepto(MallaTexto& m, int fila, int col, bool lenient, const ContextoConcepto& ctx);
// Checks a marked row that is not cancelled and sets its state letter; colFallo gets
// the first failing column.
bool CompruebaFilaConcepto(
    MallaTexto& m, int fila, bool lenient, const ContextoConcepto& ctx, int* colFallo = nullptr);
// The state a row returns to when it stops being cancelled.
QString EstadoActivo(const MallaTexto& m, int fila);

// Writes the marked rows to Concpto in one transaction between taking and giving
// back the semaphore; the first failing row rolls every row back. A stored row gets
// only the cells that differ from `cargada` (the grid as FilasConceptos gave it), each
// only while Concpto still holds the loaded value; otherwise nothing is written and the
// refusal names the concept and the cell.
Grabacion GrabaConceptos(const Base& kum, const Base& dalVex, const QString& cdFin, const MallaTexto& m,
    const MallaTexto& cargada, std::chrono::milliseconds espera = EsperaSemaforo);

} // namespace velmor
