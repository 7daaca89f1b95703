#pragma once
// The column-report runtime: the column layout of a report, the pages of the work
// table, and each page (header, rows, box) painted in twips on paper, PDF or screen.
// Count, range, print and preview all take their pages from InicioPaginasListado.

#include <QList>
#include <QString>
#include <QStringList>

namespace velmor
{

class LienzoTwips;
class RsBase;

// What the caller of a listing sets before showing it.
struct GlobalesListado {
    QString TituloListado;
    QString CabeceraListado;
    QString CabeceraHoja; // extra page-header text; a work table with VM_cabecera replaces it
    QString Cab1; // title of the chosen variant
    QString MascaraNumerosListado = QStringLiteral("#,##0");
};
GlobalesListado& GlobalesDeListado();

// The column arrays of the report: InicioColumna has NumColumnas + 1 entries, the last
// one the total width in character columns.
struct ColumnasListado {
    int NumColumnas = 0;
    QList<int> InicioColumna;
    QList<int> OrdenColumna;
    QStringList CampoColumna;
    QList<int> DecimalesColumna;
};
ColumnasListado& ColumnasDeListado();

inline constexpr int kMaxColumnasListado = 60;

// Column layout of CodInformeListado from its column rows; false after its box.
bool ComponeColumnasListado();

// First row of each page, from one pass over VM_linea: a row takes one line, a "D"/"S"
// row three, a "T"/"Z" row ends its page; a page holds largo - 2 lines. An empty table
// has one page; a page length of 2 lines or less gives no pages.
QList<int> InicioPaginasListado(RsBase& rs, int largo);

// A number as the listing prints it: decimales >= 1 grouped with that many decimals,
// 0 grouped without, below 0 by the mask ("#,##0.00" style).
QString FormatoNumeroListado(double valor, int decimales, const QString& mascara);
// Line breaks (codes 13, 10, 204, 236) flattened: each with the character after it
// becomes one blank; at the start both are dropped.
QString AplanaTextoListado(QString texto);

// The page range typed in the print panel; false after its message, the box at fault
// in *enFinal (false: the first page).
bool RangoPaginasListado(bool todas, const QString& desde, const QString& hasta, int paginas, int& ini, int& fin,
    bool* enFinal = nullptr);

// Everything a page needs before painting: the body class, the font checks, the column
// layout and the pages of the open work table. False after its message (the preview's
// own texts when vista); *sinDibujo then tells a failure the preview stays open on with
// nothing drawn (no column rows, the font "0") from one that closes it.
bool PreparaPaginasListado(QList<int>& inicios, bool vista = false, bool* sinDibujo = nullptr);
// Paints page n (from 1) of the open work table: header, rows and box.
void PintaPaginaListado(LienzoTwips& lienzo, int pagina, const QList<int>& inicios);

// Pages ini to fin (from 1; 0 and 0 is every page) of the open work table on the
// device. False after its message; an empty table prints nothing and answers true.
bool ImprimeListado(LienzoTwips& lienzo, int ini, int fin);
bool ImprimeListadoPdf(const QString& fichero, int ini, int fin);
// On the program's printer (the PDF device when none is installed).
bool ImprimeListadoImpresora(int ini, int fin);

} // namespace velmor
