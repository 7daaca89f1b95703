/*
 * Reads and writes the accounting settings through one table, kAjustes, whose rows say under which
 * key a setting is stored, how its value is cleaned, what an empty value becomes and how the mode
 * is understood. The public accessors find the row with def and go through accede: prepara cleans
 * the value, porDefecto fills an empty one and alStore reaches the store by way of lee, graba or
 * directa. Ledger and date defaults lean on shared state, the lengths and dates in Constantes()
 * and the chart in use, so these must be loaded before such a setting is asked for.
 */
#include "accounting/AjustesDalVex.h"

#include "accounting/FunPlanContable.h"
#include "core/FunPuesto.h"
#include "core/FunTablas.h"

#include "accounting/AjustesComun.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunFechas.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace velmor
{

using namespace ajustes;

namespace
{

// How a setting reaches the store.
enum class Forma : quint8 {
    Lectura,           // read only
    Directa,           // the mode goes to the store as it comes
    // The answer after a write is thus what the store holds, while Estricta and Prefijada hand
    // back the value they were given.
    LeeTrasGraba,      // "P" writes and reads back; any other mode reads
    Estricta,          // "G" reads, "P" writes, any other mode is refused
    // An empty value still reaches the store as the text "KK", and the prefix is cut off again on
    // reading.
    Prefijada,         // stored as "KK" + value; "P" writes, any other mode reads
    EstrictaPrefijada, // stored as "KK" + value; strict
    // An empty or misspelt mode therefore writes, where LeeTrasGraba would read.
    GrabaSiNoEsG,      // any mode but "G" writes
    // Differs from GrabaSiNoEsG in its answer after a write: the value itself, not the store's
    // reply.
    Vencimiento,       // "G" reads, any other mode writes
};

// What a value becomes before the store is reached.
enum class Prepara : quint8 {
    Nada,
    SiNo,           // anything but "S" is "N"
    SiNoLargo,      // anything but "SI" is "NO"
    NoOSi,          // anything but "NO" is "SI"
    Fichero,        // a drive path, in capitals
    Mayusculas,
    PrimerCaracter,
    Cuenta,         // an account of the accounting base, else empty
    Asiento,        // an entry template of the accounting base, else empty
    Riesgo,         // "S", "N" or "P", else empty
    // "Written" means that prepara turns the mode into "P", so even a read with a bad value ends
    // in a write of the default.
    Irpf,           // "M", "T" or "A", else empty and written
    Iva,            // "M" or "T", else empty and written
    Transaccion,    // "N" in any case stays, anything else is "S"
    Fecha,          // a date, else empty and written
    PosNeg,         // empty follows VlrIniMovtosPosNeg; then as NoOSi
    Mosca,          // "S", "N" or "X", else "X"
};

// What an empty value becomes.
enum class Defecto : quint8 {
    Ninguno,
    Texto,
    Mayor,                 // ledger: as written (old chart) or converted (2008)
    MayorAmplia,           // widened (old chart) or converted (2008)
    MayorAmpliaTransforma, // widened (old chart) or widened and converted (2008)
    NivelMayor,            // LongTit3
    DiaAntesEjerAnte,      // the day before the previous fiscal year
    Carita,                // the registered sign
};

// What follows a ledger default to make an account of it.
enum class Sufijo : quint8 { Nada, Ceros9999, Ceros1, AnnoEjerAnte };

// One row of the table below. The members after forma have initial values, so a row can stop at
// the last one it changes; a new member belongs at the end, or the positional values of the rows
// would shift.
struct DefAjuste {
    Ajuste id;
    // Identifies the stored row together with application and scope: correcting its spelling would
    // leave the saved values behind under the old text.
    const char* clave;
    Forma forma;
    Prepara prepara = Prepara::Nada;
    Defecto defecto = Defecto::Ninguno;
    const char* base = "";
    Sufijo sufijo = Sufijo::Nada;
    Ambito ambito = Ambito::Empresa;
    Aplic aplica = Aplic::DalVex;
    // Two keys mean two stored rows, so a value saved under one chart is not seen under the other.
    const char* clave08 = nullptr; // key of the 2008 build where it differs
    // Read by the Texto defaults alone; the ledger defaults start from base and convert it.
    const char* base08 = nullptr;  // default of the 2008 build where it differs
    const char* claveAntigua = nullptr; // former key, deleted at each call
};

using A = Ajuste;
using F = Forma;
using P = Prepara;
using D = Defecto;
constexpr Ambito kTodas = Ambito::Cualquiera;

// clang-format off
const DefAjuste kAjustes[] = {
    {A::AliasCliente, "Nombre Cliente o Alias en Velmor", F::Lectura, P::Nada, D::Texto, "Indeterminado", Sufijo::Nada, kTodas},
    {A::IgicCanarias, "Este Cliente ¿Reside en Canarias y se le Aplica el IGIC sustituyendo al IVA?", F::LeeTrasGraba, P::SiNo, D::Texto, "N"},
    {A::CtaDescuadres, "Código Cuenta Diferencias o Descuadres", F::LeeTrasGraba, P::Cuenta, D::MayorAmplia, "5700", Sufijo::Ceros9999},
    {A::CtaPerdiGanan, "Código de la Cuenta de Perdidas y Ganancias", F::Estricta, P::Cuenta, D::MayorAmplia, "1290", Sufijo::AnnoEjerAnte},
    {A::CtaMovtosProhibidos, "Código Cuenta que recibe los Movtos de las Cuentas Prohibidas", F::Directa, P::Nada, D::Mayor, "5550", Sufijo::Ceros1},
    {A::MayorIvaDiferido, "Plan 08: Cuenta de Mayor para Impuesto Iva Diferido", F::Directa, P::Nada, D::Texto, "4780"},
    {A::GeneradosTitulos08, "Plan 08: Generados Titulos", F::LeeTrasGraba, P::SiNo, D::Texto, "N"},
    {A::EjerActu, "EjerActu", F::LeeTrasGraba},
    {A::EjerAnte, "EjerAnte", F::LeeTrasGraba},
    {A::FechaSeguridad, "Fecha de Seguridad o Ultimo Dia que está prohibido hacer un Asiento", F::LeeTrasGraba, P::Fecha, D::DiaAntesEjerAnte},
    {A::TraspasadoPlan07, "Plan 08: ¿Se ha Traspasado la Contabilidad Plan 07?", F::LeeTrasGraba, P::SiNo, D::Texto, "N"},
    {A::ProhibeApertura08, "Plan 08: Apertura 08 Finalizada. ¿SE PROHÍBE YA el uso del Pgm Apertura 08?", F::LeeTrasGraba, P::SiNo, D::Texto, "N"},

    {A::MayorIrpfAcreedor, "Cuenta de Mayor para Impuesto IRPF Acreedor", F::Directa, P::Nada, D::Mayor, "475", Sufijo::Nada, Ambito::Empresa, Aplic::DalVex, "Plan 08: Cuenta de Mayor para Impuesto IRPF Acreedor"},
    {A::MayorIrpfDeudor, "Cuenta de Mayor para Impuesto IRPF Deudor", F::Directa, P::Nada, D::Mayor, "473", Sufijo::Nada, Ambito::Empresa, Aplic::DalVex, "Plan 08: Cuenta de Mayor para Impuesto IRPF Deudor"},
    {A::MayorIvaRepercutido, "Cuenta de Mayor para Impuesto Iva Repercutido y Similares", F::Directa, P::Nada, D::Mayor, "477", Sufijo::Nada, Ambito::Empresa, Aplic::DalVex, "Plan 08: Cuenta de Mayor para Impuesto Iva Repercutido y Similares"},
    {A::MayorIvaSoportado, "Cuenta de Mayor para Impuesto Iva Soportado y Similares", F::Directa, P::Nada, D::Mayor, "472", Sufijo::Nada, Ambito::Empresa, Aplic::DalVex, "Plan 08: Cuenta de Mayor para Impuesto Iva Soportado y Similares"},
    {A::GruposBalMeses, "LsRegMer: Grupos de las Cuentas de los Balances por Meses (Separados por Coma)", F::Directa, P::Nada, D::Texto, "1,2,3,4,5,6,7", Sufijo::Nada, Ambito::Empresa, Aplic::DalVex, "LsRegMer: Grupos de Cuentas de Balances por Meses para el Plan08 (Separados por Coma)", "1,2,3,4,5,6,7,8,9"},
    {A::GruposInventario, "LsRegMer: Grupos de las Cuentas de Inventario Separados por Coma (Balances, Cierre y Apertura)", F::Directa, P::Nada, D::Texto, "1,2,3,4,5", Sufijo::Nada, Ambito::Empresa, Aplic::DalVex, "LsRegMer: Grupo de Ctas Inventario del Plan08 separados por Coma (Balances, Cierre y Apertura)", "1,2,3,4,5,8,9"},
    {A::GruposPerdiGanan, "LsRegMer: Grupos de las Cuentas para Calcular Perdidas y Ganancias (Separados por Coma)", F::Directa, P::Nada, D::Texto, "6,7"},
    {A::SeparaSegunSaldo, "LsRegMer: ¿Separa Cuentas segun Saldo? («Si,No»)", F::Directa, P::Nada, D::Texto, "N"},
    {A::CifrasNivelMayor, "LsRegMer: Nº de Cifras del Nivel de Mayor o de las Cuentas a Listar", F::Directa, P::Nada, D::NivelMayor},
    {A::AstoAjusteAutom, "Código Asiento en los Ajustes Automáticos, tipo «PELNAR»", F::Directa, P::Nada, D::Ninguno, "", Sufijo::Nada, kTodas},
    {A::MayorCuadreAjuste, "Mayor Cuentas a realizar Cuadre Automático por Ajuste, tipo «PELNAR»", F::Directa, P::Nada, D::Mayor, "4300", Sufijo::Nada, kTodas},
    {A::AjusteDefecto, "Valor Defecto Ajuste Cuentas tipo «PELNAR», MULTIPLICADO POR 100, o sea, Centimos", F::Directa, P::Nada, D::Ninguno, "", Sufijo::Nada, kTodas},
    {A::AjusteMaximo, "Valor Máximo Ajuste Cuentas tipo «PELNAR», MULTIPLICADO POR 100, o sea, Nº de Centimos", F::Directa, P::Nada, D::Ninguno, "", Sufijo::Nada, kTodas},
    {A::AstoRgoCltes, "Código Asiento Confección Riesgo de Clientes", F::EstrictaPrefijada, P::Asiento, D::Texto, "RG"},
    {A::DiasVtoRiesgo, "Numero Dias Vencimiento Asiento Riesgo", F::LeeTrasGraba, P::Nada, D::Texto, "15"},
    {A::HacerRgoCltes, "Al hacer Remesas, ¿Debe hacer Asiento de Riesgo? (S/N/P)", F::Estricta, P::Riesgo, D::Texto, "P"},
    {A::VtoMovtosIrpf, "Vencimiento Movtos IRPF, ¿(M)Mes, (T)Trim o (A)Año?", F::Vencimiento, P::Irpf, D::Texto, "T"},
    {A::VtoMovtosIva, "Vencimiento Movtos IVA, ¿(M)Mes o (T)Trimestre?", F::Vencimiento, P::Iva, D::Texto, "T"},
    {A::TransacCierreApertura, "En el Cierre y Apertura ¿Hace Transacciones? (Diferente de «N» equivale a «S»)", F::Directa, P::Transaccion, D::Ninguno, "", Sufijo::Nada, kTodas},
    {A::TotalFraExtranjero, "Asientos Impuestos Extranjero: Habilitar Cuadro para poner Total Factura", F::Directa, P::Nada, D::Texto, "S"},
    {A::CambiaTxtRemesa, "Al hacer la Remesa, ¿Cambia Texto Tecleado para indicar banco de remesa? (S/N=)", F::Directa, P::Nada, D::Texto, "N"},
    {A::NombreTerceroIvaIrpf, "Concepto en Formulario de IVA_IRPF, ¿Pone el Nombre Tercero? (SI/XX)", F::Directa, P::Nada, D::Texto, "SI", Sufijo::Nada, kTodas},
    {A::MovtosPosNeg, "Al Contabilizar una Factura de Impuestos, ¿Debe hacer Movtos Positivo y Negativo?", F::LeeTrasGraba, P::NoOSi},
    {A::CancelaPosNeg, "Al Contabilizar el Positivo y Negativo, ¿Debe Cancelar dichos Movimientos?", F::LeeTrasGraba, P::PosNeg},
    {A::SeriesRectifRepercutidas, "Series de Facturas Repercutidas, pero Rectificativas, separadas por comas", F::LeeTrasGraba, P::Nada, D::Texto, ",FR,"},
    {A::SeriesRectifSoportadas, "Series de Facturas Soportadas, pero Rectificativas, separadas por comas", F::LeeTrasGraba, P::Nada, D::Texto, ",SR,"},

    {A::RemesasBcoClte1, "Remesas: Mayor Banco Clientes 01", F::Prefijada, P::Nada, D::MayorAmpliaTransforma, "5720"},
    {A::RemesasBcoClte2, "Remesas: Mayor Banco Clientes 02", F::Prefijada},
    {A::RemesasBcoClte3, "Remesas: Mayor Banco Clientes 03", F::Prefijada},
    {A::RemesasBcoRgoClte1, "Remesas: Mayor Banco Riesgo Clientes 01", F::Prefijada, P::Nada, D::MayorAmpliaTransforma, "5208"},
    {A::RemesasBcoRgoClte2, "Remesas: Mayor Banco Riesgo Clientes 02", F::Prefijada},
    {A::RemesasBcoRgoClte3, "Remesas: Mayor Banco Riesgo Clientes 03", F::Prefijada},
    {A::RemesasClte1, "Remesas: Mayor Clientes 01", F::Prefijada, P::Nada, D::MayorAmpliaTransforma, "4300"},
    {A::RemesasClte2, "Remesas: Mayor Clientes 02", F::Prefijada},
    {A::RemesasClte3, "Remesas: Mayor Clientes 03", F::Prefijada},
    {A::RemesasClte4, "Remesas: Mayor Clientes 04", F::Prefijada},
    {A::RemesasClte5, "Remesas: Mayor Clientes 05", F::Prefijada},
    {A::RemesasClte6, "Remesas: Mayor Clientes 06", F::Prefijada},
    {A::RemesasClte7, "Remesas: Mayor Clientes 07", F::Prefijada},
    {A::RemesasRgoClte1, "Remesas: Mayor Riesgo Clientes 01", F::Prefijada, P::Nada, D::MayorAmpliaTransforma, "4311"},
    {A::RemesasRgoClte2, "Remesas: Mayor Riesgo Clientes 02", F::Prefijada},
    {A::RemesasRgoClte3, "Remesas: Mayor Riesgo Clientes 03", F::Prefijada},
    {A::RemesasRgoClte4, "Remesas: Mayor Riesgo Clientes 04", F::Prefijada},
    {A::RemesasRgoClte5, "Remesas: Mayor Riesgo Clientes 05", F::Prefijada},
    {A::RemesasRgoClte6, "Remesas: Mayor Riesgo Clientes 06", F::Prefijada},
    {A::RemesasRgoClte7, "Remesas: Mayor Riesgo Clientes 07", F::Prefijada},
    {A::PagaresBcoPro1, "Pagares: Mayor Banco Proveedores 01", F::EstrictaPrefijada},
    {A::PagaresBcoPro2, "Pagares: Mayor Banco Proveedores 02", F::EstrictaPrefijada},
    {A::PagaresBcoPro3, "Pagares: Mayor Banco Proveedores 03", F::EstrictaPrefijada},
    {A::PagaresProvee1, "Pagares: Mayor Proveedores 01", F::EstrictaPrefijada, P::Nada, D::MayorAmpliaTransforma, "4000"},
    {A::PagaresProvee2, "Pagares: Mayor Proveedores 02", F::EstrictaPrefijada, P::Nada, D::MayorAmpliaTransforma, "4100"},
    {A::PagaresProvee3, "Pagares: Mayor Proveedores 03", F::EstrictaPrefijada},
    {A::PagaresProvee4, "Pagares: Mayor Proveedores 04", F::EstrictaPrefijada},
    {A::PagaresProvee5, "Pagares: Mayor Proveedores 05", F::EstrictaPrefijada, P::Nada, D::MayorAmpliaTransforma, "4100"},
    {A::PagaresProvee6, "Pagares: Mayor Proveedores 06", F::EstrictaPrefijada},
    {A::PagaresProvee7, "Pagares: Mayor Proveedores 07", F::EstrictaPrefijada},

    {A::NombreFileNorma19, "Nombre Archivo que Graba con Norma 19", F::LeeTrasGraba, P::Fichero, D::Texto, "A:\\Norma19.Csb"},
    {A::NombreFileNorma58, "Nombre Archivo que Graba con Norma 58", F::Estricta, P::Fichero, D::Texto, "A:\\Norma58.Csb"},
    {A::SubfijoOrdenante, "Subfijo del Presentador, Norma 19 y/o 58", F::Estricta, P::Nada, D::Texto, "000"},
    {A::SubfijoPresentador, "Subfijo del Presentador, Norma 19 y/o 58", F::LeeTrasGraba, P::Nada, D::Texto, "000"},
    {A::CdPlazaINE, "Código del Instituto Nacional de Estadística para la Plaza del Ordenante", F::Estricta, P::Nada, D::Texto, "000000000"},
    {A::Norma58CccCeros, "¿Puede confeccionar Norma 58 con CCC=20 Ceros? (SI/NO)", F::GrabaSiNoEsG, P::SiNoLargo, D::Texto, "NO", Sufijo::Nada, kTodas, Aplic::DalVex, nullptr, nullptr, "¿Permite confeccionar Norma 58 con CCC=20 Ceros? (SI/NO)"},
    {A::CaracterRelleno, "Carac.Relleno en Lineas de la Conversión Numero/Letras", F::Estricta, P::PrimerCaracter, D::Texto, "=", Sufijo::Nada, kTodas},
    {A::OrdenCamposCuenta, "Consulta Cuenta Contable, campos «CdCt,TxCt» o «TxCt,CdCt»", F::GrabaSiNoEsG, P::Nada, D::Texto, "CdCt,TxCt"},
    {A::ApundterConMovtos, "En Form «Apundter»: ¿Incluye los movimientos?(S/N)", F::LeeTrasGraba, P::SiNo, D::Texto, "N"},
    {A::DibujoCarita, "Dibujo del MsFlexGrid para poner «La Carita»", F::LeeTrasGraba, P::Nada, D::Carita, "", Sufijo::Nada, kTodas, Aplic::Cualquiera},
    {A::TraspaMsDos, "La Contabilidad Vieja en Ms_Dos, ¿Ha sido Traspasada?", F::Estricta, P::SiNoLargo, D::Texto, "NO"},
    {A::CagaetaMosca, "Cagaeta Mosca en ", F::LeeTrasGraba, P::Mosca, D::Texto, "X", Sufijo::Nada, Ambito::Empresa, Aplic::Kum},
    {A::ModeloListado, "Modelo Predeterminado para el Listado<", F::LeeTrasGraba, P::Mayusculas, D::Texto, "00", Sufijo::Nada, Ambito::Empresa, Aplic::Kum},
};
// clang-format on

const char* const kNombres[] = {
#define VELMOR_X(n) "VlrIni" #n,
    VELMOR_AJUSTES_DALVEX(VELMOR_X)
#undef VELMOR_X
        "VlrIniAliasCliente",
    "VlrIniEjerActu", "VlrIniEjerAnte", "VlrIniCagaetaMosca", "VlrIniModeloListado",
};

// Only the counts are compared. The ids must also be distinct, or def would find an empty slot,
// and kNombres must follow the order of the Ajuste enum, since NombreAjuste uses the id as its
// position.
static_assert(std::size(kAjustes) == std::size(kNombres), "one row per setting");

// Rows are found by id and not by place, so kAjustes can be kept in any order; the index is built
// on the first call and points into the constant table.
const DefAjuste& def(Ajuste a)
{
    static const auto indice = [] {
        std::array<const DefAjuste*, std::size(kNombres)> r {};
        for (const DefAjuste& d : kAjustes)
            r[std::size_t(d.id)] = &d;
        return r;
    }();
    return *indice[std::size_t(a)];
}

// Null means the program's own routine, here and in the next pointer.
FnCodigoPlan g_amplia = nullptr;
FnCodigoPlan g_transforma = nullptr;

// The chart routines of the working company, unless a test lends its own.
QString amplia(const QString& c)
{
    if (g_amplia)
        return g_amplia(c);
    const ConstantesDalVex& k = Constantes();
    // With LongTit4 at zero there are no title lengths to widen by, so the code is returned as it
    // came.
    return k.LongTit4 > 0 ? AmpliaCdTitulo(c, k.LongTit1, k.LongTit2, k.LongTit3, k.LongTit4) : c;
}

// Falls back on the code it was given when there are no title lengths, no open accounting base, no
// Transforma table, or when the conversion comes back empty. A lent routine is used without these
// checks.
QString transforma(const QString& c)
{
    if (g_transforma)
        return g_transforma(c);
    const ConstantesDalVex& k = Constantes();
    const Base& b = Estado().ConexionDalVex;
    if (k.LongTit4 <= 0 || !b.valida() || !ExisteTabla(b, QStringLiteral("Transforma")))
        return c;
    const QString r = TransformaCdPlan08(c, k.LongTit4, k.LongCdCt);
    return r.isEmpty() ? c : r;
}

// The count turns negative when the ledger and its ending already overfill the account, so it is
// held at zero.
QString ceros(int n) { return QString(std::max(n, 0), QLatin1Char('0')); }

// The account or ledger that an empty ledger setting defaults to.
QString mayorPorDefecto(const DefAjuste& d)
{
    const QString c = QString::fromLatin1(d.base);
    const bool viejo = EsPlanViejo();
    QString l;
    switch (d.defecto) {
    case D::Mayor:
        l = viejo ? c : transforma(c);
        break;
    case D::MayorAmplia:
        l = viejo ? amplia(c) : transforma(c);
        break;
    // This is MayorAmpliaTransforma, as porDefecto sends just the three ledger kinds here.
    // Widening comes first, so the conversion works on the widened code.
    default:
        l = viejo ? amplia(c) : transforma(amplia(c));
        break;
    }
    // Zero while no account length is known: then no zeros are added and the cut at the end is
    // left out. With a length of 6, 57009999 would be cut to 570099.
    const int largo = Constantes().LongCdCt;
    switch (d.sufijo) {
    // Returned before the cut at the end, so a plain ledger keeps its length whatever LongCdCt
    // says.
    case Sufijo::Nada:
        return l;
    case Sufijo::Ceros9999:
        // With accounts of 9 digits and the ledger 5700: 9 - 4 - 4 = 1 zero, giving 570009999.
        l += ceros(largo - int(l.size()) - 4) + QStringLiteral("9999");
        break;
    case Sufijo::Ceros1:
        // Likewise 5550 in 9 digits: 9 - 4 - 1 = 4 zeros, giving 555000001.
        l += ceros(largo - int(l.size()) - 1) + QLatin1Char('1');
        break;
    case Sufijo::AnnoEjerAnte:
        // The last four characters of the date serve as the year: 01/01/2023 makes 12902023 of the
        // ledger 1290. No zeros are put between, so the result can be shorter than an account.
        l += Constantes().FechaIniEjerAnte.right(4);
        break;
    }
    // An account never outgrows the account length.
    return largo > 0 ? l.left(largo) : l;
}

// The result can itself be empty: for Ninguno, and for a previous fiscal year whose start cannot
// be read as a date.
QString porDefecto(const DefAjuste& d)
{
    switch (d.defecto) {
    case D::Ninguno:
        return {};
    case D::Texto:
        return QString::fromUtf8(d.base08 && !EsPlanViejo() ? d.base08 : d.base);
    case D::NivelMayor:
        return QString::number(Constantes().LongTit3);
    case D::DiaAntesEjerAnte: {
        // A start of 01/01/2023 gives 31 December 2022, in the form FechaLarga writes.
        const auto f = LeeFecha(Constantes().FechaIniEjerAnte);
        return f ? FechaLarga(f->addDays(-1)) : QString();
    }
    case D::Carita:
        return QString(QChar(0xAE));
    default:
        return mayorPorDefecto(d);
    }
}

// Whether the accounting base holds a row; nothing after the error box when it
// cannot be asked.
std::optional<bool> existeEnDalVex(const QString& tabla, const QString& condicion, const QVariantList& valores)
{
    const Base b = Estado().ConexionDalVex;
    if (!b.valida()) {
        PonErr(E_FAIL_, QStringLiteral("VlrIni"), QStringLiteral("La base de contabilidad no está abierta"));
        MuestraErrorProducido();
        return std::nullopt;
    }
    // Table and condition become part of the SQL text, so they must be fixed names from the code;
    // the value travels as a bound parameter.
    auto rs = AbreRecordsetLectura(
        b, QStringLiteral("SELECT 1 FROM ") + b.tabla(tabla) + QStringLiteral(" WHERE ") + condicion, valores);
    // Not the same as false: prepara empties the value on a sure no, but gives up the whole call
    // when there is no answer.
    if (!rs)
        return std::nullopt;
    return !rs->vacio();
}

// The comparison is exact, so a lower-case letter is not among those allowed.
bool unoDe(const QString& v, std::initializer_list<const char*> permitidos)
{
    return std::any_of(permitidos.begin(), permitidos.end(), [&](const char* p) { return v == QLatin1String(p); });
}

// The value reduced to what the setting allows, and the mode a bad value forces.
// False when an account or template could not be checked: the store is not touched.
bool prepara(const DefAjuste& d, QString& modo, QString& valor)
{
    switch (d.prepara) {
    case P::Nada:
    case P::Mayusculas:
        break;
    case P::SiNo:
        // Empty becomes "N" too, so the value is already filled when accede comes to the default
        // step.
        valor = valor == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
        break;
    case P::SiNoLargo:
        valor = valor == QLatin1String("SI") ? QStringLiteral("SI") : QStringLiteral("NO");
        break;
    case P::PosNeg:
        // An empty choice takes the answer of the other setting, and the fall through then reduces
        // that answer to "NO" or "SI".
        if (valor.isEmpty())
            valor = VlrIniMovtosPosNeg(QStringLiteral("G"), QString());
        [[fallthrough]];
    case P::NoOSi:
        valor = valor == QLatin1String("NO") ? QStringLiteral("NO") : QStringLiteral("SI");
        break;
    case P::Fichero:
        // Emptied and not refused: accede then puts the default in its place, so a bad path for
        // NombreFileNorma19 becomes A:\NORMA19.CSB.
        if (SubeDeCarpeta(valor))
            valor.clear();
        break;
    case P::PrimerCaracter:
        valor = valor.left(1);
        break;
    case P::Cuenta:
    case P::Asiento: {
        // Empty needs no query: accede fills in the default, which is not looked up in the base.
        if (valor.isEmpty())
            break;
        const auto hay = d.prepara == P::Cuenta
            ? existeEnDalVex(QStringLiteral("Cuenta"), QStringLiteral("CdCt = ?"), { valor })
            : existeEnDalVex(QStringLiteral("Asien"), QStringLiteral("CdAs = ? AND Cola = 0"), { valor });
        // No answer from the base, so the caller must stop; going on could overwrite a good
        // account with the default.
        if (!hay)
            return false;
        // An unknown account or template gives way to the default; when the mode is "P", that
        // default is what gets written.
        if (!*hay)
            valor.clear();
        break;
    }
    case P::Riesgo:
        // The mode is left alone here, so a bad letter on a read merely offers the default to the
        // store, unlike the next case, which writes it.
        if (!unoDe(valor, { "S", "N", "P" }))
            valor.clear();
        break;
    case P::Irpf:
    case P::Iva:
        // For VlrIniMovtosIva-style reads, take VtoMovtosIva with "A" and mode "G": the value is
        // emptied, the mode turns to "P", the default "T" comes in and is written over the stored
        // value. An empty value keeps its mode and so can still read.
        if (!valor.isEmpty() && !(d.prepara == P::Irpf ? unoDe(valor, { "M", "T", "A" }) : unoDe(valor, { "M", "T" }))) {
            valor.clear();
            modo = QStringLiteral("P");
        }
        break;
    case P::Transaccion:
        // The test ignores case but the value keeps its own: "n" stays "n", while empty becomes
        // "S".
        if (valor.toUpper() != QLatin1String("N"))
            valor = QStringLiteral("S");
        break;
    case P::Fecha:
        // A text such as "abc" is emptied and the default date is saved in the row, even when the
        // caller asked with "G".
        if (!valor.isEmpty() && !EsFecha(valor)) {
            valor.clear();
            modo = QStringLiteral("P");
        }
        break;
    case P::Mosca:
        if (!unoDe(valor, { "S", "N", "X" }))
            valor = QStringLiteral("X");
        break;
    }
    return true;
}

// On a read, valor is the default that a missing row is created with; on a write it is the value
// to keep.
QString alStore(const DefAjuste& d, const Fila& f, const QString& modo, const QString& valor)
{
    const QString kk = QStringLiteral("KK");
    switch (d.forma) {
    case F::Lectura:
        // The mode is not looked at, so even "P" reads.
        return lee(f, valor);
    case F::Directa:
        return directa(f, modo, valor);
    case F::GrabaSiNoEsG:
        return directa(f, modo == QLatin1String("G") ? modo : QStringLiteral("P"), valor);
    case F::LeeTrasGraba:
        // The write's own answer is dropped; the caller gets what the read that follows finds.
        if (modo == QLatin1String("P"))
            graba(f, valor);
        return lee(f, valor);
    case F::Vencimiento:
        if (modo == QLatin1String("G"))
            return lee(f, valor);
        // Also reached when prepara has turned a "G" with a bad value into "P".
        graba(f, valor);
        return valor;
    case F::Prefijada:
        if (modo == QLatin1String("P")) {
            // The prefix goes to the store but not to the caller, who gets the bare value.
            graba(f, kk + valor);
            return valor;
        }
        // "KK4300" comes back as 4300. The first two characters are cut without looking at them,
        // so rows of this kind must be written with the prefix.
        return lee(f, kk + valor).mid(2);
    case F::Estricta:
    case F::EstrictaPrefijada: {
        // An empty prefix lets both strict kinds share the code, as mid(0) returns the whole text.
        const QString prefijo = d.forma == F::EstrictaPrefijada ? kk : QString();
        if (modo == QLatin1String("G"))
            return lee(f, prefijo + valor).mid(prefijo.size());
        if (modo == QLatin1String("P"))
            graba(f, prefijo + valor);
        else
            malModo(NombreAjuste(d.id));
        // After a refused mode the caller also gets back the value it passed or its default, with
        // nothing read or written here.
        return valor;
    }
    }
    return valor;
}

// modo and valor are taken by value because prepara rewrites them. The key comes as an argument of
// its own, since two settings build theirs at run time.
QString accede(const DefAjuste& d, const QString& clave, QString modo, QString valor)
{
    const Fila fila { clave, d.aplica, d.ambito };
    // Runs on reads too, and before the value is checked; application and scope are those of the
    // present key.
    if (d.claveAntigua)
        borra(Fila { QString::fromUtf8(d.claveAntigua), d.aplica, d.ambito });
    // Here the empty answer means that the base could not be asked, not that the setting is empty.
    if (!prepara(d, modo, valor))
        return {};
    // Comes after prepara, so that a value emptied there gets the default just like one that
    // arrived empty.
    if (valor.isEmpty())
        valor = porDefecto(d);
    // Comes after the default, which is thereby raised as well: A:\Norma58.Csb goes to the store
    // as A:\NORMA58.CSB.
    if (d.prepara == P::Fichero || d.prepara == P::Mayusculas)
        valor = valor.toUpper();
    const QString r = alStore(d, fila, modo, valor);
    // A stored file name that leaves its folder is not handed out.
    if (d.prepara == P::Fichero && SubeDeCarpeta(r))
        return porDefecto(d).toUpper();
    return r;
}

// A row without clave08 uses one key, and so one stored value, under both charts.
QString claveDe(const DefAjuste& d)
{
    return QString::fromUtf8(d.clave08 && !EsPlanViejo() ? d.clave08 : d.clave);
}

// 2024 gives "24" and 2005 gives "05".
QString dosCifrasDe(int anno) { return QStringLiteral("%1").arg(anno % 100, 2, 10, QLatin1Char('0')); }

// Joins year and state into one text such as 24OPEN. On a read that text is the default for a
// missing row; an existing row comes back as stored, whatever year and state were passed.
QString ejercicio(Ajuste a, const QString& modo, QString anno, const QString& estado, int atras)
{
    // Taken from the clock: in 2024, atras = 1 gives "23". A year that is passed in goes as it is
    // and is not cut to two digits.
    if (anno.isEmpty())
        anno = dosCifrasDe(QDate::currentDate().year() - atras);
    // An exact match, so "close" or an empty state counts as OPEN.
    const QString e = estado == QLatin1String("CLOSE") ? estado : QStringLiteral("OPEN");
    return VlrIni(a, modo, anno + e);
}

} // namespace

QString NombreAjuste(Ajuste a) { return QString::fromLatin1(kNombres[std::size_t(a)]); }

// The way in for settings whose key is fixed by the table; VlrIniCagaetaMosca and
// VlrIniModeloListado complete their keys and call accede themselves.
QString VlrIni(Ajuste a, const QString& modo, const QString& valor)
{
    const DefAjuste& d = def(a);
    return accede(d, claveDe(d), modo, valor);
}

// The empty value makes "Indeterminado" the default for a missing row.
QString VlrIniAliasCliente() { return VlrIni(Ajuste::AliasCliente, QStringLiteral("G"), QString()); }

QString VlrIniEjerActu(const QString& modo, const QString& anno, const QString& estado)
{
    return ejercicio(Ajuste::EjerActu, modo, anno, estado, 0);
}

QString VlrIniEjerAnte(const QString& modo, const QString& anno, const QString& estado)
{
    return ejercicio(Ajuste::EjerAnte, modo, anno, estado, 1);
}

QString VlrIniCagaetaMosca(
    const QString& modo, const QString& ventana, const QString& casilla, const QString& valor)
{
    const DefAjuste& d = def(Ajuste::CagaetaMosca);
    // Capitals keep one row per box however the caller writes the names: frmX and chkY give a key
    // ending in Formulario «FRMX» NameChk «CHKY».
    const QString clave = claveDe(d) + QStringLiteral("Formulario «") + ventana.toUpper() + QStringLiteral("» ")
        + QStringLiteral("NameChk «") + casilla.toUpper() + QStringLiteral("»");
    return accede(d, clave, modo, valor);
}

// The mode is the second argument here, not the first as in the other accessors that take one with
// a value.
QString VlrIniModeloListado(const QString& listado, const QString& modo, const QString& modelo)
{
    const DefAjuste& d = def(Ajuste::ModeloListado);
    // The table's key ends with the opening angle sign and this closes it, so LisBench is stored
    // as LISBENCH between the two signs. An empty modelo becomes "00".
    return accede(d, claveDe(d) + listado.toUpper() + QLatin1Char('>'), modo, modelo);
}

// Both pointers are replaced at each call, so passing null for one brings back the program's own
// routine for it.
void PonRutinasPlan(FnCodigoPlan ampliaCd, FnCodigoPlan transformaCd)
{
    g_amplia = ampliaCd;
    g_transforma = transformaCd;
}

namespace ajustes
{

namespace
{

// These texts are meant for the store. Kum gives an empty one, which borra has to replace with the
// real code, as it does not go through the store.
QString aplicaDe(Aplic a)
{
    switch (a) {
    case Aplic::DalVex:
        return QStringLiteral("DalVex");
    case Aplic::Kum:
        return QString(); // the program's own application code
    case Aplic::Cualquiera:
        break;
    }
    return QStringLiteral("Cualquiera");
}

// The same convention for the company: empty means the working one.
QString empresaDe(Ambito a) { return a == Ambito::Empresa ? QString() : QStringLiteral("Cualquiera"); }

} // namespace

QString lee(const Fila& f, const QString& porDefecto)
{
    return CosaDeGranGuiaAdo(QStringLiteral("G"), f.clave, porDefecto, aplicaDe(f.aplica), empresaDe(f.ambito));
}

QString graba(const Fila& f, const QString& valor)
{
    return CosaDeGranGuiaAdo(QStringLiteral("P"), f.clave, valor, aplicaDe(f.aplica), empresaDe(f.ambito));
}

QString directa(const Fila& f, const QString& modo, const QString& valor)
{
    return CosaDeGranGuiaAdo(modo, f.clave, valor, aplicaDe(f.aplica), empresaDe(f.ambito));
}

// Deletes straight from the GranGuia table, so it must work out by itself the application and
// company that the other routines leave to the store.
void borra(const Fila& f)
{
    const Base b = Estado().ConexionVelmor;
    // Without the base no box is shown, and accede goes on with the setting.
    if (!b.valida())
        return;
    // Application and company are compared in capitals, the key exactly as it is written in the
    // table of settings.
    const QString aplica = (f.aplica == Aplic::Kum ? Estado().CodigoAplicacion() : aplicaDe(f.aplica)).toUpper();
    const QString empresa = (f.ambito == Ambito::Empresa ? Estado().KeyEmpActiva : empresaDe(f.ambito)).toUpper();
    // A failed delete is shown but not reported to the caller, so the setting is still read or
    // written afterwards.
    if (!Ejecuta(b,
            QStringLiteral("DELETE FROM ") + b.tabla(QStringLiteral("GranGuia"))
                + QStringLiteral(" WHERE Aplica = ? AND Empresa = ? AND Clave = ?"),
            { aplica, empresa, f.clave }))
        MuestraErrorProducido();
}

// Just shows the box; the answer is left to the caller. accesor is a name from kNombres, such as
// VlrIniCtaPerdiGanan.
void malModo(const QString& accesor, int saltosAntes, int saltosDespues)
{
    MuestraCaja(SaltosDeLinea(saltosAntes) + QStringLiteral("Funcion ") + accesor + QLatin1Char(',')
            + SaltosDeLinea(1) + QStringLiteral("con parametro desconocido") + SaltosDeLinea(saltosDespues),
        vbCritical, QStringLiteral("ERROR: Parámetro mal pasado"));
}

bool rutaSegura(const QString& ruta)
{
    QString r = ruta;
    // Drops the drive letter if there is one, so that both forms of path meet the same tests; a
    // letter outside ASCII stays and fails the next one.
    if (!r.isEmpty() && r.at(0).unicode() < 128 && r.at(0).isLetter())
        r.remove(0, 1);
    // Refuses C:datos, which depends on the drive's current folder, and also C:/datos, as the
    // first separator must be a backslash.
    if (!r.startsWith(QLatin1String(":\\")))
        return false;
    r.remove(0, 2);
    // A second colon, as in C:\a:b, is refused wherever it stands.
    if (r.contains(QLatin1Char(':')))
        return false;
    // Past the root both slashes count as separators, so a ".." between forward slashes is found
    // too.
    static const QRegularExpression separador(QStringLiteral("[\\\\/]"));
    const QStringList partes = r.split(separador);
    // A ".." part is refused even where the path would stay within the root, as in C:\a\..\b; a
    // name such as a..b passes.
    return std::none_of(partes.begin(), partes.end(), [](const QString& p) { return p == QLatin1String(".."); });
}

} // namespace ajustes

} // namespace velmor
