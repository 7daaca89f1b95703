#include "properties/VentanaResumenFinca.h"

#include "properties/RejillaResumen.h"
#include "shell/FunVentanas.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmor
{

VentanaResumenFinca::VentanaResumenFinca(QWidget* parent)
    : QDialog(parent)
{
}

void VentanaResumenFinca::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (m_rejilla)
        m_rejilla->ajustaAncho(lblNormas->width());
}

void VentanaResumenFinca::done(int r)
{
    GrabaPosicionForm(this);
    QDialog::done(r);
}

void VentanaResumenFinca::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4) {
        if (cmdBusca->isEnabled())
            busca();
        return;
    }
    if (e->key() == Qt::Key_F10) {
        if (cmdGraba->isEnabled())
            graba();
        return;
    }
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

bool VentanaResumenFinca::eventFilter(QObject* o, QEvent* e)
{
    auto* c = qobject_cast<QLineEdit*>(o);
    if (c && e->type() == QEvent::FocusIn) {
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            entraCaja(c);
    } else if (c && e->type() == QEvent::KeyPress) {
        return teclaCaja(c, static_cast<QKeyEvent*>(e));
    }
    return QDialog::eventFilter(o, e);
}

void VentanaResumenFinca::ponNormas(const QString& texto)
{
    lblNormas->setText(texto);
    lblNormas->repaint();
}

} // namespace velmor
