#pragma once
// The drive letters of the system's paths on this workstation. Every drive's root
// stands for the user's home folder, so that D:\Velmor.Win\ is ~/Velmor.Win/.

#include <QString>

namespace velmor {

// "D:\Velmor.Win\A.DB" gives "<home>/Velmor.Win/A.DB"; a path without a drive letter
// only has its "\" turned into "/".
QString RutaLocal(const QString& ruta);

} // namespace velmor
