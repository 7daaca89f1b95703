#pragma once
// Deletion of a property with every record that belongs to it: property and section
// codes, the checks, the summary grid of what goes, and the run.

#include "properties/VentanaResumenFinca.h"

namespace velmor
{

class frmAnulaFinca : public VentanaResumenFinca
{
    Q_OBJECT
public:
    explicit frmAnulaFinca(QWidget* parent = nullptr);

    enum Columna { ColFiltro, ColDescripcion, ColMarca, ColMayor, ColTitulo, ColNdRgtros };

    QGroupBox* FrameInicial = nullptr;
    QLineEdit* txtCdFin = nullptr;
    QLineEdit* txtCdSe = nullptr;
    QLabel* lblTxFin = nullptr;
    QLabel* lblTxSe = nullptr;
    QLabel* lblPeriLiq = nullptr;
    QLabel* lblNdCols = nullptr;
    QLabel* lblToHonor = nullptr;
    QPushButton* cmdAnula = nullptr;

    // "P" the initial state, any other mode the preview state.
    void PonEstadoPantalla(const QString& modo);
    // The grid's default layout; "P" stores it, any other mode loads the stored one.
    void GnArrayFlexAnulaFinca(const QString& getPut);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void construye();

    // Code entry (frmAnulaFincaCodigos.cpp).
    void cambioFinca();
    void cambioSeccion();
    void entraCaja(QLineEdit* caja) override;
    void enterCaja(QLineEdit* caja) override;
    bool pregunta(const QString& texto, int botonPorDefecto);

    void anula();
    bool RellenaResumenAnular();
    void graba() override;
    void deshaz();
    void busca() override;
};

} // namespace velmor
