#include "shell/RespuestaQt.h"
#include "shell/frmBusca.h"
#include "shell/frmPrincipal.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmor"));
    velmor::RespuestaQt responder;
    velmor::PonResponder(&responder);
    velmor::frmBusca::InstalaEnLanzaBusca();
    velmor::frmPrincipal ventana;
    ventana.show();
    return app.exec();
}
