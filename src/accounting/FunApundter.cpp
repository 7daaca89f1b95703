/*
 * Checks, balances and saves an accounting entry held as a list of LineaApundter rows. Rows can be
 * pulled from pending movements by PartidaApundter, offset with ContraLinea or closed with
 * LineaCuadre. The Controla functions judge a cell, a line and then the whole entry, and several
 * take conPregunta, which lets the user keep a doubtful value. GrabaAsiento does the writing as
 * one job under the semaphore: numbers, cancellation of pulled movements, a second look at the
 * codes, the new movements and the matching documents. It does not run ControlaAsiento itself, so
 * that has to come first.
 */
#include "accounting/FunApundter.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunCancelaciones.h"
#include "accounting/FunConsultasConta.h"
#include "accounting/FunContadores.h"
#include "accounting/FunCuentas.h"
#include "accounting/FunEscribeAsiento.h"
#include "accounting/FunSumaMovto.h"
#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunTablas.h"
#include "core/GrabaCambios.h"
#include "core/TrabajoSemaforo.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "accounting/FunCuadreAsiento.h"
#include "core/Transaccion.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace velmor
{

namespace
{

// Day zero of OLE Automation dates, used here as "no date": fechaCelda shows it as an empty mask
// and the save writes it for a line without due date.
const QDate kDiaCero(1899, 12, 30);
const QString kReintenta = QStringLiteral("Al pulsar 'Si' = Simulará que es correcto.") + SaltosDeLinea(1)
    + QStringLiteral("Al pulsar 'No' = Repetiremos la digitación");
const QString kDiferencia = QStringLiteral("Pulsar 'Si' para Aceptar la Diferencia") + SaltosDeLinea(1)
    + QStringLiteral("Pulsar 'No' para Repetir Introducción.");

const Base& dalvex() { return Estado().ConexionDalVex; }

int caja(const QString& texto, int antes, int despues, int estilo, const QString& titulo)
{
    return MuestraCaja(SaltosDeLinea(antes) + texto + SaltosDeLinea(despues), estilo, titulo);
}

// The retype question: Yes lets the value stand.
bool reintenta(const QString& titulo, const QString& texto, int antes, int medio, int despues)
{
    // vbDefaultButton2 puts the focus on No, so pressing Enter by habit sends the user back to
    // retype and does not accept the value.
    return MuestraCaja(SaltosDeLinea(antes) + texto + SaltosDeLinea(medio) + kReintenta + SaltosDeLinea(despues),
               vbYesNo + vbQuestion + vbDefaultButton2, titulo)
        == vbYes;
}

// The difference question: Yes accepts it.
bool diferencia(const QString& mensaje, const QString& texto, int antes, int medio, int despues)
{
    return MuestraCaja(SaltosDeLinea(antes) + texto + SaltosDeLinea(medio) + kDiferencia + SaltosDeLinea(despues),
               vbYesNo + vbExclamation + vbDefaultButton2, mensaje)
        == vbYes;
}

// A failed lookup shows its error box and then counts as not found, so it cannot let a code
// through.
bool existe(const QString& tabla, const QString& campo, const QString& valor)
{
    bool ok = false;
    const QVariant v = ValorUnico(dalvex(),
        QStringLiteral("SELECT 1 FROM ") + dalvex().tabla(tabla) + QStringLiteral(" WHERE ") + campo
            + QStringLiteral(" = ?"),
        { valor }, &ok);
    if (!ok)
        MuestraErrorProducido();
    return v.isValid() && !v.isNull();
}

// The letter of a side: "D" the debit one, "H" the credit one.
QString letra(const QString& s, const QString& d, const QString& h) { return s == QLatin1String("D") ? d : h; }

// Anything other than "D" reads as the credit side, so callers settle the side first.
QString lado(const QString& s) { return s == QLatin1String("D") ? QStringLiteral("Debe") : QStringLiteral("Haber"); }

QString fechaCelda(const QVariant& v)
{
    const QDate d = FechaDe(v);
    // An empty or unreadable value, and day zero itself, become the blank mask that SinVencimiento
    // recognises as no due date.
    return d.isValid() && d > kDiaCero ? FechaLarga(d) : QStringLiteral("__/__/____");
}

QString porcentaje(const QVariant& v)
{
    return FormateaImporte(Importe::deDouble(v.toDouble()).redondea(2), MascaraDeImporte(2)).trimmed();
}

QString escapaLike(QString s)
{
    // The backslash has to be doubled first; done last, it would also double the ones added for %
    // and _. For example "4_0%" becomes "4\_0\%", which matches only those literal characters.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    s.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return s;
}

// A counter made only of nines is taken by the save as one that gives no number. An empty text
// does not count as such.
bool todoNueves(const QString& t) { return !t.isEmpty() && t.count(QLatin1Char('9')) == t.size(); }

} // namespace

// Accepts the blank mask with a two-digit and with a four-digit year, as well as an empty text.
bool SinVencimiento(const QString& v)
{
    return v.isEmpty() || v == QLatin1String("__/__/__") || v == QLatin1String("__/__/____");
}

// The exact amount wins over the cell text whenever it is set. Without it the text is parsed, and
// a text that cannot be read counts as zero, so ControlaImporte has to be the one to report it.
Importe ImporteLinea(const LineaApundter& l)
{
    if (l.exacto)
        return *l.exacto;
    return LeeImporte(l.ImporteTexto).value_or(Importe());
}

// Sets the exact amount and its text together. Code that changes only the text must also clear
// exacto, or ImporteLinea will go on returning the old amount.
void PonImporteLinea(LineaApundter& l, const Importe& i)
{
    l.exacto = i;
    l.ImporteTexto = FormateaImporte(i);
}

// Adds up the included lines by side. A line with neither D nor H is left out of the sums and does
// not set conLineas, so an entry with no usable line can be told from one that balances at zero.
TotalesApundter SumaDebeHaber(const QList<LineaApundter>& lineas)
{
    TotalesApundter t;
    for (const LineaApundter& l : lineas) {
        if (!l.incluida)
            continue;
        if (l.DoH == QLatin1String("D"))
            t.debe += ImporteLinea(l);
        else if (l.DoH == QLatin1String("H"))
            t.haber += ImporteLinea(l);
        else
            continue;
        t.conLineas = true;
    }
    return t;
}

// Fills a line with what the entry lacks, on the lighter side. With 100 in debit and 60 in credit
// it becomes 40 on "H"; with the sums the other way round, 40 on "D". A balanced entry gives zero
// on the side the caller asks for.
void LineaCuadre(const TotalesApundter& t, LineaApundter& l, const QString& sentidoSiCuadra)
{
    if (t.cuadra()) {
        PonImporteLinea(l, Importe());
        l.DoH = sentidoSiCuadra;
    } else if (t.debe > t.haber) {
        PonImporteLinea(l, t.debe - t.haber);
        l.DoH = QStringLiteral("H");
    } else {
        PonImporteLinea(l, t.haber - t.debe);
        l.DoH = QStringLiteral("D");
    }
}

// Compares as numbers when both texts can be read as such, so "9" sorts before "10"; as plain text
// "10" would come first. One unreadable text is enough to fall back to text order.
bool ClaveOrdenMenor(const QString& a, const QString& b)
{
    const std::optional<Importe> x = LeeImporte(a, 4);
    const std::optional<Importe> y = LeeImporte(b, 4);
    if (x && y)
        return *x < *y;
    return a < b;
}

// Works out the side and amount that undo a pending movement. A transfer keeps the side and turns
// the sign: D 100 gives D -100. Otherwise the side is swapped and the amount kept: D 100 gives H
// 100. A movement without a side is treated as a debit in both cases.
void SentidoPartida(const QVariant& doh, const Importe& pts, bool traspaso, QString& s, Importe& importe)
{
    const QString d = doh.isNull() ? QString() : doh.toString();
    if (traspaso) {
        s = d.isEmpty() ? QStringLiteral("D") : d;
        importe = -pts;
    } else {
        s = (d.isEmpty() || d == QLatin1String("D")) ? QStringLiteral("H") : QStringLiteral("D");
        importe = pts;
    }
}

// Pulls pending movements into lines that would cancel them. The caller keeps traidos across
// calls: it holds the record numbers already pulled, so asking twice for the same account does not
// bring a movement in twice. leido stays false when the query fails, which tells a failure from an
// empty result.
ResultadoPartida PartidaApundter(const PeticionPartida& p, QSet<qint32>& traidos)
{
    ResultadoPartida r;
    const Base& b = dalvex();
    QString sql = QStringLiteral("SELECT * FROM ") + b.tabla(QStringLiteral("Movtos")) + QStringLiteral(" WHERE CSiCan = 'P'");
    QVariantList valores;
    if (p.porDocumento) {
        sql += QStringLiteral(" AND CdDo = ? AND CdCt LIKE ? ESCAPE '\\'");
        // By document, the account is a prefix: "430" takes in every account starting with 430.
        // Its own wildcards are escaped so that they match literally.
        valores << p.cdDo << escapaLike(p.cdCt) + QLatin1Char('%');
    } else {
        sql += QStringLiteral(" AND CdCt = ?");
        valores << p.cdCt;
    }
    const ConstantesDalVex& k = Constantes();
    // Working in the previous year, movements dated from the start of the current year on are left
    // out. If the year limits cannot be had, no date filter is added.
    if (Estado().EjerDeTrabajo == k.AnnoEjerAnte) {
        if (const auto lim = LimitesDeEjercicios()) {
            sql += QStringLiteral(" AND Chafe < ?");
            valores << lim->iniActu;
        }
    }
    sql += QStringLiteral(" ORDER BY Chafe");
    auto q = Consulta(b, sql, valores);
    if (!q) {
        MuestraErrorProducido();
        return r;
    }
    r.leido = true;
    // Lines asked for by document always arrive included; for a plain account the caller chooses.
    const bool incluida = p.porDocumento || p.incluidas;
    while (q->next()) {
        // Counted before the duplicate test, so encontrados can exceed the number of lines
        // returned. It lets the caller tell "nothing pending" from "all of it already pulled".
        ++r.encontrados;
        const QSqlRecord f = q->record();
        const qint32 recno = f.value(QStringLiteral("RECNO")).toInt();
        if (traidos.contains(recno)) {
            r.duplicados = true;
            continue;
        }
        traidos.insert(recno);
        const auto txt = [&](const char* campo) {
            const QVariant v = f.value(QString::fromLatin1(campo));
            return v.isNull() ? QString() : v.toString();
        };
        LineaApundter l;
        // The record number stays with the line because the save uses it to cancel this very
        // movement.
        l.Recno = QString::number(recno);
        l.TextoMarca = QStringLiteral("OLD");
        l.incluida = incluida;
        l.QueImpto = txt("QueImpto");
        // The null tests keep an absent base, percentage or date from showing as a zero or a blank
        // mask; those cells keep the line's initial value.
        if (!f.value(QStringLiteral("Base")).isNull())
            l.Base = FormateaImporte(ImporteDe(f.value(QStringLiteral("Base"))));
        if (!f.value(QStringLiteral("Tpc1")).isNull())
            l.Tpc1 = porcentaje(f.value(QStringLiteral("Tpc1")));
        if (!f.value(QStringLiteral("Tpc2")).isNull())
            l.Tpc2 = porcentaje(f.value(QStringLiteral("Tpc2")));
        if (!f.value(QStringLiteral("EfDo")).isNull())
            l.EfDo = fechaCelda(f.value(QStringLiteral("EfDo")));
        l.SuRefer = txt("SuRefer");
        l.CdPais = txt("CdPais");
        l.Nif = txt("Nif");
        l.CdTer = txt("CdTer");
        l.TxTer = txt("TxTer");
        l.CdCt = txt("CdCt");
        l.CdSe = txt("CdSe");
        l.Dstn = txt("Dstn");
        l.CdCo = txt("CdCo");
        l.TxCo = txt("TxCo");
        l.CdDo = txt("CdDo");
        l.Vto = fechaCelda(f.value(QStringLiteral("Vto")));
        l.TipVto = txt("TipVto");
        const QVariant pts = f.value(QStringLiteral("Pts"));
        Importe importe;
        SentidoPartida(f.value(QStringLiteral("DoH")), ImporteDe(pts), p.traspaso, l.DoH, importe);
        // A null amount leaves the cell untouched instead of writing a zero into it.
        if (!pts.isNull())
            PonImporteLinea(l, importe);
        r.lineas << l;
    }
    return r;
}

// Makes the offsetting line: same data and amount, opposite side. With otroMayor only the ledger
// part of the account changes. With longTit4 at 4 and mayorContra "5720", account "4300001"
// becomes "5720001"; without otroMayor the account is "5720" itself.
LineaApundter ContraLinea(const LineaApundter& l, bool otroMayor, const QString& mayorContra, int longTit4)
{
    LineaApundter c = l;
    // The copy must not carry the record number of the line it offsets, or the save would treat it
    // as that pulled movement.
    c.Recno = QStringLiteral("0");
    c.TextoMarca = QStringLiteral("CON");
    c.CdCt = otroMayor ? mayorContra + l.CdCt.mid(longTit4) : mayorContra;
    c.DoH = l.DoH == QLatin1String("D") ? QStringLiteral("H") : QStringLiteral("D");
    return c;
}

// ---- Checks ----

bool CuentaRelacionadaPosible(const QString& cdCt, int longTit4)
{
    if (cdCt.size() <= longTit4)
        return false;
    bool ok = false;
    const QVariant base = ValorUnico(dalvex(),
        QStringLiteral("SELECT MyorBase FROM ") + dalvex().tabla(QStringLiteral("RldMayor"))
            + QStringLiteral(" WHERE MyorRela = ?"),
        { cdCt.left(longTit4) }, &ok);
    if (!ok) {
        MuestraErrorProducido();
        return false;
    }
    if (!base.isValid() || base.isNull())
        return false;
    return existe(QStringLiteral("Cuenta"), QStringLiteral("CdCt"), base.toString() + cdCt.mid(longTit4));
}

// Refuses an empty code, an account that neither exists nor can be made from a related ledger, and
// one marked as closed to movements. It can create the account as a side effect, so it is more
// than a read.
bool ControlaCdCt(const QString& cdCt)
{
    if (cdCt.isEmpty()) {
        caja(QStringLiteral("Indicar Código Cuenta"), 6, 5, vbCritical, QStringLiteral("ERROR: Indicar Código Cuenta"));
        return false;
    }
    auto rs = AbreRecordsetLectura(dalvex(),
        QStringLiteral("SELECT SiNoMovtosProh FROM ") + dalvex().tabla(QStringLiteral("Cuenta"))
            + QStringLiteral(" WHERE CdCt = ?"),
        { cdCt });
    if (!rs)
        return false;
    if (rs->vacio()) {
        // An account of a related ledger is made from its base ledger's one.
        if (AltaCtaDeMayorRelacionado(cdCt, Constantes().LongTit4))
            return true;
        caja(QStringLiteral("Cuenta ") + cdCt + QStringLiteral(" Inexistente"), 5, 5, vbInformation,
            QStringLiteral("ERROR: Código Cuenta Inexistente"));
        return false;
    }
    if (rs->texto(QStringLiteral("SiNoMovtosProh")) == QLatin1String("S")) {
        caja(QStringLiteral("Esa Cuenta tiene prohibido recibir Movtos"), 6, 5, vbInformation,
            QStringLiteral("Código Cuenta con Movtos Prohibidos"));
        return false;
    }
    return true;
}

namespace
{

// The text columns of a line, with their field in Movtos.
struct TextoLinea {
    int col;
    const char* campo;
    const char* nombre;
    QString LineaApundter::*valor;
};
// Links each text column of the grid to its field in Movtos, its name in messages and the member
// that holds it. LargosApundter and controlaLargo both walk this table, so a column added here
// gets its length read and checked.
const TextoLinea kTextosLinea[] = {
    { colCdCt, "CdCt", "Código Cuenta", &LineaApundter::CdCt },
    { colSec, "CdSe", "Código Sección", &LineaApundter::CdSe },
    { colDstn, "Dstn", "Destino", &LineaApundter::Dstn },
    { colCon, "CdCo", "Código del Concepto", &LineaApundter::CdCo },
    { colConcepto, "TxCo", "Descripción del Concepto", &LineaApundter::TxCo },
    { colCdDo, "CdDo", "Código del Documento", &LineaApundter::CdDo },
    { colTV, "TipVto", "Tipo de Vencimiento", &LineaApundter::TipVto },
};

// A text longer than its field is refused here, not by the base.
bool controlaLargo(const LineaApundter& l, int fila, int col, const ContextoApundter& c)
{
    for (const TextoLinea& t : kTextosLinea) {
        if (t.col != col)
            continue;
        // A column missing from the hash gives 0, and a length of 0 or less means it is not known,
        // so the text passes. With a length of 10, a text of 10 passes and one of 11 is refused.
        const int largo = c.largos.value(col);
        const qsizetype tiene = (l.*t.valor).size();
        if (largo <= 0 || tiene <= largo)
            return true;
        const QString m = QString::fromUtf8(t.nombre) + QStringLiteral(" (") + QLatin1String(t.campo)
            + QStringLiteral(") admite ") + QString::number(largo) + QStringLiteral(" caracteres");
        caja(QStringLiteral("En linea ") + QString::number(fila) + QStringLiteral(", ") + m + QStringLiteral(" y tiene ")
                + QString::number(tiene),
            4, 6, vbExclamation, m);
        return false;
    }
    return true;
}

} // namespace

// Reads the field sizes that controlaLargo compares against. With no valid connection the result
// is empty, and the length check then lets everything through.
QHash<int, int> LargosApundter()
{
    QHash<int, int> r;
    if (!dalvex().valida())
        return r;
    for (const TextoLinea& t : kTextosLinea)
        r.insert(t.col, TamanoCampo(dalvex(), QStringLiteral("Movtos"), QLatin1String(t.campo)));
    return r;
}

// The operation code of the line's side rules the cell: "S" demands a section, "N" forbids one and
// anything else leaves it free. A section that does not exist is refused even when questions are
// allowed; only a breach of the S/N rule can be accepted by the user.
bool ControlaCdSe(const LineaApundter& l, const RegOperativa& op, bool conPregunta)
{
    if (!l.CdSe.isEmpty() && !existe(QStringLiteral("Secion"), QStringLiteral("CdSe"), l.CdSe)) {
        MuestraMensaje(QStringLiteral("Código Sección « ") + l.CdSe + QStringLiteral(" » INEXISTENTE"), vbExclamation);
        return false;
    }
    QString m;
    if (l.DoH == QLatin1String("D") || l.DoH == QLatin1String("H")) {
        const QString x = letra(l.DoH, op.OperCdSeD, op.OperCdSeH);
        if (x == QLatin1String("S") && l.CdSe.isEmpty())
            m = QStringLiteral("Poner Código Sección en el ") + lado(l.DoH);
        else if (x == QLatin1String("N") && !l.CdSe.isEmpty())
            m = QStringLiteral("No poner Código Sección en el ") + lado(l.DoH);
    } else if (!conPregunta) {
        m = QStringLiteral("Antes de controlar Sección, indicar SENTIDO del Movimiento");
    }
    if (m.isEmpty())
        return true;
    if (!conPregunta) {
        MuestraMensaje(m, vbExclamation);
        return false;
    }
    return reintenta(m, m, 6, 7, 5);
}

// Applies the S/N rule of the side and then looks the destination up in Cuenta, as destinations
// are accounts. Without a D or H side the rule is skipped but the lookup still runs.
bool ControlaDstn(const LineaApundter& l, const RegOperativa& op, bool conPregunta)
{
    QString m;
    if (l.DoH == QLatin1String("D") || l.DoH == QLatin1String("H")) {
        const QString x = letra(l.DoH, op.OperDstnD, op.OperDstnH);
        if (x == QLatin1String("S") && l.Dstn.isEmpty())
            m = QStringLiteral("Indicar Destino en el ") + lado(l.DoH);
        else if (x == QLatin1String("N") && !l.Dstn.isEmpty())
            m = QStringLiteral("No Poner Destino en el ") + lado(l.DoH);
    }
    if (!m.isEmpty()) {
        // A breach the user accepts ends the check here, without the lookup below.
        if (conPregunta)
            return diferencia(m, m, 4, 4, 6);
        caja(m, 4, 6, vbExclamation, m);
        return false;
    }
    if (l.Dstn.isEmpty() || existe(QStringLiteral("Cuenta"), QStringLiteral("CdCt"), l.Dstn))
        return true;
    const QString titulo = QStringLiteral("ERROR: Destino ") + l.Dstn + QStringLiteral(" Inexistente");
    const QString texto = QStringLiteral("Destino ") + l.Dstn + QStringLiteral(" Inexistente");
    if (conPregunta)
        return reintenta(titulo, texto, 3, 7, 6);
    caja(texto, 3, 6, vbExclamation, titulo);
    return false;
}

bool ControlaCdCo(const LineaApundter& l, const RegOperativa& op, bool conPregunta)
{
    // A side other than D is taken as credit here, so the rule is applied even before the side is
    // typed. ControlaTxCo does the same.
    const QString s = l.DoH == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("H");
    const QString x = letra(s, op.OperCdCoD, op.OperCdCoH);
    QString m;
    if (x == QLatin1String("S") && l.CdCo.isEmpty())
        m = QStringLiteral("Indicar Código del Concepto en el ") + lado(s);
    else if (x == QLatin1String("N") && !l.CdCo.isEmpty())
        m = QStringLiteral("No Poner Código del Concepto en el ") + lado(s);
    if (!m.isEmpty()) {
        if (!conPregunta) {
            caja(m, 6, 5, vbExclamation, m);
            return false;
        }
        // Accepting the difference settles only the S/N rule; a code that was typed must still
        // exist, so the check goes on.
        if (!diferencia(m, m, 6, 3, 5))
            return false;
    }
    if (l.CdCo.isEmpty() || existe(QStringLiteral("Concep"), QStringLiteral("CdCo"), l.CdCo))
        return true;
    const QString titulo = QStringLiteral("ERROR: Código Concepto ") + l.CdCo + QStringLiteral(" Inexistente");
    const QString texto = QStringLiteral("Código Concepto ") + l.CdCo + QStringLiteral(" Inexistente");
    if (conPregunta)
        return reintenta(titulo, texto, 4, 7, 6);
    caja(texto, 4, 6, vbExclamation, titulo);
    return false;
}

// Same S/N rule as ControlaCdCo, but the description is free text, so there is nothing to look up
// afterwards.
bool ControlaTxCo(const LineaApundter& l, const RegOperativa& op, bool conPregunta)
{
    const QString s = l.DoH == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("H");
    const QString x = letra(s, op.OperTxCoD, op.OperTxCoH);
    QString m;
    if (x == QLatin1String("S") && l.TxCo.isEmpty())
        m = QStringLiteral("Indicar Concepto en el ") + lado(s);
    else if (x == QLatin1String("N") && !l.TxCo.isEmpty())
        m = QStringLiteral("No Poner Concepto en el ") + lado(s);
    if (m.isEmpty())
        return true;
    if (conPregunta)
        return diferencia(m, m, 4, 4, 6);
    caja(m, 4, 6, vbExclamation, m);
    return false;
}

// A pulled line keeps the document it came with and is not judged. For the others there are two
// regimes, depending on whether the entry's document number is given by a counter or typed.
bool ControlaCdDo(const LineaApundter& l, const ContextoApundter& c, bool conPregunta)
{
    if (l.traida())
        return true;
    const QString solo = QStringLiteral("PONER SOLO CONTADOR '") + c.CdCntAsiento + QStringLiteral("'");
    if (c.CntAutoAsiento == QLatin1String("S")) {
        // With an automatic counter the cell holds just the counter code; the save adds the number
        // to it. A full document typed here would be refused.
        if (l.CdDo == c.CdCntAsiento)
            return true;
        const QString texto = QStringLiteral("Asiento con Contador Automático:") + SaltosDeLinea(3) + solo;
        if (conPregunta)
            return reintenta(QStringLiteral("Código de Contador Inexistente"), texto, 6, 5, 6);
        caja(texto, 6, 4, vbExclamation, solo);
        return false;
    }
    const ConstantesDalVex& k = Constantes();
    // A typed document must fill the field exactly, because the save later joins account and
    // document into one text and cuts it by position.
    if (l.CdDo.size() != k.LongCdDo) {
        const QString titulo = QStringLiteral("El Cód.Documento no tiene") + QString::number(k.LongCdDo)
            + QStringLiteral(" posiciones");
        const QString texto = QStringLiteral("El Cód.Documento no tiene") + SaltosDeLinea(3)
            + QString::number(k.LongCdDo) + QStringLiteral(" posiciones");
        if (conPregunta)
            return reintenta(titulo, texto, 6, 5, 6);
        caja(texto, 6, 8, vbExclamation, titulo);
        return false;
    }
    if (c.CdCntAsiento.isEmpty())
        return true;
    // The first LongCdAs characters name the counter. With LongCdAs at 2, document "FV000123"
    // needs a counter "FV" to exist.
    if (existe(QStringLiteral("ContarDalVex"), QStringLiteral("CdCnt"), l.CdDo.left(k.LongCdAs)))
        return true;
    const QString m = QStringLiteral("Código de Contador Inexistente");
    if (conPregunta)
        return reintenta(m, m, 4, 7, 6);
    caja(m, 4, 6, vbExclamation, m);
    return false;
}

// Checks the due date together with its type, since each needs the other. A type that does not
// exist or a date that cannot be read is refused outright; every other finding is a question, in
// the final check too, as there is no conPregunta here.
bool ControlaVto(const LineaApundter& l, int fila, const RegOperativa& op, const ContextoApundter& c)
{
    if (!l.TipVto.isEmpty() && !existe(QStringLiteral("TipVto"), QStringLiteral("TipVto"), l.TipVto)) {
        caja(QStringLiteral("Tipo de Vencimiento ") + l.TipVto + QStringLiteral(" Inexistente"), 4, 6, vbExclamation,
            QStringLiteral("ERROR: Tipo de Vencimiento ") + l.TipVto + QStringLiteral(" Inexistente"));
        return false;
    }
    const bool conFecha = !SinVencimiento(l.Vto);
    // A date read is a valid one: a null date stands for none.
    const QDate vto = conFecha ? LeeFecha(l.Vto).value_or(QDate()) : QDate();
    const QString enLinea = QStringLiteral("En linea ") + QString::number(fila) + QStringLiteral(", ");
    if (conFecha && !vto.isValid()) {
        const QString m = QStringLiteral("Indicar Vencimiento con fecha lógica");
        caja(enLinea + m, 4, 6, vbExclamation, m);
        return false;
    }
    const bool conLado = l.DoH == QLatin1String("D") || l.DoH == QLatin1String("H");
    if (conLado) {
        const QString x = letra(l.DoH, op.OperVtoD, op.OperVtoH);
        QString m;
        // "N" forbids a due date. "A" demands one on or after the entry date and "E" one on or
        // before it: for an entry of 15/03, 20/03 fits "A" and is questioned under "E". When the
        // entry date cannot be read, the comparison is skipped.
        if (x == QLatin1String("N") && conFecha)
            m = QStringLiteral("No poner Vencimiento en el ") + lado(l.DoH);
        else if ((x == QLatin1String("A") || x == QLatin1String("E")) && !conFecha)
            m = QStringLiteral("Poner Vencimiento en el ") + lado(l.DoH);
        else if (conFecha) {
            const auto asiento = LeeFecha(c.fechaAsiento);
            if (asiento && x == QLatin1String("A") && vto < *asiento)
                m = QStringLiteral("El Vencimiento debe ser igual o posterior a ") + c.fechaAsiento;
            else if (asiento && x == QLatin1String("E") && vto > *asiento)
                m = QStringLiteral("El Vencimiento debe ser igual o anterior a ") + c.fechaAsiento;
        }
        // Accepting this difference does not end the check; the date and its type must still go
        // together.
        if (!m.isEmpty() && !diferencia(m, enLinea + m, 4, 4, 6))
            return false;
    }
    QString m;
    if (conFecha && l.TipVto.isEmpty())
        m = QStringLiteral("Se ha Puesto Vencimiento sin indicar Tipo de Vencimiento");
    else if (!conFecha && !l.TipVto.isEmpty())
        m = QStringLiteral("No poner Tipo de Vencimiento sin Vencimiento");
    if (!m.isEmpty())
        return diferencia(m, m, 4, 4, 6);
    return true;
}

// An empty cell counts as zero and not as bad text, so it leads to the question about a zero
// amount. Zero can be accepted; a text that is no number cannot.
bool ControlaImporte(const QString& texto)
{
    const QString t = texto.trimmed();
    const auto i = t.isEmpty() ? std::optional<Importe>(Importe()) : LeeImporte(t);
    if (!i) {
        const QString m = QStringLiteral("Importe Movimiento no numérico");
        caja(m, 4, 6, vbCritical, m);
        return false;
    }
    if (!i->esCero())
        return true;
    const QString m = QStringLiteral("El Importe del Movimiento es CERO");
    return MuestraCaja(SaltosDeLinea(4) + m + SaltosDeLinea(7) + kReintenta + SaltosDeLinea(6),
               vbYesNo + vbCritical + vbDefaultButton2, m)
        == vbYes;
}

bool ControlaDoH(const QString& s, bool conPregunta)
{
    if (s == QLatin1String("D") || s == QLatin1String("H"))
        return true;
    const QString m = QStringLiteral("Indicar Sentido(D/H) del Movimiento");
    if (conPregunta) {
        // While typing, an empty side may still be filled in later. Only a wrong letter is worth a
        // question.
        if (s.isEmpty())
            return true;
        return reintenta(m, m, 4, 7, 6);
    }
    caja(m, 4, 3, vbInformation, m);
    return false;
}

// Sends a cell to the check of its column, after the length test that applies to all text columns.
// Section and destination are skipped when the context says they are not in use, and a column with
// no check passes.
bool ControlaCelda(const LineaApundter& l, int fila, int col, const RegOperativa& op, const ContextoApundter& c,
    bool conPregunta)
{
    if (!controlaLargo(l, fila, col, c))
        return false;
    switch (col) {
    case colCdCt:
        // Account, due date and amount take no conPregunta: the first only refuses, and the other
        // two ask by themselves where a question is allowed.
        return ControlaCdCt(l.CdCt);
    case colSec:
        return !c.conSeccion || ControlaCdSe(l, op, conPregunta);
    case colDstn:
        return !c.conDestino || ControlaDstn(l, op, conPregunta);
    case colCon:
        return ControlaCdCo(l, op, conPregunta);
    case colConcepto:
        return ControlaTxCo(l, op, conPregunta);
    case colCdDo:
        return ControlaCdDo(l, c, conPregunta);
    case colTV:
        return ControlaVto(l, fila, op, c);
    case colImporte:
        return ControlaImporte(l.ImporteTexto);
    case colS:
        return ControlaDoH(l.DoH, conPregunta);
    default:
        return true;
    }
}

// Runs the checks of one line in the order the caller gives and stops at the first failure,
// leaving its column in colFalla so the caller can place the cursor. Excluded lines pass unseen.
// colFalla may be null, and is not written when the line passes.
bool ControlaLinea(const LineaApundter& l, int fila, const QList<int>& orden, const ContextoApundter& c,
    int* colFalla)
{
    if (!l.incluida)
        return true;
    const int longTit4 = Constantes().LongTit4;
    // Only the ledger part is needed at this point: it is what the operation codes below are
    // fetched with. Whether the whole account exists is left to ControlaCdCt.
    if (l.CdCt.size() < longTit4) {
        if (colFalla)
            *colFalla = colCdCt;
        if (!l.CdCt.isEmpty())
            caja(QStringLiteral("Completar Código Cuenta"), 5, 4, vbInformation, QStringLiteral("Completar Código Cuenta"));
        else
            caja(QStringLiteral("Indicar Código Cuenta"), 4, 6, vbCritical, QStringLiteral("ERROR: Indicar Código Cuenta"));
        return false;
    }
    RegOperativa op;
    TraeOperativaTitulo(l.CdCt, op, longTit4);
    // One "@" among the operation codes is enough to refuse the line at its account column, with
    // no box shown from here.
    for (const QString& x : { op.OperCdSeD, op.OperCdSeH, op.OperDstnD, op.OperDstnH, op.OperCdCoD, op.OperCdCoH,
             op.OperCdDoD, op.OperCdDoH, op.OperTxCoD, op.OperTxCoH, op.OperVtoD, op.OperVtoH })
        if (x == QLatin1String("@")) {
            if (colFalla)
                *colFalla = colCdCt;
            return false;
        }
    // Passing false turns the questions into refusals, so a value accepted while typing is judged
    // again without that leniency.
    for (int col : orden)
        if (!ControlaCelda(l, fila, col, op, c, false)) {
            if (colFalla)
                *colFalla = col;
            return false;
        }
    return true;
}

// Checks the whole entry and stops at the first bad line, with its row counted from 1. It rewrites
// TextoMarca on the way: "OK" for each line that passes and "ER" for the one that fails.
bool ControlaAsiento(QList<LineaApundter>& lineas, const QList<int>& orden, const ContextoApundter& c,
    int* filaFalla, int* colFalla)
{
    for (int i = 0; i < lineas.size(); ++i) {
        LineaApundter& l = lineas[i];
        const int fila = i + 1;
        // A mark of "ER" blocks the entry before anything else is looked at, even on an excluded
        // line. This function does not clear it, so it has to be reset elsewhere once the line is
        // corrected.
        if (l.TextoMarca == QLatin1String("ER")) {
            caja(QStringLiteral("La linea ") + QString::number(fila) + QStringLiteral(" tiene error detectado"), 4, 3,
                vbExclamation, QStringLiteral("Se detecto Error y se intenta Grabar Asiento"));
            if (filaFalla)
                *filaFalla = fila;
            if (colFalla)
                *colFalla = orden.value(0, colCdCt);
            return false;
        }
        if (!l.incluida)
            continue;
        int col = colCdCt;
        if (!ControlaLinea(l, fila, orden, c, &col)) {
            l.TextoMarca = QStringLiteral("ER");
            if (filaFalla)
                *filaFalla = fila;
            if (colFalla)
                *colFalla = col;
            return false;
        }
        l.TextoMarca = QStringLiteral("OK");
    }
    return true;
}

// Gets an account's title and its yearly sums. The title doubles as the message when there is no
// code or no such account, so callers should go by the flag cuenta. The sums stay at zero when the
// year is no two-digit text or its table cannot be read.
DatosCuentaApundter LeeDatosCuenta(const QString& cdCt, const QString& anno)
{
    DatosCuentaApundter d;
    const QString codigo = cdCt.trimmed();
    if (codigo.isEmpty()) {
        d.titulo = QStringLiteral("Indicar Código Cuenta");
        return d;
    }
    auto rs = AbreRecordsetLectura(dalvex(),
        QStringLiteral("SELECT TxCt FROM ") + dalvex().tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
        { codigo });
    if (!rs || rs->vacio()) {
        d.titulo = QStringLiteral("Cuenta Inexistente");
        return d;
    }
    d.cuenta = true;
    const QVariant tx = rs->valor(QStringLiteral("TxCt"));
    d.titulo = tx.isNull() ? QStringLiteral("Cuenta con Titulo Nulo") : tx.toString().trimmed();
    static const QRegularExpression reAnno(QStringLiteral("^[0-9]{2}$"));
    // The year becomes part of the table name, where no parameter can be bound, so only two digits
    // are let through: "07" reads SubCta07.
    if (!reAnno.match(anno).hasMatch())
        return d;
    QStringList campos { QStringLiteral("SldIni") };
    // Builds the names DebFis01 to DebFis12 and then HabFis01 to HabFis12. This order fixes the
    // positions read below: index 0 is SldIni, 1 to 12 are the debits and 13 to 24 the credits, so
    // March is at 3 and 15.
    for (const char* lado : { "DebFis", "HabFis" })
        for (int m = 1; m <= 12; ++m)
            campos << QString::fromLatin1(lado) + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    auto q = Consulta(dalvex(),
        QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
            + dalvex().tabla(QStringLiteral("SubCta") + anno) + QStringLiteral(" WHERE CdCt = ?"),
        { codigo });
    if (!q)
        return d;
    while (q->next()) {
        d.sldIni += ImporteDe(q->value(0));
        for (int m = 1; m <= 12; ++m) {
            d.debe += ImporteDe(q->value(m));
            d.haber += ImporteDe(q->value(12 + m));
        }
    }
    return d;
}

// ---- Save ----

namespace
{

// A failure that has already told the user.
struct Avisado {
};

// One run of the save. It keeps references to the lines and data of the caller, so it must not
// outlive them. A false from corre has two meanings that avisado separates: the user has been told
// already, or an error is pending for the caller to show.
class Grabacion
{
public:
    Grabacion(const QList<LineaApundter>& lineas, const DatosGrabaAsiento& d)
        : m_l(lineas)
        , m_d(d)
        , m_b(dalvex())
    {
    }
    // True when written; false with the pending error or after its message (avisado).
    bool corre(ResultadoGrabaAsiento& r);
    bool avisado = false;

private:
    bool falla(const QString& texto)
    {
        MuestraMensaje(texto, vbInformation);
        avisado = true;
        return false;
    }
    const QList<LineaApundter>& m_l;
    const DatosGrabaAsiento& m_d;
    Base m_b;
};

bool Grabacion::corre(ResultadoGrabaAsiento& r)
{
    const ConstantesDalVex& k = Constantes();
    // Read before any counter is touched, so a failure here uses up no number.
    const auto sumas = ConstantesSumaMovtoEmpresa(QStringLiteral("GrabaAsiento"));
    if (!sumas)
        return false;
    const QString fechaTxt = FechaLarga(m_d.fecha);
    const NumeroContador as = ACTCONTADOR(m_b, QStringLiteral("AS"), m_d.fecha);
    if (!as.dado()) {
        // Only a database error is left pending; for other outcomes without a number avisado is
        // set, so no further message is raised.
        if (as.resultado == Numeracion::ErrorBd)
            return false;
        avisado = true;
        return false;
    }
    if (todoNueves(as.texto))
        return falla(QStringLiteral("El Contador AS no da Nº de Asiento para el ") + fechaTxt);
    r.NdAs = as.numero;
    // Records the number by year before the movements are written. A duplicate key means the
    // number is already taken there, and the user is asked to save again.
    if (!Ejecuta(m_b, QStringLiteral("INSERT INTO ") + m_b.tabla(QStringLiteral("NumDeAsto"))
                + QStringLiteral(" (AnnoMovto, NumDeAsto) VALUES (?, ?)"),
            { m_d.fecha.year(), r.NdAs })) {
        if (Err().numero == ErrClaveDuplicada || Err().numero == ErrCampoYaExiste)
            return falla(QStringLiteral("NºAsiento DUPLICADO: Volver a Grabarlo"));
        return false;
    }
    QString docAuto;
    if (m_d.CntAutoAsiento == QLatin1String("S")) {
        const NumeroContador dc
            = EnCodigoDeDocumento(m_b, m_d.CdCntAsiento, ACTCONTADOR(m_b, m_d.CdCntAsiento, m_d.fecha));
        if (!dc.dado()) {
            // As with the entry number: a database error stays pending, and the other outcomes
            // count as told.
            avisado = dc.resultado != Numeracion::ErrorBd;
            return false;
        }
        if (todoNueves(dc.texto))
            return falla(QStringLiteral("El Contador ") + m_d.CdCntAsiento + QStringLiteral(" no da Nº de Documento para el ")
                + fechaTxt);
        // Counter code and number together make the document: "FV" with "000123" gives "FV000123".
        // It is the same for all the lines of the entry that were not pulled.
        docAuto = m_d.CdCntAsiento + dc.texto;
    }
    const NumeroContador nc = DimeNdCancel(m_b, m_d.fecha);
    if (!nc.dado()) {
        avisado = nc.resultado != Numeracion::ErrorBd;
        return false;
    }
    if (todoNueves(nc.texto))
        return falla(QStringLiteral("No se ha obtenido Nº de Cancelación para el ") + fechaTxt);
    const qint32 ndCancel = nc.numero;
    // Starts with one empty element, so the real pairs run from index 1 and their count is size()
    // - 1.
    QStringList pares { QString() };

    const QString movtos = m_b.tabla(QStringLiteral("Movtos"));
    // Prepared once and run for each pulled line. The condition on 'P' in the update is what
    // prevents a second cancellation: test and change happen in one statement, and the number of
    // rows affected tells the outcome.
    QSqlQuery cancela(m_b.db());
    QSqlQuery estado(m_b.db());
    if (!cancela.prepare(QStringLiteral("UPDATE ") + movtos
                + QStringLiteral(" SET CSiCan = 'C', EfCan = ?, NdCancel = ? WHERE RECNO = ? AND CSiCan = 'P'"))
        || !estado.prepare(QStringLiteral("SELECT CSiCan FROM ") + movtos + QStringLiteral(" WHERE RECNO = ?"))) {
        PonErrDeSql(cancela.lastError().isValid() ? cancela.lastError() : estado.lastError());
        return false;
    }
    const auto corre = [&](QSqlQuery& q, const QVariantList& v) {
        for (int i = 0; i < v.size(); ++i)
            q.bindValue(i, ValorParaMotor(m_b.motor(), v.at(i)));
        if (!q.exec()) {
            PonErrDeSql(q.lastError());
            return false;
        }
        return true;
    };
    const QDateTime cero(kDiaCero, QTime(0, 0));
    r.recnos.clear();
    // Starts from the numbers the lines already have, one for each row. Excluded rows keep theirs,
    // and the written ones are replaced at the end.
    for (const LineaApundter& l : m_l)
        r.recnos << l.Recno;
    AsientoNuevo asiento { r.NdAs, m_d.fecha, NombreAsiento(r.NdAs, m_d.fecha), {}, -1, 0, {} };
    QList<int> filas;         // the grid row of each movement
    QList<bool> canceladas;   // whether the movement is born cancelled
    for (int i = 0; i < m_l.size(); ++i) {
        const LineaApundter& l = m_l.at(i);
        if (!l.incluida)
            continue;
        // The row is its place in the grid, excluded lines counted. With rows 1 and 3 included,
        // OrdAsto gets 1 and 3, and filas gets the indexes 0 and 2.
        const int fila = i + 1;
        // The largest value of a signed 16-bit integer; the row number is written to OrdAsto.
        if (fila > 32767)
            return falla(QStringLiteral("Asiento con más de 32767 Lineas"));
        // An account of a related ledger is made here, so an abandoned entry leaves none.
        if (!l.CdCt.isEmpty() && !existe(QStringLiteral("Cuenta"), QStringLiteral("CdCt"), l.CdCt)
            && CuentaRelacionadaPosible(l.CdCt, k.LongTit4) && !AltaCtaDeMayorRelacionado(l.CdCt, k.LongTit4)) {
            // A pending error is left for the caller to show. With none, the account simply could
            // not be made, and that needs its own message.
            if (Err().numero != 0)
                return false;
            return falla(QStringLiteral("Cuenta ") + l.CdCt + QStringLiteral(" Inexistente"));
        }
        QString csiCan = QStringLiteral("P");
        if (l.traida()) {
            const qint32 recno = l.Recno.toInt();
            if (!corre(cancela, { m_d.fecha, ndCancel, recno }))
                return false;
            const int n = cancela.numRowsAffected();
            cancela.finish();
            // One row changed means the movement was still pending and is now cancelled, so the
            // new one is born cancelled too.
            if (n == 1) {
                csiCan = QStringLiteral("C");
            } else {
                if (!corre(estado, { recno }))
                    return false;
                // No row changed has two causes. If the movement still exists, it is no longer
                // pending and the entry is refused. If it is gone, the line goes on as an ordinary
                // pending movement.
                const bool sigue = estado.next();
                estado.finish();
                // Cancelled by another entry since it was pulled: never twice.
                if (sigue)
                    return falla(QStringLiteral("Linea ") + QString::number(fila) + QStringLiteral(": el Movimiento <")
                        + l.Recno + QStringLiteral("> ya no está pendiente; lo ha cancelado otro Asiento"));
            }
        }
        const bool c = csiCan == QLatin1String("C");
        const auto vto = SinVencimiento(l.Vto) ? std::nullopt : LeeFecha(l.Vto);
        // The automatic document goes only to new lines; a pulled one keeps the document of the
        // movement it cancels.
        const QString cdDo = (!l.traida() && !docAuto.isEmpty()) ? docAuto : l.CdDo;
        MovtoNuevo m { { QStringLiteral("TipoMvto"), QStringLiteral("M") },
            { QStringLiteral("OrdAsto"), fila }, { QStringLiteral("CdAs"), m_d.CdAs },
            { QStringLiteral("CSiCan"), csiCan }, { QStringLiteral("CdCt"), l.CdCt },
            { QStringLiteral("CdSe"), l.CdSe }, { QStringLiteral("Dstn"), l.Dstn }, { QStringLiteral("CdCo"), l.CdCo },
            { QStringLiteral("TxCo"), l.TxCo }, { QStringLiteral("CdDo"), cdDo },
            { QStringLiteral("Vto"), vto ? QVariant(*vto) : QVariant(cero) }, { QStringLiteral("TipVto"), l.TipVto },
            { QStringLiteral("Pts"), QVariant::fromValue(ImporteLinea(l)) }, { QStringLiteral("DoH"), l.DoH } };
        // A pending row leaves its cancellation date and number to the table.
        if (c) {
            m.insert(QStringLiteral("EfCan"), m_d.fecha);
            m.insert(QStringLiteral("NdCancel"), ndCancel);
        }
        asiento.movtos << m;
        filas << i;
        // asiento.movtos, filas and canceladas grow together, so one index serves all three after
        // the write.
        canceladas << c;
    }
    // What the lines' checks found, read again under the lock (the accounts are the
    // writer's).
    const std::pair<ClaseRegistro, QString LineaApundter::*> registros[] {
        { { QStringLiteral("Secion"), QStringLiteral("CdSe"), QStringLiteral("la"),
              QStringLiteral("Sección") },
            &LineaApundter::CdSe },
        { { QStringLiteral("Concep"), QStringLiteral("CdCo"), QStringLiteral("el"),
              QStringLiteral("Concepto") },
            &LineaApundter::CdCo },
        { { QStringLiteral("TipVto"), QStringLiteral("TipVto"), QStringLiteral("el"),
              QStringLiteral("Tipo de Vencimiento") },
            &LineaApundter::TipVto }
    };
    for (const auto& [clase, valor] : registros) {
        QVariantList claves;
        // Empty codes are left out because these fields may be blank; only codes actually used
        // have to exist.
        for (const LineaApundter& l : m_l)
            if (l.incluida && !(l.*valor).isEmpty())
                claves << l.*valor;
        const auto falta = FaltaRegistro(m_b, clase, claves,
            QStringLiteral("Asiento ") + asiento.nombre + QStringLiteral(": "),
            QStringLiteral("contabilizar"));
        // No value is a database error left pending, an empty text means every code was found, and
        // any other text is the message to show.
        if (!falta)
            return false;
        if (!falta->isEmpty())
            return falla(*falta);
    }
    // The template the movements name.
    if (!m_d.CdAs.isEmpty()) {
        const auto sinPlantilla = RegistrosQueFaltan(
            m_b, QStringLiteral("Asien"), QStringLiteral("CdAs"), { m_d.CdAs }, QStringLiteral("Cola = 0"));
        if (!sinPlantilla)
            return false;
        if (!sinPlantilla->isEmpty())
            return falla(QStringLiteral("El Asiento ") + m_d.CdAs + QStringLiteral(" ha desaparecido"));
    }
    QList<AsientoNuevo> asientos { asiento };
    QString rechazo;
    // A text in rechazo is a refusal still to be shown. Without one the failure is either a
    // pending error or one already told, as avisado says.
    if (!EscribeAsientos(m_b, asientos, *sumas, rechazo, avisado))
        return rechazo.isEmpty() ? false : falla(rechazo);
    const QList<qint32>& nuevos = asientos.first().recnos;
    // New record numbers are matched to movements by position, and filas takes each one back to
    // its grid row, so the caller gets them line by line.
    for (qsizetype j = 0; j < nuevos.size(); ++j) {
        r.recnos[filas.at(j)] = QString::number(nuevos.at(j));
        // Movements born cancelled need no matching. For the pending ones the account and document
        // pair is gathered, to be tried for cancellation below.
        if (!canceladas.at(j) && !AddArrayCdDo_SiNew(nuevos.at(j), pares, k.LongCdCt, k.LongCdDo, k.LongTit4)) {
            avisado = true;
            return false;
        }
    }
    if (pares.size() > 1) {
        // The notice callback is optional, so it is tested before the call.
        if (m_d.normas1)
            m_d.normas1(QStringLiteral("Se procede a cancelar <") + QString::number(pares.size() - 1)
                + QStringLiteral("> Cuentas / Documentos"));
        for (int i = 1; i < pares.size(); ++i)
            if (!CancelaMovtosDocto(ndCancel, pares.at(i).left(k.LongCdCt), pares.at(i).mid(k.LongCdCt), m_d.fecha,
                    m_d.normas2)) {
                avisado = true;
                return false;
            }
    }
    return true;
}

} // namespace

// Saves the entry and returns its number and the record number of each row. The writing runs as a
// job handed to TrabajaBajoSemaforo, and the success message is shown only once that reports the
// job done.
ResultadoGrabaAsiento GrabaAsiento(const QList<LineaApundter>& lineas, const DatosGrabaAsiento& d)
{
    ResultadoGrabaAsiento r;
    TrabajoSemaforo t;
    t.origen = QStringLiteral("GrabaAsiento");
    t.semaforo = dalvex();
    t.textos = TextosSemaforo::Ado;
    // Captures by reference, which holds because the job is run before this function returns.
    // avisado is passed on so that a failure already explained to the user can be told from a
    // pending error.
    t.trabajo = [&](SalidaTrabajo& s) {
        Grabacion g(lineas, d);
        const bool hecho = g.corre(r);
        s.avisado = g.avisado;
        return hecho;
    };
    if (TrabajaBajoSemaforo(t) != FinTrabajo::Hecho) {
        // corre may have filled in numbers before it failed, so they are wiped: a result with
        // grabado false must not carry an entry or record number.
        r.recnos.clear();
        r.NdAs = 0;
        return r;
    }
    r.grabado = true;
    MuestraMensaje(QStringLiteral("Creado Asiento Nº <") + QString::number(r.NdAs) + QStringLiteral(">"), vbInformation);
    return r;
}

} // namespace velmor
