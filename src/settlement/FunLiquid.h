#pragma once
// The settlement of one property: its pre-settled lines joined with their movements
// (united by concept when the pre-settlement asked for it), the checks of the
// settlement window, the owner's balance, and the storing of the settlement: the
// history copies, the lines, one result row per owner and phase "LIQUID".

#include "core/FunSemaforo.h"
#include "core/Importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <chrono>
#include <functional>
#include <optional>

namespace velmor
{

// One line of the settlement: a pre-settled line with its movement's amount.
struct LineaLiquid {
    int cola = 0;
    QString cdCo;     // the movement's concept, trimmed
    QVariant txCoKum; // the text to print; may be Null
    int ndColumna = 0; // 0 outside the columns
    bool columnaNula = false; // NdColumna read Null: its grid cell stays empty
    Importe pts;       // debit positive, credit negative
    QString cdPro;     // owner of a private expense, "000" for none
};

// A pre-settled line as the join reads it, before uniting.
struct LineaPreLiquidada {
    LineaLiquid linea;
    QString unirMvtos;
};

// Uniting by concept: on when the first line's UnirMvtos is "S". A line of a
// concept code other than "HO" and of a column adds its amount to the row of the
// first such line of its code; any other line keeps a row of its own.
QList<LineaLiquid> UneLineasLiquidacion(const QList<LineaPreLiquidada>& leidas);

// The property's pre-settled lines of the settlement number, joined with their
// movements in Cola order; nothing after a database failure, pending.
std::optional<QList<LineaPreLiquidada>> LeeLineasPreLiquidadas(const QString& cdFin, const QString& ndLiq);

// The work lines of the settlement; false after "No existen Movimientos Preparados
// para Liquidar" or the error box.
bool BuscaMovimientosPreLiquidados(const QString& cdFin, const QString& ndLiq, QList<LineaLiquid>& lineas);

// The property and its own account: empty when they exist, else the hint text.
QString ControlaFincaLiquid(const QString& cdFin);
// The settlement date: true when accepted; each refusal has shown its box, and
// normas takes the hint line's text.
bool ControlaFechaLiquid(const QString& fecha, const QString& tipo, QString& normas);

// The checks of Continue after the property and the date.
struct AvisoLiquid {
    enum Campo { Ninguno, Finca, Tipo, Concepto };
    enum Forma { CajaNormas, CajaCabecera, SoloCaja };
    QString mensaje; // empty when every check passes
    Campo campo = Ninguno;
    Forma forma = CajaNormas;
    bool hayCabecera = false;
    QString ndLiq; // the header's number, trimmed
    qint64 revLiq = 0; // the property's revision as Continue read it
};
AvisoLiquid ControlaSigueLiquid(const QString& cdFin, const QString& tipo, const QString& txCo, const QDate& fecha);
// Caption of the type: with the header's number once it is known.
QString TextoTipoLiquid(const QString& tipo, bool conNumero);

// CabPuerta and LinLiquid rows stored under the key; -1 on failure.
struct LiquidacionGrabada {
    int puertas = -1;
    int lineas = -1;
};
LiquidacionGrabada CuentaLiquidacionGrabada(const QString& cdFin, const QString& tipo, const QDate& fecha);

// The checks before saving; an empty text when they pass.
QString CompruebaAntesDeGrabar(const QString& cdFin, const QString& tipo, const QString& fechaTexto);

// The owner's balance in the sums of the working fiscal year: SldIni plus the
// debits less the credits of the twelve months, over every row of the account.
Importe DimeSaldoPropietario(const QString& cdFin, const QString& cdPro);

// An amount read from either engine (number or decimal text); nothing when it is
// empty or no number.
std::optional<Importe> ImporteLeido(const QVariant& v);

// Rounded to the decimals with an exact half to the even digit.
Importe RedondeaAPar(const Importe& importe, int decimales);
// An owner's share of a column total: total x parts as an amount, divided by the
// column's parts and rounded once to the decimals, an exact half to the even digit.
// The column's parts must not be zero.
Importe ParteDeColumna(const Importe& total, const Importe& parDeCol, const Importe& totDeCol, int decimales);

struct ParametrosLiquid {
    QString cdFin;
    QString tipo;       // "O", "E" or "D"
    QDate fechaLiq;
    QString fechaTexto; // as typed
    QString txCo;       // the owners' receipt concept
    // The user agreed at Continue to replace the settlement stored under the key.
    bool quitaAnterior = false;
    // The header's number whose pre-settled lines the window took.
    QString ndLiq;
    // The property's revision as the window's Continue read it.
    qint64 revLiq = 0;
};

enum class FinLiquid { Hecha, Rechazada, Fallida, SinSemaforo };

// What the save tells its window as it goes.
struct AvisosLiquid {
    // The status line, shown at once, once the transaction has begun.
    std::function<void(const QString&)> normas;
    // The window's hourglass and disabled state given back, before the semaphore is
    // released and the end told, on every way out.
    std::function<void()> suelta;
};

// Stores the settlement under the posting semaphore in one transaction across the
// bases; any failure rolls everything back, frees the semaphore and shows its
// message.
FinLiquid GrabaLiquidacion(const ParametrosLiquid& p, const QList<LineaLiquid>& lineas,
    const AvisosLiquid& avisos = {}, std::chrono::milliseconds espera = EsperaSemaforo);

// Yes to removing the settlement stored under the key: its result rows and lines
// deleted under the semaphore, refused when it was posted or the property moved on
// since its revision `p.revLiq` was read. The property's raised revision; nothing once
// the refusal or failure was told.
std::optional<qint64> QuitaLiquidacionGrabada(const ParametrosLiquid& p);

} // namespace velmor
