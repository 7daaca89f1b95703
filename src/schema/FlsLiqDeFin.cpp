/*
 * Describes the tables of a settlement base and creates them through CreaTablaDefinida, in the
 * same way as the property base. Most definitions start from claveLiquidacion, which gives the
 * fields that identify a settlement, and then add their own. The unique indexes spell those field
 * names out again as text, so a change in the key has to be made in both places. Rows here repeat
 * names, addresses, column texts and parts from the property base, which lets a settlement keep
 * its own values after the originals change.
 */
#include "schema/FlsLiqDeFin.h"

#include <algorithm>

namespace velmor {

namespace {

IndiceDef indice(const char* nombre, const char* campos, bool unico)
{
    return {QString::fromLatin1(nombre), QString::fromLatin1(campos), unico};
}

// Property, type and date of a settlement, with the owner after the property when given.
QList<CampoDef> claveLiquidacion(bool conPropietario)
{
    // Gives CdFin, TipoLiq and FeLiq, or CdFin, CdPro, TipoLiq and FeLiq with the owner. The
    // second form is for tables with rows per owner, where the same settlement appears once for
    // each of them.
    QList<CampoDef> r{CampoTexto(QStringLiteral("CdFin"), 3)};
    if (conPropietario)
        r << CampoTexto(QStringLiteral("CdPro"), 3);
    r << CampoTexto(QStringLiteral("TipoLiq"), 1) << CampoFecha(QStringLiteral("FeLiq"));
    return r;
}

// Country, tax id, name, address, town and province of one party.
QList<CampoDef> datosDe(const QString& prefijo, const QString& sufijo, bool formaKum)
{
    // Prefix and suffix surround each root: "KUM_" with no suffix gives KUM_CdPais, and no prefix
    // with "Propi" gives CdPaisPropi.
    auto c = [&](const char* raiz, int tamano) {
        return CampoTexto(prefijo + QString::fromLatin1(raiz) + sufijo, tamano);
    };
    if (formaKum)
        return {c("CdPais", 3), c("Nif", 16), c("TxNif", 50), c("Direc", 50), c("TxMuni", 50), c("TxProvi", 50)};
    // These roots and widths match those of bloqueDireccion in the property base, so TxPropi or
    // DirCorre has the same name and room in both; widening one side alone could leave a copied
    // value too long for the other.
    return {c("CdPais", 3), c("Nif", 16), c("Tx", 50), c("Dir", 50), c("Muni", 50), c("Provi", 50)};
}

} // namespace

// Same names and widths as the mail fields at the end of the PROPI definition, from which the
// addresses are copied.
QList<CampoDef> CamposMailCabPuerta()
{
    return {CampoTexto(QStringLiteral("DirMailPropi"), 255), CampoTexto(QStringLiteral("DirMailCorre"), 255),
            CampoTexto(QStringLiteral("DirMailOtraD"), 255)};
}

// Holds one row per owner and settlement. TxCo, PtsLiquid, TxLocal and RbosPdtesProp have the same
// types and widths in ENVIOSMAIL, so keep the two tables in step.
DefTabla DefineTablaCabPuerta(const LongitudesKum& l)
{
    DefTabla d{QStringLiteral("CABPUERTA"), true, claveLiquidacion(true),
               {indice("CABPUERTA", "CdFin, CdPro, TipoLiq, FeLiq", true)}};
    d.campos << CampoTexto(QStringLiteral("TxCo"), l.LongTxCo) << CampoMoneda(QStringLiteral("PtsLiquid"));
    // Adds eighteen fields, six for each suffix, with the suffixes matching the blocks of the
    // owners' table.
    for (const char* bloque : {"Propi", "Corre", "OtraD"})
        d.campos << datosDe({}, QString::fromLatin1(bloque), false);
    d.campos << CampoMoneda(QStringLiteral("HonorConIva"))
             << SerieDeCampos(QStringLiteral("PaCol"), 8, CampoMoneda({}))
             << CampoTexto(QStringLiteral("TxLocal"), 70) << CampoMoneda(QStringLiteral("RbosPdtesProp"))
             << CampoMoneda(QStringLiteral("ImResLegal")) << CampoMoneda(QStringLiteral("ImProvFon"))
             << CampoMoneda(QStringLiteral("ParteDeposito"));
    d.campos << CamposMailCabPuerta();
    return d;
}

// Holds one row per property, type and date, with no owner in the key. TxCol and ToCol have eight
// places each, as PaCol has in CABPUERTA, so another column means enlarging all three series.
DefTabla DefineTablaDtsGrals(const LongitudesKum& l)
{
    DefTabla d{QStringLiteral("DTSGRALS"), true, claveLiquidacion(false),
               {indice("DTSGRALS", "CdFin, TipoLiq, FeLiq", true)}};
    d.campos << CampoTexto(QStringLiteral("NdLiq"), l.LongCdDo) << CampoTexto(QStringLiteral("NdFra"), l.LongCdDo)
             << CampoLargo(QStringLiteral("NdVvdas")) << CampoMoneda(QStringLiteral("PtsBase"))
             << CampoMoneda(QStringLiteral("TpcIva"));
    d.campos << datosDe(QStringLiteral("KUM_"), {}, true) << datosDe(QStringLiteral("Finca_"), {}, true);
    d.campos << CampoTexto(QStringLiteral("TxPeriLiq"), 30) << CampoFecha(QStringLiteral("FeIniLiq"))
             << CampoFecha(QStringLiteral("FeFinLiq")) << CampoLargo(QStringLiteral("NdCols"))
             << SerieDeCampos(QStringLiteral("TxCol"), 8, CampoTexto({}, 11))
             << SerieDeCampos(QStringLiteral("ToCol"), 8, CampoMoneda({}))
             << CampoTexto(QStringLiteral("TxProvFon"), 40) << CampoTexto(QStringLiteral("TxResLegal"), 40)
             << CampoFecha(QStringLiteral("FeEdi"));
    return d;
}

// The key is that of PARTEPROP plus TipoLiq and FeLiq, so the part of one owner in one column can
// be kept once for each settlement.
DefTabla DefineTablaHistoParteProp()
{
    DefTabla d{QStringLiteral("HISTOPARTEPROP"), true, claveLiquidacion(true),
               {indice("HISTOPARTEPROP", "CdFin, CdPro, TipoLiq, FeLiq, CdCol", true)}};
    d.campos << CampoEntero(QStringLiteral("CdCol")) << CampoMoneda(QStringLiteral("ParDeCol"));
    return d;
}

// TxDeCol keeps the 32 characters it has in TXDECOL, so a column text fits here uncut.
DefTabla DefineTablaHistoTxDeCol()
{
    DefTabla d{QStringLiteral("HISTOTXDECOL"), true, claveLiquidacion(false),
               {indice("HISTOTXDECOL", "CdFin, TipoLiq, FeLiq, CdCol", true)}};
    d.campos << CampoEntero(QStringLiteral("CdCol")) << CampoTexto(QStringLiteral("TxDeCol"), 32)
             << CampoMoneda(QStringLiteral("TotDeCol"));
    return d;
}

// Cola tells apart the lines of one settlement and must not repeat within it. CdPro is an ordinary
// field outside the key, so giving lines different owners does not allow them the same Cola.
DefTabla DefineTablaLinLiquid(const LongitudesKum& l)
{
    DefTabla d{QStringLiteral("LINLIQUID"), true, claveLiquidacion(false),
               {indice("LINLIQUID", "CdFin, TipoLiq, FeLiq, Cola", true)}};
    d.campos << CampoEntero(QStringLiteral("Cola")) << CampoTexto(QStringLiteral("CdPro"), 3)
             << CampoTexto(QStringLiteral("TxCoKUM"), l.LongTxCo) << CampoEntero(QStringLiteral("NdColumna"))
             << CampoMoneda(QStringLiteral("Pts"));
    return d;
}

// Settlements are told apart by NdLiq, without type or date. A LongCdDo of 6 still gives NdLiq 8
// characters, and one of 10 gives it 10; use the same lengths for DTSGRALS and this table, or the
// number may not fit.
DefTabla DefineTablaMvPreLiq(const LongitudesKum& l)
{
    // The settlement number comes from DtsGrals: never narrower than its field there.
    return {QStringLiteral("MVPRELIQ"),
            false,
            {CampoLargo(QStringLiteral("RcnoMvto")), CampoTexto(QStringLiteral("CdFin"), 3),
             CampoTexto(QStringLiteral("CdPro"), 3), CampoTexto(QStringLiteral("NdLiq"), std::max(8, l.LongCdDo)),
             CampoEntero(QStringLiteral("Cola")), CampoTexto(QStringLiteral("TxCoKUM"), l.LongTxCo),
             CampoEntero(QStringLiteral("NdColumna")), CampoTexto(QStringLiteral("UnirMvtos"), 1)},
            {indice("MVPRELIQ", "CdFin, NdLiq, Cola", true)}};
}

// The index is not unique, since one owner may have several receipts chosen. The type field is
// spelled TipLiq here, unlike TipoLiq in the other tables, which matters when writing SQL across
// them.
DefTabla DefineTablaPreRbos()
{
    return {QStringLiteral("PRERBOS"),
            false,
            {CampoLargo(QStringLiteral("RcnoMvto")), CampoTexto(QStringLiteral("TipLiq"), 1),
             CampoTexto(QStringLiteral("CdFin"), 3), CampoTexto(QStringLiteral("CdPro"), 3)},
            {indice("PRERBOS", "CdFin, CdPro", false)}};
}

// None of these definitions refers to another table, so the seven tables can be created in any
// order.
bool CreaTablaCabPuerta(const Base& base, const LongitudesKum& l)
{
    return CreaTablaDefinida(base, DefineTablaCabPuerta(l));
}
bool CreaTablaDtsGrals(const Base& base, const LongitudesKum& l)
{
    return CreaTablaDefinida(base, DefineTablaDtsGrals(l));
}
bool CreaTablaHistoParteProp(const Base& base) { return CreaTablaDefinida(base, DefineTablaHistoParteProp()); }
bool CreaTablaHistoTxDeCol(const Base& base) { return CreaTablaDefinida(base, DefineTablaHistoTxDeCol()); }
bool CreaTablaLinLiquid(const Base& base, const LongitudesKum& l)
{
    return CreaTablaDefinida(base, DefineTablaLinLiquid(l));
}
bool CreaTablaMvPreLiq(const Base& base, const LongitudesKum& l)
{
    return CreaTablaDefinida(base, DefineTablaMvPreLiq(l));
}
bool CreaTablaPreRbos(const Base& base) { return CreaTablaDefinida(base, DefineTablaPreRbos()); }

} // namespace velmor
