#pragma once
// What the concept window and the column editor share: a grid of texts, numbers as
// the grids show them ("#0.0000" with a decimal comma), the property's name from its
// ledger account, and the few settings of the application that they read.

#include "core/Importe.h"
#include "core/Sesion.h"

#include <QList>
#include <QString>
#include <optional>

namespace velmor
{

// A grid of texts, rows by columns, all cells empty when made.
class MallaTexto
{
public:
    MallaTexto() = default;
    MallaTexto(int filas, int columnas) { redimensiona(filas, columnas); }
    int filas() const { return m_filas; }
    int columnas() const { return m_columnas; }
    const QString& celda(int fila, int col) const { return m_celdas[qsizetype(fila) * m_columnas + col]; }
    void pon(int fila, int col, const QString& texto)
    {
        m_celdas[qsizetype(fila) * m_columnas + col] = texto;
    }
    // Keeps the cells that still fit; new cells are empty.
    void redimensiona(int filas, int columnas);
    void quitaColumna(int col);
    // Rows reordered: fila i of the result is fila orden[i] of the grid.
    void reordenaFilas(const QList<int>& orden);

private:
    int m_filas = 0;
    int m_columnas = 0;
    QList<QString> m_celdas;
};

// A number as the grids read it: LeeImporte at four decimals.
bool EsNumero(const QString& texto);
// The whole number of a numeric text, rounded half to even; 0 when it is no number.
int EnteroDe(const QString& texto);
// "#0.0000": at least one integer digit, four decimals, decimal comma.
QString FormatoCoef(const Importe& i);
// General number format: no trailing decimal zeros ("12,5", "7", "0").
QString FormatoGeneral(const Importe& i);
// "000".
QString Formato000(int n);
// An amount read from a currency column of either engine.
Importe ImporteDeCampo(const QVariant& v);

// Ledger prefix of the properties' own accounts ("Mayor de la Finca").
QString MayorFincaKum();
// Folder setting of the property workbooks, without its drive letter.
QString PathHExcelKum();
// Whether a written workbook is shown.
bool EnsenaHojaExcelKum();
// The change mark of the grids.
QString DibujoCaritaKum();

// What the property's label shows once its code is found: the title of its ledger
// account, or why there is none.
QString RotuloCuentaFinca(const Base& dalVex, const QString& cdFin);
bool ExisteFinca(const Base& kum, const QString& cdFin);
// The property code inside an account code: the three characters after the ledger
// title.
QString CdFinDeCuenta(const QString& cdCt);
// Account code of the row chosen in a search of the accounting base; empty when
// there is none.
QString CuentaDeRecno(const Base& dalVex, qint64 recno);

} // namespace velmor
