/*
 * Shows prepared documents in a modal preview by passing the base window's loading, drawing and
 * printing steps to the document functions. All of them work on one shared structure, m_vista,
 * which the constructor ties to the opener's inputs and cargaModelo completes with the listing
 * code and model. AbreVistaDocto sets those two texts before exec, unless a replacement opener has
 * been installed, which then takes the whole call.
 */
#include "layouts/frmVisuLisDoctoAdo.h"

#include "shell/FunVentanas.h"

#include <QApplication>
#include <utility>

namespace velmor
{

namespace
{

AbridorVistaDocto& abridorVistaDocto()
{
    static AbridorVistaDocto a;
    return a;
}

} // namespace

frmVisuLisDoctoAdo::frmVisuLisDoctoAdo(const EntradaVistaDocto& entrada, QWidget* parent)
    : VentanaVistaPrevia(TipoVista::Documento, 300, parent)
    , m_entrada(entrada)
{
    setObjectName(QStringLiteral("frmVisuLisDoctoAdo"));
    m_vista.entrada = &m_entrada;

    colocaVista(0);
    PrimeraVez = true;
    Cargado = true;
}

bool frmVisuLisDoctoAdo::cargaModelo()
{
    m_vista.QueListado = QueListado;
    m_vista.QueModelo = QueModelo;
    return CargaModeloDocto(m_vista);
}

void frmVisuLisDoctoAdo::pintaHoja(int p, LienzoTwips& lienzo)
{
    // Cleared for each sheet drawn, whereas the list preview keeps its own flag set.
    m_vista.falloAvisado = false;
    PintaHojaDocto(m_vista, p, lienzo);
}

bool frmVisuLisDoctoAdo::imprimeHojas(int a, int b, int s) { return ImprimeHojasDocto(m_vista, a, b, s); }

void frmVisuLisDoctoAdo::done(int r)
{
    GrabaPosicionForm(this);
    QueListado.clear();
    QueModelo.clear();
    VentanaVistaPrevia::done(r);
}

AbridorVistaDocto PonAbridorVistaDocto(AbridorVistaDocto a)
{
    // Hands back the former opener, so a caller can restore it.
    return std::exchange(abridorVistaDocto(), std::move(a));
}

void AbreVistaDocto(const EntradaVistaDocto& entrada, const QString& queListado, const QString& queModelo)
{
    if (abridorVistaDocto()) {
        abridorVistaDocto()(entrada, queListado, queModelo);
        return;
    }
    frmVisuLisDoctoAdo w(entrada, QApplication::activeWindow());
    w.QueListado = queListado;
    w.QueModelo = queModelo;
    w.exec();
}

} // namespace velmor
