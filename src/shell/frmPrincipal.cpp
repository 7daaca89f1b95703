/*
 * Sets up a 900 by 600 main window whose central widget is a centred label with the program's
 * name.
 */
#include "shell/frmPrincipal.h"

#include <QLabel>

namespace velmor {

frmPrincipal::frmPrincipal(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Velmor"));
    auto* cabecera = new QLabel(QStringLiteral("Velmor"), this);
    cabecera->setAlignment(Qt::AlignCenter);
    setCentralWidget(cabecera);
    resize(900, 600);
}

} // namespace velmor
