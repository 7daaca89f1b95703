/*
 * Holds the base rows of one listing model as a constant table and hands them to EscribeModeloBase
 * with the listing and model names. The second value of a row gives its group: "F" for the opening
 * row, "C" for the header, "P" for the balance block, "0" for the grid columns, and "G", "Y" and
 * "A" for the total and carry-over lines. In the header and balance groups, a row with "<" alone
 * brings its own text, while one with a name after "<" or ">" leaves the text empty and names a
 * value. Positions run top, left, width, height.
 */
#include "layouts/ModelosBase.h"

namespace velmor
{

namespace
{

// The balance-settlement listing: header, the movements' grid (date, text, amount) and
// the balance block of the footer; no logo row.
// clang-format off
const FilaModeloBase kFilasBalLiqLis[] = {
    {0, "F", "", "039301165500210S", kTipFrontera, "SS", 1, 30, 1885, 0, 210, 8, false},
    {1, "C", "<", "Finca:", kTipLibre, "SS", 0, 2025, 1000, 435, 210, 8, false},
    {2, "C", "<FINCA_TxNif", "", "Nombre Fiscal de la Finca", "SS", 0, 1995, 1975, 1020, 270, 8, false},
    {3, "C", "<", "Localidad:", kTipLibre, "SS", 0, 2490, 1000, 735, 210, 8, false},
    {4, "C", "<Finca_TxMuni", "", "Municipio NIF de la Finca", "SS", 0, 2520, 1975, 1155, 270, 8, false},
    {5, "C", "<", "Nif:", kTipLibre, "SS", 0, 2790, 1000, 240, 210, 8, false},
    {6, "C", "<Finca_Nif", "", "NIF de la Finca", "SS", 0, 2805, 1975, 825, 270, 8, false},
    {7, "C", "<", "Periodo:", kTipLibre, "SS", 0, 3045, 1000, 585, 210, 8, false},
    {8, "C", "<", "Local:", kTipLibre, "SS", 0, 3300, 1000, 435, 210, 8, false},
    {9, "C", "<TxLocal", "", "Descripcion Local de la Liquidación", "SS", 0, 3300, 1975, 780, 270, 8, false},
    {10, "C", "<FechaIni", "", "Fecha Inicial del Periodo en Formato DD/MM/AAAA", "NN", 0, 2895, 5435, 735, 270, 8, false},
    {11, "C", "<FechaFin", "", "Fecha Final del Periodo en Formato DD/MM/AAAA", "NN", 0, 2895, 6100, 795, 270, 8, false},
    {12, "C", "<xxx_TxNif", "", "Nombre Fiscal Destinatario de la Liquidación", "SS", 0, 2640, 6895, 885, 270, 8, false},
    {13, "C", "<xxx_Direc", "", "Dirección Fiscal Destinatario de la Liquidación", "SS", 0, 3240, 6895, 900, 270, 8, false},
    {14, "C", "<xxx_TxMuni", "", "Municipio Fiscal Destinatario de la Liquidación", "SS", 0, 3540, 6895, 1020, 270, 8, false},
    {15, "C", "<CdFin", "", "Código de la Finca", "SS", 0, 2340, 6895, 495, 270, 8, false},
    {16, "C", "<CdPro", "", "Código del Propietario", "SS", 0, 2340, 7615, 585, 270, 8, false},
    {17, "C", "<", "Dirección:", kTipLibre, "SS", 0, 2250, 1000, 720, 210, 8, false},
    {18, "C", "<FINCA_Direc", "", "Dirección Fiscal de la Finca", "SS", 0, 2250, 1975, 1035, 270, 8, false},
    {19, "C", "<NdHoja", "", "Nº de Hoja de la Liquidación", "SS", 0, 3570, 5500, 420, 270, 8, false},
    {20, "C", "<", "Rbos Pdtes:", kTipLibre, "NN", 0, 3615, 1000, 870, 210, 8, false},
    {21, "C", "<RbosPdtesProp", "", "Recibos Pendientes del Propietario", "NN", 0, 3600, 3400, 1380, 270, 8, false},
    {22, "C", "<TxPeriodo", "", "Descripcion Periodo de la Liquidación", "SS", 0, 3030, 1975, 915, 270, 8, false},
    {23, "C", "<TxRbosPdtes", "", "Texto que dice: «Recibos Pendientes = xx.xxx,xx», siendo xx.xxx,xx el importe", "SS", 0, 3615, 1975, 1170, 270, 8, false},
    {24, "C", "<", "XXX", kTipLibre, "NN", 0, 1255, 745, 315, 210, 8, false, 80},
    {81, "P", "<RbosPdtesProp", "", "Importe de los Recibos Pendientes del Propietario", "NN", 0, 12420, 4375, 1380, 270, 8, false},
    {82, "P", "<", "VºBº del Presidente en el Original", kTipLibre, "NS", 0, 12630, 2260, 2415, 210, 8, false},
    {83, "P", "<", "Saldo al Inicio", kTipLibre, "NS", 0, 12185, 6220, 975, 210, 8, false},
    {84, "P", "<FechaIni", "", "Fecha Inicial del Periodo en Formato DD/MM/AAAA", "NS", 0, 12185, 7390, 735, 270, 8, false},
    {85, "P", "<", "=", kTipLibre, "NN", 0, 12185, 8650, 90, 210, 8, false},
    {86, "P", ">SldIni", "", "Saldo Inicio Periodo", "NS", kDeciMoneda, 12185, 9880, 525, 270, 9, true},
    {87, "P", "<", "Total Ingresos", kTipLibre, "NS", 0, 12425, 6220, 1020, 210, 8, false},
    {88, "P", "<", "+", kTipLibre, "NN", 0, 12425, 8650, 90, 210, 8, false},
    {89, "P", ">TotIngr", "", "Total Ingresos", "NS", kDeciMoneda, 12425, 9730, 720, 270, 8, false},
    {90, "P", "<", "Total Gastos", kTipLibre, "NS", 0, 12665, 6220, 915, 210, 8, false},
    {91, "P", "<", "-", kTipLibre, "NN", 0, 12665, 8650, 90, 210, 8, false},
    {92, "P", ">TotGtos", "", "Total Gastos", "NS", kDeciMoneda, 12665, 9610, 795, 270, 8, false},
    {93, "P", "<", "Diferencia del Periodo", kTipLibre, "NS", 0, 12905, 6220, 1575, 210, 8, false},
    {94, "P", "<", "=", kTipLibre, "NN", 0, 12905, 8650, 60, 210, 8, false},
    {95, "P", ">SldPeri", "", "Importe Gastos - Ingresos", "NS", kDeciMoneda, 12905, 9730, 675, 270, 8, false},
    {96, "P", "<", "Saldo al Final", kTipLibre, "NS", 0, 13145, 6220, 945, 210, 8, false},
    {97, "P", "<FechaFin", "", "Fecha Final del Periodo en Formato DD/MM/AAAA", "NS", 0, 13145, 7390, 795, 270, 8, false},
    {98, "P", "<", "=", kTipLibre, "NN", 0, 13145, 8650, 90, 210, 8, false},
    {99, "P", ">SldFin", "", "Saldo Final Periodo", "NS", kDeciMoneda, 13145, 9820, 585, 270, 9, true},
    {100, "P", "<", "Recibos Pendientes de Cobro", kTipLibre, "NS", 0, 13385, 6220, 2130, 210, 8, false},
    {101, "P", "<", "-", kTipLibre, "NN", 0, 13385, 8650, 90, 210, 8, false},
    {102, "P", ">RbosPdtes", "", "Total Recibos Pendientes de la Comunidad", "NS", kDeciMoneda, 13385, 9430, 975, 270, 8, false},
    {103, "P", "<", "Otros Fondos de Reserva", kTipLibre, "NS", 0, 13625, 6220, 1875, 210, 8, false},
    {104, "P", "<", "+", kTipLibre, "NN", 0, 13625, 8650, 90, 210, 8, false},
    {105, "P", ">Sld1432", "", "Saldo Cuenta 1432", "NS", kDeciMoneda, 13625, 9685, 720, 270, 8, false},
    {106, "P", "<TxHayDifer", "", "Espacios o 65 Arteriscos que indican si hay diferencia entra Saldo Bancos y Saldo Disponible", "NS", 0, 13865, 6250, 1020, 270, 8, false},
    {107, "P", "<", "Saldo Real Disponible", kTipLibre, "NS", 0, 14105, 6220, 1545, 210, 8, false},
    {108, "P", "<", "-", kTipLibre, "NN", 0, 14105, 8650, 60, 210, 8, false},
    {109, "P", ">SldDispo", "", "Total Saldo Disponible", "NS", kDeciMoneda, 14105, 9595, 810, 270, 9, true},
    {110, "P", "<", "XXX", kTipLibre, "NN", 0, 14675, 745, 315, 210, 8, false, 150},
    {701, "0", "Fecha", "N^FechaMov", "Fecha del Movimiento del Gasto o del Ingreso", "SS", 0, 0, 1900, 1515, 210, 8, false},
    {702, "0", "TxCo", "N<Descripción del Movimiento", "Descripción del Movimiento del Gasto o del Ingreso", "SS", 0, 0, 3415, 5250, 210, 8, false},
    {703, "0", "Pts", "S>IMPORTE ", "Importe del Gasto o del Ingreso", "SS", 2, 0, 8665, 1710, 210, 8, false},
    {960, "G", "", "Total Liquidación", kTipLibre, "NN", 0, 305, 3460, 1440, 225, 9, true},
    {961, "Y", "", "Suma y Sigue", kTipLibre, "NN", 0, 305, 3460, 1155, 225, 9, true},
    {962, "A", "", "Suma Anterior", kTipLibre, "NN", 0, 15, 3460, 1230, 225, 9, true},
};
// clang-format on

} // namespace

// The positions in kFilasBalLiqLis depend on one another. The grid columns touch: 701 starts at
// 1900 and is 1515 wide, so 702 starts at 3415, and 3415 + 5250 gives the 8665 of 703; widening
// one means moving those to its right. The balance lines go down in steps of 240, from 12185 to
// 14105, and the label, sign and amount of a line are separate rows with the same top. The boxes
// of SldIni (9880 + 525) and SldFin (9820 + 585) both end at 10405, so a new width there needs a
// new left. The signs are fixed texts and compute nothing.
bool GeneraModeloBalLiqLis(const QString& listado, const QString& modelo, int decimales)
{
    // The table goes in whole, with no row count and no closing row, so a row added to it needs no
    // change here. decimales is passed on as received; the amounts of the balance block carry
    // kDeciMoneda, while the grid's amount column, 703, carries a plain 2. Row numbers are not
    // continuous: row 24 ends with an 80 and the next row is 81, and row 110 ends with a 150
    // before 701, so 25 to 80 and 111 to 150 have no row of their own. The result is returned
    // untouched, which leaves it to the caller to act on false.
    return EscribeModeloBase(listado, modelo, kFilasBalLiqLis, decimales);
}

} // namespace velmor
