/*
 * Produces the settlement balance of a property for a range of whole months as a paged Excel
 * sheet. The request is checked first, one tab at a time, and each check returns nothing when it
 * passes or the first failure with the field to correct; the later steps convert dates and numbers
 * without checking them again. Monthly ledger balances supply the opening and closing figures, and
 * the movements are read separately and sorted with expenses before income. The sheet writer
 * depends on that order: it walks the list once, opens a block when the side changes, adds up the
 * totals as it writes, and closes with a summary built from them.
 */
#include "workbooks/FunBalLiqExc.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunDimeTextos.h"
#include "core/Estado.h"
#include "core/FlsDatNif.h"
#include "core/FunFechas.h"
#include "core/FunListados.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "properties/FunKum.h"

#include <QCoreApplication>
#include <algorithm>

namespace velmor
{

namespace
{

// A period date as the sheet prints it: dd/mm/yyyy whatever form it was typed in.
QString fechaEscrita(const QString& t)
{
    // Text that can't be read as a date is returned as typed.
    const auto f = LeeFecha(t);
    return f ? FechaLarga(*f) : t;
}

// Tabs of the request.
constexpr int kTabGenerales = 0;
constexpr int kTabGastos = 1;
constexpr int kTabIngresos = 2;
constexpr int kTabExcel = 3;
// The fixed ledger of the reserve funds.
const QString kMayorFondosReserva = QStringLiteral("1432");

FalloBalLiq fallo(const QString& mensaje, int pestana, const QString& campo, int indice)
{
    return { mensaje, pestana, campo, indice, false };
}

// A failed query carries no message or field, just the flag that tells it apart from a wrong
// entry.
FalloBalLiq falloBase() { return { QString(), 0, QString(), 0, true }; }

// Whether a row of the table has the field equal to the value; nothing on failure.
std::optional<bool> existe(const Base& b, const QString& tabla, const QString& campo, const QString& valor)
{
    // The value is bound as a parameter, but table and field go into the statement as text, so
    // they must be fixed names from the code and not typed input.
    bool ok = true;
    const QVariant n = ValorUnico(b,
        QStringLiteral("SELECT COUNT(*) FROM ") + b.tabla(tabla) + QStringLiteral(" WHERE ") + campo
            + QStringLiteral(" = ?"),
        { valor }, &ok);
    if (!ok)
        return std::nullopt;
    return n.toInt() > 0;
}

QString mayorPropietario()
{
    // The ledger held in the session state wins; the initial value is the fallback when that is
    // empty.
    return !Estado().MayorPropietario.isEmpty() ? Estado().MayorPropietario : VlrIniMayorPropietario(QStringLiteral("G"));
}

QDate fechaConstante(const QString& t) { return LeeFecha(t).value_or(QDate()); }

int mesIniEjer()
{
    // An empty or unreadable month converts to 0 and, like anything outside 1 to 12, counts as
    // January.
    const int m = Constantes().MesIniEjer.toInt();
    return m >= 1 && m <= 12 ? m : 1;
}

// Position of a date's month in its fiscal year, 1 for the first month.
int posicionMes(const QDate& d)
{
    // With a fiscal year starting in April, April gives 4 + 1 - 4 = 1, while March gives 0 and
    // wraps to 12.
    int k = d.month() + 1 - mesIniEjer();
    if (k < 1)
        k += 12;
    return k;
}

// Balances are kept in one table per fiscal year, named with the year's suffix. Dates before the
// start of the current year go to the previous year's table; when that start can't be read, the
// current table is used.
QString tablaSubCta(const QDate& decide)
{
    const QDate iniActu = fechaConstante(Constantes().FechaIniEjerActu);
    return QStringLiteral("SubCta")
        + (iniActu.isValid() && decide < iniActu ? Constantes().AnnoEjerAnte : Constantes().AnnoEjerActu);
}

// Sum of the balances of the rows at month position k.
std::optional<Importe> saldo(const QDate& decide, int k, const QString& condicion, const QVariantList& valores)
{
    const Base& d = Estado().ConexionDalVex;
    // The sum begins at SldIni and adds the debit and credit columns of months 1 to k. With k = 0
    // just the opening balance is read; k = 2 adds DebFis01, HabFis01, DebFis02 and HabFis02.
    QString campos = QStringLiteral("SldIni");
    for (int i = 1; i <= k; ++i)
        campos += QStringLiteral(", DebFis%1, HabFis%1").arg(i, 2, 10, QLatin1Char('0'));
    // The condition brings the first placeholder and CdSe the second, so valores must hold the
    // account first and the section last.
    auto q = Consulta(d,
        QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") + d.tabla(tablaSubCta(decide))
            + QStringLiteral(" WHERE ") + condicion + QStringLiteral(" AND CdSe = ?"),
        valores);
    if (!q)
        return std::nullopt;
    Importe total;
    // Month i has its debit in result column 2i - 1 and its credit in 2i, after SldIni in column
    // 0. The total is debit minus credit, so a credit balance comes out negative. No matching rows
    // give zero, which differs from the empty result of a failed query.
    while (q->next()) {
        total += ImporteDe(q->value(0));
        for (int i = 1; i <= k; ++i)
            total += ImporteDe(q->value(2 * i - 1)) - ImporteDe(q->value(2 * i));
    }
    return total;
}

// Colour fields in the order of the check, with the background of each letter field.
struct Color {
    // Position of the field in PeticionBalLiq::excel, which is also the index reported to the
    // form.
    int indice;
    int fondo; // -1: a background field
};
// Each background comes before its letters, so its number has already been validated when the two
// are compared.
constexpr Color kColores[] = { { 2, -1 }, { 3, 2 }, { 4, -1 }, { 5, 4 }, { 8, -1 }, { 9, 8 } };

bool esNumero(const QString& t, int* n = nullptr)
{
    bool ok = false;
    // On failure n receives 0, so callers must look at the result before using it.
    const int v = t.trimmed().toInt(&ok);
    if (n)
        *n = v;
    return ok;
}

} // namespace

// An unreadable date gives an invalid QDate, which ControlaDatosGenerales tests for.
QDate PeticionBalLiq::inicio() const { return LeeFecha(fechaIni).value_or(QDate()); }
QDate PeticionBalLiq::fin() const { return LeeFecha(fechaFin).value_or(QDate()); }

// Escapes the LIKE wildcards so that they match literally, then adds the open end: 43_1 becomes
// 43\_1%. The query that uses the pattern must declare the backslash with ESCAPE.
QString PrefijoLike(const QString& prefijo)
{
    QString r;
    for (const QChar c : prefijo) {
        if (c == u'\\' || c == u'%' || c == u'_')
            r += u'\\';
        r += c;
    }
    return r + u'%';
}

// Codes are looked up before the dates are examined, and the first failure ends the check. An
// empty hay means that the query failed; false means that the code doesn't exist.
std::optional<FalloBalLiq> ControlaDatosGenerales(const PeticionBalLiq& p)
{
    const Base& kum = Estado().DaoBaseKum;
    const Base& d = Estado().ConexionDalVex;
    std::optional<bool> hay = existe(kum, QStringLiteral("Finca"), QStringLiteral("CdFin"), p.cdFin);
    if (!hay)
        return falloBase();
    if (!*hay)
        return fallo(QStringLiteral("Finca «") + p.cdFin + QStringLiteral("» INEXISTENTE"), kTabGenerales,
            QStringLiteral("txtCodigo"), 0);
    // The property's own account is its ledger code followed directly by the property code.
    hay = existe(d, QStringLiteral("Cuenta"), QStringLiteral("CdCt"), MayorFincaKum() + p.cdFin);
    if (!hay)
        return falloBase();
    if (!*hay)
        return fallo(QStringLiteral("Cuenta Finca ") + p.cdFin + QStringLiteral("INEXISTENTE"), kTabGenerales,
            QStringLiteral("txtCodigo"), 0);
    hay = existe(d, QStringLiteral("Secion"), QStringLiteral("CdSe"), p.cdSe);
    if (!hay)
        return falloBase();
    if (!*hay)
        return fallo(QStringLiteral("Sección «") + p.cdSe + QStringLiteral("» INEXISTENTE"), kTabGenerales,
            QStringLiteral("txtCodigo"), 1);
    hay = existe(d, QStringLiteral("Titulo"), QStringLiteral("CdTi"), p.mayorPyG);
    if (!hay)
        return falloBase();
    if (!*hay)
        return fallo(QStringLiteral("Titulo Mayor «") + p.mayorPyG + QStringLiteral("» INEXISTENTE"), kTabGenerales,
            QStringLiteral("txtCodigo"), 2);
    const QDate ini = p.inicio();
    if (!ini.isValid())
        return fallo(QStringLiteral("La Fecha Inicial «") + p.fechaIni + QStringLiteral("» NO ES una fecha lógica"),
            kTabGenerales, QStringLiteral("txtFecha"), 0);
    // The period must be made of whole months because saldo works with monthly totals and can't
    // split one.
    if (ini.day() != 1)
        return fallo(QStringLiteral("La Fecha Inicial «") + p.fechaIni + QStringLiteral("» NO ES DÍA UNO"),
            kTabGenerales, QStringLiteral("txtFecha"), 0);
    // When the constant holds no valid date, this limit is skipped; the upper limit below works
    // the same way.
    if (const QDate a = fechaConstante(Constantes().FechaIniEjerAnte); a.isValid() && ini < a)
        return fallo(QStringLiteral("Fecha Inicial Anterior a «") + Constantes().FechaIniEjerAnte + QStringLiteral("»"),
            kTabGenerales, QStringLiteral("txtFecha"), 0);
    const QDate fin = p.fin();
    if (!fin.isValid())
        return fallo(QStringLiteral("La Fecha Final «") + p.fechaFin + QStringLiteral("» NO ES una fecha lógica"),
            kTabGenerales, QStringLiteral("txtFecha"), 1);
    // The last day of a month is the one followed by a day 1, which handles leap years: 28
    // February passes in 2023 but not in 2024.
    if (fin.addDays(1).day() != 1)
        return fallo(QStringLiteral("La Fecha Final «") + p.fechaFin + QStringLiteral("» NO ES FIN DE MES"),
            kTabGenerales, QStringLiteral("txtFecha"), 1);
    // The limit is exclusive: a final date equal to it is refused.
    if (const QDate t = fechaConstante(Constantes().FechaTopeEjerActu); t.isValid() && fin >= t)
        return fallo(
            QStringLiteral("Fecha Final es Igual o Posterior a «") + Constantes().FechaTopeEjerActu + QStringLiteral("»"),
            kTabGenerales, QStringLiteral("txtFecha"), 1);
    if (ini > fin)
        return fallo(QStringLiteral("La Fecha Inicial ES POSTERIOR a la Fecha Final"), kTabGenerales,
            QStringLiteral("txtFecha"), 0);
    return std::nullopt;
}

namespace
{

// Shared check of the two sides: lado 0 is expenses and 1 is income. It covers the side's ledger,
// the state of its movements and their direction.
std::optional<FalloBalLiq> controlaLado(const PeticionBalLiq& p, int lado)
{
    const bool gastos = lado == 0;
    const int tab = gastos ? kTabGastos : kTabIngresos;
    const QString mayor = gastos ? p.mayorGastos : p.mayorIngresos;
    const std::optional<bool> hay
        = existe(Estado().ConexionDalVex, QStringLiteral("Titulo"), QStringLiteral("CdTi"), mayor);
    if (!hay)
        return falloBase();
    if (!*hay)
        return fallo(QStringLiteral("Titulo Mayor «") + mayor + QStringLiteral("» INEXISTENTE"), tab,
            QStringLiteral("txtCodigo"), gastos ? 3 : 4);
    // The request keeps both sides in one array: positions 0 and 1 are expenses, 2 and 3 income.
    const int i = gastos ? 0 : 2;
    const QString que = gastos ? QStringLiteral("Gastos") : QStringLiteral("Ingresos");
    // BuscaMovtosBalance reads two equal marks as no filter, so a pair left blank would select
    // everything. This check and the next one stop that case.
    if (!p.estado[i] && !p.estado[i + 1])
        return fallo(QStringLiteral("Indicar Estado de los Movimientos de ") + que, tab, QStringLiteral("chkEstado"), i);
    if (!p.sentido[i] && !p.sentido[i + 1])
        return fallo(QStringLiteral("Indicar Sentido de los Movimientos de ") + que, tab, QStringLiteral("chkSentido"),
            gastos ? 0 : 3);
    return std::nullopt;
}

} // namespace

std::optional<FalloBalLiq> ControlaDatosGastos(const PeticionBalLiq& p) { return controlaLado(p, 0); }
std::optional<FalloBalLiq> ControlaDatosIngresos(const PeticionBalLiq& p) { return controlaLado(p, 1); }

std::optional<FalloBalLiq> ControlaDatosExcel(const PeticionBalLiq& p)
{
    const QString campo = QStringLiteral("txtExcel");
    if (p.excel[0].trimmed().isEmpty())
        return fallo(QStringLiteral("Indicar Título del Balance de Liquidación"), kTabExcel, campo, 0);
    // The text is compared exactly, so 07 or a 7 with a space is refused. The number is the last
    // row of the title block, which starts five rows above it: 7 gives rows 2 to 7.
    if (p.excel[1] != QLatin1String("7") && p.excel[1] != QLatin1String("8") && p.excel[1] != QLatin1String("9"))
        return fallo(QStringLiteral("El Nº de la última Línea del Título debe ser 7, 8 o 9"), kTabExcel, campo, 1);
    if (p.excel[6].trimmed().isEmpty())
        return fallo(QStringLiteral("Indicar Título del Total del Balance de Liquidación"), kTabExcel, campo, 6);
    int lineas = 0;
    if (!esNumero(p.excel[7], &lineas))
        return fallo(QStringLiteral("Indicar Nº de Líneas de la Hoja"), kTabExcel, campo, 7);
    // This is the page height in rows; every page position, including the foot of the summary, is
    // worked out from it.
    if (lineas < 51 || lineas > 98)
        return fallo(QStringLiteral("Nº Líneas Hoja NO ENTRE 51 y 98"), kTabExcel, campo, 7);
    // Number and range are tested before the comparison with the background. When letters and
    // background match, the failure points to the background's field.
    for (const Color& c : kColores) {
        int n = 0;
        if (!esNumero(p.excel[c.indice], &n))
            return fallo(QStringLiteral("Indicar Nº del Color"), kTabExcel, campo, c.indice);
        // Excel's indexed palette runs from 1 to 56.
        if (n < 1 || n > 56)
            return fallo(QStringLiteral("Nº de Color: Solo entre 1 y 56"), kTabExcel, campo, c.indice);
        // The texts as typed: "3" and "03" differ.
        if (c.fondo >= 0 && p.excel[c.indice] == p.excel[c.fondo])
            return fallo(QStringLiteral("Color Letras IGUAL a Color Fondo de la Línea"), kTabExcel, campo, c.fondo);
    }
    return std::nullopt;
}

// Balance just before the period, hence the month position less one. With a year starting in
// January, 1 March has position 3 and sums January and February; 1 January gives 0 and leaves the
// opening balance alone. A credit balance is negative here, and the sheet expects that sign.
std::optional<Importe> CalculaSaldoInicioPyG(const PeticionBalLiq& p)
{
    const QDate ini = p.inicio();
    return saldo(ini, posicionMes(ini) - 1, QStringLiteral("CdCt = ?"), { p.mayorPyG + p.cdFin, p.cdSe });
}

// Adds up every account that begins with the owners' ledger and the property code, up to and
// including the final month. The pattern is escaped, so the codes match literally.
std::optional<Importe> DimeSaldoRecibosPendientes(const PeticionBalLiq& p)
{
    const QDate fin = p.fin();
    return saldo(fin, posicionMes(fin), QStringLiteral("CdCt LIKE ? ESCAPE '\\'"),
        { PrefijoLike(mayorPropietario() + p.cdFin), p.cdSe });
}

std::optional<Importe> DimeSaldoOtrosFondos(const PeticionBalLiq& p)
{
    const QDate fin = p.fin();
    const std::optional<Importe> s
        = saldo(fin, posicionMes(fin), QStringLiteral("CdCt = ?"), { kMayorFondosReserva + p.cdFin, p.cdSe });
    if (!s)
        return std::nullopt;
    // saldo gives debit minus credit, so the sign is turned to show a credit fund as positive:
    // debits of 200 and credits of 1000 give -800 and return 800.
    return -*s;
}

bool BuscaMovtosBalance(const PeticionBalLiq& p, QList<MovtoBalance>& movtos)
{
    movtos.clear();
    const Base& d = Estado().ConexionDalVex;
    // The values must follow the order of the placeholders: both dates, then the expenses
    // condition, then the income one.
    QVariantList valores { ValorParaMotor(d.motor(), p.inicio()), ValorParaMotor(d.motor(), p.fin()) };
    // Builds the condition of one side and appends its values to the shared list as it goes, so
    // the order of the calls matters as much as the text they return.
    auto lado = [&](int i, const QString& mayor) {
        QString c = QStringLiteral("(CdCt = ? AND CdSe = ?");
        valores << mayor + p.cdFin << p.cdSe;
        // A filter is added when exactly one mark of the pair is set; with both set, movements of
        // either kind qualify.
        if (p.estado[i] != p.estado[i + 1]) {
            c += QStringLiteral(" AND CsiCan = ?");
            valores << (p.estado[i] ? QStringLiteral("P") : QStringLiteral("C"));
        }
        if (p.sentido[i] != p.sentido[i + 1]) {
            c += QStringLiteral(" AND DoH = ?");
            valores << (p.sentido[i] ? QStringLiteral("D") : QStringLiteral("H"));
        }
        return c + u')';
    };
    // Expenses go first, in a statement of their own, to match their place in the query. Inside
    // one expression the order of the two calls wouldn't be guaranteed.
    const QString gastos = lado(0, p.mayorGastos);
    const QString ingresos = lado(2, p.mayorIngresos);
    auto q = Consulta(d,
        QStringLiteral("SELECT Recno, CdCt, Chafe, TxCo, Pts, DoH FROM ") + d.tabla(QStringLiteral("Movtos"))
            + QStringLiteral(" WHERE Chafe >= ? AND Chafe <= ? AND (") + gastos + QStringLiteral(" OR ") + ingresos
            + QStringLiteral(") ORDER BY CdCt, Chafe, Recno"),
        valores);
    if (!q)
        return false;
    const int largo = LongTit4Kum();
    while (q->next()) {
        MovtoBalance m;
        m.recno = q->value(0).toLongLong();
        // The side is read from the first characters of the account, as many as LongTit4Kum gives.
        // An account that doesn't match the expenses ledger counts as income.
        m.goi = q->value(1).toString().left(largo) == p.mayorGastos ? QStringLiteral("G") : QStringLiteral("I");
        m.fecha = FechaDe(q->value(2));
        m.txCo = q->value(3).isNull() ? QString() : q->value(3).toString();
        const bool debe = q->value(5).toString() == QLatin1String("D");
        if (!q->value(4).isNull()) {
            const Importe pts = ImporteDe(q->value(4));
            // Amounts are positive in the natural direction of their side: debit for expenses,
            // credit for income. An expense credit of 50 becomes -50 and lowers the total. A Null
            // amount leaves pts empty.
            m.pts = (m.goi == QLatin1String("G")) == debe ? pts : -pts;
        }
        movtos.append(m);
    }
    // Expenses before income, each by date, then as selected.
    std::stable_sort(movtos.begin(), movtos.end(), [](const MovtoBalance& a, const MovtoBalance& b) {
        // G sorts before I. The query orders by account code, which could put income first or
        // separate dates, while escribe needs each side in one unbroken run to give it a single
        // heading and total. The stable sort keeps the query's order within a date.
        return std::pair(a.goi, a.fecha) < std::pair(b.goi, b.fecha);
    });
    return true;
}

namespace
{

// The paged sheet of the balance.
class HojaBalance
{
public:
    // Converts the sheet's fields without testing them, so the request must have passed
    // ControlaDatosExcel; text that isn't a number would become 0. The frame and the request are
    // held by reference and must outlive this object.
    HojaBalance(HojaExcelDeFinca& marco, const PeticionBalLiq& p)
        : m_marco(marco)
        , m_h(marco.hoja())
        , m_p(p)
    {
        m_t = p.excel[1].toInt();
        m_l = p.excel[7].trimmed().toInt();
        m_colorFondoTitulo = p.excel[2].trimmed().toInt();
        m_colorLetraTitulo = p.excel[3].trimmed().toInt();
        m_colorFondoRel = p.excel[4].trimmed().toInt();
        m_colorLetraRel = p.excel[5].trimmed().toInt();
        m_colorFondoTot = p.excel[8].trimmed().toInt();
        m_colorLetraTot = p.excel[9].trimmed().toInt();
    }

    void escribe(const QList<MovtoBalance>& movtos, const Importe& saldoInicio);

private:
    // Gives every cell of the block the same bold style and every row the same height, so
    // exceptions such as thin edge rows have to be set after the call.
    void formato(int f1, int c1, int f2, int c2, int alto, int tamano, int letra, int fondo)
    {
        for (int f = f1; f <= f2; ++f) {
            if (alto > 0)
                m_h.ponAltoFila(f, alto);
            for (int c = c1; c <= c2; ++c) {
                FormatoCelda& x = m_h.formato(f, c);
                x.fuente = QStringLiteral("Arial");
                x.tamano = tamano;
                x.negrita = true;
                x.colorLetra = letra;
                x.colorFondo = fondo;
            }
        }
    }
    // Draws the outer frame of the block and leaves the borders between its cells alone.
    void borde(int f1, int c1, int f2, int c2, int estilo, int grosor)
    {
        const BordeCelda b { estilo, grosor };
        for (int f = f1; f <= f2; ++f) {
            m_h.formato(f, c1).borde(xlEdgeLeft) = b;
            m_h.formato(f, c2).borde(xlEdgeRight) = b;
        }
        for (int c = c1; c <= c2; ++c) {
            m_h.formato(f1, c).borde(xlEdgeTop) = b;
            m_h.formato(f2, c).borde(xlEdgeBottom) = b;
        }
    }
    void cabeceraHoja();
    void cabeceraRelacion();
    void totalRelacion();

    HojaExcelDeFinca& m_marco;
    HojaExcel& m_h;
    const PeticionBalLiq& m_p;
    // Last row of the title block within a page.
    int m_t = 7;
    // Rows per page.
    int m_l = 66;
    int m_colorFondoTitulo = 6, m_colorLetraTitulo = 1, m_colorFondoRel = 6, m_colorLetraRel = 1;
    int m_colorFondoTot = 6, m_colorLetraTot = 1;
    // Last row used so far; the writers move it forward before or after they fill a row.
    int m_fila = 0;
    // Counts from zero; the -1 lets the first cabeceraHoja open page 0.
    int m_pagina = -1;
    // The initial X matches neither G nor I, so the first movement opens a block.
    QString m_lado = QStringLiteral("X");
    Importe m_gastos;
    Importe m_ingresos;
    QString m_nif, m_nombre, m_direccion, m_poblacion;
    bool m_nifLeido = false;
};

// Column numbers start at 1. N is the last one written and O marks the column break after it.
enum Col { A = 1, B, C, D, E, F, G, H, I, J, K, L, M, N, O };

void HojaBalance::cabeceraHoja()
{
    ++m_pagina;
    // With 66 rows per page, the break of page 0 is asked for at row 67, the first row of the next
    // page.
    m_h.ponSaltoPagina((m_pagina + 1) * m_l + 1);
    // r is the last title row of this page: with 66 rows and a title ending at 7, it is 7 on the
    // first page and 73 on the second.
    const int r = m_pagina * m_l + m_t;
    formato(r - 5, A, r, N, 12, 10, m_colorLetraTitulo, m_colorFondoTitulo);
    m_h.ponAltoFila(r - 5, 7);
    m_h.ponAltoFila(r, 7);
    borde(r - 4, B, r - 1, M, xlDouble, xlThick);
    formato(r - 4, B, r - 4, B, 18, 16, m_colorLetraTitulo, m_colorFondoTitulo);
    m_h.ponValor(r - 4, B, m_p.excel[0]);
    if (!m_nifLeido) {
        // A failed look-up is reported and the heading goes on without the tax id.
        const std::optional<QString> nif = DimeNifCuenta(MayorFincaKum() + m_p.cdFin);
        if (!nif)
            MuestraErrorProducido();
        const QString pais = QStringLiteral("ES");
        const QString dir = QStringLiteral("000");
        m_nif = nif.value_or(QString());
        m_nombre = DimeTxDeNif(pais, m_nif, dir);
        m_direccion = DimeDirNif(pais, m_nif, dir);
        m_poblacion = DimePobNif(pais, m_nif, dir);
        // The owner data is kept for later pages once the look-up works. After a failure the flag
        // stays false and the next page tries again.
        m_nifLeido = nif.has_value();
    }
    m_h.ponValor(r - 4, J, m_nif);
    m_h.ponValor(r - 3, J, m_nombre);
    m_h.ponValor(r - 2, B, QStringLiteral("Del ") + fechaEscrita(m_p.fechaIni) + QStringLiteral(" al ") + fechaEscrita(m_p.fechaFin));
    m_h.ponValor(r - 2, J, m_direccion);
    if (m_pagina > 0)
        m_h.ponValor(r - 1, B, QStringLiteral("Hoja Nº ") + QString::number(m_pagina + 1));
    m_h.ponValor(r - 1, J, m_poblacion);
    m_fila = r + 1;
}

// Expects m_fila to have been moved three rows down, because the block covers that row and the two
// above it. From 8, escribe moves to 11, the heading takes rows 9 to 11 and the first movement
// lands on 13.
void HojaBalance::cabeceraRelacion()
{
    const int r = m_fila;
    formato(r - 2, C, r, L, 8, 10, m_colorLetraRel, m_colorFondoRel);
    m_h.ponAltoFila(r - 1, 15);
    borde(r - 1, D, r - 1, K, xlContinuous, xlThin);
    m_h.ponValor(r - 1, D,
        m_lado == QLatin1String("G")
            ? QStringLiteral("R E L A C I O N   G A S T O S   D E L   P E R I O D O            Importe")
            : QStringLiteral("R E L A C I O N   I N G R E S O S   D E L   P E R I O D O      Importe"));
    m_fila = r + 1;
}

// Closes the block of the side in m_lado, so it must run before m_lado changes to the next one.
void HojaBalance::totalRelacion()
{
    ++m_fila;
    const int r = m_fila;
    formato(r, E, r, L, 15, 12, m_colorLetraRel, m_colorFondoRel);
    const bool gastos = m_lado == QLatin1String("G");
    m_h.ponValor(r, F, gastos ? QStringLiteral("T O T A L   G A S T O S") : QStringLiteral("T O T A L   I N G R E S O S"));
    m_h.ponValor(r, K, (gastos ? m_gastos : m_ingresos).aDouble());
    m_fila = r + 1;
}

void HojaBalance::escribe(const QList<MovtoBalance>& movtos, const Importe& saldoInicio)
{
    const QString mascara = Constantes().MascaraImporte;
    const struct {
        int col;
        double ancho;
    } anchos[] = { { A, 1 }, { B, 14 }, { C, 1 }, { D, 11 }, { E, 1 }, { F, 14 }, { G, 1 }, { H, 1 }, { I, 1 },
        { J, 13 }, { K, 13 }, { L, 1 }, { M, 14 }, { N, 1 } };
    for (const auto& a : anchos)
        m_h.ponAnchoColumna(a.col, a.ancho);
    m_h.formatoColumna(D).formatoNumero = QStringLiteral("dd/mm/yyyy");
    m_h.formatoColumna(K).formatoNumero = mascara;
    m_h.formatoColumna(M).formatoNumero = mascara;
    m_h.ponSaltoColumna(O);
    cabeceraHoja();
    for (qsizetype i = 0; i < movtos.size(); ++i) {
        const MovtoBalance& m = movtos.at(i);
        if (i % 10 == 0)
            m_marco.progreso(i, movtos.size());
        if (m.goi != m_lado) {
            m_fila += 3;
            m_lado = m.goi;
            cabeceraRelacion();
        }
        m_marco.normas(QStringLiteral("Concepto ") + m.txCo);
        // The last 14 rows are kept free for the total and the summary. On a first page of 66 rows
        // the last movement goes on row 53, its total on 54, and the summary starts at 57.
        if (m_fila + 14 > (m_pagina + 1) * m_l)
            cabeceraHoja();
        ++m_fila;
        m_h.ponAltoFila(m_fila, 12);
        m_h.ponValor(m_fila, D, FechaLarga(m.fecha));
        m_h.ponValor(m_fila, F, m.txCo);
        // A Null amount leaves its cell empty and adds nothing.
        if (m.pts) {
            m_h.ponValor(m_fila, K, m.pts->aDouble());
            (m.goi == QLatin1String("G") ? m_gastos : m_ingresos) += *m.pts;
        }
        // Looks one movement ahead to close a side while m_lado still names it. The last side has
        // no successor and is closed after the loop.
        if (i + 1 < movtos.size() && movtos.at(i + 1).goi != m_lado)
            totalRelacion();
    }
    // Without movements there is no block to close, but the summary is still written.
    if (!movtos.isEmpty())
        totalRelacion();

    // The summary at the foot of the last page.
    const int s = (m_pagina + 1) * m_l;
    formato(s - 9, A, s - 1, G, 12, 10, m_colorLetraTot, m_colorFondoTot);
    formato(s - 9, I, s - 1, N, 12, 10, m_colorLetraTot, m_colorFondoTot);
    // The thin rows come after formato, which has just set all of them to 12.
    for (int f : { s - 9, s - 4, s - 1 })
        m_h.ponAltoFila(f, 7);
    m_h.ponAltoFila(s - 8, 18);
    m_h.formatoFila(s - 8).tamano = 14;
    // Column H is the gap between the two blocks and stays out.
    for (int c = A; c <= N; ++c)
        if (c != H)
            m_h.formato(s - 8, c).tamano = 14;
    borde(s - 8, B, s - 2, F, xlContinuous, xlThick);
    borde(s - 8, J, s - 2, M, xlContinuous, xlThick);
    m_h.formatoColumna(F).formatoNumero = mascara;
    const Importe ing = m_ingresos;
    const Importe gas = m_gastos;
    // saldoInicio is debit minus credit, so subtracting it adds a credit balance. Income 5000,
    // expenses 3200 and an opening -400 give 2200, and the opening line prints 400 after its plus
    // sign.
    const Importe saldoFin = ing - gas - saldoInicio;
    const QString importe = QStringLiteral("   Importe");
    m_h.ponValor(s - 8, B, m_p.excel[6]);
    m_h.ponValor(s - 8, F, importe);
    m_h.ponValor(s - 7, B, QStringLiteral("Total Ingresos"));
    m_h.ponValor(s - 7, F, ing.aDouble());
    m_h.ponValor(s - 6, B, QStringLiteral("Total Gastos"));
    m_h.ponValor(s - 6, E, QStringLiteral("-"));
    m_h.ponValor(s - 6, F, gas.aDouble());
    m_h.ponValor(s - 5, B, QStringLiteral("Diferencia Periodo"));
    m_h.ponValor(s - 5, E, QStringLiteral("="));
    m_h.ponValor(s - 5, F, (ing - gas).aDouble());
    m_h.ponValor(s - 3, B, QStringLiteral("Saldo Inicio ") + fechaEscrita(m_p.fechaIni));
    m_h.ponValor(s - 3, E, QStringLiteral("+"));
    m_h.ponValor(s - 3, F, (-saldoInicio).aDouble());
    m_h.ponValor(s - 2, B, QStringLiteral("Saldo a ") + fechaEscrita(m_p.fechaFin));
    m_h.ponValor(s - 2, E, QStringLiteral("="));
    m_h.ponValor(s - 2, F, saldoFin.aDouble());

    // A balance that cannot be read is reported and counts as zero.
    const auto leeSaldo = [](const std::optional<Importe>& s) {
        if (!s)
            MuestraErrorProducido();
        return s.value_or(Importe());
    };
    // Both are read up to the final month of the period. Pending receipts keep their debit sign
    // and the funds come already turned, which is why the last line subtracts one and adds the
    // other.
    const Importe rec = leeSaldo(DimeSaldoRecibosPendientes(m_p));
    const Importe fon = leeSaldo(DimeSaldoOtrosFondos(m_p));
    // Restyles one row of the right-hand block at size 11, so it has to follow the general format
    // above.
    formato(s - 3, J, s - 3, M, 12, 11, m_colorLetraTot, m_colorFondoTot);
    m_h.ponValor(s - 8, J, m_p.excel[6]);
    m_h.ponValor(s - 8, M, importe);
    m_h.ponValor(s - 7, J, QStringLiteral("Saldo a ") + fechaEscrita(m_p.fechaFin));
    m_h.ponValor(s - 7, M, saldoFin.aDouble());
    m_h.ponValor(s - 6, J, QStringLiteral("Recibos Pendientes de Cobro"));
    m_h.ponValor(s - 6, L, QStringLiteral("-"));
    m_h.ponValor(s - 6, M, rec.aDouble());
    m_h.ponValor(s - 5, J, QStringLiteral("Otros Fondos de Reserva"));
    m_h.ponValor(s - 5, L, QStringLiteral("+"));
    m_h.ponValor(s - 5, M, fon.aDouble());
    m_h.ponValor(s - 3, J, QStringLiteral("Saldo Real Disponible "));
    m_h.ponValor(s - 3, L, QStringLiteral("="));
    // With a closing balance of 2200, pending receipts of 500 and funds of 800, the available
    // balance is 2500.
    m_h.ponValor(s - 3, M, (saldoFin - rec + fon).aDouble());
}

} // namespace

// Takes the movements as BuscaMovtosBalance leaves them and the opening balance with the sign of
// CalculaSaldoInicioPyG.
FinHojaExcel GeneraHojaBalance(
    const PeticionBalLiq& p, const QList<MovtoBalance>& movtos, const Importe& saldoInicio, const AvisosHojaExcel& avisos)
{
    // The movements found become the sheet's lines, each side in date order.
    if (avisos.normas)
        avisos.normas(QStringLiteral("Genera Comodo con los Movimientos Encontrados"));
    // The frame is declared before the sheet writer, which keeps references to it and to its
    // sheet. If it doesn't open, nothing is written and the result is Cancelada.
    HojaExcelDeFinca marco(QStringLiteral("frmBalLiqExc"), p.cdFin, avisos);
    if (!marco.abre())
        return FinHojaExcel::Cancelada;
    marco.normas(QStringLiteral("Rellenando Hoja Excel"));
    HojaBalance hoja(marco, p);
    hoja.escribe(movtos, saldoInicio);
    return marco.termina();
}

} // namespace velmor
