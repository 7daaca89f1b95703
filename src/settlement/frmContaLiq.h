#pragma once
// "CONTALIQ (Antes Impresión de Preliquidaciones)": the key of a calculated
// settlement; Continue checks it, counts its movements and posts it.

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace velmor
{

class frmContaLiq : public QDialog
{
    Q_OBJECT
public:
    explicit frmContaLiq(QWidget* parent = nullptr);

    QGroupBox* frameInicial = nullptr;
    QLineEdit* txtCdFin = nullptr;
    QLineEdit* txtTipLiq = nullptr;
    QLineEdit* txtFeDoc = nullptr;
    QLabel* lblTxFin = nullptr;
    QLabel* lblNdCols = nullptr;
    QLabel* lblTipLiq = nullptr;
    QFrame* frameBotones = nullptr;
    QPushButton* cmdSigue = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdMnuMntos = nullptr;
    QFrame* sspProceso = nullptr;
    QPushButton* cmdStop = nullptr;
    QProgressBar* HScroll1 = nullptr;
    QLabel* lblNormas = nullptr;

    // "P" entry, "G" processing; any other letter changes nothing.
    void PonModoContaLiq(const QString& modo);
    // Continue: the checks, the count question and the posting.
    void sigue();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    void cambioFinca();
    void cambioTipo();
    void cambioFecha();
    void entra(QLineEdit* c);
    void busca();
    void para();

    bool m_primeraActivacion = true;
    bool m_enCambioFecha = false;
    bool m_corriendo = false;
};

} // namespace velmor
