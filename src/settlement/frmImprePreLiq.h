#pragma once
// "Impresión de Preliquidaciones": property, type and date of a saved pre-settlement,
// the kind of listing (by columns or the relation of expenses), the model of the
// listing with its default, and the run shown in its preview.

#include "layouts/VentanaImpresion.h"
#include "settlement/FunImprePreLiq.h"

#include <functional>

class QRadioButton;

namespace velmor
{

class frmImprePreLiq : public VentanaImpresion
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

    QString ModoPantalla() const { return m_modo; }
    QString ListadoElegido() const { return m_listado; }
    void PonModoImprePreLiq(const QString& modo) { preparaModo(modo); }
    bool ControlaFincaImprePreLiq();
    // Continue: the checks, the gathering and the model choice; true when in mode "M".
    bool CasiLista();
    // "Calcula y Lista": the run with the chosen model and its preview; true when shown.
    bool ListaModelo();

protected:
    QLineEdit* campoFecha() const override { return txtFeDoc; }
    void entraCampo(QLineEdit* c) override;
    bool teclaCampo(QLineEdit* c, QKeyEvent* k) override;
    void continua() override { CasiLista(); }
    void busca() override;
    void ejecutaListado() override { ListaModelo(); }
    void alActivar() override;
    void alTerminar() override { BorraMovimientosPreparados(m_movimientos); }
    bool puedeAbrir() const override;
    QWidget* campoInicial() const override;
    QWidget* marcoEntrada() const override;
    std::optional<QStringList> modelosListado() const override { return ModelosImprePreLiq(m_listado); }

private:
    void construye();
    void cambioFinca();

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
