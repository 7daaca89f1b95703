#pragma once
// "CONTALIQ (Antes Impresión de Preliquidaciones)": the key of a calculated
// settlement; Continue checks it, counts its movements and posts it.

#include "settlement/BaseVentanaLiq.h"

class QFrame;
class QGroupBox;
class QProgressBar;

namespace velmor
{

class frmContaLiq : public BaseVentanaLiq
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
    QFrame* sspProceso = nullptr;
    QPushButton* cmdStop = nullptr;
    QProgressBar* HScroll1 = nullptr;

    // "P" entry, "G" processing; any other letter changes nothing.
    void PonModoContaLiq(const QString& modo);
    // Continue: the checks, the count question and the posting.
    void sigue();

protected:
    void alPrimeraActivacion() override;
    void entra(QLineEdit* c) override;
    void busca() override;
    bool teclaCampo(QLineEdit* c, QKeyEvent* k) override;

private:
    void construye();
    void cambioFinca();
    void cambioTipo();
    void para();
};

} // namespace velmor
