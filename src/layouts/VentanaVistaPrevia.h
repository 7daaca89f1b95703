#pragma once
// The window both previews share: the sheet on screen in a scroll area, the navigation
// between sheets, what to print (the sheet shown, all, a range) with its range inputs,
// and the print and exit buttons. A document or list preview supplies the model, the
// painting of a sheet and the print run.

#include "layouts/FunVistaPrevia.h"

#include <QDialog>
#include <QImage>
#include <QScrollArea>
#include <functional>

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

// The paper of the program's printer in twips; A4 when it has none.
QSize PapelHojaTwips();

class LienzoTwips;

// The sheet in a scroll area at its paper's size, its top left corner `margen` twips
// inside the viewport; scrolled to the end, its right and lower edges meet the
// viewport's. Never centred.
class VisorHoja : public QScrollArea
{
    Q_OBJECT
public:
    explicit VisorHoja(int margen, QWidget* parent = nullptr);

    HojaPantalla* hoja() const { return m_hoja; }
    // The paper in twips and what paints the sheet shown on it.
    void ponPapel(const QSize& twips);
    QSize papel() const { return m_papel; }
    void ponPintor(std::function<void(LienzoTwips&)> pinta) { m_pinta = std::move(pinta); }
    // Paints the sheet again.
    void redibuja();

private:
    void ajusta();
    HojaPantalla* m_hoja = nullptr;
    QWidget* m_lamina = nullptr;
    QSize m_papel { 11906, 16838 };
    std::function<void(LienzoTwips&)> m_pinta;
};

class VentanaVistaPrevia : public QDialog
{
    Q_OBJECT
public:
    QString QueListado;
    QString QueModelo;

    VisorHoja* frameDeLaPicture = nullptr;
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

    // The first activation: loads and checks the model and shows the first sheet (the
    // last one of a document preview). False when the window closes after its message.
    // Later calls do nothing.
    bool activa();
    // The print button; true when sheets were printed.
    bool imprime();
    // Shows sheet n (the label and the picture).
    void ponHoja(int n);
    virtual int NdHojas() const = 0;

protected:
    // margen: twips around the sheet in its scroll area.
    VentanaVistaPrevia(TipoVista tipo, int margen, QWidget* parent);
    // Loads and checks the model; false after its message.
    virtual bool cargaModelo() = 0;
    virtual void pintaHoja(int p, LienzoTwips& lienzo) = 0;
    virtual bool imprimeHojas(int a, int b, int s) = 0;
    // The sheet on the paper of the program's printer.
    void ajustaHoja();
    // The sheet on the program's paper and the window placed (placement `version`): a
    // document preview at its design size where it was left, a list where it was left
    // at the size it was left at; within the screen's available area.
    void colocaVista(int version);

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // Escape that no range input took closes nothing: the window lives until Salir.
    void keyPressEvent(QKeyEvent* e) override;

    bool PrimeraVez = false;
    bool Cargado = false;

private:
    void construye(int margen);
    void muestraHoja();
    void direcHoja(int boton);
    void opcion(int i);
    void entraNdHoja(int i);
    void recuerda(int i);
    QueImprimir queImprimir() const;

    TipoVista m_tipo;
    QString m_recordado[2];
};

} // namespace velmor
