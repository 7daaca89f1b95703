#pragma once
// Removal of a company from the installation: the confirmations, the deletion
// password, the company's rows of the shared base and its property base.

#include <QString>

namespace velmor
{

// Asks for the installation's key that confirms the deletion of a company
// (kClaveAnulaEmpresa); true when it was right.
bool PideClaveAnulaEmpresa();

// The delete button's guard and question; true when the deletion walk is to run.
bool ConfirmaAnulaEmpresa(const QString& clave);
// The deletion walk: password, warnings, the three questions on the rows (removed
// together in one transaction once all three are answered Yes), then the company's
// property base after the password again.
void BorraEmpresa(const QString& clave);

// Where the company's property base is: the name shown in the notices, and the local
// file (embedded engine) or schema (server engine).
struct BaseEmpresa {
    QString nombre;
    QString fichero;
    QString esquema;
};
BaseEmpresa DimeBaseKumEmpresa(const QString& clave);

} // namespace velmor
