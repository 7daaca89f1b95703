#pragma once
// Preview of a list laid out by its list model, page by page; prints the page shown,
// all pages or a range. Any list print window may show it with its preview inputs.

#include "layouts/FunVisuLista.h"
#include "layouts/VentanaVistaPrevia.h"

#include <functional>

namespace velmor
{

class frmVisuLisListaAdo : public VentanaVistaPrevia
{
    Q_OBJECT
public:
    // The inputs belong to the opener and outlive the window.
    explicit frmVisuLisListaAdo(const EntradaVistaLista& entrada, QWidget* parent = nullptr);

    const ComposicionLista& composicion() const { return m_composicion; }
    int NdHojas() const override { return m_composicion.NdHojas(); }

    void done(int r) override;

protected:
    bool cargaModelo() override;
    void pintaHoja(int p, LienzoTwips& lienzo) override;
    bool imprimeHojas(int a, int b, int s) override;

private:
    ComposicionLista m_composicion;
    bool m_falloAvisado = false;
};

// Shows the list preview of the inputs modally: the listing code and model number of
// the list model, the window closed and released before it returns.
void AbreVistaLista(const EntradaVistaLista& entrada, const QString& queListado, const QString& queModelo);

} // namespace velmor
