// Settlement of a large property: 999 owners, 8 columns, 500 pre-settled movements.
// Times the settlement (lines read, history copies, lines, one result row per owner)
// and its posting (500 cancellations with their counter-movements, 999 receipts,
// provision, reserve and rounding, each into the yearly sums), as data. SQLite in a
// temporary folder. Each round works on a property of its own.
// The raw baseline writes the same rows in the same run through the SQLite C API:
// the same reads, the history copies, lines and result rows in batched inserts, each
// movement cancelled, each new movement inserted and added to its sums row, the two
// counters and the semaphore row, in the program's two transactions, each statement
// prepared once per round.

#include "DatosLiquid.h"
#include "PuestoBench.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "properties/FunCoefPorCol.h"
#include "properties/FunMayoresFinca.h"
#include "schema/AbreBaseKum.h"
#include "schema/AbreBaseVelmor.h"
#include "schema/FlsDalVex.h"
#include "schema/FlsLiqDeFin.h"
#include "settlement/FunContaLiq.h"
#include "settlement/FunLiquid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

using namespace velmor;

namespace
{

// Goal of the issue: within 3 times the raw round, and under one second.
constexpr double kMeta = 3;
// Compared in main with the median of whole program rounds, settlement plus posting. It is a
// second condition beside the ratio, and missing either one ends the run with code 3.
constexpr double kTopeMs = 1000;

// Also sets how many properties are seeded, two for each round. LeeTamano has to run before the
// first call, which is why main begins with it.
int kVueltas() { return medida::Tamano(3, 1); }
using medida::liquid::kColumnas;
using medida::liquid::kMovimientos;
using medida::liquid::kPropietarios;

bool prepara(QTemporaryDir& dir, Sesion& sesion)
{
    // The order matters: the data is prepared only once the session is open, and the first failure
    // stops the chain.
    return medida::AbrePuestoBench(dir, sesion) && medida::liquid::PreparaBases(dir, sesion);
}

// The same rows written straight through the C API, in one transaction.
bool rondaCruda(medida::Conexion& c, medida::Conexion& aparte, const std::string& cdFin, const std::string& kum,
    const std::string& dalvex, const std::string& liq)
{
    using medida::Sentencia;
    const std::string fecha = "2024-03-31";
    // Ties the round together: for property 004 it is LQ000004, the key under which the
    // pre-settled rows are read and finally deleted, and the document number of each new movement.
    const std::string nd = "LQ000" + cdFin;
    // The semaphore row on its own connection, red and green around each transaction.
    Sentencia rojo(aparte.db(),
        "UPDATE " + dalvex + ".SemaDalVex SET Estado = 'R', Testigo = ? WHERE Codigo = 'S' AND Estado = 'V'");
    // Matching on Testigo releases the row only for the holder that wrote the same text when
    // taking it.
    Sentencia verde(aparte.db(),
        "UPDATE " + dalvex + ".SemaDalVex SET Estado = 'V', Testigo = NULL WHERE Codigo = 'S' AND Testigo = ?");
    const std::string testigo = "00000000000000000000000000000000";
    // Taking needs the count of changed rows as well: if the row is already 'R', the UPDATE still
    // succeeds but changes nothing, so success alone would not prove that the semaphore was taken.
    const auto semaforo = [&](bool pon) {
        return pon ? rojo.con({ testigo }).corre() && sqlite3_changes(aparte.db()) == 1 : verde.con({ testigo }).corre();
    };
    // The semaphore is written before BEGIN IMMEDIATE, because that statement takes the write lock
    // on the attached databases and the second connection could no longer write to them. For the
    // same reason it is released only after COMMIT or ROLLBACK.
    bool bien = semaforo(true) && c.ejecuta("BEGIN IMMEDIATE");
    // Keeps what both transactions need: the first four fields become a settlement line, while
    // recno leads the posting back to the original movement.
    struct Linea {
        int cola, col;
        std::string txCoKum;
        double pts;
        sqlite3_int64 recno;
    };
    std::vector<Linea> lineas;
    {
        Sentencia q(c.db(),
            "SELECT p.Cola, p.NdColumna, p.TxCoKUM, m.Pts, m.DoH, p.RcnoMvto FROM " + liq + ".MvPreLiq p, " + dalvex
                + ".Movtos m WHERE m.RECNO = p.RcnoMvto AND p.CdFin = ? AND p.NdLiq = ? ORDER BY p.Cola");
        // Debits keep their sign and other movements turn negative: 50 with "D" is stored as 50,
        // 50 with "H" as -50.
        for (q.con({ cdFin, nd }); q.fila();)
            lineas.push_back({ int(q.enteroDe(0)), int(q.enteroDe(1)), q.textoDe(2),
                q.textoDe(4) == "D" ? q.realDe(3) : -q.realDe(3), q.enteroDe(5) });
    }
    // Read in full like the program's own reads, but afterwards only the number of rows counts, as
    // the expected size of the history copy.
    std::vector<std::pair<std::string, double>> partes;
    {
        Sentencia q(c.db(), "SELECT CdPro, CdCol, ParDeCol FROM " + kum + ".ParteProp WHERE CdFin = ? ORDER BY CdPro, CdCol");
        for (q.con({ cdFin }); q.fila();)
            partes.emplace_back(q.textoDe(0), q.realDe(2));
    }
    std::vector<std::string> propietarios;
    {
        // All six columns are selected, though only the owner code is kept. The order by CdPro
        // fixes the order of the result rows and of the owners' movements.
        Sentencia q(c.db(), "SELECT CdPro, TxPropi, TxLocal01, PaHonor, ImResLegal, ImProvFon FROM " + kum
                + ".Propi WHERE CdFin = ? ORDER BY CdPro");
        for (q.con({ cdFin }); q.fila();)
            propietarios.push_back(q.textoDe(0));
    }
    // The history copies, the lines and the result rows, in statements of 100 rows.
    const auto lote = [&](const std::string& tabla, const char* campos, int n, int filas) {
        // With n = 2 and filas = 2 the text ends in (?,?),(?,?). SQLite numbers the marks in one
        // run from 1 to n * filas, so callers bind with a single counter that carries on from row
        // to row.
        std::string sql = "INSERT INTO " + tabla + " (" + campos + ") VALUES ";
        std::string g = "(";
        for (int i = 0; i < n; ++i)
            g += i ? ",?" : "?";
        g += ")";
        for (int f = 0; f < filas; ++f)
            sql += (f ? "," : "") + g;
        return sql;
    };
    {
        // The copy is made inside SQLite by one INSERT from a SELECT. The join with DtsGrals
        // supplies type and date, so it must find exactly one such row: none would copy nothing,
        // two would copy each share twice.
        Sentencia h(c.db(),
            "INSERT INTO " + liq + ".HistoParteProp (CdFin, CdPro, TipoLiq, FeLiq, CdCol, ParDeCol) SELECT p.CdFin, "
                "p.CdPro, d.TipoLiq, d.FeLiq, p.CdCol, p.ParDeCol FROM " + kum + ".ParteProp p, " + liq
                + ".DtsGrals d WHERE p.CdFin = ? AND d.CdFin = ? AND d.TipoLiq = 'O' AND d.FeLiq = ?");
        Sentencia hc(c.db(),
            "INSERT INTO " + liq + ".HistoTxDeCol (CdFin, TipoLiq, FeLiq, CdCol, TxDeCol, TotDeCol) SELECT p.CdFin, "
                "d.TipoLiq, d.FeLiq, p.CdCol, p.TxDeCol, p.TotDeCol FROM " + kum + ".TxDeCol p, " + liq
                + ".DtsGrals d WHERE p.CdFin = ? AND d.CdFin = ? AND d.TipoLiq = 'O' AND d.FeLiq = ?");
        // A join that matched too few or too many rows is not an SQL error, hence the comparison
        // with the shares read earlier.
        bien = bien && h.con({ cdFin, cdFin, fecha }).corre() && sqlite3_changes(c.db()) == int(partes.size())
            && hc.con({ cdFin, cdFin, fecha }).corre();
        Sentencia l(c.db(), lote(liq + ".LinLiquid", "CdFin,TipoLiq,FeLiq,Cola,TxCoKUM,NdColumna,Pts,CdPro", 8, 100));
        // The bound keeps lineas[j] inside the vector for a full batch. 500 lines go out in five
        // statements of 8 x 100 = 800 values each.
        for (size_t i = 0; bien && i + 100 <= lineas.size(); i += 100) {
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // each batch starts with this.
            l.reinicia();
            int k = 0;
            for (size_t j = i; j < i + 100; ++j) {
                l.texto(++k, cdFin);
                l.texto(++k, "O");
                l.texto(++k, fecha);
                l.entero(++k, lineas[j].cola);
                l.texto(++k, lineas[j].txCoKum);
                l.entero(++k, lineas[j].col);
                l.real(++k, lineas[j].pts);
                l.texto(++k, "000");
            }
            bien = l.corre();
        }
        // The same builder with a single row, thus one insert per owner. The twelve values are
        // bound in column order: five texts, the amount, two texts and four reals.
        Sentencia p(c.db(), lote(liq + ".CabPuerta", "CdFin,CdPro,TipoLiq,FeLiq,TxCo,PtsLiquid,TxPropi,TxLocal,HonorConIva,ImResLegal,ImProvFon,RbosPdtesProp", 12, 1));
        for (size_t i = 0; bien && i < propietarios.size(); ++i) {
            p.reinicia();
            int k = 0;
            for (const std::string& t : { cdFin, propietarios[i], std::string("O"), fecha, std::string("LIQUIDACION 1T") })
                p.texto(++k, t);
            p.real(++k, 100.0);
            p.texto(++k, "PROPIETARIO");
            p.texto(++k, "PISO");
            for (int r = 0; r < 4; ++r)
                p.real(++k, 1.0);
            bien = p.corre();
        }
    }
    Sentencia fin(c.db(), "UPDATE " + kum + ".Finca SET FaseLiq = 'LIQUID' WHERE CdFin = ?");
    bien = bien && fin.con({ cdFin }).corre();
    // Any earlier failure arrives here through bien, even one from before BEGIN. COMMIT is tried
    // only if all went well, and the semaphore is let go after the rollback.
    if (!bien || !c.ejecuta("COMMIT")) {
        c.ejecuta("ROLLBACK");
        semaforo(false);
        return false;
    }
    // The posting, with its two counters.
    bien = semaforo(false) && semaforo(true) && c.ejecuta("BEGIN IMMEDIATE");
    // COALESCE lets a counter that is still NULL start at 1.
    Sentencia contador(c.db(), "UPDATE " + dalvex + ".ContarDalVex SET CntActu = COALESCE(CntActu, 0) + 1 WHERE CdCnt = ?");
    bien = bien && contador.con({ "NC" }).corre() && contador.con({ "AS" }).corre();
    Sentencia lee(c.db(), "SELECT CdCt, Pts, DoH, CdSe FROM " + dalvex + ".Movtos WHERE RECNO = ?");
    Sentencia cancela(c.db(), "UPDATE " + dalvex + ".Movtos SET CSiCan = 'C', EfCan = ?, NdCancel = ? WHERE RECNO = ?");
    // Nine values are bound; entry number, series and entry type are fixed in the text.
    Sentencia alta(c.db(),
        "INSERT INTO " + dalvex + ".Movtos (CdCt, CSiCan, CdDo, NdAs, Chafe, EfDo, Pts, DoH, TxCo, OrdAsto, CdSe, CdAs) "
                                 "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, '001', 'LQ')");
    // Works as a pair with the next statement: the sums row is created if its key is new and left
    // alone if it exists, so the UPDATE that follows finds a row to add to.
    Sentencia fila(c.db(), "INSERT OR IGNORE INTO " + dalvex + ".SubCta24 (QueKey, CdCt, CdSe, Dstn) VALUES (?, ?, '001', '')");
    Sentencia suma(c.db(), "UPDATE " + dalvex + ".SubCta24 SET DebFis03 = COALESCE(DebFis03, 0) + ? WHERE QueKey = ?");
    // Shared by all calls of nuevo, so the entry is numbered without gaps: after 500
    // counter-movements, the first owner gets 501.
    int orden = 0;
    // Inserts one movement and adds it to its sums row, stopping at the first step that fails. For
    // account 4302004001 the sums key is 4302004001001, the account followed by the series.
    const auto nuevo = [&](const std::string& cdCt, double pts, const char* doh) {
        alta.reinicia();
        int k = 0;
        for (const std::string& t : { cdCt, std::string("P"), nd, fecha, fecha })
            alta.texto(++k, t);
        alta.real(++k, pts);
        alta.texto(++k, doh);
        alta.texto(++k, "LIQUIDACION");
        alta.entero(++k, ++orden);
        const std::string clave = cdCt + "001";
        // The comma expression resets and binds suma within the && chain, so this happens only
        // after the two inserts have succeeded.
        return alta.corre() && fila.con({ clave, cdCt }).corre() && (suma.reinicia(), suma.real(1, pts), suma.texto(2, clave), suma.corre());
    };
    for (size_t i = 0; bien && i < lineas.size(); ++i) {
        lee.reinicia();
        lee.entero(1, lineas[i].recno);
        if (!lee.fila())
            return false;
        // Account and amount are copied out before lee is reset, since a column can't be read
        // after that.
        const std::string cdCt = lee.textoDe(0);
        const double pts = lee.realDe(1);
        lee.reinicia();
        cancela.reinicia();
        cancela.texto(1, fecha);
        // The same entry number that alta writes in NdAs, which links the cancelled movement to
        // the entry cancelling it.
        cancela.entero(2, 1);
        cancela.entero(3, lineas[i].recno);
        bien = cancela.corre() && nuevo(cdCt, pts, "H");
    }
    // Each owner is charged the 100 written as PtsLiquid in the result row. Owner 001 of property
    // 004 is posted to account 4302004001.
    for (size_t i = 0; bien && i < propietarios.size(); ++i)
        bien = nuevo("4302" + cdFin + propietarios[i], 100.0, "D");
    // The loop has no condition on bien, so the test inside keeps later inserts from running after
    // a failure.
    for (const char* m : { "1172", "1120", "5550" })
        bien = bien && nuevo(m + cdFin, 1.0, "H");
    // Deleted in the same transaction that cancels the movements, so a rollback brings the
    // pre-settled rows back.
    Sentencia borra(c.db(), "DELETE FROM " + liq + ".MvPreLiq WHERE CdFin = ? AND NdLiq = ?");
    Sentencia fase(c.db(), "UPDATE " + kum + ".Finca SET FaseLiq = 'CONTALIQ' WHERE CdFin = ?");
    bien = bien && borra.con({ cdFin, nd }).corre() && fase.con({ cdFin }).corre();
    // The round counts as done only if the semaphore is also released after the commit.
    if (bien && c.ejecuta("COMMIT"))
        return semaforo(false);
    c.ejecuta("ROLLBACK");
    semaforo(false);
    return false;
}

} // namespace

// Returns 0 when both goals are met, 1 when preparation or a round fails, and 3 when the run
// completes but misses a goal.
int main(int argc, char** argv)
{
    medida::LeeTamano(argc, argv);
    // Must be set before QApplication is built, which is when Qt chooses its platform plugin. A
    // value already given is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared before the session and the raw connections, so it is destroyed after them and the
    // folder is removed once they are gone.
    QTemporaryDir dir;
    Sesion sesion;
    medida::SiATodo si;
    PonResponder(&si);
    if (!prepara(dir, sesion)) {
        std::fprintf(stderr, "bases not prepared: %s\n", qPrintable(Err().descripcion));
        return 1;
    }
    // With three rounds, the program settles 001 to 003 and the raw baseline 004 to 006, so
    // neither finds a property already posted. Seeding them all here keeps that work out of the
    // times.
    for (int i = 0; i < 2 * kVueltas(); ++i)
        if (!medida::liquid::Siembra(medida::Codigo3(i + 1))) {
            std::fprintf(stderr, "property not seeded: %s\n", qPrintable(Err().descripcion));
            return 1;
        }
    std::printf("Settlement and posting, %d owners x %d columns, %d movements, SQLite, %d runs\n", kPropietarios(),
        kColumnas(), kMovimientos(), kVueltas());
    medida::Conexion crudo(dir.filePath("crudo.db").toStdString());
    // A second connection for the semaphore, so that its writes commit on their own and stay
    // outside the transactions of the first.
    medida::Conexion crudoAparte(dir.filePath("crudo.db").toStdString());
    if (!crudo.valida() || !crudo.adjuntaLasDe(sesion.db()) || !crudoAparte.valida()
        || !crudoAparte.adjuntaLasDe(sesion.db())) {
        std::fprintf(stderr, "raw connection not opened\n");
        return 1;
    }
    const EstadoSesion& e = Estado();
    const std::string kum = e.DaoBaseKum.esquema().toStdString();
    const std::string dalvex = e.ConexionDalVex.esquema().toStdString();
    const std::string liq = e.DaoBaseLiqDeFin.esquema().toStdString();
    medida::Tiempos calculo, contabiliza, programa, raw;
    for (int i = 0; i < kVueltas(); ++i) {
        double a = 0, b = 0;
        if (!medida::liquid::RondaPrograma(medida::Codigo3(i + 1), a, b)) {
            std::fprintf(stderr, "program round failed: %s\n", qPrintable(Err().descripcion));
            return 1;
        }
        calculo.anota(a);
        contabiliza.anota(b);
        // The sum is noted round by round, because the median of the sums need not equal the sum
        // of the two medians.
        programa.anota(a + b);
        QElapsedTimer t;
        t.start();
        // The timer also covers preparing the statements, as they are local to the call.
        if (!rondaCruda(crudo, crudoAparte, medida::Codigo3(kVueltas() + i + 1).toStdString(), kum, dalvex, liq)) {
            std::fprintf(stderr, "raw round failed\n");
            return 1;
        }
        raw.anota(t);
    }
    medida::ImprimeTiempos("settlement (lines, copies, owners)", calculo);
    medida::ImprimeTiempos("posting (one entry, sums)", contabiliza);
    medida::ImprimeTiempos("program round", programa);
    medida::ImprimeTiempos("raw round (C API)", raw);
    // Removes the pointer to si while that object still exists.
    PonResponder(nullptr);
    const bool rapido = programa.mediana() < kTopeMs;
    std::printf("program round under %g ms: %s\n", kTopeMs, rapido ? "yes" : "no");
    const bool enMeta = medida::ImprimeRatio("bench_liquid", programa.mediana(), raw.mediana(), kMeta);
    // Both results were computed beforehand, so both lines are printed even when the first goal
    // fails.
    return enMeta && rapido ? 0 : 3;
}
