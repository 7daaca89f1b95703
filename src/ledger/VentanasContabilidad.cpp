/*
 * Makes the accounting windows reachable from the rest of the program. One function registers each
 * window class under its own name, adds a separate opener for the entry window and installs the
 * chart conversion; the other opens the sub-account window directly on an account code it is
 * given.
 */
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
#include "shell/RegistraVentana.h"

#include <QApplication>

namespace velmor
{

void AbreCuentaDeFinca(const QString& cdCt)
{
    frmCuentaAdo v(QApplication::activeWindow());
    // The proposal and the code box take the same code before exec(), which returns only when the
    // dialog is closed.
    v.propuesta = PropuestaCuenta { cdCt };
    v.txtCodRgtro(1)->setText(cdCt);
    v.exec();
}

void InstalaVentanasContabilidad()
{
    RegistraVentana<frmSecionAdo>(QStringLiteral("frmSecionAdo"));
    RegistraVentana<frmTipVtoAdo>(QStringLiteral("frmTipVtoAdo"));
    RegistraVentana<frmConcepAdo>(QStringLiteral("frmConcepAdo"));
    RegistraVentana<frmTextoClavesAdo>(QStringLiteral("frmTextoClavesAdo"));
    RegistraVentana<frmOperatiAdo>(QStringLiteral("frmOperatiAdo"));
    RegistraVentana<frmContarAdo>(QStringLiteral("frmContarAdo"));
    RegistraVentana<frmCuentaAdo>(QStringLiteral("frmCuentaAdo"));
    RegistraVentana<frmTituloAdo>(QStringLiteral("frmTituloAdo"));
    RegistraVentana<frmRldMayorAdo>(QStringLiteral("frmRldMayorAdo"));
    RegistraVentana<frmAsienAdo>(QStringLiteral("frmAsienAdo"));
    // The third-party entry window, from the accounting menu on an empty entry.
    PonAbridorVentana(QStringLiteral("frmApundterAdo"), [] { AbreApundter(QApplication::activeWindow()); });
    InstalaPlan08();
}

} // namespace velmor
