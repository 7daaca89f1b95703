// Table step of the journal movements (Movtos): the whole chain of its versions.

#include "core/Mensajes.h"
#include "schema/ActuDalVex.h"
#include "schema/ActuDalVexCiclo.h"
#include "schema/CatalogoApertura.h"
#include "schema/FlsDalVexAsientos.h"

namespace velmor
{

using namespace dalvex;

namespace
{

// Takes the journal table Movtos from any version of its chain to the current one. OpMovtosAdo
// first settles which version the table has, registering one that has no row, then runs the chain
// if needed, and last checks two extra columns. The local version v carries the state: the chain
// and the final step change it, and it decides which later parts run. A table whose version lies
// outside the chain keeps that version and ends with a notice.
const QString kMovtos = QStringLiteral("Movtos");
// Must equal the end of the last step in pasosMovtos; it is also the version given to a table that
// has no registry row.
const QString kActual = QStringLiteral("200215");
// A version of another build that has the program's layout.
const QString kHermana = QStringLiteral("200416");
// Revision of the old-chart build from which a table without registry row is registered.
constexpr int kRevisionRegistra = 442;

// Adds a text column to Movtos. A column that already exists fails the step, which is then undone.
bool texto(Cambios& c, const char* campo, int ancho)
{
    return c.anade(kMovtos, QString::fromLatin1(campo), PalabraTipoDalVex(c.b(), TipoDalVex::Texto), ancho);
}

bool de(Cambios& c, const char* campo, TipoDalVex tipo)
{
    return c.anade(kMovtos, QString::fromLatin1(campo), PalabraTipoDalVex(c.b(), tipo));
}

bool quita(Cambios& c, const char* campo)
{
    return c.borra(kMovtos, QString::fromLatin1(campo));
}

QList<PasoVersion> pasosMovtos(const MedidasDalVex& m)
{
    using C = Cambios;
    // Leaves registra at true, so each step records its own version as it commits and a later run
    // resumes from the last one that succeeded.
    auto paso = [](const char* desde, const char* hasta, std::function<bool(Cambios&)> f) {
        return PasoVersion { QString::fromLatin1(desde), QString::fromLatin1(hasta), std::move(f) };
    };
    // Some columns are added by one step and dropped by the next, such as CdPlanti at 200002 and
    // 200003. Both steps must stay, because a table left at 200002 still has the column to drop.
    return {
        paso("200001", "200002", [](C& c) { return texto(c, "CdPlanti", 8); }),
        paso("200002", "200003",
            [](C& c) { return quita(c, "CdPlanti") && de(c, "SuFecha", TipoDalVex::Fecha); }),
        paso("200003", "200004", [](C& c) { return quita(c, "SuFecha"); }),
        paso("200004", "200005", [=](C& c) { return texto(c, "CdTer", m.longCdCt); }),
        paso("200005", "200006", [=](C& c) { return texto(c, "TxTer", m.longTxCt); }),
        paso("200006", "200007", [](C& c) { return de(c, "RcnoPlan", TipoDalVex::Largo); }),
        paso("200007", "200008", [](C& c) { return quita(c, "RcnoPlan"); }),
        paso("200008", "200009", [=](C& c) { return texto(c, "IdentInmov", m.longCdDo); }),
        paso("200009", "200110", [](C& c) { return texto(c, "TipoDoc", 4) && texto(c, "EstaHecho", 1); }),
        paso("200110", "200111", [=](C& c) { return texto(c, "NewDoc", m.longCdDo); }),
        paso("200111", "200112", [](C& c) { return de(c, "NdCancel", TipoDalVex::Largo); }),
        paso("200112", "200113",
            [=](C& c) {
                return c.ensancha(
                    kMovtos, QStringLiteral("SuRefer"), m.longTxCo, QStringLiteral("SuReferMelMel"));
            }),
        paso("200113", "200214",
            [=](C& c) { return texto(c, "CdDoRbo", m.longCdDo) && texto(c, "CdCobra", m.longCdDo); }),
        paso("200214", "200215",
            [=](C& c) {
                // Both columns were made longCdDo wide by earlier steps. With longCdDo 10,
                // IdentInmov goes to 14; CdCobra goes to longCdCt, but stays at 10 if that is
                // smaller.
                return c.ensancha(kMovtos, QStringLiteral("IdentInmov"), m.longCdDo + 4,
                           QStringLiteral("IdentInmovMelMel"))
                    && c.ensancha(
                        kMovtos, QStringLiteral("CdCobra"), m.longCdCt, QStringLiteral("CdCobraMelMel"));
            }),
    };
}

} // namespace

bool OpMovtosAdo(const MedidasDalVex& m, const OpcionesDalVex& o)
{
    const Base& b = base();
    // Remembered before creation, since afterwards a new table and an old unregistered one look
    // the same.
    const bool existia = ExisteTabla(b, kMovtos);
    if (!existia && !HayTablaOCrea(b, kMovtos, [&] { return CreaTablaMovtos(b, m); }))
        return false;

    bool leido = false;
    // An empty result can mean a missing row or a failed read; leido tells them apart, so a failed
    // read never leads to registering the table as current.
    const auto registrada = VersionRegistrada(kDalVex, kMovtos, &leido);
    if (!leido) {
        MuestraErrorProducido();
        return false;
    }
    QString v;
    bool soloCliente = false;
    if (registrada) {
        v = *registrada;
    } else {
        // A table the registry does not know is taken as current; one that has
        // just been made is current in any build.
        if (existia && m.planViejo && o.revisionPrograma < kRevisionRegistra) {
            // Only a table that already existed, in an old-chart build below revision 442, is
            // refused here; at 442 it is registered instead.
            AvisoSinFila(kMovtos);
            return false;
        }
        if (!GrabaVersion(kDalVex, kMovtos, kActual)) {
            MuestraErrorProducido();
            return false;
        }
        v = kActual;
        // Outside the old-chart build, a table registered just now skips the chain and the
        // CtrlFrasTer check and goes straight to the client column.
        soloCliente = !m.planViejo;
    }

    if (!soloCliente) {
        if (v != kActual && v != kHermana) {
            switch (ControlVersion(kMovtos, QStringLiteral("OpMovtosAdo"))) {
            case 0:
                // Leaves at once, without the CtrlFrasTer check, the client column or the notice.
                return true;
            case 1:
                break;
            default:
                return false;
            }
            // Preset because the cycle leaves it alone when it finds the table current, as when
            // another workstation has just upgraded it.
            QString alcanzada = kActual;
            if (!ActualizaTabla({ kMovtos, QStringLiteral("OpMovtosAdo"), {}, pasosMovtos(m), false, kDalVex,
                    &alcanzada }))
                return false;
            v = alcanzada;
        }
        // The invoice-control column, and the version of this build; a version outside the
        // chain keeps its layout and its version.
        const bool enCadena = v == kActual || v == kHermana;
        // At 200416 the step runs even if the column exists, to record 200215. At 200215 it runs
        // only for the missing column, with the same version as start and end.
        if (enCadena && (v != kActual || !ExisteCampo(b, kMovtos, QStringLiteral("CtrlFrasTer")))) {
            RelojDeArena reloj;
            const PasoVersion paso { v, kActual, [&](Cambios& c) {
                                        return AnadeCampoSiFalta(c.b(), kMovtos,
                                            QStringLiteral("CtrlFrasTer"), QStringLiteral("Char"), false,
                                            m.longCdDo);
                                    } };
            if (!CorrePasos(kDalVex, kMovtos, v, { paso }))
                return false;
        }
    }

    // Placed after the version work, so a table outside the chain or registered just now gets the
    // column too.
    if ((o.aliasCliente == QLatin1String("Dorfel") || o.aliasCliente == QLatin1String("TamVik"))
        && !ExisteCampo(b, kMovtos, QStringLiteral("NumDeAstoTamVik"))
        && !AnadeCampoSiFalta(
            b, kMovtos, QStringLiteral("NumDeAstoTamVik"), QStringLiteral("text"), false, m.longTxCo))
        return false;
    if (v != kActual && v != kHermana)
        AvisoHecho(kMovtos, v);
    return true;
}

} // namespace velmor
