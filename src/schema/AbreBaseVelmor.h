#pragma once
// Opening of the control base (table versions) and of the shared base, with every
// shared table created, checked and brought to the program's layout.

#include <QString>

namespace velmor {

bool AbreBaseDeVelmor(bool exclusivo);
// On the embedded engine the control base's folder, made before any file is opened on
// its drive; false after the control base's two messages when it cannot be made.
bool CarpetaBaseDeVelmor();
bool OpQueTablas();
bool AbreBaseVelmor(bool exclusivo);

// The table steps of the shared base, in their order of use.
bool OpIdiomasAdo();
bool OpAutorizaAdo();
bool OpCambioAdo();
bool OpDivisasAdo();
bool OpDatNifAdo();
bool OpNw_EmpresasAdo();
bool OpPaisesAdo();
bool OpProvinciasAdo();
bool OpMunicipiosAdo();
bool OpUsuariosAdo();
bool OpIdentifAdo();
bool OpGranGuiaAdo();
bool OpAplicaEmpresa();
bool OpTblZonas();

// One-time repair of the towns of the tax-id directory; runs until its marker is "SI".
// False on a database failure, with the error pending; what it wrote before stays.
bool ReparaTxMuniEnDatNif();
bool HayTblZonas();
QString VlrIniTxtEspecialMedicos(const QString& modo, const QString& valor = QString());

} // namespace velmor
