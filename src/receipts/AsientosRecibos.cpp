#include "receipts/AsientosRecibos.h"

#include "accounting/FunCuadreAsiento.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

#include <QHash>

namespace velmor
{

bool EscribeAsientos(const Base& dalvex, const QString& origen, const QDate& chafe,
    const QStringList& campos, QList<AsientoRecibos>& asientos, const ConstantesSumaMovto& sumas,
    QString& rechazo, bool& avisado)
{
    QList<QVariantList> filas;
    for (const AsientoRecibos& a : asientos)
        for (const MovtoAsiento& m : a.movtos)
            filas << m.valores;
    if (filas.isEmpty())
        return true;
    // Each movement's Recno for the sums from the insert itself; its side and amount
    // read back as stored, for its entry's balance check.
    QList<QVariantList> devueltas;
    if (!InsertaFilasDevolviendo(dalvex, QStringLiteral("Movtos"), campos, filas,
            { QStringLiteral("RECNO"), QStringLiteral("NdAs"), QStringLiteral("OrdAsto") }, devueltas))
        return false;
    QHash<QPair<qint32, qint32>, qint32> recnos;
    QVariantList lista;
    for (const QVariantList& d : devueltas) {
        recnos.insert({ d.at(1).toInt(), d.at(2).toInt() }, d.at(0).toInt());
        lista << d.at(0);
    }
    QHash<qint32, QList<LadoImporte>> leidasDe; // by entry
    if (!EjecutaEnLista(dalvex,
            QStringLiteral("SELECT NdAs, DoH, Pts FROM ") + dalvex.tabla(QStringLiteral("Movtos"))
                + QStringLiteral(" WHERE RECNO IN ("),
            {}, {}, lista, [&leidasDe](const QSqlQuery& q) {
                leidasDe[q.value(0).toInt()] << LadoImporte { q.value(1).toString(), ImporteDe(q.value(2)) };
            }))
        return false;
    if (devueltas.size() != filas.size() || recnos.size() != filas.size()) {
        PonErr(E_FAIL_, origen, QStringLiteral("Movimiento sin Recno"));
        return false;
    }
    QList<LineaSumaMovto> lineas;
    for (AsientoRecibos& a : asientos)
        for (MovtoAsiento& m : a.movtos) {
            m.suma.recno = recnos.value({ a.ndAs, m.ordAsto });
            if (m.suma.recno == 0) {
                PonErr(E_FAIL_, origen, QStringLiteral("Movimiento sin Recno"));
                return false;
            }
            lineas << m.suma;
        }
    for (const AsientoRecibos& a : asientos) {
        if (a.movtos.isEmpty())
            continue;
        if (CuadreDeLineas(leidasDe.value(a.ndAs), a.movtos.size(), a.nombre, rechazo) != Cuadre::Cuadrado)
            return false;
    }
    if (!SumaMovtosDeFecha(chafe, lineas, sumas)) {
        avisado = true;
        return false;
    }
    return true;
}

std::optional<QList<NumerosAsiento>> NumerosDeAsientos(const Base& dalvex, const QString& cdCnt, const QDate& fecha,
    int cuantos, bool conCancelacion, FalloNumeracion& fallo)
{
    QList<NumerosAsiento> r;
    if (cuantos <= 0)
        return r;
    const QString as = QStringLiteral("AS");
    const auto falla = [&](const QString& contador, const NumeroContador& n) {
        fallo = FalloNumeracion { contador, n };
        return std::nullopt;
    };
    // A document counter that is the entry counter itself alternates with it.
    const bool mismo = cdCnt.compare(as, Qt::CaseInsensitive) == 0;
    const int paso = mismo ? 2 : 1;
    const NumeroContador primeroAs = ACTCONTADOR(dalvex, as, fecha, paso * cuantos);
    if (!primeroAs)
        return falla(as, primeroAs);
    const NumeroContador primeroDoc = mismo ? primeroAs.siguiente(1) : ACTCONTADOR(dalvex, cdCnt, fecha, cuantos);
    if (!primeroDoc)
        return falla(cdCnt, primeroDoc);
    NumeroContador primeroNc;
    if (conCancelacion) {
        primeroNc = DimeNdCancel(dalvex, fecha, cuantos);
        if (!primeroNc)
            return falla(QStringLiteral("NC"), primeroNc);
    }
    for (int i = 0; i < cuantos; ++i)
        r << NumerosAsiento { primeroAs.siguiente(paso * i), primeroDoc.siguiente(paso * i),
            conCancelacion ? primeroNc.siguiente(i) : NumeroContador {} };
    return r;
}

} // namespace velmor
