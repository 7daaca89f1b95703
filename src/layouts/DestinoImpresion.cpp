/*
 * Sends prints to a printer or, when there is none, to a PDF file the user names. DestinoImpresion
 * redirects a printer object for as long as it lives, and ImprimeFormulario holds one while it
 * draws a window's image. TandaPapel instead keeps one PDF open across its Imprime calls and
 * commits it in Termina; its flags for no file, failure and end stop further documents from going
 * into the file. Both classes ask for the name through the same replaceable question.
 */
#include "layouts/DestinoImpresion.h"

#include "core/Mensajes.h"
#include "layouts/EscribePdf.h"
#include "layouts/FunVistaPrevia.h"
#include "layouts/LienzoTwips.h"
#include "platform/Impresora.h"
#include "platform/Permisos.h"

#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <utility>

namespace velmor
{

namespace
{

// Holds the installed question; while it is empty preguntaFichero falls back on pideQt.
PideFicheroPdf& pide()
{
    static PideFicheroPdf f;
    return f;
}

QString pideQt(const QString& propuesto, QWidget* padre)
{
    return QFileDialog::getSaveFileName(padre, QStringLiteral("Imprimir en un fichero PDF"), propuesto,
        QStringLiteral("PDF (*.pdf)"));
}

// Letters, digits, "_" and "-" of the document's name; "Listado" when none is left.
QString nombreSeguro(const QString& documento)
{
    QString n = documento.trimmed();
    // Each run of other characters becomes one "_": "Ventas / Año" gives "Ventas_A_o".
    n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    return n.isEmpty() ? QStringLiteral("Listado") : n;
}

// A printer installed, or a file already set on the printer object: a print goes there.
bool vaAImpresora(const QPrinter& impresora)
{
    return HayImpresoraInstalada() || !impresora.outputFileName().isEmpty();
}

// The file question, proposed in the company's PDF folder; empty when cancelled.
QString preguntaFichero(const QString& documento, QWidget* padre)
{
    const QString carpeta = CarpetaPdfs();
    CreaCarpetaPrivada(carpeta);
    const QString propuesto = QDir(carpeta).filePath(nombreSeguro(documento) + QStringLiteral(".pdf"));
    QString f = (pide() ? pide() : pideQt)(propuesto, padre);
    // "ventas" becomes "ventas.pdf" and "ventas.PDF" stays. An empty answer must stay empty, as
    // the callers read it as cancelled.
    if (!f.isEmpty() && !f.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        f += QStringLiteral(".pdf");
    return f;
}

} // namespace

bool HayImpresoraInstalada() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

PideFicheroPdf PonPideFicheroPdf(PideFicheroPdf f)
{
    // The previous question is moved out to the caller, who can install it again afterwards.
    return std::exchange(pide(), std::move(f));
}

DestinoImpresion::DestinoImpresion(QPrinter& impresora, const QString& documento, QWidget* padre)
    : m_impresora(impresora)
{
    // m_fichero stays empty here, which tells the destructor that there is no file name to take
    // back.
    if (vaAImpresora(impresora))
        return;
    const QString f = preguntaFichero(documento, padre);
    if (f.isEmpty()) {
        m_listo = false;
        return;
    }
    m_fichero = f;
    PreparaFicheroPrivado(f);
    m_impresora.setOutputFileName(f);
}

DestinoImpresion::~DestinoImpresion()
{
    // The next print asks again.
    if (!m_fichero.isEmpty())
        m_impresora.setOutputFileName(QString());
}

bool ImprimeFormulario(QWidget* ventana)
{
    QPrinter& impresora = ImpresoraPrograma();
    // Must outlive the painter, because its destructor clears the printer's file name; p is
    // declared later and so destroyed first.
    DestinoImpresion destino(impresora, ventana->objectName(), ventana);
    if (!destino.listo())
        return false;
    const QPixmap imagen = ventana->grab();
    QPainter p;
    if (imagen.isNull() || !p.begin(&impresora)) {
        MuestraMensaje(QStringLiteral("No se puede imprimir en el dispositivo elegido"), vbCritical, QString());
        return false;
    }
    // Screen pixels to printer pixels, never past the page.
    const QRect pagina = impresora.pageLayout().paintRectPixels(impresora.resolution());
    // At 1200 dpi and a 96 dpi screen escala is 12.5, so a window 800 wide takes 10000 printer
    // pixels. With a device pixel ratio of 2 the grab is 1600 wide, and the division brings it
    // back to 800 first.
    const double escala = double(impresora.resolution()) / ventana->logicalDpiX();
    QSizeF tamano = QSizeF(imagen.size()) / imagen.devicePixelRatio() * escala;
    // QSizeF::scale would also enlarge a small image, so it is called only when a side is past the
    // page.
    if (tamano.width() > pagina.width() || tamano.height() > pagina.height())
        tamano.scale(pagina.size(), Qt::KeepAspectRatio);
    p.drawPixmap(QRectF(QPointF(0, 0), tamano), imagen, QRectF(imagen.rect()));
    if (!p.end()) {
        MuestraMensaje(QStringLiteral("No se puede imprimir en el dispositivo elegido"), vbCritical, QString());
        return false;
    }
    return true;
}

// The run's file, open from its first document to the end of the run.
struct TandaPapel::Fichero {
    // The canvas draws on the writer and the writer writes to the file, so they are declared in
    // the order that destroys the canvas first and the file last.
    QSaveFile fichero;
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<LienzoTwips> lienzo;
    int documentos = 0;

    explicit Fichero(const QString& nombre)
        : fichero(nombre)
    {
    }
};

TandaPapel::TandaPapel(const QString& nombre, QWidget* padre)
    : m_nombre(nombre)
    , m_padre(padre)
{
}

TandaPapel::~TandaPapel()
{
    // The canvas is still null when the file could not be opened, hence the separate tests.
    if (m_fichero && m_fichero->lienzo)
        m_fichero->lienzo->Aborta();
    if (m_fichero)
        m_fichero->fichero.cancelWriting();
}

bool TandaPapel::Imprime(int nHojas, const std::function<bool(int, LienzoTwips&)>& pinta)
{
    if (nHojas < 1)
        return false;
    // Once the run has its file the printer is not looked for again, so one that appears midway
    // does not split the run between paper and file.
    if (!m_fichero && vaAImpresora(ImpresoraPrograma())) {
        if (!ImprimeHojas(nHojas, 1, nHojas, 1, pinta))
            return false;
        ++m_impresos;
        return true;
    }
    if (m_sinFichero || m_fallido || m_terminada)
        return false;
    // Needs the file and its canvas already made; failures before that point set m_fallido
    // themselves.
    const auto falla = [this] {
        m_fallido = true;
        m_fichero->lienzo->Aborta();
        m_fichero->fichero.cancelWriting();
        MuestraMensaje(QStringLiteral("Error de impresora: no se ha podido imprimir en ")
                + QDir::toNativeSeparators(m_fichero->fichero.fileName()),
            vbCritical);
        return false;
    };
    if (!m_fichero) {
        const QString f = preguntaFichero(m_nombre, m_padre);
        if (f.isEmpty()) {
            m_sinFichero = true;
            return false;
        }
        m_fichero = std::make_unique<Fichero>(f);
        Fichero& x = *m_fichero;
        // QSaveFile writes to a temporary file and replaces the named one on commit, so an
        // existing file of that name stays until the run ends well.
        if (!x.fichero.open(QIODevice::WriteOnly) || !HazPrivado(x.fichero)) {
            m_fallido = true;
            MuestraMensaje(QStringLiteral("No se puede escribir el fichero ") + QDir::toNativeSeparators(f)
                    + QStringLiteral(": ") + x.fichero.errorString(),
                vbCritical);
            return false;
        }
        x.pdf = std::make_unique<QPdfWriter>(&x.fichero);
        x.pdf->setCreator(QStringLiteral("Velmor"));
        // The paper of the program's printer.
        const QPageLayout papel = ImpresoraPrograma().pageLayout();
        // Set before the canvas is made: a QPdfWriter already being painted on takes a new size
        // only from its next page.
        x.pdf->setPageSize(papel.pageSize());
        x.pdf->setPageOrientation(papel.orientation());
        x.lienzo = std::make_unique<LienzoTwips>(*x.pdf);
        if (!x.lienzo->valido())
            return falla();
    }
    Fichero& x = *m_fichero;
    for (int p = 1; p <= nHojas; ++p) {
        // The very first sheet uses the page the writer starts with; every other sheet needs a new
        // one. Documents of 2 and 3 sheets make 4 breaks and 5 pages.
        if ((x.documentos > 0 || p > 1) && !x.lienzo->NuevaPagina())
            return falla();
        if (!pinta(p, *x.lienzo)) {
            // Half a document cannot be taken back from the file: the file is given up.
            m_fallido = true;
            x.lienzo->Aborta();
            x.fichero.cancelWriting();
            return false;
        }
    }
    ++x.documentos;
    return true;
}

int TandaPapel::Termina()
{
    if (m_terminada)
        return m_impresos;
    // Set before the file is finished, so a failed end is not tried again and a second call just
    // repeats the count.
    m_terminada = true;
    if (m_sinFichero || !m_fichero || m_fallido)
        return m_impresos;
    Fichero& x = *m_fichero;
    // The canvas ends first, since the PDF must be complete before the commit; if that fails, the
    // commit is not reached.
    if (!x.lienzo->Termina() || !x.fichero.commit()) {
        MuestraMensaje(QStringLiteral("Error de impresora: no se ha podido imprimir en ")
                + QDir::toNativeSeparators(x.fichero.fileName()),
            vbCritical);
        x.fichero.cancelWriting();
        return m_impresos;
    }
    // The file's documents count only now: three painted into a file that fails to commit add
    // nothing.
    m_impresos += x.documentos;
    return m_impresos;
}

} // namespace velmor
