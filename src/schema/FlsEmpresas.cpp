#include "schema/FlsEmpresas.h"

#include "core/FunAutoriza.h"
#include "core/FunClaves.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "core/FunPuesto.h"
#include "schema/FlsVelmor.h"

#include <QDate>

namespace velmor {

std::optional<QString> PaswInicialSystem()
{
    const QString v = AjusteInstalacion(QStringLiteral("PaswInicialSystem"));
    // Only a stored form reaches the table, never a clear password.
    if (v.isEmpty() || v.startsWith(QLatin1String("$argon2")))
        return v;
    return HashClaveAGrabar(v.toUpper());
}

namespace {

// Adds one built-in company when its key is missing.
bool altaEmpresa(const Base& base, const QString& clave, const QString& abr1, const QString& abr2, const QString& nif,
                 bool conPasw)
{
    const QString tabla = QStringLiteral("Nw_Empresas");
    // Looked up first so that the password is hashed only for a missing company.
    if (ValorUnico(base, QStringLiteral("SELECT 1 FROM ") + base.tabla(tabla) + QStringLiteral(" WHERE EM_KeyEmp = ?"),
                   {clave})
            .isValid())
        return true;
    const std::optional<QString> pasw = conPasw ? PaswInicialSystem() : QString();
    if (!pasw)
        return false;
    return SiembraFila(base, tabla, {QStringLiteral("EM_KeyEmp")},
                       {{"EM_KeyEmp", clave},
                        {"EM_MesDIni", 1},
                        {"EM_FeIns", QDate::currentDate()},
                        {"EM_Pasw", *pasw},
                        {"EM_TxAbr1", abr1},
                        {"EM_TxAbr2", abr2},
                        {"EM_Nif", nif},
                        {"EM_CdPais", QStringLiteral("ES")}});
}

} // namespace

bool AltaEmpresasPorDefecto(const Base& base)
{
    // Each company is saved on its own: one added stays when the other fails.
    const QString system = QStringLiteral("SYSTEM");
    return altaEmpresa(base, QStringLiteral("PRUEBA"), QStringLiteral("PRUEBA"), QStringLiteral("S.L."),
                       QStringLiteral("P0000001H"), false)
        && altaEmpresa(base, system, system.left(3), system.right(3), QStringLiteral("S0000001H"), true);
}

bool CreaTablaNw_Empresas(const Base& base)
{
    // EM_Pasw holds a salted hash.
    Transaccion t(base.sesion());
    if (!t.activa())
        return false;
    // The lists as a statement of their own: GCC's -O2 flow analysis takes the list
    // temporaries of a short-circuit chain for unset.
    if (!CreaTablaSiFalta(base, QStringLiteral("Nw_Empresas"),
            {{"EM_KeyEmp", "text", 6, ""},
             {"EM_MesDIni", "integer", 0, ""},
             {"EM_FeIns", "date", 0, ""},
             {"EM_Pasw", "text", 128, ""},
             {"EM_TxAbr1", "text", 8, ""},
             {"EM_TxAbr2", "text", 8, ""},
             {"EM_Nif", "text", 16, ""},
             {"EM_CdPais", "text", 3, ""}},
            {{"Nw_Empresas", "EM_KeyEmp", true}}))
        return false;
    return AltaEmpresasPorDefecto(base) && t.confirma();
}

bool CreaTablaUsuarios(const Base& base)
{
    // USU_Pasw holds a salted hash.
    Transaccion t(base.sesion());
    if (!t.activa())
        return false;
    if (!CreaTablaSiFalta(base, QStringLiteral("Usuarios"),
            {{"USU_KeyUsu", "text", 8, ""},
             {"USU_TxUsu", "text", 50, ""},
             {"USU_Pasw", "text", 128, ""},
             {"USU_Nivel", "text", 1, ""}},
            {{"Usuarios", "USU_KeyUsu", true}}))
        return false;
    return SiembraFila(
               base, QStringLiteral("Usuarios"), {QStringLiteral("USU_KeyUsu")},
               {{"USU_KeyUsu", UsuarioJefe()}, {"USU_TxUsu", "USUARIO JEFE"}, {"USU_Pasw", ""}, {"USU_Nivel", "0"}})
        && t.confirma();
}

} // namespace velmor
