#include "properties/FunMayoresFinca.h"

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "properties/FunKum.h"
#include "shell/Enlaces.h"

namespace velmor
{

namespace
{
MayoresFinca g_mayores;
}

MayoresFinca& Mayores()
{
    return g_mayores;
}

void ReiniciaMayores()
{
    g_mayores = MayoresFinca();
}

void PonMayoresDeSesion()
{
    const EstadoSesion& e = Estado();
    const auto toma = [](QString& destino, const QString& valor) {
        if (!valor.isEmpty())
            destino = valor;
    };
    toma(g_mayores.MayorAdministrador, e.MayorAdministrador);
    toma(g_mayores.MayorBancoFinca, e.MayorBancoFinca);
    toma(g_mayores.MayorClientes, e.MayorClientes);
    toma(g_mayores.MayorDeposito, e.MayorDeposito);
    toma(g_mayores.MayorDescuadres, e.MayorDescuadres);
    toma(g_mayores.MayorFinca, e.MayorFinca);
    toma(g_mayores.MayorPropietario, e.MayorPropietario);
    toma(g_mayores.MayorProvisionFondos, e.MayorProvisionFondos);
    toma(g_mayores.MayorReservaLegal, e.MayorReservaLegal);
}

QString CodigoCuentaFinca(const QString& mayor, const QString& cdFin)
{
    return mayor + cdFin;
}

std::optional<QString> CuentaBancoFinca(const QString& cdFin)
{
    const Base& kum = Estado().DaoBaseKum;
    bool ok = false;
    const QVariant s = ValorUnico(kum,
        QStringLiteral("SELECT SeConFin FROM ") + kum.tabla(QStringLiteral("Finca")) + QStringLiteral(" WHERE CdFin = ?"),
        { cdFin }, &ok);
    if (!ok)
        return std::nullopt;
    const QString seccion = s.isNull() ? QString() : s.toString().trimmed();
    return g_mayores.MayorBancoFinca + (seccion.isEmpty() ? QStringLiteral("XXX") : seccion);
}

QString CodigoCuentaPropietario(const QString& cdFin, const QString& cdPro)
{
    return g_mayores.MayorPropietario + cdFin + cdPro;
}

QStringList MayoresSubcuentasFinca()
{
    const MayoresFinca& m = g_mayores;
    return { m.MayorAdministrador, m.MayorBancoFinca, m.MayorClientes, m.MayorDeposito, m.MayorDescuadres,
        m.MayorProvisionFondos, m.MayorReservaLegal };
}

bool EsCodigoFinca(const QString& codigo)
{
    if (codigo.size() != 3)
        return false;
    for (QChar c : codigo)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString BuscaCodigoFinca()
{
    PeticionBusca p;
    p.conexion = Estado().ConexionDalVex;
    p.tabla = QStringLiteral("Cuenta");
    p.campos = QStringLiteral("Recno, CdCt, TxCt, CtaSgte, Nif ");
    p.campoOrden = QStringLiteral("CdCt");
    p.tipoCampo = QStringLiteral("TEXTO");
    p.operador = QStringLiteral("Like");
    p.valorDesde = Mayores().MayorFinca;
    const qint64 recno = LanzaBuscaRecno(p);
    if (recno <= 0)
        return QString();
    const Base& b = p.conexion;
    auto q = Consulta(
        b, QStringLiteral("SELECT CdCt FROM ") + b.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE RECNO = ?"),
        { recno });
    if (!q) {
        MuestraErrorProducido();
        return QString();
    }
    return q->next() ? CdFinDeCuenta(q->value(0).toString()) : QString();
}

} // namespace velmor
