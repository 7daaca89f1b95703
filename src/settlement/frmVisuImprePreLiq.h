#pragma once
// Preview of a printed pre-settlement, page by page; prints the page shown, all
// pages or a range on the program's printer.

#include "layouts/VentanaVistaPrevia.h"
#include "settlement/DocumentoTwips.h"

#include <functional>

namespace velmor
{

class frmVisuImprePreLiq : public VentanaVistaPrevia
{
    Q_OBJECT
public:
    // The document belongs to the opener and outlives the window.
    explicit frmVisuImprePreLiq(const DocumentoTwips& documento, QWidget* parent = nullptr);

    int NdHojas() const override { return m_documento.NdHojas(); }
    void done(int r) override;

protected:
    bool cargaModelo() override { return true; }
    void pintaHoja(int p, LienzoTwips& lienzo) override { m_documento.PintaHoja(p, lienzo); }
    bool imprimeHojas(int a, int b, int s) override { return m_documento.Imprime(a, b, s); }

private:
    const DocumentoTwips& m_documento;
};

// Shows the preview of the document modally (the listing and model in its title).
// Test seam: a test puts its own opener, and gets back the one it replaced.
using AbridorVistaImprePreLiq
    = std::function<void(const DocumentoTwips& documento, const QString& listado, const QString& modelo)>;
AbridorVistaImprePreLiq PonAbridorVistaImprePreLiq(AbridorVistaImprePreLiq a);
void AbreVistaImprePreLiq(const DocumentoTwips& documento, const QString& listado, const QString& modelo);

} // namespace velmor
