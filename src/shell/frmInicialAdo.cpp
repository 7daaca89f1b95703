#include "shell/frmInicialAdo.h"

#include "core/Estado.h"

namespace velmor
{

frmInicialAdo::frmInicialAdo(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmInicialAdo"));
    setWindowTitle(QStringLiteral("Iniciándose la aplicación ") + Estado().CodigoAplicacion()
        + QStringLiteral(":  -->  Por favor, ESPERE."));
    setCursor(Qt::WaitCursor);
    setWindowState(Qt::WindowMaximized);
}

} // namespace velmor
