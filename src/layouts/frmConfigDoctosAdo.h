#pragma once
// The document layout designer: a document and two models chosen in the upper band,
// the model read onto a sheet of the printer's page, its first document edited and
// saved as a model, the sheet test-printed.

#include "layouts/DisenadorModelo.h"
#include "layouts/FunConfigDoctos.h"

namespace velmor
{

class HojaDoctoWidget;

class frmConfigDoctosAdo : public DisenadorModelo
{
    Q_OBJECT
public:
    explicit frmConfigDoctosAdo(QWidget* padre = nullptr);
    ~frmConfigDoctosAdo() override;

    HojaDoctoWidget* PictureHoja = nullptr;

    HojaDocto& hoja() { return m_hoja; }

    void CambiaModoDisenoDocto(const QString& modo);
    void HabilitaBotonesDocto();
    void ReiniciaDisenoDocto();
    // The pop-up menu of a field (mnuLabeles) or of the frontier (mnuTrozos, el 0),
    // prepared for it; the window pops it up at the mouse.
    QMenu* MenuDe(int el) override;
    void CambiarTextoDocto(int campo);
    void CambiarFuenteDocto(int campo);
    int ElementoEnMenu = 0;

    void done(int r) override;

private:
    void primeraActivacion() override;
    void ponModo(const QString& modo) override { CambiaModoDisenoDocto(modo); }
    void reinicia() override { ReiniciaDisenoDocto(); }
    bool llenaModelos() override;
    bool llenaListados() override;
    void aplicaEdicion(const QString& texto) override;
    bool& cambiado() override { return m_hoja.Cambiado; }
    void graba() override;
    void anula() override;
    void imprime() override;

    HojaDocto m_hoja;
};

// The common dialogs of the designer: the printer of the test print and the font and
// colour dialog (a test seam: the test's dialogs instead of Qt's).
using DialogosConfigDoctos = DialogosDisenador;
// Installs the dialogs of a test; returns the previous ones.
DialogosConfigDoctos PonDialogosConfigDoctos(DialogosConfigDoctos d);

// Opens the designer modally on a document code (empty: any).
void AbreConfigDoctos(const QString& documento = QString());
// The registration: the opener of the reserved-programs panel and of the print windows.
void InstalaConfigDoctos();

} // namespace velmor
