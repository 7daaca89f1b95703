#pragma once
// Names of temporary tables of the workstation's scratch base.

#include <QString>
#include <QStringList>

namespace velmor {

// "TBQ_" and a random number from 0 to 999998, drawn again while it names one of
// `tablasExistentes` (compared without regard to case). Does not create the table.
// Empty only when every name is taken.
QString DimeNombreTablaTemporal(const QStringList& tablasExistentes = {});

} // namespace velmor
