/*
 * Holds a workbook in memory as a list of sheets and writes it out as .xlsx through libxlsxwriter.
 * Formats lie in three layers, column, row and cell, and a field set in a later layer wins over
 * the earlier ones. guarda goes through the sheets in order, merges the layers for each cell and
 * turns each distinct result into one library format shared by the whole book. Rows and columns
 * count from 1 in the sheets and from 0 in the library, so guarda takes one off as it writes.
 */
#include "platform/LibroExcel.h"
#include "platform/Permisos.h"

#include <QFile>
#include <algorithm>
#include <xlsxwriter.h>

namespace velmor
{

namespace
{

// Colours as 0xRRGGBB, with index 1 in the first slot. Some repeat, as 0x000080 does at 11 and 25,
// so a colour does not lead back to a single index.
constexpr int kPaleta[56] = {
    0x000000,
    0xFFFFFF,
    0xFF0000,
    0x00FF00,
    0x0000FF,
    0xFFFF00,
    0xFF00FF,
    0x00FFFF,
    0x800000,
    0x008000,
    0x000080,
    0x808000,
    0x800080,
    0x008080,
    0xC0C0C0,
    0x808080,
    0x9999FF,
    0x993366,
    0xFFFFCC,
    0xCCFFFF,
    0x660066,
    0xFF8080,
    0x0066CC,
    0xCCCCFF,
    0x000080,
    0xFF00FF,
    0xFFFF00,
    0x00FFFF,
    0x800080,
    0x800000,
    0x008080,
    0x0000FF,
    0x00CCFF,
    0xCCFFFF,
    0xCCFFCC,
    0xFFFF99,
    0x99CCFF,
    0xFF99CC,
    0xCC99FF,
    0xFFCC99,
    0x3366FF,
    0x33CCCC,
    0x99CC00,
    0xFFCC00,
    0xFF9900,
    0xFF6600,
    0x666699,
    0x969696,
    0x003366,
    0x339966,
    0x003300,
    0x333300,
    0x993300,
    0x993366,
    0x333399,
    0x333333,
};

// Border kind of the file for an Excel line style and weight.
uint8_t tipoBorde(const BordeCelda& b)
{
    // The file format has no thick variant of the dashed styles, so thick and medium both map to
    // the medium one.
    const bool medio = b.grosor == xlMedium || b.grosor == xlThick;
    switch (b.estilo) {
    case xlContinuous:
        if (b.grosor == xlHairline)
            return LXW_BORDER_HAIR;
        if (b.grosor == xlMedium)
            return LXW_BORDER_MEDIUM;
        // Any weight not handled above gives a thin line.
        return b.grosor == xlThick ? LXW_BORDER_THICK : LXW_BORDER_THIN;
    case xlDash:
        return medio ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case xlDot:
        return LXW_BORDER_DOTTED;
    case xlDouble:
        return LXW_BORDER_DOUBLE;
    case xlDashDot:
        return medio ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case xlDashDotDot:
        return medio ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case xlSlantDashDot:
        return LXW_BORDER_SLANT_DASH_DOT;
    default:
        return LXW_BORDER_NONE;
    }
}

// The format belongs to libro and is freed with it. Fields left unset are not passed on, so the
// library's defaults stand.
lxw_format* formatoDeLibro(lxw_workbook* libro, const FormatoCelda& f)
{
    lxw_format* x = workbook_add_format(libro);
    if (!f.fuente.isEmpty())
        format_set_font_name(x, f.fuente.toUtf8().constData());
    if (f.tamano > 0)
        format_set_font_size(x, f.tamano);
    if (f.negrita)
        format_set_bold(x);
    // Black is colour 0 and a valid result, so the test is for c >= 0; -1 means that no colour
    // applies.
    if (const int c = ColorDeIndiceExcel(f.colorLetra); c >= 0)
        format_set_font_color(x, lxw_color_t(c));
    if (const int c = ColorDeIndiceExcel(f.colorFondo); c >= 0) {
        format_set_pattern(x, LXW_PATTERN_SOLID);
        format_set_bg_color(x, lxw_color_t(c));
    }
    if (!f.formatoNumero.isEmpty())
        format_set_num_format(x, f.formatoNumero.toUtf8().constData());
    format_set_left(x, tipoBorde(f.borde(xlEdgeLeft)));
    format_set_right(x, tipoBorde(f.borde(xlEdgeRight)));
    format_set_top(x, tipoBorde(f.borde(xlEdgeTop)));
    format_set_bottom(x, tipoBorde(f.borde(xlEdgeBottom)));
    const uint8_t abajo = tipoBorde(f.borde(xlDiagonalDown));
    const uint8_t arriba = tipoBorde(f.borde(xlDiagonalUp));
    // A cell has a single line style for both diagonals. If both are set, the descending one
    // decides: thin down and thick up are both drawn thin.
    if (abajo != LXW_BORDER_NONE || arriba != LXW_BORDER_NONE) {
        format_set_diag_type(x,
            abajo != LXW_BORDER_NONE && arriba != LXW_BORDER_NONE ? LXW_DIAGONAL_BORDER_UP_DOWN
                : abajo != LXW_BORDER_NONE                        ? LXW_DIAGONAL_BORDER_DOWN
                                                                  : LXW_DIAGONAL_BORDER_UP);
        format_set_diag_border(x, abajo != LXW_BORDER_NONE ? abajo : arriba);
    }
    return x;
}

} // namespace

int ColorDeIndiceExcel(int indice)
{
    return indice >= 1 && indice <= 56 ? kPaleta[indice - 1] : -1;
}

// A field of encima that equals its default counts as unset and leaves base alone. So an upper
// layer can change a field but cannot bring it back to the default. Borders are compared one by
// one, so a layer may set just one edge.
FormatoCelda SuperponFormato(FormatoCelda base, const FormatoCelda& encima)
{
    const FormatoCelda d;
    if (encima.fuente != d.fuente)
        base.fuente = encima.fuente;
    if (encima.tamano != d.tamano)
        base.tamano = encima.tamano;
    if (encima.negrita != d.negrita)
        base.negrita = encima.negrita;
    if (encima.colorLetra != d.colorLetra)
        base.colorLetra = encima.colorLetra;
    if (encima.colorFondo != d.colorFondo)
        base.colorFondo = encima.colorFondo;
    if (encima.formatoNumero != d.formatoNumero)
        base.formatoNumero = encima.formatoNumero;
    for (int i = 0; i < 6; ++i)
        if (!(encima.bordes[i] == d.bordes[i]))
            base.bordes[i] = encima.bordes[i];
    return base;
}

// Missing layers read as a default format, which changes nothing. With size 12 on the column,
// nothing on the row and 9 on the cell, the result is 9.
FormatoCelda HojaExcel::formatoEfectivo(int fila, int col) const
{
    FormatoCelda f = m_formatosColumna.value(col);
    f = SuperponFormato(f, m_formatosFila.value(fila));
    return SuperponFormato(f, m_formatos.value(clave(fila, col)));
}

void HojaExcel::ponSaltoPagina(int fila)
{
    // The list is kept ascending and without repeats, whatever the order of the calls.
    if (!m_saltos.contains(fila)) {
        m_saltos.append(fila);
        std::sort(m_saltos.begin(), m_saltos.end());
    }
}

void HojaExcel::ponSaltoColumna(int col)
{
    if (!m_saltosCol.contains(col)) {
        m_saltosCol.append(col);
        std::sort(m_saltosCol.begin(), m_saltosCol.end());
    }
}

void HojaExcel::ponValor(int fila, int col, const QVariant& valor)
{
    // A null value still takes up its key, so the cell is listed by celdas() and written as a
    // blank.
    m_valores[clave(fila, col)] = valor;
}

QVariant HojaExcel::valor(int fila, int col) const
{
    return m_valores.value(clave(fila, col));
}

FormatoCelda& HojaExcel::formato(int fila, int col)
{
    // Creates the format if it is absent, so even a call that changes nothing adds the cell to
    // celdas(). Use formatoDe to look without adding.
    return m_formatos[clave(fila, col)];
}

FormatoCelda HojaExcel::formatoDe(int fila, int col) const
{
    // Gives the cell's own layer; formatoEfectivo adds those of its column and row.
    return m_formatos.value(clave(fila, col));
}

QList<QPair<int, int>> HojaExcel::celdas() const
{
    QList<qint64> claves = m_valores.keys();
    // Cells with a format but no value must be listed too, or their borders and fills would not be
    // written.
    for (qint64 k : m_formatos.keys())
        if (!m_valores.contains(k))
            claves << k;
    // The row sits above the low 20 bits and the column within them, so sorting the keys orders
    // cells by row, then column. Cell (2, 3) has key 2 * 1048576 + 3 = 2097155, which splits back
    // into 2 and 3.
    std::sort(claves.begin(), claves.end());
    QList<QPair<int, int>> r;
    for (qint64 k : claves)
        r.append({ int(k >> 20), int(k & 0xFFFFF) });
    return r;
}

HojaExcel& LibroExcel::hoja(int i)
{
    // Fills the gap up to i, counted from 0: hoja(2) on an empty book creates Hoja1, Hoja2 and
    // Hoja3. Adding sheets later may move the list's elements, so the reference should not be kept
    // across such a call.
    while (m_hojas.size() <= i)
        m_hojas.append(HojaExcel(QStringLiteral("Hoja%1").arg(m_hojas.size() + 1)));
    return m_hojas[i];
}

HojaExcel& LibroExcel::anadeHoja(const QString& nombre)
{
    m_hojas.append(HojaExcel(nombre));
    return m_hojas.last();
}

QStringList LibroExcel::HojasDeLibroNuevo(const QString& nombre)
{
    return { nombre, QStringLiteral("Hoja1"), QStringLiteral("Hoja2"), QStringLiteral("Hoja3") };
}

LibroExcel LibroExcel::NuevoConHoja(const QString& nombre)
{
    LibroExcel l;
    for (const QString& h : HojasDeLibroNuevo(nombre))
        l.anadeHoja(h);
    return l;
}

bool LibroExcel::guarda(const QString& ruta, QString* error) const
{
    const QByteArray fichero = QFile::encodeName(ruta);
    // The writer truncates the file and keeps its permissions.
    PreparaFicheroPrivado(ruta);
    // This sets the book up in memory; the file is assembled in workbook_close, where most write
    // errors appear.
    lxw_workbook* libro = workbook_new(fichero.constData());
    if (!libro) {
        if (error)
            *error = QStringLiteral("No se puede crear el libro ") + ruta;
        return false;
    }
    QList<QPair<FormatoCelda, lxw_format*>> formatos;
    auto formatoPara = [&](const FormatoCelda& f) -> lxw_format* {
        // A null format tells the library to use its default, so no entry is made for it.
        if (f == FormatoCelda())
            return nullptr;
        // Reusing an equal format keeps the book to one per distinct look, instead of one per
        // cell.
        for (const auto& [ya, x] : formatos)
            if (ya == f)
                return x;
        lxw_format* x = formatoDeLibro(libro, f);
        formatos.append({ f, x });
        return x;
    };
    for (const HojaExcel& h : m_hojas) {
        lxw_worksheet* hoja = workbook_add_worksheet(libro, h.nombre().toUtf8().constData());
        if (!hoja)
            continue;
        // Width and format go in a single call, and a second call for the same column would
        // replace the first. So columns that have either one are gathered first, without repeats.
        // Rows are handled the same way below.
        QList<int> columnas = h.anchos().keys();
        for (int c : h.formatosColumna().keys())
            if (!columnas.contains(c))
                columnas.append(c);
        std::sort(columnas.begin(), columnas.end());
        for (int c : columnas) {
            const double ancho = h.anchoColumna(c);
            worksheet_set_column(hoja, lxw_col_t(c - 1), lxw_col_t(c - 1), ancho > 0 ? ancho : LXW_DEF_COL_WIDTH,
                formatoPara(h.formatosColumna().value(c)));
        }
        QList<int> filas = h.altos().keys();
        for (int f : h.formatosFila().keys())
            if (!filas.contains(f))
                filas.append(f);
        std::sort(filas.begin(), filas.end());
        for (int f : filas) {
            const double alto = h.altoFila(f);
            worksheet_set_row(hoja, lxw_row_t(f - 1), alto > 0 ? alto : LXW_DEF_ROW_HEIGHT,
                formatoPara(h.formatosFila().value(f)));
        }
        for (const auto& [fila, col] : h.celdas()) {
            const lxw_row_t f = lxw_row_t(fila - 1);
            const lxw_col_t c = lxw_col_t(col - 1);
            // In the file a cell's format replaces those of its row and column instead of adding
            // to them, so the merged one is passed.
            lxw_format* x = formatoPara(h.formatoEfectivo(fila, col));
            const QVariant v = h.valor(fila, col);
            // A blank carries just the format; the library ignores it when the format is null.
            if (v.isNull())
                worksheet_write_blank(hoja, f, c, x);
            else if (v.typeId() == QMetaType::QString)
                worksheet_write_string(hoja, f, c, v.toString().toUtf8().constData(), x);
            else
                worksheet_write_number(hoja, f, c, v.toDouble(), x);
        }
        if (!h.saltosPagina().isEmpty()) {
            QList<lxw_row_t> saltos;
            for (int f : h.saltosPagina())
                if (f > 1)
                    saltos.append(lxw_row_t(f - 1));
            // The library takes no length and reads up to this closing zero.
            saltos.append(0);
            worksheet_set_h_pagebreaks(hoja, saltos.data());
        }
        if (!h.saltosColumna().isEmpty()) {
            QList<lxw_col_t> saltos;
            for (int c : h.saltosColumna())
                if (c > 1)
                    saltos.append(lxw_col_t(c - 1));
            saltos.append(0);
            worksheet_set_v_pagebreaks(hoja, saltos.data());
        }
        const RangoExcel& s = h.seleccion();
        worksheet_set_selection(hoja, lxw_row_t(s.fila1 - 1), lxw_col_t(s.col1 - 1), lxw_row_t(s.fila2 - 1),
            lxw_col_t(s.col2 - 1));
    }
    // Closing writes the file and frees libro with its formats, whatever the result, so neither
    // may be used afterwards.
    const lxw_error r = workbook_close(libro);
    if (r != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(r));
        return false;
    }
    return true;
}

} // namespace velmor
