/*
 * Reads, checks, saves and deletes sub-accounts (table Cuenta), guided by the settings of the
 * ledger title (table Titulo) that the first characters of a code name. LeeCuentaConta fills a
 * PantallaCuenta for the window and keeps the raw fields beside the shown texts; GrabaCuentaConta
 * takes the edited screen together with that loaded copy, so that a change made elsewhere can be
 * told from one made here. Save and deletion each run in one transaction that first holds a row by
 * an UPDATE that changes nothing, the title's for a save and the account's for a deletion, and
 * only then read what they decide on. Every refusal returns before the transaction is confirmed.
 */
#include "ledger/FunCuentaConta.h"

#include "accounting/ConstantesDalVex.h"
#include "accounting/FunSubCta.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/GrabaCambios.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "schema/FlsDalVex.h"

#include <QSet>

namespace velmor
{

namespace
{

const Base& dalvex() { return Estado().ConexionDalVex; }

QString tabla(const QString& t) { return dalvex().tabla(t); }

// Null and empty text become the same here, which is why LeeCuentaConta also keeps the untouched
// values in `guardada`.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Two digits with a leading zero, 3 giving "03". Column names (Clv00 to Clv19, DebFis01 to
// DebFis12) and the key positions in ClaveInexistente depend on this form.
QString dosCifras(int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); }

// The condition of a sums row that holds no amount in any of its 25 columns.
const QString& sinSumas()
{
    // Built once and reused: SldIni plus a DebFis and a HabFis column for each of 12 months, 1 +
    // 24 = 25 tests. COALESCE makes a Null amount count as zero; without it a row holding a Null
    // would never satisfy the condition.
    static const QString c = [] {
        QStringList l { QStringLiteral("COALESCE(SldIni, 0) = 0") };
        for (int m = 1; m <= 12; ++m) {
            l << QStringLiteral("COALESCE(DebFis%1, 0) = 0").arg(dosCifras(m));
            l << QStringLiteral("COALESCE(HabFis%1, 0) = 0").arg(dosCifras(m));
        }
        return QStringLiteral("(") + l.join(QStringLiteral(" AND ")) + QStringLiteral(")");
    }();
    return c;
}

// Three answers: true or false for a read that worked, nothing for one that failed. Callers must
// test the optional itself before its value, or a failed read would pass for a missing account.
std::optional<bool> existeCuenta(const QString& cdCt)
{
    bool ok = false;
    const QVariant v
        = ValorUnico(dalvex(), QStringLiteral("SELECT 1 FROM ") + tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
            { cdCt }, &ok);
    if (!ok)
        return std::nullopt;
    return v.isValid();
}

// The guards, read in the running transaction when there is one.
TrabaAnula traba(const QString& cdCt)
{
    // Movements are tested first, so an account that has any is refused before a sums row is
    // touched. After that the check also writes: it deletes the rows without amounts as it meets
    // them, the previous year before the current one.
    bool ok = false;
    const QVariant mov = ValorUnico(dalvex(),
        QStringLiteral("SELECT 1 FROM ") + tabla(QStringLiteral("Movtos")) + QStringLiteral(" WHERE CdCt = ? LIMIT 1"),
        { cdCt }, &ok);
    if (!ok)
        return TrabaAnula::Fallo;
    if (mov.isValid())
        return TrabaAnula::Movimientos;
    const ConstantesDalVex& k = Constantes();
    const QString annos[] = { k.AnnoEjerAnte, k.AnnoEjerActu };
    for (int i = 0; i < 2; ++i) {
        const QString t = TablaSubCta(annos[i]);
        // A year whose sums table does not exist cannot hold amounts, so it is passed over and
        // does not stop the deletion.
        if (!ExisteTabla(dalvex(), t))
            continue;
        // Row by row: one without amounts goes (while it still has none), one with
        // amounts stops.
        auto q = Consulta(dalvex(),
            QStringLiteral("SELECT Recno, CASE WHEN ") + sinSumas() + QStringLiteral(" THEN 0 ELSE 1 END FROM ")
                + tabla(t) + QStringLiteral(" WHERE CdCt = ? ORDER BY Recno"),
            { cdCt });
        if (!q)
            return TrabaAnula::Fallo;
        // The rows are copied out and the query released before the loop below, so that no result
        // is still open on the table while its rows are being deleted.
        QList<std::pair<QVariant, bool>> filas;
        while (q->next())
            filas.append({ q->value(0), q->value(1).toInt() != 0 });
        q.reset();
        for (const auto& [recno, conSumas] : filas) {
            if (conSumas)
                return i == 0 ? TrabaAnula::SumasAnterior : TrabaAnula::SumasActual;
            // A row given amounts meanwhile stays; the deletion's own check refuses it.
            if (!Ejecuta(dalvex(),
                    QStringLiteral("DELETE FROM ") + tabla(t) + QStringLiteral(" WHERE Recno = ? AND ") + sinSumas(),
                    { recno }))
                return TrabaAnula::Fallo;
        }
    }
    return TrabaAnula::Ninguna;
}

} // namespace

std::optional<TituloCuenta> LeeTituloCuenta(const QString& cdTi, bool* ok)
{
    // The values are taken by position further down, so a column added to or moved in this SELECT
    // needs the same change in the numbered reads.
    auto q = Consulta(dalvex(),
        QStringLiteral("SELECT CdTi, TxTi, ActPas, TerBan, CodAuto, DaAltas, PideNif, PideDtsBco, PideAnexBco, "
                       "PideAmorti, PideClaves, LgSubC, UltSubC FROM ")
            + tabla(QStringLiteral("Titulo")) + QStringLiteral(" WHERE CdTi = ?"),
        { cdTi });
    // `ok` reports only whether the query ran. A title that does not exist therefore gives nothing
    // with ok true, and a failed read gives nothing with ok false.
    if (ok)
        *ok = q.has_value();
    if (!q || !q->next())
        return std::nullopt;
    TituloCuenta t;
    t.cdTi = texto(q->value(0));
    t.txTi = texto(q->value(1));
    t.actPas = texto(q->value(2));
    t.terBan = texto(q->value(3));
    t.codAuto = texto(q->value(4));
    t.daAltas = texto(q->value(5));
    t.pideNif = texto(q->value(6));
    t.pideDtsBco = texto(q->value(7));
    t.pideAnexBco = texto(q->value(8));
    t.pideAmorti = texto(q->value(9));
    t.pideClaves = texto(q->value(10));
    t.lgSubC = q->value(11).toLongLong();
    t.ultSubC = texto(q->value(12));
    return t;
}

bool PermiteNuevaSubcuenta(const TituloCuenta& t, int longitud)
{
    // A title with DaAltas "N" takes no new accounts, and one with CodAuto "S" takes none by typed
    // code, since GrabaCuentaConta gives the number when the code is the title alone.
    if (t.daAltas == QLatin1String("N") || t.codAuto == QLatin1String("S"))
        return false;
    // LgSubC 0 accepts any length. Otherwise the length must match exactly: with LongTit4 4 and
    // LgSubC 5, only codes of 9 characters pass.
    return t.lgSubC == 0 || longitud == Constantes().LongTit4 + t.lgSubC;
}

// Character i of PideClaves rules key i, and "S" closes it. A string shorter than i + 1 gives an
// empty text, so the key stays open: "NS" closes key 1 alone.
bool ClavePermitida(const TituloCuenta& t, int i) { return t.pideClaves.mid(i, 1) != QLatin1String("S"); }

std::optional<PantallaCuenta> LeeCuentaConta(const QString& cdCt, bool* ok)
{
    // All columns are read, not just the ones shown, because the whole row is kept in `guardada`
    // at the end.
    auto rs = AbreRecordsetLectura(
        dalvex(), QStringLiteral("SELECT * FROM ") + tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"), { cdCt });
    if (ok)
        *ok = bool(rs);
    if (!rs || rs->vacio())
        return std::nullopt;
    auto v = [&](const char* c) { return texto(rs->valor(QLatin1String(c))); };
    PantallaCuenta p;
    p.cdCt = v("CdCt");
    p.txCt = v("TxCt");
    // A Null shows its default; a stored empty text shows as it is.
    auto oPorDefecto = [&](const char* c, const QString& defecto) {
        const QVariant x = rs->valor(QLatin1String(c));
        return x.isNull() ? defecto : texto(x);
    };
    p.siNoMovtosProh = oPorDefecto("SiNoMovtosProh", QStringLiteral("N"));
    p.ctaSgte = v("CtaSgte");
    p.cdPais = v("CdPais");
    p.nif = v("Nif");
    p.cdDir = oPorDefecto("CdDir", QStringLiteral("000"));
    p.banco = v("Banco");
    p.dirAge = v("DirAge");
    p.pobBco = v("PobBco");
    p.ccc = CadenaCCC(rs->valor(QStringLiteral("CCC")));
    for (int i = 0; i < 20; ++i)
        p.clv[i] = texto(rs->valor(QStringLiteral("Clv") + dosCifras(i)));
    p.notasBanco = v("NotasBanco");
    p.ctaFondoAmor = v("CtaFondoAmor");
    p.ctaGastoAmor = v("CtaGastoAmor");
    p.cdSeDeAmor = v("CdSeDeAmor");
    const QVariant tpc = rs->valor(QStringLiteral("Tpc1DeAmort"));
    // Twelve significant digits drop the noise of the binary fraction before the text gets its
    // comma and two decimals: a stored 5.5 becomes "5,5" and then "5,50". Null goes in as empty
    // text and comes out as "0,00".
    p.tpc1DeAmort = FormatoPorcentaje(tpc.isNull() ? QString() : QString::number(tpc.toDouble(), 'g', 12).replace(QLatin1Char('.'), QLatin1Char(',')));
    p.tipoDeAmort = v("TipoDeAmort").toUpper();
    // The column is looked for first because a base may lack it; the flag then keeps its default
    // of false.
    if (rs->tieneCampo(QStringLiteral("AltaPorPlan08"))) {
        const QVariant a = rs->valor(QStringLiteral("AltaPorPlan08"));
        p.altaPorPlan08 = !a.isNull() && a.toInt() != 0;
    }
    p.recno = rs->entero(QStringLiteral("RECNO"));
    // Raw values, Nulls included, under lower-case names. GrabaCuentaConta looks them up with
    // toLower(), so the two must keep the same form.
    for (int i = 0; i < rs->numCampos(); ++i)
        p.guardada.insert(rs->nombreCampo(i).toLower(), rs->valor(i));
    return p;
}

std::optional<QString> NombreCuentaConta(const QString& cdCt)
{
    // A failed read and an account that does not exist both give nothing here; a caller that must
    // tell them apart needs LeeCuentaConta with its `ok`.
    auto q = Consulta(dalvex(),
        QStringLiteral("SELECT TxCt FROM ") + tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"), { cdCt });
    if (!q || !q->next())
        return std::nullopt;
    return texto(q->value(0));
}

QString CadenaCCC(const QVariant& guardado)
{
    // Shorter codes are padded and longer ones cut, so the result is exactly 40 characters long,
    // 40 blanks for a Null. The slices taken by position further down rely on that length.
    return texto(guardado).trimmed().leftJustified(40, QLatin1Char(' '), true);
}

namespace
{

// Start and width of each box, counted from 0. Each start is the previous start plus its width (0
// + 4, 4 + 4, 8 + 2), and the last box ends at 10 + 10 = 20, the length CCCAGrabar keeps for
// Spain.
constexpr int kInicioCCC[] = { 0, 4, 8, 10 };
constexpr int kAnchoCCC[] = { 4, 4, 2, 10 };

} // namespace

QString PonParteCCC(const QString& cadena, int n, const QString& t, bool espana)
{
    // Outside Spain the code is one free text: it replaces the whole buffer, and neither the old
    // content nor the box number counts.
    if (!espana)
        return t.trimmed().leftJustified(40, QLatin1Char(' '), true);
    QString r = cadena.leftJustified(40, QLatin1Char(' '), true);
    // A box number out of range is brought to the nearest valid one, which keeps the two array
    // reads within bounds.
    const int i = qBound(0, n, 3);
    // The text is cut or padded to the width of the slice it replaces, so the other boxes do not
    // shift: "12" in box 0 is stored as "12" and two blanks.
    r.replace(kInicioCCC[i], kAnchoCCC[i], t.trimmed().leftJustified(kAnchoCCC[i], QLatin1Char(' '), true));
    return r;
}

QStringList PartesCCC(const QString& cadena, bool espana)
{
    // Four texts are returned in this case too, so a caller can fill its boxes by index without
    // asking for the country.
    if (!espana)
        return { cadena.trimmed(), QString(), QString(), QString() };
    QStringList r;
    for (int i = 0; i < 4; ++i)
        r << cadena.mid(kInicioCCC[i], kAnchoCCC[i]).trimmed();
    return r;
}

QString CCCAGrabar(const QString& cadena, const QString& cdPais)
{
    // Only the exact country code "ES" shortens the buffer; with an empty or any other code it is
    // returned entire, padding included.
    return cdPais == QLatin1String("ES") ? cadena.left(20) : cadena;
}

std::optional<double> PorcentajeAmortizacion(const QString& t)
{
    QString s = t.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // Comma and dot both serve as the decimal mark, so "5,5" and "5.5" give 5.5. Thousands marks
    // do not pass: "1.234,5" becomes "1.234.5", which is no number, and gives nothing.
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString FormatoPorcentaje(const QString& t)
{
    if (t.trimmed().isEmpty())
        return QStringLiteral("0,00");
    // A text that does not convert is handed back unchanged, so the user still sees what was typed
    // instead of a zero.
    const auto v = PorcentajeAmortizacion(t);
    if (!v)
        return t;
    return QString::number(*v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString PorcentajeEditable(const QString& t)
{
    if (t.trimmed().isEmpty())
        return QStringLiteral("0");
    const auto v = PorcentajeAmortizacion(t);
    if (!v)
        return t;
    // The 'g' format drops the trailing zeros that FormatoPorcentaje adds: "5,50" becomes "5,5"
    // and "5,00" becomes "5".
    return QString::number(*v, 'g', 12).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString PrefijoGastoAmortizacion()
{
    return AmpliaCdTitulo(QStringLiteral("68"), MedidasDeConstantes()).trimmed();
}

std::optional<QString> FondoYaAsignado(const QString& fondo, const QString& cdCt)
{
    // The account's own code is excluded, otherwise saving an account again would clash with the
    // fund it already holds. Ordering by code makes the answer the same each time when several
    // accounts share the fund.
    const QVariant v = ValorUnico(dalvex(),
        QStringLiteral("SELECT CdCt FROM ") + tabla(QStringLiteral("Cuenta"))
            + QStringLiteral(" WHERE CtaFondoAmor = ? AND CdCt <> ? ORDER BY CdCt LIMIT 1"),
        { fondo, cdCt });
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

bool NombresConcuerdan(const QString& directorio, const QString& cuenta)
{
    if (directorio == cuenta)
        return true;
    const QString a = directorio.trimmed();
    const QString b = cuenta.trimmed();
    // The comparison minds upper and lower case. "ALMACEN" agrees with "ALMACEN SUR" in either
    // order, and a blank name agrees with anything, since every text begins with the empty one.
    return a.size() <= b.size() ? b.startsWith(a) : a.startsWith(b);
}

std::optional<int> ClaveInexistente(const QString& cdTi, const std::array<QString, 20>& claves)
{
    // A title without rows in TxPorTi ends the check here, before any value is compared, so
    // whatever its keys hold is accepted.
    const QVariant hay = ValorUnico(dalvex(),
        QStringLiteral("SELECT 1 FROM ") + tabla(QStringLiteral("TxPorTi")) + QStringLiteral(" WHERE CdTi = ?"), { cdTi });
    if (!hay.isValid())
        return std::nullopt;
    // Each permitted value is kept as position, bar and upper-case value, such as "03|A", so one
    // lookup tests both parts. Pos has to be stored with two digits to match the text built from
    // the index.
    QSet<QString> validas;
    if (auto q = Consulta(dalvex(),
            QStringLiteral("SELECT Pos, Clv FROM ") + tabla(QStringLiteral("TxPorClv")) + QStringLiteral(" WHERE CdTi = ?"),
            { cdTi }))
        while (q->next())
            validas.insert(texto(q->value(0)) + QLatin1Char('|') + texto(q->value(1)).toUpper());
    for (int i = 0; i < 20; ++i) {
        const QString c = claves[i].trimmed();
        // A blank key passes, because filling a key is not compulsory here. The others are
        // compared without regard to case or outer blanks.
        if (!c.isEmpty() && !validas.contains(dosCifras(i) + QLatin1Char('|') + c.toUpper()))
            return i;
    }
    return std::nullopt;
}

bool AltaCuentaAmortizacion(const QString& cdCt, const QString& txCt)
{
    return InsertaSiFalta(dalvex(), QStringLiteral("Cuenta"), { QStringLiteral("CdCt"), QStringLiteral("TxCt") }, { cdCt, txCt });
}

std::optional<QString> SiguienteSubCodigo(const QString& ultSubC, int ancho)
{
    // Only the leading digits count. With width 5, "00041" gives "00042" and an empty text gives
    // "00001"; "12A" is read as 12. With width 3, "999" would need four digits, so there is no
    // next code.
    qsizetype n = 0;
    while (n < ultSubC.size() && ultSubC.at(n).isDigit())
        ++n;
    const qint64 siguiente = (n == 0 ? 0 : ultSubC.left(n).toLongLong()) + 1;
    const QString s = QString::number(siguiente);
    if (s.size() > ancho)
        return std::nullopt;
    return s.rightJustified(ancho, QLatin1Char('0'));
}

int AnchoSubCodigo(const TituloCuenta& t)
{
    // With LgSubC 0 the sub-code fills what the title leaves of a full code: LongCdCt 9 and
    // LongTit4 4 give 5 digits.
    return t.lgSubC != 0 ? int(t.lgSubC) : Constantes().LongCdCt - Constantes().LongTit4;
}

void AvisaCapacidadSuperada()
{
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("El nuevo Código supera la Longitud para este mayor") + SaltosDeLinea(3),
        vbExclamation, QStringLiteral("Superada la capacidad de codificación AUTOMATICA del Mayor"));
}

namespace
{

// The fields the save writes and their values for a screen.
void camposCuenta(const PantallaCuenta& p, QStringList& campos, QVariantList& valores)
{
    // Names and values are paired by position, so each name added here needs its value at the same
    // place below. GrabaCuentaConta calls this for the edited and for the loaded screen and relies
    // on both following the same rules.
    campos = QStringList { QStringLiteral("TxCt"), QStringLiteral("SiNoMovtosProh"), QStringLiteral("CdPais"),
        QStringLiteral("Nif"), QStringLiteral("CdDir"), QStringLiteral("CtaSgte"), QStringLiteral("Banco"),
        QStringLiteral("DirAge"), QStringLiteral("PobBco"), QStringLiteral("CCC") };
    valores = QVariantList { p.txCt, p.siNoMovtosProh, p.cdPais, p.nif, p.cdDir, p.ctaSgte, p.banco, p.dirAge,
        p.pobBco, CCCAGrabar(p.ccc, p.cdPais) };
    for (int i = 0; i < 20; ++i) {
        campos << QStringLiteral("Clv") + dosCifras(i);
        valores << p.clv[i];
    }
    campos << QStringLiteral("NotasBanco");
    valores << p.notasBanco;
    // A field left out of the list is not written at all, so with the flag off an existing account
    // keeps its stored amortisation data.
    if (p.conAmortizacion) {
        campos << QStringLiteral("CtaFondoAmor") << QStringLiteral("CtaGastoAmor") << QStringLiteral("Tpc1DeAmort");
        // An empty percentage, or one that is not a number, is written as 0.
        valores << p.ctaFondoAmor << p.ctaGastoAmor << PorcentajeAmortizacion(p.tpc1DeAmort).value_or(0);
        if (p.conSeccion) {
            campos << QStringLiteral("CdSeDeAmor");
            valores << p.cdSeDeAmor;
        }
        // With no type chosen the column is left out, so the save does not blank a type already
        // stored.
        if (!p.tipoDeAmort.isEmpty()) {
            campos << QStringLiteral("TipoDeAmort");
            valores << p.tipoDeAmort.left(2).toUpper();
        }
    }
}

} // namespace

QList<Dependencia> DependenciasCuenta(const PantallaCuenta& p, bool conNif)
{
    const Base& v = Estado().ConexionVelmor;
    const Base& b = dalvex();
    const QString cuenta = QStringLiteral("Cuenta");
    const QString cdCt = QStringLiteral("CdCt");
    QList<Dependencia> r;
    // With no country neither check is asked for, as the directory row is identified by country,
    // tax id and CdDir together. These two tables are read through ConexionVelmor, the
    // amortisation ones through the accounting base.
    if (conNif && !p.cdPais.isEmpty())
        r << Dependencia { v, QStringLiteral("Paises"), QStringLiteral("CdPais"), p.cdPais,
            CajaDatoCuentaInexistente(QStringLiteral("El PAIS indicado, no existe")) }
          << Dependencia { v, QStringLiteral("DatNif"), QStringLiteral("DN_Nif"), p.nif,
                 CajaDatoCuentaInexistente(QStringLiteral("El Nif indicado, no existe")),
                 QStringLiteral("DN_CdPais = ? AND CdDir = ?"), { p.cdPais, p.cdDir } };
    if (p.conAmortizacion) {
        r << Dependencia { b, cuenta, cdCt, p.ctaFondoAmor, CajaAmortizacionInexistente(true) }
          << Dependencia { b, cuenta, cdCt, p.ctaGastoAmor, CajaAmortizacionInexistente(false) };
        if (p.conSeccion)
            r << Dependencia { b, QStringLiteral("Secion"), QStringLiteral("CdSe"), p.cdSeDeAmor,
                CajaDirecta(Enmarca(QStringLiteral("Sección Inexistente"), 4, 4), vbExclamation,
                    QStringLiteral("Sección Inexistente")) };
    }
    return r;
}

Caja CajaDatoCuentaInexistente(const QString& texto)
{
    return CajaDirecta(Enmarca(texto, 4, 4), vbCritical, QStringLiteral("DATOS INCORRECTOS"));
}

Caja CajaAmortizacionInexistente(bool fondo)
{
    return CajaDirecta(Enmarca(fondo ? QStringLiteral("Cuenta Fondo Amortización Inexistente")
                                     : QStringLiteral("Cuenta Gasto Amortización Inexistente"),
                           4, 4),
        vbExclamation,
        fondo ? QStringLiteral("Cuenta Fondo Amortizacion Inexistente") : QStringLiteral("Cuenta Gasto Amortizacion Inexistente"));
}

ResultadoCuenta GrabaCuentaConta(PantallaCuenta& p, const PantallaCuenta* cargada, QString* campo)
{
    const Base& b = dalvex();
    const ConstantesDalVex& k = Constantes();
    {
        // Done before the transaction opens, so a refusal for a control character holds no row.
        QStringList campos { QStringLiteral("TxCt"), QStringLiteral("Nif"), QStringLiteral("Banco"),
            QStringLiteral("DirAge"), QStringLiteral("PobBco"), QStringLiteral("NotasBanco") };
        QVariantList valores { p.txCt, p.nif, p.banco, p.dirAge, p.pobBco, p.notasBanco };
        for (int i = 0; i < 20; ++i) {
            campos << QStringLiteral("Clv") + dosCifras(i);
            valores << p.clv[size_t(i)];
        }
        if (const QString c = CampoConCaracterControl(b, QStringLiteral("Cuenta"), campos, valores); !c.isEmpty()) {
            PonErrCaracterControl(c);
            return ResultadoCuenta::Fallo;
        }
    }
    // The title's code is the first LongTit4 characters of the account's: with LongTit4 4,
    // "430000042" belongs to "4300".
    const QString cdTi = p.cdCt.left(k.LongTit4);
    Transaccion t(Estado().sesion);
    if (!t.activa())
        return ResultadoCuenta::Fallo;
    // The title's row held for the rest of the save.
    int filas = 0;
    if (!Ejecuta(b, QStringLiteral("UPDATE ") + tabla(QStringLiteral("Titulo")) + QStringLiteral(" SET CdTi = CdTi WHERE CdTi = ?"),
            { cdTi }, &filas))
        return ResultadoCuenta::Fallo;
    bool ok = false;
    // This read must come after the UPDATE above. While the title's row is held no other save
    // under it can move UltSubC; read earlier, two workstations could take the same last number
    // and give the same code.
    const auto titulo = LeeTituloCuenta(cdTi, &ok);
    if (!ok)
        return ResultadoCuenta::Fallo;
    if (filas == 0 || !titulo)
        return ResultadoCuenta::SinTitulo;
    QString codigo = p.cdCt;
    const auto existe = existeCuenta(codigo);
    if (!existe)
        return ResultadoCuenta::Fallo;
    // An account being changed that has gone is not added again.
    if (cargada && !*existe)
        return ResultadoCuenta::Desaparecida;
    // Only the title code alone takes a number: a longer code is stored as typed.
    const bool automatico = !*existe && titulo->codAuto == QLatin1String("S") && codigo.size() == k.LongTit4;
    // Title "4300" with UltSubC "00041" and width 5 gives account "430000042" and stores "00042"
    // in the title. Both writes belong to this transaction, so a save that fails later does not
    // use up the number.
    if (automatico) {
        const auto sig = SiguienteSubCodigo(titulo->ultSubC, AnchoSubCodigo(*titulo));
        if (!sig)
            return ResultadoCuenta::Capacidad;
        codigo = cdTi + *sig;
        if (!Ejecuta(b, QStringLiteral("UPDATE ") + tabla(QStringLiteral("Titulo")) + QStringLiteral(" SET UltSubC = ? WHERE CdTi = ?"),
                { *sig, cdTi }))
            return ResultadoCuenta::Fallo;
    }
    // A new account over one another workstation added meanwhile is not written.
    if (!cargada && *existe)
        return ResultadoCuenta::YaExiste;
    QStringList campos;
    QVariantList valores;
    camposCuenta(p, campos, valores);
    bool escrito = false;
    // The loaded account was found to exist above, so `automatico` is false here and `codigo` is
    // still the code in p.cdCt.
    if (cargada) {
        CambiosFila c { QStringLiteral("Cuenta"), QStringLiteral("CdCt = ?"), { codigo }, cargada->recno, campos, {},
            valores };
        QStringList antes;
        QVariantList mostrados;
        PantallaCuenta leida = *cargada;
        // The loaded copy takes the flags of the edited screen so that both produce the same
        // optional fields; otherwise amortisation fields could lack their shown value in the
        // comparison.
        leida.conAmortizacion = p.conAmortizacion;
        leida.conSeccion = p.conSeccion;
        camposCuenta(leida, antes, mostrados);
        // A field the loaded screen does not write (an empty amortisation type) was shown empty.
        for (const QString& n : campos) {
            // The stored and the shown value can differ for a field nobody touched: a Null
            // SiNoMovtosProh is loaded as Null but shown as "N". Passing both lets that default be
            // told from a real edit.
            c.cargados << cargada->guardada.value(n.toLower());
            c.mostrados << mostrados.value(antes.indexOf(n));
        }
        const SalidaCambios sc = GrabaCambiosFila(b, c);
        if (sc.resultado == ResultadoCambios::Cambiado) {
            if (campo)
                *campo = sc.campo;
            return ResultadoCuenta::Cambiada;
        }
        if (sc.resultado == ResultadoCambios::Desaparecido)
            return ResultadoCuenta::Desaparecida;
        // Any other result leaves `escrito` false and ends as Fallo below, before the transaction
        // is confirmed.
        escrito = sc.resultado == ResultadoCambios::Grabado;
    } else if (automatico) {
        // The number is taken as given: a code another account holds is refused by the key.
        escrito = InsertaFilas(b, QStringLiteral("Cuenta"), QStringList { QStringLiteral("CdCt") } + campos,
            { QVariantList { codigo } + valores });
    } else {
        // The code was free when tested above, but another workstation may have added it since.
        // The insert therefore reports that case itself, and it is answered as YaExiste instead of
        // a failure.
        switch (AnadeFilaSiNoExiste(b, QStringLiteral("Cuenta"), QStringList { QStringLiteral("CdCt") } + campos,
            QVariantList { codigo } + valores)) {
        case ResultadoAlta::Anadida:
            escrito = true;
            break;
        case ResultadoAlta::YaExiste:
            return ResultadoCuenta::YaExiste;
        case ResultadoAlta::Fallo:
            break;
        }
    }
    if (!escrito || !t.confirma())
        return ResultadoCuenta::Fallo;
    // Set only after the transaction is confirmed, so a failed save leaves the code on screen as
    // typed and the save can be tried again.
    p.cdCt = codigo;
    return ResultadoCuenta::Grabada;
}

// Opens no transaction of its own. A movement may be posted between this answer and the deletion,
// which is why AnulaCuentaConta runs the same check again.
TrabaAnula TrabaAnulaCuenta(const QString& cdCt) { return traba(cdCt); }

void AvisaTrabaAnula(TrabaAnula t)
{
    switch (t) {
    case TrabaAnula::Movimientos: {
        const QString m = QStringLiteral("La SubCuenta tiene Movimientos.");
        MuestraCaja(SaltosDeLinea(5) + m + SaltosDeLinea(4), vbInformation, m);
        break;
    }
    case TrabaAnula::SumasAnterior:
    case TrabaAnula::SumasActual: {
        const QString m = t == TrabaAnula::SumasAnterior ? QStringLiteral("SubCuenta con sumas en Ejercicio Anterior")
                                                         : QStringLiteral("SubCuenta con sumas en Ejercicio Actual");
        MuestraCaja(SaltosDeLinea(6) + m + SaltosDeLinea(1) + QStringLiteral("¡¡ NO se puede anular esta SubCuenta !!")
                + SaltosDeLinea(4),
            vbInformation, m);
        break;
    }
    case TrabaAnula::Fallo:
        MuestraErrorProducido();
        break;
    case TrabaAnula::Ninguna:
        break;
    }
}

ResultadoAnula AnulaCuentaConta(const QString& cdCt, TrabaAnula* trabaHallada)
{
    const Base& b = dalvex();
    Transaccion t(Estado().sesion);
    if (!t.activa())
        return ResultadoAnula::Fallo;
    // The account's row held first, so that nothing is posted to it meanwhile.
    int filas = 0;
    if (!Ejecuta(b, QStringLiteral("UPDATE ") + tabla(QStringLiteral("Cuenta")) + QStringLiteral(" SET CdCt = CdCt WHERE CdCt = ?"),
            { cdCt }, &filas))
        return ResultadoAnula::Fallo;
    // No row matched, so the account had already gone; this is reported apart from a failure.
    if (filas == 0)
        return ResultadoAnula::Desaparecido;
    const TrabaAnula tr = traba(cdCt);
    // A refusal and a failed deletion both return Fallo, and this value tells them apart: anything
    // but Ninguna is the reason to show. It is not set when the function returns earlier, so the
    // caller should initialise it.
    if (trabaHallada)
        *trabaHallada = tr;
    // Leaving here without confirming also leaves unconfirmed the empty sums rows that the check
    // has just deleted.
    if (tr != TrabaAnula::Ninguna)
        return ResultadoAnula::Fallo;
    if (!Ejecuta(b, QStringLiteral("DELETE FROM ") + tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"), { cdCt }))
        return ResultadoAnula::Fallo;
    return t.confirma() ? ResultadoAnula::Anulado : ResultadoAnula::Fallo;
}

} // namespace velmor
