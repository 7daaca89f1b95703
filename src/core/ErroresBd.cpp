/*
 * Turns a QSqlError from PostgreSQL or SQLite into the program's own error numbers and fills the
 * pending error. PonErrDeSql first lets Sesion claim a lost connection, then asks NumeroErrorSql
 * for the number. That one goes by the native code first and searches the message text only when
 * the code is not a five-character one.
 */
#include "core/ErroresBd.h"

#include "core/Mensajes.h"
#include "core/Sesion.h"

#include <QRegularExpression>

namespace velmor {

namespace {

bool contiene(const QSqlError& e, const char* texto)
{
    return e.databaseText().contains(QLatin1String(texto), Qt::CaseInsensitive)
           || e.driverText().contains(QLatin1String(texto), Qt::CaseInsensitive);
}

} // namespace

// Lock not available in PostgreSQL (55P03), or SQLite's busy (5) and locked (6).
bool EsBaseOcupada(const QSqlError& e)
{
    const QString c = e.nativeErrorCode();
    return c == QLatin1String("55P03") || c == QLatin1String("5") || c == QLatin1String("6")
        || contiene(e, "database is locked");
}

std::int32_t NumeroErrorSql(const QSqlError& e)
{
    const QString c = e.nativeErrorCode();
    // PostgreSQL answers a five-character SQLSTATE; SQLite a shorter number.
    if (c.size() == 5) {
        if (c == QLatin1String("42P01"))
            return ErrTablaNoExiste;
        if (c == QLatin1String("42701"))
            return ErrCampoYaExiste;
        if (c == QLatin1String("23505"))
            return ErrClaveDuplicada;
        // A failed check and a text too long for its column share one number.
        if (c == QLatin1String("23514") || c == QLatin1String("22001"))
            return ErrTextoDemasiadoLargo;
        // Must come after 42P01 and 42701, which begin with 42 too.
        if (c.startsWith(QLatin1String("42")))
            return ErrSentenciaRechazada;
    }
    if (EsBaseOcupada(e))
        return ErrBaseOcupada;
    // SQLite's damaged file and file that is no base.
    if (c == QLatin1String("11") || c == QLatin1String("26"))
        return ErrBaseIlegible;
    // Other server codes stop here, so the message searches below serve SQLite.
    if (c.size() == 5)
        return E_FAIL_;
    if (contiene(e, "no such table"))
        return ErrTablaNoExiste;
    if (contiene(e, "duplicate column name"))
        return ErrCampoYaExiste;
    if (contiene(e, "UNIQUE constraint failed"))
        return ErrClaveDuplicada;
    if (contiene(e, "CHECK constraint failed"))
        return ErrTextoDemasiadoLargo;
    if (contiene(e, "syntax error") || contiene(e, "no such column") || contiene(e, "unable to") || contiene(e, "unknown"))
        return ErrSentenciaRechazada;
    return E_FAIL_;
}

void PonErrDeSql(const QSqlError& e)
{
    // A lost connection is recorded by its session, and PonErr is not called here.
    if (Sesion* s = Sesion::perdidaPor(e)) {
        s->anotaPerdida(e);
        return;
    }
    const std::int32_t n = NumeroErrorSql(e);
    QString texto = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
    if (n == ErrTextoDemasiadoLargo) {
        // Length checks are named "lg_" followed by the field.
        static const QRegularExpression re(QStringLiteral("lg_([A-Za-z0-9_]+)"));
        // "lg_NOMBRE" in the message gives the field "NOMBRE"; without a match the field name
        // stays blank.
        const auto m = re.match(texto);
        texto = QStringLiteral("El valor es más largo de lo que admite el campo ")
                + (m.hasMatch() ? m.captured(1) : QString()) + QStringLiteral(". No se ha grabado.");
    }
    PonErr(n, e.driverText().isEmpty() ? QStringLiteral("Base de datos") : e.driverText(), texto.trimmed());
}

} // namespace velmor
