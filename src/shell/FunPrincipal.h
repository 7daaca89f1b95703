#pragma once
// Life of the main window as an explicit state machine: the loading settles the
// working fiscal year and the session, each activation opens the working company's
// bases in their fixed order when the company changed, and the closing asks and
// closes every base. The window supplies what is drawn (VistaPrincipal); the session
// dialog, the sign-in and the configuration check come through EnlacesSesion.

#include <QDate>
#include <QString>
#include <functional>

namespace velmor
{

struct EnlacesSesion {
    // The company, fiscal year and user dialog with the user's sign-in; a session was
    // chosen when it answers true and EjerDeTrabajo is set afterwards.
    std::function<bool()> eligeEmpresa {};
    // Sign-in of the user of the session taken over from the last start; false: the
    // session does not open.
    std::function<bool()> identificaUsuario {};
    // The working company's configuration checked against its accounting; false
    // after its own messages.
    std::function<bool()> compruebaConfiguracion {};
    // Opens the layout base on the drive given (at the loading and in the opening
    // chain); false after its messages. Without it there is no layout base to open.
    std::function<bool(const QString& disco)> abreListaTbq {};
    // Opens the column-report store in the opening chain; false after its messages.
    // Without it there is no store to open.
    std::function<bool()> abreBaseList {};
    // Checks the report store's tables for the property base, once its settlement
    // base is open; false after its messages.
    std::function<bool()> abreBaselistDao {};
};
// Installs the program's (or a test's) dialogs; answers the previous ones. Missing
// ones count as refused, but for abreListaTbq, abreBaseList and abreBaselistDao.
EnlacesSesion PonEnlacesSesion(EnlacesSesion enlaces);
const EnlacesSesion& EnlacesDeSesion();

// What the lifecycle asks of the window.
class VistaPrincipal
{
public:
    virtual ~VistaPrincipal() = default;
    virtual void PintaFondoPrincipal() = 0;
    virtual void PonLogoEmpresa() = 0;
    // Rebuilds the header and shows it.
    virtual void RellenaCabeceraPrincipal() = 0;
    // Takes the window off the screen (its closing has run already).
    virtual void CierraVentana() = 0;
};

// Where the opening chain stands.
enum class EtapaActivacion { Load, Inicio, DalVexAdo, DalVexDao, BaseList, ListaTBQ, KUM };
// "Load", "", "DalVexAdo", "DalVexDao", "BaseList", "ListaTBQ", "KUM".
QString TextoEtapa(EtapaActivacion etapa);

class CicloPrincipal
{
public:
    enum class Situacion {
        Cargada, // loaded, not yet activated
        Abriendo, // the opening chain runs; an activation meanwhile runs none of it
        Lista, // the company's bases are open and the header shown
        Cerrada, // closed, after a refusal or a failure; nothing more runs
    };

    explicit CicloPrincipal(VistaPrincipal& vista);

    // Loading, once, before the window comes on screen: settles the working year,
    // opens the session dialog when there is none or asks the sign-in of the session
    // kept. Ends the program when the company's accounting is not initiated.
    void Carga(const QDate& hoy = QDate::currentDate());
    // Activation: after loading and every time the window becomes active again. On a
    // change of company (KeyEmpCicloAnt differs from KeyEmpActiva) closes the
    // previous company's bases and opens the new ones; then refreshes the header.
    void Activa();
    // Closing: asks for confirmation while a working year is set; false when the user
    // keeps the window. Closes the connected mark and every base.
    bool Descarga();
    // The session dialog of the menu; the next activation opens the chosen company.
    // False when no session was chosen and the window has closed.
    bool CambiaSesion();

    // Company of the last completed opening chain; emptied, the next activation runs
    // the chain again.
    QString KeyEmpCicloAnt;

    EtapaActivacion etapa() const { return m_etapa; }
    Situacion situacion() const { return m_situacion; }
    bool formularioValido() const { return m_valido; }

private:
    void activacionEnLaCadena();
    bool abreEmpresa();
    bool falloConexion(const QString& mensaje);
    // The company's choice again, then its chain; false when the window closed.
    bool eligeOtraVez();
    bool falloSinMensaje();
    void cierra();

    VistaPrincipal& m_vista;
    EtapaActivacion m_etapa = EtapaActivacion::Load;
    Situacion m_situacion = Situacion::Cargada;
    bool m_valido = true;
    bool m_pintarFondo = true;
    bool m_avisando = false; // the box of an activation within the chain is shown
};

// Closes the working company's bases (accounting, its record-level handles, the
// property and settlement bases); the shared and control bases stay open.
void CierraBasesEmpresa();
// End of the working session: the connected mark removed, every base and the
// session connection closed.
void CierraSesionDeTrabajo();
// Marks this workstation's session as connected; the error box when it cannot.
void AnotaSesionConectada();

} // namespace velmor
