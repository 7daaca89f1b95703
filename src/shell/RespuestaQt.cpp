/*
 * Turns the program's message and entry requests into Qt dialogs and their buttons back into the
 * program's answer codes. muestra builds a box with construyeCaja, runs it and reads the answer
 * with respuesta; pide does the same with an input dialog and returns its text. The button roles
 * are the link between building and reading, so a role changed in construyeCaja needs the same
 * change in respuesta.
 */
#include "shell/RespuestaQt.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace velmor {

namespace {

// A box goes in front of the window the user works in: the modal window on top (a
// window that runs a long task keeps it while the system activates another), else
// the active one.
QWidget* padreDeCaja(QWidget* padre)
{
    if (padre)
        return padre;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

QMessageBox* RespuestaQt::construyeCaja(const Caja& caja, QWidget* padre)
{
    // The caller has to delete the box; muestra does so through a unique_ptr. Left to its parent
    // alone, each box would stay in memory as long as that window.
    auto* box = new QMessageBox(padreDeCaja(padre));
    box->setWindowTitle(caja.titulo);
    box->setText(QString(caja.texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // estilo packs three choices: these bits pick the icon, the lowest three the buttons, and bits
    // 8 and 9 the default button. For 292 (0x124) they give 0x20, 4 and 1, so the second button is
    // the default.
    switch (caja.estilo & 0x70) {
    case vbCritical: box->setIcon(QMessageBox::Critical); break;
    case vbQuestion: box->setIcon(QMessageBox::Question); break;
    case vbExclamation: box->setIcon(QMessageBox::Warning); break;
    case vbInformation: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
    }
    const int botones = caja.estilo & 7;
    if (botones == vbYesNo || botones == vbYesNoCancel) {
        QList<QPushButton*> b;
        b << box->addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
        b << box->addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        if (botones == vbYesNoCancel)
            b << box->addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        const int porDefecto = (caja.estilo >> 8) & 3;
        // An index past the last button falls back to the first, as 3 does with two buttons.
        box->setDefaultButton(b.value(porDefecto, b.first()));
        // Esc and the window's close button answer with the last button: No, or Cancelar where
        // there is one.
        box->setEscapeButton(b.last());
    } else if (botones == vbCancelTryContinue) {
        QList<QPushButton*> b;
        b << box->addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        b << box->addButton(QStringLiteral("&Reintentar"), QMessageBox::ResetRole);
        b << box->addButton(QStringLiteral("C&ontinuar"), QMessageBox::ActionRole);
        box->setDefaultButton(b.value((caja.estilo >> 8) & 3, b.first()));
        // Here Cancelar comes first, so it is the first button that Esc presses.
        box->setEscapeButton(b.first());
    } else if (botones == vbOKCancel) {
        QList<QPushButton*> b;
        b << box->addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        b << box->addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        box->setDefaultButton(b.value((caja.estilo >> 8) & 3, b.first()));
        box->setEscapeButton(b.last());
    } else {
        box->setDefaultButton(box->addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole));
    }
    return box;
}

int RespuestaQt::respuesta(const QMessageBox& box)
{
    const auto* pulsado = box.clickedButton();
    // No button is recorded until one is pressed, so a box not yet answered counts as No.
    if (!pulsado)
        return vbNo;
    switch (box.buttonRole(const_cast<QAbstractButton*>(pulsado))) {
    case QMessageBox::YesRole: return vbYes;
    case QMessageBox::NoRole: return vbNo;
    case QMessageBox::RejectRole: return vbCancel;
    // ResetRole and ActionRole serve here just to tell Reintentar and Continuar from the other
    // buttons.
    case QMessageBox::ResetRole: return vbTryAgain;
    case QMessageBox::ActionRole: return vbContinue;
    default: return vbOK;
    }
}

int RespuestaQt::muestra(const Caja& caja)
{
    std::unique_ptr<QMessageBox> box(construyeCaja(caja));
    box->exec();
    const int botones = caja.estilo & 7;
    // Every other style got the single Aceptar button, so the answer is vbOK however the box was
    // closed.
    if (botones != vbYesNo && botones != vbYesNoCancel && botones != vbOKCancel && botones != vbCancelTryContinue)
        return vbOK;
    // Tested before respuesta, which would answer vbNo even for boxes that have no such button.
    if (!box->clickedButton())
        return botones == vbYesNo ? vbNo : vbCancel;
    return respuesta(*box);
}

QInputDialog* RespuestaQt::construyeEntrada(const Entrada& entrada, QWidget* padre)
{
    auto* d = new QInputDialog(padreDeCaja(padre));
    d->setWindowTitle(entrada.titulo);
    d->setLabelText(QString(entrada.texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    d->setTextValue(entrada.propuesta);
    d->setTextEchoMode(entrada.oculta ? QLineEdit::Password : QLineEdit::Normal);
    d->setOkButtonText(QStringLiteral("Aceptar"));
    d->setCancelButtonText(QStringLiteral("Cancelar"));
    return d;
}

QString RespuestaQt::pide(const Entrada& entrada)
{
    std::unique_ptr<QInputDialog> d(construyeEntrada(entrada));
    // Cancelling gives an empty string, so isEmpty() does not tell it from an accepted blank text.
    return d->exec() == QDialog::Accepted ? d->textValue() : QString();
}

} // namespace velmor
