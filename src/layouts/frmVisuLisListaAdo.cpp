/*
 * Shows a list in a modal preview window, with the composition object doing the loading, drawing
 * and printing behind the base window's steps. AbreVistaLista sets the listing code and model
 * before exec, because cargaModelo reads both, and done clears them after the window's position
 * and size are saved.
 */
#include "layouts/frmVisuLisListaAdo.h"

#include "core/Mensajes.h"
#include "shell/FunVentanas.h"

#include <QApplication>

namespace velmor
{

frmVisuLisListaAdo::frmVisuLisListaAdo(const EntradaVistaLista& entrada, QWidget* parent)
    : VentanaVistaPrevia(TipoVista::Lista, 100, parent)
    , m_composicion(entrada)
{
    setObjectName(QStringLiteral("frmVisuLisListaAdo"));
    // Never smaller than its design size.
    setMinimumSize(size());
    colocaVista(1);
    PrimeraVez = true;
    Cargado = true;
}

bool frmVisuLisListaAdo::cargaModelo() { return m_composicion.Carga(QueListado, QueModelo); }

void frmVisuLisListaAdo::pintaHoja(int p, LienzoTwips& lienzo)
{
    // A failure of the rows is shown once, not at every repaint.
    if (!m_composicion.ComponeHoja(p, lienzo) && !m_falloAvisado) {
        // Set before the error is shown: showing it can bring on a repaint that enters here again.
        m_falloAvisado = true;
        MuestraErrorProducido();
    }
}

bool frmVisuLisListaAdo::imprimeHojas(int a, int b, int s) { return m_composicion.ImprimeHojas(a, b, s); }

void frmVisuLisListaAdo::done(int r)
{
    GrabaPosicionYTamanoForm(this);
    QueListado.clear();
    QueModelo.clear();
    VentanaVistaPrevia::done(r);
}

void AbreVistaLista(const EntradaVistaLista& entrada, const QString& queListado, const QString& queModelo)
{
    frmVisuLisListaAdo w(entrada, QApplication::activeWindow());
    w.QueListado = queListado;
    w.QueModelo = queModelo;
    w.exec();
}

} // namespace velmor
