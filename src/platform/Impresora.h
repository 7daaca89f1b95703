#pragma once
// The program's current printer, chosen among the installed ones by name.

#include <QString>
#include <QStringList>

namespace velmor {

// Makes the installed printer whose name equals the text exactly (letter case
// included) the current printer; with no such printer the current one stays.
void PonImpresoraPorNombre(const QString& nombre);
// The same choice among the given printer names, in their order.
void PonImpresoraPorNombre(const QString& nombre, const QStringList& instaladas);

// Name of the current printer; empty for the system's default printer.
QString ImpresoraActual();
// Name of the system's default printer; empty when there is none.
QString ImpresoraPorDefecto();

} // namespace velmor
