/*
 * Opens the control base, which holds the registry of table versions, and then the shared base,
 * whose tables are created, checked and upgraded one after another. The table steps go through the
 * common protocol of pasoTabla, except those of the countries, the zones and the registry itself,
 * which have their own. The program's expected versions must be in the session state before a step
 * compares them with the registry. After the main run of steps a one-time repair mends the town
 * names of the DatNif entries, and the zones, towns and tax office countries are completed. A step
 * that answers false ends the opening.
 */
#include "schema/AbreBaseVelmor.h"

#include "core/AvisoTrasTransaccion.h"
#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/FlsDatNif.h"
#include "core/FlsGranGuia.h"
#include "core/FlsQueTablas.h"
#include "core/FunAbreBase.h"
#include "core/FunGuia.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "platform/Permisos.h"
#include "platform/Registro.h"
#include "schema/FlsDivisas.h"
#include "schema/FlsEmpresas.h"
#include "schema/FlsMunicipios.h"
#include "schema/FlsPaises.h"
#include "schema/FlsVelmor.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>

namespace velmor {

namespace {

const Base& velmor() { return Estado().ConexionVelmor; }
// The version registry lives here, apart from the tables it describes, so this base has to be open
// before any shared table is checked.
const Base& control() { return Estado().ConexionControl; }

// Registry key of a shared table or of a table of the application and company.
struct ClaveRegistro {
    QString aplica;
    QString empresa;
};
ClaveRegistro compartida() { return {QStringLiteral("TODAS"), QStringLiteral("TODAS")}; }
// For tables whose version is kept per application and company: AplicaEmpresa and TblZonas.
ClaveRegistro deAplicacion() { return {Estado().CodigoAplicacion().toUpper(), Estado().KeyEmpActiva}; }

// Version held by the registry row; nothing when there is no row.
std::optional<QString> versionRegistrada(const QString& tabla, const ClaveRegistro& c)
{
    return LeeVersionTabla(tabla, c.aplica, c.empresa);
}

void avisoHecho(const QString& tabla, const QString& version)
{
    MuestraMensaje(QStringLiteral("La Tabla ") + tabla + QStringLiteral(" se ha Actualizado a la Versión ") + version,
                   vbInformation);
}

void avisoSinFila(const QString& tabla)
{
    MuestraMensaje(QStringLiteral("No encuentro Versión de la Tabla ") + tabla, vbCritical);
}

// The backup question; No ends the program so that the next start asks again.
void preguntaCopia(const QString& tabla, const QString& version, bool formaDatNif)
{
    const QString l1 = QStringLiteral("La tabla ") + tabla + QStringLiteral(" esta anticuada, tiene la version ") + version;
    const QString l2 = QStringLiteral("Si dispone de copia de seguridad, pulse 'SI' y se efectuarán los cambios.");
    const QString l3 = QStringLiteral("Pulse 'NO' para detener el programa y realizar dicha copia de seguridad.");
    const QString texto = formaDatNif ? SaltosDeLinea(6) + l1 + SaltosDeLinea(2) + l2 + SaltosDeLinea(2) + l3
                                            + SaltosDeLinea(5)
                                      : SaltosDeLinea(7) + l1 + SaltosDeLinea(1) + l2 + SaltosDeLinea(1) + l3
                                            + SaltosDeLinea(6);
    // The second button is the default, so a hasty Enter stops the program instead of starting the
    // upgrade.
    if (MuestraCaja(texto, vbYesNo + vbExclamation + vbDefaultButton2,
                    QStringLiteral("CAMBIO VERSION ") + tabla + QStringLiteral(": desde ") + version)
        == vbYes)
        return;
    // Saved before TerminaPrograma, because nothing after that call is expected to run.
    SaveSetting(Estado().CodigoAplicacion(), QStringLiteral("UlSesion"), QStringLiteral("UltimoDia"),
                QStringLiteral("0:0"));
    TerminaPrograma();
}

// An upgrade step: its changes and the new version commit together, or not at all.
struct PasoVersion {
    // The step runs only when the registered version equals this one exactly.
    QString desde;
    QString hasta;
    // Runs inside the transaction opened by cicloCopia; answering false abandons the step and the
    // rest of the cycle.
    std::function<bool()> cambios;
};

// Version of the table that the program expects.
QString versionPrograma(const QString& tabla)
{
    // The list is flat: from index 2 on, each version is followed by its table, so a version at 2
    // belongs to the name at 3. The bound i + 1 keeps the pair inside the list. A table not listed
    // gives an empty text, which cicloCopia takes as no version to record.
    const QStringList& a = Estado().ArrAplicaVersiones;
    for (qsizetype i = 2; i + 1 < a.size(); i += 2)
        if (a[i + 1].compare(tabla, Qt::CaseInsensitive) == 0)
            return a[i];
    return {};
}

// The backup-question cycle of a table registered older than the program.
bool cicloCopia(const QString& tabla, const ClaveRegistro& clave, const QList<PasoVersion>& pasos = {})
{
    auto v = versionRegistrada(tabla, clave);
    if (!v) {
        avisoSinFila(tabla);
        return false;
    }
    preguntaCopia(tabla, *v, tabla.compare(QLatin1String("DatNif"), Qt::CaseInsensitive) == 0);
    // Steps must be listed from oldest to newest, since one pass chains them through *v. A DatNif
    // at 199901 goes to 200002, then 200003, then 200104; one at 200003 skips the first two and
    // runs only the last.
    for (const PasoVersion& p : pasos) {
        if (*v != p.desde)
            continue;
        Transaccion t(velmor().sesion());
        // The version is written after the changes and before the commit. On failure the function
        // returns with t unconfirmed, and the table is still registered at its former version.
        if (!p.cambios() || !GrabaVersionTabla(tabla, p.hasta, clave.aplica, clave.empresa) || !t.confirma())
            return false;
        *v = p.hasta;
    }
    // A table whose layout needs no change is recorded at the program's version.
    const QString programa = versionPrograma(tabla);
    // Versions are texts of equal length, so comparing them as text orders them as numbers:
    // "200001" comes before "200201".
    if (!programa.isEmpty() && *v < programa) {
        if (!GrabaVersionTabla(tabla, programa, clave.aplica, clave.empresa))
            return false;
        *v = programa;
    }
    avisoHecho(tabla, *v);
    return true;
}

// What pasoTabla does with a table registered older than the program: run the backup and upgrade
// cycle, announce the version its row holds, show the pending box, or nothing. Only Ciclo records
// a new version; the other three let the opening go on with the row as it was.
enum class AnteAnticuada { Ciclo, AvisoHecho, Pendiente, Nada };

// The common protocol of a table step.
bool pasoTabla(const QString& tabla, const std::function<bool(const Base&)>& crea, AnteAnticuada ante1,
               const std::function<bool()>& comprueba = {}, bool compruebaTrasCiclo = false,
               const QList<PasoVersion>& pasos = {}, const std::function<bool()>& siExiste = {},
               const ClaveRegistro& clave = compartida())
{
    if (ExisteTabla(velmor(), tabla)) {
        // Repairs given as siExiste run before the version check and at every opening, but not on
        // a table created just now, so they must bear repetition.
        if (siExiste && !siExiste())
            return false;
    } else if (!crea(velmor())) {
        return false;
    }
    // 0 means the version agrees and 1 that the table is older; any other answer stops the
    // opening.
    switch (CtrlVersTabla(tabla)) {
    case 0:
        // The field check also runs on tables already at the right version, which is how a field
        // added without a version change reaches them.
        return !comprueba || comprueba();
    case 1:
        switch (ante1) {
        case AnteAnticuada::Ciclo:
            if (!cicloCopia(tabla, clave, pasos))
                return false;
            // Without compruebaTrasCiclo the field check waits for the next opening, when the
            // recorded version agrees and case 0 runs it. Municipios works this way; DatNif and
            // GranGuia are checked straight after the cycle.
            return !compruebaTrasCiclo || !comprueba || comprueba();
        case AnteAnticuada::AvisoHecho:
            // Nothing changes: the notice names the version its row holds.
            if (auto v = versionRegistrada(tabla, clave))
                avisoHecho(tabla, *v);
            return true;
        case AnteAnticuada::Pendiente:
            MuestraCaja(QStringLiteral("PENDIENTE ACTUALIZAR TABLA"), vbOKOnly, TituloAplicacion());
            return true;
        case AnteAnticuada::Nada:
            return true;
        }
        return true;
    default:
        return false;
    }
}

} // namespace

namespace {

// A statement of an upgrade; its failure shows the error box.
bool sentenciaDeCambio(const Base& b, const QString& sql)
{
    // Used inside the transaction of a DatNif upgrade step and also by camposGrupo, which has
    // none.
    if (Ejecuta(b, sql))
        return true;
    ErrorFueraDeTransaccion(b.sesion());
    return false;
}

// A level field added, when missing, in a transaction of its own.
bool campoNivel(const QString& tabla, const QString& campo)
{
    // The field is kept only once confirma has succeeded; a refused addition returns without
    // reaching it.
    Transaccion t(velmor().sesion());
    return AnadeCampoSiFalta(velmor(), tabla, campo, QStringLiteral("Char"), false, 1) && t.confirma();
}

bool camposZona()
{
    const Base& b = velmor();
    // Both fields must be there to skip the work. With only one of them, the calls below add just
    // the other.
    if (ExisteCampo(b, QStringLiteral("Municipios"), QStringLiteral("CdZona"))
        && ExisteCampo(b, QStringLiteral("Municipios"), QStringLiteral("ReExpedicion")))
        return true;
    if (!AnadeCampoSiFalta(b, QStringLiteral("Municipios"), QStringLiteral("ReExpedicion"), QStringLiteral("boolean"),
                           false, 1)
        || !AnadeCampoSiFalta(b, QStringLiteral("Municipios"), QStringLiteral("CdZona"), QStringLiteral("Char"), false, 2))
        return false;
    // The new index takes the same name, so the old one has to go first. It is then built on
    // country, province and town code.
    if (!BorraIndice(b, QStringLiteral("Municipios"), QStringLiteral("Municipios"))) {
        MuestraMensaje(QStringLiteral("Imposible eliminar el indice «Municipios»"), vbInformation);
        return false;
    }
    if (!CreaIndice(b, QStringLiteral("Municipios"), QStringLiteral("Municipios"), QStringLiteral("CdPais,CdProvi,CdMuni"),
                    false)) {
        MuestraMensaje(QStringLiteral("Imposible Crear el indice «Municipios»"), vbInformation);
        return false;
    }
    return true;
}

bool camposGrupo()
{
    const Base& b = velmor();
    // The early return also protects the data: the update at the end blanks Grupo and Modificable
    // in every row, so running it on a table already in use would wipe the values stored since.
    if (ExisteCampo(b, QStringLiteral("GranGuia"), QStringLiteral("Grupo")))
        return true;
    // No transaction: fields added before a refused filling stay.
    return AnadeCampoSiFalta(b, QStringLiteral("GranGuia"), QStringLiteral("Grupo"), QStringLiteral("text"), false, 16)
           && AnadeCampoSiFalta(b, QStringLiteral("GranGuia"), QStringLiteral("Modificable"), QStringLiteral("text"),
                                false, 1)
           && sentenciaDeCambio(b, QStringLiteral("UPDATE ") + b.tabla(QStringLiteral("GranGuia"))
                                       + QStringLiteral(" SET Grupo = '', Modificable = ''"));
}

bool campoSegSocial()
{
    return AnadeCampoSiFalta(velmor(), QStringLiteral("DatNif"), QStringLiteral("NumSegSoc"), QStringLiteral("text"),
                             false, 16);
}

// The upgrade chain of DatNif. The first step widens the key with CdDir, the second adds Identif,
// and the third changes no layout and only moves the recorded version to 200104. The lambdas run
// later, from cicloCopia, so each one that needs the base holds its own copy of b.
QList<PasoVersion> pasosDatNif()
{
    const Base& b = velmor();
    return {
        {QStringLiteral("199901"), QStringLiteral("200002"),
         [b] {
             // The order matters: the old index frees its name, and CdDir is added and filled with
             // '000' before the new index is built, so that existing rows already have a value in
             // every part of the key.
             return BorraIndice(b, QStringLiteral("DatNif"), QStringLiteral("DatNif"))
                    && AnadeCampo(b, QStringLiteral("DatNif"), QStringLiteral("CdDir"), QStringLiteral("text"),
                                  QStringLiteral("3"))
                    && sentenciaDeCambio(b, QStringLiteral("UPDATE ") + b.tabla(QStringLiteral("DatNif"))
                                                + QStringLiteral(" SET CdDir = '000'"))
                    && CreaIndice(b, QStringLiteral("DatNif"), QStringLiteral("DatNif"),
                                  QStringLiteral("DN_CdPais,DN_Nif,CdDir"), true);
         }},
        {QStringLiteral("200002"), QStringLiteral("200003"),
         [b] {
             return AnadeCampo(b, QStringLiteral("DatNif"), QStringLiteral("Identif"), QStringLiteral("text"),
                               QStringLiteral("4"));
         }},
        {QStringLiteral("200003"), QStringLiteral("200104"), [] { return true; }},
    };
}

// Keeps the second registry row of the zones table, under the other application.
bool filaTulmarZonas()
{
    const Base& c = control();
    const QString t = c.tabla(QStringLiteral("QueTablas"));
    // The three values follow the order of the placeholders in the WHERE clause, and both
    // statements below reuse them.
    const QVariantList clave{QStringLiteral("TULMAR"), QStringLiteral("TBLZONAS"), Estado().KeyEmpActiva.toUpper()};
    bool ok = false;
    const QVariant v = ValorUnico(c, QStringLiteral("SELECT QT_Version FROM ") + t
                                         + QStringLiteral(" WHERE QT_Aplica = ? AND QT_Tabla = ? AND QT_KeyEm = ?"),
                                  clave, &ok);
    // ok tells a failed read from a row that is not there; only the second leads to the insert.
    if (!ok)
        return false;
    if (!v.isValid())
        return Ejecuta(c, QStringLiteral("INSERT INTO ") + t
                              + QStringLiteral(" (QT_Aplica, QT_Tabla, QT_KeyEm, QT_Version) VALUES (?, ?, ?, ?)"),
                       clave + QVariantList{QStringLiteral("200601")});
    if (v.toString() == QLatin1String("200601"))
        return true;
    // Here the version goes before the key, since the placeholder of SET comes before those of
    // WHERE.
    return Ejecuta(c, QStringLiteral("UPDATE ") + t
                          + QStringLiteral(" SET QT_Version = ? WHERE QT_Aplica = ? AND QT_Tabla = ? AND QT_KeyEm = ?"),
                   QVariantList{QStringLiteral("200601")} + clave);
}

// Passes ok through unchanged and shows the box only when an error number is pending, so a failure
// whose error was already cleared brings no second box.
bool conErrorProducido(bool ok)
{
    if (!ok && Err().numero != 0)
        MuestraErrorProducido();
    return ok;
}

void sinPaisesHP() { MuestraMensaje(QStringLiteral("No se ha podido generar la tabla de PaisesHP"), vbInformation); }

// The tax office's country codes in their current layout: a table without its
// marking field is dropped and built again, all in one transaction.
bool paisesHPAlDia(const Base& b)
{
    if (ExisteCampo(b, QStringLiteral("TblPaisesHP"), QStringLiteral("NewDefinicion")))
        return true;
    // Dropping and rebuilding commit together; otherwise a refused creation would leave the base
    // without the table.
    Transaccion t(b.sesion());
    if (!BorraTabla(b, QStringLiteral("TblPaisesHP")))
        return false;
    if (CreaTablaTBLPaisesHP(b) && t.confirma())
        return true;
    // Rolled back before the message, so that no transaction stays open while the box waits for
    // the user.
    t.deshace();
    sinPaisesHP();
    return false;
}

} // namespace

// With no upgrade steps given, an older table only brings the backup question and is then recorded
// at the program's version.
bool OpIdiomasAdo() { return pasoTabla(QStringLiteral("Idiomas"), CreaTablaIdiomas, AnteAnticuada::Ciclo); }

bool OpAutorizaAdo()
{
    return pasoTabla(QStringLiteral("Autoriza"), CreaTablaAutoriza, AnteAnticuada::AvisoHecho,
                     [] { return campoNivel(QStringLiteral("Autoriza"), QStringLiteral("AUT_Nivel")); }, false, {},
                     [] {
                         if (!PasaCodigosAutoriza(velmor(), Estado().CodigoAplicacion()))
                             MuestraErrorProducido();
                         // A failed conversion of the codes is shown but does not stop the
                         // opening.
                         return true;
                     });
}

bool OpCambioAdo() { return pasoTabla(QStringLiteral("Cambio"), CreaTablaCambio, AnteAnticuada::Pendiente); }

bool OpDivisasAdo() { return pasoTabla(QStringLiteral("Divisas"), CreaTablaDivisas, AnteAnticuada::Ciclo); }

bool OpDatNifAdo()
{
    // The true makes campoSegSocial run right after an upgrade as well, not only when the version
    // already agrees.
    return pasoTabla(QStringLiteral("DatNif"), CreaTablaDatNif, AnteAnticuada::Ciclo, campoSegSocial, true, pasosDatNif());
}

bool OpNw_EmpresasAdo()
{
    // The default companies are looked after on each opening that finds the table there, and a
    // failure in this stops the opening.
    return pasoTabla(QStringLiteral("NW_EMPRESAS"), CreaTablaNw_Empresas, AnteAnticuada::Ciclo, {}, false, {},
                     [] { return conErrorProducido(AltaEmpresasPorDefecto(velmor())); });
}

bool OpPaisesAdo()
{
    // This step does not consult the version registry: the layout is judged by which tables and
    // fields exist.
    const Base& b = velmor();
    if (!ExisteTabla(b, QStringLiteral("Paises")) && !conErrorProducido(CreaTablaPaises(b)))
        return false;
    if (!ExisteCampo(b, QStringLiteral("Paises"), QStringLiteral("PaisHP"))) {
        // Field and filling commit together, because the presence of PaisHP is what tells the next
        // opening that the work is done.
        Transaccion t(b.sesion());
        // The tax office code starts as the first two characters of the country code: ES stays ES,
        // and a code such as ESP would also give ES.
        if (!AnadeCampo(b, QStringLiteral("Paises"), QStringLiteral("PaisHP"), QStringLiteral("text"), QStringLiteral("2"))
            || !conErrorProducido(Ejecuta(b, QStringLiteral("UPDATE ") + b.tabla(QStringLiteral("Paises"))
                                                 + QStringLiteral(" SET PaisHP = substr(CdPais, 1, 2)")))
            || !t.confirma())
            return false;
    }
    if (!ExisteTabla(b, QStringLiteral("TblPaisesHP"))) {
        Transaccion t(b.sesion());
        if (!CreaTablaTBLPaisesHP(b)) {
            // The transaction is undone before the message is shown, as in paisesHPAlDia.
            t.deshace();
            sinPaisesHP();
            return false;
        }
        if (!t.confirma())
            return false;
    }
    return paisesHPAlDia(b);
}

bool OpProvinciasAdo() { return pasoTabla(QStringLiteral("Provincias"), CreaTablaProvincias, AnteAnticuada::Ciclo); }

bool OpMunicipiosAdo()
{
    return pasoTabla(QStringLiteral("Municipios"), CreaTablaMunicipios, AnteAnticuada::Ciclo, camposZona);
}

bool OpUsuariosAdo()
{
    return pasoTabla(QStringLiteral("Usuarios"), CreaTablaUsuarios, AnteAnticuada::Nada,
        [] { return campoNivel(QStringLiteral("Usuarios"), QStringLiteral("USU_Nivel")); });
}

bool OpIdentifAdo() { return pasoTabla(QStringLiteral("Identif"), CreaTablaIdentif, AnteAnticuada::Ciclo); }

bool OpGranGuiaAdo()
{
    // The repairs run on an existing table. The key conversion answers false only on an
    // engine error, which stops the opening; the receipt model's does not.
    return pasoTabla(QStringLiteral("GranGuia"), CreaTablaGranGuia, AnteAnticuada::Ciclo, camposGrupo, true, {},
                     [] {
                         if (!conErrorProducido(SustituyeComillasGranGuia(velmor())))
                             return false;
                         if (!PasaModeloPredeterminadoRecibo(velmor()))
                             MuestraErrorProducido();
                         return true;
                     });
}

bool OpAplicaEmpresa()
{
    // The key is passed because this table's registry row belongs to the application and company;
    // with the default key cicloCopia would look for a shared row.
    return pasoTabla(QStringLiteral("AplicaEmpresa"), CreaTablaAplicaEmpresa, AnteAnticuada::Ciclo, {}, false, {}, {},
                     deAplicacion());
}

bool OpTblZonas()
{
    const Base& b = velmor();
    if (!ExisteTabla(b, QStringLiteral("TblZonas")) && !conErrorProducido(CreaTablaTblZonas(b)))
        return false;
    const int r = CtrlVersTabla(QStringLiteral("TblZonas"));
    // Negative answers stop the opening here, so below only an older version needs work.
    if (r < 0)
        return false;
    if (r == 1) {
        auto v = versionRegistrada(QStringLiteral("TblZonas"), deAplicacion());
        if (!v) {
            avisoSinFila(QStringLiteral("TblZonas"));
            return false;
        }
        // The change from 200001 touches no layout, so it is recorded without the backup question.
        if (*v == QLatin1String("200001")
            && !GrabaVersionTabla(QStringLiteral("TblZonas"), QStringLiteral("200601")))
            return false;
    }
    // Done at every opening, whatever the version check answered, so the second registry row is
    // put back if it goes missing or holds another version.
    return conErrorProducido(filaTulmarZonas());
}

namespace
{

// Shared by the folder check and the opening, so that both speak of the same file.
UbicacionBase ubicacionBaseDeVelmor()
{
    const EstadoSesion& e = Estado();
    return DimeUbicacionBase(e.DiscoVelmor, QStringLiteral("Cualquiera"), QStringLiteral("DeVelmor"), e.MotorDeBase);
}

bool sinBaseDeVelmor(const QString& fichero)
{
    // The pending error is cleared before the two messages, so that no later box repeats it. The
    // answer is false in every case, which lets callers return this call directly;
    // errorAperturaDeVelmor works the same way.
    LimpiaErr();
    MuestraMensaje(QStringLiteral("No existe Base «") + fichero + QStringLiteral("»"), vbInformation);
    MuestraMensaje(QStringLiteral("Compruebe «Regedit» llamando a Velmor, S.L."), vbInformation);
    return false;
}

bool errorAperturaDeVelmor()
{
    LimpiaErr();
    MuestraMensaje(QStringLiteral("Error Apertura Base << DeVelmor >>"), vbInformation);
    MuestraMensaje(QStringLiteral("Proceda a su Reparación y/o Compactación"), vbCritical);
    return false;
}

} // namespace

bool CarpetaBaseDeVelmor()
{
    const UbicacionBase u = ubicacionBaseDeVelmor();
    // A server base, or a location with no folder, has nothing to prepare on disk.
    if (u.motor.compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0 || u.carpeta.isEmpty())
        return true;
    // The control base, its journals and the session's own file are made here: a folder
    // that is there but takes no file is told as the base that cannot be made or opened.
    const QString carpeta = RutaLocal(u.carpeta);
    if (!CreaCarpetaPrivada(carpeta))
        return sinBaseDeVelmor(u.fichero);
    // The message depends on whether the base file is there: an existing file is told as an
    // opening error, a missing one as a base that does not exist.
    if (!CarpetaEscribible(carpeta))
        return QFileInfo(RutaLocal(u.fichero)).isFile() ? errorAperturaDeVelmor() : sinBaseDeVelmor(u.fichero);
    // The session's main file may lie in a different folder, so that one is tested on its own
    // account.
    if (!CarpetaEscribible(QFileInfo(FicheroPrincipalSesion()).absolutePath()))
        return sinBaseDeVelmor(RutaPrincipalSesion());
    return true;
}

bool AbreBaseDeVelmor(bool exclusivo)
{
    EstadoSesion& e = Estado();
    // With the control base already open, the registry check is not repeated either.
    if (e.ConexionControl.valida())
        return true;
    // Listed before OpQueTablas, which compares the registry table's own version with this entry.
    e.AnadeVersion(QStringLiteral("199901"), QStringLiteral("QUETABLAS"));
    const UbicacionBase u = ubicacionBaseDeVelmor();
    // A missing control base is created here without boxes; one that cannot be is told once.
    // On the server the base is its schema, never the file's name.
    const bool servidor = e.sesion && e.sesion->motor() == Motor::PostgreSQL;
    // The second existence test covers a creation that failed because another workstation made the
    // base in the meantime: the base is there, and the opening goes on.
    if (!ExisteBaseDeDatos(u) && !CreaBaseCallada(u.motor, u.carpeta, servidor ? u.esquema : u.fichero)
        && !ExisteBaseDeDatos(u))
        return sinBaseDeVelmor(u.fichero);
    if (!AbreBaseCallada(e.ConexionControl, e.DiscoVelmor, QStringLiteral("Cualquiera"), QStringLiteral("DeVelmor"),
            e.MotorDeBase, exclusivo))
        return errorAperturaDeVelmor();
    return OpQueTablas();
}

bool OpQueTablas()
{
    // Called on every opening without asking first whether the table exists, so it has to accept
    // one that is already there.
    if (!CreaTablaQueTablas(control()))
        return false;
    switch (CtrlVersTabla(QStringLiteral("QueTablas"))) {
    case 0:
        return true;
    case 1:
        // An older registry is only announced and the opening goes on; it does not pass through
        // the backup cycle of the other tables.
        MuestraCaja(QStringLiteral("PENDIENTE ACTUALIZAR TABLA"), vbOKOnly, TituloAplicacion());
        return true;
    default:
        return false;
    }
}

bool AbreBaseVelmor(bool exclusivo)
{
    // The control base comes first, because the version check of every shared table reads the
    // registry kept there.
    if (!AbreBaseDeVelmor(exclusivo))
        return false;
    EstadoSesion& e = Estado();
    // The versions that versionPrograma finds and cicloCopia records. Raising one here makes
    // tables registered below it count as old at the next start. Names are matched without case,
    // so NW_Empresas serves the step that asks for NW_EMPRESAS.
    static const char* const kVersiones[][2] = {
        {"200001", "Idiomas"},    {"199901", "Usuarios"},    {"199901", "Autoriza"},      {"199901", "Divisas"},
        {"199901", "Cambio"},     {"199901", "Paises"},      {"199901", "Provincias"},    {"199901", "Municipios"},
        {"199901", "NW_Empresas"}, {"200104", "DatNif"},     {"200101", "Identif"},       {"200201", "GranGuia"},
        {"200301", "AplicaEmpresa"}, {"200601", "TblZonas"},
    };
    for (const auto& v : kVersiones)
        e.AnadeVersion(QString::fromLatin1(v[0]), QString::fromLatin1(v[1]));
    if (!AbreBaseAdo(e.ConexionVelmor, e.DiscoVelmor, QStringLiteral("Cualquiera"), QStringLiteral("Velmor"),
                     e.MotorDeBase, DimePaswVelmor(), exclusivo, QString(), true)) {
        MuestraMensaje(QStringLiteral("Fin del Programa por Error Indicado"), vbInformation);
        // As nothing returns after this call, it must end the program; the steps below need an
        // open base.
        TerminaPrograma();
    }
    // The checks of each table and field answered from one read of the catalogue.
    const CatalogoApertura catalogo(e.ConexionVelmor);
    // These steps must all come before the repair: it keeps its marker in GranGuia, reads
    // Provincias, and writes to Municipios and DatNif.
    for (bool (*paso)() : {OpIdiomasAdo, OpAutorizaAdo, OpCambioAdo, OpDivisasAdo, OpDatNifAdo, OpNw_EmpresasAdo,
                           OpPaisesAdo, OpProvinciasAdo, OpMunicipiosAdo, OpUsuariosAdo, OpIdentifAdo, OpGranGuiaAdo,
                           OpAplicaEmpresa})
        if (!paso())
            return false;
    // A failure of the repair ends the start-up with its error box.
    if (!ReparaTxMuniEnDatNif()) {
        MuestraErrorProducido();
        return false;
    }
    if (!OpTblZonas())
        return false;
    const Base& b = velmor();
    // Both calls are made at every start, even after the repair and OpPaisesAdo have done the same
    // work, so they have to cope with towns and a table that are already there.
    if (!conErrorProducido(GeneraMunicipiosProvincia46(b)) || !CreaTablaTBLPaisesHP(b))
        return false;
    return paisesHPAlDia(b);
}

bool ReparaTxMuniEnDatNif()
{
    // This text is the key under which the marker is stored. Changing a single letter would make
    // the repair run again wherever it has already been done.
    const QString marca = QStringLiteral("Reparado el «TxMuni» de la Tabla «DatNif»");
    const QString cualquiera = QStringLiteral("Cualquiera");
    // Without a stored marker the default NO lets the repair run.
    if (DimeCosaDeGranGuia(cualquiera, cualquiera, marca, QStringLiteral("NO")) == QLatin1String("SI"))
        return true;
    const Base& b = velmor();
    const QString municipios = b.tabla(QStringLiteral("Municipios"));
    // Tells an empty table from a failed read, since both give an invalid value.
    bool leido = false;
    // The marker's write shows its own error box; the repair goes on all the same.
    if (!ValorUnico(b, QStringLiteral("SELECT RECNO FROM ") + municipios + QStringLiteral(" LIMIT 1"), {}, &leido)
             .isValid()) {
        // With no towns there is nothing to mend against, so the repair counts as done. When the
        // read failed, the marker stays pending and the false answer makes the caller show the
        // error.
        if (leido)
            PonCosaDeGranGuia(cualquiera, cualquiera, marca, QStringLiteral("SI"));
        return leido;
    }
    MuestraMensaje(QStringLiteral("Repara «TxMuni» en «DatNif»: Existen Municipos con CdPostal COMPARTIDO"), vbInformation);
    // A failure on the way keeps what was written and leaves the marker pending: the
    // next start runs the repair again.
    const QString de46 = QStringLiteral(" WHERE CdPais = 'ES' AND CdProvi = '46'");
    const QVariant hay46
        = ValorUnico(b, QStringLiteral("SELECT RECNO FROM ") + municipios + de46 + QStringLiteral(" LIMIT 1"), {}, &leido);
    if (!leido)
        return false;
    if (hay46.isValid()) {
        MuestraMensaje(QStringLiteral("Borra municipios de Valencia y los genera TODOS AUTOMÁTICAMENTE"), vbInformation);
        // Deleted and seeded again together, so that another workstation's repair at the
        // same time cannot seed the towns a second time.
        Transaccion t(b.sesion());
        // Without an active transaction the deletion would stand on its own, and a failure
        // afterwards would leave the province with no towns; hence the test before deleting.
        if (!t.activa() || !Ejecuta(b, QStringLiteral("DELETE FROM ") + municipios + de46))
            return false;
        GeneraMunicipiosProvincia46(b);
        if (!t.confirma())
            return false;
    } else {
        GeneraMunicipiosProvincia46(b);
    }
    // Covers the whole table, and comes after the seeding so that the new rows are included.
    if (!Ejecuta(b, QStringLiteral("UPDATE ") + municipios + QStringLiteral(" SET ReExpedicion = 0")))
        return false;

    QSqlQuery provincia(b.db());
    provincia.prepare(QStringLiteral("SELECT TxProvi FROM ") + b.tabla(QStringLiteral("Provincias"))
                      + QStringLiteral(" WHERE CdPais = 'ES' AND CdProvi = ?"));
    // Both lookups are prepared once and run again for each entry with new values.
    QSqlQuery pueblos(b.db());
    // Two rows are enough to tell a code with one town from a shared one.
    pueblos.prepare(QStringLiteral("SELECT TxMuni FROM ") + municipios
                    + QStringLiteral(" WHERE CdPais = 'ES' AND CdProvi = ? AND CdMuni = ? LIMIT 2"));
    auto rs = AbreRecordsetEditable(b, QStringLiteral("DatNif"), QStringLiteral("DN_CdPais = 'ES'"), {},
                                    QStringLiteral("DN_Nif"));
    if (!rs)
        return false;
    // The start-up window tells the row being mended.
    int n = 0;
    bool grabado = true;
    // grabado is tested before the position, so a refused Update ends the loop and the function
    // answers false further down.
    for (rs->MoveFirst(); grabado && !rs->EOF_(); rs->MoveNext()) {
        ++n;
        // The second argument is true on rows 250, 500 and so on, and once more when the title is
        // restored after the loop.
        MuestraTituloInicial(TituloInicial() + QStringLiteral(" Modifica «TxMuni ") + QString::number(n)
                                 + QStringLiteral("»"),
                             n % 250 == 0);
        QString c = rs->texto(QStringLiteral("DN_CdMuni")).trimmed();
        QString tx = rs->texto(QStringLiteral("DN_TxMuni")).trimmed();
        bool cinco = false;
        // toInt ignores blanks at the ends, so "1234 " would pass as a number; the search for a
        // space in the next condition rejects it.
        tx.left(5).toInt(&cinco);
        // Splits a code typed in front of the town's name when the entry has no code of its own:
        // "46001 Valencia" becomes code 46001 and town Valencia. A text shorter than five
        // characters, or one without five leading digits such as "Valencia", stays whole.
        if (c.isEmpty() && !tx.isEmpty() && cinco && tx.size() >= 5 && !tx.left(5).contains(QLatin1Char(' '))) {
            c = tx.left(5);
            tx = tx.mid(5).trimmed();
        }
        rs->setValor(QStringLiteral("DN_CdMuni"), c);
        // An entry still without a code keeps its province fields untouched; only its trimmed town
        // text is written back.
        if (!c.isEmpty()) {
            QString p = rs->texto(QStringLiteral("DN_CdProvi")).trimmed();
            // This n is the province's name and hides the row counter until the end of the block.
            QString n = rs->texto(QStringLiteral("DN_TxProvi")).trimmed();
            if (p.isEmpty())
                p = c.left(2);
            provincia.addBindValue(p);
            if (!provincia.exec()) {
                PonErrDeSql(provincia.lastError());
                return false;
            }
            if (provincia.next()) {
                // The name in Provincias replaces the entry's own text unless it is blank. When
                // the province is not found, the entry's text stays, and only an empty one
                // receives the notice.
                const QString nombre = provincia.value(0).toString().trimmed();
                if (!nombre.isEmpty())
                    n = nombre;
            } else if (n.isEmpty()) {
                n = QStringLiteral("Provincia Inexistente");
            }
            // Ends the read before the entry is written and before the statement is run for the
            // next one.
            provincia.finish();
            pueblos.addBindValue(p);
            pueblos.addBindValue(c);
            if (!pueblos.exec()) {
                PonErrDeSql(pueblos.lastError());
                return false;
            }
            // Holds at most two names. Two mean a shared code, which cannot tell which town is
            // meant, so the entry keeps its own text; with none, only an empty text is replaced.
            QList<QVariant> hallados;
            while (pueblos.next())
                hallados << pueblos.value(0);
            pueblos.finish();
            // The only town of the code names the entry, unless its name is Null.
            if (hallados.size() == 1 && !hallados.first().isNull())
                tx = hallados.first().toString().trimmed();
            else if (hallados.isEmpty() && tx.isEmpty())
                tx = QStringLiteral("Municipo Inexistente");
            rs->setValor(QStringLiteral("DN_CdProvi"), p);
            rs->setValor(QStringLiteral("DN_TxProvi"), n);
        }
        rs->setValor(QStringLiteral("DN_TxMuni"), tx);
        grabado = rs->Update();
    }
    // Restores the start-up title whether the loop reached the end or stopped at a refused write.
    MuestraTituloInicial(TituloInicial(), true);
    if (!grabado)
        return false;
    rs->Close();
    // The marker is written only after the last row, so a pass cut short is run again from the
    // beginning.
    PonCosaDeGranGuia(cualquiera, cualquiera, marca, QStringLiteral("SI"));
    MuestraMensaje(QStringLiteral("Reparado «TxMuni» en «DatNif», sin detectar errores"), vbInformation);
    return true;
}

bool HayTblZonas()
{
    // A row whose RECNO is 0 does not count as a zone. A failed read also gives an invalid value
    // and so answers false, just like an empty table.
    const Base& b = velmor();
    return ValorUnico(b, QStringLiteral("SELECT RECNO FROM ") + b.tabla(QStringLiteral("TblZonas"))
                             + QStringLiteral(" WHERE RECNO <> 0 LIMIT 1"))
        .isValid();
}

QString VlrIniTxtEspecialMedicos(const QString& modo, const QString& valor)
{
    // The setting is stored per application and company. Mode G reads it, with N when nothing is
    // stored; mode P writes valor and returns an empty text. Any other mode shows the error box
    // and returns N, the same as the default, without writing anything.
    const QString clave = QStringLiteral("Para Empresas de suministros médicos");
    const EstadoSesion& e = Estado();
    if (modo == QLatin1String("G"))
        return DimeCosaDeGranGuia(e.CodigoAplicacion(), e.KeyEmpActiva, clave, QStringLiteral("N"));
    if (modo == QLatin1String("P")) {
        PonCosaDeGranGuia(e.CodigoAplicacion(), e.KeyEmpActiva, clave, valor);
        return {};
    }
    MuestraMensaje(QStringLiteral("Funcion VlrIniTxtEspecialMedicos,") + SaltosDeLinea(1)
                       + QStringLiteral("con parametro desconocido"),
                   vbCritical, QStringLiteral("ERROR: Parámetro mal pasado"));
    return QStringLiteral("N");
}

} // namespace velmor
