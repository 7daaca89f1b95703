/*
 * Takes a property's settlement from its prepared lines to the stored result of each owner. The
 * lines are read with the movements they point to, united by concept when their flag asks for it,
 * and the key is checked against the property's phase and the header in DtsGrals. The save then
 * runs as one job under the semaphore: it clears the key, copies parts and columns, stores the
 * lines, proves that the amounts reach the owners and writes one CabPuerta row per owner. These
 * steps share a Guardado, where each leaves what the next ones read, so their order is fixed.
 * Last, the property's phase moves to LIQUID.
 */
#include "settlement/FunLiquid.h"

#include "accounting/FunEscribeAsiento.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunLimitesFecha.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/TrabajoSemaforo.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "properties/FunMayoresFinca.h"
#include "properties/RevisionLiq.h"
#include "properties/SqlFincas.h"
#include "settlement/ControlesFinca.h"
#include "settlement/FunContaLiq.h"
#include "settlement/FunFraHonor.h"
#include "settlement/FunImprePreLiq.h"

#include <QHash>
#include <QSet>
#include <QMap>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace velmor
{

namespace
{

// Used both to read a date and to write it back: the month-end check compares the two texts, so
// both directions need the same pattern, with two-digit day and month.
const QString kFormato = QStringLiteral("dd/MM/yyyy");
// The road of a refusal mended in the pre-settlement: the window opens a saved one again.
const QString kCorrijaPreliq
    = QStringLiteral("corrija la línea en «PreLiquidación de Fincas» y vuelva a calcular la Liquidación.");
// The road of a refusal mended in the columns' totals or the owners' parts.
const QString kEnColumnas
    = QStringLiteral(" en «Coeficientes y Titulos por Columna» y vuelva a calcular la Liquidación.");
// The road of a refusal mended in the owners' fees.
const QString kHonorariosEnPropietarios = QStringLiteral(
    " los Honorarios de los Propietarios en «Mantenimiento Fichero de Propietarios» y vuelva a calcular la Liquidación.");
// Appended straight after a table name, hence the leading blank. Its three values are bound in the
// order property, type, date; a statement with a SET before it has to bind the SET value first.
const QString kDondeClave = QStringLiteral(" WHERE CdFin = ? AND TipoLiq = ? AND FeLiq = ?");

// A refused save: what is wrong, then how to mend it.
QString conRemedio(const QString& rechazo, const QString& remedio)
{
    return rechazo + SaltosDeLinea(2) + remedio;
}

QString tabla(const Base& b, const char* t)
{
    return b.tabla(QString::fromLatin1(t));
}

// False means that the read failed and the error is pending. True with an empty `fila` means that
// the query ran and found no row, so callers test both, in that order.
bool primera(const Base& b, const QString& sql, const QVariantList& v, std::optional<QVariantList>& fila)
{
    return fincas::PrimeraFila(b, sql, v, fila);
}

// The setting is held between 0 and 4 because an amount is built from ten-thousandths and has no
// fifth decimal: a setting of 6 works as 4, and one of -1 as 0.
int decimales()
{
    return qBound(0, int(Constantes().NdDeciMonedaBase), 4);
}

// An amount of the data: nothing when it is empty.
std::optional<Importe> importeDe(const QVariant& v)
{
    return ImporteLeido(v);
}

// The monthly columns of a year's sums.
QString columnasSaldo()
{
    // Gives CdCt, SldIni, DebFis01, HabFis01 and so on up to DebFis12, HabFis12. saldoDeFila reads
    // these by position, so a column added or moved here must be followed there.
    QStringList c { QStringLiteral("CdCt"), QStringLiteral("SldIni") };
    for (int m = 1; m <= 12; ++m) {
        const QString mes = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        c << QStringLiteral("DebFis") + mes << QStringLiteral("HabFis") + mes;
    }
    return c.join(QStringLiteral(", "));
}

// One sums row: SldIni plus the debits less the credits; values that are not
// numbers pass.
Importe saldoDeFila(const QSqlQuery& q)
{
    // For month m counted from 0 the debit is at 2 + 2m and the credit at 3 + 2m, so December is
    // at 24 and 25. With SldIni 100, a January debit of 30 and a credit of 50, the balance is 80.
    Importe s;
    if (const auto v = importeDe(q.value(1)))
        s += *v;
    for (int m = 0; m < 12; ++m) {
        if (const auto d = importeDe(q.value(2 + 2 * m)))
            s += *d;
        if (const auto h = importeDe(q.value(3 + 2 * m)))
            s -= *h;
    }
    return s;
}

// The sums table carries the working year in its name, so the balances read here are those of the
// year being worked in.
QString tablaSaldos(const Base& d)
{
    return d.tabla(QStringLiteral("SubCta") + Estado().EjerDeTrabajo);
}

// The balances of every owner account of the property, by account.
std::optional<QHash<QString, Importe>> saldosPropietarios(const QString& cdFin)
{
    // One query by the start of the account code brings the accounts of the whole property, which
    // saves a query per owner in grabaPuertas. An empty answer means that the read failed; a
    // property without such accounts gives an empty hash.
    const Base& d = Estado().ConexionDalVex;
    auto q = Consulta(d,
        QStringLiteral("SELECT ") + columnasSaldo() + QStringLiteral(" FROM ") + tablaSaldos(d) + QStringLiteral(" WHERE ")
            + fincas::CondicionEmpieza(QStringLiteral("CdCt")),
        { fincas::PatronEmpieza(CodigoCuentaFinca(Mayores().MayorPropietario, cdFin)) });
    if (!q)
        return std::nullopt;
    QHash<QString, Importe> r;
    while (q->next())
        r[q->value(0).toString().trimmed().toUpper()] += saldoDeFila(*q);
    return r;
}

} // namespace

// Reads an amount by the type the driver delivered: integers and floating values are converted
// directly, text is parsed below, and other types go to ImporteDe. A Null gives nothing, which
// callers keep apart from a zero where the difference matters, as with a column's total.
std::optional<Importe> ImporteLeido(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Importe::deEntero(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Importe::deDouble(v.toDouble());
    case QMetaType::QString:
        break;
    default:
        return ImporteDe(v);
    }
    // Plain decimal text as the server answers it: sign, digits, point, four decimals.
    const QString t = v.toString();
    // The text is gathered in two integers, so no floating value takes part. "-12.5" leaves entero
    // 12, decimal 5 and decimales 1; the padding makes decimal 5000, and 12 * 10000 + 5000 =
    // 125000 ten-thousandths, negated at the end.
    qsizetype i = 0;
    const bool negativo = t.startsWith(u'-');
    if (negativo || t.startsWith(u'+'))
        ++i;
    std::int64_t entero = 0;
    std::int64_t decimal = 0;
    // Minus one means that no decimal separator has been seen yet; from 0 on it counts the
    // decimals read.
    int decimales = -1;
    bool digito = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Either a point or a comma opens the decimals, and just once. In "1.234,56" the point is
        // taken as the separator, so the comma finds decimales at 3 and sends the whole text to
        // the general reader.
        if ((c == u'.' || c == u',') && decimales < 0) {
            decimales = 0;
        } else if (c >= u'0' && c <= u'9' && decimales < 4 && (decimales >= 0 || entero < 100000000000000LL)) {
            digito = true;
            if (decimales < 0) {
                entero = entero * 10 + (c.unicode() - u'0');
            } else {
                decimal = decimal * 10 + (c.unicode() - u'0');
                ++decimales;
            }
        } else {
            // Anything outside the plain form, such as a blank, a second separator or a fifth
            // decimal, hands over the complete text and not the remainder; what was gathered so
            // far is dropped.
            return Importe::deTexto(t.trimmed());
        }
    }
    // A bare sign or a bare separator passes the loop without a digit, and is no amount instead of
    // zero.
    if (!digito)
        return std::nullopt;
    // Brings the decimals to four places. Without a separator decimales is still -1, hence the
    // max; decimal is then 0 and the products leave it so.
    for (int k = std::max(decimales, 0); k < 4; ++k)
        decimal *= 10;
    const std::int64_t r = entero * 10000 + decimal;
    return Importe::deDiezmilesimas(negativo ? -r : r);
}

QList<LineaLiquid> UneLineasLiquidacion(const QList<LineaPreLiquidada>& leidas)
{
    // The result keeps the order of the lines read. Lines of one concept that may be united are
    // added to the row of the first of them, which keeps its own queue number, text, column and
    // owner: 10,00 and 5,00 of the same code become one row of 15,00 in the place of the first.
    QList<LineaLiquid> r;
    if (leidas.isEmpty())
        return r;
    // The flag of the first line decides for the whole settlement; the flags of the other lines
    // are not looked at.
    const bool unir = leidas.first().unirMvtos == QLatin1String("S");
    // Rows of lines that may be united, by concept code.
    QHash<QString, qsizetype> filaDe;
    for (const LineaPreLiquidada& x : leidas) {
        const LineaLiquid& l = x.linea;
        // Lines without a concept, fee lines and lines without a column stay apart. A line in
        // column 0 is charged through its owner code, so uniting two of them could charge one
        // owner with what belongs to another.
        const bool unible = unir && !l.cdCo.isEmpty() && l.cdCo != QLatin1String("HO") && l.ndColumna != 0;
        if (unible) {
            const auto it = filaDe.constFind(l.cdCo.toUpper());
            if (it != filaDe.constEnd()) {
                r[*it].pts += l.pts;
                continue;
            }
            // Keeps the index of the row about to be appended, so the insert has to come before
            // the append below.
            filaDe.insert(l.cdCo.toUpper(), r.size());
        }
        r << l;
    }
    return r;
}

std::optional<QList<LineaPreLiquidada>> LeeLineasPreLiquidadas(const QString& cdFin, const QString& ndLiq)
{
    // The prepared line gives queue, owner, text and column, while the concept, the amount and its
    // side come from the accounting movement it points to by RECNO. The two tables belong to
    // different connections' databases, so each name is built with its own base.
    const Base& liq = Estado().DaoBaseLiqDeFin;
    const Base& d = Estado().ConexionDalVex;
    auto q = Consulta(liq,
        QStringLiteral("SELECT p.Cola, p.CdPro, p.TxCoKUM, p.NdColumna, p.UnirMvtos, m.CdCo, m.Pts, m.DoH FROM ")
            + tabla(liq, "MvPreLiq") + QStringLiteral(" p, ") + tabla(d, "Movtos")
            + QStringLiteral(" m WHERE m.RECNO = p.RcnoMvto AND p.CdFin = ? AND p.NdLiq = ? ORDER BY p.Cola"),
        { cdFin, ndLiq });
    if (!q)
        return std::nullopt;
    QList<LineaPreLiquidada> r;
    while (q->next()) {
        LineaPreLiquidada x;
        LineaLiquid& l = x.linea;
        l.cola = q->value(0).toInt();
        l.cdPro = q->value(1).toString();
        l.txCoKum = q->value(2);
        l.ndColumna = q->value(3).toInt();
        // toInt turns a Null column into 0, the value of a line without a column; this flag keeps
        // the two cases apart for the caller.
        l.columnaNula = q->value(3).isNull();
        x.unirMvtos = q->value(4).toString();
        l.cdCo = q->value(5).toString().trimmed();
        const auto pts = importeDe(q->value(6));
        l.pts = pts.value_or(Importe());
        // Debits are positive and whatever is not exactly "D" is turned negative: 120 on the debit
        // side charges the owners 120, and 120 on the credit side gives it back.
        if (q->value(7).toString() != QLatin1String("D"))
            l.pts = -l.pts;
        r << x;
    }
    return r;
}

bool BuscaMovimientosPreLiquidados(const QString& cdFin, const QString& ndLiq, QList<LineaLiquid>& lineas)
{
    // Emptied first, so that a false answer leaves no lines of an earlier settlement in the
    // caller's list. False covers both a failed read and a settlement without lines, and in both
    // cases the user has already been told here.
    lineas.clear();
    const auto leidas = LeeLineasPreLiquidadas(cdFin, ndLiq);
    if (!leidas) {
        MuestraErrorProducido();
        return false;
    }
    lineas = UneLineasLiquidacion(*leidas);
    if (!lineas.isEmpty())
        return true;
    const QString m = QStringLiteral("No existen Movimientos Preparados para Liquidar");
    MuestraCaja(Enmarca(m, 4, 6), vbInformation, m);
    return false;
}

QString ControlaFincaLiquid(const QString& cdFin) { return ControlaFincaYCuenta(cdFin); }

bool ControlaFechaLiquid(const QString& fecha, const QString& tipo, QString& normas)
{
    // Each refusal leaves its text in `normas` and shows it framed in a box, then answers false,
    // so the caller has nothing more to show for it.
    const auto caja = [&](const QString& m) {
        normas = m;
        MuestraCaja(Enmarca(m, 6, 6), vbInformation, m);
        return false;
    };
    const QDate f = QDate::fromString(fecha, kFormato);
    if (!f.isValid())
        return caja(QStringLiteral("La Fecha indicada, NO ES una Fecha Logica"));
    // The last day of the month is written back as text and compared with the one typed.
    // "28/02/2024" is refused for an ordinary settlement because February of that year gives
    // "29/02/2024"; the other types take any valid day.
    if (tipo == QLatin1String("O") && QDate(f.year(), f.month(), f.daysInMonth()).toString(kFormato) != fecha)
        return caja(QStringLiteral("La Fecha Indicada no corresponde a un Fin de Mes"));
    // The hint is emptied before the limits are checked, so the final answer is that of
    // FechaDentroLimites and no text of this method goes with it.
    normas.clear();
    return FechaDentroLimites(fecha, QString());
}

QString TextoTipoLiquid(const QString& tipo, bool conNumero)
{
    // With the number, any type other than E or D is worded as ordinary, and the text ends in a
    // blank ready for the number. Without it, an unknown type gets a remark in place of a name.
    if (conNumero)
        return tipo == QLatin1String("E")       ? QStringLiteral("Liquidación Extraordinaria Nº ")
            : tipo == QLatin1String("D") ? QStringLiteral("Liquidación de Deposito Nº ")
                                         : QStringLiteral("Liquidación Ordinaria Nº ");
    if (tipo == QLatin1String("O"))
        return QStringLiteral("Liquidación Ordinaria");
    if (tipo == QLatin1String("E"))
        return QStringLiteral("Liquidación ExtraOrdinaria");
    if (tipo == QLatin1String("D"))
        return QStringLiteral("Liquidación Depósito");
    return QStringLiteral("Liquidaciones: Solo O, E y D");
}

AvisoLiquid ControlaSigueLiquid(const QString& cdFin, const QString& tipo, const QString& txCo, const QDate& fecha)
{
    // The answer is filled as the checks advance, and a refusal returns it as it stands. A refusal
    // after the header was found thus still carries the revision, the header mark and the
    // settlement's number.
    AvisoLiquid r;
    const auto falla = [&](const QString& m, AvisoLiquid::Campo c, AvisoLiquid::Forma f = AvisoLiquid::CajaNormas) {
        r.mensaje = m;
        r.campo = c;
        r.forma = f;
        return r;
    };
    // The type is checked before any read, so a wrong one is refused without touching the
    // database.
    const QString t = tipo.left(1);
    if (t != QLatin1String("O") && t != QLatin1String("E") && t != QLatin1String("D"))
        return falla(QStringLiteral("Solo Liquidaciones 'O'rdinarias, 'E'xtraordinarias y de 'D'eposito"), AvisoLiquid::Tipo);
    const Base& kum = Estado().DaoBaseKum;
    std::optional<QVariantList> fila;
    if (!primera(kum,
            QStringLiteral("SELECT FaseLiq, FeFraHono, RevLiq FROM ") + tabla(kum, "Finca") + QStringLiteral(" WHERE CdFin = ?"),
            { cdFin }, fila))
        return falla(Err().descripcion, AvisoLiquid::Finca);
    if (!fila)
        return falla(QStringLiteral("Finca DESAPARECIDA, ¿Quien la ha anulado?"), AvisoLiquid::Finca);
    // Taken in the same read as the phase, so the two belong to one state of the property. A Null
    // revision reads as 0.
    r.revLiq = fila->value(2).toLongLong();
    // The phase and the fee invoice date bind the ordinary settlement alone. An extraordinary or
    // deposit settlement goes on whatever the property's phase is at this point; faseEsperada
    // looks at the phase for them too when saving.
    if (tipo == QLatin1String("O")) {
        if (fila->value(0).isNull())
            return falla(QStringLiteral("La 'Fase de Liquidación' de la Finca tiene valor NULO"), AvisoLiquid::Finca);
        if (fila->value(0).toString() != QLatin1String("PRELIQ"))
            return falla(QStringLiteral("La 'Fase de Liquidación' de la Finca NO es 'PRELIQ'"), AvisoLiquid::Finca);
        if (fila->value(1).isNull() || FechaDe(fila->value(1)) != fecha)
            return falla(QStringLiteral("'Fecha Facturación Honorarios' diferente a 'Fecha de Liquidación'"),
                AvisoLiquid::Finca);
    }
    if (txCo.trimmed().isEmpty())
        return falla(QStringLiteral("Indicar Concepto del Recibo al Propietario"), AvisoLiquid::Concepto);
    const Base& liq = Estado().DaoBaseLiqDeFin;
    if (!primera(liq, QStringLiteral("SELECT NdLiq FROM ") + tabla(liq, "DtsGrals") + kDondeClave, { cdFin, tipo, fecha },
            fila))
        return falla(Err().descripcion, AvisoLiquid::Finca);
    // A missing header has its own form of notice, CajaCabecera, so that the caller can tell it
    // from the other refusals.
    if (!fila) {
        const QString m = t == QLatin1String("E")   ? QStringLiteral("NO existe Liquidación Extraordinaria para esa finca con esa fecha")
            : t == QLatin1String("D") ? QStringLiteral("NO existe Liquidación de Deposito para esa finca con esa fecha")
                                      : QStringLiteral("NO existe Liquidación Ordinaria para esa finca con esa fecha");
        return falla(m, AvisoLiquid::Finca, AvisoLiquid::CajaCabecera);
    }
    r.hayCabecera = true;
    r.ndLiq = fila->value(0).toString().trimmed();
    if (!primera(liq, QStringLiteral("SELECT CdFin FROM ") + tabla(liq, "MvPreLiq") + QStringLiteral(" WHERE CdFin = ?"),
            { cdFin }, fila))
        return falla(Err().descripcion, AvisoLiquid::Finca);
    // The header exists at this point, so the answer already says hayCabecera and has the number,
    // although there is nothing prepared to settle.
    if (!fila)
        return falla(QStringLiteral("No existen Lineas Preparadas para Liquidar"), AvisoLiquid::Finca, AvisoLiquid::SoloCaja);
    return r;
}

LiquidacionGrabada CuentaLiquidacionGrabada(const QString& cdFin, const QString& tipo, const QDate& fecha)
{
    // The counts are put in the answer after both reads have passed. Callers take a negative
    // `puertas` as a failed read, so a count of doors without its count of lines must not leave
    // this method.
    LiquidacionGrabada r;
    const Base& liq = Estado().DaoBaseLiqDeFin;
    bool ok = false;
    const QVariant p = ValorUnico(
        liq, QStringLiteral("SELECT COUNT(*) FROM ") + tabla(liq, "CabPuerta") + kDondeClave, { cdFin, tipo, fecha }, &ok);
    if (!ok)
        return r;
    const QVariant l = ValorUnico(
        liq, QStringLiteral("SELECT COUNT(*) FROM ") + tabla(liq, "LinLiquid") + kDondeClave, { cdFin, tipo, fecha }, &ok);
    if (!ok)
        return r;
    r.puertas = p.toInt();
    r.lineas = l.toInt();
    return r;
}

QString CompruebaAntesDeGrabar(const QString& cdFin, const QString& tipo, const QString& fechaTexto)
{
    // Answers an empty text when the save may start, and otherwise the reason, be it a refusal or
    // the description of a failed read. It runs outside the semaphore, so faseEsperada looks for
    // the property and the header again once the semaphore is held.
    if (QString m = ControlaFincaExiste(cdFin); !m.isEmpty())
        return m;
    const QString t = tipo.left(1);
    if (t != QLatin1String("O") && t != QLatin1String("E") && t != QLatin1String("D"))
        return QStringLiteral("Solo liquidaciones 'O'rdinarias, 'E'xtraordinarias y de 'D'eposito");
    const QDate fecha = QDate::fromString(fechaTexto, kFormato);
    if (!fecha.isValid())
        return QStringLiteral("La fecha de la Liquidación no es una fecha lógica");
    const Base& liq = Estado().DaoBaseLiqDeFin;
    std::optional<QVariantList> fila;
    if (!primera(liq, QStringLiteral("SELECT CdFin FROM ") + tabla(liq, "DtsGrals") + kDondeClave, { cdFin, tipo, fecha },
            fila))
        return Err().descripcion;
    return fila ? QString() : QStringLiteral("No existe Registro en Tabla 'DtsGrals' de esa liquidación");
}

Importe DimeSaldoPropietario(const QString& cdFin, const QString& cdPro)
{
    // Reads a single account, where saldosPropietarios reads those of the whole property. A failed
    // read is shown to the user and answers zero, so the caller cannot tell it from an account
    // without balance.
    const Base& d = Estado().ConexionDalVex;
    auto q = Consulta(d,
        QStringLiteral("SELECT ") + columnasSaldo() + QStringLiteral(" FROM ") + tablaSaldos(d)
            + QStringLiteral(" WHERE CdCt = ?"),
        { CodigoCuentaPropietario(cdFin, cdPro) });
    Importe s;
    if (!q) {
        MuestraErrorProducido();
        return s;
    }
    while (q->next())
        s += saldoDeFila(*q);
    return s;
}

Importe RedondeaAPar(const Importe& importe, int decimales) { return importe.redondeaPar(decimales); }

Importe ParteDeColumna(const Importe& total, const Importe& parDeCol, const Importe& totDeCol, int decimales)
{
    // Multiplies first and divides afterwards, rounding once at the end: 100 shared by 1 part of 3
    // gives 33,33. A column of 900 with 50 parts of 1000 gives 45,00. The total must not be zero;
    // the callers in this code check that before.
    return Importe::cociente(total.por(parDeCol), totDeCol, decimales);
}

namespace
{

// Falla with a text in Guardado::error is a refusal for the user. Falla with that text empty means
// that a database call failed and its own error is pending.
enum class Paso { Sigue, Falla };

// Holds what one save gathers. despejaClave fills the expected phase; copiaPartesYColumnas the
// parts, columns, slots and the empty totals; grabaLineas the sums and the VAT rate;
// compruebaRepartos the owners and the months. grabaPuertas just reads them, so it cannot run
// before the others.
struct Guardado {
    Guardado(const ParametrosLiquid& p, const QList<LineaLiquid>& lineas)
        : p(p)
        , lineas(lineas)
    {
    }

    // This and the lines are references to the caller's objects, which have to outlive the save.
    const ParametrosLiquid& p;
    const QList<LineaLiquid>& lineas;
    QString error;
    // What one step of the save leaves to the next.
    QString esperada;                     // the phase the save expects
    fincas::Filas partes;                 // CdPro, CdCol, ParDeCol
    fincas::Filas columnas;               // CdCol, TxDeCol, TotDeCol
    // At least 8, even for a property with fewer columns. The lists by slot have one element more,
    // because slots are numbered from 1 and element 0 stays unused.
    int ranuras = 8;                      // the columns' slots
    QList<Importe> totales;               // the lines' amount by column
    QHash<QString, Importe> particulares; // the lines' amount by owner
    // Without a value the fees are worked out without VAT.
    std::optional<Importe> tpcIva;
    fincas::Filas propietarios;
    int meses = 0;

    // Lets a step refuse and leave in one statement, with the text kept for GrabaLiquidacion.
    Paso falla(const QString& m)
    {
        error = m;
        return Paso::Falla;
    }
};

Paso ejecuta(const Base& b, const QString& sql, const QVariantList& v)
{
    return Ejecuta(b, sql, v) ? Paso::Sigue : Paso::Falla;
}

Paso inserta(const Base& b, const char* t, const QStringList& campos, const QList<QVariantList>& filas)
{
    return InsertaFilas(b, QString::fromLatin1(t), campos, filas) ? Paso::Sigue : Paso::Falla;
}

// Town code and town joined by one blank, cut to the field.
QVariant municipio(const QVariant& codigo, const QVariant& municipio)
{
    // A code "28001" and a town "Madrid" give "28001 Madrid"; when one is missing the other stands
    // alone, without a blank. With neither, the answer is an empty text and not a null one. The
    // cut to 50 is by characters and falls on the joined text.
    QString r = codigo.isNull() ? QStringLiteral("") : codigo.toString();
    if (!municipio.isNull()) {
        if (!r.isEmpty())
            r += u' ';
        r += municipio.toString();
    }
    return r.isEmpty() ? QStringLiteral("") : r.left(50);
}

QString locales(const QVariantList& textos)
{
    // Blank fields are left out, so "A1", an empty field and "B2" give "A1 B2" with a single blank
    // between them.
    QStringList r;
    for (const QVariant& v : textos) {
        const QString t = v.toString().trimmed();
        if (!t.isEmpty())
            r << t;
    }
    return r.isEmpty() ? QStringLiteral("") : r.join(u' ');
}

QVariant textoOVacio(const QVariant& v)
{
    return v.isNull() ? QVariant(QStringLiteral("")) : v;
}

// The Propi fields read for each owner, in this order.
const QStringList kCamposPropi { QStringLiteral("CdFin"), QStringLiteral("CdPro"), QStringLiteral("CdPaisPropi"),
    QStringLiteral("NifPropi"), QStringLiteral("TxPropi"), QStringLiteral("DirPropi"), QStringLiteral("CdMuniPropi"),
    QStringLiteral("MuniPropi"), QStringLiteral("ProviPropi"), QStringLiteral("CdPaisCorre"), QStringLiteral("NifCorre"),
    QStringLiteral("TxCorre"), QStringLiteral("DirCorre"), QStringLiteral("CdMuniCorre"), QStringLiteral("MuniCorre"),
    QStringLiteral("ProviCorre"), QStringLiteral("CdPaisOtraD"), QStringLiteral("TxOtraD"), QStringLiteral("DirOtraD"),
    QStringLiteral("CdMuniOtraD"), QStringLiteral("MuniOtraD"), QStringLiteral("ProviOtraD"), QStringLiteral("TxLocal01"),
    QStringLiteral("TxLocal02"), QStringLiteral("TxLocal03"), QStringLiteral("TxLocal04"), QStringLiteral("PaHonor"),
    QStringLiteral("ImResLegal"), QStringLiteral("ImProvFon"), QStringLiteral("Deposi"), QStringLiteral("DirMailPropi"),
    QStringLiteral("DirMailCorre"), QStringLiteral("DirMailOtraD") };

// A field of an owner's row, by its name.
QVariant dePropi(const fincas::Filas& propietarios, const QVariantList& fila, const QByteArray& campo)
{
    // The position comes from the rows read, whose columns are those of kCamposPropi; a name asked
    // for here must be in that list. The assertion tells so in a debug build, whereas in a release
    // build the field would come out as an invalid value.
    const int i = propietarios.indice(QString::fromLatin1(campo));
    Q_ASSERT(i >= 0);
    return fila.value(i);
}

// The owner's fields a header copies as they are.
const char* const kCopiadosDePropi[] = { "CdFin", "CdPro", "CdPaisPropi", "NifPropi", "TxPropi", "DirPropi", "ProviPropi",
    "CdPaisCorre", "NifCorre", "TxCorre", "DirCorre", "ProviCorre", "CdPaisOtraD", "TxOtraD", "DirOtraD", "ProviOtraD" };

// The order of the columns in the insert. grabaPuertas prepares its values by name and then lays
// them out in this order, so a new field needs its name here and its value there.
const QStringList kCamposCabPuerta { QStringLiteral("CdFin"), QStringLiteral("CdPro"), QStringLiteral("TipoLiq"),
    QStringLiteral("FeLiq"), QStringLiteral("TxCo"), QStringLiteral("PtsLiquid"), QStringLiteral("CdPaisPropi"),
    QStringLiteral("NifPropi"), QStringLiteral("TxPropi"), QStringLiteral("DirPropi"), QStringLiteral("MuniPropi"),
    QStringLiteral("ProviPropi"), QStringLiteral("CdPaisCorre"), QStringLiteral("NifCorre"), QStringLiteral("TxCorre"),
    QStringLiteral("DirCorre"), QStringLiteral("MuniCorre"), QStringLiteral("ProviCorre"), QStringLiteral("CdPaisOtraD"),
    QStringLiteral("TxOtraD"), QStringLiteral("DirOtraD"), QStringLiteral("MuniOtraD"), QStringLiteral("ProviOtraD"),
    QStringLiteral("TxLocal"), QStringLiteral("RbosPdtesProp"), QStringLiteral("ImResLegal"),
    QStringLiteral("ImProvFon"), QStringLiteral("HonorConIva"), QStringLiteral("ParteDeposito"),
    QStringLiteral("DirMailPropi"), QStringLiteral("DirMailCorre"), QStringLiteral("DirMailOtraD") };

// "La línea 3 «TEXTO» de 5,00": a settlement line as the refusals name it.
QString textoLinea(const LineaLiquid& l)
{
    // A line without text is named by its concept code, so that the refusal still points to
    // something the user can find.
    const QString texto = l.txCoKum.toString().trimmed().isEmpty() ? l.cdCo : l.txCoKum.toString().trimmed();
    return QStringLiteral("La línea ") + QString::number(l.cola) + QStringLiteral(" «") + texto + QStringLiteral("» de ")
        + FormateaImporte(l.pts).trimmed();
}

QString textoLiquidacion(const ParametrosLiquid& p)
{
    return QStringLiteral("La Liquidación <") + p.cdFin + u' ' + p.tipo + u' ' + p.fechaTexto + u'>';
}

// Under the semaphore: the phase the save expects, "PRELIQ" of the window's header,
// or "LIQUID" of it when the settlement is saved again before its posting.
Paso faseEsperada(Guardado& g, const QVariantList& clave, QString& esperada)
{
    // Answers which phase the property has to have until the end of the save, and grabaLiquid uses
    // it as the condition of its last update. PRELIQ passes when the header is still the caller's.
    // LIQUID passes too if the earlier result is going to be replaced, or if nothing is stored
    // under the key.
    const ParametrosLiquid& p = g.p;
    const Base& liq = Estado().DaoBaseLiqDeFin;
    const Base& kum = Estado().DaoBaseKum;
    std::optional<QVariantList> fase;
    std::optional<QVariantList> cabecera;
    if (!primera(kum, QStringLiteral("SELECT FaseLiq FROM ") + tabla(kum, "Finca") + QStringLiteral(" WHERE CdFin = ?"),
            { p.cdFin }, fase)
        || !primera(liq, QStringLiteral("SELECT NdLiq FROM ") + tabla(liq, "DtsGrals") + kDondeClave, clave, cabecera))
        return Paso::Falla;
    if (!fase) {
        g.error = QStringLiteral("Finca DESAPARECIDA, ¿Quien la ha anulado?");
        return Paso::Falla;
    }
    if (!cabecera) {
        g.error = QStringLiteral("No existe Registro en Tabla 'DtsGrals' de esa liquidación");
        return Paso::Falla;
    }
    const QString f = fase->value(0).toString();
    // The header must still have the number the caller worked with: a pre-settlement made again
    // from another seat under the same key gets caught here. An empty number matches nothing.
    const bool suya = !p.ndLiq.isEmpty() && cabecera->value(0).toString().trimmed() == p.ndLiq;
    // In "LIQUID" the key's settlement is replaced, or was removed at a Continue.
    bool sinGrabar = false;
    // Counted just for the case that needs it: phase LIQUID without the order to remove the
    // earlier result.
    if (suya && f == QLatin1String("LIQUID") && !p.quitaAnterior) {
        const LiquidacionGrabada hay = CuentaLiquidacionGrabada(p.cdFin, p.tipo, p.fechaLiq);
        // The error text stays empty here, which leaves the database's own error as the reason.
        if (hay.puertas < 0)
            return Paso::Falla;
        sinGrabar = hay.puertas == 0 && hay.lineas == 0;
    }
    if (suya && (f == QLatin1String("PRELIQ") || (f == QLatin1String("LIQUID") && (p.quitaAnterior || sinGrabar)))) {
        esperada = f;
        return Paso::Sigue;
    }
    // What remains is told apart for the user: already posted, stored by someone since Continue,
    // or changed in some other way, which includes a header with another number.
    if (suya && f == QLatin1String("CONTALIQ"))
        g.error = textoLiquidacion(p) + QStringLiteral(" ya ha sido contabilizada por otro puesto");
    else if (suya && f == QLatin1String("LIQUID"))
        g.error = textoLiquidacion(p) + QStringLiteral(" ya está grabada desde que se pulsó Continuar (la Finca ")
            + p.cdFin + QStringLiteral(" está en la Fase 'LIQUID'): contabilícela en «CONTALIQ»");
    else
        g.error = textoLiquidacion(p) + QStringLiteral(" ha cambiado en otro puesto");
    return Paso::Falla;
}

// A line the settlement would charge to nobody, or twice, found before anything is
// stored: the refusal names the line, the owner or the column and what to mend; empty
// when every line reaches its owners. `columnas` are the property's (CdCol, ...),
// `duenos` its owner codes; `honorariosPropios` when some owner carries a fee of his own.
QString lineaSinDueno(const ParametrosLiquid& p, const QList<LineaLiquid>& lineas,
    const QList<QVariantList>& columnas, const QSet<QString>& duenos, bool honorariosPropios)
{
    // The fees of an ordinary settlement reach each owner through his own fee.
    const bool ordinaria = p.tipo == QLatin1String("O");
    // The tests go from a double charge to no charge at all, and the first line that fails gives
    // the message. They mirror what grabaPuertas adds up for an owner: his own lines, his share of
    // each column and, in an ordinary settlement, his own fee.
    const QString kHonorarios = QStringLiteral("HO");
    QSet<int> hay;
    for (const QVariantList& c : columnas)
        hay.insert(c.value(0).toInt());
    const QString preliq = kCorrijaPreliq;
    for (const LineaLiquid& l : lineas) {
        const QString linea = textoLinea(l);
        const bool honorarios = ordinaria && l.cdCo.compare(kHonorarios, Qt::CaseInsensitive) == 0;
        // The code "000" counts as no owner, the same as an empty one.
        const bool sinDueno = l.cdPro.isEmpty() || l.cdPro == QLatin1String("000");
        // With fees of their own, owners get them month by month from PaHonor. A fee line in
        // column 3 would come to them again as a share of that column.
        if (honorarios && honorariosPropios && l.ndColumna > 0)
            return linea + QStringLiteral(" es de Honorarios y lleva la Columna ") + QString::number(l.ndColumna)
                + QStringLiteral(": se cargaría dos veces, con los Honorarios de cada Propietario y por la Columna.")
                + QStringLiteral(" Quite la Columna: ") + preliq;
        if (honorarios && honorariosPropios && l.ndColumna == 0 && !sinDueno)
            return linea + QStringLiteral(" es de Honorarios y lleva el Propietario ") + l.cdPro
                + QStringLiteral(": se cargaría dos veces, con los Honorarios de cada Propietario y al Propietario ")
                + l.cdPro + QStringLiteral(". Quite el Propietario: ") + preliq;
        // grabaLineas adds such a line to the owner's sum and to the column's total alike, so he
        // would pay it whole and the column would share it out again.
        if (l.ndColumna > 0 && !sinDueno)
            return linea + QStringLiteral(" lleva la Columna ") + QString::number(l.ndColumna)
                + QStringLiteral(" y el Propietario ") + l.cdPro
                + QStringLiteral(": se cargaría dos veces, al Propietario y por la Columna. Quite la Columna o el ")
                + QStringLiteral("Propietario: ") + preliq;
        if (l.ndColumna == 0 && sinDueno) {
            // The one line without column and owner that may pass: its amount reaches the owners
            // through their own fees, and honorariosSinCuadrar later checks that those fees add up
            // to it.
            if (honorarios && honorariosPropios)
                continue;
            if (honorarios)
                return linea + QStringLiteral(" es de Honorarios y ningún Propietario de la Finca ") + p.cdFin
                    + QStringLiteral(" tiene Honorarios: no se cargaría a nadie. Ponga") + kHonorariosEnPropietarios;
            return linea + QStringLiteral(" no tiene Columna ni Propietario: no se cargaría a nadie. Ponga la Columna o el ")
                + QStringLiteral("Propietario: ") + preliq;
        }
        // `duenos` holds the codes in upper case, so the line's code is raised before the search;
        // otherwise a difference of case would look like a missing owner.
        if (!sinDueno && !duenos.contains(l.cdPro.toUpper()))
            return linea + QStringLiteral(" es del Propietario ") + l.cdPro + QStringLiteral(", que no existe en la Finca ")
                + p.cdFin + QStringLiteral(". Dé de alta el Propietario o ") + preliq;
        if (l.ndColumna > 0 && !hay.contains(l.ndColumna))
            return linea + QStringLiteral(" está en la Columna ") + QString::number(l.ndColumna)
                + QStringLiteral(", que la Finca ") + p.cdFin
                + QStringLiteral(" no tiene. Cree la Columna en «Coeficientes y Titulos por Columna» o ") + preliq;
    }
    return {};
}

// The fees of an ordinary settlement whose owners carry fees of their own: what the
// owners' fees leave of the fee lines charged to nobody (or charged beyond them). The
// owners' total is worked out with its VAT as one amount rounded as the invoice rounds
// it, so the VAT each owner's share rounds passes, and so does what that one rounding
// can make (half a unit of the amounts' decimals). Empty when they add up.
// `propietarios` are (CdPro, PaHonor), `meses` the period's.
QString honorariosSinCuadrar(const ParametrosLiquid& p, const QList<LineaLiquid>& lineas,
    const QList<std::pair<QString, std::optional<Importe>>>& propietarios, int meses,
    const std::optional<Importe>& tpcIva, int dec)
{
    // Just the fee lines without column and owner count as the invoice; fee lines with a column or
    // an owner are charged by those roads and stay out of this sum.
    Importe factura;
    for (const LineaLiquid& l : lineas)
        if (l.cdCo.compare(QLatin1String("HO"), Qt::CaseInsensitive) == 0 && l.ndColumna == 0
            && (l.cdPro.isEmpty() || l.cdPro == QLatin1String("000")))
            factura += l.pts;
    Importe base;
    QStringList cada;
    for (const auto& [cdPro, paHonor] : propietarios) {
        // An owner without a fee counts as zero and is still named in the message. Two owners with
        // 10,00 and 20,00 a month over 3 months make a base of 90,00; with 18,90 of VAT the fees
        // come to 108,90, so an invoice of 121,00 would leave 12,10 to nobody.
        const Importe mes = paHonor.value_or(Importe());
        base += mes.por(Importe::deEntero(meses));
        cada << cdPro + u' ' + FormateaImporte(mes).trimmed();
    }
    const Importe propios = tpcIva ? base + IvaFactura(base, tpcIva->aDouble()) : base;
    const Importe fuera = factura - propios;
    if (RedondeoPosible(fuera, 1, dec))
        return {};
    // A positive difference is money of the invoice that no owner would pay; a negative one is
    // charged in excess, and its sign is turned for the message.
    const QString cuanto = fuera > Importe()
        ? FormateaImporte(fuera).trimmed() + QStringLiteral(" no se cargarían a ningún Propietario.")
        : QStringLiteral("se cargarían ") + FormateaImporte(-fuera).trimmed() + QStringLiteral(" de más.");
    return QStringLiteral("Los Honorarios de los Propietarios de la Finca ") + p.cdFin + QStringLiteral(" (")
        + cada.join(QStringLiteral(", ")) + QStringLiteral(" al mes) suman ") + FormateaImporte(propios).trimmed()
        + QStringLiteral(" con el IVA en ") + QString::number(meses)
        + QStringLiteral(" meses y la Factura de Honorarios de la Liquidación es de ") + FormateaImporte(factura).trimmed()
        + QStringLiteral(": ") + cuanto + QStringLiteral(" Corrija") + kHonorariosEnPropietarios;
}

// A column with lines whose owners' parts do not add up to its total, so that part of
// its amount would go to nobody (or be charged beyond it); the difference is worked out
// as each owner's share is, so a difference below the amounts' decimals passes. Empty
// when every such column adds up. `columnas` are (CdCol, TxDeCol, TotDeCol), `partes`
// (CdPro, CdCol, ParDeCol), `totales` the lines' amount by column.
QString columnaSinRepartir(const ParametrosLiquid& p, const QList<Importe>& totales,
    const QList<QVariantList>& columnas, const QList<QVariantList>& partes, const QSet<QString>& duenos, int dec)
{
    for (const QVariantList& c : columnas) {
        const int cdCol = c.value(0).toInt();
        const auto total = importeDe(c.value(2));
        // The bounds are tested before the total is looked up. A column without amount has nothing
        // to share, and one whose total is empty or zero cannot divide; grabaPuertas refuses the
        // latter with a message of its own.
        if (cdCol < 1 || cdCol >= totales.size() || totales.at(cdCol).esCero() || !total || total->esCero())
            continue;
        Importe suma;
        // Parts of a code that is not among the owners are left out, because grabaPuertas goes
        // owner by owner and would not charge them.
        for (const QVariantList& x : partes)
            if (x.value(1).toInt() == cdCol && duenos.contains(x.value(0).toString().toUpper()))
                if (const auto parte = importeDe(x.value(2)))
                    suma += *parte;
        const Importe importe = totales.at(cdCol);
        // With 300,00 in the column, a total of 1000 and parts adding up to 990, the 10 missing
        // parts are worth 3,00 and the save is refused. If just 0,01 parts were missing they would
        // be worth 0,003, which rounds to zero and passes.
        const Importe fuera = ParteDeColumna(importe, *total - suma, *total, dec);
        if (fuera.esCero())
            continue;
        const QString columna = QStringLiteral("La Columna ") + QString::number(cdCol) + QStringLiteral(" «")
            + c.value(1).toString().trimmed() + QStringLiteral("» de la Finca ") + p.cdFin + QStringLiteral(" reparte ")
            + NumeroPlano(suma) + QStringLiteral(" Partes entre sus Propietarios y su Total es ") + NumeroPlano(*total)
            + QStringLiteral(": ");
        const QString cuanto = fuera > Importe()
            ? FormateaImporte(fuera).trimmed() + QStringLiteral(" de ") + FormateaImporte(importe).trimmed()
                + QStringLiteral(" no se cargarían a ningún Propietario.")
            : QStringLiteral("se cargarían ") + FormateaImporte(-fuera).trimmed() + QStringLiteral(" de más sobre ")
                + FormateaImporte(importe).trimmed() + u'.';
        return columna + cuanto
            + QStringLiteral(" Corrija las Partes o el Total en «Coeficientes y Titulos por Columna» y vuelva a calcular ")
            + QStringLiteral("la Liquidación.");
    }
    return {};
}

// The key's result rows, then its lines.
Paso quitaPuertasYLineas(const QVariantList& clave)
{
    // Looks at nothing but the key, so whoever calls it must first have made sure that the
    // settlement is not posted, as both callers do. The header in DtsGrals stays.
    const Base& liq = Estado().DaoBaseLiqDeFin;
    if (ejecuta(liq, QStringLiteral("DELETE FROM ") + tabla(liq, "CabPuerta") + kDondeClave, clave) != Paso::Sigue
        || ejecuta(liq, QStringLiteral("DELETE FROM ") + tabla(liq, "LinLiquid") + kDondeClave, clave) != Paso::Sigue)
        return Paso::Falla;
    return Paso::Sigue;
}

// Under the semaphore: the phase and revision expected, no posting of the key, and the
// key cleared of what the save writes again.
Paso despejaClave(Guardado& g, const QVariantList& clave)
{
    const ParametrosLiquid& p = g.p;
    const Base& liq = Estado().DaoBaseLiqDeFin;
    // The phase goes first: when it is refused, the revision is not raised.
    if (faseEsperada(g, clave, g.esperada) != Paso::Sigue || !SubeRevisionLiq(p.cdFin, p.revLiq, g.error))
        return Paso::Falla;
    // A posted settlement is never written again, whatever the phase or the header's number.
    const auto contabilizada = LiquidacionContabilizada(p.cdFin, p.tipo, p.fechaLiq, p.ndLiq);
    // Three answers: nothing when the read failed, an empty text when there is no posting, and
    // some text when there is one. The removal below has to wait for this check.
    if (!contabilizada)
        return Paso::Falla;
    if (!contabilizada->isEmpty())
        return g.falla(TextoLiquidacionContabilizada(p.cdFin, p.tipo, p.fechaTexto));
    if (p.quitaAnterior && quitaPuertasYLineas(clave) != Paso::Sigue)
        return Paso::Falla;
    if (g.lineas.isEmpty())
        return g.falla(QStringLiteral("No existen Movimientos a Liquidar ¿¿¿???"));
    // Under the semaphore: rows of the key that Continue did not offer to remove, whoever
    // left them.
    if (!p.quitaAnterior) {
        // Counted again here because rows may have been stored between the question to the user
        // and the semaphore. They are not removed without asking: the save stops and sends the
        // user back to Continue.
        const LiquidacionGrabada hay = CuentaLiquidacionGrabada(p.cdFin, p.tipo, p.fechaLiq);
        if (hay.puertas < 0)
            return Paso::Falla;
        if (hay.puertas > 0 || hay.lineas > 0)
            return g.falla(textoLiquidacion(p) + QStringLiteral(" ya tiene ") + QString::number(hay.puertas)
                + QStringLiteral(" Puertas Liquidadas y ") + QString::number(hay.lineas)
                + QStringLiteral(" Lineas de Liquidación grabadas: pulse de nuevo Continuar, que pregunta si se quitan"));
    }
    // The copies of columns and parts are cleared in any case, since copiaPartesYColumnas writes
    // them anew. Otherwise a column that the property no longer has would remain in the
    // settlement's history.
    if (ejecuta(liq, QStringLiteral("DELETE FROM ") + tabla(liq, "HistoTxDeCol") + kDondeClave, clave) != Paso::Sigue
        || ejecuta(liq, QStringLiteral("DELETE FROM ") + tabla(liq, "HistoParteProp") + kDondeClave, clave) != Paso::Sigue)
        return Paso::Falla;
    return Paso::Sigue;
}

Paso copiaPartesYColumnas(Guardado& g)
{
    // Parts and columns are needed twice: in memory, for the checks and the shares, and copied
    // under the key, so that the settlement keeps those it was made with even if the property
    // changes them later.
    const ParametrosLiquid& p = g.p;
    const Base& liq = Estado().DaoBaseLiqDeFin;
    const Base& kum = Estado().DaoBaseKum;
    // The owners' parts and the columns as they stand, copied under the key.
    fincas::Filas& partes = g.partes;
    if (!fincas::LeeFilas(kum,
            QStringLiteral("SELECT CdPro, CdCol, ParDeCol FROM ") + tabla(kum, "ParteProp")
                + QStringLiteral(" WHERE CdFin = ? ORDER BY CdPro, CdCol"),
            { p.cdFin }, partes))
        return Paso::Falla;
    if (partes.filas.isEmpty())
        return g.falla(conRemedio(QStringLiteral("Finca sin Partes en Columnas para los Propietarios ¿¿¿???"),
            QStringLiteral("Ponga las Partes de sus Propietarios") + kEnColumnas));
    // Copied in the base itself, the key's date taken from its header.
    const QString cabecera = QStringLiteral(" WHERE p.CdFin = ? AND d.CdFin = ? AND d.TipoLiq = ? AND d.FeLiq = ?");
    // One value for each mark of the condition above, in its order; the property goes twice, once
    // for its own rows and once for the header.
    const QVariantList claveCopia { p.cdFin, p.cdFin, p.tipo, p.fechaLiq };
    // The property's rows of a table (p) copied with the header's (d) key; one copy per row read.
    const auto copiaConCabecera = [&](const char* destino, const QString& campos, const QString& valores, const char* origen,
                                      qsizetype leidas) {
        int copiadas = 0;
        if (!Ejecuta(liq,
                QStringLiteral("INSERT INTO ") + tabla(liq, destino) + QStringLiteral(" (") + campos
                    + QStringLiteral(") SELECT ") + valores + QStringLiteral(" FROM ") + tabla(kum, origen)
                    + QStringLiteral(" p, ") + tabla(liq, "DtsGrals") + QStringLiteral(" d") + cabecera,
                claveCopia, &copiadas))
            return Paso::Falla;
        // Joined with the one header of the key, each row of the property gives one copy. If 12
        // parts were read and none was copied, the header is gone; any other difference also stops
        // the save, for memory and copy would not agree.
        if (copiadas != leidas)
            return g.falla(QStringLiteral("No existe Registro en Tabla 'DtsGrals' de esa liquidación"));
        return Paso::Sigue;
    };
    if (copiaConCabecera("HistoParteProp", QStringLiteral("CdFin, CdPro, TipoLiq, FeLiq, CdCol, ParDeCol"),
            QStringLiteral("p.CdFin, p.CdPro, d.TipoLiq, d.FeLiq, p.CdCol, p.ParDeCol"), "ParteProp", partes.filas.size())
        != Paso::Sigue)
        return Paso::Falla;
    fincas::Filas& columnas = g.columnas;
    if (!fincas::LeeFilas(kum,
            QStringLiteral("SELECT CdCol, TxDeCol, TotDeCol FROM ") + tabla(kum, "TxDeCol") + QStringLiteral(" WHERE CdFin = ?"),
            { p.cdFin }, columnas))
        return Paso::Falla;
    if (columnas.filas.isEmpty())
        return g.falla(
            conRemedio(QStringLiteral("Finca sin Columnas ¿¿¿???"), QStringLiteral("Cree sus Columnas") + kEnColumnas));
    if (copiaConCabecera("HistoTxDeCol", QStringLiteral("CdFin, TipoLiq, FeLiq, CdCol, TxDeCol, TotDeCol"),
            QStringLiteral("p.CdFin, d.TipoLiq, d.FeLiq, p.CdCol, p.TxDeCol, p.TotDeCol"), "TxDeCol", columnas.filas.size())
        != Paso::Sigue)
        return Paso::Falla;
    // A property with 5 columns works with 8 slots, and one with 11 columns with 11. From 9 on the
    // number of slots is exactly the number of columns, which grabaPuertas relies on to detect a
    // gap.
    g.ranuras = std::max<int>(8, int(columnas.filas.size()));
    g.totales = QList<Importe>(g.ranuras + 1);
    return Paso::Sigue;
}

Paso grabaLineas(Guardado& g, const QVariantList& clave)
{
    const ParametrosLiquid& p = g.p;
    const Base& liq = Estado().DaoBaseLiqDeFin;
    // The edition date is written just where the table has the field, so a database without it can
    // still save. Its value goes before the key's because its mark comes first in the statement.
    if (ExisteCampo(liq, QStringLiteral("DtsGrals"), QStringLiteral("FeEdi"))
        && ejecuta(liq, QStringLiteral("UPDATE ") + tabla(liq, "DtsGrals") + QStringLiteral(" SET FeEdi = ?") + kDondeClave,
               QVariantList { QDate::currentDate() } + clave)
            != Paso::Sigue)
        return Paso::Falla;
    std::optional<QVariantList> fila;
    if (!primera(liq, QStringLiteral("SELECT TpcIva FROM ") + tabla(liq, "DtsGrals") + kDondeClave, clave, fila))
        return Paso::Falla;
    g.tpcIva = fila ? importeDe(fila->value(0)) : std::nullopt;

    // The lines: stored, and counted in their column.
    QList<QVariantList> filas;
    QHash<QString, Importe>& particulares = g.particulares;
    QList<Importe>& totales = g.totales;
    const int ranuras = g.ranuras;
    for (const LineaLiquid& l : g.lineas) {
        // Has to come before the sum by column, which uses the column as an index: with 8 slots, a
        // line in column 9 would fall outside the list.
        if (l.ndColumna > ranuras)
            return g.falla(conRemedio(QStringLiteral("Gasto en Columna ") + QString::number(l.ndColumna)
                    + QStringLiteral(" > al Nº de Columnas ¿¿¿???"),
                textoLinea(l) + QStringLiteral(": ") + kCorrijaPreliq));
        // Summed under the owner code in upper case, the form in which grabaPuertas looks it up as
        // the starting point of the owner's total.
        particulares[l.cdPro.toUpper()] += l.pts;
        // Not stored as a line of the settlement. If it is a fee, the owners pay it through their
        // own fees; any other such line makes compruebaRepartos refuse the save.
        if (l.ndColumna == 0 && l.cdPro == QLatin1String("000"))
            continue;
        if (l.ndColumna > 0)
            totales[l.ndColumna] += l.pts;
        filas << QVariantList { p.cdFin, p.tipo, p.fechaLiq, l.cola, l.txCoKum, l.ndColumna, QVariant::fromValue(l.pts),
            l.cdPro };
    }
    if (inserta(liq, "LinLiquid",
            { QStringLiteral("CdFin"), QStringLiteral("TipoLiq"), QStringLiteral("FeLiq"), QStringLiteral("Cola"),
                QStringLiteral("TxCoKUM"), QStringLiteral("NdColumna"), QStringLiteral("Pts"), QStringLiteral("CdPro") },
            filas)
        != Paso::Sigue)
        return Paso::Falla;
    return Paso::Sigue;
}

// The owners, and every amount going to one of them once.
Paso compruebaRepartos(Guardado& g)
{
    // Comes after grabaLineas because it needs the totals by column and the VAT rate, and before
    // grabaPuertas so that no owner's row is worked out from amounts that do not add up.
    const ParametrosLiquid& p = g.p;
    const Base& kum = Estado().DaoBaseKum;
    std::optional<QVariantList> fila;
    fincas::Filas& propietarios = g.propietarios;
    if (!fincas::LeeFilas(kum,
            QStringLiteral("SELECT ") + kCamposPropi.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                + tabla(kum, "Propi") + QStringLiteral(" WHERE CdFin = ? ORDER BY CdPro"),
            { p.cdFin }, propietarios))
        return Paso::Falla;
    if (propietarios.filas.isEmpty())
        return g.falla(conRemedio(QStringLiteral("Finca sin Propietarios ¿¿¿???"),
            QStringLiteral("Dé de alta sus Propietarios en «Mantenimiento Fichero de Propietarios» y vuelva a calcular ")
                + QStringLiteral("la Liquidación.")));
    if (!primera(kum, QStringLiteral("SELECT Periliq FROM ") + tabla(kum, "Finca") + QStringLiteral(" WHERE CdFin = ?"),
            { p.cdFin }, fila))
        return Paso::Falla;
    // Without the property's row the period counts as 0 months, which gives no fees.
    g.meses = fila ? MesesPorPeriodo(fila->value(0).toString()) : 0;
    {
        QSet<QString> duenos;
        QList<std::pair<QString, std::optional<Importe>>> honorarios;
        bool honorariosPropios = false;
        for (const QVariantList& x : propietarios.filas) {
            const QString cdPro = dePropi(propietarios, x, "CdPro").toString();
            duenos.insert(cdPro.toUpper());
            const auto paHonor = importeDe(dePropi(propietarios, x, "PaHonor"));
            honorarios.append({ cdPro, paHonor });
            // One owner with a fee other than zero is enough: from then on the fee lines count as
            // shared out through the owners' fees.
            honorariosPropios = honorariosPropios || (paHonor && !paHonor->esCero());
        }
        // The three checks go in turn and the first refusal stands. The fee check comes last and
        // is for ordinary settlements alone, as grabaPuertas adds fees in no other type.
        QString sinDueno = lineaSinDueno(p, g.lineas, g.columnas.filas, duenos, honorariosPropios);
        if (sinDueno.isEmpty())
            sinDueno = columnaSinRepartir(p, g.totales, g.columnas.filas, g.partes.filas, duenos, decimales());
        if (sinDueno.isEmpty() && honorariosPropios && p.tipo == QLatin1String("O"))
            sinDueno = honorariosSinCuadrar(p, g.lineas, honorarios, g.meses, g.tpcIva, decimales());
        if (!sinDueno.isEmpty())
            return g.falla(sinDueno);
    }
    return Paso::Sigue;
}

// One result row per owner: his lines, fees, reserve, provision and share of each column.
Paso grabaPuertas(Guardado& g)
{
    const ParametrosLiquid& p = g.p;
    const Base& liq = Estado().DaoBaseLiqDeFin;
    const int ranuras = g.ranuras;
    const QList<Importe>& totales = g.totales;
    const fincas::Filas& partes = g.partes;
    const fincas::Filas& propietarios = g.propietarios;
    const QHash<QString, Importe>& particulares = g.particulares;
    const std::optional<Importe>& tpcIva = g.tpcIva;
    const int meses = g.meses;
    QHash<int, QVariant> totalDe;
    for (const QVariantList& x : g.columnas.filas)
        totalDe.insert(x.value(0).toInt(), x.value(2));
    // Read once for the whole property, before the loop over the owners.
    const auto saldos = saldosPropietarios(p.cdFin);
    if (!saldos)
        return Paso::Falla;
    // Each slot's column and each owner's parts by slot; a part never stored is an
    // invalid value, a stored Null a null one.
    struct Columna {
        bool existe = false;
        std::optional<Importe> total;
    };
    QList<Columna> columnasLiq(ranuras + 1);
    // Codes outside the slots are passed over here; a line in a column above the last slot has
    // already been refused by grabaLineas.
    for (auto it = totalDe.constBegin(); it != totalDe.constEnd(); ++it)
        if (it.key() >= 1 && it.key() <= ranuras)
            columnasLiq[it.key()] = { true, importeDe(*it) };
    // A list of invalid values, the state of an owner without any part. It serves as the starting
    // point of each owner's list and as the answer for an owner who has none.
    const QList<QVariant> sinPartes(ranuras + 1);
    QHash<QString, QList<QVariant>> partesDe;
    for (const QVariantList& x : partes.filas) {
        const int c = x.value(1).toInt();
        if (c < 1 || c > ranuras)
            continue;
        auto it = partesDe.find(x.value(0).toString().toUpper());
        if (it == partesDe.end())
            it = partesDe.insert(x.value(0).toString().toUpper(), sinPartes);
        (*it)[c] = x.value(2).isNull() ? QVariant(QMetaType::fromType<double>()) : x.value(2);
    }
    const bool ordinaria = p.tipo == QLatin1String("O");
    const int dec = decimales();
    // Extraordinary and deposit settlements store zero, not Null, in the fee, reserve and
    // provision fields.
    const QVariant cero = QVariant::fromValue(Importe());
    QList<QVariantList> filas;
    for (const QVariantList& x : propietarios.filas) {
        const auto de = [&](const QByteArray& campo) { return dePropi(propietarios, x, campo); };
        const QString cdFin = de("CdFin").toString();
        const QString cdPro = de("CdPro").toString();
        // Starts from the lines charged to the owner by his code; fees, reserve, provision and
        // column shares are added to it below.
        Importe total = particulares.value(cdPro.toUpper());
        QVariant honorConIva = cero;
        QVariant resLegal = cero;
        QVariant provFon = cero;
        if (ordinaria) {
            const auto paHonor = importeDe(de("PaHonor"));
            Importe honor;
            // An owner without a fee skips the loop and stays at zero. A fee of 10,00 a month over
            // 3 months gives 30,00, and with 6,30 of VAT on that sum HonorConIva is 36,30.
            for (int m = 0; paHonor && m < meses; ++m)
                honor += *paHonor;
            const Importe iva = tpcIva ? IvaFactura(honor, tpcIva->aDouble()) : Importe();
            honorConIva = QVariant::fromValue(honor + iva);
            // Reserve and provision go to the row just as the owner's file has them, Null
            // included, while only a readable amount is added to the total.
            resLegal = de("ImResLegal");
            provFon = de("ImProvFon");
            if (const auto v = importeDe(resLegal))
                total += *v;
            if (const auto v = importeDe(provFon))
                total += *v;
            total += honor + iva;
        }
        const QList<QVariant> suyas = partesDe.value(cdPro.toUpper(), sinPartes);
        for (int c = 1; c <= ranuras; ++c) {
            // The slot's key in the copied tables: the property's, and the owner's.
            const QString ranura = QStringLiteral(", ") + p.tipo + QStringLiteral(", ") + p.fechaTexto
                + QStringLiteral(", ") + QString::number(c) + QStringLiteral(" ¿¿¿???");
            const QString deColumna = cdFin + ranura;
            const QString deParte = cdFin + QStringLiteral(", ") + cdPro + ranura;
            const QString enColumna = QStringLiteral(" la Columna ") + QString::number(c) + kEnColumnas;
            const QString suTotal = QStringLiteral("Ponga el Total de") + enColumna;
            const QString suParte
                = QStringLiteral("Ponga la Parte del Propietario ") + cdPro + QStringLiteral(" de") + enColumna;
            const Columna& col = columnasLiq.at(c);
            // Up to 8 slots a gap is normal, since a property with 4 columns leaves slots 5 to 8
            // empty. Beyond 8 there are as many slots as columns, so ten columns numbered 1 to 9
            // and 11 leave slot 10 empty and the save stops.
            if (!col.existe) {
                if (ranuras > 8)
                    return g.falla(conRemedio(QStringLiteral("En tabla 'HistoTxDeCol' perdido Rgtro ") + deColumna,
                        QStringLiteral("Cree") + enColumna));
                continue;
            }
            // An empty or zero total is refused even when the column has no lines, because the
            // share below divides by it.
            if (!col.total)
                return g.falla(conRemedio(
                    QStringLiteral("TotalPartesCol no es Número en tabla 'HistoTxDeCol' Rgtro ") + deColumna, suTotal));
            if (col.total->esCero())
                return g.falla(conRemedio(
                    QStringLiteral("TotalPartesCol igual CERO en tabla 'HistoTxDeCol' Rgtro ") + deColumna, suTotal));
            const QVariant& parte = suyas.at(c);
            // An invalid value means that the owner has no row for this column, so he pays nothing
            // of it. A stored Null is a valid value of null content; it goes on and is refused
            // below as not being a number.
            if (!parte.isValid()) {
                if (ranuras > 8)
                    return g.falla(
                        conRemedio(QStringLiteral("En tabla 'HistoParteProp' perdido Rgtro ") + deParte, suParte));
                continue;
            }
            const auto parDeCol = importeDe(parte);
            if (!parDeCol)
                return g.falla(conRemedio(
                    QStringLiteral("ParteCol no es Número en tabla 'HistoParteProp' Rgtro ") + deParte, suParte));
            total += ParteDeColumna(totales.at(c), *parDeCol, *col.total, dec);
        }
        // An account without sums gives zero. The balance goes to a field of its own and is not
        // part of the settled total.
        const Importe pendiente = saldos->value(CodigoCuentaPropietario(cdFin, cdPro).toUpper());
        QHash<QString, QVariant> cabecera;
        for (const char* campo : kCopiadosDePropi)
            cabecera.insert(QString::fromLatin1(campo), de(campo));
        // The three address blocks share their field names but for the ending, so "Muni" with
        // "Propi" reads CdMuniPropi and MuniPropi and writes MuniPropi.
        for (const char* bloque : { "Propi", "Corre", "OtraD" }) {
            const QByteArray b(bloque);
            cabecera.insert(QString::fromLatin1("Muni" + b), municipio(de("CdMuni" + b), de("Muni" + b)));
            cabecera.insert(QString::fromLatin1("DirMail" + b), textoOVacio(de("DirMail" + b)));
        }
        cabecera.insert(QStringLiteral("TipoLiq"), p.tipo);
        cabecera.insert(QStringLiteral("FeLiq"), p.fechaLiq);
        cabecera.insert(QStringLiteral("TxCo"), p.txCo);
        cabecera.insert(QStringLiteral("PtsLiquid"), QVariant::fromValue(total));
        cabecera.insert(QStringLiteral("TxLocal"),
            locales({ de("TxLocal01"), de("TxLocal02"), de("TxLocal03"), de("TxLocal04") }));
        cabecera.insert(QStringLiteral("RbosPdtesProp"), QVariant::fromValue(pendiente));
        cabecera.insert(QStringLiteral("ImResLegal"), resLegal);
        cabecera.insert(QStringLiteral("ImProvFon"), provFon);
        cabecera.insert(QStringLiteral("HonorConIva"), honorConIva);
        cabecera.insert(QStringLiteral("ParteDeposito"), de("Deposi"));
        // Compares just the number of values with the number of fields; a misspelt name would pass
        // it and leave its column with an invalid value.
        Q_ASSERT(cabecera.size() == kCamposCabPuerta.size());
        QVariantList fila;
        for (const QString& campo : kCamposCabPuerta)
            fila << cabecera.value(campo);
        filas << fila;
    }
    // The rows are inserted together after the loop, so a refusal at any owner comes before the
    // first CabPuerta row is written.
    if (inserta(liq, "CabPuerta", kCamposCabPuerta, filas) != Paso::Sigue)
        return Paso::Falla;
    return Paso::Sigue;
}

Paso grabaLiquid(Guardado& g)
{
    const ParametrosLiquid& p = g.p;
    const Base& kum = Estado().DaoBaseKum;
    const QVariantList clave { p.cdFin, p.tipo, p.fechaLiq };
    // The steps run from left to right and stop at the first that fails. Their order is that of
    // the data they leave in Guardado, so none can be moved ahead of the one it reads from.
    if (despejaClave(g, clave) != Paso::Sigue || copiaPartesYColumnas(g) != Paso::Sigue
        || grabaLineas(g, clave) != Paso::Sigue || compruebaRepartos(g) != Paso::Sigue || grabaPuertas(g) != Paso::Sigue)
        return Paso::Falla;
    // The phase changes only if it is still the one found at the start, and exactly one row has to
    // change. With none, the property is gone or its phase moved meanwhile, and the save is
    // refused.
    int cambiadas = 0;
    if (!Ejecuta(kum,
            QStringLiteral("UPDATE ") + tabla(kum, "Finca")
                + QStringLiteral(" SET FaseLiq = 'LIQUID' WHERE CdFin = ? AND FaseLiq = ?"),
            { p.cdFin, g.esperada }, &cambiadas))
        return Paso::Falla;
    return cambiadas == 1 ? Paso::Sigue : g.falla(textoLiquidacion(p) + QStringLiteral(" ha cambiado en otro puesto"));
}

} // namespace

std::optional<qint64> QuitaLiquidacionGrabada(const ParametrosLiquid& p)
{
    // Removes the stored result of a key and answers the property's new revision. The caller needs
    // it for what follows, as the removal raises the revision and the one he had no longer holds.
    // Nothing is answered when the removal was refused, failed or did not get the semaphore.
    TrabajoSemaforo t;
    t.origen = QStringLiteral("QuitaLiquidacionGrabada");
    t.semaforo = Estado().ConexionDalVex;
    t.sinSemaforo = QStringLiteral("No se ha Podido poner el Semaforo. Anula las modificaciones");
    std::optional<qint64> nueva;
    t.trabajo = [&](SalidaTrabajo& s) {
        // A posted settlement is never removed.
        const auto contabilizada = LiquidacionContabilizada(p.cdFin, p.tipo, p.fechaLiq, p.ndLiq);
        if (!contabilizada)
            return false;
        if (!contabilizada->isEmpty()) {
            s.rechazo = TextoLiquidacionContabilizada(p.cdFin, p.tipo, p.fechaTexto);
            return false;
        }
        // The caller's revision is tested before anything is deleted, so a property changed
        // elsewhere keeps its stored result.
        if (!SubeRevisionLiq(p.cdFin, p.revLiq, s.rechazo))
            return false;
        bool ok = false;
        // Read while the semaphore is still held, so that it is the number left by this very
        // raise.
        nueva = LeeRevisionLiq(p.cdFin, ok);
        return nueva && quitaPuertasYLineas({ p.cdFin, p.tipo, p.fechaLiq }) == Paso::Sigue;
    };
    // The end of the job is looked at before the revision: it may already have been read when the
    // deletion failed, and must not be given out then.
    if (TrabajaBajoSemaforo(t) != FinTrabajo::Hecho)
        return std::nullopt;
    return nueva;
}

FinLiquid GrabaLiquidacion(
    const ParametrosLiquid& p, const QList<LineaLiquid>& lineas, const AvisosLiquid& avisos, std::chrono::milliseconds espera)
{
    // Runs the save as a job under the accounting connection's semaphore, waiting for it as long
    // as the caller states. The result tells how the job ended.
    TrabajoSemaforo t;
    t.origen = QStringLiteral("GrabaLiquidacion");
    t.semaforo = Estado().ConexionDalVex;
    t.espera = espera;
    t.sinSemaforo = QStringLiteral("No se ha Podido poner el Semaforo. Anula las modificaciones");
    t.suelta = avisos.suelta;
    t.trabajo = [&](SalidaTrabajo& s) {
        // The notice is optional; a caller without a hint line leaves it empty.
        if (avisos.normas)
            avisos.normas(QStringLiteral("Genera ficheros con la Liquidación"));
        // Created inside the job, so its sums start from zero and nothing of it outlasts the run.
        Guardado g(p, lineas);
        const Paso r = grabaLiquid(g);
        // Passed on whatever the result: it is empty after a good save and also after a database
        // failure, where the false answer alone marks the failure.
        s.rechazo = g.error;
        return r == Paso::Sigue;
    };
    return FinDeTrabajo<FinLiquid>(TrabajaBajoSemaforo(t));
}

} // namespace velmor
