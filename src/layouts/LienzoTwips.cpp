/*
 * Draws text, lines and pictures placed in twips (1440 to the inch) through a QPainter, either the
 * caller's or one begun here on a printer or PDF. The constructors work out the device pixels per
 * twip and scale the painter, so the drawing methods only multiply by m_dispositivoPorTwip. Font
 * and colour are state, set with PonFuente and PonColor before measuring or drawing. On paper,
 * NuevaPagina changes the sheet and Termina or Aborta closes the document. The free functions at
 * the end fit a label into its box, measuring through callbacks, and ImprimeEtiquetaAjustada ties
 * them to a canvas.
 */
#include "layouts/LienzoTwips.h"

#include "shell/ModuloMain.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace velmor
{

namespace
{

// In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
int redondea(double v) { return int(std::nearbyint(v)); }

} // namespace

void SustituyeFuentesLienzo()
{
    // The initialiser of a local static runs once even when several threads arrive together; later
    // calls find it done.
    static const bool hecho = [] {
        SustituyeFuentes();
        return true;
    }();
    Q_UNUSED(hecho);
}

QColor ColorWindows(qint32 rgb)
{
    const quint32 v = quint32(rgb);
    // 255 (0x0000FF) is pure red and 0xFF0000 pure blue; the top byte is ignored.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

LienzoTwips::LienzoTwips(QPainter* pintor, double pixelesPorTwip)
    : m_pintor(pintor)
{
    SustituyeFuentesLienzo();
    m_activo = pintor && pintor->isActive();
    if (!m_activo)
        return;
    // Fonts are sized by the device's resolution; the painter scales them with the sheet.
    m_dispositivoPorTwip = pintor->device()->logicalDpiY() / 1440.0;
    // With a device of 96 dpi a twip is 96 / 1440 = 0.0667 pixels, so 0.1 pixels per twip asks for
    // a scale of 1.5. The scale stays on the caller's painter after this canvas is gone.
    const double escala = pixelesPorTwip / m_dispositivoPorTwip;
    pintor->scale(escala, escala);
    PonFuente(m_fuente);
}

LienzoTwips::LienzoTwips(QPrinter& impresora)
    : m_impresora(&impresora)
{
    SustituyeFuentesLienzo();
    m_papel = &impresora;
    preparaPagina(impresora);
}

LienzoTwips::LienzoTwips(QPdfWriter& pdf)
{
    SustituyeFuentesLienzo();
    m_papel = &pdf;
    // The margins go before preparaPagina, which reads the viewport: without them the viewport
    // covers the whole sheet and the scale stays at about 1.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    preparaPagina(pdf);
}

void LienzoTwips::preparaPagina(QPagedPaintDevice& d)
{
    // Millimetres keep the paper's exact size (points are rounded to whole ones).
    const QRectF papel = d.pageLayout().fullRect(QPageLayout::Millimeter);
    // A4 is 210 mm wide: 210 * 1440 / 25.4 = 11905.5, kept as 11906 twips.
    m_anchoPapel = redondea(papel.width() * 1440 / 25.4);
    m_altoPapel = redondea(papel.height() * 1440 / 25.4);
    m_propio = std::make_unique<QPainter>();
    if (!m_propio->begin(&d))
        return;
    m_pintor = m_propio.get();
    m_activo = true;
    m_dispositivoPorTwip = d.logicalDpiY() / 1440.0;
    // The painter's origin is the top left corner of the printable area: the whole
    // sheet is scaled into it.
    const QRect area = m_pintor->viewport();
    // At 600 dpi that A4 width takes about 4961 pixels; a printable width of 4800 gives sx =
    // 0.968. Each axis has its own factor, and a sheet without size is left unscaled to avoid
    // dividing by zero.
    if (m_anchoPapel > 0 && m_altoPapel > 0) {
        const double sx = area.width() / (m_anchoPapel * m_dispositivoPorTwip);
        const double sy = area.height() / (m_altoPapel * m_dispositivoPorTwip);
        m_pintor->scale(sx, sy);
    }
    PonFuente(m_fuente);
}

LienzoTwips::~LienzoTwips()
{
    if (m_propio && m_propio->isActive())
        m_propio->end();
}

bool LienzoTwips::valido() const { return m_activo && m_pintor && m_pintor->isActive(); }

void LienzoTwips::PonPapelPantalla(int anchoTwips, int altoTwips)
{
    m_anchoPapel = anchoTwips;
    m_altoPapel = altoTwips;
}

QFont FuenteQt(const FuenteTwips& f, double puntosSinTamano)
{
    QFont q(f.nombre);
    q.setPointSizeF(f.tamano > 0 ? f.tamano : puntosSinTamano);
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    q.setUnderline(f.subrayado);
    q.setStrikeOut(f.tachado);
    return q;
}

void LienzoTwips::PonFuente(const FuenteTwips& f)
{
    // The painter of a printer or PDF is ours alone: the font it holds is still this one.
    if (m_fuenteLista && m_propio && f == m_fuente)
        return;
    m_fuente = f;
    QFont q = FuenteQt(f, 8.25);
    // Measured as printed: no hinting that would change widths with the resolution.
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(true);
    m_qfuente = q;
    // On a canvas that is not valid the font is only remembered; the metrics need a live device
    // and are left as they were.
    m_fuenteLista = valido();
    if (m_fuenteLista) {
        m_pintor->setFont(q);
        m_metricas = QFontMetricsF(m_qfuente, m_pintor->device());
    }
}

void LienzoTwips::PonColor(qint32 rgbWindows)
{
    m_color = ColorWindows(rgbWindows);
    if (valido())
        m_pintor->setPen(m_color);
}

int LienzoTwips::AnchoTexto(const QString& texto) const
{
    if (!valido())
        return 0;
    if (!m_fuenteLista)
        return redondea(QFontMetricsF(m_qfuente, m_pintor->device()).horizontalAdvance(texto) / m_dispositivoPorTwip);
    // The metrics are in pixels of the unscaled font, so the painter's scale plays no part: 100
    // pixels at 96 dpi are 1500 twips.
    return redondea(m_metricas.horizontalAdvance(texto) / m_dispositivoPorTwip);
}

int LienzoTwips::AltoTexto() const
{
    if (!valido())
        return 0;
    if (!m_fuenteLista)
        return redondea(QFontMetricsF(m_qfuente, m_pintor->device()).height() / m_dispositivoPorTwip);
    return redondea(m_metricas.height() / m_dispositivoPorTwip);
}

void LienzoTwips::Texto(int x, int y, const QString& texto)
{
    if (!valido() || texto.isEmpty())
        return;
    if (!m_fuenteLista)
        PonFuente(m_fuente);
    if (!m_propio) {
        // Someone else's painter may have changed its font and pen meanwhile.
        m_pintor->setFont(m_qfuente);
        m_pintor->setPen(m_color);
    }
    // drawText places the baseline, so the ascent is added to make y the top of the line.
    m_pintor->drawText(QPointF(x * m_dispositivoPorTwip, y * m_dispositivoPorTwip + m_metricas.ascent()), texto);
}

void LienzoTwips::Linea(int x1, int y1, int x2, int y2)
{
    if (!valido())
        return;
    QPen lapiz(m_color);
    lapiz.setWidthF(15 * m_dispositivoPorTwip); // one screen pixel of the original
    static const Qt::PenStyle estilos[] = { Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
        Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine };
    lapiz.setStyle(estilos[m_estiloLinea]);
    m_pintor->setPen(lapiz);
    m_pintor->drawLine(QPointF(x1 * m_dispositivoPorTwip, y1 * m_dispositivoPorTwip),
        QPointF(x2 * m_dispositivoPorTwip, y2 * m_dispositivoPorTwip));
    // The plain pen comes back because Texto does not set it again on a painter of our own.
    m_pintor->setPen(m_color);
}

void LienzoTwips::PonEstiloLinea(int estiloWindows)
{
    // The value indexes the seven entries of estilos in Linea, so it must stay within 0 to 6.
    m_estiloLinea = estiloWindows >= 0 && estiloWindows <= 6 ? estiloWindows : 0;
}

bool LienzoTwips::Imagen(const QString& fichero, int x, int y, int ancho, int alto)
{
    QImageReader lector(fichero);
    lector.setDecideFormatFromContent(true);
    const QImage imagen = lector.read();
    if (imagen.isNull())
        return false;
    return Imagen(imagen, x, y, ancho, alto);
}

bool LienzoTwips::Imagen(const QImage& imagen, int x, int y, int ancho, int alto)
{
    if (!valido() || imagen.isNull())
        return false;
    const QRectF caja(x * m_dispositivoPorTwip, y * m_dispositivoPorTwip, ancho * m_dispositivoPorTwip,
        alto * m_dispositivoPorTwip);
    // The picture is stretched to fill the box; its proportions are not kept.
    m_pintor->drawImage(caja, imagen);
    return true;
}

bool LienzoTwips::NuevaPagina()
{
    if (!valido() || !m_papel)
        return false;
    return m_papel->newPage();
}

bool LienzoTwips::Termina()
{
    if (!m_propio || !m_propio->isActive())
        return false;
    // A second call answers false, as the painter has already ended. The printer's state is read
    // after end(), once the document has been closed.
    const bool ok = m_propio->end();
    m_activo = false;
    return ok && (!m_impresora || m_impresora->printerState() != QPrinter::Error);
}

void LienzoTwips::Aborta()
{
    // The abort comes before end(), which would otherwise finish the print job normally.
    if (m_impresora)
        m_impresora->abort();
    if (m_propio && m_propio->isActive())
        m_propio->end();
    m_activo = false;
}

FuenteTwips FuenteQueCabe(const FuenteTwips& f, int width, const std::function<int(const FuenteTwips&)>& ancho)
{
    int w = ancho(f);
    if (w <= width || width <= 0 || f.tamano <= 4)
        return f;
    FuenteTwips menor = f;
    // The first guess is proportional, rounded down to a quarter point: 10 points measuring 1300
    // for a width of 1000 give 7.5. Widths do not shrink exactly with the size, so the loop then
    // goes down by quarters. At 4 points the text may still be too wide.
    menor.tamano = std::max(4.0, std::floor(f.tamano * width / w * 4) / 4);
    while (ancho(menor) > width && menor.tamano > 4)
        menor.tamano = std::max(4.0, menor.tamano - 0.25);
    return menor;
}

FuenteTwips FuenteDeEtiqueta(const EtiquetaTwips& e, const std::function<int(const FuenteTwips&)>& ancho)
{
    return e.encoge && e.width >= 100 && !e.texto.isEmpty() ? FuenteQueCabe(e.fuente, e.width, ancho) : e.fuente;
}

QString AjustaEtiqueta(const EtiquetaTwips& e, const std::function<int(const QString&)>& ancho, int* desplazamiento)
{
    *desplazamiento = 0;
    if (e.width < 100 || e.texto.isEmpty())
        return QString();
    QString t = e.texto;
    const int caja = e.width;
    int w = ancho(t);
    if (w < caja) {
        if (e.alineacion == Alineacion::Derecha)
            *desplazamiento = caja - w;
        else if (e.alineacion == Alineacion::Centro)
            *desplazamiento = (caja - w) / 2;
    } else if (w > caja) {
        bool quitaUltimo = true;
        // Trimming comes first in each turn, so losing the spaces may be enough. Each further turn
        // removes one character, which ends the loop at an empty text at the latest. Centred,
        // "ABCDE" loses E, then A, then D.
        for (;;) {
            t = t.trimmed();
            w = ancho(t);
            if (w <= caja || t.isEmpty())
                break;
            switch (e.alineacion) {
            case Alineacion::Izquierda:
                t.chop(1);
                break;
            case Alineacion::Derecha:
                t.remove(0, 1);
                break;
            case Alineacion::Centro:
                if (quitaUltimo)
                    t.chop(1);
                else
                    t.remove(0, 1);
                quitaUltimo = !quitaUltimo;
                break;
            }
        }
        // The cut text is narrower than the box by now: 940 in a box of 1000 starts at 30.
        if (e.alineacion == Alineacion::Centro)
            *desplazamiento = (caja - w) / 2;
    }
    return t.isEmpty() ? QString() : t;
}

QString ImprimeEtiquetaAjustada(LienzoTwips& lienzo, const EtiquetaTwips& e)
{
    if (e.width < 100 || e.texto.isEmpty())
        return QString();
    // Measuring leaves trial fonts on the canvas, so the outer PonFuente must set the chosen one
    // before AjustaEtiqueta measures with it.
    lienzo.PonFuente(FuenteDeEtiqueta(e, [&](const FuenteTwips& f) {
        lienzo.PonFuente(f);
        return lienzo.AnchoTexto(e.texto);
    }));
    lienzo.PonColor(e.color);
    int desplazamiento = 0;
    const QString t = AjustaEtiqueta(e, [&](const QString& s) { return lienzo.AnchoTexto(s); }, &desplazamiento);
    if (t.isEmpty())
        return QString();
    lienzo.Texto(e.left + desplazamiento, e.top, t);
    return t;
}

} // namespace velmor
