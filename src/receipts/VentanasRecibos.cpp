#include "receipts/VentanasRecibos.h"

#include "receipts/frmConfecDkBanco.h"
#include "receipts/frmImpreRbosPapel.h"
#include "receipts/frmRboDvBanco.h"
#include "receipts/frmSelecRbosBanco.h"
#include "shell/Enlaces.h"

#include <QApplication>

namespace velmor
{

void InstalaVentanasRecibos()
{
    PonAbridorVentana(QStringLiteral("frmSelecRbosBanco"), [] {
        frmSelecRbosBanco v(QApplication::activeWindow());
        v.exec();
    });
    PonAbridorVentana(QStringLiteral("frmConfecDkBanco"), [] {
        frmConfecDkBanco v(QApplication::activeWindow());
        v.exec();
    });
    PonAbridorVentana(QStringLiteral("frmImpreRbosPapel"), [] {
        frmImpreRbosPapel v(QApplication::activeWindow());
        v.exec();
    });
    PonAbridorVentana(QStringLiteral("frmRboDvBanco"), [] {
        frmRboDvBanco v(QApplication::activeWindow());
        v.exec();
    });
}

} // namespace velmor
