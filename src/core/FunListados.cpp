/*
 * Gives a block of cells on the workbook's first sheet one look, and reads a property's column
 * codes, titles and parts. The two cell routines put the corners in order, select the block, write
 * it cell by cell and finish by selecting a single cell. The queries pass property, owner and
 * column codes as bound parameters and share one way of reporting: the optional ok turns false
 * when no reader could be opened, and stays true when the row is simply missing.
 */
#include "core/FunListados.h"

#include "core/Mensajes.h"
#include "core/Recordset.h"

namespace velmor
{

namespace
{

// Orders the two corners, since the callers loop upwards with <= and would do nothing on a
// reversed block: rows 9 and 2 become 2 to 9.
RangoExcel rango(qint32 fila1, qint16 col1, qint32 fila2, qint16 col2)
{
    return { int(qMin(fila1, fila2)), int(qMin(col1, col2)), int(qMax(fila1, fila2)), int(qMax(col1, col2)) };
}

// Takes the corner as the caller gave it, not the ordered one, so a block passed as rows 9 to 2
// ends with row 9 selected.
void seleccionaPrimera(HojaExcel& h, qint32 fila1, qint16 col1)
{
    h.selecciona({ int(fila1), int(col1), int(fila1), int(col1) });
}

void ponBorde(HojaExcel& h, int fila, int col, int indice, const BordeCelda& b)
{
    h.formato(fila, col).borde(indice) = b;
}

void ponOk(bool* ok, bool valor)
{
    if (ok)
        *ok = valor;
}

// campos is joined into the SQL as text, so it must be a column name written in the code; the two
// codes are bound in the order of the question marks. A null result means the query could not be
// opened.
std::unique_ptr<RsLectura> leeTxDeCol(
    const Base& kum, const QString& campos, const QString& cdFin, qint16 cdCol)
{
    return AbreRecordsetLectura(kum,
        QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") + kum.tabla(QStringLiteral("TxDeCol"))
            + QStringLiteral(" WHERE CdFin = ? AND CdCol = ?"),
        { cdFin, int(cdCol) });
}

} // namespace

void PonFormatoCeldasExcel(LibroExcel& excel, qint32 fila1, qint16 col1, qint32 fila2, qint16 col2,
    qint32 altoFila, const QString& fuente, qint32 tamano, bool negrita, qint32 colorLetra, qint32 colorFondo)
{
    HojaExcel& h = excel.hoja(0);
    const RangoExcel r = rango(fila1, col1, fila2, col2);
    h.selecciona(r);
    for (int f = r.fila1; f <= r.fila2; ++f) {
        h.ponAltoFila(f, altoFila);
        for (int c = r.col1; c <= r.col2; ++c) {
            // A reference into the sheet: the assignments below change the cell itself. Borders
            // are not touched here, so they survive a later change of font or colour.
            FormatoCelda& x = h.formato(f, c);
            x.fuente = fuente;
            x.tamano = tamano;
            x.negrita = negrita;
            x.colorLetra = colorLetra;
            x.colorFondo = colorFondo;
        }
    }
    seleccionaPrimera(h, fila1, col1);
}

void PonBordesCeldasExcel(LibroExcel& excel, qint32 fila1, qint16 col1, qint32 fila2, qint16 col2,
    qint32 estilo, qint32 grosor, bool interioresVerticales, bool interioresHorizontales)
{
    HojaExcel& h = excel.hoja(0);
    const RangoExcel r = rango(fila1, col1, fila2, col2);
    h.selecciona(r);
    const BordeCelda linea { int(estilo), int(grosor) };
    for (int f = r.fila1; f <= r.fila2; ++f)
        for (int c = r.col1; c <= r.col2; ++c) {
            // A default border replaces whatever diagonal the cell had before.
            ponBorde(h, f, c, xlDiagonalDown, BordeCelda {});
            ponBorde(h, f, c, xlDiagonalUp, BordeCelda {});
        }
    for (int f = r.fila1; f <= r.fila2; ++f) {
        // Only the perimeter is written here. Inner borders already on the sheet stay as they were
        // unless the flags below draw over them.
        ponBorde(h, f, r.col1, xlEdgeLeft, linea);
        ponBorde(h, f, r.col2, xlEdgeRight, linea);
    }
    for (int c = r.col1; c <= r.col2; ++c) {
        ponBorde(h, r.fila1, c, xlEdgeTop, linea);
        ponBorde(h, r.fila2, c, xlEdgeBottom, linea);
    }
    // Inner lines are kept on both cells that share them.
    if (interioresVerticales && r.col1 != r.col2)
        for (int f = r.fila1; f <= r.fila2; ++f)
            for (int c = r.col1; c < r.col2; ++c) {
                // c stops one short of the last column so that c + 1 stays inside the block:
                // columns 2 to 4 get lines between 2 and 3 and between 3 and 4.
                ponBorde(h, f, c, xlEdgeRight, linea);
                ponBorde(h, f, c + 1, xlEdgeLeft, linea);
            }
    if (interioresHorizontales && r.fila1 != r.fila2)
        for (int f = r.fila1; f < r.fila2; ++f)
            for (int c = r.col1; c <= r.col2; ++c) {
                ponBorde(h, f, c, xlEdgeBottom, linea);
                ponBorde(h, f + 1, c, xlEdgeTop, linea);
            }
    seleccionaPrimera(h, fila1, col1);
}

bool DimeColumnasFinca(const Base& kum, const QString& cdFin, QList<qint16>& columnas, bool* ok)
{
    auto rs = AbreRecordsetLectura(kum,
        QStringLiteral("SELECT CdCol FROM ") + kum.tabla(QStringLiteral("TxDeCol"))
            + QStringLiteral(" WHERE CdFin = ? ORDER BY CdCol"),
        { cdFin });
    // Set before any return, so a false result with ok true means a property without columns, and
    // with ok false a failed read.
    ponOk(ok, bool(rs));
    if (!rs)
        return false;
    if (rs->vacio()) {
        MuestraMensaje(QStringLiteral("¡¡¡  FINCA SIN COLUMNAS !!!"), vbInformation);
        return false;
    }
    // The caller's list is replaced only once there are rows to put in it; codes 1, 2 and 5 give
    // 0, 1, 2, 5.
    columnas = { 0 };
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        columnas.append(qint16(rs->entero(QStringLiteral("CdCol"))));
    return true;
}

Importe DimeParDeCol(const Base& kum, const QString& cdFin, const QString& cdPro, qint16 cdCol, bool* ok)
{
    auto rs = AbreRecordsetLectura(kum,
        QStringLiteral("SELECT ParDeCol FROM ") + kum.tabla(QStringLiteral("ParteProp"))
            + QStringLiteral(" WHERE CdFin = ? AND CdPro = ? AND CdCol = ?"),
        { cdFin, cdPro, int(cdCol) });
    // A missing row also answers zero but leaves ok true, so ok is what tells it from a failed
    // read.
    ponOk(ok, bool(rs));
    if (!rs || rs->vacio())
        return {};
    return rs->importe(QStringLiteral("ParDeCol"));
}

Importe DimeTotDeCol(const Base& kum, const QString& cdFin, qint16 cdCol, bool* ok)
{
    auto rs = leeTxDeCol(kum, QStringLiteral("TotDeCol"), cdFin, cdCol);
    ponOk(ok, bool(rs));
    if (!rs || rs->vacio())
        return {};
    return rs->importe(QStringLiteral("TotDeCol"));
}

QString DimeTxDeCol(const Base& kum, const QString& cdFin, qint16 cdCol, bool* ok)
{
    auto rs = leeTxDeCol(kum, QStringLiteral("TxDeCol"), cdFin, cdCol);
    ponOk(ok, bool(rs));
    if (!rs)
        return {};
    const QString columna = QStringLiteral("Columna ") + QString::number(cdCol);
    if (rs->vacio())
        return columna + QStringLiteral(" con Titulo Inexistente");
    // Null is tested before empty because a null value also converts to an empty string. For
    // column 3 the texts are "Columna 3 con Titulo Nulo" and plain "Columna 3".
    const QVariant v = rs->valor(QStringLiteral("TxDeCol"));
    if (v.isNull())
        return columna + QStringLiteral(" con Titulo Nulo");
    if (v.toString().isEmpty())
        return columna;
    return v.toString();
}

} // namespace velmor
