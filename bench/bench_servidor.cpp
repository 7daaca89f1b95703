// The settlement, printing and opening work of the other benchmarks against a
// PostgreSQL server a network away: a private server started as the tests start
// theirs, reached through a proxy in this program that holds every burst the client
// sends for a set delay (1 ms unless told) and counts the round trips. Each operation
// runs on the same data on SQLite in a temporary folder; the ratio is the time through
// the proxy over the time on SQLite.
//
//   bench_servidor [--retardo MS] [--solo NAME] [--pequeno]
//   (NAME: liquid, impre, apertura, remesa, instalacion)

#include "Apoderado.h"
#include "CaminoPrograma.h"
#include "ComunidadPrueba.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "DatosImpreLiquid.h"
#include "DatosLiquid.h"
#include "DatosRemesa.h"
#include "Medida.h"
#include "PuestoBench.h"
#include "ServidorPg.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunAbreBase.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "schema/AbreBaseDalVex.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace velmor;
using velmor::prueba::BasePgPrueba;
using velmor::prueba::ServidorPg;

namespace
{

// The private server of this run, stopped when the object goes.
class ServidorBench
{
public:
    ServidorBench()
    {
        // The test run's server, when the benchmark runs in the suite.
        if (ServidorPg::disponible())
            return;
        if (!m_estado.isValid())
            return;
        qputenv("VELMOR_PG_STATE", m_estado.path().toUtf8());
        m_iniciado = QProcess::execute(QStringLiteral(VELMOR_PGFIXTURE), { QStringLiteral("start"), m_estado.path() }) == 0;
    }
    ~ServidorBench()
    {
        if (m_iniciado)
            QProcess::execute(QStringLiteral(VELMOR_PGFIXTURE), { QStringLiteral("stop"), m_estado.path() });
    }
    ServidorBench(const ServidorBench&) = delete;
    ServidorBench& operator=(const ServidorBench&) = delete;
    bool disponible() const { return ServidorPg::disponible(); }

private:
    QTemporaryDir m_estado;
    bool m_iniciado = false;
};

// One workstation for one operation: SQLite in its folder, or a database of its own
// on the server through the proxy.
class Puesto
{
public:
    explicit Puesto(const medida::Apoderado* apoderado)
        : m_apoderado(apoderado)
    {
    }
    ~Puesto()
    {
        Estado().sesion = nullptr;
        m_sesion.cierra();
    }
    Puesto(const Puesto&) = delete;
    Puesto& operator=(const Puesto&) = delete;

    bool abre()
    {
        ReiniciaEstado();
        if (!m_apoderado)
            return medida::AbrePuestoBench(m_dir, m_sesion);
        m_pg = std::make_unique<BasePgPrueba>();
        if (!m_pg->valida())
            return false;
        ParametrosServidor p;
        p.host = ServidorPg::host();
        p.puerto = m_apoderado->puerto();
        p.usuario = ServidorPg::usuario();
        p.baseDatos = m_pg->nombre();
        return medida::AbrePuestoBench(m_dir, m_sesion, &p);
    }
    QTemporaryDir& dir() { return m_dir; }
    Sesion& sesion() { return m_sesion; }

private:
    const medida::Apoderado* m_apoderado;
    QTemporaryDir m_dir;
    std::unique_ptr<BasePgPrueba> m_pg; // dropped after the session closes
    Sesion m_sesion;
};

struct Resultado {
    double ms = 0;
    long idas = 0;
};

// Times one call and counts its round trips through the proxy.
bool mide(const medida::Apoderado* a, Resultado& r, const std::function<bool()>& f)
{
    const long antes = a ? a->idas() : 0;
    QElapsedTimer t;
    t.start();
    const bool ok = f();
    r.ms = t.nsecsElapsed() / 1e6;
    r.idas = a ? a->idas() - antes : 0;
    return ok;
}

// What one operation measured on each engine, and its goals.
struct Operacion {
    const char* nombre;
    double metaRatio; // 0: none
    long metaIdas;
    Resultado sqlite;
    Resultado servidor;
    bool hecha = false;
};

// Answers Yes (or OK) to every box and keeps the last text, for a failure's report.
class Responde : public medida::SiATodo
{
public:
    int muestra(const Caja& c) override
    {
        ultimo = c.titulo + " / " + c.texto.simplified();
        return medida::SiATodo::muestra(c);
    }
    QString ultimo;
};
Responde g_responde;

bool falla(const char* que)
{
    std::fprintf(stderr, "bench_servidor: %s: %s (last box: %s)\n", que, qPrintable(Err().descripcion),
        qPrintable(g_responde.ultimo));
    return false;
}

// Movements seeded with their keys: the server's identity goes on after them.
bool siguenRecnos(const medida::Apoderado* a)
{
    const Base& d = Estado().ConexionDalVex;
    return !a
        || Ejecuta(d,
            "SELECT setval(pg_get_serial_sequence(?, 'recno'), (SELECT MAX(RECNO) FROM " + d.tabla("Movtos") + "))",
            { d.tabla("Movtos").toLower() });
}

// The gather of the 500 pre-settled movements, then the settlement's save and its
// posting. A posting the program refuses (its message kept) leaves contabilizada false.
bool liquidacion(const medida::Apoderado* a, Resultado& recoge, Resultado& grabaConta, bool& contabilizada)
{
    Puesto p(a);
    if (!p.abre() || !medida::liquid::PreparaBases(p.dir(), p.sesion()) || !medida::liquid::Siembra("001"))
        return falla("settlement data not prepared");
    if (!siguenRecnos(a))
        return falla("identity not moved on");
    const QDate fecha = medida::liquid::kFecha;
    QList<LineaLiquid> lineas;
    if (!mide(a, recoge, [&] { return BuscaMovimientosPreLiquidados("001", "LQ000001", lineas); })
        || lineas.size() != medida::liquid::kMovimientos())
        return falla("pre-settled movements not gathered");
    ParametrosLiquid pl;
    pl.cdFin = "001";
    pl.tipo = "O";
    pl.fechaLiq = fecha;
    pl.fechaTexto = "31/03/2024";
    pl.txCo = "LIQUIDACION 1T";
    pl.ndLiq = "LQ000001";
    pl.revLiq = medida::liquid::RevisionAlContinuar("001");
    Resultado graba, conta;
    if (!mide(a, graba, [&] { return GrabaLiquidacion(pl, lineas) == FinLiquid::Hecha; }))
        return falla("settlement not saved");
    const qint64 revision = medida::liquid::RevisionAlContinuar("001");
    contabilizada = mide(a, conta, [&] {
        const auto movimientos = BuscaMovimientosLiquidacion("001", "O", fecha);
        return movimientos && movimientos->size() == medida::liquid::kMovimientos()
            && ContabilizaLiquidacion({ "001", "O", fecha, "31/03/2024", revision }, *movimientos) == FinContaLiq::Hecha;
    });
    if (!contabilizada)
        std::printf("%s: the posting was refused: %s\n", a ? "server" : "SQLite", qPrintable(g_responde.ultimo));
    grabaConta.ms = graba.ms + conta.ms;
    grabaConta.idas = graba.idas + conta.idas;
    return true;
}

// The gather of the 1,000 pending receipts, then the whole remittance run on them.
bool remesa(const medida::Apoderado* a, Resultado& recoge, Resultado& corre)
{
    // Its constants go back as they were for the parts that follow.
    struct Guarda {
        ConstantesDalVex antes = Constantes();
        ~Guarda() { Constantes() = antes; }
    } guarda;
    Puesto p(a);
    if (!p.abre() || !medida::remesa::PreparaBases(p.dir(), p.sesion()) || !medida::remesa::Siembra())
        return falla("remittance data not prepared");
    if (!siguenRecnos(a))
        return falla("identity not moved on");
    QList<FilaRemesa> filas;
    QVariantList preparados;
    if (!mide(a, recoge, [&] { return medida::remesa::Recoge(filas, preparados); }))
        return falla("pending receipts not gathered");
    return (mide(a, corre, medida::remesa::Ronda) && medida::remesa::Comprueba()) || falla("remittance run failed");
}

bool impresion(const medida::Apoderado* a, Resultado& r)
{
    Puesto p(a);
    if (!p.abre() || !medida::impreliquid::PreparaBases(p.dir(), p.sesion()))
        return falla("printing data not prepared");
    return mide(a, r, medida::impreliquid::RondaPrograma) || falla("print run failed");
}

// The opening of a current accounting base, as a new start of the program makes it
// (the median of five).
bool apertura(const medida::Apoderado* a, Resultado& r)
{
    Puesto p(a);
    if (!p.abre())
        return falla("workstation not opened");
    EstadoSesion& e = Estado();
    medida::PonEjercicio2024(20);
    if (!AbreBaseDeVelmor(false)
        || !AbreBaseAdo(e.ConexionVelmor, "D", "Cualquiera", "Velmor", e.MotorDeBase, QString(), false, QString(), false)
        || !CreaTablaGranGuia(e.ConexionVelmor))
        return falla("control base not opened");
    MedidasDalVex m = medida::MedidasEjercicio2024();
    const QStringList aplicacion = e.ArrAplicaVersiones.mid(0, 2);
    if (!AbreBaseDalVex(false, m)
        || !Ejecuta(e.ConexionDalVex, "INSERT INTO " + e.ConexionDalVex.tabla("Titulo") + " (CdTi, TxTi) VALUES (?, ?)",
            { "1000", "CAPITAL" }))
        return falla("accounting base not created");
    medida::Tiempos t;
    std::vector<long> idas;
    for (int i = 0; i < 5; ++i) {
        e.ArrAplicaVersiones = aplicacion;
        e.ConexionDalVex.libera();
        Resultado una;
        if (!mide(a, una, [&] { return AbreBaseDalVex(false, m); }))
            return falla("opening failed");
        t.anota(una.ms);
        idas.push_back(una.idas);
    }
    r.ms = t.mediana();
    std::sort(idas.begin(), idas.end());
    r.idas = idas[idas.size() / 2];
    return true;
}

// The first start of a new installation as its first user makes it, from the
// program's registration to the main window on the company: the engine chosen, every
// base created and seeded, the 2008 chart converted. On the server the program opens
// its session through the proxy.
bool instalacion(const medida::Apoderado* a, Resultado& r)
{
    using namespace velmor::prueba;
    const Motor motor = a ? Motor::PostgreSQL : Motor::SQLite;
    bool hecha = false;
    {
        EntornoPrueba e;
        SesionPrueba s(e, motor);
        if (!s.disponible())
            return falla("installation's session not opened");
        ConductorVentanas conductor;
        PreparaInstalacionNueva(e, s, motor);
        if (a)
            SaveSetting("Discos", "BasesDeVelmor", "PUERTOSQL", QString::number(a->puerto()));
        e.cajas().teclea("C").teclea(a ? "SQL" : "A2000").teclea("C").teclea("C").teclea("C");
        if (a)
            e.cajas().teclea(ServidorPg::host());
        else
            e.cajas().si().si().si();
        std::unique_ptr<AAA_PrincipalAdo> w;
        hecha = mide(a, r, [&] {
            w = Main();
            return w && w->isVisible();
        });
        if (w) {
            e.cajas().si();
            w->close();
        }
        w.reset();
        CierraSesionDeTrabajo();
        LimpiaPrograma();
    }
    PonResponder(&g_responde);
    return hecha || falla("first start failed");
}

} // namespace

int main(int argc, char** argv)
{
    medida::LeeTamano(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The small run checks that the operations still run: no delay.
    double retardoMs = medida::EsPequeno() ? 0 : 1;
    QString solo;
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--retardo")
            retardoMs = args[i + 1].toDouble();
        else if (args[i] == "--solo")
            solo = args[i + 1];
    }
    PonResponder(&g_responde);

    ServidorBench servidor;
    if (!servidor.disponible()) {
        std::fprintf(stderr, "bench_servidor: the PostgreSQL server did not start: %s\n", qPrintable(ServidorPg::motivo()));
        return 1;
    }
    medida::Apoderado apoderado(ServidorPg::puerto(), std::chrono::microseconds(qint64(retardoMs * 1000)));
    if (apoderado.puerto() == 0) {
        std::fprintf(stderr, "bench_servidor: the proxy did not start\n");
        return 1;
    }
    std::printf("PostgreSQL on 127.0.0.1:%d, reached through a proxy on port %d adding %g ms per round trip\n",
        ServidorPg::puerto(), apoderado.puerto(), retardoMs);
    std::fflush(stdout);

    Operacion ops[] = {
        { "settlement save and posting (999 owners)", 4, 150, {}, {} },
        { "settlement print run to PDF (999 owners)", 2, medida::impreliquid::kPropietarios(), {}, {} },
        { "pre-settlement gather (500 movements)", 0, 20, {}, {} },
        { "company opening (accounting base)", 0, 40, {}, {} },
        { "remittance run (1,000 receipts, 10 properties)", 4, 200, {}, {} },
        { "remittance gather (1,000 receipts)", 0, 20, {}, {} },
        { "first start of a new installation", 5, 2000, {}, {} },
    };
    bool bien = true;
    bool contabilizada[2] = { false, false };
    const medida::Apoderado* const motores[] = { nullptr, &apoderado };
    for (const medida::Apoderado* a : motores) {
        const auto destino = [&](Operacion& o) -> Resultado& { return a ? o.servidor : o.sqlite; };
        if (bien && (solo.isEmpty() || solo == "liquid"))
            bien = liquidacion(a, destino(ops[2]), destino(ops[0]), contabilizada[a ? 1 : 0]);
        if (bien && (solo.isEmpty() || solo == "impre"))
            bien = impresion(a, destino(ops[1]));
        if (bien && (solo.isEmpty() || solo == "apertura"))
            bien = apertura(a, destino(ops[3]));
        if (bien && (solo.isEmpty() || solo == "remesa"))
            bien = remesa(a, destino(ops[5]), destino(ops[4]));
    }
    // Last: it sets the process's settings folder and home for itself.
    for (const medida::Apoderado* a : motores)
        if (bien && (solo.isEmpty() || solo == "instalacion"))
            bien = instalacion(a, a ? ops[6].servidor : ops[6].sqlite);
    PonResponder(nullptr);
    if (!bien)
        return 1;
    if (solo.isEmpty() || solo == "liquid")
        ops[0].hecha = ops[2].hecha = true;
    if (solo.isEmpty() || solo == "impre")
        ops[1].hecha = true;
    if (solo.isEmpty() || solo == "apertura")
        ops[3].hecha = true;
    if (solo.isEmpty() || solo == "remesa")
        ops[4].hecha = ops[5].hecha = true;
    if (solo.isEmpty() || solo == "instalacion")
        ops[6].hecha = true;

    std::printf("%-48s %12s %12s %12s\n", "operation", "SQLite ms", "server ms", "round trips");
    for (const Operacion& o : ops)
        if (o.hecha)
            std::printf("%-48s %12.1f %12.1f %12ld\n", o.nombre, o.sqlite.ms, o.servidor.ms, o.servidor.idas);
    bool enMeta = true;
    const Operacion* peor = nullptr; // the operation with a ratio goal furthest towards it
    double peorRatio = 0;
    for (const Operacion& o : ops) {
        if (!o.hecha)
            continue;
        const double r = o.servidor.ms / std::max(o.sqlite.ms, 1e-3);
        if (o.metaRatio > 0 && (!peor || r / o.metaRatio > peorRatio / peor->metaRatio)) {
            peor = &o;
            peorRatio = r;
        }
        const bool idasBien = o.servidor.idas <= o.metaIdas;
        const bool ratioBien = o.metaRatio <= 0 || r <= o.metaRatio;
        enMeta = enMeta && idasBien && ratioBien;
        if (&o == &ops[0] && !(contabilizada[0] && contabilizada[1])) {
            enMeta = false;
            std::printf("%s: ratio %.2f (goal %g; round trips %ld, goal %ld; the posting was refused, the figures "
                        "are the save and the refused attempt)\n",
                o.nombre, r, o.metaRatio, o.servidor.idas, o.metaIdas);
        } else if (o.metaRatio > 0)
            std::printf("%s: ratio %.2f (goal %g; round trips %ld, goal %ld)\n", o.nombre, r, o.metaRatio,
                o.servidor.idas, o.metaIdas);
        else
            std::printf("%s: ratio %.2f (goal round trips <= %ld; round trips %ld)\n", o.nombre, r, o.metaIdas,
                o.servidor.idas);
    }
    if (peor)
        std::printf("bench_servidor: ratio %.2f (goal %g)\n", peorRatio, peor->metaRatio);
    std::fflush(stdout);
    return enMeta ? 0 : 3;
}
