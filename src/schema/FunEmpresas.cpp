#include "schema/FunEmpresas.h"

#include "core/Estado.h"
#include "core/FunClaves.h"
#include "core/FunNifCif.h"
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

bool existeDirectorio(const QString& cdPais, const QString& nif)
{
    bool ok = false;
    const QVariant v = ValorUnico(velmor(),
        QStringLiteral("SELECT 1 FROM ") + tabla(QStringLiteral("DatNif"))
            + QStringLiteral(" WHERE DN_CdPais = ? AND DN_Nif = ? AND CdDir = ?"),
        { cdPais, nif, QStringLiteral("000") }, &ok);
    return ok && v.isValid();
}

QString nombreMaestro(const QString& sql, const QVariantList& valores, const QVariant& delDirectorio,
    bool hayDirectorio, const QString& inexistente)
{
    auto rs = AbreRsDesconectado(velmor(), sql, valores);
    if (rs && !rs->vacio())
        return rs->texto(QStringLiteral("Nombre"));
    return hayDirectorio ? delDirectorio.toString() : inexistente;
}

} // namespace

QString PaswSinCambio()
{
    return QString(8, QLatin1Char(' '));
}

std::optional<FilaEmpresa> LeeEmpresa(const QString& clave)
{
    auto rs = AbreRecordsetLectura(velmor(),
        QStringLiteral("SELECT EM_KeyEmp, EM_CdPais, EM_Nif, EM_TxAbr1, EM_TxAbr2 FROM ")
            + tabla(QStringLiteral("Nw_Empresas")) + QStringLiteral(" WHERE EM_KeyEmp = ?"),
        { clave });
    if (!rs || rs->vacio())
        return std::nullopt;
    const QVariant pais = rs->valor(QStringLiteral("EM_CdPais"));
    return FilaEmpresa { rs->texto(QStringLiteral("EM_KeyEmp")),
        pais.isNull() ? QStringLiteral("ES") : pais.toString(), rs->texto(QStringLiteral("EM_Nif")),
        rs->texto(QStringLiteral("EM_TxAbr1")), rs->texto(QStringLiteral("EM_TxAbr2")) };
}

QString NombrePais(const QString& cdPais)
{
    if (cdPais.isEmpty())
        return {};
    auto rs = AbreRecordsetLectura(velmor(),
        QStringLiteral("SELECT TxPais FROM ") + tabla(QStringLiteral("Paises"))
            + QStringLiteral(" WHERE CdPais = ?"),
        { cdPais });
    if (!rs || rs->vacio())
        return QStringLiteral("Pais Inexistente");
    return rs->texto(QStringLiteral("TxPais"));
}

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
    return nombreMaestro(QStringLiteral("SELECT TxMuni AS Nombre FROM ") + tabla(QStringLiteral("Municipios"))
            + QStringLiteral(" WHERE CdPais = ? AND CdProvi = ? AND CdMuni = ?"),
        { cdPais, cdProvi, cdMuni }, dir ? dir->txMuni : QVariant(), dir.has_value(),
        QStringLiteral("Municipio Inexistente"));
}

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
    if (d.pasw1 != d.pasw2) {
        aviso(vbInformation, QStringLiteral("Passwords Diferentes"),
            QStringLiteral("Password 1º y 2º Diferentes"));
        return CajaEmpresa::Pasw;
    }
    return CajaEmpresa::Ninguna;
}

bool GrabaEmpresa(const DatosEmpresa& d)
{
    const Base& b = velmor();
    const EstadoSesion& e = Estado();
    Transaccion t(b.sesion());
    if (!t.activa()) {
        MuestraErrorProducido();
        return false;
    }
    {
        auto rs = AbreRecordsetEditable(
            b, QStringLiteral("Nw_Empresas"), QStringLiteral("EM_KeyEmp = ?"), { d.clave });
        if (!rs)
            return false;
        if (rs->vacio()) {
            rs->AddNew();
            rs->setValor(QStringLiteral("EM_KeyEmp"), d.clave);
            rs->setValor(QStringLiteral("EM_MesDIni"), 1);
        }
        rs->setValor(QStringLiteral("EM_CdPais"), d.cdPais);
        rs->setValor(QStringLiteral("EM_Nif"), d.nif);
        rs->setValor(QStringLiteral("EM_TxAbr1"), d.abr1);
        rs->setValor(QStringLiteral("EM_TxAbr2"), d.abr2);
        if (d.pasw1 != PaswSinCambio()) {
            const std::optional<QString> hash = HashClaveAGrabar(d.pasw1.trimmed());
            if (!hash) {
                MuestraErrorProducido();
                return false;
            }
            rs->setValor(QStringLiteral("EM_Pasw"), *hash);
        }
        if (!rs->Update() || !rs->Close()) {
            MuestraErrorProducido();
            return false;
        }
    }
    const QString aplica = e.CodigoAplicacion().toUpper();
    const QString empresa = d.clave.toUpper();
    bool ok = false;
    const QVariant hay = ValorUnico(b,
        QStringLiteral("SELECT 1 FROM ") + tabla(QStringLiteral("AplicaEmpresa"))
            + QStringLiteral(" WHERE Aplica = ? AND Empresa = ? AND EXEName = ?"),
        { aplica, empresa, e.NombrePrograma }, &ok);
    if (!ok
        || (!hay.isValid()
            && !Ejecuta(b,
                QStringLiteral("INSERT INTO ") + tabla(QStringLiteral("AplicaEmpresa"))
                    + QStringLiteral(" (Aplica, Empresa, EXEName) VALUES (?, ?, ?)"),
                { aplica, empresa, e.NombrePrograma }))
        || !t.confirma()) {
        MuestraErrorProducido();
        return false;
    }
    return true;
}

QChar FiltraTeclaClaveEmpresa(QChar tecla, bool cajaConTexto)
{
    int k = tecla.unicode();
    FiltraTeclaTexto(k);
    const QChar c = QChar(char16_t(k)).toUpper();
    if (k == 0)
        return {};
    if (c == QLatin1Char('+') || c == QLatin1Char('-') || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
        return c;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && cajaConTexto)
        return c;
    return {};
}

} // namespace velmor
