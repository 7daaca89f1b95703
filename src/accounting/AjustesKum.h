#pragma once
// Constants of the application: one GranGuia row each under the program's own
// application code, of the working company unless stated. Mode "G" reads (a
// missing row is created holding the value handed on), "P" writes. Every constant
// knows its key text, its default and what its value becomes before it is stored;
// VlrIniConstante does it for all of them from one table.

#include <QString>

namespace velmor
{

// Constants reached as (mode, value) -> text.
#define VELMOR_CONSTANTES_KUM(X)                                                                      \
    X(CtaIvaHonorarios) X(CtaVentasHonorarios) X(AstoContaLiq) X(AstoDevolRbos) X(AstoFraHonor)       \
    X(AstoRemesa) X(CntLiquid) X(PathHExcel) X(EntidadPresentador) X(NifLibrador) X(PoblaLibrador)    \
    X(NombreLibrador) X(MonedaBase) X(MayorAdministrador) X(MayorBancoFinca) X(MayorClientes)         \
    X(MayorDeposito) X(MayorDescuadres) X(MayorFinca) X(MayorPropietario) X(PathNorma19)              \
    X(OficinaPresentador) X(AstosPermiFraHonor) X(AstosPermiLiquid) X(MayorPGBalLiq)                  \
    X(MayorProvisionFondos) X(MayorReservaLegal) X(SecionDespacho) X(TpcIva) X(TraspaConcptoMsDos)    \
    X(TraspaFincaMsDos) X(TraspaPropiMsDos) X(MontaConceptoColumna) X(LetraDisquetera)                \
    X(EnsenaHojaExcel)

enum class ConstanteKum {
#define VELMOR_X(n) n,
    VELMOR_CONSTANTES_KUM(VELMOR_X)
#undef VELMOR_X
    // Constants with arguments of their own (below).
    MenuMovtosClvCob,
    HonorIvaDesglosado,
    UsoPrivadoAnnoSeparado,
    ModeloPredeter,
};

// Key text of a constant in the settings store.
QString ClaveConstante(ConstanteKum c);

// The caller's value, or the default when it is empty, prepared and handed to the
// store with the mode; the store's answer.
QString VlrIniConstante(ConstanteKum c, const QString& modo, const QString& valor);

#define VELMOR_X(n)                                                                                   \
    inline QString VlrIni##n(const QString& modo, const QString& valor = QString())                   \
    {                                                                                                 \
        return VlrIniConstante(ConstanteKum::n, modo, valor);                                         \
    }
VELMOR_CONSTANTES_KUM(VELMOR_X)
#undef VELMOR_X

// Whether the menu of movements by collection key is offered ("S"/"N"), for the
// whole installation: worked out from Nw_Empresas on every call but a write ("P").
QString VlrIniMenuMovtosClvCob(const QString& modo, const QString& valor = QString());
// Installation-wide marker row; always hands on its default.
QString VlrIniUsoPrivadoAnnoSeparado(const QString& modo);
// Whether fee lines print base and VAT apart; always hands on its default ("No").
QString VlrIniHonorIvaDesglosado(const QString& modo);
// Default layout model of a listing ("00" the base model), in capitals.
QString VlrIniModeloPredeter(const QString& listado, const QString& modo, const QString& modelo);
// The ten values of the settlement balance workbook, index 0 to 9; any other index
// is refused with its message and answers "MelMel".
QString ValorGGBalanLiquiDtsExcel(const QString& modo, qint32 indice, const QString& valor = QString());

// Workstation setting naming the company whose presence in Nw_Empresas offers the
// menu of movements by collection key.
QString EmpresaMenuMovtosClvCob();

} // namespace velmor
