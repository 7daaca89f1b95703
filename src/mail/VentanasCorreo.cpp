/*
 * Registers an opener that shows the mail window modally, parented to the window active at that
 * moment.
 */
#include "mail/VentanasCorreo.h"

#include "mail/frmMandaMails.h"
#include "shell/Enlaces.h"

#include <QApplication>

namespace velmor {

void InstalaVentanasCorreo()
{
    PonAbridorVentana(QStringLiteral("frmMandaMails"), [] {
        frmMandaMails v(QApplication::activeWindow());
        v.exec();
    });
}

} // namespace velmor
