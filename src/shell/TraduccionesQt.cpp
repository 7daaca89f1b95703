/*
 * Installs Qt's Spanish texts on the application object, which must already exist; a failed load
 * leaves traductor null, so a later call tries again.
 */
#include "shell/TraduccionesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace velmor {

bool CargaTraduccionesQt()
{
    static QTranslator* traductor = nullptr;
    if (traductor)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qt_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traductor = t;
    return true;
}

} // namespace velmor
