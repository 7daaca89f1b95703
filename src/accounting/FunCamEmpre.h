#pragma once
// Opening a working session: company with its password, fiscal year and user with
// the user's password. The lists, the rules of the working year, the sign-in and
// the last session kept in the workstation's settings ("UlSesion").

#include <QDate>
#include <QString>
#include <QStringList>

namespace velmor
{

// List entry: the key in capitals padded to 12 characters, then the name.
QString EntradaLista(const QString& clave, const QString& nombre);
QString ClaveEmpresaDeEntrada(const QString& entrada);
QString NombreEmpresaDeEntrada(const QString& entrada);
QString ClaveUsuarioDeEntrada(const QString& entrada);

// Brings the company tables of the shared base up to date (obsolete column of
// Nw_Empresas, program column of AplicaEmpresa, rows of "PRUEBA" and "SYSTEM" for
// this program); a failing step shows its message and leaves its table as it was.
void ActualizaTablasEmpresas();
// Companies with a main address that work with this program, ascending; when none,
// every company with a main address. Empty when there is none at all.
QStringList EntradasEmpresas();
// Users but the row of Recno 0, ascending; empty when there is none.
QStringList EntradasUsuarios();

bool EsEmpresaSystem(const QString& empresa);
// First two characters of the application's "Iniciada" of a company ("NO" when new).
QString IniciadaKum(const QString& empresa);

// Year proposed when the dialog opens, for the session's company.
QString EjercicioAlCargar(const QDate& hoy = QDate::currentDate());
// Year proposed for an initiated company once chosen; loads its accounting
// constants first (which may end the program).
QString EjercicioDeEmpresaIniciada(const QDate& hoy = QDate::currentDate());

// No working year, in the session and in the workstation's settings.
void AnulaEjercicioSesion();

// Typed password against its stored form: nothing stored lets only an empty box
// pass; otherwise the text in capitals must match the salted hash.
bool ClaveCorrecta(const QString& tecleada, const QString& guardada);

// Where the dialog puts the focus after "Aceptar" stops.
enum class FocoCamEmpre { Ninguno, Empresas, PaswEmp, NdEjer, Usuarios, PaswUsu };
enum class FinCamEmpre {
    SigueAbierta, // a check failed: the dialog stays open
    Aceptada,     // the session is open
    SinSesion,    // the dialog closes without a working year
};

// What the dialog holds when "Aceptar" is pressed; the lists' keys are the session's
// KeyEmpActiva and KeyUsuActivo.
struct DatosCamEmpre {
    bool hayEmpresa = false;
    bool hayUsuario = false;
    QString paswEmp;
    QString paswUsu;
    QString ndEjer;          // may come back without its surrounding blanks
    bool noIniciada = false; // the "not initiated" note is shown; may be set
};

struct RespuestaCamEmpre {
    FinCamEmpre fin = FinCamEmpre::SigueAbierta;
    FocoCamEmpre foco = FocoCamEmpre::Ninguno;
};

// The checks of "Aceptar", the rules of the working year, the first passwords of
// the chief user and of "SYSTEM", the session stored and the accounting's check of
// the years.
RespuestaCamEmpre AceptaCamEmpre(DatosCamEmpre& d, const QDate& hoy = QDate::currentDate());

// "Cancelar": true when the user confirms leaving without a session, which is then
// annulled.
bool CancelaCamEmpre();

// Whether the notice of the constants is shown as the dialog closes: a working year
// chosen for a company (not "SYSTEM") where the application is not initiated.
bool MuestraAvisoConstantes();

} // namespace velmor
