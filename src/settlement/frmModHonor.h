#pragma once
// Bulk change of the owners' fees of a range of properties: codes, percentage or
// amount mode, the save check with its confirmation, and the run with its two bars.

#include "settlement/BaseVentanaLiq.h"
#include "settlement/FunModHonor.h"

class QFrame;
class QGroupBox;
class QProgressBar;
class QRadioButton;
class QTimer;

namespace velmor
{

class frmModHonor : public BaseVentanaLiq
{
    Q_OBJECT
public:
    explicit frmModHonor(QWidget* parent = nullptr);

    QGroupBox* frameInicial = nullptr;
    QFrame* frameBotones = nullptr;
    QLineEdit* txtCdFin[2] = {};
    QLabel* lblTxFin[2] = {};
    QRadioButton* opcModHonor[2] = {};
    QLineEdit* txtPts[3] = {};
    QFrame* sspProceso = nullptr;
    QProgressBar* hsb[2] = {};

    // "P" data entry, "G" the run.
    void PreparaPantalla(const QString& modo);
    // The save check; true when the run was started and committed.
    bool graba();

protected:
    void alPrimeraActivacion() override;
    void busca() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    void cambioFinca(int i);
    void entraCodigo(int i);
    void entraImporte(int i);
    void saleImporte(int i);
    void eligeModo(int i);
    // A plain message box, then the focus to foco when it can take it; false.
    bool aviso(const QString& texto, QWidget* foco);

    bool m_hecho = false;
    int m_codigoBusca = -1;
    QString m_valorEntrada[5];
    std::optional<SeleccionHonorarios> m_seleccion;
};

} // namespace velmor
