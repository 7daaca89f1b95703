// Table steps of the accounting tables that need no more than the version cycle,
// or a small step of their own.

#include "core/Estado.h"
#include "core/FlsQueTablas.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "core/Transaccion.h"
#include "schema/ActuDalVex.h"
#include "schema/ActuDalVexCiclo.h"
#include "schema/CatalogoApertura.h"
#include "schema/FlsDalVexAsientos.h"
#include "schema/FlsDalVexCuentas.h"
#include "schema/FlsDalVexTitulos.h"

namespace velmor
{

using namespace dalvex;

namespace
{

// Registry application of the tables that CtrlVersTabla keeps under the program's code.
QString aplicacion()
{
    // Given by OpTxPorTi and OpTxPorClv in place of the default kDalVex, so their look-up uses the
    // program's own code in capitals.
    return Estado().CodigoAplicacion().toUpper();
}

} // namespace

// Two registry rows are involved: the one CtrlVersTabla checks, and a second under kDalVex that
// this step writes itself.
bool OpTransforma(const MedidasDalVex& m)
{
    const QString t = QStringLiteral("Transforma");
    if (!ExisteOCrea(t, [&] { return CreaTablaTransforma(base(), m); }))
        return false;
    const int r = CtrlVersTabla(t);
    if (r == -1)
        return false;
    // An older table has no conversion. The routine asks about the backup, shows the message and
    // ends the program, so nothing below runs in this case.
    if (r == 1) {
        const auto v = VersionDeFila(t);
        if (!v)
            return false;
        PreguntaCopia(t, *v);
        MuestraMensaje(
            QStringLiteral("Esta Tabla no se controla versión. ¿Porque pasa por aqui?"), vbInformation);
        TerminaConUltimoDia();
    }
    // The company's own row of the table, beside the one CtrlVersTabla keeps.
    RelojDeArena reloj;
    const QString actual = QStringLiteral("200801");
    bool leido = false;
    const auto v = VersionRegistrada(kDalVex, t, &leido);
    // An empty optional never equals a version, so a missing row falls through to GrabaVersion,
    // which adds it.
    if (leido && v == actual)
        return true;
    // After a failed read nothing is written, and the error box shows the read error.
    if (!leido || !GrabaVersion(kDalVex, t, actual)) {
        MuestraErrorProducido();
        return false;
    }
    return true;
}

// No steps are given, so an older table goes through the cycle but keeps its version.
bool OpOperatiAdo(const MedidasDalVex& m)
{
    return CicloDalVex({ QStringLiteral("Operati"), QStringLiteral("OpOperatiAdo"),
        [&] { return CreaTablaOperati(base(), m); } });
}

// The suffix makes a separate table for each value of anno: "2024" gives SubCta2024. The builder
// must get the same anno, or it would make a table other than the one checked.
bool OpSubCtaAdo(const MedidasDalVex& m, const QString& anno)
{
    return CicloDalVex({ QStringLiteral("SubCta") + anno, QStringLiteral("OpSubCtaAdo"),
        [&] { return CreaTablaSubCta(base(), m, anno); } });
}

bool OpSemaDalVexAdo()
{
    return CicloDalVex({ QStringLiteral("SemaDalVex"), QStringLiteral("OpSemaDalVexAdo"),
        [] { return CreaSemaforoDalVex(base()); } });
}

bool OpContarDalVexAdo(const MedidasDalVex& m)
{
    const QString t = QStringLiteral("ContarDalVex");
    // The lambdas hold t and m by reference; this is valid because the cycle runs them before it
    // returns.
    return CicloDalVex(
        { t, QStringLiteral("OpContarDalVexAdo"), [&] { return CreaTablaContarDalVex(base(), m); },
            { { QStringLiteral("200001"), QStringLiteral("200002"), [&](Cambios& c) {
                   // Both columns belong to one step: if the second fails, the first is undone and
                   // the version stays at 200001.
                   return c.anadeCampo(t, QStringLiteral("CntOld"),
                              PalabraTipoDalVex(c.b(), TipoDalVex::Largo), QStringLiteral("255"))
                       && c.anadeCampo(t, QStringLiteral("UDiaOld"),
                           PalabraTipoDalVex(c.b(), TipoDalVex::Fecha), QStringLiteral("255"));
               } } } });
}

bool OpRldMayorAdo(const MedidasDalVex& m)
{
    const QString t = QStringLiteral("RldMayor");
    if (!ExisteOCrea(t, [&] { return CreaTablaRldMayor(base(), m); }))
        return false;
    // The function's result for an older table is the one this lambda gives; a missing or
    // unreadable row has already shown its message in VersionDeFila.
    return ActualizaSiAnticuada(t, [&] {
        const auto v = VersionDeFila(t);
        if (!v)
            return false;
        // Version 200001 has no automatic conversion: the box tells the user to delete the table
        // and enter its data again, and the program then ends without touching it.
        if (*v == QLatin1String("200001")) {
            MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Tabla ") + t
                    + QStringLiteral(" anticuada, con Version ") + *v + QStringLiteral(",") + SaltosDeLinea(1)
                    + QStringLiteral("y no pude cambiarse automáticamente.") + SaltosDeLinea(2)
                    + QStringLiteral("Debemos borrar la tabla y proceder a") + SaltosDeLinea(1)
                    + QStringLiteral("generar nuevamente este fichero.") + SaltosDeLinea(2)
                    + QStringLiteral("Los datos de este fichero se perderan y se") + SaltosDeLinea(1)
                    + QStringLiteral("tendrán que reintroducir manualmente.") + SaltosDeLinea(4),
                vbOKOnly + vbCritical,
                QStringLiteral("Imposible actualizar tabla 'RldMayor'. Hay que Borrarla."));
            TerminaConUltimoDia();
        }
        // Any other version only gets the notice; neither the table nor its registry row is
        // changed here.
        AvisoHecho(t, *v);
        return true;
    });
}

// Its single step hands the work to CompletaTablaAsien, whose false undoes the step and keeps the
// table at 200001.
bool OpAsienAdo(const MedidasDalVex& m)
{
    // A table of the older layout gets the fields and index it lacks.
    return CicloDalVex({ QStringLiteral("Asien"), QStringLiteral("OpAsienAdo"),
        [&] { return CreaTablaAsien(base(), m); },
        { { QStringLiteral("200001"), QStringLiteral("200002"),
            [&](Cambios& c) { return CompletaTablaAsien(c.b(), m); } } } });
}

bool OpConcepAdo(const MedidasDalVex& m)
{
    return CicloDalVex({ QStringLiteral("Concep"), QStringLiteral("OpConcepAdo"),
        [&] { return CreaTablaConcep(base(), m); } });
}

bool OpSecionAdo(const MedidasDalVex& m)
{
    return CicloDalVex({ QStringLiteral("Secion"), QStringLiteral("OpSecionAdo"),
        [&] { return CreaTablaSecion(base(), m); } });
}

// Old and current tables share one routine, sigue, because even a table that passes the version
// check may lack the ClaseVencimiento column or its kDalVex row.
bool OpTipVtoAdo()
{
    const QString t = QStringLiteral("TipVto");
    if (!ExisteOCrea(t, [] { return CreaTablaTipVto(base()); }))
        return false;
    const int r = ControlVersion(t, QStringLiteral("OpTipVtoAdo"));
    if (r == -1)
        return false;
    // An older table is brought up to date under its lock.
    const auto sigue = [&](bool anticuada) {
        bool leido = false;
        // Read inside the lambda, so that for an older table the row is looked up once its lock is
        // held and shows what another workstation may have written.
        const auto registrada = VersionRegistrada(kDalVex, t, &leido);
        if (!leido) {
            MuestraErrorProducido();
            return false;
        }
        if (anticuada) {
            // A missing row stops only an older table, which needs a version for the backup
            // question. Otherwise the row is added by the step below.
            if (!registrada) {
                AvisoSinFila(t);
                return false;
            }
            // Answering No ends the program here, before anything is changed.
            PreguntaCopia(t, *registrada);
        }
        // The class of due date, given to the kinds that existed before it; the row
        // records the one version of the table.
        RelojDeArena reloj;
        const QString campo = QStringLiteral("ClaseVencimiento");
        const QString actual = QStringLiteral("200001");
        // Taken before the step and read again inside it, where it decides between adding the
        // column and only recording the version.
        const bool falta = !ExisteCampo(base(), t, campo);
        if (!falta && registrada == actual)
            return true;
        // The step below starts from this same value, whatever the registry held, so CorrePasos
        // always finds it applicable.
        QString v = registrada.value_or(QString());
        // The fill with CORRIENTE runs only when the column has just been added; on a later run it
        // would overwrite classes already chosen. With the column present the step only records
        // 200001.
        const PasoVersion paso { v, actual, [&](Cambios& c) {
                                    if (!falta)
                                        return true;
                                    const Base& b = c.b();
                                    return AnadeCampoSiFalta(
                                               b, t, campo, PalabraTipoDalVex(b, TipoDalVex::Texto), false, 16)
                                        && c.sql(QStringLiteral("UPDATE ") + b.tabla(t) + QStringLiteral(" SET ")
                                                + campo + QStringLiteral(" = ?"),
                                            { QStringLiteral("CORRIENTE") });
                                } };
        return CorrePasos(kDalVex, t, v, { paso });
    };
    // Only an older table goes through ActualizaSiAnticuada; the check of a current one runs
    // directly.
    return r == 1 ? ActualizaSiAnticuada(t, [&] { return sigue(true); }) : sigue(false);
}

bool OpTextoClavesAdo()
{
    const QString t = QStringLiteral("TextoClaves");
    return CicloDalVex({ t, QStringLiteral("OpTextoClavesAdo"), [] { return CreaTablaTextoClaves(base()); },
        { { QStringLiteral("200001"), QStringLiteral("200202"), [&](Cambios& c) {
               // Every row of the table gets this text in TxClv15, replacing what it held; no
               // column is added.
               return c.sql(QStringLiteral("UPDATE ") + c.b().tabla(t) + QStringLiteral(" SET TxClv15 = ?"),
                   { QStringLiteral("CódAsto Introducción IvaSimple") });
           } } } });
}

bool OpTxPorTi(const MedidasDalVex& m)
{
    // Without steps and with the done notice off, an older table passes through the cycle
    // unconverted and without that notice.
    return CicloDalVex({ QStringLiteral("TxPorTi"), QStringLiteral("OpTxPorTi"),
        [&] { return CreaTablaTxPorTi(base(), m); }, {}, false, aplicacion() });
}

bool OpTxPorClv(const MedidasDalVex& m)
{
    return CicloDalVex({ QStringLiteral("TxPorClv"), QStringLiteral("OpTxPorClv"),
        [&] { return CreaTablaTxPorClv(base(), m); }, {}, false, aplicacion() });
}

bool OpNumDeAsto()
{
    if (!ExisteOCrea(QStringLiteral("NumDeAsto"), [] { return CreaTablaNumDeAsto(base()); }))
        return false;
    // Only -1 fails: a table reported as older is accepted as it stands, with no conversion.
    return ControlVersion(QStringLiteral("NumDeAsto"), QStringLiteral("OpNumDeAsto")) != -1;
}

bool OpModImpreDalVex()
{
    const QString t = QStringLiteral("MODIMPREDALVEX");
    if (!ExisteOCrea(t, [] { return CreaTablaModImpreDalVex(base()); }))
        return false;
    // Asks CtrlVersTabla directly so that an unknown answer gets this routine's own box and stops
    // the step.
    switch (CtrlVersTabla(t)) {
    case -1:
        return false;
    case 0:
        return true;
    case 1:
        // An older table is announced but not changed, and the opening goes on.
        MuestraCaja(QStringLiteral("PENDIENTE ACTUALIZAR TABLA"), vbOKOnly, TituloAplicacion());
        return true;
    default:
        MuestraCaja(QStringLiteral("En 'OpModImpreDalVex': 'CtrlVersTabla' devuelve algo raro"), vbOKOnly,
            TituloAplicacion());
        return false;
    }
}

// Only existence matters here: the step reads and writes no version, so a table already present is
// accepted with the layout it has.
bool OpPreciosTransporte(const MedidasDalVex& m)
{
    return ExisteOCrea(
        QStringLiteral("PreciosTransporte"), [&] { return CreaTablaPreciosTransporte(base(), m); });
}

// Works like OpPreciosTransporte: the builder runs only when the table is missing, and its failure
// is the result.
bool OpConstantesMod340(const MedidasDalVex& m)
{
    return ExisteOCrea(
        QStringLiteral("ConstantesMod340"), [&] { return CreaTablaConstantesMod340(base(), m); });
}

} // namespace velmor
