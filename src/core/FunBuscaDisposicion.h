#pragma once
// What the search dialog remembers per search and per user of the workstation:
// its place and size, and the widths of its columns. Both live under the program
// file's name, in sections named after the search's key.

#include "core/ConsultaBusca.h"
#include "core/FunFlexGrid.h"

namespace velmor {

// Place and size of a window in twips.
struct LugarTwips {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    bool operator==(const LugarTwips&) const = default;
};

// Version of the stored column layouts of the search dialog.
inline const QString kVersionDisposicionBusca = QStringLiteral("301105b");

// The search's key: the table and "_" (unless the caller's key already names the
// table), the caller's key without commas and blanks, "_" and the column list
// without commas and blanks.
QString ExtiendeClaveRegistro(const QString& clave, const QString& tabla, const QString& campos);
QString SeccionLugarBusca(const QString& clave);
QString SeccionColumnasBusca(const QString& clave);

// Place and size for version `version` of the stored place; `actual` holds the
// window's size. Nothing changes for a maximised or minimised window.
LugarTwips DimeDtsDeEstaPan(const QString& clave, int version, const LugarTwips& actual, int anchoPantalla,
                            int altoPantalla);
void DigoDtsDeEstaPan(const QString& clave, const LugarTwips& lugar);

// "G" when the stored layout has as many columns as the select, else "P" (the
// stored layout is marked to be replaced).
QString ModoDisposicionBusca(const QString& seccion, int campos);
// Appends one row per column: its ordinal, its title (alignment mark, name, "|"
// but on the last) and its width in twips from its size (3 to 30 characters of
// `anchoLetra` twips). A first column named Recno is fixed and hidden.
bool GnArrayFlexBusca(ArrayDtsCol& a, const QList<ColumnaBusca>& columnas, int anchoLetra);
// Builds the column table and loads ("G") or stores ("P") the layout.
bool CargaArrayFlexBusca(const QString& modo, ArrayDtsCol& a, const QString& seccion,
                         const QList<ColumnaBusca>& columnas, int anchoLetra);
void GetPutArrayFlexBusca(const QString& modo, ArrayDtsCol& a);
// Widths of the grid's columns (twips) after the user moved them: a width below 100
// other than 0 becomes 105 (written back into `anchos`); a change is stored. Answers
// whether anything changed; then row 0 holds the new natural width.
bool GuardaAnchosBusca(ArrayDtsCol& a, QList<int>& anchos);

} // namespace velmor
