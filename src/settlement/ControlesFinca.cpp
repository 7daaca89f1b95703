/*
 * Checks a property, its ledger account and a settlement date, answering with a refusal text that
 * stays empty when the data is accepted. The two row readers return false for a failed read and an
 * empty row for a missing record; the property checks turn the first into the pending error's text
 * and the second into a fixed refusal.
 */
#include "settlement/ControlesFinca.h"

#include "core/Estado.h"
#include "core/FunFechas.h"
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
    // The property goes first, so an empty or unknown code is refused before an account code is
    // built from it.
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

std::optional<QDate> LeeFechaLiquidacion(const QString& fecha, const QString& tipo, QString& rechazo)
{
    rechazo.clear();
    // An untouched mask counts as empty, with a year of two or four places.
    if (fecha.isEmpty() || fecha == QLatin1String("__/__/__") || fecha == QLatin1String("__/__/____")) {
        rechazo = QStringLiteral("Indicar Fecha de la Liquidación");
        return std::nullopt;
    }
    // A month's end is a date whose next day is the 1st: 28/02/2023 passes, while 28/02/2024 leads
    // to the 29th and is refused for type "O".
    const auto f = LeeFecha(fecha);
    if (!f)
        rechazo = QStringLiteral("La Fecha de la Liquidación no es una Fecha Lógica");
    else if (tipo == QLatin1String("O") && f->addDays(1).day() != 1)
        rechazo = QStringLiteral("En Liq.Ordinaria, la Fecha debe ser Fin de Mes");
    return rechazo.isEmpty() ? f : std::nullopt;
}

} // namespace velmor
