#pragma once
// Journal-entry templates (table Asien): a template's header and lines as the
// template window holds them, the checks of their fields, the rules of each entry
// form, reading a template and writing or deleting it.

#include "core/Importe.h"
#include "core/Mensajes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmor
{

// Column ids of the template lines grid.
enum ColPlantilla : int {
    kColRecno = 100,
    kColMarca = 101,
    kColTipoMvto = 103,
    kColNuevo = 104,
    kColCarita = 105,
    kColOrden = 106,
    kColQueImpto = 107,
    kColTpc1 = 109,
    kColTpc2 = 110,
    kColCdCt = 118,
    kColCdSe = 119,
    kColDstn = 120,
    kColCdCo = 121,
    kColTxCo = 122,
    kColTipVto = 125,
    kColPts = 126,
    kColDoH = 127,
    kColNdLinIgu = 128,
};

// One line as the grid shows it: every cell a text.
struct LineaPlantilla {
    QString Recno; // "0" or empty: not stored yet
    QString Marca; // "OLD", "MOD", "DEL", "ERR"
    QString Orden;
    QString NdLinIgu, TipoMvto, CdCt, CdSe, Dstn, CdCo, TxCo, TipVto, Pts, DoH, QueImpto, Tpc1, Tpc2;
    bool operator==(const LineaPlantilla&) const = default;
};

// The cell of a column id; nullptr for the mark columns 104 and 105.
QString* CeldaPlantilla(LineaPlantilla& l, int id);
QString CeldaPlantilla(const LineaPlantilla& l, int id);

struct CabeceraPlantilla {
    QString CdAs;
    QString TxAs;
    QString CdCnt;
    QString QueImpto; // the entry-form kind chosen; empty for none
};

// A template as read: its header (nothing when it has no header row), its lines
// numbered by position with their states, and what was stored when it was read.
struct PlantillaLeida {
    std::optional<CabeceraPlantilla> cabecera;
    QList<LineaPlantilla> lineas;
    QString huella;
};

// Reads every row of the template. A row with a Null Cola is reported and left out;
// Null fields of a line give their defaults and the state "MOD", as does a line out
// of its position. Nothing after the error box on a database failure.
std::optional<PlantillaLeida> LeePlantilla(const QString& cdAs);
// Whether a header row has the code; nothing on failure.
std::optional<bool> ExistePlantilla(const QString& cdAs);
// The code "@@" is kept for the opening adjustments of the 2008 chart.
bool PlantillaReservada(const QString& cdAs);

// Numbers as the grid shows them.
QString FormateaPtsPlantilla(const QString& celda); // MascaraImporte; 0 when empty, else kept when no number
QString FormateaTpcPlantilla(const QString& celda); // "#0.00"; 0 when no number
// The amount of a cell (kColPts) at the base currency's decimals, a percentage
// (kColTpc1, kColTpc2) at four, so that its check names the two decimals it allows.
std::optional<Importe> LeeCeldaPlantilla(int id, const QString& celda);

// Field checks of one value; with the question a missing code may be let stand.
bool ControlaCdCt(const QString& texto, bool conPregunta);
bool ControlaCdSe(const QString& texto, bool conPregunta);
bool ControlaDstn(const QString& texto, bool conPregunta);
bool ControlaCdCo(const QString& texto, bool conPregunta);
bool ControlaTipVto(const QString& texto, bool conPregunta);
bool ControlaQueImpto(const QString& texto, bool conPregunta);
bool ControlaTxCo(const QString& texto);

// The check of one cell by its column id.
bool ControlaCeldaPlantilla(const LineaPlantilla& l, int id, bool conPregunta);
// The cells of the columns given (the grid's visible field columns, in order); on a
// failure *fallo receives the column id.
bool ControlaLineaPlantilla(const LineaPlantilla& l, const QList<int>& columnas, bool conPregunta, int* fallo);

// Where a refused header or line check leaves the user.
struct FalloPlantilla {
    enum Campo { TxAs, CdCnt, Formulario, Linea } campo = TxAs;
    int fila = -1; // line index, from 0
    int columna = -1; // column id
};
// Every line before a save, without question; an "ERR" line stops it.
std::optional<FalloPlantilla> ControlaLineasAntesDeGrabar(const QList<LineaPlantilla>& lineas,
    const QList<int>& columnas);
// The box of a counter that does not exist.
Caja CajaContadorInexistente();
// The header checks, then the lines'. Nothing when the template may be written.
std::optional<FalloPlantilla> ControlaCabeceraPlantilla(CabeceraPlantilla& c, const QList<LineaPlantilla>& lineas,
    const QList<int>& columnas);

// Rules of the entry forms over the lines (index 0 is grid row 1).
bool ControlaImptosLineaM(const LineaPlantilla& l);
bool ControlaFormularioNormal(const QList<LineaPlantilla>& lineas);
bool ControlaFormularioIvaIrpf(const QList<LineaPlantilla>& lineas);
bool ControlaFormularioUnaLinea(const QString& formulario, const QString& cdCnt, const QList<LineaPlantilla>& lineas);
// The rule of the kind; a kind without rules asks whether to go on.
bool ControlaFormulario(const QString& formulario, const QString& cdCnt, const QList<LineaPlantilla>& lineas);

// Key typed into a grid cell. Nothing when the key is refused, else the cell's new
// text. fila counts from 1; formulario is the kind chosen in the header.
std::optional<QString> TeclaCeldaPlantilla(int id, QChar tecla, const QString& texto, bool fresco, int fila,
    const QString& formulario);

enum class ResultadoGrabaPlantilla { Grabada, PerdidoRecno, Cambiada, Fallo };
// Writes the lines by their states and the header row in one transaction, provided
// the stored rows are still those read (huella); on success the lines take the
// states and positions written. Any failure rolls back after its message.
ResultadoGrabaPlantilla GrabaPlantilla(const CabeceraPlantilla& c, QList<LineaPlantilla>& lineas,
    const QString& huella);
// Deletes the shown lines by their Recnos and the header row in one transaction; rows
// not shown stay. Each shown line whose row is gone is told first. False after the
// error box.
bool BorraPlantilla(const QString& cdAs, const QStringList& recnos = {});

} // namespace velmor
