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

// The sheet in a scroll area, centred, at a zoom: the width of the sheet in the
// viewport, the whole sheet, or its real size (100 %).
class VisorHoja : public QScrollArea
{
    Q_OBJECT
public:
    enum class Zoom { Ancho, Pagina, Real };
    // margen: twips around the sheet.
    explicit VisorHoja(int margen, QWidget* parent = nullptr);

    HojaPantalla* hoja() const { return m_hoja; }
    // The paper in twips and what paints the sheet shown on it.
    void ponPapel(const QSize& twips);
    QSize papel() const { return m_papel; }
    void ponPintor(std::function<void(LienzoTwips&)> pinta) { m_pinta = std::move(pinta); }
    void ponZoom(Zoom z);
    Zoom zoom() const { return m_zoom; }
    // Pixels of the screen per twip at the zoom and the viewport's size.
    double escala() const;
    // Paints the sheet again at its size on screen.
    void redibuja();
    // What the scroll area takes besides the sheet at "Página": its frame and the margin.
    QSize holgura() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ajusta();
    HojaPantalla* m_hoja = nullptr;
    QWidget* m_lamina = nullptr;
    int m_margen = 0;
    QSize m_papel { 11906, 16838 };
    Zoom m_zoom = Zoom::Pagina;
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
    QPushButton* cmdZoom[3] = {}; // width, whole sheet, 100 %; none in a document preview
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
    // The sheet on the program's paper, the window at the size it opens at (a document
    // preview at its design size; a list at the size the user set, or one fitting its
    // screen), where it was left or centred (placement `version`, as ColocaFormulario),
    // within the screen's available area.
    void colocaVista(int version);
    // The size the user set for a list is remembered for the next opening.
    void done(int r) override;

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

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
    QSize m_abierta;
};

} // namespace velmor
