#pragma once
// The administrator's fee invoices of a period: the properties to invoice, the run
// that writes each invoice header into DtsGrals of the year's settlement base,
// posts its five-line journal entry and moves the property to phase "FRAHONOR".

#include "accounting/FunEscribeAsiento.h"
#include "core/Importe.h"
#include "properties/FunMayoresFinca.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace velmor
{

// What the fee invoice window hands to the run, as checked there.
struct ParametrosFraHonor {
    QDate fecha;          // the invoice date, a month end
    QString periodo;      // M, B, T, C, S or A
    QString desde;        // first property, empty for no lower bound
    QString hasta;        // last property, empty for no upper bound
    QString cdAs;         // entry template
    QString cdCntFactura; // counter of the invoice numbers (CdCnt of the template)
    QString ctaIva;
    QString ctaVentas;
    QString cdSe;         // office section
    QString txCo;         // concept text of the lines
    QString tpcIva;       // the VAT percentage as typed, decimal comma
};

// One property of the selection.
struct FincaAFacturar {
    QString cdFin;
    Importe toHonor;
    QVariant ndPropi;
    QString seConFin;
    QString faseLiq;
    QDate feFraHono; // the zero date when never invoiced
    QString periLiq;
    qint64 revLiq = 0; // the revision of its settlement cycle when the list was gathered
};

// Months of a period letter: M 1, B 2, T 3, C 4, S 6, A 12; 0 for any other.
int MesesPorPeriodo(const QString& letra);
// Months to invoice a property for the date: 0 unless in phase "CONTALIQ" and not
// yet invoiced on that date.
int DimeMesesHonorarios(const FincaAFacturar& f, const QDate& fecha);
// Due date of the VAT line: the 20th after the quarter, 30/01 of the next year for
// the last one.
QDate VencimientoIva(const QDate& fecha);
// The code occurs in the text of a permitted-entry list, letter case as typed.
bool AsientoPermitido(const QString& lista, const QString& cdAs);

// The properties of the period in phase "CONTALIQ" of the range whose last fee
// invoice (none counts as the zero date) is earlier than the date, by CdFin.
// Nothing after a database failure, pending.
std::optional<QList<FincaAFacturar>> SeleccionaFincasAFacturar(const ParametrosFraHonor& p);

// The selection with its count on the hint line and its confirmation question;
// true only for Yes. An empty selection shows its box and answers false. Under the
// hourglass, its boxes with the normal pointer.
bool BuscaFincasAFacturar(const ParametrosFraHonor& p, QList<FincaAFacturar>& seleccion,
    const std::function<void(const QString&)>& normas = {});

// How a run ended.
enum class FinFraHonor {
    Hecha,      // committed, after "No se han Detectado Errores al confeccionar las Facturas"
    Abandonada, // the user gave up on a duplicate invoice: all rolled back
    Fallida,    // a missing record, a counter without number or a failed write: all rolled back
    SinSemaforo // nothing written
};

struct AvisosFraHonor {
    std::function<void(const QString&)> normas;
    std::function<void(int)> progreso; // 0 to 100
    // The go-on mark: false once the user asked to stop.
    std::function<bool()> sigue;
};

// The run over the selection under the posting semaphore, in one transaction over
// the property, settlement and accounting bases with the counters. The five
// settings are stored once the semaphore is taken, whatever the outcome.
FinFraHonor ConfeccionaFacturasHonorarios(
    const ParametrosFraHonor& p, const QList<FincaAFacturar>& seleccion, const AvisosFraHonor& avisos = {});

struct FacturaHonorarios {
    QString cdFin;
    QString seConFin;
    QString ndFra;
    Importe base;
    Importe iva;
    double tpcIva = 0;
};
// One invoice's journal entry, number `ndAs`: the client's debit of base and VAT, the
// VAT and the sales credits, and the property's debit against the administrator.
AsientoNuevo AsientoFactura(
    const FacturaHonorarios& f, const ParametrosFraHonor& p, const MayoresFinca& m, qint32 ndAs);
// That entry written, numbered by the "AS" counter, into Movtos and the yearly sums.
// False with the error pending, or after the counter's own messages when it gives no
// number.
bool GrabaAsientoFactura(const FacturaHonorarios& f, const ParametrosFraHonor& p);

} // namespace velmor

namespace velmor
{

// The checks of the fee invoice window: an empty text passes, any other is the
// message that refuses the value.

// The entry template: permitted, with a counter that exists, has a title, is
// automatic and, when it controls dates, was last used no later than the date.
struct AsientoFraHonor {
    QString mensaje;      // empty when it passes
    QString cdCntFactura; // the template's counter
    QString txCnt;        // the counter's title
};
AsientoFraHonor ControlaAsientoYContador(const QString& cdAs, const QDate& fecha);
// Property fields 1 and 2 (their own account must exist), accounts 3 and 4.
QString ControlaFincaYCuenta(int n, const QString& texto);
// The VAT percentage as typed.
QString ControlaPorcentajeImpuesto(const QString& texto);
// The office section.
QString ControlaSeccionVentas(const QString& cdSe);
// The text of a period letter; empty for a letter not among the six.
QString TextoPeriodo(const QString& letra);
// The period proposed in a month.
QString PeriodoDelMes(int mes);
// The invoice date proposed on a day: that month's end.
QDate FechaPropuestaFraHonor(const QDate& hoy);

} // namespace velmor
