/*
 * Points process-wide state at a test's temporary folder: settings path, HOME, the signed-in
 * session and, for a plain environment, a printer with known settings. When it ends, a plain
 * environment gives back only the program's name. One set aside gives back the settings path and
 * HOME instead, so it can live inside another and must end before that one does.
 */
#include "EntornoPrueba.h"

#include "core/Estado.h"
#include "core/FunClaves.h"
#include "platform/Impresora.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QSettings>

namespace velmor::prueba {

namespace {

// The settings folder the last environment set (QSettings does not tell it).
QString& registroEnUso()
{
    static QString r;
    return r;
}

} // namespace

QByteArray ContenidoFichero(const QString& fichero)
{
    QFile f(fichero);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
    // Fills only empty fields, so it has to follow the reset.
    PonSesionPrueba();
}

void EntornoPrueba::usaCarpetas()
{
    PonSesionPrueba();
    QDir(m_dir.path()).mkpath(QStringLiteral("registro"));
    QDir(m_dir.path()).mkpath(QStringLiteral("home"));
    registroEnUso() = m_dir.filePath(QStringLiteral("registro"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, registroEnUso());
    qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
    PonCosteMinimoDeClaves(true);
    PonMemoriaDeClaves(0);
}

EntornoPrueba::EntornoPrueba()
    : m_programaAnterior(Estado().NombrePrograma)
{
    usaCarpetas();
    // The program's printer lives for the process: each test starts from the same one.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Reached only under a GUI application, which fonts and printers need; a test on a plain
        // QCoreApplication skips it.
        QPrinter& p = ImpresoraPrograma();
        p.setOutputFileName(QString());
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Portrait);
        PonFuenteImpresora(QFont(QStringLiteral("Arial"), 10));
    }
}

// The initialisers read the folder and HOME in use before usaCarpetas replaces both; read after
// it, they would hold this environment's own values.
EntornoPrueba::EntornoPrueba(Aparte)
    : m_registroAnterior(registroEnUso())
    , m_homeAnterior(qgetenv("HOME"))
    , m_aparte(true)
{
    usaCarpetas();
}

EntornoPrueba::~EntornoPrueba()
{
    if (!m_aparte) {
        Estado().NombrePrograma = m_programaAnterior;
        return;
    }
    registroEnUso() = m_registroAnterior;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_registroAnterior);
    qputenv("HOME", m_homeAnterior);
}

} // namespace velmor::prueba
