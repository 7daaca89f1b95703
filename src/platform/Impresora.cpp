#include "platform/Impresora.h"

#include <QFontDatabase>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>


namespace velmor {

namespace {
QString g_impresora;
// Lives to the end of the process: its print system may be gone before static destructors run.
QPrinter* g_objeto = nullptr;
}

void PonImpresoraPorNombre(const QString& nombre, const QStringList& instaladas)
{
    for (const QString& i : instaladas) {
        if (i == nombre) {
            g_impresora = i;
            if (g_objeto)
                g_objeto->setPrinterName(i);
            return;
        }
    }
}

void PonImpresoraPorNombre(const QString& nombre)
{
    PonImpresoraPorNombre(nombre, QPrinterInfo::availablePrinterNames());
}

QString ImpresoraActual()
{
    return g_impresora;
}

QString ImpresoraPorDefecto() { return QPrinterInfo::defaultPrinterName(); }

QPrinter& ImpresoraPrograma()
{
    if (!g_objeto) {
        g_objeto = new QPrinter(QPrinter::HighResolution);
        if (!g_impresora.isEmpty())
            g_objeto->setPrinterName(g_impresora);
    }
    return *g_objeto;
}

int AnchoPapelTwips(const QPrinter& impresora)
{
    return int(std::lround(impresora.pageLayout().fullRect(QPageLayout::Point).width() * 20));
}

int AltoPapelTwips(const QPrinter& impresora)
{
    return int(std::lround(impresora.pageLayout().fullRect(QPageLayout::Point).height() * 20));
}

QStringList FuentesDeImpresora()
{
    QStringList r;
    for (const QString& f : QFontDatabase::families())
        if (QFontDatabase::isScalable(f))
            r << f;
    return r;
}

} // namespace velmor
