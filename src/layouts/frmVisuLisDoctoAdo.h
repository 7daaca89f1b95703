#pragma once
// Preview of the documents a print window has prepared, sheet by sheet, laid out by a
// document model; prints the sheet shown, all sheets or a range.

#include "layouts/FunVisuDocto.h"
#include "layouts/VentanaVistaPrevia.h"

namespace velmor
{

class frmVisuLisDoctoAdo : public VentanaVistaPrevia
{
    Q_OBJECT
public:
    // The inputs belong to the opener and outlive the window.
    explicit frmVisuLisDoctoAdo(const EntradaVistaDocto& entrada, QWidget* parent = nullptr);

    const VistaDocto& vista() const { return m_vista; }
    int NdHojas() const override { return m_vista.NdHojas(); }

    void done(int r) override;

protected:
    bool cargaModelo() override;
    void pintaHoja(int p, LienzoTwips& lienzo) override;
    bool imprimeHojas(int a, int b, int s) override;

private:
    const EntradaVistaDocto& m_entrada;
    VistaDocto m_vista;
};

} // namespace velmor
