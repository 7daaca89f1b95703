/*
 * Hands a file to xdg-open as a separate process, or to Qt when there is no such opener, and
 * reports the outcome through a callback.
 */
#include "platform/Escritorio.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace velmor {

void AbreConEscritorio(const QString& fichero, std::function<void(bool abierto)> alAcabar)
{
    const QString abridor = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (abridor.isEmpty()) {
        // On this path alAcabar runs before the function returns.
        alAcabar(QDesktopServices::openUrl(QUrl::fromLocalFile(fichero)));
        return;
    }
    // Without a parent: a program the opener still runs when this one ends stays open.
    auto* p = new QProcess;
    // With pipes, a program outliving this one would be left writing to a closed end.
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(p, &QProcess::finished, p, [p, alAcabar](int codigo, QProcess::ExitStatus estado) {
        alAcabar(estado == QProcess::NormalExit && codigo == 0);
        p->deleteLater();
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, alAcabar](QProcess::ProcessError e) {
        // Other errors, such as a crash, are followed by finished, so reporting them here would
        // call alAcabar twice.
        if (e != QProcess::FailedToStart)
            return;
        alAcabar(false);
        p->deleteLater();
    });
    p->start(abridor, { fichero });
}

} // namespace velmor
