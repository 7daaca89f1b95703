/*
 * Validates the data for a run of invoices (entry template and counter, properties and accounts,
 * tax rate, sales section) and proposes its period and date. The checks stop at the first refusal
 * and return its text, empty when accepted; a failed read gives the pending error's text.
 * ControlaAsientoYContador returns a structure instead, with the refusal in `mensaje` or the
 * counter's code and title. The last three functions use no database and work on their argument
 * alone.
 */
#include "settlement/FunFraHonor.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunLimitesFecha.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "properties/FunMayoresFinca.h"
#include "properties/FunPropi.h"
#include "properties/SqlFincas.h"

#include <algorithm>

namespace velmor
{

// The counter's code is stored before the counter itself is checked, so after a refusal
// cdCntFactura may already be filled: callers have to look at `mensaje` first.
AsientoFraHonor ControlaAsientoYContador(const QString& cdAs, const QDate& fecha)
{
    AsientoFraHonor r;
    const auto falla = [&](const QString& m) {
        r.mensaje = m;
        return r;
    };
    if (cdAs.isEmpty())
        return falla(QStringLiteral("Indicar Código Asiento de las Facturas"));
    if (!AsientoPermitido(VlrIniAstosPermiFraHonor(QStringLiteral("G")), cdAs))
        return falla(QStringLiteral("El Asiento utilizado no está en Constantes"));
    const Base& dalvex = Estado().ConexionDalVex;
    // A code may have several rows; they are sorted by Cola and the first one supplies the
    // counter.
    std::optional<QVariantList> fila;
    if (!fincas::PrimeraFila(dalvex,
            QStringLiteral("SELECT CdCnt FROM ") + dalvex.tabla(QStringLiteral("Asien"))
                + QStringLiteral(" WHERE CdAs = ? ORDER BY Cola"),
            { cdAs }, fila))
        return falla(Err().descripcion);
    if (!fila)
        return falla(QStringLiteral("Código Asiento Inexistente"));
    if (fila->value(0).isNull())
        return falla(QStringLiteral("Asiento con Código de Contador con valor NULO"));
    const QString cdCnt = fila->value(0).toString();
    if (cdCnt.isEmpty())
        return falla(QStringLiteral("Asiento con Código de Contador Vacio"));
    r.cdCntFactura = cdCnt;
    // `fila` is reused: from here on its values 0 to 4 are TxCnt, CntAuto, CtrlDia, UDiaAnte and
    // UDiaActu.
    if (!fincas::PrimeraFila(dalvex,
            QStringLiteral("SELECT TxCnt, CntAuto, CtrlDia, UDiaAnte, UDiaActu FROM ")
                + dalvex.tabla(QStringLiteral("ContarDalVex")) + QStringLiteral(" WHERE CdCnt = ?"),
            { cdCnt }, fila))
        return falla(Err().descripcion);
    if (!fila)
        return falla(QStringLiteral("Contador ") + cdCnt + QStringLiteral(" Inexistente"));
    if (fila->value(0).isNull())
        return falla(QStringLiteral("Contador del Asiento ") + cdCnt + QStringLiteral(" con Titulo NULO"));
    if (fila->value(1).isNull())
        return falla(QStringLiteral("Test S/N Automático del Contador ") + cdCnt + QStringLiteral(" con Valor NULO"));
    if (fila->value(1).toString() != QLatin1String("S"))
        return falla(QStringLiteral("El Contador ") + cdCnt + QStringLiteral(" NO ES AUTOMATICO"));
    r.txCnt = fila->value(0).toString();
    // The date order is checked when CtrlDia is "S". A NULL here reads as an empty text and skips
    // the check, while a NULL title or CntAuto is refused above.
    if (fila->value(2).toString() == QLatin1String("S")) {
        // Each year has its own last date: UDiaAnte when working in the previous year, UDiaActu
        // otherwise.
        const bool anterior = Estado().EjerDeTrabajo == Constantes().AnnoEjerAnte;
        const QVariant v = fila->value(anterior ? 3 : 4);
        const QDate ultimo = v.isNull() ? QDate() : FechaDe(v);
        // The same day is accepted: with a last invoice on 31/03, another of 31/03 passes and one
        // of 30/03 is refused. Without a valid last date there is no limit.
        if (ultimo.isValid() && fecha < ultimo)
            return falla(QStringLiteral("La última Fra. se hizo el ") + ultimo.toString(QStringLiteral("dd/MM/yyyy")));
    }
    return r;
}

QString ControlaFincaYCuenta(int n, const QString& texto)
{
    // n tells what the text is: 1 and 2 are the first and last property codes, from which the
    // account is derived; with other values the text is already an account code. An empty property
    // code is accepted without a read.
    QString cuenta = texto;
    if (n == 1 || n == 2) {
        if (texto.isEmpty())
            return {};
        const Base& kum = Estado().DaoBaseKum;
        std::optional<QVariantList> fila;
        if (!fincas::PrimeraFila(kum,
                QStringLiteral("SELECT CdFin FROM ") + kum.tabla(QStringLiteral("Finca"))
                    + QStringLiteral(" WHERE CdFin = ?"),
                { texto }, fila))
            return Err().descripcion;
        if (!fila)
            return n == 1 ? QStringLiteral("Finca Inicial INEXISTENTE") : QStringLiteral("Finca Final INEXISTENTE");
        cuenta = CodigoCuentaFinca(Mayores().MayorFinca, texto);
    }
    const Base& dalvex = Estado().ConexionDalVex;
    std::optional<QVariantList> fila;
    if (!fincas::PrimeraFila(dalvex,
            QStringLiteral("SELECT CdCt FROM ") + dalvex.tabla(QStringLiteral("Cuenta"))
                + QStringLiteral(" WHERE CdCt = ?"),
            { cuenta }, fila))
        return Err().descripcion;
    if (fila)
        return {};
    static const char* const faltas[] = { "Cuenta Finca Inicial INEXISTENTE", "Cuenta Finca Final INEXISTENTE",
        "Cuenta de IVA INEXISTENTE", "Cuenta de Ventas INEXISTENTE" };
    // n is clamped to the table: 3 gives the VAT account's text, and a value above 4 gives the
    // last one.
    return QString::fromUtf8(faltas[std::clamp(n, 1, 4) - 1]);
}

QString ControlaPorcentajeImpuesto(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return QStringLiteral("Indicar Porcentaje o Tipo de IMPUESTO");
    const auto v = LeeImporte(texto, 4);
    if (!v)
        return QStringLiteral("El Porcentaje o Tipo de IMPUESTO, no es Número");
    // Zero is tested on the parsed value and not on the text, so different spellings of zero are
    // refused alike.
    if (v->esCero())
        return QStringLiteral("El Porcentaje o Tipo de IMPUESTO, no debe ser CERO");
    return {};
}

QString ControlaSeccionVentas(const QString& cdSe)
{
    // Trimming serves this test alone; the query compares the code as it was typed.
    if (cdSe.trimmed().isEmpty())
        return QStringLiteral("Indicar Sección de Ventas a Contabilizar las Facturas");
    const Base& dalvex = Estado().ConexionDalVex;
    std::optional<QVariantList> fila;
    if (!fincas::PrimeraFila(dalvex,
            QStringLiteral("SELECT CdSe FROM ") + dalvex.tabla(QStringLiteral("Secion")) + QStringLiteral(" WHERE CdSe = ?"),
            { cdSe }, fila))
        return Err().descripcion;
    return fila ? QString() : QStringLiteral("Sección de Ventas Inexistente en Contabilidad");
}

QString TextoPeriodo(const QString& letra)
{
    static const QStringList textos { QStringLiteral("Liquidación Mensual"), QStringLiteral("Liquidación Bimensual"),
        QStringLiteral("Liquidación Trimestral"), QStringLiteral("Liquidación Cuatrimestral"),
        QStringLiteral("Liquidación Semestral"), QStringLiteral("Liquidación Anual") };
    // The letter's position is the index in `textos`, so both must keep the same order: "T" is at
    // 2, the quarterly text. The size test is needed because indexOf finds an empty string at 0,
    // which would pass as monthly.
    const qsizetype i = letra.size() == 1 ? QStringLiteral("MBTCSA").indexOf(letra) : -1;
    return i < 0 ? QString() : textos.at(i);
}

QString PeriodoDelMes(int mes)
{
    // One letter per month, January first: 4 gives C, 6 gives S, 8 gives B and 12 gives A. A
    // number outside 1 to 12 gives M.
    static const char* const letras = "MBTCMSMBTBMA";
    return mes >= 1 && mes <= 12 ? QString(QLatin1Char(letras[mes - 1])) : QStringLiteral("M");
}

QDate FechaPropuestaFraHonor(const QDate& hoy)
{
    // The last day of the month of `hoy`: 10/02/2024 gives 29/02/2024.
    return QDate(hoy.year(), hoy.month(), hoy.daysInMonth());
}

} // namespace velmor
