// Times the search over a table of 100,000 rows: the first page, a page deep in the
// table, and the search dialog opened on it.
// Usage: bench_busca [rows] [host port user database]  (PostgreSQL when given)

#include "core/ConsultaBusca.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "shell/frmBusca.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

using namespace velmor;

namespace {

QTextStream out(stdout);

// Median of several runs, in milliseconds.
double mide(int veces, const std::function<void()>& f)
{
    QList<double> t;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer r;
        r.start();
        f();
        t << r.nsecsElapsed() / 1e6;
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

bool llena(const Base& b, int filas)
{
    if (!CreaTablaSiFalta(b, QStringLiteral("Cuenta"),
                          {{"Cdct", "text", 12, {}}, {"Txct", "text", 40, {}}, {"Saldo", "currency", 0, {}}},
                          {{"Cdct", "Cdct", false}}))
        return false;
    Transaccion t(b.sesion());
    QSqlQuery q(b.db());
    q.prepare(QStringLiteral("INSERT INTO ") + b.tabla(QStringLiteral("Cuenta"))
              + QStringLiteral(" (Cdct, Txct, Saldo) VALUES (?, ?, ?)"));
    // Keys not in insertion order, so that the order comes from the index.
    for (int i = 0; i < filas; ++i) {
        const int k = int((qint64(i) * 7919) % filas);
        q.addBindValue(QStringLiteral("43%1").arg(k, 10, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("Cuenta %1").arg(k));
        q.addBindValue(k * 1.25);
        if (!q.exec())
            return false;
    }
    return t.confirma();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int filas = args.size() > 1 ? args[1].toInt() : 100000;
    QTemporaryDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());

    Sesion s;
    const bool pg = args.size() > 5;
    if (pg) {
        ParametrosServidor p;
        p.host = args[2];
        p.puerto = args[3].toInt();
        p.usuario = args[4];
        p.baseDatos = args[5];
        if (!s.abrePostgres(p))
            return 1;
    } else if (!s.abreSqlite(dir.filePath(QStringLiteral("principal.db")))) {
        return 1;
    }
    const QString esquema = QStringLiteral("bench%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000);
    s.adjunta(esquema, pg ? QString() : dir.filePath(esquema + QStringLiteral(".db")));
    Base b(&s, esquema);
    Estado().sesion = &s;

    QElapsedTimer r;
    r.start();
    if (!llena(b, filas)) {
        out << "fill failed\n";
        return 1;
    }
    Ejecuta(b, pg ? QStringLiteral("ANALYZE ") + b.tabla(QStringLiteral("Cuenta")) : QStringLiteral("ANALYZE"));
    out << (pg ? "PostgreSQL" : "SQLite") << ", " << filas << " rows filled in " << r.elapsed() << " ms\n";

    ConsultaBusca c;
    c.base = b;
    c.tabla = QStringLiteral("Cuenta");
    c.campos = {QStringLiteral("Recno"), QStringLiteral("Cdct"), QStringLiteral("Txct"), QStringLiteral("Saldo")};
    c.orden = QStringLiteral("Cdct");
    PaginaBusca p;
    out << "first page (127 rows):        " << mide(20, [&] { c.adelante({}, 127, p); }) << " ms\n";
    // A cursor on a row 99% down the table.
    auto q = Consulta(b, QStringLiteral("SELECT Cdct, RECNO FROM ") + b.tabla(QStringLiteral("Cuenta"))
                             + QStringLiteral(" ORDER BY Cdct, RECNO LIMIT 1 OFFSET ") + QString::number(filas * 99 / 100));
    CursorBusca hondo;
    if (q && q->next())
        hondo = CursorBusca{true, false, q->value(0), q->value(1)};
    CursorBusca medio = hondo;
    medio.clave = QStringLiteral("43%1").arg(filas / 2, 10, 10, QLatin1Char('0'));
    out << "page after row 50%:           " << mide(20, [&] { c.adelante(medio, 128, p); }) << " ms\n";
    out << "page after row 99%:           " << mide(20, [&] { c.adelante(hondo, 128, p); }) << " ms\n";
    out << "page before row 99%:          " << mide(20, [&] { c.atras(hondo, 128, p); }) << " ms\n";
    out << "last page:                    " << mide(20, [&] { c.atras({}, 128, p); }) << " ms\n";
    c.descendente = true;
    out << "first page, descending:       " << mide(20, [&] { c.adelante({}, 127, p); }) << " ms\n";
    c.descendente = false;
    c.condiciones = {{QStringLiteral("Cdct LIKE ?") + ClausulaEscape(), {PatronEmpiezaPor(QStringLiteral("430000099"))}}};
    out << "first page, prefix filter:    " << mide(5, [&] { c.adelante({}, 127, p); }) << " ms\n";

    TipoYfkSql& y = YfkSql();
    y.ConexionBusca = b;
    y.Tabla = QStringLiteral("Cuenta");
    y.Campos = QStringLiteral("Recno, Cdct, Txct, Saldo");
    y.CampoOrden = QStringLiteral("Cdct");
    y.TipoCampo = QStringLiteral("TEXTO");
    y.Operador = QStringLiteral(">=");
    out << "search dialog opened and shown: " << mide(10, [&] {
        PreparaBusca();
        frmBusca f;
        f.show();
        app.processEvents();
        f.cmdMas()->click();
        f.close();
    }) << " ms (with one page more)\n";
    y.ValorDesde = QStringLiteral("43%1").arg(filas * 99 / 100, 10, 10, QLatin1Char('0'));
    out << "search dialog from a start value at 99%: " << mide(10, [&] {
        PreparaBusca();
        frmBusca f;
        f.show();
        app.processEvents();
        f.close();
    }) << " ms\n";
    out.flush();
    return 0;
}
