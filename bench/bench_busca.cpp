// Times the search over a table of 100,000 rows: the first page, a page deep in the
// table, and the search dialog opened on it. Then the ratio of a round of those pages
// to a raw baseline on the same SQLite file: the same selects through the SQLite C API,
// prepared once and run again for every page (on the embedded engine, a base of its
// own when the figures come from PostgreSQL).
// Usage: bench_busca [rows] [host port user database]  (PostgreSQL when given)

#include "core/ConsultaBusca.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "shell/frmBusca.h"

#include "Medida.h"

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

// Goal for a round of pages over the raw selects (about 1.9 on the development machine).
constexpr double kMeta = 3.5;

QTextStream out(stdout);

// Median of several runs, in milliseconds.
double mide(int veces, const std::function<void()>& f)
{
    medida::Tiempos t;
    for (int i = 0; i < veces; ++i)
        t.mide(f);
    return t.mediana();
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
        // 7919 is prime, so k runs once through each value from 0 to filas - 1, unless filas is a
        // multiple of it. With 100,000 rows, i = 1 gives 7919 and i = 13 gives 102947 % 100000 =
        // 2947. The product is taken in 64 bits because it passes the int range from about 271,000
        // rows on.
        const int k = int((qint64(i) * 7919) % filas);
        // Zero padding to ten digits makes text order the same as number order: k = 7919 gives
        // 430000007919, twelve characters, the width of Cdct. The cursor and the start value below
        // rebuild keys with this same format.
        q.addBindValue(QStringLiteral("43%1").arg(k, 10, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("Cuenta %1").arg(k));
        q.addBindValue(k * 1.25);
        if (!q.exec())
            return false;
    }
    if (!t.confirma())
        return false;
    // Fresh statistics help the planner choose the index over the rows just committed. PostgreSQL
    // is given the one table; SQLite's plain ANALYZE covers the attached bases too.
    const bool pg = b.motor() == Motor::PostgreSQL;
    return Ejecuta(b, pg ? QStringLiteral("ANALYZE ") + b.tabla(QStringLiteral("Cuenta")) : QStringLiteral("ANALYZE"));
}

// A cursor on a row 99% down the table, and one on the key of the row half way.
CursorBusca cursorHondo(const Base& b, int filas)
{
    // Offsets count from 0 and the keys go from 0 to filas - 1, so with 100,000 rows offset 99000
    // lands on key 430000099000. RECNO is read too because it breaks ties between equal keys.
    auto q = Consulta(b, QStringLiteral("SELECT Cdct, RECNO FROM ") + b.tabla(QStringLiteral("Cuenta"))
                             + QStringLiteral(" ORDER BY Cdct, RECNO LIMIT 1 OFFSET ") + QString::number(filas * 99 / 100));
    if (q && q->next())
        return CursorBusca{true, false, q->value(0), q->value(1)};
    return {};
}
CursorBusca cursorMedio(const CursorBusca& hondo, int filas)
{
    // The copy keeps the RECNO of the deep row and changes the key alone, to 430000050000 for
    // 100,000 rows. With no repeated keys, that RECNO decides at most whether the half-way row
    // itself opens the page.
    CursorBusca medio = hondo;
    medio.clave = QStringLiteral("43%1").arg(filas / 2, 10, 10, QLatin1Char('0'));
    return medio;
}

// A row of a raw page: the grid's columns, then the cursor's.
struct FilaCruda {
    sqlite3_int64 recno = 0;
    std::string cdct;
    std::string txct;
    double saldo = 0;
    std::string clave;
    sqlite3_int64 desempate = 0;
};

// The dialog's selects, each prepared once; the page size is bound like the rest.
class BuscaCruda
{
public:
    // A cursor select takes the rows whose key is past the cursor's, or whose key is equal and
    // RECNO is past it. Cdct>= ? is needed beside the OR: without it a row with a smaller key and
    // a larger RECNO would pass, and SQLite would have no bound at which to enter the index. Null
    // keys have selects of their own, so that they can follow the keyed rows in either direction.
    BuscaCruda(sqlite3* db, const std::string& tabla)
        : m_inicio(db, select(tabla, "Cdct IS NOT NULL", "Cdct ASC, RECNO ASC"))
        , m_despues(db, select(tabla, "Cdct IS NOT NULL AND Cdct>= ? AND (Cdct > ? OR RECNO > ?)", "Cdct ASC, RECNO ASC"))
        , m_antes(db, select(tabla, "Cdct IS NOT NULL AND Cdct<= ? AND (Cdct < ? OR RECNO < ?)", "Cdct DESC, RECNO DESC"))
        , m_final(db, select(tabla, "Cdct IS NOT NULL", "Cdct DESC, RECNO DESC"))
        , m_nulos(db, select(tabla, "Cdct IS NULL", "RECNO ASC"))
        , m_nulosAtras(db, select(tabla, "Cdct IS NULL", "RECNO DESC"))
        , m_prefijo(db, select(tabla, "(Cdct LIKE ? ESCAPE '\\') AND Cdct IS NOT NULL", "Cdct ASC, RECNO ASC"))
        , m_prefijoNulos(db, select(tabla, "(Cdct LIKE ? ESCAPE '\\') AND Cdct IS NULL", "RECNO ASC"))
    {
    }
    // anade stops when fila gives false and does not say why, so main calls this after each round
    // to tell an error from the end of the rows.
    bool valida() const
    {
        for (const medida::Sentencia* s : todas())
            if (!s->valida() || !s->error().empty())
                return false;
        return true;
    }

    // Up to n rows from the first one, after a row, before a row, or the last ones;
    // rows with no key come after the rest.
    void primera(int n, std::vector<FilaCruda>& p) { lee(m_inicio.con({}), n, p, &m_nulos); }
    void despues(const FilaCruda& c, int n, std::vector<FilaCruda>& p) { lee(cursor(m_despues, c), n, p, &m_nulos); }
    // Reads backwards from the cursor, nearest row first, so that LIMIT keeps the rows next to it;
    // the reverse then puts the page in ascending order. No null keys are added, since they sort
    // after any keyed row.
    void antes(const FilaCruda& c, int n, std::vector<FilaCruda>& p)
    {
        lee(cursor(m_antes, c), n, p, nullptr);
        std::reverse(p.begin(), p.end());
    }
    // Built from the end: null keys by falling RECNO, then keyed rows from the highest down, and
    // one reverse over both. If 3 rows had null keys, a page of 128 would hold 125 keyed rows
    // followed by those 3.
    void ultima(int n, std::vector<FilaCruda>& p)
    {
        p.clear();
        anade(m_nulosAtras.con({}), n, p);
        anade(m_final.con({}), n - int(p.size()), p);
        std::reverse(p.begin(), p.end());
    }
    void primeraDescendente(int n, std::vector<FilaCruda>& p) { lee(m_final.con({}), n, p, &m_nulosAtras); }
    // A null Cdct matches no LIKE, so the second select finds nothing; it is stepped just when the
    // first leaves the page short.
    void primeraCon(const std::string& patron, int n, std::vector<FilaCruda>& p)
    {
        p.clear();
        anade(m_prefijo.con({patron}), n, p);
        anade(m_prefijoNulos.con({patron}), n - int(p.size()), p);
    }

private:
    // LIMIT comes last so that its placeholder has the highest number, which anade relies on. The
    // column order is the one in which anade fills FilaCruda.
    static std::string select(const std::string& tabla, const char* donde, const char* orden)
    {
        return "SELECT Recno, Cdct, Txct, Saldo, Cdct, RECNO FROM " + tabla + " WHERE " + donde + " ORDER BY " + orden
               + " LIMIT ?";
    }
    static medida::Sentencia& cursor(medida::Sentencia& s, const FilaCruda& c)
    {
        s.con({c.clave, c.clave});
        s.entero(3, c.desempate);
        return s;
    }
    void lee(medida::Sentencia& s, int n, std::vector<FilaCruda>& p, medida::Sentencia* nulos)
    {
        p.clear();
        anade(s, n, p);
        if (nulos)
            anade(nulos->con({}), n - int(p.size()), p);
    }
    // The statement's values are bound; the limit is its last value.
    static void anade(medida::Sentencia& s, int n, std::vector<FilaCruda>& p)
    {
        // Zero means the page is full already. A negative value must not reach the bind, since
        // SQLite takes a negative LIMIT as no limit.
        if (n <= 0)
            return;
        // The count is 1 for a plain page, 2 with a pattern and 4 with a cursor.
        s.entero(sqlite3_bind_parameter_count(s.st()), n);
        while (s.fila())
            p.push_back({s.enteroDe(0), s.textoDe(1), s.textoDe(2), s.realDe(3), s.textoDe(4), s.enteroDe(5)});
        // SQLite refuses new values on a statement that was stepped and not reset, and these
        // statements are used again in the next round.
        s.reinicia();
    }
    std::vector<const medida::Sentencia*> todas() const
    {
        return {&m_inicio, &m_despues, &m_antes, &m_final, &m_nulos, &m_nulosAtras, &m_prefijo, &m_prefijoNulos};
    }
    medida::Sentencia m_inicio, m_despues, m_antes, m_final, m_nulos, m_nulosAtras, m_prefijo, m_prefijoNulos;
};

} // namespace

// Exit codes: 0 when the ratio meets kMeta, 3 when it does not, 1 when a base cannot be prepared
// or the raw pages differ.
int main(int argc, char* argv[])
{
    medida::LeeTamano(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int filas = medida::EsPequeno() ? 500 : args.size() > 1 ? args[1].toInt() : 100000;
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
    // The last digits of the clock in milliseconds make it unlikely that llena finds a table from
    // an earlier run on the same server. A clock ending in 12345 gives bench12345.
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
    out << (pg ? "PostgreSQL" : "SQLite") << ", " << filas << " rows filled in " << r.elapsed() << " ms\n";

    ConsultaBusca c;
    c.base = b;
    c.tabla = QStringLiteral("Cuenta");
    c.campos = {QStringLiteral("Recno"), QStringLiteral("Cdct"), QStringLiteral("Txct"), QStringLiteral("Saldo")};
    c.orden = QStringLiteral("Cdct");
    PaginaBusca p;
    out << "first page (127 rows):        " << mide(20, [&] { c.adelante({}, 127, p); }) << " ms\n";
    const CursorBusca hondo = cursorHondo(b, filas);
    const CursorBusca medio = cursorMedio(hondo, filas);
    out << "page after row 50%:           " << mide(20, [&] { c.adelante(medio, 128, p); }) << " ms\n";
    out << "page after row 99%:           " << mide(20, [&] { c.adelante(hondo, 128, p); }) << " ms\n";
    out << "page before row 99%:          " << mide(20, [&] { c.atras(hondo, 128, p); }) << " ms\n";
    out << "last page:                    " << mide(20, [&] { c.atras({}, 128, p); }) << " ms\n";
    c.descendente = true;
    out << "first page, descending:       " << mide(20, [&] { c.adelante({}, 127, p); }) << " ms\n";
    // Back to ascending, because c is copied for the round further down.
    c.descendente = false;
    // The prefix matches keys 99000 to 99999 of 100,000, more than enough to fill the page; with
    // the 500 rows of the small size it matches none.
    const QString patron = PatronEmpiezaPor(QStringLiteral("430000099"));
    c.condiciones = {{QStringLiteral("Cdct LIKE ?") + ClausulaEscape(), {patron}}};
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

    // The round of pages against the raw selects, on the embedded engine.
    Sesion local;
    // With SQLite the round uses the base already filled. With PostgreSQL a second one is filled,
    // and local has to outlive br, which is built on its address.
    Base br = b;
    if (pg) {
        if (!local.abreSqlite(dir.filePath(QStringLiteral("local.db")))
            || !local.adjunta(esquema, dir.filePath(esquema + QStringLiteral(".db")))
            || !llena(Base(&local, esquema), filas)) {
            out << "embedded base for the ratio not filled\n";
            return 1;
        }
        br = Base(&local, esquema);
    }
    medida::Conexion crudo(dir.filePath(QStringLiteral("crudo.db")).toStdString());
    if (!crudo.valida() || !crudo.adjuntaLasDe(br.db())) {
        out << "raw connection not opened\n";
        return 1;
    }
    BuscaCruda busca(crudo.db(), br.tabla(QStringLiteral("Cuenta")).toStdString());
    ConsultaBusca ca = c;
    ca.base = br;
    ca.condiciones.clear();
    ConsultaBusca cd = ca;
    cd.descendente = true;
    ConsultaBusca cp = ca;
    cp.condiciones = c.condiciones;
    // Read again from br, since a RECNO belongs to the base that gave it.
    const CursorBusca hondoR = cursorHondo(br, filas);
    const CursorBusca medioR = cursorMedio(hondoR, filas);
    const FilaCruda hondoC{0, {}, {}, 0, hondoR.clave.toString().toStdString(), hondoR.desempate.toLongLong()};
    FilaCruda medioC = hondoC;
    medioC.clave = medioR.clave.toString().toStdString();
    const std::string patronC = patron.toStdString();

    // Rows of each page of a round, the same from both.
    QList<int> filasPrograma;
    QList<int> filasCrudo;
    medida::Tiempos programa;
    medida::Tiempos raw;
    std::vector<FilaCruda> pc;
    for (int i = 0; i < 20; ++i) {
        filasPrograma.clear();
        filasCrudo.clear();
        // A failed page is noted as -1, a count the raw side cannot give, so it ends the run at
        // the comparison below.
        auto anota = [&](bool bien) { filasPrograma << (bien ? int(p.filas.size()) : -1); };
        // The seven pages follow the same order as the raw ones, since the counts are matched by
        // position. With 500 rows both lists read 127, 128, 4, 128, 128, 127, 0: the cursor at 99%
        // is key 495, with four rows after it.
        programa.mide([&] {
            anota(ca.adelante({}, 127, p));
            anota(ca.adelante(medioR, 128, p));
            anota(ca.adelante(hondoR, 128, p));
            anota(ca.atras(hondoR, 128, p));
            anota(ca.atras({}, 128, p));
            anota(cd.adelante({}, 127, p));
            anota(cp.adelante({}, 127, p));
        });
        raw.mide([&] {
            busca.primera(127, pc);
            filasCrudo << int(pc.size());
            busca.despues(medioC, 128, pc);
            filasCrudo << int(pc.size());
            busca.despues(hondoC, 128, pc);
            filasCrudo << int(pc.size());
            busca.antes(hondoC, 128, pc);
            filasCrudo << int(pc.size());
            busca.ultima(128, pc);
            filasCrudo << int(pc.size());
            busca.primeraDescendente(127, pc);
            filasCrudo << int(pc.size());
            busca.primeraCon(patronC, 127, pc);
            filasCrudo << int(pc.size());
        });
        if (filasPrograma != filasCrudo || !busca.valida()) {
            out << "the raw pages differ from the program's\n";
            out.flush();
            return 1;
        }
    }
    out << "round of 7 pages on SQLite:   " << programa.mediana() << " ms\n";
    // QTextStream holds text in its own buffer, so it is flushed before ImprimeRatio, which is not
    // given this stream.
    out.flush();
    return medida::ImprimeRatio("bench_busca", programa.mediana(), raw.mediana(), kMeta) ? 0 : 3;
}
