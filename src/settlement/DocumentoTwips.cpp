/*
 * Records a document as pages of strokes placed in twips and replays them later on a canvas.
 * Texto, Linea and Imagen append to the last page, NuevaPagina opens the next one, and PintaHoja
 * replays a page for both print functions. Text widths come from a measuring canvas at the
 * printer's resolution, built when first needed.
 */
#include "settlement/DocumentoTwips.h"

#include "layouts/DestinoImpresion.h"
#include "layouts/FunVistaPrevia.h"
#include "platform/Impresora.h"

#include <QPainter>
#include <QHash>
#include <QPrinter>

#include <cmath>

namespace velmor
{

// Texts are measured on a picture of the printer's resolution, as the printer measures them.
struct DocumentoTwips::Medidor {
    // Members are destroyed in reverse order, so the canvas and the painter go before the image
    // they use; keep this order.
    QImage imagen;
    QPainter pintor;
    std::unique_ptr<LienzoTwips> lienzo;
    // Widths already measured, by font and text.
    QHash<QString, int> anchos;

    Medidor()
    {
        const int ppp = std::max(ImpresoraPrograma().resolution(), 72);
        // One pixel is enough: the image only lends its resolution to the font metrics.
        imagen = QImage(1, 1, QImage::Format_RGB32);
        // At 600 dots per inch this is 600 / 0.0254, rounded to 23622 dots per metre.
        const int puntosPorMetro = int(std::lround(ppp / 0.0254));
        imagen.setDotsPerMeterX(puntosPorMetro);
        imagen.setDotsPerMeterY(puntosPorMetro);
        pintor.begin(&imagen);
        // There are 1440 twips to an inch, so at 600 dots per inch the factor is about 0.4167 and
        // 1440 twips become 600 dots.
        lienzo = std::make_unique<LienzoTwips>(&pintor, ppp / 1440.0);
    }
};

// Starts with one empty page, because the drawing methods append to m_hojas.last(), which needs a
// page to exist.
DocumentoTwips::DocumentoTwips()
    : m_hojas { QList<TrazoTwips> {} }
{
}

DocumentoTwips::~DocumentoTwips() = default;

// The pages are copied but the measurer is shared, with its painter and width cache, so copies
// must not measure from two threads at once.
DocumentoTwips::DocumentoTwips(const DocumentoTwips& o)
    : m_hojas(o.m_hojas)
    , m_medidor(o.m_medidor)
    , m_nombre(o.m_nombre)
{
}

DocumentoTwips& DocumentoTwips::operator=(const DocumentoTwips& o)
{
    m_hojas = o.m_hojas;
    m_medidor = o.m_medidor;
    m_nombre = o.m_nombre;
    return *this;
}

DocumentoTwips::Medidor& DocumentoTwips::medidor()
{
    if (!m_medidor)
        m_medidor = std::make_shared<Medidor>();
    return *m_medidor;
}

// Called before copying, it lets the copies share one measurer; otherwise each would build its
// own.
void DocumentoTwips::PreparaMedidor() { medidor(); }

int DocumentoTwips::AnchoTexto(const FuenteTwips& fuente, const QString& texto)
{
    Medidor& m = medidor();
    // The separators keep name, size and text from running together: size 10 in bold alone gives
    // "10" and "1000" between them.
    QString clave = fuente.nombre;
    clave += QChar(0x1F) + QString::number(fuente.tamano) + QChar(u'0' + fuente.negrita) + QChar(u'0' + fuente.cursiva)
        + QChar(u'0' + fuente.subrayado) + QChar(u'0' + fuente.tachado) + QChar(0x1F) + texto;
    if (const auto it = m.anchos.constFind(clave); it != m.anchos.constEnd())
        return *it;
    LienzoTwips& l = *m.lienzo;
    l.PonFuente(fuente);
    const int w = l.AnchoTexto(texto);
    // The cache is emptied whole once it passes 50000 widths, which bounds its memory at the cost
    // of measuring again.
    if (m.anchos.size() > 50000)
        m.anchos.clear();
    m.anchos.insert(clave, w);
    return w;
}

void DocumentoTwips::Texto(const FuenteTwips& fuente, qint32 color, int x, int y, const QString& texto)
{
    if (texto.isEmpty())
        return;
    TrazoTwips t;
    t.fuente = fuente;
    t.color = color;
    t.x = x;
    t.y = y;
    t.texto = texto;
    m_hojas.last().append(t);
}

QString DocumentoTwips::TextoEnCaja(const EtiquetaTwips& e)
{
    // The font is settled first, because AjustaEtiqueta measures in it. The text returned is the
    // fitted one, which may differ from e.texto.
    const FuenteTwips fuente = FuenteDeEtiqueta(e, [&](const FuenteTwips& f) { return AnchoTexto(f, e.texto); });
    int desplazamiento = 0;
    const QString t = AjustaEtiqueta(e, [&](const QString& s) { return AnchoTexto(fuente, s); }, &desplazamiento);
    if (!t.isEmpty())
        Texto(fuente, e.color, e.left + desplazamiento, e.top, t);
    return t;
}

void DocumentoTwips::Linea(int x1, int y1, int x2, int y2)
{
    TrazoTwips t;
    t.tipo = TrazoTwips::Tipo::Linea;
    t.x = x1;
    t.y = y1;
    t.x2 = x2;
    t.y2 = y2;
    m_hojas.last().append(t);
}

void DocumentoTwips::Imagen(const QImage& imagen, int x, int y, int ancho, int alto)
{
    TrazoTwips t;
    t.tipo = TrazoTwips::Tipo::Imagen;
    t.imagen = imagen;
    t.x = x;
    t.y = y;
    // In an image stroke x2 and y2 hold the width and height, not an end point as in a line.
    t.x2 = ancho;
    t.y2 = alto;
    m_hojas.last().append(t);
}

void DocumentoTwips::NuevaPagina() { m_hojas.append(QList<TrazoTwips> {}); }

void DocumentoTwips::PintaHoja(int p, LienzoTwips& l) const
{
    // Pages count from 1; a number outside the document draws nothing.
    if (p < 1 || p > NdHojas())
        return;
    for (const TrazoTwips& t : m_hojas.at(p - 1)) {
        switch (t.tipo) {
        case TrazoTwips::Tipo::Texto:
            l.PonFuente(t.fuente);
            l.PonColor(t.color);
            l.Texto(t.x, t.y, t.texto);
            break;
        case TrazoTwips::Tipo::Linea:
            // The canvas keeps its last colour, so without this a line after a coloured text would
            // take the text's colour.
            l.PonColor(0);
            l.PonEstiloLinea(0);
            l.Linea(t.x, t.y, t.x2, t.y2);
            break;
        case TrazoTwips::Tipo::Imagen:
            l.Imagen(t.imagen, t.x, t.y, t.x2, t.y2);
            break;
        }
    }
}

bool DocumentoTwips::Imprime(int a, int b, int s) const
{
    return ImprimeHojas(
        NdHojas(), a, b, s,
        [this](int p, LienzoTwips& papel) {
            PintaHoja(p, papel);
            return true;
        },
        m_nombre);
}

bool DocumentoTwips::ImprimeEn(TandaPapel& tanda) const
{
    return tanda.Imprime(NdHojas(), [this](int p, LienzoTwips& papel) {
        PintaHoja(p, papel);
        return true;
    });
}

} // namespace velmor
