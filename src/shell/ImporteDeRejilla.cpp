/*
 * Formats a grid's double as an Importe; any decimales but 4 uses the company mask, or
 * MascaraDeImporte(2) when that is empty.
 */
#include "shell/ImporteDeRejilla.h"

#include "accounting/ConstantesDalVex.h"

namespace velmor {

QString ImporteDeRejilla(double valor, int decimales)
{
    const Importe i = Importe::deDouble(valor);
    if (decimales == 4)
        return FormateaImporte(i, QStringLiteral("#,##0.0000"));
    const QString& mascara = Constantes().MascaraImporte;
    return FormateaImporte(i, mascara.isEmpty() ? MascaraDeImporte(2) : mascara);
}

} // namespace velmor
