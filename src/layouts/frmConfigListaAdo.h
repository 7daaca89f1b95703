#pragma once
// The list layout designer: a listing and two models chosen in the upper band, the
// model read onto a sheet of the printer's page, edited and saved as a model.

#include "layouts/FunConfigLista.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QMenu;
class QPrinter;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabBar;

namespace velmor
{

class HojaListaWidget;

class frmConfigListaAdo : public QDialog
{
    Q_OBJECT
public:
    explicit frmConfigListaAdo(QWidget* padre = nullptr);
    ~frmConfigListaAdo() override;

    // Set by the opener before the window shows; empty leaves the listing to choose.
    QString QueListado;
    // The model the opener proposes to read; may be empty.
    QString ModeloInicial;

    QFrame* frameCombos = nullptr;
    QComboBox* cmbListados[3] = {};
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdMod = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdAnula = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdRayas = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdImprime = nullptr;
    QTabBar* sstHojas = nullptr;
    QScrollArea* frameDeLaPicture = nullptr;
    HojaListaWidget* PictureHoja = nullptr;
    QLabel* lblNormas = nullptr;

    HojaLista& hoja() { return m_hoja; }
    bool editando() const { return m_editando; }

    void PreparaModoPantalla(const QString& modo);
    void HabilitaBotonesLista();
    void ReiniciaDisenoLista();
    // The sheet changed: the save button on, the sheet repainted.
    void HojaCambiada();
    // The pop-up menu of an element (a label, a special line 951..962, or 700 + a
    // grid column), built afresh; the window pops it up at the mouse.
    QMenu* MenuDe(int elemento);
    void CambiarFuente(const QString& zona, int n);
    void CambiarTexto(const QString& zona, int n);
    // The in-place editor and the element it edits.
    QLineEdit* txtMovil = nullptr;
    int IndiceEnEdicion = 0;
    void TeclaEdicion(int tecla);

    void reject() override;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void primeraActivacion();
    void llenaListados();
    void llenaModelos();
    void modifica();
    void graba();
    void anula();
    void deshaz();
    void rayas();
    void imprime();
    void pestana(int tab);
    void muestraHoja();

    HojaLista m_hoja;
    QString m_textoEdicion;
    QMenu* m_menu = nullptr;
    QSize m_minimo;  // as designed: the smallest editing size
    QSize m_edicion; // the editing size, kept from the user's resizing
    bool m_primera = true;
    bool m_editando = false;
};

// The common dialogs of the designer: the printer of the test print (true when
// confirmed, the printer then set). Unset ones are Qt's.
struct DialogosConfigLista {
    std::function<bool(QPrinter& impresora, QWidget* padre)> impresora {};
    // The font and colour dialog on the element's (true when confirmed).
    std::function<bool(FuenteTwips& fuente, qint32& color, QWidget* padre)> fuente {};
};
// Installs the dialogs of a test; returns the previous ones.
DialogosConfigLista PonDialogosConfigLista(DialogosConfigLista d);

// Opens the designer modally on a listing (empty: any) and the model to read.
void AbreConfigLista(const QString& listado = QString(), const QString& modelo = QString());
// The registration: the opener of the reserved-programs panel.
void InstalaConfigLista();

} // namespace velmor
