/*
 * Checks the on-screen data of a property group by group and stops at the first problem.
 * ValidaRegistroFinca runs the partial checks in a fixed order and turns the first false into the
 * FalloFinca value that tells the caller where the problem lies. The partial checks fail through
 * mensaje, which shows the text and gives back the false they return. The account and section
 * checks look their codes up with LeeCuentaFinca and LeeSeccion; the others work on the texts they
 * are given.
 */
#include "properties/FunValidaFinca.h"

#include "accounting/ConstantesDalVex.h"
#include "core/FunCCC.h"
#include "core/FunFechas.h"
#include "core/Mensajes.h"
#include "properties/FunMayoresFinca.h"

namespace velmor
{

namespace
{

// The fixed false lets a check show its text and fail in one statement, "return mensaje(...)".
bool mensaje(const QString& texto)
{
    MuestraMensaje(texto, vbInformation);
    return false;
}

// Blanks alone count as empty, so a box holding only spaces is treated as not filled in.
bool vacia(const QString& t)
{
    return t.trimmed().isEmpty();
}

} // namespace

bool ValidaCodigoFinca(const QString& cdFin)
{
    if (EsCodigoFinca(cdFin))
        return true;
    return mensaje(QStringLiteral("El Código de la Finca debe ser un número de 3 posiciones"));
}

bool ValidaCuentaFinca(const QString& cdCt, const RotulaCuenta& rotula)
{
    const auto c = LeeCuentaFinca(cdCt);
    // No result at all differs from existe being false: it ends the check without a text from
    // here, and rotula is not called.
    if (!c)
        return false;
    QString texto;
    // The order matters: the name is looked at only when the account exists, and null comes before
    // empty because a null value also converts to an empty string and would get the wrong text.
    if (!c->existe)
        texto = QStringLiteral("No existe Cuenta de la Finca en Contabilidad");
    else if (c->TxCt.isNull())
        texto = QStringLiteral("Finca con Nombre Nulo en Contabilidad");
    else if (c->TxCt.toString().isEmpty())
        texto = QStringLiteral("Finca con Nombre Vacio en Contabilidad");
    if (texto.isEmpty())
        return true;
    // The callback is optional and defaults to empty; calling an empty std::function would throw.
    if (rotula)
        rotula(texto);
    return mensaje(texto);
}

bool ValidaSeccionFinca(const QString& cdSe)
{
    // Compared without trimming, so a code made of blanks goes on to LeeSeccion instead of
    // stopping here.
    if (cdSe.isEmpty())
        return mensaje(QStringLiteral("Indicar Sección Contable de la Finca"));
    const auto s = LeeSeccion(cdSe);
    if (!s)
        return false;
    if (!s->existe)
        return mensaje(QStringLiteral("Sección Contable de la Finca INEXISTENTE"));
    return true;
}

bool ValidaBancoCuenta(const CuentaEnPantalla& c)
{
    const QString cuenta = QStringLiteral("La Cuenta ") + c.CdCt;
    if (vacia(c.Banco))
        return mensaje(cuenta + QStringLiteral(" no tiene Nombre Banco"));
    if (vacia(c.DirAge))
        return mensaje(cuenta + QStringLiteral(" no tiene Dirección Agencia Banco"));
    if (vacia(c.PobBco))
        return mensaje(cuenta + QStringLiteral(" no tiene Población Agencia Banco"));
    // Each of the four parts must be filled in; their content and check digits are not examined
    // here.
    for (const QString& pieza : c.CCC)
        if (vacia(pieza))
            return mensaje(QStringLiteral("Indicar o Completar el CCC del Banco en la Cuenta ") + c.CdCt);
    // Stops at index 2 on purpose: Nif[3], the address code, may stay blank.
    for (int i = 0; i <= 2; ++i)
        if (vacia(c.Nif[i]))
            return mensaje(QStringLiteral("Indicar o Completar el Nif de la Cuenta ") + c.CdCt);
    return true;
}

bool ValidaDatosEconomicos(const PantallaFinca& p)
{
    if (!LeeImporte(p.Sufijo, 0))
        return mensaje(QStringLiteral("El sufijo debe ser un número"));
    // Counts characters, not value, so leading zeros matter: "007" has the three positions and "7"
    // does not.
    if (p.Sufijo.trimmed().size() != 3)
        return mensaje(QStringLiteral("El sufijo debe ser un número de 3 posiciones"));
    const auto propi = LeeEnteroRegional(p.NdPropi);
    if (!propi)
        return mensaje(QStringLiteral("Indicar el Nº de Propietarios o Locales"));
    if (*propi == 0)
        return mensaje(QStringLiteral("El Nº de Propietarios o Locales NO debe ser CERO"));
    static const QStringList periodos { "M", "B", "T", "C", "S", "A" };
    // An exact match on untrimmed text: "m" and "M " are both rejected.
    if (!periodos.contains(p.PeriLiq, Qt::CaseSensitive))
        return mensaje(QStringLiteral("Periodo Liquidación: No es 'M', 'B', 'T', 'C', 'S' ni 'A'"));
    static const QStringList fases { "FRAHONOR", "PRELIQ", "LIQUID", "CONTALIQ" };
    if (!fases.contains(p.FaseLiq, Qt::CaseSensitive))
        return mensaje(QStringLiteral("Fase Liquid. no es 'FRAHONOR', 'PRELIQ', 'LIQUID' ni 'CONTALIQ'"));
    const auto honor = LeeImporte(p.ToHonor);
    if (!honor)
        return mensaje(QStringLiteral("Indicar el Importe de los Honorarios"));
    if (honor->esCero())
        return mensaje(QStringLiteral("El Importe de los Honorarios NO debe ser CERO"));
    const auto inicio = LeeFecha(p.FeIniLiq);
    if (!inicio)
        return mensaje(QStringLiteral("Indicar Fecha Inicial de la Liquidación"));
    if (inicio->day() != 1)
        return mensaje(QStringLiteral("La Fecha Inicial del Periodo no empieza por UNO"));
    const auto fin = LeeFecha(p.FeFinLiq);
    const auto factura = LeeFecha(p.FeFraHono);
    // The end date and the invoice date go together. With neither, the record is accepted here;
    // with only one, one of the two "Poner..." messages below asks for the other or for its
    // removal.
    if (!fin && !factura)
        return true;
    if (!fin)
        return mensaje(QStringLiteral("Poner Fecha Final de Liquidación o quitar Fecha Fra.Honorarios"));
    // A day is the last of its month when the next one is day 1, which also covers leap years:
    // 28/02/2023 passes, 28/02/2024 does not because the 29th follows.
    if (fin->addDays(1).day() != 1)
        return mensaje(QStringLiteral("La Fecha Final del Periodo no es Fin de Mes"));
    if (*inicio > *fin)
        return mensaje(QStringLiteral("Fecha Inicial de Liquidación Posterior a Fecha Final"));
    if (!factura)
        return mensaje(QStringLiteral("Poner Fecha Fra.Honorarios o quitar Fecha Final Liquidación"));
    // With the test above this keeps start <= end <= invoice; an invoice dated on the end day
    // itself is accepted.
    if (*fin > *factura)
        return mensaje(QStringLiteral("Fecha Fin Liquidación Posterior a Fecha Factura de Honorarios"));
    return true;
}

bool ValidaVencimientosServicios(const PantallaFinca& p, const QDate& hoy)
{
    // Service lines are numbered from 1 to 8, the number shown in the message; index 0 is not
    // looked at.
    for (int i = 1; i <= 8; ++i) {
        // A line has an expiry as soon as its text differs from the blank date mask.
        const bool conVto = p.VtoSrv[i] != MascaraFecha();
        if (!conVto)
            continue;
        if (!p.Servi[i].isEmpty()) {
            const auto vto = LeeFecha(p.VtoSrv[i]);
            // The expiry day itself already counts as expired: with hoy at 15/03, a date of 15/03
            // fails and 16/03 passes.
            if (vto && *vto <= hoy)
                return mensaje(QStringLiteral("Vencida Linea ") + QString::number(i)
                    + QStringLiteral(". Modificar o Quitar el Vto"));
        } else {
            return mensaje(QStringLiteral("Si no hay Servicio, no hay Vencimiento"));
        }
    }
    return true;
}

FalloFinca ValidaRegistroFinca(
    const PantallaFinca& p, const CuentaEnPantalla& c, const RotulaCuenta& rotula, const QDate& hoy)
{
    if (!ValidaCodigoFinca(p.CdFin))
        return FalloFinca::Codigo;
    // The section is looked up only when the account has passed, so one run never shows messages
    // for both.
    if (!ValidaCuentaFinca(c.CdCt, rotula) || !ValidaSeccionFinca(p.SeConFin))
        return FalloFinca::Contable;
    if (!ValidaBancoCuenta(c))
        return FalloFinca::Banco;
    if (!ValidaDatosEconomicos(p))
        return FalloFinca::Economico;
    if (!ValidaVencimientosServicios(p, hoy))
        return FalloFinca::Servicios;
    return FalloFinca::Ninguno;
}

} // namespace velmor
