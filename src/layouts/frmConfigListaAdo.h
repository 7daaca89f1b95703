#pragma once
// The list layout designer: a listing and two models chosen in the upper band, the
// model read onto a sheet of the printer's page, edited and saved as a model.

#include "layouts/DisenadorModelo.h"
#include "layouts/FunConfigLista.h"

class QFrame;
class QScrollBar;
class QTabWidget;

namespace velmor
{

class HojaListaWidget;

class frmConfigListaAdo : public DisenadorModelo
{
    Q_OBJECT
public:
    explicit frmConfigListaAdo(QWidget* padre = nullptr);
    ~frmConfigListaAdo() override;

    QPushButton* cmdRayas = nullptr;
    QTabWidget* sstHojas = nullptr;
    // They move the sheet inside its viewport, 300 twips beyond each edge of the page.
    QScrollBar* scbHor = nullptr;
    QScrollBar* scbVer = nullptr;
    QFrame* frameBotones = nullptr;
    QFrame* frameSalir = nullptr;
    HojaListaWidget* PictureHoja = nullptr;

    HojaLista& hoja() { return m_hoja; }

    void PreparaModoPantalla(const QString& modo);
    void HabilitaBotonesLista();
    void ReiniciaDisenoLista();
    // The pop-up menu of an element (a label, a special line 951..962, or 700 + a
    // grid column), built afresh; the window pops it up at the mouse.
    QMenu* MenuDe(int elemento) override;
    void CambiarFuente(const QString& zona, int n);
    void CambiarTexto(const QString& zona, int n);
    // The element the in-place editor edits.
    int IndiceEnEdicion = 0;

    void done(int r) override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void primeraActivacion() override;
    bool llenaModelos() override;
    bool llenaListados() override;
    void ponModo(const QString& modo) override { PreparaModoPantalla(modo); }
    void reinicia() override { ReiniciaDisenoLista(); }
    bool& cambiado() override { return m_hoja.Cambiado; }
    void aplicaEdicion(const QString& texto) override;
    // The buttons in their order on the window, then the sheet's tabs.
    void graba() override;
    void anula() override;
    void rayas();
    void imprime() override;
    void pestana(int tab);
    // The editing band's frames and the sheet's viewport at the window's size.
    void colocaBanda();
    // The sheet at minus the scroll bars' values (twips).
    void ponHoja();

    HojaLista m_hoja;
    QSize m_minimo;  // as designed: the smallest editing size
    QSize m_edicion; // the editing size, kept from the user's resizing
};

// The common dialogs of the designer: the printer of the test print and the font and
// colour dialog (a test seam: the test's dialogs instead of Qt's).
using DialogosConfigLista = DialogosDisenador;
// Installs the dialogs of a test; returns the previous ones.
DialogosConfigLista PonDialogosConfigLista(DialogosConfigLista d);

// Opens the designer modally on a listing (empty: any).
void AbreConfigLista(const QString& listado = QString());
// The registration: the opener of the reserved-programs panel.
void InstalaConfigLista();

} // namespace velmor
