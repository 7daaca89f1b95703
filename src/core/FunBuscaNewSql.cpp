/*
 * Builds the look-up grid's select from a search request and turns its values into cell text.
 * MontaSelectNewSql checks the names, then gathers the fixed filter, the key's condition and, when
 * a column is given, the condition on the typed text. It works on the request passed in and leaves
 * it unchanged. TextoLineaNewSql is independent of it and works cell by cell.
 */
#include "core/FunBuscaNewSql.h"

#include "core/FunFechas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

#include <QDateTime>
#include <cmath>

namespace velmor {

namespace {

// Shows no box: the caller who gets false decides when the pending error is seen.
bool rehusa(const QString& que)
{
    PonErr(E_FAIL_, QStringLiteral("YfkBuscaNewSqlAdo"), QStringLiteral("Petición no admitida: ") + que);
    return false;
}

} // namespace

bool MontaSelectNewSql(const TipoYfkSql& y, const QString& columna, const QString& texto, ConsultaBusca& c)
{
    SelectBusca s;
    // Reset at once and filled step by step, so after a false it holds only part of a select and
    // must not be run.
    c = ConsultaBusca();
    c.base = y.ConexionBusca;
    c.tabla = y.Tabla.trimmed();
    if (!EsIdentificador(c.tabla))
        return rehusa(QStringLiteral("tabla «") + y.Tabla + QStringLiteral("»"));
    if (!DesglosaCampos(y.Campos, s))
        return rehusa(QStringLiteral("columnas «") + y.Campos + QStringLiteral("»"));
    c.campos = s.campos;
    const QString clave = y.CampoOrden.trimmed();
    if (!EsIdentificador(clave))
        return rehusa(QStringLiteral("orden «") + y.CampoOrden + QStringLiteral("»"));
    const QString op = OperadorBuscaSql(y.Operador);
    if (op.isEmpty())
        return rehusa(QStringLiteral("operador «") + y.Operador + QStringLiteral("»"));
    if (!y.Condicion.trimmed().isEmpty())
        c.condiciones << CondicionSql{y.Condicion.trimmed(), y.ValoresCondicion};

    const QString comparacion = op == QLatin1String("LIKE") ? QStringLiteral("=") : op;
    if (y.TipoCampo == QLatin1String("DATE")) {
        // An unreadable date still gives a condition, with the fixed first date, so rows whose key
        // is null stay out.
        const QDate f = LeeFecha(y.ValorDesde).value_or(kPrimeraFechaNewSql);
        c.condiciones << CondicionSql{clave + QLatin1Char(' ') + comparacion + QStringLiteral(" ?"), {f}};
    } else if (y.TipoCampo == QLatin1String("NUMERO")) {
        // The number is rounded to a whole one before binding, so 7.6 compares as 8. Without a
        // readable number the condition falls on Recno and the key does not narrow the rows.
        if (const auto n = LeeNumero(y.ValorDesde.trimmed()))
            c.condiciones << CondicionSql{clave + QLatin1Char(' ') + comparacion + QStringLiteral(" ?"),
                                          {qlonglong(std::nearbyint(*n))}};
        else
            c.condiciones << CondicionSql{QStringLiteral("Recno <> 0"), {}};
    } else if (op == QLatin1String("LIKE")) {
        c.condiciones << EmpiezaPorSinMayusculas(c.base, clave, y.ValorDesde.trimmed(), Comodines::Sql);
    } else {
        // An empty text, not a null: the rows without a key are left out, not all.
        const QString v = y.ValorDesde.trimmed();
        c.condiciones << ComparaSinMayusculas(c.base, clave, op, v.isNull() ? QStringLiteral("") : v);
    }

    c.orden = clave;
    const QString col = columna.trimmed();
    // The typed text narrows further and does not replace the key's condition; only the order
    // moves from the key to this column.
    if (!col.isEmpty()) {
        if (!EsIdentificador(col))
            return rehusa(QStringLiteral("columna «") + columna + QStringLiteral("»"));
        // "%" and "_" typed keep their meaning in the pattern.
        c.condiciones << EmpiezaPorSinMayusculas(c.base, col, texto.trimmed(), Comodines::Sql);
        c.orden = col;
    }
    return true;
}

QString TextoLineaNewSql(const ColumnaBusca& c, const QVariant& v, const FormatoImporteBusca& importe)
{
    if (v.isNull())
        return {};
    switch (c.tipo) {
    case TipoColumna::Fecha: {
        // Takes a date-time as it is, then tries ISO text, then FechaDe at midnight; what none of
        // them can read is shown as it came.
        QDateTime dt = v.typeId() == QMetaType::QDateTime ? v.toDateTime()
                                                          : QDateTime::fromString(v.toString(), Qt::ISODate);
        if (!dt.isValid())
            dt = QDateTime(FechaDe(v), QTime(0, 0));
        if (!dt.isValid())
            return v.toString();
        // A value that carries a time of day shows the time.
        if (dt.time() != QTime(0, 0))
            return dt.time().toString(QStringLiteral("HH:mm:ss"));
        return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    case TipoColumna::Entero:
    case TipoColumna::Real:
        // Reals of size under 8 are shown as whole numbers, so 3.6 gives "4" and 0.4, rounded to
        // 0, an empty cell. Larger ones go on to the amount format, where a zero is not blanked
        // here.
        if (c.tipo == TipoColumna::Entero || c.tamano < 8) {
            const qint64 n = qint64(std::nearbyint(v.toDouble()));
            return n == 0 ? QString() : QString::number(n);
        }
        [[fallthrough]];
    case TipoColumna::Moneda: return importe ? importe(v.toDouble(), 2) : TextoImporte(v.toDouble());
    case TipoColumna::SiNo:
    case TipoColumna::Texto:
    case TipoColumna::Memo:
    case TipoColumna::Otro: break;
    }
    return v.toString();
}

} // namespace velmor
