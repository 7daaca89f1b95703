#include "schema/FlsVelmor.h"

#include "core/FunTablas.h"
#include "core/Recordset.h"

namespace velmor {

bool SiembraFila(const Base& base, const QString& tabla, const QStringList& camposClave, const QVariantMap& fila)
{
    QStringList condicion;
    QVariantList valores;
    for (const QString& c : camposClave) {
        condicion << c + QStringLiteral(" = ?");
        valores << fila.value(c);
    }
    auto rs = AbreRecordsetEditable(base, tabla, condicion.join(QStringLiteral(" AND ")), valores);
    if (!rs)
        return false;
    if (!rs->vacio())
        return true;
    rs->AddNew();
    for (auto it = fila.cbegin(); it != fila.cend(); ++it)
        rs->setValor(it.key(), it.value());
    return rs->Update();
}

bool CreaTablaAplicaEmpresa(const Base& base)
{
    return CreaTablaSiFalta(base, QStringLiteral("AplicaEmpresa"),
                            {{"Aplica", "text", 32, ""}, {"Empresa", "text", 32, ""}, {"EXEName", "text", 32, ""}},
                            {{"AplicaEmpresa", "Aplica,Empresa,EXEName", true}});
}

bool CreaTablaAutoriza(const Base& base)
{
    // AUT_Pasw holds a salted hash.
    return CreaTablaSiFalta(base, QStringLiteral("Autoriza"),
                            {{"AUT_Aplica", "text", 32, ""},
                             {"AUT_KeyEmp", "text", 6, ""},
                             {"AUT_KeyUsu", "text", 8, ""},
                             {"AUT_QuePgm", "text", 32, ""},
                             {"AUT_Pasw", "text", 128, ""},
                             {"AUT_Nivel", "text", 1, ""}},
                            {{"Autoriza", "AUT_Aplica,AUT_KeyEmp,AUT_KeyUsu,AUT_QuePgm", true}});
}

bool CreaTablaIdentif(const Base& base)
{
    if (!CreaTablaSiFalta(base, QStringLiteral("Identif"), {{"Identif", "text", 4, ""}, {"TxIdentif", "text", 30, ""}},
                          {{"Identif", "Identif", true}}))
        return false;
    return SiembraFila(base, QStringLiteral("Identif"), {QStringLiteral("Identif")},
                       {{"Identif", "CL"}, {"TxIdentif", "CLIENTE"}})
           && SiembraFila(base, QStringLiteral("Identif"), {QStringLiteral("Identif")},
                          {{"Identif", "PR"}, {"TxIdentif", "PROVEEDOR"}});
}

bool CreaTablaIdiomas(const Base& base)
{
    if (!CreaTablaSiFalta(base, QStringLiteral("Idiomas"), {{"Codigo", "text", 4, ""}, {"Nombre", "text", 30, ""}},
                          {{"Idiomas", "Codigo", true}}))
        return false;
    return SiembraFila(base, QStringLiteral("Idiomas"), {QStringLiteral("Codigo")},
                       {{"Codigo", "ES"}, {"Nombre", QStringLiteral("ESPAÑOL")}});
}

} // namespace velmor
