/*
 * Supplies the Windows folder and brings the program down in order. DimeDirWindows passes the
 * platform's answer through CompruebaDirWindows, which returns it unchanged or ends the program.
 * CierraBasesYTermina calls CierraBases first, so the bases are released and the session closed
 * before the process stops.
 */
#include "core/FunWindows.h"

#include "core/Estado.h"
#include "core/Mensajes.h"

#include <QCoreApplication>

namespace velmor {

QString DirWindowsDelSistema() { return QStringLiteral("C:\\WINDOWS"); }

QString CompruebaDirWindows(const QString& ruta)
{
    if (ruta.isEmpty()) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Perdido el directorio Windows") + SaltosDeLinea(1)
                        + QStringLiteral(", o no se encuentra.") + SaltosDeLinea(5)
                        + QStringLiteral("CANCELO EL PROGRAMA"),
                    vbCritical, QStringLiteral("¿Donde esta el directorio de WINDOWS?"));
        TerminaPrograma();
    }
    if (!ruta.contains(QLatin1Char(':'))) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("No encuentro ':' en el directorio Windows") + SaltosDeLinea(5)
                        + QStringLiteral("CANCELO EL PROGRAMA"),
                    vbCritical, QStringLiteral("¿Porque esta mal el directorio WINDOWS?"));
        TerminaPrograma();
    }
    return ruta;
}

QString DimeDirWindows() { return CompruebaDirWindows(DirWindowsDelSistema()); }

void CierraBases()
{
    EstadoSesion& e = Estado();
    for (Base* b : {&e.BaseComodos, &e.BaseListaTbq, &e.ConexionBaseList, &e.ConexionDalVex, &e.ConexionVelmor, &e.ConexionControl})
        b->libera();
    // The session pointer may be null, in which case there is no connection to close.
    if (e.sesion)
        e.sesion->cierra();
}

void CierraBasesYTermina()
{
    CierraBases();
    // The second pass gives a turn to events posted while the first ran. Without an application
    // object there is no queue to serve.
    for (int pasada = 0; pasada < 2; ++pasada)
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    TerminaPrograma();
}

} // namespace velmor
