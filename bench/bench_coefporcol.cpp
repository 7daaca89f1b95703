// Column editor on a large property: 999 owners, 12 columns, every owner with a part
// in each. Times the opening (columns, owners and parts into the grid) and the save,
// first as data, then through the window. SQLite in a temporary folder.
// The data rounds (open and save) are compared with a raw baseline on the same files:
// the same selects, semaphore updates, deletes and batched inserts in the same
// transactions through the SQLite C API, each statement prepared once per round.

#include "PuestoBench.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunComodos.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "properties/frmCoefPorCol.h"
#include "schema/AbreBaseKum.h"
#include "schema/AbreBaseVelmor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_map>

using namespace velmor;

namespace
{

// Goal for a data round (open + save) over the raw round (about 2.3 on the development machine).
constexpr double kMeta = 4;

// Functions and not constants, because the choice between the full and the small size has to wait
// until main has called LeeTamano.
int kPropietarios() { return medida::Tamano(999, 5); }
int kColumnas() { return medida::Tamano(12, 3); }
int kVueltas() { return medida::Tamano(5, 1); }

// Opens the working bases and leaves them in Estado, where siembra and main take them from. The
// Base objects point to sesion, so it has to outlive them; the tables come last because they need
// their bases attached.
bool prepara(QTemporaryDir& dir, Sesion& sesion)
{
    if (!medida::AbrePuestoBench(dir, sesion))
        return false;
    EstadoSesion& e = Estado();
    e.EjerDeTrabajo = QStringLiteral("09");
    if (!AbreBaseDeVelmor(false) || !AbreBaseKum(false))
        return false;
    sesion.adjunta("velmor_bench", dir.filePath("velmor_bench.db"));
    e.ConexionVelmor = Base(&sesion, "velmor_bench");
    sesion.adjunta("dalvex_bench", dir.filePath("dalvex_bench.db"));
    e.ConexionDalVex = Base(&sesion, "dalvex_bench");
    return CreaTablaGranGuia(e.ConexionVelmor)
        && CreaTablaSiFalta(e.ConexionDalVex, "Cuenta",
            { { "CdCt", "text", 12, {} }, { "TxCt", "text", 40, {} } }, { { "CdCt", "CdCt", true } })
        && CreaTablaSemaDalVex(e.ConexionDalVex) && AbreBaseComodos();
}

// Each owner has a part of 1 in each column, so a column's parts add up to its TotDeCol: 999
// owners, total 999. At full size that makes 999 x 12 = 11988 rows in ParteProp, the number main
// expects after the saves.
bool siembra()
{
    const Base k = Estado().DaoBaseKum;
    QList<QVariantList> columnas;
    QList<QVariantList> propietarios;
    QList<QVariantList> partes;
    for (int c = 1; c <= kColumnas(); ++c)
        columnas << QVariantList { "001", c, QString("Columna %1").arg(c),
            QVariant::fromValue(Importe::deEntero(kPropietarios())) };
    for (int p = 1; p <= kPropietarios(); ++p) {
        const QString cd = QString("%1").arg(p, 3, 10, QChar('0'));
        propietarios << QVariantList { "001", cd, "Local " + cd };
        for (int c = 1; c <= kColumnas(); ++c)
            partes << QVariantList { "001", cd, c, QVariant::fromValue(Importe::deEntero(1)) };
    }
    return Ejecuta(k, "INSERT INTO " + k.tabla("Finca") + " (CdFin, NdCols) VALUES ('001', ?)", { kColumnas() })
        && InsertaFilas(k, "TxDeCol", { "CdFin", "CdCol", "TxDeCol", "TotDeCol" }, columnas)
        && InsertaFilas(k, "Propi", { "CdFin", "CdPro", "TxLocal01" }, propietarios)
        && InsertaFilas(k, "ParteProp", { "CdFin", "CdPro", "CdCol", "ParDeCol" }, partes);
}

// The property as the raw round reads it and writes it back.
struct FincaCruda {
    struct Columna {
        int cd = 0;
        std::string titulo;
        double total = 0;
    };
    std::vector<Columna> columnas;
    std::vector<std::string> propietarios; // codes, in the grid's order
    std::vector<std::string> locales;
    // Owner p and column k are at p * columns + k, so with 12 columns p = 2, k = 3 is cell 27. NaN
    // keeps a missing row apart from a part of 0.
    std::vector<double> partes; // owner x column; NaN where there is none
    int leidas = 0; // ParteProp rows read
};

// Rows per insert statement, as the program batches them.
constexpr int kFilasPorLote = 200;

// Writes grupo placeholders per row: fields a,b with grupo 2 and filas 2 end in VALUES
// (?,?),(?,?). grupo has to match the number of fields, and filas has to be at least 1, as SQL has
// no empty VALUES list.
std::string insercion(const std::string& tabla, const char* campos, int grupo, int filas)
{
    std::string sql = "INSERT INTO " + tabla + " (" + campos + ") VALUES ";
    std::string uno = "(";
    for (int i = 0; i < grupo; ++i)
        uno += i ? ",?" : "?";
    uno += ")";
    for (int f = 0; f < filas; ++f)
        sql += (f ? "," : "") + uno;
    return sql;
}

// The raw open: the property's columns, owners and parts.
bool cargaCruda(medida::Conexion& c, const std::string& kum, const std::string& cdFin, FincaCruda& f)
{
    using medida::Sentencia;
    f = FincaCruda();
    Sentencia columnas(
        c.db(), "SELECT CdCol, TxDeCol, TotDeCol FROM " + kum + ".TxDeCol WHERE CdFin = ? ORDER BY CdCol");
    // Nulls sort first in SQLite anyway; the CASE states it in the query, as this order fixes the
    // row of each owner in partes.
    Sentencia propietarios(c.db(),
        "SELECT CdPro, TxLocal01 FROM " + kum
            + ".Propi WHERE CdFin = ? ORDER BY CASE WHEN CdPro IS NULL THEN 0 ELSE 1 END, CdPro");
    Sentencia partes(c.db(), "SELECT CdPro, CdCol, ParDeCol FROM " + kum + ".ParteProp WHERE CdFin = ?");
    std::unordered_map<int, int> columnaDe;
    for (columnas.con({ cdFin }); columnas.fila();) {
        columnaDe[int(columnas.enteroDe(0))] = int(f.columnas.size());
        f.columnas.push_back({ int(columnas.enteroDe(0)), columnas.textoDe(1), columnas.realDe(2) });
    }
    std::unordered_map<std::string, int> propietarioDe;
    for (propietarios.con({ cdFin }); propietarios.fila();) {
        propietarioDe[propietarios.textoDe(0)] = int(f.propietarios.size());
        f.propietarios.push_back(propietarios.textoDe(0));
        f.locales.push_back(propietarios.textoDe(1));
    }
    // Sized here because both lists have to be complete first; 999 owners by 12 columns give 11988
    // cells.
    f.partes.assign(f.propietarios.size() * f.columnas.size(), std::nan(""));
    // leidas also counts rows that match no owner or column, so main can compare it with what was
    // seeded; such rows are left out of partes.
    for (partes.con({ cdFin }); partes.fila(); ++f.leidas) {
        const auto p = propietarioDe.find(partes.textoDe(0));
        const auto k = columnaDe.find(int(partes.enteroDe(1)));
        if (p != propietarioDe.end() && k != columnaDe.end())
            f.partes[size_t(p->second) * f.columnas.size() + size_t(k->second)] = partes.realDe(2);
    }
    // The loops end in the same way on an error as on the last row, so the errors are looked at
    // here.
    return columnas.error().empty() && propietarios.error().empty() && partes.error().empty();
}

// The semaphore row on its own connection, as the program keeps it.
class SemaforoCrudo
{
public:
    SemaforoCrudo(medida::Conexion& c, const std::string& dalVex)
        : m_tabla(dalVex + ".SemaDalVex")
        , m_lee(c.db(), "SELECT Estado, Testigo FROM " + m_tabla + " WHERE Codigo = ?")
        , m_rojo(c.db(), "UPDATE " + m_tabla + " SET Estado = ?, Testigo = ? WHERE Codigo = ? AND Estado = ?")
        , m_verde(c.db(), "UPDATE " + m_tabla + " SET Estado = ?, Testigo = NULL WHERE Codigo = ? AND Testigo = ?")
        , m_db(c.db())
    {
    }
    // Red from green on this workstation's behalf.
    bool pon(const std::string& testigo)
    {
        // The update asks for Estado V, so it changes no row when the semaphore is already red; a
        // change count of 1 tells that this call took it. The && keeps the count from being read
        // after a step that failed.
        return lee() && m_rojo.con({ "R", testigo, "S", "V" }).corre() && sqlite3_changes(m_db) == 1;
    }
    // The Testigo condition leaves a red set under another token as it is.
    bool quita(const std::string& testigo) { return lee() && m_verde.con({ "V", "S", testigo }).corre(); }

private:
    // The row's state and who holds it, as the program reads them.
    bool lee()
    {
        std::string marca[2];
        const bool esta = m_lee.con({ "S" }).fila();
        for (int i = 0; esta && i < 2; ++i)
            marca[i] = m_lee.textoDe(i);
        // Reset before the update that follows, so that the read holds no lock on the base.
        m_lee.reinicia();
        return esta;
    }
    // Members are built in the order of declaration, and the three statements use m_tabla in their
    // SQL, so it has to stay first.
    std::string m_tabla;
    medida::Sentencia m_lee, m_rojo, m_verde;
    sqlite3* m_db;
};

// The raw save: semaphore, then the property's columns and parts rewritten in one
// transaction, inserts batched as the program does.
bool grabaCruda(medida::Conexion& c, medida::Conexion& aparte, const std::string& kum,
    const std::string& dalVex, const std::string& testigo, const std::string& cdFin, const FincaCruda& f)
{
    using medida::Sentencia;
    // The semaphore goes through aparte so that its change is committed at once and not with the
    // property's transaction. It has to come before BEGIN IMMEDIATE, which takes the write lock on
    // the bases attached to c too and would hold this update back.
    SemaforoCrudo semaforo(aparte, dalVex);
    if (!semaforo.pon(testigo))
        return false;
    Sentencia borraColumnas(c.db(), "DELETE FROM " + kum + ".TxDeCol WHERE CdFin = ?");
    Sentencia borraPartes(c.db(), "DELETE FROM " + kum + ".ParteProp WHERE CdFin = ?");
    Sentencia columnas(
        c.db(), insercion(kum + ".TxDeCol", "CdFin,CdCol,TxDeCol,TotDeCol", 4, int(f.columnas.size())));
    Sentencia finca(c.db(), "UPDATE " + kum + ".Finca SET NdCols = ? WHERE CdFin = ?");
    Sentencia lote(c.db(), insercion(kum + ".ParteProp", "CdFin,CdPro,CdCol,ParDeCol", 4, kFilasPorLote));
    // IMMEDIATE asks for the write lock at the start, so a busy base shows before anything is
    // deleted. The && chain stops at the first failure, and bien carries that to the ROLLBACK at
    // the end.
    bool bien = c.ejecuta("BEGIN IMMEDIATE") && borraColumnas.con({ cdFin }).corre()
        && borraPartes.con({ cdFin }).corre() && c.ejecuta("SAVEPOINT sp2");
    int i = 0;
    for (const FincaCruda::Columna& k : f.columnas) {
        columnas.texto(++i, cdFin);
        columnas.entero(++i, k.cd);
        columnas.texto(++i, k.titulo);
        columnas.real(++i, k.total);
    }
    bien = bien && columnas.corre() && c.ejecuta("RELEASE SAVEPOINT sp2");
    finca.entero(1, sqlite3_int64(f.columnas.size()));
    finca.texto(2, cdFin);
    bien = bien && finca.corre() && c.ejecuta("SAVEPOINT sp2");

    // The parts in owner order, a full batch at a time; the rest in a statement of its size.
    const size_t n = f.columnas.size();
    // Cells with NaN are left out, so a part that had no row is not given one.
    std::vector<std::pair<size_t, size_t>> filas;
    for (size_t p = 0; p < f.propietarios.size(); ++p)
        for (size_t k = 0; k < n; ++k)
            if (!std::isnan(f.partes[p * n + k]))
                filas.emplace_back(p, k);
    // With 11988 parts this makes 59 full batches, 11800 rows, and a last one of 188.
    for (size_t desde = 0; bien && desde < filas.size(); desde += kFilasPorLote) {
        const int cuantas = int(std::min<size_t>(kFilasPorLote, filas.size() - desde));
        std::unique_ptr<Sentencia> resto;
        Sentencia* q = &lote;
        // A statement has a fixed number of placeholders, and SQLite keeps old values through a
        // reset, so a short batch run on lote could write rows of the batch before again. It gets
        // a statement of its own.
        if (cuantas < kFilasPorLote) {
            resto = std::make_unique<Sentencia>(
                c.db(), insercion(kum + ".ParteProp", "CdFin,CdPro,CdCol,ParDeCol", 4, cuantas));
            q = resto.get();
        }
        i = 0;
        for (size_t r = desde; r < desde + size_t(cuantas); ++r) {
            const auto [p, k] = filas[r];
            q->texto(++i, cdFin);
            q->texto(++i, f.propietarios[p]);
            q->entero(++i, f.columnas[k].cd);
            q->real(++i, f.partes[p * n + k]);
        }
        bien = q->corre();
    }
    bien = bien && c.ejecuta("RELEASE SAVEPOINT sp2") && c.ejecuta("COMMIT");
    if (!bien)
        c.ejecuta("ROLLBACK");
    // quita stands first in the && so that the release is tried after a failed save as well. It
    // runs after COMMIT or ROLLBACK, when c has given up its lock.
    return semaforo.quita(testigo) && bien;
}

} // namespace

// Exit codes: 1 for a failed step or a wrong number of parts at the end, 3 when the ratio misses
// kMeta, 0 otherwise.
int main(int argc, char** argv)
{
    medida::LeeTamano(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Sesion sesion;
    medida::SiATodo si;
    // Set before the bases are opened; it points to a local, hence the PonResponder(nullptr) at
    // the end.
    PonResponder(&si);
    if (!prepara(dir, sesion) || !siembra()) {
        std::fprintf(stderr, "bases not prepared: %s\n", qPrintable(Err().descripcion));
        return 1;
    }
    std::printf(
        "Column editor, %d owners x %d columns, SQLite, %d runs\n", kPropietarios(), kColumnas(), kVueltas());

    const Base kum = Estado().DaoBaseKum;
    const Base dalVex = Estado().ConexionDalVex;
    // The raw connections: the session's and the semaphore's own, with the same bases.
    medida::Conexion crudo(dir.filePath("crudo.db").toStdString());
    // A second connection on the same file, for the semaphore, whose updates have to commit apart
    // from the save.
    medida::Conexion crudoAparte(dir.filePath("crudo.db").toStdString());
    if (!crudo.valida() || !crudo.adjuntaLasDe(sesion.db()) || !crudoAparte.valida()
        || !crudoAparte.adjuntaLasDe(sesion.db())) {
        std::fprintf(stderr, "raw connection not opened\n");
        return 1;
    }
    const std::string kumCrudo = kum.esquema().toStdString();
    const std::string dalVexCrudo = dalVex.esquema().toStdString();
    // The session's token, as the program marks the semaphore with it.
    const std::string testigo = sesion.testigo().toStdString();

    medida::Tiempos cargaDatos, grabaDatos, rondaDatos, abreVentana, grabaVentana;
    medida::Tiempos cargaCrudo, grabaCrudo, rondaCruda;
    for (int i = 0; i < kVueltas(); ++i) {
        QElapsedTimer t;
        t.start();
        MallaTexto m = MallaCoefVacia();
        QList<bool> sinCodigo;
        // The value is taken before the load and goes to GrabaColumnas with the grid; its time
        // counts in the open.
        const QString huella = HuellaColumnas(kum, "001").value_or(QString());
        CargaColumnasFinca(kum, "001", m);
        CargaPartesPropietarios(kum, "001", m, sinCodigo);
        cargaDatos.anota(t);
        t.restart();
        if (GrabaColumnas(kum, dalVex, "001", m, sinCodigo, huella) != Grabacion::Hecha) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(Err().descripcion));
            return 1;
        }
        grabaDatos.anota(t);
        // A round is summed before the median is taken. With opens of 10, 30, 20 and saves of 30,
        // 10, 21 the rounds are 40, 40, 41 and their median 40, while the two medians would add up
        // to 41.
        rondaDatos.anota(cargaDatos.todos().back() + grabaDatos.todos().back());

        // The same round on the raw connections.
        FincaCruda f;
        t.restart();
        // Reads what the program has just saved, and grabaCruda writes the same rows back, so the
        // next round starts from equal data.
        const bool leida = cargaCruda(crudo, kumCrudo, "001", f);
        cargaCrudo.anota(t);
        t.restart();
        const bool grabada = grabaCruda(crudo, crudoAparte, kumCrudo, dalVexCrudo, testigo, "001", f);
        grabaCrudo.anota(t);
        rondaCruda.anota(cargaCrudo.todos().back() + grabaCrudo.todos().back());
        if (!leida || !grabada || int(f.columnas.size()) != kColumnas() || int(f.propietarios.size()) != kPropietarios()
            || f.leidas != kPropietarios() * kColumnas()) {
            std::fprintf(stderr, "raw round failed: %d columns, %d owners, %d parts\n",
                int(f.columnas.size()), int(f.propietarios.size()), f.leidas);
            return 1;
        }
    }
    for (int i = 0; i < kVueltas(); ++i) {
        frmCoefPorCol w;
        w.show();
        app.processEvents();
        QElapsedTimer t;
        t.start();
        w.txtCdFin->setText("001");
        w.cmdSigue->click();
        abreVentana.anota(t);
        // At full size this is 4 + 999 = 1003 rows and 3 + 12 = 15 columns.
        if (w.Flex1->rowCount() != 4 + kPropietarios() || w.Flex1->columnCount() != 3 + kColumnas()) {
            std::fprintf(stderr, "window not loaded: %d x %d\n", w.Flex1->rowCount(), w.Flex1->columnCount());
            return 1;
        }
        // As after a change; the grid is saved as loaded.
        w.cmdGraba->setEnabled(true);
        t.restart();
        w.cmdGraba->click();
        grabaVentana.anota(t);
        // The code box being enabled again is taken as the sign that the save went through.
        if (!w.txtCdFin->isEnabled()) {
            std::fprintf(stderr, "window not saved\n");
            return 1;
        }
    }
    medida::ImprimeTiempos("open, data (columns and parts)", cargaDatos);
    medida::ImprimeTiempos("save, data", grabaDatos);
    medida::ImprimeTiempos("open, window (code + Sigue)", abreVentana);
    medida::ImprimeTiempos("save, window (checks + save)", grabaVentana);
    medida::ImprimeTiempos("open, raw (C API)", cargaCrudo);
    medida::ImprimeTiempos("save, raw (C API)", grabaCrudo);
    const int filas = ValorUnico(kum, "SELECT COUNT(*) FROM " + kum.tabla("ParteProp")).toInt();
    std::printf("ParteProp rows after the saves: %d\n", filas);
    PonResponder(nullptr);
    // A part lost or doubled by the saves would show here: 11988 rows are expected at full size.
    const int rc = filas == kPropietarios() * kColumnas() ? 0 : 1;
    const bool enMeta
        = medida::ImprimeRatio("bench_coefporcol", rondaDatos.mediana(), rondaCruda.mediana(), kMeta);
    return rc != 0 ? rc : enMeta ? 0 : 3;
}
