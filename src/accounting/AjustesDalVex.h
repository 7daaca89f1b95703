#pragma once
// Settings of the accounting: one GranGuia row each (application "DalVex" unless
// stated), read with mode "G" (a missing row is created with the value given) and
// written with "P". Each setting prepares its value (default, allowed values,
// account checks) and reaches the store in its own way; VlrIni does it for all of
// them from one table.

#include <QString>
#include <optional>

namespace velmor
{

// Settings reached as (mode, value) -> text.
#define VELMOR_AJUSTES_DALVEX(X)                                                                      \
    X(IgicCanarias) X(CtaDescuadres) X(CtaPerdiGanan) X(CtaMovtosProhibidos) X(MayorIvaDiferido)      \
    X(GeneradosTitulos08) X(FechaSeguridad) X(TraspasadoPlan07) X(ProhibeApertura08)                  \
    X(MayorIrpfAcreedor) X(MayorIrpfDeudor) X(MayorIvaRepercutido) X(MayorIvaSoportado)               \
    X(GruposBalMeses) X(GruposInventario) X(GruposPerdiGanan) X(SeparaSegunSaldo)                     \
    X(CifrasNivelMayor) X(AstoAjusteAutom) X(MayorCuadreAjuste) X(AjusteDefecto) X(AjusteMaximo)      \
    X(AstoRgoCltes) X(DiasVtoRiesgo) X(HacerRgoCltes) X(VtoMovtosIrpf) X(VtoMovtosIva)                \
    X(TransacCierreApertura) X(TotalFraExtranjero) X(CambiaTxtRemesa) X(NombreTerceroIvaIrpf)         \
    X(MovtosPosNeg) X(CancelaPosNeg) X(SeriesRectifRepercutidas) X(SeriesRectifSoportadas)            \
    X(RemesasBcoClte1) X(RemesasBcoClte2) X(RemesasBcoClte3)                                          \
    X(RemesasBcoRgoClte1) X(RemesasBcoRgoClte2) X(RemesasBcoRgoClte3)                                 \
    X(RemesasClte1) X(RemesasClte2) X(RemesasClte3) X(RemesasClte4) X(RemesasClte5)                   \
    X(RemesasClte6) X(RemesasClte7)                                                                   \
    X(RemesasRgoClte1) X(RemesasRgoClte2) X(RemesasRgoClte3) X(RemesasRgoClte4) X(RemesasRgoClte5)    \
    X(RemesasRgoClte6) X(RemesasRgoClte7)                                                             \
    X(PagaresBcoPro1) X(PagaresBcoPro2) X(PagaresBcoPro3)                                             \
    X(PagaresProvee1) X(PagaresProvee2) X(PagaresProvee3) X(PagaresProvee4) X(PagaresProvee5)         \
    X(PagaresProvee6) X(PagaresProvee7)                                                               \
    X(NombreFileNorma19) X(NombreFileNorma58) X(SubfijoOrdenante) X(SubfijoPresentador)               \
    X(CdPlazaINE) X(Norma58CccCeros) X(CaracterRelleno) X(OrdenCamposCuenta) X(ApundterConMovtos)     \
    X(DibujoCarita) X(TraspaMsDos)

enum class Ajuste {
#define VELMOR_X(n) n,
    VELMOR_AJUSTES_DALVEX(VELMOR_X)
#undef VELMOR_X
    // Settings with arguments of their own (below).
    AliasCliente,
    EjerActu,
    EjerAnte,
    CagaetaMosca,
    ModeloListado,
};

// The accessor of a setting: "VlrIni" + its name.
QString NombreAjuste(Ajuste a);

QString VlrIni(Ajuste a, const QString& modo, const QString& valor);

#define VELMOR_X(n)                                                                                   \
    inline QString VlrIni##n(const QString& modo, const QString& valor = QString())                   \
    {                                                                                                 \
        return VlrIni(Ajuste::n, modo, valor);                                                        \
    }
VELMOR_AJUSTES_DALVEX(VELMOR_X)
#undef VELMOR_X

// Client name or alias of the installation; read only ("Indeterminado").
QString VlrIniAliasCliente();
// Fiscal years open in the accounting: two digits followed by "OPEN" or "CLOSE".
QString VlrIniEjerActu(const QString& modo, const QString& anno, const QString& estado);
QString VlrIniEjerAnte(const QString& modo, const QString& anno, const QString& estado);
// Remembered state of a check box: "S", "N", or "X" while none is recorded.
QString VlrIniCagaetaMosca(
    const QString& modo, const QString& ventana, const QString& casilla, const QString& valor);
// Default layout model of a listing ("00" the base model).
QString VlrIniModeloListado(const QString& listado, const QString& modo, const QString& modelo);

// Numeric settings; nothing (with the pending error filled) when the stored text
// is not a whole number.
std::optional<int> VlrIniNumMaxRbosDeFras(const QString& modo, int numero);
std::optional<int> VlrIniNdLetrasEnLin(
    const QString& listado, const QString& modelo, int linea, const QString& modo, int longitud);

// Folders and files. Each answer is a drive letter followed by ":\" and a path that
// stays under that drive's root: a value that climbs out of it ("..") or names no
// drive path is replaced by the default.
// Folder of the chart file (old-chart build: Titulos.Txt; 2008 build: NuevoPlan08.xls).
QString VlrIniDirTitulosTxt(const QString& disco, const QString& modo, const QString& carpeta);
// Folder of the tax-office models of the working company, created when missing.
QString VlrIniDirModelosHP(const QString& modo, const QString& disco, const QString& carpeta);
// Folder of the report listings, created when missing.
QString VlrIniFileCrystalReport_Tbq(const QString& disco, const QString& modo, const QString& carpeta);
// File of the accounting movements in text, on the caller's drive.
QString VlrIniFileMovtosTxt(const QString& disco, const QString& modo, const QString& fichero);

// Test seam: the ledger defaults widen a compact code to the company's title levels
// and convert it to the 2008 chart with the working company's routines; a test lends
// its own here, nullptr restores the company's.
using FnCodigoPlan = QString (*)(const QString& codigo);
void PonRutinasPlan(FnCodigoPlan amplia, FnCodigoPlan transforma);

} // namespace velmor
