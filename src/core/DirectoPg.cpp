/*
 * Sends statements straight through libpq on the connection the Qt driver already holds, and hands
 * the rows back as an ordinary QSqlQuery. EjecutaDirectoPg renumbers the placeholders, turns each
 * value into text and wraps the PGresult in a ResultadoPg; EjecutaVariasDirectoPg skips the values
 * and the rows. Both first ask conexionLibre for a handle, and return false before anything is
 * sent when this way cannot be used. Once a statement has gone out they return true, and
 * resultadoBueno has filled the pending error if it failed.
 */
#include "core/DirectoPg.h"

#include "core/ErroresBd.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>

#include <libpq-fe.h>

#include <cmath>
#include <limits>
#include <vector>

namespace velmor {

namespace {

// Type identifiers of the server's built-in types.
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kRegproc = 24, kInt4 = 23, kOid = 26, kXid = 28, kCid = 29,
    kFloat4 = 700, kFloat8 = 701, kAbstime = 702, kReltime = 703, kDate = 1082, kTime = 1083,
    kTimestamp = 1114, kTimestampTz = 1184, kTimeTz = 1266, kNumeric = 1700, kBit = 1560, kVarbit = 1562,
};

// Both data() and record() go through this mapping, so a value and its field agree on the type. An
// identifier not listed falls to QString and its text is passed on as it came.
QMetaType tipoDe(Oid t)
{
    switch (t) {
    case kBool: return QMetaType(QMetaType::Bool);
    case kInt8: return QMetaType(QMetaType::LongLong);
    case kInt2: case kInt4: case kOid: case kRegproc: case kXid: case kCid: return QMetaType(QMetaType::Int);
    case kNumeric: case kFloat4: case kFloat8: return QMetaType(QMetaType::Double);
    case kAbstime: case kReltime: case kDate: return QMetaType(QMetaType::QDate);
    case kTime: case kTimeTz: return QMetaType(QMetaType::QTime);
    case kTimestamp: case kTimestampTz: return QMetaType(QMetaType::QDateTime);
    case kBytea: return QMetaType(QMetaType::QByteArray);
    default: return QMetaType(QMetaType::QString);
    }
}

// The rows of one PGresult, read the way the driver reads its own.
class ResultadoPg : public QSqlResult {
public:
    // Takes ownership of r, which the destructor frees. Only a result that carries tuples counts
    // as a select; a plain command gives size() -1 and an empty record().
    ResultadoPg(const QSqlDriver* driver, PGresult* r, const QString& sql)
        : QSqlResult(driver)
        , m_r(r)
    {
        setQuery(sql);
        setNumericalPrecisionPolicy(driver->numericalPrecisionPolicy());
        setSelect(PQresultStatus(r) == PGRES_TUPLES_OK);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
    }
    ~ResultadoPg() override { PQclear(m_r); }

protected:
    QVariant data(int i) override
    {
        // Both positions outside the rows, before the first and after the last, are negative in
        // Qt, so one test covers them.
        if (i < 0 || i >= PQnfields(m_r) || at() < 0)
            return {};
        const Oid t = PQftype(m_r, i);
        const QMetaType tipo = tipoDe(t);
        // A null keeps the type of its column, so the caller gets a typed null and not an invalid
        // variant.
        if (PQgetisnull(m_r, at(), i))
            return QVariant(tipo, nullptr);
        const char* v = PQgetvalue(m_r, at(), i);
        // Wraps the bytes without copying them; they belong to m_r, so each branch below must
        // return data of its own.
        const QByteArray texto = QByteArray::fromRawData(v, PQgetlength(m_r, at(), i));
        switch (tipo.id()) {
        case QMetaType::Bool: return QVariant(v[0] == 't');
        case QMetaType::QString: return QString::fromUtf8(texto);
        case QMetaType::LongLong:
            // Only a negative number comes back as signed: "-5" gives a qlonglong and "5" a
            // qulonglong.
            return v[0] == '-' ? QVariant(texto.toLongLong()) : QVariant(texto.toULongLong());
        case QMetaType::Int: return QVariant(texto.toInt());
        case QMetaType::Double: {
            // High precision keeps the digits as text, since a double could round them.
            if (t == kNumeric && numericalPrecisionPolicy() == QSql::HighPrecision)
                return QString::fromLatin1(texto);
            bool ok = false;
            double d = texto.toDouble(&ok);
            // The server writes its special values as words; any other text that is no number
            // gives an invalid variant.
            if (!ok) {
                if (texto.compare("NaN", Qt::CaseInsensitive) == 0)
                    d = std::numeric_limits<double>::quiet_NaN();
                else if (texto.compare("Infinity", Qt::CaseInsensitive) == 0)
                    d = std::numeric_limits<double>::infinity();
                else if (texto.compare("-Infinity", Qt::CaseInsensitive) == 0)
                    d = -std::numeric_limits<double>::infinity();
                else
                    return {};
            }
            // The integer policies apply to numeric columns alone and cut the decimals: 12.75
            // becomes 12.
            if (t == kNumeric && numericalPrecisionPolicy() == QSql::LowPrecisionInt64)
                return QVariant(qlonglong(d));
            if (t == kNumeric && numericalPrecisionPolicy() == QSql::LowPrecisionInt32)
                return QVariant(int(d));
            return QVariant(d);
        }
        case QMetaType::QDate: return QDate::fromString(QString::fromLatin1(texto), Qt::ISODate);
        case QMetaType::QTime: return QTime::fromString(QString::fromLatin1(texto), Qt::ISODate);
        case QMetaType::QDateTime: {
            // Read as the driver does: in local time; an offset of hours only ("+01")
            // completed with its minutes.
            QString s = QString::fromLatin1(texto);
            if (s.size() < 10)
                return QDateTime();
            // In "2024-05-01 10:20:30+01", 22 characters long, position 19 holds the "+", and the
            // text becomes "...+01:00". With "+05:30" that position holds ":", so nothing is
            // added.
            const QChar signo = s.at(s.size() - 3);
            if (signo == u'-' || signo == u'+')
                s += QStringLiteral(":00");
            return QDateTime::fromString(s, Qt::ISODate).toLocalTime();
        }
        case QMetaType::QByteArray: {
            size_t n = 0;
            unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
            // libpq allocates the decoded bytes; they are copied by length, as they may contain
            // zeros, and then given back with PQfreemem.
            const QByteArray r(reinterpret_cast<const char*>(b), qsizetype(n));
            PQfreemem(b);
            return r;
        }
        default: return {};
        }
    }
    bool isNull(int i) override { return at() < 0 || PQgetisnull(m_r, at(), i); }
    // The statement has already run when this object is built, so running another one through it
    // is refused.
    bool reset(const QString&) override { return false; }
    bool fetch(int i) override
    {
        // The whole result is in memory, so a jump to a row in either direction only moves the
        // position. An empty result makes fetchLast ask for row -1, which is refused here.
        if (!isActive() || i < 0 || i >= PQntuples(m_r))
            return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(PQntuples(m_r) - 1); }
    int size() override { return isSelect() ? PQntuples(m_r) : -1; }
    // libpq gives the count as text, empty for a command that has none, which reads as 0.
    int numRowsAffected() override { return QByteArray(PQcmdTuples(m_r)).toInt(); }
    QVariant handle() const override { return QVariant::fromValue(static_cast<void*>(m_r)); }
    QVariant lastInsertId() const override
    {
        // Runs a second statement on the same connection, because lastval() belongs to the
        // session. If it fails, the answer is an invalid variant.
        QSqlQuery q(driver()->createResult());
        if (q.exec(QStringLiteral("SELECT lastval()")) && q.next())
            return q.value(0);
        return {};
    }
    // The fields come from the result itself: no look-up of their tables.
    QSqlRecord record() const override
    {
        QSqlRecord r;
        if (!isActive() || !isSelect())
            return r;
        for (int i = 0; i < PQnfields(m_r); ++i) {
            const Oid t = PQftype(m_r, i);
            QSqlField f(QString::fromUtf8(PQfname(m_r, i)), tipoDe(t));
            int largo = PQfsize(m_r, i);
            int precision = PQfmod(m_r, i);
            // The type modifier of numeric and of sized texts has 4 added to it: varchar(20)
            // reports 24, and the length is 24 - 4 = 20.
            constexpr int cabecera = 4;
            if (t == kTimestamp || t == kTimestampTz) {
                precision = 3;
            } else if (t == kNumeric) {
                // Length in the high 16 bits, decimals in the low ones: numeric(10,2) reports
                // 655366, which gives 655366 >> 16 = 10 and 655362 & 0xffff = 2. Without a
                // declared size the modifier is -1 and is left alone.
                if (precision != -1) {
                    largo = precision >> 16;
                    precision = (precision - cabecera) & 0xffff;
                }
            } else if (t == kBit || t == kVarbit) {
                // Bit types carry their length in the modifier with nothing added, so bit(8)
                // reports 8.
                largo = precision;
                precision = -1;
            } else if (largo == -1 && precision >= cabecera) {
                largo = precision - cabecera;
                precision = -1;
            }
            f.setLength(largo);
            f.setPrecision(precision);
            r.append(f);
        }
        return r;
    }

private:
    PGresult* m_r;
};

// The text the server parses for a value; false for a type not sent this way.
bool textoDe(const QVariant& v, QByteArray& texto, bool& nulo)
{
    nulo = false;
    // Tested before the type, so a null goes through even when values of its type are not sent
    // this way.
    if (v.isNull()) {
        nulo = true;
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        texto = v.toString().toLatin1();
        return true;
    case QMetaType::Double: {
        const double d = v.toDouble();
        // NaN and the infinities are left to the ordinary way.
        if (!std::isfinite(d))
            return false;
        // The fewest digits that read back as the same double: 0.1 goes as "0.1".
        texto = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        return true;
    }
    case QMetaType::QString:
        // A null text is NULL, as Qt's own binding (and so SQLite) stores it.
        if (v.toString().isNull())
            nulo = true;
        else
            texto = v.toString().toUtf8();
        return true;
    case QMetaType::QDate:
        if (!v.toDate().isValid())
            nulo = true;
        else
            texto = v.toDate().toString(Qt::ISODate).toLatin1();
        return true;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            nulo = true;
        else
            texto = QLocale::c().toString(dt.toUTC(), u"yyyy-MM-ddThh:mm:ss.zzz").toLatin1() + 'Z';
        return true;
    }
    default:
        return false;
    }
}

// "?" outside quotes becomes $1, $2 ...; -1 when the count does not match.
int numeraMarcas(const QString& sql, QString& salida)
{
    salida.reserve(sql.size() + 16);
    QChar comilla;
    int n = 0;
    for (const QChar c : sql) {
        // Inside quotes everything is copied until the same quote returns. A doubled quote closes
        // and reopens at once, so the text around it stays protected.
        if (!comilla.isNull()) {
            if (c == comilla)
                comilla = QChar();
            salida += c;
        } else if (c == u'\'' || c == u'"') {
            comilla = c;
            salida += c;
        } else if (c == u'?') {
            // "a = ? AND b = '?' AND c = ?" becomes "a = $1 AND b = '?' AND c = $2", and the count
            // is 2.
            salida += u'$' + QString::number(++n);
        } else {
            salida += c;
        }
    }
    return n;
}

// The connection's own handle; the driver counts a broken one as not open.
PGconn* conexionPg(const QSqlDatabase& db)
{
    const QSqlDriver* driver = db.driver();
    if (!driver)
        return nullptr;
    const QVariant h = driver->handle();
    // The driver hands its connection as a pointer, named after libpq's struct.
    const char* nombre = h.typeName();
    if (!nombre || (qstrcmp(nombre, "PGconn*") != 0 && qstrcmp(nombre, "pg_conn*") != 0))
        return nullptr;
    // The variant stores the pointer itself, so its data is read as a pointer to a PGconn*; the
    // type name checked above makes that cast valid. The connection stays the driver's and must
    // not be closed here.
    return *static_cast<PGconn* const*>(h.data());
}

// The connection's own handle, when it can take a statement now.
PGconn* conexionLibre(QSqlDatabase db)
{
    PGconn* con = conexionPg(db);
    // A statement whose rows are still coming is left to the driver.
    if (!con || PQstatus(con) != CONNECTION_OK || PQtransactionStatus(con) == PQTRANS_ACTIVE)
        return nullptr;
    // An open transaction that is idle passes the test, so the statement runs inside it.
    return con;
}

// Whether the result is a success; otherwise the pending error is filled and the result freed.
bool resultadoBueno(PGconn* con, PGresult* r)
{
    // libpq may return no result at all, for example when it runs out of memory; that counts as a
    // fatal error.
    const ExecStatusType estado = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (estado == PGRES_TUPLES_OK || estado == PGRES_COMMAND_OK)
        return true;
    // The code must be copied before PQclear frees it. It also goes into the QSqlError as native
    // code, where NumeroErrorSql looks for it.
    const QString codigo = r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
    QString mensaje = QString::fromUtf8(PQerrorMessage(con));
    if (!codigo.isEmpty())
        mensaje += u'(' + codigo + u')';
    PQclear(r);
    PonErrDeSql(QSqlError(QStringLiteral("QPSQL: Unable to create query"), mensaje, QSqlError::StatementError, codigo));
    return false;
}

} // namespace

bool ConexionPgRota(const QSqlDatabase& db)
{
    PGconn* con = conexionPg(db);
    if (!con)
        return false;
    // A failed send leaves the status as it was until the socket is read: what is there
    // is read now, without waiting, and the end of the stream seen.
    if (PQstatus(con) == CONNECTION_OK && PQtransactionStatus(con) != PQTRANS_ACTIVE)
        PQconsumeInput(con);
    return PQstatus(con) == CONNECTION_BAD;
}

QString TextoConexionPg(const QSqlDatabase& db)
{
    PGconn* con = conexionPg(db);
    return con ? QString::fromUtf8(PQerrorMessage(con)).trimmed() : QString();
}

bool EjecutaVariasDirectoPg(QSqlDatabase db, const QString& sql, bool& hecho)
{
    PGconn* con = conexionLibre(db);
    if (!con)
        return false;
    // PQexec returns the result of the last statement run, or of the one that failed.
    PGresult* r = PQexec(con, sql.toUtf8().constData());
    hecho = resultadoBueno(con, r);
    if (hecho)
        PQclear(r);
    return true;
}

bool EjecutaDirectoPg(QSqlDatabase db, const QString& sql, const QVariantList& valores, std::optional<QSqlQuery>& q)
{
    // Emptied before any test, so an empty q after a true return means the statement failed.
    q.reset();
    PGconn* con = conexionLibre(db);
    if (!con)
        return false;

    QString texto;
    if (numeraMarcas(sql, texto) != valores.size())
        return false;
    // The bytes must outlive the call, since punteros points into them. Both vectors get their
    // full size first, so no element moves. A null pointer is NULL; an empty text keeps a valid
    // pointer to "".
    std::vector<QByteArray> datos(size_t(valores.size()));
    std::vector<const char*> punteros(size_t(valores.size()), nullptr);
    for (qsizetype i = 0; i < valores.size(); ++i) {
        bool nulo = false;
        if (!textoDe(valores.at(i), datos[size_t(i)], nulo))
            return false;
        punteros[size_t(i)] = nulo ? nullptr : datos[size_t(i)].constData();
    }

    // No parameter types are given, so the server infers them from the statement. The final 0 asks
    // for results as text, the form data() parses.
    PGresult* r = PQexecParams(con, texto.toUtf8().constData(), int(valores.size()), nullptr,
                               punteros.data(), nullptr, nullptr, 0);
    // True even on failure: the statement was sent, and false would make the caller run it again.
    if (!resultadoBueno(con, r))
        return true;
    // The query owns the ResultadoPg, which owns r; the statement is kept with its "?" marks.
    q.emplace(new ResultadoPg(db.driver(), r, sql));
    return true;
}

} // namespace velmor
