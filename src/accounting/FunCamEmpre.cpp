/*
 * Checks a sign-in made of a company, a user, their passwords and a two-digit working year, and
 * opens or takes back the session. AceptaCamEmpre runs the checks in a fixed order and answers
 * with the control to get the focus or with the end of the window. The years come from the guide
 * for an initiated company and start from the calendar before that. The outcome is kept in the
 * shared Estado() and in the UlSesion settings, and AnulaEjercicioSesion takes the year back from
 * both. Missing passwords of the chief user and of SYSTEM are set once the year is accepted.
 */
#include "accounting/FunCamEmpre.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunAutoriza.h"
#include "core/FunClaves.h"
#include "core/FunFechas.h"
#include "core/FunGuia.h"
#include "core/FunPuesto.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "platform/Registro.h"

#include <optional>

namespace velmor
{

namespace
{

const QString kUlSesion = QStringLiteral("UlSesion");
const QString kDalVex = QStringLiteral("DalVex");
const QString kOpen = QStringLiteral("OPEN");
const QString kPregunta = QStringLiteral("CONTESTAR A LA PREGUNTA");
constexpr int kSiNo = vbYesNo + vbQuestion + vbDefaultButton2;

QString app() { return Estado().CodigoAplicacion(); }

void ponSesion(const QString& clave, const QString& valor) { SaveSetting(app(), kUlSesion, clave, valor); }

// Keeps the last two digits and pads with a zero: 2005 gives "05", and 99 + 1 gives "00", so a
// pair of years can cross the century.
QString dosCifras(int n) { return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0')); }

bool sonDosCifras(const QString& t)
{
    // The size is tested first so that both positions exist. The explicit bounds admit ASCII
    // digits only, where QChar::isDigit would also take digits of other scripts.
    return t.size() == 2 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9') && t.at(1) >= QLatin1Char('0')
        && t.at(1) <= QLatin1Char('9');
}

bool programaContiene(const QString& texto)
{
    return Estado().NombrePrograma.contains(texto, Qt::CaseInsensitive);
}

// Reads for the active company, so KeyEmpActiva must be set before any check of the years.
QString leeGuia(const QString& aplica, const QString& clave, const QString& porDefecto)
{
    return DimeCosaDeGranGuia(aplica, Estado().KeyEmpActiva, clave, porDefecto);
}

// The entries of a read of (key, name) rows.
QStringList entradas(const std::unique_ptr<RsLectura>& rs)
{
    QStringList r;
    // A failed read looks the same as one without rows; EntradasEmpresas goes on to its wider
    // query in both cases.
    if (!rs)
        return r;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        r << EntradaLista(rs->valor(0).toString(), rs->valor(1).toString());
    return r;
}

// The stored password of a company or a user: nothing when the row is missing,
// false in `leida` when the base could not be read.
std::optional<QString> paswDe(const QString& tabla, const QString& campoClave, const QString& campoPasw,
    const QString& clave, bool& leida)
{
    const Base b = Estado().ConexionVelmor;
    // Table and column names are joined into the text, so callers must pass fixed names; only the
    // key is bound as a value.
    auto rs = AbreRecordsetLectura(b,
        QStringLiteral("SELECT ") + campoPasw + QStringLiteral(" FROM ") + b.tabla(tabla) + QStringLiteral(" WHERE ")
            + campoClave + QStringLiteral(" = ?"),
        { clave });
    leida = rs != nullptr;
    if (!rs || rs->vacio())
        return std::nullopt;
    return rs->texto(campoPasw);
}

int preguntaClave(const QString& queFalla)
{
    // No is the default button, so accepting the box without choosing gives up the retry, and
    // claveErronea sends the focus to the selection instead of the password.
    return MuestraCaja(SaltosDeLinea(5) + queFalla + SaltosDeLinea(2) + QStringLiteral("¿Desea intentarlo nuevamente?")
            + SaltosDeLinea(5),
        kSiNo, QStringLiteral("Error en el Password Indicado"));
}

const QString kUsuarios = QStringLiteral("Usuarios");

// A wrong password: the question; there is no limit to the tries.
RespuestaCamEmpre claveErronea(const QString& queFalla, FocoCamEmpre otraVez, FocoCamEmpre deja)
{
    return { FinCamEmpre::SigueAbierta, preguntaClave(queFalla) == vbYes ? otraVez : deja };
}

// Years are two-digit texts. AceptaCamEmpre fills the pair from the calendar and reglasEjercicio
// replaces or shifts it; the state is what follows the year in the guide, such as OPEN or CLOSE.
struct Ejercicios {
    QString p; // previous
    QString c; // current
    QString s; // state of the previous
};

bool preguntaSi(const QString& texto) { return MuestraCaja(texto, kSiNo, kPregunta) == vbYes; }

QString esElAnterior(const QString& anno)
{
    return QStringLiteral("EL EJERCICIO < ") + anno + QStringLiteral(" > ES EL ANTERIOR") + SaltosDeLinea(5)
        + QStringLiteral("          ¿CORRECTO?") + SaltosDeLinea(3);
}

// The working-year rules; false when the year is refused.
bool reglasEjercicio(const QString& y, DatosCamEmpre& d, Ejercicios& e)
{
    const QString empresa = Estado().KeyEmpActiva;
    // For SYSTEM any two digits pass; the calendar pair stays in `e`, and the caller does not use
    // it.
    if (EsEmpresaSystem(empresa))
        return true;
    if (IniciadaKum(empresa) == QLatin1String("NO")) {
        d.noIniciada = true;
    } else {
        // Year and state share one text: "04OPEN" splits into "04" and "OPEN". Without an entry
        // the default gives "NO" as the year, which no two digits can equal, so the year is
        // refused below unless EsPlanViejo answers true.
        const QString ante = leeGuia(kDalVex, QStringLiteral("EjerAnte"), QStringLiteral("NOOPEN"));
        e.p = ante.left(2);
        e.s = ante.mid(2);
        e.c = leeGuia(kDalVex, QStringLiteral("EjerActu"), QStringLiteral("NOOPEN")).left(2);
    }
    if (d.noIniciada) {
        // Here the typed year stands for the previous one. In 2024 the pair starts as 23 and 24:
        // "23" passes without a question, while "24" asks once and, if confirmed, moves the pair
        // to 24 and 25.
        if (y == e.c) {
            if (!preguntaSi(SaltosDeLinea(3) + QStringLiteral("El ejercicio indicado no se corresponde")
                    + SaltosDeLinea(1) + QStringLiteral("con el Ejercico/Año anterior, pero") + SaltosDeLinea(1)
                    + QStringLiteral("si con el Ejercicio/Año actual") + SaltosDeLinea(3) + esElAnterior(e.c)))
                return false;
            e.p = e.c;
        } else if (y != e.p) {
            // A year outside the pair needs two confirmations, and a No to either leaves e.p as it
            // was. Typing "20" against 23 and 24 ends as 20 and 21.
            if (!preguntaSi(SaltosDeLinea(3) + QStringLiteral("El ejercicio indicado como") + SaltosDeLinea(1)
                    + QStringLiteral("anterior, no es ") + e.p + QStringLiteral(" ni ") + e.c + SaltosDeLinea(3)
                    + QStringLiteral("    ¿ES CORRECTO?") + SaltosDeLinea(3)))
                return false;
            if (!preguntaSi(SaltosDeLinea(3) + esElAnterior(y)))
                return false;
            e.p = y;
        }
        // Derived from the previous year in all three cases, so the two stay consecutive; "99" is
        // followed by "00".
        e.c = dosCifras(e.p.toInt() + 1);
        return true;
    }
    // Under EsPlanViejo an initiated company takes any two-digit year: neither the pair nor the
    // closed state is tested.
    if (EsPlanViejo())
        return true;
    if (y != e.p && y != e.c) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Trabajar solo con los ejercicios ") + e.p + QStringLiteral(" y ")
                + e.c + SaltosDeLinea(5),
            vbOKOnly + vbInformation, QStringLiteral("Error en Ejercicio") + QString(40, QLatin1Char(' ')));
        return false;
    }
    // Only the previous year can be refused as closed; the state stored with EjerActu was cut off
    // when the pair was read.
    if (y == e.p && e.s == QLatin1String("CLOSE")) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("El Ejercicio Anterior YA está Cerrado") + SaltosDeLinea(4),
            vbOKOnly + vbInformation, QStringLiteral("Error en Ejercicio"));
        return false;
    }
    return true;
}

const QString kIndicaNueva
    = QStringLiteral("Indicar el nuevo Password (de 1 a %1 letras o cifras)").arg(kLargoMaxClave);
const QString kReglaClave
    = QStringLiteral("El Password debe tener de 1 a %1 letras (A-Z) o cifras (0-9)").arg(kLargoMaxClave);

// The texts of a first password: whose it is and where it is kept.
struct PrimeraClave {
    QString titulo;
    QString sujeto; // "El usuario «JEFE»"
    QString deQuien; // "del usuario «JEFE»"
    // Shown when the password box comes back empty.
    QString sinClave;
    // This name and the next two are joined into the UPDATE text, so they must be fixed names.
    QString tabla;
    QString campoClave;
    QString campoPasw;
    // The key of the row to update, not the password; it is bound as a value.
    QString clave;
};

// A password still empty is set now by the chief user, typed twice; false while none
// has been stored. propuesta: what was typed in the sign-in box, taken as the first of
// the two.
bool primeraClave(const PrimeraClave& p, const QString& propuesta = QString())
{
    const QString falta = p.sujeto + QStringLiteral(" aún no tiene Password");
    // Both entries are put in upper case because ClaveCorrecta does the same before verifying; a
    // hash of small letters would never match again.
    const QString clave = (!propuesta.isEmpty() ? propuesta
                                                : PideClave(SaltosDeLinea(4) + falta + QLatin1Char('.') + SaltosDeLinea(2)
                                                        + kIndicaNueva + SaltosDeLinea(3),
                                                    p.titulo))
                              .toUpper();
    if (clave.isEmpty()) {
        MuestraMensaje(p.sinClave, vbInformation);
        return false;
    }
    if (!ClaveAdmisible(clave)) {
        MuestraMensaje(kReglaClave, vbInformation);
        return false;
    }
    // A proposal was typed as an ordinary sign-in, so the repeat box has to announce that it
    // becomes the password. After the first box that has already been said.
    const QString aviso = propuesta.isEmpty()
        ? QString()
        : falta + QStringLiteral(": el indicado será su nuevo Password.") + SaltosDeLinea(2);
    const QString repetida = PideClave(
        SaltosDeLinea(4) + aviso + QStringLiteral("Repetir el nuevo Password") + SaltosDeLinea(3), p.titulo).toUpper();
    if (repetida != clave) {
        MuestraMensaje(QStringLiteral("Los dos Password indicados NO son iguales"), vbInformation);
        return false;
    }
    const QString hash = HashClave(clave);
    // An empty hash is treated as a failure, since storing it would leave the row looking as if it
    // had no password.
    if (hash.isEmpty()) {
        PonErr(E_FAIL_, QStringLiteral("HashClave"), QStringLiteral("No se ha podido cifrar el Password"));
        MuestraErrorProducido();
        return false;
    }
    const Base b = Estado().ConexionVelmor;
    int filas = 0;
    // Only while no other workstation has set it meanwhile.
    if (!Ejecuta(b,
            QStringLiteral("UPDATE ") + b.tabla(p.tabla) + QStringLiteral(" SET ") + p.campoPasw
                + QStringLiteral(" = ? WHERE ") + p.campoClave + QStringLiteral(" = ? AND (") + p.campoPasw
                + QStringLiteral(" IS NULL OR ") + p.campoPasw + QStringLiteral(" = ?)"),
            { hash, p.clave, QString(QLatin1String("")) }, &filas)) {
        MuestraErrorProducido();
        return false;
    }
    // The UPDATE ran, but its condition no longer held for the row; what is stored there stays.
    if (filas != 1) {
        MuestraMensaje(QStringLiteral("El Password ") + p.deQuien + QStringLiteral(" ya ha sido indicado desde otro puesto"),
            vbInformation);
        return false;
    }
    return true;
}

// An empty proposal makes primeraClave ask for both entries; otherwise only the repetition is
// asked for.
bool primeraClaveJefe(const QString& propuesta)
{
    const QString jefe = QStringLiteral("usuario «") + UsuarioJefe() + QStringLiteral("»");
    return primeraClave({ QStringLiteral("Nuevo Password del Usuario"), QStringLiteral("El ") + jefe, QStringLiteral("del ") + jefe,
        QStringLiteral("Sin Password, el ") + jefe + QStringLiteral(" no puede acceder"), kUsuarios,
        QStringLiteral("USU_KeyUsu"), QStringLiteral("USU_Pasw"), UsuarioJefe() }, propuesta);
}

const QString kSystem = QStringLiteral("SYSTEM");

QString systemSinClave()
{
    return QStringLiteral("La Empresa «") + kSystem + QStringLiteral("» aún no tiene Password: la indica el usuario «")
        + UsuarioJefe() + QStringLiteral("»");
}

// No proposal is passed, so text typed in the company's password box is not used and both entries
// are asked for.
bool primeraClaveSystem()
{
    const QString system = QStringLiteral("la Empresa «") + kSystem + QStringLiteral("»");
    return primeraClave({ QStringLiteral("Nuevo Password de la Empresa"), QStringLiteral("La Empresa «") + kSystem + QStringLiteral("»"),
        QStringLiteral("de ") + system, QStringLiteral("Sin Password, ") + system + QStringLiteral(" no se abre"), QStringLiteral("Nw_Empresas"),
        QStringLiteral("EM_KeyEmp"), QStringLiteral("EM_Pasw"), kSystem });
}

// The accounting's check of the years of a company where the application is not
// initiated; false after its message, with the working year taken back.
bool controlContable(const Ejercicios& e)
{
    const QString empresa = Estado().KeyEmpActiva;
    const QString programa = Estado().NombrePrograma;
    if (programaContiene(kDalVex)) {
        // The accounting program sets the pair itself, in the form reglasEjercicio reads later:
        // "23" is kept as "23OPEN". Other programs write nothing here and can only agree with the
        // years already there.
        PonCosaDeGranGuia(kDalVex, empresa, QStringLiteral("EjerAnte"), e.p + kOpen);
        PonCosaDeGranGuia(kDalVex, empresa, QStringLiteral("EjerActu"), e.c + kOpen);
        return true;
    }
    QString mensaje;
    // Asks about the accounting, not about the running application as IniciadaKum does. It must be
    // initiated and hold the same pair: "23OPEN" in EjerAnte against e.p "24" ends with the first
    // message.
    if (leeGuia(kDalVex, QStringLiteral("Iniciada"), QStringLiteral("NO")).left(2) != QLatin1String("NO")) {
        if (leeGuia(kDalVex, QStringLiteral("EjerAnte"), QStringLiteral("NOOPEN")).left(2) != e.p)
            mensaje = QStringLiteral("Ejercicio Anterior Indicado, es « DIFERENTE » en Contabilidad");
        else if (leeGuia(kDalVex, QStringLiteral("EjerActu"), QStringLiteral("NOOPEN")).left(2) != e.c)
            mensaje = QStringLiteral("Ejercicio Actual Indicado, es « DIFERENTE » en Contabilidad");
        else
            return true;
    } else {
        mensaje = QStringLiteral("Antes de iniciar « ") + programa + QStringLiteral(" », iniciar ")
            + (EsPlanViejo() ? QStringLiteral("DalVex") : QStringLiteral("DalVex08"))
            + QStringLiteral(" con la empresa ") + empresa;
    }
    MuestraMensaje(mensaje, vbInformation);
    // AceptaCamEmpre has stored the working year before calling, so it has to be withdrawn here.
    AnulaEjercicioSesion();
    return false;
}

} // namespace

QString EntradaLista(const QString& clave, const QString& nombre)
{
    // The key is padded to 12 places and the name follows, so "SYSTEM" gets six spaces after it.
    // The functions below cut at 6 places for a company and 8 for a user, so keys up to those
    // lengths come back whole.
    return QStringLiteral("%1").arg(clave.trimmed().toUpper(), -12) + nombre.trimmed();
}

QString ClaveEmpresaDeEntrada(const QString& entrada) { return entrada.left(6).trimmed(); }

// Starts inside the padding, before the name's own column; trimming removes the spaces between.
QString NombreEmpresaDeEntrada(const QString& entrada) { return entrada.mid(6).trimmed(); }

QString ClaveUsuarioDeEntrada(const QString& entrada) { return entrada.left(8).trimmed(); }

// Each part tests what is there before changing it, so a run after a successful one changes
// nothing. A failure is shown and does not stop the parts that follow.
void ActualizaTablasEmpresas()
{
    const Base b = Estado().ConexionVelmor;
    const QString empresas = QStringLiteral("Nw_Empresas");
    const QString grupo = QStringLiteral("GrupoEmpresas");
    if (ExisteCampo(b, empresas, grupo)) {
        // The setting is removed only once the field is gone; if the field cannot be dropped, both
        // stay.
        if (BorraCampo(b, empresas, grupo)) {
            const QString discos = QStringLiteral("Discos");
            const QString bases = QStringLiteral("BasesDeVelmor");
            if (!GetSetting(discos, bases, grupo).isEmpty())
                DeleteSetting(discos, bases, grupo);
        } else {
            MuestraMensaje(QStringLiteral("Imposible anular Campo «GrupoEmpresas» de la tabla «Nw_Empresas»"),
                vbInformation);
        }
    }
    const QString aplica = QStringLiteral("AplicaEmpresa");
    const QString exe = QStringLiteral("EXEName");
    if (!ExisteCampo(b, aplica, exe)) {
        // The order matters: the index is dropped, the field added, then the index rebuilt with
        // EXEName in it. The chain stops at the first failure, so the index is not rebuilt over a
        // field that could not be added.
        if (!BorraIndice(b, aplica, aplica))
            MuestraMensaje(QStringLiteral("Imposible Anular Inidice «AplicaEmpresa»"), vbInformation);
        else if (!AnadeCampoSiFalta(b, aplica, exe, QStringLiteral("Text"), false, 32, QString()))
            MuestraMensaje(QStringLiteral("Imposible Generar Campo «EXEName»"), vbInformation);
        else if (!CreaIndice(b, aplica, aplica, QStringLiteral("Aplica,Empresa,EXEName"), true))
            MuestraMensaje(QStringLiteral("Imposible Generar Indice «AplicaEmpresa»"), vbInformation);
    }
    // EntradasEmpresas joins with AplicaEmpresa, so without a row for this application and program
    // these two companies would be absent from its first list. One whose read fails is skipped.
    for (const QString& empresa : { QStringLiteral("PRUEBA"), QStringLiteral("SYSTEM") }) {
        const QVariantList fila { app().toUpper(), empresa, Estado().NombrePrograma };
        auto rs = AbreRecordsetEditable(b, aplica, QStringLiteral("Aplica = ? AND Empresa = ? AND EXEName = ?"), fila);
        if (!rs)
            continue;
        if (rs->vacio()) {
            rs->AddNew();
            rs->setValor(QStringLiteral("Aplica"), fila.at(0));
            rs->setValor(QStringLiteral("Empresa"), fila.at(1));
            rs->setValor(exe, fila.at(2));
            if (!rs->Update())
                MuestraErrorProducido();
        }
        if (!rs->Close())
            MuestraErrorProducido();
    }
}

QStringList EntradasEmpresas()
{
    const Base b = Estado().ConexionVelmor;
    // Names come from the DatNif row with CdDir "000"; the inner join leaves a company without
    // that row out of both queries.
    const QString desde = QStringLiteral("SELECT e.EM_KeyEmp, d.DN_TxNif FROM ") + b.tabla(QStringLiteral("Nw_Empresas"))
        + QStringLiteral(" e INNER JOIN ") + b.tabla(QStringLiteral("DatNif"))
        + QStringLiteral(" d ON d.DN_Nif = e.EM_Nif AND d.DN_CdPais = e.EM_CdPais AND d.CdDir = ?");
    // Values are bound in the order of their marks: the CdDir of the join comes before the two of
    // the WHERE.
    QStringList r = entradas(AbreRecordsetLectura(b,
        desde + QStringLiteral(" INNER JOIN ") + b.tabla(QStringLiteral("AplicaEmpresa"))
            + QStringLiteral(" a ON a.Empresa = e.EM_KeyEmp WHERE a.Aplica = ? AND a.EXEName = ? ORDER BY e.EM_KeyEmp"),
        { QStringLiteral("000"), app().toUpper(), Estado().NombrePrograma }));
    // With no company registered for this program, or after a failed read, the list is every
    // company that has a name row, in no stated order.
    if (r.isEmpty())
        r = entradas(AbreRecordsetLectura(b, desde, { QStringLiteral("000") }));
    return r;
}

QStringList EntradasUsuarios()
{
    const Base b = Estado().ConexionVelmor;
    // The list is not narrowed by company or program.
    return entradas(AbreRecordsetLectura(b,
        QStringLiteral("SELECT USU_KeyUsu, USU_TxUsu FROM ") + b.tabla(QStringLiteral("Usuarios"))
            + QStringLiteral(" WHERE RECNO <> 0 ORDER BY USU_KeyUsu")));
}

bool EsEmpresaSystem(const QString& empresa) { return empresa.compare(QLatin1String("SYSTEM"), Qt::CaseInsensitive) == 0; }

QString IniciadaKum(const QString& empresa)
{
    // A company without an entry counts as not initiated. The text is cut to two letters because
    // callers compare it with exactly "NO".
    return DimeCosaDeGranGuia(app(), empresa, QStringLiteral("Iniciada"), QStringLiteral("NO")).left(2);
}

QString EjercicioAlCargar(const QDate& hoy)
{
    const QString empresa = Estado().KeyEmpActiva;
    if (EsEmpresaSystem(empresa))
        return dosCifras(hoy.year());
    // Before initiation the box stands for the previous year, which is how reglasEjercicio reads
    // it; afterwards the current year is proposed.
    if (IniciadaKum(empresa) == QLatin1String("NO"))
        return VlrIniEjerAnte(QStringLiteral("G"), QString(), kOpen).left(2);
    return VlrIniEjerActu(QStringLiteral("G"), QString(), kOpen).left(2);
}

QString EjercicioDeEmpresaIniciada(const QDate& hoy)
{
    // Must come first, as the start date is read from the constants it loads.
    CargaConstantesDalVex();
    const std::optional<QDate> inicio = LeeFecha(Constantes().FechaIniEjerActu);
    // With a start of 1 January 2024, 31 December 2023 gives the previous year and 1 January
    // itself the current one. Without a readable date the current year is taken.
    if (!inicio || hoy >= *inicio)
        return VlrIniEjerActu(QStringLiteral("G"), QString(), kOpen).left(2);
    return VlrIniEjerAnte(QStringLiteral("G"), QString(), kOpen).left(2);
}

// Company and user stay selected; only the year and the identification go. The "@@" has the length
// of a year but no digits, so AceptaCamEmpre would turn it down.
void AnulaEjercicioSesion()
{
    Estado().EjerDeTrabajo.clear();
    Estado().UsuarioIdentificado = false;
    ponSesion(QStringLiteral("ndEjer"), QStringLiteral("@@"));
}

bool ClaveCorrecta(const QString& tecleada, const QString& guardada)
{
    // With no stored password only an empty entry is right, not just any text. With one stored, an
    // empty entry fails before VerificaClave is called.
    if (guardada.trimmed().isEmpty())
        return tecleada.isEmpty();
    return !tecleada.isEmpty() && VerificaClave(tecleada.toUpper(), guardada);
}

// Returns at the first check that fails. Until the passwords and the year have passed, neither the
// session nor the base is written; only `d` may change, in ndEjer and noIniciada.
RespuestaCamEmpre AceptaCamEmpre(DatosCamEmpre& d, const QDate& hoy)
{
    using F = FocoCamEmpre;
    const RespuestaCamEmpre sigue { FinCamEmpre::SigueAbierta, F::Ninguno };
    auto para = [](F foco) { return RespuestaCamEmpre { FinCamEmpre::SigueAbierta, foco }; };
    EstadoSesion& est = Estado();

    if (!d.hayEmpresa) {
        MuestraMensaje(QStringLiteral("Seleccionar Empresa de Trabajo"), vbInformation);
        return para(F::Empresas);
    }
    if (!d.hayUsuario) {
        MuestraMensaje(QStringLiteral("Se debe seleccionar un Usuario"), vbInformation);
        return para(F::Usuarios);
    }
    bool leida = false;
    const auto paswEmp = paswDe(QStringLiteral("Nw_Empresas"), QStringLiteral("EM_KeyEmp"), QStringLiteral("EM_Pasw"),
        est.KeyEmpActiva, leida);
    // A failed read is kept apart from a missing company: the window stays open and no control is
    // named for the focus.
    if (!leida)
        return sigue;
    if (!paswEmp) {
        MuestraMensaje(QStringLiteral("No existe la Empresa, ¡¡¡ HA DESAPARECIDO !!!"), vbInformation);
        return para(F::Empresas);
    }
    // "SYSTEM" never opens without a password: the chief user sets it at its first use.
    const bool sinClaveSystem = EsEmpresaSystem(est.KeyEmpActiva) && paswEmp->trimmed().isEmpty();
    // Only the chief user may go on from here; the password itself is asked for further down,
    // after the user and the year are checked.
    if (sinClaveSystem && est.KeyUsuActivo != UsuarioJefe()) {
        MuestraMensaje(systemSinClave(), vbInformation);
        return para(F::Empresas);
    }
    if (!sinClaveSystem && !ClaveCorrecta(d.paswEmp, *paswEmp))
        return claveErronea(QStringLiteral("Password de la Empresa no es correcto"), F::PaswEmp, F::Empresas);

    const QString y = d.ndEjer.trimmed();
    // The trimmed year goes back into the box but the attempt still ends, so the user sees the
    // corrected value before accepting again.
    if (y != d.ndEjer) {
        MuestraMensaje(QStringLiteral("ERROR: Ejercicio Trabajo con Espacios"), vbInformation);
        d.ndEjer = y;
        return para(F::NdEjer);
    }
    if (y.size() != 2) {
        MuestraMensaje(QStringLiteral("ERROR: El Ejercicio de Trabajo debe tener 2 posiciones"), vbInformation);
        return para(F::NdEjer);
    }
    // The year names bases and tables: digits only.
    if (!sonDosCifras(y)) {
        MuestraMensaje(QStringLiteral("ERROR: El Ejercicio de Trabajo debe tener 2 cifras"), vbInformation);
        return para(F::NdEjer);
    }

    const auto paswUsu = paswDe(QStringLiteral("Usuarios"), QStringLiteral("USU_KeyUsu"), QStringLiteral("USU_Pasw"),
        est.KeyUsuActivo, leida);
    if (!leida)
        return sigue;
    if (!paswUsu) {
        MuestraMensaje(QStringLiteral("No existe el Usuario, ¡¡¡ HA DESAPARECIDO !!!"), vbCritical);
        return para(F::Usuarios);
    }
    // The chief user without a password sets it below from what was typed.
    const bool primeraJefe = paswUsu->trimmed().isEmpty() && est.KeyUsuActivo == UsuarioJefe();
    if (!primeraJefe && !ClaveCorrecta(d.paswUsu, *paswUsu))
        return claveErronea(QStringLiteral("Password del Usuario no es correcto"), F::PaswUsu, F::Usuarios);

    Ejercicios e { dosCifras(hoy.year() - 1), dosCifras(hoy.year()), kOpen };
    // Comes before the first passwords are set, so a refused year leaves both tables as they were.
    if (!reglasEjercicio(y, d, e))
        return para(F::NdEjer);

    if (primeraJefe && !primeraClaveJefe(d.paswUsu))
        return para(F::PaswUsu);
    if (sinClaveSystem && !primeraClaveSystem())
        return para(F::PaswEmp);

    // Before the application is initiated the box names the previous year of the pair;
    // the first session works in the current one.
    const QString empresa = est.KeyEmpActiva;
    const bool primera = !EsEmpresaSystem(empresa) && IniciadaKum(empresa) == QLatin1String("NO");
    // Typing "23" with the pair 23 and 24 opens the session in "24"; for an initiated company or
    // SYSTEM the typed year is used as it is.
    const QString trabajo = primera ? e.c : y;
    est.EjerDeTrabajo = trabajo;
    ponSesion(QStringLiteral("KeyEmp"), est.KeyEmpActiva);
    ponSesion(QStringLiteral("KeyUsu"), est.KeyUsuActivo);
    ponSesion(QStringLiteral("ndEjer"), trabajo);
    ponSesion(QStringLiteral("UltimoDia"), FechaLarga(hoy));

    // The settings are already written at this point. A refusal takes back the year, while the
    // company and user just stored remain.
    if (primera && !controlContable(e))
        return { FinCamEmpre::SinSesion, F::Ninguno };
    // Set last, so none of the returns above marks the user as identified.
    est.UsuarioIdentificado = true;
    return { FinCamEmpre::Aceptada, F::Ninguno };
}

bool CancelaCamEmpre()
{
    // No is the default, and any answer but Yes leaves the session untouched.
    if (MuestraCaja(SaltosDeLinea(6) + QStringLiteral("¿Desea Finalizar la Aplicación?") + SaltosDeLinea(5),
            vbYesNo + vbInformation + vbDefaultButton2, kPregunta)
        != vbYes)
        return false;
    AnulaEjercicioSesion();
    return true;
}

bool MuestraAvisoConstantes()
{
    // Reads the guide again on each call, so the answer turns false once Iniciada no longer starts
    // with NO. It is also false after AnulaEjercicioSesion, which empties the year.
    const EstadoSesion& e = Estado();
    return !EsEmpresaSystem(e.KeyEmpActiva) && !e.EjerDeTrabajo.isEmpty()
        && IniciadaKum(e.KeyEmpActiva) == QLatin1String("NO");
}

} // namespace velmor
