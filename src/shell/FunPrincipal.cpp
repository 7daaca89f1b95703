/*
 * Drives the main window from loading to closing and opens the working company's bases in a fixed
 * order. Carga settles the fiscal year and the sign-in, Activa runs the opening chain when the
 * company differs from the last one opened, and Descarga closes everything. The shared
 * EjerDeTrabajo doubles as a signal: empty means no session, and Descarga then closes without
 * asking. For that reason the failure paths empty it before they call cierra. m_situacion keeps an
 * activation that arrives during the chain from starting it again.
 */
#include "shell/FunPrincipal.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunDalVexDao.h"
#include "core/Estado.h"
#include "core/FunAbreBase.h"
#include "core/FunConectados.h"
#include "core/FunGuia.h"
#include "core/FunHistoria.h"
#include "core/FunUbicaciones.h"
#include "core/FunWindows.h"
#include "core/Mensajes.h"
#include "platform/Registro.h"
#include "schema/AbreBaseDalVex.h"
#include "schema/AbreBaseKum.h"
#include "schema/FlsDalVexTitulos.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSysInfo>
#include <utility>

namespace velmor
{

namespace
{

// The company key that skips the accounting checks and the whole opening of bases.
const QString kSystem = QStringLiteral("SYSTEM");
const QString kIniciada = QStringLiteral("Iniciada");
const QString kUlSesion = QStringLiteral("UlSesion");

// Built at the first call, so it does not depend on the order in which static objects of other
// files are initialised.
EnlacesSesion& enlaces()
{
    static EnlacesSesion e;
    return e;
}

// Calling an empty std::function would throw; here a missing link answers false, as a refusal
// does.
bool llama(const std::function<bool()>& f)
{
    return f && f();
}

const QString kSinListaTbq = QStringLiteral("Imposible abrir base << ListaTBQ >>");

// A base that cannot be opened: no working year, "@@" as the last session's, the box.
void anotaFallo(const QString& mensaje)
{
    EstadoSesion& e = Estado();
    e.EjerDeTrabajo.clear();
    SaveSetting(e.CodigoAplicacion(), kUlSesion, QStringLiteral("NdEjer"), QStringLiteral("@@"));
    MuestraMensaje(mensaje, vbCritical);
}

// The opposite of llama: a missing link counts as success, because there is then no layout base to
// open.
bool abreListaTbq(const QString& disco)
{
    const auto& f = enlaces().abreListaTbq;
    return !f || f(disco);
}

// The layout base opens on the accounting drive at the loading (the chain then finds it
// open). An installation whose layout base is only on the property drive keeps that
// one, with the models designed in it.
QString discoListaTbqAlCargar()
{
    const EstadoSesion& e = Estado();
    const auto hay = [&e](const QString& disco) {
        return QFileInfo::exists(RutaLocal(
            DimeUbicacionBase(disco, e.CodigoAplicacion(), QStringLiteral("ListaTbq"), e.MotorDeBase).fichero));
    };
    // With the file on both drives, or on neither, the accounting drive is the answer.
    return !hay(e.DiscoDalVex) && hay(e.DiscoKum) ? e.DiscoKum : e.DiscoDalVex;
}

// First two characters of the accounting's initiation flag of the working company.
QString contabilidadIniciada()
{
    return DimeCosaDeGranGuia(
        QStringLiteral("DALVEX"), Estado().KeyEmpActiva, kIniciada, QStringLiteral("NO"))
        .left(2);
}

// The company's accounting is not initiated: no working year is kept, the program ends.
[[noreturn]] void terminaSinContabilidad(const QString& mensaje)
{
    SaveSetting(QStringLiteral("Kum"), kUlSesion, QStringLiteral("NdEjer"), QString());
    MuestraMensaje(mensaje, vbInformation);
    // The function is declared [[noreturn]], so this call must not come back: the callers go
    // straight on as if the flag were not "NO".
    TerminaPrograma();
}

} // namespace

// The set is replaced whole: a link left out of `e` becomes empty and does not keep its previous
// function.
EnlacesSesion PonEnlacesSesion(EnlacesSesion e)
{
    return std::exchange(enlaces(), std::move(e));
}

// A reference to the live set, so a later PonEnlacesSesion changes what it shows.
const EnlacesSesion& EnlacesDeSesion()
{
    return enlaces();
}

QString TextoEtapa(EtapaActivacion etapa)
{
    switch (etapa) {
    case EtapaActivacion::Load:
        return QStringLiteral("Load");
    case EtapaActivacion::Inicio:
        return QString();
    case EtapaActivacion::DalVexAdo:
        return QStringLiteral("DalVexAdo");
    case EtapaActivacion::DalVexDao:
        return QStringLiteral("DalVexDao");
    case EtapaActivacion::BaseList:
        return QStringLiteral("BaseList");
    case EtapaActivacion::ListaTBQ:
        return QStringLiteral("ListaTBQ");
    case EtapaActivacion::KUM:
        return QStringLiteral("KUM");
    }
    return QString();
}

CicloPrincipal::CicloPrincipal(VistaPrincipal& vista)
    : m_vista(vista)
{
}

void CicloPrincipal::Carga(const QDate& hoy)
{
    m_pintarFondo = true;
    m_valido = true;
    m_etapa = EtapaActivacion::Load;
    m_situacion = Situacion::Cargada;
    EstadoSesion& e = Estado();
    if (e.KeyEmpActiva != kSystem) {
        // "NO" ends the program and anything else but "SI" drops the year. With "SI", a kept "09"
        // stays if the current or the previous open year begins with "09"; otherwise it is cleared
        // and the session dialog opens below.
        const QString iniciada = contabilidadIniciada();
        if (iniciada == QLatin1String("NO"))
            terminaSinContabilidad(
                QStringLiteral("Para iniciar la Aplicación, INICIAR ANTES LA CONTABILIDAD"));
        // The year kept must be one of the two open in the accounting, whatever their state.
        if (iniciada != QLatin1String("SI")
            || (e.EjerDeTrabajo
                    != VlrIniEjerActu(QStringLiteral("G"), QString(), QStringLiteral("OPEN")).left(2)
                && e.EjerDeTrabajo
                    != VlrIniEjerAnte(QStringLiteral("G"), QString(), QStringLiteral("OPEN")).left(2)))
            e.EjerDeTrabajo.clear();
    } else {
        // No accounting is consulted for this company, so the year comes from the date: 2009 gives
        // "09".
        e.EjerDeTrabajo = hoy.toString(QStringLiteral("yy"));
    }
    KeyEmpCicloAnt.clear();

    // The year is read again after the dialog has run, since the dialog is what sets it. Answering
    // true without a year is still no session.
    const bool sesion = e.EjerDeTrabajo.isEmpty()
        ? llama(enlaces().eligeEmpresa) && !e.EjerDeTrabajo.isEmpty()
        : llama(enlaces().identificaUsuario);
    // Returns before the session is marked as connected; the first activation sees m_valido false
    // and closes the window.
    if (!sesion) {
        e.EjerDeTrabajo.clear();
        m_valido = false;
        return;
    }
    AnotaSesionConectada();
    if (!abreListaTbq(discoListaTbqAlCargar())) {
        // The window closes at its first activation.
        anotaFallo(kSinListaTbq);
        m_valido = false;
    }
}

void CicloPrincipal::Activa()
{
    if (m_situacion == Situacion::Abriendo) {
        activacionEnLaCadena();
        return;
    }
    if (m_situacion == Situacion::Cerrada)
        return;
    EstadoSesion& e = Estado();
    // The year is emptied first so that the closing does not ask for confirmation.
    if (!m_valido) {
        e.EjerDeTrabajo.clear();
        cierra();
        return;
    }
    if (m_pintarFondo) {
        m_pintarFondo = false;
        m_vista.PintaFondoPrincipal();
    }
    if (KeyEmpCicloAnt != e.KeyEmpActiva) {
        // Set before the chain starts, since its boxes and dialogs can make the window active
        // again and bring control back into Activa. When abreEmpresa answers false the situation
        // is already Cerrada, so nothing is reset here.
        m_situacion = Situacion::Abriendo;
        m_etapa = EtapaActivacion::Inicio;
        if (!abreEmpresa())
            return;
    }
    m_vista.RellenaCabeceraPrincipal();
    m_etapa = EtapaActivacion::Load;
    m_situacion = Situacion::Lista;
}

// The window is active again while the chain runs (a window shown during it closed). At
// the chain's start and in the report store's and layout base's openers that is not
// expected: the box. The chain carries on by itself: running it again here would close
// the bases it is opening and reach the same opener, and its question, again.
void CicloPrincipal::activacionEnLaCadena()
{
    const bool inesperada = m_etapa == EtapaActivacion::Inicio || m_etapa == EtapaActivacion::BaseList
        || m_etapa == EtapaActivacion::ListaTBQ;
    if (!inesperada || m_avisando || Estado().KeyEmpActiva == kSystem)
        return;
    // Closing this box can itself activate the window; the mark keeps that from raising another
    // one. The guard clears it on every way out.
    m_avisando = true;
    const auto avisado = qScopeGuard([this] { m_avisando = false; });
    MuestraCaja(QStringLiteral("¿Quien ha Activado el Form Principal?"), vbOKOnly, QString());
}

bool CicloPrincipal::abreEmpresa()
{
    EstadoSesion& e = Estado();
    CierraBasesEmpresa();
    const QString sobrante
        = RutaLocal(e.DiscoComodos + e.PathRaizDatos + QStringLiteral("FilesPto\\Comodos.Mdb"));
    if (QFileInfo(sobrante).isFile())
        QFile::remove(sobrante);
    // What stands beyond the first two positions belongs to the company being left and is dropped.
    e.ArrAplicaVersiones = e.ArrAplicaVersiones.mid(0, 2);

    if (e.EjerDeTrabajo.isEmpty() || !m_valido) {
        e.EjerDeTrabajo.clear();
        cierra();
        return false;
    }
    const QString empresa = e.KeyEmpActiva;
    if (empresa != kSystem) {
        // Carga tested the company of the loading; one chosen later through CambiaSesion is tested
        // here.
        if (contabilidadIniciada() == QLatin1String("NO"))
            terminaSinContabilidad(QStringLiteral("Fin Aplicación por no estar iniciada SU CONTABILIDAD"));
        CargaConstantesDalVex();
        const QString sinConexion
            = QStringLiteral("Imposible abrir Conexión << DalVex\\") + empresa + QStringLiteral(" >>");

        m_etapa = EtapaActivacion::DalVexAdo;
        // The opening may change these measures. The title length goes back to the constants
        // before the result is tested, so that the later steps work with the new one.
        MedidasDalVex m = MedidasDeConstantes();
        const OpcionesDalVex o { VlrIniAliasCliente(), VersionDelPrograma().revision };
        const bool dalvex = AbreBaseDalVex(false, m, o);
        // The opening may have widened the title texts.
        Constantes().LongTxTi = m.longTxTi;
        if (!dalvex) {
            // Leaving the chart conversion is the user's choice, not a broken base: the
            // company and year are chosen again (the conversion comes back with them).
            if (ConversionPlan08Dejada())
                return eligeOtraVez();
            return falloConexion(sinConexion);
        }

        m_etapa = EtapaActivacion::DalVexDao;
        if (!AbreDalVexDao(false, e.AnnoEjerAnte, e.AnnoEjerActu))
            return falloConexion(sinConexion);

        m_etapa = EtapaActivacion::BaseList;
        if (enlaces().abreBaseList && !enlaces().abreBaseList())
            return falloConexion(QStringLiteral("Imposible abrir base << BaseList >>"));

        m_etapa = EtapaActivacion::ListaTBQ;
        if (!abreListaTbq(e.DiscoKum))
            return falloConexion(kSinListaTbq);

        m_etapa = EtapaActivacion::KUM;
        // From here on a failure adds no box and does not save "@@"; the year is emptied in memory
        // only.
        if (!AbreBaseKum(false, LongitudesDeConstantes()))
            return falloSinMensaje();
        if (enlaces().abreBaselistDao && !enlaces().abreBaselistDao())
            return falloSinMensaje();
        // Unlike the two optional links above, this one must be installed: without it the chain
        // fails.
        if (!llama(enlaces().compruebaConfiguracion))
            return falloSinMensaje();

        const QString app = e.CodigoAplicacion();
        // Written once: the stored text begins with "SI", so later openings find it and keep the
        // first date.
        if (DimeCosaDeGranGuia(app, empresa, kIniciada, QStringLiteral("NO")).left(2) == QLatin1String("NO"))
            PonCosaDeGranGuia(app, empresa, kIniciada,
                QStringLiteral("SI, en el Dia y Hora Sgtes --> ")
                    + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    }
    m_vista.PonLogoEmpresa();
    // Recorded at the very end, so a chain that stops midway never counts as this company's
    // opening.
    KeyEmpCicloAnt = empresa;
    return true;
}

bool CicloPrincipal::eligeOtraVez()
{
    // What the abandoned opening left open is closed before another company can be chosen.
    CierraBasesEmpresa();
    if (!CambiaSesion())
        return false;
    m_etapa = EtapaActivacion::Inicio;
    // The chain starts afresh inside the first one, whose caller gets this result directly. Each
    // further round needs a new choice in the dialog.
    return abreEmpresa();
}

bool CicloPrincipal::falloConexion(const QString& mensaje)
{
    anotaFallo(mensaje);
    return falloSinMensaje();
}

bool CicloPrincipal::falloSinMensaje()
{
    m_valido = false;
    Estado().EjerDeTrabajo.clear();
    cierra();
    return false;
}

void CicloPrincipal::cierra()
{
    // The answer can be ignored: every caller has emptied the year, so Descarga has no question to
    // ask and cannot refuse.
    Descarga();
    m_vista.CierraVentana();
}

bool CicloPrincipal::Descarga()
{
    // A second call neither asks nor closes anything again.
    if (m_situacion == Situacion::Cerrada)
        return true;
    const EstadoSesion& e = Estado();
    if (!e.EjerDeTrabajo.isEmpty()) {
        const QString texto = SaltosDeLinea(3) + QStringLiteral("¿Desea finalizar la Aplicación ")
            + e.CodigoAplicacion() + QLatin1Char('?') + SaltosDeLinea(3);
        // No is the default button, and any answer but Yes leaves the session as it was.
        if (MuestraCaja(texto, vbYesNo + vbQuestion + vbDefaultButton2,
                QStringLiteral("SE DISPONE A FINALIZAR LA APLICACION"))
            != vbYes)
            return false;
    }
    // Set before the bases close, so an activation arriving meanwhile returns at once.
    m_situacion = Situacion::Cerrada;
    CierraSesionDeTrabajo();
    return true;
}

bool CicloPrincipal::CambiaSesion()
{
    EstadoSesion& e = Estado();
    // Refusing the dialog also gives up the session that was open: the year is emptied and the
    // window closes below.
    if (!llama(enlaces().eligeEmpresa))
        e.EjerDeTrabajo.clear();
    // Emptied so that choosing the same company again, perhaps with another year, still runs the
    // chain.
    KeyEmpCicloAnt.clear();
    if (e.EjerDeTrabajo.isEmpty()) {
        cierra();
        return false;
    }
    AnotaSesionConectada();
    return true;
}

void CierraBasesEmpresa()
{
    EstadoSesion& e = Estado();
    CierraDalVexDao();
    CierraBaseKum();
    // The schema is detached through the connection's own session, so this has to come before
    // libera.
    if (e.ConexionDalVex.valida())
        e.ConexionDalVex.sesion()->separa(e.ConexionDalVex.esquema());
    e.ConexionDalVex.libera();
    e.ConexionBaseList.libera();
}

void CierraSesionDeTrabajo()
{
    // The mark is removed while the shared connection is still there; closing the bases comes
    // after.
    if (Estado().ConexionVelmor.valida())
        BorraSesionConectada();
    CierraBasesEmpresa();
    CierraBases();
}

void AnotaSesionConectada()
{
    // A failure is shown but not returned, so the callers carry on with the session.
    if (!RegistraSesionConectada(QSysInfo::machineHostName(), Estado().KeyUsuActivo))
        MuestraErrorProducido();
}

} // namespace velmor
