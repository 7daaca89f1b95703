#pragma once
// Printing of the fee invoices: the year's settlement base, the invoice date and
// the property range, the model of "FraHonor" with its default, and the preview.

#include <QDialog>
#include <QVariantMap>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace velmor
{

class frmImpreFraHono : public QDialog
{
    Q_OBJECT
public:
    explicit frmImpreFraHono(QWidget* parent = nullptr);
    ~frmImpreFraHono() override;

    QGroupBox* frameBuscaBase = nullptr;
    QListWidget* FileList = nullptr; // the company's settlement bases, one per year
    QLabel* lblNameNewBase[2] = {};
    QPushButton* cmdSigue = nullptr;
    QGroupBox* frameInicial = nullptr;
    QLineEdit* txtFeDoc = nullptr;
    QLineEdit* txtCdFin[2] = {};
    QLabel* lblTxFin[2] = {};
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
    QPushButton* cmdMnuMntos = nullptr;
    QFrame* sspProceso = nullptr;
    QPushButton* cmdStop = nullptr;
    QProgressBar* HScroll1 = nullptr;
    QLabel* lblNormas = nullptr;

    QString ModoPantalla() const { return m_modo; }
    void PreparaPantalla(const QString& modo);
    bool ConfirmaBaseSeleccionada();
    bool CompruebaFechaFacturas();
    bool SeleccionaFacturasHonorarios();
    void ListaFacturasHonorarios();
    // Fills the model list with the default model chosen.
    void cargaModelos();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    void cambiaBase();
    void cambioFinca(int i);
    void cambioModelo();
    void predetermina();
    void busca();
    void deshaz();
    void para();
    void aviso(const QString& texto, int despues = 5);

    QString m_modo;
    QString m_anno;
    int m_busca = -1;
    bool m_primeraActivacion = true;
    bool m_generando = false;
    bool m_sigue = true;
    bool m_enCambioFecha = false;
    QList<QVariantMap> m_facturas;
};

} // namespace velmor
