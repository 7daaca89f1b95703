/*
 * Adds subtotal rows to a work table by reading it once in key order and keeping one set of sums
 * per break level. GeneraParcialesDeUnComodo checks its parameters against the columns that
 * columnasDe reads from the catalogue, then opens a transaction and scans the rows. When the key
 * prefix changes, the finished groups become FilaNueva entries in memory; these are inserted only
 * after the scan has ended, so they do not enter the sums of that run. Amounts pass through
 * importeDe on the way in and valorDeColumna on the way out.
 */
#include "core/FunParciales.h"

#include "core/ErroresBd.h"
#include "core/FunTablas.h"
#include "core/Importe.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QSqlQuery>
#include <stdexcept>

namespace velmor {

namespace {

const QString kOrigen = QStringLiteral("GeneraParcialesDeUnComodo");
constexpr std::int32_t kErrDesbordamiento = 6;

enum class Clase { Texto, Entero, Real, Moneda, Otra };

struct Columna {
    QString nombre;
    Clase clase = Clase::Otra;
    QString defecto;
};

// The text before a mark, or all of it.
QString antesDe(const QString& s, const QString& marca)
{
    const qsizetype i = s.indexOf(marca);
    return i < 0 ? s : s.left(i);
}

Clase claseSqlite(const QString& tipoDeclarado)
{
    // Only the name before the length counts: VARCHAR(20) becomes VARCHAR and is text,
    // DECIMAL(10,2) becomes DECIMAL and is money. Text types match by fragment but the lists below
    // by whole name, so UNSIGNED BIG INT falls to Otra.
    const QString t = antesDe(tipoDeclarado.toUpper(), QStringLiteral("(")).trimmed();
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")))
        return Clase::Texto;
    static const QStringList enteros = {"INTEGER", "INT", "SMALLINT", "BIGINT", "TINYINT", "LONG"};
    static const QStringList reales = {"REAL", "DOUBLE", "DOUBLE PRECISION", "FLOAT", "SINGLE"};
    static const QStringList monedas = {"NUMERIC", "DECIMAL", "CURRENCY", "MONEY"};
    if (enteros.contains(t))
        return Clase::Entero;
    if (reales.contains(t))
        return Clase::Real;
    if (monedas.contains(t))
        return Clase::Moneda;
    return Clase::Otra;
}

Clase clasePostgres(const QString& tipo, const QString& udt)
{
    if (tipo == QLatin1String("smallint") || tipo == QLatin1String("integer") || tipo == QLatin1String("bigint"))
        return Clase::Entero;
    if (tipo == QLatin1String("real") || tipo == QLatin1String("double precision"))
        return Clase::Real;
    if (tipo == QLatin1String("numeric"))
        return Clase::Moneda;
    // "character" and "character varying" share the prefix. citext comes from an extension, so its
    // data_type says only USER-DEFINED and udt_name has to be tested.
    if (tipo == QLatin1String("text") || tipo.startsWith(QLatin1String("character"))
        || udt == QLatin1String("citext"))
        return Clase::Texto;
    return Clase::Otra;
}

// The table's fields in their order.
QList<Columna> columnasDe(const Base& base, const QString& tabla)
{
    // The place in this list is the column number callers use, so both queries sort by table
    // order. A failed query leaves the list empty, and the caller's check of the title column then
    // refuses any number.
    QList<Columna> r;
    if (base.motor() == Motor::SQLite) {
        auto q = Consulta(base, QStringLiteral("SELECT name, type, dflt_value FROM pragma_table_info(?, ?) ORDER BY cid"),
                          {tabla, base.esquema()});
        while (q && q->next())
            r.append({q->value(0).toString(), claseSqlite(q->value(1).toString()), q->value(2).toString()});
    } else {
        auto q = Consulta(base, QStringLiteral("SELECT column_name, data_type, udt_name, column_default FROM "
                                               "information_schema.columns WHERE table_schema = ? AND table_name = "
                                               "lower(?) ORDER BY ordinal_position"),
                          {base.esquema(), tabla});
        while (q && q->next())
            r.append({q->value(0).toString(), clasePostgres(q->value(1).toString(), q->value(2).toString()),
                      q->value(3).toString()});
    }
    return r;
}

// The numeric default of a column ("0", "'5'", "'5'::numeric" ...); 0 for none.
Importe defectoNumerico(const QString& defecto)
{
    // The cast goes first, then brackets and quotes: "'5'::numeric" gives "'5'" and then 5. A
    // default that does not parse counts as zero.
    QString d = antesDe(defecto.trimmed(), QStringLiteral("::"));
    d.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('\''));
    return Importe::deTexto(d).value_or(Importe());
}

Importe importeDe(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return Importe::deEntero(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return Importe::deDouble(v.toDouble());
    default:
        if (const auto i = Importe::deTexto(v.toString()))
            return *i;
        return Importe::deDouble(v.toDouble());
    }
}

QVariant valorDeColumna(Clase clase, Importe i)
{
    switch (clase) {
    // diezmilesimas counts ten-thousandths: 12.6 rounds to 13, which is 130000, and dividing by
    // 10000 gives 13. Without the rounding the integer division would give 12.
    case Clase::Entero: return qint64(i.redondea(0).diezmilesimas() / 10000);
    case Clase::Real: return i.aDouble();
    default: return QVariant::fromValue(i);
    }
}

void avisaParametro(const QString& texto)
{
    MuestraCaja(SaltosDeLinea(5) + texto + SaltosDeLinea(4), vbExclamation,
                QStringLiteral("ERROR parametros del 'GeneraParcialesDeUnComodo'"));
}

bool mismoPrefijo(const QString& a, const QString& b, int n)
{
    return QString::compare(a.left(n), b.left(n), Qt::CaseInsensitive) == 0;
}

// A row to add: key, level digit or "z", title, one sum per amount column.
struct FilaNueva {
    QString indice;
    QString zona;
    QString titulo;
    QList<Importe> importes;
};

} // namespace

bool GeneraParcialesDeUnComodo(const Base& base, const QString& tabla, const QList<int>& columnasImporte,
                               const QList<int>& rupturas, int columnaTitulo, bool totalGeneral)
{
    // Nine is the limit because the level is written as a single digit at the end of the key.
    if (rupturas.isEmpty() || rupturas.size() > 9) {
        avisaParametro(QStringLiteral("El Nº de Rupturas esta entre 1 y 9, A.I."));
        return false;
    }
    const QList<Columna> campos = columnasDe(base, tabla);
    if (columnaTitulo < 0 || columnaTitulo >= campos.size()) {
        avisaParametro(QStringLiteral("Columna para titulo Nº ") + QString::number(columnaTitulo)
                       + QStringLiteral(", NO EXISTE"));
        return false;
    }
    if (campos[columnaTitulo].clase != Clase::Texto) {
        avisaParametro(QStringLiteral("Columna ") + campos[columnaTitulo].nombre
                       + QStringLiteral(" para Textos Totales, NO ES TEXTO"));
        return false;
    }
    for (int c : columnasImporte) {
        if (c < 0 || c >= campos.size()) {
            avisaParametro(QStringLiteral("La columna Nº ") + QString::number(c) + QStringLiteral(", NO EXISTE"));
            return false;
        }
        const Clase k = campos[c].clase;
        if (k != Clase::Entero && k != Clase::Real && k != Clase::Moneda) {
            avisaParametro(QStringLiteral("La columna llamada ") + campos[c].nombre + QStringLiteral(", NO ES NUMERICA"));
            return false;
        }
    }
    auto campo = [&](const QString& nombre) {
        for (const Columna& c : campos)
            if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
                return c.nombre;
        return QString();
    };
    const QString cIndice = campo(QStringLiteral("VM_Index"));
    const QString cZona = campo(QStringLiteral("VM_Zona"));
    // The key is required, for the order and for the new rows; VM_Zona is optional and is left out
    // of the INSERT when absent.
    if (cIndice.isEmpty())
        return false;

    const int nImportes = int(columnasImporte.size());
    const int niveles = int(rupturas.size()) + (totalGeneral ? 1 : 0);
    const int tamanoTitulo = TamanoCampo(base, tabla, campos[columnaTitulo].nombre);
    // Accumulators by level (1 to niveles; 0 unused) and amount column.
    QList<QList<Importe>> suma(niveles + 1, QList<Importe>(nImportes));
    QList<FilaNueva> nuevas;
    QString previa;

    // Closes groups from the finest level up, stopping at the first whose prefix still holds. With
    // lengths 4 and 2, going from 01010 to 01020 closes level 1 only, with key 01011 and title
    // "Parcial 0101"; going on to 02010 closes level 1 as 01021 and level 2 as 01022, "Parcial
    // 01".
    auto cierraGrupos = [&](const QString& nueva) {
        for (int l = 1; l <= niveles; ++l) {
            // The grand-total level has no entry in rupturas, so the loop must leave before
            // indexing it; its sums are therefore never cleared.
            if (totalGeneral && l == niveles)
                return;
            // left() returns the whole string for a negative length, so the length is raised to 0,
            // where prefixes match and the closing stops.
            const int b = qMax(rupturas[l - 1], 0);
            if (mismoPrefijo(nueva, previa, b))
                return;
            const QString digito = QString::number(l);
            QString titulo = QStringLiteral("Parcial ") + previa.left(b);
            if (tamanoTitulo > 0)
                titulo.truncate(tamanoTitulo);
            nuevas.append({previa.left(qMax(previa.size() - 1, 0)) + digito, digito, titulo, suma[l]});
            // Finer levels start again with this one; coarser levels keep their sums, because each
            // row is added to all levels directly.
            for (int m = 1; m <= l; ++m)
                suma[m].fill(Importe());
        }
    };

    Transaccion t(base.sesion());
    if (!t.activa()) {
        MuestraErrorProducido();
        return false;
    }
    QStringList lectura{cIndice};
    for (int c : columnasImporte)
        lectura << campos[c].nombre;
    // The C collation compares bytes, so digits come before "z" whatever the database's locale.
    const QString orden = base.motor() == Motor::PostgreSQL ? cIndice + QStringLiteral(" COLLATE \"C\"") : cIndice;
    auto q = Consulta(base, QStringLiteral("SELECT ") + lectura.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                                + base.tabla(tabla) + QStringLiteral(" ORDER BY ") + orden);
    if (!q) {
        MuestraErrorProducido();
        return false;
    }
    bool primera = true;
    while (q->next()) {
        const QString indice = q->value(0).toString();
        // Testing the finest length is enough: if the longest prefix is unchanged, the shorter
        // ones are too. This relies on rupturas running from longest to shortest.
        if (!primera && !mismoPrefijo(indice, previa, qMax(rupturas[0], 0)))
            cierraGrupos(indice);
        primera = false;
        previa = indice;
        for (int i = 0; i < nImportes; ++i) {
            try {
                const Importe v = importeDe(q->value(i + 1));
                for (int l = 1; l <= niveles; ++l)
                    suma[l][i] += v;
            } catch (const std::overflow_error&) {
                PonErr(kErrDesbordamiento, kOrigen, QStringLiteral("Desbordamiento"));
                MuestraErrorProducido();
            }
        }
    }
    // Releases the read cursor before the same table is written.
    q->finish();
    // An empty table gets no added rows, not even a grand total.
    if (primera)
        return t.confirma();
    // No further key exists, so an empty one is passed: it differs from every non-empty prefix and
    // closes the groups still open.
    cierraGrupos(QString());
    if (totalGeneral)
        nuevas.append({previa.left(qMax(previa.size() - 1, 0)) + QLatin1Char('z'), QStringLiteral("z"),
                       QStringLiteral("Total General"), suma[niveles]});

    // Fields of the added rows; a field named twice takes its last value.
    QStringList nombres{cIndice};
    QList<int> posicionImporte;
    // Gives each name one slot, since an INSERT may not list a column twice; an amount column
    // asked for twice shares its slot.
    auto posicion = [&](const QString& nombre) {
        const qsizetype i = nombres.indexOf(nombre);
        if (i >= 0)
            return int(i);
        nombres << nombre;
        return int(nombres.size() - 1);
    };
    for (int c : columnasImporte)
        posicionImporte << posicion(campos[c].nombre);
    const int posTitulo = posicion(campos[columnaTitulo].nombre);
    const int posZona = cZona.isEmpty() ? -1 : posicion(cZona);

    QSqlQuery inserta(base.db());
    if (!inserta.prepare(QStringLiteral("INSERT INTO ") + base.tabla(tabla) + QStringLiteral(" (")
                         + nombres.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                         + QStringList(nombres.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'))) {
        PonErrDeSql(inserta.lastError());
        MuestraErrorProducido();
        return false;
    }
    QList<Importe> defectos;
    for (int c : columnasImporte)
        defectos << defectoNumerico(campos[c].defecto);
    for (const FilaNueva& f : nuevas) {
        QVariantList valores(nombres.size());
        valores[0] = f.indice;
        for (int i = 0; i < nImportes; ++i) {
            const Clase clase = campos[columnasImporte[i]].clase;
            try {
                // The column's default is added to the sum: a default of 5 and a sum of 10 store
                // 15. On overflow the default alone is stored.
                valores[posicionImporte[i]] = valorDeColumna(clase, f.importes[i] + defectos[i]);
            } catch (const std::overflow_error&) {
                PonErr(kErrDesbordamiento, kOrigen, QStringLiteral("Desbordamiento"));
                MuestraErrorProducido();
                valores[posicionImporte[i]] = valorDeColumna(clase, defectos[i]);
            }
        }
        valores[posTitulo] = f.titulo;
        if (posZona >= 0)
            valores[posZona] = f.zona;
        for (int i = 0; i < valores.size(); ++i)
            inserta.bindValue(i, ValorParaMotor(base.motor(), valores[i]));
        // A refused row is reported and the others still go in.
        Transaccion paso(base.sesion());
        // PostgreSQL rejects further statements in a transaction after an error until it is rolled
        // back, so a failed row is undone on its own before the next is sent.
        if (!inserta.exec()) {
            PonErrDeSql(inserta.lastError());
            paso.deshace();
            MuestraErrorProducido();
        } else if (!paso.confirma()) {
            MuestraErrorProducido();
        }
    }
    // Refused rows do not change the result, which depends on the outer confirma alone.
    if (t.confirma())
        return true;
    MuestraErrorProducido();
    return false;
}

} // namespace velmor
