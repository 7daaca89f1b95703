/*
 * Builds the default columns of three accounting grids as rows of an ArrayDtsCol. Each public
 * function passes genera() its own column list, alias and code; genera() puts the 18 shared
 * columns first, numbers and titles them, and finally gives the array to GetPutArrayFlexGrid,
 * where a stored layout can take the place of the defaults.
 */
#include "reports/FlexInformes.h"

namespace velmor
{

namespace
{

// One column before it becomes text in the array: id 102 ends up as "102", "^CP|", "0275", the
// alignment sign being joined to the front of the title.
struct Columna {
    int id;
    char alinea;
    const char* titulo;
    const char* ancho;
};

// Columns 1 to 18 of the three grids; the document grid numbers them from 0.
// clang-format off
constexpr Columna kComunes[] = {
    { 100, '>', "Recno", "0000" }, { 101, '^', "TextoMarca", "0000" }, { 102, '^', "CP", "0275" },
    { 103, '^', "TIM", "0000" }, { 104, '^', "", "0000" }, { 105, '^', "", "0000" }, { 106, '^', "Ord", "0000" },
    { 107, '<', "QueImpto", "0000" }, { 108, '>', "Base", "0000" }, { 109, '>', " % 1", "0000" },
    { 110, '>', " % 2", "0000" }, { 111, '^', "EfDo", "0000" }, { 112, '<', "SuRefer", "0600" },
    { 113, '<', "CdPais", "0000" }, { 114, '<', "Nif", "0000" }, { 115, '<', "Cd.Ter", "0000" },
    { 116, '<', "Tx.Ter", "0000" }, { 117, '>', "RcnoPlan", "0000" },
};

// Position in the list, not the id, decides the place in the grid, so the ids may run out of
// order. With the shared 18 this makes 30 columns.
constexpr Columna kMovimiento[] = {
    { 132, '^', "NdAS", "0800" }, { 118, '<', "Cd.Cta", "0975" }, { 130, '^', "Fecha", "0975" },
    { 119, '<', "Sec", "0405" }, { 120, '<', "Dstn", "0840" }, { 121, '<', "Con", "0360" },
    { 122, '<', "Concepto", "1710" }, { 123, '<', "CdDo", "0885" }, { 124, '^', "Vto", "0975" },
    { 125, '^', "TV", "0330" }, { 126, '>', "Importe", "1020" }, { 127, '^', "S", "0270" },
};

constexpr Columna kExtracto[] = {
    { 121, '<', "Con", "0000" }, { 118, '<', "Cd.Cta", "0000" }, { 130, '^', "Fecha", "0975" },
    { 122, '<', "Concepto", "2710" }, { 123, '<', "CdDo", "0885" }, { 124, '^', "Vto", "0975" },
    { 125, '^', "TV", "0330" }, { 137, '>', "Importe Debe", "1120" }, { 138, '>', "Importe Haber", "1120" },
    { 139, '>', "Acumulado", "1120" }, { 119, '<', "Sec", "0405" }, { 120, '<', "Dstn", "0840" },
    { 132, '^', "NdAS", "0600" },
};

// The ids go on from 17, the last shared one once genera() has taken 100 off, so this grid runs
// from 0 to 29 without a gap.
constexpr Columna kAsto[] = {
    { 18, '^', "NdAS", "0800" }, { 19, '<', "Cd.Cta", "0975" }, { 20, '^', "Fecha", "0975" },
    { 21, '<', "Sec", "0405" }, { 22, '<', "Dstn", "0840" }, { 23, '<', "Con", "0360" },
    { 24, '<', "Concepto", "1710" }, { 25, '<', "CdDo", "0885" }, { 26, '^', "Vto", "0975" },
    { 27, '^', "TV", "0330" }, { 28, '>', "Importe Debe", "1120" }, { 29, '>', "Importe Haber", "1120" },
};
// clang-format on

template <std::size_t N>
void genera(ArrayDtsCol& a, const char* alias, const char* fijas, const Columna (&propias)[N], bool documento)
{
    QList<Columna> cols;
    for (const Columna& c : kComunes) {
        Columna x = c;
        // Works on the copy, as the shared list is constant: 112 becomes 12 and loses its 0600
        // width in this grid alone.
        if (documento) {
            x.id -= 100;
            if (x.id == 12)
                x.ancho = "0000";
        }
        cols << x;
    }
    for (const Columna& c : propias)
        cols << c;
    // Starts from an empty array, so nothing the caller had in it survives.
    a = ArrayDtsCol();
    a.redimensiona(int(cols.size()));
    // Rows -1 and 0 describe the grid itself; column i of the list goes to row i + 1.
    a.fila(-1) = { QStringLiteral("001"), QString(), QString() };
    a.fila(0) = { QLatin1String(fijas), QLatin1String(alias), QStringLiteral("0000") };
    for (int i = 0; i < cols.size(); ++i) {
        const Columna& c = cols.at(i);
        // The bar separates titles, so the last one goes without it.
        const bool ultima = i == cols.size() - 1;
        a.fila(i + 1) = { QString::number(c.id),
            QLatin1Char(c.alinea) + QString::fromUtf8(c.titulo) + (ultima ? QString() : QStringLiteral("|")),
            QLatin1String(c.ancho) };
    }
    GetPutArrayFlexGrid(QStringLiteral("G"), a);
}

} // namespace

void GnArrayFlexMovimiento(ArrayDtsCol& a, int)
{
    genera(a, "FlexMovimiento", "021", kMovimiento, false);
}

void GnArrayFlexYfkExtracto(ArrayDtsCol& a, int)
{
    genera(a, "FlexYFKExtracto", "022", kExtracto, false);
}

void GnArrayFlexYfkasto(ArrayDtsCol& a, int)
{
    genera(a, "FlexYFKasto", "026", kAsto, true);
}

} // namespace velmor
