#pragma once
// The mail window: sends the settlement mails queued by settlement printing, or, with
// an empty queue, one circular to the owners of a range of properties.

#include "mail/Circulares.h"
#include "mail/ColaCorreo.h"
#include "shell/PanelProceso.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace velmor {

class frmMandaMails : public QDialog {
    Q_OBJECT
public:
    explicit frmMandaMails(QWidget* parent = nullptr);
    ~frmMandaMails() override;

    bool modoCola() const { return m_cola; }
    // The attachment grid's rows 1 to 5 (empty for an empty row).
    QStringList adjuntos() const;
    // The drive chosen: the folder list at its root, with the focus.
    void eligeUnidad();
    // Shows a folder in the folder and file lists.
    void ponCarpeta(const QString& carpeta);
    // The timer's tick: while the process panel shows, the status line changes colour
    // and the picture moves on.
    void mueveImagen();

    QTabWidget* SSTab1 = nullptr;
    QLineEdit* txtCdFin[2] = {};
    QLineEdit* txtCdPro[2] = {};
    QLabel* lblTxFin[2] = {};
    QLabel* lblTxPro[2] = {};
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdUndo[3] = {};
    QPushButton* cmdPasa[2] = {};
    QComboBox* QueDisco = nullptr;
    QListWidget* QuePath = nullptr;
    QListWidget* QueFiles = nullptr;
    QLabel* lblQueAdjunta = nullptr;
    QTableWidget* Flex1 = nullptr;
    QPushButton* cmdMas = nullptr;
    QPushButton* cmdMenos = nullptr;
    QLineEdit* txtAsunto = nullptr;
    QPlainTextEdit* txtTxMensa = nullptr;
    QLabel* lblNormas = nullptr;
    QFrame* sspProceso = nullptr;
    QProgressBar* hsb = nullptr;
    QLabel* Imag[3] = {};
    QTimer* Timer = nullptr;
    QPushButton* cmdEnviarCorreo = nullptr;
    QPushButton* cmdConfigCorreo = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdSalir = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* creaSeleccion();
    QWidget* creaAdjuntos();
    void leeAjustes();
    void configura();
    void muestraFila(const FilaEnvioMail& f);
    void envia();
    void MandaLiquidacionesPendientes();
    void MandaCircular();
    void para();
    void muestraProceso(bool visible);
    // What follows a mail that did not go, its box shown.
    void falloCorreo();
    void cambioPestana(int i);
    void cambioFinca(int i);
    void cambioPropietario(int i);
    void busca();
    void anadeAdjunto();
    void quitaAdjunto();
    void eligeFichero();
    // The help line of the drive, folder or file list; empty for any other control.
    QString ayudaLista(const QObject* o) const;
    void activaBusca(const QString& etiqueta);

    AjustesCorreo m_ajustes;
    QString m_carpeta;
    QString m_guardado[4]; // text of each range field when it took the focus
    QString m_guardadoMensaje[2]; // subject and text when they took the focus
    bool m_cola = false;
    AnimacionProceso m_animacion;
    bool m_cargada = true;
    bool m_sigue = false;
    bool m_enviando = false;
};

} // namespace velmor
