/*
 * Reads, checks and stores the company row and looks up the names and tax-id data that go with it,
 * all over the connection held in Estado(). A caller loads a FilaEmpresa with LeeEmpresa, passes
 * what was typed through ValidaDatosEmpresa, and then hands both to GrabaEmpresa, which does not
 * repeat those checks. The loaded row carries its stored values along, so that the save can tell
 * the user's changes from those of another workstation. The company row and its AplicaEmpresa row
 * are committed together.
 */
#include "schema/FunEmpresas.h"

#include "core/Estado.h"
#include "core/FunClaves.h"
#include "core/FunNifCif.h"
#include "core/GrabaCambios.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

namespace velmor
{

namespace
{

const Base& velmor()
{
    return Estado().ConexionVelmor;
}

QString tabla(const QString& t)
{
    return velmor().tabla(t);
}

// A check's box: OK button, the text framed by four line breaks before and three after.
void aviso(int icono, const QString& titulo, const QString& texto)
{
    MuestraCaja(SaltosDeLinea(4) + texto + SaltosDeLinea(3), vbOKOnly + icono, titulo);
}

// Only the main address, "000", counts. A query that fails answers false just as a missing row
// does, so the caller then reports the tax id as not existing.
bool existeDirectorio(const QString& cdPais, const QString& nif)
{
    bool ok = false;
    const QVariant v = ValorUnico(velmor(),
        QStringLiteral("SELECT 1 FROM ") + tabla(QStringLiteral("DatNif"))
            + QStringLiteral(" WHERE DN_CdPais = ? AND DN_Nif = ? AND CdDir = ?"),
        { cdPais, nif, QStringLiteral("000") }, &ok);
    return ok && v.isValid();
}

// The master row's name wins even when it is empty; the directory's text is taken only when the
// query fails or finds no row. hayDirectorio is passed apart from the text because a directory row
// may hold a Null name: that gives an empty string, not the "Inexistente" text.
QString nombreMaestro(const QString& sql, const QVariantList& valores, const QVariant& delDirectorio,
    bool hayDirectorio, const QString& inexistente)
{
    auto rs = AbreRsDesconectado(velmor(), sql, valores);
    if (rs && !rs->vacio())
        return rs->texto(QStringLiteral("Nombre"));
    return hayDirectorio ? delDirectorio.toString() : inexistente;
}

// The fields the window writes, in the order of FilaEmpresa::guardados; the password
// is the last.
constexpr int kPasw = 4;
// GrabaEmpresa pairs this list by position with the new values and with the values shown, so a
// field added or moved here needs the same place in those lists too, and kPasw must still point at
// EM_Pasw.
const QStringList& camposEmpresa()
{
    static const QStringList c { QStringLiteral("EM_CdPais"), QStringLiteral("EM_Nif"),
        QStringLiteral("EM_TxAbr1"), QStringLiteral("EM_TxAbr2"), QStringLiteral("EM_Pasw") };
    return c;
}

// Turns the column reported by GrabaCambiosFila into words for the refusal. EM_Pasw has no test of
// its own and falls to the last return, so a column added to camposEmpresa() needs a test here or
// it would be called "Password".
QString rotuloCampo(const QString& campo)
{
    if (campo == QLatin1String("EM_CdPais"))
        return QStringLiteral("Cód.Pais");
    if (campo == QLatin1String("EM_Nif"))
        return QStringLiteral("DNI o CIF");
    if (campo == QLatin1String("EM_TxAbr1"))
        return QStringLiteral("Nombre Abreviado de la 1ª linea");
    if (campo == QLatin1String("EM_TxAbr2"))
        return QStringLiteral("Nombre Abreviado de la 2ª linea");
    return QStringLiteral("Password");
}

SalidaEmpresa rechazo(const QString& titulo, const QString& texto)
{
    return { false, titulo, texto };
}

} // namespace

QString PaswSinCambio()
{
    // GrabaEmpresa compares the box with these eight spaces before trimming it, so the exact
    // length counts: seven spaces would be taken as a new password and trimmed to nothing.
    return QString(8, QLatin1Char(' '));
}

std::optional<FilaEmpresa> LeeEmpresa(const QString& clave)
{
    auto rs = AbreRecordsetLectura(velmor(),
        QStringLiteral("SELECT RECNO, EM_KeyEmp, ") + camposEmpresa().join(QStringLiteral(", "))
            + QStringLiteral(" FROM ") + tabla(QStringLiteral("Nw_Empresas"))
            + QStringLiteral(" WHERE EM_KeyEmp = ?"),
        { clave });
    if (!rs || rs->vacio())
        return std::nullopt;
    const QVariant pais = rs->valor(QStringLiteral("EM_CdPais"));
    FilaEmpresa f { rs->texto(QStringLiteral("EM_KeyEmp")),
        pais.isNull() ? QStringLiteral("ES") : pais.toString(), rs->texto(QStringLiteral("EM_Nif")),
        rs->texto(QStringLiteral("EM_TxAbr1")), rs->texto(QStringLiteral("EM_TxAbr2")),
        rs->entero(QStringLiteral("RECNO")), {} };
    // The "ES" put in for a Null country goes only into cdPais. guardados keeps the Null, because
    // the save has to compare with what the row really holds.
    for (const QString& c : camposEmpresa())
        f.guardados << rs->valor(c);
    return f;
}

QString NombrePais(const QString& cdPais)
{
    if (cdPais.isEmpty())
        return {};
    auto rs = AbreRecordsetLectura(velmor(),
        QStringLiteral("SELECT TxPais FROM ") + tabla(QStringLiteral("Paises"))
            + QStringLiteral(" WHERE CdPais = ?"),
        { cdPais });
    // A failed read gives this text too, so it does not prove that the country is missing.
    if (!rs || rs->vacio())
        return QStringLiteral("Pais Inexistente");
    return rs->texto(QStringLiteral("TxPais"));
}

// Also handed to ControlaNifCif as its country look-up, so the signature has to suit both uses. A
// failed query answers false, and the country is then treated as unknown.
bool ExistePaisEnBase(const QString& cdPais)
{
    bool ok = false;
    const QVariant v = ValorUnico(velmor(),
        QStringLiteral("SELECT 1 FROM ") + tabla(QStringLiteral("Paises"))
            + QStringLiteral(" WHERE CdPais = ?"),
        { cdPais }, &ok);
    return ok && v.isValid();
}

std::optional<DirectorioNif> LeeDirectorioNif(const QString& cdPais, const QString& nif)
{
    QString sql
        = QStringLiteral("SELECT DN_CdPais, DN_Nif, DN_TxNif, DN_Direc, DN_CdProvi, DN_TxProvi, DN_CdMuni, "
                         "DN_TxMuni FROM ")
        + tabla(QStringLiteral("DatNif"));
    QVariantList valores;
    // Without a country several rows may match, from different countries or addresses; ordering by
    // RECNO makes the one picked the same each time.
    if (cdPais.isEmpty()) {
        sql += QStringLiteral(" WHERE DN_Nif = ? ORDER BY RECNO");
        valores = { nif };
    } else {
        sql += QStringLiteral(" WHERE DN_CdPais = ? AND DN_Nif = ? AND CdDir = ?");
        valores = { cdPais, nif, QStringLiteral("000") };
    }
    // A look-up that fails counts as no row.
    auto rs = AbreRsDesconectado(velmor(), sql, valores);
    if (!rs || rs->vacio())
        return std::nullopt;
    auto v = [&](const char* campo) { return rs->valor(QLatin1String(campo)); };
    // The struct is filled by position and all its fields are QVariant, so two values swapped here
    // would still compile.
    return DirectorioNif { v("DN_CdPais"), v("DN_Nif"), v("DN_TxNif"), v("DN_Direc"), v("DN_CdProvi"),
        v("DN_TxProvi"), v("DN_CdMuni"), v("DN_TxMuni") };
}

QString NombreProvincia(
    const QString& cdPais, const QString& cdProvi, const std::optional<DirectorioNif>& dir)
{
    return nombreMaestro(QStringLiteral("SELECT TxProvi AS Nombre FROM ")
            + tabla(QStringLiteral("Provincias")) + QStringLiteral(" WHERE CdPais = ? AND CdProvi = ?"),
        { cdPais, cdProvi }, dir ? dir->txProvi : QVariant(), dir.has_value(),
        QStringLiteral("Provincia Inexistente"));
}

QString NombreMunicipio(const QString& cdPais, const QString& cdProvi, const QString& cdMuni,
    const std::optional<DirectorioNif>& dir)
{
    // The code is looked up within its country and province, so a municipality with the same code
    // in another province is not taken for it.
    return nombreMaestro(QStringLiteral("SELECT TxMuni AS Nombre FROM ") + tabla(QStringLiteral("Municipios"))
            + QStringLiteral(" WHERE CdPais = ? AND CdProvi = ? AND CdMuni = ?"),
        { cdPais, cdProvi, cdMuni }, dir ? dir->txMuni : QVariant(), dir.has_value(),
        QStringLiteral("Municipio Inexistente"));
}

// Each look-up comes after the test that its values are not empty: the country is filled in when
// ExistePaisEnBase runs, and country and tax id both are when existeDirectorio runs. Keep that
// order when adding a check. Only the first failure is shown, so a user with several mistakes
// meets them one save at a time.
CajaEmpresa ValidaDatosEmpresa(const DatosEmpresa& d)
{
    if (d.clave.isEmpty()) {
        aviso(vbExclamation, QStringLiteral("No se ha Digitado el Código de la Empresa"),
            QStringLiteral("Indicar Código"));
        return CajaEmpresa::Clave;
    }
    if (d.cdPais.isEmpty()) {
        aviso(vbInformation, QStringLiteral("Indicar Pais de la Empresa"),
            QStringLiteral("Indicar Código del Pais"));
        return CajaEmpresa::Pais;
    }
    if (!ExistePaisEnBase(d.cdPais)) {
        aviso(vbInformation, QStringLiteral("Código de Pais Inexistente"),
            QStringLiteral("El Código del Pais indicado, NO existe"));
        return CajaEmpresa::Pais;
    }
    if (d.nif.isEmpty()) {
        aviso(vbInformation, QStringLiteral("Indicar el Nif de la Empresa"),
            QStringLiteral("Indicar el Nif de la Empresa"));
        return CajaEmpresa::Nif;
    }
    if (!ControlaNifCif(d.cdPais, d.nif, ExistePaisEnBase))
        return CajaEmpresa::Pais;
    if (!existeDirectorio(d.cdPais, d.nif)) {
        aviso(vbInformation, QStringLiteral("Nif Inexistente"),
            QStringLiteral("El Nif indicado, NO existe. Proceder a su alta."));
        return CajaEmpresa::Nif;
    }
    if (d.abr1.isEmpty() || d.abr2.isEmpty()) {
        aviso(vbInformation, QStringLiteral("Sin Nombre Abreviado"),
            QStringLiteral("Indicar Nombre Abreviado") + SaltosDeLinea(1)
                + QStringLiteral("para los Listados."));
        return CajaEmpresa::Abrev;
    }
    // Compared exactly as typed, while trimming and capitals come later in GrabaEmpresa: "abc" and
    // "ABC" are refused here although both would be hashed from the same text.
    if (d.pasw1 != d.pasw2) {
        aviso(vbInformation, QStringLiteral("Passwords Diferentes"),
            QStringLiteral("Password 1º y 2º Diferentes"));
        return CajaEmpresa::Pasw;
    }
    return CajaEmpresa::Ninguna;
}

SalidaEmpresa GrabaEmpresa(const DatosEmpresa& d, const std::optional<FilaEmpresa>& cargada)
{
    const Base& b = velmor();
    const EstadoSesion& e = Estado();
    const SalidaEmpresa fallo;
    // Opened before the first write and confirmed only in the last condition of the method, so
    // every earlier return leaves without a commit and the company is not stored without its
    // AplicaEmpresa row.
    Transaccion t(b.sesion());
    if (!t.activa()) {
        MuestraErrorProducido();
        return fallo;
    }
    // Starts from the stored value, or Null for a new company. When the box still holds
    // PaswSinCambio() that same value goes back in the list and so does not count as a change.
    QVariant pasw = cargada ? cargada->guardados.value(kPasw) : QVariant();
    if (d.pasw1 != PaswSinCambio()) {
        // The hash is made from the trimmed text in capitals: " abc " is stored as the hash of
        // "ABC".
        const std::optional<QString> hash = HashClaveAGrabar(d.pasw1.trimmed().toUpper());
        if (!hash) {
            MuestraErrorProducido();
            return fallo;
        }
        pasw = *hash;
    }
    const QVariantList valores { d.cdPais, d.nif, d.abr1, d.abr2, pasw };
    if (!cargada) {
        // A company added by another workstation since the window was opened comes back as
        // YaExiste and is refused, not overwritten. EM_MesDIni gets its 1 only here; it is not in
        // camposEmpresa(), so a later edit leaves it alone.
        switch (AnadeFilaSiNoExiste(b, QStringLiteral("Nw_Empresas"),
            QStringList { QStringLiteral("EM_KeyEmp"), QStringLiteral("EM_MesDIni") } + camposEmpresa(),
            QVariantList { d.clave, 1 } + valores)) {
        case ResultadoAlta::Anadida:
            break;
        case ResultadoAlta::YaExiste:
            return rechazo(QStringLiteral("Registro ya Existente"),
                TextoAltaPorOtro(QStringLiteral("la Empresa"), d.clave, true));
        case ResultadoAlta::Fallo:
            MuestraErrorProducido();
            return fallo;
        }
    } else {
        // Four lists run in parallel: columns, values as stored, values to write and values as the
        // window showed them. Stored and shown can differ, since a Null country is shown as "ES";
        // passing both lets an untouched "ES" be told from a real change.
        CambiosFila c { QStringLiteral("Nw_Empresas"), QStringLiteral("EM_KeyEmp = ?"), { d.clave },
            cargada->recno, camposEmpresa(), cargada->guardados, valores,
            { cargada->cdPais, cargada->nif, cargada->abr1, cargada->abr2, cargada->guardados.value(kPasw) } };
        const SalidaCambios sc = GrabaCambiosFila(b, c);
        switch (sc.resultado) {
        case ResultadoCambios::Grabado:
            break;
        case ResultadoCambios::Cambiado:
            return rechazo(QStringLiteral("Registro Cambiado por otro Puesto"),
                QStringLiteral("Otro puesto ha cambiado «") + rotuloCampo(sc.campo)
                    + QStringLiteral("» de la Empresa ") + d.clave
                    + QStringLiteral(" mientras tanto: NO SE HA GRABADO.") + SaltosDeLinea(2)
                    + QStringLiteral(
                        "Se muestra la Empresa como está ahora: repita su cambio si sigue siendo válido"));
        case ResultadoCambios::Desaparecido:
            return rechazo(QStringLiteral("Registro Anulado por otro Puesto"),
                QStringLiteral("Otro puesto ha anulado la Empresa ") + d.clave
                    + QStringLiteral(" mientras tanto: NO SE HA GRABADO.") + SaltosDeLinea(2)
                    + TextoAltaOtraVez(true));
        case ResultadoCambios::Fallo:
            MuestraErrorProducido();
            return fallo;
        }
    }
    // The AplicaEmpresa row is searched and added with both codes in capitals, whereas EXEName
    // goes in as it stands.
    const QString aplica = e.CodigoAplicacion().toUpper();
    const QString empresa = d.clave.toUpper();
    bool ok = false;
    const QVariant hay = ValorUnico(b,
        QStringLiteral("SELECT 1 FROM ") + tabla(QStringLiteral("AplicaEmpresa"))
            + QStringLiteral(" WHERE Aplica = ? AND Empresa = ? AND EXEName = ?"),
        { aplica, empresa, e.NombrePrograma }, &ok);
    // The order of the conditions does the work: a failed look-up stops at once, the insert runs
    // only when no row was found, and the commit is reached only when all before it went well. For
    // a company already linked to this program, the look-up leads straight to the commit.
    if (!ok
        || (!hay.isValid()
            && !Ejecuta(b,
                QStringLiteral("INSERT INTO ") + tabla(QStringLiteral("AplicaEmpresa"))
                    + QStringLiteral(" (Aplica, Empresa, EXEName) VALUES (?, ?, ?)"),
                { aplica, empresa, e.NombrePrograma }))
        || !t.confirma()) {
        MuestraErrorProducido();
        return fallo;
    }
    return { true, {}, {} };
}

QChar FiltraTeclaClaveEmpresa(QChar tecla, bool cajaConTexto)
{
    int k = tecla.unicode();
    // This filter may set k to 0 to drop the key, which is why the capital is worked out from k
    // afterwards and not from tecla.
    FiltraTeclaTexto(k);
    const QChar c = QChar(char16_t(k)).toUpper();
    if (k == 0)
        return {};
    if (c == QLatin1Char('+') || c == QLatin1Char('-') || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
        return c;
    // A digit passes only when the box already has text: "7" is dropped in an empty box and
    // accepted after "A". Letters outside A to Z, such as "Ñ", fall through to the null character.
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && cajaConTexto)
        return c;
    return {};
}

} // namespace velmor
