/*
 * Each call opens its own QSettings object on the application's INI file. Reads go straight to it,
 * while writes first make sure that the file exists with private permissions. Section and key
 * names are then matched to the spelling already stored, so "Ruta" and "RUTA" reach one entry, and
 * writes end with a sync to disk.
 */
#include "platform/Registro.h"

#include "platform/Permisos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace velmor {

namespace {

QString carpeta()
{
    // Opened only to learn where the library keeps the user's INI files; the file name is cut off
    // at the last slash.
    const QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmor"), QStringLiteral("velmor"));
    const QString f = s.fileName();
    return f.left(f.lastIndexOf(QLatin1Char('/')));
}

std::unique_ptr<QSettings> abre(const QString& aplicacion)
{
    // Lower case gives one file per application even where the file system tells cases apart.
    const QString nombre = aplicacion.toLower();
    // A name that is already a file name ("WIN.INI") keeps it, without a second ".ini".
    if (nombre.endsWith(QLatin1String(".ini"))) {
        const QString fichero = carpeta() + QLatin1Char('/') + nombre;
        const QString doble = fichero + QStringLiteral(".ini");
        // For "WIN.INI", an existing win.ini.ini is renamed to win.ini, but only while win.ini is
        // absent, so current settings are not replaced.
        if (!QFileInfo::exists(fichero) && QFileInfo::exists(doble))
            QFile::rename(doble, fichero);
        return std::make_unique<QSettings>(fichero, QSettings::IniFormat);
    }
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmor"), nombre);
}

// Settings about to be written: the file is created private first; the settings
// library keeps the permissions of the file it replaces.
std::unique_ptr<QSettings> abreParaEscribir(const QString& aplicacion)
{
    auto s = abre(aplicacion);
    const QString f = s->fileName();
    // An existing file is left as it is; a failure here is not reported, and shows only when the
    // settings are written.
    if (!QFileInfo::exists(f) && CreaCarpetaPrivada(QFileInfo(f).absolutePath()))
        CreaFicheroPrivado(f);
    return s;
}

// The stored spelling of a name, matched without regard to case; the name itself when absent.
QString nombreGuardado(const QStringList& nombres, const QString& buscado)
{
    for (const QString& n : nombres)
        if (n.compare(buscado, Qt::CaseInsensitive) == 0)
            return n;
    // A new entry thus keeps the caller's spelling.
    return buscado;
}

} // namespace

QString GetSetting(const QString& aplicacion, const QString& seccion, const QString& clave,
                   const QString& porDefecto)
{
    auto s = abre(aplicacion);
    s->beginGroup(nombreGuardado(s->childGroups(), seccion));
    const QString k = nombreGuardado(s->childKeys(), clave);
    // Tests for the key and not for an empty value: a stored empty text is returned as such, not
    // replaced by the default.
    return s->contains(k) ? s->value(k).toString() : porDefecto;
}

bool SaveSetting(const QString& aplicacion, const QString& seccion, const QString& clave,
                 const QString& valor)
{
    return SaveSettings(aplicacion, seccion, { { clave, valor } });
}

bool SaveSettings(const QString& aplicacion, const QString& seccion, const QList<QPair<QString, QString>>& valores)
{
    auto s = abreParaEscribir(aplicacion);
    s->beginGroup(nombreGuardado(s->childGroups(), seccion));
    QStringList claves = s->childKeys();
    for (const auto& [clave, valor] : valores) {
        const QString k = nombreGuardado(claves, clave);
        // New names join the list, so two pairs of the same call differing only in case share one
        // key and the last value stays.
        if (!claves.contains(k))
            claves << k;
        s->setValue(k, valor);
    }
    s->endGroup();
    // Without this the status would be read before the write to disk had been tried.
    s->sync();
    return s->status() == QSettings::NoError;
}

void DeleteSetting(const QString& aplicacion, const QString& seccion, const QString& clave)
{
    auto s = abreParaEscribir(aplicacion);
    const QString g = nombreGuardado(s->childGroups(), seccion);
    if (clave.isEmpty()) {
        s->remove(g);
    } else {
        s->beginGroup(g);
        s->remove(nombreGuardado(s->childKeys(), clave));
        s->endGroup();
    }
    s->sync();
}

QList<QPair<QString, QString>> GetAllSettings(const QString& aplicacion, const QString& seccion)
{
    QList<QPair<QString, QString>> r;
    auto s = abre(aplicacion);
    s->beginGroup(nombreGuardado(s->childGroups(), seccion));
    for (const QString& k : s->childKeys())
        r.append({k, s->value(k).toString()});
    return r;
}

QString CarpetaRegistro() { return carpeta(); }

} // namespace velmor
