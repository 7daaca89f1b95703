// Times the opening of a current accounting base (embedded engine): every table
// step runs and finds its table current. Prints the times and whether any opening
// changed the base's layout or spoke to the user, then the ratio to a raw baseline:
// the same catalogue checks and registry reads on the same files through the SQLite
// C API, each statement prepared once per opening.
//
//   bench_abrebasedalvex [openings]

#include "Medida.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunAbreBase.h"
#include "core/FunMotorBase.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "schema/AbreBaseDalVex.h"
#include "schema/AbreBaseVelmor.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace velmor;

namespace
{

// Goal for the opening's time over the raw checks' (about 1.6 on the development machine).
constexpr double kMeta = 3;

// Creates what is missing without asking; counts every box shown.
class SinPreguntas : public Responder
{
public:
    int cajas = 0;
    int muestra(const Caja&) override
    {
        ++cajas;
        return vbYes;
    }
    QString pide(const Entrada&) override { return {}; }
};

QString versionEsquema(const Base& b)
{
    return ValorUnico(b, QStringLiteral("PRAGMA ") + b.esquema() + QStringLiteral(".schema_version"))
        .toString();
}

int falla(const char* que)
{
    std::fprintf(stderr, "bench_abrebasedalvex: %s\n", que);
    return 1;
}

// What an opening of a current base reads, in the program's order.
enum class Lee { Tabla, Version, Campo, CampoAjeno, Titulos };
struct Lectura {
    Lee que;
    const char* a = nullptr; // table, or application of the registry row
    const char* b = nullptr; // column, or table of the registry row
    const char* version = nullptr; // the table's current version
};
const Lectura kApertura[] = { { Lee::Tabla, "Transforma" }, { Lee::Version, "KUM", "TRANSFORMA", "200801" },
    { Lee::Version, "DALVEX", "TRANSFORMA", "200801" }, { Lee::Tabla, "Operati" },
    { Lee::Version, "DALVEX", "OPERATI", "200102" }, { Lee::Tabla, "Cuenta" },
    { Lee::Version, "DALVEX", "CUENTA", "200205" }, { Lee::Campo, "Cuenta", "DirMail" },
    { Lee::Campo, "Cuenta", "FechaFin" }, { Lee::Campo, "Cuenta", "AltaPorPlan08" },
    { Lee::CampoAjeno, "Cuenta", "TipoVto" }, { Lee::CampoAjeno, "Cuenta", "NdRbos" },
    { Lee::CampoAjeno, "Cuenta", "DiasVto1" }, { Lee::CampoAjeno, "Cuenta", "DiasMasVtos" },
    { Lee::Tabla, "Titulo" }, { Lee::Titulos }, { Lee::Tabla, "Titulo" },
    { Lee::Version, "DALVEX", "TITULO", "200002" }, { Lee::Tabla, "SubCta23" },
    { Lee::Version, "DALVEX", "SUBCTA23", "200001" }, { Lee::Tabla, "SubCta24" },
    { Lee::Version, "DALVEX", "SUBCTA24", "200001" }, { Lee::Tabla, "SemaDalVex" },
    { Lee::Version, "DALVEX", "SEMADALVEX", "200001" }, { Lee::Tabla, "ContarDalVex" },
    { Lee::Version, "DALVEX", "CONTARDALVEX", "200002" }, { Lee::Tabla, "RldMayor" },
    { Lee::Version, "DALVEX", "RLDMAYOR", "200002" }, { Lee::Tabla, "Asien" },
    { Lee::Version, "DALVEX", "ASIEN", "200002" }, { Lee::Tabla, "Concep" },
    { Lee::Version, "DALVEX", "CONCEP", "200001" }, { Lee::Tabla, "Movtos" },
    { Lee::Version, "DALVEX", "MOVTOS", "200215" }, { Lee::Campo, "Movtos", "CtrlFrasTer" },
    { Lee::Tabla, "Secion" }, { Lee::Version, "DALVEX", "SECION", "200001" }, { Lee::Tabla, "TipVto" },
    { Lee::Version, "DALVEX", "TIPVTO", "200001" }, { Lee::Version, "DALVEX", "TIPVTO", "200001" },
    { Lee::Campo, "TipVto", "ClaseVencimiento" }, { Lee::Tabla, "TextoClaves" },
    { Lee::Version, "DALVEX", "TEXTOCLAVES", "200202" }, { Lee::Tabla, "TxPorTi" },
    { Lee::Version, "KUM", "TXPORTI", "200401" }, { Lee::Tabla, "TxPorClv" },
    { Lee::Version, "KUM", "TXPORCLV", "200401" }, { Lee::Tabla, "NumDeAsto" },
    { Lee::Version, "KUM", "NUMDEASTO", "200501" }, { Lee::Tabla, "MODIMPREDALVEX" },
    { Lee::Version, "KUM", "MODIMPREDALVEX", "200701" }, { Lee::Tabla, "PreciosTransporte" },
    { Lee::Tabla, "ConstantesMod340" } };

// Schema names of the bases an opening reads.
struct Esquemas {
    std::string velmor; // settings (GranGuia)
    std::string control; // table versions (QueTablas)
    std::string dalvex; // the accounting base
    std::string empresa;
    std::string claveMotor;
};

// What one raw opening found missing or out of date.
struct Hallado {
    int faltan = 0;
    std::string error;
};

// The opening's reads on a raw connection: the engine setting in its own
// transaction, the look at the base, then every check of the list.
Hallado aperturaCruda(medida::Conexion& c, const Esquemas& e)
{
    using medida::Sentencia;
    Hallado h;
    Sentencia guia(
        c.db(), "SELECT * FROM " + e.velmor + ".GranGuia WHERE Aplica = ? AND Empresa = ? AND Clave = ?");
    Sentencia catalogo(c.db(), "SELECT count(*) FROM " + e.dalvex + ".sqlite_master");
    Sentencia tabla(c.db(),
        "SELECT 1 FROM " + e.dalvex + ".sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    Sentencia version(c.db(),
        "SELECT QT_Version FROM " + e.control
            + ".QueTablas WHERE QT_Aplica = ? AND QT_Tabla = ? AND QT_KeyEm = ?");
    Sentencia campo(c.db(), "SELECT 1 FROM pragma_table_info(?, ?) WHERE name = ? COLLATE NOCASE");
    Sentencia titulos(c.db(), "SELECT RECNO FROM " + e.dalvex + ".Titulo WHERE RECNO <> 0 LIMIT 1");

    std::vector<std::string> ajuste;
    if (!c.ejecuta("BEGIN IMMEDIATE")) {
        h.error = "BEGIN refused";
        return h;
    }
    if (guia.con({ "DALVEX", e.empresa, e.claveMotor }).fila())
        for (int i = 0; i < sqlite3_column_count(guia.st()); ++i)
            ajuste.push_back(guia.textoDe(i));
    guia.reinicia();
    if (!c.ejecuta("COMMIT")) {
        h.error = "COMMIT refused";
        return h;
    }
    if (ajuste.empty())
        ++h.faltan;
    if (!catalogo.fila() || catalogo.enteroDe(0) == 0)
        ++h.faltan;
    catalogo.reinicia();

    for (const Lectura& l : kApertura) {
        switch (l.que) {
        case Lee::Tabla:
            if (!tabla.con({ l.a }).fila())
                ++h.faltan;
            tabla.reinicia();
            break;
        case Lee::Version:
            if (!version.con({ l.a, l.b, e.empresa }).fila() || version.textoDe(0) != l.version)
                ++h.faltan;
            version.reinicia();
            break;
        case Lee::Campo:
        case Lee::CampoAjeno:
            // Another client's columns are looked for and must not be there.
            if (campo.con({ l.a, e.dalvex, l.b }).fila() != (l.que == Lee::Campo))
                ++h.faltan;
            campo.reinicia();
            break;
        case Lee::Titulos:
            if (!titulos.fila())
                ++h.faltan;
            titulos.reinicia();
            break;
        }
    }
    for (const Sentencia* s : { &guia, &catalogo, &tabla, &version, &campo, &titulos })
        if (!s->valida() || !s->error().empty())
            h.error = s->valida() ? s->error() : "statement not prepared";
    return h;
}

} // namespace

int main(int argc, char** argv)
{
    medida::LeeTamano(argc, argv);
    QCoreApplication app(argc, argv);
    const int veces = medida::EsPequeno() ? 3 : argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;

    // A workstation of its own: settings and data in a temporary folder.
    QTemporaryDir dir;
    if (!dir.isValid())
        return falla("no temporary folder");
    QDir(dir.path()).mkpath(QStringLiteral("registro"));
    QDir(dir.path()).mkpath(QStringLiteral("discoD"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(QStringLiteral("registro")));
    qputenv("HOME", dir.path().toUtf8());
    SinPreguntas responder;
    PonResponder(&responder);

    Sesion sesion;
    if (!sesion.abreSqlite(dir.filePath(QStringLiteral("principal.db"))))
        return falla("cannot open the session");
    EstadoSesion& e = Estado();
    e.sesion = &sesion;
    e.KeyEmpActiva = QStringLiteral("PRUEBA");
    e.KeyUsuActivo = QStringLiteral("JEFE");
    e.DiscoVelmor = QStringLiteral("D");
    e.DiscoDalVex = QStringLiteral("D");
    e.MotorDeBase = QStringLiteral("A2000");
    SaveSetting(QStringLiteral("Discos"), QStringLiteral("Unidades"), QStringLiteral("D"),
        dir.filePath(QStringLiteral("discoD")));
    if (!AbreBaseDeVelmor(false)
        || !AbreBaseAdo(e.ConexionVelmor, QStringLiteral("D"), QStringLiteral("Cualquiera"),
            QStringLiteral("Velmor"), e.MotorDeBase, QString(), false, QString(), false)
        || !CreaTablaGranGuia(e.ConexionVelmor))
        return falla("cannot open the control base");

    MedidasDalVex m;
    m.annoEjerAnte = QStringLiteral("23");
    m.annoEjerActu = QStringLiteral("24");
    m.fechaIniEjerAnte = QDate(2023, 1, 1);
    m.fechaIniEjerActu = QDate(2024, 1, 1);
    const QStringList aplicacion = e.ArrAplicaVersiones.mid(0, 2);

    QElapsedTimer reloj;
    reloj.start();
    if (!AbreBaseDalVex(false, m))
        return falla("the first opening failed");
    const double creacion = reloj.nsecsElapsed() / 1e6;
    const Base b = e.ConexionDalVex;
    // A chart with one title, so that the 2008 build keeps it.
    if (!Ejecuta(b,
            QStringLiteral("INSERT INTO ") + b.tabla(QStringLiteral("Titulo"))
                + QStringLiteral(" (CdTi, TxTi) VALUES (?, ?)"),
            { QStringLiteral("1000"), QStringLiteral("CAPITAL") }))
        return falla("cannot add a title");

    const QString esquema = versionEsquema(b);

    // The raw connection: its own main file, the same bases under the same names.
    const Esquemas nombres { e.ConexionVelmor.esquema().toStdString(),
        e.ConexionControl.esquema().toStdString(), b.esquema().toStdString(), e.KeyEmpActiva.toStdString(),
        ClaveMotorBase(QStringLiteral("DalVex")).toStdString() };
    medida::Conexion crudo(dir.filePath(QStringLiteral("crudo.db")).toStdString());
    if (!crudo.valida() || !crudo.adjuntaLasDe(sesion.db()))
        return falla("the raw connection cannot attach the bases");

    responder.cajas = 0;
    medida::Tiempos programa;
    medida::Tiempos raw;
    for (int i = 0; i < veces; ++i) {
        // As a new start: the connection is made again and every step runs.
        e.ArrAplicaVersiones = aplicacion;
        e.ConexionDalVex.libera();
        reloj.restart();
        if (!AbreBaseDalVex(false, m))
            return falla("an opening failed");
        programa.anota(reloj);
        reloj.restart();
        const Hallado h = aperturaCruda(crudo, nombres);
        raw.anota(reloj);
        if (!h.error.empty() || h.faltan > 0) {
            std::fprintf(stderr, "raw opening: %s; %d checks failed\n", h.error.c_str(), h.faltan);
            return falla("the raw opening did not find a current base");
        }
    }
    std::printf("creation of the base: %.2f ms\n", creacion);
    std::printf(
        "opening of a current base, %d runs: min %.3f ms, median %.3f ms, mean %.3f ms, max %.3f ms\n", veces,
        programa.minimo(), programa.mediana(), programa.media(), programa.maximo());
    std::printf("layout changed by the openings: %s; boxes shown: %d\n",
        versionEsquema(b) == esquema ? "no" : "YES", responder.cajas);
    PonResponder(nullptr);
    e.sesion = nullptr;
    const int rc = versionEsquema(b) == esquema && responder.cajas == 0 ? 0 : 2;
    const bool enMeta
        = medida::ImprimeRatio("bench_abrebasedalvex", programa.mediana(), raw.mediana(), kMeta);
    return rc != 0 ? rc : enMeta ? 0 : 3;
}
