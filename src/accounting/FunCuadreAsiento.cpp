#include "accounting/FunCuadreAsiento.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Sql.h"

#include <QDate>
#include <QSet>

namespace velmor
{

QString NombreAsiento(qint32 ndAs, const QDate& fecha)
{
    return QStringLiteral("Nº ") + QString::number(ndAs) + QStringLiteral(" del ")
        + fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

Cuadre CompruebaCuadre(
    const Base& dalvex, const QList<qint32>& recnos, const QString& asiento, QString& mensaje)
{
    QList<LadoImporte> lineas;
    QSet<qint32> vistos;
    // In slices, so that a long entry never needs one huge statement.
    constexpr qsizetype kTrozo = 200;
    for (qsizetype i = 0; i < recnos.size(); i += kTrozo) {
        const QList<qint32> trozo = recnos.mid(i, kTrozo);
        QVariantList v;
        for (const qint32 r : trozo)
            v << r;
        auto q = Consulta(dalvex,
            QStringLiteral("SELECT RECNO, DoH, Pts FROM ") + dalvex.tabla(QStringLiteral("Movtos"))
                + QStringLiteral(" WHERE RECNO IN (")
                + QStringList(trozo.size(), QStringLiteral("?")).join(u',') + u')',
            v);
        if (!q)
            return Cuadre::ErrorBd;
        while (q->next())
            if (!vistos.contains(q->value(0).toInt())) {
                vistos.insert(q->value(0).toInt());
                lineas.append({ q->value(1).toString(), ImporteDe(q->value(2)) });
            }
    }
    return CuadreDeLineas(lineas, QSet<qint32>(recnos.cbegin(), recnos.cend()).size(), asiento, mensaje);
}

Cuadre CuadreDeLineas(const QList<LadoImporte>& lineas, qsizetype esperadas, const QString& asiento, QString& mensaje)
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
    if (debe == haber && vistas == esperadas)
        return Cuadre::Cuadrado;
    // A difference below the currency's decimals is shown with all four.
    const int dec = Constantes().NdDeciMonedaBase;
    const auto importe = [&](const Importe& i) {
        return (i.redondea(dec) == i ? FormateaImporte(i) : FormateaImporte(i, MascaraDeImporte(4))).trimmed();
    };
    mensaje = QStringLiteral("Asiento ") + asiento + QStringLiteral(" DESCUADRADO: Debe ") + importe(debe)
        + QStringLiteral(", Haber ") + importe(haber) + QStringLiteral(". No se graba nada");
    return Cuadre::Descuadrado;
}

} // namespace velmor
