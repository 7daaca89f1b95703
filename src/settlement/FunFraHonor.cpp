/*
 * Invoices the fees of managed properties whose phase is "CONTALIQ" and moves each invoiced one on
 * to "FRAHONOR". BuscaFincasAFacturar builds the selection and asks for confirmation;
 * ConfeccionaFacturasHonorarios then runs it as one job under the semaphore, with its questions
 * put before the work begins. For each property the work reads the row again, draws an invoice
 * number, writes the header in DtsGrals, posts the journal entry and finally updates the property.
 * The revision read at selection time ties these steps together: a property changed in between is
 * refused. Refusals travel as text and database failures as the pending error, so an empty text on
 * failure means the pending error is the one to show.
 */
#include "settlement/FunFraHonor.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunContadores.h"
#include "accounting/FunCuadreAsiento.h"
#include "accounting/FunEscribeAsiento.h"
#include "accounting/FunLimitesFecha.h"
#include "accounting/FunSumaMovto.h"
#include "core/Estado.h"
#include "core/FlsDatNif.h"
#include "core/FunTablas.h"
#include "core/GrabaCambios.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/TrabajoSemaforo.h"
#include "core/Transaccion.h"
#include "properties/FunMayoresFinca.h"
#include "properties/RevisionLiq.h"
#include "properties/SqlFincas.h"
#include "settlement/FunContaLiq.h"
#include "settlement/FunModHonor.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <optional>

namespace velmor
{

namespace
{

// Stands for "no date": it replaces a Null last-invoice date when a property is read and is
// written as the cancellation date of new movements.
const QDate kDiaCero(1899, 12, 30);
constexpr std::int32_t kErrDesbordamiento = 6;
// Fields written empty hold the empty text, not Null.
const QString kVacio = QStringLiteral("");

// The run's state: its error text, the statements it repeats, the administrator.
struct Corrida {
    // Held by reference, so the parameters must outlive the run's state.
    const ParametrosFraHonor& p;
    ConstantesSumaMovto sumas;
    // Filled when a rule refuses the run. Left empty on a database failure, whose reason is then
    // the pending error.
    QString error;
    double tpc = 0;
    QString kumPais, kumNif, kumTxNif, kumDirec, kumTxMuni, kumTxProvi;
    // Properties (in capitals) whose earlier cycle the user chose to delete.
    QSet<QString> borraPrevia;
    // The invoice the user chose to delete was gone by the run.
    bool desaparecida = false;
    // The widths of the header's tax-data fields.
    std::optional<AnchosCampos> anchos;
};

// Sigue goes on to the next step. Falla stops the run, with its reason in Corrida::error or, if
// that is empty, in the pending error. Abandona is used when the caller's `sigue` callback answers
// false after the last property.
enum class Paso { Sigue, Falla, Abandona };

// The first row of a keyed look-up; Falla with the error pending on failure.
bool primera(const Base& b, const QString& sql, const QVariantList& v, std::optional<QVariantList>& fila)
{
    // Two outcomes must be told apart by the callers: false is a database failure, while true with
    // `fila` empty means that no row has the key.
    return fincas::PrimeraFila(b, sql, v, fila);
}

// Loads the tax identity of the active company, which is copied into every invoice header. It runs
// once, before the first property, so a missing company stops the run before any number is drawn.
Paso administrador(Corrida& c)
{
    const Base& velmor = Estado().ConexionVelmor;
    const QString key = Estado().KeyEmpActiva;
    std::optional<QVariantList> fila;
    if (!primera(velmor,
            QStringLiteral("SELECT EM_CdPais, EM_Nif FROM ") + velmor.tabla(QStringLiteral("Nw_Empresas"))
                + QStringLiteral(" WHERE EM_KeyEmp = ?"),
            { key }, fila))
        return Paso::Falla;
    if (!fila) {
        c.error = QStringLiteral("Desaparecida la empresa ") + key;
        return Paso::Falla;
    }
    c.kumPais = fila->value(0).toString();
    c.kumNif = fila->value(1).toString();
    // Only the existence of the row matters here; its column is not used. The texts come from the
    // directory functions below, which are called once the row is known to be there.
    if (!primera(velmor,
            QStringLiteral("SELECT CdDir FROM ") + velmor.tabla(QStringLiteral("DatNif"))
                + QStringLiteral(" WHERE DN_CdPais = ? AND DN_Nif = ? AND CdDir = ?"),
            { c.kumPais, c.kumNif, QStringLiteral("000") }, fila))
        return Paso::Falla;
    if (!fila) {
        c.error = QStringLiteral("Desaparecido NIF de la empresa ") + key;
        return Paso::Falla;
    }
    const QString d = QStringLiteral("000");
    c.kumTxNif = DimeTxDeNif(c.kumPais, c.kumNif, d);
    c.kumDirec = DimeDirNif(c.kumPais, c.kumNif, d);
    c.kumTxMuni = DimePobNif(c.kumPais, c.kumNif, d);
    c.kumTxProvi = DimeProviNif(c.kumPais, c.kumNif, d);
    return Paso::Sigue;
}

// The opening of several messages, without a full stop, because each caller adds its own ending.
QString textoFactura(const QString& cdFin, const QDate& fecha)
{
    return QStringLiteral("La Factura de Honorarios de la Finca ") + cdFin + QStringLiteral(" al ")
        + fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

// The refusal of a property another workstation invoiced first.
QString textoYaConfeccionada(const QString& cdFin)
{
    return QStringLiteral("La Factura de Honorarios de la Finca ") + cdFin
        + QStringLiteral(" ya ha sido confeccionada por otro puesto");
}

// The earlier cycle of a property's invoice of the date, as the duplicate path finds it.
struct CicloAnterior {
    QString ndFra;
    QString ndLiq;
    QString rechazo; // why it may not be deleted: empty when it may
};

// The earlier cycle whose header holds ndFra and ndLiq. It may not be deleted when it
// went on past its invoice: a settlement of its key was posted, its header names a
// settlement, or its fee line on the property's own account is gone or a line of its
// entry was cancelled (a posting, a payment, or the property deleted and made again
// takes them). False with the error pending.
bool leeCicloAnterior(const QString& cdFin, const QDate& fecha, const QVariantList& cabecera, CicloAnterior& ciclo)
{
    // Reset first, so that a reused object cannot carry over a refusal from another property.
    ciclo = {};
    // The row must hold NdFra in column 0 and NdLiq in column 1. Both callers build it in that
    // order, one from its query and the other from the stored header list.
    ciclo.ndFra = cabecera.value(0).toString().trimmed();
    ciclo.ndLiq = cabecera.value(1).toString().trimmed();
    // Kind "O" is the kind under which `cabecera` writes the invoice headers, so the key asked
    // about is the header's own.
    const auto contabilizada = LiquidacionContabilizada(cdFin, QStringLiteral("O"), fecha, ciclo.ndLiq);
    if (!contabilizada)
        return false;
    const QString noSe = textoFactura(cdFin, fecha) + QStringLiteral(" no se confecciona: ");
    const QString resto = QStringLiteral(". No se borra su Ciclo Anterior ni se graba nada: si la Finca ya se facturó, "
                                         "corrija la Fecha de su Ultima Factura de Honorarios en el Mantenimiento del "
                                         "Fichero de Fincas");
    const QString suFactura = ciclo.ndFra.isEmpty() ? QStringLiteral("su Cabecera de Liquidación")
                                                    : QStringLiteral("su Factura ") + ciclo.ndFra;
    // Tested before the header's own NdLiq, because the posted settlement may have another number
    // than the one in the header. The message names the number that was found.
    if (!contabilizada->isEmpty()) {
        ciclo.rechazo = noSe + QStringLiteral("su Liquidación ") + *contabilizada + QStringLiteral(" <") + cdFin
            + QStringLiteral(" O ") + fecha.toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral("> ya está contabilizada") + resto;
        return true;
    }
    // A new header is written with NdLiq empty, so any text here shows that a settlement has taken
    // the invoice since.
    if (!ciclo.ndLiq.isEmpty()) {
        ciclo.rechazo = noSe + suFactura + QStringLiteral(" ya está en la Liquidación ") + ciclo.ndLiq + resto;
        return true;
    }
    // A header without invoice number has no entry of its own.
    if (ciclo.ndFra.isEmpty())
        return true;
    // The entry is found by the two marks AsientoFactura puts on each of its lines: the invoice
    // number in CdDo and the property in SuRefer.
    const Base& dalvex = Estado().ConexionDalVex;
    fincas::Filas movtos;
    if (!fincas::LeeFilas(dalvex,
            QStringLiteral("SELECT CSiCan, Chafe, CdCt, CdCo FROM ") + dalvex.tabla(QStringLiteral("Movtos"))
                + QStringLiteral(" WHERE CdDo = ? AND SuRefer = ?"),
            { ciclo.ndFra, cdFin }, movtos))
        return false;
    const QString cuentaFinca = CodigoCuentaFinca(Mayores().MayorFinca, cdFin);
    bool cancelada = false;
    bool honorarios = false;
    for (const QVariantList& m : movtos.filas) {
        // Lines of the same invoice number and property but of another date belong to some other
        // entry and do not count.
        if (FechaDe(m.value(1)) != fecha)
            continue;
        // AsientoFactura writes each line with "P", pending. One line with any other value is
        // enough to refuse the deletion.
        cancelada = cancelada || m.value(0).toString().trimmed() != QLatin1String("P");
        // The fee line is the one on the property's own account with concept "HO", the fourth line
        // of AsientoFactura. If the header has an invoice number but no line of the date is found,
        // this stays false and the cycle is refused as well.
        honorarios = honorarios
            || (m.value(2).toString().trimmed().compare(cuentaFinca, Qt::CaseInsensitive) == 0
                && m.value(3).toString().trimmed().compare(QLatin1String("HO"), Qt::CaseInsensitive) == 0);
    }
    if (cancelada)
        ciclo.rechazo = noSe + suFactura + QStringLiteral(" tiene movimientos cancelados") + resto;
    else if (!honorarios)
        ciclo.rechazo = noSe + suFactura + QStringLiteral(" ya no tiene su línea de Honorarios en la Cuenta ")
            + cuentaFinca + resto;
    return true;
}

// The earlier cycle's header of the property and date with its journal entry, its
// movements taken out of the yearly sums first; a header without invoice number has
// no entry of its own.
Paso borraCicloAnterior(Corrida& c, const QString& cdFin, const QString& ndFra)
{
    // Works on the decision already taken by leeCicloAnterior and makes no check of its own, so it
    // must be called only after that function has left `rechazo` empty.
    const Base& dalvex = Estado().ConexionDalVex;
    fincas::Filas movtos;
    if (!ndFra.trimmed().isEmpty() && !fincas::LeeFilas(dalvex,
            QStringLiteral("SELECT RECNO, Chafe FROM ") + dalvex.tabla(QStringLiteral("Movtos"))
                + QStringLiteral(" WHERE CdDo = ? AND SuRefer = ? ORDER BY RECNO"),
            { ndFra, cdFin }, movtos))
        return Paso::Falla;
    // Prepared once and executed for each line of the entry.
    fincas::Preparada quita(dalvex,
        QStringLiteral("DELETE FROM ") + dalvex.tabla(QStringLiteral("Movtos")) + QStringLiteral(" WHERE RECNO = ?"));
    if (!quita.valida())
        return Paso::Falla;
    for (const QVariantList& m : movtos.filas) {
        if (FechaDe(m.value(1)) != c.p.fecha)
            continue;
        const qint32 recno = m.value(0).toInt();
        // The factor -1 takes the amount back out of the sums. The call gets only the record
        // number, so it has to come before the row is deleted.
        if (!SumaMovto(recno, -1, QStringLiteral("N"), c.sumas)) {
            // A refusal that left no error pending gets one here; otherwise the run would stop
            // with no reason to show.
            if (Err().numero == 0)
                PonErr(E_FAIL_, QStringLiteral("ConfeccionaFacturasHonorarios"),
                    QStringLiteral("No se puede descontar el movimiento ") + QString::number(recno));
            return Paso::Falla;
        }
        if (!quita.ejecuta({ recno }))
            return Paso::Falla;
    }
    // The header is deleted too, which frees the key of property, kind and date for the INSERT
    // that `cabecera` makes next.
    const Base& liq = Estado().DaoBaseLiqDeFin;
    return Ejecuta(liq,
               QStringLiteral("DELETE FROM ") + liq.tabla(QStringLiteral("DtsGrals"))
                   + QStringLiteral(" WHERE CdFin = ? AND TipoLiq = ? AND FeLiq = ?"),
               { cdFin, QStringLiteral("O"), c.p.fecha })
        ? Paso::Sigue
        : Paso::Falla;
}

// The invoice header row; a header already there goes through the duplicate question.
Paso cabecera(Corrida& c, const FincaAFacturar& f, const FacturaHonorarios& fra, const QVariant& ndVvdas,
    const QString& finPais, const QString& finNif)
{
    // Four cases meet here. No header and no consent: a plain insert. No header although the user
    // agreed to delete one: the run stops as "desaparecida". A header without consent: another
    // workstation made it after the questions. A header with consent: the old cycle is deleted and
    // the new header takes its place.
    const Base& liq = Estado().DaoBaseLiqDeFin;
    std::optional<QVariantList> previa;
    if (!primera(liq,
            QStringLiteral("SELECT NdFra, NdLiq FROM ") + liq.tabla(QStringLiteral("DtsGrals"))
                + QStringLiteral(" WHERE CdFin = ? AND TipoLiq = ? AND FeLiq = ?"),
            { f.cdFin, QStringLiteral("O"), c.p.fecha }, previa))
        return Paso::Falla;
    // The set holds the codes in capitals, so the code must be put in capitals for each look-up.
    if (!previa && c.borraPrevia.contains(f.cdFin.toUpper())) {
        c.desaparecida = true;
        c.error = QStringLiteral("La factura no se puede anular porque") + SaltosDeLinea(2)
            + QStringLiteral("¡¡HA DESAPARECIDO!!. Se anula Proceso");
        return Paso::Falla;
    }
    if (previa) {
        // Under the semaphore: a posted cycle is never deleted, whatever was answered.
        CicloAnterior ciclo;
        if (!leeCicloAnterior(f.cdFin, c.p.fecha, *previa, ciclo))
            return Paso::Falla;
        if (!ciclo.rechazo.isEmpty()) {
            c.error = ciclo.rechazo;
            return Paso::Falla;
        }
        if (!c.borraPrevia.contains(f.cdFin.toUpper())) {
            c.error = textoYaConfeccionada(f.cdFin);
            return Paso::Falla;
        }
        // Deleting happens here, inside the work, and not when the user answers. If it fails, its
        // result is handed on and the new header is not written.
        const Paso b = borraCicloAnterior(c, f.cdFin, previa->value(0).toString());
        if (b != Paso::Sigue)
            return b;
    }
    const QString d = QStringLiteral("000");
    // `campos` and `valores` run in parallel, position by position, and must stay of the same
    // length: the INSERT makes one placeholder per name.
    const QStringList campos { QStringLiteral("CdFin"), QStringLiteral("TipoLiq"), QStringLiteral("FeLiq"),
        QStringLiteral("NdLiq"), QStringLiteral("NdFra"), QStringLiteral("NdVvdas"), QStringLiteral("PtsBase"),
        QStringLiteral("TpcIva"), QStringLiteral("KUM_CdPais"), QStringLiteral("KUM_Nif"),
        QStringLiteral("KUM_TxNif"), QStringLiteral("KUM_Direc"), QStringLiteral("KUM_TxMuni"),
        QStringLiteral("KUM_TxProvi"), QStringLiteral("Finca_CdPais"), QStringLiteral("Finca_Nif"),
        QStringLiteral("Finca_TxNif"), QStringLiteral("Finca_Direc"), QStringLiteral("Finca_TxMuni"),
        QStringLiteral("Finca_TxProvi") };
    QVariantList valores { f.cdFin, QStringLiteral("O"), c.p.fecha, kVacio, fra.ndFra, ndVvdas,
        QVariant::fromValue(fra.base), QVariant::fromValue(Importe::deDouble(fra.tpcIva)), c.kumPais, c.kumNif,
        c.kumTxNif, c.kumDirec, c.kumTxMuni, c.kumTxProvi, finPais, finNif, DimeTxDeNif(finPais, finNif, d),
        DimeDirNif(finPais, finNif, d), DimePobNif(finPais, finNif, d),
        DimeProviNif(finPais, finNif, d) };
    // The tax data are the printed invoice's copy: a directory text longer than its field
    // (a postal code before a town of full length) is refused.
    if (!c.anchos)
        c.anchos.emplace(liq, QStringLiteral("DtsGrals"));
    // These are positions in `campos`: 10 to 13 are the administrator's texts and 16 to 19 the
    // property's, so a field inserted before them shifts the numbers here and the limit of 16
    // below. The widths are read at the first header of the run and kept for the rest.
    for (const int i : { 10, 11, 12, 13, 16, 17, 18, 19 }) {
        const bool kum = i < 16;
        c.error = DatoNifQueNoCabe(*c.anchos, campos.at(i), valores.at(i).toString(), kum ? c.kumPais : finPais,
            kum ? c.kumNif : finNif);
        if (!c.error.isEmpty())
            return Paso::Falla;
    }
    return Ejecuta(liq,
               QStringLiteral("INSERT INTO ") + liq.tabla(QStringLiteral("DtsGrals")) + QStringLiteral(" (")
                   + campos.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                   + QStringList(campos.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')',
               valores)
        ? Paso::Sigue
        : Paso::Falla;
}

// The selected property as it stands now, not as it was selected: Sigue with its
// row in `f` and the months to invoice; Falla with the refusal in `error` (or the
// error pending) when another workstation has invoiced it since.
Paso fincaVigente(const FincaAFacturar& seleccionada, const QDate& fecha, FincaAFacturar& f, qint64& recno, int& meses,
    QString& error)
{
    // The row is read again because time has passed since the selection. The checks run from the
    // most telling to the most general: gone, moved on or invoiced, then any other change shown by
    // the revision.
    const Base& kum = Estado().DaoBaseKum;
    std::optional<QVariantList> fila;
    if (!primera(kum,
            QStringLiteral("SELECT RECNO, ToHonor, NdPropi, SeConFin, FaseLiq, FeFraHono, PeriLiq, RevLiq FROM ")
                + kum.tabla(QStringLiteral("Finca")) + QStringLiteral(" WHERE CdFin = ?"),
            { seleccionada.cdFin }, fila))
        return Paso::Falla;
    if (!fila) {
        error = QStringLiteral("Desaparecida la finca ") + seleccionada.cdFin;
        return Paso::Falla;
    }
    recno = fila->value(0).toLongLong();
    // Starts from the selected copy and replaces what the row holds. The code and `revLiq` stay as
    // selected, since the revision is what the row is compared with below.
    f = seleccionada;
    f.toHonor = ImporteDe(fila->value(1));
    f.ndPropi = fila->value(2);
    f.seConFin = fila->value(3).toString();
    f.faseLiq = fila->value(4).toString();
    // A property never invoiced may hold Null here; with the zero date it compares as earlier than
    // the invoice date.
    f.feFraHono = fila->value(5).isNull() ? kDiaCero : FechaDe(fila->value(5));
    f.periLiq = fila->value(6).toString();
    meses = DimeMesesHonorarios(f, fecha);
    // Zero months means that there is nothing to invoice as the row stands now, for example
    // because the phase is no longer "CONTALIQ". A last-invoice date later than the run's date is
    // refused too.
    if (meses == 0 || f.feFraHono > fecha) {
        // Moved on by a pre-settlement or settlement of its own, or invoiced.
        const QString fase = f.faseLiq.trimmed().toUpper();
        // The date decides which message fits. For a run of 31/03 and a property in "PRELIQ", a
        // last invoice of 28/02 gives "preliquidada", because it moved on without this invoice; a
        // last invoice of 31/03 gives "ya ha sido confeccionada", because the invoice was made
        // first.
        if (f.feFraHono != fecha && (fase == QLatin1String("PRELIQ") || fase == QLatin1String("LIQUID")))
            error = QStringLiteral("La Finca ") + f.cdFin + QStringLiteral(" ha sido ")
                + (fase == QLatin1String("PRELIQ") ? QStringLiteral("preliquidada") : QStringLiteral("liquidada"))
                + QStringLiteral(" por otro puesto: no se confecciona su Factura de Honorarios al ")
                + fecha.toString(QStringLiteral("dd/MM/yyyy"));
        else
            error = textoFactura(f.cdFin, fecha) + QStringLiteral(" ya ha sido confeccionada por otro puesto");
        return Paso::Falla;
    }
    // Catches a change that left phase and dates as they were, so that no invoice is made from a
    // row the user did not see.
    if (fila->value(7).toLongLong() != seleccionada.revLiq) {
        error = TextoRevisionLiqCambiada(f.cdFin);
        return Paso::Falla;
    }
    return Paso::Sigue;
}

// Makes one invoice. The order matters: the row is checked before a number is drawn, the three
// accounts are checked before anything is posted to them, and the property is marked last, when
// header and entry are written.
Paso factura(Corrida& c, const FincaAFacturar& seleccionada)
{
    // A property that was not due when it was selected is passed over without a message. One that
    // stopped being due since then is a refusal, which fincaVigente makes below.
    if (DimeMesesHonorarios(seleccionada, c.p.fecha) == 0)
        return Paso::Sigue;
    // Under the semaphore.
    FincaAFacturar f;
    qint64 recnoFinca = 0;
    int meses = 0;
    if (fincaVigente(seleccionada, c.p.fecha, f, recnoFinca, meses, c.error) != Paso::Sigue)
        return Paso::Falla;
    const Base& kum = Estado().DaoBaseKum;
    std::optional<QVariantList> fila;
    Importe base;
    // The fee is added once per month of the period: a fee of 50 with period "T" gives three
    // months and a base of 150.
    for (int i = 0; i < meses; ++i)
        base += f.toHonor;
    // Leaves before a number is drawn, so a property without fee uses up no invoice number. Its
    // phase and last-invoice date stay as they are.
    if (base.esCero())
        return Paso::Sigue;

    const Base& dalvex = Estado().ConexionDalVex;
    const NumeroContador n = EnCodigoDeDocumento(
        dalvex, c.p.cdCntFactura, ACTCONTADOR(dalvex, c.p.cdCntFactura, c.p.fecha));
    // Two outcomes of the counter get a text of their own. For the others `error` stays empty and
    // the pending error tells the reason.
    if (!n.dado()) {
        if (n.resultado == Numeracion::FechaAnterior)
            c.error = QStringLiteral("El Contador ") + c.p.cdCntFactura + QStringLiteral(" no da Nº para el ")
                + c.p.fecha.toString(QStringLiteral("dd/MM/yyyy"));
        else if (n.resultado == Numeracion::Rechazado)
            c.error = QStringLiteral("El Contador ") + c.p.cdCntFactura + QStringLiteral(" no da Nº de Factura");
        return Paso::Falla;
    }
    FacturaHonorarios fra;
    fra.cdFin = f.cdFin;
    fra.seConFin = f.seConFin;
    // The counter's code is the prefix of the number: code "FH" with text "0012" gives "FH0012".
    // The movements carry this same text in CdDo, by which a later run finds them.
    fra.ndFra = c.p.cdCntFactura + n.texto;
    fra.base = base;
    fra.tpcIva = c.tpc;
    // A rate whose VAT no amount can hold stops the run as an overflow.
    bool desborda = false;
    fra.iva = IvaFactura(base, c.tpc, &desborda);
    if (desborda) {
        PonErr(kErrDesbordamiento, QStringLiteral("ConfeccionaFacturasHonorarios"), QStringLiteral("Desbordamiento"));
        return Paso::Falla;
    }
    // The number of owners may be Null or not a number in the row; the header then gets 0.
    bool esNumero = false;
    const qint32 viviendas = f.ndPropi.toInt(&esNumero);
    const QVariant ndVvdas = esNumero ? viviendas : 0;

    const MayoresFinca& m = Mayores();
    const QString cuenta = QStringLiteral("SELECT CdPais, Nif FROM ") + dalvex.tabla(QStringLiteral("Cuenta"))
        + QStringLiteral(" WHERE CdCt = ?");
    const QList<std::pair<QString, QString>> cuentas { { m.MayorClientes,
                                                           QStringLiteral("Desaparecida Cuenta Cliente Finca ") },
        { m.MayorFinca, QStringLiteral("Desaparecida Cuenta Finca Administrada ") },
        { m.MayorAdministrador, QStringLiteral("Desaparecida Cuenta Administrador Finca ") } };
    QString finPais, finNif;
    // All three accounts must exist, as the entry posts to each of them. Only the property's own
    // account supplies the country and tax number printed for the property.
    for (const auto& [mayor, falta] : cuentas) {
        if (!primera(dalvex, cuenta, { CodigoCuentaFinca(mayor, f.cdFin) }, fila))
            return Paso::Falla;
        if (!fila) {
            c.error = falta + f.cdFin;
            return Paso::Falla;
        }
        if (mayor == m.MayorFinca) {
            finPais = fila->value(0).toString();
            finNif = fila->value(1).toString();
        }
    }
    // The earlier cycle, if there is one, is deleted in this call, so its entry is gone before the
    // new one is posted below.
    const Paso p = cabecera(c, f, fra, ndVvdas, finPais, finNif);
    if (p != Paso::Sigue)
        return p;
    if (!GrabaAsientoFactura(fra, c.p))
        return Paso::Falla;
    int cambiadas = 0;
    // The new revision is derived from the selected one and makes any selection taken earlier by
    // another workstation out of date.
    const auto revision = NuevaRevisionLiq(seleccionada.revLiq);
    // The WHERE clause repeats the phase and revision that were checked at the start, so the row
    // changes only if it is still the one invoiced. The new phase and date also make
    // DimeMesesHonorarios return 0 for it afterwards.
    if (!revision || !Ejecuta(kum,
            QStringLiteral("UPDATE ") + kum.tabla(QStringLiteral("Finca"))
                + QStringLiteral(" SET FeFraHono = ?, FaseLiq = ?, RevLiq = ? WHERE RECNO = ? AND FaseLiq = "
                                 "'CONTALIQ' AND RevLiq = ?"),
            { c.p.fecha, QStringLiteral("FRAHONOR"), *revision, recnoFinca, seleccionada.revLiq }, &cambiadas))
        return Paso::Falla;
    // No row changed means that the phase or the revision moved between the check and this update;
    // the invoice just written must not stand.
    if (cambiadas != 1) {
        c.error = textoYaConfeccionada(f.cdFin);
        return Paso::Falla;
    }
    return Paso::Sigue;
}

// The earlier cycles of the selection's properties with an invoice of the date
// already there, in selection order. Nothing when one may not be deleted (its refusal
// in `rechazo`, so that the run is refused before any question) or the headers cannot
// be read (the error pending).
std::optional<QList<std::pair<QString, CicloAnterior>>> ciclosAnteriores(
    const ParametrosFraHonor& p, const QList<FincaAFacturar>& seleccion, QString& rechazo)
{
    // Used twice: by the search, which needs only the refusal, and by the questions before the
    // run, which need the list. It reads and writes nothing back, so repeating it does no harm.
    const Base& liq = Estado().DaoBaseLiqDeFin;
    QVariantList fincas;
    for (const FincaAFacturar& f : seleccion)
        fincas << f.cdFin;
    QHash<QString, QVariantList> hay;
    if (!EjecutaEnLista(liq,
            QStringLiteral("SELECT CdFin, NdFra, NdLiq FROM ") + liq.tabla(QStringLiteral("DtsGrals"))
                + QStringLiteral(" WHERE TipoLiq = ? AND FeLiq = ? AND CdFin IN ("),
            {}, { QStringLiteral("O"), p.fecha }, fincas,
            [&hay](const QSqlQuery& q) {
                // Stored under the code in capitals, in the column order leeCicloAnterior expects:
                // NdFra, then NdLiq.
                hay.insert(q.value(0).toString().toUpper(), { q.value(1), q.value(2) });
            }))
        return std::nullopt;
    QList<std::pair<QString, CicloAnterior>> duplicadas;
    QSet<QString> vistas;
    for (const FincaAFacturar& f : seleccion) {
        const QString cdFin = f.cdFin.toUpper();
        // Passes over properties without a header, those already listed and those not due.
        // `factura` skips the last group too, so a question about them would be pointless.
        if (!hay.contains(cdFin) || vistas.contains(cdFin) || DimeMesesHonorarios(f, p.fecha) == 0)
            continue;
        // One invoiced since by another workstation: the run refuses it, nothing more is asked.
        FincaAFacturar vigente;
        qint64 recno = 0;
        int meses = 0;
        QString anticuada;
        // An outdated property ends the loop but not the run: the list gathered so far is
        // returned, and `factura` meets the same property later and refuses it with its message.
        // An empty text means a database failure and returns nothing.
        if (fincaVigente(f, p.fecha, vigente, recno, meses, anticuada) != Paso::Sigue) {
            if (!anticuada.isEmpty())
                break;
            return std::nullopt;
        }
        CicloAnterior ciclo;
        if (!leeCicloAnterior(f.cdFin, p.fecha, hay.value(cdFin), ciclo))
            return std::nullopt;
        if (!ciclo.rechazo.isEmpty()) {
            rechazo = ciclo.rechazo;
            return std::nullopt;
        }
        vistas.insert(cdFin);
        duplicadas.append({ f.cdFin, ciclo });
    }
    return duplicadas;
}

// The question on each property whose invoice of the date is already there, asked
// before the transaction opens; a cycle that may not be deleted refuses the run before
// any question. Nothing when the user keeps one (the run is abandoned), the run is
// refused (`rechazo`) or the headers cannot be read (the error pending).
std::optional<QSet<QString>> preguntaDuplicadas(
    const ParametrosFraHonor& p, const QList<FincaAFacturar>& seleccion, QString& rechazo)
{
    const auto duplicadas = ciclosAnteriores(p, seleccion, rechazo);
    if (!duplicadas)
        return std::nullopt;
    // Gathers only the user's consent; nothing is deleted here. A single "No" returns nothing with
    // neither a refusal nor an error pending, and that is how the caller recognises an abandoned
    // run.
    QSet<QString> borra;
    for (const auto& d : *duplicadas) {
        if (MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Factura con Nº DUPLICADO: ") + SaltosDeLinea(2)
                    + QStringLiteral("¿Borra Ciclo Anterior?") + SaltosDeLinea(5),
                vbYesNo + vbCritical, QStringLiteral("Factura con Nº DUPLICADO"))
            != vbYes)
            return std::nullopt;
        MuestraMensaje(QStringLiteral("Se borra Ciclo Anterior por su Propia Petición"), vbInformation);
        borra.insert(d.first.toUpper());
    }
    return borra;
}

// The range of properties asked for, added to a selection of Finca.
void anadeRango(const ParametrosFraHonor& p, QString& sql, QVariantList& v)
{
    // Both limits are inclusive and an empty one leaves that side open. The statement must already
    // have its WHERE, and each value is added together with its placeholder to keep the two in
    // step.
    if (!p.desde.isEmpty()) {
        sql += QStringLiteral(" AND CdFin >= ?");
        v << p.desde;
    }
    if (!p.hasta.isEmpty()) {
        sql += QStringLiteral(" AND CdFin <= ?");
        v << p.hasta;
    }
}

} // namespace

// Months covered by a period letter, in either case; 0 for anything else.
int MesesPorPeriodo(const QString& letra)
{
    // The two tables are matched by position: "T" is at index 2 and gives 3, "S" is at index 4 and
    // gives 6.
    static const QString letras = QStringLiteral("MBTCSA");
    static const int meses[] = { 1, 2, 3, 4, 6, 12 };
    // The length check is needed because the search is for a substring: an empty text would be
    // found at index 0 and count as one month, and "TC" would be found at index 2 and count as
    // three.
    if (letra.size() != 1)
        return 0;
    const qsizetype i = letras.indexOf(letra.toUpper());
    return i < 0 ? 0 : meses[i];
}

// Tells in one number whether a property is due and for how many months. Zero means not due:
// another phase, an invoice of this very date already made, or an unknown period letter.
int DimeMesesHonorarios(const FincaAFacturar& f, const QDate& fecha)
{
    if (f.faseLiq != QLatin1String("CONTALIQ"))
        return 0;
    if (f.feFraHono == fecha)
        return 0;
    return MesesPorPeriodo(f.periLiq);
}

// The due date of the VAT line, by the quarter of the invoice: 15 May 2023 gives 20 July 2023. The
// last quarter falls in the next year, on another day: 10 November 2023 gives 30 January 2024.
QDate VencimientoIva(const QDate& fecha)
{
    const int mes = fecha.month();
    if (mes <= 3)
        return QDate(fecha.year(), 4, 20);
    if (mes <= 6)
        return QDate(fecha.year(), 7, 20);
    if (mes <= 9)
        return QDate(fecha.year(), 10, 20);
    return QDate(fecha.year() + 1, 1, 30);
}

// The code passes when it occurs in the list in the same case. The empty code is refused first,
// because an empty text is contained in every list.
bool AsientoPermitido(const QString& lista, const QString& cdAs)
{
    return !cdAs.isEmpty() && lista.contains(cdAs, Qt::CaseSensitive);
}

// The candidates for the run, ordered by code. Each carries the revision it was read with, against
// which the run checks it later.
std::optional<QList<FincaAFacturar>> SeleccionaFincasAFacturar(const ParametrosFraHonor& p)
{
    const Base& kum = Estado().DaoBaseKum;
    QString sql = QStringLiteral("SELECT CdFin, ToHonor, NdPropi, SeConFin, FaseLiq, FeFraHono, PeriLiq, RevLiq FROM ")
        + kum.tabla(QStringLiteral("Finca")) + QStringLiteral(" WHERE FaseLiq = ? AND PeriLiq = ?");
    QVariantList v { QStringLiteral("CONTALIQ"), p.periodo };
    anadeRango(p, sql, v);
    // A property never invoiced holds the zero date, earlier than any invoice date.
    sql += QStringLiteral(" AND FeFraHono < ? ORDER BY CdFin");
    // The date's placeholder is the last in the statement, so its value must be added after those
    // of the range.
    v << p.fecha;
    fincas::Filas filas;
    if (!fincas::LeeFilas(kum, sql, v, filas))
        return std::nullopt;
    QList<FincaAFacturar> r;
    for (const QVariantList& x : filas.filas) {
        FincaAFacturar f;
        f.cdFin = x.value(0).toString();
        f.toHonor = ImporteDe(x.value(1));
        f.ndPropi = x.value(2);
        f.seConFin = x.value(3).toString();
        f.faseLiq = x.value(4).toString();
        f.feFraHono = FechaDe(x.value(5));
        f.periLiq = x.value(6).toString();
        f.revLiq = x.value(7).toLongLong();
        r << f;
    }
    return r;
}

// The search step before the run: selects, names a refusal in advance and asks for confirmation.
// True only when the user answers yes.
bool BuscaFincasAFacturar(const ParametrosFraHonor& p, QList<FincaAFacturar>& seleccion,
    const std::function<void(const QString&)>& normas)
{
    const auto pon = [&](const QString& t) {
        if (normas)
            normas(t);
    };
    const RelojEntreCajas reloj;
    pon(QStringLiteral("Busca las Fincas Solicitadas."));
    const auto r = SeleccionaFincasAFacturar(p);
    // Emptied first, so a failed or refused search leaves no earlier selection behind. It is
    // filled before the final question, so after a "No" it holds the properties found although the
    // result is false.
    seleccion.clear();
    if (!r) {
        MuestraErrorProducido();
        return false;
    }
    if (r->isEmpty()) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("No se ha seleccionado Ninguna Finca.") + SaltosDeLinea(3)
                + QStringLiteral("No existen Fincas con esas condiciones.") + SaltosDeLinea(6),
            vbCritical, QStringLiteral("No existen Fincas con esos criterios"));
        return false;
    }
    // A cycle the run would refuse is named before the question.
    QString rechazo;
    // The list itself is dropped here. The run builds it again, as headers may change before it
    // starts.
    if (!ciclosAnteriores(p, *r, rechazo)) {
        if (rechazo.isEmpty())
            MuestraErrorProducido();
        else
            MuestraMensaje(rechazo, vbInformation);
        return false;
    }
    seleccion = *r;
    const QString n = QString::number(r->size());
    pon(QStringLiteral("Encontradas <") + n + QStringLiteral("> Fincas."));
    const QString q = QStringLiteral("¿Confecciona ") + n + QStringLiteral(" Facturas de Honorarios?");
    // The second button, "No", is the default, so pressing Enter by habit does not start the
    // invoicing.
    return MuestraCaja(SaltosDeLinea(6) + q + SaltosDeLinea(6), vbYesNo + vbQuestion + vbDefaultButton2, q) == vbYes;
}

// Builds the entry without writing it. Its five lines make two balanced groups: the client owes
// the total against VAT and sales, and the property's account is charged the same total in favour
// of the administrator's. With a base of 150 and VAT of 31.50, the debits are 181.50 twice, 363 in
// all, and the credits are 31.50, 150 and 181.50, also 363.
AsientoNuevo AsientoFactura(
    const FacturaHonorarios& f, const ParametrosFraHonor& p, const MayoresFinca& m, qint32 ndAs)
{
    const Importe total = f.base + f.iva;
    struct Linea {
        QString cdCt, doh;
        Importe pts;
        QVariant vto;
        QString tipVto, tipoMvto, queImpto;
        double tpc1;
        QString cdSe, cdCo;
    };
    // A Null that keeps its date type, for the sales line, which has no due date.
    const QVariant sinFecha(QMetaType::fromType<QDate>());
    const QList<Linea> lineas {
        { CodigoCuentaFinca(m.MayorClientes, f.cdFin), QStringLiteral("D"), total, p.fecha, QStringLiteral("L"),
            QStringLiteral("T"), kVacio, 0, p.cdSe, kVacio },
        { p.ctaIva, QStringLiteral("H"), f.iva, VencimientoIva(p.fecha), QStringLiteral("HP"), QStringLiteral("I"),
            QStringLiteral("IVAREP"), f.tpcIva, p.cdSe, kVacio },
        { p.ctaVentas, QStringLiteral("H"), f.base, sinFecha, kVacio, QStringLiteral("M"), kVacio, 0, p.cdSe,
            kVacio },
        { CodigoCuentaFinca(m.MayorFinca, f.cdFin), QStringLiteral("D"), total, p.fecha, QStringLiteral("L"),
            QStringLiteral("M"), kVacio, 0, f.seConFin, QStringLiteral("HO") },
        { CodigoCuentaFinca(m.MayorAdministrador, f.cdFin), QStringLiteral("H"), total, p.fecha,
            QStringLiteral("L"), QStringLiteral("M"), kVacio, 0, f.seConFin, kVacio },
    };
    AsientoNuevo a { ndAs, p.fecha,
        NombreAsiento(ndAs, p.fecha) + QStringLiteral(" (Factura ") + f.ndFra + u')', {}, -1, 0, {} };
    const QDateTime cero(kDiaCero, QTime(0, 0));
    // Numbers the lines from 1 in the order of the list above, so moving a line there changes its
    // OrdAsto.
    int orden = 0;
    for (const Linea& l : lineas)
        a.movtos << MovtoNuevo { { QStringLiteral("CdCt"), l.cdCt }, { QStringLiteral("DoH"), l.doh },
            { QStringLiteral("Pts"), QVariant::fromValue(l.pts) }, { QStringLiteral("Vto"), l.vto },
            { QStringLiteral("TipVto"), l.tipVto }, { QStringLiteral("TipoMvto"), l.tipoMvto },
            { QStringLiteral("QueImpto"), l.queImpto }, { QStringLiteral("Tpc1"), l.tpc1 },
            { QStringLiteral("CdSe"), l.cdSe }, { QStringLiteral("CdCo"), l.cdCo }, { QStringLiteral("OrdAsto"), ++orden },
            { QStringLiteral("CSiCan"), QStringLiteral("P") }, { QStringLiteral("CdDo"), f.ndFra },
            { QStringLiteral("EfDo"), p.fecha }, { QStringLiteral("EfCan"), cero }, { QStringLiteral("Dstn"), kVacio },
            { QStringLiteral("CdAs"), p.cdAs }, { QStringLiteral("TxCo"), p.txCo }, { QStringLiteral("Tpc2"), 0.0 },
            { QStringLiteral("SuRefer"), f.cdFin }, { QStringLiteral("Base"), QVariant::fromValue(f.base) },
            { QStringLiteral("CdPais"), kVacio }, { QStringLiteral("Nif"), kVacio }, { QStringLiteral("CdTer"), kVacio },
            { QStringLiteral("TxTer"), kVacio }, { QStringLiteral("IdentInmov"), kVacio },
            { QStringLiteral("TipoDoc"), kVacio }, { QStringLiteral("EstaHecho"), kVacio },
            { QStringLiteral("NewDoc"), f.ndFra }, { QStringLiteral("NdCancel"), 0 } };
    return a;
}

// Draws the entry number, builds the entry and writes it. It has no text to return, so its
// refusals are turned into the pending error; `factura` relies on this when it returns Falla with
// its own text empty.
bool GrabaAsientoFactura(const FacturaHonorarios& f, const ParametrosFraHonor& p)
{
    const auto sumas = ConstantesSumaMovtoEmpresa(QStringLiteral("ConfeccionaFacturasHonorarios"));
    if (!sumas)
        return false;
    const NumeroContador as = ACTCONTADOR(QStringLiteral("AS"), p.fecha);
    if (!as.dado()) {
        // A database error that is already pending is kept as the more exact reason. In the other
        // cases the message about the counter takes its place.
        if (Err().numero == 0 || as.resultado != Numeracion::ErrorBd)
            PonErr(E_FAIL_, QStringLiteral("GrabaAsientoFactura"),
                QStringLiteral("El Contador AS no da Nº de Asiento para el ")
                    + p.fecha.toString(QStringLiteral("dd/MM/yyyy")));
        return false;
    }
    QList<AsientoNuevo> asientos { AsientoFactura(f, p, Mayores(), as.numero) };
    QString rechazo;
    // A refused entry brings its own text. One that ended with a warning counts as a failure too,
    // and gets a general message only if no error is pending; success is Hecho alone.
    const FinAsiento fin = EscribeAsientos(Estado().ConexionDalVex, asientos, *sumas, rechazo);
    if (fin == FinAsiento::Rechazado)
        PonErr(E_FAIL_, QStringLiteral("GrabaAsientoFactura"), rechazo);
    else if (fin == FinAsiento::Avisado && Err().numero == 0)
        PonErr(E_FAIL_, QStringLiteral("GrabaAsientoFactura"),
            QStringLiteral("No se han podido sumar los movimientos de la Factura ") + f.ndFra);
    return fin == FinAsiento::Hecho;
}

// Prepares the job for TrabajaBajoSemaforo: `antes` stores the settings and asks the questions,
// `trabajo` makes the invoices, `despues` closes the progress. The functions capture local
// variables by reference, so the job must end before this function returns, as it does.
FinFraHonor ConfeccionaFacturasHonorarios(
    const ParametrosFraHonor& p, const QList<FincaAFacturar>& seleccion, const AvisosFraHonor& avisos)
{
    const Base& dalvex = Estado().ConexionDalVex;
    // The rate is checked here too: nothing is issued on a rate the window would refuse.
    if (const QString m = ControlaPorcentajeImpuesto(p.tpcIva); !m.isEmpty()) {
        MuestraMensaje(m, vbInformation);
        return FinFraHonor::Fallida;
    }
    TrabajoSemaforo t;
    t.origen = QStringLiteral("ConfeccionaFacturasHonorarios");
    t.semaforo = dalvex;
    // The settings live apart from the run's transaction and stay whatever its outcome.
    QSet<QString> borraPrevia;
    // Kept outside the work because the run's state is gone by the time muestraRechazo has to
    // choose its message.
    bool desaparecida = false;
    t.antes = [&](SalidaTrabajo& s) {
        VlrIniAstoFraHonor(QStringLiteral("P"), p.cdAs);
        VlrIniCtaIvaHonorarios(QStringLiteral("P"), p.ctaIva);
        VlrIniTpcIva(QStringLiteral("P"), p.tpcIva);
        VlrIniCtaVentasHonorarios(QStringLiteral("P"), p.ctaVentas);
        VlrIniSecionDespacho(QStringLiteral("P"), p.cdSe);
        // Clears whatever the writing of the settings left pending. The test below reads the error
        // number to tell a user's "No" from a failure, and a leftover would turn one into the
        // other.
        LimpiaErr();
        const auto borra = preguntaDuplicadas(p, seleccion, s.rechazo);
        if (!borra) {
            // No error and no refusal leaves one explanation: the user chose to keep an earlier
            // invoice.
            s.abandona = Err().numero == 0 && s.rechazo.isEmpty();
            return false;
        }
        borraPrevia = *borra;
        if (avisos.normas)
            avisos.normas(QStringLiteral("Genera Asientos Facturación de Honorarios"));
        if (avisos.progreso)
            avisos.progreso(0);
        return true;
    };
    t.trabajo = [&](SalidaTrabajo& s) {
        const auto sumas = ConstantesSumaMovtoEmpresa(QStringLiteral("ConfeccionaFacturasHonorarios"));
        if (!sumas)
            return false;
        // The office's section the window found, read again under the lock.
        const auto falta = FaltaRegistro(dalvex,
            { QStringLiteral("Secion"), QStringLiteral("CdSe"), QStringLiteral("la"),
                QStringLiteral("Sección") },
            p.cdSe.isEmpty() ? QVariantList() : QVariantList { p.cdSe }, {},
            QStringLiteral("confeccionar las Facturas"));
        // Nothing returned is a database failure, with the empty refusal leaving the pending error
        // to speak; a text names the missing section. An empty section code has no key to look up.
        if (!falta || !falta->isEmpty()) {
            s.rechazo = falta.value_or(QString());
            return false;
        }
        const double iva = LeeImporte(p.tpcIva, 4).value_or(Importe()).aDouble();
        // Filled by position, in the order the fields of Corrida are declared. A field added there
        // in the middle needs its place here as well.
        Corrida c { p, *sumas, {}, iva, {}, {}, {}, {}, {}, {}, borraPrevia, false, {} };
        Paso r = administrador(c);
        // Stops at the first property that does not end in Sigue. Progress is reported before each
        // property: with four of them, the second reports 25. The 100 is left to `despues`, after
        // success.
        for (qsizetype i = 0; r == Paso::Sigue && i < seleccion.size(); ++i) {
            if (avisos.progreso)
                avisos.progreso(int(std::lround(100.0 * double(i) / double(seleccion.size()))));
            r = factura(c, seleccion.at(i));
        }
        // Asked once, when all invoices are written; a "no" at this point still abandons the whole
        // run.
        if (r == Paso::Sigue && avisos.sigue && !avisos.sigue())
            r = Paso::Abandona;
        // Copied out whatever the outcome. After a database failure it is empty.
        s.rechazo = c.error;
        desaparecida = c.desaparecida;
        s.abandona = r == Paso::Abandona;
        return r == Paso::Sigue;
    };
    t.despues = [&](bool hecho) {
        if (hecho && avisos.progreso)
            avisos.progreso(100);
    };
    t.hecho = QStringLiteral("No se han Detectado Errores al confeccionar las Facturas");
    // An invoice that vanished after the user agreed to delete it gets a critical box with its own
    // title; other refusals are shown as plain information.
    t.muestraRechazo = [&](const QString& r) {
        if (desaparecida)
            MuestraCaja(SaltosDeLinea(6) + r + SaltosDeLinea(5), vbCritical,
                QStringLiteral("Factura DESAPARECIDA: Se anula el proceso"));
        else
            MuestraMensaje(r, vbInformation);
    };
    return FinDeTrabajo<FinFraHonor>(TrabajaBajoSemaforo(t));
}

} // namespace velmor
