/*
 * Edits a list sheet held in memory: it moves and nudges its labels, lines and grid, and changes
 * their text, font, alignment and print flags. An element is named by number: lblCam holds the
 * first line (0), the fields and the grid titles (700 plus the column), and lblLinEsp holds the
 * special lines (951 to 962). A grid column has its data both in Flex1.columnas and in its title
 * label, and edits that concern both must keep them in step. For fonts and texts, the reading
 * function resolves and checks the element before the matching Aplica function writes it. Accepted
 * edits are noted in Cambiado.
 */
#include "layouts/FunConfigLista.h"

#include "core/Mensajes.h"

namespace velmor
{

namespace
{

// The loaded flag is tested before the zone, so a slot without a loaded label belongs to no zone.
bool esCargada(const HojaLista& h, int i, QChar zona)
{
    const EtiquetaHoja& e = h.lblCam(i);
    return e.cargada && CaracterEn(e.tag, 1) == zona;
}

// Groups the digits in threes from the right: 1234567 becomes 1.234.567, while 123 stays as it is.
// The sign is put back at the end so that it is never counted as a digit.
QString miles(int n)
{
    QString s = QString::number(qAbs(n));
    for (int i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char('.'));
    return n < 0 ? QLatin1Char('-') + s : s;
}

void mensajeZona(const QString& procedimiento)
{
    MuestraCaja(SaltosDeLinea(5) + QStringLiteral("Error en el parametro pasado a '") + procedimiento
            + QStringLiteral("'") + SaltosDeLinea(2) + QStringLiteral("Letras Identificativas Desconocidas"),
        vbOKOnly | vbCritical, QStringLiteral("Error parametro a Procedimiento ") + procedimiento);
}

} // namespace

// Tries to put element el at left nl and top nt, and answers whether it moved. Each kind of
// element has its own limits, tested before its position is written, so a refused move leaves that
// position alone. The flag sobre selects the wider margin of 150 instead of 25 and, in some
// branches, a stricter rule or a refusal.
bool MueveElemento(HojaLista& h, int el, int nl, int nt, bool sobre)
{
    const int m = sobre ? 150 : 25;
    const int gb = h.Flex1.top + h.Flex1.alto;
    EtiquetaHoja& l0 = h.lblCam(0);
    const int fb = l0.top + l0.height;
    const EtiquetaHoja& l12 = h.lblLinEsp[12];
    const int sb = l12.top + l12.height;
    const int ph = h.AltoHoja;
    const int pw = h.AnchoHoja;

    if (el == kFronteraCabecera || el == kFronteraPie) {
        if (sobre)
            return false;
        const bool cabecera = el == kFronteraCabecera;
        // Moving a border carries its whole zone by the same distance d, so every loaded label of
        // that zone is tested at its shifted place first. One label that would not fit refuses the
        // move before anything has changed.
        const int d = nt - h.lblFrontera[cabecera ? 0 : 1];
        for (int i = 1; i <= 200; ++i) {
            const EtiquetaHoja& e = h.lblCam(i);
            // A shifted header label must stay 25 inside the sheet's top and still leave room for
            // the grid's title row above the footer border.
            if (cabecera && esCargada(h, i, u'C')
                && (e.top + d < 25 || e.top + d + e.height + h.Flex1.alto > h.TopFrontera[1]))
                return false;
            if (!cabecera && esCargada(h, i, u'P')
                && (e.top + d + e.height > ph - 25 || e.top + d - h.Flex1.alto < h.TopFrontera[0] + 25))
                return false;
        }
        if (cabecera) {
            h.lblFrontera[0] = h.TopFrontera[0] = nt;
            DesplazaCabecera(h, d);
        } else {
            h.lblFrontera[1] = h.TopFrontera[1] = nt;
            DesplazaPie(h, d);
        }
        return true;
    }
    if (el == kFlex) {
        bool movido = false;
        // The grid moves sideways only: its top is taken from the header border and nt is not
        // used.
        if (!sobre && nl + h.Flex1.width < pw - 25) {
            h.Flex1.left = nl;
            h.Flex1.top = h.TopFrontera[0];
            h.Cambiado = movido = true;
        }
        // Done even when the move was refused. The grid is widened to end 100 short of the sheet's
        // right edge, and is never narrowed here: on a sheet 11000 wide with left at 400, a width
        // of 9000 becomes 10500.
        if (pw - h.Flex1.left - 100 > h.Flex1.width)
            h.Flex1.width = pw - h.Flex1.left - 100;
        return movido;
    }
    if (el == 0) {
        bool movido = false;
        if (nt > gb + m && (h.Tab == 0 || nt > sb + m)) {
            l0.left = 0;
            l0.top = nt;
            h.DistLinEsp[0] = nt - (h.Tab == 0 ? gb : sb);
            h.Cambiado = movido = true;
        }
        if (movido || sobre)
            ColocaLineaEspecial(h, 0);
        return movido;
    }
    if (el >= 951 && el <= 962) {
        const int n = el - 950;
        EtiquetaHoja& e = h.lblLinEsp[n];
        const int alto = e.height;
        bool ok = false;
        int base = 0;
        if (n == 10 || n == 11) {
            ok = nt > h.TopFrontera[1] + m && nt + alto < ph - m;
            base = h.TopFrontera[1];
        } else if (n == 12) {
            ok = nt > h.TopFrontera[0] + m;
            base = gb;
        } else {
            base = n == 1 ? fb : h.lblLinEsp[n - 1].top + h.lblLinEsp[n - 1].height;
            // Without sobre only the line's bottom has to pass the previous one by 25, so the two
            // may overlap: with base 1000 and height 200, nt may be as low as 825. With sobre it
            // must be at least 1150.
            ok = sobre ? nt >= base + 150 : nt + alto >= base + 25;
        }
        if (!ok)
            return false;
        e.left = nl;
        e.top = nt;
        h.DistLinEsp[n] = nt - base;
        if (n == 12)
            l0.top = nt + alto + h.DistLinEsp[0];
        ColocaLineaEspecial(h, n);
        h.Cambiado = true;
        return true;
    }
    if (!HojaLista::ExisteCam(el))
        return false;
    EtiquetaHoja& e = h.lblCam(el);
    const QChar zona = CaracterEn(e.tag, 1);
    bool ok = false;
    if (zona == u'C')
        ok = sobre ? nt + e.height < h.lblFrontera[0] - 150 : nt < h.lblFrontera[0] - 25;
    else if (zona == u'P')
        ok = nt > h.lblFrontera[1] + m && nt + e.height < ph - m;
    else {
        MuestraCaja(SaltosDeLinea(5) + QStringLiteral("Intenta mover el campo 'lblCam(") + QString::number(el)
                + QStringLiteral(")' que en el") + SaltosDeLinea(1)
                + QStringLiteral("momento de confeccionar el programa no puedo") + SaltosDeLinea(1)
                + QStringLiteral("determinar la accion a realizar.") + SaltosDeLinea(2)
                + QStringLiteral("Anulo el movimiento, y rogamos nos lo comunique") + SaltosDeLinea(4),
            vbOKOnly | vbInformation, QStringLiteral("Movimiento de Campo no previsto"));
        return false;
    }
    if (!ok)
        return false;
    e.left = nl;
    e.top = nt;
    h.Cambiado = true;
    return true;
}

QStringList TextosMicroAjuste(const HojaLista& h, int etiqueta)
{
    return TextosMicroAjusteEtiqueta(h.lblCam(etiqueta));
}

// Applies menu entry i, from 1 to 30, in groups of five steps of 15 to 75. The first two groups
// move vertically and the rest horizontally; even groups, counted from 0, go up or left. Entry 7
// is group 1, second step, so top grows by 30; entry 13 is group 2, third step, so left shrinks by
// 45.
void MicroAjuste(HojaLista& h, int etiqueta, int i)
{
    if (i < 1 || i > 30)
        return;
    EtiquetaHoja& e = h.lblCam(etiqueta);
    const int grupo = (i - 1) / 5;
    const int paso = 15 * ((i - 1) % 5 + 1) * (grupo % 2 == 0 ? -1 : 1);
    if (grupo < 2)
        e.top += paso;
    else
        e.left += paso;
    h.Cambiado = true;
}

void CambiaImpresion(HojaLista& h, int el)
{
    if (el >= 951 && el <= 962) {
        EtiquetaHoja& e = h.lblLinEsp[el - 950];
        // A special line switches both of its print flags together: if either is S both become N,
        // so a mixed SN turns into NN, and only NN turns into SS.
        const bool impresa = e.tag.mid(2, 1) == QLatin1String("S") || e.tag.mid(3, 1) == QLatin1String("S");
        e.tag = e.tag.left(2) + (impresa ? QStringLiteral("NN") : QStringLiteral("SS")) + e.tag.mid(4);
        e.opaca = !ImpresaEnPestana(e.tag, h.Tab);
    } else if (HojaLista::ExisteCam(el)) {
        EtiquetaHoja& e = h.lblCam(el);
        // A field switches just the flag of the current tab. A tag too short to hold that flag is
        // left alone, and the sheet is not marked as changed.
        const int p = 2 + h.Tab;
        if (e.tag.size() <= p)
            return;
        e.tag[p] = e.tag.at(p) == u'S' ? u'N' : u'S';
        e.opaca = !ImpresaEnPestana(e.tag, h.Tab);
    }
    h.Cambiado = true;
}

void AlineaEtiqueta(HojaLista& h, int etiqueta, QChar signo)
{
    EtiquetaHoja& e = h.lblCam(etiqueta);
    // The sign is kept at position 4 of the tag, counted from 0, and the drawn alignment is set
    // from the same sign so that the two agree.
    e.tag = e.tag.left(4) + signo + e.tag.mid(5);
    e.alineacion = AlineacionDeSigno(signo);
    h.Cambiado = true;
}

// Builds the 13 entries that MicroFlex takes by number: 1 to 6 narrow the column by 15 to 90, 7
// shows it unchanged, 8 to 13 widen it. For a width of 1200, entry 2 ends in "- 30 = 1.170" and
// entry 9 in "+ 30 = 1.230". Both functions must keep the same arithmetic.
QStringList TextosMicroFlex(const HojaLista& h, int c)
{
    const ColumnaHoja& col = h.Flex1.columnas.at(c);
    const int w = col.ancho;
    const QString inicio = col.titulo.toUpper().left(15) + QStringLiteral(" --> Ancho = ") + miles(w);
    QStringList r;
    for (int i = 1; i <= 13; ++i) {
        if (i < 7)
            r << inicio + QStringLiteral(" - ") + QString::number(15 * i) + QStringLiteral(" = ") + miles(w - 15 * i);
        else if (i == 7)
            r << inicio;
        else
            r << inicio + QStringLiteral(" + ") + QString::number(15 * (i - 7)) + QStringLiteral(" = ")
                    + miles(w + 15 * (i - 7));
    }
    return r;
}

void MicroFlex(HojaLista& h, int c, int i)
{
    int& w = h.Flex1.columnas[c].ancho;
    const int nuevo = i < 7 ? w - 15 * i : w + 15 * (i - 7);
    // The grid takes no negative width.
    w = std::max(0, nuevo);
    // AnchoColumna holds a second copy of the width and may be shorter than the column list, hence
    // the bound.
    if (c < h.AnchoColumna.size())
        h.AnchoColumna[c] = w;
    h.Cambiado = true;
}

void AlineaColumna(HojaLista& h, int c, QChar signo)
{
    EtiquetaHoja& e = h.lblCam(700 + c);
    // The title label's caption opens with two setting characters, the sum flag and the alignment
    // sign, so only the second one is replaced. A sign other than < or > centres the column.
    e.caption = e.caption.left(1) + signo + e.caption.mid(2);
    h.Flex1.columnas[c].alineacion = signo == u'<' ? Alineacion::Izquierda
        : signo == u'>'                           ? Alineacion::Derecha
                                                  : Alineacion::Centro;
    h.Cambiado = true;
}

void CambiaSumaColumna(HojaLista& h, int c)
{
    EtiquetaHoja& e = h.lblCam(700 + c);
    const QString suma = e.caption.startsWith(QLatin1Char('S')) ? QStringLiteral("N") : QStringLiteral("S");
    e.caption = suma + e.caption.mid(1);
    h.Cambiado = true;
}

void DecimalesColumna(HojaLista& h, int c, int decimales)
{
    EtiquetaHoja& e = h.lblCam(700 + c);
    // The decimals take exactly one character at the start of the tag. A value of two digits would
    // push the characters behind it out of place.
    e.tag = QString::number(decimales) + e.tag.mid(1);
    h.Cambiado = true;
}

// Measures the columns, brings their widths into range and makes each title label match its
// column's left and width. The answer tells whether a label had to change; a corrected column
// width alone does not count.
bool NormalizaColumnas(HojaLista& h)
{
    MideColumnas(h);
    FlexHoja& g = h.Flex1;
    bool cambio = false;
    for (int c = 1; c < g.Cols(); ++c) {
        int& w = g.columnas[c].ancho;
        // Widths under 100 become 90, so 95 also shrinks to 90, and those over 9999 are cut to
        // 9999.
        if (w < 100)
            w = 90;
        else if (w > 9999)
            w = 9999;
        if (!HojaLista::ExisteCam(700 + c))
            continue;
        EtiquetaHoja& e = h.lblCam(700 + c);
        if (e.width != w) {
            e.width = w;
            cambio = true;
        }
        if (e.left != g.IzqColumna(c)) {
            e.left = g.IzqColumna(c);
            cambio = true;
        }
    }
    // The grid's width is the sum of its columns from 1 on, stretched if needed to end 100 short
    // of the sheet's right edge.
    g.width = 0;
    for (int c = 1; c < g.Cols(); ++c)
        g.width += g.columnas.at(c).ancho;
    if (h.AnchoHoja - g.left - 100 > g.width)
        g.width = h.AnchoHoja - g.left - 100;
    if (cambio)
        h.Cambiado = true;
    return cambio;
}

// Finds the label behind a zone name and number, ignoring case in the name. LINDEFLEX always means
// the first line, whatever n is. When nothing matches, a message is shown and fuente and color
// stay untouched.
bool FuenteDeElemento(const HojaLista& h, const QString& zona, int n, FuenteTwips& fuente, qint32& color)
{
    const QString z = zona.toUpper();
    const EtiquetaHoja* e = nullptr;
    if ((z == QLatin1String("CAMPOCABPIE") || z == QLatin1String("CABDEFLEX")) && HojaLista::ExisteCam(n))
        e = &h.lblCam(n);
    else if (z == QLatin1String("LINDEFLEX"))
        e = &h.lblCam(0);
    else if (z == QLatin1String("LINESP") && n >= 951 && n <= 962)
        e = &h.lblLinEsp[n - 950];
    if (!e) {
        mensajeZona(QStringLiteral("CambiarFuente"));
        return false;
    }
    fuente = e->fuente;
    color = e->color;
    return true;
}

// Does not check n itself, so the zone and number should first have been accepted by
// FuenteDeElemento.
void AplicaFuente(HojaLista& h, const QString& zona, int n, const FuenteTwips& fuente, qint32 color)
{
    const QString z = zona.toUpper();
    h.Cambiado = true;
    if (z == QLatin1String("CAMPOCABPIE")) {
        EtiquetaHoja& e = h.lblCam(n);
        e.fuente = fuente;
        e.color = color;
        AjustaAutoSize(e);
    } else if (z == QLatin1String("CABDEFLEX")) {
        EtiquetaHoja& e = h.lblCam(n);
        e.fuente = fuente;
        e.color = color;
        FlexHoja& g = h.Flex1;
        const int c = n - 700;
        if (c >= 1 && c < g.Cols()) {
            g.columnas[c].fuente = fuente;
            g.columnas[c].color = color;
        }
        // The title row as tall as its tallest title, the first line at its distance.
        const int hueco = h.lblCam(0).top - g.top - g.alto;
        int alto = 0;
        for (int i = 1; i < g.Cols(); ++i)
            alto = std::max(alto, MideTexto(g.columnas.at(i).fuente, g.columnas.at(i).titulo).height());
        g.alto = alto;
        h.lblCam(0).top = g.top + g.alto + hueco;
    } else if (z == QLatin1String("LINDEFLEX")) {
        EtiquetaHoja& e = h.lblCam(0);
        e.fuente = fuente;
        e.color = color;
        e.height = MideTexto(fuente, e.caption).height();
        e.left = 0;
        e.width = h.AnchoHoja;
    } else if (z == QLatin1String("LINESP")) {
        EtiquetaHoja& e = h.lblLinEsp[n - 950];
        e.fuente = fuente;
        e.color = color;
        e.autoSize = true;
        AjustaAutoSize(e);
    }
}

// A column title comes back without its two setting characters, which AplicaTexto puts back. The
// first line has no editable text, so LINDEFLEX ends in the error message here.
bool TextoDeElemento(const HojaLista& h, const QString& zona, int n, QString& texto)
{
    const QString z = zona.toUpper();
    if (z == QLatin1String("CAMPOCABPIE") && HojaLista::ExisteCam(n))
        texto = h.lblCam(n).caption;
    else if (z == QLatin1String("CABDEFLEX") && HojaLista::ExisteCam(n))
        texto = h.lblCam(n).caption.mid(2);
    else if (z == QLatin1String("LINESP") && n >= 951 && n <= 962)
        texto = h.lblLinEsp[n - 950].caption;
    else {
        mensajeZona(QStringLiteral("CambiarTexto"));
        return false;
    }
    return true;
}

// The ranges leave out 0, 700 and 950, and a number outside them returns without marking the sheet
// as changed.
void AplicaTexto(HojaLista& h, int n, const QString& texto)
{
    if (n >= 1 && n <= 699 && HojaLista::ExisteCam(n)) {
        EtiquetaHoja& e = h.lblCam(n);
        e.caption = texto;
        AjustaAutoSize(e);
    } else if (n >= 701 && n <= 949 && HojaLista::ExisteCam(n)) {
        // Two setting characters before the title.
        EtiquetaHoja& e = h.lblCam(n);
        e.caption = e.caption.left(2) + texto;
        // The title is also kept in the grid column, without the setting characters, and
        // AplicaFuente measures that copy.
        if (n - 700 < h.Flex1.Cols())
            h.Flex1.columnas[n - 700].titulo = texto;
    } else if (n >= 951 && n <= 962) {
        EtiquetaHoja& e = h.lblLinEsp[n - 950];
        e.caption = texto;
        AjustaAutoSize(e);
    } else
        return;
    h.Cambiado = true;
}

} // namespace velmor
