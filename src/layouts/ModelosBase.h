#pragma once
// The program's base layout models ("00" of each listing), their writers and the seeding
// that writes every missing one: one data table per model, written row by row through
// PosicionaDefLista and PonFuenteDefLista.

#include "layouts/FunListaTbq.h"

#include <QString>
#include <QtGlobal>
#include <limits>
#include <optional>
#include <span>

namespace velmor
{

// A field that a row does not assign (it stays Null on a new row).
inline constexpr qint32 kNulo = std::numeric_limits<qint32>::min();
// NdDeci: the base currency's decimals read when the model is written.
inline constexpr qint32 kDeciMoneda = -1;
// Top of a document's frontier: the page height over the documents per sheet, whole part.
inline constexpr qint32 kAltoDocto = -2;

inline constexpr const char* kTipLibre = "Texto Libre y Opcional en Contenido y Tamaño";
inline constexpr const char* kTipFrontera = "Definiciones y Configuración del Listado y Modelo Seleccionado";

// One row of a base model: texts in UTF-8 (nullptr: not assigned), geometry in twips,
// the font Arial of the given size, black, never italic, underlined or struck through.
// A row with hasta stands for the run Cola..hasta, every row alike.
struct FilaModeloBase {
    qint16 cola;
    const char* zona;
    const char* varMem;
    const char* txLin;
    const char* toolTip;
    const char* seImprime;
    qint32 ndDeci;
    qint32 top;
    qint32 left;
    qint32 width;
    qint32 height;
    qint16 tamano;
    bool negrita;
    qint16 hasta = 0;
};

// Writes the rows in their order under the listing and model (in capitals) when the
// model has no frontier row; nothing when it has. decimales stands for kDeciMoneda,
// altoPagina (twips) is needed by a document's frontier. False with the error pending;
// with no page height no row is written.
bool EscribeModeloBase(const QString& listado, const QString& modelo, std::span<const FilaModeloBase> filas,
    int decimales, int altoPagina = 0);

// The model writers. Each writes nothing when the model's frontier row exists; false
// with the error pending.
bool GeneraModeloPreliq(const QString& listado, const QString& modelo, int decimales);
bool GeneraModeloLiquid(const QString& listado, const QString& modelo, int decimales);
bool GeneraModeloRelGtos(const QString& listado, const QString& modelo, int decimales);
bool GeneraModeloBalLiqLis(const QString& listado, const QString& modelo, int decimales);
bool GeneraModeloFraHonor(const QString& listado, const QString& modelo, int altoPagina);
bool GeneraModeloRecibo(const QString& listado, const QString& modelo, int decimales, int altoPagina);

// The settlement list's rows in their order of writing (the pre-settlement list is
// written as its differences over them).
std::span<const FilaModeloBase> FilasModeloLiquid();

// The decimals of the working company's base currency (its setting MONEDABASE in the
// accounting, "EURO" when it has none) as the currency table gives them; nothing while
// they cannot be read (no company, no shared base, an unknown currency).
std::optional<int> DecimalesMonedaBase();

// Adds to a receipt model "00" written by an older release its row Cola 54, when the
// program's revision is above 35 and the model lacks it. False with the error pending.
bool AnadeFilaTardiaRecibo(int revision);
// Whether that row is missing (a plain read).
bool FaltaFilaTardiaRecibo(int revision);

// The receipt model's boxes that earlier releases seeded, each with the box the model
// has now.
QList<CajaMendada> CajasMendadasRecibo();

// Registers the seeders of the ten listings, in their order, with the layout base.
void InstalaModelosBase();

} // namespace velmor
