#pragma once
// "Movimientos a Imprimir en Recibos de Papel": the criteria, the owners' movements
// in the grid to mark and correct, the drawer's data, and the receipt documents of
// the chosen model through the document preview.

#include "core/FunFlexGrid.h"
#include "layouts/VentanaImpresion.h"
#include "receipts/FunImpreRbosPapel.h"

class QCheckBox;
class QRadioButton;
class QTabWidget;

namespace velmor
{

class frmImpreRbosPapel : public VentanaImpresion
{
    Q_OBJECT
public:
    explicit frmImpreRbosPapel(QWidget* parent = nullptr);
    ~frmImpreRbosPapel() override;

    QFrame* frameInicial = nullptr;
    QLineEdit* txtCdFin = nullptr;
    QLabel* lblTxFin = nullptr;
    QLineEdit* txtTipLiq = nullptr;
    QLineEdit* txtCdPro[2] = {};
    QLabel* lblTxPro[2] = {};
    QLineEdit* txtFecha[6] = {};
    QCheckBox* chkCsiCan[2] = {};
    QCheckBox* chkSentido[2] = {};
    QCheckBox* chkIncluidos = nullptr;
    QRadioButton* opcDestino[6] = {};
    QPushButton* cmdSigue = nullptr;
    QPushButton* cmdOrden = nullptr;
    QTabWidget* sstDatos = nullptr;
    QTableWidget* Flex1 = nullptr;
    QLineEdit* txtClrNormal = nullptr;
    QLineEdit* txtClrAnu = nullptr;
    QLineEdit* txtClrActual = nullptr;
    // Hidden edit copy of the current grid cell; its colours are the edit colours.
    QLineEdit* TxtCelda = nullptr;
    QLineEdit* txtDtsNif[3] = {};
    QFrame* sspImpresion = nullptr;
    QLineEdit* txtDtsLin[3] = {};
    QPushButton* cmdCalculaListado = nullptr;

    QString EstadoPantalla() const { return m_modo; }
    void PonEstadoPantalla(const QString& estado) { preparaModo(estado); }
    CriteriosRecibos criterios() const;
    // The check and the search; true when the grid holds lines.
    bool sigue();
    // On to the print state; true when it was reached.
    bool casiLista();
    // The receipts of the marked lines into the preview.
    bool calculaLista();
    // Fills the model list with the default model chosen.
    void cargaModelos();
    // The double click on a data row (0 the first).
    void cambiaMarca(int fila);
    void ordena();
    QList<FilaRecibo> filas() const;
    // The current cell was just entered: the next accepted key replaces its text.
    bool celdaNueva() const { return m_celdaNueva; }
    // Characters a cell of the current column takes while typed.
    int maximoCelda() const { return m_maximoCelda; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void preparaModo(const QString& estado) override;
    void alTerminar() override { BorraVistaRecibosPapel(); }
    void busca() override;
    void cambioModelo() override;
    bool entraModelo() override;
    QWidget* trasElegirModelo() const override;
    std::optional<QStringList> modelosListado() const override { return ModelosRecibo(); }
    QString modeloPredeterminado(const QString& modo, const QString& modelo = {}) const override;
    void sinModelos() override;

private:
    void construye();
    void construyeCriterios();
    void construyeRejilla();
    void construyeLibrador();
    void construyeImpresion();
    void conecta();
    void cambioFinca();
    void cambioPropietario(int i);
    void activaCalculaLista();
    void predetermina();
    void rellena(const QList<FilaRecibo>& f);
    // A text box taking the focus (vuelta: only given back to the window).
    void entraCaja(QLineEdit* c, bool vuelta);
    // Enter in a field: the next field, or the print from the fill character.
    void enterEnCampo(QLineEdit* c);
    void pintaFila(int fila);
    void cambiaCelda(int fila, int col, int antesFila, int antesCol);
    void entraCelda();
    void saleCelda(int fila, int col);
    void siguienteCelda();
    bool teclaRejilla(QKeyEvent* k);
    void pintaCelda(const QLineEdit* muestra);
    void ponCelda(const QString& t);

    QString m_busca;
    ArrayDtsCol m_dtsCol;
    bool m_celdaNueva = true;
    int m_maximoCelda = 0;
    int m_maxNombres[4] = { 50, 50, 50, 50 };
};

} // namespace velmor
