#include "core/FlsGranGuia.h"

#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

namespace velmor
{

namespace
{

const QString kTabla = QStringLiteral("GranGuia");
const QString kCondicion = QStringLiteral("Aplica = ? AND Empresa = ? AND Clave = ?");
// Error number that the program raises on purpose and never shows.
constexpr std::int32_t ErrSinAviso = 987987987;

// The error box, except for the errors that the store passes over.
void informa()
{
    if (Err().numero != ErrClaveDuplicada && Err().numero != ErrSinAviso)
        MuestraErrorProducido();
}

QString guarda(const Base& base, const QString& app, const QString& emp, const QString& clave, const QString& valor,
    bool lee, bool& bien);

QString lecturaDe(const Base& base)
{
    return QStringLiteral("SELECT Cosa FROM ") + base.tabla(kTabla) + QStringLiteral(" WHERE ") + kCondicion;
}

void avisoParametro(const QString& texto)
{
    const QString titulo = QStringLiteral("Error Parámetro Función CosaDeGranGuiaAdo");
    MuestraMensaje(titulo + SaltosDeLinea(2) + texto, vbExclamation, titulo);
}

} // namespace

bool CreaTablaGranGuia(const Base& base)
{
    const QString t = base.motor() == Motor::PostgreSQL ? QStringLiteral("nvarchar") : QStringLiteral("text");
    return CreaTablaSiFalta(base, kTabla,
        { { QStringLiteral("Aplica"), t, 32, {} }, { QStringLiteral("Empresa"), t, 32, {} },
            { QStringLiteral("Clave"), t, 100, {} }, { QStringLiteral("Cosa"), t, 64, {} },
            { QStringLiteral("Grupo"), t, 16, {} }, { QStringLiteral("Modificable"), t, 1, {} } },
        { { kTabla, QStringLiteral("Aplica,Empresa,Clave"), true } });
}

QString CosaDeGranGuiaAdo(const QString& modo, const QString& clave, const QString& valor,
    const QString& aplica, const QString& empresa, bool* ok)
{
    bool sinUso = false;
    bool& bien = ok ? *ok : sinUso;
    bien = false;
    const QString m = modo.toUpper();
    if (m != QLatin1String("G") && m != QLatin1String("P")) {
        avisoParametro(QStringLiteral("Indicar si debe Leer(G) o Grabar(P)"));
        return {};
    }
    if (clave.isEmpty()) {
        avisoParametro(QStringLiteral("No se ha indicado Clave del Guia"));
        return {};
    }
    const bool lee = m == QLatin1String("G");
    const QString app = (aplica.isEmpty() ? Estado().CodigoAplicacion() : aplica).toUpper();
    const QString emp = (empresa.isEmpty() ? Estado().KeyEmpActiva : empresa).toUpper();
    const QVariantList claves { app, emp, clave };
    const QString sinRespuesta = lee ? QString() : valor;

    const Base base = Estado().ConexionVelmor;
    if (!base.valida()) {
        PonErr(
            E_FAIL_, QStringLiteral("CosaDeGranGuiaAdo"), QStringLiteral("La base Velmor no está abierta"));
        MuestraErrorProducido();
        return sinRespuesta;
    }
    const QString lectura = lecturaDe(base);
    if (lee) {
        // A plain read: it never waits for another workstation's posting.
        const QVariant v = ValorUnico(base, lectura, claves, &bien);
        if (!bien) {
            informa();
            return sinRespuesta;
        }
        if (v.isValid())
            return v.toString();
        if (base.sesion()->profundidad() == 0) {
            // A run writes nothing before its own transaction: its default stands in for
            // the missing row, which a later read outside a run creates.
            if (base.sesion()->enTanda()) {
                bien = true;
                return valor;
            }
            // Outside a transaction (a window's check) a read never waits nor asks: the
            // row is created only when the bases are free at once, else the default
            // answers and nothing is written.
            const ErrorProducido previo = Err();
            Transaccion libre(base.sesion(), BloqueoTransaccion::SiEstaLibre);
            if (!libre.activa()) {
                PonErr(previo.numero, previo.origen, previo.descripcion);
                bien = true;
                return valor;
            }
            const QString r = guarda(base, app, emp, clave, valor, true, bien);
            if (!libre.confirma() && bien) {
                bien = false;
                informa();
            }
            return r;
        }
        bien = false;
    }
    return guarda(base, app, emp, clave, valor, lee, bien);
}

std::optional<QString> CosaGuardadaDeGranGuia(
    const QString& aplica, const QString& empresa, const QString& clave, bool* ok)
{
    bool sinUso = false;
    bool& bien = ok ? *ok : sinUso;
    const Base base = Estado().ConexionVelmor;
    const QVariant v = ValorUnico(base, lecturaDe(base), { aplica.toUpper(), empresa.toUpper(), clave }, &bien);
    if (!bien || !v.isValid())
        return std::nullopt;
    return v.toString();
}

namespace
{

// A read of a missing setting adds the row holding the default; a write stores the
// value through the editable set over the setting's row.
QString guarda(const Base& base, const QString& app, const QString& emp, const QString& clave, const QString& valor,
    bool lee, bool& bien)
{
    bien = false;
    const QVariantList claves { app, emp, clave };
    if (lee) {
        // The missing setting added with its default in one statement. When another
        // workstation has just created it, its row holds and this call answers its own
        // default.
        if (!InsertaSiFalta(base, kTabla, { QStringLiteral("Aplica"), QStringLiteral("Empresa"), QStringLiteral("Clave"),
                                    QStringLiteral("Cosa") },
                claves + QVariantList { valor })) {
            informa();
            return valor;
        }
        bien = true;
        return valor;
    }
    auto rs = AbreRecordsetEditable(base, kTabla, kCondicion, claves);
    if (!rs)
        return valor;
    if (rs->vacio()) {
        rs->AddNew();
        rs->setValor(QStringLiteral("Aplica"), app);
        rs->setValor(QStringLiteral("Empresa"), emp);
        rs->setValor(QStringLiteral("Clave"), clave);
    }
    rs->setValor(QStringLiteral("Cosa"), valor);
    if (rs->Update()) {
        bien = true;
    } else if (Err().numero == ErrClaveDuplicada) {
        // Another workstation has just created the setting: the value goes over it.
        int filas = 0;
        bien = Ejecuta(base,
            QStringLiteral("UPDATE ") + base.tabla(kTabla) + QStringLiteral(" SET Cosa = ? WHERE ") + kCondicion,
            QVariantList { valor } + claves, &filas);
        if (bien && filas != 1) {
            bien = false;
            PonErr(E_FAIL_, QStringLiteral("CosaDeGranGuiaAdo"),
                QStringLiteral("No se encuentra la clave ") + clave + QStringLiteral(" para grabarla"));
        }
        if (!bien)
            informa();
    } else {
        informa();
    }
    if (!rs->Close()) {
        bien = false;
        informa();
    }
    return valor;
}

} // namespace

} // namespace velmor
