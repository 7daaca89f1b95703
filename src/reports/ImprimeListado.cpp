/*
 * Lays out the rows of a work table as a paged column report and draws them on a twips canvas for
 * paper, PDF or the screen preview. PreparaPaginasListado must run first: it loads the line
 * classes, the column layout and the first row of each page into one static run state.
 * PintaPaginaListado then draws a page from that state, as header, rows and closing box.
 * ImprimeListado joins both steps for a range of pages, and the PDF and printer entry points only
 * supply its canvas. The run state and the print state are shared by the whole process, so a
 * second preparation replaces the first.
 */
#include "reports/ImprimeListado.h"

#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "layouts/DestinoImpresion.h"
#include "layouts/LienzoTwips.h"
#include "platform/Impresora.h"
#include "platform/Permisos.h"
#include "reports/ComodosListado.h"
#include "reports/FunAyudasListado.h"
#include "reports/ImpresionListado.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>

namespace velmor
{

namespace
{

const Base& store() { return Estado().ConexionBaseList; }

const QString kError = QStringLiteral("Error");
const QString kErrorEsp = QStringLiteral("E R R O R ");

// Under the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
// Positions, and the count of characters that fit a column, depend on this.
int redondeaPar(double v) { return int(std::nearbyint(v)); }

// Builds the font from the class now loaded in the print state, so cargaClase has to come first.
// Arial and size 10 serve the classes other than 1 that have no font or size, because
// PreparaPaginasListado rejects a class 1 without them.
FuenteTwips fuenteClase()
{
    const EstadoImpresionListado& e = EstadoListado();
    FuenteTwips f;
    f.nombre = e.FuenteListado.isEmpty() ? QStringLiteral("Arial") : e.FuenteListado;
    f.tamano = e.TamanoListado > 0 ? e.TamanoListado : 10;
    f.cursiva = e.CursivaListado;
    f.negrita = e.NegritaListado;
    f.subrayado = e.SubrayadoListado;
    return f;
}

// Current position over the painter: a text with a line end goes one line of the
// current font down and back to the left edge; a line leaves the position at its end.
struct Pluma {
    LienzoTwips& l;
    double x = 0;
    double y = 0;
    // The end of a line sets x to 0, the paper's edge and not the report's margin, so callers
    // place x again before the next visible text.
    void imprime(const QString& t, bool finLinea)
    {
        l.Texto(redondeaPar(x), redondeaPar(y), t);
        if (finLinea) {
            y += l.AltoTexto();
            x = 0;
        } else {
            x += l.AnchoTexto(t);
        }
    }
    void linea(double x1, double y1, double x2, double y2)
    {
        l.Linea(redondeaPar(x1), redondeaPar(y1), redondeaPar(x2), redondeaPar(y2));
        x = x2;
        y = y2;
    }
    // Draws on the canvas directly instead of through linea, so x and y stay where they were and
    // the text can go on after the box.
    void caja(double x1, double y1, double x2, double y2)
    {
        l.Linea(redondeaPar(x1), redondeaPar(y1), redondeaPar(x2), redondeaPar(y1));
        l.Linea(redondeaPar(x2), redondeaPar(y1), redondeaPar(x2), redondeaPar(y2));
        l.Linea(redondeaPar(x2), redondeaPar(y2), redondeaPar(x1), redondeaPar(y2));
        l.Linea(redondeaPar(x1), redondeaPar(y2), redondeaPar(x1), redondeaPar(y1));
    }
};

// What the rows of one run share: the table's control columns, the class answers and
// the rules carried from row to row.
struct Corrida {
    // Borrowed, not owned. textoInicioHoja points it at the recordset again after reopening the
    // work table, so a reference taken before that call must not be used after it.
    RsBase* rs = nullptr;
    // Width of one report character in canvas units; column starts and margins are counted in
    // characters and multiplied by it.
    double anchoCaracter = 1;
    int altoLinea = 0;
    double xIzquierda = 0;
    double xDerecha = 1;
    double yArriba = 0;
    double yAbajo = 0;
    // Left edge of each column in characters, plus one last entry for the right edge of the final
    // column; recuadro draws the dividers from it.
    QList<double> posicion;
    // Set when the last row closed with a rule. The next row with a VM_linea value then starts
    // from yUltimaRaya and not from the pen.
    bool rayaAnterior = false;
    int yUltimaRaya = 0;
    double yInicioFila = 0;
    // On screen the font range and the ends of the rules carry from row to row of a page.
    int desdeVista = 0, hastaVista = 0;
    double izqVista = 0, derVista = 0;
    // Field positions of the control columns in the work table. -1 means the table has no such
    // column, and the drawing code tests for it.
    int iLinea = -1, iNivTot = -1, iIni = -1, iFin = -1, iFuente = -1, iTamano = -1, iCursiva = -1, iNegrita = -1,
        iSubrayado = -1, iCabecera = -1;
    // Indexed by class number from 1 to 8; entry 0 stays unused.
    EstadoImpresionListado clases[9];
    bool hayClase[9] = {};
    QList<int> tipos; // by field position: 1 number, 2 text, 3 date, 4 yes/no
};

Corrida& corrida()
{
    static Corrida c;
    return c;
}

// Copies only the values of the line class into the print state; page values such as AnchoListado
// and LargoListado are left alone. When the class is out of range or was not defined, nothing
// changes and the result is false, which lets callers fall back to class 1.
bool cargaClase(int clase)
{
    Corrida& c = corrida();
    if (clase < 1 || clase > 8)
        return false;
    if (!c.hayClase[clase])
        return false;
    EstadoImpresionListado& e = EstadoListado();
    const EstadoImpresionListado& k = c.clases[clase];
    e.ClaseLineaListado = float(clase);
    e.FuenteListado = k.FuenteListado;
    e.TamanoListado = k.TamanoListado;
    e.CursivaListado = k.CursivaListado;
    e.NegritaListado = k.NegritaListado;
    e.SubrayadoListado = k.SubrayadoListado;
    e.ColInicioListado = k.ColInicioListado;
    e.ColFinalListado = k.ColFinalListado;
    e.TxCabeceraListado = k.TxCabeceraListado;
    return true;
}

// The kind of a work-table field by its declared type; 0 when the table was not
// made by CreaTablaComodo.
int tipoDeclarado(const QString& campo)
{
    switch (TipoCampoComodo(TablaComodoListado(), campo)) {
    case 0:
        return 0;
    case 1:
        return 4;
    case 8:
        return 3;
    case 10:
    case 11:
    case 12:
        return 2;
    default:
        return 1;
    }
}

// The kind of a field of undeclared type, by its value.
int tipoDeValor(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return 3;
    if (v.metaType().id() == QMetaType::QString)
        return 2;
    if (v.metaType().id() == QMetaType::Bool)
        return 4;
    return 1;
}

// A date field's text; a written date or time is never cut: wider than its column it
// is printed whole (see fila).
QString textoFecha(const QVariant& v, int ancho)
{
    const QDateTime d = FechaHoraDe(v);
    if (!d.isValid())
        return v.toString().left(ancho);
    // 30 December 1899 is day zero of OLE dates, so a value on that day holds only a time.
    // Midnight on it counts as no value and gives blanks, any other time is written as hours,
    // minutes and seconds.
    if (d.date() == QDate(1899, 12, 30)) {
        if (d.time() == QTime(0, 0))
            return QString(15, QLatin1Char(' ')).left(ancho);
        return d.time().toString(QStringLiteral("hh:mm:ss"));
    }
    return d.date().toString(QStringLiteral("dd/MM/yyyy"));
}

// An absent date or day zero means the period is open at that end, and the caller's own word is
// printed in its place.
QString periodo(const QDate& d, const QString& vacio)
{
    if (!d.isValid() || d == QDate(1899, 12, 30))
        return vacio;
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Header of the page: four lines in a ruled box, then the column titles.
void cabecera(Pluma& p, int pagina)
{
    Corrida& c = corrida();
    EstadoImpresionListado& e = EstadoListado();
    const GlobalesListado& g = GlobalesDeListado();
    const ColumnasListado& col = ColumnasDeListado();
    const double ac = c.anchoCaracter;

    // Taken before class 2 is loaded, so the left edge follows the margin of the class in force on
    // entry, while the right edge below uses the margin of the class loaded next. Moving this line
    // would shift the box when the two margins differ.
    const double L = e.ColInicioListado * ac;
    if (!cargaClase(2))
        cargaClase(1);
    p.l.PonFuente(fuenteClase());
    const double R = (e.AnchoListado + e.ColInicioListado) * ac;
    // The header is ruled in sixtieths of its width: cells of 8, 8, 30 and 14 units. A box 12000
    // wide gives units of 200 and a middle cell of 6000.
    const int u = redondeaPar((R - L) / 60);
    const int half = 30 * u;
    c.xIzquierda = L;
    c.xDerecha = R;
    // Centres a text in the middle cell, half a unit left of its true centre. With L at 0, units
    // of 200 and a text 2000 wide, x is 3200 - 100 + 2000 = 5100. The width is measured without
    // outer blanks but the text is printed with them, so leading blanks push it right.
    const auto centra = [&](const QString& s) {
        p.x = L + 16 * u - u / 2.0 + (half - p.l.AnchoTexto(s.trimmed())) / 2.0;
        p.imprime(s, false);
    };
    p.x = 0;
    // The limit is inclusive: a first line of 0 still leaves one empty line above the header, and
    // 3 leaves four.
    for (int i = 0; i <= e.LineaInicioListado; ++i)
        p.imprime(QString(), true);
    c.yArriba = p.y;

    p.x = L + u;
    p.imprime(Estado().TxAbr1EmpActiva, false);
    p.x = L + 9 * u;
    p.imprime(QStringLiteral("Editado:"), false);
    // With a page header text Cab1 goes on the first line and the page text on the second; without
    // one, Cab1 takes the second line and the first stays empty here.
    if (!g.CabeceraHoja.isEmpty())
        centra(g.Cab1);
    p.x = R - 13 * u;
    p.imprime(QStringLiteral("Periodo:"), false);
    p.x = R - 5 * u;
    p.imprime(QStringLiteral("Hoja:"), true);
    const double y2 = p.y;

    p.x = L + u;
    p.imprime(Estado().TxAbr2EmpActiva, false);
    p.x = L + 9 * u;
    p.y += 25;
    p.imprime(QStringLiteral("H:") + QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), false);
    centra(g.CabeceraHoja.isEmpty() ? g.Cab1 : g.CabeceraHoja);
    p.x = R - 13 * u;
    p.imprime(periodo(FechaDesdeListado(), QStringLiteral("    Inicio")), true);
    const double y3 = redondeaPar(p.y);

    p.x = L + 9 * u;
    p.imprime(QStringLiteral("D:") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), false);
    p.x = R - 3 * u;
    p.imprime(QString::number(pagina), false);
    centra(g.TituloListado);
    p.x = R - 13 * u;
    p.imprime(periodo(FechaHastaListado(), QStringLiteral("    Fin   ")), true);
    p.y -= 0.8;

    p.x = L + u;
    p.imprime(e.CodInformeListado.left(14).trimmed(), false);
    centra(g.CabeceraListado);
    p.imprime(QString(), true);
    c.yAbajo = p.y;

    const double ya = c.yArriba;
    p.caja(L, ya, L + 8 * u, y3);
    p.caja(L + 8 * u, ya, L + 16 * u, y2);
    p.caja(L + 16 * u, ya, R - 14 * u, y3);
    p.caja(R - 14 * u, ya, R, y2);
    // These boxes share their top left corner and reach the bottom of the header. Each adds its
    // right side as a full-height divider, and the last one, at R, closes the outer frame.
    for (const double d : { L + 8.0 * u, R - 6.0 * u, L + 16.0 * u, R - 14.0 * u, R })
        p.caja(L, ya, d, c.yAbajo);

    // Column titles.
    if (!cargaClase(3))
        cargaClase(1);
    p.l.PonFuente(fuenteClase());
    p.imprime(QString(), true);
    c.yArriba = p.y;
    p.y += 0.4;
    c.posicion = QList<double>(col.NumColumnas + 1, 0);
    for (int i = 0; i < col.NumColumnas; ++i) {
        c.posicion[i] = col.InicioColumna[i];
        // Set before the width test below, so the title box reaches the end of the last column
        // even when that column's title is not printed.
        c.xDerecha = col.InicioColumna[i + 1] * ac + L;
        if (float(col.InicioColumna[i + 1] * ac) <= float((e.AnchoListado + e.ColInicioListado) * ac)) {
            p.x = (col.InicioColumna[i] + 1) * ac + L;
            p.imprime(col.CampoColumna[i], false);
        }
    }
    if (col.NumColumnas > 0)
        c.posicion[col.NumColumnas] = col.InicioColumna[col.NumColumnas];
    p.imprime(QStringLiteral(" "), true);
    c.yAbajo = p.y + 0.2;
    p.caja(L, c.yArriba, c.xDerecha, c.yAbajo);
    p.y = qMin(p.y, 32164.0);
    // The bottom of the titles counts as the last rule. rayaAnterior can still be set from the
    // page before, and the first row with a VM_linea value then starts from this y instead of one
    // left by that page.
    c.yUltimaRaya = redondeaPar(p.y);
    p.y += c.altoLinea / 2.0;
    cargaClase(1);
    p.l.PonFuente(fuenteClase());
}

// One row of the work table at the current position; abreHoja: the first row of its page.
void fila(Pluma& p, int r, bool abreHoja)
{
    Corrida& c = corrida();
    const RsBase& rs = *c.rs;
    const ColumnasListado& col = ColumnasDeListado();
    const GlobalesListado& g = GlobalesDeListado();
    const double ac = c.anchoCaracter;
    const bool vista = !p.l.esPapel();
    // A control column that the table lacks reads as null, the same as an empty one, so the code
    // below needs no separate case.
    const auto valor = [&](int i) { return i >= 0 ? rs.valor(i) : QVariant(); };
    c.rs->irA(r);

    cargaClase(1);
    FuenteTwips cuerpo = fuenteClase();
    // Paper starts each row in the class font; the screen keeps the font in force, and
    // starts its page in the body font at its whole size.
    if (!vista)
        p.l.PonFuente(cuerpo);
    // From here the body font has a whole size, with halves going to even: 8.5 becomes 8. The
    // paper font set just above keeps its fraction until a column sets another one.
    cuerpo.tamano = std::nearbyint(cuerpo.tamano);
    if (vista && abreHoja)
        p.l.PonFuente(cuerpo);
    bool rayar = false;
    c.xDerecha = 1;

    const QVariant vLinea = valor(c.iLinea);
    const bool hayLinea = c.iLinea >= 0 && !vLinea.isNull();
    const QString linea = vLinea.toString();
    // A row is a candidate for rules only when it has a VM_linea value and the table has
    // VM_lineaini. After a ruled row it starts at that rule for SOLA, or 25 below it for other
    // values, so two ruled rows do not leave a gap of a full line.
    if (hayLinea) {
        if (c.rayaAnterior)
            p.y = c.yUltimaRaya + (linea == QLatin1String("SOLA") ? 0 : 25);
        if (c.iIni >= 0)
            rayar = true;
        if (!linea.startsWith(QLatin1Char('T')) && (vista || linea != QLatin1String("SOLA")))
            c.yInicioFila = p.y;
        p.y += c.altoLinea / 2.0;
    }

    const QVariant vIni = valor(c.iIni);
    const QVariant vFin = valor(c.iFin);
    int desde = vista ? c.desdeVista : 0;
    int hasta = vista ? c.hastaVista : 0;
    // The row's own range replaces the current one only when both ends are given. Otherwise paper
    // falls back to column 0 alone, and the screen keeps the range of the row before.
    if (c.iFuente >= 0 && !vIni.isNull() && !vFin.isNull()) {
        desde = vIni.toInt();
        hasta = vFin.toInt();
    }
    c.desdeVista = desde;
    c.hastaVista = hasta;
    double izq = vista ? c.izqVista : 0;
    double der = vista ? c.derVista : 0;
    bool segunda = false;
    for (int i = 0; i < col.NumColumnas; ++i) {
        if (c.iFuente >= 0) {
            // Columns outside the range get no font of their own and print in whatever font is in
            // force, so the order of the columns matters here.
            if (i >= desde && i <= hasta) {
                if (valor(c.iFuente).isNull()) {
                    p.l.PonFuente(vista ? cuerpo : fuenteClase());
                } else {
                    FuenteTwips f;
                    f.nombre = valor(c.iFuente).toString();
                    f.tamano = valor(c.iTamano).isNull() ? 8 : valor(c.iTamano).toDouble();
                    f.cursiva = valor(c.iCursiva).toBool();
                    f.negrita = valor(c.iNegrita).toBool();
                    f.subrayado = valor(c.iSubrayado).toBool();
                    p.l.PonFuente(f);
                }
            }
        } else {
            p.l.PonFuente(cuerpo);
            bool ok = false;
            // The level of a total picks its class: level 1 uses class 5 and level 4 uses class 8.
            // Level 5 would be class 9, which cargaClase refuses, so the body font set above
            // stays. A blank level does not convert and stays in the body font too.
            const int nivel = hayLinea && c.iNivTot >= 0 ? valor(c.iNivTot).toString().trimmed().toInt(&ok) : 0;
            // The total's class stays loaded: the page box takes the margin of the class
            // loaded last.
            if (ok && cargaClase(nivel + 4))
                p.l.PonFuente(fuenteClase());
        }
        // Includes the separating position that ComponeColumnasListado adds: a column of length 10
        // has a width of 11 here, and a hidden column has 0.
        const int ancho = col.InicioColumna[i + 1] - col.InicioColumna[i];
        c.posicion[i] = col.InicioColumna[i];
        if (i == col.NumColumnas - 1)
            c.posicion[i + 1] = col.InicioColumna[i + 1];
        c.xDerecha = col.InicioColumna[i + 1] * ac + c.xIzquierda;
        if (c.iIni < 0) {
            izq = c.xIzquierda;
            der = c.xDerecha;
        } else {
            // Both ends are zero-based column indexes. With 2 and 4 the rule starts at the right
            // edge of column 1, which is the left edge of column 2, and ends at the right edge of
            // column 4. A start of 0 means the report's left edge; an end of 0 follows each column
            // up to the last.
            const int ini = vIni.toInt();
            const int fin = vFin.toInt();
            if (ini != 0 && i + 1 == ini)
                izq = c.xDerecha;
            else if (ini == 0)
                izq = c.xIzquierda;
            if (fin != 0 && i == fin)
                der = c.xDerecha;
            else if (fin == 0)
                der = c.xDerecha;
        }
        const double inicioX = (col.InicioColumna[i] + 1) * ac + c.xIzquierda;
        p.x = inicioX;
        // OrdenColumna counts fields from 1. A column whose number matches no field prints
        // nothing, but its edges were already recorded above, so the dividers are still drawn.
        const int campo = col.OrdenColumna[i] - 1;
        if (campo < 0 || campo >= rs.numCampos())
            continue;
        const QVariant v = rs.valor(campo);
        if (v.isNull())
            continue;
        const int tipo = c.tipos.value(campo) ? c.tipos.value(campo) : tipoDeValor(v);
        if (tipo == 3) {
            const QString t = textoFecha(v, ancho);
            if (t.size() <= ancho) {
                p.imprime(t, false);
            } else if (ancho > 0) {
                // More characters than its column: whole, in a smaller letter when it
                // does not fit before the column's right edge.
                const FuenteTwips fuente = p.l.fuente();
                // The callback changes the canvas font on every trial, so the font saved above has
                // to be put back after printing or the following columns would inherit the smaller
                // letter. In a column of length 8, a date has to fit in 8 character widths.
                p.l.PonFuente(FuenteQueCabe(fuente, int((ancho - 1) * ac), [&](const FuenteTwips& f) {
                    p.l.PonFuente(f);
                    return p.l.AnchoTexto(t);
                }));
                p.imprime(t, false);
                p.l.PonFuente(fuente);
            }
        } else if (tipo == 2) {
            const QString t = AplanaTextoListado(v.toString());
            const int w = p.l.AnchoTexto(t);
            // Share of the text that fits, taken from its average letter width. A text of 40
            // characters measuring 3000 in a column of 1500 gives 0.5, so 20 characters are
            // printed. A hidden column gives 0 and prints nothing.
            double f = w == 0 ? 1 : ancho * ac / w;
            if (f > 1 || f < 0)
                f = 1;
            const int n = redondeaPar(f * t.size());
            const qsizetype pc = t.indexOf(QLatin1Char(';'));
            if (pc < 0) {
                p.imprime(t.left(n), false);
            } else {
                const double m = f * t.size();
                // A semicolon splits the text over two lines when more than two characters beyond
                // its index fit. With the semicolon at 10 and 40 characters fitting, the first 10
                // go on one line and up to 29 from index 11 on the next, without the semicolon.
                // Otherwise the text stays on one line with it.
                if (m > pc + 2) {
                    p.imprime(t.left(pc), true);
                    p.x = redondeaPar(inicioX);
                    p.imprime(t.mid(pc + 1, redondeaPar(m - (pc + 1))), false);
                } else {
                    p.imprime(t.left(n), false);
                }
                segunda = true;
            }
        } else {
            // A true yes/no is -1, as the number it stands for.
            const double d = tipo == 4 ? (v.toBool() ? -1 : 0) : v.toDouble();
            // Zero leaves the column blank, and so does a false yes/no.
            if (d == 0)
                continue;
            const QString t = FormatoNumeroListado(d, col.DecimalesColumna.value(i), g.MascaraNumerosListado);
            // Aligned on the column's right edge with the font just chosen. A number wider than
            // its column is not cut; it extends to the left.
            p.x = c.xDerecha - p.l.AnchoTexto(t);
            if (ancho > 0)
                p.imprime(t, false);
        }
    }
    p.x = c.xIzquierda;
    c.izqVista = izq;
    c.derVista = der;

    // UNA draws a single rule at the start of the row and clears rayar, so the row gets no closing
    // rule and the next one does not count it as ruled.
    if (hayLinea && linea == QLatin1String("UNA")) {
        p.l.PonEstiloLinea(0);
        rayar = false;
        p.linea(izq, c.yInicioFila, der, c.yInicioFila);
        if (!vista)
            p.y = c.yInicioFila + c.altoLinea;
        p.x = 0;
        p.imprime(QStringLiteral(" "), true);
    } else {
        p.imprime(QStringLiteral(" "), true);
    }

    if (!rayar) {
        c.rayaAnterior = false;
        return;
    }
    // Leaves rayaAnterior untouched. InicioPaginasListado ends the page after a T row, so cabecera
    // sets yUltimaRaya again before another row uses it.
    if (linea.startsWith(QLatin1Char('T')))
        return;
    const int estiloPrevio = p.l.estiloLinea();
    // A digit as second character of VM_linea picks the line style: S2 uses style 2, while SOLA
    // has a letter there and uses 0.
    const QChar d2 = linea.size() > 1 ? linea.at(1) : QChar();
    p.l.PonEstiloLinea(d2.isDigit() ? d2.digitValue() : 0);
    p.linea(izq, c.yInicioFila, der, c.yInicioFila);
    p.y = c.yInicioFila + c.altoLinea;
    // D rows get double rules everywhere and Z rows only on screen; each double rule moves the row
    // down by one more line height.
    const bool doble = linea.startsWith(QLatin1Char('D')) || (vista && linea.startsWith(QLatin1Char('Z')));
    if (doble) {
        p.linea(izq, c.yInicioFila + c.altoLinea, der, c.yInicioFila + c.altoLinea);
        p.y = c.yInicioFila + 2.0 * c.altoLinea;
    }
    p.x = 0;
    p.imprime(QStringLiteral(" "), true);
    // A text with a semicolon may have taken a second line, so the closing rule goes one line
    // lower.
    if (segunda)
        p.imprime(QStringLiteral(" "), true);
    const double yb = p.y;
    p.linea(izq, yb, der, yb);
    if (doble) {
        p.linea(izq, yb, der, yb);
        p.y += c.altoLinea;
    }
    p.l.PonEstiloLinea(estiloPrevio);
    p.y = qMin(p.y, 32164.0);
    c.yUltimaRaya = redondeaPar(p.y);
    if (vista || !linea.startsWith(QLatin1Char('Z')))
        p.y += c.altoLinea;
    c.rayaAnterior = true;
}

// Frames the rows and draws the column dividers, from the top of the title box down to the pen. It
// has to follow the last row, because the bottom comes from the pen and the right edge from the
// last column handled. The line style is set to 0 for the box and put back afterwards.
void recuadro(Pluma& p, bool ultima)
{
    Corrida& c = corrida();
    const EstadoImpresionListado& e = EstadoListado();
    const ColumnasListado& col = ColumnasDeListado();
    if (ultima)
        p.y += 11;
    c.yAbajo = p.y;
    c.xIzquierda = e.ColInicioListado * c.anchoCaracter;
    const int estilo = p.l.estiloLinea();
    p.l.PonEstiloLinea(0);
    p.caja(c.xIzquierda, c.yArriba, c.xDerecha, c.yAbajo);
    for (int i = 0; i < col.NumColumnas; ++i) {
        const double x = (e.ColInicioListado + c.posicion.value(i)) * c.anchoCaracter;
        p.linea(x, c.yArriba, x, c.yAbajo);
    }
    p.l.PonEstiloLinea(estilo);
}

// Page-start text: the first row of a page copies VM_textiniHoja, cut to the field's
// size, into the field that VM_coltextIniHoja names, and keeps it in the work table.
// A name that is not a field of the table writes nothing.
void textoInicioHoja(int fila)
{
    Corrida& c = corrida();
    RsBase& rs = *c.rs;
    const int iTexto = rs.indiceCampo(QStringLiteral("VM_textiniHoja"));
    const int iColumna = rs.indiceCampo(QStringLiteral("VM_coltextIniHoja"));
    const int iIndice = rs.indiceCampo(QStringLiteral("VM_Index"));
    if (iTexto < 0 || iColumna < 0 || iIndice < 0 || fila < 0 || fila >= rs.RecordCount())
        return;
    rs.irA(fila);
    const QVariant texto = rs.valor(iTexto);
    if (texto.isNull())
        return;
    const int destino = rs.indiceCampo(rs.valor(iColumna).toString().trimmed());
    if (destino < 0)
        return;
    const QString campo = rs.nombreCampo(destino);
    // The field name is joined into the UPDATE text, since a column name cannot be bound as a
    // parameter. Only names made of letters, digits and underscores, accented letters included,
    // get that far.
    static const QRegularExpression nombreValido(QStringLiteral("^\\w+$"), QRegularExpression::UseUnicodePropertiesOption);
    if (!nombreValido.match(campo).hasMatch())
        return;
    const Base& b = Estado().BaseComodos;
    const int tamano = TamanoCampo(b, TablaComodoListado(), campo);
    const QString valor = tamano > 0 ? texto.toString().left(tamano) : texto.toString();
    // When the field already holds the text there is no update and no second reading, so painting
    // the same page again costs nothing here.
    if (!rs.valor(destino).isNull() && rs.valor(destino).toString() == valor)
        return;
    if (!Ejecuta(b,
            QStringLiteral("UPDATE ") + b.tabla(TablaComodoListado()) + QStringLiteral(" SET ") + campo
                + QStringLiteral(" = ? WHERE VM_Index = ?"),
            { valor, rs.valor(iIndice) })) {
        MuestraErrorProducido();
        return;
    }
    // The set is read again, in the same order, to show the copy.
    if (AbreComodoListado(TablaComodoListado(), TablaComodoListado()))
        c.rs = RsComodoListado().get();
}

// Returns false in every case, so a caller can show the box and fail in a single return statement.
bool mensajeError(const QString& texto, const QString& titulo)
{
    MuestraMensaje(texto, vbCritical, titulo);
    return false;
}

} // namespace

GlobalesListado& GlobalesDeListado()
{
    static GlobalesListado g;
    return g;
}

ColumnasListado& ColumnasDeListado()
{
    static ColumnasListado c;
    return c;
}

// Builds the layout in a local value and stores it only at the end, so a failure leaves the
// previous columns in force. Rows without a length, or whose description begins with VM_ in either
// case, are not columns of the report.
bool ComponeColumnasListado()
{
    const EstadoImpresionListado& e = EstadoListado();
    auto rs = AbreRecordsetListados(store(),
        QStringLiteral("SELECT Codinforme, Orden, Descripcion, Longitud, Ndeci FROM ")
            + store().tabla(QStringLiteral("ADOCOLIMPRES")) + QStringLiteral(" WHERE Codinforme = ? ORDER BY Reorden"),
        { e.CodInformeListado });
    if (!rs)
        return false;
    if (rs->vacio())
        return mensajeError(QStringLiteral(" NO EXISTE LA DEFINICION DE LAS COLUMNAS DEL INFORME "),
            QStringLiteral("E R R O R .- DAR LAS ALTAS EN DEFINIR COLUMNAS"));
    ColumnasListado c;
    int pos = 0;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        const QVariant desc = rs->valor(2);
        if (!desc.isNull() && desc.toString().trimmed().toUpper().startsWith(QLatin1String("VM_")))
            continue;
        const QVariant lon = rs->valor(3);
        if (lon.isNull())
            continue;
        if (c.NumColumnas == kMaxColumnasListado)
            return mensajeError(QStringLiteral("El informe tiene más de ") + QString::number(kMaxColumnasListado)
                    + QStringLiteral(" columnas"),
                kErrorEsp);
        c.InicioColumna << pos;
        c.OrdenColumna << rs->valor(1).toInt();
        // Each visible column takes its length plus one separating position; a length of 0 or less
        // takes none and hides the column. Lengths 10, 0 and 5 give starts 0, 11 and 11, and an
        // end of 17.
        if (lon.toInt() > 0)
            pos += lon.toInt() + 1;
        c.CampoColumna << (lon.toInt() > 0 && !desc.isNull() ? desc.toString() : QString());
        c.DecimalesColumna << (rs->valor(4).isNull() ? 0 : rs->valor(4).toInt());
        ++c.NumColumnas;
    }
    // One start more than there are columns, so that entry i + 1 is the right edge of column i for
    // the last one too.
    c.InicioColumna << pos;
    ColumnasDeListado() = c;
    return true;
}

// Counts lines against a limit of largo - 2 and returns the first row of each page. A row counts
// 1, a D or S row 3 for its rules, and a T or Z row fills the page so that the next row opens
// another. With 66 lines, 64 plain rows fit and page two starts at row 64. An empty table still
// gives one page.
QList<int> InicioPaginasListado(RsBase& rs, int largo)
{
    if (largo <= 2)
        return {};
    QList<int> inicios { 0 };
    const int n = rs.RecordCount();
    // The open work table's kinds of line were read when it was opened.
    QByteArray leidas;
    const QByteArray* lineas = &LineasComodoListado();
    if (&rs != RsComodoListado().get() || lineas->size() != n) {
        const int iLinea = rs.indiceCampo(QStringLiteral("VM_linea"));
        leidas.fill('\0', n);
        for (int r = 0; r < n && iLinea >= 0; ++r) {
            rs.irA(r);
            const QString s = rs.valor(iLinea).toString();
            if (!s.isEmpty())
                leidas[r] = char(s.at(0).toLatin1());
        }
        lineas = &leidas;
    }
    const char* l = lineas->constData();
    int t = 0;
    for (int r = 0; r < n; ++r) {
        if (t >= largo - 2) {
            inicios << r;
            t = 0;
        }
        const char c = l[r];
        if (c == 'D' || c == 'S')
            t += 2;
        else if (c == 'T' || c == 'Z')
            t = largo - 3;
        ++t;
    }
    // PreparaPaginasListado reads VM_cabecera of the first row right after this call, so the
    // recordset has to be left there.
    rs.MoveFirst();
    return inicios;
}

// Writes a number with a point between thousands and a comma before the decimals: 1234.5 with 2
// decimals gives 1.234,50. A negative count of decimals takes the digits after the point of the
// mask, so #,##0.00 gives 2.
QString FormatoNumeroListado(double valor, int decimales, const QString& mascara)
{
    int d = decimales;
    if (decimales < 0) {
        const qsizetype punto = mascara.indexOf(QLatin1Char('.'));
        d = punto < 0 ? 0 : int(mascara.size() - punto - 1);
    }
    const double escala = std::pow(10.0, d);
    const long long entero = std::llround(std::fabs(valor) * escala);
    // Covers values that round to nothing. The sign is kept only without decimals: -0.4 gives -0,
    // while -0.001 with 2 decimals gives 0,00.
    if (entero == 0)
        return QString(valor < 0 && d == 0 ? QStringLiteral("-0") : QStringLiteral("0")) + (d > 0 ? QLatin1Char(',') + QString(d, QLatin1Char('0')) : QString());
    // Padding guarantees a digit before the comma: 0.05 with 2 decimals is 5, padded to 005, which
    // splits into 0 and 05.
    const QString cifras = QString::number(entero).rightJustified(d + 1, QLatin1Char('0'));
    QString parteEntera = cifras.left(cifras.size() - d);
    QString agrupada;
    for (qsizetype i = 0; i < parteEntera.size(); ++i) {
        if (i > 0 && (parteEntera.size() - i) % 3 == 0)
            agrupada += QLatin1Char('.');
        agrupada += parteEntera.at(i);
    }
    if (d > 0)
        agrupada += QLatin1Char(',') + cifras.right(d);
    return valor < 0 ? QLatin1Char('-') + agrupada : agrupada;
}

QString AplanaTextoListado(QString t)
{
    const auto esSalto = [](QChar ch) {
        const ushort u = ch.unicode();
        return u == 13 || u == 10 || u == 204 || u == 236;
    };
    for (qsizetype i = 0; i < t.size();) {
        if (!esSalto(t.at(i))) {
            ++i;
            continue;
        }
        // A break goes together with the character after it, as in a CR LF pair: one blank
        // replaces both inside the text, and nothing does at its start. The index stays put, so a
        // run of leading pairs is removed completely.
        if (i == 0)
            t.remove(0, 2);
        else
            t.replace(i, 2, QLatin1Char(' '));
    }
    return t;
}

// Turns the typed range into page numbers. When it fails, enFinal tells the caller which entry was
// wrong: false for the first page, true for the last. ini and fin may already have been
// overwritten by then.
bool RangoPaginasListado(bool todas, const QString& desde, const QString& hasta, int paginas, int& ini, int& fin,
    bool* enFinal)
{
    if (enFinal)
        *enFinal = false;
    if (todas) {
        ini = 1;
        fin = paginas;
        return true;
    }
    bool ok = false;
    ini = desde.trimmed().toInt(&ok);
    if (!ok)
        return mensajeError(QStringLiteral("No se ha digitado un valor numérico para la pág. inicial"), kError);
    if (enFinal)
        *enFinal = true;
    fin = hasta.trimmed().toInt(&ok);
    if (!ok)
        return mensajeError(QStringLiteral("No se ha digitado un valor numérico para la pág. final"), kError);
    if (fin > paginas)
        return mensajeError(QStringLiteral("El nº de páginas totales es ") + QString::number(paginas), kError);
    // The first page is not checked: a range that holds no page prints none.
    if (enFinal)
        *enFinal = false;
    return true;
}

bool PreparaPaginasListado(QList<int>& inicios, bool vista, bool* sinDibujo)
{
    if (sinDibujo)
        *sinDibujo = false;
    Corrida& c = corrida();
    c = Corrida();
    EstadoImpresionListado& e = EstadoListado();
    for (int k = 1; k <= 8; ++k) {
        // Each reading passes through the print state and is copied from there, so rows can change
        // class later without going back to the store. The loop does not leave class 1 loaded,
        // which is why it is loaded again below. Only class 1 is required.
        c.hayClase[k] = TraeDefImpresion(qint16(k));
        if (c.hayClase[k]) {
            c.clases[k] = e;
        } else if (k == 1) {
            if (vista)
                AvisoDatoIncorrecto(QStringLiteral(
                    "La impresora no fue definida para este listado, reiniciar el proceso seleccionando IMPRESORA"));
            return false;
        }
    }
    RsBase* rs = RsComodoListado().get();
    if (!rs)
        return mensajeError(QStringLiteral("No puedo abrir el CÓMODO DE LISTADOS"), vista ? kError : kErrorEsp);
    c.rs = rs;
    cargaClase(1);
    // Up to the column layout a failure leaves the preview open with nothing drawn.
    if (sinDibujo)
        *sinDibujo = true;
    // The preview tests for this typeface before composing the columns, while sinDibujo is still
    // true. On paper the same value is rejected after the columns.
    if (vista && e.FuenteListado == QLatin1String("0"))
        return mensajeError(QStringLiteral("Revisar el tipo de letra definido para este Informe"), QStringLiteral("error"));
    if (!ComponeColumnasListado())
        return false;
    if (sinDibujo)
        *sinDibujo = false;
    // The preview's texts begin with a blank.
    const QString blanco = vista ? QStringLiteral(" ") : QString();
    if (e.FuenteListado.isEmpty() || e.FuenteListado == QLatin1String("0"))
        return mensajeError(blanco + QStringLiteral("FALTA DEFINIR EL TIPO DE LETRA "), kErrorEsp);
    if (e.TamanoListado == 0)
        return mensajeError(blanco + QStringLiteral("FALTA DEFINIR EL TAMAÑO DE LETRA "), kErrorEsp);
    // InicioPaginasListado returns no pages at all for such a length, so it is rejected before the
    // pages are counted.
    if (e.LargoListado <= 2)
        return mensajeError(QStringLiteral("La longitud de página del informe debe ser mayor de 2 líneas"), kErrorEsp);
    c.iLinea = rs->indiceCampo(QStringLiteral("VM_linea"));
    c.iNivTot = rs->indiceCampo(QStringLiteral("VM_nivtot"));
    c.iIni = rs->indiceCampo(QStringLiteral("VM_lineaini"));
    c.iFin = rs->indiceCampo(QStringLiteral("VM_lineafin"));
    c.iFuente = rs->indiceCampo(QStringLiteral("VM_fuente"));
    c.iTamano = rs->indiceCampo(QStringLiteral("VM_tamaño"));
    c.iCursiva = rs->indiceCampo(QStringLiteral("VM_cursiva"));
    c.iNegrita = rs->indiceCampo(QStringLiteral("VM_negrita"));
    c.iSubrayado = rs->indiceCampo(QStringLiteral("VM_subrayado"));
    c.iCabecera = rs->indiceCampo(QStringLiteral("VM_cabecera"));
    c.tipos.clear();
    for (int i = 0; i < rs->numCampos(); ++i)
        c.tipos << tipoDeclarado(rs->nombreCampo(i));
    cargaClase(1);
    inicios = InicioPaginasListado(*rs, e.LargoListado);
    // On paper CabeceraHoja is taken from VM_cabecera only when the first row carries one.
    if (!vista && c.iCabecera >= 0 && (rs->vacio() || rs->valor(c.iCabecera).isNull()))
        c.iCabecera = -1;
    return true;
}

void PintaPaginaListado(LienzoTwips& lienzo, int pagina, const QList<int>& inicios)
{
    Corrida& c = corrida();
    EstadoImpresionListado& e = EstadoListado();
    // Has to come before the reference to the recordset is taken, because it may reopen the table
    // and change c.rs.
    textoInicioHoja(inicios.value(pagina - 1));
    RsBase& rs = *c.rs;
    const int previa = int(e.ClaseLineaListado);
    cargaClase(1);
    // The paper is divided into the report's width, both margins and two spare characters. A width
    // of 130 with margins of 2 and 2 makes 136, so paper 11900 wide gives 87.5 per character. The
    // lower bound of 1 avoids a division by zero.
    c.anchoCaracter = double(lienzo.AnchoPapel()) / qMax(1, e.AnchoListado + e.ColInicioListado + e.ColFinalListado + 2);
    lienzo.PonFuente(fuenteClase());
    c.altoLinea = redondeaPar(lienzo.AltoTexto());
    const int primera = inicios.value(pagina - 1);
    const int ultima = pagina < inicios.size() ? inicios.value(pagina) : rs.RecordCount();
    // The preview drops the listing's header line while it repeats the page's header text.
    GlobalesListado& g = GlobalesDeListado();
    if (!lienzo.esPapel() && g.CabeceraListado == g.CabeceraHoja)
        g.CabeceraListado.clear();
    // The page header text: on paper the page's first row's, when it has one; on screen
    // that of the last page that opened with one.
    if (c.iCabecera >= 0) {
        for (int k = pagina - 1; k >= (lienzo.esPapel() ? pagina - 1 : 0); --k) {
            rs.irA(inicios.value(k));
            if (!rs.EOF_() && !rs.valor(c.iCabecera).isNull()) {
                g.CabeceraHoja = rs.valor(c.iCabecera).toString();
                break;
            }
        }
    }
    c.desdeVista = c.hastaVista = 0;
    c.izqVista = c.derVista = 0;
    // On paper the header starts with the class the last row left loaded; the screen
    // starts its page with the body class.
    if (lienzo.esPapel())
        cargaClase(previa);
    Pluma p { lienzo };
    cabecera(p, pagina);
    for (int r = primera; r < ultima; ++r)
        fila(p, r, r == primera);
    recuadro(p, ultima >= rs.RecordCount());
    c.xIzquierda = 0;
    c.xDerecha = 1;
    rs.MoveFirst();
}

// Prints the pages from ini to fin; when both are 0 or less, the whole listing. An empty table or
// a range without pages aborts the job and still returns true, since having nothing to print is
// not an error.
bool ImprimeListado(LienzoTwips& lienzo, int ini, int fin)
{
    QList<int> inicios;
    if (!PreparaPaginasListado(inicios))
        return false;
    if (!lienzo.valido())
        return mensajeError(QStringLiteral("No se puede imprimir en el dispositivo elegido"), kErrorEsp);
    if (corrida().rs->vacio()) {
        lienzo.Aborta();
        return true;
    }
    const int paginas = int(inicios.size());
    if (ini <= 0 && fin <= 0) {
        ini = 1;
        fin = paginas;
    }
    // The range is cut to the pages that exist. Pages 5 to 9 of a listing of 3 become 5 to 3,
    // which holds no page and ends below.
    ini = qMax(ini, 1);
    fin = qMin(fin, paginas);
    if (ini > fin) {
        lienzo.Aborta();
        return true;
    }
    // The pages skipped before the range leave the page header text of their last row
    // that has one.
    if (const int iCabecera = corrida().iCabecera; iCabecera >= 0) {
        RsBase& rs = *corrida().rs;
        for (int r = inicios.value(ini - 1) - 1; r >= 0; --r) {
            rs.irA(r);
            if (!rs.valor(iCabecera).isNull()) {
                GlobalesDeListado().CabeceraHoja = rs.valor(iCabecera).toString();
                break;
            }
        }
        rs.MoveFirst();
    }
    for (int n = ini; n <= fin; ++n) {
        // The canvas already stands on its first sheet, so a new page is asked for only from the
        // second printed page on.
        if (n > ini && !lienzo.NuevaPagina())
            return mensajeError(QStringLiteral("Trabajo de impresión cancelado"), kErrorEsp);
        PintaPaginaListado(lienzo, n, inicios);
    }
    if (!lienzo.Termina())
        return mensajeError(QStringLiteral("Trabajo de impresión cancelado"), kErrorEsp);
    return true;
}

bool ImprimeListadoPdf(const QString& fichero, int ini, int fin)
{
    PreparaFicheroPrivado(fichero);
    QPdfWriter pdf(fichero);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // Only 2 turns the sheet; every other value, 0 included, gives portrait.
    pdf.setPageOrientation(EstadoListado().OrientacionListado == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The sheet has no margins of its own; the blank edges of the report come from the margin
    // columns of its line classes.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    LienzoTwips lienzo(pdf);
    return ImprimeListado(lienzo, ini, fin);
}

bool ImprimeListadoImpresora(int ini, int fin)
{
    QPrinter& impresora = static_cast<QPrinter&>(DispositivoListado());
    // Declared before the canvas, so the canvas is destroyed first. If the destination is not
    // ready, the function ends before any definition or row is read.
    DestinoImpresion destino(impresora, EstadoListado().CodInformeListado);
    if (!destino.listo())
        return false;
    LienzoTwips lienzo(impresora);
    if (!ImprimeListado(lienzo, ini, fin))
        return false;
    return true;
}

} // namespace velmor
