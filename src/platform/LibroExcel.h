#pragma once
// A workbook built in memory the way the program drove Excel: cells with values and
// formats, row heights and a selection per sheet; written to an .xlsx file at the end.
// Rows and columns count from 1, as worksheet numbers do.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velmor
{

// Excel constants, by their type-library names.
enum : int {
    xlDiagonalDown = 5,
    xlDiagonalUp = 6,
    xlEdgeLeft = 7,
    xlEdgeTop = 8,
    xlEdgeBottom = 9,
    xlEdgeRight = 10,
    xlInsideVertical = 11,
    xlInsideHorizontal = 12,
    xlNone = -4142,
    xlContinuous = 1,
    xlDash = -4115,
    xlDot = -4118,
    xlDouble = -4119,
    xlDashDot = 4,
    xlDashDotDot = 5,
    xlSlantDashDot = 13,
    xlHairline = 1,
    xlThin = 2,
    xlMedium = -4138,
    xlThick = 4,
    xlColorIndexAutomatic = -4105,
    xlColorIndexNone = -4142,
};

struct BordeCelda {
    int estilo = xlNone;
    int grosor = xlThin;
    bool operator==(const BordeCelda&) const = default;
};

struct FormatoCelda {
    QString fuente; // empty: the workbook's default font
    double tamano = 0; // points; 0: the default size
    bool negrita = false;
    int colorLetra = xlColorIndexAutomatic; // colour index of the standard palette
    int colorFondo = xlColorIndexNone;
    QString formatoNumero; // an Excel number format; empty: General
    // Borders by their Excel index, xlDiagonalDown (5) to xlEdgeRight (10).
    BordeCelda bordes[6];
    BordeCelda& borde(int indice) { return bordes[indice - xlDiagonalDown]; }
    const BordeCelda& borde(int indice) const { return bordes[indice - xlDiagonalDown]; }
    bool operator==(const FormatoCelda&) const = default;
};

struct RangoExcel {
    int fila1 = 1;
    int col1 = 1;
    int fila2 = 1;
    int col2 = 1;
    bool operator==(const RangoExcel&) const = default;
};

class HojaExcel
{
public:
    explicit HojaExcel(const QString& nombre = QString())
        : m_nombre(nombre)
    {
    }
    const QString& nombre() const { return m_nombre; }

    void ponValor(int fila, int col, const QVariant& valor);
    QVariant valor(int fila, int col) const;
    // The cell's format, created with the defaults when the cell had none.
    FormatoCelda& formato(int fila, int col);
    FormatoCelda formatoDe(int fila, int col) const;

    void ponAltoFila(int fila, double puntos) { m_altos[fila] = puntos; }
    // Points; 0 for a row of the default height.
    double altoFila(int fila) const { return m_altos.value(fila, 0); }

    void selecciona(const RangoExcel& r) { m_seleccion = r; }
    const RangoExcel& seleccion() const { return m_seleccion; }

    // Whole-row and whole-column formats; a cell shows its column's format, then its
    // row's, then its own, each taking what it sets over the one before.
    FormatoCelda& formatoFila(int fila) { return m_formatosFila[fila]; }
    FormatoCelda& formatoColumna(int col) { return m_formatosColumna[col]; }
    FormatoCelda formatoEfectivo(int fila, int col) const;
    // Excel column widths (characters); 0 for the default.
    void ponAnchoColumna(int col, double ancho) { m_anchos[col] = ancho; }
    double anchoColumna(int col) const { return m_anchos.value(col, 0); }
    // A manual page break above the row.
    void ponSaltoPagina(int fila);
    const QList<int>& saltosPagina() const { return m_saltos; }
    // A manual page break left of the column.
    void ponSaltoColumna(int col);
    const QList<int>& saltosColumna() const { return m_saltosCol; }

    // Cells holding a value or a format, by (row, column).
    QList<QPair<int, int>> celdas() const;
    const QMap<int, double>& altos() const { return m_altos; }

private:
    static qint64 clave(int fila, int col) { return (qint64(fila) << 20) | col; }
    QString m_nombre;
    QMap<qint64, QVariant> m_valores;
    QMap<qint64, FormatoCelda> m_formatos;
    QMap<int, double> m_altos;
    QMap<int, FormatoCelda> m_formatosFila;
    QMap<int, FormatoCelda> m_formatosColumna;
    QMap<int, double> m_anchos;
    QList<int> m_saltos;
    QList<int> m_saltosCol;
    RangoExcel m_seleccion;

public:
    const QMap<int, FormatoCelda>& formatosFila() const { return m_formatosFila; }
    const QMap<int, FormatoCelda>& formatosColumna() const { return m_formatosColumna; }
    const QMap<int, double>& anchos() const { return m_anchos; }
};

class LibroExcel
{
public:
    // The sheet by position (from 0), added with a default name when missing.
    HojaExcel& hoja(int i);
    // Adds a sheet of that name at the end.
    HojaExcel& anadeHoja(const QString& nombre);
    // A new workbook as Excel makes one with a worksheet added and named: that sheet in
    // front of the three empty sheets every new workbook has.
    static LibroExcel NuevoConHoja(const QString& nombre);
    // The sheet names of such a workbook, in their order.
    static QStringList HojasDeLibroNuevo(const QString& nombre);
    int numHojas() const { return int(m_hojas.size()); }
    // Writes the .xlsx file; false with the reason in error.
    bool guarda(const QString& ruta, QString* error = nullptr) const;

private:
    QList<HojaExcel> m_hojas;
};

// The properties that `encima` sets (those not at their default) taken over `base`.
FormatoCelda SuperponFormato(FormatoCelda base, const FormatoCelda& encima);

// RGB of a colour index of the standard 56-colour palette; -1 for none or automatic.
int ColorDeIndiceExcel(int indice);

} // namespace velmor
