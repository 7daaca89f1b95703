/*
 * Stores or looks up a sheet height in twips under a key made of document, model and Windows login
 * name.
 */
#include "layouts/TransitorioFunLista.h"

#include "core/FlsGranGuia.h"
#include "core/FunPuesto.h"
#include "platform/Impresora.h"

namespace velmor
{

int AltoHojaDocumento(const QString& documento, const QString& modelo, int alto, const QString& modo)
{
    if (alto == 0)
        alto = AltoPapelTwips(ImpresoraPrograma());
    const QString m = modo == QLatin1String("P") ? modo : QStringLiteral("G");
    const QString clave = QStringLiteral("AltoHoja: Documento«") + documento + QStringLiteral("», Mododelo«") + modelo
        + QStringLiteral("» y UsuDeWin«") + DimeUsuarioWindows().trimmed() + QStringLiteral("»");
    bool ok = false;
    const int r = CosaDeGranGuiaAdo(m, clave, QString::number(alto), QString(), QString()).trimmed().toInt(&ok);
    // A stored "15840" answers 15840, while "0" or "abc" answers alto.
    return ok && r > 0 ? r : alto;
}

} // namespace velmor
