#include "EntornoPrueba.h"

#include "core/Estado.h"
#include "core/FunClaves.h"
#include "platform/Impresora.h"

#include <QDir>
#include <QGuiApplication>
#include <QPrinter>
#include <QSettings>

namespace velmor::prueba {

void PonSesionPrueba()
{
    EstadoSesion& e = Estado();
    if (e.KeyEmpActiva.isEmpty())
        e.KeyEmpActiva = QStringLiteral("PRUEBA");
    if (e.KeyUsuActivo.isEmpty())
        e.KeyUsuActivo = QStringLiteral("JEFE");
}

void ReiniciaEstadoPrueba()
{
    ReiniciaEstado();
    PonSesionPrueba();
}

EntornoPrueba::EntornoPrueba()
{
    PonSesionPrueba();
    QDir(m_dir.path()).mkpath(QStringLiteral("registro"));
    QDir(m_dir.path()).mkpath(QStringLiteral("home"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("registro")));
    qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
    PonCosteMinimoDeClaves(true);
    PonMemoriaDeClaves(0);
    // The program's printer lives for the process: each test starts from the same one.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QPrinter& p = ImpresoraPrograma();
        p.setOutputFileName(QString());
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Portrait);
        PonFuenteImpresora(QFont(QStringLiteral("Arial"), 10));
    }
}

EntornoPrueba::~EntornoPrueba() = default;

} // namespace velmor::prueba
