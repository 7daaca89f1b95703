// Balance settlement of a large property: 999 owners with their accounts and sums,
// 500 selected movements. Times the selection, the work table with its relation rows,
// the balances and the posting (500 cancellations with their counter-movements and
// the result line, each into the yearly sums), SQLite in a temporary folder. Each
// round works on a property of its own.
// The raw baseline writes the same rows in the same run through the SQLite C API:
// the same selection, the work table and its five relation rows, the five balance
// reads, the three counters, each movement cancelled, each new movement inserted and
// added to its sums row, and the semaphore row, each statement prepared once per round.

#include "PuestoBench.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunComodos.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "properties/FunCoefPorCol.h"
#include "properties/FunMayoresFinca.h"
#include "properties/RevisionLiq.h"
#include "schema/AbreBaseKum.h"
#include "schema/AbreBaseVelmor.h"
#include "schema/FlsDalVex.h"
#include "settlement/FunBalLiq.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

using namespace velmor;

namespace
{

// Goal of the issue: within 3 times the raw round, and under one second.
constexpr double kMeta = 3;
// Upper limit in milliseconds for the median of the whole program round, checked apart from the
// ratio: missing either one makes main return 3.
constexpr double kTopeMs = 1000;

// 999 is the most owners that Codigo3 can number with three digits; a longer code would change the
// length of the account built from it.
int kPropietarios() { return medida::Tamano(999, 5); }
int kMovimientos() { return medida::Tamano(500, 20); }
int kVueltas() { return medida::Tamano(3, 1); }

// Leaves the session ready for siembra. The order matters: the session must be open before bases
// are attached, and the tables must exist before the titles and the counter go in.
bool prepara(QTemporaryDir& dir, Sesion& sesion)
{
    if (!medida::AbrePuestoBench(dir, sesion))
        return false;
    medida::PonEjercicio2024(30);
    EstadoSesion& e = Estado();
    if (!AbreBaseDeVelmor(false) || !AbreBaseKum(false) || !AbreBaseComodos())
        return false;
    sesion.adjunta("velmor_bench", dir.filePath("velmor_bench.db"));
    // From here the global state points at the newly attached schema, so the tables created below
    // and the rounds that read Estado() use the benchmark's own file.
    e.ConexionVelmor = Base(&sesion, "velmor_bench");
    sesion.adjunta("dalvex_bench", dir.filePath("dalvex_bench.db"));
    e.ConexionDalVex = Base(&sesion, "dalvex_bench");
    const MedidasDalVex m = medida::MedidasEjercicio2024();
    const Base& d = e.ConexionDalVex;
    if (!(CreaTablaGranGuia(e.ConexionVelmor) && CreaTablasDalVex(d, m)))
        return false;
    // Deleting before inserting leaves one row per title, whether or not the table creation had
    // already put that code there.
    for (const char* t : { "4202", "1172", "1292", "4302", "5722" }) {
        Ejecuta(d, "DELETE FROM " + d.tabla("Titulo") + " WHERE CdTi = ?", { QString(t) });
        if (!Ejecuta(d, "INSERT INTO " + d.tabla("Titulo") + " (CdTi, TxTi, ActPas) VALUES (?, 'MAYOR', 'A')", { QString(t) }))
            return false;
    }
    // Counter LQ starts at 0; the raw posting raises it together with NC and AS.
    return Ejecuta(d, "INSERT INTO " + d.tabla("ContarDalVex")
            + " (CdCnt, TxCnt, CntAuto, CtrlDia, CntAnte, CntActu) VALUES ('LQ', 'Liquidaciones', 'S', 'N', 0, 0)");
}

// A property with its owners, their accounts and sums, and its movements.
bool siembra(const QString& cdFin)
{
    const EstadoSesion& e = Estado();
    const Base& k = e.DaoBaseKum;
    const Base& d = e.ConexionDalVex;
    QList<QVariantList> propietarios, cuentas, sumas, movtos;
    // One account per title for the property: for property 002 they are 4202002, 1172002, 1292002
    // and 5722002.
    for (const char* m : { "4202", "1172", "1292", "5722" })
        cuentas << QVariantList { QString(m) + cdFin, "CUENTA" };
    for (int p = 1; p <= kPropietarios(); ++p) {
        // Owner 7 of property 002 gets account 4302002007, and its sums row the key 4302002007001,
        // which is the account followed by section 001. The opening balance is the owner's number.
        const QString cd = medida::Codigo3(p);
        const QString ct = "4302" + cdFin + cd;
        propietarios << QVariantList { cdFin, cd, "PROPIETARIO " + cd };
        cuentas << QVariantList { ct, "PROPIETARIO " + cd };
        sumas << QVariantList { ct + "001", ct, "001", "", QVariant::fromValue(Importe::deEntero(p)) };
    }
    // Every fourth movement is income (1172, H) and the other three are expenses (4202, D): 125
    // and 375 of 500. Months run from 1 to 3 and days from 1 to 28, so each date exists and falls
    // inside the settled quarter. Amounts start at 12.345 and grow by 0.01 per movement, so that
    // they differ.
    for (int i = 0; i < kMovimientos(); ++i)
        movtos << QVariantList { (i % 4 ? "4202" : "1172") + cdFin, "001", QDate(2024, 1 + i % 3, 1 + i % 28),
            QVariant::fromValue(Importe::deDiezmilesimas(123450 + 100 * i)), i % 4 ? "D" : "H", "P", "MOVIMIENTO" };
    return Ejecuta(k, "INSERT INTO " + k.tabla("Finca") + " (CdFin, SeConFin) VALUES (?, '001')", { cdFin })
        && InsertaFilas(k, "Propi", { "CdFin", "CdPro", "TxPropi" }, propietarios)
        && InsertaFilas(d, "Cuenta", { "CdCt", "TxCt" }, cuentas)
        && InsertaFilas(d, "SubCta24", { "QueKey", "CdCt", "CdSe", "Dstn", "SldIni" }, sumas)
        && InsertaFilas(d, "Movtos", { "CdCt", "CdSe", "Chafe", "Pts", "DoH", "CSiCan", "TxCo" }, movtos);
}

// The titles and dates must agree with siembra and with the literals of rondaCruda; otherwise the
// two rounds would select different movements.
EntradaBalLiq entrada(const QString& cdFin)
{
    EntradaBalLiq e;
    e.cdFin = cdFin;
    e.cdSe = "001";
    e.mayorPG = "1292";
    e.mayorGtos = "4202";
    e.mayorIngr = "1172";
    e.fechaIni = "01/01/2024";
    e.fechaFin = "31/03/2024";
    e.conta = true;
    e.modelo = "00";
    return e;
}

// Selection, work table, balances and posting, as the window runs them.
bool rondaPrograma(const QString& cdFin, double& listado, double& posting)
{
    QElapsedTimer t;
    t.start();
    EntradaBalLiq e = entrada(cdFin);
    // The property's revision, recorded at Continue as the window does.
    bool leida = false;
    // A revision that cannot be read is recorded as -1.
    e.revLiq = LeeRevisionLiq(cdFin, leida).value_or(-1);
    // A selection of any other size fails the round, since its time could not be compared with the
    // raw one.
    const auto movtos = SeleccionaMovtosBalLiq(e);
    if (!movtos || movtos->size() != kMovimientos())
        return false;
    ComodoBalLiq c;
    if (!GeneraComodoMovtos(*movtos, e.mayorGtos, c) || !CompletaComodo(c))
        return false;
    const auto s = CalculaSaldosBalLiq(e, c.TotGtos, c.TotIngr);
    // The first time ends here, with the balances computed; the clock then restarts so that the
    // posting is measured alone.
    listado = t.nsecsElapsed() / 1e6;
    t.restart();
    // Testing s first keeps SldPeri from being read when the balances could not be computed.
    const bool bien = s && ContabilizaBalLiq(e, *movtos, s->SldPeri) == FinContaBalLiq::Hecha;
    posting = t.nsecsElapsed() / 1e6;
    // Removing the work table is left out of both partial times, but main's own clock still counts
    // it in the whole round.
    BorraComodo(c);
    return bien;
}

// The same rows written straight through the C API.
bool rondaCruda(medida::Conexion& c, medida::Conexion& aparte, const std::string& cdFin, const std::string& dalvex,
    const std::string& comodos, const std::string& kum, int vuelta)
{
    using medida::Sentencia;
    // Closing date of entrada() in ISO form, used for the cancellations and for the new movements.
    const std::string fecha = "2024-03-31";
    struct Movto {
        sqlite3_int64 recno;
        std::string cdCt, chafe, txCo, doh;
        double pts;
    };
    std::vector<Movto> m;
    {
        // The date range is half open: from 1 January up to, but not including, 1 April, which
        // takes in the whole of 31 March.
        Sentencia q(c.db(),
            "SELECT RECNO, CdCt, Chafe, TxCo, DoH, Pts FROM " + dalvex
                + ".Movtos WHERE Chafe >= ? AND Chafe < ? AND ((CdCt = ? AND CdSe = '001' AND CSiCan = 'P') OR "
                  "(CdCt = ? AND CdSe = '001' AND CSiCan = 'P')) ORDER BY CdCt, Chafe, RECNO");
        for (q.con({ "2024-01-01", "2024-04-01", "4202" + cdFin, "1172" + cdFin }); q.fila();)
            m.push_back({ q.enteroDe(0), q.textoDe(1), q.textoDe(2), q.textoDe(3), q.textoDe(4), q.realDe(5) });
    }
    if (m.size() != size_t(kMovimientos())) {
        std::fprintf(stderr, "raw selection: %zu movements\n", m.size());
        return false;
    }
    // The round number keeps the names apart: CRUDO0, CRUDO1 and so on. The table is dropped at
    // the end of a successful round.
    const std::string tabla = comodos + ".CRUDO" + std::to_string(vuelta);
    // In SQLite the schema goes before the index name and the table after ON stays unqualified.
    // From here on bien gathers the result: once it is false, the && chains skip the remaining
    // writes and control reaches the rollback below.
    bool bien = c.ejecuta(("CREATE TABLE " + tabla + " (RECNO INTEGER PRIMARY KEY AUTOINCREMENT, GoI TEXT, Fecha TEXT, "
                           "ElRecno INTEGER, Orden TEXT, TxCo TEXT, Pts REAL)").c_str())
        && c.ejecuta(("CREATE UNIQUE INDEX " + tabla + "_COMODOLS ON CRUDO" + std::to_string(vuelta)
                         + " (GoI, Fecha, ElRecno, Orden)").c_str())
        && c.ejecuta("BEGIN");
    // Prepared only now because SQLite needs the table to exist when it compiles the statement.
    Sentencia fila(c.db(), "INSERT INTO " + tabla + " (GoI, Fecha, ElRecno, Orden, TxCo, Pts) VALUES (?, ?, ?, ?, ?, ?)");
    // Shared by the movement rows and the relation rows. The statement is reset before binding, as
    // SQLite refuses new values on one still running.
    const auto anade = [&](const std::string& goi, const std::string& f, sqlite3_int64 r, const char* o, double pts) {
        fila.reinicia();
        fila.texto(1, goi);
        fila.texto(2, f);
        fila.entero(3, r);
        fila.texto(4, o);
        fila.texto(5, "MOVIMIENTO");
        fila.real(6, pts);
        return fila.corre();
    };
    for (const Movto& x : m)
        bien = bien && anade(x.cdCt.substr(0, 4) == "4202" ? "G" : "I", x.chafe, x.recno, "D", x.pts);
    bien = bien && c.ejecuta("COMMIT");
    // Position 0 adds up the expenses (G) and position 1 the income (I); their difference becomes
    // the result line of the posting.
    double tot[2] = { 0, 0 };
    {
        Sentencia q(c.db(), "SELECT GoI, Pts FROM " + tabla + " ORDER BY GoI, Fecha, ElRecno, Orden");
        for (q.con({}); q.fila();)
            tot[q.textoDe(0) == "G" ? 0 : 1] += q.realDe(1);
    }
    bien = bien && c.ejecuta("BEGIN");
    // The first letter is GoI and the rest Orden: "GB" gives G and B. With record number 0 and
    // different letters, the five rows cannot clash in the unique index.
    for (const char* o : { "GB", "GF", "IA", "IB", "IF" })
        bien = bien && anade(std::string(1, o[0]), "2024-01-01", 0, o + 1, 0);
    bien = bien && c.ejecuta("COMMIT");
    // The bank account is the one of the property's section.
    std::string seccion = "XXX";
    {
        Sentencia q(c.db(), "SELECT SeConFin FROM " + kum + ".Finca WHERE CdFin = ?");
        if (q.con({ cdFin }).fila())
            seccion = q.textoDe(0);
    }
    // The LIKE pattern gathers all the owners' accounts of the property, while the other three
    // conditions each name one account.
    for (const std::string& cond : { std::string("CdCt LIKE '4302" + cdFin + "%'"), "CdCt = '1432" + cdFin + "'",
             "CdCt = '5722" + seccion + "'", "CdCt = '1292" + cdFin + "'" }) {
        Sentencia q(c.db(), "SELECT SldIni, DebFis01, HabFis01, DebFis02, HabFis02, DebFis03, HabFis03 FROM " + dalvex
                + ".SubCta24 WHERE " + cond + " AND CdSe = '001'");
        double s = 0;
        // The sum is thrown away; the loop is there so that the rows are stepped through and their
        // columns converted, which is the work being timed.
        for (q.con({}); q.fila();)
            s += q.realDe(0) + q.realDe(1) - q.realDe(2);
        (void)s;
    }
    // The posting under the semaphore, with its three counters.
    Sentencia rojo(aparte.db(), "UPDATE " + dalvex + ".SemaDalVex SET Estado = 'R' WHERE Codigo = 'S' AND Estado = 'V'");
    // Both semaphore statements belong to the second connection, so each change commits by itself,
    // outside the posting's transaction, and a rollback of the posting cannot undo it.
    Sentencia verde(aparte.db(), "UPDATE " + dalvex + ".SemaDalVex SET Estado = 'V' WHERE Codigo = 'S'");
    // Red must be set before BEGIN IMMEDIATE: that takes the write lock on the attached bases, and
    // the second connection would then wait for the first.
    bien = bien && rojo.con({}).corre() && c.ejecuta("BEGIN IMMEDIATE");
    Sentencia contador(c.db(), "UPDATE " + dalvex + ".ContarDalVex SET CntActu = COALESCE(CntActu, 0) + 1 WHERE CdCnt = ?");
    bien = bien && contador.con({ "LQ" }).corre() && contador.con({ "NC" }).corre() && contador.con({ "AS" }).corre();
    // The last condition leaves an already cancelled movement untouched, which shows below as zero
    // changed rows.
    Sentencia cancela(c.db(),
        "UPDATE " + dalvex + ".Movtos SET CSiCan = 'C', EfCan = ?, NdCancel = 1 WHERE RECNO = ? AND CSiCan <> 'C'");
    Sentencia alta(c.db(),
        "INSERT INTO " + dalvex + ".Movtos (CdCt, CSiCan, CdDo, NdAs, Chafe, EfDo, Pts, DoH, TxCo, OrdAsto, CdSe, CdAs) "
                                 "VALUES (?, 'C', 'LQ000001', 1, ?, ?, ?, ?, ?, ?, '001', 'LQ')");
    // OR IGNORE passes over a row that would break a unique key, so the insert can run before
    // every addition without first asking whether the sums row exists.
    Sentencia nueva(c.db(), "INSERT OR IGNORE INTO " + dalvex + ".SubCta24 (QueKey, CdCt, CdSe, Dstn) VALUES (?, ?, '001', '')");
    // COALESCE is needed because NULL plus an amount is NULL in SQL, and a new sums row may have
    // no value yet.
    Sentencia suma(c.db(), "UPDATE " + dalvex + ".SubCta24 SET HabFis03 = COALESCE(HabFis03, 0) + ? WHERE QueKey = ?");
    int orden = 0;
    // Writes one movement and adds its amount to its sums row, making the row first if needed. The
    // captured orden numbers the lines across calls, so with 500 movements the result line is 501.
    const auto nuevo = [&](const std::string& cdCt, double pts, const std::string& doh, const std::string& txCo) {
        alta.reinicia();
        int k = 0;
        // The date is bound twice, for Chafe and for EfDo; k must follow the order of the question
        // marks in alta.
        for (const std::string& t : { cdCt, fecha, fecha })
            alta.texto(++k, t);
        alta.real(++k, pts);
        alta.texto(++k, doh);
        alta.texto(++k, txCo);
        alta.entero(++k, ++orden);
        const std::string clave = cdCt + "001";
        // suma mixes a number with a text, so it is bound step by step instead of through con();
        // the comma expression yields the result of its last call, corre().
        return alta.corre() && nueva.con({ clave, cdCt }).corre()
            && (suma.reinicia(), suma.real(1, pts), suma.texto(2, clave), suma.corre());
    };
    for (const Movto& x : m) {
        cancela.reinicia();
        cancela.texto(1, fecha);
        cancela.entero(2, x.recno);
        // The change count must be read before nuevo runs, because its insert and update replace
        // it. The counter-movement keeps account and amount and swaps D and H.
        bien = bien && cancela.corre() && sqlite3_changes(c.db()) == 1
            && nuevo(x.cdCt, x.pts, x.doh == "D" ? "H" : "D", x.txCo);
    }
    // Income less expenses. By the seeded amounts, the small run of 20 movements gives 62.125 -
    // 186.675 = -124.55.
    bien = bien && nuevo("1292" + cdFin, tot[1] - tot[0], "H", "Liquidación al 31/03");
    // Green is set only once COMMIT has released the write lock that the second connection needs.
    // A refused COMMIT falls through to the rollback.
    if (bien && c.ejecuta("COMMIT"))
        return verde.con({}).corre() && c.ejecuta(("DROP TABLE " + tabla).c_str());
    std::fprintf(stderr, "raw posting: %s %s %s %s\n", cancela.error().c_str(), alta.error().c_str(),
        nueva.error().c_str(), suma.error().c_str());
    // The rollback comes first for the same reason: it frees the base so that the semaphore can
    // return to green even after a failed posting.
    c.ejecuta("ROLLBACK");
    verde.con({}).corre();
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the first use of kPropietarios, kMovimientos or kVueltas, which read the
    // flag at each call.
    medida::LeeTamano(argc, argv);
    // Qt reads the platform when QApplication is built, so this has to be set earlier. A value
    // already in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared before the session and the raw connections, so it is destroyed after them and the
    // folder outlives their use of its files.
    QTemporaryDir dir;
    Sesion sesion;
    medida::SiATodo si;
    PonResponder(&si);
    if (!prepara(dir, sesion)) {
        std::fprintf(stderr, "bases not prepared: %s\n", qPrintable(Err().descripcion));
        return 1;
    }
    // A round cancels the movements it selects, so no property can serve twice. With three runs,
    // 001 to 003 go to the program and 004 to 006 to the raw rounds, all seeded outside the timed
    // part.
    for (int i = 0; i < 2 * kVueltas(); ++i)
        if (!siembra(medida::Codigo3(i + 1))) {
            std::fprintf(stderr, "property not seeded: %s\n", qPrintable(Err().descripcion));
            return 1;
        }
    std::printf("Balance settlement, %d owners, %d movements, SQLite, %d runs\n", kPropietarios(), kMovimientos(), kVueltas());
    // Two connections to the same files: the first does the work and the second only moves the
    // semaphore. They are opened after prepara because adjuntaLasDe copies the list of bases
    // attached at that moment.
    medida::Conexion crudo(dir.filePath("crudo.db").toStdString());
    medida::Conexion crudoAparte(dir.filePath("crudo.db").toStdString());
    if (!crudo.valida() || !crudo.adjuntaLasDe(sesion.db()) || !crudoAparte.valida()
        || !crudoAparte.adjuntaLasDe(sesion.db())) {
        std::fprintf(stderr, "raw connection not opened\n");
        return 1;
    }
    const std::string dalvex = Estado().ConexionDalVex.esquema().toStdString();
    const std::string comodos = Estado().BaseComodos.esquema().toStdString();
    const std::string kum = Estado().DaoBaseKum.esquema().toStdString();
    medida::Tiempos programa, raw, listados, postings;
    // Program and raw rounds alternate, so a slow spell of the machine is likelier to touch both
    // medians than just one.
    for (int i = 0; i < kVueltas(); ++i) {
        QElapsedTimer t;
        t.start();
        double a = 0, b = 0;
        if (!rondaPrograma(medida::Codigo3(i + 1), a, b)) {
            std::fprintf(stderr, "program round failed: %s\n", qPrintable(Err().descripcion));
            return 1;
        }
        programa.anota(t);
        listados.anota(a);
        postings.anota(b);
        t.restart();
        // i picks the property from the second half and also names the work table.
        if (!rondaCruda(crudo, crudoAparte, medida::Codigo3(kVueltas() + i + 1).toStdString(), dalvex, comodos, kum, i)) {
            std::fprintf(stderr, "raw round failed\n");
            return 1;
        }
        raw.anota(t);
    }
    medida::ImprimeTiempos("selection, work table and balances", listados);
    medida::ImprimeTiempos("posting (cancellations, entry, sums)", postings);
    medida::ImprimeTiempos("program round (selection to posting)", programa);
    medida::ImprimeTiempos("raw round (C API)", raw);
    PonResponder(nullptr);
    // The median is the middle of three runs, so a single slow round does not decide the result;
    // the small run has just one.
    const bool rapido = programa.mediana() < kTopeMs;
    std::printf("program round under %g ms: %s\n", kTopeMs, rapido ? "yes" : "no");
    const bool enMeta = medida::ImprimeRatio("bench_balliq", programa.mediana(), raw.mediana(), kMeta);
    // Exit codes: 0 when both goals are met, 3 when a round was too slow, 1 above when something
    // failed to run.
    return enMeta && rapido ? 0 : 3;
}
