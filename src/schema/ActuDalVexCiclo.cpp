/*
 * Runs the upgrade cycle of a table in the accounting base: create it if missing, check its
 * version, ask about a backup, then apply the conversion steps. CicloDalVex is the full path,
 * while ActualizaTabla skips the creation. Both reach CorrePasos, which opens a transaction on the
 * accounting connection for each step and hands it a Cambios to alter the table with. Registered
 * versions are written through the control connection, keyed by application, table and active
 * company. A failed statement leaves its error pending in Cambios, and CorrePasos shows it after
 * the transaction has closed.
 */
#include "schema/ActuDalVexCiclo.h"

#include "core/Estado.h"
#include "core/FlsQueTablas.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "platform/Registro.h"
#include "schema/CatalogoApertura.h"
#include "schema/FlsDalVex.h"

namespace velmor::dalvex
{

const QString kDalVex = QStringLiteral("DALVEX");

namespace
{

// The placeholders come in the order of the key list in GrabaVersion: application, table, company.
QString condicionFila()
{
    return QStringLiteral(" WHERE QT_Aplica = ? AND QT_Tabla = ? AND QT_KeyEm = ?");
}

} // namespace

const Base& base()
{
    return Estado().ConexionDalVex;
}

RelojDeArena::RelojDeArena()
{
    PunteroEspera(true);
}

RelojDeArena::~RelojDeArena()
{
    PunteroEspera(false);
}

std::optional<QString> VersionRegistrada(const QString& aplica, const QString& tabla, bool* leido)
{
    return LeeVersionTabla(tabla, aplica, Estado().KeyEmpActiva, leido);
}

// An empty result means either a failed read or a missing row; the user has already been told
// which, so callers need no message of their own.
std::optional<QString> VersionDeFila(const QString& tabla)
{
    bool leido = false;
    auto v = VersionRegistrada(kDalVex, tabla, &leido);
    if (!leido)
        MuestraErrorProducido();
    else if (!v)
        AvisoSinFila(tabla);
    return v;
}

// Tries the UPDATE first and inserts only when it touched no row, so a table without a registry
// row gets one. The version is bound first in the UPDATE and last in the INSERT, following the
// placeholders.
bool GrabaVersion(const QString& aplica, const QString& tabla, const QString& version)
{
    const Base& c = Estado().ConexionControl;
    const QString t = c.tabla(QStringLiteral("QueTablas"));
    const QVariantList clave { aplica, tabla.toUpper(), Estado().KeyEmpActiva };
    int filas = 0;
    if (!Ejecuta(c, QStringLiteral("UPDATE ") + t + QStringLiteral(" SET QT_Version = ?") + condicionFila(),
            QVariantList { version } + clave, &filas))
        return false;
    if (filas > 0)
        return true;
    return Ejecuta(c,
        QStringLiteral("INSERT INTO ") + t
            + QStringLiteral(" (QT_Aplica, QT_Tabla, QT_KeyEm, QT_Version) VALUES (?, ?, ?, ?)"),
        clave + QVariantList { version });
}

bool ExisteOCrea(const QString& tabla, const std::function<bool()>& crea)
{
    return HayTablaOCrea(base(), tabla, crea);
}

// Lets -1, 0 and 1 through unchanged; any other result is reported with the calling routine's name
// and becomes -1.
int ControlVersion(const QString& tabla, const QString& rutina)
{
    const int r = CtrlVersTabla(tabla);
    if (r == -1 || r == 0 || r == 1)
        return r;
    MuestraMensaje(QStringLiteral("Función 'CtrlVersTabla' en '") + rutina
            + QStringLiteral("' devuelve valor desconocido"),
        vbInformation);
    return -1;
}

void AvisoSinFila(const QString& tabla)
{
    MuestraMensaje(QStringLiteral("No encuentro Versión de la Tabla ") + tabla, vbCritical);
}

void AvisoHecho(const QString& tabla, const QString& version)
{
    MuestraMensaje(
        QStringLiteral("La Tabla ") + tabla + QStringLiteral(" se ha Actualizado a la Versión ") + version,
        vbInformation);
}

void TerminaConUltimoDia()
{
    SaveSetting(Estado().CodigoAplicacion(), QStringLiteral("UlSesion"), QStringLiteral("UltimoDia"),
        QStringLiteral("0:0"));
    TerminaPrograma();
}

bool HayCopiaDeSeguridad(const QString& tabla, const QString& version, int antes, int entre, int despues)
{
    const QString texto = SaltosDeLinea(antes) + QStringLiteral("La tabla ") + tabla
        + QStringLiteral(" esta anticuada, tiene la version ") + version + SaltosDeLinea(entre)
        + QStringLiteral("Si dispone de copia de seguridad, pulse 'SI' y se efectuarán los cambios.")
        + SaltosDeLinea(entre)
        + QStringLiteral("Pulse 'NO' para detener el programa y realizar dicha copia de seguridad.")
        + SaltosDeLinea(despues);
    // "No" is the default button, so pressing Enter without reading does not approve the changes.
    // Only an explicit yes returns true.
    return MuestraCaja(texto, vbYesNo + vbExclamation + vbDefaultButton2,
               QStringLiteral("CAMBIO VERSION ") + tabla + QStringLiteral(": desde ") + version)
        == vbYes;
}

// Comes back only after a yes; any other answer stores "0:0" as the last day and ends the program.
void PreguntaCopia(const QString& tabla, const QString& version)
{
    if (!HayCopiaDeSeguridad(tabla, version, 7, 1, 6))
        TerminaConUltimoDia();
}

bool Cambios::sql(const QString& sentencia, const QVariantList& valores)
{
    // Called before the statement runs, so it happens whether or not the statement succeeds.
    CatalogoCambiado(m_base);
    if (Ejecuta(m_base, sentencia, valores))
        return true;
    m_pendiente = true;
    return false;
}

// Unlike anade, a false from here does not mark an error as pending, so CorrePasos stops without
// showing a box for it.
bool Cambios::anadeCampo(
    const QString& tabla, const QString& campo, const QString& palabra, const QString& tamano)
{
    CatalogoCambiado(m_base);
    return AnadeCampo(m_base, tabla, campo, palabra, tamano);
}

bool Cambios::anade(const QString& tabla, const QString& campo, const QString& palabra, int tamano)
{
    const auto tipo = TiposDeDatosCampo(palabra);
    if (!tipo) {
        // No statement has run at this point, so the error is set by hand to give CorrePasos
        // something to show.
        PonErr(ErrSentenciaRechazada, QStringLiteral("Velmor"),
            QStringLiteral("Tipo de Datos del Campo ") + campo + QStringLiteral(" no definido."));
        m_pendiente = true;
        return false;
    }
    return sql(QStringLiteral("ALTER TABLE ") + m_base.tabla(tabla) + QStringLiteral(" ADD COLUMN ")
        + DefinicionColumna(m_base.motor(), CampoDef { campo, palabra, tamano, {} }, *tipo));
}

bool Cambios::borra(const QString& tabla, const QString& campo)
{
    return sql(
        QStringLiteral("ALTER TABLE ") + m_base.tabla(tabla) + QStringLiteral(" DROP COLUMN ") + campo);
}

// Widens a text column by copying it to a temporary one, dropping it, adding it again and copying
// back. The && chain stops at the first failure, so the original is dropped only after its values
// were copied.
bool Cambios::ensancha(const QString& tabla, const QString& campo, int ancho, const QString& temporal)
{
    // Never narrows: with ancho 60, a column of 30 becomes 60 and one of 80 stays at 80.
    const int nuevo = qMax(TamanoCampo(m_base, tabla, campo), ancho);
    const QString palabra = PalabraTipoDalVex(m_base, TipoDalVex::Texto);
    const QString t = m_base.tabla(tabla);
    return anade(tabla, temporal, palabra, nuevo)
        && sql(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + temporal + QStringLiteral(" = ")
            + campo)
        && borra(tabla, campo) && anade(tabla, campo, palabra, nuevo)
        && sql(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + campo + QStringLiteral(" = ")
            + temporal)
        && borra(tabla, temporal);
}

// Walks the list once, so steps must be in ascending order: from "1", the steps 1 to 2 and 2 to 3
// end at "3", but listed in reverse they would stop at "2". A version that no step starts from is
// left as it is and still returns true.
bool CorrePasos(const QString& aplica, const QString& tabla, QString& v, const QList<PasoVersion>& pasos)
{
    for (const PasoVersion& p : pasos) {
        if (v != p.desde)
            continue;
        Cambios c(base());
        bool hecho = false;
        {
            Transaccion t(base().sesion());
            if (!t.activa())
                c.marcaPendiente();
            else if (p.cambios(c)) {
                // A step with registra off commits without writing its version, yet v still
                // advances so that the next step can match.
                if ((!p.registra || GrabaVersion(aplica, tabla, p.hasta)) && t.confirma())
                    hecho = true;
                else
                    c.marcaPendiente();
            }
        }
        // Told once the step is undone, so that no box waits with the base locked.
        if (!hecho) {
            if (c.pendiente())
                MuestraErrorProducido();
            return false;
        }
        // Moves only after the commit, so on failure v still names the last completed step.
        v = p.hasta;
    }
    return true;
}

namespace
{

bool actualiza(const CicloTabla& c)
{
    bool leido = false;
    const auto registrada = VersionRegistrada(c.aplica, c.tabla, &leido);
    if (!leido) {
        MuestraErrorProducido();
        return false;
    }
    if (!registrada) {
        AvisoSinFila(c.tabla);
        return false;
    }
    QString v = *registrada;
    // Asked before the wait pointer is set and before any transaction opens.
    PreguntaCopia(c.tabla, v);
    {
        RelojDeArena reloj;
        if (!CorrePasos(c.aplica, c.tabla, v, c.pasos))
            return false;
    }
    // Stored before tras runs, so the caller has the version reached even if tras returns false.
    if (c.alcanzada)
        *c.alcanzada = v;
    if (c.avisa)
        AvisoHecho(c.tabla, v);
    return !c.tras || c.tras(v);
}

} // namespace

bool ActualizaTabla(const CicloTabla& c)
{
    // A workstation that comes second finds the version the first one left, and
    // asks and changes nothing.
    return ActualizaSiAnticuada(c.tabla, [&] { return actualiza(c); });
}

bool CicloDalVex(const CicloTabla& c)
{
    return ExisteOCrea(c.tabla, c.crea) && ActualizaTabla(c);
}

} // namespace velmor::dalvex
