#pragma once
// Rules of the general master files kept in the shared base: identification types,
// languages, countries, currencies, exchange rates and provinces. Each check answers
// the notice to show (and the value box to correct) or nothing when the values pass.

#include "core/Sesion.h"
#include "schema/FunEmpresas.h" // NombrePais
#include "shell/Enlaces.h"
#include "shell/FunMantenimiento.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

namespace velmor
{

// A refusal: the box, its framing and the value box (from 1) that gets the focus, 0
// for none.
struct AvisoFichero {
    enum Marco { SinMarco, Marco43, Marco65 };
    QString titulo;
    QString texto;
    int estilo = 0;
    Marco marco = Marco43;
    int foco = 0;
};
void MuestraAviso(const AvisoFichero& a);
// The box MuestraAviso shows.
Caja CajaDeAviso(const AvisoFichero& a);

FichaTabla FichaIdentif();
FichaTabla FichaIdiomas();

std::optional<AvisoFichero> ControlaIdentif(const QString& txIdentif);
std::optional<AvisoFichero> ControlaIdioma(const QString& nombre);
// The language that cannot be deleted.
bool IdiomaProtegido(const QString& codigo);

// The key filter of the free-text boxes (no apostrophe), then upper case; empty to drop.
QString FiltraYMayusculas(const QString& texto);

FichaTabla FichaPaises();
// Trims the name and the tax-office code (written back) and checks them.
std::optional<AvisoFichero> ControlaPais(const QString& cdPais, QString& txPais, QString& paisHP);
// The refusal of a country that cannot be deleted.
std::optional<AvisoFichero> PaisNoAnulable(const QString& cdPais);

FichaTabla FichaDivisas();
std::optional<AvisoFichero> ControlaDivisa(QString& txDiv, QString& deci);
// The working company's base currency (setting MONEDABASE, "EURO" when missing).
QString MonedaBaseActiva();
// Whether any company of the installation (the working one included) has the currency
// as its base currency.
bool EsMonedaBaseDeAlguna(const QString& cdDiv);
std::optional<AvisoFichero> DivisaNoAnulable(const QString& cdDiv);
// A decimals key ("0" to "4"); "+" and "-" step the spinner (answered in paso).
bool TeclaDecimales(const QString& tecla, const QString& texto, int& paso);

FichaTabla FichaCambio();
// Name of a currency or "Divisa Inexistente".
QString NombreDivisa(const QString& cdDiv);
bool HayDivisa(const QString& cdDiv);
// A number of units typed with the decimal comma; nothing when it is not a number, or
// one the stored double cannot hold as typed.
std::optional<double> NumeroConComa(const QString& texto);
// The stored number written back as the shortest text that reads it again, never in
// exponent form.
QString TextoConComa(double v);
// The key of an amount box that replaces `largo` characters of texto from `desde`:
// a digit passes while the number stays one NumeroConComa reads, one comma (typed as ","
// or "."); empty drops.
QString TeclaCambio(const QString& tecla, const QString& texto, int desde, int largo);
// The two amounts must be positive numbers, and equal texts for equal currencies.
std::optional<AvisoFichero> ControlaCambio(
    const QString& divIni, const QString& divFin, const QString& ndIni, const QString& ndFin);

FichaTabla FichaProvincias();
bool HayPais(const QString& cdPais);
// Trims the country code and the name (written back) and checks the record.
std::optional<AvisoFichero> ControlaProvincia(QString& cdPais, const QString& cdProvi, QString& txProvi);
// The condition of the province search: provinces of countries whose code begins with
// the text (none for a blank one).
void CondicionPaisEmpiezaPor(const QString& cdPais, QString& condicion, QVariantList& valores);

// Towns (table Municipios): several towns may share a postal code of a province, so
// a town is read, written and deleted by its RECNO.
struct Municipio {
    qint64 recno = 0;
    QString cdPais;
    QString cdProvi;
    QString cdMuni;
    QString txMuni;
    QVariant reExpedicion; // Null when never stated
    QVariant cdZona;
};
// The columns written from the window, in the order of ValoresMunicipio.
QStringList CamposMunicipio();
QVariantList ValoresMunicipio(const Municipio& m);
// The towns of a country, province and postal code, by name.
QList<Municipio> MunicipiosDeCodigo(const QString& cdPais, const QString& cdProvi, const QString& cdMuni);
std::optional<Municipio> MunicipioPorRecno(qint64 recno);
// Name of a province of a country or "Provincia Inexistente".
QString NombreProvincia(const QString& cdPais, const QString& cdProvi);
bool HayProvincia(const QString& cdPais, const QString& cdProvi);
// Caption of a zone code: a prompt when empty, its name, or "Código de Zona INEXISTENTE".
QString TextoZona(const QString& cdZona);
bool HayZona(const QString& cdZona);
// The checks of the key before "Modifica" or "Nuevo"; foco 1 country, 2 province, 3
// postal code.
std::optional<AvisoFichero> ControlaClaveMunicipio(const QString& cdPais, const QString& cdProvi, const QString& cdMuni);
// The checks before saving; foco 1 name, 2 re-expedition, 3 zone. reExpedicion is
// Null when undetermined.
std::optional<AvisoFichero> ControlaMunicipio(const QString& cdPais, const QString& cdProvi, const QString& cdMuni,
    const QString& txMuni, bool conZonas, const QVariant& reExpedicion, const QString& cdZona);
// The checks before the town search (foco as ControlaClaveMunicipio) and its filter.
std::optional<AvisoFichero> ControlaBuscaMunicipio(const QString& cdPais, const QString& cdProvi);
void CondicionMunicipios(const QString& cdPais, const QString& cdProvi, const QString& cdMuni, QString& condicion,
    QVariantList& valores);

// The tax-id directory (table DatNif): key country, tax id and address code ("000"
// the fiscal address); values in the order of DatNifEnPantalla.
FichaTabla FichaDatNif();
// Country and address code of the first row of a tax id: the lowest country, then the
// lowest address code.
std::optional<QPair<QString, QString>> PrimerDatNif(const QString& nif);
// The address code is "000", or the tax id has its "000" row.
bool ExisteDireccionFiscal(const QString& cdPais, const QString& nif, const QString& cdDir);

// The values of a directory row as the window holds them.
struct DatNifEnPantalla {
    QString cdPais;
    QString nif;
    QString cdDir;
    QString identif;
    QString txNif;
    QString seudonimo;
    QString direc;
    QString cdProvi;
    QString txProvi;
    QString cdMuni;
    QString txMuni;
    QString notas;
    QString numSegSoc;
};
QVariantList ValoresDatNif(const DatNifEnPantalla& d);

// The records the save of a province, town, exchange rate or directory row hangs on:
// its country, province, town, zone (when the towns have zones), currencies and
// identification, each refused in the words of its check as typed.
QList<Dependencia> DependenciasProvincia(const QString& cdPais);
QList<Dependencia> DependenciasMunicipio(const QString& cdPais, const QString& cdProvi, const QString& cdZona);
QList<Dependencia> DependenciasCambio(const QString& divIni, const QString& divFin);
QList<Dependencia> DependenciasDatNif(const DatNifEnPantalla& d);
// The box of a currency of an exchange rate that does not exist (1 initial, 2 final).
Caja CajaDivisaInexistente(int cual);
// Where a refused record sends the focus.
enum class FocoDatNif { Pais, Direccion, Identif, CdProvi, TxProvi, CdMuni, TxMuni, TxNif };
struct AvisoDatNif {
    AvisoFichero aviso;
    FocoDatNif foco;
};
// The checks before the Social Security number: country, fiscal address first,
// identification type, province.
std::optional<AvisoDatNif> ControlaDatNifClave(const DatNifEnPantalla& d);
// The checks after it: the town (its RECNO must be chosen for a postal code) and the name.
std::optional<AvisoDatNif> ControlaDatNifMunicipio(const DatNifEnPantalla& d, qint64 recnoMunicipio);
// The towns of a postal code: their RECNO and name.
QList<QPair<qint64, QString>> RecnosMunicipio(const QString& cdPais, const QString& cdProvi, const QString& cdMuni);

// A code looked up in a master table: whether a row has it and its name (may be Null).
struct NombreLeido {
    bool existe = false;
    QVariant nombre;
};
// Each answers nothing after the error box.
std::optional<NombreLeido> LeeTitulo(const QString& cdTi);
std::optional<NombreLeido> LeeSeccion(const QString& cdSe);
std::optional<NombreLeido> LeePais(const QString& cdPais);
std::optional<NombreLeido> LeeProvincia(const QString& cdPais, const QString& cdProvi);
std::optional<NombreLeido> LeeMunicipio(const QString& cdPais, const QString& cdProvi, const QString& cdMuni);

// Searches: over a table of any base; over tables of the general base: any table; the countries; the
// provinces of the countries whose code begins with cdPais; the towns by name (CondicionMunicipios).
PeticionBusca PeticionTabla(const Base& b, const QString& tabla, const QString& campos, const QString& orden,
    const QString& condicion = QString(), const QString& desde = QString());
PeticionBusca PeticionGeneral(const QString& tabla, const QString& campos, const QString& orden);
PeticionBusca PeticionPaises();
PeticionBusca PeticionProvincias(const QString& cdPais);
PeticionBusca PeticionMunicipios(const QString& cdPais, const QString& cdProvi, const QString& cdMuni);
// The search run by `busca`: the fields of the row chosen; nothing when no row was
// chosen or it could not be read.
std::optional<QVariantList> EligeEnBusqueda(const std::function<qint64(const PeticionBusca&)>& busca,
    const PeticionBusca& p, const QStringList& campos);
// The country code of a Paises row.
std::optional<QString> CdPaisPorRecno(qint64 recno);

} // namespace velmor
