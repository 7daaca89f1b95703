#include "settlement/ElementosRelacion.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "layouts/ElementoModelo.h"
#include "layouts/PintaLogoModelo.h"
#include "settlement/FunImprePreLiq.h"


namespace velmor
{

namespace
{

// A search inside the name, not a comparison, so the marked forms «<TotGral» and «>TotGral» are
// recognised too.
bool esTotGral(const QString& varMem) { return varMem.contains(QLatin1String("TotGral"), Qt::CaseInsensitive); }

} // namespace

// The loader gives the geometry and lists of Recnos; LeeModelo then gives the rows themselves,
// kept by Recno so that fila can turn an entry of those lists into its row. A model without its
// frontier row or without a logo still answers true: the caller has to ask hayFrontera.
bool ElementosRelacion::carga(const QString& listado, const QString& modelo)
{
    if (!CargaModeloListado(listado, modelo, cuerpo))
        return false;
    m = ModeloCargado();
    recnoLogo = RecnoLogo();
    bool ok = false;
    const QList<FilaDefLista> todas = LeeModelo(listado, modelo, &ok);
    if (!ok) {
        MuestraErrorProducido();
        return false;
    }
    for (const FilaDefLista& f : todas) {
        filas.insert(f.Recno, f);
        // Only the frontier row decides whether frames are drawn; if it is missing, conRayas stays
        // at «N».
        if (f.Cola == 0) {
            conFrontera = true;
            conRayas = ConRayasDeFrontera(f.texto(f.TxLin));
        }
    }
    // The company's logo is read once with the model: every page of every document draws it.
    if (recnoLogo != 0 && filas.contains(recnoLogo) && !FicheroLogoEmpresa().isEmpty())
        imagenLogo = ImagenLogoComun();
    return true;
}

QString ElementosRelacion::valor(const QString& nombre) const
{
    // The page number is answered before the variables are searched, because it changes during the
    // run.
    if (nombre.compare(QLatin1String("NdHoja"), Qt::CaseInsensitive) == 0)
        return QString::number(HojaActual);
    // The first match wins: adding a name again with anade does not change what is printed for it.
    for (const ValorVarMem& v : vars)
        if (v.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return v.valor;
    return nombre.toUpper();
}

// In zones C and P a leading «<» or «>» is an alignment mark and not part of the name: «>TotGral»
// prints the value of TotGral. In other zones the mark stays in the name looked up. With no name
// left, the fixed text of TxLin is printed.
QString ElementosRelacion::textoElemento(const FilaDefLista& f) const
{
    const QString varMem = f.texto(f.VarMem);
    const QString zona = f.texto(f.ZonaCampo);
    QString nombre = varMem;
    if (zona == QLatin1String("C") || zona == QLatin1String("P")) {
        if (varMem.startsWith(QLatin1Char('<')) || varMem.startsWith(QLatin1Char('>')))
            nombre = varMem.mid(1);
    }
    return nombre.isEmpty() ? f.texto(f.TxLin) : valor(nombre);
}

// An S at either end is enough: «S», «SN» and «NS» print, while «N» and an empty field do not.
bool ElementosRelacion::seImprime(const FilaDefLista& f)
{
    const QString s = f.texto(f.SeImprime);
    return s.startsWith(QLatin1Char('S')) || s.endsWith(QLatin1Char('S'));
}

// Places a label through comoda: position first, then font and colour, then the text, whose width
// can be measured only once the font is set. Right alignment is worked out here, since the text
// goes out by doc.Texto and not by the boxed form.
void ElementosRelacion::etiqueta(const FilaDefLista* f)
{
    if (!f || !seImprime(*f))
        return;
    if (!pasoAPaso && (f->Top.isNull() || f->Left.isNull() || f->Width.isNull()))
        return;
    // Step by step, a Null field shows the error box and the print cell keeps what the
    // last element left in it.
    const auto nulo = [this, f](const QVariant& v, const char* campo) {
        // Answers whether the field is Null. Without pasoAPaso it does so in silence; with it, the
        // error box is shown and the caller skips that assignment.
        if (!v.isNull())
            return false;
        if (!pasoAPaso)
            return true;
        PonErr(ErrUsoNulo, QStringLiteral("ImprimeElemento"),
            QStringLiteral("Uso no válido de Null: campo ") + QLatin1String(campo) + QStringLiteral(" de la Cola ")
                + QString::number(f->Cola));
        MuestraErrorProducido();
        return true;
    };
    // The tests are nested, so a Null Top leaves Left and Width unread as well and the label takes
    // the whole place of the previous element.
    if (!nulo(f->Top, "Top")) {
        comoda.top = f->Top.toInt();
        if (!nulo(f->Left, "Left")) {
            comoda.left = f->Left.toInt();
            if (!nulo(f->Width, "Width"))
                comoda.width = f->Width.toInt();
        }
    }
    const QString varMem = f->texto(f->VarMem);
    if (esTotGral(varMem) && !nulo(f->Top, "Top")) {
        // Kept for recuadroTotal, which frames the grand total where its label was printed. A Null
        // Height keeps the previous height step by step, and counts as 0 otherwise.
        TopTotGral = f->Top.toInt();
        AltoTotGral = nulo(f->Height, "Height") ? (pasoAPaso ? AltoTotGral : 0) : f->Height.toInt();
    }
    if (pasoAPaso) {
        // The font field by field, in the order the cell takes them; the first Null
        // ends the step.
        FuenteTwips& c = comoda.fuente;
        // The lambda runs at once, so its returns leave only the font step: the fields already
        // taken stay, the rest keep the last element's values, and the text is still drawn.
        [&] {
            if (nulo(f->Negrita, "Negrita"))
                return;
            c.negrita = f->Negrita.toBool();
            if (nulo(f->Cursiva, "Cursiva"))
                return;
            c.cursiva = f->Cursiva.toBool();
            if (nulo(f->Fuente, "Fuente"))
                return;
            c.nombre = f->Fuente.toString();
            if (nulo(f->Tamano, "Tamaño"))
                return;
            c.tamano = f->Tamano.toDouble();
            if (nulo(f->Tachado, "Tachado"))
                return;
            c.tachado = f->Tachado.toBool();
            if (nulo(f->Subrayado, "Subrayado"))
                return;
            c.subrayado = f->Subrayado.toBool();
            if (!nulo(f->ForeColor, "ForeColor"))
                comoda.color = f->ForeColor.toInt();
        }();
    } else {
        comoda.fuente = FuenteDeFila(*f);
        comoda.color = f->ForeColor.toInt();
    }
    const QString t = textoElemento(*f);
    const int w = doc.AnchoTexto(comoda.fuente, t);
    // A «>» ends the text at the right edge of its place: with Left 8000, Width 1500 and a text
    // 900 wide, x is 8600. A text wider than its place begins to the left of Left.
    const int x = varMem.startsWith(QLatin1Char('>')) ? comoda.left + comoda.width - w : comoda.left;
    doc.Texto(comoda.fuente, comoda.color, x, comoda.top, t);
}

void ElementosRelacion::tituloColumna(const FilaDefLista* f)
{
    if (!f)
        return;
    // Title rows are numbered from Cola 701, so Cola 703 is column 3. A column narrower than 100
    // twips or without a left position gets no title.
    const int k = f->Cola - 700;
    if (f->TxLin.isNull() || anchoColumna(k) < 100 || m.ArrLeftColumna.value(k, -1) < 0)
        return;
    const QString titulo = m.ArrTituloColumna.value(k);
    EtiquetaTwips& e = comoda;
    e.top = frontera(0);
    e.left = m.ArrLeftColumna.value(k);
    e.width = anchoColumna(k);
    e.fuente = FuenteDeFila(*f);
    e.color = f->ForeColor.toInt();
    // The first two characters are not printed, but AlineacionDeTitulo receives the title with
    // them.
    e.texto = titulo.mid(2);
    e.alineacion = AlineacionDeTitulo(titulo);
    e.encoge = false;
    doc.TextoEnCaja(e);
}

void ElementosRelacion::logo()
{
    const FilaDefLista* f = recnoLogo == 0 ? nullptr : fila(recnoLogo);
    const QImage& imagen = imagenLogo;
    if (!f || imagen.isNull())
        return;
    // A position the model does not give falls back to 150 twips from the edge.
    const int x = EnteroDeModelo(f->Left).value_or(150);
    const int y = EnteroDeModelo(f->Top).value_or(150);
    const QSize tamano = TamanoDeLogo(*f, imagen);
    doc.Imagen(imagen, x, y, tamano.width(), tamano.height());
}

// Draws at PosicionY without moving it, so the cells of one line share their top and the caller
// advances. An empty text leaves both the page and comoda untouched.
void ElementosRelacion::celda(int k, const QString& t, const FuenteTwips& fuente, qint32 color, bool importe)
{
    if (t.isEmpty())
        return;
    EtiquetaTwips& e = comoda;
    e.top = PosicionY;
    e.left = m.ArrLeftColumna.value(k);
    e.width = anchoColumna(k);
    e.fuente = fuente;
    e.color = color;
    e.texto = t;
    e.alineacion = AlineacionDeTitulo(m.ArrTituloColumna.value(k));
    e.encoge = importe;
    doc.TextoEnCaja(e);
}

void ElementosRelacion::cabeceraComun()
{
    logo();
    // Entry 0 of these lists is not an element, so the loops begin at 1 and nColumnas is the size
    // less one.
    for (qsizetype i = 1; i < m.ArrRecnoCabecera.size(); ++i)
        etiqueta(fila(m.ArrRecnoCabecera.at(i)));
    for (qsizetype i = 1; i < m.ArrRecnoColumna.size(); ++i)
        tituloColumna(fila(m.ArrRecnoColumna.at(i)));
    PosicionY = frontera(0) + frontera(2);
}

void ElementosRelacion::cabeceraHojaRelacion()
{
    ++HojaActual;
    // The first call finds page 1 already in the document. Later calls finish the old page before
    // opening the new one: the carried sum, and the frame drawn with it, must go in before
    // NuevaPagina.
    if (HojaActual > 1) {
        PosicionY = frontera(1) + gap(11);
        if (alto(11) > 0)
            lineaEspecialRelacion(11);
        doc.NuevaPagina();
    }
    cabeceraComun();
    if (HojaActual > 1) {
        PosicionY += gap(12);
        lineaEspecialRelacion(12);
        PosicionY += alto(12);
    }
    PosicionY += gap(0);
}

void ElementosRelacion::lineaGastoRelacion(const QString& txCoKum, const Importe& pts)
{
    for (int k = 1; k <= nColumnas(); ++k) {
        if (anchoColumna(k) <= 0)
            continue;
        const QString v = m.ArrVarMemColumna.value(k);
        QString t;
        const bool gasto = v.compare(QLatin1String("Gasto"), Qt::CaseInsensitive) == 0;
        if (v.compare(QLatin1String("TxCoKum"), Qt::CaseInsensitive) == 0)
            t = txCoKum;
        else if (gasto)
            t = FormateaImporte(pts);
        celda(k, t, cuerpo.fuente, cuerpo.color, gasto);
    }
    // Once per line, whatever columns the model shows.
    TotalesColumna[1] += pts;
    // Closing a group does not clear this sum, so the special lines can carry it from page to
    // page.
    TotalesColumna[2] += pts;
}

void ElementosRelacion::lineaGrupo(
    bool inicio, int columna, const QString& titulo, const QString& partes, const std::optional<Importe>& parte)
{
    // Copied before the sum is cleared, because the closing line prints it further down.
    const Importe gasto = TotalesColumna.at(1);
    if (!inicio) {
        // The group closes whatever the model prints of it.
        TotalesColumna[1] = Importe();
        TotalesColumna[3] += parte.value_or(Importe());
    }
    const FilaDefLista* f = fila(m.ArrRecnoLinea.value(11, -1));
    if (!f)
        return;
    if (!inicio)
        PosicionY += gap(0) + alto(11);
    const FuenteTwips fuente = FuenteDeFila(*f);
    const qint32 color = f->ForeColor.toInt();
    if (inicio) {
        celda(1, QStringLiteral("Grupo ") + QString::number(columna) + QStringLiteral(": ") + titulo, fuente, color);
        return;
    }
    for (int k = 1; k <= 4 && k <= nColumnas(); ++k) {
        // Without a share, column 4 must be skipped before the text is chosen, since that case
        // reads the value of parte.
        if (anchoColumna(k) <= 0 || (k == 4 && !parte))
            continue;
        const QString t = k == 1 ? QStringLiteral("Total ") + titulo
            : k == 2             ? FormateaImporte(gasto)
            : k == 3             ? partes
                                 : FormateaImporte(*parte);
        celda(k, t, fuente, color, k == 2 || k == 4);
    }
    PosicionY += gap(11);
}

void ElementosRelacion::lineaEspecialRelacion(int k)
{
    if ((k == 10 || k == 11) && conRayas == QLatin1String("S"))
        rayasRelacion(k);
    const FilaDefLista* f = fila(m.ArrRecnoLinea.value(k, -1));
    if (!f || !seImprime(*f))
        return;
    const FuenteTwips fuente = FuenteDeFila(*f);
    const qint32 color = f->ForeColor.toInt();
    for (int c = 1; c <= 4 && c <= nColumnas(); ++c) {
        if (anchoColumna(c) <= 0)
            continue;
        QString t;
        if (c == 1)
            t = !f->TxLin.isNull()       ? f->TxLin.toString()
                : k == 10 ? QStringLiteral("Total Liquidación")
                : k == 11 ? QStringLiteral("Suma y Sigue")
                          : QStringLiteral("Suma Anterior");
        else if (c == 2)
            t = FormateaImporte(TotalesColumna.at(2));
        else if (c == 4)
            t = FormateaImporte(TotalesColumna.at(3));
        celda(c, t, fuente, color, c == 2 || c == 4);
    }
}

void ElementosRelacion::rayasRelacion(int k)
{
    QList<int> lefts;
    int derecha = 0;
    for (int c = 1; c <= nColumnas(); ++c) {
        const int left = m.ArrLeftColumna.value(c, -1);
        // Columns starting left of 100 twips stay outside the frame; the last one accepted sets
        // the right edge.
        if (left >= 100) {
            lefts << left;
            derecha = left + anchoColumna(c);
        }
    }
    // Without a framed column there is no frame.
    if (lefts.isEmpty())
        return;
    const int l1 = lefts.first();
    // The frame is double, with its outer verticals 60 twips from the columns and its inner ones
    // 30. If the first column starts at 500 and the last ends at 10500, the verticals are 440,
    // 470, 10530 and 10560.
    X1 = l1 - 60;
    X2 = l1 - 30;
    X3 = derecha + 30;
    X4 = derecha + 60;
    const int t = gap(k);
    const int h = alto(k);
    const int y1 = frontera(0) - 90;
    const int y2 = frontera(0) - 60;
    const int y3 = frontera(0) + frontera(2) - 30;
    // With frontera(1) 14000, a gap of 60 and a height of 240, the sum line is ruled at 14000 and
    // 14300, and the outer frame ends at 14330.
    const int y4 = frontera(1) + t - 60;
    const int y5 = frontera(1) + t + h;
    const int y6 = y5 + 30;
    doc.Linea(X1, y1, X4, y1);
    doc.Linea(X2, y2, X3, y2);
    doc.Linea(X2, y3, X3, y3);
    doc.Linea(X2, y4, X3, y4);
    doc.Linea(X2, y5, X3, y5);
    doc.Linea(X1, y6, X4, y6);
    doc.Linea(X1, y1, X1, y6);
    doc.Linea(X2, y2, X2, y5);
    doc.Linea(X3, y2, X3, y5);
    doc.Linea(X4, y1, X4, y6);
    for (qsizetype i = 1; i < lefts.size(); ++i)
        doc.Linea(lefts.at(i), y2, lefts.at(i), y5);
    Lm = lefts.last();
    TopRecuadro = y6 + 90;
    conMarco = true;
}

void ElementosRelacion::recuadroTotal()
{
    // Without a page frame drawn earlier, the verticals and TopRecuadro have no values to use.
    if (conRayas == QLatin1String("N") || !conMarco)
        return;
    const int ya = TopRecuadro;
    const int yb = TopTotGral - 60;
    const int yc = TopTotGral + AltoTotGral - 30;
    const int yd = yc + 60;
    doc.Linea(X1, ya, X4, ya);
    doc.Linea(X2, ya + 30, X3, ya + 30);
    doc.Linea(X2, yb, X3, yb);
    doc.Linea(X2, yc, X3, yc);
    doc.Linea(X1, yd, X4, yd);
    doc.Linea(X1, ya, X1, yd);
    doc.Linea(X2, ya + 30, X2, yc);
    doc.Linea(X3, ya + 30, X3, yc);
    doc.Linea(X4, ya, X4, yd);
    doc.Linea(Lm, ya + 30, Lm, yc);
}

void ElementosRelacion::pieRelacion()
{
    // The total must be a variable before the foot labels are drawn, because they look it up by
    // name. Drawing them also records the place of the total for recuadroTotal.
    TotalGeneral += TotalesColumna.at(3);
    anade(QStringLiteral("TotGral"), FormateaImporte(TotalGeneral));
    for (qsizetype i = 1; i < m.ArrRecnoPie.size(); ++i)
        etiqueta(fila(m.ArrRecnoPie.at(i)));
}

} // namespace velmor
