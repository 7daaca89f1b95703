#pragma once
// What a base holds, read back from the engine's catalogue and tables, for the
// tests of the accounting base's builders.

#include "core/FunTablas.h"
#include "core/Sql.h"

#include <QDate>
#include <QStringList>

namespace velmor::prueba
{

// The type a column of a kind shows in the catalogue: K identity key, T text, M memo,
// L 32-bit integer, I 16-bit integer, S double, F date, C currency, B bit.
inline QString TipoColumna(Motor motor, QChar k)
{
    const bool sqlite = motor == Motor::SQLite;
    switch (k.unicode()) {
    case 'K':
        return sqlite ? "INTEGER" : "bigint";
    case 'T':
    case 'M':
        return sqlite ? "TEXT" : "citext";
    case 'L':
        return sqlite ? "INTEGER" : "integer";
    case 'I':
        return sqlite ? "SMALLINT" : "smallint";
    case 'S':
        return sqlite ? "REAL" : "double precision";
    case 'F':
        return sqlite ? "DATE" : "timestamp without time zone";
    case 'C':
        return sqlite ? "NUMERIC" : "numeric(19,4)";
    case 'B':
        return sqlite ? "BIT" : "smallint";
    }
    return "?";
}

// Columns in table order: "name type width", name lower-cased, the type as the
// engine reports it (SQLite without the length), width from TamanoCampo.
inline QStringList ColumnasDe(const Base& b, const QString& tabla)
{
    QStringList r;
    std::optional<QSqlQuery> q;
    if (b.motor() == Motor::SQLite)
        q = Consulta(
            b, "SELECT name, type FROM pragma_table_info(?, ?) ORDER BY cid", { tabla, b.esquema() });
    else
        q = Consulta(b,
            "SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
            "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = ? AND c.relname = lower(?) AND a.attnum > 0 AND NOT a.attisdropped "
            "ORDER BY a.attnum",
            { b.esquema(), tabla });
    QList<std::pair<QString, QString>> columnas;
    while (q && q->next())
        columnas << std::pair { q->value(0).toString(), q->value(1).toString() };
    for (auto [nombre, tipo] : columnas) {
        if (b.motor() == Motor::SQLite)
            tipo = tipo.section(QLatin1Char('('), 0, 0);
        r << nombre.toLower() + " " + tipo + " " + QString::number(TamanoCampo(b, tabla, nombre));
    }
    return r;
}

// Indexes other than the primary key: "name(field,field)" with " unique" when so, lower-cased, sorted.
inline QStringList IndicesDe(const Base& b, const QString& tabla)
{
    QStringList r;
    if (b.motor() == Motor::SQLite) {
        auto q = Consulta(b, "SELECT name, \"unique\" FROM pragma_index_list(?, ?) WHERE origin = 'c'",
            { tabla, b.esquema() });
        QList<std::pair<QString, bool>> indices;
        while (q && q->next())
            indices << std::pair { q->value(0).toString(), q->value(1).toBool() };
        for (const auto& [nombre, unico] : indices) {
            QStringList campos;
            auto c = Consulta(
                b, "SELECT name FROM pragma_index_info(?, ?) ORDER BY seqno", { nombre, b.esquema() });
            while (c && c->next())
                campos << c->value(0).toString();
            r << (nombre + "(" + campos.join(',') + ")" + (unico ? " unique" : "")).toLower();
        }
    } else {
        auto q = Consulta(b,
            "SELECT ic.relname, ix.indisunique, string_agg(a.attname, ',' ORDER BY k.ord) "
            "FROM pg_index ix JOIN pg_class t ON t.oid = ix.indrelid "
            "JOIN pg_namespace n ON n.oid = t.relnamespace JOIN pg_class ic ON ic.oid = ix.indexrelid "
            "CROSS JOIN LATERAL unnest(ix.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord) "
            "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
            "WHERE n.nspname = ? AND t.relname = lower(?) AND NOT ix.indisprimary "
            "GROUP BY ic.relname, ix.indisunique",
            { b.esquema(), tabla });
        while (q && q->next())
            r << (q->value(0).toString() + "(" + q->value(2).toString() + ")"
                + (q->value(1).toBool() ? " unique" : ""))
                     .toLower();
    }
    r.sort();
    return r;
}

// Rows as "v|v|...", in RECNO order. A field named "@x" is read as a date
// (dd/MM/yyyy), "#x" as a number; a null value reads "~".
inline QStringList FilasDe(
    const Base& b, const QString& tabla, const QStringList& campos, const QString& orden = "RECNO")
{
    QStringList nombres;
    for (const QString& c : campos)
        nombres << (c.startsWith('@') || c.startsWith('#') ? c.mid(1) : c);
    QStringList r;
    auto q = Consulta(b, "SELECT " + nombres.join(',') + " FROM " + b.tabla(tabla) + " ORDER BY " + orden);
    while (q && q->next()) {
        QStringList f;
        for (int i = 0; i < campos.size(); ++i) {
            const QVariant v = q->value(i);
            if (v.isNull())
                f << "~";
            else if (campos[i].startsWith('@'))
                f << FechaDe(v).toString("dd/MM/yyyy");
            else if (campos[i].startsWith('#'))
                f << QString::number(v.toDouble(), 'g', 15);
            else
                f << v.toString();
        }
        r << f.join('|');
    }
    return r;
}

// Every row of every table of the base, to tell whether anything changed.
inline QStringList ContenidoDe(const Base& b)
{
    QStringList r;
    QStringList tablas = TablasDeBase(b);
    tablas.sort(Qt::CaseInsensitive);
    for (const QString& t : tablas) {
        r << "[" + t.toLower() + "]";
        auto q = Consulta(b, "SELECT * FROM " + b.tabla(t) + " ORDER BY 1");
        while (q && q->next()) {
            QStringList f;
            for (int i = 0; i < q->record().count(); ++i)
                f << (q->value(i).isNull() ? "~" : q->value(i).toString());
            r << f.join('|');
        }
    }
    return r;
}

} // namespace velmor::prueba
