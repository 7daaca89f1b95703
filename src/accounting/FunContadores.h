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


// Next number of a counter for a date, in LongCdDo - LongCdAs digits at least (a
// number of more digits is given with all of them). Refused for a missing counter,
// a date outside the two open fiscal years, a date before the counter's last one
// when it controls dates, and a negative number. Refusals are told once the
// caller's transaction has ended; a number past the database's whole numbers is an
// error.
NumeroContador ACTCONTADOR(const QString& codigo, const QDate& fecha);
// `cuantos` numbers drawn at once: the first is answered, the others follow it
// (NumeroContador::siguiente).
NumeroContador ACTCONTADOR(const Base& base, const QString& codigo, const QDate& fecha, int cuantos = 1);

// `n`, drawn from counter `codigo` for document codes (the counter code followed by
// the number, LongCdDo characters at most): refused with the boxes of a counter with
// no number left when its code, or that of the last of the `cuantos` numbers drawn
// with it, is longer. What the draw wrote goes back with the caller's transaction.
NumeroContador EnCodigoDeDocumento(const Base& base, const QString& codigo, const NumeroContador& n, int cuantos = 1);

// Next cancellation number for a date, of LongCdDo digits (nine at most); the
// counter "NC" is created when missing.
NumeroContador DimeNdCancel(const QDate& fecha);
NumeroContador DimeNdCancel(const Base& base, const QDate& fecha, int cuantos = 1);

} // namespace velmor
