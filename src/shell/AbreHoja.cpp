/*
 * Hands the workbook to the desktop and leaves the outcome to a callback, which is silent on
 * success.
 */
#include "shell/AbreHoja.h"

#include "core/Mensajes.h"
#include "platform/Escritorio.h"

#include <QDir>

namespace velmor
{

void AbreHojaCalculo(const QString& fichero)
{
    // The path is captured by copy because the callback may run after this function has returned.
    AbreConEscritorio(fichero, [fichero](bool abierta) {
        if (abierta)
            return;
        MuestraMensaje(QStringLiteral("No se ha podido abrir la hoja de cálculo (¿hay un programa de hojas de cálculo instalado?).")
                + SaltosDeLinea(2) + QStringLiteral("La hoja está grabada en: ") + QDir::toNativeSeparators(fichero),
            vbInformation);
    });
}

} // namespace velmor
