/*
 * Builds four small tables of the shared base and carries older data in GranGuia and Autoriza over
 * to the keys now in use. The builders create a table when it is missing and, for Identif and
 * Idiomas, seed it through SiembraFila, which other schema builders also use. The data steps can
 * be run again: each one first looks for a marker row, for old codes or for the target row, and
 * does nothing where the work is done. Those that change several rows in separate statements group
 * them in one Transaccion.
 */
#include "schema/FlsVelmor.h"

#include "core/FunTablas.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

namespace velmor {

// Opens an editable recordset limited to the key and inserts only if it comes back empty. Every
// field in camposClave must also be in fila, since the key values are taken from there.
bool SiembraFila(const Base& base, const QString& tabla, const QStringList& camposClave, const QVariantMap& fila)
{
    // For the keys CdPais and CdProvi the condition becomes "CdPais = ? AND CdProvi = ?", with the
    // values in the same order as the placeholders. Field names go into the text as they are, so
    // they must come from the code.
    QStringList condicion;
    QVariantList valores;
    for (const QString& c : camposClave) {
        condicion << c + QStringLiteral(" = ?");
        valores << fila.value(c);
    }
    auto rs = AbreRecordsetEditable(base, tabla, condicion.join(QStringLiteral(" AND ")), valores);
    if (!rs)
        return false;
    // A row with this key ends the work with success, even if its other fields differ from fila.
    if (!rs->vacio())
        return true;
    rs->AddNew();
    // Only the fields named in fila are set; the rest of the new row is left alone.
    for (auto it = fila.cbegin(); it != fila.cend(); ++it)
        rs->setValor(it.key(), it.value());
    return rs->Update() && rs->Close();
}

// Turns quotes into « and » by turns, beginning with «: "a 'b' c" becomes "a «b» c". With an odd
// number of quotes the last one becomes «. The result holds no single quote, so a second pass
// returns it unchanged.
QString ClaveConComillasAngulares(const QString& clave)
{
    const qsizetype primera = clave.indexOf(QLatin1Char('\''));
    if (primera < 0)
        return clave;
    QString r = clave.left(primera) + QStringLiteral("«");
    // Tells whether the next quote closes. It starts true because the first quote was already
    // written as «.
    bool cierra = true;
    for (qsizetype i = primera + 1; i < clave.size(); ++i) {
        if (clave[i] == QLatin1Char('\'')) {
            r += cierra ? QStringLiteral("»") : QStringLiteral("«");
            cierra = !cierra;
        } else {
            r += clave[i];
        }
    }
    return r;
}

// Done in one statement, so it needs no transaction of its own. The old row stays, and each pair
// of Aplica and Empresa is judged by itself.
bool PasaModeloPredeterminadoRecibo(const Base& base)
{
    const QString tabla = base.tabla(QStringLiteral("GranGuia"));
    // The three values follow the placeholders: the key to write, the old key to read, and the key
    // to write again for the NOT EXISTS test, which keeps a model already set and makes a second
    // run insert nothing.
    return Ejecuta(base,
        QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (Aplica, Empresa, Clave, Cosa) SELECT v.Aplica, v.Empresa, ?, v.Cosa FROM ")
            + tabla + QStringLiteral(" v WHERE v.Clave = ? AND NOT EXISTS (SELECT 1 FROM ") + tabla
            + QStringLiteral(" n WHERE n.Aplica = v.Aplica AND n.Empresa = v.Empresa AND n.Clave = ?)"),
        { QStringLiteral("Modelo Predeterminado para el Listado<RBONEGKUM>"),
            QStringLiteral("Modelo Predeterminado de <RBONEGKUM>"),
            QStringLiteral("Modelo Predeterminado para el Listado<RBONEGKUM>") });
}

// Renames the old codes in two passes and then deletes the old rows that could not be renamed.
// Only rows of the given application are touched.
bool PasaCodigosAutoriza(const Base& base, const QString& aplica)
{
    // The codes the grid derived from the items' names, where the menu asks for others.
    static const char* const kPasos[][2] = { { "IMPREFRAHONOR", "ImpreFraHono" }, { "BALANLIQUI0", "BalLiqExc" },
        { "BALANLIQUI1", "BalLiqLis" }, { "PROVIN", "Provincias" }, { "USUCONECTADOS0", "UsuConectados" },
        { "USUCONECTADOS1", "UsuConectados" }, { "USUCONECTADOS2", "UsuConectados" },
        { "SELIMPREPREDETER", "ConfImpre" } };
    const QString tabla = base.tabla(QStringLiteral("Autoriza"));
    QVariantList antiguos;
    for (const auto& p : kPasos)
        antiguos << QString::fromLatin1(p[0]);
    // One placeholder per old code, so the list grows with kPasos. The text is used by both the
    // test and the DELETE, each binding aplica first and the codes after it.
    const QString enAntiguos = QStringLiteral(" WHERE AUT_Aplica = ? AND AUT_QuePgm IN (")
        + QStringList(antiguos.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    bool ok = false;
    const QVariant hay = ValorUnico(base,
        QStringLiteral("SELECT 1 FROM ") + tabla + enAntiguos + QStringLiteral(" LIMIT 1"), QVariantList { aplica } + antiguos,
        &ok);
    // ok separates a failed query from an empty answer: the first gives false, the second means
    // there is nothing to carry over.
    if (!ok)
        return false;
    if (!hay.isValid())
        return true;
    Transaccion t(base.sesion());
    if (!t.activa())
        return false;
    // A user and company with several old rows for one new code keep one, a row with a
    // password first; the others go.
    for (const QString& cual : { QStringLiteral(" AND COALESCE(AUT_Pasw, '') <> ''"), QString() })
        for (const auto& p : kPasos)
            if (!Ejecuta(base,
                    QStringLiteral("UPDATE ") + tabla
                        + QStringLiteral(" SET AUT_QuePgm = ? WHERE AUT_Aplica = ? AND AUT_QuePgm = ?") + cual
                        + QStringLiteral(" AND (AUT_KeyEmp, AUT_KeyUsu) NOT IN (SELECT AUT_KeyEmp, AUT_KeyUsu FROM ")
                        + tabla + QStringLiteral(" WHERE AUT_Aplica = ? AND AUT_QuePgm = ?)"),
                    { QString::fromLatin1(p[1]), aplica, QString::fromLatin1(p[0]), aplica, QString::fromLatin1(p[1]) }))
                return false;
    // What still has an old code here is a row whose user and company already had the new one.
    // With USUCONECTADOS0 without a password and USUCONECTADOS2 with one, the first pass renames
    // the latter, the second pass skips the former, and this removes it.
    return Ejecuta(base, QStringLiteral("DELETE FROM ") + tabla + enAntiguos, QVariantList { aplica } + antiguos)
        && t.confirma();
}

// Rewrites the keys of GranGuia that hold single quotes and leaves a marker row, so that later
// calls stop at the first query.
bool SustituyeComillasGranGuia(const Base& base)
{
    // The marker is looked up by its exact text, so changing a letter of it would make the whole
    // replacement run again.
    const QString marca = QStringLiteral("Este Registro indica que las comillas ya se han sustituido por « o por »");
    const QString tabla = base.tabla(QStringLiteral("GranGuia"));
    const QString cualquiera = QStringLiteral("Cualquiera");
    if (ValorUnico(base, QStringLiteral("SELECT RECNO FROM ") + tabla
                             + QStringLiteral(" WHERE Aplica = ? AND Empresa = ? AND Clave = ?"),
                   {cualquiera, cualquiera, marca})
            .isValid())
        return true;
    Transaccion t(base.sesion());
    if (!t.activa())
        return false;
    auto rs = AbreRecordsetEditable(base, QStringLiteral("GranGuia"), QStringLiteral("RECNO <> 0"));
    if (!rs)
        return false;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        const QString clave = rs->texto(QStringLiteral("Clave"));
        if (!clave.contains(QLatin1Char('\'')))
            continue;
        const QString nueva = ClaveConComillasAngulares(clave);
        bool ok = false;
        const bool existe = ValorUnico(base, QStringLiteral("SELECT RECNO FROM ") + tabla
                                                 + QStringLiteral(" WHERE Aplica = ? AND Empresa = ? AND Clave = ?"),
                                       {rs->valor(QStringLiteral("Aplica")), rs->valor(QStringLiteral("Empresa")), nueva},
                                       &ok)
                                .isValid();
        if (!ok)
            return false;
        // The new key is already taken for this application and company, so the row keeps its old
        // key instead of creating a second one with the same three values.
        if (existe)
            continue;
        rs->setValor(QStringLiteral("Clave"), nueva);
        if (!rs->Update())
            return false;
    }
    // The marker is added in the same transaction as the renamed keys, so it is confirmed only
    // together with them.
    rs->AddNew();
    rs->setValor(QStringLiteral("Aplica"), cualquiera);
    rs->setValor(QStringLiteral("Empresa"), cualquiera);
    rs->setValor(QStringLiteral("Clave"), marca);
    if (!rs->Update() || !rs->Close())
        return false;
    return t.confirma();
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

// Opens no transaction here. If the second seed fails, a later call finds the first row present
// and tries again with the missing one.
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
