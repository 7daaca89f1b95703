#pragma once
// The movements of one account under a set of filters, with their balance, their
// listing and its sort orders.

#include "ledger/ComodosConsultas.h"
#include "ledger/VentanaConsulta.h"

class QCheckBox;
class QFrame;

namespace velmor
{

class YfkCTmvAdo : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit YfkCTmvAdo(QWidget* parent = nullptr);

    QFrame* PanelCTAS = nullptr;
    QLineEdit* mayini = nullptr;
    QLineEdit* subctaini = nullptr;
    QFrame* FrmDstn = nullptr;
    QLineEdit* maskDstn = nullptr;
    QLabel* Lbltxdstn = nullptr;
    QPushButton* CmdK = nullptr;
    QPushButton* SSCommand1 = nullptr;
    QFrame* Picture1 = nullptr;
    QLineEdit* fechai = nullptr;
    QLineEdit* fechaf = nullptr;
    QLineEdit* cdas = nullptr;
    QLineEdit* cdco = nullptr;
    QLineEdit* cddo = nullptr;
    QLineEdit* tipovtos = nullptr;
    QFrame* frasecion = nullptr;
    QLineEdit* CDSE = nullptr;
    QFrame* fravtos = nullptr;
    QLineEdit* vtoi = nullptr;
    QLineEdit* vtof = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* Meteengrid = nullptr;
    QPushButton* Cerrar = nullptr;
    QPushButton* Clasifica = nullptr;
    QCheckBox* Checkp = nullptr;
    QCheckBox* Checkc = nullptr;
    QPushButton* Seleccionar = nullptr;
    QPushButton* Recalcular = nullptr;
    QPushButton* STOPVER = nullptr;

    QString CuentaInicial;
    QString CuentaElegida;
    bool CerrarAlActivar = false;
    SeleccionMovtos Seleccion;
    Importe Saldo;

    // Movements read at a time.
    int TamPagina = 500;
    // Asked between pages of a fill; false ends it. The Stop button's answer by default.
    std::function<bool()> Sigue;
    // The sort-order dialog: the index chosen, or -1.
    std::function<int(const TablaClasificacion&)> EligeClasificacion;

    bool TraeMovtosCuenta(const QString& cuenta, const QString& seccion);
    void RellenaGrid();
    FiltrosMovtos filtros() const;
    void activa() override;
    void recalcular();
    void meteEnGrid();
    void aceptaCuenta();
    void parar();
    void listar();
    void clasificar();
    void salir();

protected:
    void enterEn(QLineEdit* caja) override;
    void entraCaja(QLineEdit* caja) override;

private:
    void enterCodigo(QLineEdit* caja);
    void enterSeccion();
    void enterTipoVto();
    void enterDestino();
    void enterMayini();
    void enterSubctaini();
    bool preparaListado(ContextoListado& c);
    void terminaListado(ContextoListado& c);
    QString m_tagBusca;
    QString m_tagK;
    bool m_parar = false;
    bool m_llenando = false; // a fill of the grid is running
};

} // namespace velmor
