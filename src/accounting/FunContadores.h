#pragma once
// Document counters of the accounting base (table ContarDalVex, one row per
// counter with the last number and date of each open fiscal year): the next number
// of a counter for a date, and the next cancellation number (counter "NC").
// Drawing a number reads and writes the row under its lock in one step, inside the
// caller's transaction when there is one.

#include "core/Sesion.h"

#include <QDate>
#include <QString>

namespace velmor
{

enum class Numeracion {
    Dado,          // a number was drawn and saved
    FechaAnterior, // the counter's date control refused the date; nothing changed
    Rechazado,     // refused after its message; nothing changed
    ErrorBd,       // database failure, in Err(); nothing changed
};

struct NumeroContador {
    Numeracion resultado = Numeracion::ErrorBd;
    qint32 numero = 0;
    QString texto; // the number with its leading zeros
    bool dado() const { return resultado == Numeracion::Dado; }
    explicit operator bool() const { return dado(); }
    // The i-th number after this one, of the same width (of numbers drawn together).
    NumeroContador siguiente(int i) const;
};


// Next number of a counter for a date, in LongCdDo - LongCdAs digits. Refused for a
// missing counter, a date outside the two open fiscal years, a date before the
// counter's last one when it controls dates, and a counter with no number left in
// its width (never all nines, never all zeros). Refusals are told once the
// caller's transaction has ended.
NumeroContador ACTCONTADOR(const QString& codigo, const QDate& fecha);
// `cuantos` numbers drawn at once: the first is answered, the others follow it
// (NumeroContador::siguiente); refused when the last does not fit.
NumeroContador ACTCONTADOR(const Base& base, const QString& codigo, const QDate& fecha, int cuantos = 1);

// Next cancellation number for a date, of LongCdDo digits (nine at most); the
// counter "NC" is created when missing.
NumeroContador DimeNdCancel(const QDate& fecha);
NumeroContador DimeNdCancel(const Base& base, const QDate& fecha, int cuantos = 1);

} // namespace velmor
