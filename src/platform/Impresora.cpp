#include "platform/Impresora.h"

#include <QPrinterInfo>

namespace velmor {

namespace {
QString g_impresora;
}

void PonImpresoraPorNombre(const QString& nombre, const QStringList& instaladas)
{
    for (const QString& i : instaladas) {
        if (i == nombre) {
            g_impresora = i;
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

} // namespace velmor
