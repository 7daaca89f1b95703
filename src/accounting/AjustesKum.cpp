/*
 * Turns a constant's identifier into one access to its settings row. A table gives each constant
 * its key, default, preparation and scope; the VlrIni functions look up that row, settle the value
 * and pass it with the mode to CosaDeGranGuiaAdo, whose answer they return as it comes. The value
 * is settled for reads too, because a read of a missing row stores what it is handed. The defaults
 * of the Excel folder and base currency come from Estado() and Constantes(), which must be loaded
 * before those two are asked for. The workbook values have their own table, reached by index.
 */
#include "accounting/AjustesKum.h"

#include "accounting/AjustesComun.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunPuesto.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "schema/FlsDalVexCuentas.h"

#include <array>
#include <iterator>

namespace velmor
{

namespace
{

// What a value becomes before the store is reached.
enum class Prepara : quint8 {
    Nada,
    Mayusculas,
    Carpeta,    // in capitals; a folder that names a drive or climbs out is the default
    SoloSi,     // anything but "SI" is "NO"
    SalvoNo,    // anything but "NO" is "SI"
    SiempreDefecto, // the caller's value is not used
};

// Where a default comes from.
enum class Defecto : quint8 { Texto, CarpetaHExcel, MonedaBase, Ninguno };

// Rows are filled by position, so the member order is part of the table's format. A row that stops
// after its default text is kept as given and belongs to the working company.
struct DefConstante {
    ConstanteKum id;
    const char* clave;
    const char* base = "";
    Prepara prepara = Prepara::Nada;
    Defecto defecto = Defecto::Texto;
    bool deLaInstalacion = false;
};

using C = ConstanteKum;
using P = Prepara;
using D = Defecto;

// clang-format off
const DefConstante kConstantes[] = {
    {C::CtaIvaHonorarios, "Codigo Cuenta de Iva (Honorarios)", "4770001"},
    {C::CtaVentasHonorarios, "Codigo Cuenta Ventas (Honorarios)", "7050001"},
    {C::AstoContaLiq, "Cod.Asiento por Defecto en CONTALIQ", "LQ"},
    {C::AstoDevolRbos, "Cod.Asiento por Defecto Devolucion Recibos Banco", "DR"},
    {C::AstoFraHonor, "Cod.Asiento por Defecto Factura Honorarios", "IR"},
    {C::AstoRemesa, "Cod.Asiento por Defecto Remesa al Banco", "RM"},
    {C::CntLiquid, "Cod.Contador por Defecto de Liquidaciones", "LQ"},
    {C::PathHExcel, "Disco y Path donde Graba la Hojas Excel en KUM", "", P::Carpeta, D::CarpetaHExcel},
    {C::EntidadPresentador, "Entidad Bancaria Presentador Soporte", "1234"},
    {C::NifLibrador, "Librador de los Recibos en Papel: NIF", "Nif Librador"},
    {C::PoblaLibrador, "Librador de los Recibos en Papel: POBLACION", "Poblacion del Librador"},
    {C::NombreLibrador, "Librador de los Recibos en Papel: NOMBRE NIF", "Nombre del Librador"},
    {C::MonedaBase, "Moneda Base para el KUM de esta Empresa", "", P::Nada, D::MonedaBase},
    {C::MayorAdministrador, "Mayor Administrador", "4102"},
    {C::MayorBancoFinca, "Mayor Banco Finca", "5722"},
    {C::MayorClientes, "Mayor de Clientes", "4300"},
    {C::MayorDeposito, "Mayor de Deposito", "1852"},
    {C::MayorDescuadres, "Mayor de Descuadres", "5550"},
    {C::MayorFinca, "Mayor de la Finca", "4202"},
    {C::MayorPropietario, "Mayor Propietario", "4302"},
    {C::PathNorma19, "Disco y Path donde Graba la Norma 19", ":\\Velmor.Win\\Norma19\\Ejer", P::Carpeta},
    {C::OficinaPresentador, "Oficina Bancaria Presentador Soporte", "5678"},
    {C::AstosPermiFraHonor, "Asientos Permitidos en Factura de Honorarios", ",IR,IR,"},
    {C::AstosPermiLiquid, "Asientos Permitidos en Liquidaciones", ",LQ,"},
    {C::MayorPGBalLiq, "Mayor Perdidas y Ganancias para Balance Liquidación", "1292"},
    {C::MayorProvisionFondos, "Mayor Provision Fondos", "1172"},
    {C::MayorReservaLegal, "Mayor Reserva Legal", "1120"},
    {C::SecionDespacho, "Codigo Seccion Despacho", SeccionDespachoDefecto},
    {C::TpcIva, "Porcentaje de IVA", "21"},
    {C::TraspaConcptoMsDos, "¿Traspasados LosConceptos de Ms_Dos?", "NO", P::SoloSi},
    {C::TraspaFincaMsDos, "¿Traspasadas  las Fincas  de Ms_Dos?", "NO", P::SoloSi},
    {C::TraspaPropiMsDos, "¿Traspasados Propietarios de Ms_Dos?", "NO", P::SoloSi},
    {C::MontaConceptoColumna, "Al Imprimir LiquidPropDeFin ... ¿Se monta el concepto de la columna? (S/X)", "S"},
    {C::LetraDisquetera, "Por el Problema con el «Terminal Server», SOLO Letra de la Disquetera (Sin Puntos ni \\)", "A"},
    {C::EnsenaHojaExcel, "Enseñar Hoja Excel tras su Generación. (Diferente de «NO», es «SI»)=", "SI", P::SalvoNo},
    {C::MenuMovtosClvCob, "¿Habilita el Menu para acceder al listado Movtos Porf Clave Cobro?(S/X)", "", P::Nada, D::Ninguno, true},
    {C::HonorIvaDesglosado, "¿Imprime Texto Honorarios con el Iva Desglosando? («Si»/XX) =", "No", P::SiempreDefecto},
    {C::UsoPrivadoAnnoSeparado, "Uso Privado de TBQ con Año Separado", "MelMel", P::SiempreDefecto, D::Texto, true},
    {C::ModeloPredeter, "Modelo Predeterminado de <", "00", P::Mayusculas},
};

// The ten values of the settlement balance workbook.
const std::array<std::pair<const char*, const char*>, 10> kBalanLiqui = {{
    {"Balance/Liquidación: Titulo del Balance", "Estado de Situación"},
    {"Balance/Liquidación: NºUltima Línea Cabecera", "7"},
    {"Balance/Liquidación: Color Fondo Cabecera", "6"},
    {"Balance/Liquidación: Color Letras Cabecera", "1"},
    {"Balance/Liquidación: Color Fondo Parciales", "6"},
    {"Balance/Liquidación: Color Letras Parciales", "1"},
    {"Balance/Liquidación: Titulo Totales", "L I Q U I D A C I Ó N"},
    {"Balance/Liquidación: Última Línea a imprimir en la Hoja", "66"},
    {"Balance/Liquidación: Color Fondo Totales", "6"},
    {"Balance/Liquidación: Color Letras Totales", "1"},
}};
// clang-format on

constexpr std::size_t kNumConstantes = std::size_t(ConstanteKum::ModeloPredeter) + 1;
// Only the count is checked. Each id must also appear exactly once, since def() dereferences the
// slot of the id it is given, and ModeloPredeter must stay the last enumerator because the count
// derives from it.
static_assert(std::size(kConstantes) == kNumConstantes, "one row per constant");

const DefConstante& def(ConstanteKum c)
{
    // Built on the first call and kept for the life of the process. Rows are placed by id, so the
    // table need not follow the order of the enum.
    static const auto indice = [] {
        std::array<const DefConstante*, kNumConstantes> r {};
        for (const DefConstante& d : kConstantes)
            r[std::size_t(d.id)] = &d;
        return r;
    }();
    return *indice[std::size_t(c)];
}

// Worked out at each call rather than held in the table, since two of the defaults depend on the
// session and the company loaded at that moment.
QString defecto(const DefConstante& d)
{
    switch (d.defecto) {
    case D::CarpetaHExcel:
        // No separator is added here, so PathRaizDatos has to end in its own.
        return Estado().PathRaizDatos + QStringLiteral("Kum\\HExcel\\Finca");
    case D::MonedaBase:
        return Constantes().CdMonedaBase;
    case D::Ninguno:
        return {};
    case D::Texto:
        break;
    }
    return QString::fromUtf8(d.base);
}

QString prepara(const DefConstante& d, const QString& valor)
{
    // The default goes through the same preparation as a caller's value. TpcIva with an empty
    // value gives "21" and with "10" gives "10"; HonorIvaDesglosado gives "No" even when handed
    // "Si".
    const QString v = valor.isEmpty() || d.prepara == P::SiempreDefecto ? defecto(d) : valor;
    switch (d.prepara) {
    case P::Mayusculas:
        return v.toUpper();
    case P::Carpeta:
        // A folder that climbs out of its drive is not stored.
        return (SubeDeCarpeta(v) ? defecto(d) : v).toUpper();
    // The comparison is exact, capitals included: "si" becomes "NO" here, and "no" becomes "SI"
    // under SalvoNo. Either way the store receives one of just two texts.
    case P::SoloSi:
        return v == QLatin1String("SI") ? v : QStringLiteral("NO");
    case P::SalvoNo:
        return v == QLatin1String("NO") ? v : QStringLiteral("SI");
    case P::Nada:
    case P::SiempreDefecto:
        break;
    }
    return v;
}

// An empty company means the working one; "Cualquiera" makes one row serve the whole installation.
QString empresaDe(const DefConstante& d)
{
    return d.deLaInstalacion ? QStringLiteral("Cualquiera") : QString();
}

// Every constant of the table reaches the store through here, so its scope is decided in one
// place. The empty fourth argument leaves the row under the program's own application code.
QString accede(const DefConstante& d, const QString& clave, const QString& modo, const QString& valor)
{
    return CosaDeGranGuiaAdo(modo, clave, valor, QString(), empresaDe(d));
}

} // namespace

// The key text identifies the stored row, so changing even a double space in it would leave the
// old row unread and start a new one. For ModeloPredeter this is only the beginning of the key.
QString ClaveConstante(ConstanteKum c) { return QString::fromUtf8(def(c).clave); }

QString VlrIniConstante(ConstanteKum c, const QString& modo, const QString& valor)
{
    const DefConstante& d = def(c);
    return accede(d, ClaveConstante(c), modo, prepara(d, valor));
}

QString EmpresaMenuMovtosClvCob()
{
    return AjusteInstalacion(QStringLiteral("EmpresaMenuMovtosClvCob"));
}

QString VlrIniMenuMovtosClvCob(const QString& modo, const QString& valor)
{
    const DefConstante& d = def(ConstanteKum::MenuMovtosClvCob);
    QString v = valor;
    // Only a write keeps the caller's value; in other modes it is replaced by what the company
    // table says.
    if (modo != QLatin1String("P")) {
        const Base b = Estado().ConexionVelmor;
        std::unique_ptr<RsLectura> rs;
        if (b.valida())
            rs = AbreRecordsetLectura(b,
                QStringLiteral("SELECT EM_KeyEmp FROM ") + b.tabla(QStringLiteral("Nw_Empresas"))
                    + QStringLiteral(" WHERE EM_KeyEmp = ?"),
                { EmpresaMenuMovtosClvCob() });
        // A closed base leaves rs null and counts as "N", the same as a company that is not found.
        v = rs && !rs->vacio() ? QStringLiteral("S") : QStringLiteral("N");
    }
    // Skips prepara because this constant has neither default nor preparation: an empty value
    // written with "P" reaches the store empty.
    return accede(d, ClaveConstante(d.id), modo, v);
}

QString VlrIniUsoPrivadoAnnoSeparado(const QString& modo)
{
    // The empty value has no effect, as the table row puts its own default in place of whatever is
    // passed.
    return VlrIniConstante(ConstanteKum::UsoPrivadoAnnoSeparado, modo, QString());
}

QString VlrIniHonorIvaDesglosado(const QString& modo)
{
    return VlrIniConstante(ConstanteKum::HonorIvaDesglosado, modo, QString());
}

QString VlrIniModeloPredeter(const QString& listado, const QString& modo, const QString& modelo)
{
    const DefConstante& d = def(ConstanteKum::ModeloPredeter);
    // Each listing has its own row: "Recibos" completes the key as "Modelo Predeterminado de
    // <RECIBOS>", and capitals make "recibos" share it. A model "b1" is handed on as "B1", an
    // empty one as "00".
    return accede(d, ClaveConstante(d.id) + listado.toUpper() + QLatin1Char('>'), modo, prepara(d, modelo));
}

QString ValorGGBalanLiquiDtsExcel(const QString& modo, qint32 indice, const QString& valor)
{
    // Must come before the table is indexed; a refused index never reaches the store.
    if (indice < 0 || indice > 9) {
        MuestraMensaje(QStringLiteral("LLamada función «ValorGGBalanLiquiDtsExcel» con Dato Mayor 9"), vbInformation);
        return QStringLiteral("MelMel");
    }
    // Index 1 with an empty value, for example, hands on "7" under the key of the last heading
    // line.
    const auto& [clave, base] = kBalanLiqui[std::size_t(indice)];
    return CosaDeGranGuiaAdo(
        modo, QString::fromUtf8(clave), valor.isEmpty() ? QString::fromUtf8(base) : valor, QString(), QString());
}

} // namespace velmor
