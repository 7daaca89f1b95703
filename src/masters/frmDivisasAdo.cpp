/*
 * Edits a currency's code, name and number of decimals, which can be typed or stepped with arrows.
 * The box txtDeci holds the number that is saved, and updDeci mirrors it: cambioValor carries the
 * box to the spinner, and cambioSpinner carries the spinner to the box. ponSpinner raises
 * CargandoDatos so that a number set by the program is not taken for an edit. The name and
 * decimals are checked before saving, and a refused deletion shows its notice.
 */
#include "masters/frmDivisasAdo.h"

#include "masters/CajasFicha.h"
#include "masters/FunFicherosGenerales.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace velmor
{

frmDivisasAdo::frmDivisasAdo(QWidget* parent)
    : MantenimientoMaestro(
        QStringLiteral("frmDivisasAdo"), QStringLiteral("Mantenimiento Fichero DIVISAS"), parent)
{
    disena(5600, 750, 1200);
    Etiqueta(frameCodigo, QStringLiteral("Divisa"), sitio(240, 330, 800, 285));
    anadeCodigo(sitio(1100, 300, 900, 315), 4);
    txtTxDiv = anadeCajaValor(QStringLiteral("Descripción"), sitio(120, 330, 1700, 285), "txtTxDiv",
        sitio(1900, 300, 3500, 315), 20);
    txtDeci = anadeCajaValor(QStringLiteral("Nº de Decimales"), sitio(120, 750, 1700, 285), "txtDeci",
        sitio(1900, 720, 500, 315), 1);
    updDeci = new QSpinBox(frameDatos1);
    updDeci->setObjectName(QStringLiteral("updDeci"));
    updDeci->setGeometry(sitio(2400, 720, 300, 315));
    updDeci->setRange(0, 4);
    updDeci->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    updDeci->setFocusPolicy(Qt::NoFocus);
    // Only the arrows show: the number is the box beside it.
    updDeci->findChild<QLineEdit*>()->setVisible(false);
    connect(updDeci, &QSpinBox::valueChanged, this, &frmDivisasAdo::cambioSpinner);
    carga(0);
    ponSpinner(0);
}

FichaTabla frmDivisasAdo::ficha() const { return FichaDivisas(); }

QVariantList frmDivisasAdo::valoresAGrabar() const { return { txtTxDiv->text(), txtDeci->text().toInt() }; }

// setValue signals a changed number at once, and cambioSpinner would mark it as an edit. The flag
// goes back to its former value, not to false, so a load already in progress stays one.
void frmDivisasAdo::ponSpinner(int valor)
{
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    updDeci->setValue(valor);
    CargandoDatos = antes;
}

void frmDivisasAdo::muestraValores(const std::optional<QVariantList>& v)
{
    txtTxDiv->setText(v ? v->value(0).toString() : QString());
    const QVariant d = v ? v->value(1) : QVariant();
    // A null number of decimals shows an empty box, not "0", while the spinner falls to 0.
    txtDeci->setText(d.isNull() ? QString() : QString::number(d.toInt()));
    ponSpinner(d.toInt());
}

bool frmDivisasAdo::DatosCorrectos()
{
    QString nombre = txtTxDiv->text();
    QString deci = txtDeci->text();
    // The check works on copies, and the boxes get them back when it passes.
    const auto a = ControlaDivisa(nombre, deci);
    if (!a) {
        rellena(txtTxDiv, nombre);
        rellena(txtDeci, deci);
        return true;
    }
    if (a->foco == 2) {
        rellena(txtTxDiv, nombre);
        rellena(txtDeci, deci);
    }
    MuestraAviso(*a);
    // foco counts from 1 and valores() from 0: foco 2 picks index 1.
    ponFoco(valores().value(a->foco - 1));
    return false;
}

bool frmDivisasAdo::permiteAnular()
{
    if (const auto a = DivisaNoAnulable(texto(1))) {
        MuestraAviso(*a);
        return false;
    }
    return true;
}

QString frmDivisasAdo::tecla(QWidget* caja, const QString& texto)
{
    if (caja == txtDeci) {
        int paso = 0;
        if (TeclaDecimales(texto, txtDeci->text(), paso))
            return texto;
        // The step goes through the spinner, whose range stops it: at 4, a step of +1 stays at 4
        // and signals nothing. Otherwise cambioSpinner writes the new number in the box, and the
        // key itself is dropped.
        if (paso != 0)
            updDeci->setValue(updDeci->value() + paso);
        return {};
    }
    // The name: only its first letter is raised.
    if (caja == txtTxDiv)
        return txtTxDiv->text().isEmpty() ? texto.toUpper() : texto;
    return texto.toUpper();
}

void frmDivisasAdo::cambioValor(QWidget* caja)
{
    if (caja != txtDeci) {
        MantenimientoFichero::cambioValor(caja);
        return;
    }
    const QString t = txtDeci->text();
    // This compares text, not numbers: "3" moves the spinner to 3, "7" leaves it alone.
    if (t >= QLatin1String("0") && t <= QLatin1String("4")) {
        MarcaCambios();
        ponSpinner(t.toInt());
    }
}

void frmDivisasAdo::cambioSpinner(int valor)
{
    if (CargandoDatos || valor < 0 || valor > 4)
        return;
    MarcaCambios();
    rellena(txtDeci, QString::number(valor));
    // The arrows take no focus, so the box is entered by hand here.
    entraValor(txtDeci);
}

void frmDivisasAdo::enterEnValor(QWidget* caja)
{
    // For the active base currency, Enter on the name passes over the decimals.
    if (caja == txtTxDiv && texto(1) == MonedaBaseActiva()) {
        ponFoco(cmdGraba->isEnabled() ? cmdGraba : cmdUndo);
        return;
    }
    MantenimientoFichero::enterEnValor(caja);
}

QString frmDivisasAdo::camposBusca() const { return QStringLiteral("Recno, DIV_CdDiv, DIV_TxDiv, DIV_Deci"); }

} // namespace velmor
