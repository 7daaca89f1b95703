#pragma once
// Printing of the fee invoices of a date: the invoice headers of the year's
// settlement base, one preview row per invoice for the document "FraHonor", the
// date variables and the sheet table, shown in the document preview.

#include "layouts/EntradaVistaDocto.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace velmor
{

inline const QString kListadoFraHonor = QStringLiteral("FraHonor");

// The invoice headers ("O") of the date within the range (either end may be
// empty) in CdFin order, each row by field name. Nothing after a database
// failure, pending.
std::optional<QList<QVariantMap>> SeleccionaFacturasHonorarios(
    const QDate& fecha, const QString& desde, const QString& hasta);

// The check of a property code of the print window: empty when it passes.
QString CompruebaFincaImpresion(const QString& cdFin);

// The document variables of the invoice date, in their order.
QList<ValorVarMem> VariablesFechaDocto(const QDate& fecha);

// The preview columns of one invoice, in the order of ColumnasFraHonor.
QStringList ColumnasFraHonor();
QVariantList ValoresFraHonor(const QVariantMap& factura);

// The preview of the invoices for the model (its frontier row checked), the
// previous preview table dropped first. The inputs are kept until the next build.
// sigue answers false once the user asked to stop; normas gets the step's hint;
// antesDeVer runs just before the viewer opens. False, after the warning, when the
// model or the rows do not serve, or when stopped.
struct AvisosImpreFraHono {
    std::function<bool()> sigue;
    std::function<void(const QString&)> normas;
    std::function<void()> antesDeVer;
};
bool ListaFacturasHonorarios(const QList<QVariantMap>& facturas, const QDate& fecha, const QString& modelo,
    const AvisosImpreFraHono& avisos = {});
// The inputs of the last preview, and the drop of its table.
const EntradaVistaDocto& VistaFacturasHonorarios();
void BorraVistaFacturasHonorarios();

} // namespace velmor

namespace velmor
{

// The models of "FraHonor" (those with a frontier row) in model order. Nothing
// after a database failure, pending.
std::optional<QStringList> ModelosFraHonor();

// The years (two digits) whose settlement base of the working company exists,
// the working year always among them.
QStringList EjerciciosConLiquidaciones();

} // namespace velmor
