#include "layouts/DestinoImpresion.h"

#include "core/Mensajes.h"
#include "layouts/EscribePdf.h"
#include "platform/Impresora.h"
#include "platform/Permisos.h"

#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace velmor
{

namespace
{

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
    n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    return n.isEmpty() ? QStringLiteral("Listado") : n;
}

} // namespace

bool HayImpresoraInstalada() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

PideFicheroPdf PonPideFicheroPdf(PideFicheroPdf f)
{
    PideFicheroPdf antes = pide();
    pide() = std::move(f);
    return antes;
}

DestinoImpresion::DestinoImpresion(QPrinter& impresora, const QString& documento, QWidget* padre)
    : m_impresora(impresora)
{
    if (HayImpresoraInstalada() || !impresora.outputFileName().isEmpty())
        return;
    const QString carpeta = CarpetaPdfs();
    CreaCarpetaPrivada(carpeta);
    const QString propuesto = QDir(carpeta).filePath(nombreSeguro(documento) + QStringLiteral(".pdf"));
    QString f = (pide() ? pide() : pideQt)(propuesto, padre);
    if (f.isEmpty()) {
        m_listo = false;
        return;
    }
    if (!f.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        f += QStringLiteral(".pdf");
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
    const double escala = double(impresora.resolution()) / ventana->logicalDpiX();
    QSizeF tamano = QSizeF(imagen.size()) / imagen.devicePixelRatio() * escala;
    if (tamano.width() > pagina.width() || tamano.height() > pagina.height())
        tamano.scale(pagina.size(), Qt::KeepAspectRatio);
    p.drawPixmap(QRectF(QPointF(0, 0), tamano), imagen, QRectF(imagen.rect()));
    if (!p.end()) {
        MuestraMensaje(QStringLiteral("No se puede imprimir en el dispositivo elegido"), vbCritical, QString());
        return false;
    }
    destino.avisa();
    return true;
}

void DestinoImpresion::avisa() const
{
    if (!m_fichero.isEmpty())
        MuestraMensaje(QStringLiteral("Impreso en el fichero ") + QDir::toNativeSeparators(m_fichero), vbInformation,
            QStringLiteral("Impresión en PDF"));
}

} // namespace velmor
