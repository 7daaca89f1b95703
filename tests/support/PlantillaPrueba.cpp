/*
 * Prepares a test's bases once and copies them for later tests that ask for the same key. A
 * template is a folder of files on SQLite and a database on PostgreSQL. DesdePlantilla finds or
 * builds it, copies it into the test's environment and runs the preparation step again with true,
 * to set the state that the copy does not carry. When there is no template run, or the template
 * cannot be built or copied, the step runs in full with false. Templates are built under a
 * provisional name and then renamed, so that test processes running together can share them.
 */
#include "PlantillaPrueba.h"

#include "ServidorPg.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>

#include <link.h>


namespace velmor::prueba {

namespace {

// Set while the state is set over copied bases: inner templates copy nothing.
bool g_sobreCopia = false;

// The test run's template folder and the run's mark, empty without one.
struct Ronda {
    QString carpeta;
    // Part of the PostgreSQL template names, which keeps runs on one server apart; SQLite
    // templates already lie inside the run's folder.
    QString marca;
};

const Ronda& ronda()
{
    static const Ronda r = [] {
        const QString carpeta = qEnvironmentVariable("VELMOR_PLANTILLAS");
        QFile f(QDir(carpeta).filePath(QStringLiteral("ronda")));
        // With the variable unset the path would be "ronda" in the current folder, so an empty
        // carpeta is ruled out before the open.
        if (carpeta.isEmpty() || !f.open(QIODevice::ReadOnly))
            return Ronda {};
        return Ronda { carpeta, QString::fromLatin1(f.readAll()).trimmed() };
    }();
    return r;
}

// The build of the running test: the program and the libraries of the project it
// loaded (each relinked on its own), by path, size and time. A template made by another
// build's preparation is never taken.
const QString& construccion()
{
    static const QString c = [] {
        // The program is put in by hand because the walk below gives it an empty name on Linux,
        // which the libvelmor filter drops.
        QStringList ficheros { QCoreApplication::applicationFilePath() };
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* datos) {
                const QString f = QFile::decodeName(info->dlpi_name);
                if (QFileInfo(f).fileName().startsWith(QLatin1String("libvelmor")))
                    static_cast<QStringList*>(datos)->append(f);
                // Zero goes on to the next library; another value would end the walk.
                return 0;
            },
            &ficheros);
        QCryptographicHash h(QCryptographicHash::Sha1);
        for (const QString& f : ficheros) {
            const QFileInfo i(f);
            h.addData(QFile::encodeName(i.absoluteFilePath() + QLatin1Char('|') + QString::number(i.size())
                + QLatin1Char('|') + QString::number(i.lastModified().toMSecsSinceEpoch()) + QLatin1Char('\n')));
        }
        return QString::fromLatin1(h.result().toHex().left(12));
    }();
    return c;
}

// What an environment's folder holds for its bases, files and folders: not the settings,
// the home, the session's main file nor its liveness files.
QStringList ficherosDeBases(const QString& carpeta)
{
    QStringList r;
    const QDir raiz(carpeta);
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relativo = raiz.relativeFilePath(it.next());
        // The names are compared whole or up to the slash, so a folder "registro2" would still be
        // listed. The main file goes by prefix instead, which also drops companions such as
        // "principal.db-wal".
        if (relativo == QLatin1String("registro") || relativo.startsWith(QLatin1String("registro/"))
            || relativo == QLatin1String("home") || relativo.startsWith(QLatin1String("home/"))
            || relativo.startsWith(QLatin1String("principal.db")) || relativo.endsWith(QLatin1String(".vivo")))
            continue;
        r << relativo;
    }
    return r;
}

bool copiaFicheros(const QString& desde, const QStringList& ficheros, const QString& hasta)
{
    for (const QString& f : ficheros) {
        const QString origen = QDir(desde).filePath(f);
        const QString destino = QDir(hasta).filePath(f);
        // A folder is created even if it holds nothing; a file gets its parent folder first.
        // QFile::copy does not overwrite, so a file already at the destination makes the whole
        // copy fail.
        if (QFileInfo(origen).isDir() ? !QDir().mkpath(destino)
                                      : !QDir().mkpath(QFileInfo(destino).absolutePath()) || !QFile::copy(origen, destino))
            return false;
    }
    return true;
}

bool sinFicheros(const QString& carpeta)
{
    return QDir(carpeta).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Whether the session's database holds nothing yet.
bool baseVacia(SesionPrueba& s)
{
    // Looks for tables, views and sequences first, then for schemas besides public, since an empty
    // schema has no entry in pg_class. The backslash makes the underscore literal: "pg_toast" is
    // passed over, a schema "pgdatos" counts. A query that fails answers false, and the base is
    // then treated as in use.
    QSqlQuery q(s.sesion().db());
    return q.exec(QStringLiteral(
               "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname NOT IN "
               "('pg_catalog', 'information_schema', 'pg_toast') AND c.relkind IN ('r', 'v', 'S')"))
        && q.next() && q.value(0).toInt() == 0
        && q.exec(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname NOT IN ('public', 'information_schema') "
                                 "AND nspname NOT LIKE 'pg\\_%'"))
        && q.next() && q.value(0).toInt() == 0;
}

class Plantilla {
public:
    Plantilla(const QString& clave, Motor motor)
        : m_motor(motor)
    {
        // The names go unquoted into SQL, so other characters become "_". Keys "a b" and "a-b"
        // both give "a_b", and only the hash tells them apart.
        QString nombre = clave.toLower();
        nombre.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
        // Named by the key and the build; the key's hash keeps long keys apart within
        // the server's name length.
        const QString marca = construccion() + QLatin1Char('_')
            + QString::fromLatin1(QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
        m_carpeta = QDir(ronda().carpeta).filePath(QStringLiteral("sqlite-") + marca + QLatin1Char('-') + nombre);
        // PostgreSQL keeps 63 bytes of a name. Without the run's mark this one takes up to 3 + 1 +
        // 21 + 1 + 16 = 42, and construye adds 9 for its provisional name, which leaves 12 for the
        // mark.
        m_base = QStringLiteral("pl_") + ronda().marca + QLatin1Char('_') + marca + QLatin1Char('_') + nombre.left(16);
    }

    bool existe() const
    {
        return m_motor == Motor::SQLite ? QFileInfo(m_carpeta).isDir() : ServidorPg::existeBase(m_base);
    }

    // Whether the test has made no base and no setting yet.
    bool puedeCopiarseEn(EntornoPrueba& e, SesionPrueba& s) const
    {
        if (!sinFicheros(e.ruta(QStringLiteral("registro"))))
            return false;
        return m_motor == Motor::SQLite ? ficherosDeBases(e.carpeta()).isEmpty() : s.sinBase() || baseVacia(s);
    }

    bool construye(const PasoPlantilla& prepara) const
    {
        EntornoPrueba e { EntornoPrueba::Aparte {} };
        SesionPrueba s(e, m_motor);
        if (!s.disponible() || !prepara(e, s, false))
            return false;
        // Closed before the copy: PostgreSQL refuses a template database that has other
        // connections, and SQLite's files must be at rest when they are copied.
        s.sesion().cierra();
        // Two processes building the same template at once each work under a name of their own.
        const QString sufijo = QUuid::createUuid().toString(QUuid::Id128).left(8);
        if (m_motor == Motor::PostgreSQL) {
            const QString provisional = m_base + QLatin1Char('_') + sufijo;
            if (!ServidorPg::ejecuta({ QStringLiteral("CREATE DATABASE ") + provisional + QStringLiteral(" TEMPLATE ")
                    + s.parametros().baseDatos + kCopiaDeFicheros }))
                return false;
            // Another test may have kept its own meanwhile.
            if (!ServidorPg::ejecuta({ QStringLiteral("ALTER DATABASE ") + provisional + QStringLiteral(" RENAME TO ") + m_base },
                    true))
                ServidorPg::ejecuta({ QStringLiteral("DROP DATABASE ") + provisional });
            return true;
        }
        const QString provisional = m_carpeta + QLatin1Char('.') + sufijo;
        QDir(provisional).removeRecursively();
        if (!QDir().mkpath(provisional) || !copiaFicheros(e.carpeta(), ficherosDeBases(e.carpeta()), provisional)) {
            QDir(provisional).removeRecursively();
            return false;
        }
        // The rename fails when another process has put its template there first; this copy is
        // then dropped and the answer is still true, as the other was made for the same key and
        // build.
        if (!QDir().rename(provisional, m_carpeta))
            QDir(provisional).removeRecursively();
        return true;
    }

    // The test's bases as the template's.
    bool copiaEn(EntornoPrueba& e, SesionPrueba& s) const
    {
        if (m_motor == Motor::SQLite) {
            const QStringList ficheros = ficherosDeBases(m_carpeta);
            if (!ficheros.isEmpty() && copiaFicheros(m_carpeta, ficheros, e.carpeta()))
                return true;
            // Undoes a partial copy so that the full preparation starts from a clean folder. It
            // goes backwards because a folder is listed before its contents and rmdir takes only
            // empty ones. Nothing of the test's own is lost, since puedeCopiarseEn found no base
            // files there.
            for (auto f = ficheros.crbegin(); f != ficheros.crend(); ++f)
                QFileInfo(e.ruta(*f)).isDir() ? QDir().rmdir(e.ruta(*f)) : QFile::remove(e.ruta(*f));
            return false;
        }
        return s.copiaDe(m_base);
    }

private:
    Motor m_motor;
    QString m_carpeta;
    QString m_base;
};

} // namespace

bool DesdePlantilla(EntornoPrueba& e, SesionPrueba& s, const QString& clave, const PasoPlantilla& prepara)
{
    // A preparation may itself call DesdePlantilla. Over a copy the outer template already holds
    // what the inner step made, so the inner one only sets its state.
    if (g_sobreCopia)
        return prepara(e, s, true);
    if (ronda().marca.isEmpty() || !s.disponible())
        return prepara(e, s, false);
    const Plantilla p(clave, s.motor());
    // The order matters: a test that cannot take a copy never pays for building a template, and
    // one that exists is not built again.
    if (!p.puedeCopiarseEn(e, s) || !(p.existe() || p.construye(prepara)) || !p.copiaEn(e, s))
        return prepara(e, s, false);
    // Cleared by the destructor, so the flag goes down after prepara has returned, or if it
    // throws.
    struct SobreCopia {
        SobreCopia() { g_sobreCopia = true; }
        ~SobreCopia() { g_sobreCopia = false; }
    } sobreCopia;
    return prepara(e, s, true);
}

} // namespace velmor::prueba
