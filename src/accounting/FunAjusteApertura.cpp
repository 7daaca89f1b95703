/*
 * Decides whether an entry may be built with a given template code and date, showing a message for
 * each refusal. The rules split on EsPlanViejo: under the old plan the "@@" template is barred and
 * a transferred company may only post before the current year. Under the new plan "@@" is tied to
 * one single day, and other templates are limited in the previous year. An unreadable date refuses
 * the entry.
 */
#include "accounting/FunAjusteApertura.h"

#include "accounting/FunPlanContable.h"
#include "core/FunFechas.h"
#include "core/Mensajes.h"

namespace velmor
{

namespace
{

const QString kCdAsAjuste = QStringLiteral("@@");

bool refusa(const QString& texto)
{
    MuestraMensaje(texto);
    return false;
}

// First day of the current fiscal year; the error box when it is no date.
std::optional<QDate> inicioEjercicioActual(const DatosAjusteApertura& d)
{
    const auto f = LeeFecha(d.FechaIniEjerActu);
    if (!f) {
        PonErr(13, QStringLiteral("CtrlCdAsAjusAper08"),
            QStringLiteral("No coinciden los tipos: FechaIniEjerActu «") + d.FechaIniEjerActu + QStringLiteral("»"));
        MuestraErrorProducido();
    }
    return f;
}

} // namespace

bool CtrlCdAsAjusAper08(const QString& cdAs, const QString& fecha, const DatosAjusteApertura& d)
{
    const bool planViejo = EsPlanViejo();
    const bool traspasado = d.TraspasadoPlan07 == QLatin1String("S");
    const bool prohibida = d.ProhibeApertura08 == QLatin1String("S");

    // Tested before the date is read, since this refusal holds for any date and any template.
    if (planViejo && prohibida && traspasado) {
        MuestraMensaje(QStringLiteral("El traspaso al nuevo plan se considero definitivo, por lo tanto ..."));
        return refusa(QStringLiteral("... «NO SE PUEDE MODIFICAR EL 07»"));
    }
    const auto dia = LeeFecha(fecha);
    if (!dia)
        return refusa(QStringLiteral("2º Parámetro en función «CtrlCdAsAjusAper08» no es una fecha lógica"));

    if (planViejo) {
        if (cdAs == kCdAsAjuste)
            return refusa(QStringLiteral("El CdAs «@@» solo se puede usar con el «DalVex»"));
        if (!traspasado)
            return true;
        // The start of the year is read only where a rule needs it, so a bad FechaIniEjerActu does
        // not stop the cases settled above.
        const auto inicio = inicioEjercicioActual(d);
        if (!inicio)
            return false;
        if (*dia >= *inicio)
            return refusa(
                QStringLiteral("Ya se TRANSFORMO al Plan 08. En el Ejercicio Actual, contabilizar en SOLO con «DalVex»"));
        return true;
    }

    if (cdAs == kCdAsAjuste) {
        if (d.EjerDeTrabajo != QLatin1String("07"))
            return refusa(QStringLiteral("Asiento Ajuste Apertura 2008, SOLO EN EJERCICIO «07»"));
        if (d.EjerDeTrabajo != d.AnnoEjerAnte)
            return refusa(QStringLiteral("Asiento Ajustes: Situarse en el Ejercicio Anterior"));
        const auto inicio = inicioEjercicioActual(d);
        if (!inicio)
            return false;
        // With a current year starting on 01/01/2008, the only date accepted is 31/12/2007.
        const QDate ultimo = inicio->addDays(-1);
        if (*dia != ultimo)
            return refusa(QStringLiteral("Asiento para usar SOLO CON FECHA «") + FechaLarga(ultimo) + QStringLiteral("»"));
        return true;
    }

    if (!traspasado || d.EjerDeTrabajo != d.AnnoEjerAnte || d.AnnoEjerAnte != QLatin1String("07"))
        return true;
    const auto inicio = inicioEjercicioActual(d);
    if (!inicio)
        return false;
    // A start of 01/01/2008 or 01/01/2009 refuses the entry; from 02/01/2009 on it passes.
    if (*inicio <= QDate(2009, 1, 1))
        return refusa(QStringLiteral("En el Ejercicio Anterior, SOLO Asiento de Ajustes"));
    return true;
}

} // namespace velmor
