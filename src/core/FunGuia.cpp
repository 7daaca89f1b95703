/*
 * Reads and writes settings through CosaDeGranGuiaAdo, and keeps the entries of a WIN.INI style
 * profile in the settings that GetSetting and SaveSetting handle. One store call serves both
 * directions of the first pair, a mode letter choosing between them. LeeWinIni is the path with
 * most steps: system printer, stored entry, then the default, which it writes through GrabaWinIni
 * before returning it.
 */
#include "core/FunGuia.h"

#include "core/FlsGranGuia.h"
#include "core/Estado.h"
#include "core/FunWindows.h"
#include "core/Mensajes.h"
#include "platform/Impresora.h"
#include "platform/Registro.h"

namespace velmor {

QString DimeCosaDeGranGuia(const QString& aplica, const QString& empresa, const QString& clave,
                           const QString& porDefecto)
{
    // The default travels in the argument where PonCosaDeGranGuia passes the new value; "G" or "P"
    // decides how it is used. No success flag is requested here.
    return CosaDeGranGuiaAdo(QStringLiteral("G"), clave, porDefecto, aplica, empresa);
}

bool PonCosaDeGranGuia(const QString& aplica, const QString& empresa, const QString& clave, const QString& valor)
{
    // An empty key is reported and refused before the store is touched.
    if (clave.isEmpty()) {
        const QString titulo = QStringLiteral("Error Parámetro Funcion OldIniAlGranGuia");
        MuestraMensaje(titulo + SaltosDeLinea(2) + QStringLiteral("No se ha indicado Clave del Guia"), vbExclamation,
                       titulo);
        return false;
    }
    // Starts false, so the answer is true only if the store call sets it.
    bool ok = false;
    CosaDeGranGuiaAdo(QStringLiteral("P"), clave, valor, aplica, empresa, &ok);
    return ok;
}

namespace {
// Shared by the read and the write, so an entry is looked up where it was saved.
const QString kPerfil = QStringLiteral("WIN.INI");
}

QString LeeWinIni(const QString& seccion, const QString& clave, const QString& porDefecto, bool anuncia)
{
    // The system printer wins over a stored entry: a printer "Laser" gives "Laser,CUPS,", with the
    // port left empty. Without a default printer the stored entry is used.
    if (seccion.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0
        && clave.compare(QLatin1String("device"), Qt::CaseInsensitive) == 0) {
        const QString impresora = ImpresoraPorDefecto();
        if (!impresora.isEmpty())
            return (impresora + QStringLiteral(",CUPS,")).left(254);
    }
    // An entry stored as empty text counts as missing and takes the path that writes the default.
    const QString valor = GetSetting(kPerfil, seccion, clave);
    if (!valor.isEmpty())
        return valor.left(254);
    // After a failed write the result is an empty string, not the default. GrabaWinIni has already
    // shown the error.
    if (!GrabaWinIni(seccion, clave, porDefecto))
        return {};
    if (anuncia) {
        const QString app = Estado().CodigoAplicacion();
        const QString texto = SaltosDeLinea(4) + QStringLiteral("La Aplicacion <") + app + QStringLiteral(">")
                              + SaltosDeLinea(1) + QStringLiteral("ha grabado en el archivo") + SaltosDeLinea(1)
                              + QStringLiteral("<") + DimeDirWindows() + QStringLiteral("\\Win.ini>") + SaltosDeLinea(1)
                              + QStringLiteral("los siguientes datos:") + SaltosDeLinea(3)
                              + QStringLiteral("En la Seccion <") + seccion + QStringLiteral(">") + SaltosDeLinea(1)
                              + QStringLiteral("y con la Clave <") + clave + QStringLiteral(">,") + SaltosDeLinea(1)
                              + QStringLiteral("pone el Valor <") + porDefecto + QStringLiteral(">")
                              + QString(21, QLatin1Char(' ')) + SaltosDeLinea(5)
                              + QStringLiteral("Para continuar, elija 'Aceptar'") + SaltosDeLinea(3)
                              + QStringLiteral("Si NO ES correcto, elija 'Cancelar'") + SaltosDeLinea(1)
                              + QStringLiteral("y avise a Velmor, S.L.") + SaltosDeLinea(3);
        // The entry is already stored when this question appears; Cancel ends the program.
        if (MuestraCaja(texto, vbOKCancel + vbQuestion, QStringLiteral("Inicio ejecucion ") + app) == vbCancel)
            TerminaPrograma();
    }
    return porDefecto;
}

bool GrabaWinIni(const QString& seccion, const QString& clave, const QString& valor)
{
    // Success is silent; a failure shows section, key and value before answering false.
    if (SaveSetting(kPerfil, seccion, clave, valor))
        return true;
    MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Error al intentar grabar") + SaltosDeLinea(1)
                    + QStringLiteral("en el fichero <WIN.INI>") + SaltosDeLinea(1) + QStringLiteral("en la Sección <")
                    + seccion + QStringLiteral(">") + SaltosDeLinea(1) + QStringLiteral("para la Clave <") + clave
                    + QStringLiteral(">") + SaltosDeLinea(1) + QStringLiteral("con  el valor <") + valor
                    + QStringLiteral(">") + SaltosDeLinea(5),
                vbCritical, QStringLiteral("ERROR INESPERADO"));
    return false;
}

} // namespace velmor
