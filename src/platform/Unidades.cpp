/*
 * Turns Windows-style paths into local ones.
 */
#include "platform/Unidades.h"

#include <QDir>

namespace velmor {

QString RutaLocal(const QString& ruta)
{
    QString r = ruta;
    r.replace(u'\\', u'/');
    if (r.size() >= 2 && r.at(0).isLetter() && r.at(1) == u':') {
        QString resto = r.mid(2);
        // Leading slashes are dropped, so "D:A.DB" and "D:\A.DB" give the same path.
        while (resto.startsWith(u'/'))
            resto.remove(0, 1);
        return QDir::homePath() + u'/' + resto;
    }
    return r;
}

} // namespace velmor
