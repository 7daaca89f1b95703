/*
 * Settles where the bases of this workstation are and turns Windows-style paths into real folders.
 * Drive letters and server details come from the workstation settings; a missing one is asked for
 * and then stored, so later calls find it there. CREADIR checks the shape of a path and makes its
 * levels from the top down, and RutaLocal gives the real folder for each of them. RutaLocal itself
 * depends on the settings, since they say which folder stands for a drive letter.
 */
#include "core/FunUbicaciones.h"

#include "core/Estado.h"
#include "core/FunPuesto.h"
#include "core/Mensajes.h"
#include "platform/Permisos.h"
#include "platform/Registro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace velmor {

namespace {

// One line of a prompt with the line breaks that go before it: 1 starts a new line, 2 leaves a
// blank line above. A last entry with empty text only adds breaks at the end.
struct Linea {
    int saltos;
    QString texto;
};

QString componeTexto(const QList<Linea>& lineas)
{
    QString t;
    for (const Linea& l : lineas)
        t += SaltosDeLinea(l.saltos) + l.texto;
    return t;
}

// These two names locate the stored drive letters and server settings. Changing either would hide
// the values already kept, and each workstation would be asked again.
const QString kDiscos = QStringLiteral("Discos");
const QString kBases = QStringLiteral("BasesDeVelmor");

// The box of a refused CREADIR parameter.
bool parametroErroneo(const QString& ruta, int saltos, const QString& motivo)
{
    MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Función 'CREADIR' con Parámetro = <") + ruta
            + QLatin1Char('>') + SaltosDeLinea(saltos) + motivo + SaltosDeLinea(5),
        vbCritical, QStringLiteral("ERROR PARÁMETRO «") + ruta + QStringLiteral("»"));
    // The fixed false lets CREADIR show the message and return its refusal in one statement.
    return false;
}

bool existeCarpeta(const QString& rutaWindows)
{
    // The empty path must be ruled out first, because RutaLocal answers the home folder for it and
    // the test would then succeed.
    return !rutaWindows.isEmpty() && QFileInfo(RutaLocal(rutaWindows)).isDir();
}

// Creates one level, private to its owner (and group, in a group's folder); false
// after the message when its parent is not there.
bool creaNivel(const QString& nivel)
{
    const QString local = RutaLocal(nivel);
    // A plain file of that name also counts as present here; the check at the end of CREADIR is
    // the one that asks for a folder.
    if (QFileInfo::exists(local))
        return true;
    const int e = CreaNivelPrivado(local);
    // EEXIST means the level appeared between the test above and this call, for instance made by
    // another process, which serves just as well.
    if (e == 0 || e == EEXIST)
        return true;
    if (e == ENOENT) {
        MuestraMensaje(
            QStringLiteral("Ruta << ") + nivel + QStringLiteral(" >> no encontrada. REVISAR REGEDIT"),
            vbCritical);
        return false;
    }
    // Errors other than a missing parent are shown but do not stop CREADIR: it goes on to the next
    // level, and its last check decides the result.
    PonErr(75, QStringLiteral("CREADIR"), local + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(e)));
    MuestraErrorProducido();
    return true;
}

// Stops the program when the user cancels a first-start prompt.
[[noreturn]] void paraPorPeticion()
{
    MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Se detiene el programa a peticion suya.") + SaltosDeLinea(2)
            + QStringLiteral("NO SE HA GRABADO NADA.") + SaltosDeLinea(6),
        vbInformation, QStringLiteral("Fin del Programa por su Peticion"));
    TerminaPrograma();
}

} // namespace

QString DimePathRaizDatos()
{
    return QStringLiteral(":\\Velmor.Win\\");
}

QString PideDiscoDeBase(const QString& claveBase, const QString& discoPropuesto, bool discoDeRed)
{
    // A stored letter is returned as it is; the checks further down apply only to a new answer.
    const QString guardado = GetSetting(kDiscos, kBases, claveBase);
    if (!guardado.isEmpty())
        return guardado;
    const QString texto = componeTexto({
        { 2, QStringLiteral("      Por favor, indique o confirme la unidad de") },
        { 1, QStringLiteral("disco que el sistema utilizará para la Base:") },
        { 4, QStringLiteral("                            << ") + claveBase + QStringLiteral(" >>") },
        { 3, QStringLiteral("      Pulse 'ACEPTAR' para aceptar el valor propuesto") },
        { 1, QStringLiteral("o indique el nuevo valor.") },
        { 2, QStringLiteral("Esta información será grabada en el Registro de") },
        { 1, QStringLiteral("Windows y no se volverá a solicitar en este Puesto.") },
        { 3, QStringLiteral("      Pulse 'CANCELAR' para detener el programa") },
        { 1, QStringLiteral("y no grabar ningún valor. Si lo necesita, no dude") },
        { 1, QStringLiteral("en contactar con nosotros.") },
        { 4,
            discoDeRed ? QStringLiteral("      NOTA: DEBE SER un Disco de Red")
                       : QStringLiteral("      NOTA: DEBE SER un Disco Local") },
        { 1, QString() },
    });
    const QString respuesta = InputBox(texto,
        QStringLiteral("1ª Utilización de la Base << ") + claveBase + QStringLiteral(" >>"), discoPropuesto);
    if (respuesta.isEmpty()) {
        MuestraMensaje(
            QStringLiteral("Se detiene programa a petición suya. NO SE HA GRABADO NADA"), vbInformation);
        TerminaPrograma();
    }
    // Exactly one character is required, so "D:" is refused as well as a longer text.
    if (respuesta.size() != 1) {
        MuestraMensaje(QStringLiteral("Se detiene programa por ERROR"), vbInformation);
        MuestraMensaje(QStringLiteral("La unidad de Disco debe ser Solo 1 Letra"), vbExclamation);
        TerminaPrograma();
    }
    // The capital is taken before the range test, so "d" is accepted and kept as "D", while "A"
    // and "B" fall below the range.
    const QChar letra = respuesta.at(0).toUpper();
    if (letra > QLatin1Char('Z') || letra < QLatin1Char('C')) {
        MuestraMensaje(QStringLiteral("Se detiene programa por ERROR"), vbInformation);
        MuestraMensaje(QStringLiteral("Unidad de Disco: Desde 'C' hasta 'Z'"), vbExclamation);
        TerminaPrograma();
    }
    // Saved only after both checks, because a stored value is not asked for again.
    SaveSetting(kDiscos, kBases, claveBase, QString(letra));
    return QString(letra);
}

QString DimeDiscoVelmor()
{
    // The drive held in the session state is only the proposal; the letter returned is the one
    // stored under "Velmor", once there is one.
    return PideDiscoDeBase(QStringLiteral("Velmor"), Estado().DiscoComodos, true);
}

QString DimePaswVelmor()
{
    return QString();
}

QString PideServidorSql()
{
    const QString guardado = GetSetting(kDiscos, kBases, QStringLiteral("SERVIDORSQL"));
    if (!guardado.isEmpty())
        return guardado;
    const QString texto = componeTexto({
        { 1, QStringLiteral("      Esta es la 1ª instalación de la Base") },
        { 1, QStringLiteral("de Datos de la Aplicación:  T U L M A R") },
        { 4, QStringLiteral("      Necesito su colaboración. Por favor, diga el") },
        { 1, QStringLiteral("nombre del servidor donde instalar las Bases de Datos") },
        { 1, QStringLiteral("para esta Aplicación.") },
        { 4, QStringLiteral("      Pulse 'ACEPTAR' para que el valor que se") },
        { 1, QStringLiteral("indica sea considerado como correcto o, si lo") },
        { 1, QStringLiteral("desea, indique el nuevo valor. Esta información") },
        { 1, QStringLiteral("será grabada en el Registro de Windows y nunca") },
        { 1, QStringLiteral("más le volverá a ser solicitada en este Puesto.") },
        { 3, QStringLiteral("      Pulse 'CANCELAR' para parar el programa") },
        { 1, QStringLiteral("y no grabar ningún valor. En este supuesto,") },
        { 1, QStringLiteral("quizá necesite ponerse en contacto con nosotros.") },
        { 5, QStringLiteral("      NOTA: DEBE SER un nombre existente.") },
    });
    const QString respuesta = InputBox(texto,
        QStringLiteral("1ª Instalación Base de Datos de la Aplicación 'TULMAR'"), QStringLiteral("SERVIDOR"));
    if (respuesta.isEmpty())
        paraPorPeticion();
    // An answer of one character ends the program before anything is saved.
    if (respuesta.size() == 1)
        TerminaPrograma();
    // A socket folder (or an address with its interface) is a path: its case counts.
    const bool ruta = respuesta.startsWith(u'/') || respuesta.startsWith(u'@') || respuesta.contains(u'%');
    // A plain name such as "server1" is kept as "SERVER1", whereas "/tmp" stays as typed.
    const QString servidor = ruta ? respuesta : respuesta.toUpper();
    SaveSetting(kDiscos, kBases, QStringLiteral("SERVIDORSQL"), servidor);
    return servidor;
}

namespace
{

// One server setting: the stored value, or asked (the stored value or the default
// proposed) and kept. Nothing when the user cancels.
std::optional<QString> datoServidor(
    const QString& clave, const QString& texto, const QString& defecto, bool pide, bool esPuerto = false)
{
    // Trimmed, so that a setting made only of blanks counts as missing and is asked for.
    const QString guardado = GetSetting(kDiscos, kBases, clave).trimmed();
    if (!pide && !guardado.isEmpty())
        return guardado;
    QString propuesto = guardado.isEmpty() ? defecto : guardado;
    for (;;) {
        const QString r = InputBox(SaltosDeLinea(2) + texto + SaltosDeLinea(2),
            QStringLiteral("Servidor de Bases de Datos"), propuesto)
                              .trimmed();
        // A blank answer counts as a cancel, and the stored value stays as it was.
        if (r.isEmpty())
            return std::nullopt;
        bool numero = false;
        // The conversion runs for every setting, but its result matters only for the port: "70000"
        // or "abc" is refused there, while a user or base name may be any text.
        const int puerto = r.toInt(&numero);
        if (esPuerto && (!numero || puerto < 1 || puerto > 65535)) {
            MuestraMensaje(QStringLiteral("El Puerto debe ser un número entre 1 y 65535"), vbInformation);
            // The refused text is proposed again, so the user corrects it instead of starting from
            // the default.
            propuesto = r;
            continue;
        }
        SaveSetting(kDiscos, kBases, clave, r);
        return r;
    }
}

} // namespace

std::optional<ParametrosServidor> PideParametrosServidor(bool corrige)
{
    ParametrosServidor p;
    // Each question that is cancelled ends here. paraPorPeticion does not return, so the empty
    // answer reaches the caller only when correcting.
    const auto falta = [corrige]() -> std::optional<ParametrosServidor> {
        if (!corrige)
            paraPorPeticion();
        return std::nullopt;
    };
    if (corrige) {
        // PideServidorSql would return a stored name without asking, so correcting has to go
        // through datoServidor with its pide argument true.
        const auto host = datoServidor(QStringLiteral("SERVIDORSQL"),
            QStringLiteral("Nombre del servidor de Bases de Datos"), QStringLiteral("localhost"), true);
        if (!host)
            return falta();
        p.host = *host;
    } else {
        p.host = PideServidorSql();
    }
    const auto puerto = datoServidor(QStringLiteral("PUERTOSQL"), QStringLiteral("Puerto del servidor de Bases de Datos"),
        QStringLiteral("5432"), corrige, true);
    if (!puerto)
        return falta();
    p.puerto = puerto->toInt();
    const auto usuario = datoServidor(QStringLiteral("USUARIOSQL"),
        QStringLiteral("Usuario del servidor de Bases de Datos"), DimeUsuarioWindows().trimmed(), corrige);
    if (!usuario)
        return falta();
    p.usuario = *usuario;
    const auto base = datoServidor(QStringLiteral("BASESQL"),
        QStringLiteral("Nombre de la Base de Datos en el servidor"), QStringLiteral("velmor"), corrige);
    if (!base)
        return falta();
    p.baseDatos = *base;
    return p;
}

bool SubeDeCarpeta(const QString& ruta)
{
    // Both kinds of separator are made one before splitting, and only a whole component counts:
    // "D:\a\..\b" answers true, "D:\a..b" false.
    for (const QString& parte :
        QString(ruta).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/')))
        if (parte == QLatin1String(".."))
            return true;
    return false;
}

// If D maps to "/srv/d", "D:\Velmor.Win\DalVex\" becomes "/srv/d/Velmor.Win/DalVex/"; a folder
// already there as "velmor.win" takes the place of the first level. The path need not exist, which
// CREADIR relies on to name the levels it is about to make.
QString RutaLocal(const QString& rutaWindows)
{
    QString resto = rutaWindows;
    QString raiz;
    if (resto.size() >= 2 && resto.at(1) == QLatin1Char(':')) {
        raiz = GetSetting(kDiscos, QStringLiteral("Unidades"), resto.left(1).toUpper());
        resto = resto.mid(2);
    }
    if (raiz.isEmpty())
        raiz = QDir::homePath();
    // Each level brings its own "/", so the final ones go. A root of "/" becomes empty this way,
    // and for that reason an empty path is read as "/" further down.
    while (raiz.endsWith(QLatin1Char('/')))
        raiz.chop(1);
    // Windows names ignore letter case: each level takes the spelling already on disk.
    const QStringList partes = resto.replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    QString ruta = raiz;
    for (qsizetype i = 0; i < partes.size(); ++i) {
        const QString& parte = partes.at(i);
        if (parte.isEmpty()) {
            // An empty last part means the path ended in a separator, which is kept. Empty parts
            // elsewhere come from leading or doubled separators and are skipped.
            if (i == partes.size() - 1 && i > 0)
                ruta += QLatin1Char('/');
            continue;
        }
        QString nombre = parte;
        // The exact spelling is tried first, so it wins where two names differ only in case, and
        // the folder is listed only when that fails. With no match at all the name stays as given.
        if (!QFileInfo::exists(ruta + QLatin1Char('/') + parte)) {
            const QDir padre(ruta.isEmpty() ? QStringLiteral("/") : ruta);
            for (const QString& h :
                padre.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                if (h.compare(parte, Qt::CaseInsensitive) == 0) {
                    nombre = h;
                    break;
                }
        }
        ruta += QLatin1Char('/') + nombre;
    }
    return ruta.isEmpty() ? QStringLiteral("/") : ruta;
}

bool CREADIR(const QString& ruta)
{
    const QString probada = ruta.endsWith(QLatin1Char('\\')) ? ruta.chopped(1) : ruta;
    // A folder that is already there is accepted before the shape is checked, so "D:\" passes when
    // its folder exists although it is shorter than 5.
    if (existeCarpeta(probada))
        return true;
    if (ruta.size() < 5)
        return parametroErroneo(ruta, 5, QStringLiteral("Sinparámetro o con longitud < 5"));
    if (ruta.startsWith(QLatin1Char('\\')))
        return parametroErroneo(
            ruta, 6, QStringLiteral("Empieza con '\\', o sea, el indicativo de Directorio"));
    if (ruta.startsWith(QLatin1Char(':')))
        return parametroErroneo(
            ruta, 6, QStringLiteral("Empieza con dos puntos, o sea, el indicativo de Fin de Unidad."));
    if (ruta.mid(1, 2) != QLatin1String(":\\"))
        return parametroErroneo(ruta, 6, QStringLiteral("2ª y 3ª posiciones no igual a ':\\'"));
    if (ruta.contains(QLatin1String("\\\\")))
        return parametroErroneo(ruta, 5, QStringLiteral("Exite '\\\\' el el parámetro"));
    // The search starts after the drive's own colon, which the test of the 2nd and 3rd positions
    // has already placed.
    if (ruta.indexOf(QLatin1Char(':'), 3) >= 0)
        return parametroErroneo(
            ruta, 6, QStringLiteral("Se indica más de una vez los 2 puntos indicativos de Unidad"));

    // The search starts past "D:\", so the folder of the drive itself is not created and must be
    // there. For "D:\Velmor.Win\DalVex\" the loop makes "D:\Velmor.Win" and stops at the final
    // "\"; the call after it makes the last level.
    for (qsizetype i = ruta.indexOf(QLatin1Char('\\'), 3); i >= 0 && i < ruta.size() - 1;
         i = ruta.indexOf(QLatin1Char('\\'), i + 1))
        if (!creaNivel(ruta.left(i)))
            return false;
    if (!creaNivel(ruta))
        return false;
    // creaNivel can answer true after an error it has shown, so the result is taken from the disk.
    return existeCarpeta(probada);
}

} // namespace velmor
