#pragma once
// Duplication of a property with its masters into another property code: source
// and target codes with their sections, the checks, the preview grid of the record
// groups and the copy.

#include "core/FunFlexGrid.h"
#include "properties/ConfirmaCodigoFinca.h"
#include "properties/FunDuplicaFinca.h"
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

class frmDuplicaFinca : public QDialog
{
    Q_OBJECT
public:
    explicit frmDuplicaFinca(QWidget* parent = nullptr);

    std::function<qint64(const PeticionBusca&)> buscador = LanzaBuscaRecno;
    // Until the password dialog is installed, every code is refused.
    ConfirmaCodigoFinca confirmaCodigo = ConfirmaCodigoConDialogo;
    int ResDeCon = 0;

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
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdMnuMntos = nullptr;
    QTableWidget* Flex1 = nullptr;
    QLabel* lblNormas = nullptr;
    QGroupBox* frameLeyenda = nullptr;
    QLineEdit* txtClrActual = nullptr;
    QLineEdit* txtClrNormal = nullptr;

    // "P" entry state, any other mode the grid state.
    void PreparaPantalla(const QString& modo);
    // The grid's default layout; "P" stores it, any other mode loads the stored one.
    void GnArrayFlexDuplicaFinca(const QString& modo);
    const ArrayDtsCol& columnas() const { return m_columnas; }

    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void construye();
    QGroupBox* construyeLado(int i);

    // Code entry (frmDuplicaFincaCodigos.cpp).
    void cambioFinca(int i);
    void cambioSeccion(int i);
    void buscaSeccion(int i);
    void mensajeLado(int i, const QString& texto);
    void cuentaDeFinca(int i);
    void entraCaja(QLineEdit* caja);
    bool teclaCaja(QLineEdit* caja, QKeyEvent* k);
    bool compruebaCodigos();
    bool aviso(const QString& texto, QLineEdit* foco);
    bool pregunta(const QString& texto, QLineEdit* foco);

    void verFlex();
    bool RellenaFlexDuplicaFinca();
    void graba();
    void deshaz();
    void busca();
    void ponNormas(const QString& texto);
    DuplicacionFinca duplicacion() const;

    ArrayDtsCol m_columnas;
    QList<GrupoDuplica> m_grupos;
    RejillaResumen* m_rejilla = nullptr;
    bool m_primeraActivacion = true;
};

} // namespace velmor
