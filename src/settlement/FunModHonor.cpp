/*
 * Recomputes the owners' PaHonor for a range of properties and writes their sum into each
 * property's ToHonor. SeleccionaHonorarios takes a snapshot of the range, with the RevLiq of each
 * property; ModificaHonorarios checks the percentage and hands the snapshot to recorre, which runs
 * as a job under the semaphore. NuevoPaHonor holds the arithmetic for one fee. The RevLiq read
 * with the selection has to reach the run unchanged, because the update of Finca matches on it and
 * a property that moved on in between stops the whole run.
 */
#include "settlement/FunModHonor.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/TrabajoSemaforo.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "properties/FunMayoresFinca.h"
#include "properties/RevisionLiq.h"
#include "properties/SqlFincas.h"

#include <cfenv>
#include <cmath>

namespace velmor
{

namespace
{

// The range's condition on CdFin, its values appended.
QString rango(const QString& desde, const QString& hasta, QVariantList& valores)
{
    // The values are appended in the order of their placeholders, so text and list must be used
    // together. From "010" to "020" gives " WHERE CdFin >= ? AND CdFin <= ?" with two values; with
    // both ends empty the text is empty and the statement covers the whole table.
    QStringList c;
    if (!desde.isEmpty()) {
        c << QStringLiteral("CdFin >= ?");
        valores << desde;
    }
    if (!hasta.isEmpty()) {
        c << QStringLiteral("CdFin <= ?");
        valores << hasta;
    }
    return c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.join(QStringLiteral(" AND "));
}

// A double rounded to the decimals with halves to the even digit.
double redondeoPar(double v, int decimales)
{
    // nearbyint obeys the thread's current rounding mode, so the mode is set to nearest-even for
    // the call and then put back for the rest of the program. With two decimals 0.125 becomes
    // 12.5, then 12, and returns 0.12.
    const double escala = std::pow(10.0, decimales);
    const int antes = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v * escala) / escala;
    std::fesetround(antes);
    return r;
}

enum class Fin { Hecho, Error };

// On Error either rechazo holds a text for the user or it is empty and the error stays pending;
// the caller passes both on to the job.
Fin recorre(const SeleccionHonorarios& s, const CambioHonorarios& c, const ProgresoHonorarios& progreso, QString& rechazo)
{
    const Base& kum = Estado().DaoBaseKum;
    fincas::Preparada propis(kum,
        QStringLiteral("SELECT RECNO, PaHonor FROM ") + kum.tabla(QStringLiteral("Propi"))
            + QStringLiteral(" WHERE CdFin = ? ORDER BY CdPro"));
    fincas::Preparada ponPropi(kum,
        QStringLiteral("UPDATE ") + kum.tabla(QStringLiteral("Propi")) + QStringLiteral(" SET PaHonor = ? WHERE RECNO = ?"));
    // Matching on RevLiq as well as RECNO makes the write conditional: it touches no row once
    // another change has raised the revision.
    fincas::Preparada ponFinca(kum,
        QStringLiteral("UPDATE ") + kum.tabla(QStringLiteral("Finca"))
            + QStringLiteral(" SET ToHonor = ?, RevLiq = ? WHERE RECNO = ? AND RevLiq = ?"));
    if (!propis.valida() || !ponPropi.valida() || !ponFinca.valida())
        return Fin::Error;
    const auto barras = [&](int f, int p) {
        if (progreso)
            progreso(f, p);
    };
    barras(0, 0);
    int contador = 0;
    // At least 1, since it divides the owners' bar and a range may have no owners.
    const int total = std::max(1, s.propietarios);
    for (qsizetype i = 0; i < s.fincas.size(); ++i) {
        const auto& [cdFin, recnoFinca, revLiq] = s.fincas.at(i);
        barras(int(std::lround(100.0 * double(i) / double(s.fincas.size()))), contador * 100 / total);
        if (!propis.ejecuta({ cdFin }))
            return Fin::Error;
        // The owners are copied out and the query closed before the first update, so Propi is not
        // written while it is still being read.
        QList<std::pair<qint64, QVariant>> filas;
        while (propis.q().next())
            filas << std::pair { propis.q().value(0).toLongLong(), propis.q().value(1) };
        propis.q().finish();
        // Without owners neither ToHonor nor the revision of the property is touched.
        if (filas.isEmpty())
            continue;
        Importe suma;
        for (const auto& [recno, paHonor] : filas) {
            ++contador;
            barras(int(std::lround(100.0 * double(i) / double(s.fincas.size()))), contador * 100 / total);
            if (paHonor.isNull()) {
                PonErr(94, QStringLiteral("ModificaHonorarios"),
                    QStringLiteral("Propietario de la finca ") + cdFin + QStringLiteral(" con Honorarios NULOS"));
                return Fin::Error;
            }
            const Importe nuevo = NuevoPaHonor(ImporteDe(paHonor), c);
            if (!ponPropi.ejecuta({ QVariant::fromValue(nuevo), recno }))
                return Fin::Error;
            // An update that reports no row leaves its fee out of the sum.
            if (ponPropi.q().numRowsAffected() == 0)
                continue;
            suma += nuevo;
        }
        // The sum and the raised revision go in one statement, so a selection read earlier by
        // someone else no longer matches this property.
        const auto revision = NuevaRevisionLiq(revLiq);
        if (!revision || !ponFinca.ejecuta({ QVariant::fromValue(suma), *revision, recnoFinca, revLiq }))
            return Fin::Error;
        if (ponFinca.q().numRowsAffected() != 1) {
            rechazo = TextoRevisionLiqCambiada(cdFin);
            return Fin::Error;
        }
    }
    barras(100, 100);
    return Fin::Hecho;
}

} // namespace

// In amount mode with 30 replaced by 35, a fee of 30 becomes 35 and one of 30.01 stays as it is.
Importe NuevoPaHonor(const Importe& paHonor, const CambioHonorarios& c)
{
    if (!c.porPorcentaje)
        return paHonor == c.actual ? c.nuevo : paHonor;
    // The increment is rounded, not the resulting fee. With two decimals, 33.33 at 5% gives
    // 1.6665, rounded to 1.67, and the new fee is 35.00.
    const double incremento
        = redondeoPar(paHonor.aDouble() * 0.01 * c.porcentaje, Constantes().NdDeciMonedaBase);
    return paHonor + Importe::deDouble(incremento);
}

// A failed check comes back as a value with valida false and its reason; nullopt is kept for a
// database failure, so the caller must tell the two apart.
std::optional<FincaHonorarios> CompruebaFincaHonorarios(const QString& cdFin)
{
    const Base& kum = Estado().DaoBaseKum;
    std::optional<QVariantList> fila;
    if (!fincas::PrimeraFila(kum,
            QStringLiteral("SELECT CdFin FROM ") + kum.tabla(QStringLiteral("Finca"))
                + QStringLiteral(" WHERE CdFin = ?"),
            { cdFin }, fila))
        return std::nullopt;
    if (!fila)
        return FincaHonorarios { false, QStringLiteral("La finca ") + cdFin + QStringLiteral(" ha desaparecido") };
    const Base& dalvex = Estado().ConexionDalVex;
    if (!fincas::PrimeraFila(dalvex,
            QStringLiteral("SELECT TxCt FROM ") + dalvex.tabla(QStringLiteral("Cuenta"))
                + QStringLiteral(" WHERE CdCt = ?"),
            { CodigoCuentaFinca(Mayores().MayorFinca, cdFin) }, fila))
        return std::nullopt;
    if (!fila)
        return FincaHonorarios { false, QStringLiteral("Desaparecida Cuenta Finca ") + cdFin };
    if (fila->value(0).isNull())
        return FincaHonorarios { false, QStringLiteral("Cuenta Finca ") + cdFin + QStringLiteral(" con valor NULO") };
    return FincaHonorarios { true, fila->value(0).toString() };
}

std::optional<SeleccionHonorarios> SeleccionaHonorarios(const QString& desde, const QString& hasta)
{
    const Base& kum = Estado().DaoBaseKum;
    SeleccionHonorarios s;
    QVariantList valores;
    const QString donde = rango(desde, hasta, valores);
    fincas::Filas filas;
    if (!fincas::LeeFilas(kum,
            QStringLiteral("SELECT CdFin, RECNO, RevLiq FROM ") + kum.tabla(QStringLiteral("Finca")) + donde
                + QStringLiteral(" ORDER BY CdFin"),
            valores, filas))
        return std::nullopt;
    for (const QVariantList& f : filas.filas)
        s.fincas << FincaDelRango { f.value(0).toString(), f.value(1).toLongLong(), f.value(2).toLongLong() };
    // Zero owners is a valid count, so failure is read from ok and not from the number.
    bool ok = false;
    s.propietarios = ValorUnico(kum,
        QStringLiteral("SELECT COUNT(*) FROM ") + kum.tabla(QStringLiteral("Propi")) + donde, valores, &ok)
                         .toInt();
    if (!ok)
        return std::nullopt;
    return s;
}

QString TextoVariacionDosDecimales()
{
    return QStringLiteral("El % de Variación admite como mucho dos decimales");
}

bool ModificaHonorarios(const SeleccionHonorarios& s, const CambioHonorarios& c, const ProgresoHonorarios& progreso)
{
    const Base& dalvex = Estado().ConexionDalVex;
    // A fall of more than the whole fee would leave fees below zero.
    if (c.porPorcentaje && !(std::isfinite(c.porcentaje) && c.porcentaje >= -100)) {
        // The condition is written so that NaN and the infinities are refused too. Exactly -100
        // passes and takes a fee of 50.00 to zero.
        MuestraMensaje(QStringLiteral("El % de Variación no debe ser inferior a -100"), vbInformation);
        return false;
    }
    if (c.porPorcentaje && !PorcentajeDosDecimales(c.porcentaje)) {
        MuestraMensaje(TextoVariacionDosDecimales(), vbInformation);
        return false;
    }
    TrabajoSemaforo t;
    t.origen = QStringLiteral("ModificaHonorarios");
    t.semaforo = dalvex;
    t.sinSemaforo = QStringLiteral("No se ha podido poner el semaforo");
    // Any result other than Hecho makes the job fail, with the refusal text, if there is one,
    // already placed in its output.
    t.trabajo = [&](SalidaTrabajo& r) { return recorre(s, c, progreso, r.rechazo) == Fin::Hecho; };
    t.hecho = QStringLiteral("No se han detectado Errores");
    return TrabajaBajoSemaforo(t) == FinTrabajo::Hecho;
}

} // namespace velmor
