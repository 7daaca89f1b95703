#pragma once
// The document preview without its window: the model of a document read and checked,
// one sheet painted on any canvas, sheets printed, and the checks of the sheet numbers
// typed in the range inputs.

#include "layouts/EntradaVistaDocto.h"
#include "layouts/FunListaTbq.h"
#include "layouts/FunVistaPrevia.h"
#include "layouts/LienzoTwips.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

namespace velmor
{

// The state of one preview: the model it shows, the sheet geometry and the inputs.
struct VistaDocto {
    QString QueListado;
    QString QueModelo;
    const EntradaVistaDocto* entrada = nullptr;
    // Position 0 holds 0; then the Recno of every element to paint, in ascending Cola.
    QList<qint64> RecnosElementos { 0 };
    // The model's rows, read once, by Recno.
    QHash<qint64, FilaDefLista> filasModelo;
    int NdDoctosHoja = 0;
    int AltoDocto = 0;
    int NdHoja = 0;
    // A failure while painting is shown once per screen paint or print run.
    bool falloAvisado = false;
    // The seek of a sheet's rows, prepared once for the preview table.
    std::unique_ptr<QSqlQuery> buscaHoja;
    QString tablaBuscaHoja;

    int NdHojas() const { return entrada ? entrada->NdHojas() : 0; }
};

// Reads the model (QueListado, QueModelo) once and checks it; false after its message,
// when the preview must close. Lists the elements, sets RecnoLogo, the documents per
// sheet and the document height from the sheet height of the document and model.
bool CargaModeloDocto(VistaDocto& v);

// Paints sheet p: each of its documents (the preview rows from the sheet's first row,
// sought by its keys) with the model's logo and elements in its slot.
void PintaHojaDocto(VistaDocto& v, int p, LienzoTwips& lienzo);
// Paints an element for the document of the preview row in slot i (from 1). Nothing
// when SeImprime is not exactly "S"; false, with the error pending, when a field it
// needs is Null.
bool PintaCampoDocto(
    const VistaDocto& v, const FilaDefLista& elemento, const QSqlRecord& fila, int i, LienzoTwips& lienzo);
// The text of an element: its variable's value, or its fixed text.
QString DimeTextoElemento(const VistaDocto& v, const FilaDefLista& elemento, const QSqlRecord& fila);
// A variable's value for the document of the preview row: its field, else NdHoja (the
// sheet painted), else the first pair of that name, else the name in capitals.
QString DimeValorVariable(const VistaDocto& v, const QSqlRecord& fila, const QString& nombre);

// Prints sheets a, a + s ... b as one document of the program's printer, a new page
// before every sheet but the first. False after its message when the printer fails;
// false, printing nothing, for a sheet outside 1..N.
bool ImprimeHojasDocto(VistaDocto& v, int a, int b, int s);

} // namespace velmor
