/*
 * Describes the Autoriza table to the shared record and search code, and reads one permission from
 * it. FichaAutoriza names the columns and ClaveFichaAutoriza gives the key values in the same
 * order, so the two must change together. LeeNivelAutoriza uses both to read a row. The search
 * works in two steps: PeticionBuscaAutoriza describes the list, and LeeClaveAutoriza turns the
 * chosen Recno back into the three codes.
 */
#include "users/FunAutoPas.h"

#include "core/ConsultaBusca.h"
#include "core/Estado.h"
#include "core/FunAutoriza.h"
#include "core/FunClaves.h"
#include "core/Recordset.h"
#include "core/Sql.h"

namespace velmor
{

namespace
{

const QString kTabla = QStringLiteral("Autoriza");

} // namespace

FichaTabla FichaAutoriza()
{
    // LeeNivelAutoriza takes the level as value 0 and the password as value 1, so the last two
    // names keep this order.
    return { Estado().ConexionVelmor, kTabla,
        { QStringLiteral("AUT_Aplica"), QStringLiteral("AUT_QuePgm"), QStringLiteral("AUT_KeyUsu"),
            QStringLiteral("AUT_KeyEmp") },
        { QStringLiteral("AUT_Nivel"), QStringLiteral("AUT_Pasw") } };
}

QVariantList ClaveFichaAutoriza(const ClaveAutoriza& c)
{
    return { Estado().CodigoAplicacion(), c.programa, c.usuario, c.empresa };
}

std::optional<NivelAutoriza> LeeNivelAutoriza(const ClaveAutoriza& c, bool* ok)
{
    qint64 recno = 0;
    const auto v = LeeFicha(FichaAutoriza(), ClaveFichaAutoriza(c), ok, &recno);
    if (!v)
        return std::nullopt;
    NivelAutoriza n;
    n.nivel = v->value(0).isNull() ? QStringLiteral("0") : v->value(0).toString();
    n.conPassword = !v->value(1).toString().trimmed().isEmpty();
    n.recno = recno;
    // The raw values are kept beside the tidied ones: a null level is shown as "0" but must still
    // be compared as null.
    n.leidos = *v;
    return n;
}

std::optional<QString> HashPasswordAutoriza(const QString& tecleado)
{
    return HashClaveAGrabar(tecleado.trimmed().toUpper());
}

PeticionBusca PeticionBuscaAutoriza(int i, const ClaveAutoriza& c)
{
    static const QString campo[] = { QStringLiteral("AUT_QuePgm"), QStringLiteral("AUT_KeyUsu"),
        QStringLiteral("AUT_KeyEmp") };
    const QString texto[] = { c.programa, c.usuario, c.empresa };
    // Out of range values are clamped: 0 gives program (k = 0) and 5 gives company (k = 2).
    const int k = qBound(1, i, 3) - 1;
    PeticionBusca p;
    p.conexion = Estado().ConexionVelmor;
    p.tabla = kTabla;
    p.campoOrden = campo[k];
    QStringList columnas { QStringLiteral("Recno"), campo[k] };
    // Every application's permissions are listed.
    QStringList condicion;
    // With i = 2, program "FAC" and an empty company, the columns are Recno, user, program,
    // company and level, and the one condition is on the program. Each condition adds its value at
    // once, which keeps placeholders and values in step.
    for (int j = 0; j < 3; ++j) {
        if (j == k)
            continue;
        columnas << campo[j];
        if (!texto[j].isEmpty()) {
            condicion << campo[j] + QStringLiteral(" LIKE ?") + ClausulaEscape();
            p.valores << QStringLiteral("%") + PatronEmpiezaPor(texto[j]);
        }
    }
    columnas << QStringLiteral("AUT_Nivel");
    p.campos = columnas.join(QStringLiteral(", "));
    p.condicion = condicion.join(QStringLiteral(" AND "));
    return p;
}

std::optional<ClaveAutoriza> LeeClaveAutoriza(qint64 recno)
{
    const auto r = LeeCamposPorRecno(Estado().ConexionVelmor, kTabla,
        { QStringLiteral("AUT_QuePgm"), QStringLiteral("AUT_KeyUsu"), QStringLiteral("AUT_KeyEmp") }, recno);
    if (!r)
        return std::nullopt;
    return ClaveAutoriza { r->value(0).toString(), r->value(1).toString(), r->value(2).toString() };
}

} // namespace velmor
