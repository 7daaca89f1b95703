#include "masters/frmIdentifAdo.h"

#include "masters/FunFicherosGenerales.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmor
{

frmIdentifAdo::frmIdentifAdo(QWidget* parent)
    : MantenimientoDescripcion(QStringLiteral("frmIdentifAdo"), QStringLiteral("Mantenimiento Fichero IDENTIF"), FichaIdentif,
        ControlaIdentif, QStringLiteral("Recno, Identif, TxIdentif"), parent)
{
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    disena(5600, 750, 750);
    frameCodigo->setTitle(QStringLiteral(" Codigo Registro "));
    cmdSalir->setToolTip(QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    anadeCodigo(r(240, 300, 900, 315), 4);
    txtTxIdentif
        = anadeDescripcion("txtTxIdentif", QStringLiteral("Descripción"), r(120, 330, 1300, 285), r(1440, 300, 3960, 315));
    txtTxIdentif->setMaxLength(30);
    anadeValor(txtTxIdentif);
    carga(0);
}

bool frmIdentifAdo::escapeSinCambio(int)
{
    ponFoco(cmdSalir);
    return true;
}

} // namespace velmor
