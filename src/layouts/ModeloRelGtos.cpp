/*
 * Holds the expense relation as a table of its own, independent of the settlement rows, and hands
 * it to EscribeModeloBase for storing. Several fields appear in both models under different Cola
 * numbers, such as TotGral, 89 here and 86 there, so a change made to one table has to be carried
 * to the other by hand. The four grid columns touch without a gap: 660 + 6255 = 6915, 6915 + 1140
 * = 8055, 8055 + 1665 = 9720, and the last ends at 10860. Widening one means moving those to its
 * right.
 */
#include "layouts/ModelosBase.h"

namespace velmor
{

namespace
{

// The expense relation: a header of the property and the recipient, four grid columns
// (expense, its total, the owner's part and amount) and a footer down to the total to pay.
// clang-format off
const FilaModeloBase kFilasRelGtos[] = {
    {0, "F", "", "036451089000285S", kTipFrontera, "SS", 1, 45, 945, 0, 285, 8, false},
    {1, "C", "<FINCA_TxNif", "", "Nombre Fiscal de la Finca", "SS", 0, 1755, 1500, 1020, 270, 8, false},
    {2, "C", "<Finca_TxMuni", "", "Municipio NIF de la Finca", "SS", 0, 2055, 1500, 1155, 270, 8, false},
    {3, "C", "<Finca_Nif", "", "NIF de la Finca", "SS", 0, 2355, 1500, 825, 270, 8, false},
    {4, "C", "<xxx_TxNif", "", "Nombre Fiscal Destinatario de la Liquidación", "SS", 0, 2355, 6195, 885, 270, 8, false},
    {5, "C", "<xxx_Direc", "", "Dirección Fiscal Destinatario de la Liquidación", "SS", 0, 2955, 6195, 900, 270, 8, false},
    {6, "C", "<xxx_TxMuni", "", "Municipio Fiscal Destinatario de la Liquidación", "SS", 0, 3255, 6195, 1020, 270, 8, false},
    {7, "C", "<TxPeriodo", "", "Descripcion Periodo de la Liquidación", "SS", 0, 2655, 1500, 915, 270, 8, false},
    {8, "C", "<TxLocal", "", "Descripcion Local de la Liquidación", "SS", 0, 2955, 1500, 780, 270, 8, false},
    {9, "C", "<ParteDeposito", "", "Parte en el Deposito de la Comunidad", "SS", 0, 3255, 300, 1305, 270, 8, false},
    {10, "C", "<FechaDoc", "", "Fecha Documento en Formato DD/MM/AAAA", "SS", 0, 1755, 6195, 900, 270, 8, false},
    {11, "C", "<CdFin", "", "Código de la Finca", "SS", 0, 2055, 6195, 495, 270, 8, false},
    {12, "C", "<CdPro", "", "Código del Propietario", "SS", 0, 2055, 6600, 585, 270, 8, false},
    {13, "C", "<", "XXX", kTipLibre, "NN", 0, 1260, 45, 315, 210, 8, false, 70},
    {71, "C", "<", "Finca:", kTipLibre, "SS", 0, 1755, 300, 435, 210, 8, false},
    {72, "C", "<", "Localidad:", kTipLibre, "SS", 0, 2055, 300, 735, 210, 8, false},
    {73, "C", "<", "Nif:", kTipLibre, "SS", 0, 2355, 300, 245, 210, 8, false},
    {74, "C", "<", "Periodo:", kTipLibre, "SS", 0, 2655, 300, 585, 210, 8, false},
    {75, "C", "<", "Local:", kTipLibre, "SS", 0, 2955, 300, 435, 210, 8, false},
    {76, "P", "<RbosPdtesProp", "", "Importe de los Recibos Pendientes del Propietario", "NS", 0, 11340, 1440, 1380, 270, 8, false},
    {77, "P", "<TxGtoPar01", "", "Descripción Gasto Particular 1", "NS", 0, 11610, 1440, 1080, 270, 8, false},
    {78, "P", "<TxGtoPar02", "", "Descripción Gasto Particular 2", "NS", 0, 11880, 1440, 1080, 270, 8, false},
    {79, "P", "<TxGtoPar03", "", "Descripción Gasto Particular 3", "NS", 0, 12150, 1440, 1080, 270, 8, false},
    {80, "P", ">GtoPar01", "", "Importe Gasto Particular 1", "NS", 0, 11610, 9885, 885, 270, 8, false},
    {81, "P", ">GtoPar02", "", "Importe Gasto Particular 2", "NS", 0, 11880, 9885, 885, 270, 8, false},
    {82, "P", ">GtoPar03", "", "Importe Gasto Particular 3", "NS", 0, 12150, 9885, 885, 270, 8, false},
    {83, "P", "<TxResLegal", "", "Texto Escrito en la Linea Especial 2 de la Finca (Reserva Legal)", "NS", 0, 12420, 1440, 1065, 270, 8, false},
    {84, "P", ">ImpoResLegal", "", "Importe de Reserva Legal", "NS", 0, 12420, 9540, 1230, 270, 8, false},
    {85, "P", "<TxProvFon", "", "Texto Escrito en la Linea Especial 1 de la Finca (Prov.Fondos)", "NS", 0, 12690, 1440, 1005, 270, 8, false},
    {86, "P", ">ImpoProvFon", "", "Importe Provisión de Fondos", "NS", 0, 12690, 9600, 1170, 270, 8, false},
    {87, "P", "<TexHonor", "", "Concepto Contable de los Honorarios, seguido de 'Iva Incluido'", "NS", 0, 12960, 1440, 900, 270, 8, false},
    {88, "P", ">TotHonor", "", "Importe de los Honorarios, Iva Incluido", "NS", 0, 12960, 9855, 915, 270, 8, false},
    {89, "P", ">TotGral", "", "Importe Total a Pagar de la Liquidación", "NS", kDeciMoneda, 13500, 9975, 795, 270, 8, false},
    {90, "P", "<", "XXX", kTipLibre, "NN", 0, 11880, 45, 315, 210, 8, false, 148},
    {149, "P", "<", "TOTAL A PAGAR", kTipLibre, "NS", 0, 13500, 4440, 1275, 210, 8, false},
    {150, "P", "<", "LA FECHA TOPE PARA EL PAGO DE ESTA LIQUIDACIÓN ES EL ULTIMO DIA LABORABLE DEL MES", kTipLibre, "NS", 0, 14310, 705, 8025, 225, 9, true},
    {701, "0", "TxCoKum", "N<Descripcion del Gasto", "Descripción del Gasto que se imprime en la Liquidación", "SS", 0, 0, 660, 6255, 210, 8, false},
    {702, "0", "Gasto", "N>Total Gasto ", "Importe Total del Gasto", "SS", kDeciMoneda, 0, 6915, 1140, 210, 8, false},
    {703, "0", "Coef", "N^Parte o Coeficiente", "Coeficiente o Partes del Gasto según Propietario", "SS", 4, 0, 8055, 1665, 210, 8, false},
    {704, "0", "Importe", "N>Importe  ", "Importe Gasto seguún la Proporción", "SS", kDeciMoneda, 0, 9720, 1140, 210, 8, false},
    {960, "G", "", "Total Liquidación", kTipLibre, "NS", 0, 65, 1095, 1440, 225, 9, true},
    {961, "Y", "", "Suma y Sigue", kTipLibre, "SN", 0, 605, 1155, 1155, 225, 9, true},
    {962, "A", "", "Suma Anterior", kTipLibre, "NS", 0, 70, 825, 1230, 225, 9, true},
    {999, "I", "", "", "Anagráma de la Empresa, o el indicado en TxLin", "SS", 0, 100, 500, 3000, 1500, 8, false},
};
// clang-format on

} // namespace

// Stores the model unless its frontier row is already there, so an edit of the table reaches just
// the models still to be written. decimales fills the three rows marked kDeciMoneda: the expense
// total (702), the owner's amount (704) and the total to pay (89). The coefficient column (703)
// has a fixed 4, so with decimales 2 the grid amounts are stored with 2 and the coefficient still
// with 4.
bool GeneraModeloRelGtos(const QString& listado, const QString& modelo, int decimales)
{
    // The page height is left at its default 0, since the frontier has the fixed top 45 and does
    // not divide the page. The two runs of fillers, 13 to 70 and 90 to 148, expand to 58 and 59
    // rows, so on a model with no stored rows the 44 entries give 159. The Cola numbers then go
    // from 0 to 150 without a hole; a new field in that range has to take a number out of a run,
    // which means splitting the run around it.
    return EscribeModeloBase(listado, modelo, kFilasRelGtos, decimales);
}

} // namespace velmor
