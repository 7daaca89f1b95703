/*
 * Loads a list model onto a sheet of labels and a title grid, keeps its lines in place while it is
 * edited, and writes it back as rows. The frontier row comes first and fixes the grid; the other
 * rows become header and footer labels, title columns or special lines, with decimals, zone and
 * print flags packed into a tag that the save takes apart. Special lines store distances, not
 * positions, so ColocaLineaEspecial has to run again after a frontier, the grid or the tab
 * changes. The test print takes its texts from stored rows read beforehand, and its ruling from
 * the sheet.
 */
#include "layouts/FunConfigLista.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/PintaLogoModelo.h"

#include <QHash>
#include <cmath>

namespace velmor
{

namespace
{

// One character per zone: F the frontier, C the header, P the footer, 0 the title columns, and the
// others special lines. F is known here, yet cargaFila refuses it on an ordinary row, since the
// frontier row is handled apart.
const QString kZonasLista = QStringLiteral("FCP0123456789GYA");

// A numeric field onto a property; Null or unusable leaves the property as it was.
void ponNumero(const QVariant& v, int& destino)
{
    if (EsNumeroFila(v))
        destino = EnteroFila(v);
}

// The tag's later positions (zone at 1, flags at 2 and 3) count on a single character here, so
// NdDeci has to lie between 0 and 9.
QString ndDeciTexto(const QVariant& v) { return EsNumeroFila(v) ? QString::number(EnteroFila(v)) : QStringLiteral("0"); }

// A Null flag field prints on both tabs.
QString seImprimeTexto(const QVariant& v) { return v.isNull() ? QStringLiteral("SS") : v.toString(); }

void mensajeFila(const HojaLista& h, int cola, const QString& regla)
{
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Error Grabación Definición Campo del Listado") + SaltosDeLinea(2)
            + regla + SaltosDeLinea(4) + QStringLiteral("Listado=") + h.QueListado + QStringLiteral(" Modelo=")
            + h.ModeloLeer + QStringLiteral(" Cola=") + QString::number(cola) + SaltosDeLinea(4),
        vbOKOnly | vbCritical, QStringLiteral("Error Grabación Definición de Campo Listado"));
}

void mensajeLineas(const HojaLista& h, const QString& regla)
{
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Error Grabación Definición Campos del Listado") + SaltosDeLinea(2)
            + regla + SaltosDeLinea(4) + QStringLiteral("Listado=") + h.QueListado + QStringLiteral(" Modelo=")
            + h.ModeloLeer + SaltosDeLinea(4),
        vbOKOnly | vbCritical, QStringLiteral("Error Grabación Definición Lineas Especiales del Listado"));
}

// The frontier row: the grid's band, the frontiers, the rules flag, the first-line label.
void cargaFrontera(HojaLista& h, const FilaDefLista& f)
{
    FlexHoja& g = h.Flex1;
    g.visible = false;
    // Three numbers of five digits and a flag: "012001400000400S" puts the header frontier at
    // 1200, the footer frontier at 14000, makes the grid 400 high and turns the rules on.
    const QString tx = f.texto(f.TxLin);
    int* destinos[3] = { &h.TopFrontera[0], &h.TopFrontera[1], &g.alto };
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // The length is tested as well, because toInt would accept a shorter piece. A bad number
        // is told and the value from before stays.
        const int v = tx.mid(i * 5, 5).toInt(&ok);
        if (ok && tx.mid(i * 5, 5).size() == 5)
            *destinos[i] = v;
        else {
            PonErr(E_FAIL_, QStringLiteral("CargaListadoEnHoja"),
                QStringLiteral("La Frontera «") + tx + QStringLiteral("» no tiene tres números de cinco cifras"));
            MuestraErrorProducido();
        }
    }
    // Exactly 15 characters means that no flag was stored, which counts as no rules.
    h.TagRayas = tx.size() == 15 ? QStringLiteral("N") : tx.mid(15, 1);
    h.CaptionRayas = h.TagRayas == QLatin1String("N") ? QStringLiteral("Poner Rayas") : QStringLiteral("Quita Rayas");
    ponNumero(f.Left, g.left);
    g.top = h.TopFrontera[0];

    EtiquetaHoja& l0 = h.lblCam(0);
    l0.caption = HojaLista::CaptionPrimeraLinea();
    l0.autoSize = true;
    l0.visible = true;
    l0.cargada = true;
    l0.toolTip = f.texto(f.ToolTip);
    // The same layout as the other tags: NdDeci 1 and zone F give "1FSS".
    l0.tag = ndDeciTexto(f.NdDeci) + f.texto(f.ZonaCampo) + QStringLiteral("SS");
    PonFuenteDeFila(f, l0);
    // Measured while autoSize is still on, to get the height of the font. It is turned off below
    // so that the label can span the page without being shrunk to its text.
    AjustaAutoSize(l0);
    // The row's Top is a distance below the grid, not a place on the page: with the grid at 1200,
    // 400 high, and a Top of 100, the label goes to 1700.
    ponNumero(f.Top, h.DistLinEsp[0]);
    l0.top = g.top + g.alto + h.DistLinEsp[0];
    l0.left = 0;
    l0.autoSize = false;
    l0.width = h.AnchoHoja;

    h.ToolTipHoja = f.texto(f.ToolTip);
    h.lblFrontera[0] = h.TopFrontera[0];
    h.lblFrontera[1] = h.TopFrontera[1];
    // Cleared here because a model without a row 999 has no logo.
    h.RecnoLogo = 0;
}

// Header and footer label: the Tag, alignment and tooltip are already built.
void cargaCabPie(HojaLista& h, const FilaDefLista& f, EtiquetaHoja& e)
{
    e.visible = true;
    e.cargada = true;
    // Only marked here; cargaFila measures the label later, once its font is on.
    e.autoSize = true;
    ponNumero(f.Top, e.top);
    ponNumero(f.Left, e.left);
    // Five characters are decimals, zone, two flags and the alignment sign, so no variable
    // follows: "0CSS<" shows the text in TxLin, "0CSS<NdHoja" a sample value.
    e.borde = e.tag.size() != 5;
    e.caption = e.tag.size() == 5 ? f.texto(f.TxLin) : DimeTextoMuestra(h, e.tag.mid(5));
    e.opaca = !ImpresaEnPestana(e.tag, h.Tab);
}

} // namespace

// Tab 0 reads position 2 of the tag and tab 1 position 3: "0CSN<" prints on the first and not on
// the second. A tag too short for the position counts as not printed.
bool ImpresaEnPestana(const QString& tag, int tab) { return tag.mid(2 + tab, 1) == QLatin1String("S"); }

int FlexHoja::IzqColumna(int c) const
{
    // Each column before c adds its width and 15 twips of grid line, column 0 included. With left
    // 300 and a first title 1000 wide, column 2 starts at 300 + 15 + 1015 = 1330. A c past the end
    // gives the right end of the grid.
    int x = left;
    for (int i = 0; i < c && i < columnas.size(); ++i)
        x += columnas.at(i).ancho + 15;
    return x;
}

void MideColumnas(HojaLista& h)
{
    const FlexHoja& g = h.Flex1;
    // Indexed by grid column, with entry 0 left at 0. A save stores these figures, so widths
    // changed later have to be measured again to be kept.
    h.IzqColumna = QList<int>(g.Cols(), 0);
    h.AnchoColumna = QList<int>(g.Cols(), 0);
    for (int c = 1; c < g.Cols(); ++c) {
        h.IzqColumna[c] = g.IzqColumna(c);
        h.AnchoColumna[c] = g.columnas.at(c).ancho;
    }
}

HojaLista::HojaLista()
    : m_cam(761)
{
    // Default captions, shown until a row brings its own: 1 to 9 are the totals, 10 to 12 the
    // three lines a model must have.
    for (int i = 1; i <= 12; ++i)
        lblLinEsp[i].caption = i <= 9 ? QStringLiteral("Total ") + QString::number(i)
            : i == 10                 ? QStringLiteral("Total General")
            : i == 11                 ? QStringLiteral("Suma y Sigue")
                                      : QStringLiteral("Suma Anterior");
    m_cam[0].caption = CaptionPrimeraLinea();
}

QString HojaLista::CaptionPrimeraLinea() { return QStringLiteral("Situación 1ª Linea, Tamaño y Tipo Letra de las  Líneas "); }


namespace
{

// The sheet cleared.
void limpiaHoja(HojaLista& h)
{
    h.HojaVisible = false;
    for (int i = 0; i <= 760; ++i) {
        // The numbering has gaps; an index without a label must not be reached through lblCam.
        if (!HojaLista::ExisteCam(i))
            continue;
        h.lblCam(i).visible = false;
        h.lblCam(i).cargada = false;
    }
    for (int i = 1; i <= 12; ++i) {
        h.lblLinEsp[i].visible = false;
        h.lblLinEsp[i].cargada = false;
    }
    // Zeroed so that a row without a Top does not take over the distance of the model shown
    // before.
    std::fill(std::begin(h.DistLinEsp), std::end(h.DistLinEsp), 0);
    // Back to the lone column 0, since each title row appends one column of its own.
    h.Flex1.columnas = { ColumnaHoja() };
}

// A title cell of the grid (zone "0").
bool columnaDeFila(HojaLista& h, const FilaDefLista& f, int cola)
{
    // Appended before the checks, so a refused row still takes up its column and the count follows
    // the rows read.
    h.Flex1.columnas.append(ColumnaHoja());
    // TxLin packs an S or N, an alignment sign and the title, as in "S>Importe". The checks run in
    // order and the first broken rule is the one told; the range and the label's existence come
    // before the label is looked at.
    const QString tx = f.texto(f.TxLin);
    QString regla;
    if (cola < 700 || cola > 950)
        regla = QStringLiteral("ZonaCampo=0: NO puede existir Cola < 700 ni > 950");
    else if (!HojaLista::ExisteCam(cola))
        regla = QStringLiteral("No se ha definido el Campo o Label siguiente");
    else if (h.lblCam(cola).tag.mid(1, 3) != QLatin1String("0SS"))
        regla = QStringLiteral("ZonaCampo=0: El inicio del 'Tag' diferente de '0SS'");
    else if (h.lblCam(cola).tag.size() < 5)
        regla = QStringLiteral("ZonaCampo=0: Long.Tag menor de 5: Falta Variable");
    else if (f.TxLin.isNull() || tx.size() < 2)
        regla = QStringLiteral("ZonaCampo=0: TxLin sin valor o Long < 2");
    else if (tx.at(0) != u'S' && tx.at(0) != u'N')
        regla = QStringLiteral("ZonaCampo=0: Posicion SiNoSuma desconocida");
    else if (tx.at(1) != u'<' && tx.at(1) != u'^' && tx.at(1) != u'>')
        regla = QStringLiteral("ZonaCampo=0: Alineación Desconocida");
    if (!regla.isEmpty()) {
        mensajeFila(h, cola, regla);
        return false;
    }
    EtiquetaHoja& e = h.lblCam(cola);
    // The label stays hidden: it only carries the row's values until titulosRejilla copies them to
    // the grid.
    e.visible = false;
    e.cargada = true;
    e.autoSize = false;
    ponNumero(f.Left, e.left);
    ponNumero(f.Width, e.width);
    // Kept whole, with its two leading marks, because the save writes it back as TxLin.
    e.caption = tx;
    return true;
}

// A special line: totals, carried-over sums.
bool lineaEspecialDeFila(HojaLista& h, const FilaDefLista& f, int cola, const QString& zona)
{
    if (cola <= 950 || cola >= 963) {
        mensajeFila(h, cola, QStringLiteral("Lineas Especiales con Cola NO >= 951 y <= 962"));
        return false;
    }
    const int n = cola - 950;
    EtiquetaHoja& e = h.lblLinEsp[n];
    QString columna = ndDeciTexto(f.NdDeci);
    // A two-digit column would push the zone and the flags one position along in the tag, so it is
    // told and replaced by 0.
    if (EsNumeroFila(f.NdDeci) && EnteroFila(f.NdDeci) > 9) {
        MuestraCaja(SaltosDeLinea(5) + QStringLiteral("La linea de totales <") + QString::number(n)
                + QStringLiteral(">") + SaltosDeLinea(1) + QStringLiteral("quiere tomar el texto de la")
                + SaltosDeLinea(1) + QStringLiteral("columna <") + QString::number(EnteroFila(f.NdDeci))
                + QStringLiteral(">. Máximo = 9; Asume 0") + SaltosDeLinea(5),
            vbOKOnly | vbInformation, QStringLiteral("Nº Columna para Texto Incorrecto"));
        columna = QStringLiteral("0");
    }
    // There is no alignment sign in these tags: four characters mean no variable, and one starts
    // at position 4.
    e.tag = columna + zona + seImprimeTexto(f.SeImprime) + f.texto(f.VarMem);
    e.toolTip = f.texto(f.ToolTip);
    e.visible = true;
    e.cargada = true;
    // Sized to its caption and font: the row's Width and Height are not read.
    e.autoSize = true;
    ponNumero(f.Left, e.left);
    // Left is a position, but Top is the distance from whatever the line hangs from;
    // ColocaLineaEspecial works out the real top.
    ponNumero(f.Top, h.DistLinEsp[n]);
    e.borde = e.tag.size() != 4;
    if (e.tag.size() > 4)
        e.caption = e.tag.mid(4);
    else if (!f.TxLin.isNull())
        e.caption = f.TxLin.toString();
    else
        e.caption = QStringLiteral("Linea Especial, Cola =") + QStringLiteral("%1").arg(cola, 3, 10, QLatin1Char('0'));
    e.alineacion = Alineacion::Izquierda;
    e.opaca = !ImpresaEnPestana(e.tag, h.Tab);
    return true;
}

// One row after the frontier row; false, after telling, for a row the rules refuse.
bool cargaFila(HojaLista& h, const FilaDefLista& f)
{
    const int cola = f.Cola;
    // Tested first, and for the logo row too: a Null zone is refused whatever the Cola.
    if (f.ZonaCampo.isNull()) {
        mensajeFila(h, cola, QStringLiteral("ZonaCampo con Valor Nulo"));
        return false;
    }
    const QString zona = f.ZonaCampo.toString();
    // The length matters because contains alone would accept an empty string or a run such as
    // "CP".
    const bool zonaConocida = zona.size() == 1 && kZonasLista.contains(zona);
    if (!zonaConocida) {
        // Only the logo row may carry a zone outside the list.
        if (cola != 999) {
            mensajeFila(h, cola, QStringLiteral("ZonaCampo con Valor Desconocido o a Blancos"));
            return false;
        }
        h.RecnoLogo = qint32(f.Recno);
    }

    // The element's Tag, alignment and tooltip.
    if (cola < 950) {
        if (!HojaLista::ExisteCam(cola)) {
            mensajeFila(h, cola, QStringLiteral("No se ha definido el Campo o Label siguiente"));
            return false;
        }
        EtiquetaHoja& e = h.lblCam(cola);
        // Built before the branches below, because columnaDeFila checks this tag and cargaCabPie
        // tells fixed text from variable by its length.
        QString tag = ndDeciTexto(f.NdDeci) + zona + seImprimeTexto(f.SeImprime);
        const QString varMem = f.texto(f.VarMem);
        // Header and footer tags need a sign at position 4, so one is added when the row has none:
        // "NdHoja" becomes "<NdHoja", and an empty VarMem a bare "<".
        if (zona == QLatin1String("C") || zona == QLatin1String("P")) {
            if (varMem.isEmpty())
                tag += QLatin1Char('<');
            else if (varMem.startsWith(QLatin1Char('<')) || varMem.startsWith(QLatin1Char('>')))
                tag += varMem;
            else
                tag += QLatin1Char('<') + varMem;
        } else
            tag += varMem;
        e.tag = tag;
        e.alineacion = AlineacionDeSigno(CaracterEn(tag, 4));
        e.toolTip = f.texto(f.ToolTip);
    }

    if (zona == QLatin1String("C") || zona == QLatin1String("P")) {
        // A header or footer row must not land on the labels above 700, which belong to the title
        // columns.
        if (cola > 700) {
            mensajeFila(h, cola, QStringLiteral("ZonaCampo=C,P: NO puede existir Cola > 700"));
            return false;
        }
        cargaCabPie(h, f, h.lblCam(cola));
    } else if (zona == QLatin1String("0")) {
        if (!columnaDeFila(h, f, cola))
            return false;
    } else if (zonaConocida && zona != QLatin1String("F")) {
        if (!lineaEspecialDeFila(h, f, cola, zona))
            return false;
    } else if (cola != 999) {
        mensajeFila(h, cola, QStringLiteral("ZonaCampo Desconocida"));
        return false;
    }

    // The font.
    if (cola > 950 && cola != 999) {
        if (cola <= 962) {
            // The font goes on last: the caption is already in place, so the label can be measured
            // with both.
            PonFuenteDeFila(f, h.lblLinEsp[cola - 950]);
            AjustaAutoSize(h.lblLinEsp[cola - 950]);
        }
    } else if (cola <= 950 && HojaLista::ExisteCam(cola)) {
        EtiquetaHoja& e = h.lblCam(cola);
        PonFuenteDeFila(f, e);
        // Has no effect on a grid title, whose autoSize is off: it keeps the Width of its row.
        AjustaAutoSize(e);
    }
    return true;
}

// The special lines every listing has; false after telling the first missing.
bool lineasRequeridas(HojaLista& h)
{
    // ColocaLineaEspecial shows and places these three without asking whether they were loaded, so
    // a model lacking one is refused. Totals 1 to 9 are optional.
    const struct {
        int n;
        const char* texto;
    } requeridas[] = { { 10, "Sin definir linea de 'Total General'" }, { 11, "Sin definir linea de 'Suma y Sigue'" },
        { 12, "Sin definir linea de 'Suma Anterior'" } };
    for (const auto& r : requeridas)
        if (!h.lblLinEsp[r.n].cargada) {
            mensajeLineas(h, QString::fromUtf8(r.texto));
            return false;
        }
    return true;
}

// The grid's title cells.
void titulosRejilla(HojaLista& h)
{
    FlexHoja& g = h.Flex1;
    // Column 0 holds no title and takes no width, so grid columns and title numbers agree from 1
    // on.
    g.columnas[0].ancho = 0;
    g.width = 30;
    for (int i = 1; i < g.Cols(); ++i) {
        if (!HojaLista::ExisteCam(700 + i))
            continue;
        // Column i takes label 700 + i, so title rows have to run from 701 without gaps for each
        // to find its column.
        const EtiquetaHoja& e = h.lblCam(700 + i);
        ColumnaHoja& c = g.columnas[i];
        c.alineacion = CaracterEn(e.caption, 1) == u'>' ? Alineacion::Derecha
            : CaracterEn(e.caption, 1) == u'<'          ? Alineacion::Izquierda
                                                      : Alineacion::Centro;
        // Skips the two leading marks: "S>Importe" shows "Importe".
        c.titulo = e.caption.mid(2);
        c.ancho = e.width;
        g.width += c.ancho + 15;
        c.fuente = e.fuente;
        c.color = e.color;
    }
    // The grid is widened to fill the page but never narrowed: on 11906 twips with left 300 it is
    // at least 11506 wide.
    if (h.AnchoHoja - g.left - 100 > g.width)
        g.width = h.AnchoHoja - g.left - 100;
    g.visible = true;
}

} // namespace

bool CargaListadoEnHoja(HojaLista& h)
{
    // Hides the sheet, and it stays hidden if a row is refused. When no rows come at all it is
    // shown again, empty.
    limpiaHoja(h);
    bool fallo = false;
    // The rows, the frontier row first.
    const QList<FilaDefLista> filas = LeeModeloParaDisenar(QStringLiteral("Listado"), h.QueListado, h.ModeloLeer);
    if (filas.isEmpty()) {
        h.HojaVisible = true;
        return false;
    }
    cargaFrontera(h, filas.first());
    // Every other row is told when refused, then the load fails.
    for (qsizetype k = 1; k < filas.size(); ++k)
        if (!cargaFila(h, filas.at(k)))
            fallo = true;
    // The required lines are checked only when the rows were all accepted, as a refused row may
    // itself be the missing line.
    if (fallo || !lineasRequeridas(h))
        return false;
    // The order counts: the titles give the columns their widths, MideColumnas reads those widths,
    // and the lines are placed once the grid and the label heights are settled.
    titulosRejilla(h);
    MideColumnas(h);
    ColocaLineaEspecial(h, 10);
    ColocaLineaEspecial(h, 11);
    ColocaLineaEspecial(h, 12);
    h.HojaVisible = true;
    h.Leida.reset();
    // The loaded sheet is kept as the base a save compares with. The former one was dropped first,
    // so snapshots do not hold one another.
    h.Leida = std::make_shared<const HojaLista>(h);
    return true;
}

void ColocaLineaEspecial(HojaLista& h, int n)
{
    EtiquetaHoja* l = h.lblLinEsp;
    // The first tab shows the sum carried forward at the foot. The other shows the general total
    // there and the sum brought forward under the grid.
    l[11].visible = h.Tab == 0;
    l[10].visible = h.Tab != 0;
    l[12].visible = h.Tab != 0;
    // These two hang from the footer frontier and nothing hangs from them, so the chain below is
    // left alone.
    if (n == 10 || n == 11) {
        l[n].top = h.TopFrontera[1] + h.DistLinEsp[n];
        return;
    }
    EtiquetaHoja& l0 = h.lblCam(0);
    const int pieFlex = h.Flex1.top + h.Flex1.alto;
    if (n == 12 && h.Tab == 1) {
        l[12].top = pieFlex + h.DistLinEsp[12];
        l0.top = l[12].top + l[12].height + h.DistLinEsp[0];
    } else if ((n == 12 || n == 0) && h.Tab == 0)
        l0.top = pieFlex + h.DistLinEsp[0];
    else if (n == 0)
        l0.top = l[12].top + l[12].height + h.DistLinEsp[0];
    // Totals stack downwards, each measured from the visible one before it; a hidden one takes no
    // room. A call with n from 1 to 9 moves nothing above and only stacks these again.
    int fondo = l0.top + l0.height;
    for (int i = 1; i <= 9; ++i) {
        if (!l[i].visible)
            continue;
        l[i].top = fondo + h.DistLinEsp[i];
        fondo = l[i].top + l[i].height;
    }
}

void DesplazaCabecera(HojaLista& h, int d)
{
    h.Cambiado = true;
    // TopFrontera[0] must already hold the new height when this is called; d is the same shift,
    // for the labels.
    h.Flex1.top = h.TopFrontera[0];
    for (int i = 1; i <= 200; ++i)
        if (CaracterEn(h.lblCam(i).tag, 1) == u'C')
            h.lblCam(i).top += d;
    ColocaLineaEspecial(h, 10);
    ColocaLineaEspecial(h, 11);
    ColocaLineaEspecial(h, 12);
}

void DesplazaPie(HojaLista& h, int d)
{
    h.Cambiado = true;
    for (int i = 1; i <= 200; ++i)
        if (CaracterEn(h.lblCam(i).tag, 1) == u'P')
            h.lblCam(i).top += d;
    ColocaLineaEspecial(h, 10);
    ColocaLineaEspecial(h, 11);
}

void CambiaPestanaHoja(HojaLista& h, int tab)
{
    // Stored even when the sheet is hidden, because the next load reads it to choose which
    // elements show as printed.
    h.Tab = tab;
    if (!h.HojaVisible)
        return;
    for (int i = 1; i <= 200; ++i) {
        EtiquetaHoja& e = h.lblCam(i);
        const QChar z = CaracterEn(e.tag, 1);
        if (z != u'C' && z != u'P')
            continue;
        e.opaca = !ImpresaEnPestana(e.tag, tab);
        // The page number's sample follows the tab: the second one shows "0002". The label is
        // measured again, as digits may differ in width.
        if (e.tag.mid(5).compare(QLatin1String("NdHoja"), Qt::CaseInsensitive) == 0) {
            e.caption = QStringLiteral("%1").arg(tab + 1, 4, 10, QLatin1Char('0'));
            AjustaAutoSize(e);
        }
    }
    for (int i = 1; i <= 12; ++i)
        h.lblLinEsp[i].opaca = !ImpresaEnPestana(h.lblLinEsp[i].tag, tab);
    ColocaLineaEspecial(h, 10);
    ColocaLineaEspecial(h, 11);
    ColocaLineaEspecial(h, 12);
}

QString DimeTextoMuestra(const HojaLista& h, const QString& variable, const QDate& hoy)
{
    // Upper-cased once; the names compared below are therefore written in capitals, and a new one
    // must be too.
    const QString v = variable.toUpper();
    const struct {
        const char* nombre;
        const char* tabla;
        const char* campo;
        bool contable;
    } anchos[] = { { "TXCT", "Cuenta", "TxCt", true }, { "TXBCO", "Cuenta", "Banco", true },
        { "DIRBCO", "Cuenta", "DirAge", true }, { "POBBCO", "Cuenta", "PobBco", true },
        { "DIREMP", "DatNif", "DN_Direc", false }, { "POBEMP", "DatNif", "DN_TxMuni", false },
        { "DIRNIF", "DatNif", "DN_Direc", false }, { "POBNIF", "DatNif", "DN_TxMuni", false },
        { "PROVINIF", "DatNif", "DN_TxProvi", false }, { "TXPAIS", "Paises", "TxPais", false } };
    if (v == QLatin1String("NDCTACTE"))
        return QString(10, QLatin1Char('X'));
    for (const auto& a : anchos)
        if (v == QLatin1String(a.nombre)) {
            const Base& b = a.contable ? Estado().ConexionDalVex : Estado().ConexionVelmor;
            // As many X as the database field can hold, so the label shows the widest text it may
            // get. The flag contable picks the connection where the table is looked up.
            return QString(TamanoCampo(b, QLatin1String(a.tabla), QLatin1String(a.campo)), QLatin1Char('X'));
        }
    if (v == QLatin1String("WTXEMPABRV1"))
        return Estado().TxAbr1EmpActiva;
    if (v == QLatin1String("WTXEMPABRV2"))
        return Estado().TxAbr2EmpActiva;
    if (v == QLatin1String("WTXEMP"))
        return Estado().TxEmpActiva;
    if (v == QLatin1String("WTXDIV"))
        return Constantes().TxMonedaBase;
    if (v == QLatin1String("FEEDI"))
        return QStringLiteral("34/56/78");
    if (v == QLatin1String("NDHOJA"))
        return QStringLiteral("%1").arg(h.Tab + 1, 4, 10, QLatin1Char('0'));
    if (v == QLatin1String("FECHAREMESA")) {
        QString anno = QString::number(hoy.year());
        // The year gets a thousands dot, so 2031 reads "2.031". One of three digits or fewer has
        // none.
        if (anno.size() > 3)
            anno.insert(anno.size() - 3, QLatin1Char('.'));
        return QStringLiteral("%1").arg(hoy.day(), 2, 10, QLatin1Char('0')) + QStringLiteral(" de ")
            + DimeNombreMes(hoy.month()) + QStringLiteral(" de ") + anno;
    }
    if (v == QLatin1String("NDRBOS") || v == QLatin1String("NDDOCTOS"))
        return QStringLiteral("123");
    if (v == QLatin1String("TXPTS1") || v == QLatin1String("TXPTS2")) {
        // Looked up for the model to be written; without a value the sample is empty.
        const std::optional<int> n
            = VlrIniNdLetrasEnLin(h.QueListado, h.ModeloGrabar, v.endsWith(QLatin1Char('1')) ? 1 : 2, QStringLiteral("G"), 0);
        return QString(n.value_or(0), QLatin1Char('X'));
    }
    if (v == QLatin1String("WFEMINACTU"))
        return Constantes().FechaIniEjerActu;
    if (v == QLatin1String("DIAMOVTO"))
        return QStringLiteral("12/34/56");
    if (v == QLatin1String("VTOMOVTO"))
        return QStringLiteral("23/45/67");
    if (v == QLatin1String("TOTREMESA"))
        return QStringLiteral("123.456.789.012");
    if (v == QLatin1String("PTS"))
        return QStringLiteral("123.456.789");
    // An unknown variable shows its own name in capitals.
    return v;
}

QString TxLinFrontera(const HojaLista& h)
{
    // Writes what cargaFrontera reads by fixed positions. A minus sign or a sixth digit would
    // shift the following numbers, so each is held to 0..99999: -5 is stored as "00000".
    const auto cinco = [](int n) { return QStringLiteral("%1").arg(std::clamp(n, 0, 99999), 5, 10, QLatin1Char('0')); };
    return cinco(h.TopFrontera[0]) + cinco(h.TopFrontera[1]) + cinco(h.Flex1.alto) + h.TagRayas.left(1);
}

void CambiaRayas(HojaLista& h)
{
    // Anything but S is turned into S. The caption names what the next press will do, not the
    // present state.
    if (h.TagRayas == QLatin1String("S")) {
        h.TagRayas = QStringLiteral("N");
        h.CaptionRayas = QStringLiteral("Poner Rayas");
    } else {
        h.TagRayas = QStringLiteral("S");
        h.CaptionRayas = QStringLiteral("Quitar Rayas");
    }
}

void PintaHojaLista(const HojaLista& h, LienzoTwips& l, const QString& modo)
{
    if (h.TagRayas == QLatin1String("N"))
        return;
    const int y2 = h.TopFrontera[0];
    const int y3 = y2 + h.Flex1.alto;
    const bool pantalla = modo == QLatin1String("V");
    // On screen the tab decides, in print the last character of modo: the first page ends in the
    // sum carried forward (11), the others in the general total (10). The box closes under that
    // line.
    const int k = (pantalla && h.Tab == 0) || (!pantalla && modo.endsWith(QLatin1Char('1'))) ? 11 : 10;
    const int y4 = h.TopFrontera[1] + h.DistLinEsp[k];
    const int y5 = y4 + h.lblLinEsp[k].height;
    QList<int> bordes;
    int x2 = 0;
    int x3 = 0;
    for (int c = 1; c < h.Flex1.Cols(); ++c) {
        const int ancho = h.Flex1.columnas.at(c).ancho;
        // A column of 99 twips or less counts as closed: it gets no line, and the box ends at the
        // last column wider than that.
        if (ancho <= 99)
            continue;
        const int izq = h.Flex1.IzqColumna(c);
        if (bordes.isEmpty())
            x2 = izq;
        bordes << izq;
        x3 = izq + ancho;
    }
    PintaRayado(l, x2, x3, y2, y3, y4, y5, bordes);
}

void ImprimeLabelLista(LienzoTwips& l, const EtiquetaHoja& e)
{
    EtiquetaTwips t;
    t.top = e.top;
    t.left = e.left;
    t.width = e.width;
    t.fuente = e.fuente;
    t.color = e.color;
    t.alineacion = e.alineacion;
    t.texto = e.caption;
    ImprimeEtiquetaAjustada(l, t);
}

namespace
{

// The row of an element from the sheet, over the row found (its Recno and logo kept).
void filaDeElemento(const HojaLista& h, const EtiquetaHoja& e, int cola, bool linea, FilaDefLista& f)
{
    const EtiquetaHoja& l0 = h.lblCam(0);
    const QString tag = e.tag;
    const QString zona = tag.mid(1, 1);
    // Takes the tag apart again: "0CSS<NdHoja" gives zone C, flags "SS", 0 decimals and VarMem
    // "<NdHoja". Used for the sheet and for Leida alike, so both rows follow the same rules and
    // can be compared.
    f.QueListado = h.QueListado;
    f.QueModelo = h.ModeloGrabar;
    f.Cola = cola;
    f.ZonaCampo = zona;
    f.SeImprime = tag.mid(2, 2);
    f.NdDeci = tag.left(1).toInt();
    f.VarMem = tag.mid(4);
    const EtiquetaHoja* fuente = &e;
    // The frontier row describes the grid: its Left is the grid's, and its Top the distance of the
    // first line.
    if (cola == 0) {
        f.VarMem = QString();
        f.TxLin = TxLinFrontera(h);
        f.Top = h.DistLinEsp[0];
        f.Left = h.Flex1.left;
        f.Width = 0;
        f.Height = l0.height;
    } else if (linea) {
        const int n = cola - 950;
        // With a variable the caption is only its sample, so no text is stored.
        f.TxLin = tag.mid(4).isEmpty() ? e.caption : QString();
        // The distance is stored, not the top worked out for the tab shown.
        f.Top = h.DistLinEsp[n];
        f.Left = e.left;
        f.Width = e.width;
        f.Height = e.height;
    } else if (zona == QLatin1String("0")) {
        const int c = cola - 700;
        f.SeImprime = QStringLiteral("SS");
        f.TxLin = e.caption;
        f.Top = 0;
        // As measured, not one grid line more on every save.
        f.Left = h.IzqColumna.value(c, e.left);
        f.Width = h.AnchoColumna.value(c, e.width);
        f.Height = l0.height;
        // A title takes the font, colour and help text of the first-line label, so one font serves
        // the whole grid.
        fuente = &l0;
    } else {
        const QString varMem = tag.mid(4);
        // Only a bare sign means fixed text; the sample of a variable stays out of the row.
        f.TxLin = varMem == QLatin1String("<") || varMem == QLatin1String(">") ? e.caption : QString();
        f.Top = e.top;
        f.Left = e.left;
        f.Width = e.width;
        f.Height = e.height;
    }
    f.ToolTip = fuente->toolTip.left(100);
    PonFuenteEnFila(*fuente, f);
}


} // namespace

bool GrabaModeloLista(HojaLista& h, bool listadoFijo)
{
    const bool copia = h.ModeloLeer != h.ModeloGrabar;
    // Only a copy is asked about; a save over the model that was read goes straight on.
    if (copia
        && MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Generara o Modifica Listado <") + h.QueListado
                   + QStringLiteral("> Modelo <") + h.ModeloGrabar + QStringLiteral(">") + SaltosDeLinea(2)
                   + QStringLiteral("  tomando como base el Modelo <") + h.ModeloLeer + QStringLiteral(">?")
                   + SaltosDeLinea(4),
               vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Permido para Generar Nuevo Modelo de Listado"))
            != vbYes)
        return false;
    // Returns true with nothing written, so Cambiado and Leida stay as they are.
    if (h.ModeloGrabar == QLatin1String("00") && listadoFijo)
        return true;

    QList<ElementoAGrabar> elementos;
    for (int i = 0; i <= 760; ++i)
        if (HojaLista::ExisteCam(i))
            elementos.append({ i, h.lblCam(i).visible, QString::number(i) });
    // In messages a special line goes by its own number, 1 to 12, not by its Cola.
    for (int n = 1; n <= 12; ++n)
        elementos.append({ 950 + n, h.lblLinEsp[n].visible, QString::number(n) });
    // Cola: lblCam 0..760, special lines 951..962.
    const auto etiqueta = [](const HojaLista& hoja, int cola) -> const EtiquetaHoja& {
        return cola > 950 ? hoja.lblLinEsp[cola - 950] : hoja.lblCam(cola);
    };
    const auto fila = [&](int cola, FilaDefLista& f) { filaDeElemento(h, etiqueta(h, cola), cola, cola > 950, f); };
    const auto leida = [&](int cola, FilaDefLista& f) {
        // Without a loaded sheet there is nothing to compare with, and false says so.
        if (!h.Leida)
            return false;
        filaDeElemento(*h.Leida, etiqueta(*h.Leida, cola), cola, cola > 950, f);
        // A grid column was read with its own help text; the lines' one replaces it.
        if (cola >= 701 && cola <= 949)
            f.ToolTip = etiqueta(*h.Leida, cola).toolTip.left(100);
        return true;
    };
    // When this fails, Leida and Cambiado are left alone, so another try compares with the same
    // base.
    if (!GrabaElementosModelo(h.QueListado, h.ModeloLeer, h.ModeloGrabar, copia, elementos, fila, leida, true))
        return false;
    h.Cambiado = false;
    h.Leida.reset();
    h.Leida = std::make_shared<const HojaLista>(h);
    return true;
}

bool AnulaModeloLista(const HojaLista& h)
{
    const int estilo = vbYesNo | vbQuestion | vbDefaultButton2;
    const QString nombre = QStringLiteral("<") + h.QueListado + QStringLiteral("> Modelo <") + h.ModeloLeer
        + QStringLiteral(">?");
    // The base model is kept whatever the user answers here.
    if (h.ModeloGrabar == QLatin1String("00")) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Imposible Anular Listado ") + nombre + SaltosDeLinea(4), estilo,
            QStringLiteral("Imposible Anular Definición del Modelo Base del Listado"));
        return false;
    }
    if (MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea Anular Listado ") + nombre + SaltosDeLinea(4), estilo,
            QStringLiteral("Permiso para Anular Definición del Listado"))
        != vbYes)
        return false;
    // Asked a second time because the rows cannot be brought back; No is the default button both
    // times.
    if (MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Tras la siguiente contestación,") + SaltosDeLinea(1)
                + QStringLiteral("NO PODRA RECUPERAR EL LISTADO") + SaltosDeLinea(9)
                + QStringLiteral("¿Realmente desea Anular el Listado ") + nombre + SaltosDeLinea(4),
            estilo, QStringLiteral("Permiso para Anular Definición de un Listado"))
        != vbYes)
        return false;
    int filas = 0;
    if (!BorraModelo(h.QueListado, h.ModeloGrabar, &filas)) {
        MuestraErrorProducido();
        return false;
    }
    // No error but no rows either gives false without a box.
    return filas > 0;
}

namespace
{

FuenteTwips fuenteFila(const FilaDefLista& f)
{
    // Read through a scratch label, so font fields the row lacks take the defaults of a new label.
    EtiquetaHoja e;
    PonFuenteDeFila(f, e);
    return e.fuente;
}

qint32 colorFila(const FilaDefLista& f) { return EsNumeroFila(f.ForeColor) ? qint32(f.ForeColor.toLongLong()) : 0; }

int numeroFila(const QVariant& v)
{
    // Starts at 0, which is the result for a Null or unusable field.
    int n = 0;
    ponNumero(v, n);
    return n;
}

} // namespace

QList<FilaDefLista> LeePruebaLista(const HojaLista& h)
{
    const QString listado = h.QueListado;
    // Prints the stored rows of the model to be written, so texts changed but not yet saved do not
    // appear.
    const QString modelo = h.ModeloGrabar;
    bool ok = false;
    const QList<FilaDefLista> filas = LeeModelo(listado, modelo, &ok);
    if (!ok)
        MuestraErrorProducido();
    if (filas.isEmpty()) {
        AvisaSinDefinicionListado(listado, modelo);
        return {};
    }
    // ImprimePruebaLista unpacks its measures from the first row, so a model that does not start
    // with the frontier is not handed on.
    if (filas.first().Cola != 0) {
        AvisaModeloSinFrontera(listado, modelo);
        return {};
    }
    return filas;
}

void ImprimePruebaLista(HojaLista& h, LienzoTwips& l, const QList<FilaDefLista>& filas)
{
    if (filas.isEmpty())
        return;
    // The rows by kind.
    const FilaDefLista& frontera = filas.first();
    // Pointers into filas, which must therefore outlive the whole print.
    QList<const FilaDefLista*> cabecera, pie, columnas;
    const FilaDefLista* lineas[13] = {};
    qint32 logo = 0;
    for (qsizetype i = 1; i < filas.size(); ++i) {
        const FilaDefLista& f = filas.at(i);
        // Within this range any zone other than C goes to the footer.
        if (f.Cola >= 1 && f.Cola <= 699)
            (f.texto(f.ZonaCampo) == QLatin1String("C") ? cabecera : pie) << &f;
        else if (f.Cola >= 701 && f.Cola <= 949)
            columnas << &f;
        else if (f.Cola >= 951 && f.Cola <= 962)
            lineas[f.Cola - 950] = &f;
        else if (f.Cola == 999)
            logo = qint32(f.Recno);
    }
    const QString tx = frontera.texto(frontera.TxLin);
    const int topCabecera = tx.mid(0, 5).toInt();
    const int topPie = tx.mid(5, 5).toInt();
    const int altoCabecera = tx.mid(10, 5).toInt();
    const int separacion = numeroFila(frontera.Top);
    const FuenteTwips fuenteLineas = fuenteFila(frontera);
    // The height of one X in the frontier's font is the step between lines.
    const int altoLinea = MideTexto(fuenteLineas, QStringLiteral("X")).height();
    h.RecnoLogo = logo;

    int cursorY = 0; // below the last text printed
    const auto imprime = [&](const EtiquetaHoja& e) {
        // cursorY moves only when something is printed; the second page uses it to find where its
        // lines start.
        ImprimeLabelLista(l, e);
        cursorY = e.top + MideTexto(e.fuente, QStringLiteral("X")).height();
    };
    const auto letra = [](const FilaDefLista& f, int pagina, bool nuloImprime) {
        if (f.SeImprime.isNull())
            return nuloImprime;
        const QString s = f.SeImprime.toString();
        // The first character rules page 1 and the last one page 2, so a single "S" serves both. A
        // Null prints or not as the caller says: header and footer texts do, special lines do not.
        return (pagina == 1 ? s.left(1) : s.right(1)) == QLatin1String("S");
    };
    // Every element is read again for each use; one whose row has gone is left out.
    const auto vigente = [](const FilaDefLista* f) {
        bool ok = false;
        std::optional<FilaDefLista> r = LeeFilaDefLista(f->Recno, &ok);
        if (!ok)
            MuestraErrorProducido();
        return r;
    };
    const auto etiquetaPagina = [&](const FilaDefLista* fila, int pagina) {
        const std::optional<FilaDefLista> leida = vigente(fila);
        if (!leida)
            return;
        const FilaDefLista& f = *leida;
        if (!letra(f, pagina, true))
            return;
        const QString varMem = f.texto(f.VarMem);
        QString texto;
        // No variable after the sign means fixed text. The page number is the real page here, not
        // the tab of the sheet.
        if (varMem.isEmpty() || varMem == QLatin1String("<") || varMem == QLatin1String(">"))
            texto = f.texto(f.TxLin);
        else if (varMem.mid(1).compare(QLatin1String("NdHoja"), Qt::CaseInsensitive) == 0)
            texto = QStringLiteral("%1").arg(pagina, 4, 10, QLatin1Char('0'));
        else
            texto = DimeTextoMuestra(h, varMem.mid(1));
        l.PonFuente(fuenteFila(f));
        l.PonColor(colorFila(f));
        l.Texto(numeroFila(f.Left), numeroFila(f.Top), texto);
        cursorY = numeroFila(f.Top) + MideTexto(fuenteFila(f), QStringLiteral("X")).height();
    };
    const auto lineaEspecial = [&](const FilaDefLista& f, int y, int pagina) {
        EtiquetaHoja e;
        e.top = y;
        e.left = numeroFila(f.Left);
        e.fuente = fuenteFila(f);
        e.color = colorFila(f);
        e.caption = f.texto(f.TxLin);
        // Sized to its text as the device measures it.
        l.PonFuente(e.fuente);
        e.width = l.AnchoTexto(e.caption);
        e.alineacion = Alineacion::Izquierda;
        if (letra(f, pagina, false))
            imprime(e);
    };
    const auto alineacionColumna = [](const QString& t) {
        const QChar c = CaracterEn(t, 1);
        return c == u'<' ? Alineacion::Izquierda : c == u'>' ? Alineacion::Derecha : Alineacion::Centro;
    };

    for (int pagina = 1; pagina <= 2; ++pagina) {
        if (pagina == 2)
            l.NuevaPagina();
        RecnoLogo() = logo;
        PintaLogoModelo(l, 0);
        for (const FilaDefLista* f : cabecera)
            etiquetaPagina(f, pagina);
        // The header texts may have left another colour on the canvas; the ruling is drawn in
        // colour 0.
        l.PonColor(0);
        PintaHojaLista(h, l, pagina == 1 ? QStringLiteral("P1") : QStringLiteral("P2"));
        if (columnas.isEmpty())
            continue;
        for (const FilaDefLista* fila : columnas) {
            const std::optional<FilaDefLista> c = vigente(fila);
            if (!c)
                continue;
            EtiquetaHoja e;
            e.top = topCabecera;
            e.left = numeroFila(c->Left);
            e.width = numeroFila(c->Width);
            e.fuente = fuenteFila(*c);
            e.color = colorFila(*c);
            e.caption = c->texto(c->TxLin).mid(2);
            e.alineacion = alineacionColumna(c->texto(c->TxLin));
            imprime(e);
        }
        int yLinea = 0;
        // One step above the first line, because the loop adds altoLinea before it prints. With
        // 1200 + 400 + 100 and a step of 240, this is 1460 and the first line lands on 1700.
        if (pagina == 1)
            yLinea = topCabecera + altoCabecera + separacion - altoLinea;
        else {
            // The sum brought forward goes under the titles and the lines follow the last text
            // printed. If that line is missing or not printed, they follow the titles.
            if (const std::optional<FilaDefLista> f = lineas[12] ? vigente(lineas[12]) : std::nullopt)
                lineaEspecial(*f, topCabecera + altoCabecera + numeroFila(f->Top), pagina);
            yLinea = cursorY;
        }
        for (;;) {
            // Header height and distance are kept free above the footer too. With the footer at
            // 14000, 400, 100 and a step of 240, the last line prints at 13500. This is the only
            // way out of the loop, so altoLinea has to be above zero.
            if (yLinea + altoCabecera + separacion + altoLinea > topPie) {
                const FilaDefLista* abajo = lineas[pagina == 1 ? 11 : 10];
                if (const std::optional<FilaDefLista> f = abajo ? vigente(abajo) : std::nullopt)
                    lineaEspecial(*f, topPie + numeroFila(f->Top), pagina);
                for (const FilaDefLista* f : pie)
                    etiquetaPagina(f, pagina);
                break;
            }
            yLinea += altoLinea;
            // Each line shows the variable names of its columns, in the frontier's font and
            // colour, at the columns' own left and width.
            for (const FilaDefLista* fila : columnas) {
                const std::optional<FilaDefLista> c = vigente(fila);
                if (!c)
                    continue;
                EtiquetaHoja e;
                e.top = yLinea;
                e.left = numeroFila(c->Left);
                e.width = numeroFila(c->Width);
                e.fuente = fuenteLineas;
                e.color = colorFila(frontera);
                e.caption = c->texto(c->VarMem);
                e.alineacion = alineacionColumna(c->texto(c->TxLin));
                imprime(e);
            }
        }
    }
}

} // namespace velmor
