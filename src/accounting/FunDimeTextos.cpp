/*
 * Looks up single values for display. Three of the look-ups go through lee, which reads one field
 * by key and keeps a failed read, a missing row, a null and a text apart, so that its callers can
 * choose an answer for each case. The logo placement comes from the workstation settings instead
 * and is written there when none is stored.
 */
#include "accounting/FunDimeTextos.h"

#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "platform/Registro.h"

namespace velmor
{

namespace
{

// One field of the row of a key in the accounting base.
struct Leido {
    bool hayFila = false;
    // Starts true, so it means something only when hayFila is true.
    bool nulo = true;
    QString texto;
};

// Nothing (pending error filled) when the base cannot be read.
std::optional<Leido> lee(const QString& tabla, const QString& campo, const QString& clave, const QString& valor)
{
    const Base b = Estado().ConexionDalVex;
    if (!b.valida()) {
        PonErr(E_FAIL_, QStringLiteral("Velmor"), QStringLiteral("La base de contabilidad no está abierta"));
        return std::nullopt;
    }
    // Table and field names are joined into the statement, so they must stay literals of this
    // code; only the key's value is bound.
    auto q = Consulta(b,
        QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + b.tabla(tabla) + QStringLiteral(" WHERE ")
            + clave + QStringLiteral(" = ?"),
        { valor });
    if (!q)
        return std::nullopt;
    Leido r;
    if (q->next()) {
        r.hayFila = true;
        r.nulo = q->value(0).isNull();
        r.texto = q->value(0).toString();
    }
    return r;
}

std::optional<QString> texto(const QString& tabla, const QString& campo, const QString& clave,
    const QString& valor, const QString& sinFila, const QString& nulo)
{
    const auto l = lee(tabla, campo, clave, valor);
    if (!l)
        return std::nullopt;
    // Must come before the null test, because nulo is also true when there is no row.
    if (!l->hayFila)
        return sinFila;
    return l->nulo ? nulo : l->texto;
}

} // namespace

std::optional<QString> DimeTxCuenta(const QString& cuenta)
{
    return texto(QStringLiteral("Cuenta"), QStringLiteral("TxCt"), QStringLiteral("CdCt"), cuenta,
        QStringLiteral("Cuenta Inexistente"), QStringLiteral("Cuenta con Titulo Nulo"));
}

std::optional<QString> DimeTxTitulo(const QString& titulo)
{
    return texto(QStringLiteral("Titulo"), QStringLiteral("TxTi"), QStringLiteral("CdTi"), titulo,
        QStringLiteral("Titulo Inexistente"), QStringLiteral("Titulo con nombre nulo"));
}

std::optional<QString> DimeNifCuenta(const QString& cuenta)
{
    const auto l = lee(QStringLiteral("Cuenta"), QStringLiteral("Nif"), QStringLiteral("CdCt"), cuenta);
    if (!l)
        return std::nullopt;
    // A missing row, a null and an empty text all end in asterisks; only a failed read gives
    // nothing.
    if (l->hayFila && !l->nulo && !l->texto.isEmpty())
        return l->texto;
    // A width of 9 gives nine asterisks; a width of zero or less gives 16.
    const int ancho = TamanoCampo(Estado().ConexionDalVex, QStringLiteral("Cuenta"), QStringLiteral("Nif"));
    return QString(ancho > 0 ? ancho : 16, QLatin1Char('*'));
}

std::optional<QString> DimeSituacionAnagrama(const QString& defecto)
{
    const QString app = Estado().CodigoAplicacion();
    const QString seccion = QStringLiteral("SituacionAnagrama");
    const QString empresa = Estado().KeyEmpActiva;
    // An empty stored value counts as none, and only then is the default saved.
    if (GetSetting(app, seccion, empresa).isEmpty() && !SaveSetting(app, seccion, empresa, defecto)) {
        PonErr(E_FAIL_, QStringLiteral("DimeSituacionAnagrama"),
            QStringLiteral("No se puede grabar la situación del anagrama"));
        return std::nullopt;
    }
    return GetSetting(app, seccion, empresa);
}

} // namespace velmor
