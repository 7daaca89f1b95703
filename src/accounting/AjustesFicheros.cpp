// Accounting settings of folders and files, and the numeric settings of listings.

#include "accounting/AjustesComun.h"
#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunPuesto.h"
#include "core/Mensajes.h"
#include "core/FunUbicaciones.h"

#include <QDir>

namespace velmor
{

using namespace ajustes;

namespace
{

// Error number of a value of the wrong kind.
constexpr std::int32_t ErrTipos = 13;

// A path that begins with its drive letter.
bool conDisco(const QString& ruta)
{
    // The length test comes first because at(1) needs a second character. "C:\" is the shortest
    // form that can pass; the driveless ":\AEAT\" fails here, since its second character is the
    // backslash, and belongs to sinDisco.
    return ruta.size() >= 3 && ruta.at(1) == u':' && rutaSegura(ruta);
}

// A folder stored without its drive: ":\...".
bool sinDisco(const QString& ruta) { return ruta.startsWith(QLatin1String(":\\")) && rutaSegura(ruta); }

// A whole-number setting: "G" reads, "P" writes, any other mode is refused.
std::optional<int> numerica(const Fila& f, const QString& accesor, const QString& modo, int numero,
    int saltosAntes, int saltosDespues)
{
    if (modo == QLatin1String("G")) {
        const QString t = lee(f, QString::number(numero));
        bool ok = false;
        // Surrounding blanks are tolerated, so " 12 " gives 12, while an empty text, "12.5" or a
        // number too big for an int leaves ok false and ends in the error below.
        const int n = t.trimmed().toInt(&ok);
        if (!ok) {
            PonErr(ErrTipos, accesor,
                QStringLiteral("No coinciden los tipos: '") + t + QStringLiteral("' no es un número entero"));
            return std::nullopt;
        }
        return n;
    }
    // Here the answer is the caller's own number, not a fresh read, so an empty optional can only
    // come from a "G" that met unreadable text.
    if (modo == QLatin1String("P"))
        graba(f, QString::number(numero));
    else
        malModo(accesor, saltosAntes, saltosDespues);
    return numero;
}

} // namespace

std::optional<int> VlrIniNumMaxRbosDeFras(const QString& modo, int numero)
{
    return numerica(Fila { QStringLiteral("NºMáx de Rbos a Desglosar Fra con el Form de «IVAS»") },
        QStringLiteral("VlrIniNumMaxRbosDeFras"), modo, numero, 4, 3);
}

std::optional<int> VlrIniNdLetrasEnLin(
    const QString& listado, const QString& modelo, int linea, const QString& modo, int longitud)
{
    // Listing, model and line are all part of the row's key, so each combination keeps its own
    // length. Upper-casing makes "abc" and "ABC" share one row.
    const QString clave = QStringLiteral("Convers.Num/Let:") + QStringLiteral(" Listado<") + listado.toUpper()
        + QStringLiteral("> Modelo<") + modelo.toUpper() + QStringLiteral("> Long.Linea<")
        + QString::number(linea) + QLatin1Char('>');
    if (longitud == 0)
        longitud = linea == 1 ? 57 : 80;
    return numerica(Fila { clave, Aplic::Kum }, QStringLiteral("VlrIniNdLetrasEnLin"), modo, longitud, 6, 5);
}

QString VlrIniDirTitulosTxt(const QString& disco, const QString& modo, const QString& carpeta)
{
    const bool viejo = EsPlanViejo();
    const Fila f = viejo
        ? Fila { QStringLiteral("Disco y Directorio Completo del fichero «Titulos.txt»") }
        : Fila { QStringLiteral(
                     "Plan 08: Directorio(sin disco) de la Hoja Excel, con los nuevos Títulos «NuevoPlan08.xls»"),
              Aplic::DalVex, Ambito::Cualquiera };
    const QString fichero = viejo ? QStringLiteral("Titulos.Txt") : QStringLiteral("NuevoPlan08.xls");
    const QString defecto
        = Estado().PathRaizDatos + (viejo ? QStringLiteral("DalVexViejo\\DtsEnTxt\\") : QString());
    const QString c = carpeta.isEmpty() || SubeDeCarpeta(carpeta) ? defecto : carpeta;
    // A write falls through to the read, so both modes pass the same repairs and return what the
    // row then holds.
    if (modo == QLatin1String("P"))
        graba(f, c);
    QString v = lee(f, c);
    // The row must hold just the folder: ":\Datos\TITULOS.TXT" is cut to ":\Datos\" and saved
    // back, so the repair is needed once.
    if (v.endsWith(fichero, Qt::CaseInsensitive)) {
        v.chop(fichero.size());
        graba(f, v);
    }
    // The drive comes from the caller, so a stored "C:\Datos\" loses its first letter and becomes
    // ":\Datos\". Without this the return would give "DC:\Datos\" for drive D.
    if (v.mid(1, 2) == QLatin1String(":\\")) {
        v.remove(0, 1);
        graba(f, v);
    }
    if (SubeDeCarpeta(v)) {
        v = defecto;
        graba(f, v);
    }
    return disco + v;
}

QString VlrIniDirModelosHP(const QString& modo, const QString& disco, const QString& carpeta)
{
    const QString antigua = QStringLiteral("Disco y Directorio de los Modelos HP");
    // Rows under the former key are removed in both scopes on each call, whatever the mode; their
    // content is not carried over.
    borra(Fila { antigua, Aplic::DalVex, Ambito::Cualquiera });
    borra(Fila { antigua });
    const QString d = disco.isEmpty() ? Estado().DiscoComodos : disco;
    const QString aeat = QStringLiteral(":\\AEAT\\");
    // Only the driveless form is accepted, so even a full "C:\Modelos\" gives way to ":\AEAT\".
    const QString c = carpeta.isEmpty() || !sinDisco(carpeta) ? aeat : carpeta;
    const Fila f { QStringLiteral("Nuevo Directorio (Sin Disco), para los Modelos HP"), Aplic::DalVex,
        Ambito::Cualquiera };
    if (modo == QLatin1String("P"))
        graba(f, c);
    QString v = lee(f, c);
    // Unlike VlrIniDirTitulosTxt, a rejected value is replaced just for this answer and the row
    // stays as it was.
    if (!sinDisco(v))
        v = aeat;
    // With drive C, the default folder and company key 005 this gives "C:\AEAT\005\". The key is
    // appended directly, so the stored folder has to end in a backslash.
    const QString r = d + v + Estado().KeyEmpActiva + QLatin1Char('\\');
    creaCarpeta(r);
    return r;
}

QString VlrIniFileCrystalReport_Tbq(const QString& disco, const QString& modo, const QString& carpeta)
{
    QString d = disco;
    if (d.isEmpty()) {
        MuestraMensaje(QStringLiteral("VlrIniFileCrystalReport_Tbq sin Disco. Asume « ") + Estado().DiscoDalVex
                + QStringLiteral(" »"),
            vbInformation);
        d = Estado().DiscoDalVex;
    }
    const EstadoSesion& e = Estado();
    const QString defecto = d + e.PathRaizDatos + e.CodigoAplicacion() + QStringLiteral("\\Crystal\\")
        + e.KeyEmpActiva + QLatin1Char('\\');
    const QString c = carpeta.isEmpty() || !conDisco(carpeta) ? defecto : carpeta;
    creaCarpeta(c);
    const Fila f { QStringLiteral("Disco y Directorio de los listados con Crystal Report"), Aplic::Kum };
    // The drive letter is dropped on writing: "C:\Listados\" is stored as ":\Listados\".
    if (modo == QLatin1String("P"))
        graba(f, c.mid(1));
    QString v = lee(f, c);
    // Both stored forms are understood: a driveless one takes the current drive, while one with
    // its own letter keeps it, even when the caller passed another.
    if (v.startsWith(QLatin1String(":\\")))
        v = d + v;
    return conDisco(v) ? v : defecto;
}

QString VlrIniFileMovtosTxt(const QString& disco, const QString& modo, const QString& fichero)
{
    const EstadoSesion& e = Estado();
    // The default carries a drive letter although the return discards it: mid(1) drops the first
    // character whatever it is, so a path beginning with ":\" would lose its colon. With drive D,
    // "C:\Datos\005.Txt" becomes "D:\Datos\005.Txt".
    const QString defecto = e.DiscoDalVex + e.PathRaizDatos
        + (EsPlanViejo() ? QStringLiteral("DalVexViejo\\DtsEnTxt\\") : QStringLiteral("DalVex\\DtsEnTxt\\"))
        + e.KeyEmpActiva + QStringLiteral(".Txt");
    const QString v = fichero.isEmpty() || SubeDeCarpeta(fichero) ? defecto : fichero;
    const Fila f { QStringLiteral("Disco, Directorio y Nombre del Fichero con Movtos Contables") };
    if (modo == QLatin1String("P"))
        graba(f, v);
    QString r = lee(f, v);
    if (SubeDeCarpeta(r))
        r = defecto;
    // The caller's drive takes the place of the stored one.
    return disco + r.mid(1);
}

namespace ajustes
{

// Answers false without touching the disk when the path has no drive letter or fails rutaSegura;
// otherwise the result is that of CREADIR.
bool creaCarpeta(const QString& ruta)
{
    if (!conDisco(ruta))
        return false;
    return CREADIR(ruta);
}

} // namespace ajustes

} // namespace velmor
