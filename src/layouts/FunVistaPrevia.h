#pragma once
// What the document and list previews share: the sheets a print run takes, the checks of
// the sheet numbers typed in the range inputs, and the print run on the program's
// printer.

#include "layouts/LienzoTwips.h"

#include <QSize>
#include <QString>
#include <functional>
#include <optional>

namespace velmor
{

// The two previews frame some of their messages differently.
enum class TipoVista { Documento, Lista };

// What the print button prints.
enum class QueImprimir { HojaActual, TodasLasHojas, Intervalo };
struct HojasAImprimir {
    int desde = 1;
    int hasta = 1;
    int paso = 1;
};
// The sheets to print; nothing after its message or a No to printing downwards.
std::optional<HojasAImprimir> DimeHojasAImprimir(QueImprimir que, const QString& actual, const QString& desde,
    const QString& hasta, int nHojas, TipoVista tipo = TipoVista::Documento);

// A range input changed: the message of a text that is neither empty nor a sheet number.
void AvisaCambioNdHoja(const QString& texto, int nHojas, TipoVista tipo = TipoVista::Documento);
// Enter in a range input: true for a sheet number, else false after its warning.
bool CompruebaNdHoja(const QString& texto, int nHojas, bool inicial, TipoVista tipo = TipoVista::Documento);
// A box whose title is its text, framed by line breaks.
int CajaHoja(const QString& texto, int antes, int despues, int estilo);
// A sheet number typed in a box.
bool NumeroHoja(const QString& texto, qint64& n);
// The text of a sheet number outside 1..N.
QString TextoFueraDeHojas(int nHojas);


// The name a preview's print proposes for its file (without a printer): the listing,
// the model and the key of the first document printed, joined by "_", an empty part
// left out.
QString NombreImpresion(const QString& listado, const QString& modelo, const QString& clave);

// Prints sheets a, a + s ... b of N as one document of the program's printer, a new
// page before every sheet but the first; pinta paints a sheet (false: the run stops,
// its failure already shown); nombre names the file proposed without a printer. False,
// printing nothing, for a sheet outside 1..N; false after its message when the printer
// fails.
bool ImprimeHojas(int nHojas, int a, int b, int s, const std::function<bool(int, LienzoTwips&)>& pinta,
    const QString& nombre = QStringLiteral("Documento"));

} // namespace velmor
