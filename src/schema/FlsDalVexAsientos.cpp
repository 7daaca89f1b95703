/*
 * Describes the counter, entry template, concept, movement and yearly balance tables and hands
 * each layout to CreaTablaDalVex, with a provider of default rows where the table has them.
 * Counter rows start from the last digit of each fiscal year, and template rows take their tax
 * accounts from CuentaDeMayor, so the year dates must be set and Transforma built beforehand. The
 * deferred VAT functions reuse the counter and template layouts to add their own rows to the same
 * tables. CamposMovtos takes its names from the layout that creates Movtos, so the two cannot
 * drift apart.
 */
#include "schema/FlsDalVexAsientos.h"

#include "core/AvisoTrasTransaccion.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

#include <QRegularExpression>
#include <limits>

namespace velmor
{

namespace
{

// Source given with each error raised here through PonErr.
const QString kOrigen = QStringLiteral("Velmor");

// ---- Counters ----

struct Contador {
    // Key of the row: a counter whose code is already in the table is not added again.
    const char* codigo;
    const char* texto;
    const char* textoIgic; // IGIC company; null: the same text
    // Stored as it is in CtrlDia: "S" for the tax counters IS, IR and ID, "N" for the others.
    const char* ctrlDia;
    int cerosDeMas; // zeros after the year digit: N plus this
};

// With the default lengths N is 8 - 2 = 6. A year ending in 8 then starts at 800000 with -1 (five
// zeros), and NC, with 1, at 80000000 (seven zeros). The "@@" counter is seeded for both charts,
// although its template in filasAsien is left out of the old one.
constexpr Contador kContadores[] = {
    { "AP", "Contador Movimientos Apertura", nullptr, "N", -1 },
    { "GR", "Contador Movimientos Generales", nullptr, "N", -1 },
    { "BA", "Contador Movimientos de Bancos", nullptr, "N", -1 },
    { "LB", "Contador Asientos Libres", nullptr, "N", -1 },
    { "IS", "Contador Iva Soportado", "Contador Igic Soportado", "S", -1 },
    { "IR", "Contador Iva Repercutido", "Contador Igic Repercutido", "S", -1 },
    { "AS", "Contador de Asientos", nullptr, "N", -1 },
    { "ND", "Nuevos Documentos", nullptr, "N", -1 },
    { "PP", "Pedidos a Proveedor", nullptr, "N", -1 },
    { "PC", "Pedidos de Clientes", nullptr, "N", -1 },
    { "AL", "Albaranes a Clientes", nullptr, "N", -1 },
    { "PF", "Facturas Proforma", nullptr, "N", -1 },
    { "EN", "Entradas de Proveedores", nullptr, "N", -1 },
    { "@@", "Contador Ajustes Apertura", nullptr, "N", -1 },
    { "NC", "Contador de Cancelaciones", nullptr, "N", 1 },
};
// Kept out of kContadores so that a new base does not get it; only AltaContadorIvaDiferido adds
// it.
constexpr Contador kContadorIvaDiferido = { "ID", "Contador de Iva Diferido", nullptr, "S", -1 };

// The characters of a document code that remain after the entry code, 8 - 2 = 6 by default. It
// sets the starting numbers and also the width of CdCnt in ContarDalVex and ConstantesMod340, so a
// change to either length reaches all of them.
int anchoNumero(const MedidasDalVex& m)
{
    return m.longCdDo - m.longCdAs;
}

// The year's last digit followed by the zeros; nothing with the error pending when
// the date is missing, the width is below 1 or the number does not fit.
std::optional<qint64> numeroInicial(const QDate& fecha, int ancho, int cerosDeMas)
{
    // The dates of MedidasDalVex are invalid until the caller sets them, so this stops a counter
    // from being seeded without its year.
    if (!fecha.isValid()) {
        PonErr(13, kOrigen, QStringLiteral("No coinciden los tipos"));
        return std::nullopt;
    }
    const int ceros = ancho + cerosDeMas;
    // A width of 1 with cerosDeMas at -1 is still valid: no zeros, just the digit.
    if (ancho < 1 || ceros < 0) {
        PonErr(5, kOrigen, QStringLiteral("Llamada a procedimiento o argumento no válidos"));
        return std::nullopt;
    }
    // A year ending in 0, such as 2010, gives digit 0 and the counter starts at 0, since the zeros
    // add nothing.
    const qint64 digito = fecha.year() % 10;
    qint64 n = digito;
    // The product is held in 64 bits and checked after each step, so it cannot overflow before the
    // check. The limit is that of a 32-bit number: 2 with nine zeros fits, 8 with nine zeros is
    // refused.
    for (int i = 0; i < ceros && n != 0; ++i) {
        n *= 10;
        if (n > std::numeric_limits<qint32>::max()) {
            PonErr(6, kOrigen, QStringLiteral("Desbordamiento"));
            return std::nullopt;
        }
    }
    return n;
}

// Both years must yield a number; if either fails, the pending error is the one numeroInicial set
// and there is no row.
std::optional<QVariantList> filaContador(const MedidasDalVex& m, const Contador& c)
{
    const auto ante = numeroInicial(m.fechaIniEjerAnte, anchoNumero(m), c.cerosDeMas);
    if (!ante)
        return std::nullopt;
    const auto actu = numeroInicial(m.fechaIniEjerActu, anchoNumero(m), c.cerosDeMas);
    if (!actu)
        return std::nullopt;
    // A counter without an IGIC text uses the common one even in an IGIC company.
    const char* txt = m.igic && c.textoIgic ? c.textoIgic : c.texto;
    // The values follow the row fields of defContar, where each date comes before its number, and
    // not the column order of the table, where the number comes first. CntOld and UDiaOld get
    // fixed values, so that neither is null.
    return QVariantList { QString::fromUtf8(c.codigo), QString::fromUtf8(txt), QString::fromUtf8(c.ctrlDia),
        QStringLiteral("S"), m.fechaIniEjerAnte, *ante, m.fechaIniEjerActu, *actu, 0, QDate(1899, 12, 30) };
}

// Shared by the regular counters and the deferred VAT one, so both see the same layout and key.
// Values pair with the row fields by position: a change to that list has to be made in
// filaContador too.
DefTablaDalVex defContar(const Base& b, const MedidasDalVex& m)
{
    return { QStringLiteral("ContarDalVex"),
        { CampoTextoDalVex(b, "CdCnt", anchoNumero(m)), CampoTextoDalVex(b, "TxCnt", 30),
            CampoTextoDalVex(b, "CtrlDia", 1), CampoTextoDalVex(b, "CntAuto", 1),
            CampoDalVex(b, "CntAnte", TipoDalVex::Largo), CampoDalVex(b, "UDiaAnte", TipoDalVex::Fecha),
            CampoDalVex(b, "CntActu", TipoDalVex::Largo), CampoDalVex(b, "UDiaActu", TipoDalVex::Fecha),
            CampoDalVex(b, "CntOld", TipoDalVex::Largo), CampoDalVex(b, "UDiaOld", TipoDalVex::Fecha) },
        { { "Contar", "CdCnt", true } }, QStringLiteral("RECNO"),
        { "CdCnt", "TxCnt", "CtrlDia", "CntAuto", "UDiaAnte", "CntAnte", "UDiaActu", "CntActu", "CntOld",
            "UDiaOld" },
        { "CdCnt" } };
}

// ---- Entry templates ----

DefTablaDalVex defAsien(const Base& b, const MedidasDalVex& m)
{
    // A template is a set of rows with the same CdAs: Cola 0 is the header and the lines count
    // from 1, which is why the key takes both fields. QueImpto holds 8 characters, which
    // "IVA_IRPF" and "IVADIFER" fill completely. The 17 row fields must keep the order that
    // lineaAsien writes.
    return { QStringLiteral("Asien"),
        { CampoTextoDalVex(b, "CdAs", m.longCdAs), CampoTextoDalVex(b, "TxAs", 30),
            CampoDalVex(b, "Cola", TipoDalVex::Corto), CampoTextoDalVex(b, "TipoMvto", 1),
            CampoDalVex(b, "NdLinIgu", TipoDalVex::Corto), CampoTextoDalVex(b, "CdCt", m.longCdCt),
            CampoTextoDalVex(b, "CdSe", m.longCdSe), CampoTextoDalVex(b, "Dstn", m.longCdCt),
            CampoTextoDalVex(b, "CdCo", m.longCdCo), CampoTextoDalVex(b, "TxCo", m.longTxCo),
            CampoTextoDalVex(b, "CdCnt", m.longCdAs), CampoTextoDalVex(b, "TipVto", 2),
            CampoDalVex(b, "Pts", TipoDalVex::Moneda), CampoTextoDalVex(b, "DoH", 1),
            CampoTextoDalVex(b, "QueImpto", 8), CampoDalVex(b, "Tpc1", TipoDalVex::Simple),
            CampoDalVex(b, "Tpc2", TipoDalVex::Simple) },
        { { "CdAs", "CdAs,Cola", true } }, QStringLiteral("RECNO"),
        { "CdAs", "TxAs", "Cola", "TipoMvto", "NdLinIgu", "CdCt", "CdSe", "Dstn", "CdCo", "TxCo", "CdCnt",
            "TipVto", "Pts", "DoH", "QueImpto", "Tpc1", "Tpc2" },
        { "CdAs", "Cola" } };
}

// One template row; resto: TipoMvto, NdLinIgu, CdCt, CdSe, Dstn, CdCo, TxCo, CdCnt,
// TipVto, Pts, DoH, QueImpto, Tpc1, Tpc2.
QVariantList lineaAsien(const QString& cdAs, const QString& txAs, int cola, const QVariantList& resto)
{
    // The sum joins both lists into one row. resto must bring exactly 14 values, nulls included,
    // to reach the 17 fields; one too few would shift or lose the fields after it.
    return QVariantList { cdAs, txAs, cola } + resto;
}

// Builds the Cola 0 row. The template's own code goes into CdCnt, which ties it to the counter of
// the same code, and the lines built in this code leave that field null or empty.
QVariantList cabeceraAsien(const QString& cdAs, const QString& txAs, const QString& queImpto)
{
    const QVariant n;
    return lineaAsien(cdAs, txAs, 0, { n, n, n, n, n, n, n, cdAs, n, n, n, queImpto, n, n });
}

// A free movement line: only its type and a 0 in NdLinIgu are set, and account, amount and side
// stay null.
QVariantList movimientoAsien(const QString& cdAs, const QString& txAs)
{
    const QVariant n;
    return lineaAsien(cdAs, txAs, 1, { QStringLiteral("M"), 0, n, n, n, n, n, n, n, n, n, n, n, n });
}

// Gives the template rows in full even when a tax account does not fit, as that case only raises a
// box. It reads the base through CuentaDeMayor, and the language of the tax texts follows m.igic.
QList<QVariantList> filasAsien(const Base& b, const MedidasDalVex& m)
{
    const QVariant n;
    const QString e = QStringLiteral(""); // an empty text, not a null
    // Each text goes through CortaAlCampo with field TxAs of Asien itself; CreaTablaDalVex asks
    // for the rows only once that table exists.
    auto tx = [&](const char* t) {
        return CortaAlCampo(b, QStringLiteral("Asien"), QStringLiteral("TxAs"), QString::fromUtf8(t));
    };
    // A ledger with no room for the zeros: the error box, and the line keeps the ledger.
    auto cuentaImpuesto = [&](const QString& mayor) {
        // CuentaDeMayor gives a full account: with length 12 and no conversion, "4720" becomes
        // 472000000001.
        bool cabe = true;
        const QString c = CuentaDeMayor(b, m, mayor, &cabe);
        if (!cabe) {
            PonErr(5, kOrigen, QStringLiteral("Llamada a procedimiento o argumento no válidos"));
            // This can run inside the transaction of CreaTablaDalVex, so the error is handed over
            // with the session and not shown with MuestraErrorProducido.
            ErrorFueraDeTransaccion(b.sesion());
        }
        return c;
    };

    QList<QVariantList> r;
    // These four need no tax lines: a header and one free movement each.
    for (const auto& [cdAs, txAs] :
        { std::pair { "AP", "Asiento de Apertura" }, std::pair { "GR", "Asientos Generales" },
            std::pair { "BA", "Plantilla para Asientos en Bancos" },
            std::pair { "LB", "Plantilla para Asientos Libres" } }) {
        r << cabeceraAsien(cdAs, tx(txAs), QStringLiteral("NORMAL")) << movimientoAsien(cdAs, tx(txAs));
    }

    const QString is = QStringLiteral("IS");
    const QString txIs = tx(m.igic ? "Igic Soportado (Proveedores)" : "Iva Soportado (Proveedores)");
    // Supplier invoice: the total on side H, against the tax and the expense ledger "60" on side
    // D. Total and tax share NdLinIgu 1, while the expense line has 0. Only the tax line carries a
    // full account; the others hold the start of a code.
    r << cabeceraAsien(is, txIs, QStringLiteral("IVA_IRPF"))
      << lineaAsien(is, txIs, 1,
             { QStringLiteral("T"), 1, QStringLiteral("4"), e, e, QStringLiteral("SF"),
                 QStringLiteral("Fra.de "), e, QStringLiteral("TR"), 0, QStringLiteral("H"), e, 0.0, 0.0 })
      << lineaAsien(is, txIs, 2,
             { QStringLiteral("I"), 1, cuentaImpuesto(QStringLiteral("4720")), e, e, e, e, e,
                 QStringLiteral("HP"), 0, QStringLiteral("D"),
                 m.igic ? QStringLiteral("IGICSOP") : QStringLiteral("IVASOP"), 16.0, 0.0 })
      << lineaAsien(is, txIs, 3,
             { QStringLiteral("M"), 0, QStringLiteral("60"), e, e, e, e, e, e, 0, QStringLiteral("D"), e, n,
                 n });

    const QString ir = QStringLiteral("IR");
    const QString txIr = tx(m.igic ? "Igic Repercutido (Clientes)" : "Iva Repercutido (Clientes)");
    // Customer invoice, with the sides reversed: total on D, tax and income ledger "70" on H. "43"
    // is widened by levels in both charts: it stays "43" with the default lengths and becomes
    // "430" if the second level has two characters. Fields without a value are mostly null here
    // where the supplier rows hold an empty text, so a query on them has to allow for both.
    r << cabeceraAsien(ir, txIr, QStringLiteral("IVA_IRPF"))
      << lineaAsien(ir, txIr, 1,
             { QStringLiteral("T"), 1, AmpliaCdTitulo(QStringLiteral("43"), m), e, e, QStringLiteral("NF"),
                 QStringLiteral("Fra a "), e, QStringLiteral("TR"), 0, QStringLiteral("D"), n, n, n })
      << lineaAsien(ir, txIr, 2,
             { QStringLiteral("I"), 1, cuentaImpuesto(QStringLiteral("4770")), n, n, n, e, e,
                 QStringLiteral("HP"), 0, QStringLiteral("H"),
                 m.igic ? QStringLiteral("IGICREP") : QStringLiteral("IVAREP"), 16.0, 0.0 })
      << lineaAsien(ir, txIr, 3,
             { QStringLiteral("M"), 0, QStringLiteral("70"), n, n, n, e, n, n, 0, QStringLiteral("H"), n, n,
                 n });

    // The adjustments template belongs to the 2008 chart only.
    if (!m.planViejo) {
        const QString aa = QStringLiteral("@@");
        r << cabeceraAsien(aa, tx("Asiento Ajustes a la Apertura"), QStringLiteral("NORMAL"))
          << movimientoAsien(aa, tx("Asiento Ajustes a la Apertura"));
    }
    return r;
}

// Works from the lengths alone, without reading the base: the ledgers are written directly in
// their final form, so neither Transforma nor the chart flag affects them.
QList<QVariantList> filasAsienIvaDiferido(const MedidasDalVex& m)
{
    const QVariant n;
    const QString id = QStringLiteral("ID");
    // Used for all the rows, also in an IGIC company, and short enough for the 30 characters of
    // TxAs.
    const QString tx = QStringLiteral("Iva Diferido");
    // The ledger as written; the zeros count LongTit4, not the ledger's length.
    const QString cuenta = QStringLiteral("4780")
        + QString(qMax(0, m.longCdCt - m.longTit4 - 1), QLatin1Char('0')) + QStringLiteral("1");
    // Unlike the regular invoice templates, the tax line has NdLinIgu 0, so it does not share the
    // number of the total line. The total goes on side D, the tax and ledger 4380 on side H.
    return { cabeceraAsien(id, tx, QStringLiteral("IVA_IRPF")),
        lineaAsien(id, tx, 1,
            { QStringLiteral("T"), 1, QStringLiteral("4300"), n, n, QStringLiteral("NF"),
                QStringLiteral("Fra a"), n, QStringLiteral("TR"), 0, QStringLiteral("D"), n, n, n }),
        lineaAsien(id, tx, 2,
            { QStringLiteral("I"), 0, cuenta, n, n, n, n, n, QStringLiteral("HP"), 0, QStringLiteral("H"),
                QStringLiteral("IVADIFER"), 16.0, 0.0 }),
        lineaAsien(id, tx, 3,
            { QStringLiteral("M"), 0, QStringLiteral("4380"), n, n, n, n, n, n, 0, QStringLiteral("H"), n, n,
                n }) };
}

} // namespace

bool CreaTablaConcep(const Base& base, const MedidasDalVex& m)
{
    const DefTablaDalVex d { QStringLiteral("Concep"),
        { CampoTextoDalVex(base, "CdCo", m.longCdCo), CampoTextoDalVex(base, "TxCo", m.longTxCo) },
        { { "Concep", "CdCo", true } }, QStringLiteral("RECNO"), { "CdCo", "TxCo" }, { "CdCo" } };
    // Codes of two characters, the default length of CdCo, and texts of at most 16, which also fit
    // the 20 of the old chart. As CdCo is the key, a concept already in the table keeps its text.
    return CreaTablaDalVex(base, d, [] {
        static constexpr std::pair<const char*, const char*> kConceptos[]
            = { { "NP", "N/PAGO" }, { "SP", "S/PAGO" }, { "SF", "S/FRA Nº" }, { "NF", "N/FRA Nº" },
                  { "TA", "TALONES" }, { "BA", "BANCOS" }, { "CA", "CAJA" }, { "EF", "EFECTIVO" },
                  { "GP", "GASTOS PERSONAL" }, { "GV", "GASTOS VIAJE" }, { "IM", "IMPAGADOS" },
                  { "IT", "INGRESO TALON" }, { "IE", "INGRESO EFECTIVO" }, { "IP", "IMPUESTOS" },
                  { "PA", "PAGARE Nº" }, { "PE", "PAGO EFECTOS" } };
        QList<QVariantList> r;
        for (const auto& [cd, tx] : kConceptos)
            r << QVariantList { QString::fromUtf8(cd), QString::fromUtf8(tx) };
        return std::optional(r);
    });
}

bool CreaTablaConstantesMod340(const Base& base, const MedidasDalVex& m)
{
    // Created without default rows. The unique index allows one row per counter and tax, so a
    // counter may appear once for each QueImpto.
    return CreaTablaDalVex(base,
        { QStringLiteral("ConstantesMod340"),
            { CampoTextoDalVex(base, "CdCnt", anchoNumero(m)), CampoTextoDalVex(base, "QueImpto", 8),
                CampoTextoDalVex(base, "ClvLibro", 1), CampoTextoDalVex(base, "ClvOpera", 1) },
            { { "ConstantesMod340", "CdCnt,QueImpto", true } } });
}

// The starting numbers serve only for counters that are missing: an existing row is recognised by
// CdCnt and keeps its current numbers.
bool CreaTablaContarDalVex(const Base& base, const MedidasDalVex& m)
{
    return CreaTablaDalVex(base, defContar(base, m), [&]() -> std::optional<QList<QVariantList>> {
        QList<QVariantList> r;
        for (const Contador& c : kContadores) {
            const auto f = filaContador(m, c);
            // One bad counter discards the whole list, and CreaTablaDalVex then undoes the table
            // as well, so no base is left with half its counters.
            if (!f)
                return std::nullopt;
            r << *f;
        }
        return r;
    });
}

// To be called once ContarDalVex has its regular counters. On a base without the table this would
// create it with the ID row alone, and CreaTablasDalVex would later find the table present and
// skip the others.
bool AltaContadorIvaDiferido(const Base& base, const MedidasDalVex& m)
{
    return CreaTablaDalVex(base, defContar(base, m), [&]() -> std::optional<QList<QVariantList>> {
        const auto f = filaContador(m, kContadorIvaDiferido);
        if (!f)
            return std::nullopt;
        return QList<QVariantList> { *f };
    });
}

bool CreaTablaAsien(const Base& base, const MedidasDalVex& m)
{
    // Worked out once: their boxes are shown once.
    std::optional<QList<QVariantList>> filas;
    // CreaTablaDalVex may ask for the rows twice, to check an existing table and again to seed it.
    // The optional lives outside the lambda, so the second request returns the first result
    // without raising the account errors again.
    return CreaTablaDalVex(base, defAsien(base, m), [&] {
        if (!filas)
            filas = filasAsien(base, m);
        return filas;
    });
}

// Adds only missing fields and indexes, never rows, and leaves the transaction to the caller.
bool CompletaTablaAsien(const Base& base, const MedidasDalVex& m)
{
    return CompletaTablaDalVex(base, defAsien(base, m));
}

// Adds the four ID rows under the same key of CdAs and Cola, so repeating the call changes
// nothing. As with its counter, the regular templates must be there first, since an absent table
// would be created with these rows only.
bool AltaAsienIvaDiferido(const Base& base, const MedidasDalVex& m)
{
    return CreaTablaDalVex(base, defAsien(base, m), [&] { return std::optional(filasAsienIvaDiferido(m)); });
}

bool CreaTablaNumDeAsto(const Base& base)
{
    // No default rows; the unique index keeps an entry number from appearing twice in the same
    // year.
    return CreaTablaDalVex(base,
        { QStringLiteral("NumDeAsto"),
            { CampoDalVex(base, "AnnoMovto", TipoDalVex::Largo),
                CampoDalVex(base, "NumDeAsto", TipoDalVex::Largo) },
            { { "NumDeAsto", "AnnoMovto,NumDeAsto", true } } });
}

// The one description of Movtos, used both to create it and to list its fields. Columns that hold
// the same kind of code share a length: Dstn, CdTer and CdCobra follow the account, and NewDoc,
// CdDoRbo, IdentInmov and CtrlFrasTer the document. A new field added here also appears in
// CamposMovtos, in this order. None of the five indexes is unique, so repeated movements are
// accepted.
DefTablaDalVex DefTablaMovtos(const Base& base, const MedidasDalVex& m)
{
    const Base& b = base;
    return { QStringLiteral("Movtos"),
        { CampoTextoDalVex(b, "CdCt", m.longCdCt), CampoTextoDalVex(b, "CSiCan", 1),
            CampoTextoDalVex(b, "CdDo", m.longCdDo), CampoDalVex(b, "NdAs", TipoDalVex::Largo),
            CampoDalVex(b, "Chafe", TipoDalVex::Fecha), CampoDalVex(b, "EfDo", TipoDalVex::Fecha),
            CampoDalVex(b, "EfCan", TipoDalVex::Fecha), CampoDalVex(b, "Vto", TipoDalVex::Fecha),
            CampoTextoDalVex(b, "TipVto", 2), CampoTextoDalVex(b, "CdSe", m.longCdSe),
            CampoTextoDalVex(b, "Dstn", m.longCdCt), CampoTextoDalVex(b, "CdAs", m.longCdAs),
            CampoTextoDalVex(b, "CdCo", m.longCdCo), CampoTextoDalVex(b, "TxCo", m.longTxCo),
            CampoDalVex(b, "Pts", TipoDalVex::Moneda), CampoTextoDalVex(b, "DoH", 1),
            CampoTextoDalVex(b, "TipoMvto", 1), CampoDalVex(b, "OrdAsto", TipoDalVex::Corto),
            CampoTextoDalVex(b, "QueImpto", 8), CampoTextoDalVex(b, "SuRefer", m.longTxCo),
            CampoDalVex(b, "Base", TipoDalVex::Moneda), CampoDalVex(b, "Tpc1", TipoDalVex::Simple),
            CampoDalVex(b, "Tpc2", TipoDalVex::Simple), CampoTextoDalVex(b, "CdPais", 3),
            CampoTextoDalVex(b, "Nif", 16), CampoTextoDalVex(b, "CdTer", m.longCdCt),
            CampoTextoDalVex(b, "TxTer", m.longTxCt), CampoTextoDalVex(b, "TipoDoc", 4),
            CampoTextoDalVex(b, "EstaHecho", 1), CampoTextoDalVex(b, "NewDoc", m.longCdDo),
            CampoDalVex(b, "NdCancel", TipoDalVex::Largo), CampoTextoDalVex(b, "CdDoRbo", m.longCdDo),
            CampoTextoDalVex(b, "IdentInmov", m.longCdDo), CampoTextoDalVex(b, "CdCobra", m.longCdCt),
            CampoTextoDalVex(b, "CtrlFrasTer", m.longCdDo) },
        { { "MvNdas", "NdAs,OrdAsto", false }, { "MvCan", "CsiCan,CdCt,Chafe", false },
            { "MvDia", "Chafe,NdAs", false }, { "MvCdDo", "CdDo,CsiCan,CdCt,Chafe", false },
            { "MvCdCt", "CdCt,Chafe", false } } };
}

bool CreaTablaMovtos(const Base& base, const MedidasDalVex& m)
{
    return CreaTablaDalVex(base, DefTablaMovtos(base, m));
}

// The names do not depend on engine or lengths, so an empty Base and the default measures are
// enough. The list is made on the first call and kept, so the reference stays valid for later
// callers.
const QStringList& CamposMovtos()
{
    static const QStringList r = [] {
        QStringList n;
        for (const CampoDef& c : DefTablaMovtos(Base(), MedidasDalVex()).campos)
            n << c.nombre;
        return n;
    }();
    return r;
}

bool CreaTablaSubCta(const Base& base, const MedidasDalVex& m, const QString& anno)
{
    // The year goes into the table's name: two digits and nothing else.
    static const QRegularExpression reAnno(QStringLiteral("^[0-9]{2}$"));
    if (!reAnno.match(anno).hasMatch()) {
        PonErr(5, kOrigen, QStringLiteral("Llamada a procedimiento o argumento no válidos"));
        // Shown at once, as no transaction has been opened yet.
        MuestraErrorProducido();
        return false;
    }
    const QString tabla = QStringLiteral("SubCta") + anno;
    // QueKey has room for account, section and destination together, 12 + 3 + 12 = 27 characters
    // by default, and its unique index allows one row per combination.
    QList<CampoDef> campos = { CampoTextoDalVex(base, "QueKey", m.longCdCt + m.longCdSe + m.longCdCt),
        CampoTextoDalVex(base, "CdCt", m.longCdCt), CampoTextoDalVex(base, "CdSe", m.longCdSe),
        CampoTextoDalVex(base, "Dstn", m.longCdCt), CampoDalVex(base, "SldIni", TipoDalVex::Moneda) };
    // Adds 24 money columns, DebFis01 to DebFis12 and then HabFis01 to HabFis12. The month is
    // padded to two digits, so code that forms these names must pad it too.
    for (const char* lado : { "DebFis", "HabFis" })
        for (int mes = 1; mes <= 12; ++mes)
            campos << CampoDalVex(base,
                QString::fromLatin1(lado) + QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')),
                TipoDalVex::Moneda);
    // The index takes the name of the table, which carries the year, so the indexes of two years
    // have different names.
    return CreaTablaDalVex(
        base, { tabla, campos, { { tabla, QStringLiteral("QueKey"), true } }, QStringLiteral("Recno") });
}

} // namespace velmor
