/*
 * Derives the permissions of new files and folders from the folder that holds them: where its
 * group may write, the group gets access too, otherwise the owner alone. Folders are made one
 * level at a time, so each level takes its group access from the parent just prepared.
 */
#include "platform/Permisos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QStringList>
#include <cerrno>
#include <sys/stat.h>

namespace velmor {

bool CarpetaDeGrupo(const QString& carpeta)
{
    return QFileInfo(carpeta).permissions().testFlag(QFileDevice::WriteGroup);
}

namespace {

// Read and write for the owner, and for the group in a group's folder.
QFileDevice::Permissions permisosPrivados(const QString& fichero)
{
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (CarpetaDeGrupo(QFileInfo(fichero).absolutePath()))
        p |= QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    return p;
}

} // namespace

bool CreaFicheroPrivado(const QString& fichero)
{
    QFile f(fichero);
    if (f.exists())
        return true;
    const QFileDevice::Permissions p = permisosPrivados(fichero);
    // Created with no more than these; set exactly afterwards, whatever the umask.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, p))
        return f.exists();
    f.close();
    return f.setPermissions(p);
}

void AbreCarpetaAlGrupo(const QString& carpeta)
{
    // The path is cleaned first because a trailing slash would make "/a/b/" its own parent.
    const QByteArray padre = QFile::encodeName(QFileInfo(QDir::cleanPath(carpeta)).absolutePath());
    const QByteArray ruta = QFile::encodeName(carpeta);
    // With a parent of 0775 and a new folder of 0700, the folder ends as 0770: others gain
    // nothing.
    struct stat p, s;
    if (::stat(padre.constData(), &p) != 0 || !(p.st_mode & S_IWGRP) || ::stat(ruta.constData(), &s) != 0)
        return;
    // The group as in its parent, others no more than there; chmod keeps the
    // set-group-id bit the folder inherited.
    ::chmod(ruta.constData(), (s.st_mode & 07700) | S_IRWXG | (s.st_mode & p.st_mode & S_IRWXO));
}

int CreaNivelPrivado(const QString& carpeta)
{
    if (::mkdir(QFile::encodeName(carpeta).constData(), S_IRWXU) != 0)
        return errno;
    AbreCarpetaAlGrupo(carpeta);
    return 0;
}

bool CreaCarpetaPrivada(const QString& carpeta)
{
    const QString ruta = QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath());
    QStringList faltan;
    // Climbs to the first existing ancestor, prepending, so parents come before children: with
    // only /a present, /a/b/c gives /a/b, then /a/b/c.
    for (QString c = ruta; !QFileInfo::exists(c); c = QFileInfo(c).absolutePath()) {
        // The root is its own parent; without this stop the climb could go on forever.
        if (QFileInfo(c).absolutePath() == c)
            break;
        faltan.prepend(c);
    }
    // EEXIST is accepted because another process may make the same level meanwhile; the last line
    // still checks that the result is a folder.
    for (const QString& c : faltan)
        if (const int e = CreaNivelPrivado(c); e != 0 && e != EEXIST)
            return false;
    return QFileInfo(ruta).isDir();
}

bool CarpetaEscribible(const QString& carpeta)
{
    if (!QFileInfo(carpeta).isDir())
        return false;
    QTemporaryFile prueba(QDir(carpeta).filePath(QStringLiteral(".velmor-XXXXXX")));
    return prueba.open();
}

bool PreparaFicheroPrivado(const QString& fichero)
{
    if (!QFileInfo::exists(fichero))
        return CreaFicheroPrivado(fichero);
    return QFile::setPermissions(fichero, permisosPrivados(fichero));
}

bool HazPrivado(QFileDevice& fichero)
{
    return fichero.setPermissions(permisosPrivados(fichero.fileName()));
}

} // namespace velmor
