/*
 * Holds the settlement model as one constant table and hands it on in two ways. GeneraModeloLiquid
 * passes it to EscribeModeloBase, which stores it under a listing and model, while
 * FilasModeloLiquid lends the same rows to the pre-settlement list, which copies them and changes
 * the copies. An edit to the table can therefore reach both lists. A grid column, its footer total
 * and its proportional part are separate rows tied together by nothing but their positions, so
 * moving one column means moving the others by hand.
 */
#include "layouts/ModelosBase.h"

namespace velmor
{

namespace
{

// The settlement list: frontier, header, footer, grid of the expense text and eight
// amount columns, special lines and logo; every code gets all eight columns.
// clang-format off
const FilaModeloBase kFilasLiquid[] = {
    {0, "F", "", "036500998500285", kTipFrontera, "SS", 1, 45, 945, 0, 285, 8, false},
    {1, "C", "<", "Finca:", kTipLibre, "SS", 0, 1755, 300, 435, 210, 8, false},
    {2, "C", "<FINCA_TxNif", "", "Nombre Fiscal de la Finca", "SS", 0, 1755, 1500, 1020, 270, 8, false},
    {3, "C", "<", "Localidad:", kTipLibre, "SS", 0, 2055, 300, 735, 210, 8, false},
    {4, "C", "<Finca_TxMuni", "", "Municipio NIF de la Finca", "SS", 0, 2055, 1500, 1155, 270, 8, false},
    {5, "C", "<", "Nif:", kTipLibre, "SS", 0, 2355, 300, 245, 210, 8, false},
    {6, "C", "<Finca_Nif", "", "NIF de la Finca", "SS", 0, 2355, 1500, 825, 270, 8, false},
    {7, "C", "<", "Periodo:", kTipLibre, "SS", 0, 2655, 300, 585, 210, 8, false},
    {8, "C", "<TxPeriodo", "", "Descripcion Periodo de la Liquidación", "SS", 0, 2655, 1500, 915, 270, 8, false},
    {9, "C", "<", "Local:", kTipLibre, "SS", 0, 2955, 300, 435, 210, 8, false},
    {10, "C", "<TxLocal", "", "Descripcion Local de la Liquidación", "SS", 0, 2955, 1500, 805, 270, 8, false},
    {11, "C", "<", "XXX", kTipLibre, "NN", 0, 1255, 45, 315, 210, 8, false},
    {12, "C", "<ParteDeposito", "", "Parte en el Deposito de la Comunidad", "SS", 0, 3255, 300, 3840, 210, 8, false},
    {13, "C", "<FechaDoc", "", "Fecha Documento en Formato DD/MM/AAAA", "SS", 0, 1755, 6195, 900, 270, 8, false},
    {14, "C", "<xxx_TxNif", "", "Nombre Fiscal Destinatario de la Liquidación", "SS", 0, 2355, 6195, 1020, 270, 8, false},
    {15, "C", "<xxx_Direc", "", "Dirección Fiscal Destinatario de la Liquidación", "SS", 0, 2955, 6195, 1035, 270, 8, false},
    {16, "C", "<xxx_TxMuni", "", "Municipio Fiscal Destinatario de la Liquidación", "SS", 0, 3255, 6195, 1155, 270, 8, false},
    {17, "C", "<CdFin", "", "Código de la Finca", "SS", 0, 2055, 6195, 1155, 270, 8, false},
    {18, "C", "<CdPro", "", "Código del Propietario", "SS", 0, 2055, 6600, 1155, 270, 8, false},
    // Footer.
    {71, "P", ">ToCol01", "", "Total de la Columna 1", "NN", 0, 10405, 5250, 765, 270, 8, false},
    {72, "P", ">ToCol02", "", "Total de la Columna 2", "NN", 0, 10405, 6000, 765, 270, 8, false},
    {73, "P", ">ToCol03", "", "Total de la Columna 3", "NN", 0, 10405, 6765, 765, 270, 8, false},
    {74, "P", ">ToCol04", "", "Total de la Columna 4", "NN", 0, 10405, 7530, 765, 270, 8, false},
    {75, "P", ">ToCol05", "", "Total de la Columna 5", "NN", 0, 10405, 8295, 765, 270, 8, false},
    {76, "P", ">ToCol06", "", "Total de la Columna 6", "NN", 0, 10405, 9060, 765, 270, 8, false},
    {77, "P", ">ToCol07", "", "Total de la Columna 7", "NN", 0, 10405, 9795, 765, 270, 8, false},
    {78, "P", ">ToCol08", "", "Total de la Columna 8", "NN", 0, 10405, 10545, 765, 270, 8, false},
    {79, "P", "<", "XXX", kTipLibre, "NN", 0, 10980, 45, 315, 210, 8, false, 85},
    {86, "P", ">TotGral", "", "Importe Total a Pagar de la Liquidación", "SS", kDeciMoneda, 14275, 10455, 795, 270, 8, false},
    {87, "P", "<TxResLegal", "", "Texto Escrito en la Linea Especial 2 de la Finca (Reserva Legal)", "SS", 0, 13465, 5250, 1065, 270, 8, false},
    {88, "P", "<TexHonor", "", "Concepto Contable de los Honorarios, seguido de 'Iva Incluido'", "SS", 0, 13990, 5250, 900, 270, 8, false},
    {89, "P", "<", "TOTAL A PAGAR", kTipLibre, "SS", 0, 14275, 5250, 315, 1275, 8, false},
    {90, "P", "<", "LA FECHA TOPE PARA EL PAGO DE ESTA LIQUIDACIÓN ES EL ULTIMO DIA LABORABLE DEL MES", kTipLibre, "SS", 0, 14560, 720, 8025, 225, 9, true},
    {91, "P", "<TxParte01", "", "Descripción Parte Proporcional del Grupo 1", "SS", 0, 10735, 5250, 930, 270, 8, false},
    {92, "P", "<TxParte02", "", "Descripción Parte Proporcional del Grupo 2", "SS", 0, 10990, 5250, 930, 270, 8, false},
    {93, "P", "<TxParte03", "", "Descripción Parte Proporcional del Grupo 3", "SS", 0, 11230, 5250, 930, 270, 8, false},
    {94, "P", "<TxParte04", "", "Descripción Parte Proporcional del Grupo 4", "SS", 0, 11485, 5250, 930, 270, 8, false},
    {95, "P", "<TxParte05", "", "Descripción Parte Proporcional del Grupo 5", "SS", 0, 11740, 5250, 930, 270, 8, false},
    {96, "P", "<TxParte06", "", "Descripción Parte Proporcional del Grupo 6", "SS", 0, 11995, 5250, 930, 270, 8, false},
    {97, "P", "<TxParte07", "", "Descripción Parte Proporcional del Grupo 7", "SS", 0, 12220, 5250, 930, 270, 8, false},
    {98, "P", "<TxParte08", "", "Descripción Parte Proporcional del Grupo 8", "SS", 0, 12475, 5250, 930, 270, 8, false},
    {99, "P", "<TxGtoPar01", "", "Descripción Gasto Particular 1", "SS", 0, 12730, 5250, 1080, 270, 8, false},
    {100, "P", ">GtoPar01", "", "Importe Gasto Particular 1", "SS", 0, 12730, 10390, 885, 270, 8, false},
    {101, "P", "<TxGtoPar02", "", "Descripción Gasto Particular 2", "SS", 0, 12985, 5250, 1080, 210, 8, false},
    {102, "P", ">GtoPar02", "", "Importe Gasto Particular 2", "SS", 0, 12985, 10390, 315, 210, 8, false},
    {103, "P", "<TxGtoPar03", "", "Descripción Gasto Particular 3", "SS", 0, 13240, 5250, 315, 210, 8, false},
    {104, "P", ">GtoPar03", "", "Importe Gasto Particular 3", "SS", 0, 13240, 10390, 315, 210, 8, false},
    {105, "P", ">Parte01", "", "Parte Proporcional del Grupo 1", "SS", 0, 10735, 10545, 735, 270, 8, false},
    {106, "P", ">Parte02", "", "Parte Proporcional del Grupo 2", "SS", 0, 10990, 10545, 735, 270, 8, false},
    {107, "P", ">Parte03", "", "Parte Proporcional del Grupo 3", "SS", 0, 11230, 10545, 735, 270, 8, false},
    {108, "P", ">Parte04", "", "Parte Proporcional del Grupo 4", "SS", 0, 11485, 10545, 735, 270, 8, false},
    {109, "P", ">Parte05", "", "Parte Proporcional del Grupo 5", "SS", 0, 11740, 10530, 735, 270, 8, false},
    {110, "P", ">Parte06", "", "Parte Proporcional del Grupo 6", "SS", 0, 11995, 10530, 735, 270, 8, false},
    {111, "P", ">Parte07", "", "Parte Proporcional del Grupo 7", "SS", 0, 12220, 10545, 735, 270, 8, false},
    {112, "P", ">Parte08", "", "Parte Proporcional del Grupo 8", "SS", 0, 12475, 10545, 735, 270, 8, false},
    {113, "P", "<TxProvFon", "", "Texto Escrito en la Linea Especial 1 de la Finca (Prov.Fondos)", "SS", 0, 13720, 5250, 1005, 270, 8, false},
    {114, "P", ">TotHonor", "", "Importe de los Honorarios, Iva Incluido", "SS", 0, 13990, 10350, 915, 270, 8, false},
    {115, "P", "<RbosPdtesProp", "", "Importe de los Recibos Pendientes del Propietario", "SS", 0, 10435, 960, 1380, 270, 8, false},
    {116, "C", "<", "XXX", kTipLibre, "NN", 0, 1155, 45, 315, 210, 8, false},
    {117, "P", "<", "XXX", kTipLibre, "NN", 0, 10980, 45, 315, 210, 8, false, 125},
    {126, "P", ">ImpoResLegal", "", "Importe de Reserva Legal", "SS", 0, 13465, 10050, 315, 210, 8, false},
    {127, "P", ">ImpoProvFon", "", "Importe Provisión de Fondos", "SS", 0, 13725, 10125, 1170, 270, 8, false},
    // Header fillers, grid, special lines, logo.
    {128, "C", "<", "XXX", kTipLibre, "NN", 0, 1155, 45, 315, 210, 8, false, 150},
    {701, "0", "TxCoKum", "N<Descripcion del Gasto", "Descripción del Gasto que se imprime en la Liquidación", "SS", 0, 0, 960, 4290, 210, 8, false},
    {702, "0", "Pts01", "N>Grupo 1", "Importe Gasto en Columna 1", "SS", kDeciMoneda, 0, 5265, 750, 210, 8, false},
    {703, "0", "Pts02", "N>Grupo 2", "Importe Gasto en Columna 2", "SS", kDeciMoneda, 0, 6030, 750, 210, 8, false},
    {704, "0", "Pts03", "N>Grupo 3", "Importe Gasto en Columna 3", "SS", kDeciMoneda, 0, 6795, 750, 210, 8, false},
    {705, "0", "Pts04", "N>Grupo 4", "Importe Gasto en Columna 4", "SS", kDeciMoneda, 0, 7560, 750, 210, 8, false},
    {706, "0", "Pts05", "N>Grupo 5", "Importe Gasto en Columna 5", "SS", kDeciMoneda, 0, 8325, 750, 210, 8, false},
    {707, "0", "Pts06", "N>Grupo 6", "Importe Gasto en Columna 6", "SS", kDeciMoneda, 0, 9090, 750, 210, 8, false},
    {708, "0", "Pts07", "N>Grupo 7", "Importe Gasto en Columna 7", "SS", kDeciMoneda, 0, 9855, 750, 210, 8, false},
    {709, "0", "Pts08", "N>Grupo 8", "Importe Gasto en Columna 8", "SS", kDeciMoneda, 0, 10620, 750, 210, 8, false},
    {960, "G", "", "Total Liquidación", kTipLibre, "NS", 0, 75, 825, 1440, 225, 9, true},
    {961, "Y", "", "Suma y Sigue", kTipLibre, "SN", 0, 585, 825, 1155, 225, 9, true},
    {962, "A", "", "Suma Anterior", kTipLibre, "NS", 0, 70, 825, 1230, 285, 9, true},
    {999, "I", "", "", "Anagráma de la Empresa, o el indicado en TxLin", "SS", 0, 100, 500, 3000, 1500, 8, false},
};
// clang-format on

} // namespace

// Lends the table in its order of writing. filasPreliq finds rows by Cola: it drops 17 and 18 and
// lays its own changes over others, so renumbering a row here detaches it from its changes there.
// A new row passes into the pre-settlement list as it stands unless a change names its Cola. For a
// run the match is on the first Cola: the entry 79 to 85 counts as 79, and a change written for 82
// would find nothing.
std::span<const FilaModeloBase> FilasModeloLiquid()
{
    // The span holds a pointer and a length, not the rows. It stays valid because the array and
    // the literals its rows point to have static storage; an array local to this function would be
    // gone on return. The grid in these rows advances 765 twips per amount column with boxes 750
    // wide: column 1 runs from 5265 to 6015, column 2 starts at 6030, and column 8 ends at 10620 +
    // 750 = 11370. The expense text ends at 960 + 4290 = 5250, 15 twips before column 1.
    return kFilasLiquid;
}

// Stores the model for one listing; Liquid4C, Liquid6C and Liquid8C are registered with this same
// writer and get the same rows. decimales takes the place of kDeciMoneda in TotGral and in Pts01
// to Pts08: with 2, those nine rows are stored with NdDeci 2 and the rest keep the number in the
// table. The figure is stored in the rows, so a later change of the currency's decimals does not
// alter a model already written, and neither does an edit of the table.
bool GeneraModeloLiquid(const QString& listado, const QString& modelo, int decimales)
{
    // No page height is passed and it stays 0, which is enough because row 0 has the fixed top 45;
    // with kAltoDocto there the write would end in an error. For a model with no stored rows the
    // 76 entries become 112 rows: the runs 79 to 85, 117 to 125 and 128 to 150 give 7, 9 and 23,
    // and the other 73 entries give one each. No Cola is repeated in the table; a repeated one
    // would merge into the earlier row, the later value winning.
    return EscribeModeloBase(listado, modelo, kFilasLiquid, decimales);
}

} // namespace velmor
