/*
 * Opens the modal preview of a pre-settlement, or hands the request to a replacement opener when
 * one has been put.
 */
#include "settlement/frmVisuImprePreLiq.h"

#include "shell/FunVentanas.h"

#include <QApplication>

namespace velmor
{

namespace
{

AbridorVistaImprePreLiq& abridor()
{
    static AbridorVistaImprePreLiq a;
    return a;
}

} // namespace

frmVisuImprePreLiq::frmVisuImprePreLiq(const DocumentoTwips& documento, QWidget* parent)
    : VentanaVistaPrevia(TipoVista::Lista, 100, parent)
    , m_documento(documento)
{
    setObjectName(QStringLiteral("frmVisuImprePreLiq"));
    setMinimumSize(size());
    colocaVista(1);
    PrimeraVez = true;
    Cargado = true;
}

void frmVisuImprePreLiq::done(int r)
{
    // Stored before the base class ends the dialog.
    GrabaPosicionYTamanoForm(this);
    VentanaVistaPrevia::done(r);
}

AbridorVistaImprePreLiq PonAbridorVistaImprePreLiq(AbridorVistaImprePreLiq a)
{
    // After the swap the parameter holds the former opener; putting that one back restores the
    // earlier behaviour, and an empty one brings back the real window.
    std::swap(abridor(), a);
    return a;
}

void AbreVistaImprePreLiq(const DocumentoTwips& documento, const QString& listado, const QString& modelo)
{
    if (abridor()) {
        abridor()(documento, listado, modelo);
        return;
    }
    // The window keeps only a reference to the document, which holds because exec returns after it
    // closes.
    frmVisuImprePreLiq w(documento, QApplication::activeWindow());
    w.QueListado = listado;
    w.QueModelo = modelo;
    w.exec();
}

} // namespace velmor
