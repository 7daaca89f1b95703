#pragma once
// The posting of a calculated settlement: the checks of its key, the movements it
// distributed, and the one journal entry that cancels them with their
// counter-movements, leaves one receipt per owner pending, credits the fund
// provision and the legal reserve and balances the rounding; the property's
// pre-settlement lines go and its phase becomes "CONTALIQ".

#include "core/Importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace velmor
{

// The key checks: an empty message passes.
struct ControlContaLiq {
    enum Campo { Finca, Tipo, Fecha };
    QString mensaje;
    Campo campo = Finca;
    qint64 revLiq = 0; // the property's revision, read with its phase
};
// The settlement date: empty when it is accepted.
QString ControlaFechaLiquidacion(const QString& fecha, const QString& tipo);
// Property, its accounts, type, date and the settlement header, in this order.
ControlContaLiq ControlaFincaContaLiq(const QString& cdFin, const QString& tipo, const QString& fecha);

// One movement of the settlement as it was gathered.
struct MovimientoLiq {
    qint32 recno = 0;
    Importe pts;
    QString doh;
    bool operator==(const MovimientoLiq&) const = default;
};

// The movements of the settlement's pre-settled lines that are still in Movtos, in
// Recno order; nothing after a database failure, pending.
std::optional<QList<MovimientoLiq>> BuscaMovimientosLiquidacion(
    const QString& cdFin, const QString& tipo, const QDate& fecha);

// The text of the counter-movements with which the posting of the settlement
// numbered ndLiq cancels its movements.
QString TextoCancelaLiquidacion(const QString& ndLiq);
// The number of a settlement posted under the key (property, kind, date): the
// header's ndLiq when its posting left the counter-movements named after it on the
// property's own account, else any other settlement whose posting left them and
// its owners' receipts of that kind and date (a header replaced since). Empty when
// none was posted; nothing after a database failure, pending.
std::optional<QString> LiquidacionContabilizada(
    const QString& cdFin, const QString& tipo, const QDate& fecha, const QString& ndLiq = {});
// The refusal of a save that would write a posted settlement again.
QString TextoLiquidacionContabilizada(const QString& cdFin, const QString& tipo, const QString& fechaTexto);

struct ParametrosContaLiq {
    QString cdFin;
    QString tipo; // "O", "E" or "D"
    QDate fechaLiq;
    QString fechaTexto; // as typed
    qint64 revLiq = 0;  // the property's revision as Continue read it
};

struct AvisosContaLiq {
    std::function<void(const QString&)> normas;
    std::function<void(int)> progreso; // 0 to 100
};

enum class FinContaLiq { Hecha, Rechazada, Fallida, SinSemaforo };

// The posting under the semaphore, in one transaction with the counters "AS" and
// "NC" and the yearly sums; any failure rolls everything back, frees the semaphore
// and shows its message. It is refused when the settlement's movements are no
// longer exactly those gathered, still pending, or when the rounding line is larger
// than the settlement's roundings can make.
FinContaLiq ContabilizaLiquidacion(
    const ParametrosContaLiq& p, const QList<MovimientoLiq>& movimientos, const AvisosContaLiq& avisos = {});

} // namespace velmor
