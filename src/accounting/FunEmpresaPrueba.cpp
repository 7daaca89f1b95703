/*
 * Prepares the accounting of one test company and does nothing for the others. It takes the title
 * and account codes from the initial configuration values, leaves out those already present, loads
 * the missing titles through the text-file loader and then inserts the missing accounts in one
 * transaction. Titles come first, among them the two under which those accounts fall. As presence
 * is checked code by code, a run that stopped halfway can be repeated.
 */
#include "accounting/FunEmpresaPrueba.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunTitulosTxt.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "schema/FlsDalVexTitulos.h"

#include <QFile>
#include <QTemporaryDir>

namespace velmor {

namespace {

// False means either no such row or a failed query; the caller must look at ok to tell which.
bool existe(const Base& b, const QString& tabla, const QString& campo, const QString& codigo, bool& ok)
{
    return ValorUnico(b, QStringLiteral("SELECT 1 FROM ") + b.tabla(tabla) + QStringLiteral(" WHERE ") + campo
                             + QStringLiteral(" = ?"),
                      {codigo}, &ok)
        .isValid();
}

} // namespace

bool CompletaContabilidadDePrueba()
{
    const QString empresa = Estado().KeyEmpActiva;
    if (empresa.compare(QLatin1String("PRUEBA"), Qt::CaseInsensitive) != 0)
        return true;
    // Once: afterwards the company's configuration is the user's, and the check reads it.
    bool leida = false;
    const std::optional<QString> iniciada
        = CosaGuardadaDeGranGuia(Estado().CodigoAplicacion(), empresa, QStringLiteral("Iniciada"), &leida);
    if (!leida) {
        MuestraErrorProducido();
        return false;
    }
    // A missing value or one that begins with "NO" goes on to the checks; any other ends here.
    if (iniciada && !iniciada->startsWith(QLatin1String("NO")))
        return true;
    const Base& b = Estado().ConexionDalVex;
    const int longTit4 = Constantes().LongTit4;
    const QString g = QStringLiteral("G");
    const QString ventas = VlrIniCtaVentasHonorarios(g);
    const QString iva = VlrIniCtaIvaHonorarios(g);
    // The last two codes are cut from the fee accounts: with LongTit4 at 4, an account 70500001
    // would need title 7050.
    const QList<FilaPlanTitulo> titulos = {
        {VlrIniMayorDescuadres(g), "P", "T", "DESCUADRES DE LAS FINCAS"},
        {VlrIniMayorAdministrador(g), "P", "T", "ADMINISTRADOR DE FINCAS"},
        {VlrIniMayorBancoFinca(g), "A", "B", "BANCOS DE LAS FINCAS"},
        {VlrIniMayorClientes(g), "A", "T", "CLIENTES"},
        {VlrIniMayorDeposito(g), "P", "T", "DEPOSITOS DE LOS PROPIETARIOS"},
        {VlrIniMayorProvisionFondos(g), "P", "T", "PROVISION DE FONDOS"},
        {VlrIniMayorReservaLegal(g), "P", "T", "RESERVA LEGAL"},
        {VlrIniMayorFinca(g), "A", "T", "FINCAS ADMINISTRADAS"},
        {VlrIniMayorPropietario(g), "A", "T", "PROPIETARIOS"},
        {ventas.left(longTit4), "G", "N", "PRESTACIONES DE SERVICIOS"},
        {iva.left(longTit4), "P", "N", "H.P. POR IVA REPERCUTIDO"},
    };
    QByteArray registros;
    QStringList vistos;
    for (const FilaPlanTitulo& t : titulos) {
        bool ok = false;
        // Only codes of the title length are handled. Two settings may share one ledger, and then
        // the first text wins.
        if (t.CdTi.size() != longTit4 || vistos.contains(t.CdTi))
            continue;
        vistos << t.CdTi;
        // After a failed query existe is false too; testing ok keeps that title out of the records
        // before the error is shown below.
        if (!existe(b, QStringLiteral("Titulo"), QStringLiteral("CdTi"), t.CdTi, ok) && ok)
            registros += RegistroTitulosTxt(t);
        if (!ok) {
            MuestraErrorProducido();
            return false;
        }
    }
    if (!registros.isEmpty()) {
        // The directory is deleted with its file at the end of this block, so the load has to
        // finish inside it.
        QTemporaryDir dir;
        QFile f(dir.filePath(kFicheroTitulos));
        if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write(registros) != registros.size())
            return false;
        // Closing flushes the buffered bytes before the loader opens the file by name.
        f.close();
        if (!CargaTitulosDeTxt(b, MedidasDeConstantes(), f.fileName()))
            return false;
    }
    Transaccion tr(b.sesion());
    if (!tr.activa()) {
        MuestraErrorProducido();
        return false;
    }
    const QList<QPair<QString, QString>> cuentas = {{ventas, QStringLiteral("HONORARIOS DE ADMINISTRACION")},
                                                    {iva, QStringLiteral("IVA REPERCUTIDO HONORARIOS")}};
    for (const auto& c : cuentas) {
        bool ok = false;
        // Entered both for an account already there and for a failed query; ok decides between
        // skipping and stopping.
        if (existe(b, QStringLiteral("Cuenta"), QStringLiteral("CdCt"), c.first, ok) || !ok) {
            if (!ok) {
                MuestraErrorProducido();
                return false;
            }
            continue;
        }
        if (!Ejecuta(b, QStringLiteral("INSERT INTO ") + b.tabla(QStringLiteral("Cuenta"))
                            + QStringLiteral(" (CdCt, TxCt) VALUES (?, ?)"),
                     {c.first, c.second})) {
            MuestraErrorProducido();
            return false;
        }
    }
    if (tr.confirma())
        return true;
    MuestraErrorProducido();
    return false;
}

} // namespace velmor
