#pragma once
// Preview of the documents a print window has prepared, sheet by sheet, laid out by a
// document model; prints the sheet shown, all sheets or a range.

#include "layouts/FunVisuDocto.h"

#include <QDialog>
#include <QImage>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace velmor
{

// The sheet on screen: the picture painted for the sheet shown.
class HojaPantalla : public QWidget
{
    Q_OBJECT
public:
    explicit HojaPantalla(QWidget* parent = nullptr);
    void ponImagen(const QImage& imagen);
    const QImage& imagen() const { return m_imagen; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage m_imagen;
};

class frmVisuLisDoctoAdo : public QDialog
{
    Q_OBJECT
public:
    // The inputs belong to the opener and outlive the window.
    explicit frmVisuLisDoctoAdo(const EntradaVistaDocto& entrada, QWidget* parent = nullptr);

    QString QueListado;
    QString QueModelo;

    QScrollArea* frameDeLaPicture = nullptr;
    HojaPantalla* PicHoja = nullptr;
    QGroupBox* sspDirecPag = nullptr;
    QPushButton* cmdDirecHoja[4] = {};
    QLabel* lblNdHoja = nullptr;
    QGroupBox* frameProg = nullptr;
    QRadioButton* optListHoja[3] = {};
    QLabel* lblDeA[2] = {};
    QLineEdit* txtDeA[2] = {};
    QPushButton* cmdImprime = nullptr;
    QPushButton* cmdSalir = nullptr;

    // The first activation: reads and checks the model and shows the last sheet. False
    // when the window closes after its message. Later calls do nothing.
    bool activa();
    // The print button; true when sheets were printed.
    bool imprime();
    // Shows sheet n (the label and the picture).
    void ponHoja(int n);

    const VistaDocto& vista() const { return m_vista; }
    int NdHojas() const { return m_vista.NdHojas(); }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    void muestraHoja();
    void direcHoja(int boton);
    void opcion(int i);
    void entraNdHoja(int i);
    void recuerda(int i);
    QueImprimir queImprimir() const;

    const EntradaVistaDocto& m_entrada;
    VistaDocto m_vista;
    bool PrimeraVez = false;
    bool Cargado = false;
    QString m_recordado[2];
};

} // namespace velmor
