#include "CaminoPrograma.h"
#include "ComunidadPrueba.h"
#include "CuentaSentencias.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/FunArranque.h"
#include "shell/FunPrincipal.h"

#include <QCryptographicHash>
#include <QDate>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The first start of a new installation: what it leaves in every base, and the
// statements it takes to get there.
class TstInstalacionNueva : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void primeraVez_data() { FilasMotor(); }
    void primeraVez();
};

namespace
{

QStringList columna(const Base& b, const QString& sql, const QVariantList& v = {})
{
    QStringList r;
    auto q = Consulta(b, sql, v);
    while (q && q->next())
        r << q->value(0).toString();
    return r;
}

// The names of the year's bases and tables without the year, as "<aa>" (this year)
// and "<aa-1>" (the one before).
QString sinAnno(QString t)
{
    const int anno = QDate::currentDate().year();
    for (const auto& [a, marca] : { std::pair { anno, "<aa>" }, std::pair { anno - 1, "<aa-1>" } })
        t.replace(QRegularExpression(QStringLiteral("(subcta|ejer)%1").arg(a % 100, 2, 10, QLatin1Char('0')),
                      QRegularExpression::CaseInsensitiveOption),
            QStringLiteral("\\1") + QLatin1String(marca));
    return t;
}

// A row of a table that holds the day or the years as text without them.
QString sinFecha(QString t)
{
    const QDate hoy = QDate::currentDate();
    for (const QString& f : { QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-dd") })
        t.replace(hoy.toString(f), QStringLiteral("<hoy>"));
    t.replace(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d(\\.\\d+)?")), QStringLiteral("<hora>"));
    for (const auto& [a, marca] : { std::pair { hoy.year(), "<aa>" }, std::pair { hoy.year() - 1, "<aa-1>" } }) {
        t.replace(QString::number(a), QLatin1String(marca) + QLatin1String("aa"));
        t.replace(QStringLiteral("%1OPEN").arg(a % 100, 2, 10, QLatin1Char('0')), QLatin1String(marca) + QLatin1String("OPEN"));
    }
    return t;
}

// Every base's tables, columns, indexes and rows, one line per object, by base; the
// rows of a table as their count and a digest of their sorted texts.
QHash<QString, QStringList> volcado(Sesion& sesion)
{
    // The tables whose rows hold the day or the years.
    static const QStringList fechadas = { "granguia", "contardalvex", "nw_empresas" };
    QHash<QString, QStringList> porBase;
    const Base sistema(&sesion, sesion.motor() == Motor::SQLite ? QStringLiteral("main") : QStringLiteral("public"));
    QStringList esquemas;
    if (sesion.motor() == Motor::SQLite)
        esquemas = columna(sistema, "SELECT name FROM pragma_database_list WHERE name NOT IN ('main', 'temp')");
    else
        esquemas = columna(sistema,
            "SELECT nspname FROM pg_catalog.pg_namespace WHERE nspname NOT LIKE 'pg\\_%' "
            "AND nspname NOT IN ('information_schema', 'public')");
    esquemas.sort();
    for (const QString& esquema : esquemas) {
        // The scratch base is named after the workstation and its user.
        QStringList& lineas = porBase[esquema.startsWith("comodos_") ? QStringLiteral("comodos") : sinAnno(esquema)];
        const Base b(&sesion, esquema);
        QStringList tablas;
        QStringList objetos;
        if (sesion.motor() == Motor::SQLite) {
            auto q = Consulta(b, "SELECT type, name, sql FROM " + esquema + ".sqlite_master WHERE name NOT LIKE 'sqlite_%'");
            while (q && q->next()) {
                objetos << q->value(0).toString() + " " + q->value(1).toString() + " " + q->value(2).toString();
                if (q->value(0).toString() == "table")
                    tablas << q->value(1).toString();
            }
        } else {
            tablas = columna(b, "SELECT tablename FROM pg_catalog.pg_tables WHERE schemaname = ?", { esquema });
            objetos << columna(b,
                "SELECT 'column ' || table_name || '.' || column_name || ' ' || data_type || ' ' || is_nullable || ' ' "
                "|| COALESCE(column_default, '') || ' ' || ordinal_position FROM information_schema.columns "
                "WHERE table_schema = ?",
                { esquema });
            objetos << columna(b, "SELECT 'index ' || indexname || ' ' || indexdef FROM pg_catalog.pg_indexes WHERE schemaname = ?",
                { esquema });
            objetos << columna(b,
                "SELECT 'check ' || r.relname || ' ' || c.conname || ' ' || pg_catalog.pg_get_constraintdef(c.oid) "
                "FROM pg_catalog.pg_constraint c JOIN pg_catalog.pg_class r ON r.oid = c.conrelid "
                "JOIN pg_catalog.pg_namespace n ON n.oid = r.relnamespace WHERE n.nspname = ?",
                { esquema });
        }
        for (const QString& o : objetos)
            lineas << sinAnno(o);
        for (const QString& t : tablas) {
            QStringList filas;
            auto q = Consulta(b, "SELECT * FROM " + b.tabla(t));
            while (q && q->next()) {
                QStringList valores;
                for (int i = 0; i < q->record().count(); ++i)
                    valores << (q->value(i).isNull() ? QStringLiteral("<null>") : q->value(i).toString());
                filas << (fechadas.contains(t.toLower()) ? sinFecha(valores.join(QChar(0x1f))) : valores.join(QChar(0x1f)));
            }
            filas.sort();
            // The connected sessions' rows hold the session's own token: counted only.
            if (t.compare(QLatin1String("SesionesConectadas"), Qt::CaseInsensitive) == 0)
                filas = QStringList(filas.size(), QString());
            lineas << "rows " + sinAnno(t) + " " + QString::number(filas.size()) + " "
                    + QString::fromLatin1(
                        QCryptographicHash::hash(filas.join(QChar('\n')).toUtf8(), QCryptographicHash::Sha1).toHex());
        }
        lineas.sort();
    }
    return porBase;
}

// The digest of each base's listing after the first start, by engine. A change to what
// a first start writes (a table, a field, a seed row) changes its base's digest: the
// failure names the base and the digest it now has.
QHash<QString, QString> esperadas(Motor motor)
{
    if (motor == Motor::SQLite)
        return {
            { "comodos", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
            { "dalvex_prueba", "8ee072ead6994a6933d93fda6a1aa50e3bc80c0e" },
            { "develmor", "8dfe4b56749078906f0ff71658452607f4603c59" },
            { "kum_baselist", "56b0578e266dad91b6bafdb0eed03585b21e5fad" },
            { "kum_ejer<aa>_prueba", "2fc29735e146ff59ad25bb7747c65c0c2bf06feb" },
            { "kum_prueba", "464bd5377549d04bafba656b56d3d21256a26fd1" },
            { "listatbq", "062e42ec82535af3a912e7ab4d9ca34d6c4a4ef0" },
            { "velmor", "02a7a4eeb68b110e6ee3b29fb6f2db6f757accfe" },
        };
    return {
            { "comodos", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
            { "dalvex_prueba", "0a268cb17b6eb69df063e8e501881faa6857037b" },
            { "develmor", "3fb5a58ea8abe2edf49e1fed12471b4f4c4391cc" },
            { "kum_baselist", "c19e36dc720eccbf2111c07101d00895d3f0e0ae" },
            { "kum_ejer<aa>_prueba", "364c616c8889f714f24124ae80a15406cfeebbd7" },
            { "kum_prueba", "220eb894be0d4a4b208e79cc1e79ca10cd30f115" },
            { "listatbq", "8ede6ce3fd1355165ddaabde14f05d222483bc16" },
            { "velmor", "b42e027b65b78e450c1cb33a7d07644d899e5923" },
        };
}

} // namespace

void TstInstalacionNueva::cleanup()
{
    LimpiaPrograma();
}

void TstInstalacionNueva::primeraVez()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    ConductorVentanas conductor;
    const bool pg = motor == Motor::PostgreSQL;
    PreparaInstalacionNueva(e, s, motor);
    // The session the program would open, opened here so that it can be watched.
    if (pg)
        QVERIFY(s.sesion().abrePostgres(s.parametros()));
    e.cajas().teclea("C").teclea(pg ? "SQL" : "A2000").teclea("C").teclea("C").teclea("C");
    if (!pg)
        e.cajas().si().si().si();
    std::unique_ptr<AAA_PrincipalAdo> w;
    int sentencias = 0;
    int idas = 0;
    {
        CuentaSentencias cuenta(Base(&s.sesion(), QStringLiteral("velmor")));
        w = Main();
        sentencias = cuenta.cuenta();
        idas = cuenta.idas();
    }
    QVERIFY(w && w->isVisible());
    QCOMPARE(e.cajas().pendientes(), 0);
    // What the first start leaves in each base is what it always left.
    const QHash<QString, QStringList> v = volcado(s.sesion());
    QStringList distintas;
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        const QString huella = QString::fromLatin1(
            QCryptographicHash::hash(it->join(QChar('\n')).toUtf8(), QCryptographicHash::Sha1).toHex());
        if (esperadas(motor).value(it.key()) != huella)
            distintas << it.key() + " " + huella;
    }
    QVERIFY2(distintas.isEmpty(), qPrintable(distintas.join(", ")));
    QCOMPARE(v.size(), esperadas(motor).size());

    // Rows go in sets and the checks of tables and fields ask no statement each: a
    // first start that writes row by row again takes several times these.
    qInfo("first start: %d statements, %d round trips", sentencias, idas);
    QVERIFY2(pg ? idas <= 2000 : sentencias <= 3000, qPrintable(QString::number(pg ? idas : sentencias)));
    e.cajas().si();
    QVERIFY(w->close());
}

QTEST_MAIN(TstInstalacionNueva)
#include "tst_instalacionnueva.moc"
