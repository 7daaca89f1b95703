/*
 * Lists the movements of a property's owner accounts by collection key, door code or owner name,
 * and holds the machinery that the concept listing also uses. Movements are read into memory,
 * written to a scratch table with a 100-character VM_Index key, given subtotal rows, and finally
 * copied to a workbook in key order. The layout of that key is a contract: the function that
 * builds it, the break lengths and the code that slices the subtotal keys must change together.
 * The scratch table's name passes between the steps, so the table has to be built before totals or
 * sheet are asked for.
 */
#include "workbooks/FunMvtoClvCob.h"

#include "accounting/AjustesKum.h"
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
#include "workbooks/FunBalLiqExc.h"
#include "workbooks/FunHojasPropi.h"

#include <QDate>

namespace velmor
{

namespace
{

const QString kVentanaClvCob = QStringLiteral("frmImpreMvtoClvCob");

// The ledger prefix is used both to search the accounts and to find the owner code inside them, so
// both go through this one function. An empty setting falls back to the initial value obtained
// with "G".
QString mayorPropietarioMvto()
{
    return !Estado().MayorPropietario.isEmpty() ? Estado().MayorPropietario : VlrIniMayorPropietario(QStringLiteral("G"));
}

// Pads or cuts to 99 characters and adds '0', the mark of a detail row. Subtotal rows are
// recognised by ending in something else, so the length must fill VM_Index exactly.
QString clave(const QString& orden) { return orden.leftJustified(99, u' ', true) + u'0'; }

// Parallel to kLetrasClave: the title finds the letter in one array and takes the name at the same
// index from the other.
const char* const kNombresClave[] = { "Porteria", "Banco", "Abogado", "Despacho" };
const char kLetrasClave[] = { 'P', 'B', 'A', 'D' };

} // namespace

QString TextoMvto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// An amount of 100 stays 100 with DoH "D" and becomes -100 with "H", so that summing the column
// gives a balance. A Null DoH reads as empty and is negated too.
QVariant PtsMvto(const QSqlRecord& m)
{
    const QVariant v = m.value(QStringLiteral("Pts"));
    if (v.isNull())
        return {};
    const Importe pts = ImporteDe(v);
    return QVariant::fromValue(TextoMvto(m.value(QStringLiteral("DoH"))) == QLatin1String("D") ? pts : -pts);
}

std::optional<QDate> LimiteMvto(const QString& t)
{
    // The length test turns away short forms such as 1/2/24 before any parsing, so a half-typed
    // date sets no limit.
    return t.size() == 10 ? LeeFecha(t) : std::nullopt;
}

void FiltraMovtos(const PeticionMvtoClvCob& p, const Base& d, QString& sql, QVariantList& v)
{
    // A filter is added only when exactly one of the two boxes is ticked; both ticked means no
    // restriction. Each placeholder is appended together with its value, since the values are
    // bound by position.
    if (p.estado[0] != p.estado[1]) {
        sql += QStringLiteral(" AND CsiCan = ?");
        v << (p.estado[0] ? QStringLiteral("P") : QStringLiteral("C"));
    }
    if (p.sentido[0] != p.sentido[1]) {
        sql += QStringLiteral(" AND DoH = ?");
        v << (p.sentido[0] ? QStringLiteral("D") : QStringLiteral("H"));
    }
    if (const auto f = LimiteMvto(p.desde)) {
        sql += QStringLiteral(" AND Chafe >= ?");
        v << ValorParaMotor(d.motor(), *f);
    }
    if (const auto f = LimiteMvto(p.hasta)) {
        sql += QStringLiteral(" AND Chafe <= ?");
        v << ValorParaMotor(d.motor(), *f);
    }
}

QString TituloFechasMvto(const PeticionMvtoClvCob& p)
{
    // Uses the same test as FiltraMovtos, so a malformed date is announced as no limit, just as
    // the query treats it.
    return (LimiteMvto(p.desde) ? QStringLiteral("  Fecha Inicial: Desde el ") + p.desde + QStringLiteral(" Inclusive")
                                : QStringLiteral("  Fecha Inicial: Desde el Inicio"))
        + (LimiteMvto(p.hasta) ? QStringLiteral("  Fecha Final: Hasta el ") + p.hasta + QStringLiteral(" Inclusive")
                               : QStringLiteral("  Fecha Final: Hasta el Final"));
}

QString OrdenComodo(const Base& b)
{
    // A locale collation in PostgreSQL may give spaces and punctuation little weight, which would
    // move the padded keys and their suffixes. Collation "C" compares bytes, and RECNO settles
    // rows with equal keys.
    return b.motor() == Motor::PostgreSQL ? QStringLiteral("VM_Index COLLATE \"C\", RECNO") : QStringLiteral("VM_Index, RECNO");
}

bool FilasTotalesComodo(const Base& c, const QString& tabla, QList<QPair<qint64, QString>>& filas)
{
    filas.clear();
    auto q = Consulta(c,
        QStringLiteral("SELECT RECNO, VM_Index FROM ") + c.tabla(tabla) + QStringLiteral(" ORDER BY ") + OrdenComodo(c));
    if (!q) {
        MuestraErrorProducido();
        return false;
    }
    // The rows are gathered in a list first, so the updates made later by TotalesComodoMvto do not
    // run while this query is being read.
    while (q->next())
        if (!q->value(1).toString().endsWith(u'0'))
            filas.append({ q->value(0).toLongLong(), q->value(1).toString() });
    return true;
}

bool LeeMovtos(const PeticionMvtoClvCob& p, const QString& condicion, const QVariant& valor, const QString& orden,
    QList<QSqlRecord>& movtos)
{
    movtos.clear();
    const Base& d = Estado().ConexionDalVex;
    QString sql = QStringLiteral("SELECT * FROM ") + d.tabla(QStringLiteral("Movtos")) + QStringLiteral(" WHERE ") + condicion;
    // The value of `condicion` has to come first, because its placeholder precedes those added by
    // FiltraMovtos.
    QVariantList v { valor };
    FiltraMovtos(p, d, sql, v);
    auto q = Consulta(d, sql + QStringLiteral(" ORDER BY ") + orden, v);
    // Unlike most reads here, a failure is returned without showing a box; reporting it is left to
    // the caller.
    if (!q)
        return false;
    while (q->next())
        movtos.append(q->record());
    return true;
}

std::unique_ptr<EscrituraComodo> CreaComodoMvto(QString& tabla, QList<CampoDef> campos)
{
    const Base& c = Estado().BaseComodos;
    // The previous table goes first, while `tabla` still holds its name; the next line overwrites
    // it.
    BorraComodo(tabla);
    tabla = DimeNombreTablaTemporal(TablasDeBase(c));
    // With the four fields both listings pass, Pts becomes column 6 counting the key as column 0,
    // the position TotalesComodoMvto sums. Adding or removing a caller's field would shift it.
    campos << CampoDef { QStringLiteral("CdDo"), QStringLiteral("text"),
        Constantes().LongCdDo > 0 ? Constantes().LongCdDo : 8, {} }
           << CampoDef { QStringLiteral("Pts"), QStringLiteral("currency"), 0, {} }
           << CampoDef { QStringLiteral("VM_Index"), QStringLiteral("text"), 100, {} };
    if (!CreaTablaSiFalta(c, tabla, campos, { { QStringLiteral("COMODO01"), QStringLiteral("VM_Index"), false } })) {
        tabla.clear();
        return nullptr;
    }
    // The column list and the placeholders come from the same list, so the values given to ejecuta
    // must follow the order of `campos` and then CdDo, Pts, VM_Index.
    QStringList nombres;
    for (const CampoDef& d : campos)
        nombres << d.nombre;
    auto ins = std::make_unique<EscrituraComodo>(c,
        QStringLiteral("INSERT INTO ") + c.tabla(tabla) + QStringLiteral(" (") + nombres.join(QStringLiteral(", "))
            + QStringLiteral(") VALUES (") + QStringList(nombres.size(), QStringLiteral("?")).join(QStringLiteral(", "))
            + u')');
    // The table exists by now, so `tabla` keeps its name and a later BorraComodo can drop it.
    if (!ins->valida())
        return nullptr;
    return ins;
}

// The transaction is declared before the statement, so it is opened first and destroyed last.
EscrituraComodo::EscrituraComodo(const Base& c, const QString& sql)
    : m_t(c.sesion())
    , m_p(c, sql)
{
}

// To be asked before the first ejecuta: it covers both a transaction that did not start and a
// statement that could not be prepared.
bool EscrituraComodo::valida()
{
    if (m_t.activa() && m_p.valida())
        return true;
    MuestraErrorProducido();
    return false;
}

bool EscrituraComodo::ejecuta(const QVariantList& valores)
{
    if (m_p.ejecuta(valores))
        return true;
    MuestraErrorProducido();
    return false;
}

// Callers reach this only after all their rows have been written; on any earlier failure they
// return without confirming.
bool EscrituraComodo::confirma()
{
    if (m_t.confirma())
        return true;
    MuestraErrorProducido();
    return false;
}

bool TotalesComodoMvto(const QString& tabla, const QList<int>& rupturas, const QString& sql,
    const std::function<bool(const QString& indice, QVariantList& valores)>& textos)
{
    const Base& c = Estado().BaseComodos;
    // The subtotal rows have to exist before their keys can be read below. Their texts are filled
    // in afterwards, in a separate transaction.
    if (!GeneraParcialesDeUnComodo(c, tabla, { 6 }, rupturas, 4, true))
        return false;
    QList<QPair<qint64, QString>> filas;
    if (!FilasTotalesComodo(c, tabla, filas))
        return false;
    // `sql` is glued straight after the table name, so it must begin with a space, as in " SET
    // ...".
    EscrituraComodo upd(c, QStringLiteral("UPDATE ") + c.tabla(tabla) + sql);
    if (!upd.valida())
        return false;
    for (const auto& [recno, indice] : filas) {
        QVariantList valores;
        if (!textos(indice, valores))
            return false;
        if (valores.isEmpty())
            continue;
        // RECNO is appended last because it binds to the closing "WHERE RECNO = ?".
        if (!upd.ejecuta(valores << recno))
            return false;
    }
    return upd.confirma();
}

void ColumnasHojaMvto(HojaExcel& h, const std::array<double, 12>& anchos, int colFecha, const QStringList& cabeceras)
{
    for (int c = 1; c <= 12; ++c)
        h.ponAnchoColumna(c, anchos[c - 1]);
    h.formatoColumna(colFecha).formatoNumero = QStringLiteral("dd/mm/yyyy");
    h.formatoColumna(12).formatoNumero = Constantes().MascaraImporte;
    // Heading i goes to column 2 + 2i, so six headings fill columns 2 to 12 and skip the narrow
    // separators.
    for (int i = 0; i < cabeceras.size(); ++i)
        h.ponValor(2, 2 + 2 * i, cabeceras.at(i));
}

std::optional<FinHojaExcel> AbreHojaMvto(HojaExcelDeFinca& marco, const QString& cdFin, const QString& titulo)
{
    if (!marco.abre())
        return FinHojaExcel::Cancelada;
    // The property is looked up again here, because it may have been deleted since the request was
    // checked.
    if (!ExisteFinca(Estado().DaoBaseKum, cdFin)) {
        MuestraMensaje(QStringLiteral("La finca ") + cdFin + QStringLiteral(" ha desaparecido"), vbCritical);
        return FinHojaExcel::Terminada;
    }
    marco.hoja().ponValor(1, 2, titulo);
    return std::nullopt;
}

FinHojaExcel RellenaHojaMvto(HojaExcelDeFinca& marco, const QString& tabla, const QString& campos,
    const std::function<void(const QSqlQuery&)>& fila)
{
    marco.rellenando();
    const Base& c = Estado().BaseComodos;
    // Only feeds the progress bar; the loop itself ends with the query's rows.
    const QVariant total = ValorUnico(c, QStringLiteral("SELECT COUNT(*) FROM ") + c.tabla(tabla));
    auto q = Consulta(c,
        QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") + c.tabla(tabla) + QStringLiteral(" ORDER BY ")
            + OrdenComodo(c));
    // A table that cannot be read is reported; the workbook is saved without rows.
    if (!q)
        MuestraErrorProducido();
    // The bar follows every row; pending events are processed every tenth.
    qint64 leidas = 0;
    while (q && q->next()) {
        ++leidas;
        // Reports the rows finished before this one, so the first row shows 0 of the total.
        marco.progreso(leidas - 1, total.toLongLong(), leidas % 10 == 0);
        fila(*q);
    }
    return marco.termina();
}

void BorraComodo(QString& tabla)
{
    if (tabla.isEmpty())
        return;
    const Base& c = Estado().BaseComodos;
    if (ExisteTabla(c, tabla))
        Ejecuta(c, QStringLiteral("DROP TABLE ") + c.tabla(tabla));
    // The name is cleared even when the table was not found, so a second call returns at once.
    tabla.clear();
}

std::optional<FalloMvto> CompruebaMvtoClvCob(const PeticionMvtoClvCob& p)
{
    // The first failed check wins. The empty code is caught before the databases are consulted.
    if (p.cdFin.isEmpty())
        return FalloMvto { QStringLiteral("Indicar Finca que se desee confeccionar Hoja Excel"), QStringLiteral("txtCdFin") };
    const QString finca = CompruebaFincaListado(Estado().DaoBaseKum, Estado().ConexionDalVex, p.cdFin);
    if (!finca.isEmpty())
        return FalloMvto { finca, QStringLiteral("txtCdFin") };
    // Only the first character is tested: "B1" passes and "X1" is refused.
    if (!p.clvCob.isEmpty() && !QStringLiteral("PBAD").contains(p.clvCob.at(0)))
        return FalloMvto { QStringLiteral("Clave de Cobro Desconocida"), QStringLiteral("txtClvCob") };
    if (!p.estado[0] && !p.estado[1])
        return FalloMvto { QStringLiteral("Indicar Estado de los Movimientos"), QStringLiteral("chkEstado") };
    if (!p.sentido[0] && !p.sentido[1])
        return FalloMvto { QStringLiteral("Indicar Sentido de los Movimientos"), QStringLiteral("chkSentido") };
    // Also refuses the default of -1, so an order has to be chosen explicitly.
    if (p.orden < 0 || p.orden > 2)
        return FalloMvto { QStringLiteral("Indicar Forma de Ordenar el Listado"), QString() };
    return std::nullopt;
}

bool BuscaMovtosClvCob(const PeticionMvtoClvCob& p, QList<QSqlRecord>& movtos)
{
    // Searches by prefix, since each account continues with the owner code after the ledger prefix
    // and the property. Sorting by CdCt keeps an owner's movements together, so the owner is read
    // once per run.
    return LeeMovtos(p, QStringLiteral("CdCt LIKE ? ESCAPE '\\'"), PrefijoLike(mayorPropietarioMvto() + p.cdFin),
        QStringLiteral("CdCt, Recno"), movtos);
}

bool GeneraComodoClvCob(const PeticionMvtoClvCob& p, const QList<QSqlRecord>& movtos, QString& tabla)
{
    const Base& c = Estado().BaseComodos;
    const Base& kum = Estado().DaoBaseKum;
    const auto ins = CreaComodoMvto(tabla,
        { { QStringLiteral("ClvCob"), QStringLiteral("text"), 2, {} },
            { QStringLiteral("Propi"), QStringLiteral("text"), 16, {} },
            { QStringLiteral("Fecha"), QStringLiteral("date"), 0, {} },
            { QStringLiteral("TxCo"), QStringLiteral("text"), 60, {} } });
    if (!ins)
        return false;
    // The owner code follows the owner ledger prefix and the property code.
    const int largo = mayorPropietarioMvto().size();
    // Six characters long, so it cannot equal an owner code of at most three, and the first
    // movement always loads its owner into `propi`.
    QString ultimo = QStringLiteral("MelMel");
    QSqlRecord propi;
    for (const QSqlRecord& m : movtos) {
        const QString cdPro = TextoMvto(m.value(QStringLiteral("CdCt"))).mid(largo + 3, 3);
        if (cdPro != ultimo) {
            ultimo = cdPro;
            auto q = Consulta(kum,
                QStringLiteral("SELECT * FROM ") + kum.tabla(QStringLiteral("Propi"))
                    + QStringLiteral(" WHERE CdFin = ? AND CdPro = ?"),
                { p.cdFin, cdPro });
            if (!q) {
                MuestraErrorProducido();
                return false;
            }
            // A missing owner abandons the whole table, whereas the concept listing writes a
            // placeholder for a missing concept.
            if (!q->next()) {
                const QString texto = QStringLiteral("El propietario <") + cdPro + QStringLiteral("> ha DESAPARECIDO");
                MuestraCaja(SaltosDeLinea(6) + texto + SaltosDeLinea(5), vbCritical, texto);
                return false;
            }
            propi = q->record();
        }
        // Null keys read as blank.
        QString clvCob = TextoMvto(propi.value(TextoMvto(propi.value(QStringLiteral("PagoLiqOrdi"))) == QLatin1String("P")
                ? QStringLiteral("EnvRbPropi")
                : QStringLiteral("EnvRbCorre")));
        // The requested key works as a prefix: "B" admits an owner with "B1", while "B1" rejects
        // one with "B2".
        if (!p.clvCob.isEmpty() && !clvCob.startsWith(p.clvCob))
            clvCob.clear();
        // Owners without a key are left out even when no key was requested.
        if (clvCob.isEmpty())
            continue;
        const QString codigo = p.cdFin + cdPro;
        const QDate fecha = FechaDe(m.value(QStringLiteral("Chafe")));
        const QString cdDo = TextoMvto(m.value(QStringLiteral("CdDo")));
        QString orden;
        // Key B1, property 012, owner A01, 5 March 2024 and document 77 give "B1012A012024030577".
        // GeneraTotalesClvCob cuts this text by position, so the widths 2, 6 and 8 are fixed.
        if (p.orden == 0)
            orden = clvCob.leftJustified(2, u' ', true) + codigo.leftJustified(6, u' ', true)
                + fecha.toString(QStringLiteral("yyyyMMdd")) + cdDo;
        else if (p.orden == 1)
            orden = cdPro;
        else
            orden = propi.value(QStringLiteral("TxPropi")).isNull() ? cdPro + QStringLiteral(" con TxPropi NULO")
                                                                    : TextoMvto(propi.value(QStringLiteral("TxPropi")));
        if (!ins->ejecuta({ clvCob, codigo, ValorParaMotor(c.motor(), fecha), TextoMvto(m.value(QStringLiteral("TxCo"))),
                cdDo, PtsMvto(m),
                clave(orden) }))
            return false;
    }
    return ins->confirma();
}

bool GeneraTotalesClvCob(const PeticionMvtoClvCob& p, const QString& tabla)
{
    const Base& kum = Estado().DaoBaseKum;
    // Columns by position, the key first: TxCo 4, Pts 6.
    const QList<int> rupturas = p.orden == 0 ? QList<int> { 8, 2 } : p.orden == 1 ? QList<int> { 3 } : QList<int> { 50 };
    return TotalesComodoMvto(tabla, rupturas, QStringLiteral(" SET ClvCob = ?, Propi = ?, TxCo = ? WHERE RECNO = ?"),
        [&](const QString& indice, QVariantList& valores) {
            const QChar tipo = indice.back();
            QString clvCob, propi, txCo;
            if (tipo == u'1') {
                if (p.orden == 2) {
                    // In name order the key is the padded name itself, so dropping the suffix and
                    // the spaces recovers it without a lookup.
                    txCo = indice.left(indice.size() - 1).trimmed();
                } else {
                    // In key order "B1012A01" gives Propi "012A01" and owner "A01". In door-code
                    // order the key starts directly with the owner code.
                    propi = p.orden == 0 ? indice.mid(2, 6) : indice.left(3);
                    const QString cdPro = p.orden == 0 ? indice.mid(5, 3) : indice.left(3);
                    auto o = Consulta(kum,
                        QStringLiteral("SELECT TxPropi, TxLocal01 FROM ") + kum.tabla(QStringLiteral("Propi"))
                            + QStringLiteral(" WHERE CdFin = ? AND CdPro = ?"),
                        { p.cdFin, cdPro });
                    if (!o) {
                        MuestraErrorProducido();
                        return false;
                    }
                    if (o->next()) {
                        txCo = o->value(0).isNull() ? QStringLiteral("Propietario con Nombre Nulo") : o->value(0).toString();
                        // When present, TxLocal01 replaces the code taken from the key.
                        if (!o->value(1).isNull())
                            propi = o->value(1).toString();
                    } else {
                        txCo = QStringLiteral("Propietario Desaparecido");
                    }
                }
            } else if (tipo == u'2') {
                clvCob = indice.left(2);
                propi = QStringLiteral(" ");
                const QChar primera = indice.at(0);
                // Follows the letters of "ABCDP" one for one. Key "B1" finds index 1 and gives
                // "Total Clave Banco 1"; a letter outside the list gives "Parcial " and the key.
                const char* const textos[] = { "Total Clave Abogado ", "Total Clave Banco ", "Total Clave Cobrador ",
                    "Total Clave Despacho ", "Total Clave Porteria " };
                const QString letras = QStringLiteral("ABCDP");
                const qsizetype i = letras.indexOf(primera);
                txCo = i >= 0 ? QString::fromUtf8(textos[i]) + indice.at(1) : QStringLiteral("Parcial ") + indice.left(2);
            } else if (tipo == u'z') {
                clvCob = QStringLiteral("TG");
                propi = indice.mid(2, 3) + indice.mid(2, 3);
                // Cut to 60 characters, the declared width of TxCo.
                txCo = (QStringLiteral("Total finca ") + p.txFin).left(60);
            } else {
                return true;
            }
            valores = { clvCob, propi, txCo };
            return true;
        });
}

QString TituloMvtoClvCob(const PeticionMvtoClvCob& p)
{
    QString t = QStringLiteral("Listado Movimientos de la Finca: ") + p.cdFin + QStringLiteral(" = ") + p.txFin
        + QStringLiteral(", por Claves de Cobro.");
    if (p.clvCob.isEmpty()) {
        t += QStringLiteral("  Clave de Cobro: Cualquiera");
    } else {
        // Only the first letter decides the name, so "B1" is titled "Banco".
        for (int i = 0; i < 4; ++i)
            if (p.clvCob.at(0) == QLatin1Char(kLetrasClave[i]))
                t += QStringLiteral("  Clave de Cobro: ") + QLatin1String(kNombresClave[i]);
    }
    // The last branch assumes at least one box is ticked, which CompruebaMvtoClvCob ensures.
    t += p.estado[0] && p.estado[1] ? QStringLiteral("  Movimientos Pendientes y Cancelados")
        : p.estado[0]              ? QStringLiteral("  Movimientos Pendientes")
                                   : QStringLiteral("  Movimientos Cancelados");
    t += p.sentido[0] && p.sentido[1] ? QStringLiteral(" y Sentidos Debe y Haber.")
        : p.sentido[0]               ? QStringLiteral(" y Sentido Debe.")
                                     : QStringLiteral(" y Sentido Haber.");
    t += TituloFechasMvto(p);
    t += p.orden == 0 ? QStringLiteral("  Ordenado por Claves de Cobro")
        : p.orden == 1 ? QStringLiteral("  Ordenado por Código Puerta")
                       : QStringLiteral("  Ordenado por Nombre Propietario");
    return t;
}

FinHojaExcel GeneraHojaMvtoClvCob(const PeticionMvtoClvCob& p, const QString& tabla, const AvisosHojaExcel& avisos)
{
    HojaExcelDeFinca marco(kVentanaClvCob, p.cdFin, avisos);
    if (const auto fin = AbreHojaMvto(marco, p.cdFin, TituloMvtoClvCob(p)))
        return *fin;
    HojaExcel& h = marco.hoja();
    marco.ponEstiloTitulos(2);
    ColumnasHojaMvto(h, { 1, 4, 1, 10, 1, 30, 1, 10, 1, 10, 1, 12 }, 10,
        { "CC", "Prop", "Concepto", "NºDocto.", "Fecha", "Importe" });
    int fila = 2;
    return RellenaHojaMvto(marco, tabla, QStringLiteral("ClvCob, Propi, TxCo, CdDo, Fecha, Pts, VM_Index"),
        [&](const QSqlQuery& q) {
            const QString propi = TextoMvto(q.value(1));
            marco.normas(QStringLiteral("Propietario ") + propi);
            ++fila;
            const QString indice = q.value(6).toString();
            // An empty key counts as a detail row, which also avoids calling back() on an empty
            // string.
            const QChar tipo = indice.isEmpty() ? u'0' : indice.back();
            if (tipo != u'0') {
                FormatoCelda& f = h.formatoFila(fila);
                f.negrita = true;
                f.colorLetra = 2;
                f.colorFondo = 15;
            }
            h.ponValor(fila, 2, TextoMvto(q.value(0)));
            // Owner subtotals show Propi whole, since it may hold TxLocal01. Other rows show its
            // last three characters: "012A01" becomes "A01".
            h.ponValor(fila, 4, tipo == u'1' ? propi : propi.right(3));
            if (!q.value(2).isNull())
                h.ponValor(fila, 6, q.value(2).toString());
            if (!q.value(3).isNull())
                h.ponValor(fila, 8, q.value(3).toString());
            // Written as an Excel serial number, counted in days from 30 December 1899, so the
            // column's dd/mm/yyyy format applies to it. 1 March 2024 becomes 45352.
            if (const QDate d = FechaDe(q.value(4)); d.isValid())
                h.ponValor(fila, 10, double(QDate(1899, 12, 30).daysTo(d)));
            if (!q.value(5).isNull())
                h.ponValor(fila, 12, ImporteDe(q.value(5)).aDouble());
        });
}

} // namespace velmor
