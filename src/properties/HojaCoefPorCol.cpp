/*
 * Turns the coefficient grid's texts into a one-sheet workbook and saves it through
 * HojaExcelDeFinca::GrabaLibro. Title style, widths and column formats are set first; the cells
 * then go row by row, codes and headings as text and coefficients as numbers.
 */
#include "properties/HojaCoefPorCol.h"

#include "core/FunFechas.h"
#include "core/Mensajes.h"
#include "platform/LibroExcel.h"
#include "properties/FunCoefPorCol.h"
#include "properties/HojaExcelDeFinca.h"

namespace velmor
{

namespace
{

// Grid row r is worksheet row 4 + r, grid column c worksheet column c + 1 (column 0
// unused); the title in row 2.
constexpr int kPrimeraFilaHoja = 4;
constexpr int kFilaTitulo = 2;
const QString kFormatoReparto = QStringLiteral("#0.0000");
// Error raised when a total or pending is no number.
constexpr std::int32_t kErrTiposNoCoinciden = 13;

} // namespace

QString TituloHojaCoefPorCol(const QString& cdFin, const QString& txFin, const QDate& dia)
{
    return QStringLiteral("Listado Coeficientes de Reparto, Finca ") + cdFin + QStringLiteral(" = ") + txFin
        + QStringLiteral(". Dia ") + FechaLarga(dia);
}

bool EscribeHojaCoefPorCol(
    const QString& fichero, const MallaTexto& m, const QString& titulo, QString* error, bool* reemplazo)
{
    LibroExcel libro = LibroExcel::NuevoConHoja(QStringLiteral("frmCoefPorCol"));
    HojaExcel& hoja = libro.hoja(0);
    HojaExcelDeFinca::EstiloTitulos(hoja, kFilaTitulo);
    hoja.ponAnchoColumna(1, 10);
    hoja.ponAnchoColumna(2, 5);
    hoja.ponAnchoColumna(3, 15);
    // Only the share columns get the four-decimal format as a whole; their heading cells are set
    // back to General in the loop below.
    for (int c = PrimeraColReparto; c < m.columnas(); ++c) {
        hoja.ponAnchoColumna(c + 1, 10);
        hoja.formatoColumna(c + 1).formatoNumero = kFormatoReparto;
    }
    hoja.ponValor(kFilaTitulo, 2, titulo);

    for (int r = 0; r < m.filas(); ++r) {
        const int fila = kPrimeraFilaHoja + r;
        for (int c = ColCodPropietario; c < m.columnas(); ++c) {
            const int col = c + 1;
            const QString texto = m.celda(r, c);
            const bool reparto = c >= PrimeraColReparto;
            // Owner columns and the two heading rows are copied as text, so codes such as "001"
            // are not turned into numbers here.
            if (!reparto || r == FilaCodigoCol || r == FilaTituloCol) {
                hoja.ponValor(fila, col, texto);
                hoja.formato(fila, col).formatoNumero = QStringLiteral("General");
                continue;
            }
            const std::optional<Importe> valor = LeeImporte(texto, 4);
            // Stored as a number so that the column's format applies. A text that gives no number
            // leaves the cell without a value.
            if (valor) {
                hoja.ponValor(fila, col, valor->aDouble());
            } else if (r < PrimeraFilaPropietario) {
                PonErr(kErrTiposNoCoinciden, QStringLiteral("frmCoefPorCol"),
                    QStringLiteral("No coinciden los tipos"));
                MuestraErrorProducido();
            }
        }
    }
    return HojaExcelDeFinca::GrabaLibro(libro, fichero, error, reemplazo);
}

} // namespace velmor
