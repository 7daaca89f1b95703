#pragma once
// A printed document kept as its pages of drawn elements, in twips: a run composes it
// whole, measuring texts as the program's printer will print them, and only then is
// it shown on screen or sent to the printer (paper, or a PDF file when the printer
// object writes one). A run given up leaves nothing on the printer.

#include "layouts/LienzoTwips.h"

#include <QImage>
#include <QList>
#include <QString>
#include <memory>

class QPainter;

namespace velmor
{

class TandaPapel;

struct TrazoTwips {
    enum class Tipo { Texto, Linea, Imagen } tipo = Tipo::Texto;
    FuenteTwips fuente;
    qint32 color = 0;
    int x = 0, y = 0;
    int x2 = 0, y2 = 0; // the end of a line; the width and height of a picture
    QString texto;
    QImage imagen;
};

class DocumentoTwips
{
public:
    // Begins with its first page empty.
    DocumentoTwips();
    ~DocumentoTwips();
    DocumentoTwips(const DocumentoTwips& o);
    DocumentoTwips& operator=(const DocumentoTwips& o);

    int NdHojas() const { return int(m_hojas.size()); }
    const QList<TrazoTwips>& hoja(int p) const { return m_hojas.at(p - 1); }

    // Width in twips of the text in the font, as the printer measures it.
    int AnchoTexto(const FuenteTwips& fuente, const QString& texto);
    // The text drawn with the top of its line at y.
    void Texto(const FuenteTwips& fuente, qint32 color, int x, int y, const QString& texto);
    // The text fitted in its box as ImprimeEtiquetaAjustada fits it; answers what was drawn.
    QString TextoEnCaja(const EtiquetaTwips& e);
    // A thin black line.
    void Linea(int x1, int y1, int x2, int y2);
    void Imagen(const QImage& imagen, int x, int y, int ancho, int alto);
    void NuevaPagina();

    // Builds the measurer now: the copies made from here on share it, with the widths
    // it has measured (a run composing many documents on one model).
    void PreparaMedidor();
    // The copy forgets the measurer: it only paints, on any thread.
    void SueltaMedidor() { m_medidor.reset(); }

    // Paints page p (1..N) on the canvas.
    void PintaHoja(int p, LienzoTwips& lienzo) const;
    // Pages a, a + s ... b as one document of the program's printer; false after its
    // message when the printer fails.
    bool Imprime(int a, int b, int s) const;
    // The name a print without a printer proposes for its file.
    void PonNombreImpresion(const QString& nombre) { m_nombre = nombre; }
    bool ImprimeTodo() const { return Imprime(1, NdHojas(), 1); }
    // The whole document as one document of a print run.
    bool ImprimeEn(TandaPapel& tanda) const;

private:
    struct Medidor;
    Medidor& medidor();
    QList<QList<TrazoTwips>> m_hojas;
    std::shared_ptr<Medidor> m_medidor;
    QString m_nombre = QStringLiteral("Documento");
};

} // namespace velmor
