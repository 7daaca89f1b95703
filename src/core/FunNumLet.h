#pragma once
// Amounts in Spanish words, laid out on two print lines padded with a fill character.

#include <QString>

namespace velmor {

// Writes the amount text (decimal comma, thousands points) in words on two lines of
// exactly ancho1 and ancho2 characters; resto takes whatever follows line 2. When the
// amount cannot be written, its explanation stands in place of the words.
// Answers false, with the pending error set, for a width 1 below 1, a negative width 2,
// an empty fill text or an amount beyond the range of the currency type.
bool NumLet(const QString& importe, bool masculino, QString& linea1, QString& linea2, QString& resto,
            int ancho1, int ancho2, const QString& relleno);

// The words of one group of three digits, each followed by a space; empty for "000".
QString NumLetTresCifras(const QString& grupo, bool masculino, bool anteNombre);

} // namespace velmor
