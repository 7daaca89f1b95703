#include "ledger/VentanasContabilidad.h"

#include "ledger/AbreApundter.h"
#include "ledger/Plan08_GnTitulosTransforma.h"
#include "ledger/frmAsienAdo.h"
#include "ledger/frmConcepAdo.h"
#include "ledger/frmContarAdo.h"
#include "ledger/frmCuentaAdo.h"
#include "ledger/frmOperatiAdo.h"
#include "ledger/frmRldMayorAdo.h"
#include "ledger/frmSecionAdo.h"
#include "ledger/frmTextoClavesAdo.h"
#include "ledger/frmTipVtoAdo.h"
#include "ledger/frmTituloAdo.h"
#include "shell/Enlaces.h"

#include <QApplication>

namespace velmor
{

namespace
{

template <typename Ventana>
void registraContable(const QString& nombre)
{
    PonAbridorVentana(nombre, [] {
        Ventana v(QApplication::activeWindow());
        v.exec();
    });
}

} // namespace

void AbreCuentaDeFinca(const QString& cdCt)
{
    AbreCuentaDePropietario(PropuestaCuenta { cdCt, {}, {}, {}, {}, {} });
}

void AbreCuentaDePropietario(const PropuestaCuenta& p)
{
    frmCuentaAdo v(QApplication::activeWindow());
    v.propuesta = p;
    v.txtCodRgtro(1)->setText(p.cdCt);
    v.exec();
}

void InstalaVentanasContabilidad()
{
    registraContable<frmSecionAdo>(QStringLiteral("frmSecionAdo"));
    registraContable<frmTipVtoAdo>(QStringLiteral("frmTipVtoAdo"));
    registraContable<frmConcepAdo>(QStringLiteral("frmConcepAdo"));
    registraContable<frmTextoClavesAdo>(QStringLiteral("frmTextoClavesAdo"));
    registraContable<frmOperatiAdo>(QStringLiteral("frmOperatiAdo"));
    registraContable<frmContarAdo>(QStringLiteral("frmContarAdo"));
    registraContable<frmCuentaAdo>(QStringLiteral("frmCuentaAdo"));
    registraContable<frmTituloAdo>(QStringLiteral("frmTituloAdo"));
    registraContable<frmRldMayorAdo>(QStringLiteral("frmRldMayorAdo"));
    registraContable<frmAsienAdo>(QStringLiteral("frmAsienAdo"));
    // The third-party entry window, from the accounting menu on an empty entry.
    PonAbridorVentana(QStringLiteral("frmApundterAdo"), [] { AbreApundter(QApplication::activeWindow()); });
    InstalaPlan08();
}

} // namespace velmor
