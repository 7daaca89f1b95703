/*
 * Keeps a single set of table handles for the whole program and fills it only after checking that
 * the tables and indexes are on the engine. AbreDalVexDao empties the set, then opens it table by
 * table through abre; callers read the result through DalVexDao, so they see the same object. A
 * complete set is kept while company, session and schema stay the same.
 */
#include "accounting/FunDalVexDao.h"

#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Sql.h"

#include <QRegularExpression>

namespace velmor
{

namespace
{

HandlesDalVex g_handles;

const QString kRecno = QStringLiteral("Recno");

// The index exists on the engine (its name there is table + "_" + index). The
// identity key is its own index.
bool existeIndice(const Base& base, const QString& tabla, const QString& indice)
{
    if (indice.compare(kRecno, Qt::CaseInsensitive) == 0)
        return true;
    const QString nombre = NombreIndiceMotor(tabla, indice);
    bool ok = false;
    QVariant v;
    // SQLite has a catalogue in each attached schema, so the schema goes in front of
    // sqlite_master. PostgreSQL lists the indexes of the database in one view and stores unquoted
    // names in lower case, hence the schema as a value and lower(?).
    if (base.motor() == Motor::SQLite)
        v = ValorUnico(base,
            QStringLiteral("SELECT 1 FROM ") + base.esquema()
                + QStringLiteral(".sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
            { nombre }, &ok);
    else
        v = ValorUnico(base, QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = ? AND indexname = lower(?)"),
            { base.esquema(), nombre }, &ok);
    return ok && v.isValid();
}

// Opens one handle: the table must be there with its index.
bool abre(const Base& base, TablaDalVex& h, const QString& tabla, const QString& indice)
{
    if (!ExisteTabla(base, tabla) || !existeIndice(base, tabla, indice))
        return false;
    // Filled only after both checks, so a handle that fails here keeps its earlier state.
    h = TablaDalVex { base, tabla, indice };
    return true;
}

bool OpSubCtaDao(const Base& base, TablaDalVex& h, const QString& anno)
{
    // The year becomes part of a table name, which cannot be a bound value, so it must be two
    // digits: "24" gives SubCta24 with index SUBCTA24, while "2024" or an empty year is refused.
    static const QRegularExpression dosCifras(QStringLiteral("^[0-9]{2}$"));
    if (!dosCifras.match(anno).hasMatch())
        return false;
    return abre(base, h, QStringLiteral("SubCta") + anno, QStringLiteral("SUBCTA") + anno);
}

// Without its index "Codigo" the semaphore stays on "Recno".
bool OpSemaDalVexDao(const Base& base, TablaDalVex& h)
{
    if (!abre(base, h, QStringLiteral("SemaDalVex"), kRecno))
        return false;
    if (existeIndice(base, h.tabla, QStringLiteral("Codigo")))
        h.indice = QStringLiteral("Codigo");
    return true;
}

} // namespace

const HandlesDalVex& DalVexDao() { return g_handles; }

void CierraDalVexDao() { g_handles = HandlesDalVex(); }

bool AbreDalVexDao(bool exclusivo, const QString& annoEjerAnte, const QString& annoEjerActu)
{
    Q_UNUSED(exclusivo);
    // The server has no record-level handles.
    if (Estado().sesion && Estado().sesion->motor() == Motor::PostgreSQL)
        return true;
    const Base base = Estado().ConexionDalVex;
    if (!base.valida())
        return false;
    const QString empresa = Estado().KeyEmpActiva.toUpper();
    // completos is false after a failed opening, so a partial set is not reused and the next call
    // tries again.
    if (g_handles.completos && g_handles.empresa == empresa && g_handles.BaseDalVexDao.sesion() == base.sesion()
        && g_handles.BaseDalVexDao.esquema() == base.esquema())
        return true;
    // Emptied before opening, so no handle of the previous company outlives a failure further
    // down.
    g_handles = HandlesDalVex();
    g_handles.BaseDalVexDao = base;
    g_handles.empresa = empresa;
    HandlesDalVex& h = g_handles;
    // The chain stops at the first false: if Cuenta is missing, the handles up to RsConcep are
    // filled, and RsCuenta and those after it stay empty.
    const bool ok = OpSubCtaDao(base, h.RsSubCtaAnte, annoEjerAnte) && OpSubCtaDao(base, h.RsSubCtaActu, annoEjerActu)
        && OpSemaDalVexDao(base, h.RsSemaDalVex) && abre(base, h.RsAsien, QStringLiteral("Asien"), QStringLiteral("CdAs"))
        && abre(base, h.RsConcep, QStringLiteral("Concep"), QStringLiteral("CONCEP"))
        && abre(base, h.RsCuenta, QStringLiteral("Cuenta"), QStringLiteral("CdCt"))
        && abre(base, h.RsMovtos, QStringLiteral("Movtos"), kRecno)
        && abre(base, h.RsOperati, QStringLiteral("Operati"), QStringLiteral("OPERATI"))
        && abre(base, h.RsRldMayor, QStringLiteral("RldMayor"), QStringLiteral("MYORRELA"))
        && abre(base, h.RsSecion, QStringLiteral("Secion"), QStringLiteral("SECION"))
        && abre(base, h.RsTipVto, QStringLiteral("TipVto"), QStringLiteral("TIPVTO"))
        && abre(base, h.RsTextoClaves, QStringLiteral("TextoClaves"), QStringLiteral("TEXTOCLAVES"))
        && abre(base, h.RsContarDalVex, QStringLiteral("ContarDalVex"), QStringLiteral("Contar"))
        && abre(base, h.RsTitulo, QStringLiteral("Titulo"), QStringLiteral("TITULO"));
    h.completos = ok;
    return ok;
}

} // namespace velmor
