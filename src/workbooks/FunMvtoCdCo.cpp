/*
 * Lists one property's movements grouped by concept, from the accounting query to the formatted
 * Excel sheet. GeneraComodoCdCo turns the records from BuscaMovtosCdCo into a scratch table and
 * hands its name back by reference; GeneraTotalesCdCo then adds the totals to that table, and
 * GeneraHojaMvtoCdCo prints it. The steps are tied together by VM_Index, a 100-character key whose
 * last character separates detail rows from totals. Reading, writing and sheet filling are
 * delegated to the helpers of the collection-key listing.
 */
#include "workbooks/FunMvtoCdCo.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunParciales.h"
#include "core/FunTablaTemporal.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "properties/FunKum.h"
#include "properties/SqlFincas.h"

#include <QDate>

namespace velmor
{

namespace
{

const QString kVentanaCdCo = QStringLiteral("frmImpreMvtoCdCo");

// Serves both as the width of the CdCo column and as the key length where subtotals break, so the
// two always agree. A configured length of zero or less falls back to 2.
int largoCdCo() { return Constantes().LongCdCo > 0 ? Constantes().LongCdCo : 2; }

} // namespace

std::optional<FalloMvto> CompruebaMvtoCdCo(const PeticionMvtoClvCob& p)
{
    // The shared check refuses an unknown collection key and the default order of -1. Neither
    // applies here, so a copy with neutral values is checked and the caller's request stays
    // untouched.
    PeticionMvtoClvCob q = p;
    q.clvCob.clear();
    q.orden = 0;
    return CompruebaMvtoClvCob(q);
}

bool BuscaMovtosCdCo(const PeticionMvtoClvCob& p, QList<QSqlRecord>& movtos)
{
    // Sorting by CdCo first keeps equal concepts adjacent, which lets GeneraComodoCdCo look each
    // one up once per run of rows. The account must match exactly, not by prefix.
    return LeeMovtos(p, QStringLiteral("CdCt = ?"), MayorFincaKum() + p.cdFin, QStringLiteral("CdCo, Chafe, Recno"), movtos);
}

bool GeneraComodoCdCo(const PeticionMvtoClvCob& p, const QList<QSqlRecord>& movtos, QString& tabla)
{
    const Base& c = Estado().BaseComodos;
    const Base& kum = Estado().DaoBaseKum;
    // Both text columns get ten characters more than the source field, counted as at least 20: a
    // field of 15 gives 30, one of 40 gives 50.
    const int largoTxCo = qMax(TamanoCampo(Estado().ConexionDalVex, QStringLiteral("Movtos"), QStringLiteral("TxCo")), 20) + 10;
    const auto ins = CreaComodoMvto(tabla,
        { { QStringLiteral("CdCo"), QStringLiteral("text"), largoCdCo(), {} },
            { QStringLiteral("Fecha"), QStringLiteral("date"), 0, {} },
            { QStringLiteral("TxCoKum"), QStringLiteral("text"), largoTxCo, {} },
            { QStringLiteral("TxCoDalVex"), QStringLiteral("text"), largoTxCo, {} } });
    if (!ins)
        return false;
    // A starting value unlike an expected code, so that the first coded movement triggers a
    // lookup.
    QString previo = QStringLiteral("MelMel");
    QString texto;
    for (const QSqlRecord& m : movtos) {
        const QVariant cdCo = m.value(QStringLiteral("CdCo"));
        // Null and empty codes both reset previo, so they share one blank sort key and differ only
        // in their text. The next real code then differs from previo and is looked up again.
        if (cdCo.isNull()) {
            previo.clear();
            texto = QStringLiteral("Código Concepto Nulo");
        } else if (cdCo.toString().isEmpty()) {
            previo.clear();
            texto = QStringLiteral("Movimiento sin Código de Concepto");
        } else if (cdCo.toString() != previo) {
            previo = cdCo.toString();
            auto q = Consulta(kum,
                QStringLiteral("SELECT TxCoKUM FROM ") + kum.tabla(QStringLiteral("Concpto"))
                    + QStringLiteral(" WHERE CdFin = ? AND CdCo = ?"),
                { p.cdFin, previo });
            if (!q) {
                MuestraErrorProducido();
                return false;
            }
            // A concept missing from the table does not stop the listing. For property 012 and
            // code 45 the row carries "Movto con CódConcepto 012/45 INEXISTENTE".
            texto = q->next() ? TextoMvto(q->value(0))
                              : QStringLiteral("Movto con CódConcepto ") + p.cdFin + u'/' + previo
                    + QStringLiteral(" INEXISTENTE");
        }
        // Values follow the field order of CreaComodoMvto: the four fields above, then CdDo, Pts
        // and VM_Index. The key is the code padded to 99 characters plus a '0' that marks a detail
        // row.
        if (!ins->ejecuta({ previo, ValorParaMotor(c.motor(), FechaDe(m.value(QStringLiteral("Chafe")))), texto,
                TextoMvto(m.value(QStringLiteral("TxCo"))), TextoMvto(m.value(QStringLiteral("CdDo"))),
                PtsMvto(m),
                previo.leftJustified(99, u' ', true) + u'0' }))
            return false;
    }
    return ins->confirma();
}

bool GeneraTotalesCdCo(const PeticionMvtoClvCob& p, const QString& tabla)
{
    const Base& d = Estado().ConexionDalVex;
    // Columns by position, the key first: TxCoDalVex 4, Pts 6.
    return TotalesComodoMvto(tabla, { largoCdCo() }, QStringLiteral(" SET TxCoKum = ?, TxCoDalVex = ? WHERE RECNO = ?"),
        [&](const QString& indice, QVariantList& valores) {
            QString kumTx, dalVexTx;
            // The last key character selects the texts: '1' is a concept subtotal, 'z' the
            // property total. The concept's name comes from Concep in the accounting base, not
            // from the Concpto table used for the detail rows.
            if (indice.endsWith(u'1')) {
                kumTx = QStringLiteral("Total Gasto ");
                const QString codigo = indice.left(largoCdCo());
                auto o = Consulta(d,
                    QStringLiteral("SELECT TxCo FROM ") + d.tabla(QStringLiteral("Concep")) + QStringLiteral(" WHERE CdCo = ?"),
                    { codigo });
                if (!o) {
                    MuestraErrorProducido();
                    return false;
                }
                dalVexTx = o->next() ? TextoMvto(o->value(0)) : QStringLiteral("Código Concepto ") + codigo;
            } else if (indice.endsWith(u'z')) {
                kumTx = QStringLiteral("Total Gastos Finca ");
                dalVexTx = p.txFin;
            } else {
                // Leaving valores empty makes TotalesComodoMvto skip the row without an error.
                return true;
            }
            valores = { kumTx, dalVexTx };
            return true;
        });
}

QString TituloMvtoCdCo(const PeticionMvtoClvCob& p)
{
    QString t = QStringLiteral("Movimientos Finca: ") + p.cdFin + QStringLiteral(" = ") + p.txFin
        + QStringLiteral(", por Conceptos");
    // The state is named only when it narrows the listing; with both ticked the title says nothing
    // about it.
    if (p.estado[0] != p.estado[1])
        t += p.estado[0] ? QStringLiteral("  Movimientos Pendientes") : QStringLiteral("  Movimientos Cancelados");
    t += p.sentido[0] && p.sentido[1] ? QStringLiteral(" y con Sentidos Debe y Haber.")
        : p.sentido[0]               ? QStringLiteral(" y con Sentido Debe.")
                                     : QStringLiteral(" y con Sentido Haber.");
    t += TituloFechasMvto(p);
    return t;
}

FinHojaExcel GeneraHojaMvtoCdCo(const PeticionMvtoClvCob& p, const QString& tabla, const AvisosHojaExcel& avisos)
{
    HojaExcelDeFinca marco(kVentanaCdCo, p.cdFin, avisos);
    if (const auto fin = AbreHojaMvto(marco, p.cdFin, TituloMvtoCdCo(p)))
        return *fin;
    HojaExcel& h = marco.hoja();
    // The headings B2:L2 framed by a double line.
    const BordeCelda doble { xlDouble, xlThick };
    h.ponAltoFila(2, 18);
    for (int c = 2; c <= 12; ++c) {
        FormatoCelda& f = h.formato(2, c);
        f.borde(xlEdgeTop) = doble;
        f.borde(xlEdgeBottom) = doble;
        f.fuente = QStringLiteral("Arial");
        f.tamano = 14;
        f.negrita = true;
        f.colorLetra = 14;
        f.colorFondo = 6;
    }
    h.formato(2, 2).borde(xlEdgeLeft) = doble;
    h.formato(2, 12).borde(xlEdgeRight) = doble;
    // Odd columns are one unit wide and act as separators, so the data sits in columns 2, 4, 6, 8,
    // 10 and 12.
    ColumnasHojaMvto(h, { 1, 4, 1, 10, 1, 50, 1, 50, 1, 10, 1, 12 }, 4,
        { "CC", "Fecha", "Concepto", "Detalle del Concepto", "NºDocto.", "Importe" });
    // Raised before each row is written, so the first movement lands on row 3, under the headings.
    int fila = 2;
    return RellenaHojaMvto(marco, tabla, QStringLiteral("CdCo, Fecha, TxCoKum, TxCoDalVex, CdDo, Pts, VM_Index"),
        [&](const QSqlQuery& q) {
            marco.normas(QStringLiteral("Concepto ") + TextoMvto(q.value(2)) + QStringLiteral(" = ") + TextoMvto(q.value(3)));
            ++fila;
            const bool esTotal = !q.value(6).toString().endsWith(u'0');
            if (esTotal) {
                h.ponAltoFila(fila, 14);
                for (int col = 6; col <= 12; ++col) {
                    FormatoCelda& f = h.formato(fila, col);
                    f.fuente = QStringLiteral("Arial");
                    f.tamano = 12;
                    f.negrita = true;
                    f.colorLetra = 2;
                    f.colorFondo = 15;
                }
            }
            h.ponValor(fila, 2, TextoMvto(q.value(0)));
            const QDate fecha = FechaDe(q.value(1));
            h.ponValor(fila, 4, fecha.isValid() ? FechaLarga(fecha) : QString());
            h.ponValor(fila, 6, TextoMvto(q.value(2)));
            h.ponValor(fila, 8, TextoMvto(q.value(3)));
            h.ponValor(fila, 10, TextoMvto(q.value(4)));
            // A Null amount leaves the cell blank instead of showing zero.
            if (!q.value(5).isNull())
                h.ponValor(fila, 12, ImporteDe(q.value(5)).aDouble());
            // Leaves two blank rows after a total: with the total on row 7, the next row is
            // written on 10.
            if (esTotal)
                fila += 2;
        });
}

} // namespace velmor
