#include "accounting/CtrlConstantesKum.h"
#include "accounting/FunEmpresaPrueba.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/Mensajes.h"
#include "properties/FunMayoresFinca.h"
#include "properties/VentanasPropiedades.h"
#include "shell/Enlaces.h"
#include "shell/FunArranque.h"
#include "shell/FunPrincipal.h"
#include "shell/ModuloMain.h"
#include "shell/RespuestaQt.h"
#include "shell/frmBusca.h"
#include "shell/frmCamEmpreAdo.h"

#include <QFileInfo>

namespace {

// The company, fiscal year and user dialog, with the sign-in.
bool eligeEmpresa()
{
    velmor::frmCamEmpreAdo d(QApplication::activeWindow());
    d.exec();
    return !velmor::Estado().EjerDeTrabajo.isEmpty() && velmor::Estado().UsuarioIdentificado;
}

// The search dialog behind the windows' structured searches.
qint64 busca(const velmor::PeticionBusca& p)
{
    velmor::ReiniciaYfkSql();
    velmor::TipoYfkSql& y = velmor::YfkSql();
    y.ConexionBusca = p.conexion;
    y.Tabla = p.tabla;
    y.Campos = p.campos;
    y.CampoOrden = p.campoOrden;
    y.TipoCampo = p.tipoCampo;
    y.Operador = p.operador;
    y.ValorDesde = p.valorDesde;
    y.Condicion = p.condicion;
    y.ValoresCondicion = p.valores;
    velmor::LanzaBusca();
    return y.RecnoElegido > 0 ? y.RecnoElegido : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    velmor::AplicacionVelmor app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmor"));
    velmor::RespuestaQt responder;
    velmor::PonResponder(&responder);
    velmor::frmBusca::InstalaEnLanzaBusca();
    velmor::PonBuscador(busca);
    velmor::InstalaVentanasPropiedades();
    velmor::EnlacesSesion enlaces;
    enlaces.eligeEmpresa = eligeEmpresa;
    // The user signs in at every start, also when the day rule keeps the session.
    enlaces.identificaUsuario = eligeEmpresa;
    enlaces.compruebaConfiguracion = [] {
        if (!velmor::CompletaContabilidadDePrueba() || !velmor::CtrlConstantesKum())
            return false;
        velmor::PonMayoresDeSesion();
        return true;
    };
    velmor::PonEnlacesSesion(enlaces);
    velmor::Estado().NombrePrograma = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();

    int codigo = 0;
    try {
        const auto principal = velmor::Main();
        if (principal && principal->isVisible() && !velmor::ProgramaFinalizado())
            codigo = app.exec();
    } catch (const velmor::FinDelPrograma&) {
        // Ended at once by a step of the start or of the main window.
    }
    velmor::CierraSesionDeTrabajo();
    velmor::LiberaInstancia();
    return codigo;
}
