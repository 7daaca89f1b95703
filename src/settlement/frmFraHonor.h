#pragma once
// Fee invoicing of a period: the invoice date, the entry template, the property
// range, the period letter, the concept, the VAT account and percentage, the sales
// account and the office section; the checks at continue, then the selection and
// the run.

#include "settlement/BaseVentanaLiq.h"
#include "settlement/FunFraHonor.h"

class QFrame;
class QGroupBox;
class QProgressBar;
class QTimer;

namespace velmor
{

class frmFraHonor : public BaseVentanaLiq
{
    Q_OBJECT
public:
    explicit frmFraHonor(QWidget* parent = nullptr);

    QGroupBox* frameDatos = nullptr;
    QLineEdit* txtFeDoc = nullptr;
    QLineEdit* txtCdCnt = nullptr;
    QLineEdit* txtCdCt[5] = {}; // 1 and 2 properties, 3 VAT account, 4 sales account
    QLineEdit* txtPeriLiq = nullptr;
    QLineEdit* txtTxCo = nullptr;
    QLineEdit* txtImpto1 = nullptr;
    QLineEdit* txtCdSe = nullptr;
    QLabel* lblTxCnt = nullptr;
    QLabel* lblTxCt[5] = {};
    QLabel* lblPeriLiq = nullptr;
    QLabel* lblTxSe = nullptr;
    QLabel* lblNormas1 = nullptr; // the hint line, lblNormas
    QFrame* sspProceso = nullptr;
    QPushButton* cmdStop = nullptr;
    QProgressBar* HScroll1 = nullptr;

    // "P" entering parameters, "G" generating, "M" stop asked.
    void PonModoPantalla(const QString& modo);
    QString ModoPantalla() const { return m_modo; }
    // Continue: the checks in their order, then the selection, the run and exit.
    void sigue();
    ParametrosFraHonor parametros() const;

protected:
    void alPrimeraActivacion() override;
    void entra(QLineEdit* c) override;
    void busca() override;
    bool teclaCampo(QLineEdit* c, QKeyEvent* k) override;

private:
    void construye();
    void MarcaDatosCambiados();
    void cambioAsiento();
    void cambioCuenta(int n);
    void cambioSeccion();
    QLineEdit* siguiente(QLineEdit* c) const;
    bool teclaFecha(QKeyEvent* k);
    void deshaz();
    void para();

    QString m_modo;
    QString m_busca; // search target of the field with the focus
    QString m_cdCntFactura;
    bool m_sigue = true;
};

} // namespace velmor
