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

int largoCdCo() { return Constantes().LongCdCo > 0 ? Constantes().LongCdCo : 2; }

} // namespace

std::optional<FalloMvto> CompruebaMvtoCdCo(const PeticionMvtoClvCob& p)
{
    PeticionMvtoClvCob q = p;
    q.clvCob.clear();
    q.orden = 0;
    return CompruebaMvtoClvCob(q);
}

bool BuscaMovtosCdCo(const PeticionMvtoClvCob& p, QList<QSqlRecord>& movtos)
{
    movtos.clear();
    const Base& d = Estado().ConexionDalVex;
    QString sql = QStringLiteral("SELECT * FROM ") + d.tabla(QStringLiteral("Movtos")) + QStringLiteral(" WHERE CdCt = ?");
    QVariantList v { MayorFincaKum() + p.cdFin };
    FiltraMovtos(p, d, sql, v);
    auto q = Consulta(d, sql + QStringLiteral(" ORDER BY CdCo, Chafe, Recno"), v);
    if (!q)
        return false;
    while (q->next())
        movtos.append(q->record());
    return true;
}

bool GeneraComodoCdCo(const PeticionMvtoClvCob& p, const QList<QSqlRecord>& movtos, QString& tabla)
{
    const Base& c = Estado().BaseComodos;
    const Base& kum = Estado().DaoBaseKum;
    BorraComodo(tabla);
    tabla = DimeNombreTablaTemporal(TablasDeBase(c));
    const int largoTxCo = qMax(TamanoCampo(Estado().ConexionDalVex, QStringLiteral("Movtos"), QStringLiteral("TxCo")), 20) + 10;
    const int largoCdDo = Constantes().LongCdDo > 0 ? Constantes().LongCdDo : 8;
    if (!CreaTablaSiFalta(c, tabla,
            { { QStringLiteral("CdCo"), QStringLiteral("text"), largoCdCo(), {} },
                { QStringLiteral("Fecha"), QStringLiteral("date"), 0, {} },
                { QStringLiteral("TxCoKum"), QStringLiteral("text"), largoTxCo, {} },
                { QStringLiteral("TxCoDalVex"), QStringLiteral("text"), largoTxCo, {} },
                { QStringLiteral("CdDo"), QStringLiteral("text"), largoCdDo, {} },
                { QStringLiteral("Pts"), QStringLiteral("currency"), 0, {} },
                { QStringLiteral("VM_Index"), QStringLiteral("text"), 100, {} } },
            { { QStringLiteral("COMODO01"), QStringLiteral("VM_Index"), false } })) {
        tabla.clear();
        return false;
    }
    Transaccion t(c.sesion());
    fincas::Preparada ins(c,
        QStringLiteral("INSERT INTO ") + c.tabla(tabla)
            + QStringLiteral(" (CdCo, Fecha, TxCoKum, TxCoDalVex, CdDo, Pts, VM_Index) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    if (!t.activa() || !ins.valida()) {
        MuestraErrorProducido();
        return false;
    }
    QString previo = QStringLiteral("MelMel");
    QString texto;
    for (const QSqlRecord& m : movtos) {
        const QVariant cdCo = m.value(QStringLiteral("CdCo"));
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
            texto = q->next() ? TextoMvto(q->value(0))
                              : QStringLiteral("Movto con CódConcepto ") + p.cdFin + u'/' + previo
                    + QStringLiteral(" INEXISTENTE");
        }
        const Importe pts = ImporteDe(m.value(QStringLiteral("Pts")));
        if (!ins.ejecuta({ previo, ValorParaMotor(c.motor(), FechaDe(m.value(QStringLiteral("Chafe")))), texto,
                TextoMvto(m.value(QStringLiteral("TxCo"))), TextoMvto(m.value(QStringLiteral("CdDo"))),
                QVariant::fromValue(TextoMvto(m.value(QStringLiteral("DoH"))) == QLatin1String("D") ? pts : -pts),
                previo.leftJustified(99, u' ', true) + u'0' })) {
            MuestraErrorProducido();
            return false;
        }
    }
    if (!t.confirma()) {
        MuestraErrorProducido();
        return false;
    }
    return true;
}

bool GeneraTotalesCdCo(const PeticionMvtoClvCob& p, const QString& tabla)
{
    const Base& c = Estado().BaseComodos;
    const Base& d = Estado().ConexionDalVex;
    // Columns by position, the key first: TxCoDalVex 4, Pts 6.
    if (!GeneraParcialesDeUnComodo(c, tabla, { 6 }, { largoCdCo() }, 4, true))
        return false;
    QList<QPair<qint64, QString>> filas;
    if (!FilasTotalesComodo(c, tabla, filas))
        return false;
    Transaccion t(c.sesion());
    fincas::Preparada upd(
        c, QStringLiteral("UPDATE ") + c.tabla(tabla) + QStringLiteral(" SET TxCoKum = ?, TxCoDalVex = ? WHERE RECNO = ?"));
    if (!t.activa() || !upd.valida()) {
        MuestraErrorProducido();
        return false;
    }
    for (const auto& [recno, indice] : filas) {
        QString kumTx, dalVexTx;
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
            continue;
        }
        if (!upd.ejecuta({ kumTx, dalVexTx, recno })) {
            MuestraErrorProducido();
            return false;
        }
    }
    if (!t.confirma()) {
        MuestraErrorProducido();
        return false;
    }
    return true;
}

QString TituloMvtoCdCo(const PeticionMvtoClvCob& p)
{
    QString t = QStringLiteral("Movimientos Finca: ") + p.cdFin + QStringLiteral(" = ") + p.txFin
        + QStringLiteral(", por Conceptos");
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
    if (!marco.abre())
        return FinHojaExcel::Cancelada;
    if (!ExisteFinca(Estado().DaoBaseKum, p.cdFin)) {
        MuestraMensaje(QStringLiteral("La finca ") + p.cdFin + QStringLiteral(" ha desaparecido"), vbCritical);
        return FinHojaExcel::Terminada;
    }
    HojaExcel& h = marco.hoja();
    h.ponValor(1, 2, TituloMvtoCdCo(p));
    const BordeCelda doble { xlDouble, xlThick };
    for (int c = 2; c <= 12; ++c) {
        h.formato(2, c).borde(xlEdgeTop) = doble;
        h.formato(2, c).borde(xlEdgeBottom) = doble;
    }
    h.formato(2, 2).borde(xlEdgeLeft) = doble;
    h.formato(2, 12).borde(xlEdgeRight) = doble;
    h.ponAltoFila(2, 18);
    FormatoCelda& cabecera = h.formatoFila(2);
    cabecera.fuente = QStringLiteral("Arial");
    cabecera.tamano = 14;
    cabecera.negrita = true;
    cabecera.colorLetra = 14;
    cabecera.colorFondo = 6;
    const double anchos[] = { 1, 4, 1, 10, 1, 50, 1, 50, 1, 10, 1, 12 };
    for (int c = 1; c <= 12; ++c)
        h.ponAnchoColumna(c, anchos[c - 1]);
    h.formatoColumna(4).formatoNumero = QStringLiteral("dd/mm/yyyy");
    h.formatoColumna(12).formatoNumero = Constantes().MascaraImporte;
    const QStringList cabeceras { "CC", "Fecha", "Concepto", "Detalle del Concepto", "NºDocto.", "Importe" };
    for (int i = 0; i < 6; ++i)
        h.ponValor(2, 2 + 2 * i, cabeceras.at(i));
    marco.rellenando();

    const Base& c = Estado().BaseComodos;
    const QVariant total = ValorUnico(c, QStringLiteral("SELECT COUNT(*) FROM ") + c.tabla(tabla));
    auto q = Consulta(c,
        QStringLiteral("SELECT CdCo, Fecha, TxCoKum, TxCoDalVex, CdDo, Pts, VM_Index FROM ") + c.tabla(tabla)
            + QStringLiteral(" ORDER BY ") + OrdenComodo(c));
    if (!q) {
        MuestraErrorProducido();
        return FinHojaExcel::Fallida;
    }
    int fila = 2;
    qint64 leidas = 0;
    while (q->next()) {
        if (leidas % 10 == 0)
            marco.progreso(leidas, total.toLongLong());
        ++leidas;
        marco.normas(QStringLiteral("Concepto ") + TextoMvto(q->value(2)) + QStringLiteral(" = ") + TextoMvto(q->value(3)));
        ++fila;
        const bool esTotal = !q->value(6).toString().endsWith(u'0');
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
        h.ponValor(fila, 2, TextoMvto(q->value(0)));
        const QDate fecha = FechaDe(q->value(1));
        h.ponValor(fila, 4, fecha.isValid() ? FechaLarga(fecha) : QString());
        h.ponValor(fila, 6, TextoMvto(q->value(2)));
        h.ponValor(fila, 8, TextoMvto(q->value(3)));
        h.ponValor(fila, 10, TextoMvto(q->value(4)));
        h.ponValor(fila, 12, ImporteDe(q->value(5)).aDouble());
        if (esTotal)
            fila += 2;
    }
    if (!marco.graba())
        return FinHojaExcel::Fallida;
    marco.cierra();
    return FinHojaExcel::Grabada;
}

} // namespace velmor
