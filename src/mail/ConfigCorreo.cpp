/*
 * Reads, checks and stores the outgoing-mail settings of the workstation. Plain values go one by
 * one through lee and graba, while the password takes its own path: leeClave looks in the
 * credential store first and then in a copy held in memory for this run. LeeAjustesCorreo serves
 * sending and LeeDatosConfigCorreo the settings window, so the same stored value can read
 * differently in each. CompruebaConfigCorreo only looks at the data it is given, and
 * GrabaConfigCorreo does not call it: the check is the caller's step before storing.
 * CompletaClaveCorreo fills in a missing password just before it is needed.
 */
#include "mail/ConfigCorreo.h"

#include "core/Mensajes.h"
#include "platform/Llavero.h"
#include "platform/Registro.h"

#include <QFileInfo>

namespace velmor {

namespace {

const QString kApli = QStringLiteral("Circulares");
const QString kSecc = QStringLiteral("ConfigCorreoSaliente");

QString lee(const char* clave, const QString& porDefecto = QString())
{
    return GetSetting(kApli, kSecc, QString::fromLatin1(clave), porDefecto);
}

bool graba(const char* clave, const QString& valor)
{
    return SaveSetting(kApli, kSecc, QString::fromLatin1(clave), valor);
}

// The password given in this run when no credential store keeps it; memory only.
QString& claveDeSesion()
{
    // Handed out by reference, so the functions below assign to it and clear it directly.
    static QString clave;
    return clave;
}

// A missing entry and an empty one count the same: both fall back to the password of this run.
// When that is empty too, the result is empty, and CompletaClaveCorreo then has to ask.
QString leeClave()
{
    Llavero* llavero = LlaveroActivo();
    const QString guardada = llavero ? llavero->lee(CuentaClaveCorreo()).value_or(QString()) : QString();
    return guardada.isEmpty() ? claveDeSesion() : guardada;
}

// Missing or non-numeric text leaves ok false and gives 587, as does a number outside 1 to 65535:
// "465" reads as 465, but "0" and "70000" read as 587.
int leePuerto()
{
    bool ok = false;
    const int p = lee("Puerto").toInt(&ok);
    return ok && p > 0 && p < 65536 ? p : 587;
}

// Only the exact text "TLS", as TextoSeguridad writes it, selects Tls; a missing or unknown value
// reads as StartTls.
SeguridadCorreo leeSeguridad()
{
    return lee("Seguridad") == QLatin1String("TLS") ? SeguridadCorreo::Tls : SeguridadCorreo::StartTls;
}

} // namespace

// Reading and storing the password both go through this name; changing it would leave the
// passwords already stored out of reach.
QString CuentaClaveCorreo() { return kApli + QLatin1Char('/') + kSecc + QStringLiteral("/PaswUsuario"); }

QString TextoSeguridad(SeguridadCorreo s)
{
    return s == SeguridadCorreo::Tls ? QStringLiteral("TLS") : QStringLiteral("STARTTLS");
}

AjustesCorreo LeeAjustesCorreo()
{
    AjustesCorreo a;
    a.quienManda = lee("QuienManda");
    a.hostCorreo = lee("HostCorreo");
    a.direcRespu = lee("DirecRespu");
    a.hayValid = lee("HayValid") == QLatin1String("Si");
    a.usuDeCorreo = lee("UsuDeCorreo");
    a.paswUsuario = leeClave();
    a.puerto = leePuerto();
    a.seguridad = leeSeguridad();
    a.ficheroCA = lee("CertificadoCA");
    return a;
}

DatosConfigCorreo LeeDatosConfigCorreo()
{
    DatosConfigCorreo d;
    d.quienManda = lee("QuienManda", QStringLiteral("Administración de Fincas"));
    d.hostCorreo = lee("HostCorreo", QStringLiteral("smtp.correo.es"));
    d.direcRespu = lee("DirecRespu", QStringLiteral("administracion@correo.es"));
    d.usuDeCorreo = lee("UsuDeCorreo");
    d.paswUsuario = leeClave();
    // A stored "SI" is yes here but no in LeeAjustesCorreo, which compares with "Si".
    d.si = lee("HayValid", QStringLiteral("No")) != QLatin1String("No");
    d.puerto = leePuerto();
    d.seguridad = leeSeguridad();
    d.ficheroCA = lee("CertificadoCA");
    return d;
}

// Only the first failure is returned, so the order of the tests decides which message the user
// sees and which field takes the focus.
std::optional<FalloConfigCorreo> CompruebaConfigCorreo(const DatosConfigCorreo& d)
{
    const QString& h = d.hostCorreo;
    const QChar punto(u'.');
    const QChar blanco(u' ');
    auto sinBlancos = [](const QString& s) { return s == s.trimmed(); };
    if (d.quienManda.isEmpty())
        return FalloConfigCorreo{0, QStringLiteral("Indicar «Quien Manda» los mensajes por eMail")};
    if (h.isEmpty())
        return FalloConfigCorreo{
            1, QStringLiteral("Indicar Nombre del «Servidor de Correo» que manda los mensajes por eMail")};
    if (h.size() < 5)
        return FalloConfigCorreo{1, QStringLiteral("El Nombre del «Servidor de Correo» ES MUY CORTO")};
    if (h.startsWith(punto))
        return FalloConfigCorreo{1, QStringLiteral("El Nombre del Servidor de Correo, NO PUEDE EMPEZAR POR « . »")};
    if (h.startsWith(blanco))
        return FalloConfigCorreo{
            1, QStringLiteral("El Nombre del Servidor de Correo, NO PUEDE EMPEZAR POR « 'espacio' »")};
    if (h.endsWith(punto))
        return FalloConfigCorreo{1, QStringLiteral("El Nombre del Servidor de Correo, NO PUEDE TERMINAR POR « . »")};
    if (h.endsWith(blanco))
        return FalloConfigCorreo{
            1, QStringLiteral("El Nombre del Servidor de Correo, NO PUEDE TERMINAR POR « 'espacio' »")};
    const int primero = h.indexOf(punto);
    if (primero < 0)
        return FalloConfigCorreo{1, QStringLiteral("El Nombre del Servidor de Correo, NO LLEVA NINGÚN « . »")};
    // The search starts just after the first dot: "mail.es" has its only one at position 4 and
    // fails, while "smtp.correo.es" passes.
    if (h.indexOf(punto, primero + 1) < 0)
        return FalloConfigCorreo{1, QStringLiteral("El Nombre del Servidor de Correo, NO LLEVA EL SEGUNDO « . »")};
    if (!sinBlancos(d.direcRespu))
        return FalloConfigCorreo{
            2, QStringLiteral("En la dirección de respuesta, NO PONER ESPACIOS AL INICIO y/o AL FINAL")};
    // An empty address has no blanks to trim, so it gets past the test above and is stopped here.
    if (!d.direcRespu.contains(u'@') || !d.direcRespu.contains(punto))
        return FalloConfigCorreo{2, QStringLiteral("En la dirección de respuesta, FALTA PONER «@» y/o «.»")};
    // Tested before the authentication option is looked at, because the certificate concerns the
    // encrypted connection and not the login.
    if (!d.ficheroCA.isEmpty()) {
        const QFileInfo ca(d.ficheroCA);
        if (!ca.isFile() || !ca.isReadable())
            return FalloConfigCorreo{kCampoFicheroCA,
                                     QStringLiteral("No se puede leer el Certificado de la autoridad (CA) «")
                                         + d.ficheroCA + QStringLiteral("»")};
    }
    // From here on the tests concern the login alone; a check that must hold without
    // authentication has to go above this line.
    if (!d.si)
        return std::nullopt;
    if (!sinBlancos(d.usuDeCorreo))
        return FalloConfigCorreo{
            3, QStringLiteral("En el Usuario de correo, NO PONER ESPACIOS AL INICIO y/o AL FINAL")};
    if (d.usuDeCorreo.isEmpty())
        return FalloConfigCorreo{3, QStringLiteral("Indicar Usuario de Correo")};
    // A password made only of blanks is reported here, and an empty one passes on to the next
    // test.
    if (!sinBlancos(d.paswUsuario))
        return FalloConfigCorreo{
            4, QStringLiteral("En la Contraseña del Usuario, NO PONER ESPACIOS AL INICIO y/o AL FINAL")};
    if (d.paswUsuario.isEmpty())
        return FalloConfigCorreo{4, QStringLiteral("Indicar Contraseña del Usuario de Correo")};
    return std::nullopt;
}

bool GrabaConfigCorreo(const DatosConfigCorreo& d)
{
    graba("QuienManda", d.quienManda);
    graba("HostCorreo", d.hostCorreo);
    graba("DirecRespu", d.direcRespu);
    graba("HayValid", d.si ? QStringLiteral("Si") : QStringLiteral("No"));
    graba("UsuDeCorreo", d.usuDeCorreo);
    graba("Puerto", QString::number(d.puerto));
    graba("Seguridad", TextoSeguridad(d.seguridad));
    graba("CertificadoCA", d.ficheroCA);
    Llavero* llavero = LlaveroActivo();
    if (llavero && llavero->guarda(CuentaClaveCorreo(), d.paswUsuario)) {
        // The store now holds the password; an older copy left in memory would come back through
        // leeClave if the store's entry were later missing.
        claveDeSesion().clear();
        return true;
    }
    // leeClave finds it here for the rest of the run. Without authentication no password is kept
    // in memory.
    claveDeSesion() = d.si ? d.paswUsuario : QString();
    return false;
}

bool CompletaClaveCorreo(AjustesCorreo& a, const QString& titulo)
{
    if (!a.hayValid || !a.paswUsuario.isEmpty())
        return true;
    // The settings may have been read before a password was given in this run, so the copy in
    // memory is tried before asking.
    if (!claveDeSesion().isEmpty()) {
        a.paswUsuario = claveDeSesion();
        return true;
    }
    const QString clave = PideClave(QStringLiteral("Contraseña del usuario de correo «") + a.usuDeCorreo
                                        + QStringLiteral("» en «") + a.hostCorreo + QStringLiteral("»"),
                                    titulo);
    // Neither the settings nor the copy in memory has been touched at this point, so a later call
    // asks again.
    if (clave.isEmpty())
        return false;
    a.paswUsuario = clave;
    claveDeSesion() = clave;
    return true;
}

// The credential store is left as it is: a password kept there is still what leeClave returns.
void OlvidaClaveCorreoDeSesion() { claveDeSesion().clear(); }

} // namespace velmor
