/*
 * Runs SELECT statements and holds their rows in memory, so that a caller moves through them by
 * position and reads fields by name. Read sets are filled in one pass and can then be filtered or
 * sorted locally. Editable sets keep a transaction open from before the SELECT until Close or
 * destruction. On them AddNew or the first setValor starts an edit buffer, and Update writes it,
 * rereads the stored row and puts it back into the set. The position must not move between
 * setValor and Update.
 */
#include "core/Recordset.h"

#include "core/ErroresBd.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <algorithm>

namespace velmor {

namespace {

// Reads every row of an executed query into the set's storage.
void carga(QSqlQuery& q, QSqlRecord& campos, QList<QVariantList>& filas)
{
    campos = q.record();
    const int n = campos.count();
    while (q.next()) {
        QVariantList fila;
        fila.reserve(n);
        for (int i = 0; i < n; ++i)
            fila.append(q.value(i));
        filas.append(std::move(fila));
    }
}

} // namespace

QVariant RsBase::valor(int i) const
{
    // Before the first row, past the last one, or with the -1 that indiceCampo gives for an
    // unknown field, the answer is an invalid QVariant, which the typed readers then convert.
    if (m_pos < 0 || m_pos >= m_filas.size() || i < 0 || i >= m_campos.count())
        return {};
    return m_filas[m_pos].value(i);
}

QVariant RsBase::valor(const QString& campo) const { return valor(indiceCampo(campo)); }

Importe RsBase::importe(const QString& campo) const
{
    return ImporteDe(valor(campo));
}

QDate RsBase::fecha(const QString& campo) const { return FechaDe(valor(campo)); }

bool RsBase::Find(const std::function<bool(const RsBase&)>& prueba, bool desdeElPrincipio)
{
    // The loop variable is the set's own position, so the test reads the candidate row through the
    // normal accessors. A hit leaves the set on that row, and a miss leaves it at the end (EOF_
    // true). Continuing starts at the current row, not the one after it, so a caller looking for
    // the next match calls MoveNext first. A position of -1 is raised to 0.
    for (m_pos = desdeElPrincipio ? 0 : std::max<qsizetype>(m_pos, 0); m_pos < m_filas.size(); ++m_pos)
        if (prueba(*this))
            return true;
    return false;
}

void RsLectura::Filter(const std::function<bool(const RsBase&)>& prueba)
{
    QList<QVariantList> quedan;
    // The position walks the old list so that the test sees each row as current. Kept rows go to a
    // second list, because removing them in place would shift the rows still to be tested.
    for (m_pos = 0; m_pos < m_filas.size(); ++m_pos)
        if (prueba(*this))
            quedan.append(m_filas[m_pos]);
    m_filas = std::move(quedan);
    m_pos = 0;
}

void RsLectura::Sort(const QString& campo, bool ascendente)
{
    const int i = indiceCampo(campo);
    // An unknown field leaves both the order and the position as they were.
    if (i < 0)
        return;
    std::stable_sort(m_filas.begin(), m_filas.end(), [&](const QVariantList& a, const QVariantList& b) {
        const QPartialOrdering o = QVariant::compare(a.value(i), b.value(i));
        return ascendente ? o == QPartialOrdering::Less : o == QPartialOrdering::Greater;
    });
    m_pos = 0;
}

std::unique_ptr<RsLectura> AbreRsDesconectado(const Base& base, const QString& sql, const QVariantList& valores)
{
    auto q = Consulta(base, sql, valores);
    if (!q) {
        MuestraErrorProducido();
        return nullptr;
    }
    auto rs = std::make_unique<RsLectura>();
    carga(*q, rs->m_campos, rs->m_filas);
    return rs;
}

std::unique_ptr<RsLectura> AbreRecordsetLectura(const Base& base, const QString& sql, const QVariantList& valores)
{
    return AbreRsDesconectado(base, sql, valores);
}

std::unique_ptr<RsLectura> AbreRecordsetListados(const Base& base, const QString& sql, const QVariantList& valores)
{
    return AbreRsDesconectado(base, sql, valores);
}

std::unique_ptr<RsEditable> AbreRsEditable(const Base& base, const QString& tabla, const QString& condicion,
                                           const QVariantList& valores, const QString& orden)
{
    auto rs = std::unique_ptr<RsEditable>(new RsEditable);
    rs->m_base = base;
    rs->m_tabla = tabla;
    // Opened before the SELECT, so that the row locks it takes belong to this transaction and last
    // until Close.
    rs->m_transaccion = std::make_unique<Transaccion>(base.sesion());
    if (!rs->m_transaccion->activa()) {
        MuestraErrorProducido();
        return nullptr;
    }
    QString sql = QStringLiteral("SELECT * FROM ") + base.tabla(tabla);
    if (!condicion.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicion;
    if (!orden.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orden;
    // PostgreSQL wants the locking clause after ORDER BY, so it is appended last. SQLite has no
    // such clause.
    if (base.motor() == Motor::PostgreSQL)
        sql += QStringLiteral(" FOR UPDATE");
    auto q = Consulta(base, sql, valores);
    // A table not found or an engine failure is tried once more at once, in a fresh
    // transaction (a failed statement leaves the server's transaction unusable).
    if (!q && (Err().numero == ErrTablaNoExiste || Err().numero == E_FAIL_ || Err().numero == ErrBaseOcupada)) {
        // The old transaction is destroyed first. Assigning directly would build the new one while
        // the failed one was still open.
        rs->m_transaccion.reset();
        rs->m_transaccion = std::make_unique<Transaccion>(base.sesion());
        if (rs->m_transaccion->activa())
            q = Consulta(base, sql, valores);
    }
    if (!q) {
        MuestraErrorProducido();
        return nullptr;
    }
    carga(*q, rs->m_campos, rs->m_filas);
    // Stays -1 when the table has no RECNO; Delete and the update of an existing row then refuse
    // to work.
    rs->m_iRecno = rs->indiceCampo(QStringLiteral("RECNO"));
    return rs;
}

std::unique_ptr<RsEditable> AbreRecordsetEditable(const Base& base, const QString& tabla, const QString& condicion,
                                                  const QVariantList& valores, const QString& orden)
{
    return AbreRsEditable(base, tabla, condicion, valores, orden);
}

// Dropping the set commits too: rows already written by Update are kept, while a buffer not yet
// passed to Update is lost.
RsEditable::~RsEditable() { Close(); }

void RsEditable::AddNew()
{
    m_nuevo = true;
    // One invalid QVariant per field. The buffer's not being empty is what marks an edit as
    // pending, for setValor and Update alike.
    m_editada = QVariantList(m_campos.count());
    m_cambiado = QList<bool>(m_campos.count(), false);
}

void RsEditable::setValor(const QString& campo, const QVariant& v)
{
    const int i = indiceCampo(campo);
    if (i < 0)
        return;
    // The first change to an existing row copies the whole row into the buffer; later calls add to
    // that copy. With no current row the value is dropped.
    if (!m_nuevo && m_editada.isEmpty()) {
        if (EOF_() || BOF())
            return;
        m_editada = m_filas[m_pos];
        m_cambiado = QList<bool>(m_campos.count(), false);
    }
    m_editada[i] = v;
    m_cambiado[i] = true;
}

bool RsEditable::Update()
{
    // With no edit pending there is nothing to write, and that counts as success.
    if (m_editada.isEmpty())
        return true;
    QStringList nombres;
    QVariantList valores;
    for (int i = 0; i < m_campos.count(); ++i) {
        // RECNO is left to the engine, and untouched fields stay out of the statement so that a
        // new row gets their defaults.
        if (i == m_iRecno || !m_cambiado[i])
            continue;
        nombres << m_campos.fieldName(i);
        valores << m_editada[i];
    }
    // A savepoint keeps a refused write from spoiling the set's transaction.
    Transaccion paso(m_base.sesion());
    QVariant recno;
    if (m_nuevo) {
        // With fields A and B set, the statement ends in " (A,B) VALUES (?,?)". With none set, the
        // parenthesised form would be empty and invalid, hence DEFAULT VALUES.
        QString sql = QStringLiteral("INSERT INTO ") + m_base.tabla(m_tabla);
        if (nombres.isEmpty())
            sql += QStringLiteral(" DEFAULT VALUES");
        else
            sql += QStringLiteral(" (") + nombres.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                   + QStringList(nombres.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        // The new key comes back as a result row on PostgreSQL and through lastInsertId on SQLite.
        if (m_base.motor() == Motor::PostgreSQL)
            sql += QStringLiteral(" RETURNING RECNO");
        auto q = Consulta(m_base, sql, valores);
        // Leaving here keeps the buffer and the new-row flag, so the caller can correct a value
        // and call Update again.
        if (!q)
            return false;
        recno = m_base.motor() == Motor::PostgreSQL ? (q->next() ? q->value(0) : QVariant()) : q->lastInsertId();
    } else {
        if (m_iRecno < 0) {
            PonErr(E_FAIL_, QStringLiteral("Velmor"), QStringLiteral("La tabla ") + m_tabla + QStringLiteral(" no tiene RECNO"));
            return false;
        }
        recno = m_editada[m_iRecno];
        if (!nombres.isEmpty()) {
            QStringList asigna;
            for (const QString& n : nombres)
                asigna << n + QStringLiteral(" = ?");
            // The key is appended last to match the final placeholder: fields A and B give "SET A
            // = ?,B = ? WHERE RECNO = ?".
            if (!Ejecuta(m_base, QStringLiteral("UPDATE ") + m_base.tabla(m_tabla) + QStringLiteral(" SET ")
                                     + asigna.join(QLatin1Char(',')) + QStringLiteral(" WHERE RECNO = ?"),
                         valores << recno))
                return false;
        }
    }
    if (!paso.confirma())
        return false;
    // The row as stored, with the defaults of the fields not written.
    QVariantList fila = m_editada;
    // If the reread fails or finds no row, the set keeps the values from the buffer and Update
    // still succeeds, since the write is already confirmed.
    if (m_iRecno >= 0) {
        if (auto q = Consulta(m_base, QStringLiteral("SELECT * FROM ") + m_base.tabla(m_tabla)
                                           + QStringLiteral(" WHERE RECNO = ?"), {recno});
            q && q->next()) {
            for (int i = 0; i < m_campos.count(); ++i)
                fila[i] = q->value(i);
        }
    }
    // A new row goes to the end whatever the set's ORDER BY, and becomes the current one.
    if (m_nuevo) {
        m_filas.append(fila);
        m_pos = m_filas.size() - 1;
    } else {
        m_filas[m_pos] = fila;
    }
    m_nuevo = false;
    m_editada.clear();
    return true;
}

bool RsEditable::Delete()
{
    if (EOF_() || BOF() || m_iRecno < 0)
        return false;
    if (!Ejecuta(m_base, QStringLiteral("DELETE FROM ") + m_base.tabla(m_tabla) + QStringLiteral(" WHERE RECNO = ?"),
                 {m_filas[m_pos][m_iRecno]}))
        return false;
    // The position is not changed, so it now falls on the following row: deleting row 1 of rows 0
    // to 2 leaves the former row 2 current. Deleting the last row leaves the set at the end, so a
    // deleting loop must not call MoveNext after a success.
    m_filas.removeAt(m_pos);
    return true;
}

bool RsEditable::Close()
{
    bool ok = true;
    // A second call finds no transaction and returns true, so an explicit Close followed by the
    // destructor commits once. The rows in memory stay readable.
    if (m_transaccion && m_transaccion->activa())
        ok = m_transaccion->confirma();
    m_transaccion.reset();
    return ok;
}

} // namespace velmor
