/*
 * Builds a small fixed-size notice with a label and one button that accepts it; the window goes to
 * the placement helper as the constructor ends and to the saving helper when the dialog finishes.
 */
#include "shell/frmConstantesAdo.h"

#include "shell/Colocacion.h"
#include "shell/FunVentanas.h"

#include <QLabel>
#include <QPushButton>

namespace velmor {

frmConstantesAdo::frmConstantesAdo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmConstantesAdo"));
    setWindowTitle(QStringLiteral("Constantes para la Aplicación de Plenavox"));
    setFixedSize(Pixels(this, 6240), Pixels(this, 1890 - DimeAltoBandaAzul()));

    auto* aviso = new QLabel(QStringLiteral("   Las Constantes están Definidas Autómaticamente por Programa"), this);
    aviso->setObjectName(QStringLiteral("Label1"));
    aviso->setFrameShape(QFrame::Box);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(7.8);
    f.setBold(true);
    aviso->setFont(f);
    aviso->setGeometry(Pixels(this, 120), Pixels(this, 120), Pixels(this, 5880), Pixels(this, 495));

    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("Command1"));
    // The label spans 120 to 120 + 495 = 615 in these units, so a button at 780 leaves a gap of
    // 165.
    aceptar->setGeometry(Pixels(this, 2280), Pixels(this, 780), Pixels(this, 1575), Pixels(this, 495));
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);

    // The check of the constants runs when the company's bases are opened; here the
    // chosen company's accounting is not open yet.
    ColocaFormularioConTamano(this, 0);
}

// Accept and reject both end here; the helper must run first, because QDialog::done hides the
// window.
void frmConstantesAdo::done(int r)
{
    GrabaPosicionYTamanoForm(this);
    QDialog::done(r);
}

} // namespace velmor
