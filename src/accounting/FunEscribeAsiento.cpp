#include "accounting/FunEscribeAsiento.h"

#include "accounting/ConstantesDalVex.h"
#include "accounting/FunCuadreAsiento.h"
#include "core/ErroresBd.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "schema/FlsDalVexAsientos.h"

#include <QSet>
#include <QSqlQuery>

namespace velmor
{

namespace
{

const QString kOrigen = QStringLiteral("EscribeAsientos");
const QString kCdCt = QStringLiteral("CdCt");
const QString kDoH = QStringLiteral("DoH");
const QString kPts = QStringLiteral("Pts");
const QString kNdAs = QStringLiteral("NdAs");
const QString kChafe = QStringLiteral("Chafe");
const QString kOrdAsto = QStringLiteral("OrdAsto");
const QString kNoSeGraba = QStringLiteral(". No se graba nada");

FinAsiento falloInterno(const QString& texto)
{
    PonErr(E_FAIL_, kOrigen, texto);
    return FinAsiento::ErrorBd;
}

Importe importeDe(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Importe>() ? v.value<Importe>() : ImporteDe(v);
}

QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

bool RedondeoPosible(const Importe& linea, qint64 redondeados, int decimales)
{
    qint64 unidad = 1;
    for (int i = qBound(0, decimales, 4); i < 4; ++i)
        unidad *= 10;
    const qint64 l = linea.diezmilesimas() < 0 ? -linea.diezmilesimas() : linea.diezmilesimas();
    // Twice the line against whole units: no half ten-thousandth is lost.
    return redondeados >= 0 && 2 * l <= redondeados * unidad;
}

FinAsiento EscribeAsientos(const Base& dalvex, QList<AsientoNuevo>& asientos, const ConstantesSumaMovto& sumas,
    QString& rechazo)
{
    const Sesion* sesion = dalvex.sesion();
    if (!sesion || sesion->profundidad() <= 0)
        return falloInterno(QStringLiteral("Asiento grabado fuera de una transacción"));
    // The fields written: those of the table's layout that some movement sets.
    const QStringList& todos = CamposMovtos();
    QSet<QString> puestos { kNdAs, kChafe, kOrdAsto };
    for (const AsientoNuevo& a : asientos)
        for (const MovtoNuevo& m : a.movtos)
            for (auto it = m.cbegin(); it != m.cend(); ++it) {
                if (!todos.contains(it.key()))
                    return falloInterno(QStringLiteral("Campo de Movtos desconocido: ") + it.key());
                puestos.insert(it.key());
            }
    for (const QString& f : { kCdCt, kDoH, kPts })
        if (!puestos.contains(f) && !asientos.isEmpty())
            puestos.insert(f);
    QStringList campos;
    for (const QString& c : todos)
        if (puestos.contains(c))
            campos << c;

    // Every account must exist; the rounding line within what the roundings make.
    QSet<QString> vistas;
    QVariantList cuentas;
    QList<QPair<qint32, qint32>> claves;
    QSet<QPair<qint32, qint32>> distintas;
    for (const AsientoNuevo& a : asientos)
        for (qsizetype i = 0; i < a.movtos.size(); ++i) {
            const MovtoNuevo& m = a.movtos.at(i);
            const QString cdCt = texto(m.value(kCdCt));
            if (!vistas.contains(cdCt.toUpper())) {
                vistas.insert(cdCt.toUpper());
                cuentas << cdCt;
            }
            const QVariant orden = m.value(kOrdAsto);
            const QPair<qint32, qint32> clave { a.ndAs, orden.isNull() ? qint32(i + 1) : orden.toInt() };
            if (distintas.contains(clave))
                return falloInterno(QStringLiteral("Línea repetida en el Asiento ") + QString::number(a.ndAs));
            distintas.insert(clave);
        }
    QSet<QString> existen;
    if (!cuentas.isEmpty()
        && !EjecutaEnLista(dalvex,
            QStringLiteral("SELECT CdCt FROM ") + dalvex.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt IN ("),
            {}, {}, cuentas, [&existen](const QSqlQuery& q) { existen.insert(q.value(0).toString().toUpper()); }))
        return FinAsiento::ErrorBd;
    const int decimales = int(Constantes().NdDeciMonedaBase);
    for (const AsientoNuevo& a : asientos) {
        for (const MovtoNuevo& m : a.movtos) {
            const QString cdCt = texto(m.value(kCdCt));
            if (cdCt.trimmed().isEmpty() || !existen.contains(cdCt.toUpper())) {
                rechazo = QStringLiteral("Asiento ") + a.nombre + QStringLiteral(": la Cuenta <") + cdCt
                    + QStringLiteral("> no existe: dé de alta la Cuenta antes de contabilizar") + kNoSeGraba;
                return FinAsiento::Rechazado;
            }
        }
        if (a.lineaRedondeo >= 0) {
            if (a.lineaRedondeo >= a.movtos.size())
                return falloInterno(QStringLiteral("Línea de Redondeos fuera del Asiento"));
            const Importe linea = importeDe(a.movtos.at(a.lineaRedondeo).value(kPts));
            if (!RedondeoPosible(linea, a.redondeados, decimales)) {
                // A line below the currency's decimals is shown with all four.
                const QString texto = linea.redondea(decimales) == linea ? FormateaImporte(linea)
                                                                          : FormateaImporte(linea, MascaraDeImporte(4));
                rechazo = QStringLiteral("Asiento ") + a.nombre + QStringLiteral(": Redondeos de ") + texto.trimmed()
                    + QStringLiteral(", más de lo que dan los redondeos de ") + QString::number(a.redondeados)
                    + QStringLiteral(" importes") + kNoSeGraba;
                return FinAsiento::Rechazado;
            }
        }
    }

    QList<QVariantList> filas;
    for (const AsientoNuevo& a : asientos)
        for (qsizetype i = 0; i < a.movtos.size(); ++i) {
            const MovtoNuevo& m = a.movtos.at(i);
            QVariantList f;
            f.reserve(campos.size());
            for (const QString& c : campos) {
                if (c == kNdAs)
                    f << a.ndAs;
                else if (c == kChafe)
                    f << a.chafe;
                else if (c == kOrdAsto)
                    f << (m.value(kOrdAsto).isNull() ? qint32(i + 1) : m.value(kOrdAsto).toInt());
                else
                    f << m.value(c);
            }
            filas << f;
        }
    for (AsientoNuevo& a : asientos)
        a.recnos.clear();
    if (filas.isEmpty())
        return FinAsiento::Hecho;
    // Each movement's Recno from the insert itself; its side and amount read back as
    // stored, for its entry's balance check.
    QList<QVariantList> devueltas;
    if (!InsertaFilasDevolviendo(dalvex, QStringLiteral("Movtos"), campos, filas,
            { QStringLiteral("RECNO"), kNdAs, kOrdAsto }, devueltas))
        return FinAsiento::ErrorBd;
    QHash<QPair<qint32, qint32>, qint32> recnoDe;
    QVariantList lista;
    for (const QVariantList& d : devueltas) {
        recnoDe.insert({ d.at(1).toInt(), d.at(2).toInt() }, d.at(0).toInt());
        lista << d.at(0);
    }
    if (devueltas.size() != filas.size() || recnoDe.size() != filas.size())
        return falloInterno(QStringLiteral("Movimiento sin Recno"));
    QHash<qint32, qsizetype> asientoDe; // by Recno
    QHash<QDate, QList<LineaSumaMovto>> sumasDe;
    for (qsizetype n = 0; n < asientos.size(); ++n) {
        AsientoNuevo& a = asientos[n];
        for (qsizetype i = 0; i < a.movtos.size(); ++i) {
            const MovtoNuevo& m = a.movtos.at(i);
            const QVariant orden = m.value(kOrdAsto);
            const qint32 recno = recnoDe.value({ a.ndAs, orden.isNull() ? qint32(i + 1) : orden.toInt() });
            if (recno == 0)
                return falloInterno(QStringLiteral("Movimiento sin Recno"));
            a.recnos << recno;
            asientoDe.insert(recno, n);
            sumasDe[a.chafe] << LineaSumaMovto { recno, texto(m.value(kCdCt)), texto(m.value(QStringLiteral("CdSe"))),
                texto(m.value(QStringLiteral("Dstn"))), importeDe(m.value(kPts)), texto(m.value(kDoH)) };
        }
    }
    QHash<qsizetype, QList<LadoImporte>> leidas; // by entry
    if (!EjecutaEnLista(dalvex,
            QStringLiteral("SELECT RECNO, DoH, Pts FROM ") + dalvex.tabla(QStringLiteral("Movtos"))
                + QStringLiteral(" WHERE RECNO IN ("),
            {}, {}, lista, [&](const QSqlQuery& q) {
                leidas[asientoDe.value(q.value(0).toInt(), -1)]
                    << LadoImporte { q.value(1).toString(), ImporteDe(q.value(2)) };
            }))
        return FinAsiento::ErrorBd;
    for (qsizetype n = 0; n < asientos.size(); ++n) {
        const AsientoNuevo& a = asientos.at(n);
        if (!a.movtos.isEmpty()
            && CuadreDeLineas(leidas.value(n), a.movtos.size(), a.nombre, rechazo) != Cuadre::Cuadrado)
            return FinAsiento::Rechazado;
    }
    // The sums, in one go for each date.
    QList<QDate> fechas = sumasDe.keys();
    std::sort(fechas.begin(), fechas.end());
    for (const QDate& d : fechas)
        if (!SumaMovtosDeFecha(d, sumasDe.value(d), sumas))
            return FinAsiento::Avisado;
    return FinAsiento::Hecho;
}

} // namespace velmor
