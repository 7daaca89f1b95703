#pragma once
// Duplication of a property with its masters into another property code: source
// and target codes with their sections, the checks, the preview grid of the record
// groups and the copy.

#include "properties/FunDuplicaFinca.h"
#include "properties/VentanaResumenFinca.h"

namespace velmor
{

class frmDuplicaFinca : public VentanaResumenFinca
{
    Q_OBJECT
public:
    explicit frmDuplicaFinca(QWidget* parent = nullptr);

    QGroupBox* FrameInicial = nullptr;
    QGroupBox* frameOriginal = nullptr;
    QGroupBox* frameDuplicada = nullptr;
    QLineEdit* txtCdFin[2] = {};
    QLineEdit* txtCdSe[2] = {};
    QLabel* lblTxFin[2] = {};
    QLabel* lblTxSe[2] = {};
    QLabel* lblNdCols[2] = {};
    QLabel* lblNdProp[2] = {};
    QLabel* lblPeriLiq[2] = {};
    QLabel* lblToHonor[2] = {};
    QLabel* lblNewFinca = nullptr;
    QPushButton* cmdVerFlex = nullptr;

    // "P" entry state, any other mode the grid state.
    void PreparaPantalla(const QString& modo);
    // The grid's default layout; "P" stores it, any other mode loads the stored one.
    void GnArrayFlexDuplicaFinca(const QString& modo);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void construye();
    QGroupBox* construyeLado(int i);

    // Code entry (frmDuplicaFincaCodigos.cpp).
    void cambioFinca(int i);
    void cambioSeccion(int i);
    void buscaSeccion(int i);
    void mensajeLado(int i, const QString& texto);
    void cuentaDeFinca(int i);
    void entraCaja(QLineEdit* caja) override;
    void enterCaja(QLineEdit* caja) override;
    bool compruebaCodigos();
    bool aviso(const QString& texto, QLineEdit* foco);
    bool pregunta(const QString& texto, QLineEdit* foco);

    void verFlex();
    bool RellenaFlexDuplicaFinca();
    void graba() override;
    void deshaz();
    void busca() override;
    DuplicacionFinca duplicacion() const;

    QList<GrupoDuplica> m_grupos;
};

} // namespace velmor
