#pragma once
// The workstation's settings: application / section / key values kept per user in
// INI files, matched without regard to letter case as the original registry did.

#include <QList>
#include <QPair>
#include <QString>

namespace velmor {

QString GetSetting(const QString& aplicacion, const QString& seccion, const QString& clave,
                   const QString& porDefecto = QString());
// Answers false when the value could not be written.
bool SaveSetting(const QString& aplicacion, const QString& seccion, const QString& clave,
                 const QString& valor);
// Several keys of one section with one write of the file; false when they could not be
// written.
bool SaveSettings(const QString& aplicacion, const QString& seccion, const QList<QPair<QString, QString>>& valores);
// An empty key deletes the whole section.
void DeleteSetting(const QString& aplicacion, const QString& seccion, const QString& clave = QString());
QList<QPair<QString, QString>> GetAllSettings(const QString& aplicacion, const QString& seccion);

// Folder holding the workstation's INI files.
QString CarpetaRegistro();

} // namespace velmor
