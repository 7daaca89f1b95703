// Times the opening of a current accounting base (embedded engine): every table
// step runs and finds its table current. Prints the times and whether any opening
// changed the base's layout or spoke to the user.
//
//   bench_abrebasedalvex [openings]

#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunAbreBase.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "schema/AbreBaseDalVex.h"
#include "schema/AbreBaseVelmor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <numeric>

using namespace velmor;

namespace
{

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int veces = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;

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
    responder.cajas = 0;
    QList<double> ms;
    for (int i = 0; i < veces; ++i) {
        // As a new start: the connection is made again and every step runs.
        e.ArrAplicaVersiones = aplicacion;
        e.ConexionDalVex.libera();
        reloj.restart();
        if (!AbreBaseDalVex(false, m))
            return falla("an opening failed");
        ms << reloj.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    const double media = std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size();
    std::printf("creation of the base: %.2f ms\n", creacion);
    std::printf(
        "opening of a current base, %d runs: min %.3f ms, median %.3f ms, mean %.3f ms, max %.3f ms\n", veces,
        ms.first(), ms.at(ms.size() / 2), media, ms.last());
    std::printf("layout changed by the openings: %s; boxes shown: %d\n",
        versionEsquema(b) == esquema ? "no" : "YES", responder.cajas);
    PonResponder(nullptr);
    e.sesion = nullptr;
    return versionEsquema(b) == esquema && responder.cajas == 0 ? 0 : 2;
}
