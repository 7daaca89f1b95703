#pragma once
// Printing of the settlements: the year's settlement base, the property, type and
// date of a stored settlement, the owner range and order, the model of "RelGtos" and
// the run, each owner's document on paper or as a PDF queued for e-mail.

#include "layouts/VentanaImpresion.h"
#include "settlement/FunImpreLiquid.h"

class QListWidget;
class QRadioButton;

namespace velmor
{

class frmImpreLiquid : public VentanaImpresion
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

    QString EstadoPantalla() const { return m_modo; }
    void PreparaPantallaImpre(const QString& estado) { preparaModo(estado); }
    bool EligeBaseLiquidaciones();
    bool CompruebaYSeleccionaPuertas();
    void CalculaYLista();
    const SeleccionImpreLiquid& seleccion() const { return m_seleccion; }
    const std::optional<ResumenImpreLiquid>& resumen() const { return m_resumen; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void entraCampo(QLineEdit* c) override;
    bool teclaCampo(QLineEdit* c, QKeyEvent* k) override;
    void continua() override;
    void busca() override;
    void ejecutaListado() override { CalculaYLista(); }
    void alActivar() override;
    void alTerminar() override { ReabreBaseLiqDeTrabajo(); }
    void alPrepararEntrada() override;
    QWidget* campoInicial() const override;
    QWidget* marcoEntrada() const override;
    std::optional<QStringList> modelosListado() const override;
    void sinModelos() override;

private:
    void construye();
    void cambiaBase();
    void cambioCarpeta();
    void cambioFinca();
    void cambioTipo();
    void cambioPropietario(int i);

    QString m_anno;
    bool m_servidor = false;
    static QString nombreEjercicio(const QString& yy);
    QString m_busca; // the search button's target: "CdFin", "CdPro0", "CdPro1" or none
    SeleccionImpreLiquid m_seleccion;
    std::optional<ResumenImpreLiquid> m_resumen;
};

// The opening from the settlement window after a save: the key filled, the base choice first.
void AbreImpreLiquidDeLiquid(const QString& cdFin, const QString& tipo, const QString& fecha);

} // namespace velmor
