#include "masters/frmIdiomasAdo.h"

#include "masters/FunFicherosGenerales.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmor
{

frmIdiomasAdo::frmIdiomasAdo(QWidget* parent)
    : MantenimientoFichero(QStringLiteral("frmIdiomasAdo"), QStringLiteral("Mantenimiento Fichero IDIOMAS"), parent)
{
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    disena(6000, 750, 750);
    cmdNew->setToolTip(QStringLiteral("Inicia  Alta de un NUEVO Registro"));
    cmdMod->setToolTip(QStringLiteral("inicia Modificación datos del Registro"));
    cmdSalir->setToolTip(QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    anadeCodigo(r(240, 300, 900, 315), 4);
    auto* l = new QLabel(QStringLiteral("Nombre o Descripción"), frameDatos1);
    l->setGeometry(r(120, 330, 2200, 285));
    txtNombre = new QLineEdit(frameDatos1);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    txtNombre->setToolTip(QStringLiteral("Nombre o descripción del Idioma"));
    txtNombre->setGeometry(r(2340, 300, 3540, 315));
    anadeValor(txtNombre);
    carga(0);
    txtCodRgtro(1)->setMaxLength(4);
    txtNombre->setMaxLength(30);
}

FichaTabla frmIdiomasAdo::ficha() const { return FichaIdiomas(); }

QVariantList frmIdiomasAdo::valoresAGrabar() const { return { txtNombre->text() }; }

void frmIdiomasAdo::muestraValores(const std::optional<QVariantList>& v)
{
    txtNombre->setText(v ? v->value(0).toString() : QString());
}

bool frmIdiomasAdo::DatosCorrectos()
{
    if (const auto a = ControlaIdioma(txtNombre->text())) {
        MuestraAviso(*a);
        ponFoco(txtNombre);
        return false;
    }
    return true;
}

void frmIdiomasAdo::cambioValor(QWidget*) { MarcaCambios(); }

bool frmIdiomasAdo::protegido() const { return IdiomaProtegido(texto(1)); }

QString frmIdiomasAdo::camposBusca() const { return QStringLiteral("Recno, Codigo, Nombre"); }

} // namespace velmor
