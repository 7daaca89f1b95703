#pragma once
// The writes of a settlement print run: the work tables CabDeLiqui and LinDeLiqui,
// which hold the documents being drawn, and the rows of the mail queue. Many
// documents go in a few statements.

#include "core/Mensajes.h"
#include "settlement/FunImpreLiquid.h"

#include <QList>
#include <QVariantList>
#include <vector>

namespace velmor
{

// One document's rows in the work tables.
struct FilasComodos {
    QVariantList cabecera; // in the order of the header's fields
    QList<QVariantList> lineas; // VM_Index, TxCoKum, TotalGastos, TxParte, Importe, GrupoIni, GrupoFin
};

// The rows of the document under its name: a line per expense line of its groups,
// then its header.
FilasComodos FilasComodosLiquidacion(const QString& documento, const DocumentoLiquid& d);
// The document that the rows hold, as it is drawn.
DocumentoLiquid DocumentoDeComodos(const FilasComodos& f);
// The documents' rows in the work tables, replacing what they held, in one
// transaction; false with the pending error filled.
bool EscribeComodosDocumentos(const QList<const FilasComodos*>& documentos);

// A complete file's row of the mail queue.
struct FilaColaLiquid {
    QString fichero;
    QString direccion;
    const QVariantMap* puerta = nullptr;
};

// The queue rows of complete files, each added or the row of the same file updated
// and free to be sent again, inside the caller's transaction: all in a few statements;
// when the base refuses them, row by row, each in its own savepoint, so that a refused
// row takes back only itself. Answers whether each row was written; the refusals are kept in rechazos.
QList<bool> GrabaColaLiquid(const QList<FilaColaLiquid>& filas, std::vector<ErrorProducido>& rechazos);

// The queue rows of the files a print is about to write, taken over on its behalf
// (from a mailing run that holds one too), so that no run sends a PDF while it is
// rewritten, nor its old text with the new file. GrabaColaLiquid gives each back with
// its new values; every row still held is given back on every way out.
class RetencionColaLiquid
{
public:
    RetencionColaLiquid() = default;
    RetencionColaLiquid(const RetencionColaLiquid&) = delete;
    RetencionColaLiquid& operator=(const RetencionColaLiquid&) = delete;
    ~RetencionColaLiquid();
    // False with the pending error filled.
    bool retiene(const QStringList& ficheros);

private:
    QStringList m_ficheros;
};

} // namespace velmor
