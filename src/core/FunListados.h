#pragma once
// Helpers of the workbook windows: formats and borders of a block of cells, and the
// distribution columns of a property with the owners' parts, read from the property base.

#include "core/Importe.h"
#include "core/Sesion.h"
#include "platform/LibroExcel.h"

#include <QList>
#include <QString>

namespace velmor
{

// On the first sheet of the workbook: row height (points), font, size, bold, letter and
// fill colour indexes of the block; the block's first cell is left selected.
void PonFormatoCeldasExcel(LibroExcel& excel, qint32 fila1, qint16 col1, qint32 fila2, qint16 col2,
    qint32 altoFila, const QString& fuente, qint32 tamano, bool negrita, qint32 colorLetra,
    qint32 colorFondo);
// Outer borders of the block with the line style and weight; the inner lines when asked
// and the block has more than one column (vertical) or row (horizontal); no diagonals.
void PonBordesCeldasExcel(LibroExcel& excel, qint32 fila1, qint16 col1, qint32 fila2, qint16 col2,
    qint32 estilo, qint32 grosor, bool interioresVerticales, bool interioresHorizontales);

// The property's column codes in ascending order, behind a first element 0; false
// (after its notice) for a property without columns, leaving the list as it was.
// kum: the working company's property base. ok: false when the base could not be read.
bool DimeColumnasFinca(const Base& kum, const QString& cdFin, QList<qint16>& columnas, bool* ok = nullptr);
// The owner's parts in the column; 0 without a row or a number.
Importe DimeParDeCol(
    const Base& kum, const QString& cdFin, const QString& cdPro, qint16 cdCol, bool* ok = nullptr);
// The column's total of parts; 0 without a row or a number.
Importe DimeTotDeCol(const Base& kum, const QString& cdFin, qint16 cdCol, bool* ok = nullptr);
// The column's title, or a text saying that it is missing, Null or empty.
QString DimeTxDeCol(const Base& kum, const QString& cdFin, qint16 cdCol, bool* ok = nullptr);

} // namespace velmor
