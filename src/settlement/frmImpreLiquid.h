#pragma once
// Printing of the settlements: the year's settlement base, the property, type and
// date of a stored settlement, the owner range and order, the model of "RelGtos" and
// the run, each owner's document on paper or as a PDF queued for e-mail.

#include "settlement/FunImpreLiquid.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace velmor
{

class frmImpreLiquid : public QDialog
{
    Q_OBJECT
public:
    explicit frmImpreLiquid(QWidget* parent = nullptr);
    ~frmImpreLiquid() override;

    // Set by the settlement window: the first activation goes to the base choice.
    bool LlamadoDeLiquid = false;

    QGroupBox* frameBuscaBase = nullptr;
    QLineEdit* DirList = nullptr; // the folder of a year
    QListWidget* FileList = nullptr; // its settlement bases
    QLabel* lblNameNewBase[2] = {};
    QPushButton* cmdSigue = nullptr;
    QGroupBox* frameInicial = nullptr;
    QLineEdit* txtCdFin = nullptr;
    QLabel* lblTxFin = nullptr;
    QLabel* lblNdCols = nullptr;
    QLineEdit* txtTipLiq = nullptr;
    QLabel* lblTipLiq = nullptr;
    QLabel* lblNdLiq = nullptr;
    QLineEdit* txtFeDoc = nullptr;
    QLineEdit* txtCdPro[2] = {};
    QLabel* lblTxPro[2] = {};
    QRadioButton* opcOrden[4] = {};
    QRadioButton* opcTipoListado[2] = {};
    QPushButton* cmdCambiaBase = nullptr;
    QGroupBox* frameImpresion = nullptr;
    QComboBox* cmbModelo = nullptr;
    QPushButton* cmdListarModelo = nullptr;
    QPushButton* cmdPredetermina = nullptr;
    QPushButton* cmdConfigLista = nullptr;
    QPushButton* cmdImprePredeter = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdCasiLista = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdSalir = nullptr;
    QFrame* sspProceso = nullptr;
    QPushButton* cmdStop = nullptr;
    QProgressBar* HScroll1 = nullptr;
    QLabel* lblNormas = nullptr;

    QString EstadoPantalla() const { return m_estado; }
    void PreparaPantallaImpre(const QString& estado);
    bool EligeBaseLiquidaciones();
    bool CompruebaYSeleccionaPuertas();
    void CalculaYLista();
    void cargaModelos();
    const SeleccionImpreLiquid& seleccion() const { return m_seleccion; }
    const std::optional<ResumenImpreLiquid>& resumen() const { return m_resumen; }
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    void cambiaBase();
    void cambioCarpeta();
    void cambioFinca();
    void cambioTipo();
    void cambioPropietario(int i);
    void busca();
    void cambioModelo();
    void predetermina();
    void deshaz();
    void para();

    QString m_estado;
    QString m_anno;
    QString m_busca; // the search button's target: "CdFin", "CdPro0", "CdPro1" or none
    bool m_primeraActivacion = true;
    bool m_cargaCorrecta = true;
    bool m_listando = false;
    bool m_sigue = true;
    bool m_enCambioFecha = false;
    SeleccionImpreLiquid m_seleccion;
    std::optional<ResumenImpreLiquid> m_resumen;
};

// The opening from the settlement window after a save: the key filled, the base choice first.
void AbreImpreLiquidDeLiquid(const QString& cdFin, const QString& tipo, const QString& fecha);

} // namespace velmor
