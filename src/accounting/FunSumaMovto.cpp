/*
 * Posts movements to the yearly sums tables, either one by one (SumaMovto) or all the lines of one
 * date together (SumaMovtosDeFecha). Both check the constants and run inside enTransaccionSumas,
 * which turns an overflow into an error and decides what is kept. The single path goes through
 * suma, cuentaMovto and sumaEnFila, changing a row at a time. The batch path first gathers amounts
 * in reuneLineas and then writes them in escribe with a few statements. The two must keep the same
 * account rule, order of checks and key layout, or they would give different sums.
 */
#include "accounting/FunSumaMovto.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/AvisoTrasTransaccion.h"
#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/Importe.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace velmor
{

namespace
{

const QString kOrigen = QStringLiteral("SumaMovto");
constexpr std::int32_t kErrDesbordamiento = 6;
constexpr std::int32_t kErrArgumento = 5;
constexpr std::int32_t kErrObjetoNoAsignado = 91;

// The sums' boxes wait for the end of the transaction they are said in.
Sesion* sesionSumas()
{
    return Estado().ConexionDalVex.sesion();
}

// Shows the pending error, so the error has to be set before the call.
void muestraErrorSumas()
{
    ErrorFueraDeTransaccion(sesionSumas());
}

// Sets the error, shows it and returns false, so that a check can leave in one statement.
bool falla(std::int32_t numero, const QString& descripcion)
{
    PonErr(numero, kOrigen, descripcion);
    muestraErrorSumas();
    return false;
}

// Pads or cuts to exactly `largo` characters. The joined row keys need this: unpadded, "43" with
// "1" and "431" with nothing would give the same key.
QString ajusta(const QString& s, int largo) { return s.leftJustified(largo, QLatin1Char(' '), true); }

const QString kLogico = QStringLiteral("ERROR LOGICO HARWARE/SOFTWARE:");
const QString kEstando = QStringLiteral("Estando en Procedimiento 'SumaMovto'");

// This and the next three functions just tell the user. The caller has to return false itself and,
// in the single path, set `avisado`.
void avisaSinRecno(qint32 recno)
{
    const QString n = QString::number(recno);
    CajaFueraDeTransaccion(sesionSumas(),
        SaltosDeLinea(4) + kLogico + SaltosDeLinea(4) + QStringLiteral("SE HA PERDIDO EL RECNO <") + n
            + QStringLiteral(">") + SaltosDeLinea(4) + kEstando + SaltosDeLinea(7)
            + QStringLiteral("RECORDAR: NO SE ACTUALIZA ESTE MOVTO") + SaltosDeLinea(9),
        vbOKOnly + vbCritical, QStringLiteral("En procedimiento 'SumaMovto', perdido el Recno ") + n);
}

void avisaSinCuenta(qint32 recno)
{
    CajaFueraDeTransaccion(sesionSumas(),
        SaltosDeLinea(5) + QStringLiteral("El Recno <") + QString::number(recno)
            + QStringLiteral("> no tiene cuenta,") + SaltosDeLinea(5)
            + QStringLiteral("o es Nula. NO SE ACTUALIZA") + SaltosDeLinea(8),
        vbOKOnly + vbCritical, QStringLiteral("Recno sin Cuenta o Valor Nulo"));
}

void avisaSinMayor(qint32 recno, const QString& cdTi)
{
    const QString con = QStringLiteral("con Recno = <") + QString::number(recno) + QStringLiteral(">");
    CajaFueraDeTransaccion(sesionSumas(),
        SaltosDeLinea(4) + kLogico + SaltosDeLinea(4) + QStringLiteral("SE HA PERDIDO EL MAYOR <") + cdTi
            + QStringLiteral("> del Movimiento") + SaltosDeLinea(1) + con + SaltosDeLinea(4) + kEstando
            + SaltosDeLinea(7) + QStringLiteral("RECORDAR: NO SE ACTUALIZA EL MOVIMIENTO") + SaltosDeLinea(1)
            + con + SaltosDeLinea(9),
        vbOKOnly + vbCritical, QStringLiteral("En procedimiento 'SumaMovto', perdido Mayor ") + cdTi);
}

void avisaSinFecha(qint32 recno)
{
    CajaFueraDeTransaccion(sesionSumas(),
        SaltosDeLinea(4) + QStringLiteral("El Movimiento con Recno=<") + QString::number(recno)
            + QStringLiteral(">,") + SaltosDeLinea(1) + QStringLiteral("tiene una fecha que no es Lógica")
            + SaltosDeLinea(4) + QStringLiteral("NO SE ACTUALIZA ESTE MOVIMIENTO") + SaltosDeLinea(6),
        vbOKOnly + vbInformation, QStringLiteral("Movimiento con Fecha NO LOGICA"));
}

// Adds the amount to a column of the sums row of account, section and destination
// (the parts padded to their widths), adding the row when it is missing. An empty
// column takes the amount as it is.
bool sumaEnFila(const Base& base, const QString& tabla, const QString& cuenta, const QString& seccion,
    const QString& destino, const QString& columna, Importe importe)
{
    // The same joining order as in escribe, so that both paths reach the same row.
    const QString clave = cuenta + seccion + destino;
    // A missing row is made first, so that two workstations adding the first movement
    // of the account at once both find it and add to it in turn.
    if (!InsertaSiFalta(base, tabla,
            { QStringLiteral("QueKey"), QStringLiteral("CdCt"), QStringLiteral("CdSe"), QStringLiteral("Dstn") },
            { clave, cuenta.trimmed(), seccion.trimmed(), destino.trimmed() })) {
        muestraErrorSumas();
        return false;
    }
    auto rs = AbreRecordsetEditable(base, tabla, QStringLiteral("QueKey = ?"), { clave });
    if (!rs)
        return false;
    // Tested before the column is used, so that a table without it gives an error naming both the
    // table and the column.
    if (!rs->tieneCampo(columna))
        return falla(ErrSentenciaRechazada,
            QStringLiteral("La tabla ") + tabla + QStringLiteral(" no tiene la columna ") + columna);
    if (rs->vacio())
        return rs->Close();
    const Importe nuevo = rs->valor(columna).isNull() ? importe : rs->importe(columna) + importe;
    rs->setValor(columna, QVariant::fromValue(nuevo));
    if (!rs->Update() || !rs->Close()) {
        muestraErrorSumas();
        return false;
    }
    return true;
}

// Declared ahead because suma, which comes first, hands it the rest of the work.
bool cuentaMovto(const Base& base, qint32 recno, int signo, const RsLectura& mvto, const QVariant& cdCt,
    const ConstantesSumaMovto& c, bool& avisado);

// `avisado`: set when the movement cannot be posted and its message was shown.
// `movido`: set once the movement is moved to the account of prohibited movements;
// the move stays whatever follows, the rest of the call standing or falling on its own.
bool suma(const Base& base, qint32 recno, int signo, const ConstantesSumaMovto& c, bool& avisado, bool& movido)
{
    auto mvto = AbreRecordsetLectura(base,
        QStringLiteral("SELECT CdCt, CdSe, Dstn, Chafe, Pts, DoH FROM ") + base.tabla(QStringLiteral("Movtos"))
            + QStringLiteral(" WHERE Recno = ?"),
        { recno });
    if (!mvto)
        return false;
    if (mvto->vacio()) {
        avisaSinRecno(recno);
        avisado = true;
        return false;
    }
    QVariant cdCt = mvto->valor(QStringLiteral("CdCt"));
    // The account rule applies only when adding; a movement being taken out is counted under the
    // account it has stored. A Null account skips the rule and is told by cuentaMovto.
    if (signo == 1 && !cdCt.isNull()) {
        auto cerrada = AbreRecordsetLectura(base,
            QStringLiteral("SELECT CdCt FROM ") + base.tabla(QStringLiteral("Cuenta"))
                + QStringLiteral(" WHERE CdCt = ? AND SiNoMovtosProh = ?"),
            { cdCt, QStringLiteral("S") });
        if (!cerrada)
            return false;
        if (!cerrada->vacio()) {
            if (!Ejecuta(base,
                    QStringLiteral("UPDATE ") + base.tabla(QStringLiteral("Movtos"))
                        + QStringLiteral(" SET CdCt = ? WHERE Recno = ?"),
                    { c.CtaMovtosProhibidos, recno })) {
                muestraErrorSumas();
                return false;
            }
            // `mvto` was read before the update and still holds the old account, so the new one
            // travels in `cdCt`.
            cdCt = c.CtaMovtosProhibidos;
            movido = true;
        }
    }
    if (!movido)
        return cuentaMovto(base, recno, signo, *mvto, cdCt, c, avisado);
    // After a move the counting gets a transaction of its own inside the caller's. If it fails,
    // only the sums are undone, and the outer transaction can still confirm the new account.
    Transaccion resto(base.sesion());
    if (!resto.activa()) {
        muestraErrorSumas();
        return false;
    }
    // The inner transaction is confirmed only when the counting succeeded, because && stops at a
    // false.
    return cuentaMovto(base, recno, signo, *mvto, cdCt, c, avisado) && resto.confirma();
}

// The movement counted into the sums under its account cdCt (steps after the
// account rule). `avisado`: set when it cannot be posted and its message was shown.
bool cuentaMovto(const Base& base, qint32 recno, int signo, const RsLectura& mvto, const QVariant& cdCt,
    const ConstantesSumaMovto& c, bool& avisado)
{
    if (cdCt.isNull()) {
        avisaSinCuenta(recno);
        avisado = true;
        return false;
    }
    // Taken from the account after the rule, so a moved movement is checked against the title of
    // the account that received it.
    const QString cdTi = cdCt.toString().left(c.LongTit4);
    auto titulo = AbreRecordsetLectura(base,
        QStringLiteral("SELECT ActPas FROM ") + base.tabla(QStringLiteral("Titulo")) + QStringLiteral(" WHERE CdTi = ?"),
        { cdTi });
    if (!titulo)
        return false;
    if (titulo->vacio()) {
        avisaSinMayor(recno, cdTi);
        avisado = true;
        return false;
    }
    // Not const, because a previous-year movement may swap it for the profit-and-loss account
    // before the opening balance is written.
    QString cuenta = ajusta(cdCt.toString(), c.LongCdCt);
    const QString seccion = ajusta(mvto.texto(QStringLiteral("CdSe")), c.LongCdSe);
    const QString destino = ajusta(mvto.texto(QStringLiteral("Dstn")), c.LongCdCt);

    const QDate chafe = mvto.fecha(QStringLiteral("Chafe"));
    if (!chafe.isValid()) {
        avisaSinFecha(recno);
        avisado = true;
        return false;
    }
    // A date outside the open years is not a fault here: nothing is added and the call succeeds.
    // The upper limit is exclusive, so a movement dated on FechaTopeEjerActu is already outside.
    if (chafe < c.FechaIniEjerAnte || chafe >= c.FechaTopeEjerActu)
        return true;

    // A Null amount is refused rather than taken as zero. The test comes after the date check, so
    // a movement outside the open years passes even without an amount.
    if (mvto.valor(QStringLiteral("Pts")).isNull())
        return falla(ErrUsoNulo,
            QStringLiteral("Uso no válido de Null: el movimiento ") + QString::number(recno)
                + QStringLiteral(" no tiene importe"));
    const Importe pts = mvto.importe(QStringLiteral("Pts"));
    // With a sign of -1 an amount of 25.50 becomes -25.50, which takes the movement out of the
    // same column it was added to.
    const Importe importe = pts.por(Importe::deEntero(signo));
    // Turns the calendar month into the fiscal one. With a year starting in July, July gives 7 + 1
    // - 7 = 1, June gives 0 and becomes 12, and January gives -5 and becomes 7.
    int mes = chafe.month() + 1 - c.MesIniEjer;
    if (mes < 1)
        mes += 12;
    // Anything other than "D" counts as a credit, an empty side included.
    const bool debe = mvto.texto(QStringLiteral("DoH")) == QLatin1String("D");
    const QString columna
        = (debe ? QStringLiteral("DebFis") : QStringLiteral("HabFis")) + QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
    const QString tablaActu = QStringLiteral("SubCta") + c.AnnoEjerActu;

    // A movement of the current year touches one column of one row and is done here.
    if (chafe >= c.FechaIniEjerActu)
        return sumaEnFila(base, tablaActu, cuenta, seccion, destino, columna, importe);

    // A previous-year movement is written twice: in its month of that year's table, and in the
    // opening balance of the current year.
    if (!sumaEnFila(base, QStringLiteral("SubCta") + c.AnnoEjerAnte, cuenta, seccion, destino, columna, importe))
        return false;
    // The previous year's result goes to the profit-and-loss account.
    if (titulo->texto(QStringLiteral("ActPas")) == QLatin1String("G"))
        cuenta = ajusta(c.CtaPerdiGanan, c.LongCdCt);
    // The balance is debit less credit, so a credit of 80 lowers SldIni by 80. With a sign of -1
    // the amount is already negative and the same credit raises it by 80.
    return sumaEnFila(base, tablaActu, cuenta, seccion, destino, QStringLiteral("SldIni"), debe ? importe : -importe);
}

// The years name the sums tables.
bool constantesValidas(const ConstantesSumaMovto& c)
{
    // A table name cannot be a bound value and is joined into the SQL as text, so anything but two
    // plain digits is refused before a statement is built.
    static const QRegularExpression dosCifras(QStringLiteral("^[0-9]{2}$"));
    if (!dosCifras.match(c.AnnoEjerAnte).hasMatch() || !dosCifras.match(c.AnnoEjerActu).hasMatch())
        return falla(kErrArgumento,
            QStringLiteral("Ejercicios abiertos no válidos: «") + c.AnnoEjerAnte + QStringLiteral("» y «")
                + c.AnnoEjerActu + QStringLiteral("»"));
    // With the first month between 1 and 12, adding 12 once is enough to bring any fiscal month
    // into 1 to 12, the range of the column names.
    if (c.MesIniEjer < 1 || c.MesIniEjer > 12 || !c.FechaIniEjerAnte.isValid() || !c.FechaIniEjerActu.isValid()
        || !c.FechaTopeEjerActu.isValid())
        return falla(kErrArgumento, QStringLiteral("Fechas de los ejercicios abiertos no válidas"));
    return true;
}

// Codes as the engine compares its keys: ASCII capitals on SQLite, any on PostgreSQL.
QString pliega(Motor motor, const QString& s)
{
    if (motor == Motor::PostgreSQL)
        return s.toLower();
    // Only the ASCII letters change, so "AÑ" gives "aÑ" here and "añ" on PostgreSQL. Folding more
    // than the engine does would merge rows that it keeps apart.
    QString r = s;
    for (QChar& ch : r)
        if (ch.unicode() < 128)
            ch = ch.toLower();
    return r;
}

// One column of one sums row and what the lines add to it.
struct Escritura {
    QString tabla;
    QString cuenta; // padded
    QString seccion;
    QString destino;
    QString columna;
    // Grows as further lines fall on the same row and column.
    Importe importe;
};

// The lines checked one by one as SumaMovto checks each of them (its account rule
// applied), their amounts gathered by sums row and column in the order the rows are
// first touched. The accounts and titles are read in a few statements.
bool reuneLineas(const Base& base, const QDate& chafe, const QList<LineaSumaMovto>& lineas,
    const ConstantesSumaMovto& c, QList<Escritura>& escrituras)
{
    const Motor motor = base.motor();
    // For a statement that failed and left its error pending. The faults of a line have their own
    // messages and return false directly.
    const auto fallo = [] {
        muestraErrorSumas();
        return false;
    };
    // Holds folded codes, so a line finds its account even when it is written in other capitals
    // than in the table.
    QSet<QString> cerradas;
    {
        // Each account is asked for once, however many lines use it. Accounts that are Null are
        // left out and told later, in the loop over the lines.
        QVariantList distintas;
        QSet<QString> vistas;
        for (const LineaSumaMovto& l : lineas)
            if (!l.cdCt.isNull() && !vistas.contains(pliega(motor, l.cdCt))) {
                vistas.insert(pliega(motor, l.cdCt));
                distintas << l.cdCt;
            }
        if (!EjecutaEnLista(base,
                QStringLiteral("SELECT CdCt FROM ") + base.tabla(QStringLiteral("Cuenta"))
                    + QStringLiteral(" WHERE SiNoMovtosProh = ? AND CdCt IN ("),
                {}, { QStringLiteral("S") }, distintas,
                [&](const QSqlQuery& q) { cerradas.insert(pliega(motor, q.value(0).toString())); }))
            return fallo();
    }
    // Each line's account once the rule is applied; Null when it has none.
    QStringList cuentas;
    // The movements whose account changes. They are updated at the end, once the loop has accepted
    // every line.
    QVariantList movidos;
    QVariantList titulos;
    QSet<QString> titulosVistos;
    for (const LineaSumaMovto& l : lineas) {
        QString cdCt = l.cdCt;
        if (!cdCt.isNull() && cerradas.contains(pliega(motor, cdCt))) {
            movidos << l.recno;
            cdCt = c.CtaMovtosProhibidos;
        }
        // One entry per line, the Null ones too, because the loop below matches accounts to lines
        // by position.
        cuentas << cdCt;
        const QString cdTi = cdCt.left(c.LongTit4);
        if (!cdCt.isNull() && !titulosVistos.contains(pliega(motor, cdTi))) {
            titulosVistos.insert(pliega(motor, cdTi));
            titulos << cdTi;
        }
    }
    // ActPas by folded title code. A title that is not in the table leaves no entry, and that is
    // how the loop below finds a missing ledger.
    QHash<QString, QString> actPas;
    if (!EjecutaEnLista(base,
            QStringLiteral("SELECT CdTi, ActPas FROM ") + base.tabla(QStringLiteral("Titulo"))
                + QStringLiteral(" WHERE CdTi IN ("),
            {}, {}, titulos,
            [&](const QSqlQuery& q) { actPas.insert(pliega(motor, q.value(0).toString()), q.value(1).toString()); }))
        return fallo();

    // All the lines share one date, so the year, month and tables are worked out once. For an
    // invalid date these values mean nothing, but the loop returns before it uses them.
    const bool enAnnos = chafe.isValid() && chafe >= c.FechaIniEjerAnte && chafe < c.FechaTopeEjerActu;
    const bool anterior = chafe < c.FechaIniEjerActu;
    int mes = chafe.month() + 1 - c.MesIniEjer;
    if (mes < 1)
        mes += 12;
    const QString sufijo = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
    const QString tablaActu = QStringLiteral("SubCta") + c.AnnoEjerActu;
    const QString tablaAnte = QStringLiteral("SubCta") + c.AnnoEjerAnte;
    QHash<QString, qsizetype> indice;
    // Gathers amounts by table, row and column: debits of 10 and 5 on the same account, section
    // and destination leave one entry of 15. The first line to touch a row gives the spelling of
    // its codes.
    const auto anota = [&](const QString& tabla, const QString& cta, const QString& se, const QString& ds,
                           const QString& columna, Importe importe) {
        const QString clave = tabla + u'|' + pliega(motor, cta + se + ds) + u'|' + columna;
        auto it = indice.constFind(clave);
        if (it == indice.constEnd()) {
            // The size before the append is the position the new entry will take, so this has to
            // come first.
            indice.insert(clave, escrituras.size());
            escrituras.append({ tabla, cta, se, ds, columna, importe });
        } else {
            escrituras[*it].importe += importe;
        }
    };
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const LineaSumaMovto& l = lineas.at(i);
        const QString& cdCt = cuentas.at(i);
        // Account, title and date are checked in the same order as in cuentaMovto, so that a
        // faulty line gets the same message on both paths. The first faulty line ends the work.
        if (cdCt.isNull()) {
            avisaSinCuenta(l.recno);
            return false;
        }
        const QString cdTi = cdCt.left(c.LongTit4);
        const auto t = actPas.constFind(pliega(motor, cdTi));
        if (t == actPas.constEnd()) {
            avisaSinMayor(l.recno, cdTi);
            return false;
        }
        if (!chafe.isValid()) {
            avisaSinFecha(l.recno);
            return false;
        }
        // The line adds no amount, but it has passed its checks, and if its account is closed the
        // move to the other account is still made.
        if (!enAnnos)
            continue;
        const QString cta = ajusta(cdCt, c.LongCdCt);
        const QString se = ajusta(l.cdSe, c.LongCdSe);
        const QString ds = ajusta(l.dstn, c.LongCdCt);
        const bool debe = l.doh == QLatin1String("D");
        const QString columna = (debe ? QStringLiteral("DebFis") : QStringLiteral("HabFis")) + sufijo;
        if (!anterior) {
            // There is no sign here: the amount is added as the line brings it, so a negative one
            // lowers the sum.
            anota(tablaActu, cta, se, ds, columna, l.pts);
            continue;
        }
        anota(tablaAnte, cta, se, ds, columna, l.pts);
        // The previous year's result goes to the profit-and-loss account.
        const QString destinoSaldo = *t == QLatin1String("G") ? ajusta(c.CtaPerdiGanan, c.LongCdCt) : cta;
        // For a ledger marked "G", a previous-year debit of 100 adds 100 to SldIni of the
        // profit-and-loss account, and a credit of 100 takes 100 away. Other ledgers carry into
        // their own account.
        anota(tablaActu, destinoSaldo, se, ds, QStringLiteral("SldIni"), debe ? l.pts : -l.pts);
    }
    // The lines on a closed account go to the account that receives them.
    if (!movidos.isEmpty()
        && !EjecutaEnLista(base,
            QStringLiteral("UPDATE ") + base.tabla(QStringLiteral("Movtos"))
                + QStringLiteral(" SET CdCt = ? WHERE Recno IN ("),
            {}, { c.CtaMovtosProhibidos }, movidos, {}))
        return fallo();
    return true;
}

// Per sums table: the rows touched read (and locked on the server) once, the missing
// ones added in the order they are first touched, then one upsert per column adds the
// amounts. The sum is made in ten-thousandths, so that SQLite keeps the same value as
// an amount written from the program.
bool escribe(const Base& base, const QList<Escritura>& escrituras)
{
    const Motor motor = base.motor();
    const bool pg = motor == Motor::PostgreSQL;
    const auto fallo = [] {
        muestraErrorSumas();
        return false;
    };
    // Tables in the order they are first touched. A previous-year date puts that year's table
    // before the current one, as the single path does.
    QStringList tablas;
    for (const Escritura& e : escrituras)
        if (!tablas.contains(e.tabla))
            tablas << e.tabla;
    const QStringList claves { QStringLiteral("QueKey"), QStringLiteral("CdCt"), QStringLiteral("CdSe"),
        QStringLiteral("Dstn") };
    for (const QString& tabla : tablas) {
        QList<QVariantList> filas; // key, account, section, destination
        // Position in `filas` by folded key, so codes that differ only in capitals share one row.
        QHash<QString, qsizetype> fila;
        QStringList columnas;
        for (const Escritura& e : escrituras) {
            if (e.tabla != tabla)
                continue;
            const QString clave = e.cuenta + e.seccion + e.destino;
            if (!fila.contains(pliega(motor, clave))) {
                fila.insert(pliega(motor, clave), filas.size());
                filas.append({ clave, e.cuenta.trimmed(), e.seccion.trimmed(), e.destino.trimmed() });
            }
            // Columns are gathered over the whole table, so a row may be read with a column that
            // none of its own lines changes.
            if (!columnas.contains(e.columna))
                columnas << e.columna;
        }
        const QString t = base.tabla(tabla);
        QVariantList todas;
        for (const QVariantList& f : filas)
            todas << f.at(0);
        // The stored amounts of each row, in the order of `columnas`, so that index k below means
        // the same column in both lists.
        QHash<QString, QVariantList> leidas;
        if (!EjecutaEnLista(base,
                QStringLiteral("SELECT QueKey, ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + t
                    + QStringLiteral(" WHERE QueKey IN ("),
                pg ? QStringLiteral(" FOR UPDATE") : QString(), {}, todas,
                [&](const QSqlQuery& q) {
                    QVariantList v;
                    // Starts at 1 because column 0 of the result is the key.
                    for (int i = 1; i <= columnas.size(); ++i)
                        v << q.value(i);
                    leidas.insert(pliega(motor, q.value(0).toString()), v);
                }))
            return fallo();
        QList<QVariantList> faltan;
        for (const QVariantList& f : filas)
            if (!leidas.contains(pliega(motor, f.at(0).toString())))
                faltan << f;
        // The new rows get only their key and codes. If another workstation adds one of them after
        // the read, its row is kept and the amounts below are added to it.
        if (!faltan.isEmpty()
            && !InsertaFilas(base, tabla, claves, faltan, QStringLiteral(" ON CONFLICT (QueKey) DO NOTHING")))
            return fallo();
        for (qsizetype k = 0; k < columnas.size(); ++k) {
            const QString& columna = columnas.at(k);
            QList<QVariantList> sumas;
            // reuneLineas leaves one entry per row and column, so a key comes once in this list.
            // PostgreSQL refuses an upsert that would change the same row twice in one statement.
            for (const Escritura& e : escrituras) {
                if (e.tabla != tabla || e.columna != columna)
                    continue;
                const QString clave = pliega(motor, e.cuenta + e.seccion + e.destino);
                // An amount the column cannot take stops the posting as SumaMovto does.
                const auto l = leidas.constFind(clave);
                // The sum is made only for the overflow error it may throw, and its result is
                // dropped; the stored value is changed by the statement below. A new row or a Null
                // has nothing to add to.
                if (l != leidas.constEnd() && !l->at(k).isNull())
                    (void)(ImporteDe(l->at(k)) + e.importe);
                // A copy of the key and codes with the amount last, matching the column list of
                // `claves` followed by `columna`.
                QVariantList v = filas.at(fila.value(clave));
                v << QVariant::fromValue(e.importe);
                sumas << v;
            }
            // Inside the upsert the name with its table means the stored value, and `excluded`
            // means the value being added.
            const QString actual = t + u'.' + columna;
            // Rounding both parts to whole ten-thousandths avoids binary remainders: 0.1 plus 0.2
            // is 1000 + 2000 = 3000, divided back to 0.3, where a direct floating-point sum gives
            // 0.30000000000000004. COALESCE makes an empty column count as zero.
            if (!InsertaFilas(base, tabla, claves + QStringList { columna }, sumas,
                    QStringLiteral(" ON CONFLICT (QueKey) DO UPDATE SET ") + columna + QStringLiteral(" = (ROUND(COALESCE(")
                        + actual + QStringLiteral(", 0) * 10000) + ROUND(excluded.") + columna
                        + QStringLiteral(" * 10000)) / 10000.0")))
                return fallo();
        }
    }
    return true;
}

// One call's writes in one transaction: they stand or fall together, but for what
// `conserva` (when given and set once the work ends) keeps after a failure.
template <typename Trabajo>
bool enTransaccionSumas(const Base& base, Trabajo trabajo, const bool* conserva = nullptr)
{
    // Stays open until the work has ended. A return without confirma() undoes what was written.
    Transaccion t(base.sesion());
    if (!t.activa()) {
        muestraErrorSumas();
        return false;
    }
    bool hecho = false;
    try {
        hecho = trabajo();
    } catch (const std::overflow_error&) {
        // Caught while `t` is still open. An inner transaction of the work has already been left
        // unconfirmed on the way out, so what `conserva` protects can still be confirmed below.
        hecho = falla(kErrDesbordamiento, QStringLiteral("Desbordamiento"));
    }
    // A failure ends here unless `conserva` is set. After an account move, the transaction is
    // confirmed although the work failed.
    if (!hecho && !(conserva && *conserva))
        return false;
    if (!t.confirma()) {
        muestraErrorSumas();
        return false;
    }
    // The result is that of the work, not of the confirmation, so a false can come with the
    // account move stored.
    return hecho;
}

} // namespace

// A false does not mean that nothing changed: the movement may already be on the account for
// prohibited movements. `*avisado` tells whether the cause was a movement that cannot be posted
// and whose message was given.
bool SumaMovto(qint32 recno, int signo, const QString& flag, const ConstantesSumaMovto& c, bool* avisado)
{
    Q_UNUSED(flag);
    bool sinUso = false;
    // The local stands in when the caller passes no pointer, so the code below can set the flag
    // without testing for null.
    bool& aviso = avisado ? *avisado : sinUso;
    aviso = false;
    const Base base = Estado().ConexionDalVex;
    if (!base.valida())
        return falla(kErrObjetoNoAsignado, QStringLiteral("Base de contabilidad no abierta"));
    if (!constantesValidas(c))
        return false;
    bool movido = false;
    // `movido` goes in by address because its value matters after the work has run, not when the
    // call is made.
    return enTransaccionSumas(base, [&] { return suma(base, recno, signo, c, aviso, movido); }, &movido);
}

// Takes lines that share one date. Unlike SumaMovto it passes no `conserva`, so one faulty line
// undoes the whole call, the account moves included.
bool SumaMovtosDeFecha(const QDate& chafe, const QList<LineaSumaMovto>& lineas, const ConstantesSumaMovto& c)
{
    const Base base = Estado().ConexionDalVex;
    if (!base.valida())
        return falla(kErrObjetoNoAsignado, QStringLiteral("Base de contabilidad no abierta"));
    if (!constantesValidas(c))
        return false;
    return enTransaccionSumas(base, [&] {
        QList<Escritura> escrituras;
        // The writing starts only when every line has been accepted and the moved accounts are
        // updated.
        return reuneLineas(base, chafe, lineas, c, escrituras) && escribe(base, escrituras);
    });
}

// Gathers the constants once, so that a caller posting many movements can pass the same set to
// each call.
std::optional<ConstantesSumaMovto> ConstantesSumaMovtoEmpresa(const QString& rutina)
{
    const ConstantesDalVex& k = Constantes();
    const auto limites = LimitesDeEjercicios();
    if (!limites) {
        // The error is left pending under the name of the calling routine, with no box shown here.
        PonErr(E_FAIL_, rutina, QStringLiteral("Constantes de contabilidad sin cargar"));
        return std::nullopt;
    }
    ConstantesSumaMovto c;
    c.LongCdCt = k.LongCdCt;
    c.LongCdSe = k.LongCdSe;
    // A length of 0 would cut each account to an empty title code and every ledger would seem
    // lost, so 4 is used when none is loaded.
    c.LongTit4 = k.LongTit4 > 0 ? k.LongTit4 : 4;
    c.AnnoEjerAnte = k.AnnoEjerAnte;
    c.AnnoEjerActu = k.AnnoEjerActu;
    // Text that is not a number gives 0, which constantesValidas refuses before anything is
    // posted.
    c.MesIniEjer = k.MesIniEjer.toInt();
    c.FechaIniEjerAnte = limites->iniAnte;
    c.FechaIniEjerActu = limites->iniActu;
    c.FechaTopeEjerActu = limites->tope;
    c.CtaMovtosProhibidos = VlrIniCtaMovtosProhibidos(QStringLiteral("G"));
    c.CtaPerdiGanan = VlrIniCtaPerdiGanan(QStringLiteral("G"));
    return c;
}

} // namespace velmor
