/*
 * Sets up a code-and-description maintenance window for sections: the constructor hands table,
 * check and search fields to the base class, then lays out the description box and starts the
 * window with carga. After that the base drives it, and tecla is the one step answered here.
 */
#include "ledger/frmSecionAdo.h"

#include "accounting/ConstantesDalVex.h"
#include "ledger/FunFicherosConta.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmor
{

frmSecionAdo::frmSecionAdo(QWidget* parent)
    : MantenimientoDescripcion(QStringLiteral("frmSecionAdo"),
        QStringLiteral("Mantenimiento Fichero SECCION"), FichaSecion, ControlaSecion,
        QStringLiteral("Recno, CdSe, TxSe"), parent)
{
    disena(5600, 750, 750);
    // A configured length of zero still gives a box of one character.
    const int lg = qMax(1, int(Constantes().LongCdSe));
    txtTxSe = anadeDescripcion(lg, "txtTxSe", QStringLiteral("Descripción"),
        RectTwips(this, 120, 330, 1300, 285), RectTwips(this, 1440, 300, 3960, 315), 30);
    txtTxSe->setToolTip(QStringLiteral("Nombre o descripción de la Sección"));
    txtCodRgtro(1)->setFixedWidth(anchoLetras(lg, QLatin1Char('W')));
    ajustaAValores(txtTxSe, anchoLetras(30, QLatin1Char('W')));
    cmdSalir->setToolTip(QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    marcaAlVaciar = false;
    carga(0);
}

QString frmSecionAdo::tecla(QWidget* caja, const QString& texto)
{
    // The description's text so far goes along with the new key; other boxes keep the base
    // handling.
    if (caja == txtTxSe)
        return PrimeraMayuscula(txtTxSe->text(), texto);
    return MantenimientoFichero::tecla(caja, texto);
}

} // namespace velmor
