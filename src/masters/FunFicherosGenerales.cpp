/*
 * Describes, checks and looks up the records of the general tables: identifications, languages,
 * countries, currencies, exchange rates, provinces, towns and tax identity data. The Ficha
 * functions give a table with its columns, and the Controla functions test the values typed and
 * return the notice of the first failure, or nullopt when they pass. CajaDeAviso turns such a
 * notice into the box to show, and the Dependencias functions reuse the same texts for lookups
 * handed over as data. The Peticion functions prepare searches, whose chosen record number
 * EligeEnBusqueda turns into field values. Connections come from Estado(), so it must hold them
 * before a query is made.
 */
#include "masters/FunFicherosGenerales.h"

#include "core/AvisoTrasTransaccion.h"
#include "core/Estado.h"
#include "core/ConsultaBusca.h"
#include "core/FunNifCif.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

#include <QLocale>
#include <QRegularExpression>

namespace velmor
{

namespace
{

// For notices whose box title is the text itself; aviso() takes a title of its own.
AvisoFichero avisoIgual(const QString& texto, int estilo, AvisoFichero::Marco marco, int foco)
{
    return AvisoFichero { texto, texto, estilo, marco, foco };
}

} // namespace

// The frame decides the line breaks round the text: SinMarco adds none, Marco43 puts four before
// and three after, and Marco65 leaves the layout to CajaDeMensaje.
Caja CajaDeAviso(const AvisoFichero& a)
{
    switch (a.marco) {
    case AvisoFichero::SinMarco:
        return CajaDirecta(a.texto, a.estilo, a.titulo);
    case AvisoFichero::Marco43:
        return CajaDirecta(SaltosDeLinea(4) + a.texto + SaltosDeLinea(3), a.estilo, a.titulo);
    case AvisoFichero::Marco65:
        // Leaves the switch for the return below, which also catches a value outside the
        // enumeration.
        break;
    }
    return CajaDeMensaje(a.texto, a.estilo, a.titulo);
}

void MuestraAviso(const AvisoFichero& a)
{
    MuestraCaja(CajaDeAviso(a));
}

// The two lists of a FichaTabla are the key columns first and the remaining columns second; values
// handed over with it must follow that order.
FichaTabla FichaIdentif()
{
    return { Estado().ConexionVelmor, QStringLiteral("Identif"), { QStringLiteral("Identif") },
        { QStringLiteral("TxIdentif") } };
}

FichaTabla FichaIdiomas()
{
    return { Estado().ConexionVelmor, QStringLiteral("Idiomas"), { QStringLiteral("Codigo") },
        { QStringLiteral("Nombre") } };
}

// As in the other Controla functions, nullopt means accepted. The last argument of the notice is
// the number of the field to go back to.
std::optional<AvisoFichero> ControlaIdentif(const QString& txIdentif)
{
    if (txIdentif.isEmpty())
        return avisoIgual(QStringLiteral("Indicar Descripción de la Identificación"), vbInformation,
            AvisoFichero::Marco43, 1);
    return std::nullopt;
}

std::optional<AvisoFichero> ControlaIdioma(const QString& nombre)
{
    if (nombre.isEmpty())
        return avisoIgual(QStringLiteral("Indicar Descripción del Idioma"), vbInformation, AvisoFichero::Marco43, 1);
    return std::nullopt;
}

// The comparison is exact, so "es" in lower case is not protected.
bool IdiomaProtegido(const QString& codigo) { return codigo == QLatin1String("ES"); }

} // namespace velmor

namespace velmor
{

namespace
{

const Base& velmorBase() { return Estado().ConexionVelmor; }

// True only when the query runs and counts at least one row. A failed query gives the same false
// as a missing row, so the checks built on this refuse the value in both cases. The condition is
// pasted into the SQL, so it must be fixed text, with the typed values passed through the ? marks.
bool existe(const QString& tabla, const QString& condicion, const QVariantList& valores)
{
    const Base& b = velmorBase();
    bool ok = false;
    const QVariant v = ValorUnico(
        b, QStringLiteral("SELECT COUNT(*) FROM ") + b.tabla(tabla) + QStringLiteral(" WHERE ") + condicion, valores, &ok);
    return ok && v.toLongLong() > 0;
}

// Reads one column of the first row found. A failed query and a missing row both give siFalta,
// while a row whose column is NULL gives an empty string.
QString nombre(const QString& tabla, const QString& campo, const QString& condicion, const QVariantList& valores,
    const QString& siFalta)
{
    const Base& b = velmorBase();
    auto q = Consulta(b,
        QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + b.tabla(tabla) + QStringLiteral(" WHERE ")
            + condicion,
        valores);
    if (!q || !q->next())
        return siFalta;
    return q->value(0).toString();
}

AvisoFichero aviso(const QString& titulo, const QString& texto, int estilo, AvisoFichero::Marco marco, int foco)
{
    return AvisoFichero { titulo, texto, estilo, marco, foco };
}

// The keys under which GranGuia keeps the base currency of a company, and the currency assumed for
// a company with no such row.
const QString kAplicaContable = QStringLiteral("DALVEX");
const QString kClaveMoneda = QStringLiteral("MONEDABASE");
const QString kMonedaPorDefecto = QStringLiteral("EURO");

} // namespace

// Puts a whole text through the filter used for single keys: a character for which
// FiltraTeclaTexto returns 0 is dropped and the rest become capitals. The change is made one
// character at a time, so the length never grows: "ß" stays "ß" instead of turning into "SS".
QString FiltraYMayusculas(const QString& texto)
{
    QString r;
    for (const QChar c : texto) {
        int t = c.unicode();
        if (FiltraTeclaTexto(t) != 0)
            r += QChar(t).toUpper();
    }
    return r;
}

FichaTabla FichaPaises()
{
    return { velmorBase(), QStringLiteral("Paises"), { QStringLiteral("CdPais") },
        { QStringLiteral("TxPais"), QStringLiteral("PaisHP") } };
}

// Trims txPais and paisHP in the caller's own strings, so what was checked is what the caller goes
// on with. It stops at the first failure, so paisHP is still untrimmed when the description is
// refused.
std::optional<AvisoFichero> ControlaPais(const QString& cdPais, QString& txPais, QString& paisHP)
{
    if (cdPais.isEmpty())
        return aviso(QStringLiteral("No se ha Digitado Código de Pais"), QStringLiteral("Indicar Código del Pais"),
            vbExclamation, AvisoFichero::Marco65, 0);
    txPais = txPais.trimmed();
    if (txPais.isEmpty())
        return avisoIgual(QStringLiteral("Indicar Descripción del Pais"), vbInformation, AvisoFichero::Marco43, 1);
    paisHP = paisHP.trimmed();
    if (paisHP.isEmpty())
        return avisoIgual(
            QStringLiteral("Indicar Código Pais en las Declaraciones HP"), vbInformation, AvisoFichero::Marco43, 2);
    // Looked up last, once the code is known not to be empty; the search uses the trimmed value.
    if (!existe(QStringLiteral("TBLPaisesHP"), QStringLiteral("PaisHP = ?"), { paisHP }))
        return avisoIgual(QStringLiteral("Código Pais HP «") + paisHP + QStringLiteral("» INEXISTENTE"), vbInformation,
            AvisoFichero::Marco43, 2);
    return std::nullopt;
}

// A notice here means that the country must not be deleted; nullopt lets the deletion go on.
std::optional<AvisoFichero> PaisNoAnulable(const QString& cdPais)
{
    if (cdPais == QLatin1String("ES"))
        return aviso(QStringLiteral("ERROR: Se intenta anular España"),
            QStringLiteral("Código Pais = España: NO SE PUEDE ANULAR"), vbCritical, AvisoFichero::SinMarco, 1);
    return std::nullopt;
}

FichaTabla FichaDivisas()
{
    return { velmorBase(), QStringLiteral("Divisas"), { QStringLiteral("DIV_CdDiv") },
        { QStringLiteral("DIV_TxDiv"), QStringLiteral("DIV_Deci") } };
}

// Both strings are trimmed in place, but a txDiv of blanks alone is refused before it is touched.
std::optional<AvisoFichero> ControlaDivisa(QString& txDiv, QString& deci)
{
    if (txDiv.trimmed().isEmpty())
        return avisoIgual(QStringLiteral("Indicar Descripción de la Divisa"), vbInformation, AvisoFichero::Marco65, 1);
    txDiv = txDiv.trimmed();
    deci = deci.trimmed();
    bool numero = false;
    // An empty text or "2,5" is not a whole number and gets the first notice; "5" and "-1" are
    // numbers and fall to the range check below.
    const int n = deci.toInt(&numero);
    if (!numero)
        return avisoIgual(
            QStringLiteral("Indicar Nº de decimales de la divisa"), vbInformation, AvisoFichero::Marco65, 2);
    if (n < 0 || n > 4)
        return avisoIgual(QStringLiteral("Los decimales solo van de 0 a 4, Ambos Inclusive"), vbInformation,
            AvisoFichero::Marco65, 2);
    return std::nullopt;
}

// The company key is put in capitals before the search. With no row for the company, or if the
// query fails, the answer is the default currency.
QString MonedaBaseActiva()
{
    return nombre(QStringLiteral("GranGuia"), QStringLiteral("Cosa"),
        QStringLiteral("Aplica = ? AND Empresa = ? AND Clave = ?"),
        { kAplicaContable, Estado().KeyEmpActiva.toUpper(), kClaveMoneda }, kMonedaPorDefecto);
}

// Goes from the narrow case to the wide one: the active company, then the companies with a stored
// setting, then those without one, which work in the default currency. DivisaNoAnulable relies on
// it to keep a currency that is still somebody's base.
bool EsMonedaBaseDeAlguna(const QString& cdDiv)
{
    // Also settles the case of an active company with no setting: MonedaBaseActiva gives "EURO",
    // so "EURO" is found here without the queries below.
    if (cdDiv == MonedaBaseActiva())
        return true;
    if (existe(QStringLiteral("GranGuia"), QStringLiteral("Aplica = ? AND Clave = ? AND Cosa = ?"),
            { kAplicaContable, kClaveMoneda, cdDiv }))
        return true;
    // Only the default currency can be the base of a company without a setting, so another code
    // ends here.
    if (cdDiv.compare(kMonedaPorDefecto, Qt::CaseInsensitive) != 0)
        return false;
    // A company without the setting works in the default currency.
    const Base& b = velmorBase();
    // Counts the companies whose key has no base currency row in GranGuia; one is enough to make
    // the default currency a base currency.
    return existe(QStringLiteral("Nw_Empresas"),
        QStringLiteral("EM_KeyEmp NOT IN (SELECT Empresa FROM ") + b.tabla(QStringLiteral("GranGuia"))
            + QStringLiteral(" WHERE Aplica = ? AND Clave = ?)"),
        { kAplicaContable, kClaveMoneda });
}

std::optional<AvisoFichero> DivisaNoAnulable(const QString& cdDiv)
{
    if (EsMonedaBaseDeAlguna(cdDiv))
        return avisoIgual(
            QStringLiteral("¡¡¡ Imposible Anular Registro Moneda Base !!!"), vbCritical, AvisoFichero::Marco43, 1);
    return std::nullopt;
}

// True lets the key be typed. With + or - the key itself is refused and paso tells the caller
// which way to move the figure: with "3", + gives 1, and with "4" it gives 0.
bool TeclaDecimales(const QString& tecla, const QString& texto, int& paso)
{
    paso = 0;
    // The order here is that of text, so without the length test a key text such as "12" would
    // also fall between "0" and "4".
    if (tecla.size() == 1 && tecla >= QLatin1String("0") && tecla <= QLatin1String("4"))
        return true;
    // Also a comparison of texts, meant for one digit. An empty box sorts before "0", so + gives a
    // step of 1 there and - gives none.
    if (tecla == QLatin1String("+") && texto < QLatin1String("4"))
        paso = 1;
    else if (tecla == QLatin1String("-") && texto > QLatin1String("0"))
        paso = -1;
    return false;
}

// The key is the pair of currencies in that order, so a change from A to B and one from B to A are
// different records.
FichaTabla FichaCambio()
{
    return { velmorBase(), QStringLiteral("Cambio"), { QStringLiteral("CAM_DivIni"), QStringLiteral("CAM_DivFin") },
        { QStringLiteral("CAM_ndIni"), QStringLiteral("CAM_ndFin") } };
}

// A missing currency gives a text to show in place of the name, so this result cannot be used to
// test whether the currency exists; HayDivisa does that.
QString NombreDivisa(const QString& cdDiv)
{
    return nombre(QStringLiteral("Divisas"), QStringLiteral("DIV_TxDiv"), QStringLiteral("DIV_CdDiv = ?"), { cdDiv },
        QStringLiteral("Divisa Inexistente"));
}

bool HayDivisa(const QString& cdDiv)
{
    return existe(QStringLiteral("Divisas"), QStringLiteral("DIV_CdDiv = ?"), { cdDiv });
}

// Reads an unsigned decimal number written with a comma, and accepts it only if a double can hold
// exactly the figure typed. It does so by writing the double back with TextoConComa and comparing
// that with the typed text, stripped of zeros that do not count. "007,50" is compared as "7,5" and
// passes, while 9007199254740993 comes back as 9007199254740992 and is refused.
std::optional<double> NumeroConComa(const QString& texto)
{
    // Takes "12", "12,", "12,5" and ",5", but not an empty text, a lone comma, a sign or a point.
    // Group 1 holds the whole part, and the decimals are in group 3, or in group 4 when the text
    // begins with the comma.
    static const QRegularExpression numero(QStringLiteral("^([0-9]+)(,([0-9]*))?$|^,([0-9]+)$"));
    const QRegularExpressionMatch m = numero.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // The figure typed, without the zeros that do not count, is what the double writes.
    QString entero = m.captured(1);
    // Keeps the last digit, so "000" becomes "0" and not an empty text.
    while (entero.size() > 1 && entero.startsWith(QLatin1Char('0')))
        entero.remove(0, 1);
    // At most one of the two groups has matched, so joining them gives the decimals wherever they
    // were captured.
    QString decimales = m.captured(3) + m.captured(4);
    while (decimales.endsWith(QLatin1Char('0')))
        decimales.chop(1);
    // Must be built the way TextoConComa writes: a "0" before the comma when no whole part was
    // typed, and no comma without decimals. So ",5" becomes "0,5" and "12,0" becomes "12".
    const QString escrito = (entero.isEmpty() ? QStringLiteral("0") : entero)
        + (decimales.isEmpty() ? QString() : QLatin1Char(',') + decimales);
    return TextoConComa(v) == escrito ? std::optional<double>(v) : std::nullopt;
}

// Writes the fewest digits that read back as the same double, without exponent or thousands
// separators. NumeroConComa depends on this form, so a change here changes which figures it
// accepts.
QString TextoConComa(double v)
{
    return QString::number(v, 'f', QLocale::FloatingPointShortest)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

// Returns the text to insert for a key, or an empty one to refuse it. desde and largo mark the
// stretch of texto that the key would replace, with a length of 0 for a plain insertion.
QString TeclaCambio(const QString& tecla, const QString& texto, int desde, int largo)
{
    if (tecla.size() != 1)
        return {};
    const QChar c = tecla.at(0);
    // Tries the digit on a copy of the text: with "12,5" and its first two characters selected,
    // "3" gives "3,5" and is let in. A digit that takes the figure beyond what a double holds
    // exactly is refused.
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return NumeroConComa(QString(texto).replace(desde, largo, tecla)) ? tecla : QString();
    // A point is typed as a comma, and only while the text has none. The result is not put through
    // NumeroConComa, which would refuse the lone comma that begins ",5".
    if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !texto.contains(QLatin1Char(',')))
        return QStringLiteral(",");
    return {};
}

// The amounts arrive as typed and are not changed. Each must be a number that NumeroConComa
// accepts and be greater than zero.
std::optional<AvisoFichero> ControlaCambio(
    const QString& divIni, const QString& divFin, const QString& ndIni, const QString& ndFin)
{
    const QString titulo = QStringLiteral("ERROR EN EL CAMBIO INDICADO");
    // Adds its own line breaks, four on each side, which is why it asks for SinMarco: another
    // frame would change the layout.
    auto error = [&](const QString& texto, int foco) {
        return aviso(titulo, SaltosDeLinea(4) + texto + SaltosDeLinea(4), vbExclamation, AvisoFichero::SinMarco, foco);
    };
    // Equal currencies: the two amounts as typed first, then numbers, which the table keeps.
    if (divIni == divFin && ndIni != ndFin)
        return error(QStringLiteral("Divisas Inicial y Final SON IGUALES,") + SaltosDeLinea(2)
                + QStringLiteral("pero el Cambio ES DIFERENTE"),
            1);
    const auto ini = NumeroConComa(ndIni);
    if (!ini || *ini <= 0)
        return error(QStringLiteral("Nº de Divisas Iniciales ERRONEO"), 1);
    const auto fin = NumeroConComa(ndFin);
    if (!fin || *fin <= 0)
        return error(QStringLiteral("Nº de Divisas Finales ERRONEO"), 2);
    return std::nullopt;
}

FichaTabla FichaProvincias()
{
    return { velmorBase(), QStringLiteral("Provincias"), { QStringLiteral("CdPais"), QStringLiteral("CdProvi") },
        { QStringLiteral("TxProvi") } };
}

bool HayPais(const QString& cdPais)
{
    return existe(QStringLiteral("Paises"), QStringLiteral("CdPais = ?"), { cdPais });
}

// cdPais and txProvi are trimmed in the caller's strings; cdProvi is taken as it comes. The
// country is looked up only after the empty fields have been ruled out.
std::optional<AvisoFichero> ControlaProvincia(QString& cdPais, const QString& cdProvi, QString& txProvi)
{
    cdPais = cdPais.trimmed();
    if (cdPais.isEmpty())
        return aviso(QStringLiteral("No se ha Digitado Código de Pais"), QStringLiteral("Indicar Código del Pais"),
            vbExclamation, AvisoFichero::Marco65, 0);
    if (cdProvi.isEmpty())
        return aviso(QStringLiteral("No se ha Digitado Código de Provincia"),
            QStringLiteral("Indicar Código de la Provincia"), vbExclamation, AvisoFichero::Marco65, 0);
    txProvi = txProvi.trimmed();
    if (txProvi.isEmpty())
        return avisoIgual(QStringLiteral("Indicar Nombre de la Provincia"), vbInformation, AvisoFichero::Marco43, 1);
    if (!HayPais(cdPais))
        return avisoIgual(QStringLiteral("Código de Pais INEXISTENTE"), vbExclamation, AvisoFichero::Marco65, 0);
    return std::nullopt;
}

// Builds the filter for a country code typed in part. Both results are emptied first, so a blank
// code means no filter, whatever the caller's variables held before.
void CondicionPaisEmpiezaPor(const QString& cdPais, QString& condicion, QVariantList& valores)
{
    condicion.clear();
    valores.clear();
    const QString p = cdPais.trimmed();
    if (p.isEmpty())
        return;
    // The escape clause belongs with the pattern made by PatronEmpiezaPor below; the two must be
    // used together.
    condicion = QStringLiteral("CdPais LIKE ?") + ClausulaEscape();
    valores << PatronEmpiezaPor(p);
}

} // namespace velmor

namespace velmor
{

namespace
{

// The notices for towns differ only in text and field number; style and frame are the same for
// them all.
AvisoFichero avisoMunicipio(const QString& texto, int foco)
{
    // The title repeats the text.
    return AvisoFichero { QString(), texto, vbInformation, AvisoFichero::Marco65, foco };
}

// Reads by position, so the order here must match kColumnasMunicipio. The query must already stand
// on a row.
Municipio municipioDe(const QSqlQuery& q)
{
    Municipio m;
    m.recno = q.value(0).toLongLong();
    m.cdPais = q.value(1).toString();
    m.cdProvi = q.value(2).toString();
    m.cdMuni = q.value(3).toString();
    m.txMuni = q.value(4).toString();
    // This column and the zone stay as variants, which keeps a NULL apart from a false or an empty
    // text.
    m.reExpedicion = q.value(5);
    m.cdZona = q.value(6);
    return m;
}

// Ends in "FROM " so that the caller can add the table name given by its connection.
const QString kColumnasMunicipio
    = QStringLiteral("SELECT RECNO, CdPais, CdProvi, CdMuni, TxMuni, ReExpedicion, CdZona FROM ");

} // namespace

// Must keep the same order as ValoresMunicipio, as names and values are paired by position. RECNO
// is in neither, since it identifies the row and is not a value typed.
QStringList CamposMunicipio()
{
    return { QStringLiteral("CdPais"), QStringLiteral("CdProvi"), QStringLiteral("CdMuni"), QStringLiteral("TxMuni"),
        QStringLiteral("ReExpedicion"), QStringLiteral("CdZona") };
}

QVariantList ValoresMunicipio(const Municipio& m)
{
    return { m.cdPais, m.cdProvi, m.cdMuni, m.txMuni, m.reExpedicion, m.cdZona };
}

// Returns a list because several towns can share one postal code. RECNO settles the order between
// equal names. A failed query gives an empty list, just as a code without towns does.
QList<Municipio> MunicipiosDeCodigo(const QString& cdPais, const QString& cdProvi, const QString& cdMuni)
{
    const Base& b = velmorBase();
    QList<Municipio> r;
    auto q = Consulta(b,
        kColumnasMunicipio + b.tabla(QStringLiteral("Municipios"))
            + QStringLiteral(" WHERE CdPais = ? AND CdProvi = ? AND CdMuni = ? ORDER BY TxMuni, RECNO"),
        { cdPais, cdProvi, cdMuni });
    while (q && q->next())
        r << municipioDe(*q);
    return r;
}

// The record number picks one town where the postal code alone may fit several; nullopt covers
// both a missing row and a failed query.
std::optional<Municipio> MunicipioPorRecno(qint64 recno)
{
    const Base& b = velmorBase();
    auto q = Consulta(b, kColumnasMunicipio + b.tabla(QStringLiteral("Municipios")) + QStringLiteral(" WHERE RECNO = ?"),
        { recno });
    if (!q || !q->next())
        return std::nullopt;
    return municipioDe(*q);
}

QString NombreProvincia(const QString& cdPais, const QString& cdProvi)
{
    return nombre(QStringLiteral("Provincias"), QStringLiteral("TxProvi"), QStringLiteral("CdPais = ? AND CdProvi = ?"),
        { cdPais, cdProvi }, QStringLiteral("Provincia Inexistente"));
}

bool HayProvincia(const QString& cdPais, const QString& cdProvi)
{
    return existe(QStringLiteral("Provincias"), QStringLiteral("CdPais = ? AND CdProvi = ?"), { cdPais, cdProvi });
}

// Gives a text to show in each case: a prompt for an empty code, the zone's name, or a message
// when the code is not found. To test a code, use HayZona.
QString TextoZona(const QString& cdZona)
{
    if (cdZona.isEmpty())
        return QStringLiteral("Indicar Código de la Zona");
    return nombre(QStringLiteral("TblZonas"), QStringLiteral("ZO_TxZona"), QStringLiteral("ZO_Codigo = ?"), { cdZona },
        QStringLiteral("Código de Zona INEXISTENTE"));
}

bool HayZona(const QString& cdZona)
{
    return existe(QStringLiteral("TblZonas"), QStringLiteral("ZO_Codigo = ?"), { cdZona });
}

// Checks just the key, with field numbers 1 to 3 for country, province and postal code. The tests
// that need no query come first, and the country is looked up before the province so that the
// notice names the part that is really wrong.
std::optional<AvisoFichero> ControlaClaveMunicipio(const QString& cdPais, const QString& cdProvi, const QString& cdMuni)
{
    if (cdPais.isEmpty())
        return avisoMunicipio(QStringLiteral("No se ha Digitado Código del Pais"), 1);
    if (cdProvi.isEmpty())
        return avisoMunicipio(QStringLiteral("No se ha Digitado Código de la Provincia"), 2);
    // Only the length counts here; the five characters need not be digits.
    if (cdMuni.size() != 5)
        return avisoMunicipio(QStringLiteral("El Código Postal del Municipio son 5 posiciones"), 3);
    if (!HayPais(cdPais))
        return avisoMunicipio(QStringLiteral("Código de Pais INEXISTENTE"), 1);
    if (!HayProvincia(cdPais, cdProvi))
        return avisoMunicipio(QStringLiteral("Código de Provincia INEXISTENTE"), 2);
    return std::nullopt;
}

// Checks the whole record. Here the key and the name share field number 1, unlike
// ControlaClaveMunicipio; 2 stands for the REEXPEDICIÓN answer and 3 for the zone. Without
// conZonas those last two are neither required nor looked up.
std::optional<AvisoFichero> ControlaMunicipio(const QString& cdPais, const QString& cdProvi, const QString& cdMuni,
    const QString& txMuni, bool conZonas, const QVariant& reExpedicion, const QString& cdZona)
{
    if (cdPais.isEmpty())
        return avisoMunicipio(QStringLiteral("No se ha Digitado Código de Pais"), 1);
    if (cdProvi.isEmpty())
        return avisoMunicipio(QStringLiteral("No se ha Digitado Código de Provincia"), 1);
    if (cdMuni.size() != 5)
        return avisoMunicipio(QStringLiteral("El Código Postal del Municipio son 5 posiciones"), 1);
    if (txMuni.trimmed().isEmpty())
        return avisoMunicipio(QStringLiteral("Indicar Nombre del Municipio"), 1);
    // Null means that the question has not been answered; a false is an answer and passes.
    if (conZonas && reExpedicion.isNull())
        return avisoMunicipio(QStringLiteral("Indicar si el Municipio tiene o no tiene REEXPEDICIÓN"), 2);
    if (conZonas && cdZona.trimmed().isEmpty())
        return avisoMunicipio(QStringLiteral("Indicar Código de la Zona"), 3);
    if (!HayPais(cdPais))
        return avisoMunicipio(QStringLiteral("Código de Pais INEXISTENTE"), 1);
    if (!HayProvincia(cdPais, cdProvi))
        return avisoMunicipio(QStringLiteral("Código de Provincia INEXISTENTE"), 1);
    if (conZonas && !HayZona(cdZona))
        return avisoMunicipio(QStringLiteral("Código Zona INEXISTENTE"), 3);
    return std::nullopt;
}

// A search needs a valid country and province. The postal code is not asked for, as
// CondicionMunicipios can do without it. The country is settled completely before the province is
// looked at, because the province is searched within it.
std::optional<AvisoFichero> ControlaBuscaMunicipio(const QString& cdPais, const QString& cdProvi)
{
    if (cdPais.isEmpty())
        return avisoMunicipio(QStringLiteral("Indicar Código del Pais"), 1);
    if (!HayPais(cdPais))
        return avisoMunicipio(QStringLiteral("Código de Pais INEXISTENTE"), 1);
    if (cdProvi.isEmpty())
        return avisoMunicipio(QStringLiteral("Indicar Código de la Provincia"), 2);
    if (!HayProvincia(cdPais, cdProvi))
        return avisoMunicipio(QStringLiteral("Código de Provincia INEXISTENTE en el Pais ") + cdPais, 2);
    return std::nullopt;
}

// Country and province must match exactly, while the postal code may be typed in part or left
// blank. The values follow the order of the ? marks: "28" gives three of them, a blank code two.
void CondicionMunicipios(const QString& cdPais, const QString& cdProvi, const QString& cdMuni, QString& condicion,
    QVariantList& valores)
{
    condicion = QStringLiteral("CdPais = ? AND CdProvi = ?");
    valores = { cdPais.trimmed(), cdProvi.trimmed() };
    if (const QString m = cdMuni.trimmed(); !m.isEmpty()) {
        condicion += QStringLiteral(" AND CdMuni LIKE ?") + ClausulaEscape();
        valores << PatronEmpiezaPor(m);
    }
}

} // namespace velmor

namespace velmor
{

// The key has three parts, so one tax number can have several addresses in a country. The ten
// remaining columns must stay in the order in which ValoresDatNif gives their values.
FichaTabla FichaDatNif()
{
    return { velmorBase(), QStringLiteral("DatNif"),
        { QStringLiteral("DN_CdPais"), QStringLiteral("DN_Nif"), QStringLiteral("CdDir") },
        { QStringLiteral("Identif"), QStringLiteral("DN_TxNif"), QStringLiteral("DN_Seudonimo"),
            QStringLiteral("DN_Direc"), QStringLiteral("DN_CdProvi"), QStringLiteral("DN_TxProvi"),
            QStringLiteral("DN_CdMuni"), QStringLiteral("DN_TxMuni"), QStringLiteral("DN_Notas"),
            QStringLiteral("NumSegSoc") } };
}

// Gives country and address code of the first record for a tax number, the order being by country
// and then by address. It is nullopt if there is none or the query fails.
std::optional<QPair<QString, QString>> PrimerDatNif(const QString& nif)
{
    const Base& b = velmorBase();
    auto q = Consulta(b,
        QStringLiteral("SELECT DN_CdPais, CdDir FROM ") + b.tabla(QStringLiteral("DatNif"))
            + QStringLiteral(" WHERE DN_Nif = ? ORDER BY DN_CdPais, CdDir"),
        { nif });
    if (!q || !q->next())
        return std::nullopt;
    return QPair<QString, QString>(q->value(0).toString(), q->value(1).toString());
}

// Address '000' is the fiscal one and passes without a query. For another address, such as '001',
// the '000' of the same country and tax number must already be stored.
bool ExisteDireccionFiscal(const QString& cdPais, const QString& nif, const QString& cdDir)
{
    return cdDir == QLatin1String("000")
        || existe(QStringLiteral("DatNif"), QStringLiteral("DN_CdPais = ? AND DN_Nif = ? AND CdDir = '000'"),
            { cdPais, nif });
}

QVariantList ValoresDatNif(const DatNifEnPantalla& d)
{
    return { d.identif, d.txNif, d.seudonimo, d.direc, d.cdProvi, d.txProvi, d.cdMuni, d.txMuni, d.notas,
        d.numSegSoc };
}

namespace
{

// The field number inside the notice is just a filler 0; the field to go back to travels beside it
// as a FocoDatNif.
AvisoDatNif avisoNif(const QString& texto, FocoDatNif foco, int estilo = vbInformation)
{
    return { AvisoFichero { QString(), texto, estilo, AvisoFichero::Marco65, 0 }, foco };
}

} // namespace

// First half of the check of a tax identity record; ControlaDatNifMunicipio covers the town and
// the name. The identification may be left empty, but one that is given must exist.
std::optional<AvisoDatNif> ControlaDatNifClave(const DatNifEnPantalla& d)
{
    if (!HayPais(d.cdPais))
        return avisoNif(QStringLiteral("ERROR: No existe el Pais Indicado"), FocoDatNif::Pais);
    if (!ExisteDireccionFiscal(d.cdPais, d.nif, d.cdDir))
        return avisoNif(
            QStringLiteral("Antes de poner otra Dirección, poner la fiscal, es decir, la '000'"), FocoDatNif::Direccion);
    if (!d.identif.isEmpty() && !existe(QStringLiteral("Identif"), QStringLiteral("Identif = ?"), { d.identif }))
        return avisoNif(QStringLiteral("ERROR: No existe la Identificación Indicada"), FocoDatNif::Identif);
    // A province code must exist in the country, and then the name is not checked here. Without a
    // code, a typed name is enough, which allows provinces that are not in the table.
    if (!d.cdProvi.isEmpty()) {
        if (!HayProvincia(d.cdPais, d.cdProvi))
            return avisoNif(QStringLiteral("ERROR: Provincia Inexistente"), FocoDatNif::CdProvi);
    } else if (d.txProvi.isEmpty()) {
        return avisoNif(QStringLiteral("ERROR: Indicar Nombre de la Provincia"), FocoDatNif::TxProvi);
    }
    return std::nullopt;
}

// Pairs each town's record number with its name, in the order set by MunicipiosDeCodigo, so that
// one of several towns with the same code can be told apart.
QList<QPair<qint64, QString>> RecnosMunicipio(const QString& cdPais, const QString& cdProvi, const QString& cdMuni)
{
    QList<QPair<qint64, QString>> r;
    for (const Municipio& m : MunicipiosDeCodigo(cdPais, cdProvi, cdMuni))
        r << qMakePair(m.recno, m.txMuni);
    return r;
}

// Without a postal code a typed town name is enough. With one, the code must exist, a town must
// have been chosen through recnoMunicipio, and its stored name must still be the one on screen.
std::optional<AvisoDatNif> ControlaDatNifMunicipio(const DatNifEnPantalla& d, qint64 recnoMunicipio)
{
    if (d.cdMuni.isEmpty()) {
        if (d.txMuni.isEmpty())
            return avisoNif(QStringLiteral("ERROR: Sin Nombre de Municipio"), FocoDatNif::TxMuni);
    } else {
        if (MunicipiosDeCodigo(d.cdPais, d.cdProvi, d.cdMuni).isEmpty())
            return avisoNif(QStringLiteral("ERROR: Municipio Inexistente"), FocoDatNif::CdMuni);
        // A valid code is not enough, since it may belong to several towns; zero or less means
        // that none has been chosen.
        if (recnoMunicipio <= 0)
            return avisoNif(QStringLiteral("Seleccionar un Municipio o Código Postal"), FocoDatNif::CdMuni);
        // Read again because the row may have been deleted or renamed since it was chosen.
        const auto m = MunicipioPorRecno(recnoMunicipio);
        if (!m)
            return avisoNif(QStringLiteral("Error: Municipio desaparecido"), FocoDatNif::CdMuni, vbExclamation);
        // A NULL column arrives as a null string, which gets its own notice; a name that is merely
        // empty goes on to the comparison.
        if (m->txMuni.isNull())
            return avisoNif(QStringLiteral("Error: Nombre Municipio NULO"), FocoDatNif::CdMuni, vbExclamation);
        // Only the stored name is trimmed, so d.txMuni must come without blanks at its ends to
        // match.
        if (m->txMuni.trimmed() != d.txMuni)
            return avisoNif(QStringLiteral("OJO: Error en el nombre del municipio"), FocoDatNif::CdMuni, vbExclamation);
    }
    if (d.txNif.isEmpty())
        return avisoNif(QStringLiteral("Indicar Nombre o Razon Social"), FocoDatNif::TxNif);
    return std::nullopt;
}

namespace
{

// Overload that tells a failure from an absence, which the other nombre does not: a failed query
// shows the error and returns nullopt, while a missing row returns a value with existe at false.
// Callers must test both.
std::optional<NombreLeido> nombre(const Base& b, const QString& sql, const QVariantList& valores)
{
    auto q = Consulta(b, sql, valores);
    if (!q) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    NombreLeido r;
    r.existe = q->next();
    if (r.existe)
        r.nombre = q->value(0);
    return r;
}

} // namespace

// Titles and sections are read through ConexionDalVex; the readings of country, province and town
// below use ConexionVelmor.
std::optional<NombreLeido> LeeTitulo(const QString& cdTi)
{
    const Base& b = Estado().ConexionDalVex;
    return nombre(b,
        QStringLiteral("SELECT TxTi FROM ") + b.tabla(QStringLiteral("Titulo"))
            + QStringLiteral(" WHERE CdTi = ?"),
        { cdTi });
}

std::optional<NombreLeido> LeeSeccion(const QString& cdSe)
{
    const Base& b = Estado().ConexionDalVex;
    return nombre(b,
        QStringLiteral("SELECT TxSe FROM ") + b.tabla(QStringLiteral("Secion"))
            + QStringLiteral(" WHERE CdSe = ?"),
        { cdSe });
}

// Unlike HayPais, this lets the caller tell a country that does not exist from a query that
// failed.
std::optional<NombreLeido> LeePais(const QString& cdPais)
{
    const Base& b = Estado().ConexionVelmor;
    return nombre(b,
        QStringLiteral("SELECT TxPais FROM ") + b.tabla(QStringLiteral("Paises"))
            + QStringLiteral(" WHERE CdPais = ?"),
        { cdPais });
}

std::optional<NombreLeido> LeeProvincia(const QString& cdPais, const QString& cdProvi)
{
    const Base& b = Estado().ConexionVelmor;
    return nombre(b,
        QStringLiteral("SELECT TxProvi FROM ") + b.tabla(QStringLiteral("Provincias"))
            + QStringLiteral(" WHERE CdPais = ? AND CdProvi = ?"),
        { cdPais, cdProvi });
}

// Gives the name of a single row and sets no order, so when several towns share the code it does
// not matter to this query which one comes; MunicipiosDeCodigo lists them all.
std::optional<NombreLeido> LeeMunicipio(const QString& cdPais, const QString& cdProvi, const QString& cdMuni)
{
    const Base& b = Estado().ConexionVelmor;
    return nombre(b,
        QStringLiteral("SELECT TxMuni FROM ") + b.tabla(QStringLiteral("Municipios"))
            + QStringLiteral(" WHERE CdPais = ? AND CdProvi = ? AND CdMuni = ?"),
        { cdPais, cdProvi, cdMuni });
}

// valores starts empty, so a condition with ? marks needs its values added afterwards, in the
// order of the marks. The named fields must follow the order in which PeticionBusca declares them,
// or this does not compile.
PeticionBusca PeticionTabla(const Base& b, const QString& tabla, const QString& campos, const QString& orden,
    const QString& condicion, const QString& desde)
{
    return { .conexion = b,
        .tabla = tabla,
        .campos = campos,
        .campoOrden = orden,
        .valorDesde = desde,
        .condicion = condicion,
        .valores = {} };
}

PeticionBusca PeticionGeneral(const QString& tabla, const QString& campos, const QString& orden)
{
    return PeticionTabla(velmorBase(), tabla, campos, orden);
}

PeticionBusca PeticionPaises()
{
    return PeticionGeneral(
        QStringLiteral("Paises"), QStringLiteral("Recno, CdPais, TxPais"), QStringLiteral("CdPais"));
}

PeticionBusca PeticionProvincias(const QString& cdPais)
{
    PeticionBusca p = PeticionGeneral(QStringLiteral("Provincias"),
        QStringLiteral("Recno, CdPais, CdProvi, TxProvi"), QStringLiteral("CdProvi"));
    // Fills the condition and its values together. With a blank country there is no condition, and
    // the search covers the provinces of every country.
    CondicionPaisEmpiezaPor(cdPais, p.condicion, p.valores);
    return p;
}

PeticionBusca PeticionMunicipios(const QString& cdPais, const QString& cdProvi, const QString& cdMuni)
{
    PeticionBusca p = PeticionGeneral(QStringLiteral("Municipios"),
        QStringLiteral("Recno,TxMuni,CdMuni,CdProvi,CdPais"), QStringLiteral("TxMuni"));
    // Always limits the search to one country and province, so a blank one does not widen it as it
    // does for provinces.
    CondicionMunicipios(cdPais, cdProvi, cdMuni, p.condicion, p.valores);
    return p;
}

// Runs the search through the function passed in and reads the chosen row again by its record
// number, from the same connection and table. An empty function counts as a search in which
// nothing was chosen, and a result of zero or less gives nullopt.
std::optional<QVariantList> EligeEnBusqueda(const std::function<qint64(const PeticionBusca&)>& busca,
    const PeticionBusca& p, const QStringList& campos)
{
    const qint64 recno = busca ? busca(p) : 0;
    if (recno <= 0)
        return std::nullopt;
    return LeeCamposPorRecno(p.conexion, p.tabla, campos, recno);
}

std::optional<QString> CdPaisPorRecno(qint64 recno)
{
    // Only one column is asked for, so position 0 is the country code.
    if (const auto r
        = LeeCamposPorRecno(velmorBase(), QStringLiteral("Paises"), { QStringLiteral("CdPais") }, recno))
        return r->value(0).toString();
    return std::nullopt;
}

namespace
{

// Each refused in the box of the check made as it was typed.
Dependencia pais(const QString& cdPais, const AvisoFichero& rechazo)
{
    return { velmorBase(), QStringLiteral("Paises"), QStringLiteral("CdPais"), cdPais, CajaDeAviso(rechazo) };
}

// The country goes in as an extra condition because a province is identified by both codes; the
// province code alone could match one in another country.
Dependencia provincia(const QString& cdPais, const QString& cdProvi, const AvisoFichero& rechazo)
{
    return { velmorBase(), QStringLiteral("Provincias"), QStringLiteral("CdProvi"), cdProvi, CajaDeAviso(rechazo),
        QStringLiteral("CdPais = ?"), { cdPais } };
}

} // namespace

// The box repeats the last notice of ControlaProvincia, so a change to the text there must be made
// here too.
QList<Dependencia> DependenciasProvincia(const QString& cdPais)
{
    return { pais(cdPais, avisoIgual(QStringLiteral("Código de Pais INEXISTENTE"), vbExclamation, AvisoFichero::Marco65, 0)) };
}

// Texts as in ControlaMunicipio. The field numbers have no effect here, since CajaDeAviso does not
// use them.
QList<Dependencia> DependenciasMunicipio(const QString& cdPais, const QString& cdProvi, const QString& cdZona)
{
    return { pais(cdPais, avisoMunicipio(QStringLiteral("Código de Pais INEXISTENTE"), 1)),
        provincia(cdPais, cdProvi, avisoMunicipio(QStringLiteral("Código de Provincia INEXISTENTE"), 1)),
        { velmorBase(), QStringLiteral("TblZonas"), QStringLiteral("ZO_Codigo"), cdZona,
            CajaDeAviso(avisoMunicipio(QStringLiteral("Código Zona INEXISTENTE"), 3)) } };
}

// 1 stands for the initial currency; any other number gives the box for the final one.
Caja CajaDivisaInexistente(int cual)
{
    const bool inicial = cual == 1;
    return CajaDirecta(SaltosDeLinea(4)
            + (inicial ? QStringLiteral("La Divisa Inicial NO EXISTE") : QStringLiteral("La Divisa Final NO EXISTE"))
            + SaltosDeLinea(4),
        vbExclamation,
        inicial ? QStringLiteral("EL CODIGO INICIAL NO EXISTE") : QStringLiteral("EL CODIGO FINAL NO EXISTE"));
}

// Both codes are looked up in the same column, so the box is what tells the user which of the two
// is missing.
QList<Dependencia> DependenciasCambio(const QString& divIni, const QString& divFin)
{
    const QString tabla = QStringLiteral("Divisas");
    const QString campo = QStringLiteral("DIV_CdDiv");
    return { { velmorBase(), tabla, campo, divIni, CajaDivisaInexistente(1) },
        { velmorBase(), tabla, campo, divFin, CajaDivisaInexistente(2) } };
}

QList<Dependencia> DependenciasDatNif(const DatNifEnPantalla& d)
{
    // Only the notice is kept, so the focus passed is a filler. Inside this function the name
    // hides the helper aviso().
    const auto aviso = [](const QString& texto) { return avisoNif(texto, FocoDatNif::Pais).aviso; };
    QList<Dependencia> r { pais(d.cdPais, aviso(QStringLiteral("ERROR: No existe el Pais Indicado"))),
        { velmorBase(), QStringLiteral("Identif"), QStringLiteral("Identif"), d.identif,
            CajaDeAviso(aviso(QStringLiteral("ERROR: No existe la Identificación Indicada"))) } };
    // Added only when there is a code: ControlaDatNifClave accepts a province given by name alone,
    // which has no row to depend on. The town below follows the same rule.
    if (!d.cdProvi.isEmpty())
        r << provincia(d.cdPais, d.cdProvi, aviso(QStringLiteral("ERROR: Provincia Inexistente")));
    // The town is searched within its country and province, the same three columns that
    // MunicipiosDeCodigo uses.
    if (!d.cdMuni.isEmpty())
        r << Dependencia { velmorBase(), QStringLiteral("Municipios"), QStringLiteral("CdMuni"), d.cdMuni,
            CajaDeAviso(aviso(QStringLiteral("ERROR: Municipio Inexistente"))), QStringLiteral("CdPais = ? AND CdProvi = ?"),
            { d.cdPais, d.cdProvi } };
    return r;
}

} // namespace velmor
