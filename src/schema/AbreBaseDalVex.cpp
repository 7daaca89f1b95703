/*
 * Opens the accounting base of the working company and runs its table steps in a fixed order,
 * stopping at the first that answers false. An embedded base already attached from the expected
 * file ends the call at once. Otherwise the base is opened, the versions the program expects are
 * registered in the session state, and only then do the steps run, under a catalogue object and an
 * hourglass that last until the function returns. The company's measures are shared by reference,
 * so what one step changes there reaches the later ones. One client alias gets a further group of
 * deferred-VAT additions at the end.
 */
#include "schema/AbreBaseDalVex.h"

#include "core/Estado.h"
#include "core/FunAbreBase.h"
#include "core/FunGuia.h"
#include "core/FunMotorBase.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "schema/ActuDalVexCiclo.h"
#include "schema/CatalogoApertura.h"
#include "schema/FlsDalVexAsientos.h"
#include "schema/FlsDalVexCuentas.h"

#include <QFileInfo>
#include <functional>

namespace velmor
{

namespace
{

const QString kDalVex = QStringLiteral("DalVex");

// The base of this company is already attached from its file (embedded engine):
// nothing to do. On the server the connection is made again at every call.
bool yaAbierta()
{
    const EstadoSesion& e = Estado();
    const Base& b = e.ConexionDalVex;
    if (!b.valida() || b.motor() != Motor::SQLite)
        return false;
    const UbicacionBase u = DimeUbicacionBase(e.DiscoDalVex, kDalVex, kDalVex, e.MotorDeBase);
    const QString fichero = b.sesion()->ficheroDe(u.esquema);
    // The schema name alone does not tell which file stands behind it, so the files are compared
    // too. Both paths are made absolute, so a relative and a full spelling of one file agree; a
    // schema with no file counts as not open.
    return b.esquema() == u.esquema && !fichero.isEmpty()
        && QFileInfo(fichero).absoluteFilePath() == QFileInfo(RutaLocal(u.fichero)).absoluteFilePath();
}

// Registers the version expected of each table as a version and name pair. The SubCta tables carry
// a fiscal year in their names, so their two entries are built from m instead of sitting in the
// static list.
void anadeVersiones(const MedidasDalVex& m)
{
    static const char* const kVersiones[][2] = { { "200001", "SemaDalVex" }, { "200002", "Asien" },
        { "200001", "Concep" }, { "200205", "Cuenta" }, { "200215", "Movtos" }, { "200102", "Operati" },
        { "200002", "RldMayor" }, { "200001", "Secion" }, { "200001", "TipVto" }, { "200002", "Titulo" },
        { "200202", "TextoClaves" }, { "200002", "ContarDalVex" }, { "200401", "TxPorTi" },
        { "200401", "TxPorClv" }, { "200501", "NumDeAsto" }, { "200701", "ModImpreDalVex" },
        { "200801", "PreciosTransporte" }, { "200801", "Transforma" }, { "200901", "ConstantesMod340" } };
    EstadoSesion& e = Estado();
    e.AnadeVersion(QStringLiteral("200001"), QStringLiteral("SubCta") + m.annoEjerAnte);
    e.AnadeVersion(QStringLiteral("200001"), QStringLiteral("SubCta") + m.annoEjerActu);
    for (const auto& v : kVersiones)
        e.AnadeVersion(QString::fromLatin1(v[0]), QString::fromLatin1(v[1]));
}

// The deferred-VAT rows of one client, each added when missing.
bool pasosIvaDiferido(const MedidasDalVex& m)
{
    const Base& b = Estado().ConexionDalVex;
    if (!AltaAsienIvaDiferido(b, m) || !AltaContadorIvaDiferido(b, m))
        return false;
    // Read so that the setting is kept with its default.
    DimeCosaDeGranGuia(kDalVex, QString(),
        QStringLiteral("Plan 08: Cuenta de Mayor para Impuesto Iva Diferido"), QStringLiteral("4780"));
    // The chain keeps the order and stops at the first addition that fails; its answer becomes
    // that of the whole opening.
    return AltaOperativaIvaDiferido(m) && AltaRldMayor4380(b) && AltaCuentaIvaDiferido(b, m);
}

} // namespace

bool AbreBaseDalVex(bool exclusivo, MedidasDalVex& m, const OpcionesDalVex& o)
{
    // The base is taken as it stands: exclusivo, the version list and every table step are passed
    // over.
    if (yaAbierta())
        return true;
    EstadoSesion& e = Estado();
    const QString motor = DimeMotorBase(kDalVex, QStringLiteral("G"));
    if (!AbreBaseAdo(e.ConexionDalVex, e.DiscoDalVex, kDalVex, kDalVex, motor, QString(), exclusivo,
            QString(), true)) {
        MuestraMensaje(QStringLiteral("Fin del Programa por Error Indicado"), vbInformation);
        // TerminaPrograma must not return. No return statement follows it, and going on would run
        // the table steps on a base that did not open.
        TerminaPrograma();
    }
    anadeVersiones(m);

    const CatalogoApertura catalogo(e.ConexionDalVex);
    dalvex::RelojDeArena reloj;
    // The order of this list is the order of execution. OpTituloAdo may raise the title length in
    // m, and since m is captured by reference the steps listed after it work with the raised
    // value.
    const std::function<bool()> pasos[] = {
        [&] { return OpTransforma(m); },
        [&] { return OpOperatiAdo(m); },
        [&] { return OpCuentaAdo(m, o); },
        [&] { return OpTituloAdo(m, true); },
        // The search indexes of tables made before them.
        [] {
            const Base& b = Estado().ConexionDalVex;
            if (IndicesBuscaMinusculas(b, QStringLiteral("Cuenta")) && IndicesBuscaMinusculas(b, QStringLiteral("Titulo")))
                return true;
            // The index calls only answer false, so this step shows the error box itself.
            MuestraErrorProducido();
            return false;
        },
        [&] { return OpSubCtaAdo(m, m.annoEjerAnte); },
        [&] { return OpSubCtaAdo(m, m.annoEjerActu); },
        [] { return OpSemaDalVexAdo(); },
        [&] { return OpContarDalVexAdo(m); },
        [&] { return OpRldMayorAdo(m); },
        [&] { return OpAsienAdo(m); },
        [&] { return OpConcepAdo(m); },
        [&] { return OpMovtosAdo(m, o); },
        [&] { return OpSecionAdo(m); },
        [] { return OpTipVtoAdo(); },
        [] { return OpTextoClavesAdo(); },
        [&] { return OpTxPorTi(m); },
        [&] { return OpTxPorClv(m); },
        [] { return OpNumDeAsto(); },
        [] { return OpModImpreDalVex(); },
        [&] { return OpPreciosTransporte(m); },
        [&] { return OpConstantesMod340(m); },
    };
    for (const auto& paso : pasos)
        if (!paso())
            return false;
    // The alias is compared with case. For any other client the opening is complete here.
    if (o.aliasCliente != QLatin1String("Dorfel"))
        return true;
    return pasosIvaDiferido(m);
}

} // namespace velmor
