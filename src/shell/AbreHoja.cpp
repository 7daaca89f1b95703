#include "shell/AbreHoja.h"

#include "core/Mensajes.h"

#include <QDesktopServices>
#include <QDir>

namespace velmor
{

void AbreHojaCalculo(const QString& fichero, const std::function<bool(const QUrl&)>& abre)
{
    const QUrl url = QUrl::fromLocalFile(fichero);
    if (abre ? abre(url) : QDesktopServices::openUrl(url))
        return;
    MuestraMensaje(QStringLiteral("No se ha podido abrir la hoja de cálculo (¿hay un programa de hojas de cálculo instalado?).")
            + SaltosDeLinea(2) + QStringLiteral("La hoja está grabada en: ") + QDir::toNativeSeparators(fichero),
        vbInformation);
}

} // namespace velmor
