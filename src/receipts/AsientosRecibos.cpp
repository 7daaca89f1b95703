/*
 * Reserves blocks of consecutive numbers and deals them out to the entries by position, stopping
 * at the first counter that fails and reporting it through fallo.
 */
#include "receipts/AsientosRecibos.h"

namespace velmor
{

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
    // With mismo, three entries draw six numbers: from 101, the entries take 101, 103 and 105 and
    // the documents 102, 104 and 106. The span passed here is then 2 * 2 + 1 = 5, from 102 to 106;
    // with separate counters it is simply 3.
    const NumeroContador primeroDoc = EnCodigoDeDocumento(dalvex, cdCnt,
        mismo ? primeroAs.siguiente(1) : ACTCONTADOR(dalvex, cdCnt, fecha, cuantos), paso * (cuantos - 1) + 1);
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
