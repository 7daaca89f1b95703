#pragma once
// State of the working session: company, fiscal years, user, engine, data root,
// drive letters, the table versions the program expects and the session's bases.

#include "core/Sesion.h"

#include <QString>
#include <QStringList>

namespace velmor {

struct EstadoSesion {
    // Empty until the session signs in.
    QString KeyEmpActiva;
    QString KeyUsuActivo;
    QString EjerDeTrabajo;
    QString AnnoEjerAnte;
    QString AnnoEjerActu;
    // True once the user has signed in with the password in this run.
    bool UsuarioIdentificado = false;

    // Ledger roots of the application for the working company, set by the
    // configuration check.
    QString MayorDescuadres;
    QString MayorAdministrador;
    QString MayorBancoFinca;
    QString MayorClientes;
    QString MayorDeposito;
    QString MayorProvisionFondos;
    QString MayorReservaLegal;
    QString MayorFinca;
    QString MayorPropietario;
    // The working company's display name and its two abbreviations, set by the
    // main window's header.
    QString TxEmpActiva;
    QString TxAbr1EmpActiva;
    QString TxAbr2EmpActiva;

    QString MotorDeBase;                                     // "A97", "A2000" or "SQL"
    QString PathRaizDatos = QStringLiteral(":\\Velmor.Win\\"); // follows a drive letter
    QString DiscoVelmor;
    QString DiscoKum;
    QString DiscoDalVex;
    QString DiscoComodos;
    // Name of the running program file, without extension.
    QString NombrePrograma = QStringLiteral("velmor");

    // Application code and version tag first, then (expected version, table) pairs.
    QStringList ArrAplicaVersiones = {QStringLiteral("200101"), QStringLiteral("KUM")};

    Sesion* sesion = nullptr;
    Base ConexionVelmor;   // shared base
    Base ConexionControl;  // control base (table versions)
    Base ConexionDalVex;   // accounting base
    Base ConexionBaseList; // column-report store
    Base BaseListaTbq;     // layout models, shared by every company
    Base BaseComodos;      // workstation scratch base
    Base DaoBaseKum;       // property base of the working company
    Base DaoBaseLiqDeFin;  // settlement base of the fiscal year in use
    QList<Base> BasesLiqDeFin; // settlement bases open on the session, one per fiscal year

    QString CodigoAplicacion() const { return ArrAplicaVersiones.value(1); }
    // Adds an expected version for a table.
    void AnadeVersion(const QString& version, const QString& tabla) { ArrAplicaVersiones << version << tabla; }
};

// The program's one session state; tests reset it with ReiniciaEstado.
EstadoSesion& Estado();
void ReiniciaEstado();

} // namespace velmor
