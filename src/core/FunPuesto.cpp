/*
 * Gives the program its number formats, login name and installation settings.
 * PonConfiguracionRegional tries candidate locales until sirve accepts one and makes it Qt's
 * default, while Regional hands out fixed formats that do not depend on it. The settings functions
 * share one application and section, so callers pass only the key.
 */
#include "core/FunPuesto.h"

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "platform/Registro.h"

#include <QLocale>
#include <pwd.h>
#include <unistd.h>

namespace velmor {

namespace {

// Reads and writes 1234,5 as "1.234,5".
bool sirve(const QLocale& l)
{
    // A double holds 1234.5 exactly, so == is a valid test. The last check covers input typed
    // without grouping.
    bool ok = false;
    const double v = l.toDouble(QStringLiteral("1.234,5"), &ok);
    return ok && v == 1234.5 && l.toString(1234.5, 'f', 1) == QLatin1String("1.234,5")
        && l.toDouble(QStringLiteral("1234,5")) == 1234.5;
}

} // namespace

const ConfiguracionRegional& Regional()
{
    static const ConfiguracionRegional r;
    return r;
}

bool PonConfiguracionRegional()
{
    // Spanish of Spain first; some locale data group only from five digits.
    for (const char* nombre : { "es_ES", "es_AR", "ca_ES" }) {
        const QLocale l { QString::fromLatin1(nombre) };
        if (sirve(l)) {
            // Only QLocale objects default-constructed after this call take the new default.
            QLocale::setDefault(l);
            return true;
        }
    }
    PonErr(E_FAIL_, QStringLiteral("PonConfiguracionRegional"),
        QStringLiteral("No hay configuración regional con decimal ',' y miles '.'"));
    MuestraErrorProducido();
    return false;
}

QString DimeUsuarioWindows()
{
    // The account database is asked first, by effective user; the variables serve only when it
    // gives no name.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    for (const char* var : { "USER", "LOGNAME" })
        if (const QString v = qEnvironmentVariable(var); !v.isEmpty())
            return v;
    return QString();
}

QString DimeSeparadorHora()
{
    return QStringLiteral(":");
}

namespace
{
const QString kAplicaInstalacion = QStringLiteral("Velmor");
const QString kSeccionInstalacion = QStringLiteral("Instalacion");
} // namespace

QString AjusteInstalacion(const QString& clave)
{
    return GetSetting(kAplicaInstalacion, kSeccionInstalacion, clave).trimmed();
}

bool GrabaAjusteInstalacion(const QString& clave, const QString& valor)
{
    return SaveSetting(kAplicaInstalacion, kSeccionInstalacion, clave, valor);
}

bool EsPlanViejo() { return Estado().NombrePrograma.contains(QLatin1String("07")); }

} // namespace velmor
