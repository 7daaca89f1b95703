#pragma once
// Reading the first sheet of a workbook by value: .xls through FreeXL, .xlsx from its
// zipped parts. The file is only read; nothing in it is run.

#include <QHash>
#include <QString>
#include <QVariant>

namespace velmor
{

struct HojaLeida {
    QString nombre; // the first sheet's name
    // Cells by (row, column), counted from 1: a text, a number (double) or a date text.
    // Empty cells and error values are absent.
    QHash<qint64, QVariant> celdas;
    QVariant valor(int fila, int col) const { return celdas.value(clave(fila, col)); }
    static qint64 clave(int fila, int col) { return (qint64(fila) << 20) | col; }
};

// Reads the first worksheet of an .xls or .xlsx file; false with the reason in error.
bool LeePrimeraHoja(const QString& ruta, HojaLeida& hoja, QString* error = nullptr);

// The text Excel shows for a cell's value in the General format: 4300 reads "4300".
QString TextoDeCelda(const QVariant& v);

} // namespace velmor
