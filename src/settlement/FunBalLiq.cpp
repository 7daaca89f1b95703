/*
 * Settles a finca's balance for a period: it checks the data entered, selects the expense and
 * income movements, fills a work table for the listing, works out the balances and posts the
 * settlement. The selected list feeds both the work table and the posting, which selects again and
 * refuses to go on if the rows have changed. GeneraComodoMovtos must run before CompletaComodo,
 * which reads the rows back and adds headings and totals. The balances then start from those
 * totals, and the result for the period becomes the amount of the posting's last line. Database
 * failures are answered apart from refusals, usually as an empty optional.
 */
#include "settlement/FunBalLiq.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunAsientoLote.h"
#include "accounting/FunContadores.h"
#include "accounting/FunCuadreAsiento.h"
#include "accounting/FunSumaMovto.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunTablaTemporal.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "properties/FunMayoresFinca.h"
#include "properties/RevisionLiq.h"
#include "properties/SqlFincas.h"
#include "settlement/ContabilizaBajoSemaforo.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <cmath>
#include <stdexcept>

namespace velmor
{

namespace
{

const QString kVacio = QStringLiteral("");
// Day zero of Automation dates, written where an entry line carries no real due date or
// cancellation date.
const QDate kDiaCero(1899, 12, 30);

// Whether a row with that key exists; nothing after a database failure.
std::optional<bool> existe(const Base& b, const char* tabla, const char* campo, const QString& valor)
{
    // Tells a failed query from a count of zero: the first answers nothing, the second false.
    // Callers must test the optional before its value.
    bool ok = false;
    const QVariant n = ValorUnico(b,
        QStringLiteral("SELECT COUNT(*) FROM ") + b.tabla(QString::fromLatin1(tabla)) + QStringLiteral(" WHERE ")
            + QString::fromLatin1(campo) + QStringLiteral(" = ?"),
        { valor }, &ok);
    if (!ok)
        return std::nullopt;
    return n.toInt() > 0;
}

std::optional<QDate> fechaConstante(const QString& t) { return LeeFecha(t); }

QString condicionEstado(bool pendiente, bool cancelado)
{
    // Both marks or neither mean no condition at all, so with both set a row with some other state
    // is selected too. ControlaBalLiq refuses the case of neither. The space closing each
    // condition separates it from the next piece of the SQL.
    if (pendiente == cancelado)
        return {};
    return pendiente ? QStringLiteral("AND CSiCan = 'P' ") : QStringLiteral("AND CSiCan = 'C' ");
}

QString condicionSentido(bool debe, bool haber)
{
    // The same rule as for the state: only one mark alone narrows the selection.
    if (debe == haber)
        return {};
    return debe ? QStringLiteral("AND DoH = 'D' ") : QStringLiteral("AND DoH = 'H' ");
}

int largoTxCo()
{
    // The real size of the column comes first; the configured length serves only when the size
    // cannot be had.
    const int t = TamanoCampo(Estado().ConexionDalVex, QStringLiteral("Movtos"), QStringLiteral("TxCo"));
    return t > 0 ? t : Constantes().LongTxCo;
}

// A length of 0 or less means no limit known, and the text is left whole.
QString corta(const QString& t, int largo) { return largo > 0 ? t.left(largo) : t; }

} // namespace

// ---------------------------------------------------------------- checks

ControlBalLiq ControlaBalLiq(const EntradaBalLiq& e)
{
    // The checks follow the pages of the form, 0 to 3, and stop at the first one that fails, so
    // the answer carries one message with the page and field to go back to. A database failure
    // sets errorBd instead, with no message of its own here.
    ControlBalLiq r;
    const auto falla = [&](const QString& m, int pagina, ControlBalLiq::Campo c) {
        r.mensaje = m;
        r.pagina = pagina;
        r.campo = c;
        return r;
    };
    const auto errorBd = [&] {
        r.errorBd = true;
        return r;
    };
    const Base& kum = Estado().DaoBaseKum;
    const Base& d = Estado().ConexionDalVex;
    const auto titulo = [&](const QString& cd) { return existe(d, "Titulo", "CdTi", cd); };

    // Two different outcomes: a false PrimeraFila is a database failure, while an optional left
    // empty means there is no such finca.
    std::optional<QVariantList> finca;
    if (!fincas::PrimeraFila(kum,
            QStringLiteral("SELECT RevLiq FROM ") + kum.tabla(QStringLiteral("Finca")) + QStringLiteral(" WHERE CdFin = ?"),
            { e.cdFin }, finca))
        return errorBd();
    if (!finca)
        return falla(QStringLiteral("Finca «") + e.cdFin + QStringLiteral("» INEXISTENTE"), 0, ControlBalLiq::CdFin);
    // The revision goes back with the answer; the posting hands the one in its entry data to
    // SubeRevisionLiq.
    r.revLiq = finca->value(0).toLongLong();
    auto hay = existe(d, "Cuenta", "CdCt", CodigoCuentaFinca(Mayores().MayorFinca, e.cdFin));
    if (!hay)
        return errorBd();
    if (!*hay)
        return falla(QStringLiteral("Cuenta Finca ") + e.cdFin + QStringLiteral("INEXISTENTE"), 0, ControlBalLiq::CdFin);
    hay = existe(d, "Secion", "CdSe", e.cdSe);
    if (!hay)
        return errorBd();
    if (!*hay)
        return falla(QStringLiteral("Sección «") + e.cdSe + QStringLiteral("» INEXISTENTE"), 0, ControlBalLiq::CdSe);
    hay = titulo(e.mayorPG);
    if (!hay)
        return errorBd();
    if (!*hay)
        return falla(
            QStringLiteral("Titulo Mayor «") + e.mayorPG + QStringLiteral("» INEXISTENTE"), 0, ControlBalLiq::MayorPG);

    const ConstantesDalVex& k = Constantes();
    const auto ini = LeeFecha(e.fechaIni);
    if (!ini)
        return falla(QStringLiteral("La Fecha Inicial «") + e.fechaIni + QStringLiteral("» NO ES una fecha lógica"), 0,
            ControlBalLiq::FechaIni);
    if (ini->day() != 1)
        return falla(QStringLiteral("La Fecha Inicial «") + e.fechaIni + QStringLiteral("» NO ES DÍA UNO"), 0,
            ControlBalLiq::FechaIni);
    const auto iniAnte = fechaConstante(k.FechaIniEjerAnte);
    // If the configured limit cannot be read as a date, the period is refused rather than left
    // unchecked.
    if (!iniAnte || *ini < *iniAnte)
        return falla(QStringLiteral("Fecha Inicial Anterior a «") + k.FechaIniEjerAnte + QStringLiteral("»"), 0,
            ControlBalLiq::FechaIni);
    const auto fin = LeeFecha(e.fechaFin);
    if (!fin)
        return falla(QStringLiteral("La Fecha Final «") + e.fechaFin + QStringLiteral("» NO ES una fecha lógica"), 0,
            ControlBalLiq::FechaFin);
    // A date is the last of its month when the next day is a 1, which also covers leap years:
    // 28-02-2023 passes and 28-02-2024 does not.
    if (fin->addDays(1).day() != 1)
        return falla(QStringLiteral("La Fecha Final «") + e.fechaFin + QStringLiteral("» NO ES FIN DE MES"), 0,
            ControlBalLiq::FechaFin);
    const auto tope = fechaConstante(k.FechaTopeEjerActu);
    // The limit itself is already outside: a final date equal to it is refused.
    if (!tope || *fin >= *tope)
        return falla(QStringLiteral("Fecha Final es Igual o Posterior a «") + k.FechaTopeEjerActu + QStringLiteral("»"),
            0, ControlBalLiq::FechaFin);
    if (*ini > *fin)
        return falla(QStringLiteral("La Fecha Inicial ES POSTERIOR a la Fecha Final"), 0, ControlBalLiq::FechaIni);

    hay = titulo(e.mayorGtos);
    if (!hay)
        return errorBd();
    if (!*hay)
        return falla(
            QStringLiteral("Titulo Mayor «") + e.mayorGtos + QStringLiteral("» INEXISTENTE"), 1, ControlBalLiq::MayorGtos);
    // Entries 0 and 1 are pending and cancelled for the expenses, 2 and 3 the same for the income.
    // The side marks are laid out alike, debit first.
    if (!e.estado[0] && !e.estado[1])
        return falla(QStringLiteral("Indicar Estado de los Movimientos de Gastos"), 1, ControlBalLiq::EstadoGtos);
    if (!e.sentido[0] && !e.sentido[1])
        return falla(QStringLiteral("Indicar Sentido de los Movimientos de Gastos"), 1, ControlBalLiq::SentidoGtos);
    hay = titulo(e.mayorIngr);
    if (!hay)
        return errorBd();
    if (!*hay)
        return falla(
            QStringLiteral("Titulo Mayor «") + e.mayorIngr + QStringLiteral("» INEXISTENTE"), 2, ControlBalLiq::MayorIngr);
    if (!e.estado[2] && !e.estado[3])
        return falla(QStringLiteral("Indicar Estado de los Movimientos de Ingresos"), 2, ControlBalLiq::EstadoIngr);
    if (!e.sentido[2] && !e.sentido[3])
        return falla(QStringLiteral("Indicar Sentido de los Movimientos de Ingresos"), 2, ControlBalLiq::SentidoIngr);

    if (e.modelo.isEmpty())
        return falla(QStringLiteral("Indicar Modelo a Listar"), 3, ControlBalLiq::Modelo);
    if (e.orden < 0 || e.orden > 3)
        return falla(QStringLiteral("Indicar forma de ordenar las liquidaciones"), 3, ControlBalLiq::Ninguno);
    return r;
}

// ---------------------------------------------------------------- selection

std::optional<QList<MovtoBalLiq>> SeleccionaMovtosBalLiq(const EntradaBalLiq& e)
{
    const auto ini = LeeFecha(e.fechaIni);
    const auto fin = LeeFecha(e.fechaFin);
    // The selection is also read again by the posting, so it tests its own dates and leaves the
    // reason in Err.
    if (!ini || !fin) {
        PonErr(E_FAIL_, QStringLiteral("SeleccionaMovtosBalLiq"), QStringLiteral("Fechas no lógicas"));
        return std::nullopt;
    }
    const Base& d = Estado().ConexionDalVex;
    // Whole days: up to the day after the end, whatever time a date carries.
    const QString sql = QStringLiteral("SELECT RECNO, CdCt, Chafe, TxCo, DoH, Pts, CSiCan, CdSe FROM ")
        + d.tabla(QStringLiteral("Movtos")) + QStringLiteral(" WHERE Chafe >= ? AND Chafe < ? AND (( CdCt = ? AND CdSe = ? ")
        + condicionEstado(e.estado[0], e.estado[1]) + condicionSentido(e.sentido[0], e.sentido[1])
        + QStringLiteral(" ) OR ( CdCt = ? AND CdSe = ? ") + condicionEstado(e.estado[2], e.estado[3])
        + condicionSentido(e.sentido[2], e.sentido[3]) + QStringLiteral(" )) ORDER BY CdCt, Chafe, RECNO");
    // The values must follow the order of the marks in the SQL: the period, then account and
    // section of the expenses, then those of the income. An account is the mayor followed by the
    // finca: «4100» and «023» ask for «4100023».
    auto q = Consulta(d, sql,
        { *ini, fin->addDays(1), e.mayorGtos + e.cdFin, e.cdSe, e.mayorIngr + e.cdFin, e.cdSe });
    if (!q)
        return std::nullopt;
    QList<MovtoBalLiq> r;
    const auto texto = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    while (q->next()) {
        MovtoBalLiq m;
        m.recno = q->value(0).toInt();
        m.cdCt = texto(q->value(1));
        m.chafe = FechaDe(q->value(2));
        m.txCo = texto(q->value(3));
        m.doh = texto(q->value(4));
        m.pts = ImporteDe(q->value(5));
        m.cSiCan = texto(q->value(6));
        m.cdSe = texto(q->value(7));
        r.append(m);
    }
    return r;
}

QString PreguntaBalLiq(qsizetype n)
{
    return QStringLiteral("¿Rellena Comodo con ") + QString::number(n)
        + QStringLiteral(" Movimientos y Confecciona su Listado?");
}

// ---------------------------------------------------------------- work table

void BorraComodo(ComodoBalLiq& c)
{
    const Base& b = Estado().BaseComodos;
    // A table that cannot be dropped does not stop the caller: the error is cleared and the name
    // is forgotten all the same. With no table it only resets the structure.
    if (!c.tabla.isEmpty() && b.valida() && ExisteTabla(b, c.tabla) && !BorraTabla(b, c.tabla))
        LimpiaErr();
    c = ComodoBalLiq {};
}

bool GeneraComodoMovtos(const QList<MovtoBalLiq>& movtos, const QString& mayorGtos, ComodoBalLiq& c)
{
    // The previous work table goes first, so on an early failure c is empty and names no old
    // table.
    BorraComodo(c);
    const Base& b = Estado().BaseComodos;
    if (!b.valida()) {
        PonErr(E_FAIL_, QStringLiteral("GeneraComodoMovtos"), QStringLiteral("La base de trabajo del puesto no está abierta"));
        return false;
    }
    ComodoBalLiq n;
    n.tabla = DimeNombreTablaTemporal(TablasDeBase(b));
    n.largoTxCo = largoTxCo();
    if (n.tabla.isEmpty()) {
        PonErr(E_FAIL_, QStringLiteral("GeneraComodoMovtos"), QStringLiteral("No queda ningún nombre libre de tabla temporal"));
        return false;
    }
    // The key orders the listing: expenses before income, then date and Recno. Orden separates
    // rows that share those three, with «A» and «B» before the movement's own «D» and «F» after
    // it.
    if (!CreaTablaSiFalta(b, n.tabla,
            { { QStringLiteral("GoI"), QStringLiteral("text"), 1, {} },
                { QStringLiteral("Fecha"), QStringLiteral("date"), 0, {} },
                { QStringLiteral("ElRecno"), QStringLiteral("long"), 0, {} },
                { QStringLiteral("Orden"), QStringLiteral("text"), 1, {} },
                { QStringLiteral("TxCo"), QStringLiteral("text"), n.largoTxCo, {} },
                { QStringLiteral("Pts"), QStringLiteral("currency"), 0, {} } },
            { { QStringLiteral("COMODOLS"), QStringLiteral("GoI, Fecha, ElRecno, Orden"), true } }))
        return false;
    // The caller's structure gets the name as soon as the table exists, so that BorraComodo can
    // still drop it if the filling fails.
    c = n;
    Transaccion t(b.sesion());
    if (!t.activa())
        return false;
    fincas::Preparada alta(b,
        QStringLiteral("INSERT INTO ") + b.tabla(n.tabla)
            + QStringLiteral(" (GoI, Fecha, ElRecno, Orden, TxCo, Pts) VALUES (?, ?, ?, 'D', ?, ?)"));
    if (!alta.valida())
        return false;
    const int largoTit = LongTit4Kum();
    for (const MovtoBalLiq& m : movtos) {
        // The leading part of the account decides the group; whatever is not under the expense
        // mayor counts as income.
        const bool gasto = m.cdCt.left(largoTit) == mayorGtos;
        const bool debe = m.doh == QLatin1String("D");
        // Amounts are positive on the natural side of their group, debit for expenses and credit
        // for income, and negative on the other. An expense credited with 50 is stored as -50 and
        // lowers the total.
        const Importe pts = gasto == debe ? m.pts : -m.pts;
        if (!alta.ejecuta({ gasto ? QStringLiteral("G") : QStringLiteral("I"), m.chafe, m.recno,
                corta(m.txCo, n.largoTxCo), QVariant::fromValue(pts) }))
            return false;
    }
    return t.confirma();
}

std::optional<QList<FilaComodoBalLiq>> LeeComodo(const ComodoBalLiq& c)
{
    const Base& b = Estado().BaseComodos;
    // The order is part of the result: CompletaComodo takes the first and last row of each group
    // from it.
    auto q = Consulta(b,
        QStringLiteral("SELECT GoI, Fecha, ElRecno, Orden, TxCo, Pts FROM ") + b.tabla(c.tabla)
            + QStringLiteral(" ORDER BY GoI, Fecha, ElRecno, Orden"));
    if (!q)
        return std::nullopt;
    QList<FilaComodoBalLiq> r;
    while (q->next())
        r.append({ q->value(0).toString(), FechaDe(q->value(1)), q->value(2).toInt(), q->value(3).toString(),
            q->value(4).isNull() ? QString() : q->value(4).toString(), ImporteDe(q->value(5)) });
    return r;
}

// Meant to run once on a filled table: a second pass would read the heading and total rows as
// movements and count the totals again.
bool CompletaComodo(ComodoBalLiq& c)
{
    const auto filas = LeeComodo(c);
    if (!filas)
        return false;
    c.TotGtos = Importe();
    c.TotIngr = Importe();
    // These point into the list just read, which must stay unchanged until the new rows are
    // written.
    const FilaComodoBalLiq* primera[2] = { nullptr, nullptr };
    const FilaComodoBalLiq* ultima[2] = { nullptr, nullptr };
    for (const FilaComodoBalLiq& f : *filas) {
        const int i = f.goi == QLatin1String("G") ? 0 : 1;
        (i == 0 ? c.TotGtos : c.TotIngr) += f.pts;
        if (!primera[i])
            primera[i] = &f;
        ultima[i] = &f;
    }
    const Base& b = Estado().BaseComodos;
    Transaccion t(b.sesion());
    if (!t.activa())
        return false;
    fincas::Preparada alta(b,
        QStringLiteral("INSERT INTO ") + b.tabla(c.tabla)
            + QStringLiteral(" (GoI, Fecha, ElRecno, Orden, TxCo, Pts) VALUES (?, ?, ?, ?, ?, ?)"));
    if (!alta.valida())
        return false;
    // A heading or total borrows the date and Recno of the movement beside it, and Orden alone
    // puts it before or after. A group with a single movement thus gives three rows with the same
    // date and Recno: B, D and F.
    const auto anade = [&](const QString& goi, const FilaComodoBalLiq* junto, const char* orden, const QString& texto,
                           const Importe& pts) {
        return alta.ejecuta({ goi, junto->fecha, junto->elRecno, QString::fromLatin1(orden), corta(texto, c.largoTxCo),
            QVariant::fromValue(pts) });
    };
    const QString g = QStringLiteral("G");
    const QString in = QStringLiteral("I");
    if (primera[0]
        && (!anade(g, primera[0], "B", QStringLiteral("R E L A C I O N     D E     G A S T O S"), Importe())
            || !anade(g, ultima[0], "F", QStringLiteral("T O T A L     G A S T O S"), c.TotGtos)))
        return false;
    // The blank «A» row separates the two groups, so it is added only when there are expenses
    // above the income. A group without movements gets neither heading nor total.
    if (primera[1]) {
        if (primera[0] && !anade(in, primera[1], "A", kVacio, Importe()))
            return false;
        if (!anade(in, primera[1], "B", QStringLiteral("R E L A C I O N     D E     I N G R E S O S"), Importe())
            || !anade(in, ultima[1], "F", QStringLiteral("T O T A L     I N G R E S O S"), c.TotIngr))
            return false;
    }
    return t.confirma();
}

// ---------------------------------------------------------------- balances

namespace
{

// The sum of the rows of the year's table that the date chooses: SldIni and the
// months of the fiscal year up to `hasta`; 0 months adds only SldIni.
std::optional<Importe> saldo(
    const EntradaBalLiq& e, const QString& condicion, const QString& valor, const QString& fechaTexto, bool alInicio)
{
    const ConstantesDalVex& k = Constantes();
    const auto fecha = LeeFecha(fechaTexto);
    const auto iniActu = LeeFecha(k.FechaIniEjerActu);
    if (!fecha || !iniActu) {
        PonErr(E_FAIL_, QStringLiteral("DimeSaldo"), QStringLiteral("Fecha no lógica: ") + fechaTexto);
        return std::nullopt;
    }
    // A date before the start of the current fiscal year is looked up in the previous year's
    // table.
    const QString anno = *fecha < *iniActu ? k.AnnoEjerAnte : k.AnnoEjerActu;
    // The year becomes part of a table name, which cannot be bound as a value, so exactly two
    // digits are required.
    if (anno.size() != 2 || !anno.at(0).isDigit() || !anno.at(1).isDigit()) {
        PonErr(E_FAIL_, QStringLiteral("DimeSaldo"), QStringLiteral("Ejercicio no válido: ") + anno);
        return std::nullopt;
    }
    const int mesIni = k.MesIniEjer.toInt() > 0 ? k.MesIniEjer.toInt() : 1;
    // Turns the calendar month into its place in the fiscal year. With a year beginning in
    // October, January gives 1 + 1 - 10 = -8, and adding 12 makes it month 4.
    int mes = fecha->month() + 1 - mesIni;
    if (mes < 1)
        mes += 12;
    // At the start of the period the date's own month is left out, which gives the balance before
    // it because the initial date is a day 1. In the first fiscal month that leaves SldIni alone.
    const int hasta = alInicio ? mes - 1 : mes;
    QStringList campos { QStringLiteral("SldIni") };
    for (int m = 1; m <= hasta; ++m) {
        const QString n = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        campos << QStringLiteral("DebFis") + n << QStringLiteral("HabFis") + n;
    }
    const Base& d = Estado().ConexionDalVex;
    auto q = Consulta(d,
        QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
            + d.tabla(QStringLiteral("SubCta") + anno) + QStringLiteral(" WHERE ") + condicion
            + QStringLiteral(" AND CdSe = ?"),
        { valor, e.cdSe });
    if (!q)
        return std::nullopt;
    Importe r;
    while (q->next()) {
        r += ImporteDe(q->value(0));
        // SldIni is column 0 and each month adds a debit and a credit column, so month 3 is in
        // columns 5 and 6. The result is debit less credit, and no rows at all give zero.
        for (int m = 1; m <= hasta; ++m)
            r += ImporteDe(q->value(2 * m - 1)) - ImporteDe(q->value(2 * m));
    }
    return r;
}

const QString kIgual = QStringLiteral("CdCt = ?");

std::optional<Importe> negado(const std::optional<Importe>& i)
{
    // A failed reading passes through as nothing. The change of sign turns a credit balance into a
    // positive figure.
    if (!i)
        return i;
    return -*i;
}

} // namespace

std::optional<Importe> DimeSaldoPropietarios(const EntradaBalLiq& e)
{
    // Adds up the accounts that begin with the owners' mayor and the finca, where
    // DimeSaldoPropietario asks for the exact account of one owner.
    return saldo(e, fincas::CondicionEmpieza(QStringLiteral("CdCt")),
        fincas::PatronEmpieza(Mayores().MayorPropietario + e.cdFin), e.fechaFin, false);
}

std::optional<Importe> DimeSaldoPropietario(const EntradaBalLiq& e, const QString& cdPro)
{
    return saldo(e, kIgual, Mayores().MayorPropietario + e.cdFin + cdPro, e.fechaFin, false);
}

std::optional<Importe> DimeSaldo1432(const EntradaBalLiq& e)
{
    return negado(saldo(e, kIgual, QStringLiteral("1432") + e.cdFin, e.fechaFin, false));
}

std::optional<Importe> DimeSaldoBanco(const EntradaBalLiq& e)
{
    return saldo(e, kIgual, CodigoCuentaFinca(Mayores().MayorBancoFinca, e.cdFin), e.fechaFin, false);
}

std::optional<Importe> DimeSaldoInicial(const EntradaBalLiq& e)
{
    // The only balance taken at the initial date and without that month, so the movements of the
    // period are not counted in it.
    return negado(saldo(e, kIgual, e.mayorPG + e.cdFin, e.fechaIni, true));
}

std::optional<SaldosBalLiq> CalculaSaldosBalLiq(const EntradaBalLiq& e, const Importe& totGtos, const Importe& totIngr)
{
    // Any balance that cannot be read abandons the whole set, so the caller does not get figures
    // half filled.
    SaldosBalLiq s;
    s.TotGtos = totGtos;
    s.TotIngr = totIngr;
    s.SldPeri = totIngr - totGtos;
    const auto ini = DimeSaldoInicial(e);
    if (!ini)
        return std::nullopt;
    s.SldIni = *ini;
    s.SldFin = s.SldPeri + s.SldIni;
    const auto rbos = DimeSaldoPropietarios(e);
    if (!rbos)
        return std::nullopt;
    s.RbosPdtes = *rbos;
    const auto f1432 = DimeSaldo1432(e);
    if (!f1432)
        return std::nullopt;
    s.Sld1432 = *f1432;
    // With 300 for the period, 100 initial, 80 of owners' receipts and 50 in 1432, the amount
    // available is 300 + 100 - 80 + 50 = 370. The bank balance is given beside it and takes no
    // part in the sum.
    s.SldDispo = s.SldPeri + s.SldIni - s.RbosPdtes + s.Sld1432;
    const auto banco = DimeSaldoBanco(e);
    if (!banco)
        return std::nullopt;
    s.SldBanco = *banco;
    return s;
}

// ---------------------------------------------------------------- posting

namespace
{

using liq::Paso;

// The first difference between the selection the run was handed and the one read
// now; empty when they are the same rows with the same amounts and states.
QString cambioSeleccion(const QList<MovtoBalLiq>& dados, const QList<MovtoBalLiq>& ahora)
{
    // The rows read now are indexed by Recno so that each row handed over finds its counterpart
    // whatever the order of the lists.
    QHash<qint32, qsizetype> leidos;
    for (qsizetype i = 0; i < ahora.size(); ++i)
        leidos.insert(ahora.at(i).recno, i);
    const QString otraVez = QStringLiteral(": vuelva a seleccionar los Movimientos. NO SE CONTABILIZA");
    const auto importe = [](const MovtoBalLiq& m) { return FormateaImporte(m.pts).trimmed() + u' ' + m.doh; };
    QSet<qint32> vistos;
    for (const MovtoBalLiq& m : dados) {
        vistos.insert(m.recno);
        const QString mv = QStringLiteral("El Movimiento con Recno ") + QString::number(m.recno);
        const auto it = leidos.constFind(m.recno);
        if (it == leidos.cend())
            return mv + QStringLiteral(" ya no está en la Selección") + otraVez;
        const MovtoBalLiq& l = ahora.at(*it);
        // A different amount or side has its own message, showing the old and new values; changes
        // of account, section or state share a plainer one.
        if (l.pts != m.pts || l.doh != m.doh)
            return mv + QStringLiteral(" ha cambiado en otro puesto (") + importe(m) + QStringLiteral(", ahora ")
                + importe(l) + u')' + otraVez;
        if (l.cdCt != m.cdCt || l.cdSe != m.cdSe || l.cSiCan != m.cSiCan)
            return mv + QStringLiteral(" ha cambiado en otro puesto") + otraVez;
    }
    // The first pass cannot see rows that were not handed over, so a second one looks for those
    // that came in since.
    for (const MovtoBalLiq& l : ahora)
        if (!vistos.contains(l.recno))
            return QStringLiteral("El Movimiento con Recno ") + QString::number(l.recno)
                + QStringLiteral(" ha entrado en la Selección desde otro puesto") + otraVez;
    return {};
}

// Carries out one posting: corre gathers the lines in m_lineas and has them written together at
// the end. The lines and their count are not cleared, so each run needs a new object. It holds
// references to the entry data and the notices, which must outlive it.
class Contabilizacion : public liq::Contabilizador
{
public:
    Contabilizacion(const EntradaBalLiq& e, const AvisosBalLiq& a)
        : m_e(e)
        , m_a(a)
        , m_d(Estado().ConexionDalVex)
    {
    }

    Paso corre(const QList<MovtoBalLiq>& movtos, const Importe& sldPeri, const QString& cdCnt);

private:
    Paso numero(const NumeroContador& n, const QString& que);
    Paso anade(const QString& cdCt, const QString& cSiCan, const QVariant& efCan, const QString& cdSe,
        const QString& txCo, const Importe& pts, const QString& doh, qint32 ndCancel);

    const EntradaBalLiq& m_e;
    const AvisosBalLiq& m_a;
    Base m_d;
    ConstantesSumaMovto m_sumas;
    QDate m_fin;
    QString m_cdDo;
    QString m_cdAs;
    qint32 m_ndAs = 0;
    int m_orden = 0;
    // The entry's new lines, written at the end.
    QList<LineaAsiento> m_lineas;
};

Paso Contabilizacion::numero(const NumeroContador& n, const QString& que)
{
    if (n.dado())
        return Paso::Sigue;
    // A database error already noted in Err goes up as it is; any other lack of a number becomes a
    // message naming the counter and the date.
    if (n.resultado == Numeracion::ErrorBd && Err().numero != 0)
        return Paso::Falla;
    return falla(que + QStringLiteral(" no da Número para el ") + m_e.fechaFin + QStringLiteral(": NO SE CONTABILIZA"));
}

Paso Contabilizacion::anade(const QString& cdCt, const QString& cSiCan, const QVariant& efCan, const QString& cdSe,
    const QString& txCo, const Importe& pts, const QString& doh, qint32 ndCancel)
{
    // Tested before adding, so the count of lines stays within 32767, the largest signed 16-bit
    // number.
    if (m_orden >= 32767)
        return falla(QStringLiteral("Asiento con más de 32767 Lineas: NO SE CONTABILIZA"));
    ++m_orden;
    LineaAsiento l;
    l.cdCt = cdCt;
    l.cSiCan = cSiCan;
    l.efCan = efCan;
    l.vto = QDateTime(kDiaCero, QTime(0, 0));
    l.tipVto = kVacio;
    l.cdSe = cdSe;
    l.txCo = txCo;
    l.pts = pts;
    l.doh = doh;
    l.ndCancel = ndCancel;
    m_lineas.append(l);
    return Paso::Sigue;
}

// The order protects the data: compare the selection, raise the revision, take the numbers, cancel
// the movements and only then write the entry. Each step that does not succeed leaves at once with
// Falla, and nothing after it runs.
Paso Contabilizacion::corre(const QList<MovtoBalLiq>& movtos, const Importe& sldPeri, const QString& cdCnt)
{
    const auto sumas = ConstantesSumaMovtoEmpresa(QStringLiteral("ContabilizaBalLiq"));
    if (!sumas)
        return Paso::Falla;
    m_sumas = *sumas;
    // Read without a test because ContabilizaBalLiq has already refused a date that cannot be
    // read.
    m_fin = *LeeFecha(m_e.fechaFin);
    // Under the semaphore: the selection as it stands must be the one handed.
    {
        const auto ahora = SeleccionaMovtosBalLiq(m_e);
        if (!ahora)
            return Paso::Falla;
        const QString cambio = cambioSeleccion(movtos, *ahora);
        if (!cambio.isEmpty())
            return falla(cambio);
    }
    if (!SubeRevisionLiq(m_e.cdFin, m_e.revLiq, error))
        return Paso::Falla;
    if (m_a.normas)
        m_a.normas(QStringLiteral("Cancela Movimientos de la Liquidación y Contabilización de la misma"));
    m_cdAs = cdCnt;
    const NumeroContador doc = EnCodigoDeDocumento(m_d, cdCnt, ACTCONTADOR(m_d, cdCnt, m_fin));
    if (numero(doc, QStringLiteral("El Contador ") + cdCnt) != Paso::Sigue)
        return Paso::Falla;
    m_cdDo = cdCnt + doc.texto;
    // One cancellation number serves the whole settlement: the movements and the lines that offset
    // them both receive it, which ties them together as a group.
    const NumeroContador nc = DimeNdCancel(m_fin);
    if (numero(nc, QStringLiteral("El Contador de Cancelaciones")) != Paso::Sigue)
        return Paso::Falla;
    const NumeroContador as = ACTCONTADOR(QStringLiteral("AS"), m_fin);
    if (numero(as, QStringLiteral("El Contador AS")) != Paso::Sigue)
        return Paso::Falla;
    m_ndAs = as.numero;
    for (qsizetype i = 0; i < movtos.size(); ++i) {
        const MovtoBalLiq& m = movtos.at(i);
        // Counts the movements already done, so the 51st of 200 shows 25; the 100 is kept for when
        // the entry has been written. An empty selection does not enter the loop, and there is no
        // division by zero.
        if (m_a.progreso)
            m_a.progreso(int(std::lround(100.0 * double(i) / double(movtos.size()))));
        // Each movement is offset by a line on the opposite side for the same account, section and
        // amount, already marked as cancelled.
        const QString doh = m.doh == QLatin1String("D") ? QStringLiteral("H") : QStringLiteral("D");
        if (anade(m.cdCt, QStringLiteral("C"), m_fin, m.cdSe, m.txCo, m.pts, doh, nc.numero) != Paso::Sigue)
            return Paso::Falla;
    }
    // All of them at once, none cancelled meanwhile.
    QList<qint32> recnos;
    for (const MovtoBalLiq& m : movtos)
        recnos << m.recno;
    const auto noCancelado = CancelaMovtos(m_d, recnos, m_fin, nc.numero, EstadoACancelar::NoCancelado);
    // Three answers: nothing is a database failure, 0 means that all were cancelled, and another
    // number is the Recno of a movement that could not be.
    if (!noCancelado)
        return Paso::Falla;
    if (*noCancelado != 0)
        return falla(QStringLiteral("El Movimiento con Recno ") + QString::number(*noCancelado)
            + QStringLiteral(" ha desaparecido o ya está cancelado: NO SE CONTABILIZA"));
    const QDateTime cero(kDiaCero, QTime(0, 0));
    // The result balances the entry. Income of 1000 in credit is offset in debit and expenses of
    // 750 in credit, so a profit of 250 goes to credit and both sides add up to 1000. A loss goes
    // to debit with its sign changed; a zero result goes to credit.
    const bool haber = sldPeri >= Importe();
    const int largo = Constantes().LongTxCo > 0 ? Constantes().LongTxCo : largoTxCo();
    const QString txCo = corta(QStringLiteral("Liquidación al ") + m_e.fechaFin, largo);
    // This line stays pending, with the zero date and no cancellation number, unlike the
    // offsetting lines before it.
    if (anade(m_e.mayorPG + m_e.cdFin, QStringLiteral("P"), cero, m_e.cdSe, txCo, haber ? sldPeri : -sldPeri,
            haber ? QStringLiteral("H") : QStringLiteral("D"), 0)
        != Paso::Sigue)
        return Paso::Falla;
    const CabeceraAsiento cab { m_cdDo, m_ndAs, m_fin, m_cdAs, -1, 0 };
    if (!GrabaAsiento(m_d, cab, m_lineas, m_sumas, NombreAsiento(m_ndAs, m_fin) + QStringLiteral(" (") + m_cdDo + u')',
            error, avisado))
        return Paso::Falla;
    if (m_a.progreso)
        m_a.progreso(100);
    return Paso::Sigue;
}

} // namespace

// Refuses first, with a message and before any writing, and then posts under the semaphore. The
// amount in sldPeri is not worked out again, so it must be the income less the expenses of these
// same movements or the entry will not balance. A selection with cancelled movements can be listed
// but not posted.
FinContaBalLiq ContabilizaBalLiq(
    const EntradaBalLiq& e, const QList<MovtoBalLiq>& movtos, const Importe& sldPeri, const AvisosBalLiq& avisos)
{
    // The run's Cancel holds from its first statement.
    const Tanda corrida(Estado().sesion);
    // Cancelling a movement again would break the group it was settled with.
    for (const MovtoBalLiq& m : movtos)
        if (m.cSiCan == QLatin1String("C")) {
            MuestraMensaje(QStringLiteral("La Selección tiene Movimientos ya Cancelados (Recno ") + QString::number(m.recno)
                    + QStringLiteral("): NO SE CONTABILIZA la Liquidación"),
                vbInformation);
            return FinContaBalLiq::Rechazada;
        }
    if (!LeeFecha(e.fechaFin)) {
        MuestraMensaje(QStringLiteral("La Fecha Final «") + e.fechaFin + QStringLiteral("» NO ES una fecha lógica"),
            vbInformation);
        return FinContaBalLiq::Rechazada;
    }
    // Read apart from the posting: a run writes nothing before its transaction.
    const QString cdCnt = VlrIniCntLiquid(QStringLiteral("G"));
    const QString hecho = QStringLiteral("Proceso Finalizado sin detectar errores");
    // The posting object is made inside the lambda, so it starts without lines or numbers, and
    // termina turns the outcome of corre into the answer of the run.
    return liq::ContabilizaBajoSemaforo<FinContaBalLiq>(QStringLiteral("ContabilizaBalLiq"), hecho, [&](SalidaTrabajo& s) {
        Contabilizacion c(e, avisos);
        return c.termina(c.corre(movtos, sldPeri, cdCnt), s);
    });
}

} // namespace velmor
