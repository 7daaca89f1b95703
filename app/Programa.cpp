#include "app/Programa.h"

#include "accounting/CtrlConstantesKum.h"
#include "accounting/FunCuentas.h"
#include "accounting/FunEmpresaPrueba.h"
#include "accounting/FunTitulosTxt.h"
#include "core/ClavesInstalacion.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "import/VentanasImporta.h"
#include "layouts/FunConfImpre.h"
#include "layouts/FunListaTbq.h"
#include "layouts/frmConfigDoctosAdo.h"
#include "layouts/frmConfigListaAdo.h"
#include "layouts/ModelosBase.h"
#include "mail/VentanasCorreo.h"
#include "platform/Llavero.h"
#include "properties/FunMayoresFinca.h"
#include "properties/VentanasPropiedades.h"
#include "receipts/VentanasRecibos.h"
#include "ledger/VentanasContabilidad.h"
#include "reports/FlsListadosAdo.h"
#include "reports/ModBaselistTransitorio.h"
#include "masters/VentanasMaestros.h"
#include "workbooks/VentanasHojas.h"
#include "schema/FlsDalVexTitulos.h"
#include "settlement/VentanasLiquidacion.h"
#include "shell/AyudaParticularxPuesto.h"
#include "shell/Enlaces.h"
#include "shell/EnterEnBotones.h"
#include "shell/FunPrincipal.h"
#include "shell/RespuestaQt.h"
#include "shell/TraduccionesQt.h"
#include "shell/frmBusca.h"
#include "shell/frmCamEmpreAdo.h"
#include "shell/frmConfFlexAdo.h"
#include "shell/frmInicialAdo.h"
#include "shell/frmPasswordsAdo.h"
#include "users/VentanasUsuarios.h"

#include <QApplication>

namespace velmor
{

namespace
{

// The company, fiscal year and user dialog, with the sign-in.
bool eligeEmpresa()
{
    frmCamEmpreAdo d(QApplication::activeWindow());
    d.exec();
    return !Estado().EjerDeTrabajo.isEmpty() && Estado().UsuarioIdentificado;
}

// An account's bank notes in the notes window.
void ventanaNotas(const NotasAMostrar& n) { MuestraNotasFijas(n.QuienMeLlama, n.caption, n.txtNotas); }

} // namespace

void InstalaPrograma()
{
    static RespuestaQt responder;
    PonResponder(&responder);
    CargaTraduccionesQt();
    EnterPulsaBotones();
    frmBusca::InstalaEnLanzaBusca();
    PonBuscador(LanzaBuscaYfkSql);
    PonTituloInicial(frmInicialAdo::PonTitulo);
    PonVentanaNotas(ventanaNotas);
    PonGrabaTitulosTxt(GrabaTitulosTxtEn);
    PonPideClaveInstalacion(PideClaveConDialogo);
    PonLlavero(&LlaveroDelSistema());
    PonAbridorVentana(QStringLiteral("frmConfFlexAdo"), [] {
        frmConfFlexAdo w(QApplication::activeWindow());
        w.exec();
    });
    InstalaVentanasMaestros();
    InstalaVentanasContabilidad();
    InstalaVentanasPropiedades();
    InstalaVentanasLiquidacion();
    InstalaVentanasRecibos();
    InstalaVentanasCorreo();
    InstalaVentanasUsuarios();
    InstalaVentanasImporta();
    InstalaVentanasHojas();
    InstalaConfImpre();
    InstalaConfigLista();
    InstalaConfigDoctos();
    // The personal notes live in the column-report store.
    PonAbridorVentana(QStringLiteral("AyudaParticularxPuesto"), [] {
        AyudaParticularxPuesto w(QApplication::activeWindow());
        w.exec();
    });

    EnlacesSesion enlaces;
    enlaces.eligeEmpresa = eligeEmpresa;
    // The user signs in at every start, also when the day rule keeps the session.
    enlaces.identificaUsuario = eligeEmpresa;
    enlaces.compruebaConfiguracion = [] {
        if (!CompletaContabilidadDePrueba() || !CtrlConstantesKum())
            return false;
        PonMayoresDeSesion();
        return true;
    };
    InstalaModelosBase();
    // The base models left for later at the main window's load (the base currency's
    // decimals could not be read yet) are written once the accounting constants are
    // loaded; a model that fails fails the opening.
    enlaces.abreListaTbq
        = [](const QString& disco) { return AbreBaseListaTbq(disco, false) && SiembraModelosAplazados(); };
    enlaces.abreBaseList = [] { return AbreBaseList(Estado().DiscoDalVex, false); };
    enlaces.abreBaselistDao = [] { return AbreBaselistDao(false); };
    PonEnlacesSesion(enlaces);
}

} // namespace velmor
