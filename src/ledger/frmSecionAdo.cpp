#include "ledger/frmSecionAdo.h"

#include "accounting/ConstantesDalVex.h"
#include "ledger/FunFicherosConta.h"
#include "shell/Twips.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmor
{

frmSecionAdo::frmSecionAdo(QWidget* parent)
    : MantenimientoFichero(QStringLiteral("frmSecionAdo"), QStringLiteral("Mantenimiento Fichero SECCION"), parent)
{
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    disena(5600, 750, 750);
    const int lg = qMax(1, int(Constantes().LongCdSe));
    QLineEdit* cd = anadeCodigo(r(240, 300, 900, 315), lg);
    cd->setFixedWidth(qMax(cd->width(), QFontMetrics(cd->font()).horizontalAdvance(QString(lg + 1, QLatin1Char('W')))));
    auto* l = new QLabel(QStringLiteral("Descripción"), frameDatos1);
    l->setGeometry(r(120, 330, 1300, 285));
    txtTxSe = new QLineEdit(frameDatos1);
    txtTxSe->setObjectName(QStringLiteral("txtTxSe"));
    txtTxSe->setToolTip(QStringLiteral("Nombre o descripción de la Sección"));
    txtTxSe->setGeometry(r(1440, 300, 3960, 315));
    txtTxSe->setMaxLength(30);
    anadeValor(txtTxSe);
    carga(0);
    txtCodRgtro(1)->setMaxLength(lg);
}

FichaTabla frmSecionAdo::ficha() const { return FichaSecion(); }

QVariantList frmSecionAdo::valoresAGrabar() const { return { txtTxSe->text() }; }

void frmSecionAdo::muestraValores(const std::optional<QVariantList>& v)
{
    txtTxSe->setText(v ? v->value(0).toString() : QString());
}

bool frmSecionAdo::DatosCorrectos()
{
    if (const auto a = ControlaSecion(txtTxSe->text())) {
        MuestraAviso(*a);
        ponFoco(txtTxSe);
        return false;
    }
    return true;
}

QString frmSecionAdo::tecla(QWidget* caja, const QString& texto)
{
    if (caja == txtTxSe)
        return PrimeraMayuscula(txtTxSe->text(), texto);
    return MantenimientoFichero::tecla(caja, texto);
}

void frmSecionAdo::cambioValor(QWidget*) { MarcaCambios(); }

QString frmSecionAdo::camposBusca() const { return QStringLiteral("Recno, CdSe, TxSe"); }

} // namespace velmor
