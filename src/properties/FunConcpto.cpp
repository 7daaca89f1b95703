/*
 * Joins the accounting's concepts with those a property has stored, offers the result as a grid,
 * checks the cells the user edits and saves the marked rows. FilasConceptos has GeneraComodo fill
 * a work table, whose name is shared state in this file, and turns its rows into grid rows. From
 * then on the grid itself carries the decisions: the record number, the state letter and the mark
 * of each row. The row checks set state and mark, and GrabaConceptos relies on both, so they have
 * to run before it. It also needs the grid as it was loaded, to tell what the user changed and
 * what another desk changed meanwhile.
 */
#include "properties/FunConcpto.h"

#include "accounting/ConstantesDalVex.h"
#include "core/ErroresBd.h"
#include "core/GrabaCambios.h"
#include "core/TrabajoSemaforo.h"
#include "core/FunTablaTemporal.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace velmor
{

namespace
{

// Name of the current work table, empty when there is none. It is one for the whole program, so a
// second GeneraComodo drops the table that an earlier caller was using.
QString g_tablaComodo;

// The window's boxes: the text as title, four line breaks before it and six after.
int caja(const QString& texto, int estilo)
{
    return MuestraCaja(SaltosDeLinea(4) + texto + SaltosDeLinea(6), estilo, texto);
}

// The callback may be empty: callers that show no progress pass none.
void avisa(const Progreso& progreso, const QString& texto)
{
    if (progreso)
        progreso(texto);
}

// A text field of the work table, wide enough for what it receives.
int anchoTexto(int constante, const Base& b1, const QString& t1, const QString& c1, const Base& b2,
    const QString& t2, const QString& c2)
{
    // The widest of the three wins: with a constant of 30 and fields of 25 and 40 the answer is
    // 40, so a text from either base fits.
    return qMax(constante, qMax(TamanoCampo(b1, t1, c1), TamanoCampo(b2, t2, c2)));
}

// A work table row while it is put together in memory. A null recno means that the property has
// not stored the concept.
struct FilaComodo {
    QVariant recno;
    QString cdCo;
    QString txCoCon;
    QVariant ndColumna;
    QString txCoKum;
};

} // namespace

// Rebuilds the grid's column layout from scratch, so whatever the caller had in a is lost. Any
// getPut other than "P" is passed on as "G".
void GnArrayFlexConcepKUM(ArrayDtsCol& a, int withDe1W, const QString& getPut)
{
    Q_UNUSED(withDe1W);
    a = ArrayDtsCol();
    a.fila(-1) = { QStringLiteral("001"), QString(), QString() };
    a.fila(0) = { QStringLiteral("004"), QStringLiteral("FlexConcpto"), QStringLiteral("0000") };
    a.anade(QStringLiteral("0"), QStringLiteral("^|"), QStringLiteral("0300"));
    a.anade(QStringLiteral("1"), QStringLiteral("^|"), QStringLiteral("0300"));
    a.anade(QStringLiteral("2"), QStringLiteral("^Orden|"), QStringLiteral("0000"));
    a.anade(QStringLiteral("3"), QStringLiteral(">Recno|"), QStringLiteral("0000"));
    a.anade(QStringLiteral("4"), QStringLiteral("<CdCo|"), QStringLiteral("0600"));
    a.anade(QStringLiteral("5"), QStringLiteral("<Concepto en Conta|"), QStringLiteral("1500"));
    a.anade(QStringLiteral("6"), QStringLiteral("^Columna|"), QStringLiteral("0600"));
    a.anade(QStringLiteral("7"), QStringLiteral("<Concepto en Liquidación"), QStringLiteral("3000"));
    GetPutArrayFlexGrid(getPut == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("G"), a);
}

QString TablaComodo()
{
    return g_tablaComodo;
}

// Forgets the name only. The table is not dropped here, and the next GeneraComodo will have no
// earlier table to drop.
void CierraRsComodo()
{
    g_tablaComodo.clear();
}

// Collects the accounting's concepts in memory, lays the property's own rows over them by code and
// inserts the result into a new table. False when the table cannot be made, the accounting cannot
// be read or has no concepts, or the insert fails.
bool GeneraComodo(
    const Base& dalVex, const Base& kum, const Base& comodos, const QString& cdFin, const Progreso& progreso)
{
    avisa(progreso, QStringLiteral("Generando el Fichero Comodo"));
    if (!g_tablaComodo.isEmpty()) {
        const QString anterior = g_tablaComodo;
        g_tablaComodo.clear();
        if (ExisteTabla(comodos, anterior))
            BorraTabla(comodos, anterior);
    }

    // The new name is chosen against the tables already in the base; an empty name counts as a
    // failure just below.
    const QString tabla = DimeNombreTablaTemporal(TablasDeBase(comodos));
    const int anchoCdCo = anchoTexto(Constantes().LongCdCo, dalVex, QStringLiteral("Concep"),
        QStringLiteral("CdCo"), kum, QStringLiteral("Concpto"), QStringLiteral("CdCo"));
    const int anchoTxCo = anchoTexto(Constantes().LongTxCo, dalVex, QStringLiteral("Concep"),
        QStringLiteral("TxCo"), kum, QStringLiteral("Concpto"), QStringLiteral("TxCoKUM"));
    if (tabla.isEmpty()
        || !CreaTablaSiFalta(comodos, tabla,
            { { QStringLiteral("RcnoConcpto"), QStringLiteral("long"), 0, {} },
                { QStringLiteral("CdCo"), QStringLiteral("text"), anchoCdCo, {} },
                { QStringLiteral("TxCoCon"), QStringLiteral("text"), anchoTxCo, {} },
                { QStringLiteral("NdColumna"), QStringLiteral("integer"), 0, {} },
                { QStringLiteral("TxCoKUM"), QStringLiteral("text"), anchoTxCo, {} } },
            { { QStringLiteral("COMODO"), QStringLiteral("CdCo"), true } }))
        return false;
    // Kept as soon as the table exists, so that if a later step fails the next call still finds
    // the name and drops the table.
    g_tablaComodo = tabla;

    avisa(progreso, QStringLiteral("Rellenando Fichero Comodo"));
    // The codes HO and GP are left out. A stored concept with one of them therefore finds no
    // partner further down and is treated like one the accounting no longer has.
    auto conta = Consulta(dalVex,
        QStringLiteral("SELECT CdCo, TxCo FROM ") + dalVex.tabla(QStringLiteral("Concep"))
            + QStringLiteral(" WHERE CdCo <> ? AND CdCo <> ? ORDER BY CdCo"),
        { QStringLiteral("HO"), QStringLiteral("GP") });
    if (!conta) {
        MuestraErrorProducido();
        return false;
    }
    QList<FilaComodo> filas;
    // Upper-case code to position in filas. Positions stay valid while the list grows, which
    // pointers to its rows would not.
    QHash<QString, qsizetype> porCodigo;
    // The code is unique in the work table: a second row of a code is refused.
    const auto repetido = [&](const QString& clave, const QString& cdCo) {
        // Codes are compared without regard to case: after "ab", a row "AB" counts as repeated.
        if (!porCodigo.contains(clave.toUpper()))
            return false;
        caja(QStringLiteral("Hay mas de 1 Rgtro del concepto ") + cdCo + QStringLiteral(" en Conta. Se desprecia"),
            vbInformation);
        return true;
    };
    while (conta->next()) {
        const QString cdCo = conta->value(0).toString();
        const QString txCo = conta->value(1).toString();
        if (repetido(cdCo, cdCo))
            continue;
        porCodigo.insert(cdCo.toUpper(), filas.size());
        // Starts as a concept the property has not stored: no record number, column -1 and the
        // accounting's own text as the text to print. A matching row of the property replaces
        // these three values below.
        filas.append(FilaComodo { QVariant(), cdCo, txCo, -1, txCo });
        avisa(progreso, cdCo + QStringLiteral(" = ") + txCo);
    }
    if (filas.isEmpty()) {
        caja(QStringLiteral("¡¡¡  NO EXISTEN CONCEPTOS EN CONTABILIDAD !!!"), vbInformation);
        return false;
    }

    auto propios = Consulta(kum,
        QStringLiteral("SELECT RECNO, CdCo, NdColumna, TxCoKUM FROM ") + kum.tabla(QStringLiteral("Concpto"))
            + QStringLiteral(" WHERE CdFin = ? ORDER BY CdCo"),
        { cdFin });
    if (!propios)
        MuestraErrorProducido();
    while (propios && propios->next()) {
        const QString cdCo = propios->value(1).toString();
        const auto donde = porCodigo.constFind(cdCo.toUpper());
        FilaComodo* fila = nullptr;
        if (donde != porCodigo.cend()) {
            fila = &filas[*donde];
        } else {
            // A concept that the accounting no longer has: a row with an empty code, the
            // first one only.
            if (repetido(QString(), cdCo))
                continue;
            // The empty key makes the next unmatched concept count as repeated. If X1 and X2 are
            // both gone from the accounting, X1 takes this row, while X2 is announced and left
            // out.
            porCodigo.insert(QString(), filas.size());
            filas.append(
                FilaComodo { QVariant(), QStringLiteral(""), QStringLiteral(""), QVariant(), QString() });
            // Taken after the append, because growing the list can move its rows in memory.
            fila = &filas.last();
        }
        fila->recno = propios->value(0);
        fila->ndColumna = propios->value(2);
        // A null text becomes an empty string that is not null; Qt keeps the two apart when it
        // binds values.
        fila->txCoKum = propios->value(3).isNull() ? QStringLiteral("") : propios->value(3).toString();
        avisa(progreso,
            propios->value(0).toString() + QStringLiteral(": ") + propios->value(2).toString()
                + QStringLiteral(" = ") + fila->txCoKum);
    }

    QList<QVariantList> valores;
    valores.reserve(filas.size());
    // Missing numbers go in as nulls that carry their type. The null record number is what
    // FilasConceptos later reads as "not stored yet".
    for (const FilaComodo& f : filas)
        valores << QVariantList { f.recno.isNull() ? QVariant(QMetaType::fromType<qint64>()) : f.recno,
            f.cdCo, f.txCoCon, f.ndColumna.isNull() ? QVariant(QMetaType::fromType<int>()) : f.ndColumna,
            f.txCoKum };
    if (!InsertaFilas(
            comodos, tabla, { "RcnoConcpto", "CdCo", "TxCoCon", "NdColumna", "TxCoKUM" }, valores)) {
        MuestraErrorProducido();
        return false;
    }
    avisa(progreso, QStringLiteral("Fin Generación del Fichero Comodo"));
    return true;
}

// Gives each row its state: "N" for a concept not stored yet, "V" for a stored one, "E" for a
// stored one whose code the accounting lacks. With A1 and B2 in the accounting, and A1 on column 3
// and Z9 stored, A1 comes out as V with its column, B2 as N with a blank column, and Z9 as a
// marked E row without code. Without a value when the table could not be generated or read.
std::optional<MallaTexto> FilasConceptos(const Base& dalVex, const Base& kum, const Base& comodos,
    const QString& cdFin, const QString& dibujo, const Progreso& progreso)
{
    if (!GeneraComodo(dalVex, kum, comodos, cdFin, progreso))
        return std::nullopt;
    auto q = Consulta(comodos,
        QStringLiteral("SELECT RcnoConcpto, CdCo, TxCoCon, NdColumna, TxCoKUM FROM ")
            + comodos.tabla(g_tablaComodo) + QStringLiteral(" ORDER BY CdCo, RECNO"));
    if (!q) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    QList<QStringList> filas;
    while (q->next()) {
        QStringList f(ColumnasConcepto);
        f[ColTxCoKUM] = q->value(4).toString();
        const QVariant nd = q->value(3);
        // Record number "0" is the sign for a row still to be inserted, which EstadoActivo and the
        // save test for. The -1 of the work table is not copied, so the column cell stays blank.
        if (q->value(0).isNull()) {
            f[ColRecno] = QStringLiteral("0");
            f[ColEstado] = QStringLiteral("N");
            f[ColCdCo] = q->value(1).toString();
            f[ColTxCoCon] = q->value(2).toString();
        } else {
            f[ColNdColumna] = nd.isNull() ? QString() : Formato000(nd.toInt());
            f[ColRecno] = q->value(0).toString();
            // The mark set here brings the row into the checks and the save without any edit by
            // the user.
            if (q->value(1).toString().trimmed().isEmpty()) {
                f[ColEstado] = QStringLiteral("E");
                f[ColMarca] = dibujo;
            } else {
                f[ColEstado] = QStringLiteral("V");
                f[ColCdCo] = q->value(1).toString();
                f[ColTxCoCon] = q->value(2).toString();
            }
        }
        avisa(progreso,
            (nd.isNull() ? QString() : Formato000(nd.toInt())) + QStringLiteral(" = ") + f[ColTxCoKUM]);
        filas << f;
    }
    // The grid has at least one row, even with nothing to show.
    MallaTexto m(int(qMax<qsizetype>(filas.size(), 1)), ColumnasConcepto);
    for (int i = 0; i < filas.size(); ++i)
        for (int c = 0; c < ColumnasConcepto; ++c)
            m.pon(i, c, filas[i][c]);
    if (filas.isEmpty()) {
        m.pon(0, ColEstado, QStringLiteral("E"));
        m.pon(0, ColMarca, dibujo);
        m.pon(0, ColRecno, QStringLiteral("0"));
        caja(QStringLiteral("¡¡¡  NO EXISTEN CONCEPTOS EN CONTABILIDAD !!!"), vbInformation);
    }
    return m;
}

// Three kinds of text are told apart: empty, zero and a column code. In lenient mode the first two
// pass without a word; otherwise empty is refused and zero has to be confirmed. A code that the
// property does not have is refused in both modes.
bool CompruebaColumna(const Base& kum, const QString& cdFin, const QString& texto, bool lenient)
{
    if (texto.isEmpty()) {
        if (lenient)
            return true;
        caja(QStringLiteral("Indicar Columna de Reparto del Concepto, aunque sea CERO"), vbCritical);
        return false;
    }
    // The dereference counts on LeeImporte giving a value for every text that EsNumero accepts;
    // the && keeps other texts away from it.
    if (texto == QLatin1String("000") || (EsNumero(texto) && LeeImporte(texto, 4)->esCero())) {
        if (lenient)
            return true;
        const QString pregunta = QStringLiteral("Con valor '000' ... ¿Decidirá la Columna al Liquidar'?");
        // "No" is the default button, so pressing Enter does not accept the zero.
        return MuestraCaja(SaltosDeLinea(5) + pregunta + SaltosDeLinea(5)
                       + QStringLiteral("Para decidir la Columna al Liquidar, pulsar 'SI'") + SaltosDeLinea(3)
                       + QStringLiteral("Pulsar 'No' para indicar la Columna a Repartir.") + SaltosDeLinea(5),
                   vbYesNo + vbQuestion + vbDefaultButton2, pregunta)
            == vbYes;
    }
    // The column has to belong to this property: the same code in another one does not count. A
    // text that is not a number is refused without a query.
    const bool existe = EsNumero(texto)
        && ValorUnico(kum,
               QStringLiteral("SELECT COUNT(*) FROM ") + kum.tabla(QStringLiteral("TxDeCol"))
                   + QStringLiteral(" WHERE CdFin = ? AND CdCol = ?"),
               { cdFin, EnteroDe(texto) })
                .toInt()
            > 0;
    if (!existe)
        caja(QStringLiteral("No existe Columna de Reparto con el Código Indicado"), vbInformation);
    return existe;
}

bool CompruebaTextoLiq(const QString& texto, bool lenient)
{
    if (!texto.isEmpty() || lenient)
        return true;
    caja(QStringLiteral("Indicar Concepto a Imprimir en las Liquidaciones"), vbCritical);
    return false;
}

// Only the column code and the text to print have a check; other columns pass. A failure sets the
// row to "E" and marks it, but a success leaves the state alone: CompruebaFilaConcepto is what
// clears an earlier "E".
bool CompruebaCeldaConcepto(MallaTexto& m, int fila, int col, bool lenient, const ContextoConcepto& ctx)
{
    // Columns that the callback reports as narrow are accepted unchecked. Without a callback none
    // is skipped.
    if (ctx.columnaEstrecha && ctx.columnaEstrecha(col))
        return true;
    bool bien = true;
    if (col == ColNdColumna)
        bien = CompruebaColumna(ctx.kum, ctx.cdFin, m.celda(fila, col), lenient);
    else if (col == ColTxCoKUM)
        bien = CompruebaTextoLiq(m.celda(fila, col), lenient);
    if (!bien) {
        m.pon(fila, ColEstado, QStringLiteral("E"));
        m.pon(fila, ColMarca, ctx.dibujo);
    }
    return bien;
}

// The state of a row that is not annulled, worked out from its contents alone: no code gives "E",
// a record number other than "0" gives "V", and "0" gives "N".
QString EstadoActivo(const MallaTexto& m, int fila)
{
    if (m.celda(fila, ColCdCo).isEmpty())
        return QStringLiteral("E");
    return m.celda(fila, ColRecno) != QLatin1String("0") ? QStringLiteral("V") : QStringLiteral("N");
}

// Unmarked and annulled rows pass untouched. For the others the check stops at the first bad cell,
// whose column goes to colFallo if the caller gave one; on success colFallo is not written.
bool CompruebaFilaConcepto(MallaTexto& m, int fila, bool lenient, const ContextoConcepto& ctx, int* colFallo)
{
    if (m.celda(fila, ColMarca).isEmpty() || m.celda(fila, ColEstado) == QLatin1String("A"))
        return true;
    bool bien = true;
    for (int c = PrimeraColDatos; c < m.columnas() && bien; ++c) {
        bien = CompruebaCeldaConcepto(m, fila, c, lenient, ctx);
        if (!bien && colFallo)
            *colFallo = c;
    }
    QString estado = QStringLiteral("E");
    // A row without code that passes its checks becomes annulled. This is how a stored concept
    // that has gone from the accounting, loaded as "E", turns into a deletion when the grid is
    // saved.
    if (bien)
        estado = m.celda(fila, ColCdCo).isEmpty() ? QStringLiteral("A") : EstadoActivo(m, fila);
    m.pon(fila, ColEstado, estado);
    m.pon(fila, ColMarca, ctx.dibujo);
    return bien;
}

namespace
{

// Prepared once per save and run again for each row that needs them. Changes to stored rows do not
// use them; they go through GrabaCambiosFila.
struct Sentencias {
    QSqlQuery borra;
    QSqlQuery anade;
};

// On failure the error is left pending rather than shown, here and in ejecuta, because the
// semaphore is still held at that point.
bool prepara(QSqlQuery& q, const QString& sql)
{
    if (q.prepare(sql))
        return true;
    PonErrDeSql(q.lastError());
    return false;
}

bool ejecuta(const Base& b, QSqlQuery& q, const QVariantList& valores)
{
    // Every position is bound again on each call, so nothing of the previous row stays in the
    // statement.
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, ValorParaMotor(b.motor(), valores[i]));
    if (q.exec())
        return true;
    PonErrDeSql(q.lastError());
    return false;
}

// FilasConceptos shows a null column as an empty cell; this turns it back into a null, so that the
// comparison with the stored value does not see a 0.
QVariant columnaGuardada(const QString& texto)
{
    return texto.isEmpty() ? QVariant(QMetaType::fromType<int>()) : QVariant(EnteroDe(texto));
}

QString textoDesaparecido(const QString& cdCo)
{
    return QStringLiteral("Concepto '") + cdCo + QStringLiteral("' HA DESAPARECIDO");
}

QString textoCambiado(const QString& campo, const QString& cdCo, const QString& cdFin)
{
    const QString rotulo = campo == QLatin1String("NdColumna") ? QStringLiteral("Columna")
                                                                : QStringLiteral("Concepto en Liquidación");
    return QStringLiteral("Otro puesto ha cambiado «") + rotulo + QStringLiteral("» del Concepto '") + cdCo
        + QStringLiteral("' de la Finca ") + cdFin
        + QStringLiteral(" desde que se abrió esta ventana: NO SE HA GRABADO. Vuelva a seleccionar la Finca para "
                         "ver sus Conceptos como están ahora y repita sus cambios");
}

// The change of a stored row: only the cells the user changed against the loaded row,
// each only while the stored value is still the loaded one.
bool cambiaConcepto(const Base& kum, const QString& cdFin, const MallaTexto& m, int fila,
    const MallaTexto& cargada, int filaCargada, QString& aviso)
{
    const qint64 recno = m.celda(fila, ColRecno).toLongLong();
    // The last three lists run in parallel: field names, values as loaded, values to store. A new
    // field needs its entry at the same position in each.
    CambiosFila c { QStringLiteral("Concpto"), QStringLiteral("RECNO = ? AND CdFin = ?"), { recno, cdFin }, recno,
        { QStringLiteral("NdColumna"), QStringLiteral("TxCoKUM") },
        { columnaGuardada(cargada.celda(filaCargada, ColNdColumna)), cargada.celda(filaCargada, ColTxCoKUM) },
        { EnteroDe(m.celda(fila, ColNdColumna)), m.celda(fila, ColTxCoKUM) } };
    const SalidaCambios s = GrabaCambiosFila(kum, c);
    switch (s.resultado) {
    case ResultadoCambios::Grabado:
        return true;
    case ResultadoCambios::Cambiado:
        aviso = textoCambiado(s.campo, m.celda(fila, ColCdCo), cdFin);
        return false;
    case ResultadoCambios::Desaparecido:
        aviso = textoDesaparecido(m.celda(fila, ColCdCo));
        return false;
    // aviso stays empty, which leaves the pending error as the explanation.
    case ResultadoCambios::Fallo:
        break;
    }
    return false;
}

// Writes one marked row; false with the pending error, or with the row's own message
// in aviso.
bool grabaConcepto(const Base& kum, Sentencias& s, const QString& cdFin, const MallaTexto& m, int fila,
    const MallaTexto& cargada, const QHash<QString, int>& cargadas, QString& aviso)
{
    const QString recno = m.celda(fila, ColRecno);
    const bool anulada = m.celda(fila, ColEstado) == QLatin1String("A");
    const QString cdCo = m.celda(fila, ColCdCo);
    // The record number and the "A" state give four cases: stored and active is changed, stored
    // and annulled is deleted, new and annulled needs nothing, new and active is inserted.
    if (recno != QLatin1String("0")) {
        if (!anulada) {
            const auto donde = cargadas.constFind(recno);
            // Without the row as loaded there is nothing to compare against, so the save fails
            // rather than overwrite blindly.
            if (donde == cargadas.cend()) {
                PonErr(E_FAIL_, QStringLiteral("GrabaConceptos"),
                    QStringLiteral("Falta el Concepto '") + cdCo + QStringLiteral("' como se leyó"));
                return false;
            }
            return cambiaConcepto(kum, cdFin, m, fila, cargada, *donde, aviso);
        }
        if (!ejecuta(kum, s.borra, { recno.toLongLong() }))
            return false;
        // A delete that hits no row is no SQL error, so the count is what reveals that the concept
        // has already gone.
        if (s.borra.numRowsAffected() < 1) {
            aviso = textoDesaparecido(cdCo);
            return false;
        }
        return true;
    }
    if (anulada)
        return true;
    if (ejecuta(
            kum, s.anade, { cdFin, cdCo, EnteroDe(m.celda(fila, ColNdColumna)), m.celda(fila, ColTxCoKUM) }))
        return true;
    // Only a duplicate key gets its own message; any other error stays pending with aviso empty.
    if (Err().numero == ErrClaveDuplicada)
        aviso = QStringLiteral("Concepto '") + cdFin + cdCo + QStringLiteral("' ESTA DUPLICADO");
    return false;
}

// What the marked rows hang on, read again under the lock: the property, and each
// column they write other than 0. Empty when all are there.
std::optional<QString> faltaDeConceptos(const Base& kum, const QString& cdFin, const MallaTexto& m,
    const MallaTexto& cargada, const QHash<QString, int>& cargadas)
{
    const auto falta = FaltaRegistro(kum,
        { QStringLiteral("Finca"), QStringLiteral("CdFin"), QStringLiteral("la"), QStringLiteral("Finca") },
        { cdFin }, {}, QStringLiteral("grabar sus Conceptos"));
    // Passes on both a failed read (no value) and the text about a missing property; the columns
    // are looked up only when the property is there.
    if (!falta || !falta->isEmpty())
        return falta;
    QVariantList columnas;
    for (int f = 0; f < m.filas(); ++f) {
        if (m.celda(f, ColMarca).isEmpty() || m.celda(f, ColEstado) == QLatin1String("A"))
            continue;
        const int columna = EnteroDe(m.celda(f, ColNdColumna));
        const auto donde = cargadas.constFind(m.celda(f, ColRecno));
        // A column that is not being changed is not looked up: a row loaded with 3 and still on 3
        // is skipped, while one moved from 3 to 5 has 5 checked. New rows have record number "0",
        // which is not in cargadas, so their column counts as written.
        const bool escrita
            = donde == cargadas.cend() || EnteroDe(cargada.celda(*donde, ColNdColumna)) != columna;
        if (columna != 0 && escrita)
            columnas << columna;
    }
    const auto sinColumna = RegistrosQueFaltan(kum, QStringLiteral("TxDeCol"), QStringLiteral("CdCol"),
        columnas, QStringLiteral("CdFin = ?"), { cdFin });
    if (!sinColumna)
        return std::nullopt;
    // With several columns missing, only the first is named.
    if (!sinColumna->isEmpty())
        return TextoFaltaRegistro({}, QStringLiteral("la"), QStringLiteral("Columna"),
            Formato000(sinColumna->first().toInt()),
            QStringLiteral("grabar los Conceptos de la Finca ") + cdFin);
    return QString();
}

} // namespace

// Checks the texts, indexes the loaded grid by record number and hands the writing over as a job
// to be run under the semaphore. The first row that fails ends the job, so the marked rows are
// saved together or not at all.
Grabacion GrabaConceptos(const Base& kum, const Base& dalVex, const QString& cdFin, const MallaTexto& m,
    const MallaTexto& cargada, std::chrono::milliseconds espera)
{
    // Done before the semaphore is asked for, so a bad text neither waits for it nor holds up
    // others.
    for (int f = 0; f < m.filas(); ++f) {
        if (m.celda(f, ColMarca).isEmpty() || !TieneCaracterControl(m.celda(f, ColTxCoKUM)))
            continue;
        if (const QString c = CampoConCaracterControl(
                kum, QStringLiteral("Concpto"), { QStringLiteral("TxCoKUM") }, { m.celda(f, ColTxCoKUM) });
            !c.isEmpty()) {
            PonErrCaracterControl(c + QStringLiteral(" del Concepto '") + m.celda(f, ColCdCo) + u'\'');
            MuestraErrorProducido();
            return Grabacion::Fallida;
        }
    }
    // Record number to row of the loaded grid. Rows with "0" are left out: new concepts share that
    // number and have no stored values to compare.
    QHash<QString, int> cargadas;
    for (int f = 0; f < cargada.filas(); ++f)
        if (cargada.celda(f, ColRecno) != QLatin1String("0"))
            cargadas.insert(cargada.celda(f, ColRecno), f);
    TrabajoSemaforo t;
    t.origen = QStringLiteral("GrabaConceptos");
    // The semaphore is the one in the accounting base, although the rows are written in kum.
    t.semaforo = dalVex;
    t.espera = espera;
    // Released after the rollback: a refused statement spoils a PostgreSQL
    // transaction until then.
    Sentencias st { QSqlQuery(kum.db()), QSqlQuery(kum.db()) };
    // The job holds references to the locals and parameters of this function, so it has to run
    // before the function returns.
    t.trabajo = [&](SalidaTrabajo& s) {
        const auto falta = faltaDeConceptos(kum, cdFin, m, cargada, cargadas);
        if (!falta || !falta->isEmpty()) {
            // A failed read leaves the refusal empty, so it is told apart from a record that is
            // really missing.
            s.rechazo = falta.value_or(QString());
            return false;
        }
        const QString concpto = kum.tabla(QStringLiteral("Concpto"));
        bool hecho
            = prepara(st.borra, QStringLiteral("DELETE FROM ") + concpto + QStringLiteral(" WHERE RECNO = ?"))
            && prepara(st.anade,
                QStringLiteral("INSERT INTO ") + concpto
                    + QStringLiteral(" (CdFin, CdCo, NdColumna, TxCoKUM) VALUES (?, ?, ?, ?)"));
        QString aviso;
        for (int f = 0; hecho && f < m.filas(); ++f)
            if (!m.celda(f, ColMarca).isEmpty())
                hecho = grabaConcepto(kum, st, cdFin, m, f, cargada, cargadas, aviso);
        st.borra.finish();
        st.anade.finish();
        // Empty after a success and also after a plain SQL error, where the pending error speaks
        // instead.
        s.rechazo = aviso;
        return hecho;
    };
    t.muestraRechazo = [](const QString& aviso) { caja(aviso, vbCritical); };
    return FinDeTrabajo<Grabacion>(TrabajaBajoSemaforo(t));
}

} // namespace velmor
