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

QString condicionClave()
{
    return QStringLiteral(" WHERE AUT_Aplica = ? AND AUT_QuePgm = ? AND AUT_KeyUsu = ? AND AUT_KeyEmp = ?");
}

QVariantList valoresClave(const ClaveAutoriza& c)
{
    return { Estado().CodigoAplicacion(), c.programa, c.usuario, c.empresa };
}

} // namespace

std::optional<NivelAutoriza> LeeNivelAutoriza(const ClaveAutoriza& c, bool* ok)
{
    if (ok)
        *ok = true;
    const Base& b = Estado().ConexionVelmor;
    auto q = Consulta(b, QStringLiteral("SELECT AUT_Nivel, AUT_Pasw FROM ") + b.tabla(kTabla) + condicionClave(),
        valoresClave(c));
    if (!q) {
        if (ok)
            *ok = false;
        return std::nullopt;
    }
    if (!q->next())
        return std::nullopt;
    NivelAutoriza n;
    n.nivel = q->value(0).isNull() ? QStringLiteral("0") : q->value(0).toString();
    n.conPassword = !q->value(1).toString().trimmed().isEmpty();
    return n;
}

std::optional<QString> HashPasswordAutoriza(const QString& tecleado)
{
    return HashClaveAGrabar(tecleado.trimmed().toUpper());
}

ResultadoGraba GrabaNivelAutoriza(const ClaveAutoriza& c, const QString& nivel, const std::optional<QString>& hash)
{
    const Base& b = Estado().ConexionVelmor;
    QString sql = QStringLiteral("UPDATE ") + b.tabla(kTabla) + QStringLiteral(" SET AUT_Nivel = ?");
    QVariantList v { nivel };
    if (hash) {
        sql += QStringLiteral(", AUT_Pasw = ?");
        v << *hash;
    }
    v << valoresClave(c);
    int filas = 0;
    if (!Ejecuta(b, sql + condicionClave(), v, &filas))
        return ResultadoGraba::Fallo;
    return filas > 0 ? ResultadoGraba::Grabado : ResultadoGraba::Cambiado;
}

PeticionBusca PeticionBuscaAutoriza(int i, const ClaveAutoriza& c)
{
    static const QString campo[] = { QStringLiteral("AUT_QuePgm"), QStringLiteral("AUT_KeyUsu"),
        QStringLiteral("AUT_KeyEmp") };
    const QString texto[] = { c.programa, c.usuario, c.empresa };
    const int k = qBound(1, i, 3) - 1;
    PeticionBusca p;
    p.conexion = Estado().ConexionVelmor;
    p.tabla = kTabla;
    p.campoOrden = campo[k];
    QStringList columnas { QStringLiteral("Recno"), campo[k] };
    // Every application's permissions are listed.
    QStringList condicion;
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
