/*
 * Turns table descriptions made of type words into definition statements for SQLite or PostgreSQL,
 * runs them, and answers what a base already contains. A creating call maps each word through
 * TiposDeDatosCampo, writes the column with DefinicionColumna and sends the statement inside a
 * savepoint or transaction, so a refusal leaves nothing half made. The existence checks share a
 * per-base catalogue while a CatalogoApertura lives and query the engine otherwise. Additions are
 * noted in that catalogue after they succeed, and removals mark it unread. Failures are mostly
 * shown through ErrorFueraDeTransaccion; QuitaCampo instead leaves its error pending.
 */
#include "core/FunTablas.h"

#include "core/AvisoTrasTransaccion.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <algorithm>

namespace velmor {

namespace {

// A definition statement in a savepoint of its own, so that an expected refusal
// does not spoil the caller's transaction.
bool ejecutaDefinicion(const Base& base, const QString& sql)
{
    Transaccion t(base.sesion());
    if (!t.activa())
        return false;
    if (!Ejecuta(base, sql))
        return false;
    // The result of closing the savepoint is the result of the whole step, so a statement that ran
    // but could not be confirmed counts as failed.
    return t.confirma();
}

// Two wordings of the same notice: a PostgreSQL base, or a caller that passes formaServidor, gets
// the critical "Error" box; the rest get the exclamation box under the application title.
void avisaTipoNoDefinido(const Base& base, const QString& campo, const QString& tabla, bool formaServidor)
{
    if (formaServidor || base.motor() == Motor::PostgreSQL)
        MensajeFueraDeTransaccion(base.sesion(),
            QStringLiteral("Tipo de Datos del Campo ") + campo + QStringLiteral(" en la Tabla ") + tabla
                + QStringLiteral(" no definido."),
            vbCritical, QStringLiteral("Error"));
    else
        MensajeFueraDeTransaccion(base.sesion(),
            QStringLiteral("Tipo Dato del Campo ") + campo + QStringLiteral(" en Tabla ") + tabla
                + QStringLiteral(" no definido."),
            vbExclamation, TituloAplicacion());
}

// Rewrites a default for the engines: "Yes" on a "sino" field becomes 1, "Now()" becomes
// CURRENT_TIMESTAMP. Anything else goes out as written, only trimmed, so a text default must bring
// its own quotes. Empty stays empty, which DefinicionColumna takes as no default.
QString defectoParaMotor(const TipoSql& t, const QString& palabra, const QString& defecto)
{
    const QString d = defecto.trimmed();
    const QString w = palabra.toLower();
    // Yes/no fields are smallint on PostgreSQL, which refuses a boolean default there, so truth
    // words become numbers. "-1" becomes 1 too, leaving one single value for true.
    if (w == QLatin1String("bit") || w == QLatin1String("boolean") || w == QLatin1String("sino")) {
        const QString l = d.toLower();
        if (l == QLatin1String("true") || l == QLatin1String("yes") || l == QLatin1String("-1"))
            return QStringLiteral("1");
        if (l == QLatin1String("false") || l == QLatin1String("no"))
            return QStringLiteral("0");
    }
    if (d.compare(QLatin1String("Date()"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CURRENT_DATE");
    if (d.compare(QLatin1String("Now()"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CURRENT_TIMESTAMP");
    Q_UNUSED(t);
    return d;
}

// Opens no savepoint of its own: anadeYTrata does that around it, because it must tell an existing
// column from other refusals after rolling back.
bool anadeColumna(const Base& base, const QString& tabla, const CampoDef& c, const TipoSql& t)
{
    return Ejecuta(base, QStringLiteral("ALTER TABLE ") + base.tabla(tabla) + QStringLiteral(" ADD COLUMN ")
                             + DefinicionColumna(base.motor(), c, t));
}

} // namespace

QString TituloAplicacion() { return QStringLiteral("Velmor"); }

// The word is compared trimmed and without regard to case. Several words share a type, and an
// unknown one gives nothing, which callers must test before building any SQL.
std::optional<TipoSql> TiposDeDatosCampo(const QString& palabra)
{
    const QString w = palabra.trimmed().toLower();
    auto es = [&](std::initializer_list<const char*> l) {
        for (const char* p : l)
            if (w == QLatin1String(p))
                return true;
        return false;
    };
    // citext on PostgreSQL matches the COLLATE NOCASE that DefinicionColumna adds on SQLite, so
    // text compares without regard to case on both engines.
    if (es({"nvarchar", "char", "text"}))
        return TipoSql{QStringLiteral("TEXT"), QStringLiteral("citext"), true};
    // "int" and "long" are the 32-bit number, while "integer" further down is the 16-bit one: the
    // words do not follow the SQL names.
    if (es({"int", "long", "enterolargo"}))
        return TipoSql{QStringLiteral("INTEGER"), QStringLiteral("integer"), false};
    if (es({"double", "float"}))
        return TipoSql{QStringLiteral("REAL"), QStringLiteral("double precision"), false};
    // "real" is single precision on PostgreSQL, unlike "double" and "float". SQLite stores both
    // groups the same way.
    if (es({"real", "single"}))
        return TipoSql{QStringLiteral("REAL"), QStringLiteral("real"), false};
    if (es({"currency", "money", "moneda"}))
        return TipoSql{QStringLiteral("NUMERIC"), QStringLiteral("numeric(19,4)"), false};
    // "integer" means the short number here: on PostgreSQL a value above 32767 does not fit. A
    // wider field needs "long" or "int".
    if (es({"smallint", "integer", "enterocorto"}))
        return TipoSql{QStringLiteral("SMALLINT"), QStringLiteral("smallint"), false};
    // timestamp rather than date on PostgreSQL, so that a time of day is kept. SQLite takes DATE
    // only as a declared name and does not cut the value.
    if (es({"datetime", "fecha", "date"}))
        return TipoSql{QStringLiteral("DATE"), QStringLiteral("timestamp"), false};
    if (es({"bit", "boolean", "sino"}))
        return TipoSql{QStringLiteral("BIT"), QStringLiteral("smallint"), false};
    // The same column type as the ordinary text words. The difference is made in
    // DefinicionColumna, which gives these two no length even when one is passed.
    if (es({"ntext", "memo"}))
        return TipoSql{QStringLiteral("TEXT"), QStringLiteral("citext"), true};
    return std::nullopt;
}

// For a "char" field Nombre of length 30, SQLite gets "Nombre TEXT(30) COLLATE NOCASE CONSTRAINT
// lg_Nombre CHECK (length(Nombre) <= 30)" and PostgreSQL gets "Nombre citext CONSTRAINT lg_Nombre
// CHECK (length(Nombre) <= 30)". A length on a number or memo word is ignored.
QString DefinicionColumna(Motor motor, const CampoDef& c, const TipoSql& t)
{
    const bool conLongitud = t.esTexto && c.tamano > 0 && c.tipo.trimmed().toLower() != QLatin1String("memo")
                             && c.tipo.trimmed().toLower() != QLatin1String("ntext");
    QString s = c.nombre + QLatin1Char(' ');
    if (motor == Motor::SQLite) {
        s += t.sqlite;
        // SQLite does not enforce a length in the type; the check below does. The "(30)" is
        // written because TamanoCampo reads the width back from the declared type.
        if (conLongitud)
            s += QStringLiteral("(%1)").arg(c.tamano);
        if (t.esTexto)
            s += QStringLiteral(" COLLATE NOCASE");
    } else {
        s += t.postgres;
    }
    // The lg_ name and the "<= n" form are what TamanoCampo looks for on PostgreSQL. Changing
    // either here without changing it there would make every width read as 0.
    if (conLongitud)
        s += QStringLiteral(" CONSTRAINT lg_%1 CHECK (length(%1) <= %2)").arg(c.nombre).arg(c.tamano);
    const QString d = defectoParaMotor(t, c.tipo, c.defecto);
    if (!d.isEmpty())
        s += QStringLiteral(" DEFAULT ") + d;
    return s;
}

// Both engines keep index names per schema, not per table, so the prefix lets two tables each have
// an index "Codigo": CLIENTES_Codigo and FACTURAS_Codigo.
QString NombreIndiceMotor(const QString& tabla, const QString& indice) { return tabla + QLatin1Char('_') + indice; }

namespace {

// What is known of one base during an opening. The names are stored in the form nombreCatalogo
// gives them, so lookups must pass through it as well.
struct Catalogo {
    // How many CatalogoApertura objects share this entry; it is erased when the last one goes.
    int vivos = 0;
    // False until the first check needs the contents, and again after CatalogoCambiado; the sets
    // below mean nothing while it is false.
    bool leido = false;
    QHash<QString, QSet<QString>> tablas; // table or view -> its columns
    QSet<QString> indices;
    QSet<QString> objetos; // the other names of the catalogue (constraints, sequences)
};

// The one table of catalogues, made on first use and shared by the checks, the change functions
// and CatalogoApertura.
QHash<QString, Catalogo>& catalogos()
{
    static QHash<QString, Catalogo> c;
    return c;
}

// The session's address in hexadecimal and the schema, so two schemas open on one session have
// separate entries. As the address is the identity, a session must outlive the CatalogoApertura
// objects made for it.
QString claveCatalogo(const Base& base)
{
    return QString::number(quintptr(base.sesion()), 16) + QLatin1Char('|') + base.esquema();
}

// Names as the engines compare them: SQLite ignores case; PostgreSQL folds unquoted
// names to lower case.
QString nombreCatalogo(const QString& n) { return n.trimmed().toLower(); }

// Refills the catalogue from rows of kind, name and column: a table with three columns comes as
// three rows that gather into one set. If the query fails, leido stays false and the next check
// tries again.
bool leeCatalogo(const Base& base, Catalogo& c)
{
    c.tablas.clear();
    c.indices.clear();
    c.objetos.clear();
    std::optional<QSqlQuery> q;
    if (base.motor() == Motor::SQLite)
        q = Consulta(base,
            QStringLiteral("SELECT m.type, m.name, p.name FROM ") + base.esquema()
                + QStringLiteral(".sqlite_master m LEFT JOIN pragma_table_info(m.name, ?) p ON m.type = 'table' "
                                 "WHERE m.type IN ('table', 'index')"),
            { base.esquema() });
    else
        q = Consulta(base,
            QStringLiteral("SELECT CASE WHEN c.relkind = 'i' THEN 'index' WHEN c.relkind = 'S' THEN 'objeto' "
                           "ELSE 'table' END, c.relname, a.attname "
                           "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                           "LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND c.relkind <> 'i' "
                           "AND a.attnum > 0 AND NOT a.attisdropped "
                           "WHERE n.nspname = ? AND c.relkind IN ('r', 'p', 'i', 'v', 'm', 'f', 'S') "
                           "UNION ALL SELECT 'objeto', k.conname, NULL FROM pg_catalog.pg_constraint k "
                           "JOIN pg_catalog.pg_namespace n ON n.oid = k.connamespace WHERE n.nspname = ?"),
            { base.esquema(), base.esquema() });
    if (!q)
        return false;
    while (q->next()) {
        const QString n = nombreCatalogo(q->value(1).toString());
        if (q->value(0).toString() == QLatin1String("index")) {
            c.indices.insert(n);
            continue;
        }
        if (q->value(0).toString() == QLatin1String("objeto")) {
            c.objetos.insert(n);
            continue;
        }
        // The entry is made before looking at the column, so a table that yields no columns is
        // still known to exist, with an empty set.
        QSet<QString>& columnas = c.tablas[n];
        if (!q->value(2).isNull())
            columnas.insert(nombreCatalogo(q->value(2).toString()));
    }
    c.leido = true;
    return true;
}

// The catalogue of the base while an opening of it runs, read when needed; null
// outside an opening or when it cannot be read (the checks then ask the engine).
Catalogo* catalogoVigente(const Base& base)
{
    if (!base.valida())
        return nullptr;
    // Looked up with find, because the [] operator would create an entry that no CatalogoApertura
    // owns and nothing would later erase.
    auto it = catalogos().find(claveCatalogo(base));
    if (it == catalogos().end())
        return nullptr;
    if (!it->leido && !leeCatalogo(base, *it))
        return nullptr;
    // The pointer leads into the shared hash, and adding or erasing an entry can invalidate it.
    // Callers use it at once and do not keep it.
    return &*it;
}

// What a change made here adds to a catalogue already read.
void anotaEnCatalogo(const Base& base, const QString& tabla, const QStringList& columnas, const QStringList& indices = {})
{
    auto it = catalogos().find(claveCatalogo(base));
    // An unread catalogue is left alone: the next check reads the whole layout from the engine,
    // this change included. Noting one table in it would gain nothing.
    if (it == catalogos().end() || !it->leido)
        return;
    // Also makes the entry of a table just created. Names are only added here; a removal has to go
    // through CatalogoCambiado.
    QSet<QString>& c = it->tablas[nombreCatalogo(tabla)];
    for (const QString& n : columnas)
        c.insert(nombreCatalogo(n));
    for (const QString& n : indices)
        it->indices.insert(nombreCatalogo(n));
}

} // namespace

// Only registers the opening; nothing is read until the first check. Nested openings of one base
// share the entry and its contents. An invalid base leaves the key empty, which the destructor
// takes as nothing to release.
CatalogoApertura::CatalogoApertura(const Base& base)
{
    if (!base.valida())
        return;
    m_clave = claveCatalogo(base);
    ++catalogos()[m_clave].vivos;
}

// Uses the stored key, so the Base passed to the constructor need not exist any more. With two
// openings alive the count goes from 2 to 1 and the catalogue stays; at 0 it is erased and checks
// go back to the engine.
CatalogoApertura::~CatalogoApertura()
{
    if (m_clave.isEmpty())
        return;
    auto it = catalogos().find(m_clave);
    if (it != catalogos().end() && --it->vivos <= 0)
        catalogos().erase(it);
}

// Only drops the mark; the old names are cleared when leeCatalogo next runs. Without an opening
// there is no entry and nothing happens.
void CatalogoCambiado(const Base& base)
{
    auto it = catalogos().find(claveCatalogo(base));
    if (it != catalogos().end())
        it->leido = false;
}

// Both ways of answering follow one rule: on PostgreSQL a view, sequence or constraint bearing the
// name counts as existing, but an index does not. On SQLite only tables count.
bool ExisteTabla(const Base& base, const QString& tabla)
{
    if (const Catalogo* c = catalogoVigente(base))
        return c->tablas.contains(nombreCatalogo(tabla)) || c->objetos.contains(nombreCatalogo(tabla));
    if (base.motor() == Motor::SQLite)
        return ValorUnico(base, QStringLiteral("SELECT 1 FROM ") + base.esquema()
                                    + QStringLiteral(".sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                          {tabla})
            .isValid();
    // Any object of the schema's catalogue with that name counts: a view, a constraint.
    return ValorUnico(base, QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                                           "ON n.oid = c.relnamespace WHERE n.nspname = ? AND c.relname = lower(?) "
                                           "AND c.relkind <> 'i' UNION ALL SELECT 1 FROM pg_catalog.pg_constraint k "
                                           "JOIN pg_catalog.pg_namespace n ON n.oid = k.connamespace "
                                           "WHERE n.nspname = ? AND k.conname = lower(?)"),
                      {base.esquema(), tabla, base.esquema(), tabla})
        .isValid();
}

namespace
{

// Whether the table has the field; nothing when the table is not there or cannot be
// read (the error then pending).
std::optional<bool> campoEnTabla(const Base& base, const QString& tabla, const QString& campo)
{
    // Null when the table has no columns at all: it is not there.
    QVariant hay;
    // Stays true when the catalogue answers, so a table missing from it is reported below as not
    // existing.
    bool leido = true;
    if (const Catalogo* c = catalogoVigente(base)) {
        const auto it = c->tablas.constFind(nombreCatalogo(tabla));
        if (it != c->tablas.constEnd())
            hay = it->contains(nombreCatalogo(campo));
    } else if (base.motor() == Motor::SQLite) {
        // One statement answers two questions. Over a table with columns A and B, asking for "b"
        // gives max(0, 1) = 1 and asking for "c" gives 0; with no table there are no rows and max
        // gives null.
        hay = ValorUnico(base, QStringLiteral("SELECT max(name = ? COLLATE NOCASE) FROM pragma_table_info(?, ?)"),
                         {campo, tabla, base.esquema()}, &leido);
    } else {
        hay = ValorUnico(base, QStringLiteral("SELECT max(CASE WHEN column_name = lower(?) THEN 1 ELSE 0 END) "
                                              "FROM information_schema.columns WHERE table_schema = ? "
                                              "AND table_name = lower(?)"),
                         {campo, base.esquema(), tabla}, &leido);
    }
    if (!hay.isNull())
        return hay.toInt() != 0;
    // Only a read that worked and found nothing means the table is missing. After a failed read
    // the engine's own error must stay pending, not be replaced by this one.
    if (leido)
        PonErr(ErrTablaNoExiste, QStringLiteral("ExisteCampo"), tabla);
    return std::nullopt;
}

} // namespace

// A missing field is a plain false, while a missing table or a failed read also shows an error
// box. Callers that cannot be sure of the table should ask ExisteTabla first.
bool ExisteCampo(const Base& base, const QString& tabla, const QString& campo)
{
    const auto hay = campoEnTabla(base, tabla, campo);
    if (!hay)
        ErrorFueraDeTransaccion(base.sesion());
    return hay.value_or(false);
}

bool ExisteIndice(const Base& base, const QString& nombreMotor)
{
    if (const Catalogo* c = catalogoVigente(base))
        return c->indices.contains(nombreCatalogo(nombreMotor));
    if (base.motor() == Motor::SQLite)
        return ValorUnico(base,
            QStringLiteral("SELECT 1 FROM ") + base.esquema()
                + QStringLiteral(".sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
            { nombreMotor })
            .isValid();
    // The name is put in lower case before comparing, as PostgreSQL stored it when the unquoted
    // name was created.
    return ValorUnico(base, QStringLiteral("SELECT 1 FROM pg_catalog.pg_indexes WHERE schemaname = ? AND indexname = ?"),
        { base.esquema(), nombreCatalogo(nombreMotor) })
        .isValid();
}

// Reads back the width DefinicionColumna wrote: from the declared type on SQLite, "TEXT(30)"
// giving 30, and from the lg_ check on PostgreSQL. It queries the engine even during an opening,
// since the catalogue keeps no widths.
int TamanoCampo(const Base& base, const QString& tabla, const QString& campo)
{
    static const QRegularExpression reSqlite(QStringLiteral("\\((\\d+)\\)"));
    static const QRegularExpression rePg(QStringLiteral("<=\\s*(\\d+)"));
    if (base.motor() == Motor::SQLite) {
        const QString tipo = ValorUnico(base, QStringLiteral("SELECT type FROM pragma_table_info(?, ?) WHERE name = ? "
                                                             "COLLATE NOCASE"),
                                        {tabla, base.esquema(), campo})
                                 .toString();
        const auto m = reSqlite.match(tipo);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    const QString def = ValorUnico(base, QStringLiteral("SELECT pg_get_constraintdef(c.oid) FROM pg_constraint c "
                                                        "JOIN pg_class t ON t.oid = c.conrelid JOIN pg_namespace n ON "
                                                        "n.oid = t.relnamespace WHERE n.nspname = ? AND t.relname = "
                                                        "lower(?) AND c.conname = lower(?)"),
                                   {base.esquema(), tabla, QStringLiteral("lg_") + campo})
                            .toString();
    const auto m = rePg.match(def);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// With a width of 30, a text of 35 is cut to its first 30; a width of 0 returns it whole. Each
// call costs a query, so loops over many rows are better served by AnchosCampos.
QString CortaAlCampo(const Base& base, const QString& tabla, const QString& campo, const QString& texto)
{
    const int ancho = TamanoCampo(base, tabla, campo);
    return ancho > 0 ? texto.left(ancho) : texto;
}

// A width of 0 is remembered too, so an unlimited field is not asked for again. The key is the
// name as spelled, and a width changed later is not noticed during the object's life.
int AnchosCampos::ancho(const QString& campo)
{
    auto it = m_anchos.constFind(campo);
    if (it == m_anchos.constEnd())
        it = m_anchos.insert(campo, TamanoCampo(m_base, m_tabla, campo));
    return *it;
}

bool EsCaracterControl(QChar c)
{
    const char16_t u = c.unicode();
    // The two separators are named one by one because Unicode does not class them as format
    // characters. The plain space and the no-break space (0xA0) pass.
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029 || c.category() == QChar::Other_Format;
}

bool TieneCaracterControl(const QString& texto)
{
    // By code point: a format character beyond the first plane comes as a surrogate pair.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            // The increment steps over the low half, so the pair is judged once as a whole: 0xDB40
            // 0xDC01 is U+E0001, a format character. Half a pair on its own goes to
            // EsCaracterControl instead.
            if (QChar::category(QChar::surrogateToUcs4(c, texto.at(++i))) == QChar::Other_Format)
                return true;
        } else if (EsCaracterControl(c)) {
            return true;
        }
    }
    return false;
}

QString CampoConCaracterControl(
    const Base& base, const QString& tabla, const QStringList& campos, const QVariantList& valores)
{
    // Fields and values are matched by position, and the loop ends with the shorter list, so a
    // surplus on either side is not examined.
    for (qsizetype i = 0; i < campos.size() && i < valores.size(); ++i) {
        const QVariant& v = valores.at(i);
        // Only values held as strings are examined; numbers, dates and nulls of other types are
        // skipped without being converted.
        if (v.typeId() != QMetaType::QString || !TieneCaracterControl(v.toString()))
            continue;
        // Only the rare value that holds one costs a look at its field.
        if (TamanoCampo(base, tabla, campos.at(i)) > 0)
            return campos.at(i);
    }
    return {};
}

// Sets the error without showing it, so the caller decides when its box may appear.
void PonErrCaracterControl(const QString& campo)
{
    PonErr(E_FAIL_, QStringLiteral("Velmor"),
        QStringLiteral("El campo ") + campo
            + QStringLiteral(" contiene caracteres de control o invisibles (saltos de línea, tabuladores, espacios de anchura "
                               "cero...). No se ha grabado."));
}

namespace
{

// The base's tables, in the order they were made.
std::optional<QSqlQuery> ConsultaTablas(const Base& base)
{
    // The name filter leaves out SQLite's own tables, such as sqlite_sequence, which appears as
    // soon as a table uses AUTOINCREMENT.
    if (base.motor() == Motor::SQLite)
        return Consulta(base, QStringLiteral("SELECT name FROM ") + base.esquema()
                                  + QStringLiteral(".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                                   "ORDER BY rowid"));
    return Consulta(base, QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                         "WHERE n.nspname = ? AND c.relkind = 'r' ORDER BY c.oid"),
                    {base.esquema()});
}

} // namespace

// Shows nothing: a failed read gives an empty list, just like a base without tables.
// RellenaListaTablasMdb tells the two apart.
QStringList TablasDeBase(const Base& base)
{
    QStringList r;
    std::optional<QSqlQuery> q = ConsultaTablas(base);
    while (q && q->next())
        r << q->value(0).toString();
    return r;
}

bool RellenaListaTablasMdb(const Base& base, QStringList& lista)
{
    lista.clear();
    std::optional<QSqlQuery> q = ConsultaTablas(base);
    if (!q) {
        MuestraErrorProducido();
        return false;
    }
    while (q->next())
        lista << q->value(0).toString();
    if (lista.isEmpty()) {
        MuestraCaja(QStringLiteral("Esa MDB no tiene ninguna Tabla"), vbOKOnly, TituloAplicacion());
        return false;
    }
    return true;
}

namespace {

// The table name is written in upper case, and each entry of columnas must be a complete
// definition. SQLite accepts AUTOINCREMENT only after exactly INTEGER PRIMARY KEY; on PostgreSQL,
// BY DEFAULT lets an insert supply its own key value.
QString sqlTablaConClave(const Base& base, const QString& tabla, const QString& clave, const QStringList& columnas = {})
{
    QString sql = QStringLiteral("CREATE TABLE ") + base.tabla(tabla.toUpper()) + QStringLiteral(" (") + clave
                  + (base.motor() == Motor::SQLite ? QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")
                                                   : QStringLiteral(" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    for (const QString& c : columnas)
        sql += QStringLiteral(", ") + c;
    return sql + QLatin1Char(')');
}

// With IF NOT EXISTS an index of the same name makes the statement succeed unchanged, even if its
// fields or uniqueness differ.
QString sqlIndice(const Base& base, const QString& tabla, const QString& indice, const QString& campos, bool unico)
{
    const QString nombre = NombreIndiceMotor(tabla, indice.trimmed());
    QString sql = QStringLiteral("CREATE ") + (unico ? QStringLiteral("UNIQUE ") : QString())
                  + QStringLiteral("INDEX IF NOT EXISTS ");
    // SQLite wants the schema before the index name and a bare table name. PostgreSQL wants it
    // before the table and puts the index in that same schema.
    if (base.motor() == Motor::SQLite)
        sql += base.tabla(nombre) + QStringLiteral(" ON ") + tabla;
    else
        sql += nombre + QStringLiteral(" ON ") + base.tabla(tabla);
    return sql + QStringLiteral(" (") + campos + QLatin1Char(')');
}

} // namespace

// Does not look for the table first: one that already exists makes the statement fail and its
// error is shown.
bool CreaTablaConClave(const Base& base, const QString& tabla, const QString& clave)
{
    if (ejecutaDefinicion(base, sqlTablaConClave(base, tabla, clave))) {
        anotaEnCatalogo(base, tabla, {clave});
        return true;
    }
    ErrorFueraDeTransaccion(base.sesion());
    return false;
}

bool CreaTablaSiFalta(const Base& base, const QString& tabla, const QList<CampoDef>& campos,
                      const QList<IndiceDef>& indices, const QString& clave)
{
    // An existing table is accepted as it is, without comparing its fields or indexes with the
    // lists; AnadeCampoSiFalta and CreaIndice complete an older one.
    if (ExisteTabla(base, tabla))
        return true;
    // The table with all its columns in one statement, its indexes after it, sent
    // together; a field listed twice is told and kept once.
    QStringList columnas;
    // Starts with the key so that a field listed under the key's name is treated as a repeat. It
    // ends up holding every column created, which is what the catalogue is given at the end.
    QStringList vistos = {clave.toLower()};
    for (const CampoDef& c : campos) {
        const auto t = TiposDeDatosCampo(c.tipo);
        if (!t) {
            avisaTipoNoDefinido(base, c.nombre.trimmed(), tabla, false);
            // Leaves before anything is sent, so an unknown type word in the last field still
            // creates no table.
            return false;
        }
        const QString nombre = c.nombre.trimmed();
        if (vistos.contains(nombre.toLower())) {
            MensajeFueraDeTransaccion(base.sesion(),
                QStringLiteral("El campo ") + nombre + QStringLiteral(" en la Tabla ") + tabla
                    + QStringLiteral(" ya existe. Reviselo"),
                vbCritical, QStringLiteral("Error"));
            continue;
        }
        vistos << nombre.toLower();
        columnas << DefinicionColumna(base.motor(), {nombre, c.tipo.trimmed(), qint16(c.tamano), c.defecto.trimmed()}, *t);
    }
    QStringList sentencias = {sqlTablaConClave(base, tabla, clave, columnas)};
    QStringList nombresIndices;
    // An index row without a name is skipped. The others follow the CREATE TABLE in the list
    // because they need the table to exist.
    for (const IndiceDef& i : indices)
        if (!i.nombre.trimmed().isEmpty()) {
            sentencias << sqlIndice(base, tabla, i.nombre, i.campos, i.unico);
            nombresIndices << NombreIndiceMotor(tabla, i.nombre.trimmed());
        }
    Transaccion t(base.sesion());
    // The order matters: the statements run only in an open transaction, and it is confirmed only
    // if all of them ran. The catalogue is noted after that, so it does not list a table that was
    // not created.
    if (t.activa() && EjecutaVarias(base, sentencias) && t.confirma()) {
        anotaEnCatalogo(base, tabla, vistos, nombresIndices);
        return true;
    }
    ErrorFueraDeTransaccion(base.sesion());
    return false;
}

namespace {

// Adds the column in a savepoint; a field that exists already is not a failure.
bool anadeYTrata(const Base& base, const QString& tabla, const CampoDef& c, const TipoSql& t, bool anuncia)
{
    Transaccion paso(base.sesion());
    if (anadeColumna(base, tabla, c, t) && paso.confirma()) {
        anotaEnCatalogo(base, tabla, {c.nombre});
        return true;
    }
    // Undone before anything else, because PostgreSQL refuses further statements in a transaction
    // with a failed one until it goes back to the savepoint.
    paso.deshace();
    switch (Err().numero) {
    case ErrSentenciaRechazada:
        avisaTipoNoDefinido(base, c.nombre, tabla, true);
        return false;
    // Even after AnadeCampoSiFalta has looked, another workstation may add the field before this
    // statement runs. The wanted column is there, so the result is true and the catalogue learns
    // of it; its type and length are not compared.
    case ErrCampoYaExiste:
        anotaEnCatalogo(base, tabla, {c.nombre});
        if (anuncia)
            MensajeFueraDeTransaccion(base.sesion(),
                QStringLiteral("El campo ") + c.nombre + QStringLiteral(" en la Tabla ") + tabla
                    + QStringLiteral(" ya existe. Reviselo"),
                vbCritical, QStringLiteral("Error"));
        return true;
    default:
        ErrorFueraDeTransaccion(base.sesion());
        return false;
    }
}

} // namespace

// Sends the statement without checking first and leaves an existing field to anadeYTrata, which
// announces it and returns true. The length comes as text: empty or not a number becomes 0,
// meaning no limit.
bool AnadeCampo(const Base& base, const QString& tabla, const QString& campo, const QString& tipo,
                const QString& tamano, const QString& defecto)
{
    const auto t = TiposDeDatosCampo(tipo);
    if (!t) {
        avisaTipoNoDefinido(base, campo.trimmed(), tabla, false);
        return false;
    }
    return anadeYTrata(base, tabla, {campo.trimmed(), tipo.trimmed(), qint16(tamano.trimmed().toInt()), defecto.trimmed()},
                       *t, true);
}

bool AnadeCampoSiFalta(const Base& base, const QString& tabla, const QString& campo, const QString& tipo,
                       bool anuncia, int tamano, const QString& defecto)
{
    // Three outcomes: no answer (missing table or failed read) is shown and fails, true ends here
    // without touching the field, and false goes on to add it.
    const auto hay = campoEnTabla(base, tabla, campo);
    if (!hay) {
        ErrorFueraDeTransaccion(base.sesion());
        return false;
    }
    if (*hay)
        return true;
    const auto t = TiposDeDatosCampo(tipo);
    if (!t) {
        avisaTipoNoDefinido(base, campo, tabla, true);
        return false;
    }
    return anadeYTrata(base, tabla, {campo.trimmed(), tipo.trimmed(), qint16(tamano), defecto.trimmed()}, *t, anuncia);
}

bool CreaIndice(const Base& base, const QString& tabla, const QString& indice, const QString& campos, bool unico)
{
    const QString sql = sqlIndice(base, tabla, indice, campos, unico);
    // A table that another workstation has just created may not be visible yet.
    for (int intento = 0; intento < 5; ++intento) {
        // Each attempt has its own savepoint, so a failed one does not spoil the next.
        if (ejecutaDefinicion(base, sql)) {
            anotaEnCatalogo(base, tabla, {}, {NombreIndiceMotor(tabla, indice.trimmed())});
            return true;
        }
        // Only a missing table is worth waiting for; another error would come back the same, so it
        // is shown at once.
        if (Err().numero != ErrTablaNoExiste)
            break;
        // Five failed attempts at 200 ms each hold the calling thread for about one second before
        // the error is shown.
        QThread::msleep(200);
    }
    ErrorFueraDeTransaccion(base.sesion());
    return false;
}

bool BorraCampo(const Base& base, const QString& tabla, const QString& campo)
{
    if (QuitaCampo(base, tabla, campo))
        return true;
    ErrorFueraDeTransaccion(base.sesion());
    return false;
}

bool QuitaCampo(const Base& base, const QString& tabla, const QString& campo)
{
    const auto hay = campoEnTabla(base, tabla, campo);
    // Nothing to drop from a table that is not there either.
    if (!hay)
        LimpiaErr();
    // A field that is already gone counts as done, so the call can be repeated without error.
    if (!hay.value_or(false))
        return true;
    if (ejecutaDefinicion(base, QStringLiteral("ALTER TABLE ") + base.tabla(tabla) + QStringLiteral(" DROP COLUMN ")
                                    + campo)) {
        // The catalogue is read again instead of edited, since anotaEnCatalogo can only add names.
        CatalogoCambiado(base);
        return true;
    }
    return false;
}

// The index is named by its short name, as in CreaIndice, and the engine name is built here. IF
// EXISTS makes an index already gone a success; for a "PK_" name nothing is sent at all.
bool BorraIndice(const Base& base, const QString& tabla, const QString& indice)
{
    // The primary key goes with its table.
    if (indice.trimmed().startsWith(QLatin1String("PK_"), Qt::CaseInsensitive))
        return true;
    if (ejecutaDefinicion(base, QStringLiteral("DROP INDEX IF EXISTS ")
                                    + base.tabla(NombreIndiceMotor(tabla.trimmed(), indice.trimmed())))) {
        CatalogoCambiado(base);
        return true;
    }
    ErrorFueraDeTransaccion(base.sesion());
    return false;
}

bool BorraTabla(const Base& base, const QString& tabla)
{
    if (!ExisteTabla(base, tabla))
        return true;
    if (ejecutaDefinicion(base, QStringLiteral("DROP TABLE ") + base.tabla(tabla))) {
        // The table's indexes vanish with it, so the whole catalogue is marked unread, not just
        // this one name.
        CatalogoCambiado(base);
        return true;
    }
    ErrorFueraDeTransaccion(base.sesion());
    return false;
}

} // namespace velmor
