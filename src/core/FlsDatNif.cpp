/*
 * Builds the DatNif table with its seed rows and turns stored rows into printable text. The name,
 * address and town look-ups go through DimeDireccionNif, which reads the row with filaDatNif;
 * DimeProviNif uses the same read and may then consult the provinces table. A look-up answers an
 * empty text when its read fails, and a notice naming the function when the row or a null value
 * stands in the way, so callers get text in either case. The look-ups need
 * Estado().ConexionVelmor, while the builder works on the base it is handed.
 */
#include "core/FlsDatNif.h"

#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Recordset.h"
#include "platform/Registro.h"

namespace velmor {

namespace {

struct Semilla {
    QString nif;
    QString txNif;
    QString seudonimo;
    QString notas;
};

// Searches by the fields of the unique index and adds the row only when it is absent. A row
// already there is left untouched, so building again keeps what has been edited since. The
// province is fixed, while address and town come from the installation settings.
bool siembra(const Base& base, const Semilla& s, const DatosInstalacion& d)
{
    auto rs = AbreRecordsetEditable(base, QStringLiteral("DatNif"),
        QStringLiteral("DN_CdPais = ? AND CdDir = ? AND DN_Nif = ?"),
        { QStringLiteral("ES"), QStringLiteral("000"), s.nif });
    if (!rs)
        return false;
    if (rs->vacio()) {
        rs->AddNew();
        rs->setValor(QStringLiteral("DN_CdPais"), QStringLiteral("ES"));
        rs->setValor(QStringLiteral("DN_Nif"), s.nif);
        rs->setValor(QStringLiteral("DN_TxNif"), s.txNif);
        rs->setValor(QStringLiteral("DN_Seudonimo"), s.seudonimo);
        rs->setValor(QStringLiteral("DN_Direc"), d.Direc);
        rs->setValor(QStringLiteral("DN_CdMuni"), d.CdMuni);
        rs->setValor(QStringLiteral("DN_TxMuni"), d.TxMuni);
        rs->setValor(QStringLiteral("DN_CdProvi"), QStringLiteral("46"));
        rs->setValor(QStringLiteral("DN_TxProvi"), QStringLiteral("VALENCIA"));
        rs->setValor(QStringLiteral("DN_Notas"), s.notas);
        rs->setValor(QStringLiteral("CdDir"), QStringLiteral("000"));
        if (!rs->Update())
            return false;
    }
    rs->Close();
    return true;
}

// Null means that the query failed and an empty set that no row matches, so callers test both, in
// that order. The unique index allows one row at most for the three values.
std::unique_ptr<RsLectura> filaDatNif(const QString& pais, const QString& nif, const QString& cdDir)
{
    const Base& b = Estado().ConexionVelmor;
    return AbreRecordsetLectura(b,
        QStringLiteral("SELECT * FROM ") + b.tabla(QStringLiteral("DatNif"))
            + QStringLiteral(" WHERE DN_CdPais = ? AND DN_Nif = ? AND CdDir = ?"),
        { pais, nif, cdDir });
}

// The value of one field, or the text that stands for its absence.
QString valorOAviso(const RsBase& rs, const QString& campo, const QString& nulo, const QString& blanco)
{
    // Null is tested before the conversion, because a null QVariant also converts to an empty
    // string and the two notices could no longer be told apart.
    const QVariant v = rs.valor(campo);
    if (v.isNull())
        return nulo;
    const QString t = v.toString();
    return t.isEmpty() ? blanco : t;
}

// Postal code and town of a found row.
QString poblacion(const RsBase& rs)
{
    // Trimming first makes a field of spaces count as missing. "46001" and "VALENCIA" give "46001
    // VALENCIA", either one alone gives itself, and the notice is left for when both are blank.
    const QString c = rs.texto(QStringLiteral("DN_CdMuni")).trimmed();
    const QString t = rs.texto(QStringLiteral("DN_TxMuni")).trimmed();
    if (!c.isEmpty() && !t.isEmpty())
        return c + QLatin1Char(' ') + t;
    if (!c.isEmpty())
        return c;
    if (!t.isEmpty())
        return t;
    return QStringLiteral("DimePobNif: DatNif sin TxMuni o Nulo");
}

} // namespace

DatosInstalacion DimeDatosInstalacion()
{
    auto lee = [](const char* clave) {
        return GetSetting(QStringLiteral("Velmor"), QStringLiteral("Instalacion"), QLatin1String(clave));
    };
    // The braces fill DatosInstalacion by position, so this order must follow its fields. All are
    // QString, and two swapped keys would still compile.
    return { lee("DN_Nif"), lee("DN_TxNif"), lee("DN_Seudonimo"), lee("DN_Notas"), lee("DN_Direc"),
        lee("DN_CdMuni"), lee("DN_TxMuni") };
}

// Seeding also runs when the table was already there, so a repeated call adds the rows that an
// interrupted one left out. The first failing step ends the work.
bool CreaTablaDatNif(const Base& base)
{
    const bool servidor = base.motor() == Motor::PostgreSQL;
    const QString texto = servidor ? QStringLiteral("nvarchar") : QStringLiteral("text");
    const QString memo = servidor ? QStringLiteral("ntext") : QStringLiteral("memo");
    const QList<CampoDef> campos = {
        { QStringLiteral("DN_CdPais"), texto, 3, {} },
        { QStringLiteral("DN_Nif"), texto, 16, {} },
        { QStringLiteral("DN_TxNif"), texto, 50, {} },
        { QStringLiteral("DN_Seudonimo"), texto, 50, {} },
        { QStringLiteral("DN_Direc"), texto, 50, {} },
        { QStringLiteral("DN_CdMuni"), texto, 5, {} },
        { QStringLiteral("DN_TxMuni"), texto, 50, {} },
        { QStringLiteral("DN_CdProvi"), texto, 3, {} },
        { QStringLiteral("DN_TxProvi"), texto, 50, {} },
        { QStringLiteral("DN_Notas"), memo, 0, {} },
        { QStringLiteral("CdDir"), texto, 3, {} },
        { QStringLiteral("Identif"), texto, 4, {} },
    };
    // A tax id may repeat under another country or address code, so only the three fields together
    // are unique. siembra and filaDatNif search by exactly these three.
    const QList<IndiceDef> indices = {
        { QStringLiteral("DatNif"), QStringLiteral("DN_CdPais,DN_Nif,CdDir"), true },
        { QStringLiteral("Nif"), QStringLiteral("DN_Nif"), false },
        { QStringLiteral("Seudonimo"), QStringLiteral("DN_Seudonimo"), false },
    };
    if (!CreaTablaSiFalta(base, QStringLiteral("DatNif"), campos, indices, QStringLiteral("RECNO")))
        return false;

    const DatosInstalacion d = DimeDatosInstalacion();
    QList<Semilla> semillas = {
        { QStringLiteral("P0000001H"), QStringLiteral("EMPRESA DE PRUEBAS"),
            QStringLiteral("Empresa para Pruebas"), QStringLiteral("Esta es la Empresa de Pruebas") },
        { QStringLiteral("S0000001H"), QStringLiteral("CUENTA DEL SISTEMA"),
            QStringLiteral("Empresa del Sistema."),
            QStringLiteral("Esta es la Empresa del Sistema: ")
                + QStringLiteral("Solo debe ser utilizada por Velmor, S.L.") },
    };
    // The supplying firm's row only when the installation named it.
    if (!d.Nif.isEmpty())
        semillas.append({ d.Nif, d.TxNif, d.Seudonimo, d.Notas });
    // Two rows are tried, or three when the firm is named. If the firm's tax id equals that of a
    // fixed seed, its row is found by then and nothing is added.
    for (const Semilla& s : semillas)
        if (!siembra(base, s, d))
            return false;
    return true;
}

// A failed read gives three empty texts and a missing row three notices. In a found row each field
// is judged by itself, so a null address still leaves the name usable.
DireccionNif DimeDireccionNif(const QString& pais, const QString& nif, const QString& cdDir)
{
    auto rs = filaDatNif(pais, nif, cdDir);
    if (!rs)
        return {};
    if (rs->vacio())
        return { QStringLiteral("DimeTxDeNif: Nif Inexistente"), QStringLiteral("DimeDirNif: Nif Inexistente"),
            QStringLiteral("DimePobNif: Nif Inexistente") };
    return { valorOAviso(*rs, QStringLiteral("DN_TxNif"), QStringLiteral("DimeTxDeNif: Nombre Nif Valor Nulo"),
                 QStringLiteral("DimeTxDeNif: Nombre Nif en Blanco")),
        valorOAviso(*rs, QStringLiteral("DN_Direc"), QStringLiteral("DimeDirNif: Nombre DirNif con Valor Nulo"),
            QStringLiteral("DimeDirNif: Nombre DirNif en Blanco")),
        poblacion(*rs) };
}

// This look-up and the next two read the row anew on each call; a caller that needs several of the
// texts gets them in one read from DimeDireccionNif.
QString DimeTxDeNif(const QString& pais, const QString& nif, const QString& cdDir)
{
    return DimeDireccionNif(pais, nif, cdDir).txNif;
}

QString DimeDirNif(const QString& pais, const QString& nif, const QString& cdDir)
{
    return DimeDireccionNif(pais, nif, cdDir).direc;
}

QString DimePobNif(const QString& pais, const QString& nif, const QString& cdDir)
{
    return DimeDireccionNif(pais, nif, cdDir).pobNif;
}

QString DatoNifQueNoCabe(
    AnchosCampos& anchos, const QString& campo, const QString& texto, const QString& pais, const QString& nif)
{
    const int ancho = anchos.ancho(campo);
    // A width of zero or less sets no limit. With a width of 50, a text of 50 characters passes
    // and one of 51 is refused; the text is never cut.
    if (ancho <= 0 || texto.size() <= ancho)
        return {};
    return QStringLiteral("«") + texto + QStringLiteral("», de los Datos Fiscales de ") + pais + u' ' + nif
        + QStringLiteral(", tiene ") + QString::number(texto.size()) + QStringLiteral(" caracteres y ") + campo
        + QStringLiteral(" solo admite ") + QString::number(ancho)
        + QStringLiteral(": acórtelo en el Mantenimiento del Fichero de Datos Fiscales");
}

QString DimeTxPais(const QString& pais)
{
    const Base& b = Estado().ConexionVelmor;
    auto rs = AbreRecordsetLectura(b,
        QStringLiteral("SELECT TxPais FROM ") + b.tabla(QStringLiteral("Paises"))
            + QStringLiteral(" WHERE CdPais = ?"),
        { pais });
    if (!rs)
        return {};
    if (rs->vacio())
        return QStringLiteral("DimeTxPais: Pais Inexistente");
    return valorOAviso(*rs, QStringLiteral("TxPais"), QStringLiteral("DimeTxPais: Pais con TxPais Nulo"),
        QStringLiteral("DimeTxPais: Pais con TxPais en Blanco"));
}

// The row's province code decides the path. A null code gives a notice, an empty one the row's own
// name, and any other is looked up in Provincias under the same country. For a seed row, ES and 46
// are searched there, and VALENCIA answers if that province is missing or its name empty.
QString DimeProviNif(const QString& pais, const QString& nif, const QString& cdDir)
{
    auto rs = filaDatNif(pais, nif, cdDir);
    if (!rs)
        return {};
    if (rs->vacio())
        return QStringLiteral("DimeProviNif: Nif Inexistente");
    const QVariant cdProvi = rs->valor(QStringLiteral("DN_CdProvi"));
    if (cdProvi.isNull())
        return QStringLiteral("DimeProviNif: DatNif con CdProvi Nulo");
    if (cdProvi.toString().isEmpty())
        return valorOAviso(*rs, QStringLiteral("DN_TxProvi"),
            QStringLiteral("DimeProviNif: DatNif con TxProvi Nulo"),
            QStringLiteral("DimeProviNif: DatNif con TxProvi en Blanco"));

    // The name that the provinces table holds wins over the row's own.
    const QVariant txPropio = rs->valor(QStringLiteral("DN_TxProvi"));
    // Made ready before the second query because two of the branches below fall back on it.
    const QString propio
        = txPropio.isNull() ? QStringLiteral("DimeProviNif: Datnif con TxProvi Nulo") : txPropio.toString();
    const Base& b = Estado().ConexionVelmor;
    auto provi = AbreRecordsetLectura(b,
        QStringLiteral("SELECT TxProvi FROM ") + b.tabla(QStringLiteral("Provincias"))
            + QStringLiteral(" WHERE CdPais = ? AND CdProvi = ?"),
        { pais, cdProvi.toString() });
    if (!provi)
        return {};
    if (provi->vacio())
        return propio;
    const QVariant tx = provi->valor(QStringLiteral("TxProvi"));
    // A null name in Provincias gives its own notice; only a missing province or an empty name
    // falls back on the row.
    if (tx.isNull())
        return QStringLiteral("DimeProviNif: Provi con TxProvi Nulo");
    if (tx.toString().isEmpty())
        return propio;
    return tx.toString();
}

} // namespace velmor
