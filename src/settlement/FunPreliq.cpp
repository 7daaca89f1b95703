/*
 * Prepares a settlement of a property: it checks dates, counter and phase, loads the pending
 * movements as grid lines, validates the marked ones and stores them in MvPreLiq with their header
 * in DtsGrals. ControlaFasePreliq records what it accepted (phase, fee date, number and revision),
 * and the save compares that record with the database again under the semaphore before writing.
 * GrabaPreLiquidacion asks its question before the semaphore is taken, then runs grabaPreliq as
 * the job. QuitaPreparacionPreliq undoes a stored preparation and returns the raised revision that
 * the next save has to bring. Refusals travel as texts; a failure without a text means that a
 * database error is pending.
 */
#include "settlement/FunPreliq.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunContadores.h"
#include "core/Estado.h"
#include "core/FlsDatNif.h"
#include "core/FunTablas.h"
#include "core/GrabaCambios.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/TrabajoSemaforo.h"
#include "core/Transaccion.h"
#include "properties/FunMayoresFinca.h"
#include "properties/RevisionLiq.h"
#include "properties/SqlFincas.h"
#include "settlement/ControlesFinca.h"
#include "settlement/FunContaLiq.h"
#include "settlement/FunFraHonor.h"

#include <QHash>

namespace velmor
{

namespace
{

const QString kFormato = QStringLiteral("dd/MM/yyyy");

QString tabla(const Base& b, const char* t)
{
    return b.tabla(QString::fromLatin1(t));
}

bool primera(const Base& b, const QString& sql, const QVariantList& v, std::optional<QVariantList>& fila)
{
    return fincas::PrimeraFila(b, sql, v, fila);
}

QString cuentaFinca(const QString& cdFin)
{
    return CodigoCuentaFinca(Mayores().MayorFinca, cdFin);
}

// Three characters that read as a whole number.
bool tresDigitos(const QString& t)
{
    if (t.size() != 3)
        return false;
    for (const QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

// "000" form of a code cell: not a number counts as zero.
QString codigoTres(const QString& t)
{
    // "7" becomes "007" and " 12 " becomes "012", while an empty cell, "abc" or "-3" becomes
    // "000". Three is a minimum width: "1234" stays as it is.
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return QStringLiteral("%1").arg(ok && n >= 0 ? n : 0, 3, 10, QChar(u'0'));
}

} // namespace

void DefineColumnasFlexPreliq(ArrayDtsCol& a, const QString& modo)
{
    // The position in this table is the column number of the grid. ControlaLineasPreliq points at
    // columns 9, 10 and 11 (TxCoKum, Col and CdPro) by number, so moving an entry here means
    // changing those numbers as well.
    static const char* const columnas[ColumnasPreliq][2] = { { "^|", "0000" }, { "^|", "0300" }, { "^Recno|", "0000" },
        { "^Cola|", "0000" }, { "<Co|", "0285" }, { "<TxCoCon|", "1470" }, { "^Vto|", "0975" }, { "^Tv|", "0300" },
        { ">Importe|", "0885" }, { "<TxCoKum|", "3705" }, { "^Col|", "0540" }, { "^CdPro", "0600" } };
    a = ArrayDtsCol();
    a.fila(-1) = { QStringLiteral("003"), QString(), QString() };
    a.fila(0) = { QStringLiteral("009"), QStringLiteral("FlexPreliq"), QStringLiteral("0000") };
    for (int c = 0; c < ColumnasPreliq; ++c)
        a.anade(QString::number(c), QString::fromLatin1(columnas[c][0]), QString::fromLatin1(columnas[c][1]));
    // Mode "P" is passed on as such; any other mode is treated as "G".
    GetPutArrayFlexGrid(modo == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("G"), a);
}

// The start is the first day of the month that lies the period's length, less one, before the
// settlement month. For 31/03/2024 and three months, 3 - 2 gives 01/01/2024. An unknown period
// letter or an invalid date gives a null date, which the save takes as a sign to keep the former
// start.
QDate DimeFechaIniLiq(const QDate& fechaLiq, const QString& periLiq)
{
    const int n = MesesPorPeriodo(periLiq.toUpper());
    if (n == 0 || !fechaLiq.isValid())
        return {};
    int mes = fechaLiq.month() - (n - 1);
    int anno = fechaLiq.year();
    // Crossing the new year: for February and six months, 2 - 5 is -3, which becomes September of
    // the year before.
    if (mes < 1) {
        mes += 12;
        --anno;
    }
    return QDate(anno, mes, 1);
}

// Deposit and extraordinary settlements are named by their date as typed; any other type is named
// by the property's period.
QString TextoPeriodoPreliq(const QString& tipo, const QString& periLiq, const QString& fechaTexto)
{
    if (tipo.startsWith(u'D'))
        return QStringLiteral("Deposito del ") + fechaTexto;
    if (tipo.startsWith(u'E'))
        return QStringLiteral("Extraordinaria del ") + fechaTexto;
    return TextoPeriodo(periLiq);
}

QString ControlaFincaPreliq(const QString& cdFin) { return ControlaFincaYCuenta(cdFin); }

QString ControlaFechaPreliq(int indice, const QString& fecha1, const QString& fecha2, const QString& tipo)
{
    const QDate f1 = QDate::fromString(fecha1, kFormato);
    const QDate f2 = QDate::fromString(fecha2, kFormato);
    // Index 1 checks the first date and any other index the second. Only the date being checked
    // has to be valid by itself.
    const QDate propia = indice == 1 ? f1 : f2;
    if (!propia.isValid())
        return QStringLiteral("La Fecha indicada, NO ES una Fecha Logica");
    // The two dates are compared once both can be read, so one field can be checked while the
    // other is still unfinished.
    if (f1.isValid() && f2.isValid() && f1 > f2)
        return QStringLiteral("No incluir Movtos Posteriores a la Fecha de Liquidación");
    if (indice == 1)
        return {};
    if (tipo == QLatin1String("O")) {
        // The last day of the month is written in the same format and compared with the typed
        // text: for 30/01/2024 it gives 31/01/2024, and the date is refused.
        const QDate fin(f2.year(), f2.month(), f2.daysInMonth());
        if (fin.toString(kFormato) != fecha2)
            return QStringLiteral("La Fecha Indicada no corresponde a un Fin de Mes");
    }
    return {};
}

// Follows the entry code to its counter in two steps: the first row of the entry in Asien, by
// Cola, names the counter, and ContarDalVex says whether it is automatic and which day it was last
// used. An empty mensaje means accepted, with the counter's title in txCnt.
ContadorPreliq ControlaContadorPreliq(const QString& cdCnt, const QDate& fechaLiq)
{
    ContadorPreliq r;
    const auto falla = [&](const QString& m) {
        r.mensaje = m;
        return r;
    };
    if (cdCnt.isEmpty())
        return falla(QStringLiteral("Indicar Código Asiento de la Liquidación"));
    if (!AsientoPermitido(VlrIniAstosPermiLiquid(QStringLiteral("G")), cdCnt))
        return falla(QStringLiteral("El Asiento utilizado no está en Constantes"));
    const Base& d = Estado().ConexionDalVex;
    std::optional<QVariantList> fila;
    if (!primera(d, QStringLiteral("SELECT CdCnt FROM ") + tabla(d, "Asien") + QStringLiteral(" WHERE CdAs = ? ORDER BY Cola"),
            { cdCnt }, fila))
        return falla(Err().descripcion);
    if (!fila)
        return falla(QStringLiteral("Código Asiento Inexistente"));
    if (fila->value(0).isNull())
        return falla(QStringLiteral("Asiento con Código de Contador con valor NULO"));
    const QString cnt = fila->value(0).toString();
    if (cnt.isEmpty())
        return falla(QStringLiteral("Asiento con Código de Contador Vacio"));
    if (!primera(d,
            QStringLiteral("SELECT TxCnt, CntAuto, CtrlDia, UDiaAnte, UDiaActu FROM ") + tabla(d, "ContarDalVex")
                + QStringLiteral(" WHERE CdCnt = ?"),
            { cnt }, fila))
        return falla(Err().descripcion);
    if (!fila)
        return falla(QStringLiteral("Contador ") + cnt + QStringLiteral(" Inexistente"));
    if (fila->value(0).isNull())
        return falla(QStringLiteral("Contador del Asiento ") + cnt + QStringLiteral(" con Titulo NULO"));
    if (fila->value(1).isNull())
        return falla(QStringLiteral("Test S/N Automático del Contador ") + cnt + QStringLiteral(" con Valor NULO"));
    if (fila->value(1).toString() != QLatin1String("S"))
        return falla(QStringLiteral("El Contador ") + cnt + QStringLiteral(" NO ES AUTOMATICO"));
    r.txCnt = fila->value(0).toString();
    // A counter that does not control its days accepts any date, so the check ends here with the
    // title already filled.
    if (fila->value(2).toString() != QLatin1String("S"))
        return r;
    // The last day is kept apart for the previous and the current fiscal year, and the working
    // year picks the column.
    const bool anterior = Estado().EjerDeTrabajo == Constantes().AnnoEjerAnte;
    const QVariant v = fila->value(anterior ? 3 : 4);
    const QDate ultimo = v.isNull() ? QDate() : FechaDe(v);
    // An equal date passes: with a last settlement on 31/03, 30/03 is refused and 31/03 accepted.
    // With no last day stored there is nothing to compare.
    if (ultimo.isValid() && fechaLiq < ultimo)
        return falla(QStringLiteral("La última Liquidación se hizo el ") + ultimo.toString(kFormato));
    return r;
}

QString ControlaFasePreliq(const QString& cdFin, const QString& tipo, const QDate& fechaLiq, FaseAceptadaPreliq* aceptada)
{
    // Accepts a key by two routes: reopening a pre-settlement of the same key, or starting from
    // the phase that the type requires. The empty text means accepted, and aceptada, when given,
    // then holds the state that the save will demand again; it is left untouched on a refusal.
    const QString t = tipo.left(1);
    if (t != QLatin1String("O") && t != QLatin1String("E") && t != QLatin1String("D"))
        return QStringLiteral("Solo Liquidaciones 'O'rdinarias, 'E'xtraordinarias y de 'D'eposito");
    const Base& kum = Estado().DaoBaseKum;
    std::optional<QVariantList> fila;
    if (!primera(kum,
            QStringLiteral("SELECT FaseLiq, FeFraHono, RevLiq FROM ") + tabla(kum, "Finca") + QStringLiteral(" WHERE CdFin = ?"),
            { cdFin }, fila))
        return Err().descripcion;
    if (!fila)
        return QStringLiteral("Finca DESAPARECIDA, ¿Quien la ha anulado?");
    if (fila->value(0).isNull())
        return QStringLiteral("La 'Fase de Liquidación' de la Finca tiene valor NULO");
    const QString fase = fila->value(0).toString();
    // A pre-settlement of this key saved and not yet settled is opened again; so is the
    // key whose preparation a Continue removed (no lines, the header's number emptied).
    if (fase == QLatin1String("PRELIQ")) {
        const Base& liq = Estado().DaoBaseLiqDeFin;
        std::optional<QVariantList> cabecera;
        if (!primera(liq,
                QStringLiteral("SELECT NdLiq FROM ") + tabla(liq, "DtsGrals")
                    + QStringLiteral(" WHERE CdFin = ? AND TipoLiq = ? AND FeLiq = ?"),
                { cdFin, tipo, fechaLiq }, cabecera))
            return Err().descripcion;
        const QString ndLiq = cabecera ? cabecera->value(0).toString().trimmed() : QString();
        // An ordinary key is reopened only if the property's fee invoice carries this same
        // settlement date; the other types need just the header.
        if (cabecera && (t != QLatin1String("O") || (!fila->value(1).isNull() && FechaDe(fila->value(1)) == fechaLiq))) {
            std::optional<QVariantList> linea;
            if (!ndLiq.isEmpty()
                && !primera(liq,
                    QStringLiteral("SELECT CdFin FROM ") + tabla(liq, "MvPreLiq")
                        + QStringLiteral(" WHERE CdFin = ? AND NdLiq = ?"),
                    { cdFin, ndLiq }, linea))
                return Err().descripcion;
            // A header whose number was emptied says nothing about which lines are its own, so the
            // count covers all the lines of the property, whatever their number.
            const int lineas = ndLiq.isEmpty() ? CuentaLineasPreparadas(cdFin) : 0;
            if (lineas < 0)
                return Err().descripcion;
            // Numbered header: at least one line must be stored under that number. Emptied number:
            // the property must have no prepared line. When neither holds, control falls through
            // to the checks below, which refuse a property in phase 'PRELIQ'.
            if (ndLiq.isEmpty() ? lineas == 0 : linea.has_value()) {
                if (aceptada)
                    *aceptada = { fase, t == QLatin1String("O") ? fechaLiq : QDate(), ndLiq, fila->value(2).toLongLong() };
                return {};
            }
        }
    }
    // A new ordinary settlement starts from 'FRAHONOR', and the date invoiced must be the
    // settlement date itself.
    if (t == QLatin1String("O")) {
        if (fase != QLatin1String("FRAHONOR"))
            return QStringLiteral("La 'Fase de Liquidación' de la Finca NO es 'FRAHONOR'");
        if (FechaDe(fila->value(1)) != fechaLiq)
            return QStringLiteral("'Fecha Facturación Honorarios' diferente a 'Fecha de Liquidación'");
        if (aceptada)
            *aceptada = { fase, fechaLiq, {}, fila->value(2).toLongLong() };
        return {};
    }
    // Types "E" and "D" start from a property whose phase is 'CONTALIQ'.
    if (fase != QLatin1String("CONTALIQ"))
        return QStringLiteral("La 'Fase de Liquidación' de la Finca NO es 'CONTALIQ'");
    if (aceptada)
        *aceptada = { fase, {}, {}, fila->value(2).toLongLong() };
    return {};
}

// An empty result covers three cases that the caller cannot tell apart: no header, a header with
// an empty number, and a failed read.
QString NdLiqExistente(const QString& cdFin, const QString& tipo, const QDate& fechaLiq)
{
    const Base& liq = Estado().DaoBaseLiqDeFin;
    std::optional<QVariantList> fila;
    if (!primera(liq,
            QStringLiteral("SELECT NdLiq FROM ") + tabla(liq, "DtsGrals")
                + QStringLiteral(" WHERE CdFin = ? AND TipoLiq = ? AND FeLiq = ?"),
            { cdFin, tipo, fechaLiq }, fila)
        || !fila)
        return {};
    return fila->value(0).toString().trimmed();
}

// Counts the lines of the property under any number; -1 means the count failed, so callers test
// for a negative before using it.
int CuentaLineasPreparadas(const QString& cdFin)
{
    const Base& liq = Estado().DaoBaseLiqDeFin;
    std::optional<QVariantList> fila;
    if (!primera(liq, QStringLiteral("SELECT COUNT(*) FROM ") + tabla(liq, "MvPreLiq") + QStringLiteral(" WHERE CdFin = ?"),
            { cdFin }, fila)
        || !fila)
        return -1;
    return fila->value(0).toInt();
}

// Lays a stored pre-settlement over lines already loaded: the stored lines are marked and get back
// what was typed, the others lose their mark. The result says whether lines are united by concept,
// and nullopt means the read failed, with the lines untouched.
std::optional<bool> RecuperaPreliqGrabada(const QString& cdFin, const QString& ndLiq, QList<LineaPreliq>& lineas)
{
    const Base& liq = Estado().DaoBaseLiqDeFin;
    fincas::Filas grabadas;
    if (!fincas::LeeFilas(liq,
            QStringLiteral("SELECT RcnoMvto, TxCoKUM, NdColumna, CdPro, UnirMvtos FROM ") + tabla(liq, "MvPreLiq")
                + QStringLiteral(" WHERE CdFin = ? AND NdLiq = ?"),
            { cdFin, ndLiq }, grabadas))
        return std::nullopt;
    // Keyed by the movement's record number, which is what ties a stored line to a loaded one.
    QHash<qint32, QVariantList> de;
    bool unir = true;
    for (const QVariantList& x : grabadas.filas) {
        de.insert(x.value(0).toInt(), x);
        // The last row read decides. The save writes the same value in each row of a
        // pre-settlement, so the row order does not matter; with no rows the answer stays true.
        unir = x.value(4).toString() != QLatin1String("N");
    }
    const QString carita = Constantes().DibujoCarita;
    for (LineaPreliq& l : lineas) {
        const auto it = de.constFind(l.recno);
        // A movement that was not part of the stored pre-settlement stays in the list, unmarked.
        if (it == de.cend()) {
            l.marca.clear();
            continue;
        }
        l.marca = carita;
        l.txCoKum = it->value(1).toString();
        // The fee line's column and owner are not typed: they stay as the fill gives them.
        if (l.co == QLatin1String("HO"))
            continue;
        l.col = QString::number(it->value(2).toInt());
        l.cdPro = it->value(3).isNull() ? QStringLiteral("000") : it->value(3).toString();
    }
    return unir;
}

bool PropietarioDeTexto(const QString& texto, QString& cdPro, QString& resto)
{
    // The beginning is tried before the end: "005 Puerta" gives owner "005" and "Puerta", and
    // "Puerta 012" gives "012" and "Puerta". When neither end has three digits, both outputs keep
    // their former values.
    if (tresDigitos(texto.left(3))) {
        cdPro = texto.left(3);
        resto = texto.mid(3).trimmed();
        return true;
    }
    if (tresDigitos(texto.right(3))) {
        cdPro = texto.right(3);
        resto = texto.left(texto.size() - 3).trimmed();
        return true;
    }
    return false;
}

// Fills the list with the pending movements of the property's account up to the given day. Each
// gets its sign, its place among the lines of the same code, and a default text, column and owner
// taken from the property's concepts. On failure the list is left empty.
bool BuscaMovtosPreliq(const QString& cdFin, const QDate& hasta, bool incluidas, QList<LineaPreliq>& lineas)
{
    lineas.clear();
    const Base& d = Estado().ConexionDalVex;
    fincas::Filas movtos;
    // Dates may carry a time: everything before the next day. Movements without a code
    // come first on every engine.
    if (!fincas::LeeFilas(d,
            QStringLiteral("SELECT RECNO, CdCo, TxCo, Vto, TipVto, Pts, DoH FROM ") + tabla(d, "Movtos")
                + QStringLiteral(" WHERE CdCt = ? AND Chafe < ? AND CSiCan = 'P' ORDER BY CASE WHEN CdCo IS NULL THEN 0 "
                                 "ELSE 1 END, CdCo, RECNO"),
            { cuentaFinca(cdFin), hasta.addDays(1) }, movtos))
        return false;
    // The property's concepts in one read, keyed as the engine compares codes.
    const Base& kum = Estado().DaoBaseKum;
    fincas::Filas conceptos;
    if (!fincas::LeeFilas(kum,
            QStringLiteral("SELECT CdCo, TxCoKUM, NdColumna FROM ") + tabla(kum, "Concpto")
                + QStringLiteral(" WHERE CdFin = ?"),
            { cdFin }, conceptos))
        return false;
    // When two rows differ just in the case of their code, the first one read is kept.
    QHash<QString, QVariantList> concepto;
    for (const QVariantList& c : conceptos.filas)
        if (!concepto.contains(c.value(0).toString().toLower()))
            concepto.insert(c.value(0).toString().toLower(), c);
    const QString marca = incluidas ? Constantes().DibujoCarita : QString();
    // Numbers the lines of one code in reading order: three movements of the same code get Cola 0,
    // 1 and 2. Zero marks the head, which the others follow when lines are united.
    QHash<QString, int> ocurrencias;
    for (const QVariantList& m : movtos.filas) {
        LineaPreliq l;
        l.marca = marca;
        l.recno = m.value(0).toInt();
        l.co = m.value(1).toString();
        // These lines never join others, so their Cola stays 0 and each one counts as its own
        // head.
        const bool propio = l.co == QLatin1String("GP") || l.co == QLatin1String("HO") || l.co.isEmpty();
        if (!propio) {
            const auto it = ocurrencias.find(l.co);
            if (it == ocurrencias.end())
                ocurrencias.insert(l.co, 0);
            else
                l.cola = ++*it;
        }
        l.txCoCon = m.value(2).toString();
        // The printed text starts as the movement's own, and is copied before the owner's digits
        // may be cut from txCoCon below.
        l.txCoKum = l.txCoCon;
        const QDate vto = m.value(3).isNull() ? QDate() : FechaDe(m.value(3));
        // A missing or unreadable due date shows as the empty date mask, which keeps the cell in
        // the shape of a date.
        l.vto = vto.isValid() ? vto.toString(kFormato) : QStringLiteral("__/__/____");
        l.tv = m.value(4).isNull() ? QStringLiteral("  ") : m.value(4).toString();
        Importe pts = m.value(5).isNull() ? Importe() : ImporteDe(m.value(5));
        // Here "H" alone turns the amount negative, and a Null amount counts as zero.
        if (m.value(6).toString() == QLatin1String("H"))
            pts = -pts;
        l.importe = FormateaImporte(pts);
        // Column and owner start as "none", which the check before saving refuses for any marked
        // line but the fee's, unless it is a joined line.
        l.col = QStringLiteral("0");
        l.cdPro = QStringLiteral("000");
        if (l.co == QLatin1String("GP")) {
            QString pro, resto;
            // The owner comes from the text of the movement. If no digits are found, the owner
            // stays "000" and has to be typed.
            if (PropietarioDeTexto(l.txCoCon, pro, resto)) {
                l.cdPro = pro;
                l.txCoCon = resto;
            }
        } else if (!l.co.isEmpty() && l.co != QLatin1String("HO")) {
            // A Null text or column in the concept leaves the default set above.
            const auto c = concepto.constFind(l.co.toLower());
            if (c != concepto.cend()) {
                if (!c->value(1).isNull())
                    l.txCoKum = c->value(1).toString();
                if (!c->value(2).isNull())
                    l.col = QString::number(c->value(2).toInt());
            }
        }
        lineas << l;
    }
    return true;
}

// Stops at the first refusal and returns its message with the row and column of the cell to
// correct; an empty message means that the lines pass. It also rewrites column and owner of the
// lines it checks in their three-digit form, so the caller's list changes even when a later line
// is refused.
RechazoPreliq ControlaLineasPreliq(const QString& cdFin, const QString& tipo, QList<LineaPreliq>& lineas, bool unir)
{
    RechazoPreliq r;
    const auto rechaza = [&](const QString& m, int fila, int columna) {
        r.mensaje = m;
        r.fila = fila;
        r.columna = columna;
        return r;
    };
    const Base& kum = Estado().DaoBaseKum;
    std::optional<QVariantList> fila;
    if (!primera(kum, QStringLiteral("SELECT CdFin FROM ") + tabla(kum, "Finca") + QStringLiteral(" WHERE CdFin = ?"),
            { cdFin }, fila))
        return rechaza(Err().descripcion, 0, 9);
    if (!fila)
        return rechaza(QStringLiteral("La Finca ") + cdFin + QStringLiteral(" HA DESAPARECIDO"), 0, 9);
    const QString carita = Constantes().DibujoCarita;
    // The two lookups are prepared once and run again for each line.
    fincas::Preparada columna(kum,
        QStringLiteral("SELECT CdCol FROM ") + tabla(kum, "TxDeCol") + QStringLiteral(" WHERE CdFin = ? AND CdCol = ?"));
    fincas::Preparada propi(kum,
        QStringLiteral("SELECT CdPro FROM ") + tabla(kum, "Propi") + QStringLiteral(" WHERE CdFin = ? AND CdPro = ?"));
    if (!columna.valida() || !propi.valida())
        return rechaza(Err().descripcion, 0, 9);
    // The return value says whether the query ran and hay whether it found a row. The query is
    // closed after the first row so that the next line can run it again.
    const auto existe = [](fincas::Preparada& p, const QVariantList& v, bool& hay) {
        if (!p.ejecuta(v))
            return false;
        hay = p.q().next();
        p.q().finish();
        return true;
    };
    bool alguna = false;
    bool honorarios = false;
    for (int i = 0; i < lineas.size(); ++i) {
        LineaPreliq& l = lineas[i];
        if (l.marca != carita)
            continue;
        alguna = true;
        // The fee is noted before the joined lines are skipped, because the checks by type after
        // the loop depend on it.
        const bool ho = l.co == QLatin1String("HO");
        honorarios = honorarios || ho;
        // Joined lines follow their head; apart, each is checked by itself.
        if (l.cola != 0 && unir)
            continue;
        if (l.txCoKum.isEmpty())
            return rechaza(QStringLiteral("Indicar concepto a imprimir en la liquidación"), i, 9);
        // Normalised before the comparisons with "000": a typed "0" or an empty cell would
        // otherwise count as a column or an owner.
        l.cdPro = codigoTres(l.cdPro);
        l.col = codigoTres(l.col);
        // A line is charged either to a column or to one owner, not to both. A line with neither
        // passes just for the fee; a "GP" line cannot take a column, so it needs an owner.
        const bool conColumna = l.col != QLatin1String("000");
        const bool conPropietario = l.cdPro != QLatin1String("000");
        bool hay = false;
        if (conColumna) {
            if (l.co == QLatin1String("GP"))
                return rechaza(QStringLiteral("Gasto particular se reparte entre resto de propietarios"), i, 10);
            if (conPropietario)
                return rechaza(QStringLiteral("Hay Columna de Reparto y Código Propietario"), i, 10);
            if (!existe(columna, { cdFin, l.col.toInt() }, hay))
                return rechaza(Err().descripcion, i, 10);
            if (!hay)
                return rechaza(QStringLiteral("No existe Columna de Reparto con el Código Indicado"), i, 10);
        } else if (conPropietario) {
            if (!existe(propi, { cdFin, l.cdPro }, hay))
                return rechaza(Err().descripcion, i, 11);
            if (!hay)
                return rechaza(QStringLiteral("Código del Propietario Inexistente"), i, 11);
        } else if (!ho) {
            return rechaza(QStringLiteral("Indicar Columna Reparto o Código del Propietario"), i, 10);
        }
    }
    if (!alguna)
        return rechaza(QStringLiteral("No se han indicado lineas que liquidar"), 0, 9);
    // An ordinary settlement needs the fee line and the other types must not have it. These checks
    // need the full pass over the lines, so they come after the loop.
    const QString t = tipo.left(1);
    if (t == QLatin1String("O") && !honorarios)
        return rechaza(QStringLiteral("Liquidacion ORDINARIA SIN Honorarios"), 0, 9);
    if (t == QLatin1String("E") && honorarios)
        return rechaza(QStringLiteral("Liquidacion EXTRAORDINARIA CON Honorarios"), 0, 9);
    if (t != QLatin1String("O") && t != QLatin1String("E") && honorarios)
        return rechaza(QStringLiteral("Liquidacion DE DEPOSITO CON Honorarios"), 0, 9);
    // Counts the marked head lines charged to each owner and refuses the fourth. The loop above
    // has already normalised the owner of these lines, so "5" and "005" share one count.
    QHash<QString, int> cuenta;
    for (int i = 0; i < lineas.size(); ++i) {
        const LineaPreliq& l = lineas.at(i);
        if (l.marca != carita || l.cola != 0 || codigoTres(l.cdPro) == QLatin1String("000"))
            continue;
        if (++cuenta[l.cdPro] > 3)
            return rechaza(QStringLiteral("El Propietario ") + l.cdPro + QStringLiteral(", ya supera los 3 Gastos Particulares"),
                i, 11);
    }
    return r;
}

namespace
{

enum class Paso { Sigue, Falla };

// The state of one save while it runs. It keeps a reference to the parameters, so they must
// outlive it.
struct Grabacion {
    const ParametrosPreliq& p;
    // Yes to "¿Borra el Registro Anterior?", asked before the transaction.
    bool borraAnterior;
    // Filled with the refusal to show. A step that fails and leaves it empty has left a database
    // error pending instead.
    QString error;
};

// The refusal of an extraordinary or deposit key that already has its header.
QString razonExistente(const ParametrosPreliq& p)
{
    return QStringLiteral("Con fecha ") + p.fechaTexto + QStringLiteral(" ya existe Liquidación '") + p.tipo + u'\'';
}

// The key's header: absent, or its NdLiq; false with the error pending.
bool cabeceraDeClave(const ParametrosPreliq& p, std::optional<QVariantList>& fila)
{
    const Base& liq = Estado().DaoBaseLiqDeFin;
    return primera(liq,
        QStringLiteral("SELECT NdLiq FROM ") + tabla(liq, "DtsGrals")
            + QStringLiteral(" WHERE CdFin = ? AND TipoLiq = ? AND FeLiq = ?"),
        { p.cdFin, p.tipo, p.fechaLiq }, fila);
}

// A key whose settlement has been posted is never written again, header or not.
Paso noContabilizada(Grabacion& g, const std::optional<QVariantList>& cabecera)
{
    // Three answers: nothing when the read failed, an empty text when the key was not posted, and
    // otherwise a refusal. The header's number takes part in the search when there is a header.
    const auto hecha = LiquidacionContabilizada(
        g.p.cdFin, g.p.tipo, g.p.fechaLiq, cabecera ? cabecera->value(0).toString() : QString());
    if (!hecha)
        return Paso::Falla;
    if (hecha->isEmpty())
        return Paso::Sigue;
    g.error = TextoLiquidacionContabilizada(g.p.cdFin, g.p.tipo, g.p.fechaTexto);
    return Paso::Falla;
}

Paso ejecuta(const Base& b, const QString& sql, const QVariantList& v)
{
    return Ejecuta(b, sql, v) ? Paso::Sigue : Paso::Falla;
}

// What mends a grid whose movements changed since Continue.
const QString kRecargaPreliq = QStringLiteral(": pulse Deshacer y de nuevo Continuar, que carga los Movimientos pendientes");

QString cambiadaEnOtroPuesto(const QString& cdFin)
{
    return QStringLiteral("La Liquidación de la Finca ") + cdFin + QStringLiteral(" ha cambiado en otro puesto");
}

// Under the semaphore: the phase Continue accepted must still stand.
Paso compruebaFaseAceptada(Grabacion& g, const QVariantList& clave, const QString& dondeClave)
{
    // Another workstation may have moved the property between Continue and the save, so the phase
    // is read again and compared with the accepted one. The accepted phase must also still fit the
    // type, date or number it was accepted with.
    const ParametrosPreliq& p = g.p;
    const FaseAceptadaPreliq& a = p.aceptada;
    const Base& kum = Estado().DaoBaseKum;
    std::optional<QVariantList> fila;
    if (!primera(kum,
            QStringLiteral("SELECT FaseLiq, FeFraHono FROM ") + tabla(kum, "Finca") + QStringLiteral(" WHERE CdFin = ?"),
            { p.cdFin }, fila))
        return Paso::Falla;
    if (!fila) {
        g.error = QStringLiteral("Finca DESAPARECIDA, ¿Quien la ha anulado?");
        return Paso::Falla;
    }
    const QString fase = fila->value(0).toString();
    const QString t = p.tipo.left(1);
    bool sigue = false;
    if (fase != a.fase) {
        // A change to 'PRELIQ' is left for the last message, which tells the user to press
        // Continue again; any other new phase is named in the refusal.
        if (fase != QLatin1String("PRELIQ")) {
            g.error = QStringLiteral("La Liquidación de la Finca ") + p.cdFin + QStringLiteral(" ha pasado a la fase '")
                + fase + QStringLiteral("' en otro puesto");
            return Paso::Falla;
        }
    } else if (fase == QLatin1String("FRAHONOR")) {
        // The date of the fee invoice is compared too, since a new invoice could leave the phase
        // the same.
        sigue = t == QLatin1String("O") && a.feFraHono.isValid() && !fila->value(1).isNull()
            && FechaDe(fila->value(1)) == a.feFraHono;
    } else if (fase == QLatin1String("CONTALIQ")) {
        sigue = t == QLatin1String("E") || t == QLatin1String("D");
    } else if (fase == QLatin1String("PRELIQ")) {
        const Base& liq = Estado().DaoBaseLiqDeFin;
        if (!primera(liq, QStringLiteral("SELECT NdLiq FROM ") + tabla(liq, "DtsGrals") + dondeClave, clave, fila))
            return Paso::Falla;
        // An emptied number matches as well: after a removal both the header's and the accepted
        // one must be empty, so a save that still carries the old number is refused.
        sigue = fila && fila->value(0).toString().trimmed() == a.ndLiq;
    }
    if (sigue)
        return Paso::Sigue;
    g.error = fase == QLatin1String("PRELIQ")
        ? QStringLiteral("La Preliquidación de la Finca ") + p.cdFin
            + QStringLiteral(" ya está grabada desde que se pulsó Continuar (la Finca está en la Fase 'PRELIQ'): pulse "
                             "de nuevo Continuar para prepararla otra vez")
        : cambiadaEnOtroPuesto(p.cdFin);
    return Paso::Falla;
}

// The columns and owners the marked lines are charged to, which the window checked,
// read again under the lock.
Paso columnasYPropietarios(Grabacion& g, const QList<LineaPreliq>& lineas)
{
    const Base& kum = Estado().DaoBaseKum;
    const QString& cdFin = g.p.cdFin;
    // Columns are compared as numbers and owners as three-character codes, the forms in which
    // their tables are queried elsewhere here: column "003" is looked up as 3 and owner "003" as
    // text.
    QVariantList columnas;
    QVariantList propietarios;
    for (const LineaPreliq& l : lineas) {
        if (l.marca != Constantes().DibujoCarita)
            continue;
        if (const QString col = codigoTres(l.col); col != QLatin1String("000"))
            columnas << col.toInt();
        if (const QString pro = codigoTres(l.cdPro); pro != QLatin1String("000"))
            propietarios << pro;
    }
    const auto sinColumna = RegistrosQueFaltan(kum, QStringLiteral("TxDeCol"), QStringLiteral("CdCol"),
        columnas, QStringLiteral("CdFin = ?"), { cdFin });
    // The owners are looked up only when the columns could be read, so a missing second result
    // stands for a failure of either read.
    const auto sinPropietario = sinColumna
        ? RegistrosQueFaltan(kum, QStringLiteral("Propi"), QStringLiteral("CdPro"), propietarios,
            QStringLiteral("CdFin = ?"), { cdFin })
        : std::nullopt;
    if (!sinPropietario)
        return Paso::Falla;
    const QString antesDe = QStringLiteral("grabar la Preliquidación");
    // One refusal at a time: the first missing column goes before any missing owner.
    if (!sinColumna->isEmpty())
        g.error = TextoFaltaRegistro(
            {}, QStringLiteral("la"), QStringLiteral("Columna"), codigoTres(sinColumna->first()), antesDe);
    else if (!sinPropietario->isEmpty())
        g.error = TextoFaltaRegistro({}, QStringLiteral("el"), QStringLiteral("Propietario"),
            cdFin + u' ' + sinPropietario->first(), antesDe);
    return g.error.isEmpty() ? Paso::Sigue : Paso::Falla;
}

const QString kDondeClave = QStringLiteral(" WHERE CdFin = ? AND TipoLiq = ? AND FeLiq = ?");

// Under the semaphore, before any write: the phase and revision Continue read, raised,
// and no posting of the key. The key's header, read once: what follows until it is
// written leaves it there or absent.
Paso claveEnPie(Grabacion& g, std::optional<QVariantList>& cabecera)
{
    // The order matters: the phase is checked first, then the revision is raised from the one
    // Continue read, and the header and posting are looked at last. Raising it here makes any
    // other window that still holds the former revision fail its own save.
    const ParametrosPreliq& p = g.p;
    if (compruebaFaseAceptada(g, { p.cdFin, p.tipo, p.fechaLiq }, kDondeClave) != Paso::Sigue
        || !SubeRevisionLiq(p.cdFin, p.aceptada.revLiq, g.error) || !cabeceraDeClave(p, cabecera))
        return Paso::Falla;
    return noContabilizada(g, cabecera);
}

Paso grabaPreliq(Grabacion& g, const QList<LineaPreliq>& lineas)
{
    // Runs inside the job in a fixed order: checks, settlement number, data of company and
    // property, phase of the property, header, and then the lines. It returns Falla at the first
    // problem, with a text in g.error or with the database error pending.
    const ParametrosPreliq& p = g.p;
    const Base& liq = Estado().DaoBaseLiqDeFin;
    const Base& kum = Estado().DaoBaseKum;
    const Base& dalvex = Estado().ConexionDalVex;
    const Base& velmor = Estado().ConexionVelmor;
    const QVariantList clave { p.cdFin, p.tipo, p.fechaLiq };
    std::optional<QVariantList> cabecera;
    if (claveEnPie(g, cabecera) != Paso::Sigue || columnasYPropietarios(g, lineas) != Paso::Sigue)
        return Paso::Falla;
    // The number is taken after the key has been checked, so a refusal up to that point asks the
    // counter for nothing.
    const NumeroContador n = EnCodigoDeDocumento(dalvex, p.cdCnt, ACTCONTADOR(dalvex, p.cdCnt, p.fechaLiq));
    if (!n.dado()) {
        // A database failure keeps its own pending error; the text is for a counter that gave no
        // number, or for a failure that left no error to show.
        if (n.resultado != Numeracion::ErrorBd || Err().numero == 0)
            g.error = QStringLiteral("El Contador ") + p.cdCnt + QStringLiteral(" no da Nº de Liquidación para el ")
                + p.fechaTexto;
        return Paso::Falla;
    }
    // The settlement number starts with the counter's code: counter "LQ" and text "000123" would
    // give "LQ000123".
    const QString ndLiq = p.cdCnt + n.texto;

    const QString key = Estado().KeyEmpActiva;
    std::optional<QVariantList> fila;
    if (!primera(velmor,
            QStringLiteral("SELECT EM_CdPais, EM_Nif FROM ") + tabla(velmor, "Nw_Empresas") + QStringLiteral(" WHERE EM_KeyEmp = ?"),
            { key }, fila))
        return Paso::Falla;
    if (!fila) {
        g.error = QStringLiteral("Desaparecida la empresa ") + key;
        return Paso::Falla;
    }
    const QString kumPais = fila->value(0).toString();
    const QString kumNif = fila->value(1).toString();
    const QString d000 = QStringLiteral("000");
    // Only the existence of the directory entry "000" is checked here; its texts are read later,
    // when the header is filled. Without this check a company that lost its entry would get that
    // far.
    if (!primera(velmor,
            QStringLiteral("SELECT CdDir FROM ") + tabla(velmor, "DatNif")
                + QStringLiteral(" WHERE DN_CdPais = ? AND DN_Nif = ? AND CdDir = ?"),
            { kumPais, kumNif, d000 }, fila))
        return Paso::Falla;
    if (!fila) {
        g.error = QStringLiteral("Desaparecido NIF de la empresa ") + key;
        return Paso::Falla;
    }
    // The country and tax id of the property come from its own account and not from Finca.
    if (!primera(dalvex, QStringLiteral("SELECT CdPais, Nif FROM ") + tabla(dalvex, "Cuenta") + QStringLiteral(" WHERE CdCt = ?"),
            { cuentaFinca(p.cdFin) }, fila))
        return Paso::Falla;
    if (!fila) {
        g.error = QStringLiteral("Desaparecida Cuenta Cliente Finca ") + p.cdFin;
        return Paso::Falla;
    }
    const QString finPais = fila->value(0).toString();
    const QString finNif = fila->value(1).toString();

    if (!primera(kum,
            QStringLiteral("SELECT PeriLiq, NdCols, TxProvFon, TxResLegal, FeIniLiq FROM ") + tabla(kum, "Finca")
                + QStringLiteral(" WHERE CdFin = ?"),
            { p.cdFin }, fila))
        return Paso::Falla;
    if (!fila) {
        g.error = QStringLiteral("Finca DESAPARECIDA, ¿Quien la ha anulado?");
        return Paso::Falla;
    }
    const QString periLiq = fila->value(0).toString();
    const QVariant ndCols = fila->value(1);
    const QVariant txProvFon = fila->value(2);
    const QVariant txResLegal = fila->value(3);
    // A period letter none of the six keeps the former start.
    const QDate inicio = DimeFechaIniLiq(p.fechaLiq, periLiq);
    const QVariant feIniLiq = inicio.isValid() ? QVariant(inicio) : fila->value(4);
    int cambiadas = 0;
    // The update repeats the accepted phase in its condition, so it changes one row only if the
    // phase is still that one. Setting 'PRELIQ' again on a property already in it is the reopened
    // case.
    if (!Ejecuta(kum,
            QStringLiteral("UPDATE ") + tabla(kum, "Finca")
                + QStringLiteral(" SET FeIniLiq = ?, FeFinLiq = ?, FaseLiq = 'PRELIQ' WHERE CdFin = ? AND FaseLiq = ?"),
            { feIniLiq, p.fechaLiq, p.cdFin, p.aceptada.fase }, &cambiadas))
        return Paso::Falla;
    if (cambiadas != 1) {
        g.error = cambiadaEnOtroPuesto(p.cdFin);
        return Paso::Falla;
    }

    // An ordinary settlement needs a header that already exists for the key and is refused without
    // one. The other types create theirs here, or reuse the one the user agreed to replace.
    const bool ordinaria = p.tipo.startsWith(u'O');
    if (ordinaria && !cabecera) {
        g.error = QStringLiteral("Sin Factura Honorarios en Finca ") + p.cdFin + QStringLiteral(" dia ") + p.fechaTexto;
        return Paso::Falla;
    }
    if (!ordinaria) {
        if (cabecera) {
            // The header exists although nobody agreed to replace it, for example because it was
            // created after the question was due.
            if (!g.borraAnterior) {
                g.error = razonExistente(p);
                return Paso::Falla;
            }
        } else if (ejecuta(liq,
                       QStringLiteral("INSERT INTO ") + tabla(liq, "DtsGrals")
                           + QStringLiteral(" (CdFin, TipoLiq, FeLiq) VALUES (?, ?, ?)"),
                       clave)
            != Paso::Sigue) {
            return Paso::Falla;
        }
        // The directory's answers, a missing tax id's own texts included; one longer than
        // its field is refused.
        AnchosCampos anchos(liq, QStringLiteral("DtsGrals"));
        // Gives the four texts of one tax id in the order of the statement below: name, address,
        // town and province. The prefix picks the company's fields or the property's.
        const auto datos = [&](const char* pre, const QString& pais, const QString& nif) {
            const QString p = QLatin1String(pre);
            const QStringList textos { DimeTxDeNif(pais, nif, d000), DimeDirNif(pais, nif, d000),
                DimePobNif(pais, nif, d000), DimeProviNif(pais, nif, d000) };
            const QStringList campos { p + QStringLiteral("TxNif"), p + QStringLiteral("Direc"),
                p + QStringLiteral("TxMuni"), p + QStringLiteral("TxProvi") };
            QVariantList r;
            for (int i = 0; i < 4; ++i) {
                // The first text that does not fit is the one reported. The list is still
                // completed, so that each call returns four values.
                if (g.error.isEmpty())
                    g.error = DatoNifQueNoCabe(anchos, campos.at(i), textos.at(i), pais, nif);
                r << textos.at(i);
            }
            return r;
        };
        // The values follow the order of the SET list: four cleared amounts and numbers, then six
        // for the company and six for the property. The three of the key are added last, for the
        // condition. Adding a field means changing both lists at the same place.
        const QVariantList v = QVariantList { QStringLiteral(""), 0, QVariant::fromValue(Importe()),
                                   QVariant::fromValue(Importe()), kumPais, kumNif }
            + datos("KUM_", kumPais, kumNif) + QVariantList { finPais, finNif } + datos("Finca_", finPais, finNif);
        if (!g.error.isEmpty())
            return Paso::Falla;
        if (ejecuta(liq,
                QStringLiteral("UPDATE ") + tabla(liq, "DtsGrals")
                    + QStringLiteral(" SET NdFra = ?, NdVvdas = ?, PtsBase = ?, TpcIva = ?, KUM_CdPais = ?, KUM_Nif = ?, "
                                     "KUM_TxNif = ?, KUM_Direc = ?, KUM_TxMuni = ?, KUM_TxProvi = ?, Finca_CdPais = ?, "
                                     "Finca_Nif = ?, Finca_TxNif = ?, Finca_Direc = ?, Finca_TxMuni = ?, Finca_TxProvi = ?")
                    + kDondeClave,
                v + clave)
            != Paso::Sigue)
            return Paso::Falla;
    }
    // From here on the steps are common to all types: the header gets its new number, dates and
    // the texts copied from the property.
    const QString periodo = TextoPeriodoPreliq(p.tipo, periLiq, p.fechaTexto);
    QString sql = QStringLiteral("UPDATE ") + tabla(liq, "DtsGrals")
        + QStringLiteral(" SET NdLiq = ?, FeIniLiq = ?, FeFinLiq = ?, NdCols = ?, TxProvFon = ?, TxResLegal = ?");
    QVariantList v { ndLiq, feIniLiq, p.fechaLiq, ndCols, txProvFon, txResLegal };
    // Without a text for the period the header keeps the one it had.
    if (!periodo.isEmpty()) {
        sql += QStringLiteral(", TxPeriLiq = ?");
        v << periodo;
    }
    if (ejecuta(liq, sql + kDondeClave, v + clave) != Paso::Sigue)
        return Paso::Falla;

    // Under the semaphore: prepared lines left since Continue removed them, whoever left them.
    const int hay = CuentaLineasPreparadas(p.cdFin);
    if (hay < 0)
        return Paso::Falla;
    // Lines are not deleted here: replacing them needs the user's answer, so the save stops and
    // sends the user back to Continue, where they are removed first.
    if (hay > 0) {
        g.error = QStringLiteral("La Finca ") + p.cdFin + QStringLiteral(" ya tiene ") + QString::number(hay)
            + QStringLiteral(" Lineas Preparadas: pulse de nuevo Continuar, que pregunta si se quitan");
        return Paso::Falla;
    }
    fincas::Preparada movto(
        dalvex, QStringLiteral("SELECT CdCt, CSiCan FROM ") + tabla(dalvex, "Movtos") + QStringLiteral(" WHERE RECNO = ?"));
    fincas::Preparada alta(liq,
        QStringLiteral("INSERT INTO ") + tabla(liq, "MvPreLiq")
            + QStringLiteral(" (RcnoMvto, CdFin, CdPro, NdLiq, Cola, TxCoKUM, NdColumna, UnirMvtos) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!movto.valida() || !alta.valida())
        return Paso::Falla;
    const QString carita = Constantes().DibujoCarita;
    // The position in the account code at which the property's three characters begin.
    const int largo = LongTit4Kum();
    const QString unir = p.unir ? QStringLiteral("S") : QStringLiteral("N");
    for (int i = 0; i < lineas.size(); ++i) {
        const LineaPreliq& l = lineas.at(i);
        if (l.marca != carita)
            continue;
        // The grid was loaded some time ago, so each movement is read again under the semaphore:
        // it may have been deleted, or cancelled from another workstation.
        if (!movto.ejecuta({ l.recno }))
            return Paso::Falla;
        if (!movto.q().next()) {
            g.error = QStringLiteral("Desaparecido el Movimiento ") + QString::number(l.recno)
                + QStringLiteral(" de la línea ") + QString::number(i + 1) + u' ' + l.txCoKum + kRecargaPreliq;
            return Paso::Falla;
        }
        const QString cdCt = movto.q().value(0).toString();
        const bool cancelado = movto.q().value(1).toString() == QLatin1String("C");
        // The query is closed before the checks so that it can run again for the next line.
        movto.q().finish();
        if (cancelado) {
            g.error = QStringLiteral("El Movimiento ") + QString::number(l.recno)
                + QStringLiteral(" ya ha sido cancelado por otro puesto") + kRecargaPreliq;
            return Paso::Falla;
        }
        // The property code is cut from the movement's account: with a length of 4, "4300012"
        // gives "012". Cola is the position in the grid, counting unmarked lines too: if the first
        // and third lines are marked, they are stored as 1 and 3.
        if (!alta.ejecuta({ l.recno, cdCt.mid(largo, 3), l.cdPro, ndLiq, i + 1, l.txCoKum, l.col.toInt(), unir }))
            return Paso::Falla;
    }
    return Paso::Sigue;
}

} // namespace

std::optional<qint64> QuitaPreparacionPreliq(const ParametrosPreliq& p)
{
    TrabajoSemaforo t;
    t.origen = QStringLiteral("QuitaPreparacionPreliq");
    t.semaforo = Estado().ConexionDalVex;
    t.sinSemaforo = QStringLiteral("No se ha Podido poner el Semaforo. Anula las modificaciones");
    std::optional<qint64> nueva;
    t.trabajo = [&](SalidaTrabajo& s) {
        // Starts with no agreement to replace a header, as this job does not create or overwrite
        // one.
        Grabacion g { p, false, {} };
        std::optional<QVariantList> cabecera;
        const Base& liq = Estado().DaoBaseLiqDeFin;
        // The steps are chained with &&, so the lines are deleted only after the phase, revision
        // and posting have been checked. The header stays with its number emptied and the phase is
        // not changed, which is the state ControlaFasePreliq accepts again for the same key.
        const bool hecha = claveEnPie(g, cabecera) == Paso::Sigue
            && ejecuta(liq, QStringLiteral("DELETE FROM ") + tabla(liq, "MvPreLiq") + QStringLiteral(" WHERE CdFin = ?"),
                   { p.cdFin })
                == Paso::Sigue
            && ejecuta(liq, QStringLiteral("UPDATE ") + tabla(liq, "DtsGrals") + QStringLiteral(" SET NdLiq = ?") + kDondeClave,
                   { QStringLiteral(""), p.cdFin, p.tipo, p.fechaLiq })
                == Paso::Sigue;
        s.rechazo = g.error;
        bool ok = false;
        // Read inside the job, after claveEnPie has raised it. A later save has to bring this
        // value in its accepted state; with the earlier one it would be refused. A revision that
        // cannot be read makes the whole job fail.
        nueva = hecha ? LeeRevisionLiq(p.cdFin, ok) : std::nullopt;
        return nueva.has_value();
    };
    if (TrabajaBajoSemaforo(t) != FinTrabajo::Hecho)
        return std::nullopt;
    return nueva;
}

// For types other than ordinary it first looks for reasons to refuse and asks about an existing
// header, all before taking the semaphore, so that a question left unanswered does not block other
// workstations. The job then repeats the checks, because things may change while the question is
// open.
FinPreliq GrabaPreLiquidacion(const ParametrosPreliq& p, const QList<LineaPreliq>& lineas, std::chrono::milliseconds espera)
{
    TrabajoSemaforo t;
    t.origen = QStringLiteral("GrabaPreLiquidacion");
    t.semaforo = Estado().ConexionDalVex;
    t.espera = espera;
    t.sinSemaforo = QStringLiteral("No se ha Podido poner el Semaforo. Anula las modificaciones");
    // Asked before the transaction; the save checks the header again under the semaphore.
    bool borraAnterior = false;
    // A refusal found before the semaphore (the header the user chose to keep among
    // them): told once the counter is stored, as those found under it.
    QString rechazoPrevio;
    // The default counter lives apart from the transaction and stays whatever the outcome.
    t.antes = [&](SalidaTrabajo& s) {
        // Runs when the job starts, so it sees the refusal that the code further down may have set
        // by then.
        VlrIniCntLiquid(QStringLiteral("P"), p.cdCnt);
        s.rechazo = rechazoPrevio;
        return rechazoPrevio.isEmpty();
    };
    if (!p.tipo.startsWith(u'O')) {
        std::optional<QVariantList> fila;
        Grabacion g { p, false, {} };
        bool ok = false;
        const auto revision = LeeRevisionLiq(p.cdFin, ok);
        // The revision is compared before asking, so the user is not questioned about a settlement
        // that would be refused anyway. A property without a revision also differs from the
        // accepted one and is refused.
        if (ok && revision != p.aceptada.revLiq)
            g.error = TextoRevisionLiqCambiada(p.cdFin);
        if (!ok || !g.error.isEmpty() || !cabeceraDeClave(p, fila) || noContabilizada(g, fila) != Paso::Sigue) {
            // No text means that a database read failed: the error is shown here and the function
            // ends without starting the job, so the default counter is not stored either.
            if (g.error.isEmpty()) {
                MuestraErrorProducido();
                return FinPreliq::Fallida;
            }
            rechazoPrevio = g.error;
        } else if (fila) {
            const QString razon = razonExistente(p);
            // Any answer but Yes becomes a refusal with the same reason. The job is still started
            // so that the counter is stored before it ends.
            if (MuestraCaja(SaltosDeLinea(5) + razon + SaltosDeLinea(3) + QStringLiteral("¿Borra el Registro Anterior?")
                        + SaltosDeLinea(4),
                    vbYesNo + vbQuestion, razon)
                != vbYes)
                rechazoPrevio = razon;
            else
                borraAnterior = true;
        }
    }
    // Uses the answer given above: if a header turns up that was not there when the question was
    // considered, borraAnterior is still false and grabaPreliq refuses.
    t.trabajo = [&](SalidaTrabajo& s) {
        Grabacion g { p, borraAnterior, {} };
        const Paso r = grabaPreliq(g, lineas);
        // Copied on success too, when it is empty; on failure an empty text leaves the pending
        // database error as the one to report.
        s.rechazo = g.error;
        return r == Paso::Sigue;
    };
    return FinDeTrabajo<FinPreliq>(TrabajaBajoSemaforo(t));
}

} // namespace velmor
