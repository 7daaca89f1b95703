#include "properties/HojaCoefPorCol.h"

#include "core/FunFechas.h"
#include "core/Mensajes.h"
#include "platform/LibroExcel.h"
#include "properties/FunCoefPorCol.h"

#include <QFile>
#include <xlsxwriter.h>

namespace velmor
{

namespace
{

// Grid rows and columns to sheet rows and columns counted from 0: grid row r is
// worksheet row 4 + r, grid column c worksheet column c + 1 (column 0 unused).
constexpr int kPrimeraFilaHoja = 3;
constexpr lxw_row_t kFilaTitulo = 1;
// Colour indexes of the title: font 32, fill 6.
constexpr int kColorLetraTitulo = 32;
constexpr int kColorFondoTitulo = 6;
// Error raised when a total or pending is no number.
constexpr std::int32_t kErrTiposNoCoinciden = 13;

} // namespace

QString TituloHojaCoefPorCol(const QString& cdFin, const QString& txFin, const QDate& dia)
{
    return QStringLiteral("Listado Coeficientes de Reparto, Finca ") + cdFin + QStringLiteral(" = ") + txFin
        + QStringLiteral(". Dia ") + FechaLarga(dia);
}

bool EscribeHojaCoefPorCol(const QString& fichero, const MallaTexto& m, const QString& titulo, QString* error)
{
    const QByteArray nombre = QFile::encodeName(fichero);
    lxw_workbook* libro = workbook_new(nombre.constData());
    if (!libro) {
        if (error)
            *error = QStringLiteral("No se puede crear el libro ") + fichero;
        return false;
    }
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "frmCoefPorCol");

    lxw_format* fTitulo = workbook_add_format(libro);
    format_set_font_name(fTitulo, "Arial");
    format_set_bold(fTitulo);
    format_set_font_size(fTitulo, 14);
    format_set_font_color(fTitulo, lxw_color_t(ColorDeIndiceExcel(kColorLetraTitulo)));
    format_set_pattern(fTitulo, LXW_PATTERN_SOLID);
    format_set_bg_color(fTitulo, lxw_color_t(ColorDeIndiceExcel(kColorFondoTitulo)));
    lxw_format* fTexto = workbook_add_format(libro);
    format_set_num_format(fTexto, "General");
    lxw_format* fNumero = workbook_add_format(libro);
    format_set_num_format(fNumero, "#0.0000");

    worksheet_set_row(hoja, kFilaTitulo, 18, fTitulo);
    worksheet_set_column(hoja, 0, 0, 10, nullptr);
    worksheet_set_column(hoja, 1, 1, 5, nullptr);
    worksheet_set_column(hoja, 2, 2, 15, nullptr);
    for (int c = PrimeraColReparto; c < m.columnas(); ++c)
        worksheet_set_column(hoja, lxw_col_t(c), lxw_col_t(c), 10, fNumero);
    worksheet_write_string(hoja, kFilaTitulo, 1, titulo.toUtf8().constData(), fTitulo);

    for (int r = 0; r < m.filas(); ++r) {
        const lxw_row_t fila = lxw_row_t(kPrimeraFilaHoja + r);
        for (int c = ColCodPropietario; c < m.columnas(); ++c) {
            const lxw_col_t col = lxw_col_t(c);
            const QString texto = m.celda(r, c);
            const bool reparto = c >= PrimeraColReparto;
            if (!reparto || r == FilaCodigoCol || r == FilaTituloCol) {
                worksheet_write_string(hoja, fila, col, texto.toUtf8().constData(), fTexto);
                continue;
            }
            const std::optional<Importe> valor = LeeNumeroKum(texto);
            if (valor) {
                worksheet_write_number(hoja, fila, col, valor->aDouble(), fNumero);
            } else if (r < PrimeraFilaPropietario) {
                PonErr(kErrTiposNoCoinciden, QStringLiteral("frmCoefPorCol"),
                    QStringLiteral("No coinciden los tipos"));
                MuestraErrorProducido();
            }
        }
    }
    const lxw_error r = workbook_close(libro);
    if (r != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(r));
        return false;
    }
    return true;
}

} // namespace velmor
