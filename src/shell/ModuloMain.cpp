/*
 * Carries the program from an empty session to a shown main window, or to nullptr when a closing
 * check fails. Main fills the shared session state under a splash, then lets FunInicial and
 * AbreVelmorDao decide whether the window is built.
 */
#include "shell/ModuloMain.h"

#include "core/Estado.h"
#include "core/FunMotorBase.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/VelmorDao.h"
#include "schema/AbreBaseKum.h"
#include "shell/FunArranque.h"
#include "shell/frmInicialAdo.h"

#include <QFont>

namespace velmor
{

void SustituyeFuentes()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

std::unique_ptr<AAA_PrincipalAdo> Main()
{
    EstadoSesion& e = Estado();
    e.ArrAplicaVersiones = { QStringLiteral("200101"), QStringLiteral("KUM") };
    // Qt consults substitutions when it looks up a font, so they go in before the first window is
    // built.
    SustituyeFuentes();
    bool ok = false;
    {
        // Closed whatever happens, also when a step ends the program.
        frmInicialAdo splash;
        splash.show();
        e.PathRaizDatos = DimePathRaizDatos();
        e.DiscoComodos = DimeDiscoComodos();
        e.MotorDeBase = PideMotorBases();
        e.DiscoVelmor = DimeDiscoVelmor();
        e.DiscoDalVex = DimeDiscoBaseDalVex();
        e.DiscoKum = DimeDiscoKum();
        // The && leaves AbreVelmorDao out when FunInicial returns false.
        ok = FunInicial() && AbreVelmorDao(false);
        splash.close();
    }
    if (!ok)
        return nullptr;
    auto principal = std::make_unique<AAA_PrincipalAdo>();
    principal->Muestra();
    return principal;
}

} // namespace velmor
