#pragma once
// "Impresión de Preliquidaciones": property, type and date of a saved pre-settlement,
// the kind of listing (by columns or the relation of expenses), the model of the
// listing with its default, and the run shown in its preview.

#include "settlement/FunImprePreLiq.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace velmor
{

class frmImprePreLiq : public QDialog
{
    Q_OBJECT
public:
    explicit frmImprePreLiq(QWidget* parent = nullptr);
    ~frmImprePreLiq() override;

    // Set by the pre-settlement window while it has opened this one.
    bool LlamadoDePreliq = false;

    QGroupBox* frameInicial = nullptr;
    QGroupBox* frameTipoListado = nullptr;
    QRadioButton* opcTipoListado[2] = {};
    QLineEdit* txtCdFin = nullptr;
    QLineEdit* txtTipLiq = nullptr;
    QLineEdit* txtFeDoc = nullptr;
    QLabel* lblNdCols = nullptr;
    QLabel* lblTxFin = nullptr;
    QLabel* lblTipLiq = nullptr;
    QGroupBox* frameImpresion = nullptr;
    QComboBox* cmbModelo = nullptr;
    QPushButton* cmdListarModelo = nullptr;
    QPushButton* cmdConfigLista = nullptr;
    QPushButton* cmdPredetermina = nullptr;
    QPushButton* cmdImprePredeter = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdCasiLista = nullptr;
    QPushButton* cmdMnuMntos = nullptr;
    QFrame* sspProceso = nullptr;
    QPushButton* cmdStop = nullptr;
    QProgressBar* HScroll1 = nullptr;
    QLabel* lblNormas = nullptr;

    QString ModoPantalla() const { return m_modo; }
    QString ListadoElegido() const { return m_listado; }
    void PonModoImprePreLiq(const QString& modo);
    bool ControlaFincaImprePreLiq();
    // Continue: the checks, the gathering and the model choice; true when in mode "M".
    bool CasiLista();
    // Fills the model list with the default model chosen; false when the listing has none.
    bool CargaModelos();
    // "Calcula y Lista": the run with the chosen model and its preview; true when shown.
    bool ListaModelo();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    void cambioFinca();
    void cambioModelo();
    void predetermina();
    void busca();
    void deshaz();
    void para();
    void aviso(const QString& texto, int despues);
    bool sigue(bool cede);

    QString m_modo;
    QString m_listado;
    bool m_primeraActivacion = true;
    bool m_generando = false;
    bool m_sigue = true;
    bool m_enCambioFecha = false;
    MovimientosPreparados m_movimientos;
};

// The hand-over after a pre-settlement is saved: the window opened on its key, when
// the user may run it (AbreImprePreLiqDePreliq). The program installs it with its
// windows; without it nothing opens.
using LanzadorImprePreLiq = std::function<void(const QString& cdFin, const QString& tipo, const QString& fecha)>;
LanzadorImprePreLiq PonLanzadorImprePreLiq(LanzadorImprePreLiq l);
void LanzaImprePreLiq(const QString& cdFin, const QString& tipo, const QString& fecha);
void AbreImprePreLiqDePreliq(const QString& cdFin, const QString& tipo, const QString& fecha);

} // namespace velmor
