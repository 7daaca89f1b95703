/*
 * Looks up, saves and deletes the rows of Usuarios. Both writing functions open a Transaccion on
 * the session and reach confirma() only when every statement has worked; each earlier return
 * leaves it unconfirmed. GrabaUsuario also checks inside the transaction that the user's existence
 * agrees with what the caller asked for.
 */
#include "users/FunUsuarios.h"

#include "core/Estado.h"
#include "core/FunClaves.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

namespace velmor
{

std::optional<QString> NombreUsuario(const QString& clave, bool* ok)
{
    const Base& b = Estado().ConexionVelmor;
    auto q = Consulta(b,
        QStringLiteral("SELECT USU_TxUsu FROM ") + b.tabla(QStringLiteral("Usuarios"))
            + QStringLiteral(" WHERE USU_KeyUsu = ?"),
        { clave });
    // Set before looking for a row, so a missing user gives no name with ok true, and a failed
    // query gives no name with ok false.
    if (ok)
        *ok = q.has_value();
    if (!q || !q->next())
        return std::nullopt;
    return q->value(0).toString();
}

ResultadoUsuario GrabaUsuario(
    bool nuevo, const QString& usuario, const QString& nombre, const std::optional<QString>& clave)
{
    const Base& b = Estado().ConexionVelmor;
    const QString t = b.tabla(QStringLiteral("Usuarios"));
    // Made before the transaction opens, so a failed hash touches nothing. Without clave the empty
    // text is hashed: a new user then starts with no password, while a change of name does not use
    // the result.
    const std::optional<QString> hash = HashClaveAGrabar(clave.value_or(QString()));
    if (!hash)
        return ResultadoUsuario::Fallo;
    Transaccion tr(Estado().sesion);
    if (!tr.activa())
        return ResultadoUsuario::Fallo;
    bool ok = false;
    const bool existe = !ValorUnico(b,
        QStringLiteral("SELECT USU_KeyUsu FROM ") + t + QStringLiteral(" WHERE USU_KeyUsu = ?"), { usuario },
        &ok)
                             .isNull();
    // Must be tested before existe, because a failed read could otherwise pass for a missing user.
    if (!ok)
        return ResultadoUsuario::Fallo;
    if (nuevo && existe)
        return ResultadoUsuario::YaExiste;
    if (!nuevo && !existe)
        return ResultadoUsuario::Desaparecido;
    bool hecho = false;
    if (nuevo)
        hecho = Ejecuta(b,
            QStringLiteral("INSERT INTO ") + t
                + QStringLiteral(" (USU_KeyUsu, USU_TxUsu, USU_Pasw) VALUES (?, ?, ?)"),
            { usuario, nombre, *hash });
    else if (clave)
        hecho = Ejecuta(b,
            QStringLiteral("UPDATE ") + t
                + QStringLiteral(" SET USU_TxUsu = ?, USU_Pasw = ? WHERE USU_KeyUsu = ?"),
            { nombre, *hash, usuario });
    else
        hecho = Ejecuta(b,
            QStringLiteral("UPDATE ") + t + QStringLiteral(" SET USU_TxUsu = ? WHERE USU_KeyUsu = ?"),
            { nombre, usuario });
    // confirma() is not reached when the statement failed, and a failed confirmation also counts
    // as Fallo.
    return hecho && tr.confirma() ? ResultadoUsuario::Grabado : ResultadoUsuario::Fallo;
}

bool AnulaUsuario(const QString& usuario)
{
    const Base& b = Estado().ConexionVelmor;
    Transaccion tr(Estado().sesion);
    // The && chain fixes the order: permissions, then the user, then the confirmation. The first
    // failure skips the rest.
    return tr.activa()
        && Ejecuta(b,
            QStringLiteral("DELETE FROM ") + b.tabla(QStringLiteral("Autoriza"))
                + QStringLiteral(" WHERE AUT_Aplica = ? AND AUT_KeyUsu = ?"),
            { Estado().CodigoAplicacion(), usuario })
        && Ejecuta(b,
            QStringLiteral("DELETE FROM ") + b.tabla(QStringLiteral("Usuarios"))
                + QStringLiteral(" WHERE USU_KeyUsu = ?"),
            { usuario })
        && tr.confirma();
}

} // namespace velmor
