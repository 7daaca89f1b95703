/*
 * Posts a property's calculated settlement to the ledger as one balanced entry. The checks before
 * it return the property's revision, and the movements gathered for the user come back as a list.
 * Under the semaphore, phase, revision, movements and owners are read again, and a difference
 * stops the posting. Lines gather in memory with running debit and credit sums, so the rounding
 * line can be worked out last and the entry written in one go. The property then passes from
 * LIQUID to CONTALIQ. Each step returns a Paso, and the first that is not Sigue ends the run.
 */
#include "settlement/FunContaLiq.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunAsientoLote.h"
#include "accounting/FunContadores.h"
#include "accounting/FunCuadreAsiento.h"
#include "accounting/FunSumaMovto.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/Importe.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "properties/FunMayoresFinca.h"
#include "properties/RevisionLiq.h"
#include "properties/SqlFincas.h"
#include "settlement/ContabilizaBajoSemaforo.h"
#include "settlement/ControlesFinca.h"
#include "settlement/FunLiquid.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velmor
{

namespace
{

const QString kFormato = QStringLiteral("dd/MM/yyyy");
// Day zero of the OLE automation date. Movement lines carry it where a date does not apply: the
// cancellation date of a pending receipt, the due date of a counter-movement.
const QDate kDiaCero(1899, 12, 30);
// The zero date as the movements store it.
const QDateTime kFechaCero(kDiaCero, QTime(0, 0));
const QString kVacio = QStringLiteral("");
// The three placeholders are bound in this order: property, kind, date. A query that appends this
// text must put its own parameters around them accordingly.
const QString kDondeClave = QStringLiteral(" WHERE CdFin = ? AND TipoLiq = ? AND FeLiq = ?");

// A text of the data, blank when Null.
QString texto(const QVariant& v)
{
    return v.isNull() ? kVacio : v.toString();
}

QString tabla(const Base& b, const char* t)
{
    return b.tabla(QString::fromLatin1(t));
}

// False means a database failure; true with an empty fila means that no row matched. Callers test
// the two separately, and several reuse one fila over successive queries, so they depend on it
// being emptied when nothing is found.
bool primera(const Base& b, const QString& sql, const QVariantList& v, std::optional<QVariantList>& fila)
{
    return fincas::PrimeraFila(b, sql, v, fila);
}

// The settlement number of the header; nothing when there is no header.
std::optional<QString> ndLiqDe(const QString& cdFin, const QString& tipo, const QDate& fecha, bool& ok)
{
    const Base& liq = Estado().DaoBaseLiqDeFin;
    std::optional<QVariantList> fila;
    // ok tells the two empty results apart: false is a database failure, true with nothing
    // returned is a settlement without a header.
    ok = primera(liq, QStringLiteral("SELECT NdLiq FROM ") + tabla(liq, "DtsGrals") + kDondeClave, { cdFin, tipo, fecha }, fila);
    if (!ok || !fila)
        return std::nullopt;
    return fila->value(0).toString();
}

} // namespace

// Returns the reason for refusing the date, or an empty text when it passes. ControlaFincaContaLiq
// relies on that to go on and read the same text as a date.
QString ControlaFechaLiquidacion(const QString& fecha, const QString& tipo)
{
    QString rechazo;
    const auto f = LeeFechaLiquidacion(fecha, tipo, rechazo);
    if (!f)
        return rechazo;
    const auto l = LimitesDeEjercicios();
    if (!l)
        return QStringLiteral("Las fechas de los ejercicios no están cargadas");
    // The accepted range includes its first day and excludes its last. Working in the previous
    // year, it runs from iniAnte up to but not including iniActu; otherwise from iniActu up to but
    // not including tope. If the current year starts on 1 January, that day is refused while
    // working in the previous year and is the first one accepted in the current.
    const bool anterior = Estado().EjerDeTrabajo == Constantes().AnnoEjerAnte;
    const QDate desde = anterior ? l->iniAnte : l->iniActu;
    const QDate hasta = anterior ? l->iniActu : l->tope;
    if (*f < desde)
        return QStringLiteral("Error: Fecha ANTERIOR a ") + FechaLarga(desde);
    if (*f >= hasta)
        return QStringLiteral("Error: Fecha IGUAL o Posterior a ") + FechaLarga(hasta);
    return {};
}

// This text is a key as much as a caption: cancelaMovimientos writes it on each counter-movement
// and LiquidacionContabilizada searches for it by equality. Settlement 45 gives "Liquidacion 45",
// without an accent; changing the wording would hide the settlements posted before the change.
QString TextoCancelaLiquidacion(const QString& ndLiq) { return QStringLiteral("Liquidacion ") + ndLiq; }

// Tells whether the settlement is already in the ledger, with three results: nothing after a
// database failure, an empty text when no posting is found, and otherwise the number under which
// it was posted. The proof of a posting is a movement on the property's account carrying the
// cancellation text. The number given is tried first; if it is blank or finds nothing, the
// candidates come from the owners' receipts.
std::optional<QString> LiquidacionContabilizada(
    const QString& cdFin, const QString& tipo, const QDate& fecha, const QString& ndLiq)
{
    const Base& d = Estado().ConexionDalVex;
    const MayoresFinca& m = Mayores();
    const QString cuentaFinca = CodigoCuentaFinca(m.MayorFinca, cdFin);
    std::optional<QVariantList> fila;
    // The return value speaks only of the database; whether the posting exists is left in fila,
    // which the caller must look at next.
    const auto cancelada = [&](const QString& nd) {
        return primera(d,
            QStringLiteral("SELECT RECNO FROM ") + tabla(d, "Movtos") + QStringLiteral(" WHERE CdCt = ? AND TxCo = ?"),
            { cuentaFinca, TextoCancelaLiquidacion(nd) }, fila);
    };
    if (!ndLiq.trimmed().isEmpty()) {
        if (!cancelada(ndLiq.trimmed()))
            return std::nullopt;
        if (fila)
            return ndLiq.trimmed();
    }
    // The owners' receipts of the kind: each posting's document is its settlement's number.
    fincas::Filas recibos;
    if (!fincas::LeeFilas(d,
            QStringLiteral("SELECT DISTINCT CdDo, Vto FROM ") + tabla(d, "Movtos") + QStringLiteral(" WHERE ")
                + fincas::CondicionEmpieza(QStringLiteral("CdCt")) + QStringLiteral(" AND TipVto = ?"),
            { fincas::PatronEmpieza(CodigoCuentaFinca(m.MayorPropietario, cdFin)), tipo }, recibos))
        return std::nullopt;
    // The query separates rows by the raw number and due date, so two of them can agree once the
    // number is trimmed. The set keeps each number to a single search in Movtos.
    QSet<QString> vistos;
    for (const QVariantList& r : recibos.filas) {
        const QString nd = texto(r.value(0)).trimmed();
        if (nd.isEmpty() || r.value(1).isNull() || FechaDe(r.value(1)) != fecha || vistos.contains(nd))
            continue;
        vistos.insert(nd);
        if (!cancelada(nd))
            return std::nullopt;
        if (fila)
            return nd;
    }
    return QString();
}

QString TextoLiquidacionContabilizada(const QString& cdFin, const QString& tipo, const QString& fechaTexto)
{
    return QStringLiteral("La Liquidación <") + cdFin + u' ' + tipo + u' ' + fechaTexto
        + QStringLiteral("> ya está contabilizada y no puede grabarse de nuevo");
}

// Runs the checks in order and stops at the first that fails, giving its message and the field to
// return to. A database failure also comes back as a message, taken from the pending error. When
// all pass, the message stays unset and revLiq holds the revision to hand to the posting.
ControlContaLiq ControlaFincaContaLiq(const QString& cdFin, const QString& tipo, const QString& fecha)
{
    ControlContaLiq r;
    const auto falla = [&](const QString& m, ControlContaLiq::Campo c = ControlContaLiq::Finca) {
        r.mensaje = m;
        r.campo = c;
        return r;
    };
    if (cdFin.isEmpty())
        return falla(QStringLiteral("Indicar Finca a la que desea contabilizar su Liquidación"));
    for (const QChar c : cdFin)
        if (!c.isDigit())
            return falla(QStringLiteral("Lo indicado como Código Finca NO ES UN NÚMERO"));
    const Base& kum = Estado().DaoBaseKum;
    std::optional<QVariantList> fila;
    if (!primera(kum,
            QStringLiteral("SELECT FaseLiq, RevLiq FROM ") + tabla(kum, "Finca") + QStringLiteral(" WHERE CdFin = ?"),
            { cdFin }, fila))
        return falla(Err().descripcion);
    if (!fila)
        return falla(QStringLiteral("La Finca ") + cdFin + QStringLiteral(" ha desaparecido"));
    if (fila->value(0).toString() != QLatin1String("LIQUID"))
        return falla(QStringLiteral("La 'Fase de Liquidación' de la Finca NO es 'LIQUID'"));
    // Read in the same row as the phase, so it belongs to the state that has just passed; a Null
    // counts as 0. compruebaFase later gives the caller's revision to SubeRevisionLiq and stops if
    // that fails.
    r.revLiq = fila->value(1).toLongLong();
    const Base& d = Estado().ConexionDalVex;
    const MayoresFinca& m = Mayores();
    const QString cuenta = QStringLiteral("SELECT TxCt FROM ") + tabla(d, "Cuenta") + QStringLiteral(" WHERE CdCt = ?");
    if (!primera(d, cuenta, { CodigoCuentaFinca(m.MayorClientes, cdFin) }, fila))
        return falla(Err().descripcion);
    if (!fila)
        return falla(QStringLiteral("Desaparecida Cuenta Cliente Finca ") + cdFin);
    if (fila->value(0).isNull())
        return falla(QStringLiteral("Cuenta Cliente Finca ") + cdFin + QStringLiteral(" con valor NULO"));
    const std::pair<QString, const char*> otras[] = { { m.MayorDeposito, "Cuenta Deposito Finca " },
        { m.MayorProvisionFondos, "Cuenta Prov.Fondos Finca " }, { m.MayorReservaLegal, "Cuenta ReservaLegal Finca " } };
    // These accounts need only exist, whereas the client account above must also have a text that
    // is not Null. The provision and reserve accounts are the ones anadeRecibos credits in an
    // ordinary settlement.
    for (const auto& [mayor, texto] : otras) {
        const QString cd = CodigoCuentaFinca(mayor, cdFin);
        if (!primera(d, cuenta, { cd }, fila))
            return falla(Err().descripcion);
        if (!fila)
            return falla(QString::fromUtf8(texto) + cd + QStringLiteral(" NO EXISTE"));
    }
    if (tipo != QLatin1String("D") && tipo != QLatin1String("E") && tipo != QLatin1String("O"))
        return falla(QStringLiteral("Solo Liquidaciones 'O'rdinarias, 'E'xtraordinarias o de 'D'eposito"),
            ControlContaLiq::Tipo);
    const QString f = ControlaFechaLiquidacion(fecha, tipo);
    if (!f.isEmpty())
        return falla(f, ControlContaLiq::Fecha);
    bool ok = false;
    // The date is dereferenced without a test because ControlaFechaLiquidacion has just accepted
    // the same text. This step must stay after that check.
    const auto nd = ndLiqDe(cdFin, tipo, *LeeFecha(fecha), ok);
    if (!ok)
        return falla(Err().descripcion);
    if (!nd)
        return falla(QStringLiteral("No existe Liquidación de la Finca, con esa Fecha y Tipo"));
    return r;
}

namespace
{

// A movement of the settlement as it stands now, with its state.
struct MovimientoLeido {
    MovimientoLiq m;
    // "P" while the movement is pending and "C" once cancelled; the posting accepts only "P".
    QString cSiCan;
    // Account and section are not part of what the caller hands over. The counter-movement takes
    // them from this fresh reading.
    QString cdCt;
    QString cdSe;
};

// Serves both the gathering shown to the user and the check under the semaphore, so the two lists
// are built by the same rules and can be compared directly. A settlement without a header gives an
// empty list, not a failure.
std::optional<QList<MovimientoLeido>> leeMovimientos(const QString& cdFin, const QString& tipo, const QDate& fecha)
{
    bool ok = false;
    const auto nd = ndLiqDe(cdFin, tipo, fecha, ok);
    if (!ok)
        return std::nullopt;
    QList<MovimientoLeido> r;
    if (!nd)
        return r;
    const Base& liq = Estado().DaoBaseLiqDeFin;
    const Base& d = Estado().ConexionDalVex;
    // One statement joins the prepared lines of the settlement base with the movements of the
    // accounting base. Being an inner join, it drops a prepared line whose movement is gone;
    // compruebaMovimientos then finds that Recno absent and looks for the cause.
    auto q = Consulta(liq,
        QStringLiteral("SELECT p.RcnoMvto, m.Pts, m.DoH, m.CSiCan, m.CdCt, m.CdSe FROM ") + tabla(liq, "MvPreLiq") + QStringLiteral(" p, ")
            + tabla(d, "Movtos")
            + QStringLiteral(" m WHERE m.RECNO = p.RcnoMvto AND p.CdFin = ? AND p.NdLiq = ? ORDER BY p.RcnoMvto"),
        { cdFin, *nd });
    if (!q)
        return std::nullopt;
    // An amount that cannot be read counts as zero and a Null text as blank, so a row is not lost
    // from the list because of them.
    while (q->next())
        r.append({ { q->value(0).toInt(), ImporteLeido(q->value(1)).value_or(Importe()), texto(q->value(2)) },
            texto(q->value(3)), texto(q->value(4)), texto(q->value(5)) });
    return r;
}

} // namespace

// Drops state, account and section and keeps only Recno, amount and side. This is the list to hand
// to ContabilizaLiquidacion, which compares it with a new reading before it writes anything to the
// ledger.
std::optional<QList<MovimientoLiq>> BuscaMovimientosLiquidacion(const QString& cdFin, const QString& tipo, const QDate& fecha)
{
    const auto leidos = leeMovimientos(cdFin, tipo, fecha);
    if (!leidos)
        return std::nullopt;
    QList<MovimientoLiq> r;
    r.reserve(leidos->size());
    for (const MovimientoLeido& l : *leidos)
        r.append(l.m);
    return r;
}

namespace
{

using liq::Paso;
using Linea = LineaAsiento;

// Holds the state of a single posting: an object is made for one run and not used again. The steps
// pass data to each other through its members, so they work only in the order that corre gives
// them.
class Contabilizacion : public liq::Contabilizador
{
public:
    Contabilizacion(const ParametrosContaLiq& p, const AvisosContaLiq& a)
        : m_p(p)
        , m_a(a)
        , m_d(Estado().ConexionDalVex)
    {
    }

    Paso corre(const QList<MovimientoLiq>& movimientos);

private:
    void normas(const char* t)
    {
        if (m_a.normas)
            m_a.normas(QString::fromUtf8(t));
    }
    // i counts from zero, hence the added one: over three items the steps report 33, 67 and 100.
    // With no items it reports 100 instead of dividing by zero.
    void progreso(qsizetype i, qsizetype n)
    {
        if (m_a.progreso)
            m_a.progreso(n > 0 ? int(std::lround(100.0 * double(i + 1) / double(n))) : 100);
    }
    Paso anade(const Linea& l);
    Paso graba();
    Paso sumaDepositos(const fincas::Filas& puertas);
    Paso compruebaMovimientos(const QList<MovimientoLiq>& dados);
    Paso compruebaRedondeo(const Importe& redondeo, qsizetype propietarios);
    Paso compruebaFase(const QList<MovimientoLiq>& movimientos);
    Paso leePuertas(fincas::Filas& puertas);
    Paso compruebaCuentasPropietarios(const fincas::Filas& puertas);
    Paso numera();
    Paso cancelaMovimientos(const QList<MovimientoLiq>& movimientos);
    Paso anadeRecibos(const fincas::Filas& puertas);
    Paso anadeRedondeo(qsizetype propietarios);
    QString clave() const { return u'<' + m_p.cdFin + u' ' + m_p.tipo + u' ' + m_p.fechaTexto + u'>'; }
    QString yaContabilizada() const
    {
        return QStringLiteral("La Liquidación <") + m_p.cdFin + u' ' + m_p.tipo + u' ' + m_p.fechaTexto
            + QStringLiteral("> ya ha sido contabilizada por otro puesto");
    }

    // References, not copies: the caller's parameters and callbacks must outlive the object, as
    // they do within ContabilizaLiquidacion.
    const ParametrosContaLiq& m_p;
    const AvisosContaLiq& m_a;
    Base m_d;
    ConstantesSumaMovto m_sumas;
    QString m_ndLiq;
    QString m_seConFin;
    QString m_cdAs;
    qint32 m_ndAs = 0;
    qint32 m_ndCancel = 0;
    int m_orden = 0;
    // anade is the only place that changes these sums: side "D" goes to m_debe and anything else
    // to m_haber. A line put into m_lineas by another way would leave the rounding line wrong.
    Importe m_debe;
    Importe m_haber;
    // The movements as read under the semaphore, by Recno.
    QHash<qint32, MovimientoLeido> m_leidos;
    // The entry's new lines, written at the end, and their accounts.
    QList<Linea> m_lineas;
    // Holds the codes in order of appearance as values for the IN list of graba, while m_abiertas
    // answers quickly whether an account is already there. An account with twenty lines is thus
    // listed once.
    QVariantList m_cuentas;
    QSet<QString> m_abiertas;
    // The rounding line's place among the lines, and the amounts rounded to make it.
    int m_lineaRedondeo = -1;
    qint64 m_redondeados = 0;
};

// The line kept for the entry, its account for the account rule.
Paso Contabilizacion::anade(const Linea& l)
{
    if (m_orden >= 32767)
        return falla(QStringLiteral("Asiento con más de 32767 Lineas"));
    ++m_orden;
    if (!m_abiertas.contains(l.cdCt)) {
        m_abiertas.insert(l.cdCt);
        m_cuentas << l.cdCt;
    }
    (l.doh == QLatin1String("D") ? m_debe : m_haber) += l.pts;
    m_lineas.append(l);
    return Paso::Sigue;
}

// The accounts of the entry opened to movements, then the entry with its sums.
Paso Contabilizacion::graba()
{
    // Only accounts holding something other than "N" are rewritten; those with "N" or Null stay as
    // they are. It has to wait until the last line has been added, since the list of accounts
    // grows with the lines.
    if (!EjecutaEnLista(m_d,
            QStringLiteral("UPDATE ") + tabla(m_d, "Cuenta")
                + QStringLiteral(" SET SiNoMovtosProh = 'N' WHERE SiNoMovtosProh IS NOT NULL "
                                 "AND SiNoMovtosProh <> 'N' AND CdCt IN ("),
            {}, {}, m_cuentas))
        return Paso::Falla;
    // When debit and credit already agreed, the last two values are still -1 and 0, meaning an
    // entry without a rounding line.
    const CabeceraAsiento cab { m_ndLiq, m_ndAs, m_p.fechaLiq, m_cdAs, m_lineaRedondeo, m_redondeados };
    return GrabaAsiento(m_d, cab, m_lineas, m_sumas,
               NombreAsiento(m_ndAs, m_p.fechaLiq) + QStringLiteral(" (Liquidación ") + m_ndLiq + u')', error, avisado)
        ? Paso::Sigue
        : Paso::Falla;
}

// Each owner's deposit grows by what the settlement charges, in one update: every
// owner of the settlement must still be there.
Paso Contabilizacion::sumaDepositos(const fincas::Filas& puertas)
{
    const Base& kum = Estado().DaoBaseKum;
    const Base& liq = Estado().DaoBaseLiqDeFin;
    int cambiadas = 0;
    const QString propi = tabla(kum, "Propi");
    const QString cabeceras = tabla(liq, "CabPuerta")
        + QStringLiteral(" c WHERE c.CdFin = ? AND c.TipoLiq = ? AND c.FeLiq = ?");
    // Seven values are bound: the first three are the settlement's key for the sum, the fourth is
    // the property of the owners to update, and the last three are the key again for the IN list.
    // The sum is taken per owner, so one with two header rows of 100 and 50 and a Null deposit
    // ends with 150. An owner outside the settlement is not touched.
    if (!Ejecuta(kum,
            QStringLiteral("UPDATE ") + propi
                + QStringLiteral(" SET Deposi = COALESCE(Deposi, 0) + COALESCE((SELECT SUM(c.PtsLiquid) FROM ") + cabeceras
                + QStringLiteral(" AND c.CdPro = Propi.CdPro), 0) WHERE CdFin = ? AND CdPro IN (SELECT c.CdPro FROM ")
                + cabeceras + u')',
            { m_p.cdFin, m_p.tipo, m_p.fechaLiq, m_p.cdFin, m_p.cdFin, m_p.tipo, m_p.fechaLiq }, &cambiadas))
        return Paso::Falla;
    // The updated rows are compared with the distinct owners and not with the header rows, because
    // an owner with several rows is updated only once. Codes are compared in upper case, so "a"
    // and "A" are one owner.
    QSet<QString> duenos;
    for (const QVariantList& x : puertas.filas)
        duenos.insert(x.value(1).toString().toUpper());
    if (cambiadas == duenos.size())
        return Paso::Sigue;
    // Reached only when the counts differ. The owners are read to name the first one missing; if
    // all of them are there, no name can be given and a general error is left pending instead.
    fincas::Filas hay;
    if (!fincas::LeeFilas(kum, QStringLiteral("SELECT CdPro FROM ") + propi + QStringLiteral(" WHERE CdFin = ?"),
            { m_p.cdFin }, hay))
        return Paso::Falla;
    QSet<QString> estan;
    for (const QVariantList& x : hay.filas)
        estan.insert(x.value(0).toString().toUpper());
    for (const QVariantList& x : puertas.filas)
        if (!estan.contains(x.value(1).toString().toUpper()))
            return falla(QStringLiteral("Desaparecido Propietario ") + x.value(0).toString() + x.value(1).toString());
    PonErr(E_FAIL_, QStringLiteral("ContabilizaLiquidacion"), QStringLiteral("Depósitos sin cuadrar"));
    return Paso::Falla;
}

// The settlement's movements as they stand must be exactly those gathered, each
// still pending with the amount and side it had.
Paso Contabilizacion::compruebaMovimientos(const QList<MovimientoLiq>& dados)
{
    const auto ahora = leeMovimientos(m_p.cdFin, m_p.tipo, m_p.fechaLiq);
    if (!ahora)
        return Paso::Falla;
    // The reading is kept in the object because cancelaMovimientos builds the counter-movements
    // from it, not from the caller's list.
    QHash<qint32, MovimientoLeido>& leidos = m_leidos;
    leidos.clear();
    for (const MovimientoLeido& l : *ahora)
        leidos.insert(l.m.recno, l);
    const QString recalcula = QStringLiteral(": vuelva a calcular la Liquidación ") + clave();
    const auto importe = [](const MovimientoLiq& m) { return FormateaImporte(m.pts).trimmed() + u' ' + m.doh; };
    // One added would be left out.
    QSet<qint32> vistos;
    for (const MovimientoLiq& m : dados)
        vistos.insert(m.recno);
    for (const MovimientoLeido& l : *ahora)
        if (!vistos.contains(l.m.recno))
            return falla(QStringLiteral("Los Movimientos de la Liquidación ") + clave()
                + QStringLiteral(" han cambiado en otro puesto: vuelva a buscarlos"));
    for (const MovimientoLiq& m : dados) {
        const QString mv = QStringLiteral("El Movimiento con Recno ") + QString::number(m.recno);
        const auto it = leidos.constFind(m.recno);
        // The movement is no longer in the settlement, so Movtos is asked directly to give the
        // right reason: the row is gone, it was cancelled by another posting, or it still exists
        // but was taken out of the settlement.
        if (it == leidos.cend()) {
            std::optional<QVariantList> fila;
            if (!primera(m_d, QStringLiteral("SELECT CSiCan FROM ") + tabla(m_d, "Movtos") + QStringLiteral(" WHERE RECNO = ?"),
                    { m.recno }, fila))
                return Paso::Falla;
            if (!fila)
                return falla(QStringLiteral("Se ha perdido Movimiento con Recno ") + QString::number(m.recno));
            if (texto(fila->value(0)) == QLatin1String("C"))
                return falla(mv + QStringLiteral(" ya ha sido cancelado por otro puesto"));
            return falla(mv + QStringLiteral(" ha salido de la Liquidación en otro puesto") + recalcula);
        }
        // Tested before the general state check so that a movement already cancelled gets its own
        // message, and not the advice to calculate the settlement again.
        if (it->cSiCan == QLatin1String("C"))
            return falla(mv + QStringLiteral(" ya ha sido cancelado por otro puesto"));
        if (it->cSiCan != QLatin1String("P"))
            return falla(mv + QStringLiteral(" ya no está pendiente") + recalcula);
        if (it->m != m)
            return falla(mv + QStringLiteral(" ha cambiado en otro puesto (") + importe(m) + QStringLiteral(", ahora ")
                + importe(it->m) + u')' + recalcula);
    }
    return Paso::Sigue;
}

// The rounding line is at most half a unit of the currency's last decimal for each
// amount the settlement rounded: every owner's share of each column and, in an
// ordinary settlement, the fee, its VAT, the reserve and the provision.
Paso Contabilizacion::compruebaRedondeo(const Importe& redondeo, qsizetype propietarios)
{
    const Base& liq = Estado().DaoBaseLiqDeFin;
    bool ok = false;
    const QVariant partes = ValorUnico(liq, QStringLiteral("SELECT COUNT(*) FROM ") + tabla(liq, "HistoParteProp") + kDondeClave,
        { m_p.cdFin, m_p.tipo, m_p.fechaLiq }, &ok);
    if (!ok)
        return Paso::Falla;
    // Each row of HistoParteProp counts as one rounded amount, and an ordinary settlement adds
    // four per owner. With 12 rows and 3 owners that is 12 + 4 × 3 = 24 amounts; at two decimals,
    // half a cent each allows a line of up to 0.12. The same 12 rows in another kind allow 0.06.
    const qint64 redondeados = partes.toLongLong() + (m_p.tipo == QLatin1String("O") ? 4 * qint64(propietarios) : 0);
    const Importe linea = redondeo < Importe() ? -redondeo : redondeo;
    m_redondeados = redondeados;
    if (RedondeoPosible(linea, redondeados, int(Constantes().NdDeciMonedaBase)))
        return Paso::Sigue;
    return falla(QStringLiteral("La Liquidación ") + clave() + QStringLiteral(" de la Finca ") + m_p.cdFin
        + QStringLiteral(" necesita Redondeos de ") + FormateaImporte(linea).trimmed()
        + QStringLiteral(", más de lo que dan los redondeos de ") + QString::number(redondeados)
        + QStringLiteral(" importes. No se graba nada: vuelva a calcular la Liquidación"));
}

// Under the semaphore: the phase, the revision and the movements as they stand now.
Paso Contabilizacion::compruebaFase(const QList<MovimientoLiq>& movimientos)
{
    const Base& kum = Estado().DaoBaseKum;
    std::optional<QVariantList> fase;
    if (!primera(kum, QStringLiteral("SELECT FaseLiq FROM ") + tabla(kum, "Finca") + QStringLiteral(" WHERE CdFin = ?"),
            { m_p.cdFin }, fase))
        return Paso::Falla;
    if (!fase)
        return falla(QStringLiteral("La Finca ") + m_p.cdFin + QStringLiteral(" HA DESAPARECIDO"));
    const QString f = texto(fase->value(0));
    // Looked at before the general phase check: CONTALIQ means the work is already done, which
    // deserves a different message from a property that has not reached LIQUID.
    if (f == QLatin1String("CONTALIQ"))
        return falla(yaContabilizada());
    if (f != QLatin1String("LIQUID"))
        return falla(QStringLiteral("La 'Fase de Liquidación' de la Finca NO es 'LIQUID'"));
    if (!SubeRevisionLiq(m_p.cdFin, m_p.revLiq, error))
        return Paso::Falla;
    return compruebaMovimientos(movimientos);
}

// The settlement's owners, the property's section and the settlement's number.
Paso Contabilizacion::leePuertas(fincas::Filas& puertas)
{
    const Base& liq = Estado().DaoBaseLiqDeFin;
    const Base& kum = Estado().DaoBaseKum;
    const QVariantList clave { m_p.cdFin, m_p.tipo, m_p.fechaLiq };
    normas("Inicializa Tablas a utilizar en CONTALIQ");
    // The order by owner fixes the order of the receipts in the entry, and also which row comes
    // first: its text is the one used on the provision and reserve lines.
    if (!fincas::LeeFilas(liq,
            QStringLiteral("SELECT CdFin, CdPro, TxCo, PtsLiquid, ImProvFon, ImResLegal FROM ") + tabla(liq, "CabPuerta")
                + kDondeClave + QStringLiteral(" ORDER BY CdPro"),
            clave, puertas))
        return Paso::Falla;
    // Besides refusing an empty settlement, this guarantees the first row that anadeRecibos reads
    // without a test.
    if (puertas.filas.isEmpty())
        return falla(QStringLiteral("Sin Liquidaciones en Finca, Tipo y Fecha"));
    if (m_a.progreso)
        m_a.progreso(0);
    std::optional<QVariantList> fila;
    if (!primera(kum, QStringLiteral("SELECT SeConFin FROM ") + tabla(kum, "Finca") + QStringLiteral(" WHERE CdFin = ?"),
            { m_p.cdFin }, fila))
        return Paso::Falla;
    if (!fila)
        return falla(QStringLiteral("La Finca ") + m_p.cdFin + QStringLiteral(" HA DESAPARECIDO"));
    m_seConFin = texto(fila->value(0));
    if (!primera(liq, QStringLiteral("SELECT NdLiq FROM ") + tabla(liq, "DtsGrals") + kDondeClave, clave, fila))
        return Paso::Falla;
    if (!fila)
        return falla(QStringLiteral("Liquidación <") + m_p.cdFin + u' ' + m_p.tipo + u' ' + m_p.fechaTexto
            + QStringLiteral("> HA DESAPARECIDO"));
    // The number goes into the cancellation text, the entry's header and the entry's name, so this
    // step must come before cancelaMovimientos.
    m_ndLiq = texto(fila->value(0));
    return Paso::Sigue;
}

// Every receipt needs its owner's account, before anything is written.
Paso Contabilizacion::compruebaCuentasPropietarios(const fincas::Filas& puertas)
{
    const Base& kum = Estado().DaoBaseKum;
    // A single query brings every owner account of the property by its prefix, and the owners are
    // then looked up in memory. The codes are put in upper case on both sides so that case alone
    // does not make an account look missing.
    auto q = Consulta(m_d,
        QStringLiteral("SELECT CdCt FROM ") + tabla(m_d, "Cuenta") + QStringLiteral(" WHERE ")
            + fincas::CondicionEmpieza(QStringLiteral("CdCt")),
        { fincas::PatronEmpieza(CodigoCuentaFinca(Mayores().MayorPropietario, m_p.cdFin)) });
    if (!q)
        return Paso::Falla;
    QSet<QString> cuentas;
    while (q->next())
        cuentas.insert(q->value(0).toString().toUpper());
    for (const QVariantList& x : puertas.filas) {
        const QString cdPro = x.value(1).toString();
        const QString cd = CodigoCuentaPropietario(x.value(0).toString(), cdPro);
        if (cuentas.contains(cd.toUpper()))
            continue;
        // The road: the owner deleted since the save leaves the settlement to be
        // calculated again; one still there gets his account back.
        std::optional<QVariantList> propi;
        if (!primera(kum,
                QStringLiteral("SELECT CdPro FROM ") + tabla(kum, "Propi") + QStringLiteral(" WHERE CdFin = ? AND CdPro = ?"),
                { m_p.cdFin, cdPro }, propi))
            return Paso::Falla;
        const QString no = QStringLiteral("Cuenta Propietario ") + cd + QStringLiteral(" NO EXISTE: ");
        if (!propi)
            return falla(no + QStringLiteral("el Propietario ") + cdPro + QStringLiteral(" de la Finca ") + m_p.cdFin
                + QStringLiteral(" se anuló después de grabar la Liquidación ") + clave()
                + QStringLiteral(". Devuelva la Finca a la Fase 'PRELIQ' en el Mantenimiento del Fichero de Fincas "
                                 "y vuelva a calcular la Liquidación"));
        return falla(no + QStringLiteral("dé de alta la Cuenta del Propietario ") + cdPro
            + QStringLiteral(" en «Mantenimiento Fichero de Propietarios» y vuelva a contabilizar la Liquidación"));
    }
    return Paso::Sigue;
}

// The cancellation and entry numbers.
Paso Contabilizacion::numera()
{
    const NumeroContador nc = DimeNdCancel(m_p.fechaLiq);
    if (!nc.dado()) {
        // A message is made up here only when the counter failed for a reason other than the
        // database, or left no error pending. Otherwise the pending error already explains the
        // failure.
        if (nc.resultado != Numeracion::ErrorBd || Err().numero == 0)
            return falla(QStringLiteral("No se ha obtenido Nº de Cancelación para el ") + m_p.fechaTexto);
        return Paso::Falla;
    }
    const NumeroContador as = ACTCONTADOR(QStringLiteral("AS"), m_p.fechaLiq);
    if (!as.dado()) {
        if (as.resultado != Numeracion::ErrorBd || Err().numero == 0)
            return falla(QStringLiteral("El Contador AS no da Nº de Asiento para el ") + m_p.fechaTexto);
        return Paso::Falla;
    }
    m_ndCancel = nc.numero;
    m_ndAs = as.texto.toInt();
    m_cdAs = VlrIniAstoContaLiq(QStringLiteral("G"), QString());
    return Paso::Sigue;
}

// Each movement gets a line on its own account and section for the same amount on the opposite
// side: 120 on "D" is answered by 120 on "H", which leaves the account at zero. The originals are
// marked as cancelled afterwards, in one call.
Paso Contabilizacion::cancelaMovimientos(const QList<MovimientoLiq>& movimientos)
{
    // The distributed movements cancelled, each with its counter-movement.
    normas("Cancela los Movimientos Incluidos en la Liquidación");
    const QString txLiq = TextoCancelaLiquidacion(m_ndLiq);
    QList<qint32> cancelados;
    for (qsizetype i = 0; i < movimientos.size(); ++i) {
        progreso(i, movimientos.size());
        const qint32 recno = movimientos.at(i).recno;
        const auto it = m_leidos.constFind(recno);
        if (it == m_leidos.cend())
            return falla(QStringLiteral("Se ha perdido Movimiento con Recno ") + QString::number(recno));
        Linea l;
        l.cdCt = it->cdCt;
        l.pts = it->m.pts;
        l.doh = it->m.doh == QLatin1String("D") ? QStringLiteral("H") : QStringLiteral("D");
        l.cdSe = it->cdSe;
        // The counter-movement is born cancelled, with the same date and cancellation number that
        // CancelaMovtos gives the original below, so the two can be matched as a pair.
        l.cSiCan = QStringLiteral("C");
        l.efCan = m_p.fechaLiq;
        l.vto = kFechaCero;
        l.tipVto = kVacio;
        l.txCo = txLiq;
        l.ndCancel = m_ndCancel;
        if (anade(l) != Paso::Sigue)
            return Paso::Falla;
        cancelados << recno;
    }
    // All of them at once, each still pending.
    const auto noCancelado = CancelaMovtos(m_d, cancelados, m_p.fechaLiq, m_ndCancel, EstadoACancelar::Pendiente);
    if (!noCancelado)
        return Paso::Falla;
    // Zero means that all were cancelled; any other value is the Recno of one that was no longer
    // pending. Nothing at all, handled just above, is a database failure.
    if (*noCancelado != 0)
        return falla(QStringLiteral("El Movimiento con Recno ") + QString::number(*noCancelado)
            + QStringLiteral(" ya ha sido cancelado por otro puesto"));
    if (m_a.progreso)
        m_a.progreso(100);
    return Paso::Sigue;
}

// The owners' receipts, their deposits, and the provision and reserve lines.
Paso Contabilizacion::anadeRecibos(const fincas::Filas& puertas)
{
    // One receipt per owner.
    normas("Contabiliza los recibos de los Propietarios");
    if (m_a.progreso)
        m_a.progreso(0);
    const QString textoLiq = texto(puertas.filas.first().value(2));
    Importe provision, reserva;
    const bool ordinaria = m_p.tipo == QLatin1String("O");
    const bool deposito = m_p.tipo == QLatin1String("D");
    for (qsizetype i = 0; i < puertas.filas.size(); ++i) {
        progreso(i, puertas.filas.size());
        const QVariantList& x = puertas.filas.at(i);
        const QString cdFin = x.value(0).toString();
        const QString cdPro = x.value(1).toString();
        Linea l;
        l.cdCt = CodigoCuentaPropietario(cdFin, cdPro);
        l.pts = ImporteLeido(x.value(3)).value_or(Importe());
        // A receipt of zero has nothing to collect, so it is written as already cancelled. The
        // line is still made, which gives each header row its receipt in the entry.
        l.cSiCan = l.pts.esCero() ? QStringLiteral("C") : QStringLiteral("P");
        l.efCan = kFechaCero;
        l.vto = m_p.fechaLiq;
        l.tipVto = m_p.tipo;
        l.cdSe = m_seConFin;
        l.txCo = texto(x.value(2));
        l.doh = QStringLiteral("D");
        if (anade(l) != Paso::Sigue)
            return Paso::Falla;
        // Provision and reserve are gathered only in an ordinary settlement. In the other kinds
        // both totals remain zero, and the two lines further down are not made.
        if (ordinaria) {
            provision += ImporteLeido(x.value(4)).value_or(Importe());
            reserva += ImporteLeido(x.value(5)).value_or(Importe());
        }
    }
    // Only a deposit settlement raises the owners' deposits. A failure here stops the run before
    // graba, so no entry line has yet been written.
    if (deposito && sumaDepositos(puertas) != Paso::Sigue)
        return Paso::Falla;
    if (m_a.progreso)
        m_a.progreso(100);
    normas("Realiza Movimientos de Deposito");

    // Makes one credit line for the whole property and not one per owner: provisions of 30 and 20
    // from two owners become a single line of 50 on "H", left pending and due on the settlement's
    // date.
    const auto especial = [&](const QString& mayor, const Importe& importe) {
        Linea l;
        l.cdCt = CodigoCuentaFinca(mayor, m_p.cdFin);
        l.cSiCan = QStringLiteral("P");
        l.efCan = kFechaCero;
        l.vto = m_p.fechaLiq;
        l.tipVto = m_p.tipo;
        l.cdSe = m_seConFin;
        l.txCo = textoLiq;
        l.pts = importe;
        l.doh = QStringLiteral("H");
        return anade(l);
    };
    const MayoresFinca& m = Mayores();
    normas("Realiza Movimientos de Provision de Fondos");
    if (!provision.esCero() && especial(m.MayorProvisionFondos, provision) != Paso::Sigue)
        return Paso::Falla;
    normas("Realiza Movimientos de Reserva Legal");
    if (!reserva.esCero() && especial(m.MayorReservaLegal, reserva) != Paso::Sigue)
        return Paso::Falla;
    return Paso::Sigue;
}

// The rounding line, when the lines do not balance.
Paso Contabilizacion::anadeRedondeo(qsizetype propietarios)
{
    const MayoresFinca& m = Mayores();
    normas("Realiza Movimiento de Descuadre");
    // By now every other line is in, so the difference is what the entry lacks to balance. With
    // 1000.03 on debit and 1000.00 on credit the line is 0.03 on "H"; with 999.98 on debit it is
    // 0.02 on "D". Equal sums make no line, and the account for differences is then not required.
    if (m_debe != m_haber) {
        if (compruebaRedondeo(m_debe - m_haber, propietarios) != Paso::Sigue)
            return Paso::Falla;
        Linea l;
        l.cdCt = CodigoCuentaFinca(m.MayorDescuadres, m_p.cdFin);
        // The rounding account must exist, as the owners' do: else all is rolled back.
        std::optional<QVariantList> cuenta;
        if (!primera(m_d, QStringLiteral("SELECT CdCt FROM ") + tabla(m_d, "Cuenta") + QStringLiteral(" WHERE CdCt = ?"),
                { l.cdCt }, cuenta))
            return Paso::Falla;
        if (!cuenta)
            return falla(QStringLiteral("Cuenta Descuadres ") + l.cdCt + QStringLiteral(" NO EXISTE"));
        l.cSiCan = QStringLiteral("P");
        l.efCan = kFechaCero;
        l.vto = m_p.fechaLiq;
        l.tipVto = m_p.tipo;
        l.cdSe = m_seConFin;
        l.txCo = QStringLiteral("RedondeosLiquidación");
        const bool debeMenor = m_debe < m_haber;
        l.pts = debeMenor ? m_haber - m_debe : m_debe - m_haber;
        l.doh = debeMenor ? QStringLiteral("D") : QStringLiteral("H");
        // Taken before anade appends the line, so the current size is the index it is about to
        // receive.
        m_lineaRedondeo = int(m_lineas.size());
        if (anade(l) != Paso::Sigue)
            return Paso::Falla;
    }
    return Paso::Sigue;
}

// The order matters: everything that can be checked beforehand comes before numera draws numbers
// from the counters, the cancelled movements and receipts come before the rounding line that
// balances them, and graba comes after all lines exist. The phase changes last.
Paso Contabilizacion::corre(const QList<MovimientoLiq>& movimientos)
{
    const auto sumas = ConstantesSumaMovtoEmpresa(QStringLiteral("ContabilizaLiquidacion"));
    if (!sumas)
        return Paso::Falla;
    m_sumas = *sumas;
    const Base& liq = Estado().DaoBaseLiqDeFin;
    const Base& kum = Estado().DaoBaseKum;
    fincas::Filas puertas;
    if (compruebaFase(movimientos) != Paso::Sigue || leePuertas(puertas) != Paso::Sigue
        || compruebaCuentasPropietarios(puertas) != Paso::Sigue || numera() != Paso::Sigue
        || cancelaMovimientos(movimientos) != Paso::Sigue || anadeRecibos(puertas) != Paso::Sigue
        || anadeRedondeo(puertas.filas.size()) != Paso::Sigue)
        return Paso::Falla;
    if (graba() != Paso::Sigue)
        return Paso::Falla;
    normas("Memoriza Finalización Proceso 'CONTALIQ'");
    // Every prepared line of the property goes: the next cycle starts without any.
    if (!Ejecuta(liq, QStringLiteral("DELETE FROM ") + tabla(liq, "MvPreLiq") + QStringLiteral(" WHERE CdFin = ?"),
            { m_p.cdFin }))
        return Paso::Falla;
    int cambiadas = 0;
    // The phase is part of the condition, so the update itself confirms that the property was
    // still in LIQUID. If no row changes, another station got there first and the posting is
    // refused even at this point.
    if (!Ejecuta(kum,
            QStringLiteral("UPDATE ") + tabla(kum, "Finca")
                + QStringLiteral(" SET FaseLiq = 'CONTALIQ' WHERE CdFin = ? AND FaseLiq = 'LIQUID'"),
            { m_p.cdFin }, &cambiadas))
        return Paso::Falla;
    return cambiadas == 1 ? Paso::Sigue : falla(yaContabilizada());
}

} // namespace

// Expects the list from BuscaMovimientosLiquidacion and the revision from ControlaFincaContaLiq;
// if either no longer matches the data, the posting is refused. A new Contabilizacion is made
// inside the callback, so its work begins only when the semaphore helper calls it, and termina
// turns the last Paso into the outcome handed back.
FinContaLiq ContabilizaLiquidacion(const ParametrosContaLiq& p, const QList<MovimientoLiq>& movimientos, const AvisosContaLiq& avisos)
{
    return liq::ContabilizaBajoSemaforo<FinContaLiq>(QStringLiteral("ContabilizaLiquidacion"),
        QStringLiteral("Proceso Finalizado sin detectar errores"), [&](SalidaTrabajo& s) {
            Contabilizacion c(p, avisos);
            return c.termina(c.corre(movimientos), s);
        });
}

} // namespace velmor
