#pragma once
// The movements of one account under a set of filters, with their balance, their
// listing and its sort orders.

#include "ledger/ComodosConsultas.h"
#include "ledger/ConsultaCuenta.h"

class QCheckBox;
class QGroupBox;

namespace velmor
{

class YfkCTmvAdo : public ConsultaCuenta
{
    Q_OBJECT
public:
    explicit YfkCTmvAdo(QWidget* parent = nullptr);

    QFrame* FrmDstn = nullptr;
    QLineEdit* maskDstn = nullptr;
    QLabel* Lbltxdstn = nullptr;
    QLineEdit* cdas = nullptr;
    QLineEdit* cdco = nullptr;
    QLineEdit* cddo = nullptr;
    QLineEdit* tipovtos = nullptr;
    QGroupBox* frasecion = nullptr;
    QLineEdit* CDSE = nullptr;
    QGroupBox* fravtos = nullptr;
    QLineEdit* vtoi = nullptr;
    QLineEdit* vtof = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* Clasifica = nullptr;
    QCheckBox* Checkp = nullptr;
    QCheckBox* Checkc = nullptr;
    QPushButton* Recalcular = nullptr;
    QPushButton* STOPVER = nullptr;

    // The movements of the last selection, as read: the grid and the listing walk them.
    QList<QSqlRecord> RsMovtos;
    Importe Saldo;

    // Movements read at a time.
    int TamPagina = 500;
    // Asked between pages of a selection's read; false ends it. The Stop button's answer
    // by default.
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
    void enterSubctaini() override;

protected:
    void coloca(int ancho, int alto) override;
    int altoFranja() const override;
    void enterEn(QLineEdit* caja) override;
    void entraCaja(QLineEdit* caja) override;

private:
    void enterCodigo(QLineEdit* caja);
    void enterSeccion();
    void enterTipoVto();
    void enterDestino();
    bool preparaListado(ContextoListado& c);
    void terminaListado(ContextoListado& c);
    QString m_tagBusca;
    bool m_parar = false;
    bool m_llenando = false; // a selection is reading its movements
    // The size the window was first shown at; resized once it has another.
    QSize m_tamanoAlAbrir;
    bool m_redimensionada = false;
};

} // namespace velmor
