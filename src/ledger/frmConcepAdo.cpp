/*
 * Window for the concepts of accounting entries, a code and its text. The constructor hands the
 * base class the record description, the check and the field list, then sizes both boxes from the
 * lengths in the constants. The two overrides adjust only the typing of the text and the starting
 * point of the code lookup.
 */
#include "ledger/frmConcepAdo.h"

#include "accounting/ConstantesDalVex.h"
#include "ledger/FunFicherosConta.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmor
{

frmConcepAdo::frmConcepAdo(QWidget* parent)
    : MantenimientoDescripcion(QStringLiteral("frmConcepAdo"), QStringLiteral("Mantenimiento Fichero CONCEP"),
        FichaConcep, ControlaConcep, QStringLiteral("Recno, CdCo, TxCo"), parent)
{
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    // A length of 0 or less in the constants still gives a box of one character.
    const int lgCd = qMax(1, int(Constantes().LongCdCo));
    const int lgTx = qMax(1, int(Constantes().LongTxCo));
    disena(5600, 750, 750);
    txtTxCo = anadeDescripcion(lgCd, "txtTxCo", QStringLiteral("Descripción"), r(120, 330, 1300, 285),
        r(1440, 300, 2000, 315), lgTx);
    // The code box as wide as one letter more than it takes; the text box as its letters,
    // within the screen.
    txtCodRgtro(1)->setFixedWidth(anchoLetras(lgCd + 1, QLatin1Char('m')));
    ajustaAValores(txtTxCo, anchoLetras(lgTx, QLatin1Char('m')));
    cmdSalir->setToolTip(QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    marcaAlVaciar = false;
    carga(0);
}

QString frmConcepAdo::tecla(QWidget* caja, const QString& texto)
{
    // Only the description passes through PrimeraMayuscula, which gets the present text with the
    // key.
    if (caja == txtTxCo)
        return PrimeraMayuscula(txtTxCo->text(), texto);
    return MantenimientoFichero::tecla(caja, texto);
}

// From the typed code on.
PeticionBusca frmConcepAdo::peticionCodigo(int i) const
{
    PeticionBusca p = MantenimientoFichero::peticionCodigo(i);
    p.valorDesde = texto(1);
    return p;
}

} // namespace velmor
