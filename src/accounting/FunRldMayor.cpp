/*
 * Reads, checks, saves and deletes the relations between a base ledger and its related ledgers.
 * The readers tell a failed query from a missing row, and ControlaRelaciones relies on that to
 * choose its message. GrabaRelaciones repeats none of those checks, so they have to be run before
 * it. The queries go to the accounting base held in Estado, and saving uses one transaction of its
 * session.
 */
#include "accounting/FunRldMayor.h"

#include "core/AvisoTrasTransaccion.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

namespace velmor
{

namespace
{

QString tabla() { return Estado().ConexionDalVex.tabla(QStringLiteral("RldMayor")); }

// Line numbers count from 0 in the code and from 1 in the messages, so 0 is told as "1".
QString linea(int i) { return QString::number(i + 1); }

} // namespace

std::optional<TituloMayor> LeeTituloMayor(const QString& cdTi, bool* ok)
{
    const Base& b = Estado().ConexionDalVex;
    auto q = Consulta(b, "SELECT TxTi, LgSubC FROM " + b.tabla(QStringLiteral("Titulo")) + " WHERE CdTi = ?", { cdTi });
    // Set before either return, so that a caller getting nothing can tell a failed read (false)
    // from a title that does not exist (true).
    if (ok)
        *ok = q.has_value();
    if (!q) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    if (!q->next())
        return std::nullopt;
    return TituloMayor { q->value(0), q->value(1).toLongLong() };
}

std::optional<QStringList> LeeRelacionados(const QString& base)
{
    auto q = Consulta(Estado().ConexionDalVex,
        "SELECT MyorRela FROM " + tabla() + " WHERE MyorBase = ? ORDER BY MyorRela", { base });
    if (!q) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    // A base without relations gives an empty list, which is not the same as the nothing of a
    // failure.
    QStringList r;
    while (q->next())
        r << q->value(0).toString();
    return r;
}

std::optional<QString> BaseDeRelacionado(const QString& codigo)
{
    auto q = Consulta(Estado().ConexionDalVex, "SELECT MyorBase FROM " + tabla() + " WHERE MyorRela = ?", { codigo });
    if (!q) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    // One row is enough, because ControlaRelaciones refuses a ledger that already belongs to
    // another base.
    return q->next() ? q->value(0).toString() : QString();
}

Caja CajaSinTituloBase(const QString& base)
{
    return CajaDeMensaje(QStringLiteral("¿Como llega aqui sin el titulo ") + base + QStringLiteral("?"), vbCritical);
}

Caja CajaRelacionadoInexistente(int i)
{
    return CajaDeMensaje(QStringLiteral("El Mayor Relacionado en posicion ") + linea(i) + QStringLiteral(", no existe"),
        vbInformation);
}

// Checks the lines from the first down. Most faults end the check at once and return their line,
// while a repeated ledger is noted in `r` and the check goes on. A fault of the base title itself
// gives line -1, since no line is to blame.
ControlRelaciones ControlaRelaciones(const QString& base, const QStringList& lineas)
{
    ControlRelaciones r;
    bool ok = true;
    const auto titulo = LeeTituloMayor(base, &ok);
    if (!titulo) {
        if (ok)
            MuestraCaja(CajaSinTituloBase(base));
        return { false, -1 };
    }
    auto para = [&](int i, const QString& texto, int estilo) {
        MuestraMensaje(texto, estilo);
        return ControlRelaciones { false, i };
    };
    const auto& b = Estado().ConexionDalVex;
    for (int i = 0; i < 10; ++i) {
        // QStringList::value gives an empty text past the end, so a list shorter than ten is fine.
        // Entries after the tenth are not looked at.
        const QString cd = lineas.value(i);
        if (cd.isEmpty())
            continue;
        if (cd == base)
            return para(i, QStringLiteral("Mayor en linea ") + linea(i) + QStringLiteral(", es IGUAL al Mayor Base de esta Relación"),
                vbExclamation);
        bool leido = false;
        const int comoBase
            = ValorUnico(b, "SELECT COUNT(*) FROM " + tabla() + " WHERE MyorBase = ?", { cd }, &leido).toInt();
        // Without this test a failed count would read as 0 and let the ledger through.
        if (!leido) {
            MuestraErrorProducido();
            return { false, i };
        }
        if (comoBase > 0)
            return para(i,
                QStringLiteral("Mayor Relacionado en linea ") + linea(i) + QStringLiteral(", es el Mayor Base de otras Relaciones"),
                vbExclamation);
        const auto suBase = BaseDeRelacionado(cd);
        if (!suBase)
            return { false, i };
        // An empty base means the ledger is free. Its own base is accepted too, or a stored
        // relation could not be saved again.
        if (!suBase->isEmpty() && *suBase != base)
            return para(i, QStringLiteral("Mayor Relacionado en linea ") + linea(i) + QStringLiteral(" está Relacionado con ") + *suBase,
                vbExclamation);
        if (cd.size() != Constantes().LongTit4)
            return para(i, QStringLiteral("Completar Mayor Relacionado en la linea ") + linea(i), vbExclamation);
        for (int j = 0; j < 10; ++j)
            if (j != i && lineas.value(j) == cd) {
                MuestraMensaje(QStringLiteral("Mayor en posicion ") + linea(j) + QStringLiteral(", igual al Mayor de la posicion ")
                        + linea(i),
                    vbInformation);
                r = { false, i };
                break;
            }
        const auto rela = LeeTituloMayor(cd, &ok);
        if (!rela) {
            if (!ok)
                return { false, i };
            MuestraCaja(CajaRelacionadoInexistente(i));
            return ControlRelaciones { false, i };
        }
        // The lengths are compared as numbers, so two titles with Null lengths, both read as 0,
        // count as equal.
        if (rela->LgSubC != titulo->LgSubC)
            return para(i, QStringLiteral("SubCtas Mayor Base y Relacionado en ") + linea(i) + QStringLiteral(" TIENE DIFERENTE LONGITUD"),
                vbExclamation);
    }
    return r;
}

bool GrabaRelaciones(const QString& base, const QStringList& lineas, bool reemplaza)
{
    const Base& b = Estado().ConexionDalVex;
    // A return before confirma() leaves the transaction unconfirmed, so the deletion of the old
    // rows is undone together with the inserts.
    Transaccion t(Estado().sesion);
    if (!t.activa())
        return false;
    if (reemplaza && !Ejecuta(b, "DELETE FROM " + tabla() + " WHERE MyorBase = ?", { base }))
        return false;
    for (const QString& cd : lineas) {
        if (cd.isEmpty())
            continue;
        bool ok = false;
        // The count runs inside the same transaction and sees the rows just added, so a ledger
        // given twice is stored once. Without `reemplaza` it also skips the rows that were there
        // before.
        const int hay = ValorUnico(b, "SELECT COUNT(*) FROM " + tabla() + " WHERE MyorBase = ? AND MyorRela = ?",
            { base, cd }, &ok)
                            .toInt();
        if (!ok)
            return false;
        if (hay == 0 && !Ejecuta(b, "INSERT INTO " + tabla() + " (MyorBase, MyorRela) VALUES (?, ?)", { base, cd }))
            return false;
    }
    return t.confirma();
}

bool AnulaRelaciones(const QString& base, bool* habia)
{
    int filas = 0;
    // On failure `*habia` is left as it was, so the caller should look at the result first.
    if (!Ejecuta(Estado().ConexionDalVex, "DELETE FROM " + tabla() + " WHERE MyorBase = ?", { base }, &filas))
        return false;
    if (habia)
        *habia = filas > 0;
    return true;
}

} // namespace velmor
