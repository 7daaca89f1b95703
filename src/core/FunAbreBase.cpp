/*
 * Turns a base's code into a folder, file and schema, and opens or creates that base on the one
 * session connection held in Estado().sesion. AbreSesion has to succeed first, because the
 * openings and creations fail without an open session. Both public openings go through abreBase,
 * which asks DimeUbicacionBase for the location, creates what is missing, attaches it and only
 * then fills the caller's handle. The helpers leave their failure as the pending error, and the
 * outer functions decide whether to show it, so a quiet opening and one with boxes share the same
 * steps.
 */
#include "core/FunAbreBase.h"

#include "core/ClaveServidor.h"
#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/FunPuesto.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "platform/Permisos.h"
#include "platform/Registro.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <memory>

namespace velmor {

namespace {

// The comparison is made in capitals, so "sql" passes; an empty name counts as unknown.
bool motorConocido(const QString& motor)
{
    const QString m = motor.toUpper();
    return m == QLatin1String("A97") || m == QLatin1String("A2000") || m == QLatin1String("SQL");
}

// Whatever is not A2000 becomes A97, "SQL" included, so a base that is kept local never carries
// the server engine and its engine always passes motorConocido.
QString motorLocal(const QString& motor)
{
    return motor.toUpper() == QLatin1String("A2000") ? QStringLiteral("A2000") : QStringLiteral("A97");
}

// The pending error says that another workstation holds the file.
bool enUso()
{
    // Reads the shared pending error, so it must be asked before another failure replaces it.
    return Err().numero == ErrBaseOcupada;
}

// Runs a statement of the embedded engine; on failure fills the pending error.
bool ejecutaLocal(const Base& base, const QString& sql, int* valor = nullptr)
{
    QSqlQuery q(base.db());
    if (!q.exec(sql)) {
        PonErrDeSql(q.lastError());
        return false;
    }
    // The first column of the first row, or 0 when the statement returns no row.
    if (valor)
        *valor = q.next() ? q.value(0).toInt() : 0;
    return true;
}

// Engines other than SQLite answer true at once. For SQLite the three statements must run in this
// order: the locking mode first, then a read, then the write that takes the lock.
bool tomaExclusivo(const Base& base)
{
    if (base.motor() != Motor::SQLite)
        return true;
    // The lock is taken by the first write and kept while the file stays attached.
    const QString e = base.esquema();
    // The number already stored is written back, for example 7 read and 7 written, so the write
    // takes the lock without changing the base.
    int version = 0;
    if (ejecutaLocal(base, QStringLiteral("PRAGMA ") + e + QStringLiteral(".locking_mode=EXCLUSIVE"))
        && ejecutaLocal(base, QStringLiteral("PRAGMA ") + e + QStringLiteral(".user_version"), &version)
        && ejecutaLocal(base,
            QStringLiteral("PRAGMA ") + e + QStringLiteral(".user_version = ") + QString::number(version)))
        return true;
    // The error is copied before the locking mode is put back and set again afterwards, so that
    // the caller sees why the lock failed; abreBase needs its number to recognise a busy file.
    const ErrorProducido err = Err();
    QSqlQuery(base.db()).exec(QStringLiteral("PRAGMA ") + e + QStringLiteral(".locking_mode=NORMAL"));
    PonErr(err.numero, err.origen, err.descripcion);
    return false;
}

// A file of the embedded engine that holds no base.
bool ficheroVacio(const QString& local)
{
    const QFileInfo f(local);
    return f.isFile() && f.size() == 0;
}

// The engine's check of every page of a base; on failure fills the pending error.
bool revisa(const Base& base)
{
    // With the argument 1 the check stops at the first problem. A sound base gives the single row
    // "ok"; any other text, or no row, makes the base unreadable, and that text becomes the
    // error's description.
    QSqlQuery q(base.db());
    if (!q.exec(QStringLiteral("PRAGMA ") + base.esquema() + QStringLiteral(".quick_check(1)"))) {
        PonErrDeSql(q.lastError());
        return false;
    }
    const QString r = q.next() ? q.value(0).toString() : QString();
    if (r == QLatin1String("ok"))
        return true;
    PonErr(ErrBaseIlegible, QStringLiteral("AbreBaseAdo"), r);
    return false;
}

// The schema's name is bound as a value, so it has to match the catalogue's spelling exactly,
// capitals included.
bool existeEsquema(Sesion* s, const QString& esquema)
{
    return ValorUnico(Base(s, esquema),
        QStringLiteral("SELECT 1 FROM information_schema.schemata WHERE schema_name = ?"), { esquema })
        .isValid();
}

// Holds the session that AbreSesion creates when none was supplied. It is empty until then, and is
// returned by reference so that AbreSesion can fill it and cierraSesionPropia can empty it.
std::unique_ptr<Sesion>& sesionPropia()
{
    static std::unique_ptr<Sesion> s;
    return s;
}

// Runs when the Qt application object is destroyed, so the connection closes before static objects
// go. The shared pointer is cleared first, and only if it points to this session; otherwise it
// would dangle, or a session supplied by someone else would be lost.
void cierraSesionPropia()
{
    if (Estado().sesion == sesionPropia().get())
        Estado().sesion = nullptr;
    sesionPropia().reset();
}

} // namespace

// Only builds names and never touches the disk. With root "D:\Datos\", folder "Conta", code
// "DALVEX" and active company "001", outside the old chart, the file is "D:\Datos\Conta\001.db"
// and the catalogue "Conta_001".
UbicacionBase DimeUbicacionBase(const QString& disco, const QString& carpeta, const QString& codigoBase,
    const QString& motor, const QString& fichero)
{
    const EstadoSesion& e = Estado();
    const QString raiz = disco + e.PathRaizDatos;
    // A program whose file name marks it as of the 1990 chart keeps its report store,
    // accounting and history bases in the "...Viejo" folders.
    const QString programa = e.NombrePrograma.toUpper();
    const bool de07 = EsPlanViejo();
    const bool dalVex07 = de07 && programa.startsWith(QLatin1String("DALVEX"));
    // This test is looser than the one above: a program called "MIDALVEX" under the old chart
    // finds its history in the "Viejo" folder but not its accounting base.
    const bool historia07 = de07 && programa.contains(QLatin1String("DALVEX"));
    // A given file name replaces the company in the file's name alone; the catalogues below still
    // use the active company.
    const QString empresa = fichero.isEmpty() ? e.KeyEmpActiva : fichero;
    const QString ext = QStringLiteral(".db");

    QString codigo = codigoBase.toUpper();
    QString sufijo;
    // "Historia001" gives the code HISTORIA and the suffix "001". The suffix is cut from the code
    // as it was given, so it keeps its capitals and small letters.
    if (codigo.startsWith(QLatin1String("HISTORIA"))) {
        sufijo = codigoBase.mid(8);
        codigo = QStringLiteral("HISTORIA");
    }

    UbicacionBase u;
    u.motor = motor;
    QString nombre = empresa;
    bool local = false;
    // Both bases lie directly in the data root and ignore the folder. Only the first is local,
    // which leaves its catalogue empty.
    if (codigo == QLatin1String("DEVELMOR") || codigo == QLatin1String("VELMOR")) {
        u.carpeta = raiz;
        nombre = codigoBase;
        local = codigo == QLatin1String("DEVELMOR");
        u.catalogo = local ? QString() : codigoBase;
    } else if (codigo == QLatin1String("COMODOS")) {
        u.carpeta = raiz + QStringLiteral("Filespto\\");
        nombre = codigoBase;
        local = true;
    } else if (codigo == QLatin1String("BASELIST")) {
        // Here the old chart alone selects the "Viejo" folder, whatever the program is called,
        // unlike the two cases that test dalVex07.
        u.carpeta = raiz + carpeta + (de07 ? QStringLiteral("Viejo\\") : QStringLiteral("\\"));
        nombre = codigoBase;
        u.catalogo = carpeta + QLatin1Char('_') + codigoBase;
    } else if (codigo == QLatin1String("LISTATBQ")) {
        u.carpeta = raiz + carpeta + (dalVex07 ? QStringLiteral("Viejo\\") : QStringLiteral("\\"));
        nombre = codigoBase;
        local = true;
    } else if (codigo == QLatin1String("HISTORIA")) {
        u.carpeta
            = raiz + carpeta + (historia07 ? QStringLiteral("Viejo\\Historia\\") : QStringLiteral("\\Historia\\"));
        nombre = sufijo;
        u.catalogo = carpeta + QLatin1Char('_') + sufijo;
    } else if (codigo == QLatin1String("DALVEX")) {
        u.carpeta = raiz + carpeta + (dalVex07 ? QStringLiteral("Viejo\\") : QStringLiteral("\\"));
        u.catalogo = carpeta + QLatin1Char('_') + e.KeyEmpActiva;
    } else {
        // Any other code is the active company's base in the folder given. The code itself appears
        // in neither the path nor the catalogue, so the folder is what tells such bases apart.
        u.carpeta = raiz + carpeta + QStringLiteral("\\");
        u.catalogo = carpeta + QLatin1Char('_') + e.KeyEmpActiva;
    }
    if (local)
        u.motor = motorLocal(motor);
    u.fichero = u.carpeta + nombre + ext;
    // A local base has no catalogue, so its schema comes from its code. The others take it from
    // the catalogue, which keeps the bases of two companies or two folders under different
    // schemas.
    u.esquema = NombreEsquema(local ? codigo : u.catalogo);
    return u;
}

// The meaning of nombre depends on the session's engine: a schema name for PostgreSQL, a Windows
// path for SQLite. The engine passed in is only checked for being known.
bool CreaBaseCallada(const QString& motor, const QString& carpeta, const QString& nombre)
{
    Sesion* s = Estado().sesion;
    if (!motorConocido(motor) || !s || !s->abierta())
        return false;
    if (s->motor() == Motor::PostgreSQL)
        return s->adjunta(NombreEsquema(nombre));
    // Refused before the folder or the file is made, so a rejected path leaves nothing on the
    // disk.
    if (SubeDeCarpeta(nombre)) {
        PonErr(E_FAIL_, QStringLiteral("CreaBaseDeDatos"),
            QStringLiteral("La ruta ") + nombre + QStringLiteral(" sale del árbol de datos"));
        return false;
    }
    if (!carpeta.isEmpty() && !QFileInfo(RutaLocal(carpeta)).isDir())
        CreaCarpetaPrivada(RutaLocal(carpeta));
    bool ok;
    {
        // The file is made over a short-lived connection of its own, not over the session, which
        // attaches it later. The random name keeps it from replacing another open connection.
        const QString n = QStringLiteral("velmor-crea-") + QUuid::createUuid().toString(QUuid::Id128);
        // Has to come before the opening, because SQLite would otherwise create the file itself.
        CreaFicheroPrivado(RutaLocal(nombre));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), n);
        db.setDatabaseName(RutaLocal(nombre));
        ok = db.open();
        if (ok) {
            // Writing the header makes the file a database at once.
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("PRAGMA user_version = 0"));
            if (!ok)
                PonErrDeSql(q.lastError());
        } else {
            PonErrDeSql(db.lastError());
        }
        db.close();
        // Qt requires that no query or handle still uses a connection when it is removed. The
        // query has already gone out of scope, and this empties the last handle.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(n);
    }
    return ok;
}

bool CreaBaseDeDatos(const QString& motor, const QString& carpeta, const QString& nombre, const QString&,
    const QString&, const QString&)
{
    Sesion* s = Estado().sesion;
    if (!motorConocido(motor) || !s || !s->abierta())
        return false;
    // The folder is made here, so CreaBaseCallada gets an empty one and skips its own folder step.
    // A path that it will refuse gets no folder.
    if (s->motor() == Motor::SQLite && !SubeDeCarpeta(nombre))
        CREADIR(carpeta);
    if (CreaBaseCallada(motor, QString(), nombre))
        return true;
    MuestraErrorProducido();
    return false;
}

// False also when the session is not open, so it does not by itself prove that the base is
// missing. An empty file counts as there; a folder of that name does not.
bool ExisteBaseDeDatos(const UbicacionBase& u)
{
    Sesion* s = Estado().sesion;
    if (!s || !s->abierta())
        return false;
    if (s->motor() == Motor::PostgreSQL)
        return existeEsquema(s, u.esquema);
    return QFileInfo(RutaLocal(u.fichero)).isFile();
}

bool AdjuntaBaseLegible(Sesion& s, const QString& esquema, const QString& fichero)
{
    const QString local = RutaLocal(fichero);
    // A schema already attached from this same file was checked on its first opening, so the
    // costly page check is not repeated. The same schema on another file goes through the whole
    // path.
    if (s.estaAdjunta(esquema)
        && QFileInfo(s.ficheroDe(esquema)).absoluteFilePath() == QFileInfo(local).absoluteFilePath())
        return true;
    // SQLite accepts a file of zero bytes as a valid empty database, so the page check would not
    // notice it; the size has to be tested before attaching.
    const bool vacio = ficheroVacio(local);
    if (!vacio && s.adjunta(esquema, local) && revisa(Base(&s, esquema)))
        return true;
    // Only unreadable bases get the new text, which quotes the pending description before
    // replacing it. Other errors, such as a busy file, pass unchanged so that abreBase can tell
    // them apart.
    if (vacio || Err().numero == ErrBaseIlegible)
        PonErr(ErrBaseIlegible, QStringLiteral("AbreBaseAdo"),
            QStringLiteral("La Base «") + fichero + QStringLiteral("» no se puede leer: ")
                + (vacio ? QStringLiteral("el fichero está vacío") : Err().descripcion));
    s.separa(esquema);
    return false;
}

bool PonModoExclusivo(const Base& base)
{
    if (tomaExclusivo(base))
        return true;
    MuestraErrorProducido();
    return false;
}

namespace
{

// Without boxes when callada: the error is then left pending.
bool abreBase(Base& conexion, const QString& disco, const QString& carpeta, const QString& codigoBase,
    const QString& motor, bool exclusivo, const QString& fichero, bool preguntaCrear, bool callada)
{
    const auto error = [callada] {
        if (!callada)
            MuestraErrorProducido();
        return false;
    };
    const auto crea = [callada](const QString& m, const QString& c, const QString& n) {
        return callada ? CreaBaseCallada(m, c, n) : CreaBaseDeDatos(m, c, n);
    };
    // The handle is released first and assigned only on success, so a failed opening does not
    // leave the caller on the previous base.
    conexion.libera();
    Sesion* s = Estado().sesion;
    if (!s || !s->abierta()) {
        PonErr(E_FAIL_, QStringLiteral("AbreBaseAdo"),
            QStringLiteral("La sesión de bases de datos no está abierta"));
        return error();
    }
    const UbicacionBase u = DimeUbicacionBase(disco, carpeta, codigoBase, motor, fichero);
    // Noted before anything is attached, so that the cleanup after a failure does not detach a
    // schema that was already in use.
    const bool yaAdjunta = s->estaAdjunta(u.esquema);

    if (s->motor() == Motor::PostgreSQL) {
        if (!existeEsquema(s, u.esquema)) {
            // A missing schema is created without asking. The plain false is deliberate here: the
            // creation has already shown its box, and error() would show a second one.
            if (!crea(u.motor, QString(), u.esquema))
                return false;
        } else if (!motorConocido(u.motor)) {
            PonErr(E_FAIL_, QStringLiteral("AbreBaseAdo"),
                QStringLiteral("Motor de base desconocido: ") + u.motor);
            return error();
        }
        if (!s->adjunta(u.esquema))
            return error();
        conexion = Base(s, u.esquema);
        return true;
    }

    if (SubeDeCarpeta(u.fichero)) {
        PonErr(E_FAIL_, QStringLiteral("AbreBaseAdo"),
            QStringLiteral("La ruta ") + u.fichero + QStringLiteral(" sale del árbol de datos"));
        return error();
    }
    const QString local = RutaLocal(u.fichero);
    // An empty file is asked about as a missing base where the opening asks before
    // creating one; elsewhere it is refused as one that cannot be read.
    const bool existe = QFileInfo::exists(local) && !(preguntaCrear && ficheroVacio(local));
    // Any answer but Yes ends the program. The folder is looked at again after CREADIR, since only
    // its presence on the disk shows that it was made.
    if (preguntaCrear && !existe) {
        const QString texto = SaltosDeLinea(6) + QStringLiteral("La Base <<") + u.fichero
            + QStringLiteral(">> no existe.") + SaltosDeLinea(2)
            + QStringLiteral("           ¿Desea crearla?") + SaltosDeLinea(4)
            + QStringLiteral("S I =  La Crea y Sigue el Programa") + SaltosDeLinea(1)
            + QStringLiteral("NO = Finaliza el programa") + SaltosDeLinea(5);
        if (MuestraCaja(texto, vbYesNo + vbExclamation,
                QStringLiteral("¿Desea Crea Base <<") + u.fichero + QStringLiteral(">> ?"))
            != vbYes)
            TerminaPrograma();
        const QString carpetaLocal = RutaLocal(u.carpeta);
        if (!QFileInfo(carpetaLocal).isDir())
            CREADIR(u.carpeta);
        if (!QFileInfo(carpetaLocal).isDir()) {
            MuestraMensaje(SaltosDeLinea(5) + QStringLiteral("Imposible generar Directorio «") + u.carpeta
                    + QStringLiteral("»") + SaltosDeLinea(3) + QStringLiteral("El programa finalizará")
                    + SaltosDeLinea(2),
                vbCritical, QStringLiteral("ERROR AL GENERAR DIRECTORIO"));
            TerminaPrograma();
        }
    }
    // An empty file accepted in the question above also comes here and is created over. The engine
    // is tested separately for an existing base because the creation makes that test itself.
    if (!existe) {
        if (!crea(u.motor, u.carpeta, u.fichero))
            return false;
    } else if (!motorConocido(u.motor)) {
        PonErr(
            E_FAIL_, QStringLiteral("AbreBaseAdo"), QStringLiteral("Motor de base desconocido: ") + u.motor);
        return error();
    }

    // An existing file is checked page by page; one just created is simply attached. Reading
    // sqlite_master then makes the engine use the base before it is handed over, and the exclusive
    // lock comes last, once the base is known to be readable.
    const Base base(s, u.esquema);
    const bool ok = (existe ? AdjuntaBaseLegible(*s, u.esquema, u.fichero) : s->adjunta(u.esquema, local))
        && ejecutaLocal(
            base, QStringLiteral("SELECT count(*) FROM ") + u.esquema + QStringLiteral(".sqlite_master"))
        && (!exclusivo || tomaExclusivo(base));
    if (!ok) {
        if (!yaAdjunta)
            s->separa(u.esquema);
        // A busy file gets a plain notice instead of the error box, except in a quiet opening,
        // where the error stays pending.
        if (callada || !enUso())
            return error();
        MuestraMensaje(QStringLiteral("La Base esta en uso por otro proceso o usuario"), vbInformation);
        return false;
    }
    conexion = base;
    return true;
}

} // namespace

bool AbreBaseAdo(Base& conexion, const QString& disco, const QString& carpeta, const QString& codigoBase,
    const QString& motor, const QString& password, bool exclusivo, const QString& fichero, bool preguntaCrear)
{
    // Bases carry no database password.
    Q_UNUSED(password);
    return abreBase(conexion, disco, carpeta, codigoBase, motor, exclusivo, fichero, preguntaCrear, false);
}

// Without the question, a missing file is created at once but an existing empty one is refused.
// The empty file name selects the active company.
bool AbreBaseCallada(Base& conexion, const QString& disco, const QString& carpeta, const QString& codigoBase,
    const QString& motor, bool exclusivo)
{
    return abreBase(conexion, disco, carpeta, codigoBase, motor, exclusivo, QString(), false, true);
}

// Machine, Windows user and program all enter the name, as in "PC1_ana_DALVEX" before
// NombreEsquema, so each combination has its own main file. DiscoComodos serves only when
// DiscoVelmor is empty.
QString RutaPrincipalSesion()
{
    const EstadoSesion& e = Estado();
    const QString disco = e.DiscoVelmor.isEmpty() ? e.DiscoComodos : e.DiscoVelmor;
    return disco + e.PathRaizDatos + QStringLiteral("Puestos\\")
        + NombreEsquema(QSysInfo::machineHostName() + QLatin1Char('_') + DimeUsuarioWindows().trimmed()
            + QLatin1Char('_') + e.NombrePrograma)
        + QStringLiteral(".db");
}

QString FicheroPrincipalSesion()
{
    const QString fichero = RutaLocal(RutaPrincipalSesion());
    CreaCarpetaPrivada(QFileInfo(fichero).absolutePath());
    return fichero;
}

// Uses the session already in Estado() or else its own, and publishes it only once it is open.
// After a failure a new call reuses the same object.
bool AbreSesion()
{
    EstadoSesion& e = Estado();
    Sesion* s = e.sesion;
    if (!s) {
        if (!sesionPropia()) {
            sesionPropia() = std::make_unique<Sesion>();
            if (QCoreApplication::instance())
                qAddPostRoutine(cierraSesionPropia);
        }
        s = sesionPropia().get();
    }
    bool ok;
    if (e.MotorDeBase.compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0) {
        // The server's settings asked at the first start; after a refused connection
        // the user may correct them. The server's own login or ~/.pgpass first; the
        // password asked only when needed.
        auto p = PideParametrosServidor(false);
        // Each refusal shows the error and asks. Yes requests new settings and tries again; No, or
        // settings that are not given, leaves with false and the shared session unchanged.
        while (!(ok = AbrePostgresConClave(*s, *p))) {
            MuestraErrorProducido();
            const QString pregunta = QStringLiteral("¿Corrige los datos del servidor?");
            if (MuestraCaja(SaltosDeLinea(4) + QStringLiteral("No se ha podido abrir la Base ") + p->baseDatos
                        + QStringLiteral(" en el servidor ") + p->host + u':' + QString::number(p->puerto)
                        + QStringLiteral(" con el usuario ") + p->usuario + SaltosDeLinea(2) + pregunta
                        + SaltosDeLinea(4),
                    vbYesNo + vbQuestion, pregunta)
                    != vbYes
                || !(p = PideParametrosServidor(true)))
                return false;
        }
    } else {
        ok = s->abreSqlite(FicheroPrincipalSesion());
    }
    // Only the embedded engine can arrive here with a failure, because the server loop ends either
    // connected or by returning.
    if (!ok) {
        MuestraErrorProducido();
        return false;
    }
    e.sesion = s;
    return true;
}

} // namespace velmor
