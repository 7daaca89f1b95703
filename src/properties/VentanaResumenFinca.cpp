/*
 * Builds and drives what dialogs with code boxes over a summary grid have in common. A derived
 * window creates its boxes, installs itself as their event filter and calls construyePartes; focus
 * and keys in the boxes then pass through eventFilter to its entraCaja and enterCaja, and the
 * window-wide keys reach its busca and graba. m_entrando ties focus events and enfoca together, so
 * that moving the focus while a box is being entered does not start another entry through enfoca.
 */
#include "properties/VentanaResumenFinca.h"

#include "accounting/ConstantesDalVex.h"
#include "core/FunSemaforo.h"
#include "properties/FunFinca.h"
#include "properties/RejillaResumen.h"
#include "shell/FunVentanas.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmor
{

VentanaResumenFinca::VentanaResumenFinca(QWidget* parent)
    : QDialog(parent)
{
}

void VentanaResumenFinca::construyePartes(QWidget* arriba, const QList<BotonPropio>& propios)
{
    auto* frameSalir = new QGroupBox(this);
    frameSalir->setObjectName(QStringLiteral("FrameSalir"));
    QList<QPushButton*> botones;
    // Each new button is stored through the pointer the window passed. cmdGraba and cmdUndo are
    // created only this way, and F10 reads cmdGraba, so the window has to list it.
    for (const BotonPropio& b : propios) {
        *b.boton = BotonRejilla(frameSalir, b.nombre, b.icono, b.ayuda);
        connect(*b.boton, &QPushButton::clicked, this, b.accion);
        botones << *b.boton;
    }
    cmdSalir = BotonRejilla(frameSalir, "cmdSalir", QStyle::SP_DialogCloseButton,
        QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    cmdBusca = BotonRejilla(
        frameSalir, "cmdBusca", QStyle::SP_FileDialogContentsView, QStringLiteral("Busca el Campo Actual"));
    cmdMnuMntos = BotonRejilla(frameSalir, "cmdMnuMntos", QStyle::SP_FileDialogDetailedView,
        QStringLiteral("Mantenimiento de Ficheros"));
    botones << cmdBusca << cmdMnuMntos << cmdSalir;
    auto* ls = new QHBoxLayout(frameSalir);
    for (QPushButton* b : botones)
        ls->addWidget(b);

    lblNormas = new QLabel(this);
    lblNormas->setObjectName(QStringLiteral("lblNormas"));
    lblNormas->setFrameShape(QFrame::Panel);
    lblNormas->setFrameShadow(QFrame::Sunken);
    lblNormas->setAlignment(Qt::AlignCenter);
    Flex1 = new QTableWidget(this);
    Flex1->setObjectName(QStringLiteral("Flex1"));

    frameLeyenda = new QGroupBox(this);
    frameLeyenda->setObjectName(QStringLiteral("frameLeyenda"));
    txtClrActual = MuestraColorRejilla(
        frameLeyenda, QStringLiteral("txtClrActual"), QStringLiteral("Actual"), QColor(0, 0, 128), Qt::white);
    txtClrNormal = MuestraColorRejilla(
        frameLeyenda, QStringLiteral("txtClrNormal"), QStringLiteral("Normal"), Qt::white, Qt::black);
    auto* ll = new QHBoxLayout(frameLeyenda);
    ll->addWidget(txtClrActual);
    ll->addWidget(txtClrNormal);
    // Hidden, the two samples still serve as the source of the cell colours.
    frameLeyenda->hide();

    auto* l = new QVBoxLayout(this);
    l->addWidget(arriba);
    l->addWidget(frameSalir, 0, Qt::AlignHCenter);
    l->addWidget(lblNormas);
    l->addWidget(Flex1, 0, Qt::AlignHCenter);
    l->addWidget(frameLeyenda);

    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdBusca, &QPushButton::clicked, this, &VentanaResumenFinca::busca);
    connect(cmdMnuMntos, &QPushButton::clicked, this, [] { MuestraMenuMantenimientos(); });
}

void VentanaResumenFinca::entraCodigo(QLineEdit* c)
{
    PunteroNormal();
    c->selectAll();
    // Selected again once the pending events are through, because the mouse click that brought the
    // focus places the cursor and drops the first selection.
    QMetaObject::invokeMethod(c, &QLineEdit::selectAll, Qt::QueuedConnection);
    c->setProperty(kTag, c->text());
}

void VentanaResumenFinca::entra(QLineEdit* c)
{
    const bool antes = m_entrando;
    // entraCaja may itself move the focus; the mark makes enfoca then only set it. The former
    // value is put back, not false, so that an entry nested in another does not end the outer
    // one's mark.
    m_entrando = true;
    entraCaja(c);
    m_entrando = antes;
}

void VentanaResumenFinca::enfoca(QLineEdit* c)
{
    // A box entered already, or being entered now, only takes the focus.
    if (m_entrando || c->hasFocus()) {
        c->setFocus();
        return;
    }
    PonFocoYEntra(c, [this, c] { entra(c); });
}

void VentanaResumenFinca::escapeCodigo(QLineEdit* c)
{
    // A box entered with 012 and changed to 015 gets 012 back on the first Escape and is entered
    // again; a second Escape finds the text unchanged and goes to the exit button.
    if (c->text() != c->property(kTag).toString()) {
        c->setText(c->property(kTag).toString());
        entraCaja(c);
    } else {
        cmdSalir->setFocus();
    }
}

std::optional<QString> VentanaResumenFinca::textoSeccion(const QString& cdSe)
{
    const auto s = LeeSeccion(cdSe);
    if (!s)
        return std::nullopt;
    if (!s->existe)
        return QStringLiteral("Sección INEXISTENTE");
    if (s->nombre.isNull())
        return QStringLiteral("Sección CON TITULO NULO");
    return s->nombre.toString();
}

int VentanaResumenFinca::largoSeccion() { return Constantes().LongCdSe > 0 ? Constantes().LongCdSe : 3; }

void VentanaResumenFinca::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // A resize may come before the derived window has created its grid helper.
    if (m_rejilla)
        m_rejilla->ajustaAncho(lblNormas->width());
}

void VentanaResumenFinca::done(int r)
{
    // Accepting, rejecting and closing a visible dialog all end in done, so the position is saved
    // here whichever way the window goes.
    GrabaPosicionForm(this);
    QDialog::done(r);
}

void VentanaResumenFinca::keyPressEvent(QKeyEvent* e)
{
    // F4 and F10 are used up even while their button is disabled.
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
    // QDialog would close the window on Escape, so the key stops here.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

bool VentanaResumenFinca::eventFilter(QObject* o, QEvent* e)
{
    auto* c = qobject_cast<QLineEdit*>(o);
    if (c && e->type() == QEvent::FocusIn) {
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        // Coming back from another application or a popup is no new entry: entering again could
        // replace the kept text with a half-typed one, and Escape would then restore that.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            entra(c);
    } else if (c && e->type() == QEvent::KeyPress) {
        return teclaCaja(c, static_cast<QKeyEvent*>(e));
    }
    return QDialog::eventFilter(o, e);
}

void VentanaResumenFinca::ponNormas(const QString& texto)
{
    lblNormas->setText(texto);
    // Painted at once, because long work that reports its progress here does not return to the
    // event loop in between.
    lblNormas->repaint();
}

bool VentanaResumenFinca::teclaCaja(QLineEdit* c, QKeyEvent* k)
{
    switch (k->key()) {
    case Qt::Key_Backspace:
        return false;
    case Qt::Key_Escape:
        escapeCodigo(c);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterCaja(c);
        return true;
    default:
        break;
    }
    const QString t = k->text();
    // Arrows, Tab, Delete and other keys without printable text go on to the box.
    if (t.isEmpty() || !t.at(0).isPrint())
        return false;
    if (t.at(0) < u'0' || t.at(0) > u'9')
        return true;
    // With a length of 3 and 012 in the box, a further digit is dropped. It passes when the whole
    // text is selected, since it replaces it; a partial selection in a full box does not count.
    return !c->text().isEmpty() && c->selectedText().size() != c->text().size()
        && c->text().size() >= c->maxLength();
}

} // namespace velmor
