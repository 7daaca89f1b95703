#pragma once
// The one painter of the layouts: positions and sizes in twips from the sheet's top
// left corner, on the screen preview, on the printer or in a PDF file. On a printer
// the paper maps onto the printable area; in a PDF a twip of the model is a twip of
// the sheet.

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace velmor
{

struct FuenteTwips {
    QString nombre = QStringLiteral("Arial");
    double tamano = 10; // points
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;
    bool tachado = false;
    bool operator==(const FuenteTwips&) const = default;
};

// The Qt font of a font in twips; one without a size takes puntosSinTamano points
// (10 for a label on the screen).
QFont FuenteQt(const FuenteTwips& f, double puntosSinTamano = 10);

enum class Alineacion { Izquierda, Derecha, Centro };

// The substitutions of the layouts' Windows fonts, made once for the process; a canvas
// makes them when first built, a run of worker threads before its first worker starts.
void SustituyeFuentesLienzo();

// The colour of a Windows RGB value: red in the low byte, then green, then blue.
QColor ColorWindows(qint32 rgb);

class LienzoTwips
{
public:
    // The screen: paints through the given painter, pixelesPorTwip device pixels per twip.
    LienzoTwips(QPainter* pintor, double pixelesPorTwip);
    // A printer or a PDF writer: begins its document, the sheet mapped onto the
    // device's painting area. valido() is false when the device could not begin.
    explicit LienzoTwips(QPrinter& impresora);
    explicit LienzoTwips(QPdfWriter& pdf);
    ~LienzoTwips();
    LienzoTwips(const LienzoTwips&) = delete;
    LienzoTwips& operator=(const LienzoTwips&) = delete;

    bool valido() const;
    bool esPapel() const { return m_papel != nullptr; }

    void PonFuente(const FuenteTwips& f);
    const FuenteTwips& fuente() const { return m_fuente; }
    void PonColor(qint32 rgbWindows);
    // Width of the text in the current font, measured on the device, in whole twips
    // (halves to even).
    int AnchoTexto(const QString& texto) const;
    // Height of a line of the current font in twips.
    int AltoTexto() const;
    // The text with the top of its line at y.
    void Texto(int x, int y, const QString& texto);
    void Linea(int x1, int y1, int x2, int y2);
    // Pen of the lines by the Windows pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot,
    // 4 dash-dot-dot, 5 invisible, 6 inside frame; any other value is solid.
    void PonEstiloLinea(int estiloWindows);
    int estiloLinea() const { return m_estiloLinea; }
    // The picture of the file (its format read from its content) in the box; false
    // when the file is not a picture it can read.
    bool Imagen(const QString& fichero, int x, int y, int ancho, int alto);
    bool Imagen(const QImage& imagen, int x, int y, int ancho, int alto);
    // Paper and PDF: a new sheet; false when the device refuses it.
    bool NuevaPagina();
    // Ends the document (sent to the printer or the file written); false on failure.
    bool Termina();
    // Drops the document: nothing is printed.
    void Aborta();

    // The sheet in twips: the paper of a printer or PDF, the given size on screen.
    int AnchoPapel() const { return m_anchoPapel; }
    int AltoPapel() const { return m_altoPapel; }
    void PonPapelPantalla(int anchoTwips, int altoTwips);

private:
    void preparaPagina(QPagedPaintDevice& d);
    QPainter* p() const { return m_pintor; }
    std::unique_ptr<QPainter> m_propio;
    QPainter* m_pintor = nullptr;
    QPagedPaintDevice* m_papel = nullptr;
    QPrinter* m_impresora = nullptr;
    FuenteTwips m_fuente;
    QFont m_qfuente;
    bool m_fuenteLista = false; // m_qfuente is m_fuente's, set on the painter
    QFontMetricsF m_metricas { QFont() }; // of m_qfuente on the device, once m_fuenteLista
    QColor m_color = Qt::black;
    int m_estiloLinea = 0;
    double m_dispositivoPorTwip = 1; // device pixels of the unscaled font per twip
    int m_anchoPapel = 0;
    int m_altoPapel = 0;
    bool m_activo = false;
};

// A text in its box: the box, the font, the colour, the alignment and the text of the
// working label of a preview.
struct EtiquetaTwips {
    int top = 0;
    int left = 0;
    int width = 0;
    FuenteTwips fuente;
    qint32 color = 0;
    Alineacion alineacion = Alineacion::Izquierda;
    QString texto;
    bool encoge = false; // an amount: a smaller font before any character is lost
};

// The font made smaller, down to 4 points, until the text measured by ancho fits the
// width; the font itself when it fits.
FuenteTwips FuenteQueCabe(const FuenteTwips& f, int width, const std::function<int(const FuenteTwips&)>& ancho);
// The font the box's text is printed in: made smaller to fit when the box holds an
// amount (encoge), its own font otherwise; ancho measures the box's text in a font.
FuenteTwips FuenteDeEtiqueta(const EtiquetaTwips& e, const std::function<int(const FuenteTwips&)>& ancho);

// The text of the box as ImprimeEtiquetaAjustada prints it, measured by ancho, and its
// offset from the box's left; nothing drawn.
QString AjustaEtiqueta(const EtiquetaTwips& e, const std::function<int(const QString&)>& ancho, int* desplazamiento);

// Prints the text in its box, shortened when it does not fit (an amount first in a
// smaller font, FuenteDeEtiqueta): a box under 100 twips or an empty text prints
// nothing; a text that fits keeps its spaces and is placed by its alignment; one that
// does not fit loses its surrounding spaces and then characters (the last ones when
// left aligned, the first ones when right aligned, last and first in turn when
// centred) until it fits. Answers the text printed.
QString ImprimeEtiquetaAjustada(LienzoTwips& lienzo, const EtiquetaTwips& e);

} // namespace velmor
