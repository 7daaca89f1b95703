/*
 * Turns the shared search request into a checked statement, has the installed dialog run it and
 * reads the choice back as a record number. LanzaBusca goes through PreparaBusca, the dialog
 * callback and RecogeBusca, which hand everything on through g_yfk. The caller therefore fills the
 * request first and reads RecnoElegido afterwards. Table, column and order names must pass
 * EsIdentificador, and a refused request ends with RecnoElegido at 0 and an empty statement.
 */
#include "core/FunBusca.h"

#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace velmor {

namespace {

// Keeps its values from one search to the next, so a caller must set or clear each request member,
// the fixed filter and its values included, as BuscaCuenta does.
TipoYfkSql g_yfk;
MostradorBusca g_mostrador;
InicioEjercicioBusca g_inicioEjercicio;

QString sinComasNiBlancos(QString s)
{
    s.remove(QLatin1Char(','));
    s.remove(QLatin1Char(' '));
    return s;
}

// Clears the outcome and the statement, so that a caller who ignores the false cannot pick up the
// record of an earlier search.
bool rehusa(const QString& que)
{
    PonErr(E_FAIL_, QStringLiteral("LanzaBusca"), QStringLiteral("Petición de búsqueda no admitida: ") + que);
    MuestraErrorProducido();
    g_yfk.RecnoElegido = 0;
    g_yfk.SqlBusca = SelectBusca();
    return false;
}

// The start value's condition on the key; nothing when the value does not give one.
std::optional<CondicionSql> condicionClave(const TipoYfkSql& y, const QString& op)
{
    const QString tipo = y.TipoCampo.trimmed();
    const QString campo = y.CampoOrden.trimmed();
    // LIKE has a pattern only for text keys; on a number or a date it becomes an equality.
    const QString comparacion = op == QLatin1String("LIKE") ? QStringLiteral("=") : op;
    if (tipo.compare(QLatin1String("Numero"), Qt::CaseInsensitive) == 0) {
        const auto n = LeeNumero(y.ValorDesde);
        if (!n)
            return std::nullopt;
        // Whole values below 9e15 are bound as integers: 12 goes as 12, 12.5 as a double. The
        // bound stays under 2^53, up to which a double holds whole numbers exactly and the cast
        // loses nothing.
        const QVariant v = *n == std::floor(*n) && std::abs(*n) < 9e15 ? QVariant(qlonglong(*n)) : QVariant(*n);
        return CondicionSql{campo + QLatin1Char(' ') + comparacion + QStringLiteral(" ?"), {v}};
    }
    if (tipo.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) {
        // An unreadable date falls back to the installed fiscal year start; when that gives no
        // date either, the search runs without a start condition.
        auto f = LeeFecha(y.ValorDesde);
        if (!f && g_inicioEjercicio)
            f = LeeFecha(g_inicioEjercicio());
        if (!f)
            return std::nullopt;
        return CondicionSql{campo + QLatin1Char(' ') + comparacion + QStringLiteral(" ?"), {*f}};
    }
    if (op == QLatin1String("LIKE"))
        return EmpiezaPorSinMayusculas(y.ConexionBusca, campo, y.ValorDesde, Comodines::Sql);
    return ComparaSinMayusculas(y.ConexionBusca, campo, op, y.ValorDesde);
}

} // namespace

QString OperadorBuscaSql(const QString& operador)
{
    // " like " gives "LIKE", while "!=" gives the empty text, which callers must take as a refusal
    // and not as the default ">=".
    const QString o = operador.trimmed().toUpper();
    if (o.isEmpty())
        return QStringLiteral(">=");
    static const QStringList admitidos = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),
                                          QStringLiteral("<="), QStringLiteral(">"),  QStringLiteral(">="),
                                          QStringLiteral("LIKE")};
    return admitidos.contains(o) ? o : QString();
}

TipoYfkSql& YfkSql() { return g_yfk; }

void ReiniciaYfkSql() { g_yfk = TipoYfkSql(); }

InicioEjercicioBusca PonInicioEjercicioBusca(InicioEjercicioBusca inicio)
{
    // The old callback is moved out before the new one goes in, so the caller can put it back
    // later.
    InicioEjercicioBusca antes = std::move(g_inicioEjercicio);
    g_inicioEjercicio = std::move(inicio);
    return antes;
}

MostradorBusca PonMostradorBusca(MostradorBusca mostrador)
{
    MostradorBusca antes = std::move(g_mostrador);
    g_mostrador = std::move(mostrador);
    return antes;
}

bool DesglosaCampos(const QString& campos, SelectBusca& s)
{
    static const QRegularExpression reTop(QStringLiteral("^\\s*TOP\\s+(\\d+)\\s+"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression reDistinct(QStringLiteral("^\\s*DISTINCT\\s+"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString resto = campos;
    s.limite = 0;
    s.distinct = false;
    // Loops because the two prefixes may come in either order. "DISTINCT TOP 50 Recno,Cdct" loses
    // DISTINCT in the first pass and TOP 50 in the second; the third finds nothing and ends,
    // leaving limit 50 and two names.
    for (bool sigue = true; sigue;) {
        sigue = false;
        if (const auto m = reTop.match(resto); m.hasMatch()) {
            s.limite = m.captured(1).toInt();
            resto = resto.mid(m.capturedEnd());
            sigue = true;
        }
        if (const auto m = reDistinct.match(resto); m.hasMatch()) {
            s.distinct = true;
            resto = resto.mid(m.capturedEnd());
            sigue = true;
        }
    }
    s.campos.clear();
    for (const QString& c : resto.split(QLatin1Char(','))) {
        const QString n = c.trimmed();
        if (!EsIdentificador(n))
            return false;
        s.campos << n;
    }
    return true;
}

bool PreparaBusca()
{
    TipoYfkSql& y = g_yfk;
    const QString clave = y.Tabla + QLatin1Char('_') + sinComasNiBlancos(y.Campos);
    if (y.Campos.toUpper().contains(QLatin1String("DISTINCT")))
        MuestraMensaje(QStringLiteral("«FrmBusca» con cláusula «DISTINCT» puede fallar"));

    // Built apart and copied to the request only at the end, so the dialog never gets a
    // half-checked statement.
    SelectBusca s;
    s.tabla = y.Tabla.trimmed();
    if (!EsIdentificador(s.tabla))
        return rehusa(QStringLiteral("tabla «") + y.Tabla + QStringLiteral("»"));
    if (!DesglosaCampos(y.Campos, s))
        return rehusa(QStringLiteral("columnas «") + y.Campos + QStringLiteral("»"));
    s.orden = y.CampoOrden.trimmed();
    if (!s.orden.isEmpty() && !EsIdentificador(s.orden))
        return rehusa(QStringLiteral("orden «") + y.CampoOrden + QStringLiteral("»"));
    if (!y.Condicion.trimmed().isEmpty())
        s.condiciones << CondicionSql{y.Condicion.trimmed(), y.ValoresCondicion};
    if (!y.ValorDesde.isEmpty()) {
        if (s.orden.isEmpty())
            return rehusa(QStringLiteral("valor inicial sin campo de orden"));
        const QString op = OperadorBuscaSql(y.Operador);
        if (op.isEmpty())
            return rehusa(QStringLiteral("operador «") + y.Operador + QStringLiteral("»"));
        // A start value that cannot be read for its key type adds no condition: the search opens
        // wider instead of being refused.
        if (const auto c = condicionClave(y, op))
            s.condiciones << *c;
    }
    y.ClaveRegistro = clave;
    // Emptied before the dialog shows, so closing it without a choice reads as none in
    // RecogeBusca.
    y.ValorElegido.clear();
    y.SiAdo = -1;
    y.ConexionFrmBusca = y.ConexionBusca;
    y.SqlBusca = s;
    return true;
}

// Keeps three outcomes apart: blank gives 0, "15" gives 15, and "3000000000", beyond 32 bits,
// gives -1.
void RecogeBusca()
{
    TipoYfkSql& y = g_yfk;
    const QString v = y.ValorElegido.trimmed();
    if (v.isEmpty()) {
        y.RecnoElegido = 0;
        return;
    }
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (ok && n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max()) {
        y.RecnoElegido = qint32(n);
        return;
    }
    const auto d = LeeNumero(v);
    // Rounds to the nearest whole number, halves to the even one in the default rounding mode, so
    // 2.5 becomes 2.
    y.RecnoElegido = d && std::abs(*d) < 2147483647.0 ? qint32(std::nearbyint(*d)) : -1;
}

void LanzaBusca(const QString& clave)
{
    if (!PreparaBusca())
        return;
    // Has to follow PreparaBusca, which writes its own key over this member.
    if (!clave.isEmpty())
        g_yfk.ClaveRegistro = clave;
    // With no dialog installed, ValorElegido stays empty and the outcome is 0.
    if (g_mostrador)
        g_mostrador();
    RecogeBusca();
}

QString BuscaCuenta(const QString& prefijo)
{
    TipoYfkSql& y = g_yfk;
    y.ConexionBusca = Estado().ConexionDalVex;
    y.Tabla = QStringLiteral("Cuenta");
    y.Campos = QStringLiteral("Recno,Cdct,Txct");
    y.CampoOrden = QStringLiteral("Cdct");
    y.TipoCampo = QStringLiteral("TEXTO");
    y.Operador = QStringLiteral(">=");
    // The prefix goes in as the fixed filter below, so there is no start value and PreparaBusca
    // adds no second condition on the key.
    y.ValorDesde.clear();
    y.RecnoElegido = 0;
    y.Condicion = QStringLiteral("Cdct LIKE ?") + ClausulaEscape();
    y.ValoresCondicion = {PatronEmpiezaPor(prefijo, Comodines::Sql)};
    LanzaBusca();
    if (y.RecnoElegido <= 0)
        return {};
    // The dialog answers the first column, Recno, so the code needs a second read. A row gone
    // meanwhile gives the empty text.
    const Base& b = Estado().ConexionDalVex;
    auto rs = AbreRecordsetLectura(b, QStringLiteral("SELECT Cdct FROM ") + b.tabla(QStringLiteral("Cuenta"))
                                          + QStringLiteral(" WHERE Recno = ?"),
                                   {y.RecnoElegido});
    return rs && !rs->EOF_() ? rs->texto(QStringLiteral("Cdct")) : QString();
}

// Looks for the word with a blank on both sides in any case: "Select * From T" gets " Where ", and
// the next call, finding it, adds " And ".
void AnadeWhereOAnd(QString& sql)
{
    sql += sql.toUpper().contains(QLatin1String(" WHERE ")) ? QStringLiteral(" And ") : QStringLiteral(" Where ");
}

} // namespace velmor
