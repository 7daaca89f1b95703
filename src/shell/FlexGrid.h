#pragma once
// A column layout applied to a table widget. The layout's fixed row is the
// table's horizontal header; its fixed columns are the first columns of the table,
// counted in the widget property "ColsFijas". Widths are in twips.

#include "core/FunFlexGrid.h"

class QTableWidget;

namespace velmor {

// Sets the table up from the layout: columns, captions and alignments of the
// titles, widths (0 hides), one row; element 3 of row 0 receives the total width,
// which becomes the table's width.
void PreparaFlexGrid(QTableWidget* grid, ArrayDtsCol& a);

// Brings the current cell back into view: the last rows when its row is hidden, the
// leftmost columns when its column is. filas: the rows the window shows at once.
void MuestraCeldaActualFlex(QTableWidget* grid, int filas);

// Pixels a column needs to show its header's caption whole.
int AnchoTituloColumna(const QTableWidget* grid, int columna);

// Pixels a column needs to show the text of each of its cells whole.
int AnchoContenidoColumna(const QTableWidget* grid, int columna);

// Width of a column in twips as the table shows it (0 when hidden).
int AnchoColumnaTwips(const QTableWidget* grid, int columna);

} // namespace velmor
