#include "EntornoPrueba.h"

#include "core/FunClaves.h"

#include <QDir>
#include <QSettings>

namespace velmor::prueba {

EntornoPrueba::EntornoPrueba()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("registro"));
    QDir(m_dir.path()).mkpath(QStringLiteral("home"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("registro")));
    qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
    PonCosteMinimoDeClaves(true);
    PonMemoriaDeClaves(0);
}

EntornoPrueba::~EntornoPrueba() = default;

} // namespace velmor::prueba
