#pragma once
// "Identificación del Correo Saliente": the workstation's outgoing-mail settings.

#include "mail/ConfigCorreo.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QFrame;

namespace velmor {

class frmConfigCorreo : public QDialog {
    Q_OBJECT
public:
    explicit frmConfigCorreo(QWidget* parent = nullptr);

    QLineEdit* txtDatos[5] = {};
    QRadioButton* opcSiNo[2] = {};
    QSpinBox* spnPuerto = nullptr;
    QComboBox* cboSeguridad = nullptr;
    QPushButton* cmdFin[2] = {};
    // The certificate of the authority that signed a private or self-signed server's.
    QLineEdit* txtCertificadoCA = nullptr;
    QPushButton* cmdCertificadoCA = nullptr;
    // The file chooser of cmdCertificadoCA: the file chosen, empty on cancel.
    std::function<QString(QWidget* padre, const QString& actual)> eligeFichero;
    bool aceptado() const { return m_aceptado; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void acepta();
    void cancela();
    DatosConfigCorreo datos() const;

    QFrame* m_panelUsuario = nullptr;
    bool m_cambiado = false;
    bool m_aceptado = false;
    QString m_guardado[5];
};

} // namespace velmor
