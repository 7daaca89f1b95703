/*
 * Deletes a company in steps, asking before each one: its rows for the current application, its
 * row in the company list, and at last its own base, which is a schema in PostgreSQL or a file in
 * SQLite. BorraEmpresa leads the dialogue and stops at the first No or failure, and what earlier
 * steps removed is not put back. borraBase then checks the key, the use and the existence of the
 * base, asks for the password again and hands over to the removal for the engine. The connection,
 * engine and paths come from the session state given by Estado().
 */
#include "schema/FunAnulaEmpresa.h"

#include "core/ClavesInstalacion.h"
#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/FunClaves.h"
#include "core/FunConectados.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "platform/Registro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace velmor
{

namespace
{


// True only for an explicit Yes. An empty segunda drops its line break too, so the box shows no
// blank line in its place.
bool pregunta(const QString& titulo, const QString& primera, const QString& segunda)
{
    const QString texto = SaltosDeLinea(6) + primera
        + (segunda.isEmpty() ? QString() : SaltosDeLinea(1) + segunda) + SaltosDeLinea(2);
    return MuestraCaja(texto, vbYesNo + vbExclamation, titulo) == vbYes;
}

void aviso(const QString& texto)
{
    MuestraMensaje(texto, vbInformation);
}

void abandona()
{
    aviso(QStringLiteral("Por NO poner clave incorrecta, abandonamos el intento"));
}

// One kind of the company's rows; each removal stands by itself.
bool borraFilas(const QString& tabla, const QString& donde, const QVariantList& valores)
{
    // Table and condition are pasted into the statement, so they must be constants of the code;
    // what the user typed travels in valores.
    const Base& b = Estado().ConexionVelmor;
    const QString sql = QStringLiteral("DELETE FROM ") + b.tabla(tabla) + QStringLiteral(" WHERE ") + donde;
    if (Ejecuta(b, sql, valores))
        return true;
    // The error is shown here, so callers only have to stop when they get false.
    MuestraErrorProducido();
    return false;
}

// Both sides are compared in upper case, so "acme" also removes rows stored as "ACME". Rows of the
// company under other applications stay.
bool borraDeLaAplicacion(const QString& tabla, const QString& clave)
{
    return borraFilas(tabla, QStringLiteral("UPPER(Empresa) = ? AND UPPER(Aplica) = ?"),
        { clave.toUpper(), Estado().CodigoAplicacion().toUpper() });
}

// A key that cannot leave the folder of the property bases.
bool claveDeFichero(const QString& clave)
{
    if (clave.isEmpty() || clave == QLatin1String(".") || clave == QLatin1String(".."))
        return false;
    // Separators and the colon are refused wherever they stand, so "..\OTRA" fails at its
    // backslash, while a dot inside a name, as in "A.B", is allowed.
    for (QChar c : clave)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32)
            return false;
    return true;
}

// The file lies directly in the property bases' folder under the data root.
bool dentroDeRaiz(const QString& fichero)
{
    const EstadoSesion& e = Estado();
    const QString carpeta = QFileInfo(fichero).absolutePath();
    // canonicalPath resolves links and gives an empty text for a folder that does not exist, hence
    // the two isEmpty tests below. With root /d/datos, the file /d/datos/Kum/ACME.db gives "Kum"
    // and passes; one folder deeper gives "Kum/x" and fails.
    const QString raiz = QDir(RutaLocal(e.DiscoKum + e.PathRaizDatos)).canonicalPath();
    const QString kum = QDir(carpeta).canonicalPath();
    return !raiz.isEmpty() && !kum.isEmpty()
        && QDir(raiz).relativeFilePath(kum).compare(QLatin1String("Kum"), Qt::CaseInsensitive) == 0;
}

// Another workstation works in the company, or this one has its base open.
bool enUso(const QString& clave, const BaseEmpresa& base)
{
    const EstadoSesion& e = Estado();
    if (const auto sesiones = SesionesConectadas()) {
        for (const SesionConectada& s : *sesiones)
            if (s.empresa.compare(clave, Qt::CaseInsensitive) == 0)
                return true;
    }
    // In PostgreSQL the answer comes from the company list and the server's locks, and the file
    // tests further down are not reached.
    if (e.sesion->motor() == Motor::PostgreSQL) {
        // Another company whose key gives the same schema shares the base.
        auto q = Consulta(e.ConexionVelmor,
            QStringLiteral("SELECT EM_KeyEmp FROM ") + e.ConexionVelmor.tabla(QStringLiteral("Nw_Empresas")));
        while (q && q->next())
            if (q->value(0).toString().compare(clave, Qt::CaseInsensitive) != 0
                && NombreEsquema(QStringLiteral("Kum_") + q->value(0).toString()) == base.esquema)
                return true;
        // Looks for a lock held by another server process on a relation of the schema. This
        // connection's own locks are left out, or its own reading could count as use.
        return ValorUnico(e.ConexionVelmor,
            QStringLiteral("SELECT 1 FROM pg_locks l JOIN pg_class c ON c.oid = l.relation JOIN "
                           "pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = ? AND l.pid <> "
                           "pg_backend_pid()"),
            { base.esquema })
            .isValid();
    }
    // The attached name alone is not enough: it must also point to the same file, so both paths
    // are made absolute before they are compared.
    if (e.sesion->estaAdjunta(base.esquema)
        && QFileInfo(e.sesion->ficheroDe(base.esquema)).absoluteFilePath()
            == QFileInfo(base.fichero).absoluteFilePath())
        return true;
    // SQLite keeps a "-journal" file beside the base during a write transaction, and one may
    // remain after a crash. Either way the base counts as in use.
    return QFileInfo::exists(base.fichero + QStringLiteral("-journal"));
}

// For SQLite an empty fichero, which DimeBaseKumEmpresa leaves for an unfit key, counts as not
// existing, and so does a file outside the expected folder.
bool existe(const BaseEmpresa& base)
{
    const EstadoSesion& e = Estado();
    if (e.sesion->motor() == Motor::PostgreSQL)
        return ValorUnico(e.ConexionVelmor,
            QStringLiteral("SELECT 1 FROM information_schema.schemata WHERE schema_name = ?"),
            { base.esquema })
            .isValid();
    return !base.fichero.isEmpty() && QFileInfo(base.fichero).isFile() && dentroDeRaiz(base.fichero);
}

// EnUso is kept apart from Fallo because borraBase answers it with its own notice, while Fallo
// shows the recorded error.
enum class Borrado { Hecho, EnUso, Fallo };

// Removes the file while holding the engine's exclusive lock on it.
Borrado borraFichero(const QString& fichero)
{
    // A fresh name for each call keeps this connection apart from any other registered in Qt.
    const QString nombre = QStringLiteral("anula-") + QUuid::createUuid().toString(QUuid::Id128);
    Borrado r = Borrado::Fallo;
    {
        // The inner block ends the life of db and q before removeDatabase, which Qt requires: a
        // connection must have no live users when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(fichero);
        // With no waiting time, a base locked by someone else is reported at once instead of
        // holding up the program.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (!db.open()) {
            PonErrDeSql(db.lastError());
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
                r = Borrado::EnUso;
            } else {
                QFile f(fichero);
                if (f.remove())
                    r = Borrado::Hecho;
                else
                    PonErr(ErrNoCreaFichero, QStringLiteral("BorraEmpresa"), f.errorString());
                q.exec(QStringLiteral("ROLLBACK"));
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nombre);
    return r;
}

// Drops the schema with all it contains inside a transaction; nothing is final until confirma.
Borrado borraEsquema(const QString& esquema)
{
    const Base& b = Estado().ConexionVelmor;
    Transaccion t(b.sesion());
    if (!t.activa())
        return Borrado::Fallo;
    // SET LOCAL lasts only until the transaction ends, so the five-second limit does not stay on
    // the shared connection. Without it, DROP SCHEMA could wait for another session's lock for as
    // long as that is held.
    if (!Ejecuta(b, QStringLiteral("SET LOCAL lock_timeout = '5s'")))
        return Borrado::Fallo;
    // The name is made by NombreEsquema: lower-case letters, digits and "_" only.
    if (!Ejecuta(b, QStringLiteral("DROP SCHEMA ") + esquema + QStringLiteral(" CASCADE")))
        return Err().descripcion.contains(QLatin1String("lock timeout"), Qt::CaseInsensitive)
            ? Borrado::EnUso
            : Borrado::Fallo;
    return t.confirma() ? Borrado::Hecho : Borrado::Fallo;
}

void borraBase(const QString& clave)
{
    const BaseEmpresa base = DimeBaseKumEmpresa(clave);
    const QString enUsoTexto
        = QStringLiteral("La base «") + base.nombre + QStringLiteral("» está en uso y no SE puede borrar");
    const QString noExiste
        = QStringLiteral("La base «") + base.nombre + QStringLiteral("» NO EXISTE: No se puede borrar");
    // An unfit key is turned away before enUso and existe look at anything, with the same notice
    // as a missing base.
    if (!claveDeFichero(clave)) {
        aviso(noExiste);
        return;
    }
    if (enUso(clave, base)) {
        aviso(enUsoTexto);
        return;
    }
    if (!existe(base)) {
        aviso(noExiste);
        return;
    }
    aviso(QStringLiteral("Ante la gravedad de tal decisión, pedimos nuevamente la clave para confirmar"));
    if (!PideClaveAnulaEmpresa()) {
        abandona();
        return;
    }
    const Borrado r = Estado().sesion->motor() == Motor::PostgreSQL ? borraEsquema(base.esquema)
                                                                    : borraFichero(base.fichero);
    // The base may have been taken into use while the password was being asked, so the removal can
    // still answer EnUso after the earlier check passed.
    if (r == Borrado::EnUso)
        aviso(enUsoTexto);
    else if (r == Borrado::Fallo)
        MuestraErrorProducido();
}

} // namespace

// Asked twice on the way to deleting a base: at the start of BorraEmpresa and again in borraBase.
bool PideClaveAnulaEmpresa()
{
    return PideClaveInstalacion(
        kClaveAnulaEmpresa, QStringLiteral("No hay instalada ninguna clave para confirmar la anulación de empresas"));
}

// In PostgreSQL only esquema and nombre are filled. Otherwise nombre is the path shown to the user
// and fichero the local path to work on, which stays empty when the key cannot serve as a file
// name.
BaseEmpresa DimeBaseKumEmpresa(const QString& clave)
{
    EstadoSesion& e = Estado();
    BaseEmpresa b;
    b.esquema = NombreEsquema(QStringLiteral("Kum_") + clave);
    if (e.sesion && e.sesion->motor() == Motor::PostgreSQL) {
        b.nombre = QStringLiteral("Kum_") + clave;
        return b;
    }
    // The disk is asked for once and kept in the session state, so this call can change what later
    // calls read.
    if (e.DiscoKum.isEmpty())
        e.DiscoKum = PideDiscoDeBase(QStringLiteral("Kum"), e.DiscoVelmor, true);
    const QString ruta = e.DiscoKum + e.PathRaizDatos + QStringLiteral("Kum\\") + clave;
    b.nombre = ruta + QStringLiteral(".db");
    if (claveDeFichero(clave))
        b.fichero = RutaLocal(b.nombre);
    return b;
}

// Refuses the two reserved companies in any letter case, "prueba" as well as "PRUEBA", and
// otherwise asks with No as the default button. BorraEmpresa does not repeat this test, so it has
// to come first.
bool ConfirmaAnulaEmpresa(const QString& clave)
{
    const QString k = clave.toUpper();
    if (k == QLatin1String("PRUEBA") || k == QLatin1String("SYSTEM")) {
        const QString t = QStringLiteral("¡¡¡ Imposible Anular Empresa '") + k + QStringLiteral("' !!!");
        MuestraCaja(SaltosDeLinea(4) + t + SaltosDeLinea(3), vbCritical, t);
        return false;
    }
    return MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Realmente Desea Anular la Empresa «") + clave
                   + QStringLiteral("» ?") + SaltosDeLinea(3),
               vbYesNo + vbExclamation + vbDefaultButton2,
               QStringLiteral("Permiso para Anular Registro ") + clave)
        == vbYes;
}

// The order goes from the narrowest loss to the widest: one application's rows, the company for
// all applications, and then the data itself. Each step is carried out before the next question is
// put.
void BorraEmpresa(const QString& clave)
{
    aviso(QStringLiteral("Ante la gravedad de tal decisión, pedimos una clave para confirmar"));
    if (!PideClaveAnulaEmpresa()) {
        abandona();
        return;
    }
    const QString atentos = QStringLiteral("¡¡¡ATENTOS A LAS PREGUNTAS Y A SUS RESPUESTAS!!!");
    aviso(atentos);
    aviso(QStringLiteral("A partir de ahora, se le formularán preguntas y no habrá confirmación"));
    aviso(atentos);

    const QString programa = Estado().NombrePrograma;
    const QString segunda = QStringLiteral("«") + programa + QStringLiteral("» para la empresa «") + clave
        + QStringLiteral("»?");
    if (!pregunta(QStringLiteral("Permiso para borrar Registro «Aplica/Empresa»"),
            QStringLiteral("¿Desea borrar registro de la «Aplica/Empresa» para la Aplicación"), segunda)) {
        aviso(QStringLiteral("No se ha borrado el registro «Aplica/Empresa» correspondiente"));
        return;
    }
    if (!borraDeLaAplicacion(QStringLiteral("AplicaEmpresa"), clave))
        return;
    if (!pregunta(QStringLiteral("Permiso para borrar Registros del «GranGuia»"),
            QStringLiteral("¿Desea borrar registros del «GranGuia» de la Aplicación"), segunda)) {
        aviso(QStringLiteral("No se ha borrado nada, finaliza sin borrar nada"));
        return;
    }
    if (!borraDeLaAplicacion(QStringLiteral("GranGuia"), clave))
        return;
    if (!pregunta(QStringLiteral("Permiso para borrar Registro «Empresa»"),
            QStringLiteral("¿Desea borrar registro «Empresa» para TODAS las Aplicaciones?"), QString())) {
        aviso(QStringLiteral("No se ha borrado el registro «Empresa»"));
        return;
    }
    // No application in the condition, unlike the two removals above: the company disappears from
    // the list for every application.
    if (!borraFilas(
            QStringLiteral("Nw_Empresas"), QStringLiteral("UPPER(EM_KeyEmp) = ?"), { clave.toUpper() }))
        return;
    if (!pregunta(
            QStringLiteral("Permiso para borrar «BASE DATOS» de la Empresa «") + clave + QStringLiteral("»"),
            QStringLiteral("¿Desea borrar «BASE DATOS» de la Aplicación"), segunda)) {
        aviso(QStringLiteral("Ha contestado que 'No borra Base Datos de la Empresa «") + clave
            + QStringLiteral("»"));
        return;
    }
    // Needs only the key, so it still works after the company's row has gone from Nw_Empresas.
    borraBase(clave);
}

} // namespace velmor
