#include "workbooks/VentanasHojas.h"

#include "properties/HojaExcelDeFinca.h"
#include "shell/Enlaces.h"
#include "workbooks/frmBalLiqExc.h"
#include "workbooks/frmImpreHojasPropi.h"
#include "workbooks/frmImpreMvtoClvCob.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace velmor
{

namespace
{

template <typename Ventana>
void registra(const QString& nombre)
{
    PonAbridorVentana(nombre, [] {
        Ventana v(QApplication::activeWindow());
        v.exec();
    });
}

} // namespace

void InstalaVentanasHojas()
{
    // Opened, never waited for.
    PonMuestraHojaExcel([](const QString& fichero) { QDesktopServices::openUrl(QUrl::fromLocalFile(fichero)); });
    registra<frmBalLiqExc>(QStringLiteral("frmBalLiqExc"));
    registra<frmImpreJuntaPropi>(QStringLiteral("frmImpreJuntaPropi"));
    registra<frmImpreCtrlProFin>(QStringLiteral("frmImpreCtrlProFin"));
    registra<frmImpreDtsPropi>(QStringLiteral("frmImpreDtsPropi"));
    registra<frmImpreMvtoClvCob>(QStringLiteral("frmImpreMvtoClvCob"));
    registra<frmImpreMvtoCdCo>(QStringLiteral("frmImpreMvtoCdCo"));
}

} // namespace velmor
