/*
 * Settles which database engine code the workstation works with, and keeps a settings row for
 * certain bases. The code is looked up in the workstation's settings first; if nothing is stored,
 * the user is asked until one of three codes is typed, which is then saved for later runs.
 * Per-base queries may read or write their row through a store function passed in, yet they answer
 * with the session's engine. A last step turns a code into the engine really used.
 */
#include "core/FunMotorBase.h"

#include "core/FlsGranGuia.h"

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "platform/Registro.h"

namespace velmor {

namespace {

const QString kAplicaDiscos = QStringLiteral("DISCOS");
// Serves as two of the names under which the code is stored, so the read and the save must both
// use it the same way.
const QString kMotorBase = QStringLiteral("MOTORBASE");

QString textoPregunta()
{
    return QStringLiteral("     Primera instalación de una Aplicación ")
           + QStringLiteral("de VELMOR o bien está usando por 1ª vez una versión ")
           + QStringLiteral("posterior al 30/09/2002.") + SaltosDeLinea(2)
           + QStringLiteral("     Necesito de su colaboración. Por favor, ")
           + QStringLiteral("indique el Motor que desea utilizar para trabajar con TODAS ")
           + QStringLiteral("LAS BASES DE VELMOR y si las bases ya están generadas, ")
           + QStringLiteral("INDICAR EL MOTOR QUE SE UTILIZÓ.") + SaltosDeLinea(5)
           + QStringLiteral("     Pulse 'ACEPTAR' para mantener A97 o escriba el motor deseado.") + SaltosDeLinea(3)
           + QStringLiteral("     Pulse 'CANCELAR' para DETENER el programa y no grabar ")
           + QStringLiteral("ningún valor. En este supuesto, quizá necesite ponerse en ")
           + QStringLiteral("contacto con nosotros.") + SaltosDeLinea(3);
}

// The comparison is exact, so the name must arrive in upper case, as DimeMotorBase passes it.
bool esBaseConMotorPropio(const QString& nombre)
{
    static const QStringList listadas = {
        QStringLiteral("BROVEN"),     QStringLiteral("DALVEX"),   QStringLiteral("HISTORIA"),
        QStringLiteral("BASELIST"),   QStringLiteral("FELNORIVAS"), QStringLiteral("QUERNA_PRO"),
        QStringLiteral("SKIRNADO"),   QStringLiteral("UVD"),      QStringLiteral("TULMAR"),
    };
    return listadas.contains(nombre);
}

} // namespace

QString PideMotorBases()
{
    const QString guardado = GetSetting(kAplicaDiscos, kMotorBase, kMotorBase);
    if (!guardado.isEmpty())
        return guardado;
    const QString titulo = QStringLiteral("Primera instalación de una Aplicación de VELMOR, S.L.");
    for (;;) {
        // Upper-casing lets "sql" through as "SQL". Spaces are not trimmed, so " SQL" is refused
        // and the question comes back.
        const QString respuesta = InputBox(textoPregunta(), titulo, QStringLiteral("A2000")).toUpper();
        // An empty answer counts as Cancel. It is handled before the only SaveSetting, so nothing
        // has been stored at this point.
        if (respuesta.isEmpty()) {
            MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Se detiene el programa a peticion suya.") + SaltosDeLinea(2)
                            + QStringLiteral("NO SE HA GRABADO NADA.") + SaltosDeLinea(6),
                        vbInformation, QStringLiteral("Fin del Programa por su propia petición."));
            TerminaPrograma();
        }
        if (respuesta == QLatin1String("A97") || respuesta == QLatin1String("A2000")
            || respuesta == QLatin1String("SQL")) {
            SaveSetting(kAplicaDiscos, kMotorBase, kMotorBase, respuesta);
            return respuesta;
        }
        const QString invalido = QStringLiteral("Solo son Validos 'A97', 'A2000' o 'SQL'");
        MuestraMensaje(invalido, vbInformation, invalido);
    }
}

QString ClaveMotorBase(const QString& base)
{
    // The name is upper-cased so that "uvd" and "UVD" share one row. This text is the stored key:
    // changing its wording would leave existing rows unfound.
    return QStringLiteral("Motor a utilizar en la Base de Datos << ") + base.toUpper() + QStringLiteral(" >>");
}

QString DimeMotorBase(const QString& base, const QString& modo, const CosaDeGuia& guia)
{
    const QString nombre = base.toUpper();
    const QString motor = Estado().MotorDeBase;
    // Bases outside the list, and calls with an empty store function, touch no row.
    if (!esBaseConMotorPropio(nombre) || !guia)
        return motor;
    // These two bases have one row for all companies, the others one for each active company.
    // Writing "uvd" therefore uses application "UVD" and company "Cualquiera".
    const QString empresa = nombre == QLatin1String("UVD") || nombre == QLatin1String("BASELIST")
                                ? QStringLiteral("Cualquiera")
                                : Estado().KeyEmpActiva;
    // The row is kept (and created with the installation's engine), but a base on
    // another engine could not share the session's connection.
    guia(modo == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("G"), ClaveMotorBase(nombre), motor, nombre,
         empresa);
    // What guia answers is not used, so a row holding another engine does not alter the result.
    return motor;
}

// Same query with the real settings store plugged in; the other overload accepts any function of
// that shape.
QString DimeMotorBase(const QString& base, const QString& modo)
{
    return DimeMotorBase(base, modo, [](const QString& m, const QString& c, const QString& v, const QString& a,
                                        const QString& e) { return CosaDeGranGuiaAdo(m, c, v, a, e); });
}

// Only "SQL", in any case and with spaces around it, selects the server. Every other text, even an
// empty or unknown one, gives SQLite.
Motor MotorDelCodigo(const QString& codigo)
{
    return codigo.trimmed().compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0 ? Motor::PostgreSQL
                                                                                     : Motor::SQLite;
}

} // namespace velmor
