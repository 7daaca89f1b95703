/*
 * Adds up the debit and credit lines of an entry without rounding, and words the refusal when the
 * sides differ or a line has no side.
 */
#include "accounting/FunCuadreAsiento.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Sql.h"

#include <QDate>

namespace velmor
{

QString NombreAsiento(qint32 ndAs, const QDate& fecha)
{
    return QStringLiteral("Nº ") + QString::number(ndAs) + QStringLiteral(" del ")
        + fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

Cuadre CuadreDeLineas(const QList<LadoImporte>& lineas, const QString& asiento, QString& mensaje)
{
    mensaje.clear();
    Importe debe, haber;
    qsizetype vistas = 0;
    for (const LadoImporte& l : lineas) {
        if (l.doh == QLatin1String("D"))
            debe += l.pts;
        else if (l.doh == QLatin1String("H"))
            haber += l.pts;
        else
            continue;
        ++vistas;
    }
    // An empty list balances, with both sides at zero. The count catches a line whose side is
    // neither D nor H, which would otherwise drop out of both sums unnoticed.
    if (debe == haber && vistas == lineas.size())
        return Cuadre::Cuadrado;
    // A difference below the currency's decimals is shown with all four.
    const int dec = Constantes().NdDeciMonedaBase;
    // With two decimals, 10.0050 is shown with all four, so it cannot look equal to 10.00.
    const auto importe = [&](const Importe& i) {
        return (i.redondea(dec) == i ? FormateaImporte(i) : FormateaImporte(i, MascaraDeImporte(4))).trimmed();
    };
    mensaje = QStringLiteral("Asiento ") + asiento + QStringLiteral(" DESCUADRADO: Debe ") + importe(debe)
        + QStringLiteral(", Haber ") + importe(haber) + QStringLiteral(". No se graba nada");
    return Cuadre::Descuadrado;
}

} // namespace velmor
