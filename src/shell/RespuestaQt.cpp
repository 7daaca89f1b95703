#include "shell/RespuestaQt.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace velmor {

QMessageBox* RespuestaQt::construyeCaja(const Caja& caja, QWidget* padre)
{
    auto* box = new QMessageBox(padre ? padre : QApplication::activeWindow());
    box->setWindowTitle(caja.titulo);
    box->setText(QString(caja.texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (caja.estilo & 0x70) {
    case vbCritical: box->setIcon(QMessageBox::Critical); break;
    case vbQuestion: box->setIcon(QMessageBox::Question); break;
    case vbExclamation: box->setIcon(QMessageBox::Warning); break;
    default: box->setIcon(QMessageBox::Information); break;
    }
    if (caja.estilo & vbYesNo) {
        QPushButton* si = box->addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
        QPushButton* no = box->addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        box->setDefaultButton((caja.estilo & vbDefaultButton2) ? no : si);
        box->setEscapeButton(no);
    } else {
        box->setDefaultButton(box->addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole));
    }
    return box;
}

int RespuestaQt::respuesta(const QMessageBox& box)
{
    const auto* pulsado = box.clickedButton();
    if (!pulsado)
        return vbNo;
    switch (box.buttonRole(const_cast<QAbstractButton*>(pulsado))) {
    case QMessageBox::YesRole: return vbYes;
    case QMessageBox::NoRole: return vbNo;
    default: return vbOK;
    }
}

int RespuestaQt::muestra(const Caja& caja)
{
    std::unique_ptr<QMessageBox> box(construyeCaja(caja));
    box->exec();
    const int r = respuesta(*box);
    return (caja.estilo & vbYesNo) ? r : vbOK;
}

QInputDialog* RespuestaQt::construyeEntrada(const Caja& caja, const QString& propuesta, QWidget* padre)
{
    auto* dlg = new QInputDialog(padre ? padre : QApplication::activeWindow());
    dlg->setWindowTitle(caja.titulo);
    dlg->setLabelText(QString(caja.texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    dlg->setTextValue(propuesta);
    dlg->setOkButtonText(QStringLiteral("Aceptar"));
    dlg->setCancelButtonText(QStringLiteral("Cancelar"));
    return dlg;
}

QString RespuestaQt::pideTexto(const Caja& caja, const QString& propuesta)
{
    std::unique_ptr<QInputDialog> dlg(construyeEntrada(caja, propuesta));
    return dlg->exec() == QDialog::Accepted ? dlg->textValue() : QString();
}

} // namespace velmor
