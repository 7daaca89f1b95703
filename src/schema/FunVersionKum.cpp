/*
 * Carries a table's registered version forward: read it, ask about the backup, apply the changes
 * and record the new version, then tell the user. ActualizaSinCambiosKum runs that sequence for a
 * table without layout changes; PasoVersionKum takes the changes as a function for the others.
 */
#include "schema/FunVersionKum.h"

#include "core/Estado.h"
#include "core/FlsQueTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "schema/ActuDalVexCiclo.h"

namespace velmor {

namespace {

void avisoSinFila(const QString& tabla)
{
    MuestraCaja(SaltosDeLinea(5) + QStringLiteral("No encuentro Versión de la Tabla ") + tabla.toUpper()
                    + SaltosDeLinea(4),
                vbOKOnly + vbCritical, QStringLiteral("ERROR: Registro desaparecido en Tabla de 'QueTablas'"));
}

} // namespace

std::optional<QString> VersionRegistradaKum(const QString& tabla)
{
    const EstadoSesion& e = Estado();
    bool leido = false;
    // leido tells a failed read, which gets the general error box, from a missing row, which gets
    // its own; the caller receives nothing in both cases.
    auto v = LeeVersionTabla(tabla, e.CodigoAplicacion().toUpper(), e.KeyEmpActiva, &leido);
    if (!leido)
        MuestraErrorProducido();
    else if (!v)
        avisoSinFila(tabla);
    return v;
}

void PreguntaCopiaKum(const QString& tabla, const QString& version)
{
    if (!dalvex::HayCopiaDeSeguridad(tabla.toUpper(), version, 5, 2, 4))
        TerminaPrograma();
}

void AvisoVersionCambiadaKum(const QString& tabla, const QString& version)
{
    const QString t = tabla.toUpper();
    MuestraCaja(SaltosDeLinea(5) + QStringLiteral("Actulizada la tabla ") + t + QStringLiteral(" a la version ")
                    + version + SaltosDeLinea(4),
                vbOKOnly + vbInformation, QStringLiteral("CAMBIADA VERSION ") + t + QStringLiteral(" a la ") + version);
}

bool PasoVersionKum(const QString& tabla, const QString& hasta, const std::function<bool()>& cambios)
{
    // cambios must work on this same session, or its changes would fall outside the transaction
    // and stay when the version is not recorded.
    Transaccion t(Estado().sesion);
    if (!t.activa()) {
        MuestraErrorProducido();
        return false;
    }
    if (cambios && !cambios())
        return false;
    bool sinFila = false;
    if (!GrabaVersionTabla(tabla, hasta, QString(), QString(), &sinFila)) {
        if (sinFila)
            avisoSinFila(tabla);
        return false;
    }
    if (t.confirma())
        return true;
    MuestraErrorProducido();
    return false;
}

QString VersionProgramaKum(const QString& tabla)
{
    const QStringList& a = Estado().ArrAplicaVersiones;
    // The list is read in pairs from index 2, version first: a[2] is the version of table a[3]. A
    // last entry without its pair is not read.
    for (qsizetype i = 2; i + 1 < a.size(); i += 2)
        if (a[i + 1].compare(tabla, Qt::CaseInsensitive) == 0)
            return a[i];
    return {};
}

bool ActualizaSinCambiosKum(const QString& tabla)
{
    auto v = VersionRegistradaKum(tabla);
    if (!v)
        return false;
    PreguntaCopiaKum(tabla, *v);
    const QString programa = VersionProgramaKum(tabla);
    // With no version listed for the table, or one that is not greater, nothing is written and the
    // notice shows the version that was read.
    if (!programa.isEmpty() && *v < programa) {
        if (!PasoVersionKum(tabla, programa))
            return false;
        *v = programa;
    }
    AvisoVersionCambiadaKum(tabla, *v);
    return true;
}

} // namespace velmor
