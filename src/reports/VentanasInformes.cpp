#include "reports/VentanasInformes.h"

#include "accounting/FunConsultasConta.h"
#include "reports/YfkCTdocAdo.h"
#include "reports/YfkCTextAdo.h"
#include "reports/YfkCTmvAdo.h"
#include "shell/Enlaces.h"

#include <QApplication>

namespace velmor
{

namespace
{

// From the menu nothing is handed over: each window opens on its selection panel.
template <class Ventana>
void abre()
{
    DatosConsulta().CodigoConsulta.clear();
    DatosConsulta().SeccionConsulta = QStringLiteral(" ");
    Ventana w(QApplication::activeWindow());
    w.exec();
}

} // namespace

void InstalaVentanasInformes()
{
    PonAbridorVentana(QStringLiteral("YfkCTextAdo"), abre<YfkCTextAdo>);
    PonAbridorVentana(QStringLiteral("YfkCTdocAdo"), abre<YfkCTdocAdo>);
    PonAbridorVentana(QStringLiteral("YfkCTmvAdo"), abre<YfkCTmvAdo>);
}

} // namespace velmor
