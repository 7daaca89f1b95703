/*
 * Installs the hooks, runs the start, and enters the event loop only when a visible main window
 * came out of it; a normal end and a FinDelPrograma both go on to the session close and the
 * instance release.
 */
#include "app/Programa.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "shell/FunArranque.h"
#include "shell/FunPrincipal.h"
#include "shell/ModuloMain.h"

#include <QFileInfo>

int main(int argc, char* argv[])
{
    velmor::AplicacionVelmor app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmor"));
    velmor::InstalaPrograma();
    velmor::Estado().NombrePrograma = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();

    // Stays 0 when the loop is not entered.
    int codigo = 0;
    try {
        const auto principal = velmor::Main();
        if (principal && principal->isVisible() && !velmor::ProgramaFinalizado())
            codigo = app.exec();
    } catch (const velmor::FinDelPrograma&) {
        // Ended at once by a step of the start or of the main window.
    }
    velmor::CierraSesionDeTrabajo();
    velmor::LiberaInstancia();
    return codigo;
}
