#include "layouts/ModelosBase.h"

namespace velmor
{

namespace
{

// The paper receipt, a document of three per sheet: fields in zone "U"; the fillers
// write no VarMem, the fields no TxLin, and only the frontier and the amount NdDeci.
// The boxes sit where the pre-printed forms have them (a text too wide shrinks); only
// the drawer's tax id stands one line under the company's name instead of over it.
// clang-format off
const FilaModeloBase kFilasRecibo[] = {
    {0, "U", nullptr, "", "Pulsar Boton Derecho para cambiar el Nº de Doctos de la Hoja", "N", 3, kAltoDocto, 0, 0, 0, 8, false},
    {1, "U", "<CdDo", nullptr, "Nº o Código para identificar el Documento o Recibo", "S", kNulo, 285, 1770, 1140, 300, 10, true},
    {2, "U", "<PobEmp", nullptr, "Población de la Empresa que emite el Recibo", "S", kNulo, 285, 3030, 5310, 270, 8, false},
    {3, "U", "<Importe", nullptr, "Importe del Documento o Recibo en Números", "S", kDeciMoneda, 285, 8415, 1125, 300, 10, true},
    {4, "U", "<FechaEmi", nullptr, "Fecha de Emisión del Documento o Recibo (DD/MM/AA)", "S", kNulo, 645, 1755, 810, 300, 10, true},
    {5, "U", nullptr, "XXX", kTipLibre, "N", kNulo, 105, 30, 315, 210, 8, false, 8},
    {9, "U", "<TxFechaEmi", nullptr, "Texto Emisisión: Formato DD de Xxxxxx de A.AAA", "N", kNulo, 1155, 1755, 690, 270, 8, false},
    {10, "U", "<FechaVto", nullptr, "Fecha de Vencimiento del Documento o Recibo (DD/MM/AA)", "S", kNulo, 645, 8415, 810, 300, 10, true},
    {11, "U", nullptr, "XXX", kTipLibre, "N", kNulo, 105, 30, 315, 210, 8, false, 14},
    {15, "U", "<TxFechaVto", nullptr, "Texto Vencimiento: Formato DD de Xxxxxx de A.AAA", "N", kNulo, 1155, 8415, 690, 270, 8, false},
    {16, "U", "<TxDiv", nullptr, "Nombre de la Divisa del Documento o Recibo", "S", kNulo, 1395, 1785, 750, 270, 8, false},
    {17, "U", "<TxPts1", nullptr, "Texto de la 1ª linea del Importe del Documento o Recibo en Letras", "S", kNulo, 1395, 2565, 6360, 270, 8, false},
    {18, "U", "<TxPts2", nullptr, "Texto de la 2ª linea del Importe del Documento o Recibo en Letras", "S", kNulo, 1635, 1770, 8985, 270, 8, false},
    {19, "U", nullptr, "XXX", kTipLibre, "N", kNulo, 105, 30, 315, 210, 8, false, 24},
    {25, "U", "<NifLibrador", nullptr, "Nif del Librador o Emisor de los Recibos", "S", kNulo, 3495, 8445, 1770, 270, 8, true},
    {26, "U", "<TxNif", nullptr, "Nombre del Pagador del Documento o Recibo", "S", kNulo, 3210, 1785, 5310, 270, 8, true},
    {27, "U", "<DirNif", nullptr, "Dirección del Pagador del Documento o Recibo", "S", kNulo, 3495, 1770, 5310, 270, 8, false},
    {28, "U", "<PobNif", nullptr, "Población del Pagador del Documento o Recibo", "S", kNulo, 3765, 1755, 10655, 270, 8, false},
    {29, "U", "<TxEmp", nullptr, "Nombre de la Empresa que hace la Remesa (Según Datos Nif)", "S", kNulo, 3240, 8445, 1770, 270, 8, true},
    {30, "U", nullptr, "XXX", kTipLibre, "N", kNulo, 105, 30, 315, 210, 8, false},
    {31, "U", "<ProviNif", nullptr, "Provincia del Pagador del Documento o Recibo", "S", kNulo, 4065, 1755, 10655, 270, 8, false},
    {32, "U", nullptr, "XXX", kTipLibre, "N", kNulo, 105, 30, 315, 210, 8, false, 49},
    {50, "U", "<CdCt", nullptr, "Código de la Cuenta Contable que origina el Recibo", "S", kNulo, 1875, 3770, 1000, 270, 8, false},
    {51, "U", "<TxCt", nullptr, "Titulo de la Cuenta Contable que origina el Recibo", "S", kNulo, 1875, 4770, 3000, 270, 8, false},
    {52, "U", "<TxCo", nullptr, "Concepto Contable del Movimiento que origina el Recibo", "S", kNulo, 1875, 1770, 2000, 270, 8, false},
    {53, "U", "<TxLocals", nullptr, "Descripción/Descripciones de la vivienda que origina este Recibo", "S", kNulo, 2115, 1770, 8985, 270, 8, false},
    {54, "U", "<TxFin", nullptr, "Nombre o titulo de la cuenta de la Finca", "S", kNulo, 2415, 1770, 8985, 270, 8, false},
};
// clang-format on

// Boxes that earlier releases seeded: the tax id over the company's name, and the
// widened and moved boxes that printed outside the forms' boxes.
struct CajaAntigua {
    qint16 cola;
    CajaTwips caja;
};
const CajaAntigua kCajasAntiguas[] = {
    {25, {3240, 8445, 1770, 270}},
    {3, {285, 8415, 1650, 300}},
    {4, {645, 1755, 1140, 300}},
    {10, {645, 8415, 1140, 300}},
    {17, {1395, 2565, 8190, 270}},
    {25, {3495, 7215, 3540, 270}},
    {29, {3240, 7215, 3540, 270}},
    {50, {1875, 5270, 1100, 270}},
    {51, {1875, 6370, 4385, 270}},
    {52, {1875, 1770, 3500, 270}},
};

} // namespace

bool GeneraModeloRecibo(const QString& listado, const QString& modelo, int decimales, int altoPagina)
{
    return EscribeModeloBase(listado, modelo, kFilasRecibo, decimales, altoPagina);
}

QList<CajaMendada> CajasMendadasRecibo()
{
    QList<CajaMendada> r;
    for (const CajaAntigua& a : kCajasAntiguas)
        for (const FilaModeloBase& f : kFilasRecibo)
            if (f.cola == a.cola)
                r.append({ a.cola, QString::fromUtf8(f.varMem), a.caja, { f.top, f.left, f.width, f.height } });
    return r;
}

} // namespace velmor
