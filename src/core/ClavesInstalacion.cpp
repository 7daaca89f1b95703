/*
 * Stores and checks the passwords that confirm irreversible runs. A key is read as a hash from the
 * installation settings; the check goes to the window installed by the program or, without one, to
 * a prompt that compares the typed text with the hash.
 */
#include "core/ClavesInstalacion.h"

#include "core/Estado.h"
#include "core/FunClaves.h"
#include "core/Mensajes.h"
#include "core/FunPuesto.h"

namespace velmor
{

const QString kClaveAnulaEmpresa = QStringLiteral("PaswAnulaEmpresa");
const QString kClaveCodigoFinca = QStringLiteral("PaswCodigoFinca");

namespace
{

FnPideClaveInstalacion& ventana()
{
    // Local to the function, so that it is built on first use, whatever the order in which static
    // objects start.
    static FnPideClaveInstalacion f;
    return f;
}

bool pideConPrompt(const QString& hash, const QString& titulo)
{
    for (int intento = 0; intento < 3; ++intento) {
        const QString tecleado = PideClave(
            SaltosDeLinea(5) + QStringLiteral("Indicar Password de Acceso al programa") + SaltosDeLinea(4),
            titulo.isEmpty() ? QStringLiteral("Pasword Acceso al Programa") : titulo);
        // An empty answer counts as a cancel and ends the tries.
        if (tecleado.isEmpty())
            return false;
        if (VerificaClave(tecleado, hash))
            return true;
        MuestraMensaje(
            QStringLiteral(" Password Incorrecto"), vbExclamation, QStringLiteral("Pídalo a quien proceda"));
    }
    return false;
}

} // namespace

QString HashClaveInstalacion(const QString& nombre)
{
    const QString v = AjusteInstalacion(nombre);
    return v.startsWith(QLatin1String("$argon2")) ? v : QString();
}

bool EsUsuarioJefe() { return Estado().KeyUsuActivo == QLatin1String("JEFE"); }

bool PonClaveInstalacion(const QString& nombre, const QString& clave)
{
    if (!EsUsuarioJefe() || clave.isEmpty())
        return false;
    const QString hash = HashClave(clave);
    // An empty hash means that hashing failed; nothing is written then and the earlier key stays.
    return !hash.isEmpty() && GrabaAjusteInstalacion(nombre, hash);
}

FnPideClaveInstalacion PonPideClaveInstalacion(FnPideClaveInstalacion f)
{
    // After the swap f holds the previous window, which the caller can keep and put back later.
    std::swap(f, ventana());
    return f;
}

bool PideClaveInstalacion(const QString& nombre, const QString& sinClave, const QString& titulo)
{
    const QString hash = HashClaveInstalacion(nombre);
    // With no hash, only the chief user with a window goes on, to set the key there; the prompt
    // below is therefore reached only with a hash to compare.
    if (hash.isEmpty() && (!EsUsuarioJefe() || !ventana())) {
        MuestraMensaje(sinClave + (EsUsuarioJefe() ? QString() : QStringLiteral(": la instala el usuario JEFE")),
            vbExclamation);
        return false;
    }
    return ventana() ? ventana()(nombre, titulo) : pideConPrompt(hash, titulo);
}

} // namespace velmor
