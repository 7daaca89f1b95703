#include "shell/frmConstantesAdo.h"

#include "shell/FunVentanas.h"

#include <QLabel>
#include <QPushButton>

namespace velmor {

namespace {

// Twips to pixels of the window's screen.
int px(const QWidget* w, int twips) { return qRound(twips * w->logicalDpiX() / 1440.0); }

} // namespace

frmConstantesAdo::frmConstantesAdo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmConstantesAdo"));
    setWindowTitle(QStringLiteral("Constantes para la Aplicación de Plenavox"));
    setFixedSize(px(this, 6240), px(this, 1890 - DimeAltoBandaAzul()));

    auto* aviso = new QLabel(QStringLiteral("   Las Constantes están Definidas Autómaticamente por Programa"), this);
    aviso->setObjectName(QStringLiteral("Label1"));
    aviso->setFrameShape(QFrame::Box);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(7.8);
    f.setBold(true);
    aviso->setFont(f);
    aviso->setGeometry(px(this, 120), px(this, 120), px(this, 5880), px(this, 495));

    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("Command1"));
    aceptar->setGeometry(px(this, 2280), px(this, 780), px(this, 1575), px(this, 495));
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);

    // The check of the constants runs when the company's bases are opened; here the
    // chosen company's accounting is not open yet.
    ColocaFormularioConTamano(this, 0);
}

void frmConstantesAdo::done(int r)
{
    GrabaPosicionYTamanoForm(this);
    QDialog::done(r);
}

} // namespace velmor
