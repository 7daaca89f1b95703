/*
 * Reads accounting movements page by page, works out an account's opening balance and turns
 * records into the coded fields of a query row. The Seleccion functions build a condition, its
 * values in placeholder order and the wish for date order; RecorreMovtos runs it and hands each
 * record to a callback, and LeeMovtos gathers the records in a list. The filter and field
 * functions then work on one record at a time without touching the database. RecorreMovtos leaves
 * a database error recorded for its caller, whereas LeeSaldoInicial shows it itself.
 */
#include "accounting/FunConsultasConta.h"

#include "accounting/ConstantesDalVex.h"
#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

#include <QList>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace velmor
{

// The local static is created on the first call and shared by the whole program, so a change made
// through the reference is seen by every later caller.
ConsultaConta& DatosConsulta()
{
    static ConsultaConta c;
    return c;
}

namespace
{

// Reads one page of a prepared query into records, so that the caller may run other
// statements on the connection while it walks them.
bool leePagina(QSqlQuery& q, const QVariantList& valores, Motor motor, QList<QSqlRecord>& filas)
{
    // Values are bound by position, so their order must follow the question marks of the
    // statement.
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, ValorParaMotor(motor, valores.at(i)));
    if (!q.exec()) {
        PonErrDeSql(q.lastError());
        return false;
    }
    filas.clear();
    while (q.next())
        filas.append(q.record());
    // Releases the result set while keeping the statement prepared, ready to run again for the
    // next page.
    q.finish();
    return true;
}

} // namespace

// Each page starts after the key of the last row read instead of at an offset, so rows added or
// removed meanwhile do not shift the pages. False means a database error only: a stop asked by
// fila or sigue, or a selection that is not valid, returns true.
bool RecorreMovtos(const Base& b, const SeleccionMovtos& s, const std::function<bool(const QSqlRecord&)>& fila,
    const std::function<bool()>& sigue, int pagina)
{
    if (!s.valida())
        return true;
    // The parentheses keep an OR inside the selection from escaping the page condition added after
    // it.
    const QString base = QStringLiteral("SELECT * FROM ") + b.tabla(QStringLiteral("Movtos")) + QStringLiteral(" WHERE (")
        + s.condicion + QStringLiteral(") AND ");
    // The same minimum of 1 is used in the tests for a short page; with a plain 0 those tests
    // would never see the end.
    const QString limite = QStringLiteral(" LIMIT ") + QString::number(qMax(pagina, 1));
    QList<QSqlRecord> filas;
    bool primeraPagina = true; // no row read yet: nothing to ask before the next page
    // Walks one kind of page: the statement prepared once, run again after each page.
    auto recorre = [&](const QString& sql, const std::function<QVariantList(const QSqlRecord*)>& clave) -> int {
        // The walk returns -1 on a database error, 0 when a callback stopped it and 1 when the
        // rows ran out; the code below relies on the three being distinct.
        QSqlQuery q(b.db());
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            PonErrDeSql(q.lastError());
            return -1;
        }
        const QSqlRecord* ultima = nullptr;
        QSqlRecord ultimaCopia;
        for (;;) {
            if (!primeraPagina && sigue && !sigue())
                return 0;
            if (!leePagina(q, s.valores + clave(ultima), b.motor(), filas))
                return -1;
            primeraPagina = primeraPagina && filas.isEmpty();
            for (const QSqlRecord& r : filas)
                if (!fila(r))
                    return 0;
            // A page that is not full is the last. With pages of 100, 250 rows take three reads,
            // and 200 rows also take three, the last one empty.
            if (filas.size() < qMax(pagina, 1))
                return 1;
            // The row is copied because filas is cleared and refilled by the next read.
            ultimaCopia = filas.last();
            ultima = &ultimaCopia;
        }
    };
    const auto recno = [](const QSqlRecord* r) {
        // With no previous row the bound is the lowest 64-bit number, so negative keys are read
        // too.
        return QVariantList { r ? r->value(QStringLiteral("RECNO")).toLongLong() : std::numeric_limits<qint64>::min() };
    };
    if (!s.porFecha)
        return recorre(base + QStringLiteral("RECNO > ? ORDER BY RECNO") + limite, recno) >= 0;
    // Movements without a date first, then the dated ones by date and Recno.
    int r = recorre(base + QStringLiteral("Chafe IS NULL AND RECNO > ? ORDER BY RECNO") + limite, recno);
    // A stop among the undated rows ends the whole walk as a success; only -1 becomes false.
    if (r <= 0)
        return r == 0;
    // The first dated page needs its own statement, as there is no earlier date to compare with;
    // its last row then becomes the starting key for the remaining pages.
    QList<QSqlRecord> primera;
    {
        QSqlQuery q(b.db());
        if (!q.prepare(base + QStringLiteral("Chafe IS NOT NULL ORDER BY Chafe, RECNO") + limite)
            || !leePagina(q, s.valores, b.motor(), primera)) {
            if (q.lastError().isValid())
                PonErrDeSql(q.lastError());
            return false;
        }
    }
    if (!primeraPagina && sigue && !sigue())
        return true;
    primeraPagina = primeraPagina && primera.isEmpty();
    for (const QSqlRecord& f : primera)
        if (!fila(f))
            return true;
    if (primera.size() < qMax(pagina, 1))
        return true;
    QSqlRecord desde = primera.last();
    primera.clear();
    const auto fechaRecno = [&desde](const QSqlRecord* u) {
        const QSqlRecord& x = u ? *u : desde;
        const QVariant chafe = x.value(QStringLiteral("Chafe"));
        // The date goes in twice, once for each Chafe placeholder. After a row of 5 March with
        // RECNO 40, the next page takes later dates, or 5 March from RECNO 41 on, so rows sharing
        // a date are neither skipped nor repeated.
        return QVariantList { chafe, chafe, x.value(QStringLiteral("RECNO")).toLongLong() };
    };
    r = recorre(base + QStringLiteral("Chafe IS NOT NULL AND (Chafe > ? OR (Chafe = ? AND RECNO > ?)) ORDER BY Chafe, RECNO")
            + limite,
        fechaRecno);
    return r >= 0;
}

bool LeeMovtos(const Base& b, const SeleccionMovtos& s, QList<QSqlRecord>& rs, const std::function<bool()>& sigue,
    int pagina)
{
    // The list is emptied first and filled as rows arrive, so after an error or a stop it holds
    // the rows read until then.
    rs.clear();
    return RecorreMovtos(
        b, s,
        [&rs](const QSqlRecord& r) {
            rs.append(r);
            return true;
        },
        sigue, pagina);
}

SeleccionMovtos SeleccionExtracto(const QString& cuenta, const QDate& desde, const QDate& hasta)
{
    // The next day as upper bound, so that a stored time of day does not matter.
    return { QStringLiteral("CdCt = ? AND Chafe >= ? AND Chafe < ?"), { cuenta, desde, hasta.addDays(1) }, true };
}

// The entry number is looked up within one calendar year: 2024 covers 1 January 2024 up to, but
// not including, 1 January 2025. Movements without a date never match.
SeleccionMovtos SeleccionAsiento(qint32 ndAs, int anno)
{
    return { QStringLiteral("NdAs = ? AND Chafe >= ? AND Chafe < ?"), { ndAs, QDate(anno, 1, 1), QDate(anno + 1, 1, 1) },
        false };
}

SeleccionMovtos SeleccionDocumento(const QString& documento)
{
    return { QStringLiteral("CdDo = ?"), { documento }, false };
}

SeleccionMovtos SeleccionCuenta(
    const QString& cuenta, bool pendientes, bool cancelados, const QString& destino, const QString& seccion)
{
    if (!pendientes && !cancelados)
        return {};
    SeleccionMovtos s { QStringLiteral("CdCt = ?"), { cuenta }, true };
    // With both states wanted no condition is added, which also lets in rows whose state is null;
    // with one, only "P" or "C" passes.
    if (pendientes != cancelados) {
        s.condicion += QStringLiteral(" AND CSiCan = ?");
        s.valores << (pendientes ? QStringLiteral("P") : QStringLiteral("C"));
    }
    // Each condition must be appended together with its value, or the later placeholders would
    // receive the wrong ones.
    if (!destino.isEmpty()) {
        s.condicion += QStringLiteral(" AND Dstn = ?");
        s.valores << destino;
    }
    if (!seccion.trimmed().isEmpty()) {
        s.condicion += QStringLiteral(" AND CdSe = ?");
        s.valores << seccion.trimmed();
    }
    return s;
}

// Counts the whole months of the fiscal year before the month of desde, from 0 to 11. With a year
// starting in April, June gives 2, April gives 0, and February wraps round: 2 + 1 - 4 = -1, plus
// 12 is 11, less one is 10.
int MesesAnteriores(const QDate& desde, int mesIniEjer)
{
    int k = desde.month() + 1 - mesIniEjer;
    if (k < 1)
        k += 12;
    return k - 1;
}

QString AnnoSumasExtracto(const QDate& desde)
{
    const ConstantesDalVex& k = Constantes();
    const std::optional<QDate> actu = LeeFecha(k.FechaIniEjerActu);
    if (actu && desde >= *actu)
        return k.AnnoEjerActu;
    // A month that is not a number converts to 0 and is raised to 1, so the fiscal year then
    // follows the calendar.
    const int mes = qBound(1, k.MesIniEjer.toInt(), 12);
    const int anno = desde.month() >= mes ? desde.year() : desde.year() - 1;
    // The year is the one in which the fiscal year began: with an April start, 15 February 2009
    // gives "08".
    return QStringLiteral("%1").arg(anno % 100, 2, 10, QLatin1Char('0'));
}

std::optional<SaldoInicialCuenta> LeeSaldoInicial(const QString& cuenta, const QString& anno, const QDate& desde)
{
    // The year goes into the table's name: two digits and nothing else.
    static const QRegularExpression reAnno(QStringLiteral("^[0-9]{2}$"));
    if (!reAnno.match(anno).hasMatch())
        return std::nullopt;
    const Base& b = Estado().ConexionDalVex;
    auto q = Consulta(b, QStringLiteral("SELECT * FROM ") + b.tabla(QStringLiteral("SubCta") + anno)
            + QStringLiteral(" WHERE CdCt = ?"),
        { cuenta });
    if (!q) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    const int meses = MesesAnteriores(desde, qBound(1, Constantes().MesIniEjer.toInt(), 12));
    std::optional<SaldoInicialCuenta> r;
    QString cdct;
    while (q->next()) {
        // The result exists only once a row is found, so an account without a row returns nothing
        // rather than a zero balance. Should several rows match, their amounts are added together.
        if (!r) {
            r = SaldoInicialCuenta();
            cdct = q->value(QStringLiteral("CdCt")).toString();
        }
        if (!q->value(QStringLiteral("SldIni")).isNull())
            r->saldo += ImporteDe(q->value(QStringLiteral("SldIni")));
        // Debits add and credits subtract for each earlier month: an opening 1000.00 with 200.00
        // debit and 50.00 credit in month 01 gives 1150.00 when desde falls in the second month.
        for (int n = 1; n <= meses; ++n) {
            const QString mes = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            r->saldo += ImporteDe(q->value(QStringLiteral("DebFis") + mes));
            r->saldo -= ImporteDe(q->value(QStringLiteral("HabFis") + mes));
        }
    }
    // The name is looked up with the account code read from the row, not with the one passed in.
    if (r) {
        const QVariant tx = ValorUnico(b, QStringLiteral("SELECT TxCt FROM ") + b.tabla(QStringLiteral("Cuenta"))
                + QStringLiteral(" WHERE CdCt = ?"),
            { cdct });
        r->nombreCuenta = tx.isValid() ? tx.toString() : QStringLiteral("Cuenta no encontrada");
    }
    return r;
}

// Every filter that is set must pass, and an empty one is ignored. Date limits include both ends.
// A movement without Chafe passes the date limits, but one without Vto is rejected as soon as a
// due date limit is set.
bool PasaFiltrosMovto(const QSqlRecord& r, const FiltrosMovtos& f)
{
    const QVariant chafe = r.value(QStringLiteral("Chafe"));
    if (!chafe.isNull()) {
        const QDate d = FechaDe(chafe);
        if (f.desde && d < *f.desde)
            return false;
        if (f.hasta && d > *f.hasta)
            return false;
    }
    const auto difiere = [&r](const char* campo, const QString& texto) {
        const QVariant v = r.value(QLatin1String(campo));
        return v.isNull() || v.toString() != texto;
    };
    if (!f.cdas.isEmpty() && difiere("CdAs", f.cdas))
        return false;
    if (!f.cdco.isEmpty() && difiere("CdCo", f.cdco))
        return false;
    if (!f.cddo.isEmpty()) {
        const QVariant v = r.value(QStringLiteral("CdDo"));
        // Unless the whole document is asked for, only its first longCdAs characters count: with
        // 6, "000123-01" matches "000123".
        if (v.isNull() || (f.documentoEntero ? v.toString() : v.toString().left(f.longCdAs)) != f.cddo)
            return false;
    }
    if (!f.tipovtos.isEmpty()) {
        const QVariant v = r.value(QStringLiteral("TipVto"));
        if (v.isNull() || v.toString().trimmed() != f.tipovtos.trimmed())
            return false;
    }
    if (f.vtoDesde || f.vtoHasta) {
        const QVariant v = r.value(QStringLiteral("Vto"));
        if (v.isNull())
            return false;
        const QDate d = FechaDe(v);
        if ((f.vtoDesde && d < *f.vtoDesde) || (f.vtoHasta && d > *f.vtoHasta))
            return false;
    }
    return true;
}

QString TextoFechaMovto(const QVariant& v)
{
    // The zero date (30/12/1899) is no date.
    const QDate d = FechaDe(v);
    // EscribeCamposMovto recognises a missing date by the leading underscore of this placeholder,
    // so the two must change together.
    return d.isValid() && d != QDate(1899, 12, 30) ? FechaLarga(d) : QStringLiteral("__/__/____");
}

namespace
{

// "#,##0.00" with the decimal comma.
QString dosDecimales(double v)
{
    const Importe i = Importe::deDouble(v).redondea(2);
    QString t = FormateaImporte(i, MascaraDeImporte(2)).trimmed();
    // Moves a trailing minus to the front: "12,50-" becomes "-12,50".
    if (t.endsWith(QLatin1Char('-')))
        t = QLatin1Char('-') + t.chopped(1);
    return t;
}

} // namespace

void EscribeCamposMovto(const QSqlRecord& r, FilaConsulta& f)
{
    bool mod = false;
    const auto valor = [&r](const char* c) { return r.value(QLatin1String(c)); };
    // Writes the stored text, or the given substitute when it is null; marca says whether that
    // substitution flags the row as modified.
    const auto texto = [&](int codigo, const char* campo, const QString& nulo, bool marca) {
        const QVariant v = valor(campo);
        if (v.isNull()) {
            f[codigo] = nulo;
            mod = mod || marca;
        } else {
            f[codigo] = v.toString();
        }
    };
    const auto fecha = [&](int codigo, const char* campo) {
        f[codigo] = TextoFechaMovto(valor(campo));
        if (f[codigo].startsWith(QLatin1Char('_')))
            mod = true;
    };
    texto(100, "RECNO", QStringLiteral("0"), false);
    texto(102, "CSiCan", QStringLiteral("P"), false);
    texto(132, "NdAs", QStringLiteral("0"), false);
    // Reads code 102, so it must follow the line that fills it; a null state has become "P" there
    // and gives "OLD".
    f[101] = f.value(102) == QLatin1String("C") ? QStringLiteral("CAN") : QStringLiteral("OLD");
    texto(103, "TipoMvto", QStringLiteral("M"), true);
    texto(106, "OrdAsto", QStringLiteral("0"), true);
    f[117] = QStringLiteral("0");
    texto(107, "QueImpto", QString(), false);
    if (valor("Base").isNull()) {
        f[108] = FormateaImporte(Importe());
        mod = true;
    } else {
        f[108] = FormateaImporte(ImporteDe(valor("Base")));
    }
    for (const auto& [codigo, campo] : { std::pair { 109, "Tpc1" }, std::pair { 110, "Tpc2" } }) {
        if (valor(campo).isNull()) {
            f[codigo] = QStringLiteral("0.00");
            mod = true;
        } else {
            f[codigo] = dosDecimales(valor(campo).toDouble());
        }
    }
    fecha(111, "EfDo");
    texto(112, "SuRefer", QString(), true);
    texto(113, "CdPais", QString(), true);
    texto(114, "Nif", QString(), true);
    texto(115, "CdTer", QString(), true);
    texto(116, "TxTer", QString(), true);
    texto(118, "CdCt", QString(), true);
    texto(119, "CdSe", QString(), true);
    texto(120, "Dstn", QString(), true);
    texto(121, "CdCo", QString(), true);
    texto(122, "TxCo", QString(), true);
    texto(123, "CdDo", QString(), true);
    fecha(124, "Vto");
    texto(125, "TipVto", QString(), true);
    fecha(130, "Chafe");
    // Comes last because any flagged substitution above overrides both "CAN" and "OLD".
    if (mod)
        f[101] = QStringLiteral("MOD");
}

// A null side counts as debit here, unlike in CancelaMovtosDocto, which leaves such a movement out
// of its sums.
bool EsDebe(const QSqlRecord& r)
{
    const QVariant v = r.value(QStringLiteral("DoH"));
    return v.isNull() || v.toString() == QLatin1String("D");
}

// An empty result tells a missing amount apart from a stored zero.
std::optional<Importe> ImporteMovto(const QSqlRecord& r)
{
    const QVariant v = r.value(QStringLiteral("Pts"));
    if (v.isNull())
        return std::nullopt;
    return ImporteDe(v);
}

} // namespace velmor
