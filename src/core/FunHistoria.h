#pragma once
// The program's version and its built-in change history, one entry per delivered
// version, newest first.

#include <QList>
#include <QString>
#include <QStringList>

namespace velmor
{

struct VersionPrograma {
    int mayor = 0; // year
    int menor = 0; // month
    int revision = 0; // serial number of the delivery
};
VersionPrograma VersionDelPrograma();

// "KUM: 2009.03.0090": application code in capitals and the version.
QString TextoVersionAplicacion(const QString& aplicacion);

struct EntradaHistoria {
    QString serie; // four digits
    QString fecha; // dd/mm/yy, as stored
    QStringList lineas; // the body, each line with its indent
};
// The entries, newest first; longTit4 completes the paragraph of entry 0059.
QList<EntradaHistoria> EntradasHistoria(int longTit4);

// The whole history text (lines separated by CR LF) headed by the running version.
QString TextoHistoria(int longTit4);
// Caption of the window that shows it.
QString TituloHistoria();

} // namespace velmor
