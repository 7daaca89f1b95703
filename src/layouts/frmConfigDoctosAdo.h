#pragma once
// The document layout designer: a document and two models chosen in the upper band,
// the model read onto a sheet of the printer's page, its first document edited and
// saved as a model, the sheet test-printed.

#include "layouts/FunConfigDoctos.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace velmor
{

class HojaDoctoWidget;

class frmConfigDoctosAdo : public QDialog
{
    Q_OBJECT
public:
    explicit frmConfigDoctosAdo(QWidget* padre = nullptr);
    ~frmConfigDoctosAdo() override;

    // Set by the opener before the window shows; empty leaves the document to choose.
    QString QueListado;

    QFrame* frameCombos = nullptr;
    QComboBox* cmbListados[3] = {};
    QPushButton* cmdAnula = nullptr;
    QPushButton* cmdMod = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdImprime = nullptr;
    QPushButton* cmdSalir = nullptr;
    QLabel* lblNormas = nullptr;
    QScrollArea* frameDeLaPicture = nullptr;
    HojaDoctoWidget* PictureHoja = nullptr;
    QLineEdit* txtMovil = nullptr;

    HojaDocto& hoja() { return m_hoja; }
    bool editando() const { return m_editando; }

    void CambiaModoDisenoDocto(const QString& modo);
    void HabilitaBotonesDocto();
    void ReiniciaDisenoDocto();
    // The sheet changed: the save button on, the sheet repainted.
    void HojaCambiada();
    // The pop-up menu of a field (mnuLabeles) or of the frontier (mnuTrozos, el 0),
    // prepared for it; the window pops it up at the mouse.
    QMenu* MenuDe(int el);
    void CambiarTextoDocto(int campo);
    void CambiarFuenteDocto(int campo);
    // The in-place editor's Enter and Escape.
    void TeclaEdicion(int tecla);
    int ElementoEnMenu = 0;

    void reject() override;
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void primeraActivacion();
    void llenaModelos();
    void modifica();
    void graba();
    void anula();
    void deshaz();
    void imprime();
    void muestraHoja();

    HojaDocto m_hoja;
    QString m_textoEdicion;
    QMenu* m_menu = nullptr;
    bool m_primera = true;
    bool m_editando = false;
};

// The common dialogs of the designer: the printer of the test print (true when
// confirmed) and the font and colour dialog. Unset ones are Qt's.
struct DialogosConfigDoctos {
    std::function<bool(QPrinter& impresora, QWidget* padre)> impresora {};
    std::function<bool(FuenteTwips& fuente, qint32& color, QWidget* padre)> fuente {};
};
// Installs the dialogs of a test; returns the previous ones.
DialogosConfigDoctos PonDialogosConfigDoctos(DialogosConfigDoctos d);

// Opens the designer modally on a document code (empty: any).
void AbreConfigDoctos(const QString& documento = QString());
// The registration: the opener of the reserved-programs panel and of the print windows.
void InstalaConfigDoctos();

} // namespace velmor
