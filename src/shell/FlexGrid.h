#pragma once
// A column layout applied to a table widget. The layout's fixed row is the
// table's horizontal header; its fixed columns are the first columns of the table,
// counted in the widget property "ColsFijas". Widths are in twips.

#include "core/FunFlexGrid.h"

#include <QStringList>

#include <functional>

class QTableWidget;

namespace velmor {

// The alignment a format string's mark gives a column: "^" centred, ">" right, any
// other left.
Qt::Alignment AlineacionDeMarca(QChar marca);

// Sets the table up from the layout: columns, captions and alignments of the
// titles, widths (0 hides), one row; element 3 of row 0 receives the total width,
// which becomes the table's width.
void PreparaFlexGrid(QTableWidget* grid, ArrayDtsCol& a);

// Brings the current cell back into view: the last rows when its row is hidden, the
// leftmost columns when its column is. filas: the rows the window shows at once.
void MuestraCeldaActualFlex(QTableWidget* grid, int filas);

// Width of a column in twips as the table shows it (0 when hidden).
int AnchoColumnaTwips(const QTableWidget* grid, int columna);

// Text of a cell; empty where the cell has no item.
QString TextoCeldaFlex(const QTableWidget* grid, int fila, int columna);

// Copies into the layout the widths the user changed on the shown columns (a column
// narrowed under 100 twips goes back to 100) and stores the layout when any changed.
void GuardaAnchosFlex(QTableWidget* grid, ArrayDtsCol& a);

// Texts of the first columnas columns of every row.
QList<QStringList> FilasFlex(const QTableWidget* grid, int columnas);

// Fills the table with filas, columnas columns each, column derecha aligned right;
// pinta, when given, colours each row once filled.
void RellenaFlex(QTableWidget* grid, const QList<QStringList>& filas, int columnas, int derecha,
    const std::function<void(int)>& pinta = {});

// The selection can be sorted: one range, one column, more than one row.
bool SeleccionOrdenableFlex(const QTableWidget* grid);

} // namespace velmor
