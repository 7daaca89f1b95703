/*
 * Holds the base rows of the fee invoice as a constant table and passes them to EscribeModeloBase
 * together with the page height. All the rows share the group "U", so the parts of the invoice are
 * told apart only by their positions. Fixed words such as "Factura Nº" are rows apart from the
 * values they introduce, and one printed line is made up of several rows. Rows with "<" alone
 * carry their text; the named ones leave it empty.
 */
#include "layouts/ModelosBase.h"

namespace velmor
{

namespace
{

// The fee invoice, a document of one per sheet: the administrator's and the property's
// blocks, the invoice number and date, the fee line, VAT and total, and hidden spares.
// clang-format off
const FilaModeloBase kFilasFraHonor[] = {
    {0, "U", nullptr, "", "Pulsar Boton Derecho para cambiar el Nº de Doctos de la Hoja", "N", 1, kAltoDocto, 0, 0, 0, 8, false},
    {1, "U", "<", "XXX", kTipLibre, "N", 0, 6500, 0, 315, 210, 8, false, 6},
    {7, "U", "<FechaDoc", "", "Fecha Documento en Formato DD/MM/AAAA", "N", 0, 6840, 2760, 900, 210, 8, false},
    {8, "U", "<DiaDoc", "", "Dia Documento en Formato DD", "N", 0, 7500, 2145, 645, 210, 8, false},
    {9, "U", "<MesDoc", "", "Mes Documento en Formato MM", "N", 0, 7590, 2940, 705, 210, 8, false},
    {10, "U", "<AñoDoc", "", "4 cifras del Año Documento en Formato A.AAA", "N", 0, 7755, 3720, 735, 210, 8, false},
    {11, "U", "<ADoc", "", "Año Documento en Formato AA", "N", 0, 7455, 3705, 510, 210, 8, false},
    {12, "U", "<TxDiaDoc", "", "Dia del Documento traducido a letras", "N", 0, 8370, 2070, 840, 210, 8, false},
    {13, "U", "<TxMesDoc", "", "Mes del Documento traducido a letras", "N", 0, 8370, 3285, 900, 210, 8, false},
    {14, "U", "<TxAñoDoc", "", "Año del Documento traducido a Letras", "N", 0, 8325, 4590, 930, 210, 8, false},
    {15, "U", "<TxFechaDoc", "", "Fecha Documento: TextoDia de TextoMes de A.AAA", "S", 0, 9135, 2625, 1380, 300, 10, true},
    {16, "U", "<CdFin", "", "Código de la Finca del Documento", "N", 0, 4860, 6810, 495, 270, 8, false},
    {17, "U", "<TxTipoLiq", "", "Descripcion Tipo Liquidación", "N", 0, 10215, 2160, 705, 210, 8, false},
    {18, "U", "<NdFra", "", "Nº del Documento o Factura", "S", 0, 7935, 2640, 720, 300, 10, true},
    {19, "U", ">NdVvdas", "", "Nº de Viviendas o Locales del Inmueble al que se Factura", "S", 0, 11475, 1470, 1005, 300, 10, true},
    {20, "U", ">PtsBase", "", "Importe Base de la Factura", "S", 0, 11550, 8505, 975, 300, 10, false},
    {21, "U", ">TpcIva", "", "% de Iva", "S", 0, 12285, 6660, 750, 300, 10, false},
    {22, "U", ">PtsIva", "", "Importe Iva de la Factura", "S", 0, 12225, 8685, 750, 300, 10, false},
    {23, "U", ">TotFra", "", "Importe Total de la Factura (Iva Incluido", "S", 0, 12870, 8580, 840, 300, 10, true},
    {24, "U", "<KUM_TxPais", "", "Pais NIF del Administrador que emite la Factura", "S", 0, 3120, 1350, 1005, 270, 8, false},
    {25, "U", "<KUM_Nif", "", "NIF del Administrador que emite la Factura", "S", 0, 3690, 1350, 690, 210, 8, false},
    {26, "U", "<KUM_TxNif", "", "Nombre NIF del Administrador que emite la Factura", "S", 0, 1815, 1350, 1395, 345, 12, true},
    {27, "U", "<KUM_Direc", "", "Dirección NIF del Administrador que emite la Factura", "S", 0, 2220, 1350, 900, 270, 8, false},
    {28, "U", "<KUM_TxMuni", "", "Municipio NIF del Administrador que emite la Factura", "S", 0, 2535, 1350, 1020, 270, 8, false},
    {29, "U", "<KUM_TxProvi", "", "Provincia NIF del Administrador que emite la Factura", "S", 0, 2820, 1350, 1125, 270, 8, false},
    {30, "U", "<Finca_TxPais", "", "Pais NIF de la Finca a la que se le emite la Factura", "S", 0, 6225, 7755, 1140, 270, 8, false},
    {31, "U", "<Finca_Nif", "", "NIF de la Finca a la que se le emite la Factura", "S", 0, 6870, 7755, 825, 270, 8, false},
    {32, "U", "<Finca_TxNif", "", "Nombre NIF de la Finca a la que se le emite la Factura", "S", 0, 4875, 7755, 1635, 345, 12, true},
    {33, "U", "<Finca_Direc", "", "Dirección NIF de la Finca a la que se le emite la Factura", "S", 0, 5325, 7755, 1035, 270, 8, false},
    {34, "U", "<Finca_TxMuni", "", "Municipio NIF de la Finca a la que se le emite la Factura", "S", 0, 5640, 7755, 1155, 270, 8, false},
    {35, "U", "<Finca_TxProvi", "", "Provincia NIF de la Finca a la que se le emite la Factura", "S", 0, 5940, 7755, 1260, 270, 8, false},
    {36, "U", "<WTxDiv", "", "Descripción o Nombre de la Divisa del Documento", "S", 0, 12870, 9525, 840, 300, 10, true},
    {37, "U", "<", "XXX", kTipLibre, "N", 0, 6500, 0, 315, 210, 8, false, 91},
    {92, "U", "<", "Valencia,", kTipLibre, "S", 0, 9165, 1395, 810, 240, 10, false},
    {93, "U", "<", "XXX", kTipLibre, "N", 0, 6500, 0, 315, 210, 8, false},
    {94, "U", "<", "Total Factura", kTipLibre, "S", 0, 12885, 6990, 1260, 240, 10, true},
    {95, "U", "<", "% de Iva", kTipLibre, "S", 0, 12255, 7485, 735, 240, 10, false},
    {96, "U", "<", "viviendas del inmueble referenciado", kTipLibre, "S", 0, 11490, 2790, 2985, 240, 10, false},
    {97, "U", "<", "de", kTipLibre, "S", 0, 11475, 1485, 210, 240, 10, false},
    {98, "U", "<", "Factura Nº", kTipLibre, "S", 0, 7965, 1395, 930, 240, 10, false},
    {99, "U", "<", "Importe de los honorarios profesionales por la administración", kTipLibre, "S", 0, 11070, 1485, 5310, 240, 10, false},
};
// clang-format on

} // namespace

// Lines in kFilasFraHonor are put together from rows far apart in the table, so moving one means
// checking its neighbours. "de" (97), the number of dwellings (19) and "viviendas del inmueble
// referenciado" (96) read as one sentence near 11475; the number's box ends at 1470 + 1005 = 2475
// and the words after it start at 2790. The label "Total Factura" ends at 6990 + 1260 = 8250, the
// total runs from 8580 to 9420 and the currency starts at 9525. Of the document date's several
// forms, only the full text (15) carries "S".
bool GeneraModeloFraHonor(const QString& listado, const QString& modelo, int altoPagina)
{
    // The 0 fills the argument where the balance listing passes its decimals; no row of this table
    // carries kDeciMoneda. Row 0 has kAltoDocto where the other rows have their top, and a null
    // pointer as its third value, so code reading the rows must accept null there as well as a
    // string. Row 1 ends with a 6 before row 7, and row 37 with a 91 before row 92: 2 to 6 and 38
    // to 91 have no row of their own.
    return EscribeModeloBase(listado, modelo, kFilasFraHonor, 0, altoPagina);
}

} // namespace velmor
