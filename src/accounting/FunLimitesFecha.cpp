/*
 * Decides whether a typed date may be used. FechaDentroLimites reads the text, then tests it in
 * turn against the working fiscal year, the security date and a ten-day window before today; the
 * first failing test shows its box and ends the check. The question to the user comes last, so it
 * is put just for dates that passed the fixed limits. The fiscal years have to be loaded
 * beforehand.
 */
#include "accounting/FunLimitesFecha.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"

#include <algorithm>

namespace velmor
{

namespace
{

// Returns false after the box, so a caller can refuse and leave in one statement.
bool rehusa(const QString& l1, const QString& l2)
{
    MuestraCaja(SaltosDeLinea(4) + l1 + SaltosDeLinea(4) + l2 + SaltosDeLinea(6), vbOKOnly + vbInformation,
        QStringLiteral("Función 'FechaDentroLimites'"));
    return false;
}

bool confirma(const QString& fecha, const QDate& hoy)
{
    const QString t = SaltosDeLinea(6) + QStringLiteral("Fecha anterior a ") + FechaLarga(hoy.addDays(-10))
        + SaltosDeLinea(1) + QStringLiteral("          o posterior a hoy.") + SaltosDeLinea(2)
        + QStringLiteral("¿Es correcto ") + fecha + QLatin1Char('?') + SaltosDeLinea(6)
        + QStringLiteral("Pulsar 'Si' para Aceptar") + SaltosDeLinea(3) + QStringLiteral("Pulsar 'No' para Repetir")
        + SaltosDeLinea(5);
    return MuestraCaja(t, vbYesNo + vbQuestion, QStringLiteral("Fecha Fuera de los Límites establecidos por Velmor"))
        == vbYes;
}

} // namespace

std::optional<std::pair<QDate, QDate>> LimitesEjercicioDeTrabajo()
{
    const auto l = LimitesDeEjercicios();
    if (!l)
        return std::nullopt;
    const bool anterior = Estado().EjerDeTrabajo == Constantes().AnnoEjerAnte;
    // Both ends are inclusive: the last day is the day before the next start. With iniActu on 1
    // January 2024 the previous year ends on 31 December 2023.
    return std::pair { anterior ? l->iniAnte : l->iniActu, (anterior ? l->iniActu : l->tope).addDays(-1) };
}

bool FechaDentroLimites(const QString& fecha, const QString& codigo)
{
    const auto f = LeeFecha(fecha);
    if (!f)
        return rehusa(QStringLiteral("Fecha Pasada en parámetro,"), QStringLiteral("NO es una fecha lógica."));
    const auto l = LimitesEjercicioDeTrabajo();
    if (!l) {
        PonErr(E_FAIL_, QStringLiteral("FechaDentroLimites"),
            QStringLiteral("Las fechas de los ejercicios no están cargadas"));
        MuestraCaja(QStringLiteral("En FechaDentroLimites"), vbOKOnly, TituloAplicacion());
        MuestraErrorProducido();
        return false;
    }
    const auto& [primero, ultimo] = *l;
    if (*f < primero)
        return rehusa(QStringLiteral("Esa fecha es Anterior a:"), FechaLarga(primero));
    if (*f > ultimo)
        return rehusa(QStringLiteral("Esa fecha es Posterior a:"), FechaLarga(ultimo));

    const auto seguridad = LeeFecha(VlrIniFechaSeguridad(QStringLiteral("G"), QString()));
    if (!seguridad)
        return rehusa(QStringLiteral("La Fecha de Seguridad,"), QStringLiteral("NO es una fecha lógica"));
    // A date equal to the security date is refused too. The code @@ skips this comparison but not
    // the need for a readable security date.
    if (*f <= *seguridad && codigo != QLatin1String("@@"))
        return rehusa(QStringLiteral("La de seguridad es:"), FechaLarga(*seguridad));

    const QDate hoy = QDate::currentDate();
    // With today on 15 March, 5 to 15 March pass unasked, while 4 March and 16 March need a Yes.
    if (*f > hoy || *f < hoy.addDays(-10))
        return confirma(fecha, hoy);
    return true;
}

} // namespace velmor
