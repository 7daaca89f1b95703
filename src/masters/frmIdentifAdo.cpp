/*
 * Lays out the code and description window of the identification types and hands the base class
 * the record, the check and the search fields it works with. Its one behaviour of its own is in
 * escapeSinCambio, which moves the focus to the exit button.
 */
#include "masters/frmIdentifAdo.h"

#include "masters/FunFicherosGenerales.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QPushButton>

namespace velmor
{

frmIdentifAdo::frmIdentifAdo(QWidget* parent)
    : MantenimientoDescripcion(QStringLiteral("frmIdentifAdo"),
        QStringLiteral("Mantenimiento Fichero IDENTIF"), FichaIdentif, ControlaIdentif,
        QStringLiteral("Recno, Identif, TxIdentif"), parent)
{
    disena(5600, 750, 750);
    frameCodigo->setTitle(QStringLiteral(" Codigo Registro "));
    cmdSalir->setToolTip(QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    txtTxIdentif = anadeDescripcion(4, "txtTxIdentif", QStringLiteral("Descripción"),
        RectTwips(this, 120, 330, 1300, 285), RectTwips(this, 1440, 300, 3960, 315), 30);
    carga(0);
}

bool frmIdentifAdo::escapeSinCambio(int)
{
    ponFoco(cmdSalir);
    return true;
}

} // namespace velmor
