#pragma once
// The balance check of a journal entry before its commit: the movements it wrote,
// read back, must add up to the same debit and credit, to the ten-thousandth.

#include "core/Importe.h"
#include "core/Sesion.h"

#include <QList>
#include <QString>

namespace velmor
{

enum class Cuadre { Cuadrado, Descuadrado, ErrorBd };

// Reads the movements `recnos` of Movtos on `dalvex`. Descuadrado fills `mensaje`
// with the refusal naming the entry (`asiento`, e.g. "Nº 12 del 31/03/2024"); a
// movement not found counts as out of balance. ErrorBd leaves the error pending.
Cuadre CompruebaCuadre(
    const Base& dalvex, const QList<qint32>& recnos, const QString& asiento, QString& mensaje);

// The same check of the lines already read back: each its side and amount, found
// `leidas` of the `esperadas` the entry wrote.
struct LadoImporte {
    QString doh;
    Importe pts;
};
Cuadre CuadreDeLineas(
    const QList<LadoImporte>& lineas, qsizetype esperadas, const QString& asiento, QString& mensaje);

// How the refusal names an entry: its number and its date.
QString NombreAsiento(qint32 ndAs, const QDate& fecha);

} // namespace velmor
