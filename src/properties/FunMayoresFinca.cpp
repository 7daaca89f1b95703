/*
 * Keeps one program-wide set of ledger prefixes and derives from it account codes, the list of
 * sub-account prefixes and the search requests for properties and sections. PonMayoresDeSesion
 * lays the session's prefixes over the set, and the builders read whatever it holds when they are
 * called, so it has to run before them. A search takes two steps: a request yields a row number,
 * and a second query on the request's own connection turns that number into a code.
 */
#include "properties/FunMayoresFinca.h"

#include "accounting/ConstantesDalVex.h"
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
        // An empty session value leaves the prefix already held, which is the default or the one
        // from an earlier call; ReiniciaMayores is what brings the defaults back.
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
    // A Null or blank section is not a failure: with the prefix 5722, section " 012 " gives
    // 5722012 and a blank one gives 5722XXX.
    return g_mayores.MayorBancoFinca + (seccion.isEmpty() ? QStringLiteral("XXX") : seccion);
}

QString CodigoCuentaPropietario(const QString& cdFin, const QString& cdPro)
{
    return g_mayores.MayorPropietario + cdFin + cdPro;
}

QStringList MayoresSubcuentasFinca()
{
    const MayoresFinca& m = g_mayores;
    // MayorFinca is left out because these accounts are copies of that one, and MayorPropietario
    // because its codes also need an owner code.
    return { m.MayorAdministrador, m.MayorBancoFinca, m.MayorClientes, m.MayorDeposito, m.MayorDescuadres,
        m.MayorProvisionFondos, m.MayorReservaLegal };
}

bool EsCodigoFinca(const QString& codigo)
{
    if (codigo.size() != 3)
        return false;
    // The plain range test admits only the digits 0 to 9, where QChar::isDigit would also take
    // those of other scripts. "007" passes; "7" and "07A" do not.
    for (QChar c : codigo)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

PeticionBusca PeticionBuscaFinca(const QString& mayor)
{
    return { Estado().ConexionDalVex, QStringLiteral("Cuenta"), QStringLiteral("Recno, CdCt, TxCt, CtaSgte, Nif "),
        QStringLiteral("CdCt"), QStringLiteral("TEXTO"), QStringLiteral("Like"), mayor };
}

PeticionBusca PeticionFincaOSeccion(bool finca)
{
    if (finca)
        return PeticionBuscaFinca(Mayores().MayorFinca);
    return { Estado().ConexionDalVex, QStringLiteral("Secion"), QStringLiteral("Recno, CdSe, TxSe"),
        QStringLiteral("CdSe"), QStringLiteral("TEXTO"), QStringLiteral("Like") };
}

std::optional<QString> CodigoElegido(const PeticionBusca& p, qint64 recno, bool finca)
{
    if (recno <= 0)
        return std::nullopt;
    const Base& b = p.conexion;
    // The request's campoOrden doubles as the column to read, CdCt for a property and CdSe for a
    // section, so p must be the request that produced recno.
    auto q = Consulta(b,
        QStringLiteral("SELECT ") + p.campoOrden + QStringLiteral(" FROM ") + b.tabla(p.tabla)
            + QStringLiteral(" WHERE RECNO = ?"),
        { recno });
    if (!q) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    if (!q->next())
        return std::nullopt;
    const QString valor = q->value(0).toString();
    const int largo = LongTit4Kum();
    // Skips the prefix and takes the property code: with a length of 4, account 4202015 gives
    // "015". An account no longer than the prefix gives an empty string, not nullopt.
    return finca ? valor.mid(largo, 3) : valor;
}

QString BuscaCodigoFinca()
{
    const PeticionBusca p = PeticionBuscaFinca(Mayores().MayorFinca);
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
