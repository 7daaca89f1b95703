/*
 * Supplies what the workbook dialogs have in common: key handling in code fields, the F4 search,
 * progress notices and an orderly close. A derived window creates the buttons and lays out the
 * fields, and on entry to a field it stores the text in the "entrada" property that teclaCodigo()
 * reads back. The first show either starts input through CambiaModo() or queues a close.
 */
#include "workbooks/VentanaHojaExcel.h"

#include "core/Estado.h"
#include "properties/FunKum.h"
#include "shell/FunVentanas.h"
#include "shell/PanelProceso.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace velmor
{

PeticionBusca PeticionBuscaFinca()
{
    return { .conexion = Estado().ConexionDalVex,
        .tabla = QStringLiteral("Cuenta"),
        .campos = QStringLiteral("Recno, CdCt, TxCt, CtaSgte, Nif "),
        .campoOrden = QStringLiteral("CdCt"),
        .operador = QStringLiteral("Like"),
        .valorDesde = MayorFincaKum(),
        .condicion = {},
        .valores = {} };
}

VentanaHojaExcel::VentanaHojaExcel(QWidget* parent)
    : QDialog(parent)
{
}

void VentanaHojaExcel::creaNormasYProceso(QVBoxLayout* raiz)
{
    lblNormas = new QLabel(this);
    lblNormas->setObjectName(QStringLiteral("lblNormas"));
    raiz->addWidget(lblNormas);

    const PanelProceso proceso = CreaPanelProceso(this, QStringLiteral("hsb"), false);
    sspProceso = proceso.marco;
    hsb = proceso.barra;
    m_animacion = AnimaPanelProceso(sspProceso, 6000);
    raiz->addWidget(sspProceso);
}

void VentanaHojaExcel::atajoBusca(const std::function<void()>& busca)
{
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    // The button is looked at when the key is pressed, so disabling cmdBusca turns F4 off too; the
    // derived window must have created it by then.
    connect(f4, &QShortcut::activated, this, [this, busca] {
        if (cmdBusca->isEnabled())
            busca();
    });
}

AvisosHojaExcel VentanaHojaExcel::avisos()
{
    AvisosHojaExcel a;
    a.normas = [this](const QString& t) {
        lblNormas->setText(t);
        // Paints at once, because a writer that runs without returning to the event loop would
        // leave the old text on screen.
        lblNormas->repaint();
    };
    a.progreso = [this](int v) {
        if (v >= 0 && v <= 100)
            hsb->setValue(v);
    };
    return a;
}

bool VentanaHojaExcel::teclaCodigo(QLineEdit* campo, QKeyEvent* k, QWidget* siguiente, const std::function<void()>& restaura)
{
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (siguiente)
            siguiente->setFocus();
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        // The first Escape puts the stored text back; a second one finds both texts equal and
        // moves to the exit button.
        const QString entrada = campo->property("entrada").toString();
        if (campo->text() != entrada) {
            campo->setText(entrada);
            if (restaura)
                restaura();
        } else {
            cmdSalir->setFocus();
        }
        return true;
    }
    if (k->key() == Qt::Key_Backspace)
        return false;
    const QString t = k->text();
    // Keys without printable text, such as Tab or the arrows, go on to the field.
    if (t.isEmpty() || !t.at(0).isPrint())
        return false;
    // A typed 7 gives false and reaches the field; a typed x gives true and is dropped.
    return !(t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9');
}

void VentanaHojaExcel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_primeraActivacion) {
        m_primeraActivacion = false;
        // Queued, so that the window closes after the show event has finished.
        if (m_cierraAlActivar)
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        else
            CambiaModo(QStringLiteral("P"));
    }
}

void VentanaHojaExcel::keyPressEvent(QKeyEvent* e)
{
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

void VentanaHojaExcel::closeEvent(QCloseEvent* e)
{
    GrabaPosicionForm(this);
    // QDialog::closeEvent() calls the virtual reject() on a visible dialog; the flag lets that
    // call hide the window instead of asking for another close.
    m_cerrando = true;
    QDialog::closeEvent(e);
    m_cerrando = false;
}

void VentanaHojaExcel::reject()
{
    // Inside the closing steps QDialog hides the window; any other reject closes it.
    if (m_cerrando)
        QDialog::reject();
    else
        close();
}

} // namespace velmor
