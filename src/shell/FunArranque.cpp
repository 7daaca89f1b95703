/*
 * Takes the program from its launch to the point where the main window may open. FunInicial leads:
 * it takes the instance lock, clears leftovers, restores the last session into Estado(), opens the
 * shared bases and records the running version. The engine, the program's name and the parts of
 * the work folder must be in Estado() beforehand, because the lock file's path is built from them.
 * The bases must be open before the version is recorded, since its row is read through the control
 * connection.
 */
#include "shell/FunArranque.h"

#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunAbreBase.h"
#include "core/FunHistoria.h"
#include "core/FunPuesto.h"
#include "core/FunSemaforo.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "platform/Permisos.h"
#include "platform/Registro.h"
#include "schema/AbreBaseVelmor.h"

#include <QDate>
#include "core/FunGuia.h"
#include "shell/Enlaces.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <memory>

namespace velmor
{

namespace
{

const QString kUlSesion = QStringLiteral("UlSesion");
const QString kSinEjercicio = QStringLiteral("@@");
const QString kDiaNinguno = QStringLiteral("0:0");

// The lock this process holds, or null while it holds none. It lives until LiberaInstancia or the
// end of the process.
std::unique_ptr<QLockFile>& cerrojo()
{
    static std::unique_ptr<QLockFile> c;
    return c;
}

// Letters, digits and a few signs, so that the name is a plain file name.
QString parteDeFichero(const QString& t)
{
    // Letters outside ASCII are replaced too: "Año 1" becomes "A_o_1". An empty text becomes "_",
    // so no part of the name is missing.
    QString r;
    for (QChar c : t)
        r += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') || c == QLatin1Char('_')
            ? c
            : QLatin1Char('_');
    return r.isEmpty() ? QStringLiteral("_") : r;
}

void aviso(const QString& texto)
{
    MuestraMensaje(texto, vbExclamation);
}

// A leftover work file; one that cannot be removed stays.
void borraSobrante(const QString& rutaWindows)
{
    const QString local = RutaLocal(rutaWindows);
    if (QFileInfo(local).isFile())
        QFile::remove(local);
}

QString carpetaDelPrograma()
{
    // Qt needs the application object to know the folder; without it the text is empty.
    return QCoreApplication::instance() ? QDir::toNativeSeparators(QCoreApplication::applicationDirPath())
                                        : QString();
}

// The program's folder, kept in the settings under the program's name.
void anotaCarpetaPrograma()
{
    const QString app = QStringLiteral("Velmor");
    const QString seccion = QStringLiteral("PathDeLasAplicaciones");
    const QString clave = Estado().NombrePrograma;
    const QString carpeta = carpetaDelPrograma();
    // Written only when it differs, so an ordinary start does not touch the settings.
    if (GetSetting(app, seccion, clave) != carpeta)
        SaveSetting(app, seccion, clave, carpeta);
}

} // namespace

QString DimeDiscoBaseDalVex()
{
    const QString disco = PideDiscoDeBase(QStringLiteral("DalVex"), Estado().DiscoVelmor, true);
    const QString discos = QStringLiteral("Discos"), bases = QStringLiteral("BasesDeVelmor");
    // The drive is copied to this second setting only while that is empty; a value already there
    // is kept.
    if (GetSetting(discos, bases, QStringLiteral("BroVen")).isEmpty())
        SaveSetting(discos, bases, QStringLiteral("BroVen"), disco);
    return disco;
}

// A Windows path ending in "\", ready for a file name; it goes through RutaLocal before touching
// the disk. The drive and the root must bring their own separators: "C:", "\Datos\" and the code
// ABC give "C:\Datos\FilesPto\ABC\".
QString CarpetaTrabajo()
{
    const EstadoSesion& e = Estado();
    return e.DiscoComodos + e.PathRaizDatos + QStringLiteral("FilesPto\\") + e.CodigoAplicacion()
        + QLatin1Char('\\');
}

QString EjercicioDelDia(const QString& ndEjer, const std::function<QString()>& ultimoDia, const QDate& hoy)
{
    // Without a stored year or a way to read the day, the day becomes "0:0", which equals no date,
    // so the result is empty. A stored "24OPEN" comes back while the last day is still today and
    // is dropped the day after.
    const QString dia = ndEjer != kSinEjercicio && ultimoDia ? ultimoDia() : kDiaNinguno;
    if (dia != hoy.toString(QStringLiteral("dd/MM/yyyy")))
        return QString();
    return ndEjer;
}

// With the computer and the user in the name, workstations that share the folder do not block each
// other.
QString FicheroInstancia()
{
    return QDir(RutaLocal(CarpetaTrabajo()))
        .filePath(parteDeFichero(Estado().NombrePrograma) + QLatin1Char('-')
            + parteDeFichero(QSysInfo::machineHostName()) + QLatin1Char('-')
            + parteDeFichero(DimeUsuarioWindows()) + QStringLiteral(".lock"));
}

bool BloqueaInstancia()
{
    // A second call in the same process succeeds without touching the file.
    if (cerrojo())
        return true;
    const QString fichero = FicheroInstancia();
    // The folder has to exist before the lock file can be created in it.
    CreaCarpetaPrivada(QFileInfo(fichero).absolutePath());
    auto c = std::make_unique<QLockFile>(fichero);
    // A lock left by an instance that died is taken over; age alone never frees it.
    c->setStaleLockTime(0);
    // No waiting: the answer is immediate.
    if (c->tryLock(0)) {
        cerrojo() = std::move(c);
        return true;
    }
    // A folder that cannot hold the lock does not stop the start: nobody holds it.
    return c->error() != QLockFile::LockFailedError;
}

void LiberaInstancia()
{
    // Destroying the QLockFile releases it; without a lock held this does nothing.
    cerrojo().reset();
}

bool AbreBasesComunes()
{
    const EstadoSesion& e = Estado();
    // The session's own file lives on the control base's drive: a folder that cannot
    // be made there is told as the control base's.
    if ((!e.sesion || !e.sesion->abierta()) && (!CarpetaBaseDeVelmor() || !AbreSesion()))
        return false;
    if (!AbreBaseVelmor(false))
        return false;
    // Needs the shared base just opened. Its result is not reported, so a failure there does not
    // make the opening fail.
    IniciaContabilidadDePrueba();
    return true;
}

void IniciaContabilidadDePrueba()
{
    // The test company of a new installation comes with its accounting initiated on
    // the previous and the current year, so that it can be worked with at once. A
    // company whose accounting state is recorded is never touched.
    const Base& b = Estado().ConexionVelmor;
    const QString dalvex = QStringLiteral("DALVEX");
    const QString prueba = QStringLiteral("PRUEBA");
    bool ok = false;
    const bool registrada = CosaGuardadaDeGranGuia(dalvex, prueba, QStringLiteral("Iniciada"), &ok).has_value();
    // A failed look-up also leaves here: it does not prove that the state is absent, and nothing
    // may be written on a doubt.
    if (!ok || registrada)
        return;
    const int anno = QDate::currentDate().year();
    // The last two digits of the year: 2005 gives "05", and so the setting "05OPEN".
    const auto dosCifras = [](int a) { return QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0')); };
    // The three settings go in together, or none.
    Transaccion t(b.sesion());
    // The first failure skips the rest and leaves the transaction unconfirmed. The setting tested
    // above, "Iniciada", is written last.
    if (PonCosaDeGranGuia(dalvex, prueba, QStringLiteral("EjerAnte"), dosCifras(anno - 1) + QStringLiteral("OPEN"))
        && PonCosaDeGranGuia(dalvex, prueba, QStringLiteral("EjerActu"), dosCifras(anno) + QStringLiteral("OPEN"))
        && PonCosaDeGranGuia(dalvex, prueba, QStringLiteral("Iniciada"), QStringLiteral("SI")))
        t.confirma();
}

std::optional<bool> RegistraVersionPrograma()
{
    const Base& c = Estado().ConexionControl;
    const QString aplica = Estado().CodigoAplicacion().toUpper();
    const QString tabla = QStringLiteral("VERSIONPGM");
    const QString todas = QStringLiteral("TODAS");
    // Six digits with zeros in front, since it is stored and compared as text: 42 is "000042".
    const QString revision = QStringLiteral("%1").arg(VersionDelPrograma().revision, 6, 10, QLatin1Char('0'));
    const QString donde = QStringLiteral(" WHERE QT_Aplica = ? AND QT_Tabla = ? AND QT_KeyEm = ?");
    bool ok = false;
    QVariant guardada = ValorUnico(c,
        QStringLiteral("SELECT QT_Version FROM ") + c.tabla(QStringLiteral("QueTablas")) + donde,
        { aplica, tabla, todas }, &ok);
    if (!ok)
        return std::nullopt;
    if (!guardada.isValid()) {
        // A value that equals no revision, so that the history is shown.
        guardada = revision.left(5) + QLatin1Char(' ');
        if (!Ejecuta(c,
                QStringLiteral("INSERT INTO ") + c.tabla(QStringLiteral("QueTablas"))
                    + QStringLiteral(" (QT_Aplica, QT_Tabla, QT_KeyEm, QT_Version) VALUES (?, ?, ?, ?)"),
                { aplica, tabla, todas, guardada }))
            return std::nullopt;
    }
    if (guardada.toString() == revision)
        return false;
    // The values go in the order of the marks: the new revision first, then the three of the
    // condition.
    if (!Ejecuta(c,
            QStringLiteral("UPDATE ") + c.tabla(QStringLiteral("QueTablas"))
                + QStringLiteral(" SET QT_Version = ?") + donde,
            { revision, aplica, tabla, todas }))
        return std::nullopt;
    return true;
}

bool FunInicial(const QDate& hoy)
{
    // Only a program with windows has a pointer to restore; with a plain QCoreApplication the cast
    // gives null.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        PunteroNormal();
    EstadoSesion& e = Estado();
    if (e.MotorDeBase.isEmpty()) {
        aviso(QStringLiteral("Antes de llamar a FunInicial, indicar Motor Bases"));
        return false;
    }
    // Before the deletion below, because another running instance could be using those work files.
    if (!BloqueaInstancia()) {
        aviso(QStringLiteral("No llamar 2 veces «") + e.NombrePrograma + QStringLiteral("» YA esta ejecutandose."));
        return false;
    }
    if (e.NombrePrograma.trimmed().size() > 32) {
        aviso(QStringLiteral("Error: Aplicación con nombre muy largo, tiene más de 32 letras"));
        return false;
    }
    borraSobrante(CarpetaTrabajo() + QStringLiteral("Comodos.Mdb"));
    borraSobrante(CarpetaTrabajo() + QStringLiteral("ComodosADO.Mdb"));

    const QString app = e.CodigoAplicacion();
    // A workstation without a stored session starts with the company PRUEBA and the user Jefe.
    e.KeyEmpActiva = GetSetting(app, kUlSesion, QStringLiteral("KeyEmp"), QStringLiteral("PRUEBA"));
    const QString ndEjer = GetSetting(app, kUlSesion, QStringLiteral("NdEjer"), kSinEjercicio);
    e.KeyUsuActivo = GetSetting(app, kUlSesion, QStringLiteral("KeyUsu"), QStringLiteral("Jefe"));
    e.EjerDeTrabajo = EjercicioDelDia(
        ndEjer, [&] { return GetSetting(app, kUlSesion, QStringLiteral("UltimoDia"), kDiaNinguno); }, hoy);

    if (!PonConfiguracionRegional())
        return false;
    const bool abiertas = AbreBasesComunes();
    if (abiertas) {
        // No value is a database failure: the error is shown but the start goes on, leaving before
        // the program's folder is noted.
        const std::optional<bool> nueva = RegistraVersionPrograma();
        if (!nueva) {
            MuestraErrorProducido();
            return true;
        }
        if (*nueva)
            MuestraHistoria();
    }
    // Also reached when the bases could not be opened.
    anotaCarpetaPrograma();
    return abiertas;
}

} // namespace velmor
