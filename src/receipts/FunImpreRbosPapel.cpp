/*
 * Gathers one property's owner receipts from the accounting movements into grid rows, then turns
 * the marked rows into documents with the amount and dates in words and opens them in a print
 * preview. Criteria are meant to pass CompruebaCriterios before BuscaRecibosPapel builds its query
 * from them, since the search doesn't check them again. ListaRecibosPapel works from the grid
 * texts alone, so what the cells say when it is called is what prints. The preview and its work
 * table live in one static entry, which BorraVistaRecibosPapel empties and each new listing that
 * passes its checks replaces.
 */
#include "receipts/FunImpreRbosPapel.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunConsultasConta.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunNumLet.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/FunListaTbq.h"
#include "properties/FunMayoresFinca.h"
#include "properties/LugaresCobro.h"
#include "properties/SqlFincas.h"
#include "receipts/SqlRecibos.h"

#include <algorithm>

namespace velmor
{

namespace
{

// A date field left as its empty mask.
bool enBlanco(const QString& t)
{
    // Without the mask characters a field such as "__/__/____" has nothing left, while
    // "1_/__/____" keeps its digit and so counts as typed. A wholly empty text is blank too.
    QString s = t;
    s.remove(u'_').remove(u'/').remove(u' ');
    return s.isEmpty();
}

void cajaCriterio(const QString& m, int despues)
{
    // The message doubles as the box title; despues is the number of line breaks below it.
    MuestraCaja(SaltosDeLinea(6) + m + SaltosDeLinea(despues), vbInformation, m);
}

// Day zero of the OLE automation calendar, used for a receipt that has no date either typed or in
// its row.
const QDate kDiaCeroRp(1899, 12, 30);

void advierteRp(const QString& titulo, const QString& texto)
{
    MuestraCaja(SaltosDeLinea(5) + texto + SaltosDeLinea(4), vbExclamation, titulo);
}

EntradaVistaDocto& vistaRp()
{
    // A single entry for the whole program: a reference to it stays good, but its contents change
    // with each listing or deletion.
    static EntradaVistaDocto v;
    return v;
}

std::optional<bool> existe(const Base& b, const QString& sql, const QVariantList& v)
{
    // Three answers: no value when the query failed, false when it found no row, true when it
    // found one. Callers must test for the failure before reading the answer.
    std::optional<QVariantList> f;
    if (!fincas::PrimeraFila(b, sql, v, f))
        return std::nullopt;
    return f.has_value();
}

QString nombreCuenta(fincas::Preparada& p, const QString& cdCt)
{
    // A failure comes back as text in the place of the name, with no box, so one bad account
    // doesn't stop a search over many movements.
    if (!p.ejecuta({ cdCt }))
        return Err().descripcion;
    QString r;
    if (!p.q().next())
        r = QStringLiteral("Cuenta ") + cdCt + QStringLiteral(" INEXISTENTE");
    else if (p.q().value(0).isNull())
        r = QStringLiteral("Cuenta ") + cdCt + QStringLiteral(" con Nombre NULO");
    else if (p.q().value(0).toString().isEmpty())
        r = QStringLiteral("Cuenta ") + cdCt + QStringLiteral(" con Nombre VACIO");
    else
        r = p.q().value(0).toString();
    // Closes the result so that the same prepared query can run again for the next account.
    p.q().finish();
    return r;
}

QString fechaCelda(const QVariant& v)
{
    // A null column never reaches FechaDe; null and invalid dates both show as the empty mask.
    const QDate d = v.isNull() ? QDate() : FechaDe(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : recibos::MascaraFechaVacia;
}

// The amount as NumLet reads it: decimal comma, no thousands marks, "-" first.
QString importePlano(const Importe& i)
{
    // The amount is held in ten-thousandths, so four is the highest number of decimals it can
    // give.
    const int dec = std::clamp(int(Constantes().NdDeciMonedaBase), 0, 4);
    const qint64 d = i.diezmilesimas();
    // Adding one before the change of sign and one after it keeps the lowest qint64 from
    // overflowing, as its positive counterpart doesn't fit in the type.
    const quint64 a = d < 0 ? quint64(-(d + 1)) + 1 : quint64(d);
    QString r = (d < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 10000);
    if (dec > 0) {
        // div drops the decimals not wanted, by truncation and not by rounding. With two decimals,
        // -12345678 gives a = 12345678 and div = 100; the whole part is 1234, the remainder 5678
        // becomes 56, and the result is "-1234,56". The padding to dec digits keeps 0,05 from
        // turning into 0,5.
        int div = 1;
        for (int k = dec; k < 4; ++k)
            div *= 10;
        r += u',' + QStringLiteral("%1").arg(qulonglong((a % 10000) / div), dec, 10, QLatin1Char('0'));
    }
    return r;
}

} // namespace

CampoCriterio CompruebaCriterios(const CriteriosRecibos& c)
{
    // The checks stop at the first failure, show its box and return the field at fault. The
    // property goes first because the owner codes are looked up within it.
    if (c.cdFin.isEmpty()) {
        cajaCriterio(QStringLiteral("Indicar Codigo de la Finca"), 4);
        return CampoCriterio::CdFin;
    }
    const Base& k = Estado().DaoBaseKum;
    const auto fin = existe(k,
        QStringLiteral("SELECT 1 FROM ") + recibos::Tabla(k, "Finca") + QStringLiteral(" WHERE CdFin = ?"),
        { c.cdFin });
    if (!fin) {
        MuestraErrorProducido();
        return CampoCriterio::CdFin;
    }
    if (!*fin) {
        cajaCriterio(QStringLiteral("Finca Inexistente"), 4);
        return CampoCriterio::CdFin;
    }
    // Only the first letter counts, and it must be a capital: "o" is refused. The search uses the
    // same first letter.
    if (c.tipLiq.isEmpty() || !QStringLiteral("TOED").contains(c.tipLiq.at(0))) {
        cajaCriterio(QStringLiteral("Liquidaciones solo 'O'rdinarias, 'E'xtraordinarias, 'D'eposito o 'T'ODAS"), 4);
        return CampoCriterio::TipLiq;
    }
    const auto fechas = [&](const QString& desde, const QString& hasta, const QString& de, CampoCriterio cd,
                            CampoCriterio ch) {
        // A blank date leaves its end of the range open; only a text that is typed and unreadable
        // is refused. Equal dates pass, and a reversed range points to the initial date.
        const auto d = LeeFecha(desde);
        const auto h = LeeFecha(hasta);
        if (!enBlanco(desde) && !d) {
            cajaCriterio(QStringLiteral("Indicar Fecha Inicial de los ") + de + QStringLiteral(" a Incluir"), 8);
            return cd;
        }
        if (!enBlanco(hasta) && !h) {
            cajaCriterio(QStringLiteral("Indicar Fecha Final de los ") + de + QStringLiteral(" a Incluir"), 8);
            return ch;
        }
        if (d && h && *d > *h) {
            cajaCriterio(QStringLiteral("Fecha Inicial posterior a la Fecha Final"), 8);
            return cd;
        }
        return CampoCriterio::Ninguno;
    };
    if (const auto r = fechas(c.movDesde, c.movHasta, QStringLiteral("Movimientos"), CampoCriterio::MovDesde,
            CampoCriterio::MovHasta);
        r != CampoCriterio::Ninguno)
        return r;
    if (const auto r = fechas(c.vtoDesde, c.vtoHasta, QStringLiteral("Vencimientos"), CampoCriterio::VtoDesde,
            CampoCriterio::VtoHasta);
        r != CampoCriterio::Ninguno)
        return r;
    const QString sqlPro = QStringLiteral("SELECT 1 FROM ") + recibos::Tabla(k, "Propi")
        + QStringLiteral(" WHERE CdFin = ? AND CdPro = ?");
    // Both ends go through the same lookup; an empty code means no limit on that side and is not
    // looked up.
    for (int i = 0; i < 2; ++i) {
        const QString& pro = i == 0 ? c.proDesde : c.proHasta;
        if (pro.isEmpty())
            continue;
        const auto hay = existe(k, sqlPro, { c.cdFin, pro });
        if (!hay) {
            MuestraErrorProducido();
            return i == 0 ? CampoCriterio::ProDesde : CampoCriterio::ProHasta;
        }
        if (!*hay) {
            cajaCriterio(i == 0 ? QStringLiteral("Propietario INICIAL Inexistente")
                                : QStringLiteral("Propietario FINAL Inexistente"),
                4);
            return i == 0 ? CampoCriterio::ProDesde : CampoCriterio::ProHasta;
        }
    }
    // The codes are compared as text, not as numbers: "9" would come after "10". The search bounds
    // the accounts by text as well.
    if (!c.proDesde.isEmpty() && !c.proHasta.isEmpty() && c.proDesde > c.proHasta) {
        cajaCriterio(QStringLiteral("El Propietario Inicial es Mayor o Posterior al Propietario Final"), 4);
        return CampoCriterio::ProDesde;
    }
    // Neither box ticked has to be stopped here: the search adds a condition only when the two
    // differ, so none would read the same as both. The Debe and Haber pair below follows the same
    // rule.
    if (!c.pendientes && !c.cancelados) {
        cajaCriterio(QStringLiteral("Indicar si Movtos Pendientes, Cancelados o Ambos"), 4);
        return CampoCriterio::CsiCan;
    }
    if (!c.debe && !c.haber) {
        cajaCriterio(QStringLiteral("Indicar si sentido de los Movimientos"), 4);
        return CampoCriterio::Sentido;
    }
    return CampoCriterio::Ninguno;
}

QString DimeNombreCuenta(const QString& cdCt)
{
    const Base& d = Estado().ConexionDalVex;
    // Prepared for a single lookup; BuscaRecibosPapel keeps its own prepared query and shares only
    // nombreCuenta.
    fincas::Preparada p(d,
        QStringLiteral("SELECT TxCt FROM ") + recibos::Tabla(d, "Cuenta")
            + QStringLiteral(" WHERE CdCt = ?"));
    return p.valida() ? nombreCuenta(p, cdCt) : Err().descripcion;
}

QString NombreLineaFinca(const QString& cdFin)
{
    // The result is always a text to display, be it the name, a hint or an error, so a caller
    // can't tell them apart except by the wording.
    if (cdFin.isEmpty())
        return QStringLiteral("Indicar Codigo Finca");
    const Base& k = Estado().DaoBaseKum;
    const auto fin = existe(k,
        QStringLiteral("SELECT 1 FROM ") + recibos::Tabla(k, "Finca") + QStringLiteral(" WHERE CdFin = ?"),
        { cdFin });
    if (!fin)
        return Err().descripcion;
    if (!*fin)
        return QStringLiteral("Finca Inexistente");
    // The property's own account is the ledger prefix followed by the property code.
    return DimeNombreCuenta(Mayores().MayorFinca + cdFin);
}

bool BuscaRecibosPapel(const CriteriosRecibos& c, QList<FilaRecibo>& filas)
{
    const RelojEntreCajas reloj;
    const Base& d = Estado().ConexionDalVex;
    const Base& kum = Estado().DaoBaseKum;
    // An owner's account is this prefix followed by the owner code, so a range of owners becomes a
    // range of account codes.
    const QString prefijo = Mayores().MayorPropietario + c.cdFin;
    QString sql = QStringLiteral("SELECT RECNO, CdCt, Chafe, Vto, TipVto, CSiCan, DoH, Pts, TxCo, CdDo FROM ")
        + recibos::Tabla(d, "Movtos") + QStringLiteral(" WHERE ");
    QVariantList v;
    // With either end open, the pattern keeps the search inside the property. With both ends given
    // it isn't needed, as both bounds begin with the same prefix.
    if (c.proDesde.isEmpty() || c.proHasta.isEmpty()) {
        sql += fincas::CondicionEmpieza(QStringLiteral("CdCt"));
        v << fincas::PatronEmpieza(prefijo);
    }
    if (!c.proDesde.isEmpty()) {
        // The list of values is still empty only when the pattern was left out, and then this is
        // the first condition and takes no AND. The upper bound below can always begin with AND,
        // because either the pattern or the lower bound comes before it.
        sql += (v.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("CdCt >= ?");
        v << prefijo + c.proDesde;
    }
    if (!c.proHasta.isEmpty()) {
        sql += QStringLiteral(" AND CdCt <= ?");
        v << prefijo + c.proHasta;
    }
    if (!c.tipLiq.startsWith(u'T')) {
        sql += QStringLiteral(" AND TipVto = ?");
        v << c.tipLiq.left(1);
    }
    recibos::LimitaFechas(sql, v, QStringLiteral("Chafe"), c.movDesde, c.movHasta);
    recibos::LimitaFechas(sql, v, QStringLiteral("Vto"), c.vtoDesde, c.vtoHasta);
    // Both ticked means no condition. Values must be added in the order of their question marks in
    // the text, here and in the conditions around it.
    if (c.pendientes != c.cancelados) {
        sql += QStringLiteral(" AND CSiCan = ?");
        v << (c.pendientes ? QStringLiteral("P") : QStringLiteral("C"));
    }
    if (c.debe != c.haber) {
        sql += QStringLiteral(" AND DoH = ?");
        v << (c.debe ? QStringLiteral("D") : QStringLiteral("H"));
    }
    fincas::Filas movtos;
    if (!recibos::LeeElegidos(d, sql, v, QStringLiteral("Movimiento"), movtos))
        return false;
    // A failure up to here leaves the caller's former rows alone; a later false may leave the rows
    // gathered so far.
    filas.clear();
    // The order of these columns is a contract with the numeric positions read below: 0 to 2 who
    // pays by type, 3 and 4 delivery, 5 to 8 names and addresses, 9 to 12 the premises, 13 to 15
    // and 16 to 18 the two towns. A column added or moved changes those positions and the count of
    // 19 in the copy loop. The owners are in another database than the movements, so they are
    // matched here row by row.
    fincas::Preparada propi(kum,
        QStringLiteral(
            "SELECT PagoLiqOrdi, PagoLiqExtr, PagoLiqDepo, EnvRbPropi, EnvRbCorre, TxPropi, DirPropi, "
            "TxCorre, DirCorre, TxLocal01, TxLocal02, TxLocal03, TxLocal04, CdMuniPropi, MuniPropi, "
            "ProviPropi, CdMuniCorre, MuniCorre, ProviCorre FROM ")
            + recibos::Tabla(kum, "Propi") + QStringLiteral(" WHERE CdFin = ? AND CdPro = ?"));
    fincas::Preparada cuenta(d,
        QStringLiteral("SELECT TxCt FROM ") + recibos::Tabla(d, "Cuenta")
            + QStringLiteral(" WHERE CdCt = ?"));
    if (!propi.valida() || !cuenta.valida()) {
        MuestraErrorProducido();
        return false;
    }
    const QString carita = Constantes().DibujoCarita;
    const QList<LugarCobro>& lugares = LugaresCobro();
    for (const QVariantList& m : movtos.filas) {
        const QString cdCt = recibos::Texto(m.value(1));
        // Cuts the account by position: "4300012005" gives property "012" and owner "005". This
        // holds only with a four-character ledger prefix and three-character codes.
        if (!propi.ejecuta({ cdCt.mid(4, 3), cdCt.mid(7, 3) })) {
            MuestraErrorProducido();
            return false;
        }
        if (!propi.q().next()) {
            propi.q().finish();
            const QString t = QStringLiteral("¿Desea Continuar?");
            // Asked once for each such movement, so an owner with three movements can ask three
            // times. No is the default button; only Yes skips the movement and goes on, and other
            // answers end the search with false.
            if (MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Propietario ") + cdCt.mid(4, 6)
                        + QStringLiteral(" DESAPARECIDO") + SaltosDeLinea(3) + QString(17, u' ') + t
                        + SaltosDeLinea(5),
                    vbYesNo + vbQuestion + vbDefaultButton2, t)
                != vbYes)
                return false;
            continue;
        }
        QVariantList p;
        // The values are copied out before the query is closed for its next run.
        for (int i = 0; i < 19; ++i)
            p << propi.q().value(i);
        propi.q().finish();
        const QString tipVto = recibos::Texto(m.value(4));
        // The type of the movement chooses the payer column: "D" the deposit one, "E" the
        // extraordinary one, any other type the ordinary one. A "P" there takes the Propi columns
        // for delivery, name, address and town; anything else takes the Corre ones.
        const int pagador = tipVto == QLatin1String("D") ? 2 : tipVto == QLatin1String("E") ? 1 : 0;
        const bool propio = recibos::Texto(p.value(pagador)) == QLatin1String("P");
        const QVariant envio = p.value(propio ? 3 : 4);
        // A null delivery passes whatever the destination. Destinations 1 to 5 want the letter of
        // that place, so 3 compares with lugares.at(2); any other number takes all letters but
        // "B". The list of places must therefore hold an entry for each number used.
        if (!envio.isNull()) {
            const QString letra = envio.toString().left(1);
            const bool pasa = c.destino >= 1 && c.destino <= 5 ? letra == lugares.at(c.destino - 1).codigo
                                                              : letra != QLatin1String("B");
            if (!pasa)
                continue;
        }
        FilaRecibo f(NumColsRecibo);
        f[RpMarca] = c.incluidos ? carita : QString();
        f[RpRecno] = QString::number(m.value(0).toLongLong());
        f[RpCodCta] = cdCt;
        // A null amount counts as zero. Debits keep their sign and the rest are reversed, so 100
        // on the "H" side shows as -100.
        const Importe pts = m.value(7).isNull() ? Importe() : ImporteDe(m.value(7));
        f[RpImporte] = FormateaImporte(recibos::Texto(m.value(6)) == QLatin1String("D") ? pts : -pts);
        f[RpDiaMvto] = fechaCelda(m.value(2));
        f[RpTitCta] = nombreCuenta(cuenta, cdCt);
        f[RpTxCo] = recibos::Texto(m.value(8));
        QString local = recibos::Texto(p.value(9));
        // A null part adds nothing, not even its space.
        for (int i = 10; i <= 12; ++i)
            if (!p.value(i).isNull())
                local += u' ' + p.value(i).toString();
        f[RpLocal] = local;
        f[RpCdDocto] = recibos::Texto(m.value(9));
        f[RpDiaVto] = fechaCelda(m.value(3));
        f[RpNombre] = recibos::Texto(p.value(propio ? 5 : 7));
        f[RpDireccion] = recibos::Texto(p.value(propio ? 6 : 8));
        // First of three columns in a row: town code, town and province, for whichever payer was
        // chosen.
        const int b = propio ? 13 : 16;
        const QString cd = recibos::Texto(p.value(b));
        f[RpPoblacion] = p.value(b + 1).isNull() ? cd
            : cd.isEmpty()                       ? p.value(b + 1).toString()
                                                 : cd + u' ' + p.value(b + 1).toString();
        f[RpProvincia]
            = p.value(b + 2).isNull() ? QStringLiteral("Provincia con VALOR NULO") : p.value(b + 2).toString();
        filas << f;
    }
    // Also reached when movements were found but each was skipped for its delivery or its missing
    // owner.
    if (filas.isEmpty()) {
        const QString t = QStringLiteral("No existen Recibos entre los seleccionados");
        MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(7), vbInformation, t);
        return false;
    }
    return true;
}

QString TotalMarcados(const QList<FilaRecibo>& filas)
{
    const QString carita = Constantes().DibujoCarita;
    int n = 0;
    Importe total;
    for (const FilaRecibo& f : filas)
        if (f.value(RpMarca) == carita) {
            ++n;
            // Adds the amounts as the grid shows them; a text that can't be read counts as zero,
            // as it does when printing.
            total += LeeImporte(f.value(RpImporte)).value_or(Importe());
        }
    return QStringLiteral("Seleccionados ") + QString::number(n) + QStringLiteral(" por ") + FormateaImporte(total)
        + u' ' + Constantes().TxMonedaBase;
}

bool HayLineaMarcada(const QList<FilaRecibo>& filas)
{
    const QString carita = Constantes().DibujoCarita;
    for (const FilaRecibo& f : filas)
        if (f.value(RpMarca) == carita)
            return true;
    // The box belongs to the check, so a caller only has to stop on false.
    const QString t = QStringLiteral("No se ha seleccionado ninguna linea");
    MuestraCaja(SaltosDeLinea(4) + t + SaltosDeLinea(6), vbCritical, t);
    return false;
}

bool ActivaCalculaLista(const QString& relleno, const QString& l1, const QString& l2)
{
    bool ok1 = false, ok2 = false;
    const int a = l1.trimmed().toInt(&ok1);
    const int b = l2.trimmed().toInt(&ok2);
    // ImporteEnLetras reads the first character of the fill without testing for one, so exactly
    // one is required here. Each line length must be a number from 20 to 200, ends included.
    return relleno.size() == 1 && ok1 && ok2 && a >= 20 && a <= 200 && b >= 20 && b <= 200;
}

int CompruebaFechasRecibo(const QString& emision, const QString& vencimiento)
{
    // Returns 0 when both pass, 1 for the issue date and 2 for the due date. A blank passes
    // because each receipt then takes the date of its own row.
    if (!enBlanco(emision) && !LeeFecha(emision)) {
        cajaCriterio(QStringLiteral("La Fecha de Emisión no es Lógica. Dejarla en Blanco"), 8);
        return 1;
    }
    if (!enBlanco(vencimiento) && !LeeFecha(vencimiento)) {
        cajaCriterio(QStringLiteral("El Vencimiento no es Lógico. Dejarlo en Blanco"), 8);
        return 2;
    }
    return 0;
}

QString ImporteConAsteriscos(const Importe& importe)
{
    const QString t = FormateaImporte(importe).trimmed();
    // The result is 16 characters wide: "1.234,56" has 8, so it gets 7 asterisks before and one
    // after. More than 15 characters give an empty text, which ListaRecibosPapel takes as a
    // refusal.
    if (t.size() > 15)
        return {};
    return QString(15 - t.size(), u'*') + t + u'*';
}

bool ImporteEnLetras(const Importe& importe, int l1, int l2, const QString& relleno, QString& linea1, QString& linea2)
{
    QString resto;
    if (!NumLet(importePlano(importe), true, linea1, linea2, resto, l1, l2, relleno))
        return false;
    // What follows line 2 is the fill alone when every word fitted.
    resto.remove(relleno.at(0));
    // A remainder such as "***" passes, while one with part of a word fails. Both lines must also
    // come out exactly as long as asked.
    return resto.trimmed().isEmpty() && linea1.size() == l1 && linea2.size() == l2;
}

QString FechaEnLetras(const std::optional<QDate>& fecha)
{
    if (!fecha || !fecha->isValid())
        return {};
    // The year carries a point after the thousands and the rest keeps three digits: 2005 gives 2
    // and 005, so "2.005". The day has two digits, as in "05".
    const int y = fecha->year();
    const QString anno = y >= 1000
        ? QString::number(y / 1000) + u'.' + QStringLiteral("%1").arg(y % 1000, 3, 10, QLatin1Char('0'))
        : QString::number(y);
    return QStringLiteral("%1").arg(fecha->day(), 2, 10, QLatin1Char('0')) + QStringLiteral(" de ")
        + DimeNombreMes(fecha->month()) + QStringLiteral(" de ") + anno;
}

QStringList ColumnasRecibo()
{
    // The values of each document in ListaRecibosPapel are given in this same order, so a change
    // here needs the same change there.
    return { QStringLiteral("Importe"), QStringLiteral("TxPts1"), QStringLiteral("TxPts2"), QStringLiteral("CdCt"),
        QStringLiteral("TxCt"), QStringLiteral("TxCo"), QStringLiteral("CdDo"), QStringLiteral("TxLocals"),
        QStringLiteral("FechaEmi"), QStringLiteral("TxFechaEmi"), QStringLiteral("FechaVto"),
        QStringLiteral("TxFechaVto"), QStringLiteral("TxNif"), QStringLiteral("DirNif"), QStringLiteral("PobNif"),
        QStringLiteral("ProviNif") };
}

const EntradaVistaDocto& VistaRecibosPapel()
{
    return vistaRp();
}

void BorraVistaRecibosPapel()
{
    // The table goes first, since resetting the entry loses the name needed to drop it.
    EntradaVistaDocto& v = vistaRp();
    if (v.RsVistaPrevia.valida())
        BorraTabla(v.RsVistaPrevia.base, v.RsVistaPrevia.tabla);
    v = EntradaVistaDocto {};
}

bool ListaRecibosPapel(const QList<FilaRecibo>& filas, const DatosImpresionRecibos& d, const std::function<bool()>& sigue,
    const std::function<void(const QString&)>& normas, const std::function<void()>& antesDeVer)
{
    const auto para = [&] { return sigue && !sigue(); };
    const QString& l = kListadoRecibo;
    VlrIniNdLetrasEnLin(l, d.modelo, 1, QStringLiteral("P"), d.l1);
    VlrIniNdLetrasEnLin(l, d.modelo, 2, QStringLiteral("P"), d.l2);
    VlrIniCaracterRelleno(QStringLiteral("P"), d.relleno);
    const std::optional<int> doctos = DoctosPorHojaModelo(l, d.modelo);
    if (!doctos)
        return false;
    const int n = *doctos;
    // Every receipt is checked before anything is built.
    const ConstantesDalVex& k = Constantes();
    const Base& velmor = Estado().ConexionVelmor;
    // A column whose size can't be obtained is limited to 50 characters.
    const auto tamano = [&](const char* campo) {
        const int t = TamanoCampo(velmor, QStringLiteral("DatNif"), QString::fromLatin1(campo));
        return t > 0 ? t : 50;
    };
    // Longest text allowed in each grid column; a limit of zero or less turns its check off.
    const QList<QPair<int, int>> largos { { RpCodCta, k.LongCdCt }, { RpTitCta, k.LongTxCt }, { RpTxCo, k.LongTxCo },
        { RpCdDocto, k.LongCdDo }, { RpLocal, 67 }, { RpNombre, tamano("DN_TxNif") },
        { RpDireccion, tamano("DN_Direc") }, { RpPoblacion, tamano("DN_TxMuni") },
        { RpProvincia, tamano("DN_TxProvi") } };
    // Indexed by grid column, so the titles must keep the order of the columns.
    static const char* const kTitulos[NumColsRecibo] = { "", "Recno", "Orden", "CodCta", "Importe", "DiaMvto",
        "TitCta", "TxCo", "Descrip Local", "CdDocto", "DiaVto", "Nombre", "Direccion", "Población", "Provincia" };
    const auto fechaEmi = LeeFecha(d.fechaEmi);
    const auto fechaVto = LeeFecha(d.fechaVto);
    const QString carita = k.DibujoCarita;
    QList<FilaVistaPrevia> documentos;
    for (int i = 0; i < filas.size(); ++i) {
        const FilaRecibo& f = filas.at(i);
        if (f.value(RpMarca) != carita)
            continue;
        // Counts the unmarked rows too, so the number matches the row's place in the grid.
        const QString linea = QString::number(i + 1);
        // Returns false so that the caller can return it directly. One refused receipt ends the
        // listing while the former preview is still whole.
        const auto rehusa = [&](const QString& por) {
            const QString t = QStringLiteral("Recibo de la línea ") + linea + QStringLiteral(": ") + por;
            advierteRp(QStringLiteral("Recibo no imprimible"), t);
            return false;
        };
        // A text that is no amount prints as 0.
        const Importe importe = LeeImporte(f.value(RpImporte)).value_or(Importe());
        const QString cifras = ImporteConAsteriscos(importe);
        if (cifras.isEmpty())
            return rehusa(QStringLiteral("el Importe no cabe en 16 caracteres"));
        QString tx1, tx2;
        if (!ImporteEnLetras(importe, d.l1, d.l2, d.relleno, tx1, tx2))
            return rehusa(QStringLiteral("el Importe en letras no cabe en L1 y L2"));
        for (const auto& [col, largo] : largos)
            if (largo > 0 && f.value(col).size() > largo)
                return rehusa(QStringLiteral("«") + QString::fromUtf8(kTitulos[col])
                    + QStringLiteral("» tiene más de ") + QString::number(largo) + QStringLiteral(" caracteres"));
        // Without a date typed or in the line, the zero date.
        const auto fecha = [](const std::optional<QDate>& tecleada, const QString& celda) {
            return tecleada.value_or(LeeFecha(celda).value_or(kDiaCeroRp));
        };
        // A typed date replaces the one in every marked row; without it each receipt keeps its
        // own.
        const QDate emi = fecha(fechaEmi, f.value(RpDiaMvto));
        const QDate vto = fecha(fechaVto, f.value(RpDiaVto));
        const auto corta = [](const QDate& x) { return x.toString(QStringLiteral("dd/MM/yyyy")); };
        documentos.append({ QString(100, u' '), QStringLiteral("0"),
            { cifras, tx1, tx2, f.value(RpCodCta), f.value(RpTitCta), f.value(RpTxCo), f.value(RpCdDocto),
                f.value(RpLocal), corta(emi), FechaEnLetras(emi), corta(vto), FechaEnLetras(vto), f.value(RpNombre),
                f.value(RpDireccion), f.value(RpPoblacion), f.value(RpProvincia) } });
    }
    EntradaVistaDocto& v = vistaRp();
    // Must come before the settings below, as it resets the whole entry. The reference stays valid
    // because the entry is assigned over, not replaced.
    BorraVistaRecibosPapel();
    v.CamposEnSuCaja = true; // a long text never prints over its neighbour
    v.anadeValor(QStringLiteral("TxDiv"), k.TxMonedaBase);
    v.anadeValor(QStringLiteral("NifLibrador"), d.nif);
    v.anadeValor(QStringLiteral("TxEmp"), d.nombre);
    v.anadeValor(QStringLiteral("PobEmp"), d.poblacion);
    v.anadeValor(QStringLiteral("TxFin"), d.txFin);
    const QStringList columnas = ColumnasRecibo();
    // Kept in the shared entry at once, so that if a later step fails the next deletion still
    // finds the table and drops it.
    v.RsVistaPrevia = CreaTablaVistaPrevia(columnas);
    if (!v.RsVistaPrevia.valida())
        return false;
    // The status line names each receipt's payer as it is written.
    const qsizetype nif = columnas.indexOf(QStringLiteral("TxNif"));
    if (normas)
        for (const FilaVistaPrevia& r : documentos)
            normas(r.valores.at(nif).toString());
    if (!AnadeFilasVistaPrevia(v.RsVistaPrevia, columnas, documentos))
        return false;
    // No line marked: the new work table stays, empty.
    if (documentos.isEmpty()) {
        advierteRp(QStringLiteral("No hay Recibos"), QStringLiteral("No existen Recibos o Lineas de ") + l);
        return false;
    }
    bool ok = true;
    v.ArrInicioHoja = ConstruyeInicioHoja(v.RsVistaPrevia, n, &ok);
    if (!ok)
        return false;
    // Runs before the question whether to go on, so it has already happened when the answer is to
    // stop.
    if (antesDeVer)
        antesDeVer();
    if (para())
        return false;
    AbreVistaDocto(v, l, d.modelo);
    return true;
}

std::optional<QStringList> ModelosRecibo()
{
    const Base& l = Estado().BaseListaTbq;
    fincas::Filas filas;
    // No value means the query failed; an empty list means that no model is defined. Blanks and
    // case are evened out only in the column, not in the name it is compared with.
    if (!fincas::LeeFilas(l,
            QStringLiteral("SELECT DISTINCT QueModelo FROM ") + l.tabla(QStringLiteral("DefineLista2"))
                + QStringLiteral(" WHERE UPPER(TRIM(QueListado)) = ? AND ZonaCampo = 'U' AND Cola = 0 ORDER BY QueModelo"),
            { kListadoRecibo }, filas))
        return std::nullopt;
    QStringList r;
    for (const QVariantList& f : filas.filas)
        r << f.value(0).toString();
    return r;
}

} // namespace velmor
