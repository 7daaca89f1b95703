/*
 * Lays out the table of accounts and its companion tables, with their indexes and built-in rows,
 * and hands each layout to CreaTablaDalVex. Rows are plain value lists without names, so their
 * order must follow the layout's list of row fields. They come from callbacks that return an
 * optional, which lets a builder refuse when it cannot work out its rows, as filasCuenta does. The
 * lengths of codes come from MedidasDalVex, so the same built-in ledger can give different codes
 * in different bases. AltaRldMayor4380 is the exception: it adds its single row through a
 * Sembrador of its own.
 */
#include "schema/FlsDalVexCuentas.h"

#include "core/Mensajes.h"
#include "schema/Siembra.h"

namespace velmor
{

namespace
{

// The twenty analysis-key captions, "TxClv00" to "TxClv19".
QList<CampoDef> textosDeClaves(const Base& b)
{
    // Both TextoClaves and TxPorTi take their captions from here, so the two tables keep the same
    // twenty columns, each 30 wide.
    QList<CampoDef> r;
    for (int i = 0; i < 20; ++i)
        r << CampoTextoDalVex(b, QStringLiteral("TxClv%1").arg(i, 2, 10, QLatin1Char('0')), 30);
    return r;
}

// Shared by CreaTablaCuenta and AltaCuentaIvaDiferido, so both work on one layout. The last two
// lists say that a default row fills only CdCt and TxCt and is looked for by CdCt; the other
// columns are left unfilled.
DefTablaDalVex defCuenta(const Base& b, const MedidasDalVex& m)
{
    QList<CampoDef> campos = { CampoTextoDalVex(b, "CdCt", m.longCdCt),
        CampoTextoDalVex(b, "TxCt", m.longTxCt), CampoTextoDalVex(b, "CtaSgte", m.longCdCt),
        CampoTextoDalVex(b, "CdPais", 3), CampoTextoDalVex(b, "Nif", 16), CampoTextoDalVex(b, "Banco", 40),
        CampoTextoDalVex(b, "DirAge", 40), CampoTextoDalVex(b, "PobBco", 40),
        CampoTextoDalVex(b, "CCC", 40) };
    // The number is padded to two digits, so the columns run from Clv00 to Clv19 and match the
    // numbering of the TxClv captions.
    for (int i = 0; i < 20; ++i)
        campos << CampoTextoDalVex(b, QStringLiteral("Clv%1").arg(i, 2, 10, QLatin1Char('0')), 2);
    campos << CampoDalVex(b, "NotasBanco", TipoDalVex::Memo)
           << CampoTextoDalVex(b, "CtaFondoAmor", m.longCdCt)
           << CampoTextoDalVex(b, "CtaGastoAmor", m.longCdCt) << CampoTextoDalVex(b, "TipoDeAmort", 2)
           << CampoDalVex(b, "Tpc1DeAmort", TipoDalVex::Simple) << CampoTextoDalVex(b, "CdDir", 3)
           << CampoTextoDalVex(b, "CdSeDeAmor", m.longCdSe) << CampoTextoDalVex(b, "SiNoMovtosProh", 1)
           << CampoTextoDalVex(b, "DirMail", 255);
    return { QStringLiteral("Cuenta"), campos, { { "CdCt", "CdCt", true }, { "TxCta", "TxCt", false } },
        QStringLiteral("RECNO"), { "CdCt", "TxCt" }, { "CdCt" } };
}

// The two values follow the row fields of defCuenta: code first, then name.
QVariantList filaCuenta(const Base& b, const QString& codigo, const QString& nombre)
{
    return { codigo, CortaAlCampo(b, QStringLiteral("Cuenta"), QStringLiteral("TxCt"), nombre) };
}

// Gives the five built-in accounts, or nullopt with an error set in Err. The first three use the
// code configured in m when it is not blank and a derived one otherwise; the two tax accounts are
// always derived.
std::optional<QList<QVariantList>> filasCuenta(const Base& b, const MedidasDalVex& m)
{
    // Built-in ledgers: widened in the old-chart build, carried into the 2008 chart otherwise.
    auto mayor = [&](const QString& c) { return m.planViejo ? AmpliaCdTitulo(c, m) : MayorPlan08(b, m, c); };

    QString perdiGanan = m.ctaPerdiGanan.trimmed();
    if (perdiGanan.isEmpty()) {
        // The derived code ends in the year of this date, so without a valid date there is no code
        // to give. The whole set is refused rather than adding the other four accounts alone.
        if (!m.fechaIniEjerAnte.isValid()) {
            PonErr(13, QStringLiteral("Velmor"), QStringLiteral("No coinciden los tipos"));
            return std::nullopt;
        }
        // The four-digit year goes straight after the ledger: a previous year that began in 2023
        // appends 2023. The code is not filled up to longCdCt, unlike the two defaults below.
        perdiGanan = mayor(QStringLiteral("1290"))
            + QStringLiteral("%1").arg(m.fechaIniEjerAnte.year(), 4, 10, QLatin1Char('0'));
    }
    QString prohibidos = m.ctaMovtosProhibidos.trimmed();
    // In the old chart 5550 is used as written, without passing through mayor, so a change in how
    // ledgers are widened there does not reach this default.
    if (prohibidos.isEmpty())
        prohibidos = RellenaConCeros(
            m.planViejo ? QStringLiteral("5550") : MayorPlan08(b, m, QStringLiteral("5550")), m.longCdCt,
            QStringLiteral("1"));
    QString descuadres = m.ctaDescuadres.trimmed();
    if (descuadres.isEmpty())
        descuadres = RellenaConCeros(mayor(QStringLiteral("5700")), m.longCdCt, QStringLiteral("9999"));

    // The name of the first account repeats the last four characters of its code, which are the
    // year when the code was derived above. The igic flag changes only the names of the two tax
    // accounts, not their codes.
    return QList<QVariantList> {
        filaCuenta(b, perdiGanan, QStringLiteral("PERDIDAS Y GANANCIAS DE ") + perdiGanan.right(4)),
        filaCuenta(b, prohibidos, QStringLiteral("MOVTOS DE CUENTAS PROHIBIDAS")),
        filaCuenta(b, descuadres, QStringLiteral("DIF. IMPORT, Cº MONEDA O DESC")),
        filaCuenta(b, CuentaDeMayor(b, m, QStringLiteral("4720")),
            m.igic ? QStringLiteral("IGIC SOPORTADO") : QStringLiteral("IVA SOPORTADO")),
        filaCuenta(b, CuentaDeMayor(b, m, QStringLiteral("4770")),
            m.igic ? QStringLiteral("IGIC REPERCUTIDO") : QStringLiteral("IVA REPERCUTIDO")),
    };
}

// MyorRela is both the unique index and the key of the default rows, so a ledger can be related to
// one base only. A base may repeat, as 4000 does with 4009 and 4010.
DefTablaDalVex defRldMayor(const Base& b, const MedidasDalVex& m)
{
    return { QStringLiteral("RldMayor"),
        { CampoTextoDalVex(b, "MyorBase", m.longTit4), CampoTextoDalVex(b, "MyorRela", m.longTit4) },
        { { "MyorRela", "MyorRela", true }, { "MyorBase", "MyorBase", false } }, QStringLiteral("RECNO"),
        { "MyorBase", "MyorRela" }, { "MyorRela" } };
}

} // namespace

bool CreaTablaCuenta(const Base& base, const MedidasDalVex& m)
{
    return CreaTablaDalVex(base, defCuenta(base, m), [&] { return filasCuenta(base, m); });
}

// Uses the full layout of Cuenta with a single row, so a base without the table gets it with this
// account alone, not with the five of filasCuenta.
bool AltaCuentaIvaDiferido(const Base& base, const MedidasDalVex& m)
{
    // With longCdCt 9 and longTit4 4 there are 9 - 4 - 1 = 4 zeros, which gives 478000001. The
    // qMax keeps the count from going negative when the account is hardly longer than the title.
    return CreaTablaDalVex(base, defCuenta(base, m), [&] {
        // The ledger as written; the zeros count LongTit4, not the ledger's length.
        const QString codigo = QStringLiteral("4780")
            + QString(qMax(0, m.longCdCt - m.longTit4 - 1), QLatin1Char('0')) + QStringLiteral("1");
        return std::optional(
            QList<QVariantList> { filaCuenta(base, codigo, QStringLiteral("IVA DIFERIDO")) });
    });
}

bool CreaTablaRldMayor(const Base& base, const MedidasDalVex& m)
{
    // Each pair is base ledger, then related ledger. A related ledger appears once in the list, as
    // the unique index on MyorRela requires; keep that when adding pairs. Both codes are widened
    // to the length of the base's titles, whichever chart is in use.
    return CreaTablaDalVex(base, defRldMayor(base, m), [&] {
        static constexpr std::pair<const char*, const char*> kRelaciones[] = { { "4000", "4009" },
            { "4000", "4010" }, { "4000", "4020" }, { "4000", "4030" }, { "4000", "4070" },
            { "4000", "4090" }, { "4100", "4109" }, { "4100", "4110" }, { "4300", "4309" },
            { "4300", "4310" }, { "4300", "4311" }, { "4300", "4312" }, { "4300", "4315" },
            { "4300", "4350" }, { "4300", "4370" }, { "4300", "5710" }, { "5720", "5208" } };
        QList<QVariantList> r;
        for (const auto& [base08, rela] : kRelaciones)
            r << QVariantList { AmpliaCdTitulo(QString::fromLatin1(base08), m),
                AmpliaCdTitulo(QString::fromLatin1(rela), m) };
        return std::optional(r);
    });
}

bool AltaRldMayor4380(const Base& base)
{
    {
        // Looked for by the exact pair; the codes are stored as written.
        Sembrador s(base, QStringLiteral("RldMayor"), { "MyorBase", "MyorRela" }, { "MyorBase", "MyorRela" });
        // Both steps must succeed: a row that was added but not confirmed does not count, and
        // confirma is not tried after a failed siembra.
        if (s.siembra({ QStringLiteral("4300"), QStringLiteral("4380") }) && s.confirma())
            return true;
    }
    // The inner block has ended, so the Sembrador is already destroyed when the box opens and
    // waits for the user.
    MuestraErrorProducido();
    return false;
}

// The three built-in codes are two characters long, so longCdSe must be at least 2 for them to
// fit.
bool CreaTablaSecion(const Base& base, const MedidasDalVex& m)
{
    const DefTablaDalVex d { QStringLiteral("Secion"),
        { CampoTextoDalVex(base, "CdSe", m.longCdSe), CampoTextoDalVex(base, "TxSe", 30) },
        { { "Secion", "CdSe", true } }, QStringLiteral("RECNO"), { "CdSe", "TxSe" }, { "CdSe" } };
    return CreaTablaDalVex(base, d, [&] {
        static constexpr std::pair<const char*, const char*> filas[] { { "<>", "SECCION GENERAL" },
            { "00", "OTRA SECCION GENERAL" }, { "XX", "PENDIENTE DISTRIBUIR" } };
        QList<QVariantList> r;
        for (const auto& [cd, tx] : filas)
            r << QVariantList { QString::fromLatin1(cd),
                CortaAlCampo(
                    base, QStringLiteral("Secion"), QStringLiteral("TxSe"), QString::fromLatin1(tx)) };
        return std::optional(r);
    });
}

namespace
{

// The due-date types' table, its rows given by the named columns.
DefTablaDalVex defTipVto(const Base& base, QStringList columnas)
{
    return { QStringLiteral("TipVto"),
        { CampoTextoDalVex(base, "TipVto", 2), CampoTextoDalVex(base, "TxTipVto", 30),
            CampoTextoDalVex(base, "ClaseVencimiento", 16) },
        { { "TipVto", "TipVto", true } }, QStringLiteral("RECNO"), std::move(columnas), { "TipVto" } };
}

} // namespace

bool CreaTablaTipVto(const Base& base)
{
    // ClaseVencimiento is not among the columns named here, so the default rows leave it unfilled.
    // The texts are not cut to the column: the longest, PENDIENTE DETERMINAR, has 20 characters of
    // the 30 allowed, and a new kind must respect that width and the two characters of its code.
    return CreaTablaDalVex(base, defTipVto(base, { "TipVto", "TxTipVto" }), [] {
        static constexpr std::pair<const char*, const char*> kTipos[]
            = { { "@@", "PENDIENTE DETERMINAR" }, { "C", "CONTADO" }, { "T", "TALON" }, { "R", "RECIBO" },
                  { "G", "GIRO" }, { "V", "VALOR" }, { "TR", "TRANSFERENCIA" }, { "CH", "CHEQUE" },
                  { "PA", "PAGARE" }, { "LA", "LETRA ACEPTADA" }, { "HP", "HACIENDA PUBLICA" },
                  { "RN", "RECIBO NEGOCIABLE" }, { "AV", "AVAL" }, { "AB", "AVAL BANCARIO" } };
        QList<QVariantList> r;
        for (const auto& [cd, tx] : kTipos)
            r << QVariantList { QString::fromLatin1(cd), QString::fromLatin1(tx) };
        return std::optional(r);
    });
}

bool CreaTablaTextoClaves(const Base& base)
{
    // The row fields start with the key alone; the loop below appends one caption column for each
    // value it adds to the row, so the two lists stay in step.
    DefTablaDalVex d { QStringLiteral("TextoClaves"),
        QList<CampoDef> { CampoTextoDalVex(base, "CdTextoClave", 1) } + textosDeClaves(base),
        { { "TextoClaves", "CdTextoClave", true } }, QStringLiteral("RECNO"), { "CdTextoClave" },
        { "CdTextoClave" } };
    QVariantList fila { QStringLiteral("T") };
    for (int i = 0; i < 20; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        d.camposFila << QStringLiteral("TxClv") + n;
        // Column 3 gets the general text followed by 03, and column 15 has a caption of its own.
        // Both texts take exactly the 30 characters of the column, so neither can grow.
        fila << (i == 15 ? QStringLiteral("CódAsto IvaSimple y Especiales")
                         : QStringLiteral("Agrupamientos Especiales Nº ") + n);
    }
    return CreaTablaDalVex(base, d, [&] { return std::optional(QList<QVariantList> { fila }); });
}

// The index starts with the new title, which serves searches by it, and is not unique, so a pair
// of titles may repeat. No row fields or rows are given: the table starts empty.
bool CreaTablaTransforma(const Base& base, const MedidasDalVex& m)
{
    // A 2008 title may be one character longer than the old ones.
    return CreaTablaDalVex(base,
        { QStringLiteral("Transforma"),
            { CampoTextoDalVex(base, "Old_CdTi", m.longTit4),
                CampoTextoDalVex(base, "New_CdTi", m.longTit4 + 1),
                CampoDalVex(base, "Cola", TipoDalVex::Corto) },
            { { "Transforma", "New_CdTi,Old_CdTi", false } } });
}

// The index on CdTi allows one set of twenty captions for each title.
bool CreaTablaTxPorTi(const Base& base, const MedidasDalVex& m)
{
    return CreaTablaDalVex(base,
        { QStringLiteral("TxPorTi"),
            QList<CampoDef> { CampoTextoDalVex(base, "CdTi", m.longTit4) } + textosDeClaves(base),
            { { "TxPorTi", "CdTi", true } } });
}

// The unique index covers title, position and key together, so the same Clv can have another
// Descri under a different title or position.
bool CreaTablaTxPorClv(const Base& base, const MedidasDalVex& m)
{
    return CreaTablaDalVex(base,
        { QStringLiteral("TxPorClv"),
            { CampoTextoDalVex(base, "CdTi", m.longTit4), CampoTextoDalVex(base, "Pos", 2),
                CampoTextoDalVex(base, "Clv", 2), CampoTextoDalVex(base, "Descri", 30) },
            { { "TxPorClv", "CdTi,Pos,Clv", true } } });
}

// The four codes together form the unique index: one Precio for each combination of them.
bool CreaTablaPreciosTransporte(const Base& base, const MedidasDalVex& m)
{
    return CreaTablaDalVex(base,
        { QStringLiteral("PreciosTransporte"),
            { CampoTextoDalVex(base, "Cdct", m.longCdCt), CampoTextoDalVex(base, "CdPais", 3),
                CampoTextoDalVex(base, "CdProvi", 3), CampoTextoDalVex(base, "CdMuni", 5),
                CampoDalVex(base, "Precio", TipoDalVex::Moneda) },
            { { "PreciosTransporte", "CdCt,CdPais,CdProvi,CdMuni", true } } });
}

bool CreaTablaModImpreDalVex(const Base& base)
{
    // The index on FICHERO is not unique; repeated default models are avoided by looking for the
    // row by FICHERO before adding it.
    const DefTablaDalVex d { QStringLiteral("MODIMPREDALVEX"),
        { CampoTextoDalVex(base, "FICHERO", 30), CampoTextoDalVex(base, "DESCRIPCION", 70),
            CampoTextoDalVex(base, "MODELO", 8), CampoDalVex(base, "PREDETERMINADO", TipoDalVex::Bit) },
        { { "ModImpreDalVex", "FICHERO", false } }, QStringLiteral("RECNO"),
        { "FICHERO", "DESCRIPCION", "MODELO", "PREDETERMINADO" }, { "FICHERO" } };
    return CreaTablaDalVex(base, d, [] {
        static constexpr std::pair<const char*, const char*> kModelos[]
            = { { "TALON", "Talones 1 a 1" }, { "PAGARE", "Pagares 1 a 1" },
                  { "CARTA", "Carta adjunta 1 a 1" }, { "RELACION", "Relación Documentos 1 a 1" },
                  { "TALUNI", "Talones Unidos" }, { "PAGUNI", "Pagares Unidos" },
                  { "CRTUNI", "Carta adjunta Unida" }, { "RECIBO", "Recibos Negociables 1 a 1" },
                  { "REMESA", "Carta al Banco por Remesa 1 a 1" }, { "MVTOWORD", "Listado Movimientos" } };
        QList<QVariantList> r;
        // FICHERO is the model code plus its extension, so TALON gives TALON.RPT, and every
        // default row is marked PREDETERMINADO. Codes may have up to 8 characters, the length of
        // RELACION. The descriptions are read as UTF-8 because some carry accents, which
        // fromLatin1 would split into two characters.
        for (const auto& [modelo, descripcion] : kModelos)
            r << QVariantList { QString::fromLatin1(modelo) + QStringLiteral(".RPT"),
                QString::fromUtf8(descripcion), QString::fromLatin1(modelo), true };
        return std::optional(r);
    });
}

} // namespace velmor
