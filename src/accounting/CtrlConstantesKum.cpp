/*
 * Checks a company's configuration against its ledger and stops at the first check that fails,
 * with the reason already shown. The roots in kRaices are read in order, stored in the session,
 * measured against LongTit4 and looked up in Titulo. Two fee accounts and the base currency
 * follow. The order matters because a refusal skips what comes after it, including the remaining
 * constant readers at the end.
 */
#include "accounting/CtrlConstantesKum.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

#include <optional>

namespace velmor
{

namespace
{

const QString kG = QStringLiteral("G");

// Whether a code is in a table of the accounting base; nothing after the error box
// when the table cannot be read.
std::optional<bool> existe(const QString& tabla, const QString& campo, const QString& codigo)
{
    const Base b = Estado().ConexionDalVex;
    if (!b.valida()) {
        PonErr(E_FAIL_, QStringLiteral("CtrlConstantesKum"), QStringLiteral("La base DalVex no está abierta"));
        MuestraErrorProducido();
        return std::nullopt;
    }
    bool ok = false;
    // Only the code can be bound as a parameter. Table and field are joined into the SQL text, so
    // callers must pass fixed names.
    const QVariant v = ValorUnico(b,
        QStringLiteral("SELECT 1 FROM ") + b.tabla(tabla) + QStringLiteral(" WHERE ") + campo
            + QStringLiteral(" = ?"),
        { codigo }, &ok);
    if (!ok) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    // A query that worked but found no row leaves the variant invalid, which gives a plain false,
    // distinct from the nullopt of a failed lookup.
    return v.isValid();
}

// False after the message when the code is missing (or cannot be looked up).
bool debeExistir(const QString& tabla, const QString& campo, const QString& codigo, const QString& mensaje)
{
    const std::optional<bool> hay = existe(tabla, campo, codigo);
    // The failed lookup has already shown its error box, so no "NO Existe" message follows it.
    if (!hay)
        return false;
    if (!*hay)
        MuestraMensaje(mensaje + codigo + QStringLiteral(" NO Existe"), vbCritical);
    return *hay;
}

// One ledger root to check: lee reads it, destino is the session field that receives it, largo
// opens the wrong-length message and falta the not-found one. Both texts are kept as UTF-8 bytes,
// hence the fromUtf8 where they are used.
struct RaizMayor {
    QString (*lee)(const QString&, const QString&);
    QString EstadoSesion::*destino;
    const char* largo;
    const char* falta;
};

// clang-format off
const RaizMayor kRaices[] = {
    {VlrIniMayorDescuadres, &EstadoSesion::MayorDescuadres, "Mayor Descuadres no tiene ", "El Mayor Descuadres Finca "},
    {VlrIniMayorAdministrador, &EstadoSesion::MayorAdministrador, "Mayor Administrador Finca no tiene ", "El Mayor Administrador Finca "},
    {VlrIniMayorBancoFinca, &EstadoSesion::MayorBancoFinca, "El Mayor de Banco Finca no tiene ", "El Mayor de BancoFinca "},
    {VlrIniMayorClientes, &EstadoSesion::MayorClientes, "El Mayor de Clientes no tiene ", "El Mayor de Clientes "},
    {VlrIniMayorDeposito, &EstadoSesion::MayorDeposito, "El Mayor de Depositos no tiene ", "El Mayor de Depositos "},
    {VlrIniMayorProvisionFondos, &EstadoSesion::MayorProvisionFondos, "Mayor Provisión Fondos no tiene ", "Mayor Provisión Fondos "},
    {VlrIniMayorReservaLegal, &EstadoSesion::MayorReservaLegal, "Mayor Reserva Legal no tiene ", "El Mayor  Reserva Legal "},
    {VlrIniMayorFinca, &EstadoSesion::MayorFinca, "El Mayor de Fincas no tiene ", "El Mayor de Fincas "},
    {VlrIniMayorPropietario, &EstadoSesion::MayorPropietario, "El Mayor de Propietarios no tiene ", "El Mayor de Propietarios "},
};
// clang-format on

} // namespace

bool CtrlConstantesKum()
{
    // These run ahead of the checks, so a configuration refused later has still gone through them.
    VlrIniTraspaFincaMsDos(kG);
    VlrIniTraspaConcptoMsDos(kG);
    VlrIniTraspaPropiMsDos(kG);
    VlrIniUsoPrivadoAnnoSeparado(kG);
    VlrIniMenuMovtosClvCob(kG);
    VlrIniMontaConceptoColumna(kG);

    const qint32 longTit4 = Constantes().LongTit4;
    for (const RaizMayor& r : kRaices) {
        const QString raiz = r.lee(kG, QString());
        // Stored before it is checked: after a refusal the session holds the refused root, while
        // roots further down the table keep their earlier value.
        Estado().*r.destino = raiz;
        // With LongTit4 at 4, a clients root of "430" has 3 characters and is refused with "El
        // Mayor de Clientes no tiene 4 posiciones".
        if (raiz.size() != longTit4) {
            MuestraMensaje(QString::fromUtf8(r.largo) + QString::number(longTit4) + QStringLiteral(" posiciones"),
                vbCritical);
            return false;
        }
        if (!debeExistir(QStringLiteral("Titulo"), QStringLiteral("CdTi"), raiz, QString::fromUtf8(r.falta)))
            return false;
    }

    if (!debeExistir(QStringLiteral("Cuenta"), QStringLiteral("CdCt"), VlrIniCtaVentasHonorarios(kG),
            QStringLiteral("Cuenta de Ventas ")))
        return false;
    if (!debeExistir(QStringLiteral("Cuenta"), QStringLiteral("CdCt"), VlrIniCtaIvaHonorarios(kG),
            QStringLiteral("Cuenta de Iva ")))
        return false;

    // The office section need not exist.
    VlrIniSecionDespacho(kG);

    const QString euro = QStringLiteral("EURO");
    const QString moneda = VlrIniMonedaBase(kG, euro);
    // The company's constant and the loaded CdMonedaBase must both read "EURO"; one of them
    // differing is enough to refuse.
    if (moneda != euro || moneda != Constantes().CdMonedaBase) {
        const QString texto = QStringLiteral("Aplicación Preparada solo para 'EUROS'");
        MuestraCaja(SaltosDeLinea(4) + texto + SaltosDeLinea(3), vbOKOnly + vbInformation, texto);
        return false;
    }

    // Reached only once the checks have passed; the values returned are not used here.
    VlrIniTpcIva(kG);
    VlrIniEntidadPresentador(kG);
    VlrIniOficinaPresentador(kG);
    VlrIniPathNorma19(kG);
    VlrIniAstoRemesa(kG);
    VlrIniCntLiquid(kG);
    VlrIniAstoContaLiq(kG);
    VlrIniPathHExcel(kG);
    VlrIniEnsenaHojaExcel(kG);
    VlrIniLetraDisquetera(kG);
    VlrIniMayorPGBalLiq(kG);
    for (qint32 i = 0; i <= 9; ++i)
        ValorGGBalanLiquiDtsExcel(kG, i);
    return true;
}

} // namespace velmor
