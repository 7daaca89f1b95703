#pragma once
// The column editor's grid as data: a property's distribution columns run across
// (rows 0 to 3: code, title, total parts, pending parts), its owners run down from
// row 4 (code, first premises text, then one part per column). Loading, the pending
// parts, the checks before saving and the save itself.

#include "core/FunSemaforo.h"
#include "properties/FunKum.h"

#include <QList>
#include <QPoint>
#include <optional>

namespace velmor
{

inline constexpr int ColOculta = 0;
inline constexpr int ColCodPropietario = 1;
inline constexpr int ColLocal = 2;
inline constexpr int PrimeraColReparto = 3;

inline constexpr int FilaCodigoCol = 0;
inline constexpr int FilaTituloCol = 1;
inline constexpr int FilaTotalCol = 2;
inline constexpr int FilaPendienteCol = 3;
inline constexpr int PrimeraFilaPropietario = 4;

// The grid without a property: one empty owner row, one empty distribution column
// and the row labels.
MallaTexto MallaCoefVacia();

// The property's columns (TxDeCol in CdCol order) into rows 0 to 3 from column 3 on;
// the pending row holds minus each total until the owners are loaded. Answers how
// many rows the property has; with none the grid keeps its one blank column. -1
// after the error box when they could not be read.
int CargaColumnasFinca(const Base& kum, const QString& cdFin, MallaTexto& m);
bool TienePropietarios(const Base& kum, const QString& cdFin);

// The property's owners (Propi in CdPro order) from row 4, each one's parts in the
// columns whose code is a number, and every column's pending parts. sinCodigo gets
// one flag per owner: true when its code is missing. False, after its message, when
// the property has no owner.
bool CargaPartesPropietarios(const Base& kum, const QString& cdFin, MallaTexto& m, QList<bool>& sinCodigo);

// Row 3 of a column: its total less the numeric owner cells.
void CalculaPendiente(MallaTexto& m, int col);
// The same from the texts of the total and of the owner cells.
QString TextoPendiente(const QString& total, const QList<QString>& partes);

// The first failed check, with the cell the cursor goes back to.
struct FalloColumnas {
    QString mensaje;
    int fila = PrimeraFilaPropietario;
    int col = PrimeraColReparto;
};
std::optional<FalloColumnas> RevisaColumnas(const MallaTexto& m);
// The checks before saving: shows the first failure and leaves its cell in celda.
bool CompruebaDatosColumnas(const MallaTexto& m, QPoint& celda);

// The property's TxDeCol and ParteProp rows as one text: what the grid was loaded from.
std::optional<QString> HuellaColumnas(const Base& kum, const QString& cdFin);

enum class Grabacion { Hecha, SinSemaforo, Fallida };
// Rewrites the property's TxDeCol and ParteProp rows and Finca.NdCols from the grid,
// in one transaction between taking and giving back the semaphore, while those rows
// are still the ones of `huella` (HuellaColumnas at the load): otherwise nothing is
// written and the refusal says to load the property again. A failure rolls
// everything back and shows the error box.
// espera: how long a red semaphore is waited for before the user is asked.
Grabacion GrabaColumnas(const Base& kum, const Base& dalVex, const QString& cdFin, const MallaTexto& m,
    const QList<bool>& sinCodigo, const QString& huella, std::chrono::milliseconds espera = EsperaSemaforo);

} // namespace velmor
