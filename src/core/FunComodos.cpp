#include "core/FunComodos.h"

#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/FunAbreBase.h"
#include "core/FunPuesto.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Transaccion.h"
#include "platform/Registro.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

namespace velmor
{

namespace
{

// A table that another statement of the workstation still uses is left in place.
bool tablaEnUso(const QSqlError& e)
{
    const QString c = e.nativeErrorCode();
    return c == QLatin1String("55P03") || c == QLatin1String("55006") || c == QLatin1String("6")
        || c == QLatin1String("262")
        || e.databaseText().contains(QLatin1String("locked"), Qt::CaseInsensitive);
}

// Drops one table; false with the error box on a failure that is not passed over.
bool borraTabla(const Base& base, const QString& tabla)
{
    // Inside the caller's transaction a savepoint keeps a refusal from spoiling it.
    std::unique_ptr<Transaccion> paso;
    if (base.sesion()->profundidad() > 0)
        paso = std::make_unique<Transaccion>(base.sesion());
    QSqlQuery q(base.db());
    if (q.exec(QStringLiteral("DROP TABLE ") + base.tabla(tabla)) && (!paso || paso->confirma()))
        return true;
    const QSqlError e = q.lastError();
    if (tablaEnUso(e))
        return true;
    PonErrDeSql(e);
    MuestraErrorProducido();
    return false;
}

} // namespace

QString EsquemaComodos()
{
    const EstadoSesion& e = Estado();
    if (!e.sesion || e.sesion->motor() != Motor::PostgreSQL)
        return QStringLiteral("comodos");
    // One per host, user and program, as the one running instance; a name too long
    // for the server keeps a digest of the whole, so that two never meet.
    QString n = QStringLiteral("comodos_")
        + NombreEsquema(QSysInfo::machineHostName() + QLatin1Char('_') + DimeUsuarioWindows().trimmed()
            + QLatin1Char('_') + e.NombrePrograma);
    if (n.size() > 63)
        n = n.left(54) + QLatin1Char('_')
            + QString::fromLatin1(QCryptographicHash::hash(n.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    return n;
}

namespace
{
QString carpetaComodos()
{
    const EstadoSesion& e = Estado();
    return e.DiscoComodos + e.PathRaizDatos + QStringLiteral("FilesPto\\") + e.CodigoAplicacion() + QLatin1Char('\\');
}

QString ficheroComodosWindows()
{
    return carpetaComodos() + QStringLiteral("Comodos") + Estado().NombrePrograma + QStringLiteral(".db");
}
} // namespace

QString FicheroComodos() { return RutaLocal(ficheroComodosWindows()); }

bool AbreBaseComodos()
{
    EstadoSesion& e = Estado();
    Sesion* sesion = e.sesion;
    e.BaseComodos = Base();
    if (!sesion || !sesion->abierta()) {
        PonErr(E_FAIL_, QStringLiteral("AbreBaseComodos"), QStringLiteral("No hay conexión abierta"));
        MuestraErrorProducido();
        MuestraMensaje(QStringLiteral("Error Apertura Base de Datos 'Comodos'"), vbInformation, QString());
        return false;
    }
    const QString esquema = EsquemaComodos();
    bool ok;
    if (sesion->motor() == Motor::SQLite) {
        // Made a base at once; one that is there is emptied only when it holds a whole base.
        const QString fichero = ficheroComodosWindows();
        if (!QFileInfo::exists(RutaLocal(fichero))) {
            CREADIR(carpetaComodos());
            if (!CreaBaseCallada(QStringLiteral("A2000"), QString(), fichero))
                MuestraErrorProducido();
        }
        ok = AdjuntaBaseLegible(*sesion, esquema, fichero);
    } else {
        ok = sesion->adjunta(esquema);
    }
    if (!ok) {
        MuestraErrorProducido();
        MuestraMensaje(QStringLiteral("Error Apertura Base de Datos 'Comodos'"), vbInformation, QString());
        return false;
    }
    e.BaseComodos = Base(sesion, esquema);
    // Scratch of this workstation, emptied at every opening: its commits need not wait
    // for the disk, and its journal is kept (emptied) between them instead of being
    // made anew for each; it still undoes a failed transaction.
    if (sesion->motor() == Motor::SQLite) {
        QSqlQuery q(sesion->db());
        q.exec(QStringLiteral("PRAGMA ") + esquema + QStringLiteral(".synchronous=OFF"));
        q.exec(QStringLiteral("PRAGMA ") + esquema + QStringLiteral(".journal_mode=TRUNCATE"));
    }
    ok = true;
    for (const QString& tabla : TablasDeBase(e.BaseComodos))
        ok = borraTabla(e.BaseComodos, tabla) && ok;
    return ok;
}

} // namespace velmor
