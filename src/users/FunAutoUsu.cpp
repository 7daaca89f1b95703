/*
 * Supplies the permission grid with its rows, columns and permitted cells, and writes back the
 * cells that changed. FilasAutoriza crosses the menu's programs with the companies from
 * EmpresasAutorizables, and UsuariosAutorizables gives the columns. PermisosDeUsuario returns one
 * user's cells as ClaveCelda keys, so a grid cell has to be looked up with a key built by that
 * same function. GrabaAutorizaciones receives the changes as a list and runs them as one job under
 * the semaphore.
 */
#include "users/FunAutoUsu.h"

#include "core/Estado.h"
#include "core/FunAutoriza.h"
#include "core/GrabaCambios.h"
#include "core/Sql.h"
#include "core/TrabajoSemaforo.h"
#include "shell/MenuPrincipal.h"

#include <algorithm>

namespace velmor
{

namespace
{

// The first column of every row; none on a failed read.
std::optional<QStringList> columnaDeCodigos(const Base& b, const QString& sql, const QVariantList& v)
{
    auto q = Consulta(b, sql, v);
    if (!q)
        return std::nullopt;
    // A table without matching rows gives an empty list, which callers can tell from the missing
    // value of a failed read.
    QStringList r;
    while (q->next())
        r << q->value(0).toString();
    return r;
}

} // namespace

std::optional<QStringList> EmpresasAutorizables(const QString& empresa)
{
    const Base& b = Estado().ConexionVelmor;
    QString sql = QStringLiteral("SELECT EM_KeyEmp FROM ") + b.tabla(QStringLiteral("Nw_Empresas"))
        + QStringLiteral(" WHERE EM_KeyEmp <> 'SYSTEM'");
    QVariantList v;
    // The company is added to the "SYSTEM" exclusion and does not replace it, so asking for
    // "SYSTEM" gives an empty list.
    if (!empresa.isEmpty()) {
        sql += QStringLiteral(" AND EM_KeyEmp = ?");
        v << empresa;
    }
    return columnaDeCodigos(b, sql + QStringLiteral(" ORDER BY EM_KeyEmp"), v);
}

std::optional<QStringList> UsuariosAutorizables(bool* jefeFalta)
{
    // Cleared first, so that true can mean nothing but a missing chief; a failed read returns with
    // it false.
    if (jefeFalta)
        *jefeFalta = false;
    const Base& b = Estado().ConexionVelmor;
    const QString t = b.tabla(QStringLiteral("Usuarios"));
    bool ok = false;
    const QVariant jefe = ValorUnico(b,
        QStringLiteral("SELECT Usu_KeyUsu FROM ") + t + QStringLiteral(" WHERE Usu_KeyUsu = ?"),
        { UsuarioJefe() }, &ok);
    if (!ok)
        return std::nullopt;
    // The read worked but found no row: the list is withheld even if other users exist.
    if (jefe.isNull()) {
        if (jefeFalta)
            *jefeFalta = true;
        return std::nullopt;
    }
    return columnaDeCodigos(b,
        QStringLiteral("SELECT Usu_KeyUsu FROM ") + t + QStringLiteral(" WHERE Usu_KeyUsu <> ? ORDER BY Usu_KeyUsu"),
        { UsuarioJefe() });
}

QList<FilaAutoriza> FilasAutoriza(const QStringList& empresas, bool porEmpresa)
{
    QList<FilaAutoriza> r;
    for (const auto& [codigo, descripcion] : ProgramasDelMenu())
        for (const QString& e : empresas)
            r.append({ codigo, descripcion.isEmpty() ? QStringLiteral("-") : descripcion, e }); // "-": a separator
    // Ordered as strings by character codes, the two keys joined without separator.
    auto orden = [porEmpresa](const FilaAutoriza& f) {
        // The joined text decides the order. Programs A and AB with companies 01 and C, sorted by
        // program, come out as A01, AB01, ABC, AC.
        return porEmpresa ? f.empresa + f.programa : f.programa + f.empresa;
    };
    // Stable, so rows whose joined keys are equal stay in the order of the menu.
    std::stable_sort(r.begin(), r.end(),
        [&](const FilaAutoriza& a, const FilaAutoriza& b) { return orden(a).compare(orden(b)) < 0; });
    return r;
}

QString ClaveCelda(const QString& empresa, const QString& programa)
{
    // The 0x1f character keeps the pairs A + BC and AB + C apart, which plain joining would make
    // equal. Capitals let codes match whatever case they were stored in.
    return empresa.toUpper() + QChar(0x1f) + programa.toUpper();
}

std::optional<QSet<QString>> PermisosDeUsuario(const QString& usuario, const QStringList& empresas)
{
    const Base& b = Estado().ConexionVelmor;
    auto q = Consulta(b,
        QStringLiteral("SELECT AUT_KeyEmp, AUT_QuePgm FROM ") + b.tabla(QStringLiteral("Autoriza"))
            + QStringLiteral(" WHERE AUT_Aplica = ? AND AUT_KeyUsu = ?"),
        { Estado().CodigoAplicacion(), usuario });
    if (!q)
        return std::nullopt;
    // The query brings the user's rows for every company; those outside the list are dropped here,
    // comparing in capitals as ClaveCelda does.
    QSet<QString> enLista;
    for (const QString& e : empresas)
        enLista.insert(e.toUpper());
    QSet<QString> r;
    while (q->next())
        if (enLista.contains(q->value(0).toString().toUpper()))
            r.insert(ClaveCelda(q->value(0).toString(), q->value(1).toString()));
    return r;
}

bool GrabaAutorizaciones(const QList<CambioAutoriza>& cambios)
{
    // With nothing changed the save succeeds without taking the semaphore.
    if (cambios.isEmpty())
        return true;
    const Base& b = Estado().ConexionVelmor;
    const QString t = b.tabla(QStringLiteral("Autoriza"));
    // The placeholders follow the order application, user, company, program; the list v below must
    // keep it.
    const QString clave
        = QStringLiteral(" AUT_Aplica = ? AND AUT_KeyUsu = ? AND AUT_KeyEmp = ? AND AUT_QuePgm = ?");
    const QString borra = QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE") + clave;
    // The NOT EXISTS makes adding a permission twice harmless: the second time selects no row, and
    // the existing level and password stay. AUT_Nivel is not among the columns filled;
    // LeeNivelAutoriza shows a null level as "0".
    const QString anade = QStringLiteral("INSERT INTO ") + t
        + QStringLiteral(
            " (AUT_Aplica, AUT_KeyUsu, AUT_KeyEmp, AUT_QuePgm, AUT_Pasw) SELECT ?, ?, ?, ?, ? WHERE NOT "
            "EXISTS (SELECT 1 FROM ")
        + t + QStringLiteral(" WHERE") + clave + QStringLiteral(")");
    const QString aplica = Estado().CodigoAplicacion();
    TrabajoSemaforo trabajo;
    trabajo.origen = QStringLiteral("GrabaAutorizaciones");
    // The semaphore lives on another connection than the Autoriza rows, which are written through
    // ConexionVelmor.
    trabajo.semaforo = Estado().ConexionDalVex;
    trabajo.sinBaseSinMarca = true;
    trabajo.trabajo = [&](SalidaTrabajo& s) {
        // The user and company of each permission given, read again under the lock.
        QVariantList usuarios;
        QVariantList empresas;
        // Removed permissions are left out of the check, so the rows of a user or company already
        // gone can still be deleted.
        for (const CambioAutoriza& c : cambios)
            if (c.permitido) {
                usuarios << c.usuario;
                empresas << c.empresa;
            }
        const std::pair<ClaseRegistro, QVariantList> registros[] {
            { { QStringLiteral("Usuarios"), QStringLiteral("USU_KeyUsu"), QStringLiteral("el"), QStringLiteral("Usuario") },
                usuarios },
            { { QStringLiteral("Nw_Empresas"), QStringLiteral("EM_KeyEmp"), QStringLiteral("la"),
                  QStringLiteral("Empresa") },
                empresas },
        };
        for (const auto& [clase, claves] : registros) {
            // No value means the check itself failed; an empty text means that no record is
            // missing; any other text is the reason for refusing, handed over in rechazo.
            const auto falta = FaltaRegistro(b, clase, claves, {}, QStringLiteral("grabar sus Autorizaciones"));
            if (!falta)
                return false;
            if (!falta->isEmpty()) {
                s.rechazo = *falta;
                return false;
            }
        }
        for (const CambioAutoriza& c : cambios) {
            const QVariantList v { aplica, c.usuario, c.empresa, c.programa };
            // The insert binds nine values: the four keys, the empty password, and the four keys
            // again for its NOT EXISTS. The delete binds the four keys. The first failure ends the
            // loop and fails the whole job.
            if (!(c.permitido ? Ejecuta(b, anade, v + QVariantList { QString() } + v) : Ejecuta(b, borra, v)))
                return false;
        }
        return true;
    };
    return TrabajaBajoSemaforo(trabajo) == FinTrabajo::Hecho;
}

} // namespace velmor
