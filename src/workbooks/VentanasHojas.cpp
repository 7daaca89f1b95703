/*
 * Connects the workbook windows to the shell: one call sets the function that shows a finished
 * workbook and registers six window classes by name.
 */
#include "workbooks/VentanasHojas.h"

#include "shell/AbreHoja.h"
#include "properties/HojaExcelDeFinca.h"
#include "shell/RegistraVentana.h"
#include "workbooks/frmBalLiqExc.h"
#include "workbooks/frmImpreHojasPropi.h"
#include "workbooks/frmImpreMvtoClvCob.h"

#include <QApplication>
#include <QUrl>

namespace velmor
{

void InstalaVentanasHojas()
{
    // Opened, never waited for.
    PonMuestraHojaExcel([](const QString& f) { AbreHojaCalculo(f); });
    // The class and the string are given separately, so renaming a class does not change the name
    // it is registered under.
    RegistraVentana<frmBalLiqExc>(QStringLiteral("frmBalLiqExc"));
    RegistraVentana<frmImpreJuntaPropi>(QStringLiteral("frmImpreJuntaPropi"));
    RegistraVentana<frmImpreCtrlProFin>(QStringLiteral("frmImpreCtrlProFin"));
    RegistraVentana<frmImpreDtsPropi>(QStringLiteral("frmImpreDtsPropi"));
    RegistraVentana<frmImpreMvtoClvCob>(QStringLiteral("frmImpreMvtoClvCob"));
    RegistraVentana<frmImpreMvtoCdCo>(QStringLiteral("frmImpreMvtoCdCo"));
}

} // namespace velmor
