/*
 * Writes the workbook with libxlsxwriter in one pass over the grid rows, under a temporary name
 * beside the target, and swaps it in only after the library has closed it without error. Marked
 * rows go to the first sheet while their count and sum build up for the closing line. A stop asked
 * through `sigue`, a failed close or a failed swap removes the temporary file and ends in false.
 */
#include "receipts/HojaRecibosPreparados.h"

#include "accounting/ConstantesDalVex.h"
#include "core/FunFechas.h"
#include "platform/LibroExcel.h"
#include "platform/Permisos.h"
#include "receipts/FunNorma19.h"

#include <QCoreApplication>
#include <QFile>
#include <xlsxwriter.h>

namespace velmor
{

namespace
{

// Colour indexes of the headings: font 32, fill 6.
constexpr int kColorLetra = 32;
constexpr int kColorFondo = 6;
constexpr lxw_row_t kFilaTitulos = 4; // row 5
constexpr lxw_row_t kPrimeraFila = 6; // row 7

} // namespace

bool EscribeHojaRecibosPreparados(
    const QString& fichero, const QList<FilaSelec>& filas, const QDate& dia, QString* error, const std::function<bool(int)>& sigue,
    const std::function<void(const QString&)>& titular)
{
    // The process number keeps two running programs from sharing a temporary file, and staying in
    // the target's folder makes the final step a plain rename.
    const QString temporal = fichero + QStringLiteral(".velmor-") + QString::number(QCoreApplication::applicationPid());
    const QByteArray nombre = QFile::encodeName(temporal);
    PreparaFicheroPrivado(temporal);
    lxw_workbook* libro = workbook_new(nombre.constData());
    if (!libro) {
        if (error)
            *error = QStringLiteral("No se puede crear el libro ") + fichero;
        return false;
    }
    // The window's sheet in front of the empty sheets of a new workbook.
    const QStringList hojas = LibroExcel::HojasDeLibroNuevo(QStringLiteral("frmSelecRbosBanco"));
    lxw_worksheet* hoja = nullptr;
    for (const QString& h : hojas) {
        lxw_worksheet* x = workbook_add_worksheet(libro, h.toUtf8().constData());
        if (!hoja)
            hoja = x;
    }
    lxw_format* fTitulos = workbook_add_format(libro);
    format_set_font_name(fTitulos, "Arial");
    format_set_bold(fTitulos);
    format_set_font_size(fTitulos, 14);
    format_set_font_color(fTitulos, lxw_color_t(ColorDeIndiceExcel(kColorLetra)));
    format_set_pattern(fTitulos, LXW_PATTERN_SOLID);
    format_set_bg_color(fTitulos, lxw_color_t(ColorDeIndiceExcel(kColorFondo)));
    lxw_format* fCodigos = workbook_add_format(libro);
    format_set_num_format(fCodigos, "####################");
    lxw_format* fImporte = workbook_add_format(libro);
    format_set_num_format(fImporte, Constantes().MascaraImporte.toUtf8().constData());

    // Data stand in columns B, D, F and H; the one-character columns between them are gaps.
    const double anchos[] = { 1, 12, 1, 35, 1, 20, 1, 12 };
    for (lxw_col_t c = 0; c < 8; ++c)
        worksheet_set_column(hoja, c, c, anchos[c], c == 5 ? fCodigos : c == 7 ? fImporte : nullptr);
    worksheet_set_row(hoja, kFilaTitulos, 18, fTitulos);
    const auto escribe = [&](lxw_row_t f, lxw_col_t c, const QString& t, lxw_format* fmt = nullptr) {
        worksheet_write_string(hoja, f, c, t.toUtf8().constData(), fmt);
    };
    escribe(0, 1, QStringLiteral("Recibos Preparados el ") + FechaLarga(dia) + QStringLiteral(", para enviar al Banco"));
    escribe(kFilaTitulos, 1, QStringLiteral("CtaContable"), fTitulos);
    escribe(kFilaTitulos, 3, QStringLiteral("Titular Cuenta Pago Recibo"), fTitulos);
    escribe(kFilaTitulos, 5, QStringLiteral("Códigos Bancarios"), fTitulos);
    escribe(kFilaTitulos, 7, QStringLiteral("Importe"), fTitulos);

    const QString carita = Constantes().DibujoCarita;
    // Starts one above the first data row because it moves on before each write: the first marked
    // receipt lands on index 6.
    lxw_row_t fila = kPrimeraFila - 1;
    int cuenta = 0;
    Importe total;
    bool parado = false;
    for (int i = 0; i < filas.size() && !parado; ++i) {
        if (sigue && !sigue(i)) {
            parado = true;
            break;
        }
        const FilaSelec& f = filas.at(i);
        // With no mark defined, an empty cell would compare equal to it, so nothing counts as
        // marked.
        if (carita.isEmpty() || f.value(SelMarca) != carita)
            continue;
        if (titular)
            titular(f.value(SelTitCta));
        ++fila;
        ++cuenta;
        // A text that is not an amount counts as zero; its row is still written and counted.
        const Importe importe = LeeImporte(f.value(SelImporte)).value_or(Importe());
        total += importe;
        // Codes as text, so that their leading zeros stay.
        escribe(fila, 1, f.value(SelCodCta));
        escribe(fila, 3, f.value(SelTitCta));
        escribe(fila, 5, f.value(SelCCC), fCodigos);
        worksheet_write_number(hoja, fila, 7, importe.aDouble(), fImporte);
    }
    // Asked once more with the index past the last row, so that a stop during the last one still
    // counts: for 10 rows, after 0 to 9 comes 10.
    if (!parado && sigue && !sigue(int(filas.size())))
        parado = true;
    if (!parado) {
        // Leaves one blank row: three receipts on indexes 6 to 8 put the sum on index 10, sheet
        // row 11.
        fila += 2;
        escribe(fila, 3, QStringLiteral("Suma de los ") + QString::number(cuenta) + QStringLiteral(" Recibos Preparados"));
        worksheet_write_number(hoja, fila, 7, total.aDouble(), fImporte);
    }
    // Called after a stop too, since closing is also what frees the workbook.
    const lxw_error r = workbook_close(libro);
    if (parado || r != LXW_NO_ERROR) {
        QFile::remove(temporal);
        if (error)
            *error = parado ? QString() : QString::fromUtf8(lxw_strerror(r));
        return false;
    }
    // QFile::rename does not overwrite, so the old file has to go first.
    if ((QFile::exists(fichero) && !QFile::remove(fichero)) || !QFile::rename(temporal, fichero)) {
        QFile::remove(temporal);
        if (error)
            *error = QStringLiteral("No se puede reemplazar ") + fichero;
        return false;
    }
    return true;
}

} // namespace velmor
