#pragma once
// The mail window: sends the settlement mails queued by settlement printing.

#include "mail/ColaCorreo.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace velmor {

class frmMandaMails : public QDialog {
    Q_OBJECT
public:
    explicit frmMandaMails(QWidget* parent = nullptr);

    bool modoCola() const { return m_cola; }

    QTabWidget* SSTab1 = nullptr;
    QLineEdit* txtAsunto = nullptr;
    QPlainTextEdit* txtTxMensa = nullptr;
    QLabel* lblNormas = nullptr;
    QProgressBar* hsb = nullptr;
    QPushButton* cmdEnviarCorreo = nullptr;
    QPushButton* cmdConfigCorreo = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdSalir = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void leeAjustes();
    void configura();
    void muestraFila(const FilaEnvioMail& f);
    void MandaLiquidacionesPendientes();
    void para();

    AjustesCorreo m_ajustes;
    bool m_cola = false;
    bool m_sigue = false;
    bool m_enviando = false;
};

} // namespace velmor
