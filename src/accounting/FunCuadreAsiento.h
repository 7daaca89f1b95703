#pragma once
// The balance check of a journal entry before its commit: the lines it writes must
// add up to the same debit and credit, to the ten-thousandth.

#include "core/Importe.h"

#include <QList>
#include <QString>

namespace velmor
{

enum class Cuadre { Cuadrado, Descuadrado };

// Each line its side and amount. Descuadrado fills `mensaje` with the refusal naming
// the entry (`asiento`, e.g. "Nº 12 del 31/03/2024"): the sides do not add up, or a
// line is neither a debit nor a credit.
struct LadoImporte {
    QString doh;
    Importe pts;
};
Cuadre CuadreDeLineas(const QList<LadoImporte>& lineas, const QString& asiento, QString& mensaje);

// How the refusal names an entry: its number and its date.
QString NombreAsiento(qint32 ndAs, const QDate& fecha);

} // namespace velmor
