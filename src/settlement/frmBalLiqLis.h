#pragma once
// "Balance Liquidación en Listado": property, section, result, expense and income
// titles, the period and the movements that count, the posting option, the owners'
// order and the model; the run lists the settlement for the community and each owner
// address and, when asked, posts it.

#include "layouts/VentanaImpresion.h"
#include "settlement/FunBalLiq.h"

class QCheckBox;
class QRadioButton;
class QTabWidget;

namespace velmor
{

class frmBalLiqLis : public VentanaImpresion
{
    Q_OBJECT
public:
    explicit frmBalLiqLis(QWidget* parent = nullptr);
    ~frmBalLiqLis() override;

    QGroupBox* frameInicial = nullptr;
    QFrame* frameBotones = nullptr;
    QTabWidget* sstDatos = nullptr;
    QLineEdit* txtCodigo[5] = {};
    QLabel* lblTxCodigo[5] = {};
    QCheckBox* chkConta = nullptr;
    QLineEdit* txtFecha[2] = {};
    QCheckBox* chkEstado[4] = {};
    QCheckBox* chkSentido[4] = {};
    QRadioButton* opcOrden[4] = {};
    QPushButton* cmdSigue = nullptr;
    QProgressBar* hsb = nullptr;

    QString CodListado;
    QString ModeloListado;
    bool CargaCorrecta = true;

    // What the last run left: the selection, the balances and the listings printed.
    QList<MovtoBalLiq> RsMovtos;
    SaldosBalLiq Saldos;
    QList<DocumentoBalLiq> Documentos;

    // "P" input, "G" processing.
    void CambiaEstadoVentana(const QString& modo);
    void CargaListaModelos();
    EntradaBalLiq Entrada() const;
    // cmdSigue: the checks, the selection, the question, the listings and the posting.
    void Sigue();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool entraModelo() override;
    QWidget* trasElegirModelo() const override;
    void busca() override;
    void alTerminar() override { BorraComodo(m_comodo); }
    void sinModelos() override;
    std::optional<QStringList> modelosListado() const override;

private:
    void construye();
    void nombre(int i);
    void predetermina();
    void foco(QWidget* w);
    void pagina(int p);
    // A code box taking the focus: its help, its search, its text kept and selected.
    void entraCodigo(int i);
    bool teclaCodigo(int i, QKeyEvent* k);
    bool teclaFecha(int i, QKeyEvent* k);

    QString m_busca; // the search of cmdBusca: "CdFin", "CdSec", "CdTit2".."CdTit4"
    ComodoBalLiq m_comodo;
};

} // namespace velmor
