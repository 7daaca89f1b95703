/*
 * Describes the tables of a property base as DefTabla values built in memory, and makes each one
 * real through CreaTablaDefinida. The Define functions touch no base: they only put fields and
 * indexes together, taking from LongitudesKum the widths that depend on the company's settings.
 * The properties' table comes with a counter of settlement revisions whose starting value is read
 * from that same table, so the two are made in that order. The three-character property code CdFin
 * ties properties, owners, columns, parts and concepts together, and its width has to stay equal
 * in all of them.
 */
#include "schema/FlsKum.h"

#include "core/Mensajes.h"
#include "core/Sql.h"

namespace velmor {

namespace {

IndiceDef indice(const char* nombre, const char* campos, bool unico)
{
    return {QString::fromLatin1(nombre), QString::fromLatin1(campos), unico};
}

// Serves look-ups by property alone. It is not unique because a property can have many rows in
// each of the four tables that use it.
IndiceDef porFinca() { return indice("CDFIN", "CdFin", false); }

// One address block of an owner: country, tax id, [address code], name, address,
// town and province with their codes, telephone.
QList<CampoDef> bloqueDireccion(const QString& s, bool conCdDir)
{
    // The suffix follows each root, so "Corre" gives CdPaisCorre, NifCorre, TxCorre and so on;
    // this lets one table hold several blocks without repeating a field name.
    QList<CampoDef> r{CampoTexto(QStringLiteral("CdPais") + s, 3), CampoTexto(QStringLiteral("Nif") + s, 16)};
    if (conCdDir)
        r << CampoTexto(QStringLiteral("CdDir") + s, 3);
    r << CampoTexto(QStringLiteral("Tx") + s, 50) << CampoTexto(QStringLiteral("Dir") + s, 50)
      << CampoTexto(QStringLiteral("CdMuni") + s, 5) << CampoTexto(QStringLiteral("Muni") + s, 50)
      << CampoTexto(QStringLiteral("CdProvi") + s, 3) << CampoTexto(QStringLiteral("Provi") + s, 50)
      << CampoTexto(QStringLiteral("Telefo") + s, 50);
    return r;
}

// Bank data and receipt destination of a paying block.
QList<CampoDef> bloqueBanco(const QString& s)
{
    return {CampoTexto(QStringLiteral("TituCta") + s, 40), CampoTexto(QStringLiteral("CccCta") + s, 20),
            CampoTexto(QStringLiteral("ReferBco") + s, 12), CampoTexto(QStringLiteral("EnvRb") + s, 2)};
}

} // namespace

// CreaContadorRevLiq names RevLiq in its SQL text, so a new name here has to be carried there too.
CampoDef CampoRevisionLiq() { return {QStringLiteral("RevLiq"), QStringLiteral("long"), 0, QStringLiteral("0")}; }

DefTabla DefineTablaFinca(const LongitudesKum& l)
{
    DefTabla d{QStringLiteral("FINCA"), true, {}, {indice("FINCA", "CdFin", true)}};
    // SeConFin is the one field here whose width follows the settings: a LongCdSe of 4 makes it
    // four characters wide.
    d.campos << CampoTexto(QStringLiteral("CdFin"), 3) << CampoTexto(QStringLiteral("Sufijo"), 3)
             << CampoTexto(QStringLiteral("SeConFin"), l.LongCdSe) << CampoLargo(QStringLiteral("NdPropi"))
             << CampoMoneda(QStringLiteral("ToHonor")) << CampoTexto(QStringLiteral("PeriLiq"), 1)
             << CampoFecha(QStringLiteral("FeFraHono")) << CampoFecha(QStringLiteral("FeIniLiq"))
             << CampoFecha(QStringLiteral("FeFinLiq")) << CampoTexto(QStringLiteral("FaseLiq"), 8)
             << CampoLargo(QStringLiteral("NdCols")) << CampoRevisionLiq();
    d.campos << SerieDeCampos(QStringLiteral("Presi"), 8, CampoTexto({}, 50))
             << SerieDeCampos(QStringLiteral("Servi"), 8, CampoTexto({}, 50))
             << SerieDeCampos(QStringLiteral("VtoSrv"), 8, CampoFecha({}));
    d.campos << CampoTexto(QStringLiteral("TxProvFon"), 40) << CampoTexto(QStringLiteral("TxResLegal"), 40)
             << CampoMemo(QStringLiteral("Observa"));
    return d;
}

// Differs from the name in DefineTablaContaRevLiq only in letter case. Change both together, or
// the counter's SQL would look for a table nobody created.
QString TablaContadorRevLiq() { return QStringLiteral("ContaRevLiq"); }
QString CodigoContadorRevLiq() { return QStringLiteral("R"); }

// The unique index on Codigo is what gives ON CONFLICT DO NOTHING a conflict to find; without it
// two workstations could each add a counter row.
DefTabla DefineTablaContaRevLiq()
{
    return {QStringLiteral("CONTAREVLIQ"),
            false,
            {CampoTexto(QStringLiteral("Codigo"), 1), CampoLargo(QStringLiteral("UltRevLiq"))},
            {indice("CONTAREVLIQ", "Codigo", true)}};
}

// Finca must already exist, since the first value is its highest RevLiq: revisions 4, 9 and 7
// start the counter at 9. With no properties MAX yields null and COALESCE turns it into 0; an
// aggregate without GROUP BY still returns one row, so the counter gets its row even then. An
// existing row is left as it is. In SQLite's grammar the WHERE 1 = 1 keeps ON CONFLICT from being
// read as a join condition.
bool CreaContadorRevLiq(const Base& base)
{
    if (!CreaTablaDefinida(base, DefineTablaContaRevLiq()))
        return false;
    const QString contador = base.tabla(TablaContadorRevLiq());
    bool ok = false;
    // A count that could not be read also converts to 0, so hay means something only together with
    // ok.
    const bool hay = ValorUnico(base, QStringLiteral("SELECT COUNT(*) FROM ") + contador + QStringLiteral(" WHERE Codigo = ?"),
                                {CodigoContadorRevLiq()}, &ok)
                         .toInt()
                     > 0;
    if (ok && hay)
        return true;
    // Two workstations upgrading at once: the second row is not added.
    if (!ok || !Ejecuta(base, QStringLiteral("INSERT INTO ") + contador
                                  + QStringLiteral(" (Codigo, UltRevLiq) SELECT ?, COALESCE(MAX(RevLiq), 0) FROM ")
                                  + base.tabla(QStringLiteral("Finca"))
                                  + QStringLiteral(" WHERE 1 = 1 ON CONFLICT DO NOTHING"),
                        {CodigoContadorRevLiq()})) {
        // Reached by a failed count as well as by a failed insert, because the || skips the insert
        // when ok is false.
        MuestraErrorProducido();
        return false;
    }
    return true;
}

DefTabla DefineTablaTxDeCol()
{
    return {QStringLiteral("TXDECOL"),
            true,
            {CampoTexto(QStringLiteral("CdFin"), 3), CampoEntero(QStringLiteral("CdCol")),
             CampoTexto(QStringLiteral("TxDeCol"), 32), CampoMoneda(QStringLiteral("TotDeCol"))},
            {indice("TXDECOL", "CdFin, CdCol", true), porFinca()}};
}

// The unique key allows an owner one part at most in each column of a property.
DefTabla DefineTablaParteProp()
{
    return {QStringLiteral("PARTEPROP"),
            true,
            {CampoTexto(QStringLiteral("CdFin"), 3), CampoTexto(QStringLiteral("CdPro"), 3),
             CampoEntero(QStringLiteral("CdCol")), CampoMoneda(QStringLiteral("ParDeCol"))},
            {indice("PARTEPROP", "CdFin, CdPro, CdCol", true), porFinca()}};
}

DefTabla DefineTablaConcpto(const LongitudesKum& l)
{
    return {QStringLiteral("CONCPTO"),
            true,
            {CampoTexto(QStringLiteral("CdFin"), 3), CampoTexto(QStringLiteral("CdCo"), l.LongCdCo),
             CampoTexto(QStringLiteral("TxCoKUM"), l.LongTxCo), CampoEntero(QStringLiteral("NdColumna"))},
            {indice("CONCPTO", "CdFin, CdCo", true), porFinca()}};
}

// The file path is the whole key, so a document has a single queue row at a time. Testigo must
// stay wide enough for kTestigoCorreoAceptado, which takes 8 of its 64 characters.
DefTabla DefineTablaEnviosMail(const LongitudesKum& l)
{
    return {QStringLiteral("ENVIOSMAIL"),
            true,
            {CampoTexto(QStringLiteral("DoctoPdf"), 255), CampoTexto(QStringLiteral("DirecDelMail"), 255),
             CampoTexto(QStringLiteral("TipoLiq"), 1), CampoFecha(QStringLiteral("FeLiq")),
             CampoTexto(QStringLiteral("TxCo"), l.LongTxCo), CampoMoneda(QStringLiteral("PtsLiquid")),
             CampoTexto(QStringLiteral("TxLocal"), 70), CampoMoneda(QStringLiteral("RbosPdtesProp")),
             CampoTexto(QStringLiteral("Testigo"), 64)},
            {indice("ENVIOSMAIL", "DoctoPdf", true)}};
}

DefTabla DefineTablaPropi()
{
    DefTabla d{QStringLiteral("PROPI"), true, {}, {indice("PROPI", "CdFin, CdPro", true), porFinca()}};
    const QString propi = QStringLiteral("Propi");
    const QString corre = QStringLiteral("Corre");
    d.campos << CampoTexto(QStringLiteral("CdFin"), 3) << CampoTexto(QStringLiteral("CdPro"), 3);
    // The owner's own block is the one without an address code, and the "OtraD" block below is the
    // one without bank data.
    d.campos << bloqueDireccion(propi, false) << bloqueBanco(propi);
    d.campos << bloqueDireccion(corre, true) << bloqueBanco(corre);
    d.campos << bloqueDireccion(QStringLiteral("OtraD"), true);
    d.campos << CampoTexto(QStringLiteral("PagoLiqOrdi"), 1) << CampoTexto(QStringLiteral("PagoLiqExtr"), 1)
             << CampoTexto(QStringLiteral("PagoLiqDepo"), 1) << CampoTexto(QStringLiteral("NumDeRgtro"), 16)
             << CampoMoneda(QStringLiteral("ImProvFon")) << CampoMoneda(QStringLiteral("ImResLegal"))
             << CampoMoneda(QStringLiteral("Deposi")) << CampoMoneda(QStringLiteral("PaHonor"))
             << CampoEntero(QStringLiteral("NdGtosPart")) << CampoMoneda(QStringLiteral("CoefParti"));
    d.campos << SerieDeCampos(QStringLiteral("TxLocal"), 4, CampoTexto({}, 16))
             << SerieDeCampos(QStringLiteral("Obser"), 8, CampoTexto({}, 80));
    d.campos << CampoTexto(QStringLiteral("DirMailPropi"), 255) << CampoTexto(QStringLiteral("DirMailCorre"), 255)
             << CampoTexto(QStringLiteral("DirMailOtraD"), 255);
    return d;
}

bool CreaTablaFinca(const Base& base, const LongitudesKum& l)
{
    // The && keeps the counter from being started when the properties' table could not be made.
    return CreaTablaDefinida(base, DefineTablaFinca(l)) && CreaContadorRevLiq(base);
}
bool CreaTablaTxDeCol(const Base& base) { return CreaTablaDefinida(base, DefineTablaTxDeCol()); }
bool CreaTablaParteProp(const Base& base) { return CreaTablaDefinida(base, DefineTablaParteProp()); }
bool CreaTablaConcpto(const Base& base, const LongitudesKum& l)
{
    return CreaTablaDefinida(base, DefineTablaConcpto(l));
}
bool CreaTablaEnviosMail(const Base& base, const LongitudesKum& l)
{
    return CreaTablaDefinida(base, DefineTablaEnviosMail(l));
}
bool CreaTablaPropi(const Base& base) { return CreaTablaDefinida(base, DefineTablaPropi()); }

} // namespace velmor
