#include "platform/Permisos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace velmor {

bool CarpetaDeGrupo(const QString& carpeta)
{
    return QFileInfo(carpeta).permissions().testFlag(QFileDevice::WriteGroup);
}

bool CreaFicheroPrivado(const QString& fichero)
{
    QFile f(fichero);
    if (f.exists())
        return true;
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (CarpetaDeGrupo(QFileInfo(fichero).absolutePath()))
        p |= QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    // Created with no more than these; set exactly afterwards, whatever the umask.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, p))
        return f.exists();
    f.close();
    return f.setPermissions(p);
}

void AbreCarpetaAlGrupo(const QString& carpeta)
{
    const QByteArray padre = QFile::encodeName(QFileInfo(QDir::cleanPath(carpeta)).absolutePath());
    const QByteArray ruta = QFile::encodeName(carpeta);
    struct stat p, s;
    if (::stat(padre.constData(), &p) != 0 || !(p.st_mode & S_IWGRP) || ::stat(ruta.constData(), &s) != 0)
        return;
    // The group as in its parent, others no more than there; chmod keeps the
    // set-group-id bit the folder inherited.
    ::chmod(ruta.constData(), (s.st_mode & 07700) | S_IRWXG | (s.st_mode & p.st_mode & S_IRWXO));
}

} // namespace velmor
