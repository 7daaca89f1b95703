#include "settlement/ControlesFinca.h"

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "properties/FunMayoresFinca.h"
#include "properties/SqlFincas.h"

namespace velmor
{

QString ControlaFincaExiste(const QString& cdFin)
{
    if (cdFin.isEmpty())
        return QStringLiteral("Indicar el Código de la Finca");
    std::optional<QVariantList> fila;
    if (!LeeFinca(cdFin, QStringLiteral("CdFin"), fila))
        return Err().descripcion;
    return fila ? QString() : QStringLiteral("Finca INEXISTENTE");
}

QString ControlaFincaYCuenta(const QString& cdFin)
{
    if (QString m = ControlaFincaExiste(cdFin); !m.isEmpty())
        return m;
    std::optional<QVariantList> fila;
    if (!LeeTituloCuenta(CodigoCuentaFinca(Mayores().MayorFinca, cdFin), fila))
        return Err().descripcion;
    return fila ? QString() : QStringLiteral("Cuenta Finca INEXISTENTE");
}

bool LeeFinca(const QString& cdFin, const QString& campos, std::optional<QVariantList>& fila)
{
    const Base& kum = Estado().DaoBaseKum;
    return fincas::PrimeraFila(kum,
        QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") + kum.tabla(QStringLiteral("Finca"))
            + QStringLiteral(" WHERE CdFin = ?"),
        { cdFin }, fila);
}

bool LeeTituloCuenta(const QString& cdCt, std::optional<QVariantList>& fila)
{
    const Base& d = Estado().ConexionDalVex;
    return fincas::PrimeraFila(d,
        QStringLiteral("SELECT TxCt FROM ") + d.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"), { cdCt },
        fila);
}

} // namespace velmor
