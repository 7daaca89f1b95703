// Printing of a stored settlement of 999 owners, each with an e-mail address: for each
// owner the work tables rebuilt and filled, the relation composed on the base model
// and written as a PDF, and the owner's mail queue row. SQLite in a temporary folder.
// The raw baseline does the same in the same run: the settlement read through the
// SQLite C API, for each owner the two work tables dropped, created and filled, the
// same texts drawn on a QPdfWriter and saved, and the queue row upserted, each
// statement prepared once. Three rounds of each, alternating; then one round of the
// program with its PDFs on the session's thread, for comparison.

#include "DatosImpreLiquid.h"
#include "PuestoBench.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/EscribePdf.h"
#include "layouts/FunListaTbq.h"
#include "layouts/ModelosBase.h"
#include "layouts/TallerPdf.h"
#include "properties/FunMayoresFinca.h"
#include "schema/AbreBaseKum.h"
#include "schema/AbreBaseVelmor.h"
#include "schema/FlsDalVex.h"
#include "schema/FlsKum.h"
#include "properties/FunCoefPorCol.h"
#include "schema/FlsLiqDeFin.h"
#include "settlement/FunImpreLiquid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <string>

using namespace velmor;

namespace
{

// Goal: the PDFs drawn on the machine's cores (4 or more) take at most 0.4 of the raw
// single-thread round.
constexpr double kMeta = 0.4;
int kVueltas() { return medida::Tamano(3, 1); }
using medida::impreliquid::kColumnas;
using medida::impreliquid::kLineas;
using medida::impreliquid::kPropietarios;
using medida::impreliquid::RondaPrograma;

bool prepara(QTemporaryDir& dir, Sesion& sesion)
{
    return medida::AbrePuestoBench(dir, sesion) && medida::impreliquid::PreparaBases(dir, sesion);
}

// The same reads and writes through the C API, the same texts drawn on a PDF writer.
bool rondaCruda(medida::Conexion& c, const std::string& kum, const std::string& liq, const std::string& comodos,
    const QString& carpeta)
{
    using medida::Sentencia;
    Sentencia puertas(c.db(),
        "SELECT CdPro, TxPropi, DirPropi, MuniPropi, TxCo, TxLocal, PtsLiquid FROM " + liq
            + ".CABPUERTA WHERE CdFin = '001' AND TipoLiq = 'O' ORDER BY CdPro");
    Sentencia lineas(c.db(),
        "SELECT TxCoKUM, Pts, NdColumna FROM " + liq + ".LINLIQUID WHERE CdFin = '001' AND TipoLiq = 'O' ORDER BY NdColumna, Cola");
    Sentencia correo(c.db(), "SELECT DirMailPropi FROM " + kum + ".PROPI WHERE CdFin = '001' AND CdPro = ?");
    struct Linea {
        std::string tx;
        double pts;
        int col;
    };
    std::vector<Linea> ls;
    lineas.con({});
    while (lineas.fila())
        ls.push_back({ lineas.textoDe(0), lineas.realDe(1), int(lineas.enteroDe(2)) });
    struct Puerta {
        std::string cd, tx, dir, muni, txCo, local, correo;
        double pts;
    };
    std::vector<Puerta> ps;
    puertas.con({});
    while (puertas.fila())
        ps.push_back({ puertas.textoDe(0), puertas.textoDe(1), puertas.textoDe(2), puertas.textoDe(3), puertas.textoDe(4),
            puertas.textoDe(5), {}, puertas.realDe(6) });
    for (Puerta& p : ps) {
        correo.con({ p.cd });
        if (!correo.fila())
            return false;
        p.correo = correo.textoDe(0);
    }
    correo.reinicia();
    QDir().mkpath(carpeta);
    for (const Puerta& pu : ps) {
        const std::string& cd = pu.cd;
        const std::string& dir = pu.correo;
        if (!c.ejecuta(("DROP TABLE IF EXISTS " + comodos + ".CRUDOCAB").c_str())
            || !c.ejecuta(("DROP TABLE IF EXISTS " + comodos + ".CRUDOLIN").c_str())
            || !c.ejecuta(("CREATE TABLE " + comodos
                + ".CRUDOCAB (RECNO INTEGER PRIMARY KEY AUTOINCREMENT, VM_Index TEXT, FechaDoc TEXT, CdPro TEXT, XXX_TxNif TEXT, "
                  "XXX_Direc TEXT, TotGral REAL)")
                    .c_str())
            || !c.ejecuta(("CREATE INDEX " + comodos + ".CRUDOCAB_Comodo01 ON CRUDOCAB (VM_Index)").c_str())
            || !c.ejecuta(("CREATE TABLE " + comodos
                + ".CRUDOLIN (RECNO INTEGER PRIMARY KEY AUTOINCREMENT, VM_Index TEXT, TxCoKum TEXT, TotalGastos REAL, "
                  "TxParte TEXT, Importe REAL, GrupoIni TEXT, GrupoFin TEXT)")
                    .c_str())
            || !c.ejecuta(("CREATE INDEX " + comodos + ".CRUDOLIN_Comodo02 ON CRUDOLIN (VM_Index)").c_str())
            || !c.ejecuta("BEGIN"))
            return false;
        const std::string doc = "001" + cd + "_240331_OP";
        Sentencia lin(c.db(),
            "INSERT INTO " + comodos + ".CRUDOLIN (VM_Index, TxCoKum, TotalGastos, TxParte, Importe, GrupoIni, GrupoFin) "
            "VALUES (?, ?, ?, '1 de 999', ?, ?, ?)");
        for (const Linea& l : ls) {
            lin.con({ doc, l.tx });
            lin.real(3, l.pts);
            lin.real(4, l.pts / 999);
            lin.texto(5, "Grupo " + std::to_string(l.col));
            lin.texto(6, "Total " + std::to_string(l.col));
            if (!lin.corre())
                return false;
        }
        Sentencia cab(c.db(),
            "INSERT INTO " + comodos + ".CRUDOCAB (VM_Index, FechaDoc, CdPro, XXX_TxNif, XXX_Direc, TotGral) VALUES (?, '31/03/2024', ?, ?, ?, ?)");
        cab.con({ doc, cd, pu.tx, pu.dir });
        cab.real(5, pu.pts);
        if (!cab.corre() || !c.ejecuta("COMMIT"))
            return false;
        {
            QPdfWriter pdf(carpeta + "/" + QString::fromStdString(doc) + ".pdf");
            QPainter p(&pdf);
            p.setFont(QFont(QStringLiteral("Arial"), 9));
            int y = 300;
            p.drawText(100, y, QString::fromStdString(pu.tx));
            for (const Linea& l : ls) {
                y += 200;
                p.drawText(100, y, QString::fromStdString(l.tx));
                p.drawText(3000, y, QString::number(l.pts, 'f', 2));
            }
        }
        Sentencia cola(c.db(),
            "INSERT INTO " + kum + ".ENVIOSMAIL (DoctoPdf, DirecDelMail, TipoLiq, FeLiq, TxCo, PtsLiquid, TxLocal) "
            "VALUES (?, ?, 'O', '2024-03-31', ?, ?, ?) ON CONFLICT (DoctoPdf) DO UPDATE SET DirecDelMail = excluded.DirecDelMail");
        cola.con({ "c" + doc + ".pdf", dir, pu.txCo });
        cola.real(4, pu.pts);
        cola.texto(5, pu.local);
        if (!cola.corre())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    medida::LeeTamano(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Sesion sesion;
    medida::SiATodo si;
    PonResponder(&si);
    if (!prepara(dir, sesion)) {
        std::fprintf(stderr, "bases not prepared: %s\n", qPrintable(Err().descripcion));
        return 1;
    }
    std::printf("Settlement printing to PDF, %d owners, %d lines in %d columns, SQLite\n", kPropietarios(), kLineas(), kColumnas());
    medida::Conexion crudo(dir.filePath("crudo.db").toStdString());
    if (!crudo.valida() || !crudo.adjuntaLasDe(sesion.db())) {
        std::fprintf(stderr, "raw connection not opened\n");
        return 1;
    }
    const EstadoSesion& e = Estado();
    medida::Tiempos programa, unHilo, raw;
    std::printf("cores available: %d; PDF workers: %d\n", QThread::idealThreadCount(), HilosPdf());
    QElapsedTimer t;
    // The program and the raw round alternate, so that both see the same disk.
    for (int vuelta = 0; vuelta < kVueltas(); ++vuelta) {
        t.start();
        if (!RondaPrograma()) {
            std::fprintf(stderr, "program round failed: %s\n", qPrintable(Err().descripcion));
            return 1;
        }
        programa.anota(t);
        t.restart();
        if (!rondaCruda(crudo, e.DaoBaseKum.esquema().toStdString(), e.DaoBaseLiqDeFin.esquema().toStdString(),
                e.BaseComodos.esquema().toStdString(), dir.filePath("crudo"))) {
            std::fprintf(stderr, "raw round failed\n");
            return 1;
        }
        raw.anota(t);
    }
    // For comparison: the same run with its PDFs drawn on the session's thread.
    PonHilosPdf(1);
    t.restart();
    if (!RondaPrograma()) {
        std::fprintf(stderr, "program round failed: %s\n", qPrintable(Err().descripcion));
        return 1;
    }
    unHilo.anota(t);
    PonHilosPdf(0);
    medida::ImprimeTiempos("program (999 PDFs and queue rows)", programa);
    medida::ImprimeTiempos("program, PDFs on one thread", unHilo);
    medida::ImprimeTiempos("raw round (C API, QPdfWriter)", raw);
    PonResponder(nullptr);
    return medida::ImprimeRatio("bench_impreliquid", programa.mediana(), raw.mediana(), kMeta) ? 0 : 3;
}
