/*
 * Registers under "frmImportaMS2" an opener that runs a fresh window modally over the active one.
 */
#include "import/VentanasImporta.h"

#include "import/frmImportaMS2.h"
#include "shell/Enlaces.h"

#include <QApplication>

namespace velmor
{

void InstalaVentanasImporta()
{
    PonAbridorVentana(QStringLiteral("frmImportaMS2"), [] {
        frmImportaMS2 v(QApplication::activeWindow());
        v.exec();
    });
}

} // namespace velmor
