/*
 * Selects the bank-debited receipts of one property and stores the chosen ones in PreRbos. The
 * criteria are checked first, and that check can also delete the rows of an earlier preparation;
 * the search then turns movements into grid rows of texts, which can be sorted and totalled, and
 * the marked ones are finally written. The mark is the text DibujoCarita, compared by equality in
 * the totals and the writing. Accounts and movements are read through ConexionDalVex, properties
 * and owners through DaoBaseKum, and PreRbos lives in DaoBaseLiqDeFin.
 */
#include "receipts/FunSelecRbosBanco.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "properties/FunMayoresFinca.h"
#include "properties/SqlFincas.h"
#include "receipts/FunNorma19.h"
#include "receipts/SqlRecibos.h"

#include <QHash>
#include <algorithm>

namespace velmor
{

namespace
{

// Information box of the checks: the text as title, six line breaks before it.
void informa(const QString& t, int saltosDespues)
{
    MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(saltosDespues), vbInformation, t);
}

// Reads the first row into fila and shows the error itself when the read fails, so callers return
// without a second message. True with fila empty means the query ran and found nothing.
bool primera(const Base& b, const QString& sql, const QVariantList& v, std::optional<QVariantList>& fila)
{
    if (fincas::PrimeraFila(b, sql, v, fila))
        return true;
    MuestraErrorProducido();
    return false;
}

// Values come in the order of the SELECT: 0 the title, 1 the Nif, 2 the CCC; callers index them by
// position. An empty result is a missing account only while ok is true; otherwise the read failed.
std::optional<QVariantList> cuenta(const QString& cdCt, bool& ok)
{
    const Base& d = Estado().ConexionDalVex;
    std::optional<QVariantList> fila;
    ok = primera(d,
        QStringLiteral("SELECT TxCt, Nif, CCC FROM ") + recibos::Tabla(d, "Cuenta")
            + QStringLiteral(" WHERE CdCt = ?"),
        { cdCt }, fila);
    return fila;
}

// False covers two cases that ok tells apart: a property not found leaves ok true, a failed read
// leaves it false with its error already shown. sufijo is written only when the row exists.
bool existeFinca(const QString& cdFin, bool& ok, QVariant* sufijo = nullptr)
{
    const Base& k = Estado().DaoBaseKum;
    std::optional<QVariantList> fila;
    ok = primera(k,
        QStringLiteral("SELECT Sufijo FROM ") + recibos::Tabla(k, "Finca")
            + QStringLiteral(" WHERE CdFin = ?"),
        { cdFin }, fila);
    if (fila && sufijo)
        *sufijo = fila->value(0);
    return ok && fila;
}

// The empty mask, or a valid date.
bool fechaOMascara(const QString& t)
{
    return t == recibos::MascaraFechaVacia || LeeFecha(t).has_value();
}

} // namespace

// Fills what the form shows for a property code. rotulo carries either the account title or the
// reason why there is none, while hallada and conCuenta tell how far the lookup got: hallada stays
// true when an account is missing.
FincaSelec LeeFincaSelec(const QString& cdFin)
{
    FincaSelec f;
    if (cdFin.isEmpty()) {
        f.rotulo = QStringLiteral("Indicar Codigo Finca");
        return f;
    }
    bool ok = false;
    QVariant sufijo;
    if (!existeFinca(cdFin, ok, &sufijo)) {
        f.rotulo = ok ? QStringLiteral("Finca Inexistente") : Err().descripcion;
        return f;
    }
    f.hallada = true;
    f.sufijo = recibos::Texto(sufijo);
    // Both accounts must exist, but only the MayorFinca one supplies data. It goes last, so a
    // missing MayorClientes account ends the lookup with conCuenta still unset.
    for (const QString& mayor : { Mayores().MayorClientes, Mayores().MayorFinca }) {
        const QString cta = CodigoCuentaFinca(mayor, cdFin);
        const auto fila = cuenta(cta, ok);
        if (!ok) {
            f.rotulo = Err().descripcion;
            return f;
        }
        if (!fila) {
            f.rotulo = QStringLiteral("Cuenta ") + cta + QStringLiteral(" INEXISTENTE");
            return f;
        }
        if (mayor != Mayores().MayorFinca)
            continue;
        f.conCuenta = true;
        f.nif = fila->value(1);
        f.ccc = fila->value(2);
        f.rotulo = fila->value(0).isNull() ? QStringLiteral("Titulo Cuenta ") + cta + QStringLiteral(" con valor NULO")
                                           : fila->value(0).toString();
    }
    return f;
}

// Stops at the first failed check and returns the field to correct, or Ninguno when all pass. A
// failed read returns CdFin without a further box, since its error has been shown by then.
CampoSelec ControlaCriteriosSeleccion(const CriteriosSelec& c)
{
    const auto falla = [](const QString& t, CampoSelec campo, int saltos = 4) {
        informa(t, saltos);
        return campo;
    };
    // Tested before any query, because the account code and the deletion below are both built on
    // this code.
    if (c.cdFin.isEmpty())
        return falla(QStringLiteral("Indicar Codigo de la Finca"), CampoSelec::CdFin);
    bool ok = false;
    if (!existeFinca(c.cdFin, ok))
        return ok ? falla(QStringLiteral("Finca Inexistente"), CampoSelec::CdFin) : CampoSelec::CdFin;
    const QString cta = CodigoCuentaFinca(Mayores().MayorFinca, c.cdFin);
    const auto fila = cuenta(cta, ok);
    if (!ok)
        return CampoSelec::CdFin;
    if (!fila)
        return falla(QStringLiteral("Cuenta ") + cta + QStringLiteral(" INEXISTENTE"), CampoSelec::CdFin);
    // Nif, CCC and title must not be NULL here, whereas LeeFincaSelec accepts such an account and
    // only labels a NULL title.
    if (fila->value(1).isNull())
        return falla(QStringLiteral("Nif Cuenta ") + cta + QStringLiteral(" con valor NULO"), CampoSelec::CdFin);
    if (fila->value(2).isNull())
        return falla(QStringLiteral("CCC Cuenta ") + cta + QStringLiteral(" con valor NULO"), CampoSelec::CdFin);
    if (fila->value(0).isNull())
        return falla(QStringLiteral("Titulo Cuenta ") + cta + QStringLiteral(" con valor NULO"), CampoSelec::CdFin);
    // An earlier preparation of the property, dropped on Yes before the type and dates are checked.
    const Base& liq = Estado().DaoBaseLiqDeFin;
    const QString donde = QStringLiteral(" WHERE CdFin = ?");
    std::optional<QVariantList> n;
    if (!primera(liq, QStringLiteral("SELECT COUNT(*) FROM ") + recibos::Tabla(liq, "PreRbos") + donde,
            { c.cdFin }, n)
        || !n)
        return CampoSelec::CdFin;
    const int preparados = n->value(0).toInt();
    if (preparados > 0) {
        const QString t = QStringLiteral("Hay ") + QString::number(preparados) + QStringLiteral(" Recibos Preparados Anteriormente");
        if (MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(5) + QStringLiteral("Antes de Seguir, ¿Anula esa Preparacion?")
                    + SaltosDeLinea(6),
                vbYesNo + vbQuestion, t)
            != vbYes)
            return falla(t, CampoSelec::CdFin);
        bool borrado = false;
        {
            // The inner block ends the transaction object before any error box waits for the user.
            // borrado becomes true only if the transaction opened, the DELETE ran and the commit
            // succeeded, in that order.
            Transaccion tr(liq.sesion());
            borrado = tr.activa()
                && Ejecuta(
                    liq, QStringLiteral("DELETE FROM ") + recibos::Tabla(liq, "PreRbos") + donde, { c.cdFin })
                && tr.confirma();
        }
        if (!borrado) {
            MuestraErrorProducido();
            return CampoSelec::CdFin;
        }
    }
    // contains() is true for an empty text, so the isEmpty() test is what rejects a blank type.
    // Only the first letter counts, and in capitals: "ORD" passes as "O", "o" does not.
    if (!QStringLiteral("TOED").contains(c.tipLiq.left(1)) || c.tipLiq.isEmpty())
        return falla(QStringLiteral("Liquidaciones solo 'O'rdinarias, 'E'xtraordinarias, 'D'eposito o 'T'ODAS"),
            CampoSelec::TipLiq);
    if (!fechaOMascara(c.desde))
        return falla(QStringLiteral("Indicar Fecha Inicial de los Recibos y/o Facturas"), CampoSelec::Desde, 8);
    if (!fechaOMascara(c.hasta))
        return falla(QStringLiteral("Indicar Fecha Final de los Recibos y/o Facturas"), CampoSelec::Hasta, 8);
    const auto desde = LeeFecha(c.desde), hasta = LeeFecha(c.hasta);
    // The order is compared only when both ends are dates; an empty mask passed the tests above
    // and leaves its side without a value to compare.
    if (desde && hasta && *desde > *hasta)
        return falla(QStringLiteral("Fecha Inicial posterior a la Fecha Final"), CampoSelec::Desde, 8);
    return CampoSelec::Ninguno;
}

// Builds one grid row per movement paid through the bank. The criteria are not checked again, so
// ControlaCriteriosSeleccion must have passed: with an empty cdFin the account prefix would match
// the owners of every property. False means that there is nothing to show or that the user gave
// up.
bool BuscaRecibosDomiciliados(const CriteriosSelec& c, QList<FilaSelec>& filas)
{
    const Base& d = Estado().ConexionDalVex;
    const Base& kum = Estado().DaoBaseKum;
    QString sql = QStringLiteral("SELECT RECNO, CdCt, TipVto, Chafe, Pts FROM ") + recibos::Tabla(d, "Movtos")
        + QStringLiteral(" WHERE ") + fincas::CondicionEmpieza(QStringLiteral("CdCt"))
        + QStringLiteral(" AND CSiCan = 'P' AND DoH = 'D'");
    QVariantList v { fincas::PatronEmpieza(Mayores().MayorPropietario + c.cdFin) };
    // A type beginning with T means all of them, so no condition is added; any other type filters
    // TipVto by its beginning.
    if (!c.tipLiq.startsWith(u'T')) {
        sql += QStringLiteral(" AND ") + fincas::CondicionEmpieza(QStringLiteral("TipVto"));
        v << fincas::PatronEmpieza(c.tipLiq);
    }
    recibos::LimitaFechas(sql, v, QStringLiteral("Chafe"), c.desde, c.hasta);
    if (!c.cdDo.isEmpty()) {
        sql += QStringLiteral(" AND ") + fincas::CondicionEmpieza(QStringLiteral("CdDo"));
        v << fincas::PatronEmpieza(c.cdDo);
    }
    fincas::Filas movtos;
    if (!recibos::LeeElegidos(d, sql, v, QStringLiteral("Recibo"), movtos))
        return false;
    // The owners of the property in one read, keyed as the engine compares codes.
    fincas::Filas propis;
    if (!fincas::LeeFilas(kum,
            QStringLiteral(
                "SELECT CdFin, CdPro, PagoLiqOrdi, PagoLiqExtr, PagoLiqDepo, EnvRbPropi, EnvRbCorre, "
                "TituCtaPropi, CccCtaPropi, TituCtaCorre, CccCtaCorre FROM ")
                + recibos::Tabla(kum, "Propi") + QStringLiteral(" WHERE ")
                + fincas::CondicionEmpieza(QStringLiteral("CdFin")),
            { fincas::PatronEmpieza(c.cdFin.left(3)) }, propis)) {
        MuestraErrorProducido();
        return false;
    }
    QHash<QString, QVariantList> propi;
    for (const QVariantList& p : propis.filas) {
        // The key joins property and owner in lower case, so "01A" and "01a" meet. The first row
        // of a repeated key is kept.
        const QString clave = (recibos::Texto(p.value(0)) + u'|' + recibos::Texto(p.value(1))).toLower();
        // mid(2) drops the two code columns, so from here on index 0 is PagoLiqOrdi, 3 EnvRbPropi
        // and 8 CccCtaCorre. A change to the SELECT list must be carried into the indexes used
        // below.
        if (!propi.contains(clave))
            propi.insert(clave, p.mid(2));
    }
    const QString carita = Constantes().DibujoCarita;
    // Cleared only once both reads have succeeded, so a failed read leaves the caller's list as it
    // was. Giving up at the question below leaves it partly filled.
    filas.clear();
    for (const QVariantList& m : movtos.filas) {
        const QString cdCt = recibos::Texto(m.value(1));
        // The account code holds the property at positions 4 to 6 and the owner at 7 to 9:
        // "4300012005" gives the key "012|005".
        const auto hallado = propi.constFind((cdCt.mid(4, 3) + u'|' + cdCt.mid(7, 3)).toLower());
        if (hallado == propi.cend()) {
            const QString t = QStringLiteral("¿Desea Continuar?");
            // Asked again for each movement whose owner is not found. Yes skips just that
            // movement; any other answer, No being the default button, abandons the search.
            if (MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Propietario DESAPARECIDO") + SaltosDeLinea(3)
                        + QString(17, u' ') + t + SaltosDeLinea(5),
                    vbYesNo + vbQuestion + vbDefaultButton2, t)
                != vbYes)
                return false;
            continue;
        }
        const QVariantList& p = *hallado;
        const QString tipVto = recibos::Texto(m.value(2));
        // Picks the payer column by the movement's type: "D" reads PagoLiqDepo, "E" PagoLiqExtr,
        // anything else PagoLiqOrdi. With "E" and a "P" in PagoLiqExtr, the row uses EnvRbPropi,
        // TituCtaPropi and CccCtaPropi (3, 5, 6); without the "P", the Corre columns (4, 7, 8).
        const int pagador = tipVto == QLatin1String("D") ? 2 : tipVto == QLatin1String("E") ? 1 : 0;
        const bool propio = recibos::Texto(p.value(pagador)) == QLatin1String("P");
        // Receipts whose sending code does not begin with B are left out without a message, which
        // is how the list can end up empty although movements were found.
        if (!recibos::Texto(p.value(propio ? 3 : 4)).startsWith(u'B'))
            continue;
        FilaSelec f(NumColsSelec);
        f[SelRecno] = QString::number(m.value(0).toLongLong());
        f[SelCodCta] = cdCt;
        f[SelDiaMovto] = FechaLarga(FechaDe(m.value(3)));
        f[SelTV] = tipVto;
        f[SelImporte] = FormateaImporte(m.value(4).isNull() ? Importe() : ImporteDe(m.value(4)));
        f[SelTitCta] = recibos::Texto(p.value(propio ? 5 : 7));
        f[SelCCC] = recibos::Texto(p.value(propio ? 6 : 8));
        QString error;
        if (f[SelTitCta].isEmpty())
            error += QStringLiteral("Cuenta de Pago sin Titular. ");
        if (f[SelCCC].isEmpty())
            error += QStringLiteral("Cuenta de Pago sin CCC. ");
        f[SelError] = error;
        // A row with an error stays in the list so that its reason can be read, but it is never
        // marked here, even when incluidos asks for every row to start marked.
        f[SelMarca] = error.isEmpty() && c.incluidos ? carita : QString();
        filas << f;
    }
    if (filas.isEmpty()) {
        const QString t = QStringLiteral("No existen Recibos Domiciliados entre los seleccionados");
        MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(7), vbInformation, t);
        return false;
    }
    return true;
}

// Sorts by building a text key per row, so that one plain text comparison serves dates, amounts
// and texts. The key is also left in column colOrden of each returned row, overwriting what was
// there.
QList<QStringList> OrdenaFilas(QList<QStringList> filas, int col, ClaseOrden clase, int colOrden)
{
    QList<QPair<QString, int>> claves;
    for (int i = 0; i < filas.size(); ++i) {
        const QString& t = filas[i][col];
        QString clave;
        if (clase == ClaseOrden::Fecha) {
            const auto d = LeeFecha(t);
            // Year first makes text order equal to date order. A text that is not a date gets
            // eight blanks and so sorts before every date.
            clave = d ? d->toString(QStringLiteral("yyyyMMdd")) : QString(8, u' ');
        } else if (clase == ClaseOrden::Importe) {
            // Offset so that negatives sort first.
            const qint64 d = LeeImporte(t).value_or(Importe()).diezmilesimas();
            // Amounts are compared in ten-thousandths, right-aligned to 32 places so that the
            // digits line up. With the offset of 4611686018427387904, -1.00 becomes
            // 4611686018427377904 and sorts before zero, with no minus sign in the key. An
            // unreadable amount counts as zero.
            clave = QStringLiteral("%1").arg(d + (qint64(1) << 62), 32, 10, QChar(u' '));
        } else {
            clave = t.toUpper().leftJustified(64, u' ');
        }
        // The seven-digit row number breaks ties, so rows with equal values keep their incoming
        // order although std::sort is not stable: row 2 ends in 0000002 and row 10 in 0000010.
        clave += QStringLiteral("%1").arg(i + 1, 7, 10, QChar(u'0'));
        filas[i][colOrden] = clave;
        claves << qMakePair(clave, i);
    }
    std::sort(claves.begin(), claves.end());
    QList<QStringList> r;
    r.reserve(claves.size());
    for (const auto& c : claves)
        r << filas[c.second];
    return r;
}

// When the current row has an error, its text takes the place of the totals. An index outside the
// list, such as -1, simply gives the totals.
QString TotalesSeleccion(const QList<FilaSelec>& filas, int filaActual)
{
    if (filaActual >= 0 && filaActual < filas.size() && !filas.at(filaActual).value(SelError).isEmpty())
        return filas.at(filaActual).value(SelError);
    const QString carita = Constantes().DibujoCarita;
    int n = 0;
    Importe total;
    for (const FilaSelec& f : filas)
        if (!carita.isEmpty() && f.value(SelMarca) == carita) {
            ++n;
            total += LeeImporte(f.value(SelImporte)).value_or(Importe());
        }
    return QStringLiteral("Seleccionados ") + QString::number(n) + QStringLiteral(" por ") + FormateaImporte(total) + u' '
        + Constantes().TxMonedaBase;
}

// Writes the marked rows and returns how many were stored, or -1 after showing an error. A stop
// asked for by sigue is not a failure: the count so far is returned. With -1, rows may already
// have been written.
int GrabaRecibosPreparados(const QList<FilaSelec>& filas, const QString& tipLiq, const std::function<bool(int)>& sigue)
{
    const Base& d = Estado().ConexionDalVex;
    const Base& liq = Estado().DaoBaseLiqDeFin;
    const QString carita = Constantes().DibujoCarita;
    // Clears any older error, so that a zero number at the end means the failure left no
    // description and a general one must be supplied.
    LimpiaErr();
    int escritas = 0;
    // Each row is stored as it is written: a stop or a failure keeps the rows before it.
    fincas::Preparada movto(d,
        QStringLiteral("SELECT CdCt FROM ") + recibos::Tabla(d, "Movtos") + QStringLiteral(" WHERE RECNO = ?"));
    fincas::Preparada alta(liq,
        QStringLiteral("INSERT INTO ") + recibos::Tabla(liq, "PreRbos")
            + QStringLiteral(" (RcnoMvto, TipLiq, CdFin, CdPro) VALUES (?, ?, ?, ?)"));
    // A receipt another workstation has prepared meanwhile is not prepared twice.
    fincas::Preparada ya(liq,
        QStringLiteral("SELECT COUNT(*) FROM ") + recibos::Tabla(liq, "PreRbos") + QStringLiteral(" WHERE RcnoMvto = ?"));
    // All three statements must be ready before the first row is touched; otherwise the loop is
    // skipped and the failure is reported below.
    bool hecho = movto.valida() && alta.valida() && ya.valida();
    for (int i = 0; hecho && i < filas.size(); ++i) {
        // Called with the index of every row reached, marked or not, so it can serve to show
        // progress as well as to stop.
        if (sigue && !sigue(i))
            break;
        const FilaSelec& f = filas.at(i);
        // Without the isEmpty() test, an empty DibujoCarita would equal the blank mark of unmarked
        // rows and all of them would be written.
        if (carita.isEmpty() || f.value(SelMarca) != carita)
            continue;
        const qint32 recno = f.value(SelRecno).toInt();
        if (!ya.ejecuta({ recno })) {
            hecho = false;
            break;
        }
        const bool preparado = ya.q().next() && ya.q().value(0).toInt() > 0;
        // The result is released before the same statement runs again for the next row; the
        // movement query below does likewise on both of its paths.
        ya.q().finish();
        if (preparado)
            continue;
        if (!movto.ejecuta({ recno })) {
            hecho = false;
            break;
        }
        // A movement that no longer exists is passed over.
        if (!movto.q().next()) {
            movto.q().finish();
            continue;
        }
        const QString cdCt = movto.q().value(0).toString();
        movto.q().finish();
        // Property and owner are cut from the account just read in Movtos, not from the grid text,
        // at the same positions the search uses: "4300012005" stores "012" and "005". Of the type
        // only the first letter is kept.
        if (!alta.ejecuta({ recno, tipLiq.left(1), cdCt.mid(4, 3), cdCt.mid(7, 3) })) {
            hecho = false;
            break;
        }
        ++escritas;
    }
    if (!hecho) {
        if (Err().numero == 0)
            PonErr(E_FAIL_, QStringLiteral("frmSelecRbosBanco"), QStringLiteral("No se han grabado los recibos"));
        MuestraErrorProducido();
        return -1;
    }
    return escritas;
}

// Returns the Nif of the active company, or nothing after a message. A failed read shows its own
// error first and then the same closing message as a company that is not found.
std::optional<QString> NifEmpresaActiva()
{
    const Base& v = Estado().ConexionVelmor;
    if (v.valida()) {
        bool ok = false;
        const QVariant n = ValorUnico(v,
            QStringLiteral("SELECT EM_Nif FROM ") + v.tabla(QStringLiteral("Nw_Empresas"))
                + QStringLiteral(" WHERE EM_KeyEmp = ?"),
            { Estado().KeyEmpActiva }, &ok);
        if (ok && n.isValid())
            return n.toString();
        if (!ok)
            MuestraErrorProducido();
    }
    MuestraMensaje(QStringLiteral("Empresa ") + Estado().KeyEmpActiva + QStringLiteral(" ha desaparecido "), vbCritical);
    return std::nullopt;
}

// Gives a text to display in every case: the name or the reason there is none. When several rows
// share the Nif, the first by DN_CdPais and then CdDir is used; a failed query reads the same as a
// Nif not found.
QString TextoNifDirectorio(const QString& nif)
{
    const Base& v = Estado().ConexionVelmor;
    std::optional<QSqlQuery> q = Consulta(v,
        QStringLiteral("SELECT DN_TxNif FROM ") + v.tabla(QStringLiteral("DatNif"))
            + QStringLiteral(" WHERE DN_Nif = ? ORDER BY DN_CdPais, CdDir"),
        { nif });
    if (!q || !q->next())
        return QStringLiteral("Texto o Nombre NIF inexistente");
    if (q->value(0).isNull())
        return QStringLiteral("Nombre NIF con valor Nulo");
    return q->value(0).toString();
}

} // namespace velmor
