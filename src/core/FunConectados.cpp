/*
 * Marks this session as connected and lists the sessions that carry such a mark. On PostgreSQL the
 * mark is an application name of the form Velmor|workstation|user|company; on the other engine it
 * is a table row found by the session's token. RegistraSesionConectada sets a flag once the mark
 * is made, and BorraSesionConectada does nothing without it. SesionesConectadas reads either form
 * back into the same structure, which LeeUsuariosConectados narrows to one base and
 * CeldasUsuarioConectado turns into grid text.
 */
#include "core/FunConectados.h"

#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QHash>

namespace velmor
{

namespace
{

const QString kTabla = QStringLiteral("SesionesConectadas");
const QString kPrefijo = QStringLiteral("Velmor");
const QChar kSeparador = QLatin1Char('|');
// The server keeps at most 63 bytes of an application name.
constexpr int kLargoNombre = 63;

// Whether each session of this process has signed in.
bool& registrada()
{
    static QHash<const Sesion*, bool> r;
    // An unknown session is inserted as false, so it reads as not signed in. The result refers
    // into the hash: writing to it changes the flag, and it should not be kept across a lookup of
    // another session.
    return r[Estado().sesion];
}

// Printable ASCII only, so that the server keeps the name as written.
QString ascii(const QString& t)
{
    QString r;
    // The separator is replaced too, or it would add a field when the name is split. The result is
    // plain ASCII, so its size is also its length in bytes.
    for (QChar c : t)
        r += c.unicode() >= 32 && c.unicode() < 127 && c != kSeparador ? c : QLatin1Char('_');
    return r;
}

bool ponNombreAplicacion(const Base& b, const QString& nombre)
{
    return b.sesion()->ponAjuste(QStringLiteral("application_name"), nombre);
}

const QString kTestigo = QStringLiteral("SC_Testigo");

bool creaTabla(const Base& b)
{
    // A table made before tokens existed is not created again, so the token column is added to it
    // separately.
    return CreaTablaSiFalta(b, kTabla,
               { { QStringLiteral("SC_Puesto"), QStringLiteral("text"), 64, {} },
                   { QStringLiteral("SC_Usuario"), QStringLiteral("text"), 32, {} },
                   { QStringLiteral("SC_Empresa"), QStringLiteral("text"), 32, {} },
                   { kTestigo, QStringLiteral("text"), 64, {} } },
               {})
        && AnadeCampoSiFalta(b, kTabla, kTestigo, QStringLiteral("text"), false, 64);
}

// The rows of this session only: another run of the same user on the same
// workstation keeps its own.
bool borraFilas(const Base& b)
{
    return Ejecuta(b, QStringLiteral("DELETE FROM ") + b.tabla(kTabla) + QStringLiteral(" WHERE ") + kTestigo
            + QStringLiteral(" = ?"),
        { b.sesion()->testigo() });
}

} // namespace

bool RegistraSesionConectada(const QString& puesto, const QString& usuario)
{
    const Base& b = Estado().ConexionVelmor;
    const QString empresa = Estado().KeyEmpActiva;
    if (!b.valida()) {
        PonErr(E_FAIL_, QStringLiteral("RegistraSesionConectada"), QStringLiteral("Base Velmor no abierta"));
        return false;
    }
    if (b.motor() == Motor::PostgreSQL) {
        const QString u = ascii(usuario);
        const QString e = ascii(empresa);
        // Only the workstation is shortened, so that user and company survive. User "ANA" and
        // company "01" leave 63 - (6 + 3 + 2) - 3 = 49 characters, the last 3 being the
        // separators. The result may be negative, and left() with a negative length would return
        // the whole text, hence the qMax.
        const int sitio = kLargoNombre - int(kPrefijo.size() + u.size() + e.size()) - 3;
        const QString nombre
            = kPrefijo + kSeparador + ascii(puesto).left(qMax(sitio, 0)) + kSeparador + u + kSeparador + e;
        if (!ponNombreAplicacion(b, nombre))
            return false;
    } else {
        // Deleting this session's row first makes a second sign-in, perhaps with another company,
        // replace the mark instead of adding one.
        Transaccion t(b.sesion());
        if (!t.activa() || !creaTabla(b) || !borraFilas(b)
            || !Ejecuta(b,
                QStringLiteral("INSERT INTO ") + b.tabla(kTabla)
                    + QStringLiteral(" (SC_Puesto, SC_Usuario, SC_Empresa, SC_Testigo) VALUES (?, ?, ?, ?)"),
                { puesto.left(64), usuario.left(32), empresa.left(32), b.sesion()->testigo() })
            || !t.confirma())
            return false;
    }
    registrada() = true;
    return true;
}

bool BorraSesionConectada()
{
    bool& r = registrada();
    if (!r)
        return true;
    const Base& b = Estado().ConexionVelmor;
    if (!b.valida())
        return false;
    // A missing table counts as success, as there is no row to remove.
    const bool ok = b.motor() == Motor::PostgreSQL
        ? ponNombreAplicacion(b, QString())
        : !ExisteTabla(b, kTabla) || borraFilas(b);
    // On failure the flag stays set, so a later call tries again.
    if (ok)
        r = false;
    return ok;
}

std::optional<QList<SesionConectada>> SesionesConectadas()
{
    const Base& b = Estado().ConexionVelmor;
    QList<SesionConectada> r;
    if (b.motor() == Motor::PostgreSQL) {
        auto q = Consulta(b,
            QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE datname = "
                           "current_database() AND application_name LIKE ? ORDER BY backend_start, pid"),
            { kPrefijo + kSeparador + QLatin1Char('%') });
        if (!q)
            return std::nullopt;
        while (q->next()) {
            // Fields are taken from the end: company last, user before it, and what lies between
            // the prefix and the user is joined again as the workstation. "Velmor|PC1|ANA|01" has
            // 4 parts, so mid(1, 1) gives "PC1".
            const QStringList partes = q->value(0).toString().split(kSeparador);
            if (partes.size() < 4)
                continue;
            r.append({ partes.mid(1, partes.size() - 3).join(kSeparador), partes.at(partes.size() - 2),
                partes.last() });
        }
        return r;
    }
    if (!ExisteTabla(b, kTabla))
        return r;
    // Rows of no running session (all, before the table had tokens) are stale.
    const bool conTestigo = ExisteCampo(b, kTabla, kTestigo);
    auto q = Consulta(b,
        QStringLiteral("SELECT SC_Puesto, SC_Usuario, SC_Empresa, ") + (conTestigo ? kTestigo : QStringLiteral("NULL"))
            + QStringLiteral(" FROM ") + b.tabla(kTabla) + QStringLiteral(" ORDER BY RECNO"));
    if (!q)
        return std::nullopt;
    if (!conTestigo)
        return r;
    // Stale tokens are gathered and deleted after the loop, so the table does not change while it
    // is being read. A Null token arrives as empty text, which the COALESCE below matches. A
    // failed delete does not spoil the list, as the row was already left out.
    QStringList muertas;
    while (q->next()) {
        const QString testigo = q->value(3).toString();
        if (b.sesion()->viva(testigo))
            r.append({ q->value(0).toString(), q->value(1).toString(), q->value(2).toString() });
        else
            muertas << testigo;
    }
    for (const QString& t : muertas)
        Ejecuta(b, QStringLiteral("DELETE FROM ") + b.tabla(kTabla) + QStringLiteral(" WHERE COALESCE(SC_Testigo, '') = ?"),
            { t });
    return r;
}

std::optional<QList<QVariantList>> LeeUsuariosConectados(const Base& base)
{
    const auto sesiones = SesionesConectadas();
    if (!sesiones)
        return std::nullopt;
    const EstadoSesion& e = Estado();
    const bool compartida = base.esquema() == e.ConexionVelmor.esquema();
    QList<QVariantList> r;
    for (const SesionConectada& s : *sesiones)
        if (compartida || s.empresa.compare(e.KeyEmpActiva, Qt::CaseInsensitive) == 0)
            r.append({ s.puesto, s.usuario, true, QVariant() });
    return r;
}

QString LimpiaTextoUsuario(const QString& texto)
{
    QString r;
    // Space and hyphen fall below 48, so "PC-01 A" becomes "PC01A". Tabs go too, which lets
    // CeldasUsuarioConectado use them as separators.
    for (QChar c : texto)
        if (c.unicode() >= 48 && c.unicode() <= 122)
            r += c;
    return r;
}

QStringList CeldasUsuarioConectado(const QVariantList& fila)
{
    QString linea;
    for (const QVariant& v : fila) {
        // A Null adds no tab, so values after it would move one cell to the left; in the rows of
        // LeeUsuariosConectados it comes last.
        if (v.isNull())
            continue;
        const QString t = v.typeId() == QMetaType::Bool
            ? (v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso"))
            : v.toString();
        linea += LimpiaTextoUsuario(t) + QLatin1Char('\t');
    }
    // Each value ends in a tab, so the list closes with an empty cell: "PC1", "ANA", "Verdadero",
    // "".
    return linea.split(QLatin1Char('\t'));
}

} // namespace velmor
