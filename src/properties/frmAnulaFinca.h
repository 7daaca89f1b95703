#pragma once
// Deletion of a property with every record that belongs to it: property and section
// codes, the checks, the summary grid of what goes, and the run.

#include "core/FunFlexGrid.h"
#include "properties/ConfirmaCodigoFinca.h"
#include "properties/FunAnulaFinca.h"
#include "shell/Enlaces.h"

#include <QDialog>
#include <functional>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmor
{

class RejillaResumen;

class frmAnulaFinca : public QDialog
{
    Q_OBJECT
public:
    explicit frmAnulaFinca(QWidget* parent = nullptr);

    std::function<qint64(const PeticionBusca&)> buscador = LanzaBuscaRecno;
    // Until the password dialog is installed, every code is refused.
    ConfirmaCodigoFinca confirmaCodigo = ConfirmaCodigoConDialogo;
    int ResDeCon = 0;

    enum Columna { ColFiltro, ColDescripcion, ColMarca, ColMayor, ColTitulo, ColNdRgtros };

    QGroupBox* FrameInicial = nullptr;
    QLineEdit* txtCdFin = nullptr;
    QLineEdit* txtCdSe = nullptr;
    QLabel* lblTxFin = nullptr;
    QLabel* lblTxSe = nullptr;
    QLabel* lblPeriLiq = nullptr;
    QLabel* lblNdCols = nullptr;
    QLabel* lblToHonor = nullptr;
    QGroupBox* frameLeyenda = nullptr;
    QLineEdit* txtClrActual = nullptr;
    QLineEdit* txtClrNormal = nullptr;
    QPushButton* cmdAnula = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdMnuMntos = nullptr;
    QTableWidget* Flex1 = nullptr;
    QLabel* lblNormas = nullptr;

    // "P" the initial state, any other mode the preview state.
    void PonEstadoPantalla(const QString& modo);
    // The grid's default layout; "P" stores it, any other mode loads the stored one.
    void GnArrayFlexAnulaFinca(const QString& getPut);
    const ArrayDtsCol& columnas() const { return m_columnas; }

    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void construye();

    // Code entry (frmAnulaFincaCodigos.cpp).
    void cambioFinca();
    void cambioSeccion();
    void entraCaja(QLineEdit* caja);
    bool teclaCaja(QLineEdit* caja, QKeyEvent* k);
    bool pregunta(const QString& texto, int botonPorDefecto);

    void anula();
    bool RellenaResumenAnular();
    void graba();
    void deshaz();
    void busca();
    void ponNormas(const QString& texto);

    ArrayDtsCol m_columnas;
    QList<GrupoAnula> m_grupos;
    RejillaResumen* m_rejilla = nullptr;
    bool m_primeraActivacion = true;
};

} // namespace velmor
