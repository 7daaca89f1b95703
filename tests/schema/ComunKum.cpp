/*
 * Sets up the shared state for tests on both engines and reads the live catalogue of a base back
 * as short strings that can be compared with a written-out layout. PreparaPuesto has to run first,
 * because the version helpers work through the control connection it opens. CamposDe and IndicesDe
 * take one branch per engine but give the same notation, so a single expected list serves SQLite
 * and PostgreSQL. HuellaEsquema gives a mark to take before and after an action and compare.
 */
#include "EntornoPrueba.h"
#include "ComunKum.h"

#include "core/FunTablas.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "schema/AbreBaseVelmor.h"

#include <QDir>
#include <QTest>

namespace velmor::prueba {
inline namespace comun_kum {

// The state and drive D are filled in before AbreBaseDeVelmor is called. QFAIL returns from this
// function alone, so a calling test runs on after a failure unless it looks at
// QTest::currentTestFailed().
void PreparaPuesto(EntornoPrueba& e, SesionPrueba& s)
{
    ReiniciaEstadoPrueba();
    EstadoSesion& est = Estado();
    est.sesion = &s.sesion();
    est.DiscoVelmor = QStringLiteral("D");
    est.DiscoKum = QStringLiteral("D");
    est.EjerDeTrabajo = QStringLiteral("09");
    est.MotorDeBase = s.sesion().motor() == Motor::SQLite ? QStringLiteral("A2000") : QStringLiteral("SQL");
    QDir().mkpath(e.ruta(QStringLiteral("discoD")));
    SaveSetting(QStringLiteral("Discos"), QStringLiteral("Unidades"), QStringLiteral("D"), e.ruta(QStringLiteral("discoD")));
    if (!AbreBaseDeVelmor(false))
        QFAIL("control base not opened");
}

// Opens the same SQLite file or the same PostgreSQL parameters again, so what earlier steps stored
// is still there, and then builds the state anew.
void ReiniciaPuesto(EntornoPrueba& e, SesionPrueba& s)
{
    if (s.sesion().motor() == Motor::SQLite)
        s.sesion().abreSqlite(e.ruta(QStringLiteral("principal.db")));
    else
        s.sesion().abrePostgres(s.parametros());
    PreparaPuesto(e, s);
}

QString VersionKum(const QString& tabla)
{
    const Base& c = Estado().ConexionControl;
    return ValorUnico(c, QStringLiteral("SELECT QT_Version FROM ") + c.tabla(QStringLiteral("QueTablas"))
                             + QStringLiteral(" WHERE QT_Aplica = 'KUM' AND QT_Tabla = ? AND QT_KeyEm = 'PRUEBA'"),
                      {tabla.toUpper()})
        .toString();
}

void PonVersionKum(const QString& tabla, const QString& version)
{
    const Base& c = Estado().ConexionControl;
    int filas = 0;
    QVERIFY(Ejecuta(c, QStringLiteral("UPDATE ") + c.tabla(QStringLiteral("QueTablas"))
                           + QStringLiteral(" SET QT_Version = ? WHERE QT_Aplica = 'KUM' AND QT_Tabla = ? AND QT_KeyEm = 'PRUEBA'"),
                    {version, tabla.toUpper()}, &filas));
    // An UPDATE that matches no row still succeeds as SQL, so the count is checked too: the row
    // has to exist already, exactly once.
    QCOMPARE(filas, 1);
}

QStringList CamposDe(const Base& b, const QString& tabla)
{
    QStringList r;
    if (b.motor() == Motor::SQLite) {
        auto q = Consulta(b, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?, ?) ORDER BY cid"),
                          {tabla, b.esquema()});
        while (q && q->next()) {
            // TEXT(50) becomes t50: mid(5) leaves "50)" and chopped(1) removes the bracket. The
            // key test comes before the plain INTEGER one, or Recno would come out as l. A type
            // outside the list keeps its name after a question mark, so a failed comparison shows
            // it.
            const QString tipo = q->value(1).toString().toUpper();
            QString c;
            if (q->value(2).toInt() > 0 && tipo == QLatin1String("INTEGER"))
                c = QStringLiteral("k");
            else if (tipo.startsWith(QLatin1String("TEXT(")))
                c = QLatin1Char('t') + tipo.mid(5).chopped(1);
            else if (tipo == QLatin1String("TEXT"))
                c = QStringLiteral("m");
            else if (tipo == QLatin1String("SMALLINT"))
                c = QStringLiteral("i");
            else if (tipo == QLatin1String("INTEGER"))
                c = QStringLiteral("l");
            else if (tipo == QLatin1String("NUMERIC"))
                c = QStringLiteral("c");
            else if (tipo == QLatin1String("DATE"))
                c = QStringLiteral("d");
            else
                c = QLatin1Char('?') + tipo;
            r << q->value(0).toString().toUpper() + QLatin1Char(':') + c;
        }
        return r;
    }
    auto q = Consulta(b, QStringLiteral("SELECT column_name, data_type, udt_name, coalesce(numeric_precision, 0), "
                                        "coalesce(numeric_scale, 0), is_identity FROM information_schema.columns "
                                        "WHERE table_schema = ? AND table_name = lower(?) ORDER BY ordinal_position"),
                      {b.esquema(), tabla});
    // The rows are copied out first so that TamanoCampo, which is given the same base, is not
    // called while q is still being read.
    QList<QVariantList> filas;
    while (q && q->next())
        filas << QVariantList{q->value(0), q->value(1), q->value(2), q->value(3), q->value(4), q->value(5)};
    for (const QVariantList& f : filas) {
        const QString nombre = f[0].toString();
        const QString tipo = f[1].toString();
        // A numeric counts as c at precision 19 and scale 4 alone; a numeric(10,2) would come out
        // as ?numeric.
        QString c;
        if (f[5].toString() == QLatin1String("YES") && tipo == QLatin1String("bigint"))
            c = QStringLiteral("k");
        else if (f[2].toString() == QLatin1String("citext")) {
            // The width of a citext column is asked of TamanoCampo, and 0 or less means a memo.
            const int n = TamanoCampo(b, tabla, nombre);
            c = n > 0 ? QLatin1Char('t') + QString::number(n) : QStringLiteral("m");
        } else if (tipo == QLatin1String("smallint"))
            c = QStringLiteral("i");
        else if (tipo == QLatin1String("integer"))
            c = QStringLiteral("l");
        else if (tipo == QLatin1String("numeric") && f[3].toInt() == 19 && f[4].toInt() == 4)
            c = QStringLiteral("c");
        else if (tipo == QLatin1String("timestamp without time zone"))
            c = QStringLiteral("d");
        else
            c = QLatin1Char('?') + tipo;
        r << nombre.toUpper() + QLatin1Char(':') + c;
    }
    return r;
}

QStringList IndicesDe(const Base& b, const QString& tabla)
{
    QStringList r;
    // An index PROPI_CDFIN of the table Propi is reported as CDFIN; a name without the table's
    // prefix stays whole.
    const QString prefijo = tabla.toUpper() + QLatin1Char('_');
    auto nombre = [&](QString n) {
        n = n.toUpper();
        return n.startsWith(prefijo) ? n.mid(prefijo.size()) : n;
    };
    if (b.motor() == Motor::SQLite) {
        auto pk = Consulta(b, QStringLiteral("SELECT name FROM pragma_table_info(?, ?) WHERE pk > 0 ORDER BY pk"),
                           {tabla, b.esquema()});
        QStringList campos;
        while (pk && pk->next())
            campos << pk->value(0).toString().toUpper();
        if (!campos.isEmpty())
            r << QStringLiteral("RECNO(") + campos.join(QLatin1Char(',')) + QStringLiteral(")UP");
        auto q = Consulta(b, QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?, ?)"), {tabla, b.esquema()});
        while (q && q->next()) {
            QStringList f;
            auto i = Consulta(b, QStringLiteral("SELECT name FROM pragma_index_info(?, ?) ORDER BY seqno"),
                              {q->value(0).toString(), b.esquema()});
            while (i && i->next())
                f << i->value(0).toString().toUpper();
            r << nombre(q->value(0).toString()) + QLatin1Char('(') + f.join(QLatin1Char(',')) + QLatin1Char(')')
                     + (q->value(1).toInt() ? QStringLiteral("U") : QString());
        }
    } else {
        // WITH ORDINALITY keeps the position within the index, so fields come in index order and
        // not in table order. An expression has 0 in indkey, which the last condition leaves out.
        auto q = Consulta(b, QStringLiteral(
                                 "SELECT i.relname, ix.indisunique, ix.indisprimary, array_to_string(array("
                                 "SELECT a.attname FROM unnest(ix.indkey) WITH ORDINALITY k(n, o) JOIN pg_attribute a "
                                 "ON a.attrelid = t.oid AND a.attnum = k.n ORDER BY k.o), ',') FROM pg_index ix "
                                 "JOIN pg_class t ON t.oid = ix.indrelid JOIN pg_class i ON i.oid = ix.indexrelid "
                                 "JOIN pg_namespace s ON s.oid = t.relnamespace WHERE s.nspname = ? AND t.relname = lower(?) "
                                 // The search's indexes of expressions are checked on their own.
                                 "AND NOT 0 = ANY(ix.indkey::int2[])"),
                          {b.esquema(), tabla});
        while (q && q->next()) {
            // The key's own index name is replaced by RECNO to match the SQLite branch; being
            // unique as well, it ends in UP.
            const bool primario = q->value(2).toBool();
            r << (primario ? QStringLiteral("RECNO") : nombre(q->value(0).toString())) + QLatin1Char('(')
                     + q->value(3).toString().toUpper() + QLatin1Char(')')
                     + (q->value(1).toBool() ? QStringLiteral("U") : QString())
                     + (primario ? QStringLiteral("P") : QString());
        }
    }
    // Neither catalogue query asks for an order of indexes, so the sort is what makes the lists
    // comparable.
    r.sort();
    return r;
}

QString HuellaEsquema(const Base& b)
{
    if (b.motor() == Motor::SQLite)
        return ValorUnico(b, QStringLiteral("PRAGMA ") + b.esquema() + QStringLiteral(".schema_version")).toString();
    // xmin is the transaction that wrote the pg_class row, so a rewritten row changes the text
    // even when its name and number of columns stay the same.
    return ValorUnico(b, QStringLiteral("SELECT count(*) || ':' || coalesce(string_agg(c.relname || '/' || c.xmin::text "
                                        "|| '/' || c.relnatts::text, ',' ORDER BY c.relname), '') FROM pg_class c "
                                        "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = ?"),
                      {b.esquema()})
        .toString();
}

} // namespace comun_kum
} // namespace velmor::prueba
