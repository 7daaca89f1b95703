/*
 * Fills the accounting inquiries' work tables from movement records already read, and puts the
 * movements table in a new order. A window first creates its table with PreparaComodoConsulta; a
 * fill then builds all its rows in memory, running the balance as it goes, and writes them through
 * escribeComodo in one transaction. Values and field names are matched by position, so the two
 * lists must change together. OrdenaComodoMV works on the rows already written, giving them new
 * VM_index keys and balances.
 */
#include "ledger/ComodosConsultas.h"

#include "accounting/ConstantesDalVex.h"
#include "accounting/FunDimeTextos.h"
#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "reports/ComodosListado.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velmor
{

namespace
{

QString n(int v) { return QString::number(v); }

QList<QStringList> camposInforme(bool conSuRefer)
{
    const ConstantesDalVex& k = Constantes();
    QList<QStringList> c = { { "C", "10", "1" }, { "NdAS", "7", "10" }, { "Cuenta", "10", n(k.LongCdCt) },
        { "Texto_Cuenta", "10", n(k.LongTxCt) }, { "Fe_Asto", "8", "10" }, { "Seccion", "10", n(k.LongCdSe) },
        { "Destino", "10", n(k.LongCdCt) }, { "CC", "10", n(k.LongCdCo) }, { "Concepto", "10", n(k.LongTxCo) },
        { "Documento", "10", n(k.LongCdDo) }, { "F_Docum", "8", "10" }, { "F_Cancel", "8", "10" },
        { "Vencimto", "8", "10" }, { "TV", "10", "2" } };
    // SuRefer goes between TV and the amounts, the same place RellenaComodoEX gives its value.
    if (conSuRefer)
        c.append({ "SuRefer", "10", n(k.LongTxCo) });
    c += QList<QStringList> { { "ImporteD", "7", "12" }, { "ImporteH", "7", "12" }, { "ImporteS", "7", "12" },
        { "VM_Codigo", "10", n(k.LongCdCt) }, { "VM_index", "10", "50" }, { "VM_linea", "10", "2" },
        { "VM_lineaini", "5", "4" }, { "VM_lineafin", "5", "4" }, { "VM_nivtot", "3", "2" } };
    return c;
}

QVariant nulo() { return QVariant(); }

// A null field stays null instead of becoming an empty text. A negative largo means no cut;
// otherwise the text is shortened to largo characters, so that it fits the field's length.
QVariant texto(const QSqlRecord& r, const char* campo, int largo = -1)
{
    const QVariant v = r.value(QLatin1String(campo));
    if (v.isNull())
        return nulo();
    return largo < 0 ? v.toString() : v.toString().left(largo);
}

// A value that gives no valid date is written as null.
QVariant fecha(const QSqlRecord& r, const char* campo)
{
    const QDate d = FechaDe(r.value(QLatin1String(campo)));
    return d.isValid() ? QVariant(d) : nulo();
}

// Writes the rows into a work table in one transaction, quietly leaving out the rows
// the table refuses; with hastaRehusada the rows after the first refused one too.
bool escribeComodo(const QString& tabla, const QStringList& campos, const QList<QVariantList>& filas, bool hastaRehusada)
{
    const Base& b = Estado().BaseComodos;
    Transaccion t(b.sesion());
    if (!t.activa()) {
        MuestraErrorProducido();
        return false;
    }
    InsertaFilasAceptadas(b, tabla, campos, filas, hastaRehusada);
    // Refused rows are expected here, so any error they left is cleared before the commit, whose
    // own failure is the one to be shown.
    LimpiaErr();
    if (!t.confirma()) {
        MuestraErrorProducido();
        return false;
    }
    return true;
}

// Same order as the values of valoresInforme. RellenaComodoEX also counts on Fe_Asto being at
// position 4 and Concepto at 8, counted from 0.
const QStringList kCamposInforme = { "C", "NdAS", "Cuenta", "Texto_Cuenta", "Fe_Asto", "Seccion", "Destino", "CC",
    "Concepto", "Documento", "F_Docum", "F_Cancel", "Vencimto", "TV" };

// Fields 1 to 14 of the statement and document tables.
QVariantList valoresInforme(const QSqlRecord& r)
{
    const ConstantesDalVex& k = Constantes();
    const QVariant ndas = r.value(QStringLiteral("NdAs"));
    // Only the concept is cut to length here. The entry number goes in as a double, and a null one
    // stays null rather than turning into 0.
    return { texto(r, "CSiCan"), ndas.isNull() ? nulo() : QVariant(ndas.toDouble()), texto(r, "CdCt"),
        texto(r, "TxTer"), fecha(r, "Chafe"), texto(r, "CdSe"), texto(r, "Dstn"), texto(r, "CdCo"),
        texto(r, "TxCo", k.LongTxCo), texto(r, "CdDo"), fecha(r, "EfDo"), fecha(r, "EfCan"), fecha(r, "Vto"),
        texto(r, "TipVto") };
}

// Debit and credit fields of a movement; the balance follows them. Only "D" is a
// debit: a movement without a side is a credit.
QVariantList importes(const QSqlRecord& r, Importe& saldo)
{
    // The caller's saldo is changed, so this must run once per movement and in order. From a
    // balance of 100, a "D" of 30 gives 30, null, 130; a following credit of 50 gives null, 50,
    // 80. A movement with no amount leaves both sides null and repeats the balance.
    const std::optional<Importe> pts = ImporteMovto(r);
    QVariant debe, haber;
    if (r.value(QStringLiteral("DoH")).toString() == QLatin1String("D")) {
        if (pts) {
            debe = pts->aDouble();
            saldo += *pts;
        }
    } else if (pts) {
        haber = pts->aDouble();
        saldo -= *pts;
    }
    return { debe, haber, saldo.aDouble() };
}

// Keys are compared as text. Counters start above 100000, so all have six digits up to 999999 and
// their text order equals their numeric order.
QString clave(int contador) { return QLatin1Char(' ') + QString::number(contador); }

} // namespace

QList<QStringList> CamposComodoEX() { return camposInforme(true); }
QList<QStringList> CamposComodoDO() { return camposInforme(false); }

QList<QStringList> CamposComodoMV()
{
    const ConstantesDalVex& k = Constantes();
    return { { "C", "10", "1" }, { "NdAS", "4", "10" }, { "Cuenta", "10", n(k.LongCdCt) },
        { "Texto_Cuenta", "10", n(k.LongTxCt) }, { "Fe_Asto", "8", "10" }, { "Seccion", "10", n(k.LongCdSe) },
        { "Destino", "10", n(k.LongCdCt) }, { "CC", "10", n(k.LongCdCo) }, { "Concepto", "10", n(k.LongTxCo) },
        { "Documento", "10", n(k.LongCdDo) }, { "F_Docum", "8", "10" }, { "F_Cancel", "8", "10" },
        { "NdCancel", "10", "10" }, { "Vencimto", "8", "10" }, { "TV", "10", "2" }, { "SuRefer", "10", n(k.LongTxCo) },
        { "ImporteD", "7", "12" }, { "ImporteH", "7", "12" }, { "ImporteS", "7", "12" },
        { "VM_Codigo", "10", n(k.LongCdCt) }, { "VM_index", "10", "50" }, { "VM_linea", "10", "2" },
        { "VM_lineaini", "5", "4" }, { "VM_lineafin", "5", "4" }, { "VM_nivtot", "3", "2" } };
}

ComodoConsulta PreparaComodoConsulta(const QString& tabla, const QList<QStringList>& campos)
{
    if (!AbreBaseComodos()) {
        MuestraCaja(QStringLiteral("NO PUDIERON GENERARSE LAS TABLAS PARA LISTADOS"), vbOKOnly + vbCritical,
            QStringLiteral("ERROR TABLAS GENERACION DE LISTADOS"));
        return ComodoConsulta::SinBase;
    }
    if (!CreaTablaComodo(tabla, campos, { { tabla, QStringLiteral("VM_INDEX"), QStringLiteral("1"), QStringLiteral("1") } }))
        return ComodoConsulta::SinTabla;
    return ComodoConsulta::Creada;
}

bool RellenaComodoEX(const QList<QSqlRecord>& rs, const QString& saldoRejilla, const QDate& fecha)
{
    // Kept apart from saldo, so that a text that is no amount can be told from a balance of zero
    // further down.
    const std::optional<Importe> inicial = LeeImporte(saldoRejilla);
    Importe saldo = inicial.value_or(Importe());
    int contador = 100000;
    const int largo = Constantes().LongTxCo;
    QList<QVariantList> filas;
    for (const QSqlRecord& r : rs) {
        ++contador;
        filas.append(valoresInforme(r) << texto(r, "SuRefer", largo) << importes(r, saldo) << clave(contador));
    }
    // An opening balance that does not read as an amount leaves the table empty.
    if (filas.isEmpty() || !inicial)
        return true;
    QVariantList apertura;
    // The 14 report fields plus SuRefer, ImporteD and ImporteH make 17 nulls; the balance and the
    // key added below complete the 19 fields of the insert.
    for (int i = 0; i < kCamposInforme.size() + 3; ++i)
        apertura << nulo();
    apertura[4] = fecha.isValid() ? QVariant(fecha) : nulo();
    apertura[8] = QStringLiteral("Saldo Anterior");
    // The key " 0" sorts before " 100001", so the opening row comes first. It is also inserted
    // first, so if the table refuses it no movement is written.
    filas.prepend(apertura << inicial->aDouble() << QStringLiteral(" 0"));
    return escribeComodo(QStringLiteral("ComodoEX"),
        QStringList(kCamposInforme) << "SuRefer" << "ImporteD" << "ImporteH" << "ImporteS" << "VM_index", filas, true);
}

bool RellenaComodoDO(const QList<QSqlRecord>& rs)
{
    Importe saldo;
    QList<QVariantList> filas;
    for (const QSqlRecord& r : rs) {
        // RECNO 42 becomes "0000042". The zeros make text order follow the number; a RECNO of more
        // than seven digits is not cut and would sort out of place. The key comes from the record,
        // not from a counter, so a repeated RECNO gives a repeated key.
        const QString k = QStringLiteral("%1").arg(r.value(QStringLiteral("RECNO")).toLongLong(), 7, 10, QLatin1Char('0'));
        filas.append(valoresInforme(r) << importes(r, saldo) << k);
    }
    return escribeComodo(QStringLiteral("ComodoDO"),
        QStringList(kCamposInforme) << "ImporteD" << "ImporteH" << "ImporteS" << "VM_index", filas, true);
}

bool RellenaComodoMV(const QList<QSqlRecord>& rs, const FiltrosMovtos& f)
{
    // The copy never stops on a row: one the base refuses is left out, and the counter
    // and the balance go on.
    Importe saldo;
    int contador = 100000;
    const int largo = Constantes().LongTxCo;
    QHash<QString, QString> nombres; // account names read once each
    QList<QVariantList> filas;
    for (const QSqlRecord& r : rs) {
        // Skipped before the counter and the balance are touched: filtered movements leave no gap
        // in the keys and do not count in ImporteS.
        if (!PasaFiltrosMovto(r, f))
            continue;
        const QString cdct = r.value(QStringLiteral("CdCt")).toString();
        auto it = nombres.find(cdct);
        // An account without a name is stored as an empty text, so it is not looked up again
        // either.
        if (it == nombres.end())
            it = nombres.insert(cdct, DimeTxCuenta(cdct).value_or(QString()));
        const QVariant ndas = r.value(QStringLiteral("NdAs"));
        const QVariant cancel = r.value(QStringLiteral("NdCancel"));
        ++contador;
        // NdCancel is a text field here, so it is padded to nine digits, 123 becoming "000000123";
        // sorting by it then follows the number. This list has NdCancel between F_Cancel and
        // Vencimto, which is why valoresInforme cannot be used.
        filas.append(QVariantList { texto(r, "CSiCan"), ndas.isNull() ? nulo() : QVariant(ndas.toLongLong()),
                         texto(r, "CdCt"), *it, fecha(r, "Chafe"), texto(r, "CdSe"), texto(r, "Dstn"), texto(r, "CdCo"),
                         texto(r, "TxCo", largo), texto(r, "CdDo"), fecha(r, "EfDo"), fecha(r, "EfCan"),
                         cancel.isNull() ? nulo()
                                         : QVariant(QStringLiteral("%1").arg(cancel.toLongLong(), 9, 10, QLatin1Char('0'))),
                         fecha(r, "Vto"), texto(r, "TipVto"), texto(r, "SuRefer", largo) }
            << importes(r, saldo) << clave(contador));
    }
    return escribeComodo(QStringLiteral("ComodoMV"),
        { "C", "NdAS", "Cuenta", "Texto_Cuenta", "Fe_Asto", "Seccion", "Destino", "CC", "Concepto", "Documento",
            "F_Docum", "F_Cancel", "NdCancel", "Vencimto", "TV", "SuRefer", "ImporteD", "ImporteH", "ImporteS",
            "VM_index" },
        filas, false);
}

TablaClasificacion ClasificacionMovimientos()
{
    TablaClasificacion t;
    // Titles and fields are paired by position, seven of each, and the last index, 6, is also held
    // in the structure's two Ultimo members. A new order needs a change in all of these places.
    t.TitulosClasificacion = { "Por Documento", "Por Fechas", "Por Numero Asiento", "Por Concepto", "Por su referencia",
        "Por Cuenta", "Por numeroCancelacion" };
    t.CamposClasificacion = { "Documento", "Fe_Asto", "Ndas", "Concepto", "Surefer", "VM_Codigo", "NdCancel" };
    return t;
}

bool OrdenaComodoMV(const QString& campo)
{
    // The field must be one of the offered keys: it goes into the statement's text.
    if (!ClasificacionMovimientos().CamposClasificacion.contains(campo, Qt::CaseInsensitive))
        return false;
    const Base& b = Estado().BaseComodos;
    const QString tabla = b.tabla(QStringLiteral("ComodoMV"));
    auto q = Consulta(b,
        QStringLiteral("SELECT VM_index, ImporteD, ImporteH FROM ") + tabla + QStringLiteral(" ORDER BY ") + campo
            + QStringLiteral(", VM_index"));
    if (!q) {
        MuestraErrorProducido();
        return false;
    }
    struct Fila {
        QString clave;
        QVariant debe, haber;
    };
    QList<Fila> filas;
    // All rows are read into memory before the first update, because the updates change VM_index,
    // which this query sorts by.
    while (q->next())
        filas.append({ q->value(0).toString(), q->value(1), q->value(2) });
    // Ends the reading before the transaction starts writing to the same table.
    q.reset();
    Transaccion t(b.sesion());
    QSqlQuery u(b.db());
    bool ok = t.activa()
        && u.prepare(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET VM_index = ?, ImporteS = ? WHERE VM_index = ?"));
    // Keys moved aside first, so that no new key meets an old one.
    for (int pasada = 0; ok && pasada < 2; ++pasada) {
        // Starts from zero in each pass, so the second writes the same balances as the first.
        Importe saldo;
        for (int i = 0; ok && i < filas.size(); ++i) {
            const Fila& f = filas.at(i);
            if (!f.debe.isNull())
                saldo += ImporteDe(f.debe);
            if (!f.haber.isNull())
                saldo -= ImporteDe(f.haber);
            const QString nueva = clave(100001 + i);
            u.bindValue(0, pasada == 0 ? QStringLiteral("~") + f.clave : nueva);
            u.bindValue(1, saldo.aDouble());
            u.bindValue(2, pasada == 0 ? f.clave : QStringLiteral("~") + f.clave);
            // The first failed update ends both loops, and the transaction is then not confirmed.
            ok = u.exec();
        }
    }
    // If the transaction did not start, u carries no error of its own, and nothing is put over the
    // one already recorded.
    if (!ok && u.lastError().isValid())
        PonErrDeSql(u.lastError());
    if (!ok || !t.confirma()) {
        MuestraErrorProducido();
        return false;
    }
    return true;
}

} // namespace velmor
