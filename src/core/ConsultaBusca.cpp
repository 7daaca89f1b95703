/*
 * Builds and runs the searches that page through a table, and turns their cells into text. Paging
 * uses cursors instead of offsets: each row read yields its sort value and tie-break, and the next
 * page starts beyond them. Rows with a null sort value form a second stretch after those with
 * values, whatever the direction of the sort, and adelante and atras join the two stretches
 * through leeTramo. Names are checked and joined into the SQL, while values are bound in the order
 * of their question marks. The SQLite and PostgreSQL branches give the same column types and the
 * same lower-casing rules.
 */
#include "core/ConsultaBusca.h"

#include "core/Importe.h"

#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace velmor {

namespace {

// A stored date equal to this one is shown as a blank date by TextoCeldaBusca.
const QDate kFechaCero(1899, 12, 30);

ColumnaBusca columnaSqlite(const QString& nombre, const QString& declarado)
{
    static const QRegularExpression reTam(QStringLiteral("\\((\\d+)\\)"));
    const QString t = declarado.trimmed().toUpper();
    const auto m = reTam.match(t);
    // VARCHAR(40) gives 40 and so Texto; a bare TEXT gives 0 and so Memo. NUMERIC(10,2) does not
    // match the pattern, but its size is fixed at 8 below.
    const int tam = m.hasMatch() ? m.captured(1).toInt() : 0;
    ColumnaBusca c{nombre, TipoColumna::Otro, 0};
    auto empieza = [&](const char* p) { return t.startsWith(QLatin1String(p)); };
    if (empieza("TEXT") || empieza("VARCHAR") || empieza("NVARCHAR") || empieza("CHAR"))
        c = {nombre, tam > 0 ? TipoColumna::Texto : TipoColumna::Memo, tam};
    else if (t == QLatin1String("SMALLINT"))
        c = {nombre, TipoColumna::Entero, 2};
    else if (t == QLatin1String("INTEGER") || t == QLatin1String("INT"))
        c = {nombre, TipoColumna::Entero, 4};
    else if (t == QLatin1String("BIGINT"))
        c = {nombre, TipoColumna::Entero, 8};
    else if (t == QLatin1String("REAL") || t == QLatin1String("DOUBLE") || t == QLatin1String("FLOAT"))
        c = {nombre, TipoColumna::Real, 8};
    else if (empieza("NUMERIC") || empieza("DECIMAL"))
        c = {nombre, TipoColumna::Moneda, 8};
    else if (empieza("DATE") || empieza("TIMESTAMP"))
        c = {nombre, TipoColumna::Fecha, 8};
    else if (t == QLatin1String("BIT") || t == QLatin1String("BOOLEAN"))
        c = {nombre, TipoColumna::SiNo, 2};
    return c;
}

ColumnaBusca columnaPostgres(const QString& nombre, const QString& tipo, const QString& udt, int tam)
{
    // PostgreSQL reports an extension type such as citext as "USER-DEFINED" in data_type, so it
    // has to be recognised by udt_name.
    if (udt == QLatin1String("citext") || tipo == QLatin1String("text") || tipo.startsWith(QLatin1String("character")))
        return {nombre, tam > 0 ? TipoColumna::Texto : TipoColumna::Memo, tam};
    if (tipo == QLatin1String("smallint"))
        return {nombre, TipoColumna::Entero, 2};
    if (tipo == QLatin1String("integer"))
        return {nombre, TipoColumna::Entero, 4};
    if (tipo == QLatin1String("bigint"))
        return {nombre, TipoColumna::Entero, 8};
    if (tipo == QLatin1String("double precision"))
        return {nombre, TipoColumna::Real, 8};
    if (tipo == QLatin1String("real"))
        return {nombre, TipoColumna::Real, 4};
    if (tipo == QLatin1String("numeric"))
        return {nombre, TipoColumna::Moneda, 8};
    if (tipo.startsWith(QLatin1String("timestamp")) || tipo == QLatin1String("date"))
        return {nombre, TipoColumna::Fecha, 8};
    if (tipo == QLatin1String("boolean"))
        return {nombre, TipoColumna::SiNo, 2};
    return {nombre, TipoColumna::Otro, 0};
}

// velmor_minusculas(text): MinusculasTexto in SQL, on every SQLite connection the
// process opens.
void minusculasSqlite(sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (sqlite3_value_type(v[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The text is asked for before its byte count, the order SQLite requires: the first call may
    // convert the value and change its length.
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v[0]));
    const QByteArray r = MinusculasTexto(QString::fromUtf8(t, sqlite3_value_bytes(v[0]))).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since r is gone when the function returns.
    sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

int registraMinusculas(sqlite3* db, char**, const sqlite3_api_routines*)
{
    // The deterministic flag lets SQLite work out a call with constant arguments once instead of
    // for each row, and allows the function in an index.
    return sqlite3_create_function_v2(db, "velmor_minusculas", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      minusculasSqlite, nullptr, nullptr, nullptr);
}

// Runs while static objects start; it reaches connections opened afterwards through this same
// sqlite3 library.
[[maybe_unused]] const int g_minusculasRegistrada
    = sqlite3_auto_extension(reinterpret_cast<void (*)()>(registraMinusculas));

// PostgreSQL: the capital Latin letters beyond ASCII and their small ones, for
// translate(); lower() takes the ASCII ones whatever the database's locale.
const std::pair<QString, QString>& letrasMayusculas()
{
    static const std::pair<QString, QString> r = [] {
        QString de, a;
        for (char16_t u = 0xC0; u < 0x180; ++u) {
            const QChar c(u);
            // Each capital and its small letter go to the same position of the two strings, as
            // translate() pairs them by index: "Ñ" in the first meets "ñ" in the second. Signs and
            // letters without a small form are left out.
            if (c.isUpper() && c.toLower() != c) {
                de += c;
                a += c.toLower();
            }
        }
        return std::pair{de, a};
    }();
    return r;
}

QString numeroGeneral(double v)
{
    // At most 15 significant digits and no thousands separator: 1234.5 gives "1234,5" and 7 gives
    // "7".
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

} // namespace

QString MinusculasTexto(const QString& texto) { return texto.toLower(); }

// The SQLite function, or on the server the capitals translated and then lower().
QString MinusculasSql(const Base& base, const QString& expresion)
{
    // A Base without a session gets the SQLite form too.
    if (!base.sesion() || base.motor() == Motor::SQLite)
        return QStringLiteral("velmor_minusculas(") + expresion + QLatin1Char(')');
    const auto& [de, a] = letrasMayusculas();
    // The cast lets columns of other types, and a bare question mark, enter translate() as text.
    return QStringLiteral("lower(translate(CAST(") + expresion + QStringLiteral(" AS text), '") + de
           + QStringLiteral("', '") + a + QStringLiteral("'))");
}

bool EsIdentificador(const QString& nombre)
{
    // Names cannot be bound as parameters, so they go into the SQL text as they are. An empty
    // name, a leading digit, a blank or an accented letter is refused.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nombre).hasMatch();
}

QString PatronEmpiezaPor(const QString& texto, Comodines comodines)
{
    QString p;
    p.reserve(texto.size() + 2);
    for (const QChar c : texto) {
        // The backslash is escaped in every mode because ClausulaEscape makes it the escape sign.
        // Typed "50%" becomes "50\%%" and finds texts starting with "50%"; with Comodines::Sql it
        // becomes "50%%" and the typed sign stays a wildcard. An empty text gives "%", which
        // matches any value but null.
        if (c == QLatin1Char('\\')
            || (comodines != Comodines::Sql && (c == QLatin1Char('%') || c == QLatin1Char('_'))))
            p += QLatin1Char('\\');
        p += c;
    }
    return p + QLatin1Char('%');
}

QString ClausulaEscape() { return QStringLiteral(" ESCAPE '\\'"); }

CondicionSql ComparaSinMayusculas(const Base& base, const QString& campo, const QString& operador,
                                  const QString& texto)
{
    // Both sides pass through the same lower-casing, or a capital in either would spoil the match.
    // Only texto is bound; campo and operador enter the SQL as given.
    return {MinusculasSql(base, campo) + QLatin1Char(' ') + operador + QLatin1Char(' ')
                + MinusculasSql(base, QStringLiteral("?")),
            {texto}};
}

CondicionSql EmpiezaPorSinMayusculas(const Base& base, const QString& campo, const QString& texto,
                                     Comodines comodines)
{
    // Lower-casing the bound pattern leaves the backslash, "%" and "_" untouched, so the escapes
    // still hold.
    CondicionSql c = ComparaSinMayusculas(base, campo, QStringLiteral("LIKE"), PatronEmpiezaPor(texto, comodines));
    c.sql += ClausulaEscape();
    return c;
}

QList<ColumnaBusca> ColumnasDeTabla(const Base& base, const QString& tabla)
{
    QList<ColumnaBusca> r;
    // A refused name gives an empty list, as do an unknown table and a failed query; callers
    // cannot tell them apart here.
    if (!EsIdentificador(tabla))
        return r;
    if (base.motor() == Motor::SQLite) {
        auto q = Consulta(base, QStringLiteral("SELECT name, type FROM pragma_table_info(?, ?) ORDER BY cid"),
                          {tabla, base.esquema()});
        while (q && q->next())
            r << columnaSqlite(q->value(0).toString(), q->value(1).toString());
        return r;
    }
    // Text lengths live in the length checks of the columns.
    QHash<QString, int> tamanos;
    static const QRegularExpression reTam(QStringLiteral("<=\\s*(\\d+)"));
    // The table name is compared in lower case because PostgreSQL folds unquoted names that way.
    auto qc = Consulta(base, QStringLiteral("SELECT c.conname, pg_get_constraintdef(c.oid) FROM pg_constraint c "
                                            "JOIN pg_class t ON t.oid = c.conrelid JOIN pg_namespace n ON "
                                            "n.oid = t.relnamespace WHERE n.nspname = ? AND t.relname = lower(?)"),
                       {base.esquema(), tabla});
    while (qc && qc->next()) {
        const auto m = reTam.match(qc->value(1).toString());
        // The key is the constraint's name and the value its first upper bound: lg_nombre with a
        // check "<= 40" stores 40 for the column nombre.
        if (m.hasMatch())
            tamanos.insert(qc->value(0).toString().toLower(), m.captured(1).toInt());
    }
    auto q = Consulta(base, QStringLiteral("SELECT column_name, data_type, udt_name, character_maximum_length "
                                           "FROM information_schema.columns WHERE table_schema = ? AND "
                                           "table_name = lower(?) ORDER BY ordinal_position"),
                      {base.esquema(), tabla});
    while (q && q->next()) {
        const QString nombre = q->value(0).toString();
        int tam = q->value(3).toInt();
        // The catalogue gives no maximum length for text and citext, which reads as 0; the check
        // named "lg_" plus the column then supplies it. A text column with neither keeps 0 and
        // becomes Memo.
        if (tam == 0)
            tam = tamanos.value(QStringLiteral("lg_") + nombre.toLower());
        r << columnaPostgres(nombre, q->value(1).toString(), q->value(2).toString(), tam);
    }
    return r;
}

QString ClaseDeCampo(const ColumnaBusca& c)
{
    switch (c.tipo) {
    case TipoColumna::Moneda: return QStringLiteral("Mo");
    case TipoColumna::Entero:
    case TipoColumna::Real: return QStringLiteral("Nu");
    case TipoColumna::Fecha: return QStringLiteral("Fe");
    case TipoColumna::SiNo: return QStringLiteral("SiNo");
    case TipoColumna::Texto:
    case TipoColumna::Memo: return QStringLiteral("Tx");
    case TipoColumna::Otro: break;
    }
    return {};
}

QString ClaseDeCampoAdo(const ColumnaBusca& c)
{
    const QString clase = ClaseDeCampo(c);
    // The message is only a notice; the caller still receives the empty class.
    if (clase.isEmpty())
        MuestraMensaje(QStringLiteral("Campo «") + c.nombre + QStringLiteral("» con Tipo Desconocido"));
    return clase;
}

bool ConsultaBusca::valida() const
{
    QStringList nombres = campos;
    // The table, the sort column and the tie-break are checked with the fields, since all of them
    // are joined into the SQL; leaving one empty fails here too.
    nombres << tabla << orden << desempate;
    for (const QString& n : nombres) {
        if (!EsIdentificador(n)) {
            PonErr(E_FAIL_, QStringLiteral("ConsultaBusca"), QStringLiteral("Nombre no admitido: «") + n
                                                                 + QStringLiteral("»"));
            return false;
        }
    }
    if (campos.isEmpty()) {
        PonErr(E_FAIL_, QStringLiteral("ConsultaBusca"), QStringLiteral("Sin columnas"));
        return false;
    }
    return true;
}

QString ConsultaBusca::donde(const QStringList& extra) const
{
    QStringList partes;
    // The parentheses keep an OR inside one condition from mixing with the ANDs that join the
    // parts.
    for (const CondicionSql& c : condiciones)
        if (!c.vacia())
            partes << QLatin1Char('(') + c.sql + QLatin1Char(')');
    partes << extra;
    return partes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" AND "));
}

QVariantList ConsultaBusca::valoresCondiciones() const
{
    QVariantList v;
    // Skips the same empty conditions as donde() and keeps their order, so each value meets its
    // question mark. Values for the extra parts must be added after these, because donde() puts
    // those parts last.
    for (const CondicionSql& c : condiciones)
        if (!c.vacia())
            v << c.valores;
    return v;
}

bool ConsultaBusca::leeTramo(Tramo tramo, bool haciaDelante, const CursorBusca* desde, int n,
                             QList<QVariantList>& filas, QList<CursorBusca>& cursores) const
{
    // Reached with 0 when the first stretch has already filled the page; it counts as success.
    if (n <= 0)
        return true;
    const bool mismo = orden.compare(desempate, Qt::CaseInsensitive) == 0;
    if (tramo == Tramo::Nulos && mismo)
        return true; // the tie-break column holds no nulls
    // An ascending list read forward, or a descending one read backwards, takes growing values
    // (">" and ASC); the other two cases take "<" and DESC. Comparison and order must change
    // together, or the rows next to the cursor would be missed.
    const bool ascendente = descendente != haciaDelante;
    const QString op = ascendente ? QStringLiteral(" > ") : QStringLiteral(" < ");
    const QString dir = ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    QStringList extra;
    QVariantList valores = valoresCondiciones();
    QString ordenSql;
    if (tramo == Tramo::Valores) {
        if (!mismo)
            extra << orden + QStringLiteral(" IS NOT NULL");
        if (desde && mismo) {
            extra << orden + op + QLatin1Char('?');
            valores << desde->clave;
        } else if (desde) {
            // The bound on the sort column alone lets the engine start in its index.
            extra << orden + op.trimmed() + QStringLiteral("= ?");
            // After the row ("Gil", 12) in ascending order this takes sort values above "Gil", or
            // a tie-break above 12; the ">=" already added confines that second case to "Gil"
            // itself. Hence three values: the key twice, then the tie-break.
            extra << QLatin1Char('(') + orden + op + QStringLiteral("? OR ") + desempate + op + QStringLiteral("?)");
            valores << desde->clave << desde->clave << desde->desempate;
        }
        ordenSql = mismo ? orden + dir : orden + dir + QStringLiteral(", ") + desempate + dir;
    } else {
        // Comparisons with null are not true in SQL, so this stretch is found with IS NULL and
        // advances by the tie-break alone.
        extra << orden + QStringLiteral(" IS NULL");
        if (desde) {
            extra << desempate + op + QLatin1Char('?');
            valores << desde->desempate;
        }
        ordenSql = desempate + dir;
    }
    // The sort column and the tie-break follow the requested fields, so they are read at positions
    // k and k + 1 for the cursor even when the fields already include them.
    const QString sql = QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QStringLiteral(", ") + orden
                        + QStringLiteral(", ") + desempate + QStringLiteral(" FROM ") + base.tabla(tabla)
                        + donde(extra) + QStringLiteral(" ORDER BY ") + ordenSql + QStringLiteral(" LIMIT ")
                        + QString::number(n);
    auto q = Consulta(base, sql, valores);
    if (!q)
        return false;
    const int k = int(campos.size());
    while (q->next()) {
        QVariantList fila;
        fila.reserve(k);
        for (int i = 0; i < k; ++i)
            fila << q->value(i);
        // Appended, not replaced: the second stretch of a page continues the lists begun by the
        // first, one cursor for each row.
        filas << fila;
        cursores << CursorBusca{true, tramo == Tramo::Nulos, q->value(k), q->value(k + 1)};
    }
    return true;
}

bool ConsultaBusca::adelante(const CursorBusca& desde, int n, PaginaBusca& pagina) const
{
    pagina = PaginaBusca();
    if (!valida())
        return false;
    QList<CursorBusca> cursores;
    bool ok;
    // A cursor among the nulls has already passed every row with a value, so only the null stretch
    // is left.
    if (desde.valido && desde.enNulos) {
        ok = leeTramo(Tramo::Nulos, true, &desde, n, pagina.filas, cursores);
    } else {
        // With n = 20 and 15 rows with values, the second call asks for the first 5 nulls. If the
        // first call fails the second is not run, and the rows already read stay in pagina with a
        // false result.
        ok = leeTramo(Tramo::Valores, true, desde.valido ? &desde : nullptr, n, pagina.filas, cursores)
             && leeTramo(Tramo::Nulos, true, nullptr, n - int(pagina.filas.size()), pagina.filas, cursores);
    }
    if (!cursores.isEmpty()) {
        pagina.primera = cursores.first();
        pagina.ultima = cursores.last();
    }
    return ok;
}

bool ConsultaBusca::atras(const CursorBusca& desde, int n, PaginaBusca& pagina) const
{
    pagina = PaginaBusca();
    if (!valida())
        return false;
    QList<CursorBusca> cursores;
    bool ok;
    // Going back from a row with a value there are no nulls to cross. Any other start reads the
    // nulls first, and a cursor that is not valid starts at the end of the list, which gives the
    // last page.
    if (desde.valido && !desde.enNulos) {
        ok = leeTramo(Tramo::Valores, false, &desde, n, pagina.filas, cursores);
    } else {
        ok = leeTramo(Tramo::Nulos, false, desde.valido ? &desde : nullptr, n, pagina.filas, cursores)
             && leeTramo(Tramo::Valores, false, nullptr, n - int(pagina.filas.size()), pagina.filas, cursores);
    }
    // The rows came nearest to the cursor first; both lists are turned round together so that the
    // page is in screen order and primera and ultima match its ends.
    std::reverse(pagina.filas.begin(), pagina.filas.end());
    std::reverse(cursores.begin(), cursores.end());
    if (!cursores.isEmpty()) {
        pagina.primera = cursores.first();
        pagina.ultima = cursores.last();
    }
    return ok;
}

bool ConsultaBusca::hayFilas(bool* ok) const
{
    bool bien = valida();
    QVariant v;
    if (bien)
        v = ValorUnico(base, QStringLiteral("SELECT 1 FROM ") + base.tabla(tabla) + donde({})
                                 + QStringLiteral(" LIMIT 1"),
                       valoresCondiciones(), &bien);
    // A failed query and an empty result both return false; only this flag tells them apart.
    if (ok)
        *ok = bien;
    return v.isValid();
}

QString TextoImporte(double valor, int decimales)
{
    const double factor = std::pow(10.0, decimales);
    // Rounded without its sign, so halves move away from zero alike on both sides: 2.5 and -2.5
    // with no decimals give "3" and "-3".
    const double redondo = std::round(std::abs(valor) * factor) / factor;
    QString s = QString::number(redondo, 'f', decimales);
    QString entera = s.section(QLatin1Char('.'), 0, 0);
    const QString fraccion = s.section(QLatin1Char('.'), 1, 1);
    // Inserting from the right keeps the positions still to come valid: "1234567" gets a dot at 4,
    // then at 1, and reads "1.234.567".
    for (int i = int(entera.size()) - 3; i > 0; i -= 3)
        entera.insert(i, QLatin1Char('.'));
    QString r = entera;
    if (decimales > 0)
        r += QLatin1Char(',') + fraccion;
    // The rounded value decides too, so -0.001 with two decimals shows "0,00" and not "-0,00".
    if (valor < 0 && redondo != 0)
        r.prepend(QLatin1Char('-'));
    return r;
}

std::optional<double> LeeNumero(const QString& texto)
{
    const std::optional<Importe> i = LeeImporte(texto, 4);
    // Nothing is returned for text that LeeImporte does not take, which keeps it apart from a
    // typed zero.
    return i ? std::optional<double>(i->aDouble()) : std::nullopt;
}

QString TextoCeldaBusca(const ColumnaBusca& c, const QVariant& v, const FormatoImporteBusca& importe)
{
    switch (c.tipo) {
    case TipoColumna::Fecha: {
        const QDate f = FechaDe(v);
        if (!f.isValid() || f == kFechaCero)
            return QStringLiteral("__/__/____");
        return f.toString(QStringLiteral("dd/MM/yyyy"));
    }
    case TipoColumna::SiNo:
        // Null has its own letter, as toBool() would turn it into "N".
        if (v.isNull())
            return QStringLiteral("X");
        return v.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    case TipoColumna::Moneda:
    case TipoColumna::Real: {
        // A four-byte real is shown as a plain number; the eight-byte ones go on to the amount
        // format below.
        if (c.tipo == TipoColumna::Real && c.tamano < 8) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            return numeroGeneral(ok ? d : 0);
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Columns whose name starts with TA_PREC, in any case, show four decimals: 1.5 gives
        // "1,5000" there and "1,50" elsewhere when TextoImporte does the formatting.
        const int dec = c.nombre.toUpper().startsWith(QLatin1String("TA_PREC")) ? 4 : 2;
        // The caller's format is used when one is given. A value that does not convert is shown as
        // zero, not as an empty cell.
        return importe ? importe(ok ? d : 0, dec) : TextoImporte(ok ? d : 0, dec);
    }
    case TipoColumna::Entero: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return numeroGeneral(ok ? d : 0);
    }
    case TipoColumna::Texto:
    case TipoColumna::Memo:
    case TipoColumna::Otro: break;
    }
    return v.isNull() ? QString() : v.toString();
}

} // namespace velmor
