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
    : MantenimientoFichero(QStringLiteral("frmIdentifAdo"), QStringLiteral("Mantenimiento Fichero IDENTIF"), parent)
{
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    disena(5600, 750, 750);
    frameCodigo->setTitle(QStringLiteral(" Codigo Registro "));
    cmdSalir->setToolTip(QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    anadeCodigo(r(240, 300, 900, 315), 4);
    auto* l = new QLabel(QStringLiteral("Descripción"), frameDatos1);
    l->setGeometry(r(120, 330, 1300, 285));
    txtTxIdentif = new QLineEdit(frameDatos1);
    txtTxIdentif->setObjectName(QStringLiteral("txtTxIdentif"));
    txtTxIdentif->setGeometry(r(1440, 300, 3960, 315));
    txtTxIdentif->setMaxLength(30);
    anadeValor(txtTxIdentif);
    carga(0);
}

FichaTabla frmIdentifAdo::ficha() const { return FichaIdentif(); }

QVariantList frmIdentifAdo::valoresAGrabar() const { return { txtTxIdentif->text() }; }

void frmIdentifAdo::muestraValores(const std::optional<QVariantList>& v)
{
    txtTxIdentif->setText(v ? v->value(0).toString() : QString());
}

bool frmIdentifAdo::DatosCorrectos()
{
    if (const auto a = ControlaIdentif(txtTxIdentif->text())) {
        MuestraAviso(*a);
        ponFoco(txtTxIdentif);
        return false;
    }
    return true;
}

// Every change counts, even one that empties the description.
void frmIdentifAdo::cambioValor(QWidget*) { MarcaCambios(); }

bool frmIdentifAdo::escapeSinCambio(int)
{
    ponFoco(cmdSalir);
    return true;
}

QString frmIdentifAdo::camposBusca() const { return QStringLiteral("Recno, Identif, TxIdentif"); }

} // namespace velmor
